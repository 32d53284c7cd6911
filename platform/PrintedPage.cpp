#include "platform/PrintedPage.h"

#include "platform/CanvasPrinter.h"
#include "platform/ResidentMemory.h"

#include <algorithm>

namespace platform {

namespace {

qint64 Limit = 0;
// Room is 0 until a page has begun: then the limit itself.
qint64 Room = 0;
qint64 Reserved = 0;

qint64 RoomFrom(qint64 Resident) { return std::max(PrintedPageFloor, PrintedPageLimit() - Resident); }

} // namespace

qint64 PrintedPageLimit() { return Limit > 0 ? Limit : DefaultPrintedPageLimit; }

void SetPrintedPageLimit(qint64 Bytes) { Limit = std::max<qint64>(0, Bytes); }

void BeginPrintedPage()
{
  Reserved = 0;
  Room = RoomFrom(ResidentSetBytes());
}

qint64 PrintedPageRoom() { return Room > 0 ? Room : RoomFrom(0); }

qint64 PrintedPageReserved() { return Reserved; }

void ReservePrintedBytes(qint64 Bytes)
{
  Bytes = std::max<qint64>(0, Bytes);
  const qint64 Now = Reserved + Bytes;
  const qint64 Free = PrintedPageRoom();
  if (Now + Now / 4 > Free)
    throw PrinterError(PrinterFault::PageTooLarge, QString::number(Free),
                       QStringLiteral("The page's drawing would take more than its %1 MiB").arg(Free >> 20));
  Reserved = Now;
}

} // namespace platform
