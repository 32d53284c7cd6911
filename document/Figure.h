#pragma once

#include "document/Tracker.h"
#include "platform/CanvasTypes.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>

class TCustomScaler;
class TDocumentContext;
class TEtikettFiler;
class TExportCanvas;
class TFillData;
class TMyMemIniFile;
class TRTFMergeSource;
class TScaleCanvas;
class TTransform;

// The kind byte of a figure; the design counts its selection by it.
enum TFigureKind : uint8_t {
  fkFigure = 0,
  fkLinie = 1,
  fkRechteck = 2,
  fkEllipse = 3,
  fkText = 4,
  fkBild = 5,
  fkFigureGroup = 6,
  fkRotateText = 7,
  fkDirOutline = 8,
  fkFieldText = 9,
  fkRTFText = 10,
  fkRotateRTFText = 11,
  fkBild32 = 12,
  fkAutoForm = 13,
  fkWordart = 14,
  fkBarcode = 15,
  fkDirOutline2 = 16,
  fkCharSymbol = 17,
  fkTracktabelle = 18,
  fkRTFTabelle = 19,
  fkZaehlerfeld = 20,
};
// Every value the kind byte can take: later kinds join the registry
// (FigureClasses.cpp) with numbers of their own.
constexpr size_t FigureKindRange =
  size_t(std::numeric_limits<std::underlying_type_t<TFigureKind>>::max()) + 1;

// Pen styles as stored in figure records.
enum TPenStyle : uint8_t {
  psSolid = 0,
  psDash = 1,
  psDot = 2,
  psDashDot = 3,
  psDashDotDot = 4,
  psClear = 5,
  psInsideFrame = 6,
};

enum TBrushStyle : uint8_t {
  bsSolid = 0,
  bsClear = 1,
};

// Colours 1 and -1 mean "none" for the pen and fill setters.
constexpr TColor NoColor1 = 1;
constexpr TColor NoColor2 = 0xFFFFFFFF;

// Shared by every figure: set while a group paints its children (they are
// clipped to the region of the group's centre), cleared by every figure
// constructor.
extern bool ClipRingSuppressed;

// Sets ClipRingSuppressed for a scope, also when painting raises. The
// previous value comes back, so that a figure inside a group leaves the
// suppression on for the children painted after it.
class TClipRingSuppression
{
public:
  TClipRingSuppression() : FPrevious(ClipRingSuppressed) { ClipRingSuppressed = true; }
  ~TClipRingSuppression() { ClipRingSuppressed = FPrevious; }
  TClipRingSuppression(const TClipRingSuppression&) = delete;
  TClipRingSuppression& operator=(const TClipRingSuppression&) = delete;

private:
  bool FPrevious;
};

// While alive, LoadFromStream on this thread restores figures without
// binding them again: a field text keeps the field it has and neither binds
// to another nor adds one to a field list. Printing turns figures and back,
// and printing changes nothing in a document. Nests.
class TRestoreWithoutBinding
{
public:
  TRestoreWithoutBinding();
  ~TRestoreWithoutBinding();
  TRestoreWithoutBinding(const TRestoreWithoutBinding&) = delete;
  TRestoreWithoutBinding& operator=(const TRestoreWithoutBinding&) = delete;
  static bool Active();

private:
  bool FPrevious;
};

// The cursor shown over a figure.
constexpr int crFigure = 17;

// The abstract base of everything placed on a design: a box given by its
// centre, width and height in millimetres and an angle in degrees, the
// virtual operations through which designs, trackers, files, undo and
// printing handle every figure alike, and the clip-ring rules.
class TFigure
{
public:
  explicit TFigure(TDocumentContext* Child);
  virtual ~TFigure();
  TFigure(const TFigure&) = delete;
  TFigure& operator=(const TFigure&) = delete;

  // The name of the class registered for the figure's kind.
  virtual QString ClassName() const;

