#pragma once

#include "richtext/ElementManipulator.h"

#include <vector>

class TRTFTabelleData;

// Drags the far border of a column or a row of a rich-text table on the
// work area: the width or height snaps to Step, the box follows the table
// with its turned top-left corner kept. During a drag the new borders show
// as dotted grey lines drawn by Paint after the figures.
class TRTFTabelleDataManipulator : public TElementManipulator
{
public:
  // The cursor shown over a border's handle.
  static constexpr int HandleCursor = 210;

  TRTFTabelleDataManipulator(TRTFTabelleData& Table, TManipulatorWorkArea& Window);

  bool MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) override;
  bool MouseMove(Qt::KeyboardModifiers Shift, int X, int Y) override;
  bool MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) override;
  // Handles, and the rubber lines while dragging.
  void Paint() override;
  void Invalidate() override;
  void GetBounds(TRect& Rect) override;
  bool GetCursor(int X, int Y, int& Cursor) override;
  void ViewMoved(const TCustomScaler& Before) override;

  bool Dragging() const { return DragIndex >= 0; }

  // A line of the drag feedback, mm in the unturned frame.
  struct TRubberLine
  {
    float X1, Y1, X2, Y2;
  };
  // The lines for the present drag position; none when idle.
  std::vector<TRubberLine> RubberLines() const;

  int32_t DragIndex = -1;
  bool DragRows = false;
  TPoint LastPoint;
  TPoint GrabOffset;
  int DragOriginX = 0;
  int DragOriginY = 0;
  TPoint DragPos;

private:
  // The mouse in device pixels of the unturned frame.
  TPoint Unturned(int X, int Y);
  static bool Near(const TPoint& P, const TPoint& S);
  float Left() const { return CenterX - Width / 2; }
  float Top() const { return CenterY - Height / 2; }
  // Handle spots (mm, unturned) of every column, then of every row.
  std::vector<std::pair<float, float>> Spots() const;
  // Device bounds of the rubber lines, a little wider.
  TRect RubberBounds();
  void InvalidateRubber();

  TRTFTabelleData& FTable;
  TManipulatorWorkArea& FWindow;
};
