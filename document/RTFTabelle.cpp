#include "document/RTFTabelle.h"

#include "core/Exception.h"
#include "core/FileUtils.h"
#include "core/FillData.h"
#include "core/Localizer.h"
#include "core/MathUtils.h"
#include "core/ScaleCanvas.h"
#include "core/Transform.h"
#include "document/DocumentContext.h"
#include "document/EtikettFiler.h"
#include "document/RTFTextCodePages.h"
#include "platform/Canvas.h"
#include "platform/RichEdit.h"
#include "richtext/RTFTabelleData.h"
#include "richtext/RichTextBound.h"

#include <QLocale>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

using platform::RichEdit;

TRTFTabelle::TRTFTabelle(TDocumentContext* Child)
  : TRechteck(Child), FTable(std::make_unique<TRTFTabelleData>())
{
  Kind = fkRTFTabelle;
}

TRTFTabelle::~TRTFTabelle() = default;

void TRTFTabelle::Recalc()
{
  TRechteck::Recalc();
  if (!FTable)
    return;
  // A box without width or height would lose the columns' shares for good.
  // Totals so small that the factor leaves the float range (only damaged or
  // hand-made files hold them) share the box evenly instead, so what is
  // saved reads back. A box beyond the float range leaves the sizes alone.
  const auto Fit = [](int32_t N, float Box, float Total, auto Get, auto Set) {
    if (!(Total > 0) || !(Box > 0) || !std::isfinite(Box) || N <= 0)
      return;
    // Sizes fitted once sum to the box up to the float's rounding of each
    // share: fitted again they would move by that rounding, and a table
    // read back would not save as it was read.
    if (std::fabs(double(Total) - double(Box)) <= double(Box) * FLT_EPSILON * (double(N) + 1))
      return;
    const double f = double(Box) / double(Total);
    bool Finite = std::isfinite(f);
    for (int32_t i = 0; Finite && i < N; ++i)
      Finite = std::isfinite(float(f * double(Get(i))));
    for (int32_t i = 0; i < N; ++i)
      Set(i, Finite ? float(f * double(Get(i))) : Box / float(N));
  };
  TRTFTabelleData& T = *FTable;
  Fit(T.GetColCount(), float(Width), T.GetTotalWidth(), [&](int32_t c) { return T.GetColWidth(c); },
      [&](int32_t c, float v) { T.SetColWidth(c, v); });
  Fit(T.GetRowCount(), float(Height), T.GetTotalHeight(), [&](int32_t r) { return T.GetRowHeight(r); },
      [&](int32_t r, float v) { T.SetRowHeight(r, v); });
}

void TRTFTabelle::Invalidate()
{
  TScaleCanvas& s = GetScaler();
  TRect r;
  TRechteck::GetDeviceRect(s, r);
  InvalidateDeviceRect(GrowRect(r, 2 * s.MMToPixels(PenWidth) + 2));
}

void TRTFTabelle::DrawTable(TScaleCanvas& Canvas)
{
  TPoint pts[5];
  TRect bounds;
  GetCorners(Canvas, pts, bounds);
  ApplyPen(Canvas);
  Fill->FillPolygon(*Canvas.Canvas, pts);
  const bool Dotted = Child() && &Canvas == &GetScaler() && PenStyle == psClear;
  if (Dotted) {
    Canvas.GetPen().Style = platform::PenStyle::Dot;
    Canvas.GetPen().Color = clSilver;
    Canvas.GetPen().Width = 1;
    Canvas.GetBrush().Style = platform::BrushStyle::Clear;
  }
  try {
    FTable->Draw(Canvas, float(CenterX), float(CenterY), float(Width), float(Height), float(Angle));
  } catch (...) {
    if (Dotted)
      Canvas.GetPen().Style = platform::PenStyle::Solid;
    throw;
  }
  if (Dotted)
    Canvas.GetPen().Style = platform::PenStyle::Solid;
  Canvas.GetPen().Width = 1;
}

