#include "platform/CanvasRegion.h"

#include <QPainterPath>
#include <QPolygon>

#include <cmath>

namespace platform {

Region Region::CreateRectRgn(int Left, int Top, int Right, int Bottom)
{
  QRect Rc = QRect(QPoint(Left, Top), QPoint(Right - 1, Bottom - 1)).normalized();
  return Region(QRegion(Rc));
}

Region Region::CreateEllipticRgn(int Left, int Top, int Right, int Bottom)
{
  // Row by row, the pixels whose centres lie inside the ellipse: symmetric,
  // unlike QRegion's own ellipse, which drops a row at the top.
  if (Right < Left)
    std::swap(Left, Right);
  if (Bottom < Top)
    std::swap(Top, Bottom);
  const double CX = (Left + Right) / 2.0, CY = (Top + Bottom) / 2.0;
  const double RX = (Right - Left) / 2.0, RY = (Bottom - Top) / 2.0;
  QRegion Result;
  if (RX <= 0 || RY <= 0)
    return Region(Result);
  for (int Y = Top; Y < Bottom; ++Y) {
    const double DY = (Y + 0.5 - CY) / RY;
    const double Q = 1.0 - DY * DY;
    if (Q < 0)
      continue;
    const double Half = RX * std::sqrt(Q);
    // pixel X is inside when |X + 0.5 - CX| <= Half
    const int X0 = int(std::ceil(CX - Half - 0.5));
    const int X1 = int(std::floor(CX + Half - 0.5));
    if (X1 >= X0)
      Result += QRect(X0, Y, X1 - X0 + 1, 1);
  }
  return Region(Result);
}

Region Region::CreateRoundRectRgn(int Left, int Top, int Right, int Bottom, int W, int H)
{
  QPainterPath Path;
  QRectF Rc = QRectF(QPointF(Left, Top), QPointF(Right, Bottom)).normalized();
  Path.addRoundedRect(Rc, W / 2.0, H / 2.0);
  QRegion Result;
  for (const QPolygonF& Poly : Path.toFillPolygons())
    Result += QRegion(Poly.toPolygon(), Qt::WindingFill);
  return Region(Result);
}

Region Region::CreatePolygonRgn(std::span<const TPoint> Points, int FillMode)
{
  QPolygon Poly;
  Poly.reserve(int(Points.size()));
  for (const TPoint& P : Points)
    Poly << P.ToQPoint();
  return Region(QRegion(Poly, FillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

Region Region::CreatePolyPolygonRgn(std::span<const TPoint> Points, std::span<const int> Counts, int FillMode)
{
  // Built as one path, so that the fill rule applies across the polygons.
  QPainterPath Path;
  Path.setFillRule(FillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  size_t Index = 0;
  for (int Count : Counts) {
    if (Count <= 0 || Index + size_t(Count) > Points.size())
      break;
    QPolygonF Poly;
    for (int i = 0; i < Count; ++i)
      Poly << QPointF(Points[Index + i].X, Points[Index + i].Y);
    Poly << Poly.first();
    Path.addPolygon(Poly);
    Index += size_t(Count);
  }
  QRegion Result;
  if (FillMode == WINDING) {
    for (const QPolygonF& Poly : Path.toFillPolygons())
      Result += QRegion(Poly.toPolygon(), Qt::WindingFill);
  } else {
    for (const QPolygonF& Poly : Path.toSubpathPolygons())
      Result ^= QRegion(Poly.toPolygon(), Qt::OddEvenFill);
  }
  return Region(Result);
}

int Region::Combine(const Region& A, const Region& B, int Mode)
{
  switch (Mode) {
  case RGN_AND: R = A.R & B.R; break;
  case RGN_OR: R = A.R | B.R; break;
  case RGN_XOR: R = A.R ^ B.R; break;
  case RGN_DIFF: R = A.R - B.R; break;
  case RGN_COPY: R = A.R; break;
  default: return ERROR_REGION;
  }
  return Kind();
}

int Region::Kind() const
{
  if (R.isEmpty())
    return NULLREGION;
  return R.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace platform
