#pragma once

#include "core/ScaleCanvas.h"
#include "document/DocumentContext.h"
#include "document/FigureDialogs.h"
#include "document/Undo.h"

#include <QStringList>

#include <cmath>
#include <deque>
#include <vector>

// A document window without a window: a bitmap scaler of 4 pixels per
// millimetre, a grid that snaps only when given a step, and logs of what
// the figures asked for.
class FakeDocumentContext : public TDocumentContext
{
public:
  explicit FakeDocumentContext(int Width = 600, int Height = 400, float PixelsPerMM = 4)
  {
    Scaler.SetSize(Width, Height);
    Scaler.SetPixelsPerMMX(PixelsPerMM);
    Scaler.SetPixelsPerMMY(PixelsPerMM);
  }

  TBmpScaleCanvas Scaler;
  double GridStep = 0;
  TRect PaintRectValue{-100000, -100000, 100000, 100000};
  bool RingVisible = false;
  bool RingOn = false;
  std::vector<platform::Region> Regions;
  // As the Edit menu reads them.
  QStringList UndoCaptions;
  std::vector<TRect> Invalidated;
  bool Modified = false;
  bool DataPrintingValue = false;

  TScaleCanvas& GetScaler() override { return Scaler; }
  double SnapToGridX(double X) override { return GridStep > 0 ? std::nearbyint(X / GridStep) * GridStep : X; }
  double SnapToGridY(double Y) override { return GridStep > 0 ? std::nearbyint(Y / GridStep) * GridStep : Y; }
  void InvalidateDeviceRect(const TRect& R) override { Invalidated.push_back(R); }
  TEinzelEtikett* ActiveDesignValue = nullptr;
  TEinzelEtikett* ActiveDesign() override { return ActiveDesignValue; }
  void SaveUndoProperty(const QString& Caption) override { UndoCaptions << UndoCaptionText(Caption); }
  void SetModified(bool Value) override { Modified = Value; }
  TRect PaintRect() override { return PaintRectValue; }
  bool DataPrinting() override { return DataPrintingValue; }
  TRecordSource* RecordSourceValue = nullptr;
  TRecordSource* RecordSource() override { return RecordSourceValue; }
  QStringList Rejected; // "field=value"
  void RecordRejected(const QString& FieldName, const QString& Value) override
  {
    Rejected << FieldName + QLatin1Char('=') + Value;
  }
  bool ShowFieldNamesValue = false;
  bool ShowFieldNames() override { return ShowFieldNamesValue; }
  bool ClipRingVisible() override { return RingVisible; }
  bool ClipRingOn() override { return RingOn; }
  const std::vector<platform::Region>& ClipRegions() override { return Regions; }
  // The drag outline the work area would show, and how often it was set.
  TDragOverlay Overlay;
  int OverlaySets = 0;
  void SetDragOverlay(const TDragOverlay& O) override
  {
    Overlay = O;
    ++OverlaySets;
  }
  std::unique_ptr<TRectTracker> CreateRectTracker() override { return std::make_unique<TRectTracker>(); }
  std::unique_ptr<TLineTracker> CreateLineTracker() override { return std::make_unique<TLineTracker>(); }
};

// A position dialog that hands back prepared values (or cancels) and keeps
// what it was shown. Installed for its lifetime.
class FakePositionDialog : public TFigureDialogs
{
public:
  struct State
  {
    std::deque<TPositionDlgValues> Shown;
    bool Ok = true;
    TPositionDlgValues Result;
    bool UseResult = false;
  };

  explicit FakePositionDialog(State* S) : FState(S) {}
  bool ExecutePositionDlg(TPositionDlgValues& V) override
  {
    FState->Shown.push_back(V);
    if (!FState->Ok)
      return false;
    if (FState->UseResult) {
      const uint8_t parts = V.EnabledParts;
      V = FState->Result;
      V.EnabledParts = parts;
    }
    return true;
  }

private:
  State* FState;
};

class PositionDialogGuard
{
public:
  PositionDialogGuard() { SetFigureDialogs(std::make_unique<FakePositionDialog>(&Dialog)); }
  ~PositionDialogGuard() { SetFigureDialogs(nullptr); }
  FakePositionDialog::State Dialog;
};
