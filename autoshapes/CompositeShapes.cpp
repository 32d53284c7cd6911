/*
 * Builds the point parts of eight multi-part auto shapes. Each constructor hands its layout to the
 * base and adds handles given as x value, minimum and maximum, then y value, minimum and maximum.
 * Each Recalc traces its parts with a TShapeContour in box coordinates and stores them through
 * Take, rotated by FAngle, in the part order the layout relies on. The sun, the striped arrow and
 * the ring also append each closed part to the poly-polygon right after taking it.
 */
#include "autoshapes/CompositeShapes.h"

#include "autoshapes/CompositeLayouts.h"
#include "autoshapes/ShapeContour.h"
#include "core/PolyPolygonData.h"

#include <algorithm>
#include <cmath>

TSonneShape::TSonneShape() : TCompositeShape(SonneLayout())
{
  AddCartesianHandle(-0.25f, -0.35f, -0.05f, 0.0f, 0.0f, 0.0f);
}

void TSonneShape::Recalc()
{
  const float cx = static_cast<float>(FCenterX), cy = static_cast<float>(FCenterY);
  const float L = GetLeft(), T = GetTop(), R = GetRight(), B = GetBottom();
  const float inner = std::fabs(HT(0).XValue);
  // With the default x of -0.25, inner and d are both 0.25, so at a width of 200 the disc spans
  // L+50 to R-50, as wide as the rays' base circle.
  const float d = 0.5f - inner;
  const float e = static_cast<float>(d * static_cast<long double>(FWidth));
  const float f = static_cast<float>(d * static_cast<long double>(FHeight));
  TShapeContour k(*this);
  k.Ellipse(L + e, T + f, R - e, B - f, cx, cy);
  k.Take(FParts[0], FAngle);
  AddPolygon(0);
  // Each ray is a closed triangle in part j: its tip is on the box edge every 45 degrees, and its
  // base is 0.05 outside the inner radius, 15 degrees to each side.
  for (int j = 1; j <= 8; ++j) {
    const float a = 45.0f * static_cast<float>(j);
    k.P(inner + 0.05f, a - 15);
    k.P(0.5f, a);
    k.P(inner + 0.05f, a + 15);
    k.P(inner + 0.05f, a - 15);
    k.Take(FParts[static_cast<size_t>(j)], FAngle);
    AddPolygon(j);
  }
}

void TSonneShape::GetBounds(TRect& R)
{
  Update();
  // With no disc points the base class bounds are used.
  if (Part(0).empty()) {
    TAbstractAutoShape::GetBounds(R);
    return;
  }
  // The box of the ray tips, which hold every other point too (also with
  // handle values far outside their limits).
  R = TRect(Part(0)[0].X, Part(0)[0].Y, Part(0)[0].X, Part(0)[0].Y);
  for (const TPointArray& part : FParts)
    for (const TPoint& p : part) {
      R.Left = std::min(R.Left, p.X);
      R.Top = std::min(R.Top, p.Y);
      R.Right = std::max(R.Right, p.X);
      R.Bottom = std::max(R.Bottom, p.Y);
    }
}

// ---------------------------------------------------------------------------

TGefalteteEckeShape::TGefalteteEckeShape() : TCompositeShape(GefalteteEckeLayout())
{
  AddCartesianHandle(0.3f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f);
}

