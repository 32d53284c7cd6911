/*
 * Draws, moves, hit-tests and stores a straight line kept as a centre, a width and height, and a
 * Falling flag that picks which diagonal of that box the line follows. The edit paths here (device
 * drag, move, tracker drag) set centre and size and then call Recalc, which folds any angle into a
 * new box and diagonal and sets the angle back to 0. Drawing and hit-testing go through
 * TransformedEndPoints, which rebuilds the shared Transform from centre and angle on each call.
 * The pen's width, style and colour follow the base figure's part, in one order for writing and
 * reading, both in the file record and in the undo stream.
 */
#include "document/Linie.h"

#include "core/MathUtils.h"
#include "core/ScaleCanvas.h"
#include "core/Transform.h"
#include "document/DocumentContext.h"
#include "document/EtikettFiler.h"
#include "document/UndoStream.h"
#include "platform/Canvas.h"

#include <algorithm>
#include <cmath>

platform::PenStyle PenStyleOf(uint8_t Style)
{
  return Style <= psInsideFrame ? static_cast<platform::PenStyle>(Style) : platform::PenStyle::Solid;
}

TLinie::TLinie(TDocumentContext* Child) : TFigure(Child)
{
  Kind = fkLinie;
  Transform = std::make_unique<TTransform>();
}

TLinie::~TLinie() = default;

void TLinie::CreateTracker()
{
  // The document context supplies the tracker when there is one; a figure without a context gets a
  // plain TLineTracker. Both callbacks capture this, and the figure owns the tracker through
  // FTracker.
  std::unique_ptr<TLineTracker> t = Child() ? Child()->CreateLineTracker() : std::make_unique<TLineTracker>();
  t->OnLineChange = [this](const TTrackerLine& L) { TrackerLineChanged(L); };
  t->OnBeginTrack = [this] { BeforeTrackerChange(); };
  FTracker = std::move(t);
}

void TLinie::UpdateTracker()
{
  TTrackerLine l;
  // Unlike GetEndPoints, which goes left to right, the tracker's first point is always the top
  // end: top-left for a falling line, top-right for a rising one.
  if (Falling) {
    l.X1 = float(CenterX - Width / 2);
    l.Y1 = float(CenterY - Height / 2);
    l.X2 = float(CenterX + Width / 2);
    l.Y2 = float(CenterY + Height / 2);
  } else {
    l.X1 = float(CenterX + Width / 2);
    l.Y1 = float(CenterY - Height / 2);
    l.X2 = float(CenterX - Width / 2);
    l.Y2 = float(CenterY + Height / 2);
  }
  static_cast<TLineTracker&>(Tracker()).SetLine(l);
}

// A turn of the box becomes a new box and diagonal; the angle goes back to 0.
void TLinie::Recalc()
{
  // The transform is set even at angle 0, so that it matches the current centre.
  Transform->Reset();
  Transform->SetOrigin(CenterX, CenterY);
  Transform->Rotate(Angle);
  if (Angle == 0)
    return;
  // The turn is about the centre, so the centre stays and only the box and diagonal change.
  // Example: turned ends (2, 1) and (6, 4) give Falling true, because x and y grow together, with
  // width 4 and height 3.
  TDoublePoint p1, p2;
  if (Falling) {
    p1 = Transform->TransformPoint(CenterX - Width / 2, CenterY - Height / 2);
    p2 = Transform->TransformPoint(CenterX + Width / 2, CenterY + Height / 2);
  } else {
    p1 = Transform->TransformPoint(CenterX + Width / 2, CenterY - Height / 2);
    p2 = Transform->TransformPoint(CenterX - Width / 2, CenterY + Height / 2);
  }
  Falling = (p1.X > p2.X) == (p1.Y > p2.Y);
  Width = std::fabs(p1.X - p2.X);
  Height = std::fabs(p1.Y - p2.Y);
  Angle = 0;
}

void TLinie::GetEndPoints(double& X1, double& Y1, double& X2, double& Y2) const
{
  X1 = CenterX - Width / 2;
  X2 = CenterX + Width / 2;
  if (Falling) {
    Y1 = CenterY - Height / 2;
    Y2 = CenterY + Height / 2;
  } else {
    Y1 = CenterY + Height / 2;
    Y2 = CenterY - Height / 2;
  }
}

// The transform is rebuilt here rather than taken from Recalc, so the result follows the current
// centre and angle. After Recalc the angle is 0 and these equal GetEndPoints.
void TLinie::TransformedEndPoints(double& X1, double& Y1, double& X2, double& Y2)
{
  GetEndPoints(X1, Y1, X2, Y2);
  Transform->Reset();
  Transform->SetOrigin(CenterX, CenterY);
  Transform->Rotate(Angle);
  const TDoublePoint a = Transform->TransformPoint(X1, Y1);
  const TDoublePoint b = Transform->TransformPoint(X2, Y2);
  X1 = a.X;
  Y1 = a.Y;
  X2 = b.X;
  Y2 = b.Y;
}

