/*
 * Provides the work area's two trackers: a rectangle tracker with corner, edge, rotation and
 * adjust handles around a turned figure, and a line tracker with two end handles. Geometry is kept
 * in millimetres and turned into device points through the site's scaler; the site gets every
 * invalidated rectangle, cursor change, snap and start or end notice. A drag runs BeginTrack, then
 * MoveTrack for each move, then EndTrack: moves only change an inverting outline painted by
 * PaintDragFeedback, and the new geometry is handed on at the end. FPts and FEnds cache device
 * points, so UpdateHandles runs before hit tests and painting.
 */
#include "editor/WorkAreaTracker.h"

#include "core/ScaleCanvas.h"
#include "platform/Canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr TColor OutlineColor = 0xFF8080;
constexpr TColor RotationLineColor = 0xC0C0FF;
constexpr double DegToRad = std::numbers::pi / 180.0;

TRect Bounds(std::initializer_list<TPoint> Points)
{
  TRect r(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
  for (const TPoint& p : Points) {
    r.Left = std::min(r.Left, p.X);
    r.Top = std::min(r.Top, p.Y);
    r.Right = std::max(r.Right, p.X);
    r.Bottom = std::max(r.Bottom, p.Y);
  }
  return r;
}

TRect Grow(const TRect& R, int D) { return TRect(R.Left - D, R.Top - D, R.Right + D, R.Bottom + D); }

// An empty rectangle adds nothing, so a union can start from an empty TRect.
TRect Union(const TRect& A, const TRect& B)
{
  if (A.IsEmpty())
    return B;
  if (B.IsEmpty())
    return A;
  return TRect(std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
               std::max(A.Bottom, B.Bottom));
}

// A handle is hit within 4 pixels on each axis, a 9 by 9 square.
bool Near(const TPoint& P, int X, int Y) { return std::abs(X - P.X) <= 4 && std::abs(Y - P.Y) <= 4; }

// The 7 x 7 box of a handle.
TRect HandleBox(const TPoint& P) { return TRect(P.X - 3, P.Y - 3, P.X + 4, P.Y + 4); }

void Diamond(platform::Canvas& C, const TPoint& P, TColor Fill)
{
  // Pen and brush are reset to defaults first so no earlier style leaks into the diamond.
  C.GetPen() = platform::Pen();
  C.GetPen().Color = clBlack;
  C.GetBrush() = platform::Brush();
  C.GetBrush().Color = Fill;
  const TPoint pts[] = {{P.X - 4, P.Y}, {P.X, P.Y - 4}, {P.X + 4, P.Y}, {P.X, P.Y + 4}};
  C.Polygon(pts);
}

TPoint TrackerDevicePoint(const TScaleCanvas& Scaler, TFloatPoint P)
{
  return TPoint(Scaler.XToDevice(P.X), Scaler.YToDevice(P.Y));
}

TFloatPoint TrackerWorldPoint(const TScaleCanvas& Scaler, int X, int Y)
{
  return TFloatPoint{Scaler.DeviceToX(X), Scaler.DeviceToY(Y)};
}

float Clamp(float V, float Lo, float Hi) { return V < Lo ? Lo : (V > Hi ? Hi : V); }

bool SameGeometry(const TTrackerRect& A, const TTrackerRect& B)
{
  // Exact comparison; MoveTrack uses it only to skip redrawing an unchanged outline.
  return A.CenterX == B.CenterX && A.CenterY == B.CenterY && A.Width == B.Width && A.Height == B.Height &&
         A.Angle == B.Angle;
}

} // namespace

double RotationStep(int DX, int DY, int ScreenWidth)
{
  const double d = std::sqrt(double(DX) * DX + double(DY) * DY);
  // Farther pointers give finer steps. Width 1600 gives s = 100: under 120 pixels 15 degrees,
  // under 220 ten, under 320 five, under 420 one, beyond that 0.1.
  const int s = ScreenWidth / 16;
  if (d < s + 20)
    return 15;
  if (d < 2 * s + 20)
    return 10;
  if (d < 3 * s + 20)
    return 5;
  if (d < 4 * s + 20)
    return 1;
  return 0.1;
}

// --- rectangle tracker ---------------------------------------------------------

TWorkAreaRectTracker::TWorkAreaRectTracker(TTrackerSite& Site) : FSite(Site)
{
  // All three kinds of frame handle start enabled.
  HandleFlags = thCorners | thEdges | thRotation;
}

