/*
 * Implements the rotatable filled rectangle, kept as a centre, width, height and angle. Recalc
 * rebuilds the shared Transform from these values, and GetCorners turns them into five closed
 * device points that painting, outline drawing and bounds reuse. The window, print and clipped
 * paint paths differ only in the clip test and ring they apply before PaintBox. The fill and four
 * margins follow the base line data through file records, undo streams and Assign, and each reader
 * must keep the order its writer uses.
 */
#include "document/Rechteck.h"

#include "core/Exception.h"
#include "core/FillData.h"
#include "core/MathUtils.h"
#include "core/ScaleCanvas.h"
#include "core/Transform.h"
#include "document/DocumentContext.h"
#include "document/EtikettFiler.h"
#include "document/UndoStream.h"
#include "platform/Canvas.h"

#include <algorithm>
#include <cmath>

TRechteck::TRechteck(TDocumentContext* Child) : TLinie(Child), Fill(std::make_unique<TFillData>())
{
  Kind = fkRechteck;
}

TRechteck::~TRechteck() = default;

void TRechteck::CreateTracker()
{
  // The context may supply its own tracker; without a context a plain TRectTracker is used. The
  // callbacks capture this, and the figure owns the tracker through FTracker.
  std::unique_ptr<TRectTracker> t = Child() ? Child()->CreateRectTracker() : std::make_unique<TRectTracker>();
  t->HandleFlags = thCorners | thEdges | thRotation;
  t->OnBeginTrack = [this] { BeforeTrackerChange(); };
  t->OnRectChange = [this](const TTrackerRect& R) { TrackerChanged(R); };
  t->OnDrawOutline = [this](TTrackerRect& R, bool& Handled) { TrackerDragging(R, Handled); };
  FTracker = std::move(t);
}

void TRechteck::UpdateTracker()
{
  TTrackerRect r;
  r.CenterX = float(CenterX);
  r.CenterY = float(CenterY);
  r.Width = float(Width);
  r.Height = float(Height);
  r.Angle = float(Angle);
  // The cast relies on CreateTracker having built a TRectTracker.
  static_cast<TRectTracker&>(Tracker()).SetRect(r);
}

void TRechteck::Recalc()
{
  // Rotation comes first, then the origin goes to the design centre. GetCorners repeats these
  // steps, so it does not depend on Recalc having run.
  Transform->Reset();
  Transform->Rotate(Angle);
  Transform->SetOrigin(CenterX, CenterY);
}

// The fill's gradient turns with the box.
void TRechteck::SetAngle(double A)
{
  // The old angle is read before the base setter changes it, so the fill turns by the difference:
  // going from 10 to 40 adds 30 to the fill's angle.
  const double old = Angle;
  TFigure::SetAngle(A);
  Fill->SetWinkel(float(Fill->Winkel() + (A - old)));
}

void TRechteck::GetCorners(TCustomScaler& Scaler, TPoint (&Points)[5], TRect& Bounds)
{
  Transform->Reset();
  Transform->Rotate(Angle);
  Transform->SetOrigin(CenterX, CenterY);
  // Corners are taken in design units and then rotated about the centre. Example: centre (50, 30),
  // width 20 and height 10 give l 40, r 60, t 25, b 35, visited clockwise from the top left.
  const double l = CenterX - Width / 2, r = CenterX + Width / 2;
  const double t = CenterY - Height / 2, b = CenterY + Height / 2;
  const double xs[4] = {l, r, r, l};
  const double ys[4] = {t, t, b, b};
  for (int i = 0; i < 4; ++i) {
    const TDoublePoint p = Transform->TransformPoint(xs[i], ys[i]);
    Points[i] = TPoint(Scaler.XToDevice(p.X), Scaler.YToDevice(p.Y));
  }
  // Repeating the first point closes the ring, so Polyline draws all four sides.
  Points[4] = Points[0];
  Bounds = TRect(Points[0].X, Points[0].Y, Points[0].X, Points[0].Y);
  for (int i = 1; i < 4; ++i) {
    Bounds.Left = std::min(Bounds.Left, Points[i].X);
    Bounds.Top = std::min(Bounds.Top, Points[i].Y);
    Bounds.Right = std::max(Bounds.Right, Points[i].X);
    Bounds.Bottom = std::max(Bounds.Bottom, Points[i].Y);
  }
  // Right and bottom are made exclusive, so a box whose corners share one column still has width
  // 1.
  Bounds.Right += 1;
  Bounds.Bottom += 1;
}

void TRechteck::GetInvalidRect(TRect& R)
{
  GetBoundsRect(R);
  // Grows by at least one pixel, or by the pen width in pixels when that is larger.
  R = GrowRect(R, std::max(1, GetScaler().MMToPixels(PenWidth)));
}

