#pragma once

#include "core/FloatTypes.h"
#include "document/Tracker.h"

#include <array>

class TScaleCanvas;

// What a tracker needs of the work area it draws on. The document window
// implements it; tests use a fake.
class TTrackerSite
{
public:
  virtual ~TTrackerSite() = default;
  // The work area's active scaler (the paint's during a paint).
  virtual TScaleCanvas& TrackerScaler() = 0;
  // Device pixels to repaint, without erasing.
  virtual void InvalidateTrackerRect(const TRect& R) = 0;
  virtual double TrackerSnapX(double X) = 0;
  virtual double TrackerSnapY(double Y) = 0;
  virtual int TrackerScreenWidth() = 0;
  virtual Qt::KeyboardModifiers TrackerModifiers() = 0;
  // Cursor by its screen number (0 the default).
  virtual int TrackerCursor() = 0;
  virtual void SetTrackerCursor(int Cursor) = 0;
  // From TrackerStarted until TrackerEnded every pointer and modifier event
  // of the work area goes to Tracker.
  virtual void TrackerStarted(TCustomTracker& Tracker) = 0;
  virtual void TrackerEnded(TCustomTracker& Tracker) = 0;
};

// The screen cursor numbers of the trackers.
enum : int {
  crRotate = 200,      // 201..205: steps of 15, 10, 5, 1 and 0.1 degrees
  crHandleArrow = 210, // adjust handles and line ends
  crSizeNS = 211,
  crSizeNWSE = 212,
  crSizeWE = 213,
  crSizeNESW = 214,
};

// The snap of a rotation drag: coarse near the centre, finer further out,
// in steps of a sixteenth of the screen width.
double RotationStep(int DX, int DY, int ScreenWidth);

// Handles of a figure with a centre, a size and an angle.
class TWorkAreaRectTracker : public TRectTracker
{
public:
  explicit TWorkAreaRectTracker(TTrackerSite& Site);

  // Indexes into HandlePoints.
  static constexpr int UnturnedBase = 0;
  static constexpr int TurnedBase = 9;
  static constexpr int AdjustBase = 18;
  static constexpr int BoundsTopLeft = 26;
  static constexpr int BoundsBottomRight = 27;

  void UpdateHandles() override;
  void InvalidateHandles() override;
  TRect HandleBounds() const override;
  void PaintHandles() override;
  void PaintDragFeedback() override;
  int GetHandleCursor(int X, int Y) override;
  int HitHandle(int X, int Y) override;

  const std::array<TPoint, 28>& HandlePoints() const { return FPts; }
  const TTrackerRect& StartGeometry() const { return FStart; }
  TPoint GrabOffset;
  // Device bounds of the outline drawn for R (and of the rotation line
  // while the rotation handle is dragged).
  TRect OutlineBounds(const TTrackerRect& R) const;

protected:
  void Show() override;
  Qt::KeyboardModifiers CurrentModifiers() override { return FSite.TrackerModifiers(); }
  void BeginTrack(int X, int Y, Qt::KeyboardModifiers Shift) override;
  void MoveTrack(int X, int Y, Qt::KeyboardModifiers Shift) override;
  void EndTrack(int X, int Y, Qt::KeyboardModifiers Shift) override;
  void DragStarted() override;
  void DragFinished() override;

private:
  TScaleCanvas& Scaler() const { return FSite.TrackerScaler(); }
  TPoint Turn(TPoint P, TPoint C, double Angle) const;
  TPoint DeviceCenter(const TTrackerRect& R) const;
  void MoveAdjustHandle(int X, int Y);
  void DrawOutline(const TTrackerRect& R);
  void DrawRotationLine();
  // The outline shown changes: old and new bounds repainted.
  void ShowOutline(const TTrackerRect& R, bool RotationLine);
  void HideOutline();

  TTrackerSite& FSite;
  std::array<TPoint, 28> FPts{};
  TTrackerRect FStart;
  // The press in millimetres: the view may move during the drag.
  TFloatPoint FPress;
  TPoint FCurrent;
  int FSavedCursor = 0;
  bool FOutlineShown = false;
  bool FRotationLineShown = false;
  // The figure drew the outline itself the last time: it may reach beyond
  // the frame, so its bounds are taken wider.
  bool FOutlineHandled = false;
  TTrackerRect FOutline;
  TRect FOutlineRect;
};

// The two end points of a line.
class TWorkAreaLineTracker : public TLineTracker
{
public:
  explicit TWorkAreaLineTracker(TTrackerSite& Site);

  void UpdateHandles() override;
  void InvalidateHandles() override;
  TRect HandleBounds() const override;
  void PaintHandles() override;
  void PaintDragFeedback() override;
  int GetHandleCursor(int X, int Y) override;
  int HitHandle(int X, int Y) override;
  TPoint EndPoint(int I) const { return FEnds[size_t(I)]; }

protected:
  void Show() override;
  Qt::KeyboardModifiers CurrentModifiers() override { return FSite.TrackerModifiers(); }
  void BeginTrack(int X, int Y, Qt::KeyboardModifiers Shift) override;
  void MoveTrack(int X, int Y, Qt::KeyboardModifiers Shift) override;
  void EndTrack(int X, int Y, Qt::KeyboardModifiers Shift) override;
  void DragStarted() override;
  void DragFinished() override;

private:
  TRect LineBounds(const TTrackerLine& L) const;
  void ShowOutline(const TTrackerLine& L);

  TTrackerSite& FSite;
  std::array<TPoint, 2> FEnds{};
  TTrackerLine FStart;
  // The press in millimetres: the view may move during the drag.
  TFloatPoint FPress;
  int FSavedCursor = 0;
  bool FOutlineShown = false;
  TTrackerLine FOutline;
};