TPoint TWorkAreaRectTracker::Turn(TPoint P, TPoint C, double Angle) const
{
  const double a = Angle * DegToRad;
  const double sn = std::sin(a), cs = std::cos(a);
  const double dx = P.X - C.X, dy = P.Y - C.Y;
  // The standard rotation in device coordinates; since device y grows downwards, a positive angle
  // turns clockwise on screen. Results are rounded to whole pixels.
  return TPoint(C.X + int(std::lround(dx * cs - dy * sn)), C.Y + int(std::lround(dx * sn + dy * cs)));
}

TPoint TWorkAreaRectTracker::DeviceCenter(const TTrackerRect& R) const
{
  return TPoint(Scaler().XToDevice(R.CenterX), Scaler().YToDevice(R.CenterY));
}

void TWorkAreaRectTracker::UpdateHandles()
{
  const TScaleCanvas& s = Scaler();
  const TTrackerRect& g = FRect;
  auto& p = FPts;
  // Slots 0 to 3 are the frame corners going round from (CenterX - Width/2, CenterY - Height/2),
  // each pushed 7 pixels away from the frame; 4 to 7 are the midpoints of the sides 0-1, 1-2, 2-3
  // and 3-0; 8 is the rotation handle 18 pixels beyond side 1-2. All are unturned until copied
  // below.
  p[0] = TPoint(s.XToDevice(g.CenterX - g.Width / 2) - 7, s.YToDevice(g.CenterY - g.Height / 2) - 7);
  p[1] = TPoint(s.XToDevice(g.CenterX + g.Width / 2) + 7, p[0].Y);
  p[2] = TPoint(p[1].X, s.YToDevice(g.CenterY + g.Height / 2) + 7);
  p[3] = TPoint(p[0].X, p[2].Y);
  auto mid = [](TPoint A, TPoint B) { return TPoint((A.X + B.X) / 2, (A.Y + B.Y) / 2); };
  p[4] = mid(p[0], p[1]);
  p[5] = mid(p[1], p[2]);
  p[6] = mid(p[2], p[3]);
  p[7] = mid(p[3], p[0]);
  p[8] = TPoint(p[5].X + 18, p[5].Y);
  const TPoint c = DeviceCenter(g);
  // TurnedBase + i holds each point turned by the figure's angle about its device centre; hits and
  // painting use only these turned copies.
  for (int i = 0; i < 9; ++i)
    p[size_t(TurnedBase + i)] = Turn(p[size_t(i)], c, g.Angle);
  // The count is clamped so a bad HandleCount cannot run past the handle array or the adjust slots
  // of FPts.
  const int n = std::clamp(int(AdjustHandles.HandleCount), 0, MaxHotTrackHandles);
  for (int i = 0; i < n; ++i) {
    const THotTrackHandle& h = AdjustHandles.Handles[i];
    TPoint a;
    // Polar handles hold a radius factor in XValue and an angle in degrees in YValue; XValue 0.5
    // with YValue 0 lands on the side midpoint at +Width/2. Other handles hold fractions of width
    // and height from the centre, so 0.5 and 0 land on the same point.
    if (h.Kind == hkPolar) {
      const double t = h.YValue * DegToRad;
      a = TPoint(s.XToDevice(float(g.CenterX + g.Width * std::cos(t) * h.XValue)),
                 s.YToDevice(float(g.CenterY + g.Height * std::sin(t) * h.XValue)));
    } else {
      a = TPoint(s.XToDevice(g.CenterX + g.Width * h.XValue), s.YToDevice(g.CenterY + g.Height * h.YValue));
    }
    p[size_t(AdjustBase + i)] = Turn(a, c, g.Angle);
  }
  // The adjust handles are left out of these bounds; the side midpoints lie between corners and
  // add nothing.
  const TRect b = Bounds({p[TurnedBase + 8], p[TurnedBase + 0], p[TurnedBase + 1], p[TurnedBase + 2],
                          p[TurnedBase + 3], p[TurnedBase + 4]});
  p[BoundsTopLeft] = TPoint(b.Left, b.Top);
  p[BoundsBottomRight] = TPoint(b.Right, b.Bottom);
}

