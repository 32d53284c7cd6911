// A page's room is what the page may cost, whatever else the program
// holds; where the system has less free, the page stops there and says so;
// a refusal carries what the page held (its labels, the label's elements).
#include "platform/CanvasPrinter.h"
#include "platform/PrintedPage.h"
#include "platform/ResidentMemory.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

namespace platform_printed_page_room_test_cases {

namespace {

struct PageRoomBack
{
  ~PageRoomBack()
  {
    platform::SetPrintedPageRoom(0);
    platform::SetPrintedPageFree(-1);
    platform::SetPrintedPageLimit(0);
    platform::BeginPrintedPage();
  }
};

// Reserves Bytes in pieces of Piece; the refusal, if one came.
std::optional<platform::PrinterError> ReserveInPieces(qint64 Bytes, qint64 Piece)
{
  try {
    for (qint64 Done = 0; Done < Bytes; Done += Piece)
      platform::ReservePrintedBytes(Piece);
  } catch (const platform::PrinterError& E) {
    return E;
  }
  return std::nullopt;
}

constexpr qint64 MiB = qint64(1) << 20;

} // namespace

// The program holds more than the 480 MiB it once measured pages against
// (another window's large pictures): a page still has its whole room, and
// a page of 100 MiB (past what was left of the 480 MiB, and past the old
// floor of 64 MiB) fits.
TEST(PrintedPageRoom, APageHasItsRoomWhateverTheProgramHolds)
{
  PageRoomBack Back;
  std::vector<char> Held(size_t(512 * MiB));
  std::memset(Held.data(), 1, Held.size());
  ASSERT_GT(platform::ResidentSetBytes(), platform::DefaultPrintedPageLimit);
  platform::BeginPrintedPage();
  EXPECT_EQ(platform::PrintedPageRoom(), platform::DefaultPrintedPageRoom);
  const std::optional<platform::PrinterError> Refusal = ReserveInPieces(100 * MiB, MiB);
  EXPECT_FALSE(Refusal) << Refusal->Message().toStdString();
  EXPECT_EQ(platform::PrintedPageReserved(), 100 * MiB);
  // The page's own room still holds: a quarter more than the page's content
  // counts against it.
  const std::optional<platform::PrinterError> Past = ReserveInPieces(platform::DefaultPrintedPageRoom, MiB);
  ASSERT_TRUE(Past);
  EXPECT_EQ(Past->Fault(), platform::PrinterFault::PageFiguresTooLarge);
  EXPECT_EQ(Past->Subject(), QString::number(platform::DefaultPrintedPageRoom));
  EXPECT_LE(platform::PrintedPageReserved() * 5 / 4, platform::DefaultPrintedPageRoom);
  EXPECT_GT((platform::PrintedPageReserved() + MiB) * 5 / 4, platform::DefaultPrintedPageRoom);
}

// The system has less free than the page's room (memory held by other
// programs or documents): the page stops at what was free when it began,
// and the refusal says that, not that the page is too large.
TEST(PrintedPageRoom, WhereTheSystemHasLessFreeThePageStopsThereAndSaysSo)
{
  PageRoomBack Back;
  platform::SetPrintedPageFree(40 * MiB);
  platform::BeginPrintedPage();
  const std::optional<platform::PrinterError> Refusal = ReserveInPieces(100 * MiB, MiB);
  ASSERT_TRUE(Refusal);
  EXPECT_EQ(Refusal->Fault(), platform::PrinterFault::PageMemoryTaken);
  EXPECT_EQ(Refusal->Subject(), QString::number(40 * MiB));
  ASSERT_TRUE(Refusal->Refusal());
  EXPECT_EQ(Refusal->Refusal()->Free, 40 * MiB);
  EXPECT_EQ(Refusal->Refusal()->Room, platform::DefaultPrintedPageRoom);
  EXPECT_GT(Refusal->Refusal()->Held, 0);
  EXPECT_EQ(platform::PrintedPageReserved(), 32 * MiB);

  // With that much free again, the same page fits.
  platform::SetPrintedPageFree(-1);
  platform::BeginPrintedPage();
  EXPECT_FALSE(ReserveInPieces(100 * MiB, MiB));
}

// What the system has free is what its memory statistics say is
// available, within a control group's limit.
TEST(PrintedPageRoom, AvailableMemoryIsWhatTheSystemSaysIsFree)
{
  QFile Info(QStringLiteral("/proc/meminfo"));
  if (!Info.open(QIODevice::ReadOnly))
    GTEST_SKIP() << "no /proc/meminfo";
  qint64 Available = -1;
  for (const QByteArray& Line : Info.readAll().split('\n'))
    if (Line.startsWith("MemAvailable:"))
      Available = Line.mid(13).trimmed().split(' ').front().toLongLong() * 1024;
  ASSERT_GT(Available, 0);
  const qint64 Measured = platform::AvailableMemoryBytes();
  EXPECT_GT(Measured, 0);
  // Memory comes and goes meanwhile.
  EXPECT_LE(Measured, Available + 256 * MiB);
}

// What a refused page held, for the message: the labels begun on it, the
// most a finished one took, and of the refused label its elements and those
// begun; the refused label decides whether one label or the number of them
// is what costs.
TEST(PrintedPageRoom, ARefusalCarriesWhatThePageHeld)
{
  PageRoomBack Back;
  platform::SetPrintedPageRoom(10 * MiB);
  const struct
  {
    const char* Name;
    std::vector<qint64> LabelBytes; // each label's elements, bytes each
    int Labels;
    qint64 LabelBytesNeeded;
    int Elements;
    int LabelElements;
    bool LabelAlone;
  } Cases[] = {
    // One label of 20 elements of 1 MiB: 8 of them and their quarter fill
    // 10 MiB, the 9th is refused.
    {"one heavy label", {MiB}, 1, 0, 9, 20, true},
    // Labels of 4 elements of 100 KiB (500 KiB with the quarter): 20 of
    // them fit, the 21st is refused with its second element.
    {"many light labels", {100 << 10, 100 << 10, 100 << 10, 100 << 10}, 21, 500 << 10, 2, 4, false},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    platform::BeginPrintedPage();
    std::optional<platform::PrinterError> Refusal;
    for (int Label = 0; Label < 100 && !Refusal; ++Label) {
      const int Elements = C.LabelBytes.size() == 1 ? 20 : int(C.LabelBytes.size());
      platform::BeginPrintedLabel(Elements);
      try {
        for (int e = 0; e < Elements; ++e) {
          platform::NextPrintedElement();
          platform::ReservePrintedBytes(C.LabelBytes[size_t(e) % C.LabelBytes.size()]);
        }
      } catch (const platform::PrinterError& E) {
        Refusal = E;
      }
    }
    ASSERT_TRUE(Refusal);
    ASSERT_TRUE(Refusal->Refusal());
    const platform::PageRefusal& R = *Refusal->Refusal();
    EXPECT_EQ(Refusal->Fault(), platform::PrinterFault::PageFiguresTooLarge);
    EXPECT_EQ(R.Room, 10 * MiB);
    EXPECT_EQ(R.Labels, C.Labels);
    EXPECT_EQ(R.LabelBytes, C.LabelBytesNeeded);
    EXPECT_EQ(R.Elements, C.Elements);
    EXPECT_EQ(R.LabelElements, C.LabelElements);
    EXPECT_EQ(R.LabelAlone(), C.LabelAlone);
    EXPECT_FALSE(R.Gradients);
    if (!C.LabelAlone) {
      EXPECT_EQ(R.LabelsThatFit(), 10 * MiB / (500 << 10));
    }
  }
}

} // namespace platform_printed_page_room_test_cases