void TRechteck::Invalidate()
{
  TRect r;
  GetBoundsRect(r);
  // Repaints a further 15 device pixels around the bounds, beyond the pen width.
  InvalidateDeviceRect(GrowRect(r, 15 + GetScaler().MMToPixels(PenWidth)));
}

void TRechteck::SetDeviceRect(int X1, int Y1, int X2, int Y2)
{
  TScaleCanvas& s = GetScaler();
  // Device corners become design units, snapped to the context's grid when there is one. The
  // centre is their average and the size uses absolute differences, so corners may come in either
  // order: x 30 and 10 give centre 20, width 20. The angle is reset to 0.
  auto snapX = [&](int X) { return float(Child() ? Child()->SnapToGridX(s.DeviceToX(X)) : s.DeviceToX(X)); };
  auto snapY = [&](int Y) { return float(Child() ? Child()->SnapToGridY(s.DeviceToY(Y)) : s.DeviceToY(Y)); };
  const float x1 = snapX(X1), x2 = snapX(X2), y1 = snapY(Y1), y2 = snapY(Y2);
  CenterX = (double(x1) + x2) / 2;
  CenterY = (double(y1) + y2) / 2;
  Width = std::fabs(double(x1) - x2);
  Height = std::fabs(double(y1) - y2);
  Angle = 0;
  Recalc();
}

void TRechteck::PaintBox(TScaleCanvas& Canvas, const TPoint (&Points)[5])
{
  // The fill is drawn first and the outline over it; the pen width is left at 1 afterwards.
  Fill->FillPolygon(*Canvas.Canvas, Points);
  ApplyPen(Canvas);
  Canvas.Canvas->Polyline(Points);
  Canvas.GetPen().Width = 1;
}

void TRechteck::Paint()
{
  TScaleCanvas& s = GetScaler();
  TPoint pts[5];
  TRect bounds;
  GetCorners(s, pts, bounds);
  // Skipped when the device bounds miss the area the context is repainting.
  if (Child() && !RectsMeet(bounds, Child()->PaintRect()))
    return;
  SelectClipRing();
  PaintBox(s, pts);
}

void TRechteck::PaintTo(TScaleCanvas& Canvas)
{
  // The print clip test comes first, so no corners are computed for a figure outside it.
  if (!InPrintClipRing(Canvas))
    return;
  TPoint pts[5];
  TRect bounds;
  GetCorners(Canvas, pts, bounds);
  PaintBox(Canvas, pts);
}

void TRechteck::PaintClipped(TScaleCanvas& Canvas)
{
  TPoint pts[5];
  TRect bounds;
  GetCorners(Canvas, pts, bounds);
  // Tests against the canvas clip box, then selects the print clip ring.
  if (!RectsMeet(bounds, Canvas.ClipBox))
    return;
  SelectPrintClipRing(Canvas);
  PaintBox(Canvas, pts);
}

void TRechteck::DrawOutline(TScaleCanvas& Canvas)
{
  TPoint pts[5];
  TRect bounds;
  GetCorners(Canvas, pts, bounds);
  Canvas.Canvas->Polyline(pts);
}

void TRechteck::GetDeviceRect(TCustomScaler& Scaler, TRect& R)
{
  TPoint pts[5];
  GetCorners(Scaler, pts, R);
}

// A filled box is hit anywhere inside, every box near its outline.
bool TRechteck::HitTest(const TPoint& P) { return HitTestBox(P, Fill->Kind() != fkNone); }

bool TRechteck::HitTestBox(const TPoint& P, bool Filled)
{
  TScaleCanvas& s = GetScaler();
  // Maps the point back into the unrotated frame around the device centre, where the box is
  // axis-aligned. The box's left and top edges lie one pixel further out.
  Transform->Reset();
  Transform->SetOrigin(s.XToDevice(CenterX), s.YToDevice(CenterY));
  Transform->Rotate(Angle);
  TPoint q;
  Transform->InverseTransformPoint(P, q);
  const TRect box(s.XToDevice(CenterX - Width / 2) - 1, s.YToDevice(CenterY - Height / 2) - 1,
                  s.XToDevice(CenterX + Width / 2), s.YToDevice(CenterY + Height / 2));
  // Puts the origin back at the design centre, where Recalc leaves it.
  Transform->SetOrigin(CenterX, CenterY);
  // The tolerance is half the pen width in pixels, with a minimum of 5.
  const int t = std::max(s.MMToPixels(PenWidth / 2), 5);
  // The inside test is half-open: the left and top edges count as inside, the right and bottom
  // edges do not.
  if (Filled && q.X >= box.Left && q.X < box.Right && q.Y >= box.Top && q.Y < box.Bottom)
    return true;
  const TPoint tl(box.Left, box.Top), tr(box.Right, box.Top), br(box.Right, box.Bottom),
    bl(box.Left, box.Bottom);
  // Otherwise a hit must lie within the tolerance of one of the four edges.
  return PointNearSegment(q, tl, tr, t) || PointNearSegment(q, tr, br, t) || PointNearSegment(q, bl, br, t) ||
         PointNearSegment(q, tl, bl, t);
}