void TWorkAreaRectTracker::InvalidateHandles()
{
  // A 10 by 10 box around each point covers the 7 by 7 handle box and the 9 by 9 diamond.
  auto inv = [&](const TPoint& P) { FSite.InvalidateTrackerRect(TRect(P.X - 5, P.Y - 5, P.X + 5, P.Y + 5)); };
  for (int i = 0; i < 9; ++i)
    inv(FPts[size_t(TurnedBase + i)]);
  const int n = std::clamp(int(AdjustHandles.HandleCount), 0, MaxHotTrackHandles);
  for (int i = 0; i < n; ++i)
    inv(FPts[size_t(AdjustBase + i)]);
}

// What InvalidateHandles marks, as one rectangle.
TRect TWorkAreaRectTracker::HandleBounds() const
{
  TRect b;
  auto add = [&](const TPoint& P) { b = Union(b, TRect(P.X - 5, P.Y - 5, P.X + 5, P.Y + 5)); };
  for (int i = 0; i < 9; ++i)
    add(FPts[size_t(TurnedBase + i)]);
  const int n = std::clamp(int(AdjustHandles.HandleCount), 0, MaxHotTrackHandles);
  for (int i = 0; i < n; ++i)
    add(FPts[size_t(AdjustBase + i)]);
  return b;
}

void TWorkAreaRectTracker::Show()
{
  // Handles are recomputed before invalidating so the marked boxes lie at the current positions.
  UpdateHandles();
  InvalidateHandles();
}

void TWorkAreaRectTracker::PaintHandles()
{
  if (!Visible())
    return;
  // During a drag the handles stay where it started; they move with the
  // figure once it ends.
  const TTrackerRect keep = FRect;
  // While a frame handle is dragged FRect changes with every move, so the handles are computed
  // from FStart; during an adjust-handle drag they follow FRect. FRect is put back at once, so
  // only FPts changes.
  if (Tracking() && DragHandle < AdjustHandleBase)
    FRect = FStart;
  UpdateHandles();
  FRect = keep;
  platform::Canvas& c = *Scaler().Canvas;
  // Handles are painted solidly in copy mode; the old raster mode is restored at the end.
  const int rop = c.SetROP2(platform::R2_COPYPEN);
  // A disabled handle is drawn with a silver pen and white fill.
  auto box = [&](const TPoint& P, bool On, bool Round, TColor OnFill) {
    c.GetPen() = platform::Pen();
    c.GetPen().Color = On ? clBlack : clSilver;
    c.GetBrush() = platform::Brush();
    c.GetBrush().Color = On ? OnFill : clWhite;
    const TRect r = HandleBox(P);
    if (Round)
      c.Ellipse(r.Left, r.Top, r.Right, r.Bottom);
    else
      c.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
  };
  for (int i = 0; i < 4; ++i)
    box(FPts[size_t(TurnedBase + i)], HandleFlags & thCorners, false, clLime);
  for (int i = 4; i < 8; ++i)
    box(FPts[size_t(TurnedBase + i)], HandleFlags & thEdges, false, clLime);
  // The rotation circle keeps the black pen; only its fill tells.
  c.GetPen() = platform::Pen();
  c.GetBrush() = platform::Brush();
  c.GetBrush().Color = (HandleFlags & thRotation) ? clRed : clWhite;
  const TRect r = HandleBox(FPts[TurnedBase + 8]);
  c.Ellipse(r.Left, r.Top, r.Right, r.Bottom);
  const int n = std::clamp(int(AdjustHandles.HandleCount), 0, MaxHotTrackHandles);
  for (int i = 0; i < n; ++i)
    Diamond(c, FPts[size_t(AdjustBase + i)], clYellow);
  c.GetPen() = platform::Pen();
  c.GetBrush() = platform::Brush();
  c.SetROP2(rop);
}

int TWorkAreaRectTracker::HitHandle(int X, int Y)
{
  // Priority runs corners, edges, rotation handle, then adjust handles; the result is 0 to 7,
  // RotationHandle, AdjustHandleBase + i, or -1. FPts must already be current.
  if (HandleFlags & thCorners)
    for (int i = 0; i < 4; ++i)
      if (Near(FPts[size_t(TurnedBase + i)], X, Y))
        return i;
  if (HandleFlags & thEdges)
    for (int i = 4; i < 8; ++i)
      if (Near(FPts[size_t(TurnedBase + i)], X, Y))
        return i;
  if ((HandleFlags & thRotation) && Near(FPts[TurnedBase + 8], X, Y))
    return RotationHandle;
  const int n = std::clamp(int(AdjustHandles.HandleCount), 0, MaxHotTrackHandles);
  for (int i = 0; i < n; ++i)
    if (Near(FPts[size_t(AdjustBase + i)], X, Y))
      return AdjustHandleBase + i;
  return -1;
}

