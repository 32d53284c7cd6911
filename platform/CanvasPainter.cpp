#include "platform/CanvasPainter.h"

#include "platform/Services.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QRawFont>

#include <cmath>
#include <cstdint>
#include <utility>

namespace platform {

PainterCanvas::PainterCanvas(QPaintDevice* Device, int Technology, int DpiX, int DpiY)
  : FTechnology(Technology), FDpiX(DpiX > 0 ? DpiX : (Device ? Device->logicalDpiX() : 96)),
    FDpiY(DpiY > 0 ? DpiY : (Device ? Device->logicalDpiY() : 96))
{
  if (Device)
    Attach(Device);
}

PainterCanvas::PainterCanvas(QPainter* Painter, int Technology, int DpiX, int DpiY)
  : FTechnology(Technology), FDpiX(DpiX), FDpiY(DpiY)
{
  FExternal = true;
  FPainter = Painter;
  FDevice = Painter ? Painter->device() : nullptr;
  if (FPainter) {
    FPainter->save();
    FPainter->setRenderHint(QPainter::Antialiasing, false);
    FPainter->setRenderHint(QPainter::SmoothPixmapTransform, false);
  }
}

PainterCanvas::~PainterCanvas() { Detach(); }

void PainterCanvas::Attach(QPaintDevice* Device)
{
  Detach();
  FDevice = Device;
  if (!Device || Device->width() <= 0 || Device->height() <= 0)
    return;
  FOwnPainter = std::make_unique<QPainter>();
  if (!FOwnPainter->begin(Device)) {
    FOwnPainter.reset();
    return;
  }
  FPainter = FOwnPainter.get();
  FPageClip.reset();
  FPainter->setRenderHint(QPainter::Antialiasing, false);
  FPainter->setRenderHint(QPainter::SmoothPixmapTransform, false);
  // A new device keeps the canvas's mapping and clip.
  MappingChanged(LogicalToDevice());
  ClipChanged(DeviceClip() ? &*DeviceClip() : nullptr);
}

void PainterCanvas::Detach()
{
  if (FExternal) {
    if (FPainter)
      FPainter->restore();
    FPainter = nullptr;
    FExternal = false;
    return;
  }
  if (FOwnPainter && FOwnPainter->isActive())
    FOwnPainter->end();
  FOwnPainter.reset();
  FPainter = nullptr;
}

void PainterCanvas::End() { Detach(); }

int PainterCanvas::GetDeviceCaps(int Index) const
{
  for (const auto& [I, V] : FCaps)
    if (I == Index)
      return V;
  // The device's size is asked only for the measures that need it: a
  // printer works out its page rectangle anew on every call.
  switch (Index) {
  case TECHNOLOGY: return FTechnology;
  case LOGPIXELSX: return FDpiX;
  case LOGPIXELSY: return FDpiY;
  case HORZRES:
  case PHYSICALWIDTH: return DeviceSize().width();
  case VERTRES:
  case PHYSICALHEIGHT: return DeviceSize().height();
  case HORZSIZE: return FDpiX ? int(std::lround(DeviceSize().width() * 25.4 / FDpiX)) : 0;
  case VERTSIZE: return FDpiY ? int(std::lround(DeviceSize().height() * 25.4 / FDpiY)) : 0;
  case BITSPIXEL: return 32;
  default: return 0;
  }
}

void PainterCanvas::SetDeviceCap(int Index, int Value)
{
  for (auto& [I, V] : FCaps)
    if (I == Index) {
      V = Value;
      return;
    }
  FCaps.emplace_back(Index, Value);
}

QSize PainterCanvas::DeviceSize() const
{
  if (!FDevice)
    return QSize(0, 0);
  return QSize(FDevice->width(), FDevice->height());
}

QPen PainterCanvas::MakePen(bool ForClosedShape) const
{
  const Pen& P = const_cast<PainterCanvas*>(this)->GetPen();
  if (P.Style == PenStyle::Clear)
    return QPen(Qt::NoPen);
  QPen Q(ToQColor(P.Color));
  if (P.Geometric) {
    Q.setWidth(std::max(1, P.Width));
    Q.setCapStyle(P.Cap == PenCap::Flat     ? Qt::FlatCap
                  : P.Cap == PenCap::Square ? Qt::SquareCap
                                            : Qt::RoundCap);
    Q.setJoinStyle(P.Join == PenJoin::Miter   ? Qt::MiterJoin
                   : P.Join == PenJoin::Bevel ? Qt::BevelJoin
                                              : Qt::RoundJoin);
    Q.setMiterLimit(GetMiterLimit() / 2);
    const qreal W = Q.widthF();
    if (!P.Dashes.empty()) {
      // Qt counts dashes in pen widths; a zero entry would make no progress.
      QList<qreal> D;
      for (int V : P.Dashes)
        D << std::max<qreal>(std::abs(V), 0.5) / W;
      if (D.size() % 2)
        D << D.back();
      Q.setDashPattern(D);
    } else {
      switch (P.Style) {
      case PenStyle::Dash: Q.setStyle(Qt::DashLine); break;
      case PenStyle::Dot: Q.setStyle(Qt::DotLine); break;
      case PenStyle::DashDot: Q.setStyle(Qt::DashDotLine); break;
      case PenStyle::DashDotDot: Q.setStyle(Qt::DashDotDotLine); break;
      default: break;
      }
    }
    return Q;
  }
  if (P.Width <= 1) {
    Q.setWidth(0);              // one device pixel whatever the mapping
    Q.setCapStyle(Qt::FlatCap); // lines stop short of their last pixel
    Q.setJoinStyle(Qt::MiterJoin);
    // Dash lengths are screen pixels; on paper they keep their screen size.
    const qreal U =
      (FTechnology == DT_RASPRINTER || FTechnology == DT_METAFILE) ? std::max(1, FDpiX / 96) : 1;
    switch (P.Style) {
    case PenStyle::Dash: Q.setDashPattern({18 * U, 6 * U}); break;
    case PenStyle::Dot: Q.setDashPattern({3 * U, 3 * U}); break;
    case PenStyle::DashDot: Q.setDashPattern({9 * U, 6 * U, 3 * U, 6 * U}); break;
    case PenStyle::DashDotDot: Q.setDashPattern({9 * U, 3 * U, 3 * U, 3 * U, 3 * U, 3 * U}); break;
    default: break;
    }
  } else {
    Q.setWidth(P.Width);
    Q.setCapStyle(Qt::RoundCap);
    Q.setJoinStyle(Qt::RoundJoin);
  }
  (void)ForClosedShape;
  return Q;
}

QBrush PainterCanvas::MakeBrush() const
{
  const Brush& B = const_cast<PainterCanvas*>(this)->GetBrush();
  const QColor C = ToQColor(B.Color);
  switch (B.Style) {
  case BrushStyle::Solid: return QBrush(C);
  case BrushStyle::Clear: return QBrush(Qt::NoBrush);
  case BrushStyle::Horizontal: return QBrush(C, Qt::HorPattern);
  case BrushStyle::Vertical: return QBrush(C, Qt::VerPattern);
  case BrushStyle::FDiagonal: return QBrush(C, Qt::FDiagPattern);
  case BrushStyle::BDiagonal: return QBrush(C, Qt::BDiagPattern);
  case BrushStyle::Cross: return QBrush(C, Qt::CrossPattern);
  case BrushStyle::DiagCross: return QBrush(C, Qt::DiagCrossPattern);
  case BrushStyle::Pattern:
    if (B.Pattern.isNull())
      return QBrush(C);
    return QBrush(B.Pattern);
  }
  return QBrush(C);
}

void PainterCanvas::ApplyRop()
{
  const bool Raster = FTechnology != DT_RASPRINTER && FTechnology != DT_METAFILE;
  QPainter::CompositionMode Mode = QPainter::CompositionMode_SourceOver;
  if (Raster) {
    switch (GetROP2()) {
    case R2_NOTXORPEN: Mode = QPainter::RasterOp_NotSourceXorDestination; break;
    case R2_XORPEN: Mode = QPainter::RasterOp_SourceXorDestination; break;
    case R2_NOT: Mode = QPainter::RasterOp_NotDestination; break;
    default: break;
    }
  }
  if (FPainter->compositionMode() != Mode)
    FPainter->setCompositionMode(Mode);
}

void PainterCanvas::Prepare(bool Stroke, bool Fill, bool ClosedShape)
{
  QPen P = Stroke ? MakePen(ClosedShape) : QPen(Qt::NoPen);
  QBrush B = Fill ? MakeBrush() : QBrush(Qt::NoBrush);
  if (GetROP2() == R2_BLACK || GetROP2() == R2_WHITE) {
    const QColor C = GetROP2() == R2_BLACK ? Qt::black : Qt::white;
    if (P.style() != Qt::NoPen)
      P.setColor(C);
    if (B.style() != Qt::NoBrush)
      B.setColor(C);
  }
  // Only what changed goes to the painter: a vector device (PDF) writes
  // every change of its state into the page.
  if (FPainter->pen() != P)
    FPainter->setPen(P);
  if (FPainter->brush() != B)
    FPainter->setBrush(B);
  const Qt::BGMode Mode = GetBkMode() == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode;
  if (FPainter->backgroundMode() != Mode)
    FPainter->setBackgroundMode(Mode);
  const QColor Back = ToQColor(GetBkColor());
  if (FPainter->background().style() != Qt::SolidPattern || FPainter->background().color() != Back)
    FPainter->setBackground(QBrush(Back));
  ApplyRop();
}

void PainterCanvas::PaintPolyline(const QPolygon& Points)
{
  if (!FPainter || GetROP2() == R2_NOP)
    return;
  Prepare(true, false, false);
  const bool Raster = FTechnology != DT_RASPRINTER && FTechnology != DT_METAFILE;
  const Pen& P = GetPen();
  if (Raster && P.Width <= 1 && P.Style == PenStyle::Solid && Points.size() >= 2) {
    // Qt leaves out the right or lower end of a thin line whichever way it
    // runs; a device context leaves out the last point drawn. So draw both
    // ends and stop one step short of the final point ourselves.
    QPolygon Line = Points;
    while (Line.size() >= 2 && Line.back() == Line[Line.size() - 2])
      Line.removeLast(); // a zero-length last segment draws nothing
    if (Line.size() < 2)
      return;
    const QPoint A = Line[Line.size() - 2];
    const QPoint B = Line.back();
    // Far-off points (a figure thrown far off the page) differ by more
    // than an int holds.
    const int64_t Dx = int64_t(B.x()) - A.x();
    const int64_t Dy = int64_t(B.y()) - A.y();
    if (std::abs(Dx) >= std::abs(Dy)) {
      const int X = B.x() - (Dx > 0 ? 1 : -1);
      Line.back() =
        QPoint(X, static_cast<int>(A.y() + std::llround((double(X) - A.x()) * double(Dy) / double(Dx))));
    } else {
      const int Y = B.y() - (Dy > 0 ? 1 : -1);
      Line.back() =
        QPoint(static_cast<int>(A.x() + std::llround((double(Y) - A.y()) * double(Dx) / double(Dy))), Y);
    }
    QPen Q = FPainter->pen();
    Q.setCapStyle(Qt::SquareCap);
    FPainter->setPen(Q);
    if (Line.size() == 2 && Line[0] == Line[1])
      FPainter->drawPoint(Line[0]);
    else
      FPainter->drawPolyline(Line);
    return;
  }
  FPainter->drawPolyline(Points);
}

namespace {

// Whether the polygon is an upright rectangle of some area (its corners in
// either order, the first maybe repeated at the end); Box its extent.
bool IsUprightRect(const QPolygon& P, QRect& Box)
{
  qsizetype N = P.size();
  if (N == 5 && P[4] == P[0])
    N = 4;
  if (N != 4)
    return false;
  for (qsizetype i = 0; i < 4; ++i) {
    const QPoint A = P[i], B = P[(i + 1) % 4];
    if (A.x() != B.x() && A.y() != B.y())
      return false;
  }
  // Sides alternate between level and upright, so the four corners span it.
  const bool FirstLevel = P[0].y() == P[1].y();
  for (qsizetype i = 0; i < 4; ++i) {
    const QPoint A = P[i], B = P[(i + 1) % 4];
    const bool Level = (i % 2 == 0) == FirstLevel;
    if (Level ? A.y() != B.y() || A.x() == B.x() : A.x() != B.x() || A.y() == B.y())
      return false;
  }
  const int L = std::min(P[0].x(), P[2].x()), R = std::max(P[0].x(), P[2].x());
  const int T = std::min(P[0].y(), P[2].y()), Bo = std::max(P[0].y(), P[2].y());
  Box = QRect(QPoint(L, T), QSize(R - L, Bo - T));
  return true;
}

} // namespace

bool PainterCanvas::VectorPage() const
{
  return FPainter && FPainter->paintEngine() && FPainter->paintEngine()->type() == QPaintEngine::Pdf;
}

void PainterCanvas::PaintPolygons(const std::vector<QPolygon>& Polygons, int FillMode)
{
  if (!FPainter || GetROP2() == R2_NOP)
    return;
  const Qt::FillRule Rule = FillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
  QRect Box;
  if (Polygons.size() == 1 && GetPen().Style == PenStyle::Clear && VectorPage() &&
      IsUprightRect(Polygons.front(), Box)) {
    // An upright box without outline (a barcode's bar) is a rectangle on
    // paper: a vector page writes it as one, far shorter than a path.
    Prepare(false, true, true);
    FPainter->drawRect(Box);
    return;
  }
  if (Polygons.size() == 1) {
    // One call fills and outlines; the fill is the same as without a pen.
    Prepare(true, true, true);
    FPainter->drawPolygon(Polygons.front(), Rule);
    return;
  }
  if (GetBrush().Style != BrushStyle::Clear) {
    QPainterPath Path;
    Path.setFillRule(Rule);
    for (const QPolygon& P : Polygons) {
      Path.addPolygon(QPolygonF(P));
      Path.closeSubpath();
    }
    Prepare(false, true, true);
    FPainter->drawPath(Path);
  }
  if (GetPen().Style != PenStyle::Clear) {
    Prepare(true, false, true);
    for (const QPolygon& P : Polygons)
      FPainter->drawPolygon(P);
  }
}

void PainterCanvas::PaintPath(const QPainterPath& Path, bool Fill, bool Stroke)
{
  if (!FPainter || GetROP2() == R2_NOP)
    return;
  if (Fill && GetBrush().Style != BrushStyle::Clear) {
    Prepare(false, true, true);
    FPainter->drawPath(Path);
  }
  if (Stroke && GetPen().Style != PenStyle::Clear) {
    Prepare(true, false, true);
    FPainter->drawPath(Path);
  }
}

void PainterCanvas::PaintRectangle(const QRect& R)
{
  if (!FPainter || GetROP2() == R2_NOP)
    return;
  Prepare(true, true, true);
  // Pen and fill both stop one pixel short of the right and bottom edge.
  FPainter->drawRect(QRect(R.left(), R.top(), R.width() - 1, R.height() - 1));
}

void PainterCanvas::PaintEllipse(const QRect& R)
{
  if (!FPainter || GetROP2() == R2_NOP)
    return;
  Prepare(true, true, true);
  FPainter->drawEllipse(QRect(R.left(), R.top(), R.width() - 1, R.height() - 1));
}

void PainterCanvas::PaintRoundRect(const QRect& R, int EllipseWidth, int EllipseHeight)
{
  if (!FPainter || GetROP2() == R2_NOP)
    return;
  Prepare(true, true, true);
  FPainter->drawRoundedRect(QRectF(R.left(), R.top(), R.width() - 1, R.height() - 1), EllipseWidth / 2.0,
                            EllipseHeight / 2.0);
}

void PainterCanvas::PaintFillRect(const QRect& R)
{
  if (!FPainter)
    return;
  FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  FPainter->setBackgroundMode(GetBkMode() == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
  FPainter->setBackground(QBrush(ToQColor(GetBkColor())));
  FPainter->fillRect(R, MakeBrush());
}

void PainterCanvas::PaintRegion(const QRegion& DeviceRegion)
{
  if (!FPainter)
    return;
  // A vector page writes every change of mapping: an unmapped page (a
  // printer's) keeps its own.
  const QTransform Saved = FPainter->worldTransform();
  const bool Mapped = !Saved.isIdentity();
  if (Mapped)
    FPainter->setWorldTransform(QTransform());
  FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  const QBrush B = MakeBrush();
  if (VectorPage()) {
    // Its rectangles as one fill: each is a rectangle of the page, and the
    // colour is written once, not once for each.
    if (FPainter->pen().style() != Qt::NoPen)
      FPainter->setPen(Qt::NoPen);
    if (FPainter->brush() != B)
      FPainter->setBrush(B);
    const std::vector<QRect> Rects(DeviceRegion.begin(), DeviceRegion.end());
    FPainter->drawRects(Rects.data(), int(Rects.size()));
  } else if (FPainter->paintEngine() && FPainter->paintEngine()->type() == QPaintEngine::Picture) {
    // A recorded page keeps a rectangle of the region in 16 bytes as a
    // clip, where a fill of each costs some 200.
    FPainter->save();
    FPainter->setClipRegion(DeviceRegion, Qt::IntersectClip);
    FPainter->fillRect(DeviceRegion.boundingRect(), B);
    FPainter->restore();
  } else {
    for (const QRect& R : DeviceRegion)
      FPainter->fillRect(R, B);
  }
  if (Mapped)
    FPainter->setWorldTransform(Saved);
}

void PainterCanvas::PaintPixel(int X, int Y, TColor Color)
{
  if (!FPainter)
    return;
  FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  const QPoint D = FPainter->worldTransform().map(QPoint(X, Y));
  const QTransform Saved = FPainter->worldTransform();
  FPainter->setWorldTransform(QTransform());
  FPainter->fillRect(QRect(D, QSize(1, 1)), ToQColor(Color));
  FPainter->setWorldTransform(Saved);
}

TColor PainterCanvas::ReadPixel(int X, int Y)
{
  if (!FDevice || FDevice->devType() != QInternal::Image)
    return clNone;
  const QImage* Img = static_cast<const QImage*>(FDevice);
  const TPoint D = LPtoDP(TPoint{X, Y});
  if (!Img->valid(D.X, D.Y))
    return clNone;
  return FromQRgb(Img->pixel(D.X, D.Y));
}

void PainterCanvas::PaintImage(const QRect& Dest, const QImage& Image)
{
  if (!FPainter)
    return;
  FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  QImage Src = Image;
  QRect D = Dest;
  const bool FlipX = D.width() < 0;
  const bool FlipY = D.height() < 0;
  if (FlipX || FlipY) {
    Src = Image.mirrored(FlipX, FlipY);
    D = QRect(QPoint(std::min(Dest.left(), Dest.left() + Dest.width()),
                     std::min(Dest.top(), Dest.top() + Dest.height())),
              QSize(std::abs(Dest.width()), std::abs(Dest.height())));
  }
  FPainter->drawImage(D, Src);
}

void PainterCanvas::PaintImageTransformed(const QTransform& ImageToLogical, const QImage& Image)
{
  if (!FPainter)
    return;
  FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  // Pixel for pixel: a row of band colours keeps its hard edges.
  const bool Smooth = FPainter->testRenderHint(QPainter::SmoothPixmapTransform);
  FPainter->setRenderHint(QPainter::SmoothPixmapTransform, false);
  const QTransform Saved = FPainter->worldTransform();
  FPainter->setWorldTransform(ImageToLogical * Saved);
  FPainter->drawImage(QPointF(0, 0), Image);
  FPainter->setWorldTransform(Saved);
  FPainter->setRenderHint(QPainter::SmoothPixmapTransform, Smooth);
}

void PainterCanvas::PaintBits(const QRect& Dest, const QImage& Image, uint32_t Rop)
{
  if (!FPainter)
    return;
  QPainter::CompositionMode Mode = QPainter::CompositionMode_SourceOver;
  // Raster operations combine pixels; paper and vector pages only get the copy.
  if (FDevice && FDevice->devType() == QInternal::Image) {
    switch (Rop) {
    case SRCAND: Mode = QPainter::RasterOp_SourceAndDestination; break;
    case SRCPAINT: Mode = QPainter::RasterOp_SourceOrDestination; break;
    case SRCINVERT: Mode = QPainter::RasterOp_SourceXorDestination; break;
    default: break;
    }
  }
  // Opaque: a raster device and a picture with alpha get their colours
  // alone. A vector page takes a picture without alpha as it is, without a
  // copy, and keeps one picture for every drawing of it.
  QImage Src = VectorPage() && Image.depth() > 1 && !Image.hasAlphaChannel()
                 ? Image
                 : Image.convertToFormat(QImage::Format_RGB32);
  QRect D = Dest;
  const bool FlipX = D.width() < 0;
  const bool FlipY = D.height() < 0;
  if (FlipX || FlipY) {
    Src = Src.mirrored(FlipX, FlipY);
    D = QRect(QPoint(std::min(Dest.left(), Dest.left() + Dest.width()),
                     std::min(Dest.top(), Dest.top() + Dest.height())),
              QSize(std::abs(Dest.width()), std::abs(Dest.height())));
  }
  FPainter->setCompositionMode(Mode);
  FPainter->drawImage(D, Src);
  FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void PainterCanvas::PaintFloodFill(QPoint Device, TColor Color, int FillType)
{
  if (!FPainter || !FDevice || FDevice->devType() != QInternal::Image)
    return;
  const QImage* Img = static_cast<const QImage*>(FDevice);
  const int W = Img->width(), H = Img->height();
  if (!Img->valid(Device))
    return;
  const QRgb Ref = qRgb(GetRValue(Color), GetGValue(Color), GetBValue(Color)) & 0xFFFFFF;
  auto Inside = [&](int X, int Y) {
    const bool Same = (Img->pixel(X, Y) & 0xFFFFFF) == Ref;
    return FillType == FLOODFILLSURFACE ? Same : !Same;
  };
  if (!Inside(Device.x(), Device.y()))
    return;
  // Scan-line fill with an explicit stack: no recursion however large the area.
  std::vector<uint8_t> Seen(size_t(W) * size_t(H), 0);
  std::vector<QPoint> Stack{Device};
  std::vector<QRect> Spans;
  while (!Stack.empty()) {
    const QPoint P = Stack.back();
    Stack.pop_back();
    int Y = P.y();
    if (Seen[size_t(Y) * size_t(W) + size_t(P.x())] || !Inside(P.x(), Y))
      continue;
    int L = P.x(), R = P.x();
    while (L > 0 && !Seen[size_t(Y) * size_t(W) + size_t(L - 1)] && Inside(L - 1, Y))
      --L;
    while (R + 1 < W && !Seen[size_t(Y) * size_t(W) + size_t(R + 1)] && Inside(R + 1, Y))
      ++R;
    for (int X = L; X <= R; ++X)
      Seen[size_t(Y) * size_t(W) + size_t(X)] = 1;
    Spans.emplace_back(L, Y, R - L + 1, 1);
    for (int NY : {Y - 1, Y + 1}) {
      if (NY < 0 || NY >= H)
        continue;
      bool Open = false;
      for (int X = L; X <= R; ++X) {
        const bool Fill = !Seen[size_t(NY) * size_t(W) + size_t(X)] && Inside(X, NY);
        if (Fill && !Open)
          Stack.emplace_back(X, NY);
        Open = Fill;
      }
    }
  }
  QRegion Area;
  Area.setRects(Spans.data(), int(Spans.size()));
  PaintRegion(Area);
}

void PainterCanvas::PaintInvert(const QRegion& DeviceRegion)
{
  if (!FPainter || !FDevice || FDevice->devType() != QInternal::Image)
    return;
  const QTransform Saved = FPainter->worldTransform();
  FPainter->setWorldTransform(QTransform());
  FPainter->setCompositionMode(QPainter::RasterOp_NotDestination);
  for (const QRect& R : DeviceRegion)
    FPainter->fillRect(R, Qt::black);
  FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  FPainter->setWorldTransform(Saved);
}

void PainterCanvas::PaintText(const TextRun& Run)
{
  if (!FPainter)
    return;
  FontService& Fs = FontService::Instance();
  const FontData& F = GetFont().Data();
  // A stretched font draws its glyphs scaled along the text; x below is
  // in the glyphs' own units then.
  const double Sx = Fs.HorizontalScale(F);
  // A turned, stretched or clipped run draws in a state of its own; a plain
  // one draws at its place, so that a vector device writes no state for it.
  const bool OwnState = Run.Angle != 0 || Run.Clip || Sx != 1.0;
  // Where the reference point lies in the coordinates drawn in.
  QPointF At(0, 0);
  const QPainter::CompositionMode OldMode = FPainter->compositionMode();
  const bool OldSmooth = FPainter->testRenderHint(QPainter::TextAntialiasing);
  const bool OldAntialias = FPainter->testRenderHint(QPainter::Antialiasing);
  if (OwnState)
    FPainter->save();
  FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  FPainter->setRenderHint(QPainter::TextAntialiasing, TextAntialiasing());
  if (Run.Clip)
    FPainter->setClipRect(Run.Clip->ToQRect(), Qt::IntersectClip);
  if (Run.OpaqueRect)
    FPainter->fillRect(Run.OpaqueBox->ToQRect(), ToQColor(GetBkColor()));
  if (OwnState) {
    FPainter->translate(Run.Origin.X, Run.Origin.Y);
    if (Run.Angle != 0)
      FPainter->rotate(-Run.Angle);
  } else
    At = QPointF(Run.Origin.X, Run.Origin.Y);
  const int Left = Run.Offsets.empty() ? 0 : Run.Offsets.front();
  if (Run.Opaque && !Run.OpaqueRect && !Run.Text.isEmpty())
    FPainter->fillRect(
      QRectF(At.x() + Left, At.y() + Run.Baseline - Run.Metrics.Ascent, Run.Width, Run.Metrics.Height),
      ToQColor(GetBkColor()));
  if (Sx != 1.0)
    FPainter->scale(Sx, 1.0);

  QRawFont Raw = Fs.RawFont(F);
  if (Raw.isValid() && !Run.Text.isEmpty()) {
    QList<quint32> Glyphs;
    QList<QPointF> Positions;
    Glyphs.reserve(Run.Text.size());
    Positions.reserve(Run.Text.size());
    const QChar* Chars = Run.Text.constData();
    for (int i = 0; i < Run.Text.size(); ++i) {
      if (Chars[i].isLowSurrogate())
        continue;
      const bool Pair =
        Chars[i].isHighSurrogate() && i + 1 < Run.Text.size() && Chars[i + 1].isLowSurrogate();
      Glyphs << Fs.Glyph(F, Pair ? QChar::surrogateToUcs4(Chars[i], Chars[i + 1]) : Chars[i].unicode());
      Positions << QPointF(Run.Offsets[size_t(i)] / Sx, Run.Baseline) + At;
    }
    const qreal Thick = std::max<qreal>(1, std::round(Raw.lineThickness()));
    const QRectF Underline(At.x() + Left / Sx, At.y() + Run.Baseline + std::round(Raw.underlinePosition()),
                           Run.Width / Sx, Thick);
    const QRectF StrikeOut(At.x() + Left / Sx, At.y() + Run.Baseline - std::round(Raw.xHeight() / 2),
                           Run.Width / Sx, Thick);
    if (TextAntialiasing()) {
      QGlyphRun GR;
      GR.setRawFont(Raw);
      GR.setGlyphIndexes(Glyphs);
      GR.setPositions(Positions);
      const QColor Color = ToQColor(F.Color);
      if (FPainter->pen().style() != Qt::SolidLine || FPainter->pen().color() != Color)
        FPainter->setPen(Color);
      FPainter->drawGlyphRun(QPointF(0, 0), GR);
      // The glyph run's own decorations land off the run once the painter
      // is turned or translated; they are drawn as the outline path draws them.
      if (F.Style & fsUnderline)
        FPainter->fillRect(Underline, Color);
      if (F.Style & fsStrikeOut)
        FPainter->fillRect(StrikeOut, Color);
    } else {
      // Outlines filled without antialiasing: exact pixels at any angle
      // (glyph caches may smooth whatever the hints say).
      QPainterPath Path;
      for (int g = 0; g < Glyphs.size(); ++g)
        Path.addPath(Fs.GlyphPath(F, Glyphs[g]).translated(Positions[g]));
      if (F.Style & fsUnderline)
        Path.addRect(Underline);
      if (F.Style & fsStrikeOut)
        Path.addRect(StrikeOut);
      Path.setFillRule(Qt::WindingFill);
      FPainter->setRenderHint(QPainter::Antialiasing, false);
      FPainter->fillPath(Path, ToQColor(F.Color));
    }
  }
  if (OwnState)
    FPainter->restore();
  else {
    if (FPainter->compositionMode() != OldMode)
      FPainter->setCompositionMode(OldMode);
    FPainter->setRenderHint(QPainter::TextAntialiasing, OldSmooth);
    FPainter->setRenderHint(QPainter::Antialiasing, OldAntialias);
  }
}

void PainterCanvas::ClipChanged(const Region* DeviceClip)
{
  if (!FPainter)
    return;
  // A vector page writes every clip it is given, and the state it sets
  // again after it: the one it has is not given again.
  const bool Vector = VectorPage();
  const bool Clipping = FPainter->hasClipping();
  if (Vector && Clipping == bool(DeviceClip) &&
      (!DeviceClip || (FPageClip && FPageClip->SameShape(*DeviceClip))))
    return;
  // The region is in device pixels; a mapping in place is set aside while
  // it is given (an identity one needs no change, which a vector device
  // would write out).
  const QTransform Saved = FPainter->worldTransform();
  const bool Mapped = !Saved.isIdentity();
  if (Mapped)
    FPainter->setWorldTransform(QTransform());
  if (DeviceClip && Vector && !DeviceClip->Outlines().isEmpty()) {
    // A vector page takes a clip's outlines, each narrowing the clip: a
    // clip narrowed from the page's own (a gradient's shape inside a CD
    // ring) is given only what narrows it, and going back to the wider one
    // writes that one alone, not its rows of pixels.
    const QList<QPainterPath>& Paths = DeviceClip->Outlines();
    const qsizetype Kept = Clipping && FPageClip ? Region::SharedOutlines(*FPageClip, *DeviceClip) : 0;
    for (qsizetype i = Kept; i < Paths.size(); ++i)
      FPainter->setClipPath(Paths[i], i == 0 ? Qt::ReplaceClip : Qt::IntersectClip);
    FPageClip = *DeviceClip;
  } else if (DeviceClip) {
    // Once switched off, clipping must be switched on again before a new
    // region takes effect on a raster device; a vector page switches it on
    // with the region (and would write the old region first).
    if (!Vector)
      FPainter->setClipping(true);
    FPainter->setClipRegion(DeviceClip->ToQRegion());
    FPageClip = Region(DeviceClip->ToQRegion());
  } else {
    FPainter->setClipping(false);
    FPageClip.reset();
  }
  if (Mapped)
    FPainter->setWorldTransform(Saved);
}

void PainterCanvas::MappingChanged(const QTransform& LogicalToDevice)
{
  // A vector page writes every mapping it is given.
  if (FPainter && FPainter->worldTransform() != LogicalToDevice)
    FPainter->setWorldTransform(LogicalToDevice);
}

// --- bitmap

ImageCanvas::ImageCanvas(int Width, int Height)
  : PainterCanvas(static_cast<QPaintDevice*>(nullptr), DT_RASDISPLAY, Screen().PixelsPerInchX(),
                  Screen().PixelsPerInchY())
{
  SetSize(Width, Height);
}

ImageCanvas::~ImageCanvas() { Detach(); }

void ImageCanvas::SetSize(int Width, int Height)
{
  Detach();
  Width = std::max(0, Width);
  Height = std::max(0, Height);
  FImage = QImage(Width, Height, QImage::Format_RGB32);
  if (!FImage.isNull())
    FImage.fill(Qt::white);
  FDevice = &FImage;
  Attach(&FImage);
  FDevice = &FImage;
}

QImage ImageCanvas::TakeImage()
{
  Detach();
  FDevice = nullptr;
  return std::exchange(FImage, QImage());
}

uchar* ImageCanvas::ScanLine(int Row)
{
  if (Row < 0 || Row >= FImage.height())
    return nullptr;
  // Not through the detaching accessor: the painter keeps this buffer.
  return const_cast<uchar*>(std::as_const(FImage).constScanLine(Row));
}

} // namespace platform
