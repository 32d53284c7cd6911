/*
 * Implements a drawing surface that works like a Windows device context, with pen, brush, font,
 * pen position, paths, a stack of saved states, clip regions and mapping modes, on top of Paint
 * hooks that draw nothing at this level and are left to a back end. Each public drawing call logs
 * itself, then adds its shape to the open path, if there is one, or meters the bytes a printed
 * vector page would take and hands the shape to its hook after BeforeDraw. Metering remembers the
 * last fill and line written, so repeated colours cost nothing, and charges clip and mapping
 * changes with the next drawing. Paths need BeginPath, drawing, EndPath and then one of the fill,
 * stroke, region or clip calls, which use the path up. SaveDC and RestoreDC copy the whole state,
 * clip and mapping included.
 */
#include "platform/Canvas.h"

#include "platform/PrintedPage.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Copies the points one to one; no closing point is added, so a polygon of N points stays N points
// long.
QPolygon ToPolygon(std::span<const TPoint> Points)
{
  QPolygon P;
  P.reserve(int(Points.size()));
  for (const TPoint& Pt : Points)
    P << QPoint(Pt.X, Pt.Y);
  return P;
}

// Whether a polygon is an upright box: a vector page writes it as one
// rectangle when it has no outline.
bool MeterUpright(const QPolygon& P)
{
  // A polygon closed by repeating its first point counts as four corners, e.g. (0,0) (10,0) (10,5)
  // (0,5) (0,0).
  qsizetype N = P.size();
  if (N == 5 && P[4] == P[0])
    N = 4;
  if (N != 4)
    return false;
  // Every edge, including the closing edge from the fourth corner back to the first, must keep x
  // or y; one slanted edge makes it no box.
  for (qsizetype i = 0; i < 4; ++i) {
    const QPoint A = P[i], B = P[(i + 1) % 4];
    if (A.x() != B.x() && A.y() != B.y())
      return false;
  }
  return true;
}

// Orders the corners, so a rectangle given right to left or bottom to top still works; right and
// bottom are excluded, so (0, 0, 10, 5) gives 10 by 5 pixels covering 0..9 and 0..4.
QRect ExclusiveRect(int Left, int Top, int Right, int Bottom)
{
  if (Right < Left)
    std::swap(Left, Right);
  if (Bottom < Top)
    std::swap(Top, Bottom);
  return QRect(Left, Top, Right - Left, Bottom - Top);
}

} // namespace

Canvas::Canvas() = default;
Canvas::~Canvas() = default;

// Logging does nothing at this level; every public call still passes its name and arguments.
void Canvas::Log(const char*, std::initializer_list<int>, const QString&) {}

// --- the printed page's meter

void Canvas::ReservePageBytes(qint64 Bytes) { ReservePrintedBytes(Bytes); }

// Pending clip and mapping bytes are taken once and cleared, so each state change is charged only
// with the first drawing after it.
void Canvas::Meter(qint64 Bytes, bool Stroke, bool Fill)
{
  if (!FPrintedPage)
    return;
  // A new clip or mapping is written with the next drawing, also one of a
  // drawing reserved before.
  qint64 Due = std::exchange(FPageState, 0);
  qint64 Own = Bytes;
  // The cost of writing one colour to the page.
  auto ColourOf = [](TColor C) { return PageBytes::ColourOf(GetRValue(C), GetGValue(C), GetBValue(C)); };
  if (Fill && FBrush.Style != BrushStyle::Clear) {
    // A fill counts as new when its colour or its brush style differs from the fill written last,
    // so two rectangles with the same brush pay for the colour once.
    const std::pair<TColor, int> F{FBrush.Color, int(FBrush.Style)};
    if (FPageFill != F)
      Own += ColourOf(FBrush.Color);
    FPageFill = F;
  } else {
    // A drawing without fill forgets the last fill, so the next filled shape pays for its colour
    // again.
    FPageFill.reset();
  }
  if (Stroke && FPen.Style != PenStyle::Clear) {
    // Any difference from the last pen written charges its colour and line style again.
    if (FPageLine != FPen)
      Own += ColourOf(FPen.Color) + PageBytes::LineStyle;
    FPageLine = FPen;
  } else {
    FPageLine.reset();
  }
  // While FPrepaid is nonzero only the pending state bytes are reserved, not the shape's own.
  if (FPrepaid == 0)
    Due += Own;
  if (Due > 0)
    ReservePageBytes(Due);
}

// Costs one or more polygons drawn with the current pen and brush, with the fill and stroke taken
// from their styles.
void Canvas::MeterPolygons(const std::vector<QPolygon>& Polygons)
{
  if (!FPrintedPage)
    return;
  const bool Fill = FBrush.Style != BrushStyle::Clear, Stroke = FPen.Style != PenStyle::Clear;
  // A single box with no outline is written as a plain rectangle instead of a path.
  if (Polygons.size() == 1 && !Stroke && MeterUpright(Polygons.front())) {
    Meter(PageBytes::Rectangle, false, true);
    return;
  }
  // Each polygon is closed by a line back to its start.
  qint64 Points = 0;
  for (const QPolygon& P : Polygons)
    Points += qint64(P.size()) + 1;
  // Three polygons of four points give 15 points: a fill costs one Path plus 15 Points, an outline
  // three Paths plus 15 Points.
  if (Polygons.size() == 1) {
    Meter(PageBytes::Path + PageBytes::Point * Points, Stroke, Fill);
    return;
  }
  // Filled as one path, outlined one by one.
  qint64 Bytes = 0;
  if (Fill)
    Bytes += PageBytes::Path + PageBytes::Point * Points;
  if (Stroke)
    Bytes += PageBytes::Path * qint64(Polygons.size()) + PageBytes::Point * Points;
  Meter(Bytes, Stroke, Fill);
}

// The path's elements are written once for the fill and once more for the stroke, so a path both
// filled and stroked costs twice.
void Canvas::MeterPath(const QPainterPath& Path, bool Fill, bool Stroke)
{
  if (!FPrintedPage)
    return;
  Fill = Fill && FBrush.Style != BrushStyle::Clear;
  Stroke = Stroke && FPen.Style != PenStyle::Clear;
  const qint64 Once = PageBytes::Path + PageBytes::Point * qint64(Path.elementCount());
  Meter(Once * ((Fill ? 1 : 0) + (Stroke ? 1 : 0)), Stroke, Fill);
}

// The region is in device coordinates and is charged by its rectangle count.
void Canvas::MeterRegion(const QRegion& DeviceRegion)
{
  if (!FPrintedPage)
    return;
  // Its rectangles filled together, drawn unmapped.
  Meter(PageBytes::Path + PageBytes::RegionRect * qint64(DeviceRegion.rectCount()), false, true);
}

