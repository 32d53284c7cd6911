/*
 * Bends text into wordart envelopes: each transform maps a point (X, Y) in place by finding the
 * points at X on a top and a bottom guide and then the point at Y between them. The guides are
 * straight lines, or polylines sampled from circles, sines, parabolas or quadratic Beziers, and
 * the handles each constructor adds set their shape. TCachedTransform subclasses and TWAZweiLinien
 * rebuild their guides only while Dirty is set and then clear it; the simpler envelopes work out
 * their guides on every call. RegisterWATransforms adds all 32 classes to a factory, which
 * WATransformFactory builds once and WATransformNames lists by class name.
 */
#include "richtext/WATransforms.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

// StaticClassName and the ClassName override both return the identifier passed in as text, so
// TWAScherung names itself "TWAScherung".
#define WA_CLASS(Name)                                                                                       \
  static QString StaticClassName() { return QStringLiteral(#Name); }                                         \
  QString ClassName() const override { return StaticClassName(); }

namespace {

using TGuide = std::vector<TFloatPoint>;

// Guide builders work in degrees; these convert with the full-precision pi from <numbers> and hand
// back floats.
float SinDeg(double D) { return float(std::sin(D * std::numbers::pi / 180)); }
float CosDeg(double D) { return float(std::cos(D * std::numbers::pi / 180)); }

// The point at Y between the guides' points at X.
void Between(const TFloatPoint& Top, const TFloatPoint& Bottom, float& X, float& Y)
{
  // Y is read as the fraction before either output is written, so X and Y can be the caller's own
  // in/out coordinates.
  TFloatPoint r;
  LerpPoint(Top, Bottom, r, Y);
  X = r.X;
  Y = r.Y;
}

TFloatPoint At(const TGuide& Guide, float X)
{
  TFloatPoint r;
  PolylinePointAt(Guide, r, X);
  return r;
}

// Lets a shape pass a literal list of guide points; the list is viewed as a span, so no vector is
// built.
TFloatPoint At(std::initializer_list<TFloatPoint> Guide, float X)
{
  TFloatPoint r;
  PolylinePointAt(std::span<const TFloatPoint>(Guide.begin(), Guide.size()), r, X);
  return r;
}

// Samples of a quadratic Bezier at T = i / Steps for i = First ... Steps.
void SampleQuad(TGuide& Out, TFloatPoint A, TFloatPoint B, TFloatPoint C, int First, int Steps)
{
  // First = 1 leaves out the T = 0 point, so a curve appended to one that ends at its start adds
  // no duplicate point; First 0 with Steps 20 gives 21 points.
  const TFloatPoint pts[3] = {A, B, C};
  TFloatPoint coeff[3];
  BezierCoefficients(3, pts, coeff);
  for (int i = First; i <= Steps; ++i) {
    TFloatPoint p;
    BezierPointAt(3, coeff, p, float(i) / float(Steps));
    Out.push_back(p);
  }
}

// The handle's coordinates as the tables name them.
struct THandleValues
{
  float X, Y;
};

// Base of the envelopes with guides kept between handle changes.
class TCachedTransform : public TWordartTransform
{
public:
  // Build runs only while Dirty is set and Dirty is cleared after it, so Map works from the guides
  // of the last rebuild; a handle change reaches the guides only once Dirty is set again.
  void Transform(float& X, float& Y) override
  {
    if (Dirty) {
      Build();
      Dirty = false;
    }
    Map(X, Y);
  }

protected:
  virtual void Build() = 0;
  virtual void Map(float& X, float& Y) = 0;
  THandleValues H(int I) const { return {HotTrackData.Handles[I].XValue, HotTrackData.Handles[I].YValue}; }
};

// Top and bottom polylines of fixed point counts.
class TTwoGuideTransform : public TCachedTransform
{
protected:
  // The guide sizes are fixed here; Build writes into them by index, so each guide must keep
  // exactly this many points.
  TTwoGuideTransform(size_t TopCount, size_t BottomCount) : Top(TopCount), Bottom(BottomCount) {}
  void Map(float& X, float& Y) override { Between(At(Top, X), At(Bottom, X), X, Y); }
  TGuide Top, Bottom;
};

// One guide on top; the bottom is the top moved by (DX, DY).
class TOffsetGuideTransform : public TCachedTransform
{
protected:
  explicit TOffsetGuideTransform(size_t Count) : Top(Count) {}
  // Only Top is stored and the bottom point is worked out on each call, so Build must set DX and
  // DY along with Top.
  void Map(float& X, float& Y) override
  {
    const TFloatPoint t = At(Top, X);
    Between(t, {t.X + DX, t.Y + DY}, X, Y);
  }
  TGuide Top;
  float DX = 0;
  float DY = 0;
};

// Envelopes that build their guides on every call.

class TWAScherung : public TWordartTransform
{
public:
  WA_CLASS(TWAScherung)
  TWAScherung() { AddCartesianHandle(0, -0.2f, 0.2f, 0.5f, 0.5f, 0.5f); }
  void Transform(float& X, float& Y) override
  {
    // With s = 0.1 the top runs from x 0 to 0.8 and the bottom from 0.2 to 1; with s = -0.1 the
    // top runs from 0.2 to 1 and the bottom from 0 to 0.8, so the band leans the other way.
    const float s = HotTrackData.Handles[0].XValue;
    TFloatPoint t, b;
    if (s >= 0) {
      LerpPoint({0, 0}, {1 - 2 * s, 0}, t, X);
      LerpPoint({2 * s, 1}, {1, 1}, b, X);
    } else {
      LerpPoint({-2 * s, 0}, {1, 0}, t, X);
      LerpPoint({0, 1}, {1 + 2 * s, 1}, b, X);
    }
    Between(t, b, X, Y);
  }
};

class TWAAchteck : public TWordartTransform
{
public:
  WA_CLASS(TWAAchteck)
  TWAAchteck() { AddCartesianHandle(-0.5f, -0.5f, -0.5f, -0.25f, -0.5f, 0); }
  void Transform(float& X, float& Y) override
  {
    // a = handle Y + 0.5, so the starting Y of -0.25 gives a = 0.25: the ends of the top sit at
    // 0.25 and those of the bottom at 0.75, while the middle third stays full height.
    const float a = HotTrackData.Handles[0].YValue + 0.5f;
    Between(At({{0, a}, {0.33f, 0}, {0.67f, 0}, {1, a}}, X),
            At({{0, 1 - a}, {0.33f, 1}, {0.67f, 1}, {1, 1 - a}}, X), X, Y);
  }
};

class TWADachOben : public TWordartTransform
{
public:
  WA_CLASS(TWADachOben)
  TWADachOben() { AddCartesianHandle(-0.5f, -0.5f, -0.5f, 0, -0.5f, 0.5f); }
  void Transform(float& X, float& Y) override
  {
    const float a = HotTrackData.Handles[0].YValue + 0.5f;
    // The bottom is the point (X, 1) itself, a flat edge; only the top bends, to 0 in the middle
    // and a at the ends.
    Between(At({{0, a}, {0.5f, 0}, {1, a}}, X), {X, 1}, X, Y);
  }
};

class TWADachUnten : public TWordartTransform
{
public:
  WA_CLASS(TWADachUnten)
  TWADachUnten() { AddCartesianHandle(-0.5f, -0.5f, -0.5f, 0, -0.5f, 0.5f); }
  void Transform(float& X, float& Y) override
  {
    const float a = HotTrackData.Handles[0].YValue + 0.5f;
    // The mirror of TWADachOben: a flat top at y 0, and a bottom at 1 in the middle and a at the
    // ends.
    Between({X, 0}, At({{0, a}, {0.5f, 1}, {1, a}}, X), X, Y);
  }
};

class TWASchwalbenschwanzOben : public TWordartTransform
{
public:
  WA_CLASS(TWASchwalbenschwanzOben)
  TWASchwalbenschwanzOben() { AddCartesianHandle(-0.5f, -0.5f, -0.5f, -0.25f, -0.5f, 0); }
  void Transform(float& X, float& Y) override
  {
    const float a = HotTrackData.Handles[0].YValue + 0.5f;
    // The top peaks at 0 in the middle and the bottom rises to 1 - a there, so with a = 0.25 the
    // text is 0.75 high at the ends and in the middle alike.
    Between(At({{0, a}, {0.5f, 0}, {1, a}}, X), At({{0, 1}, {0.5f, 1 - a}, {1, 1}}, X), X, Y);
  }
};

class TWASchwalbenschwanzUnten : public TWordartTransform
{
public:
  WA_CLASS(TWASchwalbenschwanzUnten)
  TWASchwalbenschwanzUnten() { AddCartesianHandle(-0.5f, -0.5f, -0.5f, 0.25f, 0, 0.5f); }
  void Transform(float& X, float& Y) override
  {
    const float a = HotTrackData.Handles[0].YValue + 0.5f;
    // This handle starts at Y 0.25, so a = 0.75; the top dips to 0.25 in the middle and the bottom
    // rises to 0.75 at the ends, which keeps a height of 0.75 throughout.
    Between(At({{0, 0}, {0.5f, 1 - a}, {1, 0}}, X), At({{0, a}, {0.5f, 1}, {1, a}}, X), X, Y);
  }
};

// Rings: the text runs once round a ring seen from the side.

class TWARing : public TCachedTransform
{
protected:
  // 73 points: 72 steps of StepDeg (5 or -5) cover one full turn, so the first and the last point
  // coincide.
  TWARing(float Start, float StepDeg) : FStart(Start), FStep(StepDeg), Ring(73)
  {
    AddCartesianHandle(0, 0, 0, 0.25f, 0, 0.5f);
  }
  void Build() override
  {
    // The starting Y of 0.25 gives R = 0.375, so the ring spans y 0 to 0.75.
    R = (H(0).Y + 0.5f) / 2;
    for (int i = 0; i <= 72; ++i) {
      const double t = FStart + double(FStep) * i;
      Ring[size_t(i)] = {0.5f + 0.5f * CosDeg(t), R + R * SinDeg(t)};
    }
  }
  void Map(float& X, float& Y) override
  {
    const TFloatPoint t = At(Ring, X);
    // The bottom is the ring moved down by 1 - 2R, which puts its lowest point at y 1 and makes
    // the band 1 - 2R high: 0.25 for R = 0.375.
    Between(t, {t.X, t.Y + (1 - 2 * R)}, X, Y);
  }
  float FStart, FStep;
  TGuide Ring;
  float R = 0;
};

// Both rings start at x 0, y R; from -180 the sine turns negative, so this ring climbs over the
// top first.
class TWARingRechts : public TWARing
{
public:
  WA_CLASS(TWARingRechts)
  TWARingRechts() : TWARing(-180, 5) {}
};

// From 180 downwards the sine turns positive, so this ring runs along the bottom first.
class TWARingLinks : public TWARing
{
public:
  WA_CLASS(TWARingLinks)
  TWARingLinks() : TWARing(180, -5) {}
};

// Circles: the text between an outer circle of radius 0.5 and an inner one
// of the handle's radius, starting at the handle's angle.

// The far end of the sweep for a start angle A (degrees), not below A.
float SweepEnd(float A)
{
  // 180 - A and 540 - A are equal modulo 360: the start mirrored across the vertical axis, with
  // the same sine and the opposite cosine. A = 180 gives 360, A = 0 gives 180, and A = 300 gives
  // -120, lifted by two turns to 600.
  float e = (A < 90 || A >= 270) ? 180 - A : 540 - A;
  // Two turns at most for angles in range; beyond that in one step.
  for (int i = 0; i < 4 && e < A; ++i)
    e += 360;
  if (e < A)
    e += 360 * std::ceil((A - e) / 360);
  // Should e still be below A, A itself is returned and the sweep is empty.
  return e < A ? A : e;
}

class TWAKreisRing : public TTwoGuideTransform
{
protected:
  TWAKreisRing(bool Upper, float Angle) : TTwoGuideTransform(73, 73), FUpper(Upper)
  {
    // Build reads the polar handle's XValue as the inner radius and its YValue as the start angle
    // in degrees.
    AddPolarHandle(0.3f, 0, 0.5f, Angle, 0, 360);
  }
  void Build() override
  {
    const THotTrackHandle& h = HotTrackData.Handles[0];
    float a = h.YValue;
    const float rad = h.XValue;
    const float e = SweepEnd(a);
    // Upper: from the start up to its end, so a start of 180 sweeps 180 to 360, where the sine is
    // negative, and the band runs left to right through the half with y below 0.5.
    float from = a, to = e;
    if (!FUpper) {
      // The start comes down below the end instead.
      for (int i = 0; i < 4 && a > e; ++i)
        a -= 360;
      if (a > e)
        a -= 360 * std::ceil((a - e) / 360);
      if (a > e)
        a = e;
      // Lower: from the end down to the start, so a start of 0 sweeps 180 down to 0, where the
      // sine is positive, and the band again runs left to right, through the half with y above
      // 0.5.
      from = e;
      to = a;
    }
    const float step = (to - from) / 72;
    for (int i = 0; i <= 72; ++i) {
      const double t = from + double(i * step);
      const float c = CosDeg(t), s = SinDeg(t);
      const TFloatPoint outer{0.5f + 0.5f * c, 0.5f + 0.5f * s};
      const TFloatPoint inner{0.5f + rad * c, 0.5f + rad * s};
      // The outer circle is the top guide in the upper ring and the bottom guide in the lower one,
      // so the tops of the letters face outwards above and inwards below.
      Top[size_t(i)] = FUpper ? outer : inner;
      Bottom[size_t(i)] = FUpper ? inner : outer;
    }
  }
  bool FUpper;
};

class TWAKreisRingOben : public TWAKreisRing
{
public:
  WA_CLASS(TWAKreisRingOben)
  TWAKreisRingOben() : TWAKreisRing(true, 180) {}
};

class TWAKreisRingUnten : public TWAKreisRing
{
public:
  WA_CLASS(TWAKreisRingUnten)
  TWAKreisRingUnten() : TWAKreisRing(false, 0) {}
};

// Bent: a curved top over a bottom that sags at its ends.

class TWAKrumm : public TTwoGuideTransform
{
protected:
  TWAKrumm(bool Up, float HX) : TTwoGuideTransform(21, 21), FUp(Up)
  {
    AddCartesianHandle(HX, HX, HX, 0.05f, -0.5f, 0.05f);
  }
  void Build() override
  {
    // The starting Y of 0.05 gives a = 0.55.
    const float a = H(0).Y + 0.5f;
    TGuide top, bottom;
    // Up: the top runs from a at the left to 0 at the right; down: from 0 to a. Both bend through
    // the control point (0.5, 1.3a).
    if (FUp)
      SampleQuad(top, {0, a}, {0.5f, 1.3f * a}, {1, 0}, 0, 20);
    else
      SampleQuad(top, {0, 0}, {0.5f, 1.3f * a}, {1, a}, 0, 20);
    ResamplePolyline(top, Top);
    // Two quadratic halves meet at (0.5, 1); the second starts at sample 1, so the shared point
    // appears once, 11 + 10 = 21 samples, and the ends rise to 1 - 0.4a: 0.78 for a = 0.55.
    SampleQuad(bottom, {0, 1 - 0.4f * a}, {0.25f, 1}, {0.5f, 1}, 0, 10);
    SampleQuad(bottom, {0.5f, 1}, {0.75f, 1}, {1, 1 - 0.4f * a}, 1, 10);
    ResamplePolyline(bottom, Bottom);
  }
  bool FUp;
};

class TWAKrummNachOben : public TWAKrumm
{
public:
  WA_CLASS(TWAKrummNachOben)
  TWAKrummNachOben() : TWAKrumm(true, -0.5f) {}
};

class TWAKrummNachUnten : public TWAKrumm
{
public:
  WA_CLASS(TWAKrummNachUnten)
  TWAKrummNachUnten() : TWAKrumm(false, 0.5f) {}
};

// Cylinders: an arch on top, the bottom the same arch moved down.

class TWAZylinderVonUnten : public TOffsetGuideTransform
{
public:
  WA_CLASS(TWAZylinderVonUnten)
  TWAZylinderVonUnten() : TOffsetGuideTransform(37) { AddCartesianHandle(0, 0, 0, 0.25f, 0, 0.5f); }

protected:
  void Build() override
  {
    // b = 0.5 - handle Y, 0.25 at the start. Angles 180 to 360 run from (0, b) up to (0.5, 0) and
    // back to (1, b); shifted by 1 - b, the bottom is 1 at the ends and 1 - b in the middle.
    const float b = 0.5f - H(0).Y;
    TGuide pts;
    for (int i = 0; i <= 36; ++i)
      pts.push_back({0.5f + 0.5f * CosDeg(180 + 5.0 * i), b + b * SinDeg(180 + 5.0 * i)});
    ResamplePolyline(pts, Top);
    DX = 0;
    DY = 1 - b;
  }
};

class TWAZylinderVonOben : public TOffsetGuideTransform
{
public:
  WA_CLASS(TWAZylinderVonOben)
  TWAZylinderVonOben() : TOffsetGuideTransform(37) { AddCartesianHandle(0, 0, 0, -0.25f, -0.5f, 0); }

protected:
  void Build() override
  {
    // c = 0.25 at the starting Y. Angles 180 down to 0 give 0 at the ends and c at x 0.5; shifted
    // by 1 - c, the bottom is 1 - c at the ends and 1 in the middle.
    const float c = H(0).Y + 0.5f;
    TGuide pts;
    for (int i = 0; i <= 36; ++i)
      pts.push_back({0.5f + 0.5f * CosDeg(180 - 5.0 * i), c * SinDeg(180 - 5.0 * i)});
    ResamplePolyline(pts, Top);
    DX = 0;
    DY = 1 - c;
  }
};

// Waves: h0 sets the amplitude, h1 the slant.

class TWASinus : public TOffsetGuideTransform
{
protected:
  // Count points; DegPerPoint of the sine per point; Upper: the wave
  // starts downwards (1 - sin) rather than upwards (1 + sin).
  TWASinus(int Count, double DegPerPoint, bool Upper)
    : TOffsetGuideTransform(size_t(Count)), FCount(Count), FDeg(DegPerPoint), FUpper(Upper)
  {
    // Handle 0's Y sets the amplitude and handle 1's X the slant; Build reads them as H(0) and
    // H(1) in this order.
    AddCartesianHandle(-0.5f, -0.5f, -0.5f, -0.35f, -0.5f, -0.2f);
    AddCartesianHandle(0, -0.2f, 0.2f, 0.5f, 0.5f, 0.5f);
  }
  void Build() override
  {
    const float a = H(0).Y + 0.5f;
    const float s = H(1).X;
    // As in TWAScherung, the slant shortens the top on one side and DX = 2s moves the bottom the
    // other way: s = 0.1 gives a top from x 0 to 0.8 and a bottom from 0.2 to 1.
    const float x0 = s >= 0 ? 0 : -2 * s;
    const float x1 = s >= 0 ? 1 - 2 * s : 1;
    DX = 2 * s;
    // The top's y stays within 0 to 2a, so DY = 1 - 2a keeps the bottom within 1 - 2a to 1; at the
    // starting Y of -0.35, a = 0.15 and the band is 0.7 high.
    DY = 1 - 2 * a;
    const int n = FCount - 1;
    TGuide pts;
    for (int i = 0; i <= n; ++i) {
      // FCount - 1 steps of FDeg give 36 x 10 or 144 x 5 degrees: one or two full waves across the
      // width.
      const float sn = SinDeg(FDeg * i);
      pts.push_back({x0 + (x1 - x0) * float(i) / float(n), (FUpper ? 1 - sn : sn + 1) * a});
    }
    ResamplePolyline(pts, Top);
  }
  int FCount;
  double FDeg;
  bool FUpper;
};

class TWASinusOben : public TWASinus
{
public:
  WA_CLASS(TWASinusOben)
  TWASinusOben() : TWASinus(37, 10, true) {}
};

class TWASinusUnten : public TWASinus
{
public:
  WA_CLASS(TWASinusUnten)
  TWASinusUnten() : TWASinus(37, 10, false) {}
};

class TWASinusDoppeltOben : public TWASinus
{
public:
  WA_CLASS(TWASinusDoppeltOben)
  TWASinusDoppeltOben() : TWASinus(145, 5, true) {}
};

class TWASinusDoppeltUnten : public TWASinus
{
public:
  WA_CLASS(TWASinusDoppeltUnten)
  TWASinusDoppeltUnten() : TWASinus(145, 5, false) {}
};

// Parabolas: 51 samples x = 0.02 i of a parabola through the middle.

float Parabola(float X) { return 4 * (X - 0.5f) * (X - 0.5f); }

class TWAParabel : public TTwoGuideTransform
{
protected:
  // Which guides are parabolas: top, bottom or both (then mirrored).
  enum TWhich { Both, TopOnly, BottomOnly };
  // A guide that stays straight gets two points and a parabolic one 51; Build writes both by index
  // into exactly these sizes.
  TWAParabel(TWhich Which, float HY, float HYMin, float HYMax)
    : TTwoGuideTransform(Which == BottomOnly ? 2 : 51, Which == TopOnly ? 2 : 51), FWhich(Which)
  {
    AddCartesianHandle(-0.5f, -0.5f, -0.5f, HY, HYMin, HYMax);
  }
  // y of the parabolic guide at x for the handle's Y value.
  virtual float Curve(float X, float HY) const = 0;
  void Build() override
  {
    const float hy = H(0).Y;
    TGuide pts;
    for (int i = 0; i <= 50; ++i) {
      const float x = 0.02f * float(i);
      pts.push_back({x, Curve(x, hy)});
    }
    switch (FWhich) {
    case Both:
      ResamplePolyline(pts, Top);
      // In this case both guides have 51 points, and the bottom is the top mirrored about y 0.5.
      for (size_t i = 0; i < Top.size(); ++i)
        Bottom[i] = {Top[i].X, 1 - Top[i].Y};
      break;
    case TopOnly:
      ResamplePolyline(pts, Top);
      Bottom[0] = {0, 1};
      Bottom[1] = {1, 1};
      break;
    case BottomOnly:
      Top[0] = {0, 0};
      Top[1] = {1, 0};
      ResamplePolyline(pts, Bottom);
      break;
    }
  }
  TWhich FWhich;
};

class TWAVergroessern : public TWAParabel
{
public:
  WA_CLASS(TWAVergroessern)
  TWAVergroessern() : TWAParabel(Both, -0.25f, -0.5f, 0) {}
  // Parabola is 1 at the ends and 0 at x 0.5. With a = 0.25 the top is 0 in the middle and 0.25 at
  // the ends; mirrored, the text is 1 high in the middle and 0.5 at the ends.
  float Curve(float X, float HY) const override { return Parabola(X) * (HY + 0.5f); }
};

class TWAVerkleinern : public TWAParabel
{
public:
  WA_CLASS(TWAVerkleinern)
  TWAVerkleinern() : TWAParabel(Both, -0.25f, -0.5f, 0) {}
  float Curve(float X, float HY) const override
  {
    const float a = HY + 0.5f;
    // The reverse: a in the middle and 0 at the ends, so a = 0.25 leaves 0.5 of height in the
    // middle and the full height at the ends.
    return a - Parabola(X) * a;
  }
};

class TWAVergroessernUnten : public TWAParabel
{
public:
  WA_CLASS(TWAVergroessernUnten)
  TWAVergroessernUnten() : TWAParabel(BottomOnly, 0.25f, 0, 0.5f) {}
  // c = 0.5 - HY, 0.25 at the starting 0.25: the bottom is at 1 in the middle and at 1 - c at the
  // ends, below a flat top.
  float Curve(float X, float HY) const override { return 1 - Parabola(X) * (0.5f - HY); }
};

class TWAVerkleinernUnten : public TWAParabel
{
public:
  WA_CLASS(TWAVerkleinernUnten)
  TWAVerkleinernUnten() : TWAParabel(BottomOnly, 0.25f, 0, 0.5f) {}
  float Curve(float X, float HY) const override
  {
    const float c = 0.5f - HY;
    // The bottom sits at 1 - c in the middle and at 1 at the ends.
    return 1 - c + Parabola(X) * c;
  }
};

class TWAVergroessernOben : public TWAParabel
{
public:
  WA_CLASS(TWAVergroessernOben)
  TWAVergroessernOben() : TWAParabel(TopOnly, -0.25f, -0.5f, 0) {}
  // The same curve as TWAVergroessern on the top alone, over a flat bottom at y 1.
  float Curve(float X, float HY) const override { return Parabola(X) * (HY + 0.5f); }
};

class TWAVerkleinernOben : public TWAParabel
{
public:
  WA_CLASS(TWAVerkleinernOben)
  TWAVerkleinernOben() : TWAParabel(TopOnly, -0.25f, -0.5f, 0) {}
  // The same curve as TWAVerkleinern, on the top alone.
  float Curve(float X, float HY) const override
  {
    const float a = HY + 0.5f;
    return a - Parabola(X) * a;
  }
};

// Two straight guides.

class TWAAbnehmendRechts : public TWAZweiLinien
{
public:
  WA_CLASS(TWAAbnehmendRechts)
  TWAAbnehmendRechts() { AddCartesianHandle(0.5f, 0.5f, 0.5f, -0.25f, -0.5f, 0); }
  void BuildLines() override
  {
    // The starting Y of -0.25 gives a = 0.25, so the right edge is 1 - 2a = 0.5 high while the
    // left stays full height.
    const float a = HotTrackData.Handles[0].YValue + 0.5f;
    P0 = {0, 0};
    P1 = {1, a};
    P2 = {0, 1};
    P3 = {1, 1 - a};
  }
};

class TWAAbnehmendLinks : public TWAZweiLinien
{
public:
  WA_CLASS(TWAAbnehmendLinks)
  TWAAbnehmendLinks() { AddCartesianHandle(-0.5f, -0.5f, -0.5f, -0.25f, -0.5f, 0); }
  void BuildLines() override
  {
    // The mirror image: here the left edge shrinks to 1 - 2a.
    const float a = HotTrackData.Handles[0].YValue + 0.5f;
    P0 = {0, a};
    P1 = {1, 0};
    P2 = {0, 1 - a};
    P3 = {1, 1};
  }
};

class TWAAbnehmendOben : public TWAZweiLinien
{
public:
  WA_CLASS(TWAAbnehmendOben)
  TWAAbnehmendOben() { AddCartesianHandle(-0.25f, -0.5f, 0, -0.5f, -0.5f, -0.5f); }
  void BuildLines() override
  {
    // b = handle X + 0.5 cuts the top in by b at both ends, by 0.25 each at the starting X of
    // -0.25.
    const float b = HotTrackData.Handles[0].XValue + 0.5f;
    P0 = {b, 0};
    P1 = {1 - b, 0};
    P2 = {0, 1};
    P3 = {1, 1};
  }
};

class TWAAbnehmendUnten : public TWAZweiLinien
{
public:
  WA_CLASS(TWAAbnehmendUnten)
  TWAAbnehmendUnten() { AddCartesianHandle(-0.25f, -0.5f, 0, 0.5f, 0.5f, 0.5f); }
  void BuildLines() override
  {
    // The same cut, applied to the bottom edge.
    const float b = HotTrackData.Handles[0].XValue + 0.5f;
    P0 = {0, 0};
    P1 = {1, 0};
    P2 = {b, 1};
    P3 = {1 - b, 1};
  }
};

class TWASchraegOben : public TWAZweiLinien
{
public:
  WA_CLASS(TWASchraegOben)
  TWASchraegOben() { AddCartesianHandle(-0.5f, -0.5f, -0.5f, -0.25f, -0.5f, 0.4f); }
  void BuildLines() override
  {
    // Both lines fall by a from left to right, so the text only slants and keeps a height of 1 -
    // a: 0.75 for a = 0.25.
    const float a = HotTrackData.Handles[0].YValue + 0.5f;
    P0 = {0, a};
    P1 = {1, 0};
    P2 = {0, 1};
    P3 = {1, 1 - a};
  }
};

class TWASchraegUnten : public TWAZweiLinien
{
public:
  WA_CLASS(TWASchraegUnten)
  TWASchraegUnten() { AddCartesianHandle(-0.5f, -0.5f, -0.5f, 0.25f, -0.4f, 0.5f); }
  void BuildLines() override
  {
    // c = 0.5 - handle Y; both lines drop by c to the right, so the height is 1 - c throughout.
    const float c = 0.5f - HotTrackData.Handles[0].YValue;
    P0 = {0, 0};
    P1 = {1, c};
    P2 = {0, 1 - c};
    P3 = {1, 1};
  }
};

class TWAUeberlappendOben : public TWAZweiLinien
{
public:
  WA_CLASS(TWAUeberlappendOben)
  TWAUeberlappendOben() { AddCartesianHandle(0.5f, 0.5f, 0.5f, -0.2f, -0.4f, 0.5f); }
  void BuildLines() override
  {
    // c = 0.7 at the starting Y of -0.2: the left edge runs from 0.35 to 1 (0.65 high) and the
    // right edge from 0 to 0.3.
    const float c = 0.5f - HotTrackData.Handles[0].YValue;
    P0 = {0, c / 2};
    P1 = {1, 0};
    P2 = {0, 1};
    P3 = {1, 1 - c};
  }
};

class TWAUeberlappendUnten : public TWAZweiLinien
{
public:
  WA_CLASS(TWAUeberlappendUnten)
  TWAUeberlappendUnten() { AddCartesianHandle(-0.5f, -0.5f, -0.5f, -0.2f, -0.4f, 0.5f); }
  void BuildLines() override
  {
    // The left edge runs from 0 to 1 - c and the right edge from c / 2 to 1: 0.3 and 0.65 high for
    // c = 0.7.
    const float c = 0.5f - HotTrackData.Handles[0].YValue;
    P0 = {0, 0};
    P1 = {1, c / 2};
    P2 = {0, 1 - c};
    P3 = {1, 1};
  }
};

} // namespace

// P0-P1 is the top line and P2-P3 the bottom one; BuildLines runs only while Dirty is set, then X
// picks a point on each line and Y the point between them.
void TWAZweiLinien::Transform(float& X, float& Y)
{
  if (Dirty) {
    BuildLines();
    Dirty = false;
  }
  TFloatPoint t, b;
  LerpPoint(P0, P1, t, X);
  LerpPoint(P2, P3, b, X);
  Between(t, b, X, Y);
}

void RegisterWATransforms(TWATransformFactory& F)
{
  // The factory holds these 32 shapes, and WATransformNames lists them, in this order.
  F.RegisterTransform<TWAScherung>();
  F.RegisterTransform<TWAAchteck>();
  F.RegisterTransform<TWADachOben>();
  F.RegisterTransform<TWADachUnten>();
  F.RegisterTransform<TWASchwalbenschwanzOben>();
  F.RegisterTransform<TWASchwalbenschwanzUnten>();
  F.RegisterTransform<TWARingRechts>();
  F.RegisterTransform<TWARingLinks>();
  F.RegisterTransform<TWAKreisRingOben>();
  F.RegisterTransform<TWAKreisRingUnten>();
  F.RegisterTransform<TWAKrummNachOben>();
  F.RegisterTransform<TWAKrummNachUnten>();
  F.RegisterTransform<TWAZylinderVonUnten>();
  F.RegisterTransform<TWAZylinderVonOben>();
  F.RegisterTransform<TWASinusOben>();
  F.RegisterTransform<TWASinusUnten>();
  F.RegisterTransform<TWASinusDoppeltOben>();
  F.RegisterTransform<TWASinusDoppeltUnten>();
  F.RegisterTransform<TWAVergroessern>();
  F.RegisterTransform<TWAVerkleinern>();
  F.RegisterTransform<TWAVergroessernUnten>();
  F.RegisterTransform<TWAVerkleinernUnten>();
  F.RegisterTransform<TWAVergroessernOben>();
  F.RegisterTransform<TWAVerkleinernOben>();
  F.RegisterTransform<TWAAbnehmendRechts>();
  F.RegisterTransform<TWAAbnehmendLinks>();
  F.RegisterTransform<TWAAbnehmendOben>();
  F.RegisterTransform<TWAAbnehmendUnten>();
  F.RegisterTransform<TWASchraegOben>();
  F.RegisterTransform<TWASchraegUnten>();
  F.RegisterTransform<TWAUeberlappendOben>();
  F.RegisterTransform<TWAUeberlappendUnten>();
}

QStringList WATransformNames()
{
  // A fresh factory on each call, separate from the shared one that WATransformFactory returns.
  TWATransformFactory f;
  RegisterWATransforms(f);
  QStringList names;
  // The loop starts at mapping 1, so mapping 0 is left out of the names.
  for (int i = 1; i < f.Count(); ++i)
    names.append(f.Mapping(i).ClassName);
  return names;
}

TWATransformFactory& WATransformFactory()
{
  // Built on the first call only: C++ runs a local static's initialiser once, even when first
  // calls overlap, and every later call returns the same factory.
  static TWATransformFactory* Factory = [] {
    auto* f = new TWATransformFactory;
    RegisterWATransforms(*f);
    return f;
  }();
  return *Factory;
}