int TWorkAreaRectTracker::GetHandleCursor(int X, int Y)
{
  UpdateHandles();
  const int code = HitHandle(X, Y);
  if (code < 0)
    return 0;
  if (code >= AdjustHandleBase)
    return crHandleArrow;
  if (code == RotationHandle)
    return crRotate;
  const TPoint c = DeviceCenter(FRect);
  const TPoint h = FPts[TurnedBase + 8];
  // The angle from the centre to the rotation handle is the figure's turned x axis; each handle's
  // offset turns it toward that handle. Unturned, handle 5 gives 0 and crSizeWE, handle 4 gives
  // -90, folded to 90 and crSizeNS, and corner 0 gives -135, folded to 45 and crSizeNWSE.
  double d = std::atan2(double(h.Y - c.Y), double(h.X - c.X)) / DegToRad;
  static const double add[] = {-135, -45, 45, 135, -90, 0, 90, 180};
  d += add[code];
  while (d < 0)
    d += 360;
  // A size cursor points both ways, so the angle is folded into (0, 180].
  while (d > 180)
    d -= 180;
  if (d < 22.5)
    return crSizeWE;
  if (d < 67.5)
    return crSizeNWSE;
  if (d < 112.5)
    return crSizeNS;
  if (d < 157.5)
    return crSizeNESW;
  return crSizeWE;
}

void TWorkAreaRectTracker::DragStarted()
{
  // Saved because rotation and adjust drags change the cursor; DragFinished puts it back.
  FSavedCursor = FSite.TrackerCursor();
  FSite.TrackerStarted(*this);
}

void TWorkAreaRectTracker::DragFinished()
{
  FSite.SetTrackerCursor(FSavedCursor);
  FSite.TrackerEnded(*this);
}

TRect TWorkAreaRectTracker::OutlineBounds(const TTrackerRect& R) const
{
  const TScaleCanvas& s = Scaler();
  const TPoint c = DeviceCenter(R);
  const int x1 = s.XToDevice(R.CenterX - R.Width / 2), x2 = s.XToDevice(R.CenterX + R.Width / 2);
  const int y1 = s.YToDevice(R.CenterY - R.Height / 2), y2 = s.YToDevice(R.CenterY + R.Height / 2);
  TRect b = Bounds({Turn(TPoint(x1, y1), c, R.Angle), Turn(TPoint(x2, y1), c, R.Angle),
                    Turn(TPoint(x2, y2), c, R.Angle), Turn(TPoint(x1, y2), c, R.Angle)});
  // Set once OnDrawOutline has drawn the outline itself, since such a drawing may reach past the
  // turned frame.
  if (FOutlineHandled) {
    // Shapes may stand out of their frame (callouts, arcs).
    const int m = std::max(b.Width(), b.Height()) / 2;
    b = Grow(b, m);
  }
  b = Grow(b, 2);
  // During rotation the line from the centre to the pointer is included so it is erased with the
  // outline.
  if (DragHandle == RotationHandle) {
    const TPoint e(FCurrent.X - GrabOffset.X, FCurrent.Y - GrabOffset.Y);
    b = Union(b, Grow(Bounds({c, e}), 2));
  }
  return b;
}

void TWorkAreaRectTracker::ShowOutline(const TTrackerRect& R, bool RotationLine)
{
  // The old area is invalidated first so the repaint erases the previous outline before the new
  // one is drawn.
  if (FOutlineShown)
    FSite.InvalidateTrackerRect(FOutlineRect);
  FOutline = R;
  FOutline.Handle = DragHandle;
  FOutlineShown = true;
  FRotationLineShown = RotationLine;
  // Kept so HideOutline and the next ShowOutline erase exactly the area last marked.
  FOutlineRect = OutlineBounds(FOutline);
  FSite.InvalidateTrackerRect(FOutlineRect);
}

void TWorkAreaRectTracker::HideOutline()
{
  if (!FOutlineShown)
    return;
  FOutlineShown = false;
  FRotationLineShown = false;
  FSite.InvalidateTrackerRect(FOutlineRect);
}

void TWorkAreaRectTracker::PaintDragFeedback()
{
  if (!FOutlineShown)
    return;
  DrawOutline(FOutline);
  if (FRotationLineShown)
    DrawRotationLine();
}

