#include "autoshapes/BandGekrShapes.h"

#include "autoshapes/CompositeLayouts.h"
#include "autoshapes/ShapeAngles.h"
#include "autoshapes/ShapeContour.h"
#include "core/Numerics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace autoshape_angles;

using TList = std::vector<TFloatPoint>;

TList Shifted(TList L, float DY)
{
  for (TFloatPoint& p : L)
    p.Y += DY;
  return L;
}

TList Reversed(TList L)
{
  std::reverse(L.begin(), L.end());
  return L;
}

TList operator+(TList A, const TList& B)
{
  A.insert(A.end(), B.begin(), B.end());
  return A;
}

} // namespace

TBandGekrShape::TBandGekrShape(bool Downward) : TCompositeShape(BandGekrLayout()), FDownward(Downward) {}

TBandOGekrShape::TBandOGekrShape() : TBandGekrShape(false)
{
  AddCartesianHandle(0.5f, 0.5f, 0.5f, -0.47f, -0.47f, 0.5f);
  AddCartesianHandle(0.0f, 0.0f, 0.0f, 0.25f, -0.5f, 0.5f);
  AddCartesianHandle(0.25f, 0.125f, 0.373f, -0.5f, -0.5f, -0.5f);
}

TBandUGekrShape::TBandUGekrShape() : TBandGekrShape(true)
{
  AddCartesianHandle(0.5f, 0.5f, 0.5f, 0.47f, -0.5f, 0.47f);
  AddCartesianHandle(0.0f, 0.0f, 0.0f, -0.25f, -0.5f, 0.5f);
  AddCartesianHandle(0.25f, 0.125f, 0.373f, 0.5f, 0.5f, 0.5f);
}

