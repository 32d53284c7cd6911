#pragma once

#include "platform/CanvasObjects.h"
#include "platform/CanvasRegion.h"
#include "platform/CanvasTypes.h"
#include "platform/FontService.h"

#include <QImage>
#include <QPainterPath>
#include <QPolygon>
#include <QString>
#include <QTransform>

#include <optional>
#include <span>
#include <utility>
#include <vector>

// A device context over Qt. The drawing rules are those the drawing code
// relies on:
// - rectangles and ellipses exclude their right and bottom edge (with a
//   clear pen their fill stops one pixel shorter still); lines
//   exclude their last pixel; polygons are outlined through every vertex;
// - a pen of width 0 or 1 is one device pixel whatever the mapping; dashes
//   only on such thin pens (a wide dashed pen draws solid);
// - text is placed by the top-left corner of its character cell (see
//   SetTextAlign), with integer per-character advances from the font
//   service and escapement in tenths of a degree counter-clockwise;
// - clip regions are in device pixels, everything else in logical units
//   (equal to device pixels until a mapping mode is set).
// Geometry is never antialiased. The public operations are not virtual:
// they keep the state and hand the drawing to the back end's Paint* hooks.
namespace platform {

enum Rop2Mode : int {
  R2_BLACK = 1,
  R2_NOT = 6,
  R2_XORPEN = 7,
  R2_NOTXORPEN = 10,
  R2_NOP = 11,
  R2_COPYPEN = 13,
  R2_WHITE = 16
};
enum BkModeValue : int { TRANSPARENT = 1, OPAQUE = 2 };
enum TextAlignFlags : int {
  TA_NOUPDATECP = 0,
  TA_UPDATECP = 1,
  TA_LEFT = 0,
  TA_RIGHT = 2,
  TA_CENTER = 6,
  TA_TOP = 0,
  TA_BOTTOM = 8,
  TA_BASELINE = 24,
};
enum ExtTextOutOptions : int { ETO_OPAQUE = 2, ETO_CLIPPED = 4 };
enum MapModeValue : int { MM_TEXT = 1, MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8 };
enum DeviceCapIndex : int {
  TECHNOLOGY = 2,
  HORZSIZE = 4,
  VERTSIZE = 6,
  HORZRES = 8,
  VERTRES = 10,
  BITSPIXEL = 12,
  LOGPIXELSX = 88,
  LOGPIXELSY = 90,
  PHYSICALWIDTH = 110,
  PHYSICALHEIGHT = 111,
  PHYSICALOFFSETX = 112,
  PHYSICALOFFSETY = 113,
};
enum StockObjectIndex : int {
  WHITE_BRUSH = 0,
  LTGRAY_BRUSH = 1,
  GRAY_BRUSH = 2,
  DKGRAY_BRUSH = 3,
  BLACK_BRUSH = 4,
  NULL_BRUSH = 5,
  WHITE_PEN = 6,
  BLACK_PEN = 7,
  NULL_PEN = 8,
  OEM_FIXED_FONT = 10,
  ANSI_FIXED_FONT = 11,
  ANSI_VAR_FONT = 12,
  SYSTEM_FONT = 13,
  DEVICE_DEFAULT_FONT = 14,
  DEFAULT_PALETTE = 15,
  SYSTEM_FIXED_FONT = 16,
  DEFAULT_GUI_FONT = 17,
  DC_BRUSH = 18,
  DC_PEN = 19,
};
enum FloodFillType : int { FLOODFILLBORDER = 0, FLOODFILLSURFACE = 1 };
// Raster operations of bitmap blits; others draw as SRCCOPY.
enum RasterOperation : uint32_t {
  SRCCOPY = 0x00CC0020,
  SRCPAINT = 0x00EE0086,
  SRCAND = 0x008800C6,
  SRCINVERT = 0x00660046,
};
enum TechnologyValue : int { DT_PLOTTER = 0, DT_RASDISPLAY = 1, DT_RASPRINTER = 2, DT_METAFILE = 5 };

class Canvas
{
public:
  Canvas();
  virtual ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Objects. Change them in place (GetPen().Width = 3) or set them whole.
  Pen& GetPen() { return FPen; }
  Brush& GetBrush() { return FBrush; }
  Font& GetFont() { return FFont; }
  void SetPen(const Pen& P) { FPen = P; }
  void SetBrush(const Brush& B) { FBrush = B; }
  void SetFont(const Font& F) { FFont.Assign(F); }