void TGefalteteEckeShape::Recalc()
{
  const long double cx = FCenterX, cy = FCenterY, W = FWidth, H = FHeight, x = HT(0).XValue;
  const float L = GetLeft(), T = GetTop(), R = GetRight(), B = GetBottom();
  // c is the handle's distance from the right edge in widths. With x of 0.3 and a width of 100
  // about 0, c is 0.2, the curl ends at d = 36 and the fold meets the bottom at foot = 30.
  const long double c = 0.5L - x;
  const long double d = cx + W / 2 - 0.7L * W * c;
  const long double yf = cy + H * x; // the handle's x also sets the fold's height
  const long double foot = cx + W * x;
  TShapeContour k(*this);
  auto fold = [&] {
    k.Li(R, yf);
    k.A(d + 0.1L * W * c, yf + 0.5L * H * c, d, yf);
  };
  // Part 0 is the sheet; part 1 below is the flap closed round the curl, and part 2 is the crease
  // from the foot to the right edge.
  k.M(L, T);
  k.Li(R, T);
  fold();
  k.Li(foot, B);
  k.Li(L, B);
  k.Li(L, T);
  k.Take(FParts[0], FAngle);
  k.M(foot, B);
  fold();
  k.Li(foot, B);
  k.Take(FParts[1], FAngle);
  k.M(foot, B);
  k.Li(R, yf);
  k.Take(FParts[2], FAngle);
}

// ---------------------------------------------------------------------------

TPfeilZebraShape::TPfeilZebraShape() : TCompositeShape(PfeilZebraLayout())
{
  AddCartesianHandle(0.25f, -0.35f, 0.45f, -0.25f, -0.5f, -0.05f);
}

void TPfeilZebraShape::Recalc()
{
  const long double cx = FCenterX, cy = FCenterY, W = FWidth, H = FHeight;
  const float T = GetTop(), R = GetRight(), B = GetBottom();
  // The shaft runs between y0 and its mirror y1; the default y of -0.25 makes it half the height
  // thick.
  const long double y0 = cy + H * HT(0).YValue, y1 = cy - H * HT(0).YValue, head = cx + W * HT(0).XValue;
  TShapeContour k(*this);
  k.M(cx - 0.35L * W, y0);
  k.Li(head, y0);
  k.Li(head, T);
  k.Li(R, cy);
  k.Li(head, B);
  k.Li(head, y1);
  k.Li(cx - 0.35L * W, y1);
  k.Li(cx - 0.35L * W, y0);
  k.Take(FParts[0], FAngle);
  AddPolygon(0);
  // The stripes: the inner one, then the outer one.
  const long double stripes[2][2] = {{-0.44L, -0.38L}, {-0.5L, -0.47L}};
  for (int i = 0; i < 2; ++i) {
    // Each stripe is a closed rectangle as high as the shaft, between its two fractions of the
    // width.
    const long double x0 = cx + stripes[i][0] * W, x1 = cx + stripes[i][1] * W;
    k.M(x0, y0);
    k.Li(x1, y0);
    k.Li(x1, y1);
    k.Li(x0, y1);
    k.Li(x0, y0);
    k.Take(FParts[static_cast<size_t>(i + 1)], FAngle);
    AddPolygon(i + 1);
  }
}

// ---------------------------------------------------------------------------

TSmileyShape::TSmileyShape() : TCompositeShape(SmileyLayout())
{
  AddCartesianHandle(0.0f, 0.0f, 0.0f, 0.2f, 0.1f, 0.3f);
}

void TSmileyShape::Recalc()
{
  const long double cx = FCenterX, cy = FCenterY, W = FWidth, H = FHeight;
  const float L = GetLeft(), T = GetTop(), R = GetRight(), B = GetBottom();
  // The mouth's middle sits the handle's y, 0.1 to 0.3 heights, below the centre while its corners
  // stay at 0.2, so 0.3 bends it down and 0.1 up.
  const long double mouthY = cy + H * HT(0).YValue;
  TShapeContour k(*this);
  k.Ellipse(L, T, R, B, static_cast<float>(cx), static_cast<float>(cy));
  k.Take(FParts[0], FAngle);
  // The eyes: right, then left.
  for (int side : {1, -1}) {
    // The eye boxes span 0.1 to 0.2 widths out from the centre, with the right eye in part 1 and
    // the left in part 2.
    k.Ellipse(cx + side * 0.1L * W, cy - 0.2L * H, cx + side * 0.2L * W, cy - 0.1L * H, cx + side * 0.15L * W,
              cy - 0.15L * H, true);
    k.Take(FParts[side > 0 ? 1 : 2], FAngle);
  }
  k.M(cx + 0.25L * W, cy + 0.2L * H);
  k.A(cx + 0.17L * W, mouthY, cx, mouthY);
  k.A(cx - 0.17L * W, mouthY, cx - 0.25L * W, cy + 0.2L * H);
  k.Take(FParts[3], FAngle);
}

