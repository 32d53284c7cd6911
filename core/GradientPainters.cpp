#include "core/GradientPainters.h"

#include "core/GradientGeometry.h"
#include "core/Numerics.h"
#include "platform/Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr long double GradPi = 3.1415926535897932385L;

// Puts the palette's band count and margin back when a painter is done.
class TPaletteState
{
public:
  explicit TPaletteState(TGradientpalette& P) : FPalette(P), FCount(P.ColorCount()), FMargin(P.Margin()) {}
  ~TPaletteState()
  {
    FPalette.SetColorCount(FCount);
    FPalette.SetMargin(FMargin);
    // The table built for these bands is let go, also where the count and
    // margin were already the palette's own: a fill keeps no kilobyte of
    // colours between paints. Nobody is told: the palette is as it was.
    const bool Updating = FPalette.Updating;
    FPalette.Updating = true;
    FPalette.Changed();
    FPalette.Updating = Updating;
  }
  TPaletteState(const TPaletteState&) = delete;
  TPaletteState& operator=(const TPaletteState&) = delete;

private:
  TGradientpalette& FPalette;
  int FCount;
  double FMargin;
};

// A solid brush of Colour.
void RunColour(platform::Canvas& Canvas, TColor Colour)
{
  Canvas.GetBrush().Color = Colour;
  Canvas.GetBrush().Style = platform::BrushStyle::Solid;
}

void BandColour(platform::Canvas& Canvas, TGradientpalette& Palette, int Index)
{
  RunColour(Canvas, Palette.GetColor(Index));
}

void ClearPen(platform::Canvas& Canvas) { Canvas.GetPen().Style = platform::PenStyle::Clear; }

// Bands First ... Last of Count drawn as one shape in Colour: the bands
// after First join while the colours of all of them lie within Tolerance
// of one colour (the middle of their range) in red, green and blue. Below
// 0 every band stands alone.
struct TBandRun
{
  int Last;
  TColor Colour;
};

TBandRun JoinedBands(TGradientpalette& Palette, int First, int Count, int Tolerance)
{
  const TColor C = Palette.GetColor(First);
  if (Tolerance < 0)
    return {First, C};
  std::array<int, 3> Lo = {GetRValue(C), GetGValue(C), GetBValue(C)};
  std::array<int, 3> Hi = Lo;
  int Last = First;
  while (Last + 1 < Count) {
    const TColor D = Palette.GetColor(Last + 1);
    const std::array<int, 3> V = {GetRValue(D), GetGValue(D), GetBValue(D)};
    std::array<int, 3> L = Lo, H = Hi;
    bool Fits = true;
    for (size_t k = 0; k < 3; ++k) {
      L[k] = std::min(L[k], V[k]);
      H[k] = std::max(H[k], V[k]);
      Fits = Fits && H[k] - L[k] <= 2 * Tolerance;
    }
    if (!Fits)
      break;
    Lo = L;
    Hi = H;
    ++Last;
  }
  return {Last, RGB((Lo[0] + Hi[0] + 1) / 2, (Lo[1] + Hi[1] + 1) / 2, (Lo[2] + Hi[2] + 1) / 2)};
}

// Both offsets are fractions of their own side, so that the centre lies
// where the user put it on boxes that are not square.
TPoint Centre(int W, int H, double OffsetX, double OffsetY)
{
  OffsetX = std::clamp(OffsetX, -0.5, 0.5);
  OffsetY = std::clamp(OffsetY, -0.5, 0.5);
  return {Trunc(W * static_cast<long double>(OffsetX)) + W / 2,
          Trunc(H * static_cast<long double>(OffsetY)) + H / 2};
}

struct TBox
{
  int Left, Top, Right, Bottom;
};

// Bounding box of the points, one pixel larger on every side.
TBox GrownBounds(const std::array<TPoint, 4>& P)
{
  TBox b{P[0].X, P[0].Y, P[0].X, P[0].Y};
  for (const TPoint& p : P) {
    b.Left = std::min(b.Left, p.X);
    b.Top = std::min(b.Top, p.Y);
    b.Right = std::max(b.Right, p.X);
    b.Bottom = std::max(b.Bottom, p.Y);
  }
  return {b.Left - 1, b.Top - 1, b.Right + 1, b.Bottom + 1};
}

} // namespace

