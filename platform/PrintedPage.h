#pragma once

#include <QtGlobal>

namespace platform {

// The memory a printed page's drawing may take. Every print job is written
// as a PDF file first, and the PDF writer keeps everything drawn on a page
// in memory until the page ends. The printers' canvases reserve what each
// drawing call will add to the page before it is drawn (Canvas::
// SetPrintedPage, with the sizes below), whatever figure draws it; a page
// whose reservations pass its room ends the job with PrinterError before
// the memory is taken: PrinterFault::PageTooLarge when most of the page is
// the shapes of radial, conical and square gradients (which reserve all
// their shapes before they draw the first), PageFiguresTooLarge otherwise.
//
// A page's room is what the program's resident set at the page's start
// leaves of PrintedPageLimit, and never less than PrintedPageFloor, so
// that a program holding much (large pictures) still prints pages of a
// few thousand gradients. Reservations are counted with a quarter more,
// for what the writer takes beyond its content while it grows and when it
// ends the page (measured: 40 MiB beside 190 MiB of arc texts' letters);
// the limit leaves 20 MiB of the program's 500 MiB to the rest.
inline constexpr qint64 DefaultPrintedPageLimit = qint64(480) << 20;
inline constexpr qint64 PrintedPageFloor = qint64(64) << 20;

// The resident set the pages' room is measured against.
qint64 PrintedPageLimit();
// Tests set a lower one (0: the default again).
void SetPrintedPageLimit(qint64 Bytes);
// Tests give pages a room of their own instead (0: measured again).
void SetPrintedPageRoom(qint64 Bytes);

// A page begins: its reservations start at 0 and its room is measured.
void BeginPrintedPage();
// What a reservation is for: a refused page names the gradients when their
// shapes hold most of it.
enum class PrintedPart { Drawing, GradientShapes };
// Bytes are about to be drawn on the page: throws PrinterError when the
// page's reservations would pass its room, and counts them otherwise.
void ReservePrintedBytes(qint64 Bytes, PrintedPart Part = PrintedPart::Drawing);
// The room of the current page and what it has reserved.
qint64 PrintedPageRoom();
qint64 PrintedPageReserved();

// What the PDF writer keeps of a page for each drawing call, in bytes of
// the page's content as measured there: coordinates are device pixels, a
// few digits each.
namespace PageBytes {
// A new fill colour: each of red, green and blue a number, 0 and full
// in a digit, the rest in ten. A line's colour comes with its width and
// style.
inline constexpr qint64 ColourOf(int Red, int Green, int Blue)
{
  auto Part = [](int V) -> qint64 { return V == 0 || V == 255 ? 2 : 12; };
  return 20 + Part(Red) + Part(Green) + Part(Blue);
}
inline constexpr qint64 LineStyle = 20;
// A line, polygon or path: its operator, and each point (a curve's three).
inline constexpr qint64 Path = 6;
inline constexpr qint64 Point = 12;
// An upright rectangle (a region's each one), and an ellipse's four curves.
inline constexpr qint64 Rectangle = 22;
inline constexpr qint64 RegionRect = 17;
inline constexpr qint64 Ellipse = 232;
inline constexpr qint64 RoundRect = 240;
// A rectangle filled with a colour of its own (a region's are filled
// together, each a rectangle).
inline constexpr qint64 FilledRect = 48;
// A picture placed on the page (its pixels go to the file at once).
inline constexpr qint64 Picture = 80;
// A run of text and each of its glyphs.
inline constexpr qint64 TextRun = 72;
inline constexpr qint64 Glyph = 18;
// A new clip, the state the writer sets again after it, and each of its
// rectangles.
inline constexpr qint64 Clip = 240;
inline constexpr qint64 ClipRect = 64;
// A new mapping: the writer sets its state again.
inline constexpr qint64 Mapping = 32;
} // namespace PageBytes

} // namespace platform
