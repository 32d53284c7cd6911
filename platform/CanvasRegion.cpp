#include "platform/CanvasRegion.h"

#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {

namespace {

// Regions are built scan line by scan line, so a polygon reaching millions
// of pixels away (damaged or absurd geometry) would take that many lines of
// memory and time. Polygons are cut to this frame first; it lies beyond
// any page or screen, so what is drawn or hit-tested never changes.
constexpr int64_t FrameLimit = 1 << 18;

bool InsideFrame(std::span<const TPoint> Points)
{
  return std::all_of(Points.begin(), Points.end(), [](const TPoint& P) {
    return P.X >= -FrameLimit && P.X <= FrameLimit && P.Y >= -FrameLimit && P.Y <= FrameLimit;
  });
}

// Sutherland-Hodgman against one side of the frame: Axis 0 cuts x, 1 cuts y;
// Sign +1 keeps values up to the limit, -1 down to minus the limit.
QList<QPointF> ClipSide(const QList<QPointF>& In, int Axis, int Sign)
{
  QList<QPointF> out;
  const double limit = double(FrameLimit);
  auto value = [&](const QPointF& P) { return Sign * (Axis == 0 ? P.x() : P.y()); };
  for (qsizetype i = 0; i < In.size(); ++i) {
    const QPointF& a = In[i];
    const QPointF& b = In[(i + 1) % In.size()];
    const bool aIn = value(a) <= limit, bIn = value(b) <= limit;
    if (aIn)
      out << a;
    if (aIn != bIn) {
      const double t = (limit - value(a)) / (value(b) - value(a));
      out << a + (b - a) * t;
    }
  }
  return out;
}

QPolygon FramedPolygon(std::span<const TPoint> Points)
{
  QPolygon poly;
  poly.reserve(int(Points.size()));
  if (InsideFrame(Points)) {
    for (const TPoint& P : Points)
      poly << P.ToQPoint();
    return poly;
  }
  QList<QPointF> pts;
  for (const TPoint& P : Points)
    pts << QPointF(P.X, P.Y);
  for (int axis : {0, 1})
    for (int sign : {1, -1})
      pts = ClipSide(pts, axis, sign);
  for (const QPointF& P : pts)
    poly << QPoint(int(std::lround(P.x())), int(std::lround(P.y())));
  return poly;
}

// An ellipse of four curves through whole pixels: a vector page writes
// each number in a few digits, and half a pixel is far below what paper
// shows.
QPainterPath RegionEllipseOutline(int Left, int Top, int Right, int Bottom)
{
  // The curves' handles of a quarter ellipse.
  constexpr double Kappa = 0.5522847498;
  const double CX = std::round((Left + Right) / 2.0), CY = std::round((Top + Bottom) / 2.0);
  const double KX = std::round(Kappa * (Right - Left) / 2), KY = std::round(Kappa * (Bottom - Top) / 2);
  QPainterPath P;
  P.moveTo(Right, CY);
  P.cubicTo(Right, CY + KY, CX + KX, Bottom, CX, Bottom);
  P.cubicTo(CX - KX, Bottom, Left, CY + KY, Left, CY);
  P.cubicTo(Left, CY - KY, CX - KX, Top, CX, Top);
  P.cubicTo(CX + KX, Top, Right, CY - KY, Right, CY);
  P.closeSubpath();
  return P;
}

} // namespace

void Region::SetOutlines(QList<QPainterPath> Paths)
{
  FOutlines.clear();
  // An empty region clips everything: its pixels say so.
  if (R.isEmpty() || Paths.isEmpty() || Paths.size() > MaxOutlines)
    return;
  // A rectangle is written as five points.
  qint64 Points = 0;
  for (const QPainterPath& P : Paths)
    Points += P.elementCount();
  if (Points > 5 * qint64(R.rectCount()))
    return;
  FOutlines = std::move(Paths);
}

Region Region::CreateRectRgn(int Left, int Top, int Right, int Bottom)
{
  QRect Rc = QRect(QPoint(Left, Top), QPoint(Right - 1, Bottom - 1)).normalized();
  Region Result{QRegion(Rc)};
  QPainterPath P;
  P.addRect(QRectF(Rc.x(), Rc.y(), Rc.width(), Rc.height()));
  Result.SetOutlines({P});
  return Result;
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
  // The same ellipse: a pixel is inside where its centre is.
  Region Made{Result};
  Made.SetOutlines({RegionEllipseOutline(Left, Top, Right, Bottom)});
  return Made;
}

