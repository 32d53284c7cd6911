#pragma once

#include "editor/DrawState.h"
#include "platform/CanvasTypes.h"

#include <memory>

class TChild;
class TCreationMode;
class TFigure;
class TMaster;

// Makes the figure of a tool for the rubber band from From to To (device
// pixels), its dialog or chooser answered; null when the user cancelled.
using TFigureMaker = std::unique_ptr<TFigure> (*)(TChild& Child, TPoint From, TPoint To);

// One row per tool of a document window.
struct TTool
{
  TDrawState State;
  const TCreationMode* Mode; // what press, drag and release do
  int Cursor;                // screen cursor while no drag runs
  int CtrlCursor;            // the same while Ctrl is held; 0: no other
  const char* Rubber;        // shape class of the rubber band; null: the chosen auto shape
  TFigureMaker Make;         // null: the tool creates nothing
};

// The row of a tool; the select tool's for a number beyond the table.
const TTool& ToolOf(TDrawState State);

// What a new figure takes from the main window's toolbar.
struct TToolbarStyle
{
  bool Pen = false;   // pen colour and width
  bool Fill = false;  // the fill colour, none for colour 1
  bool Font = false;  // font name, size, style and colour
  bool Align = false; // the alignment buttons
  // Text alignment when no alignment button is down: centred both ways
  // (else left and top).
  bool Centred = false;
};

void ApplyToolbarStyle(TMaster* Master, TFigure& F, const TToolbarStyle& Style);
