/*
 * Builds the envelope base class and its factory, the float vector and Bezier helpers, and the
 * renderer that walks a contour list stroke by stroke. For each stroke TRenderMan maps points
 * through the optional envelope and then through its matrix. It either adds a mapped point
 * directly or hands a point function to Subdivide, whose recursive Step adds only interval end
 * points to the target polygon. Render and RenderMatrix set the contour, target and envelope
 * pointers that RenderContours and the subdivision read, and RenderContours clears them again, so
 * these pointers are valid only during one call.
 */
#include "richtext/RenderMan.h"

#include "core/Numerics.h"
#include "core/PolyPolygonData.h"
#include "platform/Services.h"
#include "richtext/KonturList.h"

#include <cmath>

// TWordartTransform

void TWordartTransform::Transform(float&, float&) {}

void TWordartTransform::SetHandle(int Index, const THotTrackHandle& Handle)
{
  if (Index < 0 || Index >= MaxHotTrackHandles)
    return;
  HotTrackData.Handles[Index] = Handle;
  Dirty = true;
}

void TWordartTransform::SetHotTrackData(const THotTrackData& Data)
{
  HotTrackData = Data;
  Dirty = true;
}

void TWordartTransform::AddCartesianHandle(float XValue, float XMin, float XMax, float YValue, float YMin,
                                           float YMax)
{
  // Appends the handle behind those already counted; unlike SetHandle it leaves Dirty as it is.
  THotTrackHandle& h = HotTrackData.Handles[HotTrackData.HandleCount++];
  h = {hkCartesian, {0, 0, 0}, XValue, XMin, XMax, YValue, YMin, YMax};
}

void TWordartTransform::AddPolarHandle(float RadiusValue, float RadiusMin, float RadiusMax, float AngleValue,
                                       float AngleMin, float AngleMax)
{
  THotTrackHandle& h = HotTrackData.Handles[HotTrackData.HandleCount++];
  h = {hkPolar, {0, 0, 0}, RadiusValue, RadiusMin, RadiusMax, AngleValue, AngleMin, AngleMax};
}

// TWATransformFactory

TWATransformFactory::TWATransformFactory() { RegisterTransform<TWordartTransform>(); }

void TWATransformFactory::RegisterTransform(const QString& ClassName,
                                            std::function<std::unique_ptr<TWordartTransform>()> Create)
{
  // Keys are stored upper-cased, in the same order as FMappings, so a lookup in any letter case
  // finds the index of its mapping: "twordarttransform" matches the identity registered in the
  // constructor.
  const QString key = ClassName.toUpper();
  if (FKeys.contains(key)) {
    platform::ShowMessage(QStringLiteral("Doppelter WATransform Name registriert: <") + ClassName +
                          QLatin1Char('>'));
    return;
  }
  FKeys.append(key);
  FMappings.push_back({ClassName, std::move(Create)});
}

std::unique_ptr<TWordartTransform> TWATransformFactory::CreateTransform(const QString& Name) const
{
  // indexOf gives -1 for an unregistered name, which falls back to entry 0, the identity the
  // constructor registers first.
  const int i = FKeys.indexOf(Name.toUpper());
  return FMappings[size_t(i < 0 ? 0 : i)].Create();
}

// Vector helpers

TFloatPoint MakePoint(float X, float Y) { return {X, Y}; }

float FloatPointDistance(const TFloatPoint& A, const TFloatPoint& B)
{
  const float dx = B.X - A.X, dy = B.Y - A.Y;
  return std::sqrt(dx * dx + dy * dy);
}

void LerpPoint(const TFloatPoint& A, const TFloatPoint& B, TFloatPoint& R, float T)
{
  R = {A.X + (B.X - A.X) * T, A.Y + (B.Y - A.Y) * T};
}

void PolylinePointAt(std::span<const TFloatPoint> Points, TFloatPoint& R, float T)
{
  if (Points.empty())
    return;
  const size_t n = Points.size() - 1;
  // Rounding in the curve evaluation hands in values a hair outside 0 ... 1.
  if (!(T > 0) || n == 0) {
    R = Points.front();
    return;
  }
  if (T >= 1) {
    R = Points.back();
    return;
  }
  // Each segment spans 1/n of T. With three points (n = 2) and T = 0.75, s = 1.5 and k = 1, so the
  // point lies halfway between Points[1] and Points[2].
  const float s = float(n) * T;
  const size_t k = size_t(s);
  // Catches s rounding up to n for a T just below 1.
  if (k >= n) {
    R = Points.back();
    return;
  }
  LerpPoint(Points[k], Points[k + 1], R, s - float(k));
}