void TRTFTabelle::Paint()
{
  TScaleCanvas& s = GetScaler();
  TPoint pts[5];
  TRect bounds;
  GetCorners(s, pts, bounds);
  if (Child() && !RectsMeet(bounds, Child()->PaintRect()))
    return;
  SelectClipRing();
  DrawTable(s);
}

void TRTFTabelle::PaintTo(TScaleCanvas& Canvas)
{
  if (!InPrintClipRing(Canvas))
    return;
  DrawTable(Canvas);
}

void TRTFTabelle::PaintClipped(TScaleCanvas& Canvas)
{
  TRect r;
  TRechteck::GetDeviceRect(Canvas, r);
  if (!RectsMeet(r, Canvas.ClipBox))
    return;
  SelectPrintClipRing(Canvas);
  DrawTable(Canvas);
}

// Anywhere inside the turned box.
bool TRTFTabelle::HitTest(const TPoint& P)
{
  TScaleCanvas& s = GetScaler();
  TTransform T;
  T.Rotate(Angle);
  T.SetOrigin(s.XToDevice(CenterX), s.YToDevice(CenterY));
  TPoint q;
  T.InverseTransformPoint(P, q);
  return q.X >= s.XToDevice(CenterX - Width / 2) && q.X < s.XToDevice(CenterX + Width / 2) &&
         q.Y >= s.YToDevice(CenterY - Height / 2) && q.Y < s.YToDevice(CenterY + Height / 2);
}

qint64 TRTFTabelle::FigureCost() const { return 1 + qint64(FTable->GetColCount()) * FTable->GetRowCount(); }

void TRTFTabelle::WriteData(TEtikettFiler& Filer)
{
  TRechteck::WriteData(Filer);
  FTable->SaveToStream(Filer.Stream());
  // The cells count as the reader counts them.
  Filer.FiguresWritten += FigureCost() - 1;
}

QString TRTFTabelle::CellsBeyondRoomText(const QString& Design, int32_t Cols, int32_t Rows) const
{
  const QLocale L;
  return FormatLangText(QStringLiteral("IDS_FILETABLECELLSTOOMANY"),
                        {Design, L.toString(GetLeft(), 'f', 1), L.toString(GetTop(), 'f', 1),
                         L.toString(qint64(Cols) * Rows), L.toString(Cols), L.toString(Rows),
                         L.toString(DocumentFigureLimit())});
}

void TRTFTabelle::ReadData(TEtikettFiler& Filer)
{
  TRechteck::ReadData(Filer);
  // Each cell costs a figure's memory and counts as one: a file names the
  // table whose cells pass what a document may hold, so that the user
  // knows which to split.
  const auto Admit = [&](int32_t Cols, int32_t Rows) {
    const qint64 Cells = qint64(Cols) * Rows;
    if (!Filer.FileName().isEmpty() && Filer.FiguresBeyondRoom(Cells))
      Filer.Damaged(CellsBeyondRoomText(Filer.ReadingDesignCaption, Cols, Rows));
    Filer.CountFiguresRead(Cells);
  };
  try {
    FTable->LoadFromStream(Filer.Stream(), Admit);
  } catch (const TTableDamaged& E) {
    if (E.Reason.isEmpty())
      Filer.Damaged();
    Filer.Damaged(E.Reason);
  }
  Recalc();
}

void TRTFTabelle::SaveToStream(QIODevice& Stream)
{
  TRechteck::SaveToStream(Stream);
  FTable->SaveToStream(Stream);
}

void TRTFTabelle::LoadFromStream(QIODevice& Stream)
{
  TRechteck::LoadFromStream(Stream);
  FTable->LoadFromStream(Stream);
  Recalc();
}

std::unique_ptr<TFigure> TRTFTabelle::Clone() const
{
  auto f = std::make_unique<TRTFTabelle>(Child());
  f->Assign(*this);
  return f;
}

