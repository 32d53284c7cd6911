/*
 * Keeps a running count of the memory the page being drawn has reserved, and throws PrinterError
 * for the reservation that would take it past its room or past what the system had free when it
 * began. BeginPrintedPage must come first on each page: it clears the state and measures what the
 * program holds and what is free. BeginPrintedLabel and NextPrintedElement then mark where each
 * label and element start, so a refusal can tell what the refused label and those before it
 * needed. The values tests set live at file level and are read again at each call.
 */
#include "platform/PrintedPage.h"

#include "platform/CanvasPrinter.h"
#include "platform/ResidentMemory.h"

#include <algorithm>

namespace platform {

namespace {

qint64 PageLimitBytes = 0;
qint64 FixedPageRoom = 0;
// Below 0 the free memory is measured at each page's start; 0 or more is used as it stands.
qint64 FixedPageFree = -1;

// The page being drawn.
struct TPrintedPageState
{
  // Reservations counted without the added quarter; GradientReserved is the part of them made for
  // gradient shapes.
  qint64 Reserved = 0;
  qint64 GradientReserved = 0;
  // What the system had free for the page at its start (-1 unknown), and
  // what the program held then.
  qint64 Free = -1;
  qint64 Held = 0;
  int Labels = 0;
  // Reserved as it was when the current label began, so the label's own bytes are Reserved minus
  // this.
  qint64 LabelStart = 0;
  qint64 LabelBytes = 0;
  int LabelElements = 0;
  int Elements = 0;
};
TPrintedPageState CurrentPage;

// A quarter more for what the writer takes beside the page's content.
qint64 PageNeedOf(qint64 Bytes) { return Bytes + Bytes / 4; }

} // namespace

qint64 PrintedPageLimit() { return PageLimitBytes > 0 ? PageLimitBytes : DefaultPrintedPageLimit; }

void SetPrintedPageLimit(qint64 Bytes) { PageLimitBytes = std::max<qint64>(0, Bytes); }

void SetPrintedPageRoom(qint64 Bytes) { FixedPageRoom = std::max<qint64>(0, Bytes); }

void SetPrintedPageFree(qint64 Bytes) { FixedPageFree = Bytes < 0 ? -1 : Bytes; }

qint64 PrintedPageRoom() { return FixedPageRoom > 0 ? FixedPageRoom : DefaultPrintedPageRoom; }

qint64 PrintedPageReserved() { return CurrentPage.Reserved; }

void BeginPrintedPage()
{
  CurrentPage = TPrintedPageState();
  CurrentPage.Held = ResidentSetBytes();
  if (FixedPageFree >= 0) {
    CurrentPage.Free = FixedPageFree;
  } else {
    const qint64 Available = AvailableMemoryBytes();
    // What is free less the spare, not below 0: 300 MiB available gives 236 MiB. An unknown amount
    // (below 0) stays -1, and no check against free memory is then made.
    CurrentPage.Free = Available < 0 ? -1 : std::max<qint64>(0, Available - PrintedPageSpare);
  }
}

void BeginPrintedLabel(int Elements)
{
  // The label that ends now is weighed against the largest finished one before the next starts;
  // the label still being drawn is never counted here.
  if (CurrentPage.Labels > 0)
    CurrentPage.LabelBytes = std::max(CurrentPage.LabelBytes, CurrentPage.Reserved - CurrentPage.LabelStart);
  ++CurrentPage.Labels;
  CurrentPage.LabelStart = CurrentPage.Reserved;
  CurrentPage.LabelElements = std::max(0, Elements);
  CurrentPage.Elements = 0;
}

void NextPrintedElement() { ++CurrentPage.Elements; }

void ReservePrintedBytes(qint64 Bytes, PrintedPart Part)
{
  Bytes = std::max<qint64>(0, Bytes);
  const qint64 Now = CurrentPage.Reserved + Bytes;
  const qint64 Room = PrintedPageRoom();
  // Example: 200 MiB reserved plus 10 MiB asked makes 210 MiB, which needs 262.5 MiB with the
  // quarter and passes a 256 MiB room.
  const bool PastRoom = PageNeedOf(Now) > Room;
  // A page within its room that the system has not the memory for: what
  // holds it is elsewhere.
  const bool PastFree = !PastRoom && CurrentPage.Free >= 0 && PageNeedOf(Now) > CurrentPage.Free;
  if (PastRoom || PastFree) {
    PageRefusal R;
    R.Room = Room;
    R.Free = CurrentPage.Free;
    R.Held = CurrentPage.Held;
    const qint64 Gradients = CurrentPage.GradientReserved + (Part == PrintedPart::GradientShapes ? Bytes : 0);
    // The gradients name the fault when their shapes, the asked bytes included, are more than half
    // of the page.
    R.Gradients = Gradients * 2 > Now;
    R.Labels = CurrentPage.Labels;
    R.LabelBytes = PageNeedOf(CurrentPage.LabelBytes);
    R.CurrentBytes = PageNeedOf(Now - CurrentPage.LabelStart);
    R.NeededBefore = PageNeedOf(CurrentPage.LabelStart);
    R.LabelElements = CurrentPage.LabelElements;
    R.Elements = std::min(CurrentPage.Elements, CurrentPage.LabelElements);
    const PrinterFault Fault = PastFree      ? PrinterFault::PageMemoryTaken
                               : R.Gradients ? PrinterFault::PageTooLarge
                                             : PrinterFault::PageFiguresTooLarge;
    const qint64 Bound = PastFree ? CurrentPage.Free : Room;
    throw PrinterError(
      Fault, QString::number(Bound),
      PastFree ? QStringLiteral("The page's drawing would take more than the %1 MiB free").arg(Bound >> 20)
               : QStringLiteral("The page's drawing would take more than its %1 MiB").arg(Bound >> 20),
      R);
  }
  // Only an accepted reservation is counted, so a refused one leaves the page's state as it was.
  CurrentPage.Reserved = Now;
  if (Part == PrintedPart::GradientShapes)
    CurrentPage.GradientReserved += Bytes;
}

} // namespace platform