void TLinie::GetInvalidRect(TRect& R)
{
  GetBoundsRect(R);
  // The box is grown by the pen width in pixels plus one, so a thick pen reaching past the box is
  // included.
  R = GrowRect(R, GetScaler().MMToPixels(PenWidth) + 1);
}

void TLinie::Invalidate()
{
  TRect r;
  GetBoundsRect(r);
  // The width counts as at least one pixel, so a hairline whose width rounds to 0 still repaints.
  InvalidateDeviceRect(GrowRect(r, std::max(GetScaler().MMToPixels(PenWidth), 1) + 1));
}

void TLinie::SetDeviceRect(int X1, int Y1, int X2, int Y2)
{
  // Dragging right and down, or left and up, gives a falling line. Example: from (10, 10) to (50,
  // 30), neither comparison holds, so Falling is true.
  Falling = (X2 < X1) == (Y2 < Y1);
  TScaleCanvas& s = GetScaler();
  // Each end snaps to the grid on its own before centre and size are derived from the snapped
  // ends.
  const float x1 = float(Child() ? Child()->SnapToGridX(s.DeviceToX(X1)) : s.DeviceToX(X1));
  const float x2 = float(Child() ? Child()->SnapToGridX(s.DeviceToX(X2)) : s.DeviceToX(X2));
  const float y1 = float(Child() ? Child()->SnapToGridY(s.DeviceToY(Y1)) : s.DeviceToY(Y1));
  const float y2 = float(Child() ? Child()->SnapToGridY(s.DeviceToY(Y2)) : s.DeviceToY(Y2));
  SetCenterX((double(x1) + x2) / 2);
  SetCenterY((double(y1) + y2) / 2);
  SetWidth(std::fabs(double(x1) - x2));
  SetHeight(std::fabs(double(y1) - y2));
  SetAngle(0);
  Recalc();
}

void TLinie::MoveByDevice(const TPoint& To, const TPoint& From)
{
  TScaleCanvas& s = GetScaler();
  // Invalidating before and after the move repaints both the old place and the new one.
  Invalidate();
  SetCenterX(CenterX + s.PixelsToMM(To.X - From.X));
  SetCenterY(CenterY + s.PixelsToMM(To.Y - From.Y));
  Recalc();
  Invalidate();
}

void TLinie::ApplyPen(TScaleCanvas& Canvas)
{
  Canvas.SetPenWidth(PenWidth);
  Canvas.GetPen().Style = PenStyleOf(PenStyle);
  Canvas.GetPen().Color = PenColor;
}

// Lines are drawn whether or not they meet the visible area.
void TLinie::Paint()
{
  double x1, y1, x2, y2;
  TransformedEndPoints(x1, y1, x2, y2);
  SelectClipRing();
  TScaleCanvas& s = GetScaler();
  ApplyPen(s);
  s.Line(x1, y1, x2, y2);
  // The pen width goes back to 1 so that later drawing on the shared canvas does not inherit this
  // line's width.
  s.GetPen().Width = 1;
}

void TLinie::PaintTo(TScaleCanvas& Canvas)
{
  if (!InPrintClipRing(Canvas))
    return;
  double x1, y1, x2, y2;
  TransformedEndPoints(x1, y1, x2, y2);
  ApplyPen(Canvas);
  Canvas.Line(x1, y1, x2, y2);
  Canvas.GetPen().Width = 1;
}

void TLinie::PaintClipped(TScaleCanvas& Canvas)
{
  SelectPrintClipRing(Canvas);
  double x1, y1, x2, y2;
  TransformedEndPoints(x1, y1, x2, y2);
  const TRect d = Canvas.RectToDevice(x1, y1, x2, y2);
  // The end points themselves belong to the line, so a horizontal or
  // vertical line still meets the clip box.
  const TRect r(std::min(d.Left, d.Right), std::min(d.Top, d.Bottom), std::max(d.Left, d.Right) + 1,
                std::max(d.Top, d.Bottom) + 1);
  if (!RectsMeet(r, Canvas.ClipBox))
    return;
  Canvas.GetPen().Style = PenStyleOf(PenStyle);
  Canvas.GetPen().Color = PenColor;
  // Unlike ApplyPen, the width is set straight in device pixels, at least 1, so a thin pen still
  // draws a visible line.
  Canvas.GetPen().Width = std::max(1, Canvas.MMToPixels(PenWidth));
  Canvas.Line(x1, y1, x2, y2);
  Canvas.GetPen().Width = 1;
}