// Costs a text run: its glyphs, its underline and strike-out lines, its backgrounds and any state
// of its own.
void Canvas::MeterText(const TextRun& Run)
{
  if (!FPrintedPage)
    return;
  qint64 Glyphs = 0;
  // A low surrogate is the second half of a pair, so a pair counts as one glyph.
  for (const QChar C : Run.Text)
    Glyphs += C.isLowSurrogate() ? 0 : 1;
  qint64 Bytes = Run.Text.isEmpty() ? 0 : PageBytes::TextRun + PageBytes::Glyph * Glyphs;
  const FontData& F = FFont.Data();
  const int Lines = ((F.Style & fsUnderline) ? 1 : 0) + ((F.Style & fsStrikeOut) ? 1 : 0);
  // Underline and strike-out are each a filled rectangle, as are the opaque background and the
  // opaque box; e.g. "ab" underlined on an opaque background costs TextRun, 2 Glyphs and 2
  // FilledRects.
  Bytes += PageBytes::FilledRect * (Lines + (Run.Opaque ? 1 : 0) + (Run.OpaqueRect ? 1 : 0));
  // A turned, stretched or clipped run draws in a state of its own, which
  // the writer sets, and sets back, around it.
  const bool OwnState = Run.Angle != 0 || Run.Clip || F.Width != 0;
  if (OwnState)
    Bytes += 2 * PageBytes::Mapping + (Run.Clip ? PageBytes::Clip + PageBytes::ClipRect : 0);
  // The run sets its own colour, as the line's.
  const auto Fill = FPageFill;
  // Metering with neither fill nor stroke forgets both the last fill and the last line.
  Meter(Bytes, false, false);
  // After a plain run the last fill stays valid and only the line colour is forgotten; after a run
  // in its own state both are forgotten.
  if (!OwnState)
    FPageFill = Fill;
}

// A picture keeps both remembered colours, so shapes after it do not pay for them again.
void Canvas::MeterPicture()
{
  if (!FPrintedPage)
    return;
  // Placed in a state of its own: the colours stay as they were.
  const auto Fill = FPageFill;
  const auto Line = FPageLine;
  Meter(PageBytes::Picture, false, false);
  FPageFill = Fill;
  FPageLine = Line;
}

void Canvas::LogPoints(const char*, std::span<const TPoint>, std::span<const int>) {}

// The Paint hooks below draw nothing here; the public calls do the checks, logging, metering and
// path work before reaching them.
void Canvas::PaintPolyline(const QPolygon&) {}
void Canvas::PaintPolygons(const std::vector<QPolygon>&, int) {}
void Canvas::PaintPath(const QPainterPath&, bool, bool) {}
void Canvas::PaintRectangle(const QRect&) {}
void Canvas::PaintEllipse(const QRect&) {}
void Canvas::PaintRoundRect(const QRect&, int, int) {}
void Canvas::PaintFillRect(const QRect&) {}
void Canvas::PaintRegion(const QRegion&) {}
void Canvas::PaintPixel(int, int, TColor) {}
TColor Canvas::ReadPixel(int, int) { return clNone; }
void Canvas::PaintImage(const QRect&, const QImage&) {}
// The picture is turned into a transparent image of its bounds and passed to PaintImage.
void Canvas::PaintImageTransformed(const QTransform& ImageToLogical, const QImage& Image)
{
  // Back ends without turned pictures get the parallelogram drawn into a
  // picture of its bounds, transparent around it.
  const QRect Box = ImageToLogical.mapRect(QRectF(Image.rect())).toAlignedRect();
  // Bounds over 1 << 24 pixels, e.g. more than 4096 by 4096, are skipped, as is an empty box.
  if (Box.isEmpty() || qint64(Box.width()) * Box.height() > qint64(1) << 24)
    return;
  QImage Out(Box.size(), QImage::Format_ARGB32_Premultiplied);
  if (Out.isNull())
    return;
  Out.fill(Qt::transparent);
  QPainter P(&Out);
  // The shift puts the box's top left corner at the image's origin, so the turned picture lands
  // inside Out.
  P.setTransform(ImageToLogical * QTransform::fromTranslate(-Box.x(), -Box.y()));
  P.drawImage(QPointF(0, 0), Image);
  P.end();
  PaintImage(Box, Out);
}
// At this level the raster operation is dropped and the image is copied as it is.
void Canvas::PaintBits(const QRect& Dest, const QImage& Image, uint32_t) { PaintImage(Dest, Image); }
void Canvas::PaintFloodFill(QPoint, TColor, int) {}
void Canvas::PaintInvert(const QRegion&) {}
void Canvas::PaintText(const TextRun&) {}
void Canvas::ClipChanged(const Region*) {}
void Canvas::MappingChanged(const QTransform&) {}
// The device size comes from the device capabilities HORZRES and VERTRES.
QSize Canvas::DeviceSize() const { return QSize(GetDeviceCaps(HORZRES), GetDeviceCaps(VERTRES)); }

// --- lines and shapes

void Canvas::MoveTo(int X, int Y)
{
  Log("MoveTo", {X, Y});
  FPenPos = {X, Y};
  // Inside an open path MoveTo starts a new figure; otherwise only the pen position moves.
  if (FPathOpen)
    FPath.moveTo(X, Y);
}

// Draws from the pen position to (X, Y) and leaves the pen there, also inside a path.
void Canvas::LineTo(int X, int Y)
{
  Log("LineTo", {X, Y});
  QPolygon P;
  P << FPenPos.ToQPoint() << QPoint(X, Y);
  FPenPos = {X, Y};
  if (FPathOpen) {
    AddPolylineToPath(P, true);
    return;
  }
  // Metered as a stroke-only path of two points.
  Meter(PageBytes::Path + PageBytes::Point * 2, true, false);
  BeforeDraw();
  PaintPolyline(P);
}

// With Continue the points join the current figure only when its current point equals their first
// point; otherwise a new figure starts there.
void Canvas::AddPolylineToPath(const QPolygon& Points, bool Continue)
{
  if (Points.isEmpty())
    return;
  if (!Continue || FPath.elementCount() == 0 || FPath.currentPosition() != QPointF(Points.first()))
    FPath.moveTo(Points.first());
  for (int i = 1; i < Points.size(); ++i)
    FPath.lineTo(Points[i]);
}

// Draws through the given points without using or moving the pen position; fewer than two points
// draw nothing.
void Canvas::Polyline(std::span<const TPoint> Points)
{
  LogPoints("Polyline", Points);
  if (Points.size() < 2)
    return;
  const QPolygon P = ToPolygon(Points);
  if (FPathOpen) {
    AddPolylineToPath(P, false);
    return;
  }
  Meter(PageBytes::Path + PageBytes::Point * P.size(), true, false);
  BeforeDraw();
  PaintPolyline(P);
}

// The pen position is put in front, so three points draw a line of four points, and the pen ends
// on the last given point.
void Canvas::PolylineTo(std::span<const TPoint> Points)
{
  LogPoints("PolylineTo", Points);
  if (Points.empty())
    return;
  QPolygon P = ToPolygon(Points);
  P.prepend(FPenPos.ToQPoint());
  FPenPos = Points.back();
  if (FPathOpen) {
    AddPolylineToPath(P, true);
    return;
  }
  Meter(PageBytes::Path + PageBytes::Point * P.size(), true, false);
  BeforeDraw();
  PaintPolyline(P);
}