void ResamplePolyline(std::span<const TFloatPoint> Points, std::span<TFloatPoint> Dest)
{
  if (Dest.empty() || Points.empty())
    return;
  const size_t n = Points.size() - 1;
  const size_t m = Dest.size() - 1;
  // With a single point, or a single destination slot, there is nothing to spread: every slot
  // takes the first point and the last slot takes the end.
  if (m == 0 || n == 0) {
    for (TFloatPoint& d : Dest)
      d = Points.front();
    Dest.back() = Points.back();
    return;
  }
  std::vector<float> len(n);
  float total = 0;
  for (size_t i = 0; i < n; ++i) {
    len[i] = FloatPointDistance(Points[i], Points[i + 1]);
    total += len[i];
  }
  const float step = total / float(m);
  // r is the distance still to walk back from the end of segment i to the next sample. The tiny
  // start lets the last sample land even when the summed steps fall a hair short. Example: two
  // points 10 apart into three slots gives step 5, r runs 10.0001, 5.0001, 0.0001, and the samples
  // fall near 0, 5 and 10.
  float r = 0.0001f;
  size_t k = 0;
  for (size_t i = 0; i < n && k <= m; ++i) {
    r += len[i];
    // A step of (almost) nothing would keep r above zero: k stops at the
    // end of Dest instead.
    while (r > 0 && k <= m) {
      if (len[i] > 0) {
        const float f = r / len[i];
        Dest[k] = {Points[i + 1].X - f * (Points[i + 1].X - Points[i].X),
                   Points[i + 1].Y - f * (Points[i + 1].Y - Points[i].Y)};
      } else {
        Dest[k] = Points[i + 1];
      }
      r -= step;
      ++k;
      if (!(step > 0))
        break;
    }
  }
  for (; k <= m; ++k)
    Dest[k] = Points[n];
  // Replaces the rounded ends with the exact first and last points.
  Dest[0] = Points[0];
  Dest[m] = Points[n];
}

void BezierCoefficients(int Count, const TFloatPoint* Points, TFloatPoint* Coefficients)
{
  // c is C(Count - 1, i), built by the recurrence c * (Count - i) / i; for Count = 4 it runs 1, 3,
  // 3, 1.
  int c = 1;
  for (int i = 0; i < Count; ++i) {
    if (i == 1)
      c = Count - 1;
    else if (i > 1)
      c = Round((long double)c * (Count - i) / i);
    Coefficients[i] = {float(c) * Points[i].X, float(c) * Points[i].Y};
  }
}

bool BezierPointAt(int Count, const TFloatPoint* Coefficients, TFloatPoint& P, float T)
{
  // The bound of 13 matches the size of the power tables below.
  if (Count < 1 || Count > 13)
    return false;
  const double t = T, u = 1.0 - t;
  // t^i and (1 - t)^(Count - 1 - i)
  double tp[13], up[13];
  tp[0] = up[0] = 1;
  for (int i = 1; i < Count; ++i) {
    tp[i] = tp[i - 1] * t;
    up[i] = up[i - 1] * u;
  }
  double x = 0, y = 0;
  for (int i = 0; i < Count; ++i) {
    const double b = tp[i] * up[Count - 1 - i];
    x += Coefficients[i].X * b;
    y += Coefficients[i].Y * b;
  }
  P = {float(x), float(y)};
  return true;
}

bool PointNearLine(float Tolerance, const TFloatPoint& A, const TFloatPoint& B, const TFloatPoint& P)
{
  if (std::fabs(B.X - A.X) < 0.0001f && std::fabs(B.Y - A.Y) < 0.0001f)
    return std::fabs(A.X - P.X) <= Tolerance && std::fabs(A.Y - P.Y) <= Tolerance;
  const float dx = B.X - A.X, dy = B.Y - A.Y;
  const float qx = P.X - A.X, qy = P.Y - A.Y;
  // t is the projection of P onto AB as a fraction of AB; h is P's offset from that foot,
  // perpendicular to the line, compared squared so no square root is needed.
  const float t = (qx * dx + qy * dy) / (dx * dx + dy * dy);
  const float hx = qx - t * dx, hy = qy - t * dy;
  return Tolerance * Tolerance >= hx * hx + hy * hy;
}

// TRenderMan

void TRenderMan::BuildMatrix()
{
  // In this order a unit-square point is first centred on the origin, so scaling and rotation act
  // about the box centre before the box is moved into place.
  MatrixIdentity(Matrix);
  MatrixTranslate(Matrix, -0.5f, -0.5f);
  MatrixScale(Matrix, Width, Height);
  MatrixRotate(Matrix, Angle);
  MatrixTranslate(Matrix, CenterX, CenterY);
}