  // Lines and shapes, logical coordinates.
  void MoveTo(int X, int Y);
  void LineTo(int X, int Y);
  TPoint PenPos() const { return FPenPos; }
  void Polyline(std::span<const TPoint> Points);
  void PolylineTo(std::span<const TPoint> Points);
  void Polygon(std::span<const TPoint> Points);
  void PolyPolygon(std::span<const TPoint> Points, std::span<const int> Counts);
  // 1 + 3n points: start, then control, control, end per segment.
  void PolyBezier(std::span<const TPoint> Points);
  // 3n points from the current position, which moves to the last point.
  void PolyBezierTo(std::span<const TPoint> Points);
  void Rectangle(int Left, int Top, int Right, int Bottom);
  void Ellipse(int Left, int Top, int Right, int Bottom);
  void RoundRect(int Left, int Top, int Right, int Bottom, int EllipseWidth, int EllipseHeight);
  // Brush only, right and bottom excluded.
  void FillRect(const TRect& R);
  // Region in device pixels, with the current brush.
  void FillRgn(const Region& R);
  void SetPixel(int X, int Y, TColor Color);
  // clNone where the back end keeps no pixels.
  TColor GetPixel(int X, int Y);

  // Pictures: the image stretched into Dest (logical).
  void StretchDraw(const TRect& Dest, const QImage& Image);
  void Draw(int X, int Y, const QImage& Image);
  // The image into the parallelogram its top-left, top-right and
  // bottom-left corners go to (logical; may be turned), pixel for pixel
  // without smoothing.
  void PlgBlt(const TPoint& TopLeft, const TPoint& TopRight, const TPoint& BottomLeft, const QImage& Image);
  // The Src part of Image into Dest (logical; a negative extent mirrors),
  // combined with the pixels below by Rop on raster targets.
  void StretchBlt(const TRect& Dest, const QImage& Image, const QRect& Src, uint32_t Rop);
  // Fills from (X, Y) up to the border colour (FLOODFILLBORDER) or over the
  // area of that colour (FLOODFILLSURFACE) with the brush; raster targets
  // only, elsewhere nothing.
  void FloodFill(int X, int Y, TColor Color, int FillType = FLOODFILLBORDER);

  // Regions, device pixels.
  void PaintRgn(const Region& R); // with the current brush
  // A border W x H pixels wide just inside the region, with B.
  void FrameRgn(const Region& R, const Brush& B, int W, int H);
  void InvertRgn(const Region& R);

  // The state a device context saves: objects, modes, colours, pen
  // position, clip and mapping. SaveDC returns the new depth, 0 when the
  // stack is full; RestoreDC(-n) goes back n levels, RestoreDC(n) to level n.
  int SaveDC();
  bool RestoreDC(int Level);
  int SaveDepth() const { return int(FSaved.size()); }
  static constexpr int kMaxSaveDepth = 1024;
  // Stock pens, brushes and fonts (StockObjectIndex); false for others.
  bool SelectStockObject(int Index);
  float SetMiterLimit(float Limit);
  float GetMiterLimit() const { return FMiterLimit; }
  // Extra pixels after every character of text drawn without advances.
  int SetTextCharacterExtra(int Extra);
  int GetTextCharacterExtra() const { return FCharExtra; }
  int SetStretchBltMode(int Mode);
  int GetStretchBltMode() const { return FStretchBltMode; }

  // Text. The colour is the font's.
  void TextOut(int X, int Y, const QString& Text);
  // Dx: one advance per UTF-16 unit of Text, or null for the font's.
  void ExtTextOut(int X, int Y, int Options, const TRect* Clip, const QString& Text, const int* Dx = nullptr);
  TSize TextExtent(const QString& Text);
  int TextWidth(const QString& Text) { return TextExtent(Text).cx; }
  int TextHeight(const QString& Text) { return TextExtent(Text).cy; }
  TextMetric GetTextMetrics();
  std::vector<int> GetCharAdvances(const QString& Text);
  int SetTextAlign(int Flags);
  int GetTextAlign() const { return FTextAlign; }
  // Extra pixels spread over the break characters (spaces) of later
  // TextOut calls, until set back to (0, 0).
  void SetTextJustification(int BreakExtra, int BreakCount);

  int SetBkMode(int Mode);
  int GetBkMode() const { return FBkMode; }
  TColor SetBkColor(TColor Color);
  TColor GetBkColor() const { return FBkColor; }
  int SetROP2(int Mode);
  int GetROP2() const { return FRop2; }
  int SetPolyFillMode(int Mode);
  int GetPolyFillMode() const { return FPolyFillMode; }

