/*
 * Keeps a stack of saved canvas drawing states and draws the select tool's rubber band. Save
 * pushes a copy of a canvas's font, pen, brush and raster mode unless that canvas already has an
 * entry; Restore writes the newest entry for the canvas back and removes it, so each Save is
 * matched by one Restore. SaveCanvasStack hands out one shared stack. DrawDottedLine walks a line
 * with a local stepper and inverts single device pixels, and DrawDottedRect joins four such lines.
 */
#include "editor/SaveCanvas.h"

#include "platform/CanvasRegion.h"

#include <cstdlib>

void TSaveCanvas::Save(platform::Canvas* Canvas)
{
  if (!Canvas)
    return;
  // Linear scan; a second Save of the same canvas keeps the first entry.
  for (const auto& e : FEntries)
    if (e->Canvas == Canvas)
      return;
  auto e = std::make_unique<TSaveCanvasEntry>();
  e->Canvas = Canvas;
  e->Font = Canvas->GetFont();
  e->Pen = Canvas->GetPen();
  e->Brush = Canvas->GetBrush();
  e->CopyMode = Canvas->GetROP2();
  FEntries.push_back(std::move(e));
}

void TSaveCanvas::Restore(platform::Canvas* Canvas)
{
  // Searched from the newest entry. Save never stores a null canvas, so a null or unsaved canvas
  // matches nothing and the call does nothing.
  for (auto it = FEntries.rbegin(); it != FEntries.rend(); ++it) {
    if ((*it)->Canvas != Canvas)
      continue;
    Canvas->SetFont((*it)->Font);
    Canvas->SetPen((*it)->Pen);
    Canvas->SetBrush((*it)->Brush);
    Canvas->SetROP2((*it)->CopyMode);
    // std::next(it).base() is the forward iterator to the same element that the reverse iterator
    // it points at.
    FEntries.erase(std::next(it).base());
    return;
  }
}

TSaveCanvas& SaveCanvasStack()
{
  // Made on the first call; C++ makes this first-time construction thread-safe.
  static TSaveCanvas Stack;
  return Stack;
}

namespace {

// Steps from (X1, Y1) towards (X2, Y2) as the system's line stepper does:
// the longer axis one pixel at a time, the end point left out.
template <typename F>
void LineDDA(int X1, int Y1, int X2, int Y2, F&& Point)
{
  const int dx = X2 - X1, dy = Y2 - Y1;
  // Equal start and end points give n = 0, so nothing is drawn.
  const int n = std::max(std::abs(dx), std::abs(dy));
  for (int i = 0; i < n; ++i) {
    // Rounded to the nearest pixel, halves away from the start.
    const int x = X1 + int(std::lround(double(dx) * i / n));
    // From (0, 0) to (3, 1): n = 3 and the points are (0, 0), (1, 0), (2, 1); (3, 1) is left out.
    const int y = Y1 + int(std::lround(double(dy) * i / n));
    Point(x, y);
  }
}

} // namespace

void DrawDottedLine(platform::Canvas& Canvas, int X1, int Y1, int X2, int Y2)
{
  Canvas.GetBrush().Style = platform::BrushStyle::Clear;
  Canvas.GetPen().Color = clBlack;
  int counter = 0;
  LineDDA(X1, Y1, X2, Y2, [&](int X, int Y) {
    // Counts 1 to 3 invert a pixel, 4 to 6 leave it, and 7 leaves it too and resets the count,
    // giving a period of seven pixels.
    ++counter;
    if (counter <= 3) {
      // The region is built in device pixels, so the logical point is converted first.
      const TPoint d = Canvas.LPtoDP(TPoint(X, Y));
      Canvas.InvertRgn(platform::Region::CreateRectRgn(d.X, d.Y, d.X + 1, d.Y + 1));
    } else if (counter >= 7) {
      counter = 0;
    }
  });
}

void DrawDottedRect(platform::Canvas& Canvas, int Left, int Top, int Bottom, int Right)
{
  // Note the parameter order Left, Top, Bottom, Right. Every edge leaves out its end point, which
  // is the next edge's start, so no corner is inverted twice.
  DrawDottedLine(Canvas, Left, Top, Right, Top);
  DrawDottedLine(Canvas, Right, Top, Right, Bottom);
  DrawDottedLine(Canvas, Right, Bottom, Left, Bottom);
  DrawDottedLine(Canvas, Left, Bottom, Left, Top);
}