bool TRechteck::EditPosition() { return EditPositionClamped(5000); }

void TRechteck::WriteData(TEtikettFiler& Filer)
{
  TLinie::WriteData(Filer);
  // The negative marker comes before the fill, so ReadData can tell this record from an older one
  // that starts with a colour.
  Filer.WriteLongint(CurrentRecord);
  Fill->SaveToStream(Filer.Stream());
  for (double v : {MarginLeft, MarginTop, MarginRight, MarginBottom})
    Filer.WriteGeometry(v);
}

void TRechteck::ReadData(TEtikettFiler& Filer)
{
  TLinie::ReadData(Filer);
  const int32_t v = Filer.ReadLongint();
  if (v == CurrentRecord) {
    try {
      // A fill that cannot be read marks the file damaged, but reading goes on with the margins.
      Fill->LoadFromStream(Filer.Stream());
    } catch (const Exception&) {
      Filer.Damaged();
    }
    for (double* m : {&MarginLeft, &MarginTop, &MarginRight, &MarginBottom})
      *m = Filer.ReadGeometry();
  } else {
    // Older record: a colour and a no-fill flag, no margins.
    Fill->SetFillKind(fkSolid);
    Fill->SetColor(static_cast<TColor>(v));
    // In the older record a following 1 means no fill; any other value keeps the solid colour.
    if (Filer.ReadInteger() == 1)
      Fill->SetFillKind(fkNone);
  }
  Recalc();
}

void TRechteck::SaveToStream(QIODevice& Stream)
{
  // The undo stream has no marker, so LoadFromStream must read the base data, fill and margins in
  // this same order.
  TLinie::SaveToStream(Stream);
  Fill->SaveToStream(Stream);
  for (double v : {MarginLeft, MarginTop, MarginRight, MarginBottom})
    UndoWriteDouble(Stream, v);
}

void TRechteck::LoadFromStream(QIODevice& Stream)
{
  TLinie::LoadFromStream(Stream);
  Fill->LoadFromStream(Stream);
  for (double* m : {&MarginLeft, &MarginTop, &MarginRight, &MarginBottom})
    *m = UndoReadDouble(Stream);
  Recalc();
}

std::unique_ptr<TFigure> TRechteck::Clone() const
{
  auto f = std::make_unique<TRechteck>(Child());
  f->Assign(*this);
  return f;
}

void TRechteck::Assign(const TFigure& Source)
{
  const TRechteck& s = CheckClass<TRechteck>(Source);
  TLinie::Assign(Source);
  Fill->Assign(*s.Fill);
  MarginLeft = s.MarginLeft;
  MarginTop = s.MarginTop;
  MarginRight = s.MarginRight;
  MarginBottom = s.MarginBottom;
  Recalc();
}

bool TRechteck::SetFillColor(TColor Color)
{
  // Either no-colour value clears the fill; any other colour makes it solid. Always returns true.
  if (Color == NoColor1 || Color == NoColor2) {
    Fill->SetFillKind(fkNone);
  } else {
    Fill->SetFillKind(fkSolid);
    Fill->SetColor(Color);
  }
  Invalidate();
  return true;
}

bool TRechteck::SetFillStyle(uint8_t Style)
{
  // Only the fill kind changes; the fill colour stays as it was.
  Fill->SetFillKind(Style == bsClear ? fkNone : fkSolid);
  Invalidate();
  return true;
}

bool TRechteck::SetFillData(const TFillData& F)
{
  Fill->Assign(F);
  Invalidate();
  return true;
}

void TRechteck::TrackerChanged(const TTrackerRect& R)
{
  // Each setter runs in turn, and SetAngle also turns the fill. The area at the start of the drag
  // and the new area are both repainted.
  SetCenterX(R.CenterX);
  SetCenterY(R.CenterY);
  SetWidth(R.Width);
  SetHeight(R.Height);
  SetAngle(R.Angle);
  InvalidateDeviceRect(DragStartBounds);
  Recalc();
  Invalidate();
}

// Reports the drag outline as not handled here.
void TRechteck::TrackerDragging(TTrackerRect&, bool& Handled) { Handled = false; }