void TWorkAreaRectTracker::DrawOutline(const TTrackerRect& R)
{
  TScaleCanvas& s = Scaler();
  platform::Canvas& c = *s.Canvas;
  c.GetBrush().Style = platform::BrushStyle::Clear;
  c.GetPen() = platform::Pen();
  c.GetPen().Color = OutlineColor;
  TTrackerRect r = R;
  // The callback gets the dragged handle's code with the rectangle.
  r.Handle = DragHandle;
  bool handled = false;
  if (OnDrawOutline)
    OnDrawOutline(r, handled);
  if (handled != FOutlineHandled) {
    // Learnt only now: the next repaint covers the wider bounds.
    FOutlineHandled = handled;
    FOutlineRect = Union(FOutlineRect, OutlineBounds(FOutline));
    FSite.InvalidateTrackerRect(FOutlineRect);
  }
  if (!handled) {
    const TPoint ctr = DeviceCenter(r);
    const int x1 = s.XToDevice(r.CenterX - r.Width / 2), x2 = s.XToDevice(r.CenterX + r.Width / 2);
    const int y1 = s.YToDevice(r.CenterY - r.Height / 2), y2 = s.YToDevice(r.CenterY + r.Height / 2);
    // Five points: the first corner is repeated to close the frame.
    const TPoint pts[] = {Turn(TPoint(x1, y1), ctr, r.Angle), Turn(TPoint(x2, y1), ctr, r.Angle),
                          Turn(TPoint(x2, y2), ctr, r.Angle), Turn(TPoint(x1, y2), ctr, r.Angle),
                          Turn(TPoint(x1, y1), ctr, r.Angle)};
    // The not-XOR pen keeps the outline visible over any background.
    const int rop = c.SetROP2(platform::R2_NOTXORPEN);
    c.GetPen() = platform::Pen();
    c.GetPen().Color = OutlineColor;
    c.Polyline(pts);
    c.SetROP2(rop);
  }
  // Leaves the canvas in copy mode with default pen and brush, whatever OnDrawOutline or this
  // method set.
  c.SetROP2(platform::R2_COPYPEN);
  c.GetPen() = platform::Pen();
  c.GetBrush() = platform::Brush();
}

void TWorkAreaRectTracker::DrawRotationLine()
{
  platform::Canvas& c = *Scaler().Canvas;
  const TPoint ctr = DeviceCenter(FOutline);
  const int rop = c.SetROP2(platform::R2_NOTXORPEN);
  c.GetPen() = platform::Pen();
  c.GetPen().Color = RotationLineColor;
  c.GetBrush().Style = platform::BrushStyle::Clear;
  c.MoveTo(ctr.X, ctr.Y);
  // The line ends where the rotation handle would be under the pointer, the pointer less the grab
  // offset.
  c.LineTo(FCurrent.X - GrabOffset.X, FCurrent.Y - GrabOffset.Y);
  c.SetROP2(rop);
  c.GetPen() = platform::Pen();
  c.GetBrush() = platform::Brush();
}

void TWorkAreaRectTracker::BeginTrack(int X, int Y, Qt::KeyboardModifiers)
{
  UpdateHandles();
  const int code = DragHandle;
  GrabOffset = TPoint();
  // The offset between the press and the handle's centre keeps the handle from jumping to the
  // pointer; pressing 2 pixels right of the rotation handle gives (2, 0).
  if (code == RotationHandle || code >= AdjustHandleBase) {
    const TPoint h =
      code == RotationHandle ? FPts[TurnedBase + 8] : FPts[size_t(AdjustBase + code - AdjustHandleBase)];
    GrabOffset = TPoint(X - h.X, Y - h.Y);
  }
  // Every move is computed from FStart and the total displacement since the press, so rounding
  // never accumulates.
  FStart = FRect;
  FPress = TrackerWorldPoint(Scaler(), X, Y);
  FCurrent = TPoint(X, Y);
  // Adjust handles show no outline; the callback gets the handle's values at once.
  if (code >= AdjustHandleBase) {
    if (OnAdjustHandleDrag)
      OnAdjustHandleDrag(code - AdjustHandleBase, AdjustHandles.Handles[code - AdjustHandleBase]);
    return;
  }
  // Cleared so ShowOutline does not invalidate an area left from an earlier drag.
  FOutlineShown = false;
  ShowOutline(FRect, code == RotationHandle);
}

