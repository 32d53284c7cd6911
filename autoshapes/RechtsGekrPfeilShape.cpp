#include "autoshapes/RechtsGekrPfeilShape.h"

#include "autoshapes/CompositeLayouts.h"
#include "autoshapes/ShapeAngles.h"
#include "autoshapes/ShapeContour.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace autoshape_angles;

} // namespace

TRechtsGekrPfeilShape::TRechtsGekrPfeilShape() : TCompositeShape(RechtsGekrPfeilLayout())
{
  AddCartesianHandle(0.5f, 0.5f, 0.5f, 0.1f, 0.0f, 0.5f);
  AddCartesianHandle(0.5f, 0.5f, 0.5f, 0.4f, 0.0f, 0.5f);
  AddCartesianHandle(0.1f, -0.5f, 0.5f, 0.5f, 0.5f, 0.5f);
}

void TRechtsGekrPfeilShape::Recalc()
{
  const long double cy = FCenterY, W = FWidth, H = FHeight;
  const long double h0y = HT(0).YValue, h1y = HT(1).YValue, h2x = HT(2).XValue;
  const float L = GetLeft(), T = GetTop(), R = GetRight(), B = GetBottom();
  const long double b = std::fabs(h1y - 0.5L);
  const long double ry = b * H / 2 + (2 * h0y + 1) * H / 4;
  const long double y1 = cy - 0.75L * H + (1 + h0y) * H / 2 + b * H / 2;
  const long double y2 = cy + 0.75L * H - (1 + h0y) * H / 2 - 1.5L * b * H;
  // The outer and the inner edge of the band: ellipses of x radius W
  // centred on the right edge.
  auto curve = [&](long double Y) {
    return [=](float Angle) {
      return TFloatPoint{static_cast<float>(R + W * std::cos(Rad(Angle))),
                         static_cast<float>(Y + ry * std::sin(Rad(Angle)))};
    };
  };
  const auto C1 = curve(y1), C2 = curve(y2);

  const float hb = static_cast<float>((B - (cy - H * h0y - (0.5L - h1y) * H)) * 0.5L);
  const float c = static_cast<float>(0.5L * h0y * H);
  const float d = static_cast<float>(0.5L - h1y);
  const float e = static_cast<float>(cy - 0.25L * H + c + 0.5L * d * H);
  const float ar = static_cast<float>(((0.25L * H + cy - c - 1.55L * d * H) - e) * 0.5L);
  const float t =
    hb == 0 ? 0.0f
            : static_cast<float>(Deg(std::asin(std::clamp(static_cast<long double>(ar) / hb, -1.0L, 1.0L))));
  const float o = W == 0 ? 0.0f : static_cast<float>(Deg(std::acos(std::min(1.0L, std::fabs(h2x - 0.5L)))));
  const float K = 180 - o;
  const long double headHalf = (0.5L - h1y) * H;

  TShapeContour k(*this);
  auto arc = [&](const auto& C, float From, float To) {
    k.M(C(From));
    k.Curve(C, From, To);
  };
  // 0: the outer edge down to the crossing; 1: the inner edge; 2: the top.
  arc(C1, RaiseByTurns(270, 180 - t), 180 - t);
  const std::vector<TFloatPoint> outer = k.Floats();
  k.Take(FParts[0], FAngle);
  arc(C2, 270, 180 + t);
  const std::vector<TFloatPoint> inner = k.Floats();
  k.Take(FParts[1], FAngle);
  k.M(C2(270));
  k.Li(R, T);
  k.Take(FParts[2], FAngle);
  // 4: the back band (3 stays empty).
  FParts[3].clear();
  for (const TFloatPoint& p : outer)
    k.Li(p);
  for (size_t i = inner.size() - 1; i > 0; --i)
    k.Li(inner[i]);
  k.Li(C2(270));
  k.Li(R, T);
  k.Take(FParts[4], FAngle);
  // 5, 6: the inner edge of the front band and its left end.
  arc(C2, 180, K);
  const std::vector<TFloatPoint> frontInner = k.Floats();
  k.Take(FParts[5], FAngle);
  k.M(C2(180));
  k.Li(L, e);
  k.Take(FParts[6], FAngle);
  // 10: the outer edge from the crossing to the head; 7: from the left.
  arc(C1, RaiseByTurns(180 - t, K), K);
  k.Take(FParts[10], FAngle);
  arc(C1, 180, K);
  const std::vector<TFloatPoint> frontOuter = k.Floats();
  k.Take(FParts[7], FAngle);
  // 8: the head.
  const TFloatPoint a = C1(K), z = C2(K);
  const std::vector<TFloatPoint> head = {a,
                                         {a.X, static_cast<float>(a.Y - headHalf)},
                                         {R, static_cast<float>(C1(90).Y + ar)},
                                         {z.X, static_cast<float>(z.Y + headHalf)},
                                         z};
  for (const TFloatPoint& p : head)
    k.Li(p);
  k.Take(FParts[8], FAngle);
  // 9: the front band with the head.
  for (size_t i = frontInner.size() - 1; i > 0; --i)
    k.Li(frontInner[i]);
  k.Li(L, e);
  for (const TFloatPoint& p : frontOuter)
    k.Li(p);
  for (size_t i = 1; i < head.size(); ++i)
    k.Li(head[i]);
  k.Take(FParts[9], FAngle);

  // Only the head's limit is kept in step: it stays before the crossing of
  // the band's edges. The others keep the values they were made with.
  HotTrackData.Handles[2].XMin = static_cast<float>(0.5L - std::cos(Rad(t)));
  DoChange();
}
