#pragma once

#include "platform/Canvas.h"

#include <memory>
#include <vector>

// A stack of canvas states (font, pen, brush and raster mode). Saving a
// canvas that already has an entry does nothing, so nested saves of one
// canvas keep the outermost state and one restore gives it back.
class TSaveCanvas
{
public:
  void Save(platform::Canvas* Canvas);
  void Restore(platform::Canvas* Canvas);
  int Count() const { return int(FEntries.size()); }

private:
  struct TSaveCanvasEntry
  {
    platform::Canvas* Canvas = nullptr;
    platform::Font Font;
    platform::Pen Pen;
    platform::Brush Brush;
    int CopyMode = 0;
  };
  std::vector<std::unique_ptr<TSaveCanvasEntry>> FEntries;
};

// The process-wide stack.
TSaveCanvas& SaveCanvasStack();

// The select tool's rubber band: every edge shows three inverted pixels and
// four untouched ones in turn (from the start of each line), so drawing the
// same line twice gives the pixels back. The end point is not drawn.
void DrawDottedLine(platform::Canvas& Canvas, int X1, int Y1, int X2, int Y2);
void DrawDottedRect(platform::Canvas& Canvas, int Left, int Top, int Bottom, int Right);
