/*
 * Turns each ribbon banner's two handles into pixel measures and traces the seven parts that
 * BanderoleLayout expects: the body, the two folds and the four fold lines. Each Recalc fills a
 * TMeasures from the handle values and the box's centre and size, then passes it to the shared
 * BuildBanner along with the rotation to use. The second banner reads handle 1 negated and adds
 * 180 degrees, so the same tracing yields its upside-down form.
 */
#include "autoshapes/BanderoleShape.h"

#include "autoshapes/CompositeLayouts.h"
#include "autoshapes/ShapeContour.h"

TBanderoleShape::TBanderoleShape() : TBannerShape(BanderoleLayout())
{
  AddCartesianHandle(-0.24f, -0.36f, -0.12f, -0.5f, -0.5f, -0.5f);
  AddCartesianHandle(0.0f, 0.0f, 0.0f, 0.33f, 0.17f, 0.5f);
}

// Every x is the centre plus a width fraction times W, a box side, or a tail edge at cx ± qW.
// Every y is T, B, PanelY, TailY, or B less whole Steps. Each part begins with M and ends with
// Take into its FParts slot, numbered as in BanderoleLayout.
void TBannerShape::BuildBanner(const TMeasures& V, float Angle)
{
  const long double cx = FCenterX, W = FWidth;
  const float L = GetLeft(), T = GetTop(), R = GetRight(), B = GetBottom();
  const long double c = V.Step, g = V.Corner, p = V.Panel, m = V.Tail;
  const long double tailY = V.TailY, panelY = V.PanelY;
  // The tails' outer edges, right (qW) and left (-qW) of the centre.
  const long double qW = V.Fold;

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
  k.Li(cx - qW + g, B);
  k.A(cx - qW, B, cx - qW, B - c);
  k.A(cx - qW, B - 2 * c, cx - qW + g, B - 2 * c);
  k.Li(cx - W * p - g, B - 2 * c);
  k.A(cx - W * p, B - 2 * c, cx - W * p, B - 3 * c);
  k.A(cx - W * p, B - 4 * c, cx - W * p - g, B - 4 * c);
  k.Li(cx + W * p + g, B - 4 * c);
  k.A(cx + W * p, B - 4 * c, cx + W * p, B - 3 * c);
  k.A(cx + W * p, B - 2 * c, cx + W * p + g, B - 2 * c);
  k.Li(cx + qW - g, B - 2 * c);
  k.A(cx + qW, B - 2 * c, cx + qW, B - c);
  k.A(cx + qW, B, cx + qW - g, B);
  k.Li(cx + qW - g, B);
  k.Li(L, B);
  k.Li(cx + W * m, tailY);
  k.Take(FParts[0], Angle);
  // 1: left fold
  k.M(cx + qW, B - c);
  k.A(cx + qW, B - 2 * c, cx + qW - g, B - 2 * c);
  k.Li(cx + W * p + g, B - 2 * c);
  k.A(cx + W * p, B - 2 * c, cx + W * p, B - 3 * c);
  k.A(cx + W * p, B - 4 * c, cx + W * p + g, B - 4 * c);
  k.Li(cx + qW, B - 4 * c);
  k.Take(FParts[1], Angle);
  // 2: right fold, the mirror image
  k.M(cx - qW, B - c);
  k.A(cx - qW, B - 2 * c, cx - qW + g, B - 2 * c);
  k.Li(cx - W * p - g, B - 2 * c);
  k.A(cx - W * p, B - 2 * c, cx - W * p, B - 3 * c);
  k.A(cx - W * p, B - 4 * c, cx - W * p - g, B - 4 * c);
  k.Li(cx - qW, B - 4 * c);
  k.Take(FParts[2], Angle);
  // 3..6: the fold lines
  k.M(cx + W * p, panelY);
  k.Li(cx + W * p, B - 3 * c);
  k.Take(FParts[3], Angle);
  k.M(cx - W * p, panelY);
  k.Li(cx - W * p, B - 3 * c);
  k.Take(FParts[4], Angle);
  k.M(cx + qW, B - c);
  k.Li(cx + qW, B - 4 * c);
  k.Take(FParts[5], Angle);
  k.M(cx - qW, B - c);
  k.Li(cx - qW, B - 4 * c);
  k.Take(FParts[6], Angle);
}

void TBanderoleShape::Recalc()
{
  // With handle 1's y at 0.33, Step is 0.0425·H, TailY is cy + 0.085·H and PanelY is cy − 0.33·H.
  // B − 4·Step then comes to cy + 0.33·H, the mirror of PanelY about the centre.
  const long double cy = FCenterY, H = FHeight, h1y = HT(1).YValue;
  TMeasures v;
  v.Panel = HT(0).XValue;
  v.Tail = HT(0).XMin;
  // While handle 0 stays within its limits, Fold is never positive. It is zero with the handle at
  // its maximum and grows in size as the handle moves toward its minimum.
  v.Fold = static_cast<float>(static_cast<long double>(HT(0).XValue) - HT(0).XMax) *
           static_cast<long double>(FWidth);
  v.Step = static_cast<float>((0.5L - h1y) * H / 4);
  // A 200-pixel-wide box gets corners rounded by 6 pixels.
  v.Corner = static_cast<float>(0.03L * FWidth);
  v.TailY = cy + (1 - 2 * h1y) * H / 4;
  v.PanelY = cy - H * h1y;
  BuildBanner(v, FAngle);
}

TBanderoleShape1::TBanderoleShape1() : TBannerShape(Banderole1Layout())
{
  AddCartesianHandle(-0.24f, -0.36f, -0.12f, 0.5f, 0.5f, 0.5f);
  AddCartesianHandle(0.0f, 0.0f, 0.0f, -0.33f, -0.5f, -0.17f);
}

// Handle 1 counts from the other side: its value enters negated.
void TBanderoleShape1::Recalc()
{
  const long double cy = FCenterY, W = FWidth, H = FHeight;
  // Negating lets this banner's handle values, which lie below zero, give the first banner's
  // measures. For example, −0.33 gives c = 0.33 and the same Step, TailY and PanelY.
  const float c = -HT(1).YValue;
  TMeasures v;
  v.Panel = HT(0).XValue;
  v.Tail = HT(0).XMin;
  v.Fold = static_cast<float>((static_cast<long double>(HT(0).XValue) - HT(0).XMax) * W);
  v.Step = static_cast<float>((0.5L - c) * H / 4);
  v.Corner = static_cast<float>(0.03L * W);
  v.TailY = cy + static_cast<float>((1 - 2.0L * c) * H / 4);
  v.PanelY = cy - c * H;
  BuildBanner(v, FAngle + 180);
}