void TRTFTabelle::Assign(const TFigure& Source)
{
  const TRTFTabelle& s = CheckClass<TRTFTabelle>(Source);
  TRechteck::Assign(Source);
  FTable->Assign(*s.FTable);
  Recalc();
}

void TRTFTabelle::FitToTable()
{
  const double tw = FTable->GetTotalWidth(), th = FTable->GetTotalHeight();
  TTransform M;
  M.Rotate(Angle);
  M.SetOrigin(CenterX, CenterY);
  const TDoublePoint C = M.TransformPoint(GetLeft() + tw / 2, GetTop() + th / 2);
  CenterX = C.X;
  CenterY = C.Y;
  Width = tw;
  Height = th;
  TRechteck::Recalc();
}

bool TRTFTabelle::EditProperties()
{
  TRect before;
  GetBoundsRect(before);
  // The dialog adds cells only as far as the document has room for them:
  // the other figures and the table itself.
  FTable->CellRoom =
    Child() ? std::max<qint64>(0, DocumentFigureLimit() - (Child()->DocumentFigures() - FigureCost()) - 1)
            : -1;
  if (!FTable->Edit())
    return false;
  InvalidateDeviceRect(GrowRect(before, 10));
  FitToTable();
  Invalidate();
  return true;
}

template <class F>
void TRTFTabelle::FormatCells(F Apply)
{
  // Every cell is formatted before any changes: a text that would pass the
  // bound of a rich text refuses the whole command.
  RichEdit E(&DocumentRichTextCodePages());
  std::vector<QByteArray> Texts;
  Texts.reserve(size_t(FTable->GetColCount()) * size_t(FTable->GetRowCount()));
  for (int32_t r = 0; r < FTable->GetRowCount(); ++r)
    for (int32_t c = 0; c < FTable->GetColCount(); ++c) {
      E.Clear();
      E.LoadRTF(FTable->GetCellText(c, r));
      E.SelectAll();
      Apply(E);
      Texts.push_back(E.SaveRTF());
      if (const QString Why = RichTextRefusal(Texts.back().size()); !Why.isEmpty())
        throw Exception(Why);
      if (!TRTFBasicDrawer::FitsTokens(Texts.back()))
        throw Exception(RichTextTokensRefusal());
    }
  size_t i = 0;
  for (int32_t r = 0; r < FTable->GetRowCount(); ++r)
    for (int32_t c = 0; c < FTable->GetColCount(); ++c)
      FTable->SetCellText(c, r, Texts[i++]);
  FTable->UpdateDrawers();
  Recalc();
  Invalidate();
}

bool TRTFTabelle::SetFontName(const QString& Name)
{
  FormatCells([&](RichEdit& E) { E.SetFontName(Name); });
  return true;
}

bool TRTFTabelle::SetFontSize(int Size)
{
  FormatCells([&](RichEdit& E) { E.SetFontSize(Size); });
  return true;
}

bool TRTFTabelle::SetFontStyle(int Styles, int Kind)
{
  int Bits = 0;
  if (Styles & 1)
    Bits |= RichEdit::Bold;
  if (Styles & 2)
    Bits |= RichEdit::Italic;
  if (Styles & 4)
    Bits |= RichEdit::Underline;
  FormatCells([&](RichEdit& E) {
    switch (Kind) {
    case 0: E.SetFontStyle(Bits); break;
    case 1: E.SetFontStyle(Bits, RichEdit::Bold); break;
    case 2: E.SetFontStyle(Bits, RichEdit::Italic); break;
    case 3: E.SetFontStyle(Bits, RichEdit::Underline); break;
    default: break;
    }
  });
  return true;
}

bool TRTFTabelle::SetFontColor(TColor Color)
{
  if (Color == NoColor2)
    return false;
  FormatCells([&](RichEdit& E) { E.SetFontColor(Color); });
  return true;
}
