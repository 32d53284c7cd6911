#pragma once

#include "platform/CanvasTypes.h"

#include <Qt>

class TChild;

// What a press, a drag and a release of the left button on the drawing
// surface do, one object per style of tool: the select tool, the line, the
// area tools (a box drawn as the rubber shape) and the zoom box. The
// objects hold no state; the window keeps the points of the drag.
class TCreationMode
{
public:
  virtual ~TCreationMode() = default;

  // The tool was chosen.
  virtual void Enter(TChild& C) const;
  // The left button went down; a drag starts.
  virtual void Press(TChild& C, Qt::KeyboardModifiers Shift, int X, int Y) const = 0;
  // The pointer moved during the drag.
  virtual void Drag(TChild& C, Qt::KeyboardModifiers Shift, int X, int Y) const = 0;
  // The left button came up and ended the drag.
  virtual void Release(TChild& C, Qt::KeyboardModifiers Shift, int X, int Y) const = 0;
  // The right button went down outside a drag.
  virtual void RightPress(TChild& C, int X, int Y) const;
  // The pointer moved without a drag (and no table editor claimed it).
  virtual void Hover(TChild& C, Qt::KeyboardModifiers Shift, int X, int Y) const;
  // The rubber band is drawn dotted.
  virtual bool DottedBand() const { return false; }
};

// Selects, moves and band-selects figures.
class TSelectMode : public TCreationMode
{
public:
  void Enter(TChild& C) const override;
  void Press(TChild& C, Qt::KeyboardModifiers Shift, int X, int Y) const override;
  void Drag(TChild& C, Qt::KeyboardModifiers Shift, int X, int Y) const override;
  void Release(TChild& C, Qt::KeyboardModifiers Shift, int X, int Y) const override;
  void Hover(TChild& C, Qt::KeyboardModifiers Shift, int X, int Y) const override;
};

// The tools that draw a rubber band from the press point: the press takes
// the point (snapped to the grid) and prepares the band's shape; the
// release creates the tool's figure and returns to the select tool.
class TBandMode : public TCreationMode
{
public:
  void Press(TChild& C, Qt::KeyboardModifiers Shift, int X, int Y) const override;
  void Release(TChild& C, Qt::KeyboardModifiers Shift, int X, int Y) const override;

protected:
  // The pointer as the band takes it: snapped to the grid.
  virtual TPoint BandPoint(TChild& C, int X, int Y) const;
  // What the release does once the band is erased.
  virtual void Finish(TChild& C, Qt::KeyboardModifiers Shift, int X, int Y) const = 0;
};

// The line tool: a drag counts when it moves more than 3 pixels along
// either axis; a click gives a line 100 pixels long.
class TLineMode : public TBandMode
{
public:
  void Drag(TChild& C, Qt::KeyboardModifiers Shift, int X, int Y) const override;

protected:
  void Finish(TChild& C, Qt::KeyboardModifiers Shift, int X, int Y) const override;
};

// The area tools: Ctrl keeps width and height equal, Shift makes the press
// point the centre; a drag counts when it moves more than 3 pixels along
// both axes, a click gives a box of 100 by 100 pixels.
class TAreaMode : public TBandMode
{
public:
  void Drag(TChild& C, Qt::KeyboardModifiers Shift, int X, int Y) const override;

protected:
  void Finish(TChild& C, Qt::KeyboardModifiers Shift, int X, int Y) const override;
};

// The zoom box: an area band of the raw pointer, dotted; the release zooms,
// the right button zooms out around the pointer.
class TZoomBoxMode : public TAreaMode
{
public:
  void Enter(TChild& C) const override;
  void RightPress(TChild& C, int X, int Y) const override;
  bool DottedBand() const override { return true; }

protected:
  TPoint BandPoint(TChild& C, int X, int Y) const override;
  void Finish(TChild& C, Qt::KeyboardModifiers Shift, int X, int Y) const override;
};

extern const TSelectMode SelectCreation;
extern const TLineMode LineCreation;
extern const TAreaMode AreaCreation;
extern const TZoomBoxMode ZoomBoxCreation;
