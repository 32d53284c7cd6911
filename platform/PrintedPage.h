#pragma once

#include <QtGlobal>

namespace platform {

// The memory a printed page's drawing may take. Every print job is written
// as a PDF file first, and the PDF writer keeps everything drawn on a page
// in memory until the page ends. Drawings that cost far more than their
// figure (a radial, conical or square gradient is drawn as a few dozen
// shapes, each a few hundred bytes of the page) reserve what they will add
// before they draw it; a page whose reservations pass its room ends the job
// with PrinterError (PrinterFault::PageTooLarge) before the memory is
// taken.
//
// A page's room is what the program's resident set at the page's start
// leaves of PrintedPageLimit, and never less than PrintedPageFloor, so
// that a program holding much (large pictures) still prints pages of a
// few thousand gradients. Reservations are counted with a quarter more,
// for what the writer's buffer takes beyond its content.
inline constexpr qint64 DefaultPrintedPageLimit = qint64(448) << 20;
inline constexpr qint64 PrintedPageFloor = qint64(64) << 20;

// The resident set the pages' room is measured against.
qint64 PrintedPageLimit();
// Tests set a lower one (0: the default again).
void SetPrintedPageLimit(qint64 Bytes);

// A page begins: its reservations start at 0 and its room is measured.
void BeginPrintedPage();
// Bytes are about to be drawn on the page: throws PrinterError
// (PageTooLarge) when the page's reservations would pass its room, and
// counts them otherwise.
void ReservePrintedBytes(qint64 Bytes);
// The room of the current page and what it has reserved.
qint64 PrintedPageRoom();
qint64 PrintedPageReserved();

} // namespace platform