// Closes the shape back to its first point; fewer than two points draw nothing.
void Canvas::Polygon(std::span<const TPoint> Points)
{
  LogPoints("Polygon", Points);
  if (Points.size() < 2)
    return;
  const QPolygon P = ToPolygon(Points);
  if (FPathOpen) {
    // In a path the polygon is its own closed figure.
    FPath.addPolygon(P);
    FPath.closeSubpath();
    return;
  }
  MeterPolygons({P});
  BeforeDraw();
  PaintPolygons({P}, FPolyFillMode);
}

// Each count takes that many points in order; e.g. counts {3, 1, 4} over 8 points give polygons of
// 3 and 4 points, the single point being skipped but still used up.
void Canvas::PolyPolygon(std::span<const TPoint> Points, std::span<const int> Counts)
{
  LogPoints("PolyPolygon", Points, Counts);
  std::vector<QPolygon> Polys;
  size_t Index = 0;
  for (int Count : Counts) {
    // A negative count or one running past the points stops the loop; the polygons before it are
    // drawn.
    if (Count < 0 || Index + size_t(Count) > Points.size())
      break; // counts beyond the points: draw what is complete
    if (Count >= 2)
      Polys.push_back(ToPolygon(Points.subspan(Index, size_t(Count))));
    Index += size_t(Count);
  }
  if (Polys.empty())
    return;
  if (FPathOpen) {
    for (const QPolygon& P : Polys) {
      FPath.addPolygon(P);
      FPath.closeSubpath();
    }
    return;
  }
  MeterPolygons(Polys);
  BeforeDraw();
  PaintPolygons(Polys, FPolyFillMode);
}

// Needs a start point and three points per curve; e.g. 6 points give one curve and the last two
// are ignored.
void Canvas::PolyBezier(std::span<const TPoint> Points)
{
  LogPoints("PolyBezier", Points);
  if (Points.size() < 4)
    return;
  QPainterPath Path;
  Path.moveTo(Points[0].X, Points[0].Y);
  for (size_t i = 1; i + 2 < Points.size(); i += 3)
    Path.cubicTo(Points[i].X, Points[i].Y, Points[i + 1].X, Points[i + 1].Y, Points[i + 2].X,
                 Points[i + 2].Y);
  if (FPathOpen) {
    // A new figure, as in a device context's path; connectPath would join
    // it to the previous figure with a line.
    FPath.addPath(Path);
    return;
  }
  MeterPath(Path, false, true);
  BeforeDraw();
  PaintPath(Path, false, true);
}

// Starts at the pen position and takes three points per curve; fewer than three draw nothing.
void Canvas::PolyBezierTo(std::span<const TPoint> Points)
{
  LogPoints("PolyBezierTo", Points);
  if (Points.size() < 3)
    return;
  QPainterPath Path;
  Path.moveTo(FPenPos.X, FPenPos.Y);
  size_t i = 0;
  for (; i + 2 < Points.size(); i += 3)
    Path.cubicTo(Points[i].X, Points[i].Y, Points[i + 1].X, Points[i + 1].Y, Points[i + 2].X,
                 Points[i + 2].Y);
  // After the loop i is the number of points used, so with 5 points i is 3 and the pen moves to
  // Points[2]; the two left over are ignored.
  FPenPos = Points[i - 1];
  if (FPathOpen) {
    // Continues the figure at the pen position (connectPath would drop a
    // preceding MoveTo and join the previous figure instead).
    if (FPath.elementCount() == 0 || FPath.currentPosition() != Path.elementAt(0))
      FPath.moveTo(Path.elementAt(0).x, Path.elementAt(0).y);
    // The first element of Path is the moveTo and every curve adds three elements, so k steps over
    // the curves only.
    for (int k = 1; k + 2 < Path.elementCount(); k += 3)
      FPath.cubicTo(Path.elementAt(k), Path.elementAt(k + 1), Path.elementAt(k + 2));
    return;
  }
  MeterPath(Path, false, true);
  BeforeDraw();
  PaintPath(Path, false, true);
}

void Canvas::Rectangle(int Left, int Top, int Right, int Bottom)
{
  Log("Rectangle", {Left, Top, Right, Bottom});
  const QRect R = ExclusiveRect(Left, Top, Right, Bottom);
  if (FPathOpen) {
    // The outline runs through the last pixel inside, so its width is one less than the exclusive
    // rectangle's.
    FPath.addRect(QRectF(R.left(), R.top(), R.width() - 1, R.height() - 1));
    return;
  }
  // An empty rectangle draws nothing outside a path.
  if (R.isEmpty())
    return;
  // Metered as both stroked and filled; Meter drops either one whose pen or brush is clear.
  Meter(PageBytes::Rectangle, true, true);
  BeforeDraw();
  PaintRectangle(R);
}

void Canvas::Ellipse(int Left, int Top, int Right, int Bottom)
{
  Log("Ellipse", {Left, Top, Right, Bottom});
  const QRect R = ExclusiveRect(Left, Top, Right, Bottom);
  if (FPathOpen) {
    FPath.addEllipse(QRectF(R.left(), R.top(), R.width() - 1, R.height() - 1));
    return;
  }
  if (R.isEmpty())
    return;
  Meter(PageBytes::Ellipse, true, true);
  BeforeDraw();
  PaintEllipse(R);
}

void Canvas::RoundRect(int Left, int Top, int Right, int Bottom, int EllipseWidth, int EllipseHeight)
{
  Log("RoundRect", {Left, Top, Right, Bottom, EllipseWidth, EllipseHeight});
  const QRect R = ExclusiveRect(Left, Top, Right, Bottom);
  if (FPathOpen) {
    // Rounded corners are given as ellipse sizes; the path takes radii, so both are halved.
    FPath.addRoundedRect(QRectF(R.left(), R.top(), R.width() - 1, R.height() - 1), EllipseWidth / 2.0,
                         EllipseHeight / 2.0);
    return;
  }
  if (R.isEmpty())
    return;
  Meter(PageBytes::RoundRect, true, true);
  BeforeDraw();
  PaintRoundRect(R, std::abs(EllipseWidth), std::abs(EllipseHeight));
}

// A clear brush or empty rectangle fills nothing; the pen is not used.
void Canvas::FillRect(const TRect& R)
{
  Log("FillRect", {R.Left, R.Top, R.Right, R.Bottom});
  const QRect Q = ExclusiveRect(R.Left, R.Top, R.Right, R.Bottom);
  if (Q.isEmpty() || FBrush.Style == BrushStyle::Clear)
    return;
  // Filled with a colour of its own; the shapes after it set theirs again.
  Meter(PageBytes::FilledRect, false, false);
  BeforeDraw();
  PaintFillRect(Q);
}

void Canvas::FillRgn(const Region& R)
{
  const TRect B = R.Box();
  Log("FillRgn", {B.Left, B.Top, B.Right, B.Bottom});
  if (R.IsEmpty() || FBrush.Style == BrushStyle::Clear)
    return;
  MeterRegion(R.ToQRegion());
  BeforeDraw();
  PaintRegion(R.ToQRegion());
}