bool TLinie::HitTest(const TPoint& P)
{
  double x1, y1, x2, y2;
  TransformedEndPoints(x1, y1, x2, y2);
  TScaleCanvas& s = GetScaler();
  const TPoint a(s.XToDevice(x1), s.YToDevice(y1));
  const TPoint b(s.XToDevice(x2), s.YToDevice(y2));
  // The tolerance is half the pen width in pixels, but never under 5 pixels, so thin lines stay
  // easy to click.
  const int t = std::max(s.MMToPixels(PenWidth / 2), 5);
  return PointNearSegment(P, a, b, t);
}

void TLinie::GetDeviceRect(TCustomScaler& Scaler, TRect& R)
{
  R = TRect(Scaler.XToDevice(CenterX - Width / 2), Scaler.YToDevice(CenterY - Height / 2),
            Scaler.XToDevice(CenterX + Width / 2), Scaler.YToDevice(CenterY + Height / 2));
  // The box ignores the angle, which Recalc keeps at 0. A zero width or height gets one pixel, so
  // a horizontal or vertical line has a rectangle that is not empty.
  if (Width == 0)
    R.Right += 1;
  if (Height == 0)
    R.Bottom += 1;
}

void TLinie::WriteData(TEtikettFiler& Filer)
{
  TFigure::WriteData(Filer);
  // ReadData reads these four in the same order; the two must change together.
  Filer.WriteBoolean(Falling);
  Filer.WriteGeometry(PenWidth);
  Filer.WriteInteger(PenStyle);
  Filer.WriteLongint(static_cast<int32_t>(PenColor));
}

void TLinie::ReadData(TEtikettFiler& Filer)
{
  TFigure::ReadData(Filer);
  Falling = Filer.ReadBoolean();
  PenWidth = float(Filer.ReadGeometry());
  PenStyle = static_cast<uint8_t>(Filer.ReadInteger());
  PenColor = static_cast<TColor>(Filer.ReadLongint());
}

void TLinie::SaveToStream(QIODevice& Stream)
{
  TFigure::SaveToStream(Stream);
  // LoadFromStream reads these in the same order.
  UndoWriteBoolean(Stream, Falling);
  UndoWriteDouble(Stream, PenWidth);
  UndoWriteInteger(Stream, PenStyle);
  UndoWriteInteger(Stream, static_cast<int32_t>(PenColor));
}

void TLinie::LoadFromStream(QIODevice& Stream)
{
  TFigure::LoadFromStream(Stream);
  Falling = UndoReadBoolean(Stream);
  PenWidth = float(UndoReadDouble(Stream));
  PenStyle = static_cast<uint8_t>(UndoReadInteger(Stream));
  PenColor = static_cast<TColor>(UndoReadInteger(Stream));
}

std::unique_ptr<TFigure> TLinie::Clone() const
{
  auto f = std::make_unique<TLinie>(Child());
  f->Assign(*this);
  return f;
}

void TLinie::Assign(const TFigure& Source)
{
  const TLinie& s = CheckClass<TLinie>(Source);
  TFigure::Assign(Source);
  Falling = s.Falling;
  PenWidth = s.PenWidth;
  PenStyle = s.PenStyle;
  PenColor = s.PenColor;
}

bool TLinie::SetPenColor(TColor Color)
{
  Invalidate();
  // Either no-colour value only clears the pen; PenColor keeps its previous colour.
  if (Color == NoColor1 || Color == NoColor2) {
    PenStyle = psClear;
  } else {
    PenStyle = psSolid;
    PenColor = Color;
  }
  Invalidate();
  return true;
}

bool TLinie::SetPenWidth(float Width)
{
  Invalidate();
  // A zero width clears the pen. Any other width also sets the style to solid, so a dashed line
  // becomes solid.
  if (Width != 0) {
    PenStyle = psSolid;
    PenWidth = Width;
  } else {
    PenWidth = 0;
    PenStyle = psClear;
  }
  Invalidate();
  return true;
}

bool TLinie::SetPenStyle(uint8_t Style)
{
  Invalidate();
  PenStyle = Style;
  Invalidate();
  return true;
}

void TLinie::DrawOutline(TScaleCanvas& Canvas)
{
  double x1, y1, x2, y2;
  TransformedEndPoints(x1, y1, x2, y2);
  Canvas.Line(x1, y1, x2, y2);
}

void TLinie::TrackerLineChanged(const TTrackerLine& L)
{
  // The box as it stood when the drag began is repainted first, then the new place after Recalc.
  InvalidateDeviceRect(DragStartBounds);
  SetCenterX((double(L.X1) + L.X2) / 2);
  SetCenterY((double(L.Y1) + L.Y2) / 2);
  SetWidth(std::fabs(double(L.X1) - L.X2));
  SetHeight(std::fabs(double(L.Y1) - L.Y2));
  Falling = (L.X1 > L.X2) == (L.Y1 > L.Y2);
  Recalc();
  Invalidate();
}