void TWorkAreaRectTracker::MoveAdjustHandle(int X, int Y)
{
  const int i = DragHandle - AdjustHandleBase;
  if (i < 0 || i >= std::min(int(AdjustHandles.HandleCount), MaxHotTrackHandles))
    return;
  FSite.SetTrackerCursor(crHandleArrow);
  const TScaleCanvas& s = Scaler();
  const TTrackerRect& g = FRect;
  // The pointer in the figure's unturned frame, millimetres.
  const double mx = s.DeviceToX(X - GrabOffset.X), my = s.DeviceToY(Y - GrabOffset.Y);
  const double a = -g.Angle * DegToRad;
  const double rx = mx - g.CenterX, ry = my - g.CenterY;
  const double px = g.CenterX + rx * std::cos(a) - ry * std::sin(a);
  const double py = g.CenterY + rx * std::sin(a) + ry * std::cos(a);
  // A zero side counts as 1 so the divisions below stay defined.
  const double w = g.Width == 0 ? 1 : g.Width;
  const double h = g.Height == 0 ? 1 : g.Height;
  THotTrackHandle& hd = AdjustHandles.Handles[i];
  if (hd.Kind == hkPolar) {
    // Scaling x by h / w turns the ellipse into a circle of radius Height times XValue, the
    // inverse of the polar placement in UpdateHandles.
    const double u = (px - g.CenterX) * h / w, v = py - g.CenterY;
    double ang = std::atan2(v, u) / DegToRad;
    // The angle is brought to YMin or above, then one turn is removed when it lies more than 180
    // degrees above the range's middle, so clamping picks the nearer end. With range -90..90, -170
    // becomes 190, then -170 again, and clamps to -90.
    while (ang < hd.YMin)
      ang += 360;
    if (ang - (hd.YMin + hd.YMax) / 2.0 > 180)
      ang -= 360;
    hd.YValue = Clamp(float(ang), hd.YMin, hd.YMax);
    hd.XValue = Clamp(float(std::sqrt(u * u + v * v) / h), hd.XMin, hd.XMax);
  } else {
    hd.XValue = Clamp(float((px - g.CenterX) / w), hd.XMin, hd.XMax);
    hd.YValue = Clamp(float((py - g.CenterY) / h), hd.YMin, hd.YMax);
  }
  if (OnAdjustHandleDrag)
    OnAdjustHandleDrag(i, hd);
}