  // Geometry.
  virtual void UpdateTracker() {}
  virtual void Recalc() = 0;
  virtual void SetCenterX(double X);
  virtual void SetCenterY(double Y);
  virtual void SetHeight(double H);
  virtual void SetWidth(double W);
  virtual void SetAngle(double A);
  virtual double GetLeft() const { return CenterX - Width / 2; }
  virtual void SetLeft(double X) { SetCenterX(X + Width / 2); }
  virtual double GetTop() const { return CenterY - Height / 2; }
  virtual void SetTop(double Y) { SetCenterY(Y + Height / 2); }
  virtual double GetRight() const { return CenterX + Width / 2; }
  virtual void SetRight(double X) { SetCenterX(X - Width / 2); }
  virtual double GetBottom() const { return CenterY + Height / 2; }
  virtual void SetBottom(double Y) { SetCenterY(Y - Height / 2); }

  // The tracker's begin-drag event: records undo and the drag start.
  virtual void BeforeTrackerChange();
  virtual void GetBoundsRect(TRect& R);
  virtual void GetInvalidRect(TRect& R) { GetBoundsRect(R); }
  // Geometry of a figure just drawn with the rubber band, from two device
  // points of the window.
  virtual void SetDeviceRect(int X1, int Y1, int X2, int Y2) = 0;
  virtual void MoveByDevice(const TPoint& To, const TPoint& From) = 0;
  virtual void Invalidate();
  // On the window's scaler, when the figure meets the visible area.
  virtual void Paint() = 0;
  // On a print or preview canvas; honours InPrintClipRing.
  virtual void PaintTo(TScaleCanvas& Canvas) = 0;
  // Device point of the window.
  virtual bool HitTest(const TPoint& P) = 0;
  virtual void SetSelected(bool Value);
  virtual void Select();
  virtual void Deselect();
  // Select or Deselect, the area of the handles that appear or go given
  // back instead of marked for repainting (empty when they stay as they
  // were): the design marks that of many figures at once.
  TRect ShowTrackerQuietly(bool Show);
  virtual void PaintTracker();
  virtual void Refresh() { Invalidate(); }

  // Document records.
  virtual void SaveToFiler(TEtikettFiler& Filer);
  virtual void WriteData(TEtikettFiler& Filer);
  virtual void ReadData(TEtikettFiler& Filer);

  // Writes the figure into a section of a template ini file.
  virtual void SaveToIni(TMyMemIniFile& Ini, const QString& Section);

  // The position dialog; true on OK.
  virtual bool EditPosition();

  // Style setters: true when the figure takes the property.
  virtual bool SetPenColor(TColor) { return false; }
  virtual bool SetPenWidth(float) { return false; }
  virtual bool SetPenStyle(uint8_t) { return false; }
  virtual bool SetFillColor(TColor) { return false; }
  virtual bool SetFillStyle(uint8_t) { return false; }
  virtual bool SetFontName(const QString&) { return false; }
  virtual bool SetFontSize(int) { return false; }
  virtual bool SetFontStyle(int) { return false; }
  // Changed names the style button that was switched (1 bold, 2 italic,
  // 3 underline; 0 sets the whole set). Texts that keep their style per
  // character switch that one style only and keep the others; texts of one
  // style take the whole set.
  virtual bool SetFontStyle(int Styles, int /*Changed*/) { return SetFontStyle(Styles); }
  virtual bool SetFillData(const TFillData&) { return false; }
  virtual bool SetFontColor(TColor) { return false; }
  virtual bool SetAlignment(uint8_t, uint8_t) { return false; }
  // The font a text starts with, as the style setters take it (Style: 1
  // bold, 2 italic, 4 underline, 8 strike-out); false without a font.
  virtual bool GetFont(QString& /*Name*/, int& /*Size*/, int& /*Style*/, TColor& /*Color*/) const
  {
    return false;
  }

  virtual void MoveBy(double DX, double DY);
  virtual void RotateBy(double DAngle);
  virtual void ResizeBy(double DW, double DH);
  // A new figure of the same class for the same window; null for classes
  // that cannot be copied.
  virtual std::unique_ptr<TFigure> Clone() const { return nullptr; }
  // What the figure counts as against what a document may hold in figures
  // (DocumentFigureLimit): one, a table one more for each cell, which
  // costs a figure's memory, and an arc text more for its letters.
  virtual qint64 FigureCost() const { return 1; }
  // Copies everything from a figure of the same class; raises on another
  // class.
  virtual void Assign(const TFigure& Source);

  // Undo state.
  virtual void SaveToStream(QIODevice& Stream);
  virtual void LoadFromStream(QIODevice& Stream);

