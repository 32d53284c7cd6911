#pragma once

#include "document/FigureList.h"
#include "document/Rechteck.h"
#include "document/UndoStream.h"

#include <functional>

// Several figures held as one. Moving, sizing and turning the group moves,
// scales and turns its children, which always keep their absolute geometry
// in millimetres. The group owns its children.
class TFigureGroup : public TRechteck
{
public:
  explicit TFigureGroup(TDocumentContext* Child);
  ~TFigureGroup() override;

  void SetCenterX(double X) override;
  void SetCenterY(double Y) override;
  void SetWidth(double W) override;
  void SetHeight(double H) override;
  void SetAngle(double A) override;
  void ResizeBy(double, double) override {}
  // Without free rotation, quarter turns only, as the tracker snaps them:
  // a smaller turn is a quarter turn in its sense.
  void RotateBy(double DAngle) override;
  void BeforeTrackerChange() override;
  void TrackerChanged(const TTrackerRect& R) override;
  void TrackerDragging(TTrackerRect& R, bool& Handled) override;
  void GetInvalidRect(TRect& R) override;
  void Invalidate() override;
  void Paint() override;
  void PaintTo(TScaleCanvas& Canvas) override;
  void PaintClipped(TScaleCanvas& Canvas) override;
  void DrawOutline(TScaleCanvas& Canvas) override;
  bool HitTest(const TPoint& P) override;
  void WriteData(TEtikettFiler& Filer) override;
  void ReadData(TEtikettFiler& Filer) override;
  void SaveToStream(QIODevice& Stream) override;
  void LoadFromStream(QIODevice& Stream) override;
  std::unique_ptr<TFigure> Clone() const override;
  void Assign(const TFigure& Source) override;
  bool SetPenColor(TColor Color) override;
  bool SetPenWidth(float Width) override;
  bool SetPenStyle(uint8_t Style) override;
  bool SetFillColor(TColor Color) override;
  bool SetFillStyle(uint8_t Style) override;
  bool SetFillData(const TFillData& Fill) override;
  bool EditPosition() override;
  // Print runs and records reach every child, so that a figure prints the
  // same inside a group as alone.
  void StartPrintJob() override;
  void EndPrintJob(bool IsPreview) override;
  void BeforePrintLabel() override;
  void AfterPrintLabel() override;
  QByteArray LabelState() const override;
  void SetLabelState(const QByteArray& State) override;
  void MergeRecord(const TRTFMergeSource& Source) override;
  void RecordFields(QStringList& Names) const override;

  // Takes ownership of Figure and appends it on top.
  void AddChild(std::unique_ptr<TFigure> Figure);
  // Hands the children back (ungrouping); the group is left empty.
  std::vector<std::unique_ptr<TFigure>> ReleaseChildren();

  // The undo state of the group and its children at the start of a drag.
  TVXUndoStream DragSnapshot;
  // False: tracker rotations snap to quarter turns and the position dialog
  // offers no angle.
  bool FreeRotation = true;
  bool Reserved = false;
  TFigureList Children;

protected:
  void CreateTracker() override;

private:
  void RestoreSnapshot();
  template <class F>
  bool ForChildren(F&& Call);
};

// Every figure of List in drawing order, the children of groups (nested
// ones included) each after its group.
void ForEachFigure(const TFigureList& List, const std::function<void(TFigure&)>& Visit);
// Figure, and when it is a group every figure in it, in the same order.
void ForEachFigure(TFigure& Figure, const std::function<void(TFigure&)>& Visit);

// The figures Figure takes in a document: itself and, for a group, each
// figure in it, at any depth.
qint64 FigureCount(const TFigure& Figure);
qint64 FigureCount(const TFigureList& Figures);
// The levels of figures Figure spans: 1 for a figure, a group one more
// than the deepest of its children.
int FigureLevels(const TFigure& Figure);