  // Paths: between BeginPath and EndPath the line, shape and text calls
  // add to the path instead of drawing.
  void BeginPath();
  void EndPath();
  void AbortPath();
  void CloseFigure();
  void FillPath();
  void StrokePath();
  void StrokeAndFillPath();
  bool SelectClipPath(int Mode);
  Region PathToRegion();
  // Curves of the path become lines; WidenPath makes the path the outline
  // the current pen would stroke.
  void FlattenPath();
  void WidenPath();
  bool InPath() const { return FPathOpen; }

  // Clipping, device pixels. A null region removes the clip.
  int SelectClipRgn(const Region* R);
  int ExtSelectClipRgn(const Region* R, int Mode);
  // Logical rectangles.
  int IntersectClipRect(int Left, int Top, int Right, int Bottom);
  int ExcludeClipRect(int Left, int Top, int Right, int Bottom);
  // The clip's bounds in logical units (the whole device without a clip).
  int GetClipBox(TRect& R);
  int OffsetClipRgn(int DX, int DY);
  // False when there is no clip region (the meta region is not part of it).
  bool GetClipRgn(Region& R) const;
  // The clip so far becomes the meta region and the clip region is reset:
  // what is drawn stays inside the meta region whatever clip comes later.
  // The meta region is saved and restored with the rest of the state.
  int SetMetaRgn();

  // Mapping of logical units to device pixels.
  int SetMapMode(int Mode);
  int GetMapMode() const { return FMapMode; }
  void SetWindowExtEx(int CX, int CY);
  void SetViewportExtEx(int CX, int CY);
  void SetWindowOrgEx(int X, int Y);
  void SetViewportOrgEx(int X, int Y);
  TSize GetWindowExt() const { return FWindowExt; }
  TSize GetViewportExt() const { return FViewportExt; }
  TPoint LPtoDP(TPoint P) const;
  TPoint DPtoLP(TPoint P) const;
  void LPtoDP(std::span<TPoint> Points) const;
  void DPtoLP(std::span<TPoint> Points) const;

  virtual int GetDeviceCaps(int Index) const = 0;
  int Technology() const { return GetDeviceCaps(TECHNOLOGY); }

  // Whether screen text may be antialiased (geometry never is).
  void SetTextAntialiasing(bool On) { FTextAntialiasing = On; }
  bool TextAntialiasing() const { return FTextAntialiasing; }

  // A printed page's canvas (the printers' canvases are): every drawing
  // call first reserves what the page's writer will keep of it until the
  // page ends (PrintedPage.h, ReservePrintedBytes), so that a page past
  // its room ends its job before the memory is taken, whatever figure
  // draws on it.
  void SetPrintedPage(bool On) { FPrintedPage = On; }
  bool PrintedPage() const { return FPrintedPage; }

protected:
  // Where a printed page's canvas reserves what a call adds to the page;
  // a canvas that only counts adds it up instead.
  virtual void ReservePageBytes(qint64 Bytes);

  // Recording hook: every public drawing and state call reports itself.
  virtual void Log(const char* Name, std::initializer_list<int> Args, const QString& Text = QString());
  virtual void LogPoints(const char* Name, std::span<const TPoint> Points, std::span<const int> Counts = {});
  // Called before a primitive draws (the recorder notes changed objects).
  virtual void BeforeDraw() {}

  // Back-end hooks, logical coordinates unless said otherwise.
  virtual void PaintPolyline(const QPolygon& Points);
  virtual void PaintPolygons(const std::vector<QPolygon>& Polygons, int FillMode);
  virtual void PaintPath(const QPainterPath& Path, bool Fill, bool Stroke);
  virtual void PaintRectangle(const QRect& R);
  virtual void PaintEllipse(const QRect& R);
  virtual void PaintRoundRect(const QRect& R, int EllipseWidth, int EllipseHeight);
  virtual void PaintFillRect(const QRect& R);
  virtual void PaintRegion(const QRegion& DeviceRegion);
  virtual void PaintPixel(int X, int Y, TColor Color);
  virtual TColor ReadPixel(int X, int Y);
  virtual void PaintImage(const QRect& Dest, const QImage& Image);
  // Image drawn with ImageToLogical (image pixels to logical units).
  virtual void PaintImageTransformed(const QTransform& ImageToLogical, const QImage& Image);
  virtual void PaintBits(const QRect& Dest, const QImage& Image, uint32_t Rop);
  // Device point; raster back ends only.
  virtual void PaintFloodFill(QPoint Device, TColor Color, int FillType);
  virtual void PaintInvert(const QRegion& DeviceRegion);
  // Glyphs at their pen positions (relative to the reference point after
  // alignment), Origin the reference point, Angle degrees counter-clockwise.
  struct TextRun
  {
    TPoint Origin;
    double Angle = 0;
    QString Text;
    std::vector<int> Offsets; // x of every UTF-16 unit from the reference
    int Width = 0;            // sum of the advances
    int Baseline = 0;         // y of the baseline from the reference
    TextMetric Metrics;
    bool Opaque = false; // fill the cell with the background colour
    const TRect* Clip = nullptr;
    bool OpaqueRect = false; // fill *OpaqueBox with the background colour first
    const TRect* OpaqueBox = nullptr;
  };
  virtual void PaintText(const TextRun& Run);
  // Device clip changed (null: none) and mapping changed. A vector page
  // is given the clip's outlines where it has them.
  virtual void ClipChanged(const Region* DeviceClip);
  virtual void MappingChanged(const QTransform& LogicalToDevice);
  // Device size in pixels (for GetClipBox without a clip).
  virtual QSize DeviceSize() const;