void TWorkAreaRectTracker::MoveTrack(int X, int Y, Qt::KeyboardModifiers Shift)
{
  const int code = DragHandle;
  FCurrent = TPoint(X, Y);
  if (code >= AdjustHandleBase) {
    MoveAdjustHandle(X, Y);
    return;
  }
  const TScaleCanvas& s = Scaler();
  const TPoint c0 = DeviceCenter(FStart);
  const bool shift = Shift & Qt::ShiftModifier;
  TTrackerRect g = FStart;
  if (code >= 0 && code < 8) {
    // Pointer and press are turned back by the start angle so the displacement runs along the
    // figure's axes.
    const TPoint cur = Turn(FCurrent, c0, -FStart.Angle);
    const TPoint press = Turn(TrackerDevicePoint(s, FPress), c0, -FStart.Angle);
    const double dx = s.PixelsToMM(cur.X - press.X);
    const double dy = s.PixelsToMM(cur.Y - press.Y);
    // Which sides a handle moves and in which direction: corners move both, side handles one;
    // handle 5 moves only x, toward +x.
    static const int sx[] = {-1, 1, 1, -1, 0, 1, 0, -1};
    static const int sy[] = {-1, -1, 1, 1, -1, 0, 1, 0};
    // With Shift the growth counts twice and the centre stays, so the figure grows evenly on both
    // sides.
    const double k = shift ? 2 : 1;
    const double w0 = FStart.Width, h0 = FStart.Height;
    double w = w0, h = h0;
    if (sx[code] != 0)
      w = FSite.TrackerSnapX(w0 + sx[code] * k * dx);
    if (sy[code] != 0)
      h = FSite.TrackerSnapY(h0 + sy[code] * k * dy);
    // Corners keep the aspect ratio and the smaller growth wins: start 40 by 20 dragged to 60 by
    // 25 gives ratios 1.5 and 1.25, so the width becomes 40 * 25 / 20 = 50.
    if (code < 4 && w0 != 0 && h0 != 0) {
      if (h / h0 > w / w0)
        h = h0 * w / w0;
      else
        w = w0 * h / h0;
    }
    if (!shift) {
      // The opposite point stays: the centre moves by half the growth
      // toward the dragged handle, turned with the figure.
      const double lx = sx[code] * (w - w0) / 2, ly = sy[code] * (h - h0) / 2;
      const double a = FStart.Angle * DegToRad;
      g.CenterX = float(FStart.CenterX + lx * std::cos(a) - ly * std::sin(a));
      g.CenterY = float(FStart.CenterY + lx * std::sin(a) + ly * std::cos(a));
    }
    // Dragging past the opposite side leaves positive sizes.
    g.Width = float(std::abs(w));
    g.Height = float(std::abs(h));
  } else if (code == RotationHandle) {
    // The offset from the start centre to where the rotation handle would be under the pointer.
    const int dx = X - GrabOffset.X - c0.X, dy = Y - GrabOffset.Y - c0.Y;
    const double step =
      (Shift & Qt::ControlModifier) ? 0.1 : RotationStep(dx, dy, FSite.TrackerScreenWidth());
    // One cursor for each step band.
    FSite.SetTrackerCursor(step == 15 ? 201 : step == 10 ? 202 : step == 5 ? 203 : step == 1 ? 204 : 205);
    double ang = std::atan2(double(dy + 1), double(dx + 1)) / DegToRad;
    // Rounded to a multiple of the step: 37 degrees with a 15-degree step gives 30.
    ang = step * std::nearbyint(ang / step);
    g.Angle = float(ang);
    // With Shift the width changes by twice the change of the pointer's distance from the centre
    // since the press and the height keeps its ratio; a start width under 0.05 mm skips this so
    // the ratio never divides by almost nothing.
    if (shift && FStart.Width >= 0.05f) {
      const TPoint press = TrackerDevicePoint(s, FPress);
      const double k = std::hypot(double(press.X - c0.X), double(press.Y - c0.Y));
      const double l = std::hypot(double(dx), double(dy));
      const double w = FStart.Width + 2 * s.PixelsToMMF(float(l - k));
      g.Width = float(std::abs(w));
      g.Height = float(std::abs(FStart.Height * w / FStart.Width));
    }
  }
  // A rotation drag always reshows so the rotation line follows the pointer even at an unchanged
  // angle.
  if (!SameGeometry(g, FRect) || code == RotationHandle) {
    g.Handle = DragHandle;
    FRect = g;
    ShowOutline(FRect, code == RotationHandle);
  }
}

void TWorkAreaRectTracker::EndTrack(int, int, Qt::KeyboardModifiers)
{
  const int code = DragHandle;
  if (code >= AdjustHandleBase) {
    const int i = code - AdjustHandleBase;
    if (i < std::min(int(AdjustHandles.HandleCount), MaxHotTrackHandles) && OnAdjustHandleChange)
      OnAdjustHandleChange(i, AdjustHandles.Handles[i]);
    // Hide and Show again so the handles are recomputed and repainted at their final places.
    Hide();
    Show();
    return;
  }
  // The outline is erased before the change is handed on.
  HideOutline();
  FRect.Handle = DragHandle;
  if (OnRectChange)
    OnRectChange(FRect);
  Hide();
  Show();
}

// --- line tracker --------------------------------------------------------------

TWorkAreaLineTracker::TWorkAreaLineTracker(TTrackerSite& Site) : FSite(Site) {}

void TWorkAreaLineTracker::UpdateHandles()
{
  const TScaleCanvas& s = FSite.TrackerScaler();
  // Both ends are converted afresh, so FEnds follows any change of scale.
  FEnds[0] = TPoint(s.XToDevice(FLine.X1), s.YToDevice(FLine.Y1));
  FEnds[1] = TPoint(s.XToDevice(FLine.X2), s.YToDevice(FLine.Y2));
}

void TWorkAreaLineTracker::InvalidateHandles()
{
  for (const TPoint& p : FEnds)
    FSite.InvalidateTrackerRect(TRect(p.X - 5, p.Y - 5, p.X + 5, p.Y + 5));
}

TRect TWorkAreaLineTracker::HandleBounds() const
{
  TRect b;
  for (const TPoint& p : FEnds)
    b = Union(b, TRect(p.X - 5, p.Y - 5, p.X + 5, p.Y + 5));
  return b;
}

void TWorkAreaLineTracker::Show()
{
  UpdateHandles();
  InvalidateHandles();
}

