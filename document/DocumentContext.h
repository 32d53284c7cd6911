#pragma once

#include "core/PictureBudget.h"
#include "document/Tracker.h"
#include "platform/CanvasRegion.h"
#include "platform/CanvasTypes.h"

#include <QString>

#include <memory>
#include <vector>

class TScaleCanvas;
class TEinzelEtikett;
class TRecordSource;

// Feedback of a drag that a figure draws itself (the shape of an auto
// shape while one of its handles is dragged): polylines in device pixels of
// the work area, drawn with a one-pixel pen of Color in not-xor mode over
// everything else.
struct TDragOverlay
{
  std::vector<std::vector<TPoint>> Lines;
  TColor Color = 0;
  bool IsEmpty() const { return Lines.empty(); }
};

// What a figure needs of its document window and work area. The document
// window implements it; tests use fakes, so the document model runs without
// any window.
class TDocumentContext
{
public:
  virtual ~TDocumentContext() = default;

  // Work area.
  // The scaler the figures use for the window (the off-screen canvas while
  // the window paints off-screen).
  virtual TScaleCanvas& GetScaler() = 0;
  // Rounded to the nearest multiple of the grid step.
  virtual double SnapToGridX(double X) = 0;
  virtual double SnapToGridY(double Y) = 0;
  // Marks device pixels of the work area for repainting, without erasing.
  virtual void InvalidateDeviceRect(const TRect& R) = 0;

  // Document window.
  // The design of the current tab; null without tabs.
  virtual TEinzelEtikett* ActiveDesign() = 0;
  // The active design records a property undo item for its selected
  // figures; Caption is the key of its language text.
  virtual void SaveUndoProperty(const QString& Caption) = 0;
  virtual void SetModified(bool Value) = 0;
  // The update rectangle of the paint in progress, device pixels.
  virtual TRect PaintRect() = 0;
  // Set by the label printer while a data-record label is painted.
  virtual bool DataPrinting() { return false; }
  // The records of the document's data source for choosing data fields;
  // null when the document has none.
  virtual TRecordSource* RecordSource() { return nullptr; }
  // A data-record label printed without a figure because the figure could
  // not show the record's value (a barcode whose symbology refuses it). The
  // serial print lists them for the user.
  virtual void RecordRejected(const QString& FieldName, const QString& Value)
  {
    (void)FieldName;
    (void)Value;
  }
  // A data-record label printed with a value cut short: it was too long to
  // merge whole. The serial print lists them apart from the refused ones.
  virtual void RecordCut(const QString& FieldName, const QString& Value)
  {
    (void)FieldName;
    (void)Value;
  }
  // The main window's "show field names" item is checked.
  virtual bool ShowFieldNames() { return false; }
  // Whether the sheet has clip regions (the clip-ring command is offered)
  // and whether clipping to them is switched on.
  virtual bool ClipRingVisible() = 0;
  virtual bool ClipRingOn() = 0;
  // One device region per clip region of the sheet for the current scaler,
  // then one for everything outside them.
  virtual const std::vector<platform::Region>& ClipRegions() = 0;

  // The work area shows Overlay over its painting, in place of the one
  // shown before, until another one or an empty one is set; it repaints
  // what changed. Without a work area nothing is shown.
  virtual void SetDragOverlay(const TDragOverlay& Overlay) { (void)Overlay; }

  // Trackers on the work area.
  virtual std::unique_ptr<TRectTracker> CreateRectTracker() = 0;
  virtual std::unique_ptr<TLineTracker> CreateLineTracker() = 0;

  // What the document takes written as a file, counted without keeping
  // it (pictures are not copied for it): paste and insert hold it against
  // what a document may hold. A context of one design counts its figures'
  // records.
  virtual qint64 DocumentBytes();
  // The figures the document holds (a group and each figure in it count):
  // drawing, paste, insert and duplicates hold it against what a document
  // may hold. A context of one design counts its figures.
  virtual qint64 DocumentFigures();

  // What the document's raster pictures may hold decoded together; each
  // picture figure counts its picture against it.
  const std::shared_ptr<TPictureBudget>& PictureBudget() const { return FPictureBudget; }

private:
  std::shared_ptr<TPictureBudget> FPictureBudget = std::make_shared<TPictureBudget>();
};