  QTransform LogicalToDevice() const;
  // The clip in force: the meta region and the clip region together.
  const std::optional<Region>& DeviceClip() const { return FVisibleClip; }

private:
  friend class PrepaidDrawing;
  // The printed page's meter: Bytes for the call, and the colours it draws
  // with where the page's writer was given others before.
  void Meter(qint64 Bytes, bool Stroke, bool Fill);
  void MeterPolygons(const std::vector<QPolygon>& Polygons);
  void MeterPath(const QPainterPath& Path, bool Fill, bool Stroke);
  void MeterText(const TextRun& Run);
  void MeterRegion(const QRegion& DeviceRegion);
  void MeterPicture();
  void AddPolylineToPath(const QPolygon& Points, bool Continue);
  void TextToPath(const TextRun& Run);
  TextRun MakeRun(int X, int Y, const QString& Text, const int* Dx, bool Justify);
  void SetClip(std::optional<Region> Clip);
  // What a vector page writes to go from clip From to clip To.
  static qint64 ClipBytes(const std::optional<Region>& From, const std::optional<Region>& To);
  int CombineClip(const Region* R, int Mode);
  void UpdateMapping();

  struct State
  {
    Pen P;
    Brush B;
    FontData F;
    TPoint PenPos;
    int TextAlign, BreakExtra, BreakCount, BkMode;
    TColor BkColor;
    int Rop2, PolyFillMode, CharExtra, StretchBltMode;
    float MiterLimit;
    std::optional<Region> Clip, Meta;
    int MapMode;
    TSize WindowExt, ViewportExt;
    TPoint WindowOrg, ViewportOrg;
  };
  std::vector<State> FSaved;
  float FMiterLimit = 10;
  int FCharExtra = 0;
  int FStretchBltMode = 1;

  Pen FPen;
  Brush FBrush;
  Font FFont;
  TPoint FPenPos;
  int FTextAlign = TA_LEFT | TA_TOP;
  int FBreakExtra = 0;
  int FBreakCount = 0;
  int FBkMode = TRANSPARENT; // text and dashes leave the background alone until asked
  TColor FBkColor = clWhite;
  int FRop2 = R2_COPYPEN;
  int FPolyFillMode = ALTERNATE;
  bool FPathOpen = false;
  bool FPathDone = false;
  QPainterPath FPath;
  std::optional<Region> FClip;
  std::optional<Region> FMetaClip;
  std::optional<Region> FVisibleClip;
  int FMapMode = MM_TEXT;
  TSize FWindowExt{1, 1};
  TSize FViewportExt{1, 1};
  TPoint FWindowOrg;
  TPoint FViewportOrg;
  bool FTextAntialiasing = true;
  bool FPrintedPage = false;
  int FPrepaid = 0;
  // What the page's writer was last given: it writes a colour, a clip or a
  // mapping only when it changes (a new clip or mapping sets the colours
  // again).
  std::optional<std::pair<TColor, int>> FPageFill;
  std::optional<Pen> FPageLine;
  QTransform FMapped;
  qint64 FPageState = 0;
};

// While alive, what is drawn on the canvas is not reserved again: it was
// reserved as a whole before it began (a gradient's shapes, counted first
// so that a gradient refused draws nothing).
class PrepaidDrawing
{
public:
  explicit PrepaidDrawing(Canvas& C) : FCanvas(C) { ++C.FPrepaid; }
  ~PrepaidDrawing() { --FCanvas.FPrepaid; }
  PrepaidDrawing(const PrepaidDrawing&) = delete;
  PrepaidDrawing& operator=(const PrepaidDrawing&) = delete;

private:
  Canvas& FCanvas;
};

} // namespace platform
