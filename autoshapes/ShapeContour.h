#pragma once

#include "autoshapes/AbstractAutoShape.h"
#include "core/FloatKontur.h"

#include <functional>
#include <vector>

// The outline commands of the shape catalogue on a float contour laid on the
// shape's box (centre, and width/height as polar radii, so that a polar factor
// of 0.5 lies on the inscribed ellipse).
class TShapeContour
{
public:
  explicit TShapeContour(const TAbstractAutoShape& Shape)
    : K(static_cast<float>(Shape.CenterX()), static_cast<float>(Shape.CenterY()),
        static_cast<float>(Shape.Width()), static_cast<float>(Shape.Height()))
  {
    K.Flatness = Shape.Flatness();
  }

  void M(float X, float Y) { K.MoveTo(X, Y); }
  void M(const TFloatPoint& P) { K.MoveTo(P.X, P.Y); }
  void Li(float X, float Y) { K.LineTo(X, Y); }
  void Li(const TFloatPoint& P) { K.LineTo(P.X, P.Y); }
  // Quarter-ellipse corner from the last point to (X, Y).
  void A(float CornerX, float CornerY, float X, float Y) { K.ArcTo(CornerX, CornerY, X, Y); }
  // Appends the polar point and returns it.
  TFloatPoint P(float Factor, float Angle)
  {
    TFloatPoint p;
    K.AddPolarPoint(p, Factor, Angle);
    return p;
  }
  TFloatPoint Polar(float Factor, float Angle) const { return K.PolarPoint(Factor, Angle); }
  // Arc of the ellipse inscribed in the box, the start point not appended.
  void Arc(float X1, float Y1, float X2, float Y2, float A0, float A1)
  {
    K.AddEllipseArc(X1, Y1, X2, Y2, A0, A1);
  }
  // Arc of the inscribed ellipse whose end angle is first raised by whole
  // turns until it is not below the start.
  void ArcTurning(float X1, float Y1, float X2, float Y2, float A0, float A1)
  {
    K.AddArc(X1, Y1, X2, Y2, A0, A1);
  }
  // Cubic Bezier from the last point.
  void Bz(float X1, float Y1, float X2, float Y2, float X3, float Y3) { K.BezierTo(X1, Y1, X2, Y2, X3, Y3); }
  void Curve(const std::function<TFloatPoint(float)>& F, float T0, float T1)
  {
    K.AddCurve(
      [&F](TCurvePoint& P) {
        const TFloatPoint p = F(P.T);
        P.X = p.X;
        P.Y = p.Y;
      },
      T0, T1);
  }
  // Appends the mirror images (about the vertical centre line) of the points
  // from the last but one back to the first.
  void Mirror()
  {
    for (int i = K.Count - 2; i >= 0; --i) {
      const TFloatPoint m = K.MirrorX(K.Points[static_cast<size_t>(i)]);
      K.LineTo(m.X, m.Y);
    }
  }
  // The ellipse in the box (its middle given as computed by the caller),
  // walked clockwise in four quarter arcs from its left point, or from its
  // top point.
  void Ellipse(float Left, float Top, float Right, float Bottom, float mx, float my, bool FromTop = false)
  {
    if (FromTop) {
      M(mx, Top);
      A(Right, Top, Right, my);
      A(Right, Bottom, mx, Bottom);
      A(Left, Bottom, Left, my);
      A(Left, Top, mx, Top);
    } else {
      M(Left, my);
      A(Left, Top, mx, Top);
      A(Right, Top, Right, my);
      A(Right, Bottom, mx, Bottom);
      A(Left, Bottom, Left, my);
    }
  }
  // Appends, for every point so far in order, its reflection through the
  // centre.
  void AppendPointReflection()
  {
    const int n = K.Count;
    for (int i = 0; i < n; ++i) {
      const TFloatPoint m = K.MirrorXY(K.Points[static_cast<size_t>(i)]);
      K.LineTo(m.X, m.Y);
    }
  }
  // The unturned points so far.
  std::vector<TFloatPoint> Floats() const
  {
    return std::vector<TFloatPoint>(K.Points.begin(), K.Points.begin() + K.Count);
  }
  TFloatPoint Last() const { return K.Points[K.Count - 1]; }
  int Count() const { return K.Count; }
  void Clear() { K.Clear(); }
  // Turns the points about the centre, rounds them into Points (sized to
  // the contour first) and clears the contour for the next array.
  void Take(TPointArray& Points, float Angle)
  {
    Points.resize(static_cast<size_t>(K.Count));
    K.GetRotatedPoints(Points, Angle);
    K.Clear();
  }

private:
  TFloatKontur K;
};