// Metered as a filled rectangle and drawn without BeforeDraw; the pen and brush are not used.
void Canvas::SetPixel(int X, int Y, TColor Color)
{
  Log("SetPixel", {X, Y, int(Color)});
  Meter(PageBytes::FilledRect, false, false);
  PaintPixel(X, Y, Color);
}

TColor Canvas::GetPixel(int X, int Y) { return ReadPixel(X, Y); }

void Canvas::StretchDraw(const TRect& Dest, const QImage& Image)
{
  Log("StretchDraw", {Dest.Left, Dest.Top, Dest.Right, Dest.Bottom, Image.width(), Image.height()});
  // A zero width or height draws nothing; a reversed rectangle is passed on with a negative size.
  if (Image.isNull() || Dest.Left == Dest.Right || Dest.Top == Dest.Bottom)
    return;
  MeterPicture();
  BeforeDraw();
  PaintImage(QRect(Dest.Left, Dest.Top, Dest.Right - Dest.Left, Dest.Bottom - Dest.Top), Image);
}

// Draws the image into the parallelogram given by three corners; the fourth follows from them.
void Canvas::PlgBlt(const TPoint& TopLeft, const TPoint& TopRight, const TPoint& BottomLeft, const QImage& Image)
{
  Log("PlgBlt", {TopLeft.X, TopLeft.Y, TopRight.X, TopRight.Y, BottomLeft.X, BottomLeft.Y, Image.width(),
                 Image.height()});
  if (Image.isNull())
    return;
  // The image's x axis runs to TopRight, its y axis to BottomLeft.
  const double W = Image.width(), H = Image.height();
  // E.g. a 100 by 50 image with TopLeft (0,0), TopRight (200,0) and BottomLeft (0,100) scales each
  // axis by 2.
  const QTransform ImageToLogical((TopRight.X - TopLeft.X) / W, (TopRight.Y - TopLeft.Y) / W,
                                  (BottomLeft.X - TopLeft.X) / H, (BottomLeft.Y - TopLeft.Y) / H, TopLeft.X,
                                  TopLeft.Y);
  // Corners on one line give a transform that cannot be inverted, and nothing is drawn.
  if (!ImageToLogical.isInvertible())
    return;
  MeterPicture();
  BeforeDraw();
  PaintImageTransformed(ImageToLogical, Image);
}

void Canvas::Draw(int X, int Y, const QImage& Image)
{
  // Draws the image at its own size with its top left corner at (X, Y).
  StretchDraw(TRect(X, Y, X + Image.width(), Y + Image.height()), Image);
}

void Canvas::StretchBlt(const TRect& Dest, const QImage& Image, const QRect& Src, uint32_t Rop)
{
  Log("StretchBlt",
      {Dest.Left, Dest.Top, Dest.Right, Dest.Bottom, Src.x(), Src.y(), Src.width(), Src.height(), int(Rop)});
  if (Image.isNull() || Dest.Left == Dest.Right || Dest.Top == Dest.Bottom)
    return;
  // A source rectangle given upside down or beyond the bitmap keeps the part
  // that lies on it, stretched as the whole would be.
  QRect S = Src.normalized();
  const QRect Part = S & Image.rect();
  if (Part.isEmpty() || S.width() <= 0 || S.height() <= 0)
    return;
  // The scale is from the whole source rectangle, not just the part on the bitmap.
  const double FX = double(Dest.Right - Dest.Left) / S.width();
  const double FY = double(Dest.Bottom - Dest.Top) / S.height();
  // E.g. a source of 200 by 100 on a 100 by 100 bitmap into a destination 400 wide: FX is 2, Part
  // is 100 by 100, and D fills only the left 200 pixels.
  const QRect D(int(std::lround(Dest.Left + (Part.x() - S.x()) * FX)),
                int(std::lround(Dest.Top + (Part.y() - S.y()) * FY)), int(std::lround(Part.width() * FX)),
                int(std::lround(Part.height() * FY)));
  if (D.width() == 0 || D.height() == 0)
    return;
  MeterPicture();
  BeforeDraw();
  // Only the four copying, and, or and xor operations pass; any other becomes a plain copy.
  switch (Rop) {
  case SRCCOPY:
  case SRCAND:
  case SRCPAINT:
  case SRCINVERT: break;
  default: Rop = SRCCOPY; break;
  }
  // The image is copied only when part of it is cut off.
  PaintBits(D, Part == Image.rect() ? Image : Image.copy(Part), Rop);
}

// The point is mapped to device coordinates; the fill is not metered.
void Canvas::FloodFill(int X, int Y, TColor Color, int FillType)
{
  Log("FloodFill", {X, Y, int(Color), FillType});
  if (FBrush.Style == BrushStyle::Clear)
    return;
  BeforeDraw();
  PaintFloodFill(LogicalToDevice().map(QPoint(X, Y)), Color, FillType);
}

void Canvas::PaintRgn(const Region& R)
{
  const TRect B = R.Box();
  Log("PaintRgn", {B.Left, B.Top, B.Right, B.Bottom});
  if (R.IsEmpty() || FBrush.Style == BrushStyle::Clear)
    return;
  MeterRegion(R.ToQRegion());
  BeforeDraw();
  PaintRegion(R.ToQRegion());
}

void Canvas::FrameRgn(const Region& R, const Brush& B, int W, int H)
{
  const TRect Box = R.Box();
  Log("FrameRgn", {Box.Left, Box.Top, Box.Right, Box.Bottom, W, H});
  // Frame sizes are taken as positive and kept to 0..4096; both zero draws nothing.
  W = std::clamp(std::abs(W), 0, 4096);
  H = std::clamp(std::abs(H), 0, 4096);
  if (R.IsEmpty() || (W == 0 && H == 0) || B.Style == BrushStyle::Clear)
    return;
  // The inside is what stays covered when the region moves W and H each way.
  const QRegion& Q = R.ToQRegion();
  // E.g. a 10 by 10 box with W and H of 1 keeps 8 by 8 inside, so the frame is a one-pixel ring.
  const QRegion Inner =
    Q & Q.translated(W, 0) & Q.translated(-W, 0) & Q.translated(0, H) & Q.translated(0, -H);
  // The frame is painted with the given brush, and the canvas brush is put back after it.
  const Brush Saved = FBrush;
  FBrush = B;
  const QRegion Frame = Q - Inner;
  MeterRegion(Frame);
  BeforeDraw();
  PaintRegion(Frame);
  FBrush = Saved;
}

void Canvas::InvertRgn(const Region& R)
{
  const TRect B = R.Box();
  Log("InvertRgn", {B.Left, B.Top, B.Right, B.Bottom});
  // Inverting is not metered.
  if (R.IsEmpty())
    return;
  BeforeDraw();
  PaintInvert(R.ToQRegion());
}

// --- saved state

int Canvas::SaveDC()
{
  Log("SaveDC", {});
  // At kMaxSaveDepth saved states nothing is saved and 0 is returned.
  if (int(FSaved.size()) >= kMaxSaveDepth)
    return 0;
  FSaved.push_back(
    {FPen,    FBrush,    FFont.Data(), FPenPos,       FTextAlign,   FBreakExtra,     FBreakCount,
     FBkMode, FBkColor,  FRop2,        FPolyFillMode, FCharExtra,   FStretchBltMode, FMiterLimit,
     FClip,   FMetaClip, FMapMode,     FWindowExt,    FViewportExt, FWindowOrg,      FViewportOrg});
  // The new depth is the level to restore; the first save returns 1.
  return int(FSaved.size());
}