void TBandGekrShape::Recalc()
{
  if (FWidth == 0)
    SetWidth(1);
  if (FHeight == 0)
    SetHeight(1);
  const float W = static_cast<float>(FWidth), H = static_cast<float>(FHeight);
  const float cx = static_cast<float>(FCenterX), cy = static_cast<float>(FCenterY);
  const float T = GetTop(), R = GetRight(), B = GetBottom();
  const THotTrackHandle* h = HotTrackData.Handles;

  // The arch's depth, held within what the handle's own limits give: a
  // stored depth of no arch at all would never let the search below end,
  // and one far beyond the box turns the ellipse inside out.
  float G = FDownward ? std::fabs(h[0].YValue - 0.5f) : h[0].YValue + 0.5f;
  G = std::clamp(G, 0.03f, 1.0f);
  Sag = G * H + 1;
  const float E = (G * 4.35f + 1.54f) * H; // the ellipse's height
  // Widen the ellipse, keeping its height and top, until its drop below the
  // top at the box sides is less than the depth.
  float a = 0.55f, c = 0;
  for (int pass = 0;; ++pass) {
    c = 3.27f - G * 1.93f;
    if (G * H > Sag || pass >= MaxSearchPasses)
      break;
    a += 0.001f;
    const float u = c * a * W;
    const float t = u == 0 ? 2.0f : (W / 2) * (W / 2) / ((u / 2) * (u / 2));
    const float p = t > 1 ? 0.0f : std::sqrt((1 - t) * (E / 2) * (E / 2));
    Sag = E / 2 - p;
  }
  const float rx = c * a * W / 2;
  const float X1 = static_cast<float>(Round(cx - rx)), Y1 = static_cast<float>(Round(T));
  const float X2 = static_cast<float>(Round(cx + rx)), Y2 = static_cast<float>(Round(T + E));
  // The angle of the ellipse's upper right quarter at an offset right of
  // its centre.
  auto ang = [rx](float D) {
    if (D == 0)
      return 270.0f;
    const long double q =
      rx == 0 ? 0.0L
              : std::max(0.0L, 1 - static_cast<long double>(D) * D / (static_cast<long double>(rx) * rx));
    const float root = static_cast<float>(std::sqrt(static_cast<long double>(rx) * rx * q));
    return static_cast<float>(360 - std::fabs(Deg(std::atan(root / static_cast<long double>(D)))));
  };
  const float foldOffset = (h[2].XValue - 0.125f) * W;
  const float beta = foldOffset != 0 ? ang(foldOffset) : 270.0f;
  const float gamma = ang(h[2].XValue * W);
  const float delta = ang(W / 2);

  TShapeContour k(*this);
  auto arc = [&](float A0, float A1) {
    k.Arc(X1, Y1, X2, Y2, A0, A0);
    k.Arc(X1, Y1, X2, Y2, A0, A1);
    const TList l = k.Floats();
    k.Clear();
    return l;
  };
  const TList k2 = arc(270, beta), k3 = arc(beta, gamma), k4 = arc(gamma, delta);
  const TFloatPoint p3 = k3.back(), p4 = k4.back(), f = k3.front();
  EndY = p4.Y;
  // The band's thickness, within the box as the handle's limits keep it.
  const float O = std::clamp((FDownward ? -h[1].YValue : h[1].YValue) * H + H / 2, 0.0f, H);
  const float P = H - O - (p4.Y - T);
  Thickness = O;
  EndOffset = P;

  auto mirrored = [cx](TFloatPoint P) { return TFloatPoint{2 * cx - P.X, P.Y}; };
  auto mirror = [&](TList L) {
    for (TFloatPoint& p : L)
      p = mirrored(p);
    return L;
  };
  // The left half of the band: the right one mirrored, walked back.
  auto withMirror = [&](const TList& L) { return L + Reversed(mirror(L)); };
  const TFloatPoint endCorner{cx + 0.373f * W, cy + P / 2};
  const TFloatPoint foldTop{f.X, f.Y + O + P}, foldStart{p3.X, p3.Y + O}, foldEnd{p3.X, p3.Y + P};
  const TList front = k2 + k3 + TList{foldStart} + Shifted(Reversed(k3), O) + Shifted(Reversed(k2), O);
  const TList rightEnd = Shifted(k4, P) + TList{endCorner, {R, B}} + Shifted(Reversed(k4), O + P) +
                         Shifted(Reversed(k3), O + P) + TList{foldStart, foldEnd};
  const TList fold = TList{foldTop, foldStart} + Shifted(Reversed(k3), O) + TList{foldTop};
  const TList leftEnd = mirror(Shifted(k3, O + P)) + mirror(Shifted(k4, O + P)) +
                        TList{mirrored(endCorner), mirrored({p4.X, p4.Y + P})} +
                        mirror(Shifted(Reversed(k4), P)) + TList{mirrored(foldStart), mirrored(foldTop)};
  const TList foldLine = TList{foldEnd, foldStart} + Shifted(Reversed(k3), O);
  const TList foldEdge = {foldStart, foldTop};
  const TList silhouette = k2 + k3 + TList{foldEnd} + Shifted(k4, P) + TList{endCorner, {R, B}} +
                           Shifted(Reversed(k4), O + P) + Shifted(Reversed(k3), O + P) + TList{foldStart} +
                           Shifted(Reversed(k2), O);
  const TList lists[10] = {withMirror(front),
                           rightEnd,
                           fold,
                           leftEnd,
                           mirror(fold),
                           foldLine,
                           foldEdge,
                           mirror(foldLine),
                           mirror(foldEdge),
                           withMirror(silhouette)};
  // The downward ribbon is the same construction turned upside down.
  const float angle = FDownward ? FAngle + 180 : FAngle;
  for (int i = 0; i < 10; ++i) {
    for (const TFloatPoint& p : lists[i])
      k.Li(p);
    k.Take(FParts[static_cast<size_t>(i)], angle);
  }
}

void TBandGekrShape::SetHandle(int Index, const THotTrackHandle& Handle)
{
  TCompositeShape::SetHandle(Index, Handle);
  Rebuild();
  const long double H = FHeight, T = GetTop();
  const float thicknessMin = static_cast<float>(0.5L - Thickness / H - (EndY - T) / H + 0.01L);
  const float thicknessMax = static_cast<float>((Thickness + EndOffset) / H - 0.5L);
  const float depthMax = static_cast<float>((Sag + EndOffset) / H - 0.5L);
  THotTrackHandle* h = HotTrackData.Handles;
  // The downward ribbon's handles run the other way: its limits are the
  // upward one's negated, on the opposite side.
  if (FDownward) {
    h[1].YMax = -thicknessMin;
    h[1].YMin = -thicknessMax;
    h[0].YMin = -depthMax;
  } else {
    h[1].YMin = thicknessMin;
    h[1].YMax = thicknessMax;
    h[0].YMax = depthMax;
  }
  DoChange();
}