// ---------------------------------------------------------------------------

TZylinderShape::TZylinderShape() : TCompositeShape(ZylinderLayout())
{
  AddCartesianHandle(0.0f, 0.0f, 0.0f, -0.25f, -0.5f, 0.0f);
}

void TZylinderShape::Recalc()
{
  const long double cx = FCenterX, H = FHeight;
  const float L = GetLeft(), T = GetTop(), R = GetRight(), B = GetBottom();
  // The y value runs from -0.5 to 0: at -0.5 the top is flat, at the default -0.25 k2 is an eighth
  // of the height, and at 0 a quarter.
  const long double k2 = (0.5L * H - std::fabs(H * HT(0).YValue)) / 2; // half the top's height
  TShapeContour k(*this);
  k.Ellipse(L, T, R, T + 2 * k2, static_cast<float>(cx), T + k2);
  k.Take(FParts[0], FAngle);
  // The body is open along the top, where the ellipse of part 0 closes it.
  k.M(R, T + k2);
  k.Li(R, B - k2);
  k.A(R, B, cx, B);
  k.A(L, B, L, B - k2);
  k.Li(L, T + k2);
  k.Take(FParts[1], FAngle);
}

// ---------------------------------------------------------------------------

TRadShape::TRadShape() : TCompositeShape(RadLayout())
{
  AddCartesianHandle(-0.3f, -0.47f, -0.03f, 0.0f, 0.0f, 0.0f);
}

void TRadShape::Recalc()
{
  const float cx = static_cast<float>(FCenterX), cy = static_cast<float>(FCenterY);
  // The x value lies between -0.47 and -0.03; with the default 0.3 and a width of 100 the hole is
  // 60 wide.
  const long double r = std::fabs(HT(0).XValue);
  const float h = static_cast<float>(r * FWidth), g = static_cast<float>(r * FHeight);
  TShapeContour k(*this);
  k.Ellipse(GetLeft(), GetTop(), GetRight(), GetBottom(), cx, cy);
  k.Take(FParts[0], FAngle);
  AddPolygon(0);
  k.Ellipse(cx - h, cy - g, cx + h, cy + g, cx, cy);
  k.Take(FParts[1], FAngle);
  AddPolygon(1);
}

// ---------------------------------------------------------------------------

TWuerfelShape::TWuerfelShape() : TCompositeShape(WuerfelLayout())
{
  AddCartesianHandle(-0.5f, -0.5f, -0.5f, -0.3f, -0.47f, 0.47f);
}

void TWuerfelShape::Recalc()
{
  const long double W = FWidth, H = FHeight;
  const float L = GetLeft(), T = GetTop(), R = GetRight(), B = GetBottom();
  // With the default y of -0.3 and a height of 100 the depth is 20, unless the width is smaller.
  const long double c = std::min((HT(0).YValue + 0.5L) * H, W); // the depth
  TShapeContour k(*this);
  // Part 0 is the front and top face together; part 1 is their shared edge, part 2 the side face
  // and part 3 its inner edges.
  k.M(R, T);
  k.Li(L + c, T);
  k.Li(L, T + c);
  k.Li(L, B);
  k.Li(R - c, B);
  k.Li(R - c, T + c);
  k.Li(R, T);
  k.Take(FParts[0], FAngle);
  k.M(L, T + c);
  k.Li(R - c, T + c);
  k.Take(FParts[1], FAngle);
  k.M(R, T);
  k.Li(R - c, T + c);
  k.Li(R - c, B);
  k.Li(R, B - c);
  k.Li(R, T);
  k.Take(FParts[2], FAngle);
  k.M(R, T);
  k.Li(R - c, T + c);
  k.Li(R - c, B);
  k.Take(FParts[3], FAngle);
}

