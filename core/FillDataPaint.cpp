// Painting of fills: solid colours, gradients through the screen cache, the
// printer rendering or band by band, and the shades of three-dimensional faces.
#include "core/Colour.h"
#include "core/FillData.h"
#include "core/GradientCache.h"
#include "core/GradientPainters.h"
#include "core/Numerics.h"
#include "platform/Canvas.h"
#include "platform/CanvasPainter.h"
#include "platform/PrintedPage.h"
#include "platform/Services.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

using platform::Canvas;
using platform::Region;

bool IsPrinter(const Canvas& C) { return C.Technology() == platform::DT_RASPRINTER; }
bool IsMetafile(const Canvas& C) { return C.Technology() == platform::DT_METAFILE; }

// Steps of colour (of 255, in red, green and blue) within which
// neighbouring bands are drawn as one: steps of 2 are below what the eye
// tells apart on screen or paper, and a gradient of 256 bands from one
// colour to another becomes a few dozen shapes.
constexpr int BandTolerance = 2;

// What the band painters would add to a printed page, counted as a
// printed page's canvas counts it (Canvas::SetPrintedPage) and not drawn.
class TPageCostCanvas : public Canvas
{
public:
  TPageCostCanvas() { SetPrintedPage(true); }
  qint64 Bytes = 0;

  int GetDeviceCaps(int Index) const override
  {
    return Index == platform::TECHNOLOGY ? platform::DT_RASPRINTER : 0;
  }

protected:
  void ReservePageBytes(qint64 Add) override { Bytes += Add; }
};

// What a strip of the banded printing adds to a printed page: a picture.
constexpr qint64 BandedStripBytes = platform::PageBytes::Picture;

// Pen style clear for the lifetime of the object.
class TClearPen
{
public:
  explicit TClearPen(Canvas& C) : FCanvas(C), FStyle(C.GetPen().Style)
  {
    C.GetPen().Style = platform::PenStyle::Clear;
  }
  ~TClearPen() { FCanvas.GetPen().Style = FStyle; }
  TClearPen(const TClearPen&) = delete;
  TClearPen& operator=(const TClearPen&) = delete;

private:
  Canvas& FCanvas;
  platform::PenStyle FStyle;
};

std::vector<TPoint> ToDevice(const Canvas& C, std::span<const TPoint> Points)
{
  std::vector<TPoint> d(Points.begin(), Points.end());
  C.LPtoDP(d);
  return d;
}

TRect ToLogical(const Canvas& C, const TRect& DeviceRect)
{
  const TPoint a = C.DPtoLP(TPoint(DeviceRect.Left, DeviceRect.Top));
  const TPoint b = C.DPtoLP(TPoint(DeviceRect.Right, DeviceRect.Bottom));
  return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

// Draws Bitmap over Bounds through the horizontal bands of Rgn (device
// pixels), each band with its own strip of the bitmap.
void LayBitmapThroughRegion(Canvas& C, QImage Bitmap, const Region& Rgn, const TRect& Bounds)
{
  const QRegion& q = Rgn.ToQRegion();
  if (q.isEmpty() || Bounds.IsEmpty() || Bitmap.isNull())
    return;
  const int BW = Bounds.Width(), BH = Bounds.Height();
  if (Bitmap.width() > BW || Bitmap.height() > BH)
    Bitmap = Bitmap.scaled(std::min(Bitmap.width(), BW), std::min(Bitmap.height(), BH), Qt::IgnoreAspectRatio,
                           Qt::FastTransformation);
  const int bw = Bitmap.width(), bh = Bitmap.height();
  for (const QRect& r : q) {
    const int x1 = r.x(), y1 = r.y(), x2 = r.x() + r.width(), y2 = r.y() + r.height();
    const int sx1 = MulDiv(bw - 1, x1 - Bounds.Left, BW);
    const int sy1 = MulDiv(bh - 1, y1 - Bounds.Top, BH);
    const int sx2 = MulDiv(bw - 1, x2 - Bounds.Left, BW);
    const int sy2 = MulDiv(bh - 1, y2 - Bounds.Top, BH);
    const QImage strip = Bitmap.copy(sx1, sy1, sx2 - sx1 + 1, sy2 - sy1 + 1);
    C.StretchDraw(ToLogical(C, TRect(x1, y1, x2, y2)), strip);
  }
}

// Whether a linear gradient at Angle over Bounds is not turned and Rgn
// (device pixels) is the box itself: its row then covers the box drawn
// straight into it, with no clip.
bool SquareToItsBox(const Canvas& C, const Region& Rgn, const TRect& Bounds, double Angle)
{
  const std::array<TPoint, 4> P = LinearGradientCorners(Bounds, Angle);
  if (P[0] != TPoint(Bounds.Left - 1, Bounds.Top - 1) || P[1] != TPoint(Bounds.Right + 1, Bounds.Top - 1) ||
      P[3] != TPoint(Bounds.Left - 1, Bounds.Bottom + 1))
    return false;
  const TPoint A = C.LPtoDP(TPoint(Bounds.Left, Bounds.Top));
  const TPoint B = C.LPtoDP(TPoint(Bounds.Right, Bounds.Bottom));
  const TRect Box(std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X), std::max(A.Y, B.Y));
  return Rgn.ToQRegion().rectCount() == 1 && Rgn.Box() == Box;
}