void TRenderMan::MapPoint(TFloatPoint& P, float X, float Y) const
{
  // The envelope bends the normalised point before the matrix places it.
  if (FEnvelope)
    FEnvelope->Transform(X, Y);
  MatrixTransformPoint(Matrix, X, Y, P.X, P.Y);
}

void TRenderMan::Render(const TKonturList& Contours, TPolyPolygonData& Target, TWordartTransform* Envelope)
{
  FContours = &Contours;
  FTarget = &Target;
  FEnvelope = Envelope;
  BuildMatrix();
  Target.Clear();
  RenderContours();
}

void TRenderMan::RenderMatrix(const TKonturList& Contours, TPolyPolygonData& Target, const TFloatMatrix& M)
{
  FContours = &Contours;
  FTarget = &Target;
  FEnvelope = nullptr;
  Matrix = M;
  Target.Clear();
  RenderContours();
}

void TRenderMan::RenderContours()
{
  // Reset per render, so the value always describes the last call alone.
  MaxDepthReached = 0;
  for (int i = 0; i < FContours->GetCount(); ++i) {
    const TKontur& k = FContours->GetKontur(i);
    // c is the current pen point, the start of the next line or curve; each contour starts it at
    // (0, 0).
    TFloatPoint c{0, 0};
    for (int j = 0; j < k.GetCount(); ++j) {
      const TStroke& s = k.GetStroke(j);
      switch (s.Kind) {
      case skMove: {
        TFloatPoint p;
        MapPoint(p, s.X1, s.Y1);
        FTarget->AddDistinctPointF(p.X, p.Y);
        break;
      }
      case skLine:
        if (FEnvelope) {
          SubdivideLine(c, {s.X1, s.Y1});
        } else {
          TFloatPoint p;
          MapPoint(p, s.X1, s.Y1);
          FTarget->AddDistinctPointF(p.X, p.Y);
        }
        break;
      case skQuad: {
        const TFloatPoint pts[3] = {c, {s.X1, s.Y1}, {s.X2, s.Y2}};
        SubdivideCurve(pts, 3);
        break;
      }
      case skCubic: {
        const TFloatPoint pts[4] = {c, {s.X1, s.Y1}, {s.X2, s.Y2}, {s.X3, s.Y3}};
        SubdivideCurve(pts, 4);
        break;
      }
      default: break;
      }
      // The end point of every stroke kind becomes the start of the next one.
      c = s.EndPoint();
    }
    FTarget->ClosePolygon();
  }
  FContours = nullptr;
  FTarget = nullptr;
}

void TRenderMan::SubdivideLine(const TFloatPoint& P0, const TFloatPoint& P1)
{
  Subdivide([&](double T) {
    TFloatPoint s, p;
    LerpPoint(P0, P1, s, float(T));
    MapPoint(p, s.X, s.Y);
    return p;
  });
}

void TRenderMan::SubdivideCurve(const TFloatPoint* Points, int Count)
{
  TFloatPoint coeff[4];
  BezierCoefficients(Count, Points, coeff);
  Subdivide([&](double T) {
    TFloatPoint s, p;
    BezierPointAt(Count, coeff, s, float(T));
    MapPoint(p, s.X, s.Y);
    return p;
  });
}

template <class F>
void TRenderMan::Subdivide(const F& PointAt)
{
  // Only interval ends reach the target: the stroke's start is already there as the previous
  // stroke's end or the move before it.
  const TFloatPoint a = PointAt(0.0), b = PointAt(1.0);
  Depth = 0;
  Step(PointAt, 0.0, a, 1.0, b);
}

template <class F>
void TRenderMan::Step(const F& PointAt, double T0, const TFloatPoint& A, double T1, const TFloatPoint& B)
{
  ++Depth;
  MaxDepthReached = std::max(MaxDepthReached, Depth);
  double tm = T0 + (T1 - T0) * 0.5;
  // The first split of every stroke lies off its middle, so a symmetric
  // curve is not mistaken for a straight line.
  if (tm == 0.5)
    tm = T0 + (T1 - T0) * 0.4;
  const TFloatPoint mid = PointAt(tm);
  // A point that is not finite is never near the line: without the check
  // such a curve (damaged geometry) would split to full depth.
  if (!std::isfinite(mid.X) || !std::isfinite(mid.Y) || PointNearLine(0.7f, A, B, mid) || Depth > 16) {
    // A finished interval adds only its end B; the left half recurses before the right, so points
    // arrive in curve order.
    FTarget->AddDistinctPointF(B.X, B.Y);
  } else {
    Step(PointAt, T0, A, tm, mid);
    Step(PointAt, tm, mid, T1, B);
  }
  --Depth;
}
