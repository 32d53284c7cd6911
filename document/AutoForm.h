#pragma once

#include "autoshapes/HotTrackData.h"
#include "document/ShapeFigure.h"

// A shape of the auto-shape catalogue on the label, with the figure's pen
// and fill. The record keeps the shape's class name and its handle block;
// the handles are wired to the selection tracker so that the user can drag
// them.
class TAutoForm : public TShapeFigure
{
public:
  explicit TAutoForm(TDocumentContext* Child);
  ~TAutoForm() override;

  void Recalc() override;
  void Invalidate() override;
  void GetDeviceRect(TCustomScaler& Scaler, TRect& R) override;
  void WriteData(TEtikettFiler& Filer) override;
  void ReadData(TEtikettFiler& Filer) override;
  std::unique_ptr<TFigure> Clone() const override;
  void Assign(const TFigure& Source) override;
  void SaveToStream(QIODevice& Stream) override;
  void LoadFromStream(QIODevice& Stream) override;
  void TrackerChanged(const TTrackerRect& R) override;

  // The tracker's events while an adjust handle is dragged and when it is
  // dropped.
  virtual void DragAdjustHandle(int Index, const THotTrackHandle& Handle);
  virtual void AdjustHandleMoved(int Index, const THotTrackHandle& Handle);

  // Replaces the shape by one of another class (names compare without
  // regard to case); the new shape starts with its own handles.
  void SetShapeClass(const QString& Name);
  // The shape's change event: the tracker follows the handle block.
  void ShapeChanged();
  // The class name the record keeps: the shape's, or the name read from a
  // document when no shape of that name is registered (the plain box then
  // stands in and the name and handles are written back as they were).
  const QString& ShapeClassName() const { return FShapeName; }

  // Pen colour of the outline shown while a handle is dragged.
  static constexpr TColor DragColor = 0xFF8080;

protected:
  void CreateTracker() override;

private:
  // A new shape of the named class through the factory; a failing class
  // gives the plain arrow.
  void MakeShape(const QString& Name);
  void CopyHandlesToTracker();
  bool IsStandIn() const;

  QString FShapeName;
};