  // The outline with the canvas's current pen and pen mode.
  virtual void DrawOutline(TScaleCanvas&) {}
  // When the figure meets the canvas's clip box, after SelectPrintClipRing.
  virtual void PaintClipped(TScaleCanvas&) {}
  // On an export picture (clipboard bitmap, metafile export), when the
  // figure meets its clip box; export canvases have no clip ring, so this
  // is the clipped paint on its scaled canvas.
  virtual void PaintToExport(TExportCanvas& Canvas);
  virtual void GetDeviceRect(TCustomScaler& Scaler, TRect& R);

  // Print runs.
  virtual void StartPrintJob() {}
  virtual void EndPrintJob(bool /*IsPreview*/) {}
  virtual void BeforePrintLabel() {}
  virtual void AfterPrintLabel() {}
  // What changes from one printed label to the next (a counter's number),
  // so that a job can draw a neighbouring label of the run again as it was;
  // empty for figures that look alike on every label.
  virtual QByteArray LabelState() const { return {}; }
  virtual void SetLabelState(const QByteArray& /*State*/) {}
  // Serial printing: takes the current record of the document's data set.
  virtual void MergeRecord(const TRTFMergeSource& /*Source*/) {}
  // Adds the names of the record fields the figure merges.
  virtual void RecordFields(QStringList& /*Names*/) const {}

  // Paints through PaintTo; on a turned sheet the figure is turned with it
  // for the time of the call.
  void PrintTo(TScaleCanvas& Canvas);
  TScaleCanvas& GetScaler() const;
  void InvalidateDeviceRect(const TRect& R);
  bool TrackMouse(int X, int Y);
  int GetHandleCursor(int X, int Y);
  int GetHitCursor(int X, int Y);
  double GetVisualWidth();
  double GetVisualHeight();
  double GetVisualLeft() { return CenterX - GetVisualWidth() / 2; }
  double GetVisualTop() { return CenterY - GetVisualHeight() / 2; }
  double GetVisualRight() { return CenterX + GetVisualWidth() / 2; }
  double GetVisualBottom() { return CenterY + GetVisualHeight() / 2; }
  void SetVisualLeft(double X) { SetCenterX(X + GetVisualWidth() / 2); }
  void SetVisualTop(double Y) { SetCenterY(Y + GetVisualHeight() / 2); }
  void SetVisualRight(double X) { SetCenterX(X - GetVisualWidth() / 2); }
  void SetVisualBottom(double Y) { SetCenterY(Y - GetVisualHeight() / 2); }

  // Clip ring: on the window, on print canvases.
  void SelectClipRing();
  bool InPrintClipRing(TScaleCanvas& Canvas);
  void SelectPrintClipRing(TScaleCanvas& Canvas);

  // The tracker, made on first use for the class actually made.
  TCustomTracker& Tracker();

  TDocumentContext* Child() const { return FChild; }

  double CenterX = 0;
  double CenterY = 0;
  double Width = 0;
  double Height = 0;
  // Carried through records, undo and Assign unchanged.
  double Reserved1 = 0;
  double Reserved2 = 0;
  double Angle = 0;
  // Centre, size and angle at the start of a tracker drag.
  float DragStart[5] = {};
  TRect DragStartBounds;
  uint8_t Kind = fkFigure;
  bool Selected = false;

protected:
  // Makes FTracker for the figure's window and wires its events.
  virtual void CreateTracker() = 0;
  // The base position dialog with centre and size clamped to +-Limit.
  bool EditPositionClamped(double Limit, uint8_t EnabledParts = 11);
  // Raises the class-check error unless Source is a T.
  template <class T>
  static const T& CheckClass(const TFigure& Source);
  [[noreturn]] static void ClassMismatch();

  std::unique_ptr<TCustomTracker> FTracker;
  std::unique_ptr<TTransform> Transform;

private:
  bool ClipRingActive() const;
  TDocumentContext* FChild;
};

template <class T>
const T& TFigure::CheckClass(const TFigure& Source)
{
  const T* s = dynamic_cast<const T*>(&Source);
  if (!s)
    ClassMismatch();
  return *s;
}

// Whether two device rectangles overlap (right and bottom excluded).
bool RectsMeet(const TRect& A, const TRect& B);
// R grown by D on every side.
TRect GrowRect(const TRect& R, int D);
