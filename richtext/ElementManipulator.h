#pragma once

#include "core/FloatMatrix.h"
#include "platform/CanvasTypes.h"

#include <Qt>

#include <functional>

class TCustomScaler;
class TScaleCanvas;

// What a manipulator needs of the work area it edits on: the scaler that
// maps millimetres to its pixels (and draws, inside a paint), repainting
// a device rectangle, and whether the window exists yet.
class TManipulatorWorkArea
{
public:
  virtual ~TManipulatorWorkArea() = default;
  virtual TScaleCanvas& ManipulatorScaler() = 0;
  virtual void ManipulatorInvalidate(const TRect& R) = 0;
  virtual bool ManipulatorHasWindow() const = 0;
};

// Edits one figure directly on the work area ahead of the usual selection
// handling: paints its own handles, answers the cursor and takes the mouse
// events first. X and Y are device pixels of the work area; True means the
// manipulator took the event.
class TElementManipulator
{
public:
  using TNotifyEvent = std::function<void(TElementManipulator* Sender)>;

  TElementManipulator() = default;
  virtual ~TElementManipulator() = default;

  virtual bool MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int, int) { return false; }
  virtual bool MouseMove(Qt::KeyboardModifiers, int, int) { return false; }
  virtual bool MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) { return false; }
  // Three further operations that every manipulator answers with 0; none
  // overrides them and the work area does not call them.
  virtual int Reserved1() { return 0; }
  virtual int Reserved2() { return 0; }
  virtual int Reserved3() { return 0; }
  virtual void Paint() {}
  virtual void Invalidate() {}
  virtual void GetBounds(TRect& Rect) { Rect = TRect(0, 0, 0, 0); }
  virtual bool GetCursor(int, int, int&) { return false; }
  // The work area's view moved during a drag: device points kept since
  // the press, taken in the mapping Before, follow it.
  virtual void ViewMoved(const TCustomScaler& /*Before*/) {}

  // Both matrices from the centre and the angle.
  void UpdateTransform();

  // Size step in mm dragged sizes are rounded to.
  float Step = 0.01f;
  TFloatMatrix Matrix{};
  TFloatMatrix InverseMatrix{};
  // Fired before a manipulation changes the element.
  TNotifyEvent OnChange;
  float CenterX = 0;
  float CenterY = 0;
  float Width = 0;
  float Height = 0;
  float Angle = 0;
};