namespace {

// The linear painter's frame: the box turned so that the run lies along
// its top edge, P[0] to P[1], and Length the run's length in pixels.
struct TLinearFrame
{
  std::array<TPoint, 4> P;
  int Length;
};

TLinearFrame LinearFrame(const TRect& Rect, double Angle)
{
  const int W = RectWidth(Rect), H = RectHeight(Rect);
  const TPoint origin(0, 0);
  const int hx = W / 2, hy = H / 2;
  std::array<TPoint, 4> c = {TPoint(-hx, -hy), TPoint(W - hx, -hy), TPoint(W - hx, H - hy),
                             TPoint(-hx, H - hy)};
  for (TPoint& p : c)
    p = RotateIntPoint(p, origin, -Angle);
  const TBox b = GrownBounds(c);
  TLinearFrame F{{TPoint(b.Left, b.Top), TPoint(b.Right, b.Top), TPoint(b.Right, b.Bottom),
                  TPoint(b.Left, b.Bottom)},
                 b.Right - b.Left};
  for (TPoint& p : F.P) {
    p = RotateIntPoint(p, origin, Angle);
    p = PointAdd(p, TPoint(hx + Rect.Left, hy + Rect.Top));
  }
  return F;
}

} // namespace

void PaintLinearGradient(platform::Canvas& Canvas, const TRect& Rect, TGradientpalette& Palette, int Step,
                         double Margin, double Angle)
{
  if (Step < 1)
    Step = 1;
  ClearPen(Canvas);
  const TLinearFrame F = LinearFrame(Rect, Angle);
  const std::array<TPoint, 4>& P = F.P;

  TPaletteState keep(Palette);
  const int n = std::min(Palette.ColorCount(), F.Length / Step);
  if (n > 0) {
    Palette.SetColorCount(n);
    Palette.SetMargin(Margin);
    TPoint A = P[0], D = P[3];
    for (int i = 0; i < n; ++i) {
      const double t = static_cast<double>(i + 1) / n;
      const TPoint Bi = InterpolatePoint(P[0], P[1], t);
      const TPoint Ci = InterpolatePoint(P[3], P[2], t);
      BandColour(Canvas, Palette, i);
      const TPoint band[5] = {A, Bi, Ci, D, A};
      Canvas.Polygon(band);
      A = Bi;
      D = Ci;
    }
  }
  Canvas.GetPen().Style = platform::PenStyle::Solid;
}

std::array<TPoint, 4> LinearGradientCorners(const TRect& Rect, double Angle) { return LinearFrame(Rect, Angle).P; }

TLinearRun LinearGradientRun(const TRect& Rect, TGradientpalette& Palette, int Step, double Margin,
                             double Angle)
{
  if (Step < 1)
    Step = 1;
  const TLinearFrame F = LinearFrame(Rect, Angle);
  TLinearRun Run{QImage(), F.P};
  TPaletteState keep(Palette);
  const int n = std::min(Palette.ColorCount(), F.Length / Step);
  if (n <= 0)
    return Run;
  Run.Row = QImage(F.Length, 1, QImage::Format_RGB32);
  if (Run.Row.isNull())
    return Run;
  Palette.SetColorCount(n);
  Palette.SetMargin(Margin);
  auto* Pixels = reinterpret_cast<QRgb*>(Run.Row.scanLine(0));
  int Band = -1;
  QRgb Colour = 0;
  for (int k = 0; k < F.Length; ++k) {
    // The band whose strip holds the middle of pixel k.
    const int i = std::min(n - 1, static_cast<int>((2 * static_cast<int64_t>(k) + 1) * n / (2 * F.Length)));
    if (i != Band) {
      Band = i;
      Colour = ToQColor(Palette.GetColor(i)).rgb();
    }
    Pixels[k] = Colour;
  }
  return Run;
}

void PaintRadialGradient(platform::Canvas& Canvas, const TRect& Rect, TGradientpalette& Palette, int Step,
                         double Margin, double OffsetX, double OffsetY, int Tolerance)
{
  const int W = RectWidth(Rect), H = RectHeight(Rect);
  if (Step < 1)
    Step = 1;
  ClearPen(Canvas);
  const TPoint c = Centre(W, H, OffsetX, OffsetY);
  // The corner farthest from the centre.
  const int x = std::clamp(OffsetX, -0.5, 0.5) > 0 ? 0 : W;
  const int y = std::clamp(OffsetY, -0.5, 0.5) > 0 ? 0 : H;
  const long double dx = x - c.X, dy = y - c.Y;
  const int r = Trunc(std::sqrt(dx * dx + dy * dy));
  const int R = r + 2;
  const TBox S{c.X - R + Rect.Left, c.Y - R + Rect.Top, c.X + R + Rect.Left, c.Y + R + Rect.Top};

  TPaletteState keep(Palette);
  const int n = std::min(Palette.ColorCount(), r / Step);
  if (n <= 0)
    return;
  Palette.SetColorCount(n);
  const long double s = static_cast<long double>(R) / n;
  Palette.SetMargin(Margin);
  for (int i = 0; i < n;) {
    const TBandRun Run = JoinedBands(Palette, i, n, Tolerance);
    const int e = Trunc(i * s);
    RunColour(Canvas, Run.Colour);
    Canvas.Ellipse(S.Left + e, S.Top + e, S.Right - e, S.Bottom - e);
    i = Run.Last + 1;
  }
}