TColor Shade(const TFillData& Fill, double MaxSaturation, double Luminance)
{
  TColor base;
  switch (Fill.Kind()) {
  case fkNone: return clSilver;
  case fkSolid: base = Fill.Color(); break;
  case fkGradient: base = Fill.Palette().Count() > 0 ? Fill.Palette().GetEntry(0)->Color() : clBlack; break;
  case fkBitmap: return clGray;
  default: return clSilver;
  }
  TRGBHSL hsl(base);
  hsl.SetSaturation(std::min(hsl.Saturation, MaxSaturation));
  hsl.SetLuminance(Luminance);
  return hsl.GetColor();
}

void FillShade(TColor Color, Canvas& C, std::span<const TPoint> Points)
{
  TClearPen pen(C);
  C.GetBrush().Color = Color;
  C.Polygon(Points);
}

} // namespace

void TFillData::FillPolygon(Canvas& C, std::span<const TPoint> Points)
{
  if (Points.empty())
    return;
  if (FKind == fkSolid) {
    TClearPen pen(C);
    C.GetBrush().Color = FColor;
    C.GetBrush().Style = platform::BrushStyle::Solid; // a colour means a solid brush, as on the old canvas
    C.Polygon(Points);
  } else if (FKind == fkGradient) {
    TRect b(Points[0].X, Points[0].Y, Points[0].X, Points[0].Y);
    for (const TPoint& p : Points) {
      b.Left = std::min(b.Left, p.X);
      b.Top = std::min(b.Top, p.Y);
      b.Right = std::max(b.Right, p.X);
      b.Bottom = std::max(b.Bottom, p.Y);
    }
    FillGradient(C, Region::CreatePolygonRgn(ToDevice(C, Points), platform::ALTERNATE), b);
  }
}

void TFillData::FillPolyPolygon(Canvas& C, std::span<const TPoint> Points, std::span<const int> Counts,
                                int NumPolygons, const TRect& Bounds)
{
  if (NumPolygons <= 0)
    return;
  // Only what the arrays really hold.
  NumPolygons = std::min(NumPolygons, static_cast<int>(Counts.size()));
  size_t used = 0;
  int polys = 0;
  for (; polys < NumPolygons; ++polys) {
    const int n = Counts[static_cast<size_t>(polys)];
    if (n < 0 || used + static_cast<size_t>(n) > Points.size())
      break;
    used += static_cast<size_t>(n);
  }
  if (polys == 0)
    return;
  const auto pts = Points.first(used);
  const auto counts = Counts.first(static_cast<size_t>(polys));
  if (FKind == fkSolid) {
    TClearPen pen(C);
    C.GetBrush().Color = FColor;
    C.GetBrush().Style = platform::BrushStyle::Solid; // a colour means a solid brush, as on the old canvas
    C.PolyPolygon(pts, counts);
  } else if (FKind == fkGradient) {
    FillGradient(C, Region::CreatePolyPolygonRgn(ToDevice(C, pts), counts, platform::ALTERNATE), Bounds);
  }
}

void TFillData::FillRegion(Canvas& C, const Region& Rgn)
{
  if (FKind == fkSolid) {
    TClearPen pen(C);
    C.GetBrush().Color = FColor;
    C.GetBrush().Style = platform::BrushStyle::Solid; // a colour means a solid brush, as on the old canvas
    C.FillRgn(Rgn);
  } else if (FKind == fkGradient) {
    FillGradient(C, Rgn, ToLogical(C, Rgn.Box()));
  }
}