Region Region::CreateRoundRectRgn(int Left, int Top, int Right, int Bottom, int W, int H)
{
  QPainterPath Path;
  QRectF Rc = QRectF(QPointF(Left, Top), QPointF(Right, Bottom)).normalized();
  Path.addRoundedRect(Rc, W / 2.0, H / 2.0);
  QRegion Result;
  for (const QPolygonF& Poly : Path.toFillPolygons())
    Result += QRegion(Poly.toPolygon(), Qt::WindingFill);
  Region Made{Result};
  Made.SetOutlines({Path});
  return Made;
}

Region Region::CreatePolygonRgn(std::span<const TPoint> Points, int FillMode)
{
  const QPolygon Poly = FramedPolygon(Points);
  const Qt::FillRule Rule = FillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
  Region Made{QRegion(Poly, Rule)};
  QPainterPath Path;
  Path.setFillRule(Rule);
  Path.addPolygon(QPolygonF(Poly));
  Path.closeSubpath();
  Made.SetOutlines({Path});
  return Made;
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
    QPolygonF Poly(FramedPolygon(Points.subspan(Index, size_t(Count))));
    if (!Poly.isEmpty()) {
      Poly << Poly.first();
      Path.addPolygon(Poly);
    }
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
  Region Made{Result};
  Made.SetOutlines({Path});
  return Made;
}

bool Region::PolygonContains(std::span<const TPoint> Points, std::span<const int> Counts, int FillMode, int X,
                             int Y)
{
  // A pixel lies in a polygon region when its point is inside with spans
  // closed on the left and open on the right, and edges covering the scan
  // lines from their upper end up to, not including, their lower end.
  int crossings = 0, winding = 0;
  size_t first = 0;
  for (int count : Counts) {
    if (count <= 0 || first + size_t(count) > Points.size())
      break;
    for (int i = 0; i < count; ++i) {
      const TPoint& a = Points[first + size_t(i)];
      const TPoint& b = Points[first + size_t((i + 1) % count)];
      if (a.Y == b.Y || Y < std::min(a.Y, b.Y) || Y >= std::max(a.Y, b.Y))
        continue;
      const int64_t ya = a.Y, yb = b.Y, xa = a.X, xb = b.X;
      const __int128 side = __int128(X - xa) * (yb - ya) - __int128(Y - ya) * (xb - xa);
      if (yb > ya ? side >= 0 : side <= 0) {
        ++crossings;
        winding += yb > ya ? 1 : -1;
      }
    }
    first += size_t(count);
  }
  return FillMode == WINDING ? winding != 0 : (crossings & 1) != 0;
}

int Region::Combine(const Region& A, const Region& B, int Mode)
{
  // A or B may be this region.
  QList<QPainterPath> Paths;
  if (Mode == RGN_AND && !A.FOutlines.isEmpty() && !B.FOutlines.isEmpty())
    Paths = A.FOutlines + B.FOutlines;
  else if (Mode == RGN_COPY)
    Paths = A.FOutlines;
  switch (Mode) {
  case RGN_AND: R = A.R & B.R; break;
  case RGN_OR: R = A.R | B.R; break;
  case RGN_XOR: R = A.R ^ B.R; break;
  case RGN_DIFF: R = A.R - B.R; break;
  case RGN_COPY: R = A.R; break;
  default: return ERROR_REGION;
  }
  SetOutlines(std::move(Paths));
  return Kind();
}

qsizetype Region::SharedOutlines(const Region& From, const Region& To)
{
  const QList<QPainterPath>& F = From.FOutlines;
  const QList<QPainterPath>& T = To.FOutlines;
  if (F.isEmpty() || F.size() >= T.size() || !std::equal(F.begin(), F.end(), T.begin()))
    return 0;
  return F.size();
}

void Region::CutTo(const QRect& Box)
{
  R &= Box;
  if (R.isEmpty())
    FOutlines.clear();
}

void Region::Offset(int DX, int DY)
{
  R.translate(DX, DY);
  for (QPainterPath& P : FOutlines)
    P.translate(DX, DY);
}

int Region::Kind() const
{
  if (R.isEmpty())
    return NULLREGION;
  return R.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace platform
