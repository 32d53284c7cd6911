#pragma once

#include <QtGlobal>

namespace platform {

// The memory a page's drawing may take. A print job is written as a PDF
// file, and the PDF writer keeps everything drawn on a page in memory until
// the page ends; a print preview records each page before it saves it. The
// canvases of both reserve what each drawing call adds to the page before
// it is drawn (Canvas::SetPrintedPage), whatever figure draws it; a page
// whose reservations pass its room ends the job (or the preview) with
// PrinterError before the memory is taken: PrinterFault::PageTooLarge when
// most of the page is the shapes of radial, conical and square gradients
// (which reserve all their shapes before they draw the first),
// PageFiguresTooLarge otherwise. The error carries what the page held
// (PageRefusal), for the message that says what costs.
//
// A page's room is what one page may cost, the same whatever else the
// program holds: other documents keep within bounds of their own, so a page
// that prints alone prints beside them. Only where the system has less
// free than that when the page begins (memory held by other programs, or
// by the program's other documents) does the page stop at what was free,
// with PrinterFault::PageMemoryTaken. Reservations are counted with a
// quarter more, for what the writer takes beyond its content while it grows
// and when it ends the page (measured: 40 MiB beside 190 MiB of arc texts'
// letters): the most arc texts a document may hold print within it.
inline constexpr qint64 DefaultPrintedPageRoom = qint64(256) << 20;
// What a page leaves the rest of the system of what was free at its start.
inline constexpr qint64 PrintedPageSpare = qint64(64) << 20;

// What a print job keeps for its next labels (decoded pictures) is kept
// only while the program's resident set stays within this.
inline constexpr qint64 DefaultPrintedPageLimit = qint64(480) << 20;
qint64 PrintedPageLimit();
// Tests set a lower one (0: the default again).
void SetPrintedPageLimit(qint64 Bytes);

// Tests give pages a room of their own instead (0: the default again).
void SetPrintedPageRoom(qint64 Bytes);
// Tests say what the system has free when a page begins (below 0: measured
// again).
void SetPrintedPageFree(qint64 Bytes);

// A page begins: its reservations start at 0, and what the system has free
// is measured.
void BeginPrintedPage();
// A label begins on the page, holding Elements elements (the figures of its
// design that print), and the next of them is drawn: what the page holds,
// for a refusal to name.
void BeginPrintedLabel(int Elements);
void NextPrintedElement();

// What a reservation is for: a refused page names the gradients when their
// shapes hold most of it.
enum class PrintedPart { Drawing, GradientShapes };
// Bytes are about to be drawn on the page: throws PrinterError when the
// page's reservations would pass its room, and counts them otherwise.
void ReservePrintedBytes(qint64 Bytes, PrintedPart Part = PrintedPart::Drawing);
// The room of a page and what the current one has reserved.
qint64 PrintedPageRoom();
qint64 PrintedPageReserved();

// What a page held when a reservation passed its room. Sizes are what the
// page needs of memory, the quarter included.
struct PageRefusal
{
  // The page's room, and what the system had free for it (-1 unknown).
  qint64 Room = 0;
  qint64 Free = -1;
  // The program's resident set when the page began.
  qint64 Held = 0;
  // Most of it the shapes of gradients.
  bool Gradients = false;
  // Labels begun on the page, the refused one included; the most one of
  // the finished ones needs; what those before the refused one need
  // together, and what the refused one needed of it.
  int Labels = 0;
  qint64 LabelBytes = 0;
  qint64 NeededBefore = 0;
  qint64 CurrentBytes = 0;
  // Of the refused label: its elements, and those begun (the element
  // being drawn included).
  int LabelElements = 0;
  int Elements = 0;

  // The refused label needs at least as much as the labels before it on
  // the page: the label is what costs, not the number of them.
  bool LabelAlone() const { return Labels <= 1 || CurrentBytes >= NeededBefore; }
  // How many labels like the finished ones a page has room for.
  qint64 LabelsThatFit() const { return LabelBytes > 0 ? qMax<qint64>(1, Room / LabelBytes) : 0; }
};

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
