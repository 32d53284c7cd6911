#pragma once

#include "editor/DrawState.h"

#include <QString>

#include <span>

// The tool (draw state of a document window) that a palette button's Tag
// selects; -1 for a Tag that selects nothing.
int TagToDrawState(int Tag);

struct TPaletteTag
{
  int Tag;
  TDrawState Tool;
};
// The whole Tag-to-tool rule; every other Tag selects nothing.
extern const std::span<const TPaletteTag> PaletteTags;

// Which programs show a palette button.
enum class TToolShown { All, None, CounterTool, BarcodeTool, RotateTextTool };

// Whether a palette button mirrors the active document window's tool when
// the main window updates: down exactly when the window has the button's
// tool (WhenShown: and the button is shown), or left as it is.
enum class TToolMirror { Always, WhenShown, Never };

struct TPaletteButton
{
  const char* Name;
  int Tag;          // 0: none (the auto-shape flyout)
  const char* Hint; // German; "short|long"
  TToolShown Shown;
  TDrawState Tool; // the tool the button stands for
  TToolMirror Mirror;
};

// Every palette button, in the palette's stacking order; the last three are
// not stacked.
extern const std::span<const TPaletteButton> PaletteButtons;
// The stacking order of the palette with its three dividers: each shown
// control takes the next place from the top.
extern const std::span<const char* const> PaletteStackOrder;
