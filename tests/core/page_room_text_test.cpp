// Why a page past its room did not print, as the user reads it: what the
// page holds that costs (one label of many elements, or many labels of
// which each fits), with the help that fits it; where the system had not
// the page's room free, that memory held elsewhere is the limit and what to
// close. The preview says the same of its page, without "nothing printed".
#include "core/Localizer.h"
#include "core/PrinterSupport.h"
#include "platform/CanvasPrinter.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace core_page_room_text_test_cases {

namespace {

constexpr qint64 MiB = qint64(1) << 20;

class PageRoomTextTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ResetLocalizer();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  }
  void TearDown() override
  {
    QLocale::setDefault(Before);
    ResetLocalizer();
  }
  const QLocale Before;
};

platform::PrinterError Refused(platform::PrinterFault Fault, const platform::PageRefusal& R)
{
  return platform::PrinterError(
    Fault, QString::number(Fault == platform::PrinterFault::PageMemoryTaken ? R.Free : R.Room),
    QStringLiteral("refused"), R);
}

// One label of 200,000 elements, of which the first 52,311 passed the room.
platform::PageRefusal HeavyLabel()
{
  platform::PageRefusal R;
  R.Room = 256 * MiB;
  R.Labels = 1;
  R.CurrentBytes = 256 * MiB;
  R.LabelElements = 200000;
  R.Elements = 52311;
  return R;
}

// The 17th label of a sheet whose labels need 16 MiB each.
platform::PageRefusal ManyLabels()
{
  platform::PageRefusal R;
  R.Room = 256 * MiB;
  R.Labels = 17;
  R.LabelBytes = 16 * MiB;
  R.NeededBefore = 256 * MiB;
  R.CurrentBytes = 2 * MiB;
  R.LabelElements = 2000;
  R.Elements = 250;
  return R;
}

} // namespace

TEST_F(PageRoomTextTest, TheRefusalSaysWhatThePageHoldsAndWhatHelps)
{
  const struct
  {
    const char* Name;
    platform::PrinterFault Fault;
    platform::PageRefusal Refusal;
    const char* Said;
  } Cases[] = {
    {"one label of many elements", platform::PrinterFault::PageFiguresTooLarge, HeavyLabel(),
     "Die Seite braucht zum Drucken mehr Arbeitsspeicher, als ihr zusteht (268,4\u00a0MB). Schon die ersten "
     "52.311 der 200.000 Elemente eines Etiketts brauchen mehr. Alles, was auf einer Seite gedruckt wird, "
     "bleibt bis zu ihrem Ende im Speicher. Es wurde nichts gedruckt. Verteilen Sie die Elemente auf "
     "mehrere Etiketten."},
    // Each label fits: spreading a label's elements over several labels
    // would not help.
    {"many light labels", platform::PrinterFault::PageFiguresTooLarge, ManyLabels(),
     "Die Seite braucht zum Drucken mehr Arbeitsspeicher, als ihr zusteht (268,4\u00a0MB). Sie hält schon 17 "
     "Etiketten, von denen jedes bis zu 16,8\u00a0MB braucht; Platz ist für 16 Etiketten wie diese. Alles, "
     "was auf einer Seite gedruckt wird, bleibt bis zu ihrem Ende im Speicher. Es wurde nichts gedruckt. "
     "Geben Sie dem Etikett weniger Elemente, oder drucken Sie auf Bögen mit weniger Etiketten."},
    {"one label of many gradients", platform::PrinterFault::PageTooLarge,
     [] {
       platform::PageRefusal R = HeavyLabel();
       R.Gradients = true;
       R.LabelElements = 48;
       R.Elements = 20;
       return R;
     }(),
     "Die Seite braucht zum Drucken mehr Arbeitsspeicher, als ihr zusteht (268,4\u00a0MB). Schon die ersten "
     "20 "
     "der 48 Elemente eines Etiketts brauchen mehr. Radiale, konische und quadratische Farbverläufe werden "
     "als viele Flächen gedruckt. Es wurde nichts gedruckt. Verteilen Sie diese Farbverläufe auf mehrere "
     "Etiketten, oder wählen Sie lineare Farbverläufe."},
    {"many labels of gradients", platform::PrinterFault::PageTooLarge,
     [] {
       platform::PageRefusal R = ManyLabels();
       R.Gradients = true;
       return R;
     }(),
     "Die Seite braucht zum Drucken mehr Arbeitsspeicher, als ihr zusteht (268,4\u00a0MB). Sie hält schon 17 "
     "Etiketten, von denen jedes bis zu 16,8\u00a0MB braucht; Platz ist für 16 Etiketten wie diese. Radiale, "
     "konische und quadratische Farbverläufe werden als viele Flächen gedruckt. Es wurde nichts gedruckt. "
     "Geben Sie dem Etikett weniger dieser Farbverläufe, oder wählen Sie lineare Farbverläufe."},
    // The page would fit its room: memory held elsewhere is the limit.
    {"memory held elsewhere", platform::PrinterFault::PageMemoryTaken,
     [] {
       platform::PageRefusal R = ManyLabels();
       R.Free = 40 * MiB;
       R.Held = 486 * MiB;
       return R;
     }(),
     "Für die Seite ist nicht genug Arbeitsspeicher frei (41,9\u00a0MB): Den Rest belegen andere Programme "
     "oder "
     "andere Dokumente dieses Programms, das selbst 509,6\u00a0MB hält; die Seite allein hätte Platz "
     "(268,4\u00a0MB). Es wurde nichts gedruckt. Schließen Sie Dokumente oder Programme, die Sie nicht "
     "brauchen, und versuchen Sie es noch einmal."},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    const platform::PrinterError E = Refused(C.Fault, C.Refusal);
    EXPECT_EQ(PrinterErrorText(E), QString::fromUtf8(C.Said));
    EXPECT_EQ(PageRoomText(E), QString::fromUtf8(C.Said));
  }
}

