#pragma once

#include "autoshapes/HotTrackData.h"

#include <cstdint>
#include <functional>

// Geometry exchanged between a selection tracker and its figure
// (millimetres, degrees).
struct TTrackerRect
{
  float CenterX = 0;
  float CenterY = 0;
  float Width = 0;
  float Height = 0;
  float Angle = 0;
  // 0..3 corners, 4 top, 5 right, 6 bottom, 7 left edge, 8 rotation handle,
  // 100 + k adjust handle k.
  int Handle = 0;
};

struct TTrackerLine
{
  float X1 = 0;
  float Y1 = 0;
  float X2 = 0;
  float Y2 = 0;
  int Handle = 0;
};

constexpr int RotationHandle = 8;
// Code of adjust handle k: AdjustHandleBase + k.
constexpr int AdjustHandleBase = 100;

// Handle flag bits of a rectangle tracker.
enum : uint8_t {
  thCorners = 1,
  thEdges = 2,
  thRotation = 4,
};

// The selection handles of a figure. This base holds the state and the
// events the figures wire; the work area subclasses it to draw the handles
// and run the drags (figures made without a window keep the plain one).
class TCustomTracker
{
public:
  virtual ~TCustomTracker() = default;

  // Fired when a drag starts.
  std::function<void()> OnBeginTrack;

  bool Visible() const { return FVisible; }
  // Shows (handles recomputed and invalidated) or hides when the value
  // changes.
  void SetVisible(bool Value);
  // True when the device point hits a handle, after the drag it starts.
  virtual bool TrackMouse(int X, int Y);
  // Cursor id of the handle under the point (210 move, 200 rotation, 201 to
  // 205 resize), 0 for none.
  virtual int GetHandleCursor(int X, int Y);
  virtual void InvalidateHandles() {}
  virtual void PaintHandles() {}

protected:
  virtual void VisibilityChanged() { InvalidateHandles(); }

private:
  bool FVisible = false;
};

class TRectTracker : public TCustomTracker
{
public:
  uint8_t HandleFlags = thCorners | thEdges | thRotation;
  // Once at the end of a drag with the final geometry.
  std::function<void(const TTrackerRect& R)> OnRectChange;
  // For every outline redraw during a drag; changes made to R stay in the
  // tracker. When Handled stays false the tracker draws the rectangle.
  std::function<void(TTrackerRect& R, bool& Handled)> OnDrawOutline;

  // While an adjust handle is dragged, with its state: the figure shows
  // its feedback for that state.
  std::function<void(int Index, const THotTrackHandle& H)> OnAdjustHandleDrag;
  // When an adjust handle is dropped, with its final state.
  std::function<void(int Index, const THotTrackHandle& H)> OnAdjustHandleChange;

  virtual void SetRect(const TTrackerRect& R) { FRect = R; }
  const TTrackerRect& Rect() const { return FRect; }

  // The extra handles of auto shapes and WordArt (none for other figures).
  // The figure copies its block in whenever its shape changes; the drag
  // clamps each value into the handle's limits.
  THotTrackData AdjustHandles;

protected:
  TTrackerRect FRect;
};

class TLineTracker : public TCustomTracker
{
public:
  // Once at the end of a drag with the new end points.
  std::function<void(const TTrackerLine& L)> OnLineChange;

  virtual void SetLine(const TTrackerLine& L) { FLine = L; }
  const TTrackerLine& Line() const { return FLine; }

protected:
  TTrackerLine FLine;
};