void TWorkAreaLineTracker::PaintHandles()
{
  if (!Visible())
    return;
  UpdateHandles();
  platform::Canvas& c = *FSite.TrackerScaler().Canvas;
  const int rop = c.SetROP2(platform::R2_COPYPEN);
  for (const TPoint& p : FEnds)
    Diamond(c, p, clLime);
  c.GetPen() = platform::Pen();
  c.GetBrush() = platform::Brush();
  c.SetROP2(rop);
}

int TWorkAreaLineTracker::HitHandle(int X, int Y)
{
  for (int i = 0; i < 2; ++i)
    if (Near(FEnds[size_t(i)], X, Y))
      return i;
  return -1;
}

int TWorkAreaLineTracker::GetHandleCursor(int X, int Y)
{
  UpdateHandles();
  return HitHandle(X, Y) >= 0 ? crHandleArrow : 0;
}

void TWorkAreaLineTracker::DragStarted()
{
  FSavedCursor = FSite.TrackerCursor();
  FSite.TrackerStarted(*this);
}

void TWorkAreaLineTracker::DragFinished()
{
  FSite.SetTrackerCursor(FSavedCursor);
  FSite.TrackerEnded(*this);
}

TRect TWorkAreaLineTracker::LineBounds(const TTrackerLine& L) const
{
  const TScaleCanvas& s = FSite.TrackerScaler();
  return Grow(
    Bounds({TPoint(s.XToDevice(L.X1), s.YToDevice(L.Y1)), TPoint(s.XToDevice(L.X2), s.YToDevice(L.Y2))}), 2);
}

void TWorkAreaLineTracker::ShowOutline(const TTrackerLine& L)
{
  // As with the rectangle, the old outline's area is invalidated before the new one.
  if (FOutlineShown)
    FSite.InvalidateTrackerRect(LineBounds(FOutline));
  FOutline = L;
  FOutline.Handle = DragHandle;
  FOutlineShown = true;
  FSite.InvalidateTrackerRect(LineBounds(FOutline));
}

void TWorkAreaLineTracker::PaintDragFeedback()
{
  if (!FOutlineShown)
    return;
  TScaleCanvas& s = FSite.TrackerScaler();
  platform::Canvas& c = *s.Canvas;
  const int rop = c.SetROP2(platform::R2_NOTXORPEN);
  c.GetPen() = platform::Pen();
  c.GetPen().Color = OutlineColor;
  c.GetBrush().Style = platform::BrushStyle::Clear;
  c.MoveTo(s.XToDevice(FOutline.X1), s.YToDevice(FOutline.Y1));
  c.LineTo(s.XToDevice(FOutline.X2), s.YToDevice(FOutline.Y2));
  c.SetROP2(rop);
  c.GetPen() = platform::Pen();
  c.GetBrush() = platform::Brush();
}

void TWorkAreaLineTracker::BeginTrack(int X, int Y, Qt::KeyboardModifiers)
{
  FStart = FLine;
  FPress = TrackerWorldPoint(FSite.TrackerScaler(), X, Y);
  // Cleared so ShowOutline does not invalidate an area from an earlier drag.
  FOutlineShown = false;
  ShowOutline(FLine);
}

void TWorkAreaLineTracker::MoveTrack(int X, int Y, Qt::KeyboardModifiers)
{
  const TScaleCanvas& s = FSite.TrackerScaler();
  // Each move restarts from FStart and applies the total displacement since the press.
  FLine = FStart;
  const TPoint press = TrackerDevicePoint(s, FPress);
  const float dx = s.PixelsToMM(X - press.X), dy = s.PixelsToMM(Y - press.Y);
  // Handle 0 moves the first end; any other code moves the second.
  float& x = DragHandle == 0 ? FLine.X1 : FLine.X2;
  float& y = DragHandle == 0 ? FLine.Y1 : FLine.Y2;
  // Snapped in world coordinates through the site after the displacement is added.
  x = float(FSite.TrackerSnapX(x + dx));
  y = float(FSite.TrackerSnapY(y + dy));
  ShowOutline(FLine);
}

void TWorkAreaLineTracker::EndTrack(int, int, Qt::KeyboardModifiers)
{
  // Erases the last outline before the new line is reported.
  if (FOutlineShown) {
    FOutlineShown = false;
    FSite.InvalidateTrackerRect(LineBounds(FOutline));
  }
  FLine.Handle = DragHandle;
  if (OnLineChange)
    OnLineChange(FLine);
  Hide();
  Show();
}
