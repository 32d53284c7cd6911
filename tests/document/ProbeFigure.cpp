/*
 * Registers the probe figure kind with the figure registry while static data is initialised, and
 * gives it drawing, both saved forms, cloning and assignment. The document file form
 * (WriteData/ReadData) and the undo stream form (SaveToStream/LoadFromStream) both lay out the
 * rectangle's record first, then the font data, then the letter. The readers take them back in
 * that same order and finish with Recalc. Saves and Writes count calls across every probe figure,
 * so tests can see which form a path used.
 */
#include "ProbeFigure.h"

#include "core/ScaleCanvas.h"
#include "document/EtikettFiler.h"
#include "document/FigureRegistry.h"
#include "document/UndoStream.h"

namespace {

// The test build's registration line.
const bool ProbeFigureRegistered =
  (RegisterFigureClass<TProbeFigure>(ProbeFigureKind, ProbeFigureCode, "TProbeFigure",
                                     foPen | foFill | foFont),
   true);

} // namespace

TProbeFigure::TProbeFigure(TDocumentContext* Child) : TFontBoxFigure(Child)
{
  // The next line reads the registration constant, so the registration object counts as used by
  // the class.
  Kind = ProbeFigureKind;
  (void)ProbeFigureRegistered;
}

void TProbeFigure::DrawContent(TScaleCanvas& Canvas)
{
  TPoint pts[5];
  TRect bounds;
  // GetCorners fills the corner points in canvas coordinates; below, 0 to 2 and 1 to 3 are the two
  // diagonals.
  GetCorners(Canvas, pts, bounds);
  PaintBox(Canvas, pts);
  ApplyPen(Canvas);
  const TPoint down[] = {pts[0], pts[2]};
  const TPoint up[] = {pts[1], pts[3]};
  Canvas.Canvas->Polyline(down);
  Canvas.Canvas->Polyline(up);
  Canvas.GetPen().Width = 1;
  Canvas.SetFont(Font);
  // With a clear brush, the letter's text box does not paint over the fill and the diagonals.
  Canvas.GetBrush().Style = platform::BrushStyle::Clear;
  // The letter is centred on the figure's centre in millimetres: centre 40 and a text width of 4
  // put its left edge at 38.
  Canvas.TextOut(float(CenterX - Canvas.TextWidthMM(Letter) / 2),
                 float(CenterY - Canvas.TextHeightMM(Letter) / 2), Letter);
}

void TProbeFigure::WriteData(TEtikettFiler& Filer)
{
  ++Writes;
  TRechteck::WriteData(Filer);
  WriteFontData(Filer);
  Filer.WriteString(Letter);
}

void TProbeFigure::ReadData(TEtikettFiler& Filer)
{
  TRechteck::ReadData(Filer);
  ReadFontData(Filer);
  Letter = Filer.ReadString();
  // Recalc runs only once every field, the letter included, is in place.
  Recalc();
}

void TProbeFigure::SaveToStream(QIODevice& Stream)
{
  ++Saves;
  TRechteck::SaveToStream(Stream);
  SaveFontToStream(Stream);
  UndoWriteString(Stream, Letter);
}

void TProbeFigure::LoadFromStream(QIODevice& Stream)
{
  TRechteck::LoadFromStream(Stream);
  LoadFontFromStream(Stream);
  Letter = UndoReadString(Stream);
  Recalc();
}

std::unique_ptr<TFigure> TProbeFigure::Clone() const
{
  auto f = std::make_unique<TProbeFigure>(Child());
  f->Assign(*this);
  return f;
}

void TProbeFigure::Assign(const TFigure& Source)
{
  // The class check comes before the base Assign, so no field is copied from a source of another
  // kind.
  const TProbeFigure& s = CheckClass<TProbeFigure>(Source);
  TRechteck::Assign(Source);
  AssignFont(s);
  Letter = s.Letter;
}

uint8_t UnregisteredFigureCode()
{
  // Starting at FigureCodeBase keeps the result above the base. With the probe's 250 as the
  // highest registered code, the result is 251.
  int highest = FigureCodeBase;
  for (int code = 0; code < 256; ++code)
    if (FindFigureClass(uint8_t(code)))
      highest = code;
  return uint8_t(highest + 1);
}
