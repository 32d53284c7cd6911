/*
 * Draws, hit-tests and drag-previews a box figure through an owned auto shape that works in device
 * pixels. Each entry point first calls SyncShape to copy the figure's millimetre centre, size and
 * angle into the shape for the scaler at hand. Drawing and outlining on another canvas re-sync to
 * the window scaler afterwards, so the shape ends up in window pixels again. Each paint sets the
 * pen width back to 1 afterwards.
 */
#include "document/ShapeFigure.h"

#include "autoshapes/AbstractAutoShape.h"
#include "core/FillData.h"
#include "core/ScaleCanvas.h"
#include "document/DocumentContext.h"
#include "platform/Canvas.h"

#include <algorithm>

TShapeFigure::TShapeFigure(TDocumentContext* Child, std::unique_ptr<TAbstractAutoShape> AShape)
  : TRechteck(Child), Shape(std::move(AShape))
{}

TShapeFigure::~TShapeFigure() = default;

void TShapeFigure::SyncShape(TCustomScaler& Scaler)
{
  // Curves follow a screen's pixels closely; paper takes the coarser steps.
  if (const auto* Canvas = dynamic_cast<const TScaleCanvas*>(&Scaler))
    Shape->SetFlatness(Canvas->IsScreen() ? TFloatKontur::ScreenFlatness : TFloatKontur::PrintFlatness);
  // The centre is mapped as a device position and the size as pixel lengths per axis. The angle is
  // passed on unchanged.
  Shape->SetCenterX(Scaler.XToDevice(CenterX));
  Shape->SetCenterY(Scaler.YToDevice(CenterY));
  Shape->SetWidth(Scaler.MMToPixelsX(Width));
  Shape->SetHeight(Scaler.MMToPixelsY(Height));
  Shape->SetAngle(float(Angle));
}

void TShapeFigure::Paint()
{
  TScaleCanvas& s = GetScaler();
  SyncShape(s);
  TRect r;
  Shape->GetRepaintRect(r);
  // A shape whose repaint rectangle misses the area being repainted is skipped. Without a context
  // it is always drawn.
  if (Child() && !RectsMeet(r, Child()->PaintRect()))
    return;
  SelectClipRing();
  ApplyPen(s);
  Shape->Paint(*s.Canvas, *Fill);
  s.GetPen().Width = 1;
}

void TShapeFigure::PaintShape(TScaleCanvas& Canvas)
{
  SyncShape(Canvas);
  ApplyPen(Canvas);
  Shape->Paint(*Canvas.Canvas, *Fill);
  Canvas.GetPen().Width = 1;
  // Puts the shape back to the window's geometry, since Canvas may be a printer or another scale.
  SyncShape(GetScaler());
}

void TShapeFigure::PaintTo(TScaleCanvas& Canvas)
{
  if (!InPrintClipRing(Canvas))
    return;
  PaintShape(Canvas);
}

void TShapeFigure::PaintClipped(TScaleCanvas& Canvas) { PaintShape(Canvas); }

// Inside only when filled; near the outline within max(5, half the pen).
bool TShapeFigure::HitTest(const TPoint& P)
{
  TScaleCanvas& s = GetScaler();
  SyncShape(s);
  // For example, a 2 mm pen at 4 pixels per mm gives 8 pixels, half of that is 4, and the
  // tolerance is 5.
  const int t = std::max(5, s.MMToPixels(PenWidth) / 2);
  const bool filled = Fill->Kind() != fkNone;
  // An unfilled shape gets a single call with true. A filled one is tested with false first and,
  // on a miss, again with true.
  if (Shape->HitTest(P.X, P.Y, !filled, t))
    return true;
  return filled && Shape->HitTest(P.X, P.Y, true, t);
}

void TShapeFigure::DrawOutline(TScaleCanvas& Canvas)
{
  SyncShape(Canvas);
  Canvas.GetPen().Width = 1;
  Canvas.GetPen().Style = platform::PenStyle::Solid;
  Shape->DrawOutline(*Canvas.Canvas);
  SyncShape(GetScaler());
}

void TShapeFigure::TrackerDragging(TTrackerRect& R, bool& Handled)
{
  Handled = true;
  SetCenterX(R.CenterX);
  SetCenterY(R.CenterY);
  SetWidth(R.Width);
  SetHeight(R.Height);
  SetAngle(R.Angle);
  Recalc();
  TScaleCanvas& s = GetScaler();
  // Not-xor drawing for the drag outline; copy-pen is set back afterwards so later window drawing
  // is not inverted.
  s.Canvas->SetROP2(platform::R2_NOTXORPEN);
  s.GetPen().Width = 1;
  s.GetPen().Color = clBlue;
  DrawOutline(s);
  s.Canvas->SetROP2(platform::R2_COPYPEN);
}