void TFillData::FillGradient(Canvas& C, Region Rgn, TRect Bounds)
{
  if (FTyp > gtRect)
    return; // no painter for this type
  if (UseScanlines && (IsPrinter(C) || IsMetafile(C))) {
    PaintBanded(C, std::move(Rgn));
    return;
  }
  if (Bounds.IsEmpty())
    return;
  // A PDF page holds every clip, and the one put back after it, until the
  // page ends: a printed gradient that needs none is drawn without.
  if (IsPrinter(C) && FTyp == gtLinear && SquareToItsBox(C, Rgn, Bounds, FWinkel)) {
    PaintGradient(C, Bounds, true);
    return;
  }
  Region old;
  const bool hadClip = C.GetClipRgn(old);
  if (hadClip)
    C.ExtSelectClipRgn(&Rgn, platform::RGN_AND);
  else
    C.SelectClipRgn(&Rgn);
  PaintGradient(C, Bounds);
  C.SelectClipRgn(hadClip ? &old : nullptr);
}

void TFillData::RenderGradient(Canvas& C, const TRect& Rect, int Step, int Tolerance)
{
  switch (FTyp) {
  case gtLinear: PaintLinearGradient(C, Rect, FPalette, Step, FRandabstand, FWinkel); break;
  case gtRadial:
    PaintRadialGradient(C, Rect, FPalette, Step, FRandabstand, FAbstandX, FAbstandY, Tolerance);
    break;
  case gtKegel: PaintConeGradient(C, Rect, FPalette, FWinkel, FAbstandX, FAbstandY, Tolerance); break;
  case gtRect:
    PaintSquareGradient(C, Rect, FPalette, Step, FRandabstand, FWinkel, FAbstandX, FAbstandY, Tolerance);
    break;
  default: break;
  }
}

TFillData::TRenderingForm TFillData::ScreenForm(int W, int H) const
{
  // A rendering as large as the box shows it, no larger: the cache size
  // where the box is larger, else the box itself, whose pixels take the
  // bands one by one.
  if (FTyp == gtLinear)
    return {QSize(W, H), std::max(W, H) >= 512 ? 2 : 1, true};
  const QSize Cache = GradientCacheSize(FTyp, W, H).expandedTo(QSize(1, 1));
  if (Cache.width() <= W && Cache.height() <= H)
    return {Cache, 2, false};
  return {QSize(W, H), 1, false};
}

QImage TFillData::Render(const TRenderingForm& Form)
{
  const int W = Form.Size.width(), H = Form.Size.height();
  if (Form.Row) {
    QImage Row = LinearGradientRun(TRect(0, 0, W, H), FPalette, Form.Step, FRandabstand, FWinkel).Row;
    // The painters change the palette's colour count and set it back.
    GradientDirty = false;
    // The run's ends reach a pixel beyond the box on each side.
    if (Form.Inner && Row.width() > 2)
      return Row.copy(1, 0, Row.width() - 2, 1);
    return Form.Inner ? QImage() : Row;
  }
  platform::ImageCanvas tmp(W, H);
  if (tmp.Image().isNull())
    return QImage();
  RenderGradient(tmp, TRect(0, 0, W, H), Form.Step, BandTolerance);
  GradientDirty = false;
  return tmp.TakeImage();
}

