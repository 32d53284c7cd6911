/*
 * Implements the older circle text: a plain string in one font drawn around a circle inside the
 * square of the box's shorter side. The window paint records the placement in ArcBox, which
 * HitTest then uses, while printing draws into a local placement. Its figure cost is counted as
 * for an arc text with the same characters, both when writing and when reading.
 */
#include "document/RotateText.h"

#include "core/ScaleCanvas.h"
#include "document/DocumentContext.h"
#include "document/EtikettFiler.h"
#include "document/FigureDialogs.h"
#include "document/RotateRTFText.h"
#include "document/UndoStream.h"
#include "platform/Canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

TRotateText::TRotateText(TDocumentContext* Child) : TText(Child) { Kind = fkRotateText; }

TRotateText::~TRotateText() = default;

void TRotateText::CreateTracker()
{
  TText::CreateTracker();
  static_cast<TRectTracker&>(*FTracker).HandleFlags = thCorners | thRotation;
}

// The box of a circle text is square.
void TRotateText::SetDeviceRect(int X1, int Y1, int X2, int Y2)
{
  // As in the arc text, the longer side shrinks to the shorter one.
  TText::SetDeviceRect(X1, Y1, X2, Y2);
  if (Width >= Height)
    SetWidth(Height);
  else
    SetHeight(Width);
}

// The text goes round the circle in the square of the shorter side.
void TRotateText::DrawCircle(TScaleCanvas& Canvas, TArcTextPlacement& Placement)
{
  // The shorter side is used even when the box is not square.
  const double Side = std::min(Width, Height);
  const TRect Square(Canvas.XToDevice(float(CenterX - Side / 2)), Canvas.YToDevice(float(CenterY - Side / 2)),
                     Canvas.XToDevice(float(CenterX + Side / 2)),
                     Canvas.YToDevice(float(CenterY + Side / 2)));
  Canvas.SetFont(Font);
  Canvas.GetBrush().Style = platform::BrushStyle::Clear;
  DrawTextOnCircle(*Canvas.Canvas, Square, Style, Angle, Text, Kerning, Placement);
}

// The window shows the box as a dotted guide under the text.
void TRotateText::Paint()
{
  TScaleCanvas& s = GetScaler();
  TPoint pts[5];
  TRect bounds;
  GetCorners(s, pts, bounds);
  if (Child() && !RectsMeet(bounds, Child()->PaintRect()))
    return;
  platform::Canvas& C = *s.Canvas;
  // The box outline is drawn dotted, then a solid black pen is set for the text.
  C.GetPen() = platform::Pen{clSilver, 1, platform::PenStyle::Dot};
  C.GetBrush().Style = platform::BrushStyle::Clear;
  C.Polyline(pts);
  C.GetPen() = platform::Pen{clBlack, 1, platform::PenStyle::Solid};
  DrawText = Text;
  DrawCircle(s, ArcBox);
}

void TRotateText::PaintTo(TScaleCanvas& Canvas)
{
  if (!InPrintClipRing(Canvas))
    return;
  TArcTextPlacement P;
  DrawCircle(Canvas, P);
}

void TRotateText::PaintClipped(TScaleCanvas& Canvas)
{
  TRect R;
  GetDeviceRect(Canvas, R);
  if (!RectsMeet(R, Canvas.ClipBox))
    return;
  SelectPrintClipRing(Canvas);
  TArcTextPlacement P;
  DrawCircle(Canvas, P);
}

bool TRotateText::HitTest(const TPoint& P)
{
  // Until a window paint has placed the text, the rectangle's box test is used.
  if (ArcBox.Radius <= 0)
    return TRechteck::HitTest(P);
  TScaleCanvas& s = GetScaler();
  const double DX = P.X - s.XToDevice(float(CenterX)), DY = P.Y - s.YToDevice(float(CenterY));
  const double D = std::hypot(DX, DY);
  // The point must lie within 2 pixels of the band between the text radius and the outer radius.
  if (D < ArcBox.TextRadius - 2 || D > ArcBox.Radius + 2)
    return false;
  const double Tau = 2 * std::numbers::pi;
  double Dir = std::atan2(DY, DX);
  // The direction is normalised to the range from 0 up to a full turn.
  if (Dir < 0)
    Dir += Tau;
  // Style 1 starts at the end angle.
  double Start = Style == 1 ? ArcBox.EndAngle : ArcBox.StartAngle;
  if (Start < 0)
    Start += Tau;
  auto Inside = [&](double A) { return A > Start && A < Start + ArcBox.Span; };
  // The interval is open. Checking the direction one turn further also covers spans that pass 0:
  // with start 5.5 and span 1.5, direction 0.3 fails, but 6.58 lies inside.
  return Inside(Dir) || Inside(Dir + Tau);
}

bool TRotateText::EditText(TEinzelEtikettHost&)
{
  // The dialog works on copies, so the figure changes only on OK.
  QString T = Text;
  double K = Kerning;
  uint8_t S = Style;
  if (!FigureDialogs().ExecuteRotTextDlg(T, K, S))
    return false;
  Text = T;
  Kerning = K;
  Style = S;
  Invalidate();
  return true;
}

bool TRotateText::EditPosition() { return EditPositionClamped(5000, 13); }

void TRotateText::WriteData(TEtikettFiler& Filer)
{
  TText::WriteData(Filer);
  Filer.WriteInteger(Style);
  Filer.WriteGeometry(Kerning);
  // Adds the cost beyond the figure itself, so the writer's count matches what ReadData counts.
  Filer.FiguresWritten += FigureCost() - 1;
}

// Its characters are at least the letters of the arc text it becomes.
qint64 TRotateText::FigureCost() const { return ArcTextFigureCost(Text.size()); }

void TRotateText::ReadData(TEtikettFiler& Filer)
{
  TText::ReadData(Filer);
  // Counted before it is made an arc text.
  CountArcTextLettersRead(Filer, Text.size());
  // Style and kerning are read after the letters are counted, in the order WriteData wrote them.
  Style = uint8_t(Filer.ReadInteger());
  Kerning = Filer.ReadGeometry();
  Recalc();
}

void TRotateText::SaveToStream(QIODevice& Stream)
{
  TText::SaveToStream(Stream);
  // Must match the order LoadFromStream reads.
  UndoWriteInteger(Stream, Style);
  UndoWriteDouble(Stream, Kerning);
}

void TRotateText::LoadFromStream(QIODevice& Stream)
{
  TText::LoadFromStream(Stream);
  Style = uint8_t(UndoReadInteger(Stream));
  Kerning = UndoReadDouble(Stream);
  // The Transform is rebuilt once the geometry has been restored.
  Recalc();
}

std::unique_ptr<TFigure> TRotateText::Clone() const
{
  auto F = std::make_unique<TRotateText>(Child());
  F->Assign(*this);
  return F;
}

void TRotateText::Assign(const TFigure& Source)
{
  const TRotateText& S = CheckClass<TRotateText>(Source);
  TText::Assign(Source);
  Style = S.Style;
  Kerning = S.Kerning;
}