void TWuerfelShape::EnumOutline(const TOutlineSink& Sink)
{
  Update();
  // Once the depth fills the width only the side face is left to outline.
  if (FWidth > (HT(0).YValue + 0.5L) * FHeight)
    TCompositeShape::EnumOutline(Sink);
  else
    Sink(Part(2));
}

void TWuerfelShape::SetHandle(int Index, const THotTrackHandle& Handle)
{
  TCompositeShape::SetHandle(Index, Handle);
  Rebuild();
  // With a width of 50 and a height of 100, YMax becomes 0.03, allowing a depth of 53 that Recalc
  // caps at 50; a value above the new maximum is pulled down to it.
  THotTrackHandle& h = HotTrackData.Handles[0];
  if (FWidth < FHeight && FHeight != 0) {
    h.YMax = static_cast<float>(static_cast<long double>(FWidth) / FHeight - 0.47L);
    h.YValue = std::min(h.YValue, h.YMax);
  } else {
    h.YMax = 0.47f;
  }
  DoChange();
}

// ---------------------------------------------------------------------------

TRahmenShape::TRahmenShape() : TCompositeShape(RahmenLayout())
{
  AddCartesianHandle(-0.4f, -0.47f, 0.0f, -0.5f, -0.5f, -0.5f);
  AddCartesianHandle(-0.5f, -0.5f, -0.5f, -0.4f, -0.47f, 0.0f);
}

void TRahmenShape::Recalc()
{
  const float L = GetLeft(), T = GetTop(), R = GetRight(), B = GetBottom();
  // The defaults of -0.4 make the side bands a tenth of the width and the top and bottom bands a
  // tenth of the height.
  const long double a = (HT(0).XValue + 0.5L) * FWidth, b = (HT(1).YValue + 0.5L) * FHeight;
  const TFloatPoint outer[4] = {{L, T}, {R, T}, {R, B}, {L, B}};
  const TFloatPoint inner[4] = {{static_cast<float>(L + a), static_cast<float>(T + b)},
                                {static_cast<float>(R - a), static_cast<float>(T + b)},
                                {static_cast<float>(R - a), static_cast<float>(B - b)},
                                {static_cast<float>(L + a), static_cast<float>(B - b)}};
  TShapeContour k(*this);
  auto polyline = [&](std::initializer_list<TFloatPoint> Points, int Part) {
    for (const TFloatPoint& p : Points)
      k.Li(p);
    k.Take(FParts[static_cast<size_t>(Part)], FAngle);
  };
  enum { TL, TR, BR, BL };
  // Part 0 is the outer rectangle; each band and mitre line starts at an outer corner.
  polyline({outer[TR], outer[BR], outer[BL], outer[TL], outer[TR]}, 0);
  // The four bands: top, left, bottom, right.
  polyline({outer[TL], inner[TL], inner[TR], outer[TR], outer[TL]}, 1);
  polyline({outer[TL], inner[TL], inner[BL], outer[BL], outer[TL]}, 2);
  polyline({outer[BL], inner[BL], inner[BR], outer[BR], outer[BL]}, 3);
  polyline({outer[BR], inner[BR], inner[TR], outer[TR], outer[BR]}, 4);
  // The mitre lines.
  polyline({outer[TL], inner[TL]}, 5);
  polyline({outer[BL], inner[BL]}, 6);
  polyline({outer[TR], inner[TR]}, 7);
  polyline({outer[BR], inner[BR]}, 8);
  // Top and left bands as one polygon.
  polyline({outer[TR], outer[TL], outer[BL], inner[BL], inner[BR], inner[TR], outer[TR]}, 9);
}