bool Canvas::RestoreDC(int Level)
{
  Log("RestoreDC", {Level});
  const int Depth = int(FSaved.size());
  // A positive level is a number SaveDC returned; a negative one counts back from the top. E.g.
  // with 3 saved, -1 restores the third and drops it, and 2 restores the second and drops the
  // second and third.
  const int Target = Level < 0 ? Depth + Level : Level - 1; // entries to keep
  if (Level == 0 || Target < 0 || Target >= Depth)
    return false;
  State S = std::move(FSaved[size_t(Target)]);
  FSaved.resize(size_t(Target));
  FPen = std::move(S.P);
  FBrush = std::move(S.B);
  FFont.SetData(S.F);
  FPenPos = S.PenPos;
  FTextAlign = S.TextAlign;
  FBreakExtra = S.BreakExtra;
  FBreakCount = S.BreakCount;
  FBkMode = S.BkMode;
  FBkColor = S.BkColor;
  FRop2 = S.Rop2;
  FPolyFillMode = S.PolyFillMode;
  FCharExtra = S.CharExtra;
  FStretchBltMode = S.StretchBltMode;
  FMiterLimit = S.MiterLimit;
  FMapMode = S.MapMode;
  FWindowExt = S.WindowExt;
  FViewportExt = S.ViewportExt;
  FWindowOrg = S.WindowOrg;
  FViewportOrg = S.ViewportOrg;
  // The mapping is restored and charged before the clip.
  UpdateMapping();
  // The meta clip must be back before SetClip, which intersects it with the clip to form the
  // visible clip.
  FMetaClip = std::move(S.Meta);
  SetClip(std::move(S.Clip));
  return true;
}

// Sets a stock brush, pen or font; an unknown index changes nothing and returns false.
bool Canvas::SelectStockObject(int Index)
{
  Log("SelectStockObject", {Index});
  auto SolidBrush = [this](TColor C) {
    FBrush = Brush();
    FBrush.Color = C;
  };
  auto SetPenTo = [this](TColor C, PenStyle S) {
    FPen = Pen();
    FPen.Color = C;
    FPen.Style = S;
  };
  // A stock font replaces every font setting except the text colour.
  auto SetFontTo = [this](const char* Name, int Height, int Style) {
    FontData F = FFont.Data();
    const TColor Color = F.Color; // the text colour stays
    F = FontData();
    F.Name = QString::fromLatin1(Name);
    F.Height = Height;
    F.Style = Style;
    F.Color = Color;
    FFont.SetData(F);
  };
  switch (Index) {
  case WHITE_BRUSH:
  case DC_BRUSH: SolidBrush(clWhite); break;
  case LTGRAY_BRUSH: SolidBrush(clSilver); break;
  case GRAY_BRUSH: SolidBrush(clGray); break;
  case DKGRAY_BRUSH: SolidBrush(RGB(64, 64, 64)); break;
  case BLACK_BRUSH: SolidBrush(clBlack); break;
  case NULL_BRUSH:
    FBrush = Brush();
    FBrush.Style = BrushStyle::Clear;
    break;
  case WHITE_PEN: SetPenTo(clWhite, PenStyle::Solid); break;
  case BLACK_PEN:
  case DC_PEN: SetPenTo(clBlack, PenStyle::Solid); break;
  case NULL_PEN: SetPenTo(clBlack, PenStyle::Clear); break;
  case OEM_FIXED_FONT:
  case ANSI_FIXED_FONT:
  case SYSTEM_FIXED_FONT: SetFontTo("Courier New", -13, 0); break;
  case ANSI_VAR_FONT:
  case DEVICE_DEFAULT_FONT:
  case DEFAULT_GUI_FONT: SetFontTo("Arial", -11, 0); break;
  case SYSTEM_FONT: SetFontTo("Arial", -13, fsBold); break;
  // The default palette is accepted and changes nothing.
  case DEFAULT_PALETTE: break;
  default: return false;
  }
  return true;
}

float Canvas::SetMiterLimit(float Limit)
{
  // The log gets the limit in thousandths, clamped first so the conversion cannot overflow.
  Log("SetMiterLimit", {int(std::lround(std::clamp(Limit, -1e6f, 1e6f) * 1000))});
  // A limit below 1 leaves the current one and returns it; a new one is capped at 1000 and the old
  // one is returned.
  if (!(Limit >= 1)) // also refuses NaN
    return FMiterLimit;
  return std::exchange(FMiterLimit, std::min(Limit, 1000.0f));
}

int Canvas::SetTextCharacterExtra(int Extra)
{
  Log("SetTextCharacterExtra", {Extra});
  // Extra spacing is kept to -4096..4096 and added to each character in MakeRun, unless the caller
  // gives its own advances.
  return std::exchange(FCharExtra, std::clamp(Extra, -4096, 4096));
}

int Canvas::SetStretchBltMode(int Mode)
{
  Log("SetStretchBltMode", {Mode});
  return std::exchange(FStretchBltMode, Mode);
}

// --- text

std::vector<int> Canvas::GetCharAdvances(const QString& Text)
{
  return FontService::Instance().Advances(FFont.Data(), Text);
}

TextMetric Canvas::GetTextMetrics() { return FontService::Instance().Metrics(FFont.Data()); }

TSize Canvas::TextExtent(const QString& Text)
{
  FontService& Fs = FontService::Instance();
  // The height is the font's full line height, whatever the text.
  return {Fs.TextWidth(FFont.Data(), Text), Fs.Metrics(FFont.Data()).Height};
}

int Canvas::SetTextAlign(int Flags)
{
  Log("SetTextAlign", {Flags});
  return std::exchange(FTextAlign, Flags);
}

void Canvas::SetTextJustification(int BreakExtra, int BreakCount)
{
  Log("SetTextJustification", {BreakExtra, BreakCount});
  FBreakExtra = BreakExtra;
  FBreakCount = BreakCount;
}

