#pragma once

#include <QString>

// The tool (draw state of a document window) that a palette button's Tag
// selects; -1 for a Tag that selects nothing.
int TagToDrawState(int Tag);

// Which programs show a palette button.
enum class TToolShown { All, None, CounterTool, BarcodeTool, RotateTextTool };

struct TPaletteButton
{
  const char* Name;
  int Tag;          // 0: none (the auto-shape flyout)
  const char* Hint; // German; "short|long"
  TToolShown Shown;
};

// Every palette button, in the palette's stacking order; the last three are
// not stacked.
extern const TPaletteButton PaletteButtons[22];
// The stacking order of the palette with its three dividers.
extern const char* const PaletteStackOrder[22];