void TFillData::PaintGradient(Canvas& C, const TRect& Bounds, bool Unclipped)
{
  if (IsPrinter(C) && FTyp != gtLinear) {
    // Straight onto the page at the printer's own resolution, each band a
    // shape (as the screen's renderings are made), and no picture: a page
    // of thousands of gradients costs what their shapes cost. Neighbouring
    // bands a printer cannot tell apart are one shape.
    const platform::Pen OldPen = C.GetPen();
    const platform::Brush OldBrush = C.GetBrush();
    // A box far beyond any page (a damaged document's) is drawn as one that
    // ends there, so that the painters' sums stay within an int.
    constexpr int Far = 1 << 26;
    const TRect Box(std::clamp(Bounds.Left, -Far, Far), std::clamp(Bounds.Top, -Far, Far),
                    std::clamp(Bounds.Right, -Far, Far), std::clamp(Bounds.Bottom, -Far, Far));
    // The page holds its shapes until it ends: they are counted against
    // its room before the first is drawn.
    TPageCostCanvas Cost;
    RenderGradient(Cost, Box, 1, BandTolerance);
    platform::ReservePrintedBytes(Cost.Bytes, platform::PrintedPart::GradientShapes);
    {
      const platform::PrepaidDrawing Counted(C);
      RenderGradient(C, Box, 1, BandTolerance);
    }
    C.GetPen() = OldPen;
    C.GetBrush() = OldBrush;
    return;
  }
  const int W = Bounds.Width(), H = Bounds.Height();
  TGradientCache& Cache = TGradientCache::Instance();
  TRenderingForm Form;
  QByteArray Key;
  if (IsPrinter(C)) {
    // At the printer's own resolution, as the row of its bands over the
    // box. Held with the screen's renderings, so that the same figure on
    // the next label draws the same picture (which a PDF then holds once).
    Form = TRenderingForm{QSize(W, H), 1, true, Unclipped};
    Key = RenderingKey(Form);
  } else {
    // The same figure on the next label of a sheet often rounds to a box a
    // pixel larger or smaller: the rendering is kept while neither side of
    // the box differs by more than a pixel or a 32nd from the box it was
    // made for.
    auto Near = [](int Cached, int Wanted) { return std::abs(Cached - Wanted) <= std::max(1, Cached / 32); };
    if (GradientDirty || FCacheBox.isEmpty() || !Near(FCacheBox.width(), W) || !Near(FCacheBox.height(), H)) {
      FCacheForm = ScreenForm(W, H);
      FCacheBox = QSize(W, H);
      GradientDirty = false;
    }
    Form = FCacheForm;
    Key = RenderingKey(Form);
  }
  // Metafiles keep a picture of the box (a row drawn turned is no
  // metafile record).
  if (Form.Row && IsMetafile(C)) {
    Form = {GradientCacheSize(FTyp, W, H).expandedTo(QSize(1, 1)), 2, false};
    Key = RenderingKey(Form);
  }
  // Held once for every fill of this gradient at this size, and within the
  // bound of all renderings: what was let go is made again.
  QImage Rendering = Cache.Find(Key);
  if (Rendering.isNull()) {
    Rendering = Render(Form);
    if (Rendering.isNull()) {
      // Nothing to draw (a box thinner than a band), or no memory for the
      // rendering: skip this fill, the job goes on.
      if (!Form.Row)
        platform::MessageBeep();
      return;
    }
    Cache.Insert(Key, Rendering);
  }
  if (Form.Inner) {
    C.StretchDraw(Bounds, Rendering);
  } else if (Form.Row) {
    const std::array<TPoint, 4> P = LinearGradientCorners(Bounds, FWinkel);
    C.PlgBlt(P[0], P[1], P[3], Rendering);
  } else {
    C.StretchDraw(Bounds, Rendering);
  }
}

QByteArray TFillData::RenderingKey(const TRenderingForm& Form) const
{
  // Every value the painters read, byte for byte.
  QByteArray Key;
  // Of its own size: the cache counts what its keys take.
  Key.reserve(40 + 8 * FPalette.Count());
  auto Put = [&Key](const auto& Value) { Key.append(reinterpret_cast<const char*>(&Value), sizeof Value); };
  Put(int32_t(Form.Size.width()));
  Put(int32_t(Form.Size.height()));
  Put(int32_t(Form.Step));
  Put(int32_t(Form.Row) | int32_t(Form.Inner) << 1);
  Put(int32_t(FTyp));
  Put(int32_t(FPalette.ColorCount()));
  Put(FAbstandX);
  Put(FAbstandY);
  Put(FWinkel);
  Put(FRandabstand);
  for (int i = 0; i < FPalette.Count(); ++i) {
    Put(int32_t(FPalette.GetEntry(i)->Position()));
    Put(uint32_t(FPalette.GetEntry(i)->Color()));
  }
  return Key;
}

void TFillData::PaintBanded(Canvas& C, Region Rgn)
{
  platform::ImageCanvas tmp(512, 512);
  RenderGradient(tmp, TRect(0, 0, 512, 512), 1);
  const TRect bounds = Rgn.Box();
  Region old;
  const bool hadClip = C.GetClipRgn(old);
  if (hadClip)
    Rgn.Combine(Rgn, old, platform::RGN_AND);
  // Each strip is a picture on the page, which holds where it goes until
  // the page ends.
  if (IsPrinter(C))
    platform::ReservePrintedBytes(BandedStripBytes * qint64(Rgn.ToQRegion().rectCount()),
                                  platform::PrintedPart::GradientShapes);
  if (hadClip)
    C.SelectClipRgn(nullptr);
  {
    const platform::PrepaidDrawing Counted(C);
    LayBitmapThroughRegion(C, tmp.Snapshot(), Rgn, bounds);
  }
  if (hadClip)
    C.SelectClipRgn(&old);
}

TColor DarkShadeColor(const TFillData& Fill) { return Shade(Fill, 0.4, 0.3); }
TColor LightShadeColor(const TFillData& Fill) { return Shade(Fill, 0.5, 0.4); }

void FillDarkShade(const TFillData& Fill, Canvas& C, std::span<const TPoint> Points)
{
  FillShade(DarkShadeColor(Fill), C, Points);
}

void FillLightShade(const TFillData& Fill, Canvas& C, std::span<const TPoint> Points)
{
  FillShade(LightShadeColor(Fill), C, Points);
}
