#include "platform/PrintedPage.h"

#include "platform/CanvasPrinter.h"
#include "platform/ResidentMemory.h"

#include <algorithm>

namespace platform {

namespace {

qint64 Limit = 0;
qint64 FixedRoom = 0;
// Room is 0 until a page has begun: then the limit itself.
qint64 Room = 0;
qint64 Reserved = 0;
qint64 GradientReserved = 0;

qint64 RoomFrom(qint64 Resident)
{
  if (FixedRoom > 0)
    return FixedRoom;
  return std::max(PrintedPageFloor, PrintedPageLimit() - Resident);
}

} // namespace

qint64 PrintedPageLimit() { return Limit > 0 ? Limit : DefaultPrintedPageLimit; }

void SetPrintedPageLimit(qint64 Bytes) { Limit = std::max<qint64>(0, Bytes); }

void SetPrintedPageRoom(qint64 Bytes) { FixedRoom = std::max<qint64>(0, Bytes); }

void BeginPrintedPage()
{
  Reserved = 0;
  GradientReserved = 0;
  Room = RoomFrom(ResidentSetBytes());
}

qint64 PrintedPageRoom()
{
  if (FixedRoom > 0)
    return FixedRoom;
  return Room > 0 ? Room : RoomFrom(0);
}

qint64 PrintedPageReserved() { return Reserved; }

void ReservePrintedBytes(qint64 Bytes, PrintedPart Part)
{
  Bytes = std::max<qint64>(0, Bytes);
  const qint64 Now = Reserved + Bytes;
  const qint64 Free = PrintedPageRoom();
  if (Now + Now / 4 > Free) {
    const qint64 Gradients = GradientReserved + (Part == PrintedPart::GradientShapes ? Bytes : 0);
    throw PrinterError(Gradients * 2 > Now ? PrinterFault::PageTooLarge : PrinterFault::PageFiguresTooLarge,
                       QString::number(Free),
                       QStringLiteral("The page's drawing would take more than its %1 MiB").arg(Free >> 20));
  }
  Reserved = Now;
  if (Part == PrintedPart::GradientShapes)
    GradientReserved += Bytes;
}

} // namespace platform
