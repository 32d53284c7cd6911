#include "autoshapes/BanderoleShape.h"

#include "autoshapes/CompositeLayouts.h"
#include "autoshapes/ShapeContour.h"

TBanderoleShape::TBanderoleShape() : TCompositeShape(BanderoleLayout())
{
  AddCartesianHandle(-0.24f, -0.36f, -0.12f, -0.5f, -0.5f, -0.5f);
  AddCartesianHandle(0.0f, 0.0f, 0.0f, 0.33f, 0.17f, 0.5f);
}

void TBanderoleShape::Recalc()
{
  const long double cx = FCenterX, cy = FCenterY, W = FWidth, H = FHeight;
  const float L = GetLeft(), T = GetTop(), R = GetRight(), B = GetBottom();
  const long double h1y = HT(1).YValue;
  const long double c = static_cast<float>((0.5L - h1y) * H / 4);
  const long double g = static_cast<float>(0.03L * W);
  const long double p = HT(0).XValue;
  const long double m = HT(0).XMin;
  const long double q = static_cast<float>(static_cast<long double>(HT(0).XValue) - HT(0).XMax);
  const long double tailY = cy + (1 - 2 * h1y) * H / 4; // where the tails' cut meets the panel
  const long double panelY = cy - H * h1y;

  TShapeContour k(*this);
  // 0: body
  k.M(cx + W * m, tailY);
  k.Li(L, panelY);
  k.Li(cx + W * p, panelY);
  k.Li(cx + W * p, T + c);
  k.A(cx + W * p, T, cx + W * p + g, T);
  k.Li(cx - W * p - g, T);
  k.A(cx - W * p, T, cx - W * p, T + c);
  k.Li(cx - W * p, panelY);
  k.Li(R, panelY);
  k.Li(cx - W * m, tailY);
  k.Li(R, B);
  k.Li(cx - q * W + g, B);
  k.A(cx - q * W, B, cx - q * W, B - c);
  k.A(cx - q * W, B - 2 * c, cx - q * W + g, B - 2 * c);
  k.Li(cx - W * p - g, B - 2 * c);
  k.A(cx - W * p, B - 2 * c, cx - W * p, B - 3 * c);
  k.A(cx - W * p, B - 4 * c, cx - W * p - g, B - 4 * c);
  k.Li(cx + W * p + g, B - 4 * c);
  k.A(cx + W * p, B - 4 * c, cx + W * p, B - 3 * c);
  k.A(cx + W * p, B - 2 * c, cx + W * p + g, B - 2 * c);
  k.Li(cx + q * W - g, B - 2 * c);
  k.A(cx + q * W, B - 2 * c, cx + q * W, B - c);
  k.A(cx + q * W, B, cx + q * W - g, B);
  k.Li(cx + q * W - g, B);
  k.Li(L, B);
  k.Li(cx + W * m, tailY);
  k.Take(FParts[0], FAngle);
  // 1: left fold
  k.M(cx + q * W, B - c);
  k.A(cx + q * W, B - 2 * c, cx + q * W - g, B - 2 * c);
  k.Li(cx + W * p + g, B - 2 * c);
  k.A(cx + W * p, B - 2 * c, cx + W * p, B - 3 * c);
  k.A(cx + W * p, B - 4 * c, cx + W * p + g, B - 4 * c);
  k.Li(cx + q * W, B - 4 * c);
  k.Take(FParts[1], FAngle);
  // 2: right fold, the mirror image
  k.M(cx - q * W, B - c);
  k.A(cx - q * W, B - 2 * c, cx - q * W + g, B - 2 * c);
  k.Li(cx - W * p - g, B - 2 * c);
  k.A(cx - W * p, B - 2 * c, cx - W * p, B - 3 * c);
  k.A(cx - W * p, B - 4 * c, cx - W * p - g, B - 4 * c);
  k.Li(cx - q * W, B - 4 * c);
  k.Take(FParts[2], FAngle);
  // 3..6: the fold lines
  k.M(cx + W * p, panelY);
  k.Li(cx + W * p, B - 3 * c);
  k.Take(FParts[3], FAngle);
  k.M(cx - W * p, panelY);
  k.Li(cx - W * p, B - 3 * c);
  k.Take(FParts[4], FAngle);
  k.M(cx + q * W, B - c);
  k.Li(cx + q * W, B - 4 * c);
  k.Take(FParts[5], FAngle);
  k.M(cx - q * W, B - c);
  k.Li(cx - q * W, B - 4 * c);
  k.Take(FParts[6], FAngle);
}