// Builds a run: the offset of each character from the reference point, the baseline shift for the
// text alignment, and the pen move when the alignment updates the current position.
Canvas::TextRun Canvas::MakeRun(int X, int Y, const QString& Text, const int* Dx, bool Justify)
{
  TextRun Run;
  FontService& Fs = FontService::Instance();
  Run.Metrics = Fs.Metrics(FFont.Data());
  Run.Text = Text;
  Run.Angle = FFont.Escapement() / 10.0;
  // Given advances must have one entry for each UTF-16 unit of the text.
  std::vector<int> Adv = Dx ? std::vector<int>(Dx, Dx + Text.size()) : Fs.Advances(FFont.Data(), Text);
  if (!Dx && FCharExtra != 0)
    for (int& A : Adv)
      A += FCharExtra;
  // BreakExtra is spread over the first BreakCount spaces; e.g. 7 over 3 gives the first space 3
  // and the next two 2, and -7 over 3 gives -3, -2 and -2.
  if (Justify && !Dx && FBreakCount > 0 && FBreakExtra != 0) {
    int Spaces = 0;
    for (QChar C : Text)
      Spaces += C == QLatin1Char(' ');
    int Given = 0;
    for (int i = 0; i < Text.size() && Given < FBreakCount; ++i) {
      if (Text[i] != QLatin1Char(' '))
        continue;
      Adv[size_t(i)] += FBreakExtra / FBreakCount +
                        (Given < std::abs(FBreakExtra % FBreakCount) ? (FBreakExtra > 0 ? 1 : -1) : 0);
      ++Given;
    }
    (void)Spaces;
  }
  // Advances come from outside too (metafile spacings): sums saturate.
  Run.Offsets.resize(Adv.size());
  int64_t Sum64 = 0;
  // Each offset is where its character starts; e.g. advances 5, 6, 7 give offsets 0, 5, 11 and a
  // width of 18.
  for (size_t i = 0; i < Adv.size(); ++i) {
    Run.Offsets[i] = int(Sum64);
    Sum64 = std::clamp<int64_t>(Sum64 + Adv[i], -(int64_t(1) << 29), int64_t(1) << 29);
  }
  const int Sum = int(Sum64);
  Run.Width = Sum;

  TPoint Ref{X, Y};
  if (FTextAlign & TA_UPDATECP)
    Ref = FPenPos;
  int Shift = 0;
  // TA_CENTER contains the TA_RIGHT bit, so it is tested whole and first; a width of 18 centred
  // shifts the offsets by -9.
  if ((FTextAlign & TA_CENTER) == TA_CENTER)
    Shift = -(Sum / 2);
  else if (FTextAlign & TA_RIGHT)
    Shift = -Sum;
  for (int& O : Run.Offsets)
    O += Shift;
  // The baseline is the vertical shift from the reference point to the baseline: none for baseline
  // alignment, up by the descent for bottom, down by the ascent for top.
  if ((FTextAlign & TA_BASELINE) == TA_BASELINE)
    Run.Baseline = 0;
  else if (FTextAlign & TA_BOTTOM)
    Run.Baseline = -Run.Metrics.Descent;
  else
    Run.Baseline = Run.Metrics.Ascent;
  Run.Origin = Ref;
  if (FTextAlign & TA_UPDATECP) {
    // The current position moves along the text's direction.
    const double A = Run.Angle * M_PI / 180.0;
    int Move = Sum;
    if ((FTextAlign & TA_CENTER) == TA_CENTER)
      Move = 0;
    else if (FTextAlign & TA_RIGHT)
      Move = -Sum;
    // y is subtracted because device y grows downward while the angle turns counter-clockwise; at
    // 90 degrees a width of 18 moves the pen 18 up.
    FPenPos = {Ref.X + int(std::lround(Move * std::cos(A))), Ref.Y - int(std::lround(Move * std::sin(A)))};
  }
  Run.Opaque = FBkMode == OPAQUE;
  return Run;
}

// Only TextOut applies the justification set by SetTextJustification.
void Canvas::TextOut(int X, int Y, const QString& Text)
{
  Log("TextOut", {X, Y}, Text);
  if (Text.isEmpty())
    return;
  TextRun Run = MakeRun(X, Y, Text, nullptr, true);
  if (FPathOpen) {
    TextToPath(Run);
    return;
  }
  MeterText(Run);
  BeforeDraw();
  PaintText(Run);
}

void Canvas::ExtTextOut(int X, int Y, int Options, const TRect* Clip, const QString& Text, const int* Dx)
{
  if (Clip)
    Log("ExtTextOut", {X, Y, Options, Clip->Left, Clip->Top, Clip->Right, Clip->Bottom}, Text);
  else
    Log("ExtTextOut", {X, Y, Options}, Text);
  if (Dx && !Text.isEmpty())
    LogPoints("ExtTextOutDx", {}, std::span<const int>(Dx, size_t(Text.size())));
  TextRun Run = MakeRun(X, Y, Text, Dx, false);
  // The run keeps the caller's clip pointer, so it is valid only during this call.
  Run.Clip = (Options & ETO_CLIPPED) ? Clip : nullptr;
  Run.OpaqueRect = (Options & ETO_OPAQUE) && Clip;
  Run.OpaqueBox = Run.OpaqueRect ? Clip : nullptr; // opaque without clipping too
  if (FPathOpen) {
    TextToPath(Run);
    return;
  }
  // Empty text with an opaque box still paints the box.
  if (Text.isEmpty() && !Run.OpaqueRect)
    return;
  MeterText(Run);
  BeforeDraw();
  PaintText(Run);
}

// Adds each glyph's outline to the open path at its offset, turned and stretched as the font draws
// it.
void Canvas::TextToPath(const TextRun& Run)
{
  QRawFont Raw = FontService::Instance().RawFont(FFont.Data());
  if (!Raw.isValid())
    return;
  const double Sx = FontService::Instance().HorizontalScale(FFont.Data());
  QTransform T;
  T.translate(Run.Origin.X, Run.Origin.Y);
  // The angle turns counter-clockwise on a y-down device, hence the minus.
  T.rotate(-Run.Angle);
  T.scale(Sx, 1.0);
  for (int i = 0; i < Run.Text.size(); ++i) {
    if (Run.Text[i].isLowSurrogate())
      continue;
    const bool Pair =
      Run.Text[i].isHighSurrogate() && i + 1 < Run.Text.size() && Run.Text[i + 1].isLowSurrogate();
    // A surrogate pair is looked up as one code point and placed at its first unit's offset.
    const quint32 G = FontService::Instance().Glyph(
      FFont.Data(), Pair ? QChar::surrogateToUcs4(Run.Text[i], Run.Text[i + 1]) : Run.Text[i].unicode());
    QPainterPath Glyph = Raw.pathForGlyph(G);
    // The offset is divided by the stretch because T applies the stretch after this shift.
    Glyph.translate(Run.Offsets[size_t(i)] / Sx, Run.Baseline);
    FPath.addPath(T.map(Glyph));
  }
}

// --- modes

int Canvas::SetBkMode(int Mode)
{
  Log("SetBkMode", {Mode});
  return std::exchange(FBkMode, Mode);
}

TColor Canvas::SetBkColor(TColor Color)
{
  Log("SetBkColor", {int(Color)});
  return std::exchange(FBkColor, Color);
}

int Canvas::SetROP2(int Mode)
{
  Log("SetROP2", {Mode});
  return std::exchange(FRop2, Mode);
}

int Canvas::SetPolyFillMode(int Mode)
{
  Log("SetPolyFillMode", {Mode});
  // Any mode but WINDING becomes ALTERNATE.
  return std::exchange(FPolyFillMode, Mode == WINDING ? WINDING : ALTERNATE);
}

// --- paths