void PaintConeGradient(platform::Canvas& Canvas, const TRect& Rect, TGradientpalette& Palette,
                       double StartAngle, double OffsetX, double OffsetY, int Tolerance)
{
  const int W = RectWidth(Rect), H = RectHeight(Rect);
  ClearPen(Canvas);
  const TPoint c = PointAdd(Centre(W, H, OffsetX, OffsetY), TPoint(Rect.Left, Rect.Top));
  const long double u = static_cast<long double>(W) + H + 1;

  TPaletteState keep(Palette);
  const int v = std::min(Palette.ColorCount(), 90);
  if (v <= 0)
    return;
  Palette.SetColorCount(v + 1);
  const long double d = 180.0L / v;
  auto at = [&](long double Degrees) {
    const long double a = Degrees * GradPi / 180;
    return TPoint(c.X + Trunc(std::cos(a) * u), c.Y + Trunc(std::sin(a) * u));
  };
  if (Tolerance < 0) {
    for (int i = 0; i <= v; ++i) {
      BandColour(Canvas, Palette, i);
      const TPoint t1[3] = {c, at(StartAngle + (i - 0.5L) * d), at(StartAngle + (i + 0.5L) * d)};
      Canvas.Polygon(t1);
      const TPoint t2[3] = {c, at(StartAngle + 360 - (i - 0.5L) * d), at(StartAngle + 360 - (i + 0.5L) * d)};
      Canvas.Polygon(t2);
    }
    return;
  }
  // Joined bands as one fan from the centre over all their edges, and its
  // mirror image (bands 0 and v are their own mirror images). Each fan
  // reaches a band further, under the fan drawn next: where a page is drawn
  // smoothed, no seam of the paper shows between neighbouring fans.
  std::vector<TPoint> Fan;
  for (int i = 0; i <= v;) {
    const TBandRun Run = JoinedBands(Palette, i, v + 1, Tolerance);
    RunColour(Canvas, Run.Colour);
    Fan.assign(1, c);
    for (int k = i == 0 ? -1 : i; k <= Run.Last + (Run.Last < v ? 2 : 1); ++k)
      Fan.push_back(at(StartAngle + (k - 0.5L) * d));
    Canvas.Polygon(Fan);
    const int A = std::max(i, 1), B = std::min(Run.Last, v - 1);
    if (A <= B) {
      Fan.assign(1, c);
      for (int k = A; k <= B + 2; ++k)
        Fan.push_back(at(StartAngle + 360 - (k - 0.5L) * d));
      Canvas.Polygon(Fan);
    }
    i = Run.Last + 1;
  }
}

void PaintSquareGradient(platform::Canvas& Canvas, const TRect& Rect, TGradientpalette& Palette, int Step,
                         double Margin, double Angle, double OffsetX, double OffsetY, int Tolerance)
{
  const int W = RectWidth(Rect), H = RectHeight(Rect);
  if (Step < 1)
    Step = 1;
  ClearPen(Canvas);
  TPoint c = Centre(W, H, OffsetX, OffsetY);
  std::array<TPoint, 4> k = {TPoint(0, 0), TPoint(W, 0), TPoint(W, H), TPoint(0, H)};
  for (TPoint& p : k)
    p = RotateIntPoint(p, c, -Angle);
  const TBox b = GrownBounds(k);
  const int r = std::max({c.X - b.Left, c.Y - b.Top, b.Right - c.X, b.Bottom - c.Y});

  TPaletteState keep(Palette);
  const int n = std::min(Palette.ColorCount(), r / Step);
  if (n > 0) {
    Palette.SetColorCount(n);
    const long double s = static_cast<long double>(r) / n;
    Palette.SetMargin(Margin);
    c = PointAdd(c, TPoint(Rect.Left, Rect.Top));
    for (int i = 0; i < n;) {
      const TBandRun Run = JoinedBands(Palette, i, n, Tolerance);
      const int x1 = Trunc(c.X - r + i * s), y1 = Trunc(c.Y - r + i * s);
      const int x2 = Trunc(c.X + r - i * s), y2 = Trunc(c.Y + r - i * s);
      TPoint q[4] = {TPoint(x1, y1), TPoint(x2, y1), TPoint(x2, y2), TPoint(x1, y2)};
      for (TPoint& p : q)
        p = RotateIntPoint(p, c, Angle);
      RunColour(Canvas, Run.Colour);
      Canvas.Polygon(q);
      i = Run.Last + 1;
    }
  }
  Canvas.GetPen().Style = platform::PenStyle::Solid;
}
