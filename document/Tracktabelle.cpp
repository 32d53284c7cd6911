#include "document/Tracktabelle.h"

#include "core/Exception.h"
#include "core/FillData.h"
#include "core/ScaleCanvas.h"
#include "document/DocumentContext.h"
#include "document/EtikettFiler.h"
#include "document/FigureDialogs.h"
#include "document/UndoStream.h"
#include "specials/VXTrackTabelleData.h"

TTracktabelle::TTracktabelle(TDocumentContext* Child)
  : TFontBoxFigure(Child), FTracks(std::make_unique<TVXTrackTabelleData>())
{
  Kind = fkTracktabelle;
  Font.SetPixelsPerInch(72);
  Font.SetName(QStringLiteral("Arial"));
  Font.SetSize(10);
  Font.SetColor(clBlack);
}

TTracktabelle::~TTracktabelle() = default;

void TTracktabelle::DrawTable(TScaleCanvas& Canvas)
{
  ApplyPen(Canvas);
  Canvas.SetFont(Font);
  TPoint pts[5];
  TRect bounds;
  GetCorners(Canvas, pts, bounds);
  Fill->FillPolygon(*Canvas.Canvas, pts);
  FTracks->Draw(Canvas, float(CenterX), float(CenterY), float(Width), float(Height), float(Angle));
  Canvas.GetPen().Width = 1;
}

void TTracktabelle::Paint()
{
  TScaleCanvas& s = GetScaler();
  TPoint pts[5];
  TRect bounds;
  GetCorners(s, pts, bounds);
  if (Child() && !RectsMeet(bounds, Child()->PaintRect()))
    return;
  SelectClipRing();
  DrawTable(s);
  // Without pen and fill the table would be invisible while editing.
  if (Fill->Kind() == fkNone && PenStyle == psClear) {
    DrawScreenGuide(s, pts);
  }
}

void TTracktabelle::Invalidate()
{
  TScaleCanvas& s = GetScaler();
  TRect r;
  GetDeviceRect(s, r);
  s.SetFont(Font);
  const int textH = s.Canvas->TextExtent(QStringLiteral("Üy")).cy;
  InvalidateDeviceRect(GrowRect(r, 2 * s.MMToPixels(PenWidth) + 2 + textH));
}

bool TTracktabelle::EditProperties()
{
  if (!FigureDialogs().ExecuteTrackTabelleDlg(*FTracks))
    return false;
  Invalidate();
  return true;
}

void TTracktabelle::WriteData(TEtikettFiler& Filer)
{
  TRechteck::WriteData(Filer);
  WriteFontData(Filer);
  FTracks->SaveToStream(Filer.Stream());
}

void TTracktabelle::ReadData(TEtikettFiler& Filer)
{
  TRechteck::ReadData(Filer);
  ReadFontData(Filer);
  // The list sits untagged in the record; a short one means a damaged file.
  try {
    FTracks->LoadFromStream(Filer.Stream());
  } catch (const Exception&) {
    FTracks->Clear();
    Filer.Damaged();
  }
  Recalc();
}

void TTracktabelle::SaveToStream(QIODevice& Stream)
{
  TRechteck::SaveToStream(Stream);
  SaveFontToStream(Stream);
  FTracks->SaveToStream(Stream);
}

void TTracktabelle::LoadFromStream(QIODevice& Stream)
{
  TRechteck::LoadFromStream(Stream);
  LoadFontFromStream(Stream);
  FTracks->LoadFromStream(Stream);
  Recalc();
}

std::unique_ptr<TFigure> TTracktabelle::Clone() const
{
  auto f = std::make_unique<TTracktabelle>(Child());
  f->Assign(*this);
  return f;
}

void TTracktabelle::Assign(const TFigure& Source)
{
  const TTracktabelle& s = CheckClass<TTracktabelle>(Source);
  TRechteck::Assign(Source);
  AssignFont(s);
  FTracks->Assign(*s.FTracks);
  Recalc();
}