void Canvas::BeginPath()
{
  Log("BeginPath", {});
  // Drops any earlier path, finished or not.
  FPath = QPainterPath();
  FPath.setFillRule(FPolyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  FPathOpen = true;
  FPathDone = false;
}

void Canvas::EndPath()
{
  Log("EndPath", {});
  // Without BeginPath there is nothing to finish and the state stays as it is.
  if (!FPathOpen)
    return;
  FPathOpen = false;
  FPathDone = true;
}

void Canvas::AbortPath()
{
  Log("AbortPath", {});
  FPathOpen = false;
  FPathDone = false;
  FPath = QPainterPath();
}

void Canvas::CloseFigure()
{
  Log("CloseFigure", {});
  if (FPathOpen)
    FPath.closeSubpath();
}

void Canvas::FillPath()
{
  Log("FillPath", {});
  // Only a finished path fills; the path is then used up, so a second FillPath does nothing.
  if (!FPathDone)
    return;
  // The fill rule is taken now, so a mode set after BeginPath still applies.
  FPath.setFillRule(FPolyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  MeterPath(FPath, true, false);
  BeforeDraw();
  PaintPath(FPath, true, false);
  FPathDone = false;
}

void Canvas::StrokePath()
{
  Log("StrokePath", {});
  if (!FPathDone)
    return;
  MeterPath(FPath, false, true);
  BeforeDraw();
  PaintPath(FPath, false, true);
  FPathDone = false;
}

void Canvas::StrokeAndFillPath()
{
  Log("StrokeAndFillPath", {});
  if (!FPathDone)
    return;
  FPath.setFillRule(FPolyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  MeterPath(FPath, true, true);
  BeforeDraw();
  PaintPath(FPath, true, true);
  FPathDone = false;
}

// Turns the finished path into a device region and uses the path up; without one the region is
// empty.
Region Canvas::PathToRegion()
{
  Log("PathToRegion", {});
  if (!FPathDone)
    return Region();
  FPath.setFillRule(FPolyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  QPainterPath Device = LogicalToDevice().map(FPath);
  // Far beyond the device a region is of no use, and Qt's polygon regions
  // fail (and leak) on very large polygons: keep to a margin around it.
  const QSize Size = DeviceSize();
  // E.g. a 1000 by 800 device keeps the path within -4096..5096 across and -4096..4896 down.
  const QRectF Limit(-4096, -4096, Size.width() + 8192, Size.height() + 8192);
  if (!Limit.contains(Device.boundingRect())) {
    QPainterPath Box;
    Box.addRect(Limit);
    Device = Device.intersected(Box);
  }
  QRegion R;
  // Winding joins the fill polygons; alternate xors the subpaths, so an area covered twice by
  // different figures is left out.
  if (FPolyFillMode == WINDING) {
    for (const QPolygonF& Poly : Device.toFillPolygons())
      R += QRegion(Poly.toPolygon(), Qt::WindingFill);
  } else {
    for (const QPolygonF& Poly : Device.toSubpathPolygons())
      R ^= QRegion(Poly.toPolygon(), Qt::OddEvenFill);
  }
  FPathDone = false;
  return Region(R);
}

// Curves become straight segments; the path stays finished for the next fill, stroke or region.
void Canvas::FlattenPath()
{
  Log("FlattenPath", {});
  if (!FPathDone)
    return;
  QPainterPath Flat;
  Flat.setFillRule(FPath.fillRule());
  for (const QPolygonF& P : FPath.toSubpathPolygons())
    Flat.addPolygon(P);
  FPath = Flat;
}

// Replaces the path by the outline a stroke with the current pen would cover; the width is kept to
// 1..100000.
void Canvas::WidenPath()
{
  Log("WidenPath", {});
  if (!FPathDone)
    return;
  QPainterPathStroker S;
  S.setWidth(std::clamp(FPen.Width, 1, 100000));
  S.setCapStyle(FPen.Cap == PenCap::Flat     ? Qt::FlatCap
                : FPen.Cap == PenCap::Square ? Qt::SquareCap
                                             : Qt::RoundCap);
  S.setJoinStyle(FPen.Join == PenJoin::Miter   ? Qt::MiterJoin
                 : FPen.Join == PenJoin::Bevel ? Qt::BevelJoin
                                               : Qt::RoundJoin);
  S.setMiterLimit(FMiterLimit / 2);
  // Simplified and filled by winding, so overlapping stroke parts fill solid.
  FPath = S.createStroke(FPath).simplified();
  FPath.setFillRule(Qt::WindingFill);
}

bool Canvas::SelectClipPath(int Mode)
{
  Log("SelectClipPath", {Mode});
  if (!FPathDone)
    return false;
  // PathToRegion uses the path up, so it cannot be drawn after it becomes the clip.
  Region R = PathToRegion();
  CombineClip(&R, Mode);
  return true;
}

// --- clipping

qint64 Canvas::ClipBytes(const std::optional<Region>& From, const std::optional<Region>& To)
{
  // Clearing the clip costs one Clip.
  if (!To)
    return PageBytes::Clip;
  const QList<QPainterPath>& Paths = To->Outlines();
  if (Paths.isEmpty())
    return PageBytes::Clip + PageBytes::ClipRect * To->ToQRegion().rectCount();
  // The page is given the outlines it lacks one by one, and writes every
  // outline it holds each time.
  const qsizetype Kept = From ? Region::SharedOutlines(*From, *To) : 0;
  qint64 Bytes = 0, Held = 0;
  // E.g. with outlines of a, b and c elements of which From shares the first, the second costs a
  // Clip with a and b, and the third a Clip with all three.
  for (qsizetype i = 0; i < Paths.size(); ++i) {
    Held += PageBytes::Path + PageBytes::Point * Paths[i].elementCount();
    if (i >= Kept)
      Bytes += PageBytes::Clip + Held;
  }
  return Bytes;
}

void Canvas::SetClip(std::optional<Region> Clip)
{
  FClip = std::move(Clip);
  std::optional<Region> Visible;
  // The visible clip is the meta clip and the clip together, or whichever one is set.
  if (FMetaClip && FClip) {
    Visible.emplace();
    Visible->Combine(*FMetaClip, *FClip, RGN_AND);
  } else {
    Visible = FMetaClip ? FMetaClip : FClip;
  }
  const bool Same =
    Visible.has_value() == FVisibleClip.has_value() && (!Visible || Visible->SameShape(*FVisibleClip));
  // A vector page writes each new clip, with the state it sets again
  // after it (the back end gives it none that did not change).
  if (FPrintedPage && !Same) {
    FPageState += ClipBytes(FVisibleClip, Visible);
    FPageFill.reset();
    FPageLine.reset();
  }
  FVisibleClip = std::move(Visible);
  ClipChanged(FVisibleClip ? &*FVisibleClip : nullptr);
}

int Canvas::SelectClipRgn(const Region* R)
{
  if (R) {
    const TRect B = R->Box();
    Log("SelectClipRgn", {B.Left, B.Top, B.Right, B.Bottom});
  } else {
    Log("SelectClipRgn", {});
  }
  return CombineClip(R, RGN_COPY);
}

int Canvas::ExtSelectClipRgn(const Region* R, int Mode)
{
  if (R) {
    const TRect B = R->Box();
    Log("ExtSelectClipRgn", {B.Left, B.Top, B.Right, B.Bottom, Mode});
  } else {
    Log("ExtSelectClipRgn", {Mode});
  }
  return CombineClip(R, Mode);
}

// A null region is only allowed with RGN_COPY and clears the clip; the result kind, or
// ERROR_REGION, is returned.
int Canvas::CombineClip(const Region* R, int Mode)
{
  if (!R) {
    if (Mode != RGN_COPY)
      return ERROR_REGION;
    SetClip(std::nullopt);
    return SIMPLEREGION;
  }
  if (Mode < RGN_AND || Mode > RGN_COPY)
    return ERROR_REGION;
  const QRect Whole(QPoint(0, 0), DeviceSize());
  Region Result;
  if (Mode == RGN_COPY) {
    Result = *R;
  } else if (FClip) {
    // Without a clip, RGN_AND keeps the part of R on the device and the other modes combine with
    // the whole device.
    Result.Combine(*FClip, *R, Mode);
  } else if (Mode == RGN_AND) {
    // Without a clip the whole device is the clip: R as far as it reaches.
    Result = *R;
    Result.CutTo(Whole);
  } else {
    Result.Combine(Region(QRegion(Whole)), *R, Mode);
  }
  const int Kind = Result.Kind();
  SetClip(std::move(Result));
  return Kind;
}

int Canvas::IntersectClipRect(int Left, int Top, int Right, int Bottom)
{
  Log("IntersectClipRect", {Left, Top, Right, Bottom});
  // The clip is held in device coordinates, so the logical rectangle is mapped first.
  const QRect Device = LogicalToDevice().mapRect(ExclusiveRect(Left, Top, Right, Bottom));
  const Region R =
    Region::CreateRectRgn(Device.x(), Device.y(), Device.x() + Device.width(), Device.y() + Device.height());
  return CombineClip(&R, RGN_AND);
}

int Canvas::ExcludeClipRect(int Left, int Top, int Right, int Bottom)
{
  Log("ExcludeClipRect", {Left, Top, Right, Bottom});
  const QRect Device = LogicalToDevice().mapRect(ExclusiveRect(Left, Top, Right, Bottom));
  const Region R{QRegion(Device)};
  return CombineClip(&R, RGN_DIFF);
}

int Canvas::GetClipBox(TRect& R)
{
  // Without a visible clip the box is the whole device, mapped back to logical coordinates.
  QRect Device = FVisibleClip ? FVisibleClip->ToQRegion().boundingRect() : QRect(QPoint(0, 0), DeviceSize());
  const QRect Logical = LogicalToDevice().inverted().mapRect(Device);
  R = TRect::FromQRect(Logical);
  if (!FVisibleClip)
    return SIMPLEREGION;
  return FVisibleClip->Kind();
}

int Canvas::OffsetClipRgn(int DX, int DY)
{
  Log("OffsetClipRgn", {DX, DY});
  // Without a clip nothing moves.
  if (!FClip)
    return SIMPLEREGION;
  const QTransform T = LogicalToDevice();
  // The logical offset becomes a device distance; e.g. at scale 2 a DX of 3 moves the clip 6
  // device pixels.
  const QPointF D = T.map(QPointF(DX, DY)) - T.map(QPointF(0, 0));
  Region Moved = *FClip;
  Moved.Offset(int(std::lround(D.x())), int(std::lround(D.y())));
  SetClip(std::move(Moved));
  return FClip->Kind();
}

int Canvas::SetMetaRgn()
{
  Log("SetMetaRgn", {});
  // The visible clip becomes the meta clip and the clip is cleared, so clips set later are
  // intersected with it.
  FMetaClip = FVisibleClip;
  SetClip(std::nullopt);
  return FMetaClip ? FMetaClip->Kind() : SIMPLEREGION;
}

bool Canvas::GetClipRgn(Region& R) const
{
  if (!FClip)
    return false;
  R = *FClip;
  return true;
}

// --- mapping

QTransform Canvas::LogicalToDevice() const
{
  // In MM_TEXT the transform is the identity and the origins are not applied.
  if (FMapMode == MM_TEXT)
    return QTransform();
  // A zero window extent leaves that axis unscaled; e.g. window origin 100, window extent 10 and
  // viewport extent 20 give scale 2, so logical 150 maps to device 100.
  const double SX = FWindowExt.cx ? double(FViewportExt.cx) / FWindowExt.cx : 1.0;
  const double SY = FWindowExt.cy ? double(FViewportExt.cy) / FWindowExt.cy : 1.0;
  // device = (logical - window origin) * scale + viewport origin
  return QTransform(SX, 0, 0, SY, FViewportOrg.X - FWindowOrg.X * SX, FViewportOrg.Y - FWindowOrg.Y * SY);
}

void Canvas::UpdateMapping()
{
  const QTransform T = LogicalToDevice();
  // As a clip, a new mapping is written with the state set again after it.
  if (FPrintedPage && T != FMapped) {
    FPageState += PageBytes::Mapping;
    FPageFill.reset();
    FPageLine.reset();
  }
  FMapped = T;
  MappingChanged(T);
}

int Canvas::SetMapMode(int Mode)
{
  Log("SetMapMode", {Mode});
  const int Old = FMapMode;
  FMapMode = Mode;
  // MM_TEXT resets both extents to 1; other modes keep the extents they had.
  if (Mode == MM_TEXT) {
    FWindowExt = {1, 1};
    FViewportExt = {1, 1};
  }
  UpdateMapping();
  return Old;
}

void Canvas::SetWindowExtEx(int CX, int CY)
{
  Log("SetWindowExtEx", {CX, CY});
  // Extents are ignored in MM_TEXT and when either is zero.
  if (FMapMode == MM_TEXT || CX == 0 || CY == 0)
    return;
  FWindowExt = {CX, CY};
  UpdateMapping();
}

void Canvas::SetViewportExtEx(int CX, int CY)
{
  Log("SetViewportExtEx", {CX, CY});
  if (FMapMode == MM_TEXT || CX == 0 || CY == 0)
    return;
  FViewportExt = {CX, CY};
  UpdateMapping();
}

void Canvas::SetWindowOrgEx(int X, int Y)
{
  Log("SetWindowOrgEx", {X, Y});
  FWindowOrg = {X, Y};
  UpdateMapping();
}

void Canvas::SetViewportOrgEx(int X, int Y)
{
  Log("SetViewportOrgEx", {X, Y});
  FViewportOrg = {X, Y};
  UpdateMapping();
}

TPoint Canvas::LPtoDP(TPoint P) const
{
  const QPointF D = LogicalToDevice().map(QPointF(P.X, P.Y));
  // Rounded to the nearest device pixel.
  return {int(std::lround(D.x())), int(std::lround(D.y()))};
}

TPoint Canvas::DPtoLP(TPoint P) const
{
  const QPointF L = LogicalToDevice().inverted().map(QPointF(P.X, P.Y));
  return {int(std::lround(L.x())), int(std::lround(L.y()))};
}

void Canvas::LPtoDP(std::span<TPoint> Points) const
{
  for (TPoint& P : Points)
    P = LPtoDP(P);
}

void Canvas::DPtoLP(std::span<TPoint> Points) const
{
  for (TPoint& P : Points)
    P = DPtoLP(P);
}

} // namespace platform