// Where memory held elsewhere is the limit, the program's other open
// documents are named among what to close.
TEST_F(PageRoomTextTest, MemoryHeldElsewhereNamesTheOtherDocuments)
{
  platform::PageRefusal R = ManyLabels();
  R.Free = 40 * MiB;
  R.Held = 486 * MiB;
  EXPECT_EQ(
    PageRoomText(Refused(platform::PrinterFault::PageMemoryTaken, R), 0,
                 {QStringLiteral("Fotos.lzq"), QStringLiteral("Unbenannt3")}),
    QStringLiteral("Für die Seite ist nicht genug Arbeitsspeicher frei (41,9\u00a0MB): Den Rest belegen "
                   "andere Programme oder andere Dokumente dieses Programms, das selbst 509,6\u00a0MB hält; "
                   "die Seite allein hätte Platz (268,4\u00a0MB). Es wurde nichts gedruckt. Außerdem sind "
                   "in diesem Programm geöffnet: Fotos.lzq, Unbenannt3. Schließen Sie Dokumente oder "
                   "Programme, die Sie nicht brauchen, und versuchen Sie es noch einmal."));
}

// The preview names its page and does not say that nothing was printed.
TEST_F(PageRoomTextTest, ThePreviewNamesItsPage)
{
  EXPECT_EQ(
    PageRoomText(Refused(platform::PrinterFault::PageFiguresTooLarge, HeavyLabel()), 3),
    QStringLiteral("Die Seite 3 braucht für die Vorschau mehr Arbeitsspeicher, als ihr zusteht "
                   "(268,4\u00a0MB). Schon die ersten 52.311 der 200.000 Elemente eines Etiketts "
                   "brauchen mehr. Alles, was auf einer Seite gedruckt wird, bleibt bis zu ihrem Ende "
                   "im Speicher. Verteilen Sie die Elemente auf mehrere Etiketten."));
}

// In English, from the shipped texts.
TEST_F(PageRoomTextTest, InEnglish)
{
  Localizer().SetLanguage(1);
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
  EXPECT_EQ(
    PrinterErrorText(Refused(platform::PrinterFault::PageFiguresTooLarge, ManyLabels())),
    QStringLiteral("The page needs more memory to print than it has room for (268.4\u00a0MB). It already "
                   "holds 17 labels, each needing up to 16.8\u00a0MB; there is room for 16 labels like "
                   "these. Everything printed on a page is held in memory until the page ends. Nothing "
                   "was printed. Give the label fewer elements, or print on sheets with fewer labels."));
}

} // namespace core_page_room_text_test_cases
