// The custom sheet dialog refuses impossible sheets.
#include "newdoc/ui/DlgDefEtikett.h"
#include "common/FakeServices.h"
#include "core/DefaultTexts.h"
#include "core/Localizer.h"
#include "core/NumberEntry.h"
#include "core/ui/ZRTValidateEdit.h"
#include "document/Etikett.h"

#include <gtest/gtest.h>

#include <QLineEdit>

namespace newdoc_dlg_def_etikett_test_cases {

namespace {

// One sheet as typed into the dialog: labels across and down, label width and height, left and top
// margin, then the gaps across and down, in millimetres.
struct Sheet
{
  int NX, NY;
  double X, Y, RX, RY, AX, AY;
};

// Writes the eight values straight into the dialog's number fields, in the order of Sheet's
// members.
void Fill(TDlgDefEtikett& D, const Sheet& S)
{
  D.edNX->SetValue(S.NX);
  D.edNY->SetValue(S.NY);
  D.edX->SetValue(S.X);
  D.edY->SetValue(S.Y);
  D.edRX->SetValue(S.RX);
  D.edRY->SetValue(S.RY);
  D.edAX->SetValue(S.AX);
  D.edAY->SetValue(S.AY);
}

TEST(DlgDefEtikett, ChecksInOrder)
{
  FakeServices fakes;
  struct Case
  {
    const char* Name;
    Sheet S;
    QStringList Failed;
  };
  // Worked numbers: 3 labels of 70 with two gaps of 0.5 make 211 mm and pass, while gaps of 0.6
  // make 211.2 and fail check 3; 2 rows of 149 make 298 and pass, and 0.5 of top margin more fails
  // check 4; 33 x 32 is 1056 labels and fails check 5.
  const Case cases[] = {
    {"211 mm wide", {3, 8, 70, 37, 0, 0, 0.5, 0}, {}},
    {"211.2 mm", {3, 8, 70, 37, 0, 0, 0.6, 0}, {"IDS_DLGDEFETIKETTMSG3"}},
    {"298 mm high", {1, 2, 50, 149, 0, 0, 0, 0}, {}},
    {"too high", {1, 2, 50, 149, 0, 0.5, 0, 0}, {"IDS_DLGDEFETIKETTMSG4"}},
    {"1056 labels", {33, 32, 5, 5, 0, 0, 1, 1}, {"IDS_DLGDEFETIKETTMSG5"}},
    {"none across", {0, 3, 50, 20, 0, 0, 0, 0}, {"IDS_DLGDEFETIKETTMSG1"}},
    {"several",
     {0, 40, 0, 10, 0, 0, 0, 0},
     {"IDS_DLGDEFETIKETTMSG1", "IDS_DLGDEFETIKETTMSG2", "IDS_DLGDEFETIKETTMSG4"}},
  };
  for (const Case& c : cases) {
    TDlgDefEtikett d;
    Fill(d, c.S);
    // FailedChecks lists every failing message key in check order, not only the first, as the
    // several case shows: no column, zero width and 40 rows of 10 mm.
    EXPECT_EQ(d.FailedChecks(), c.Failed) << c.Name;
  }
}

TEST(DlgDefEtikett, OkShowsEveryFailureAndStaysOpen)
{
  FakeServices fakes;
  auto l = std::make_unique<TLocalizer>();
  RegisterGlobalDefaultTexts(*l);
  ResetLocalizer(std::move(l));
  TDlgDefEtikett d;
  d.show();
  // No column and zero width: both messages come from one press, in the German of the default
  // texts.
  Fill(d, {0, 1, 0, 10, 0, 0, 0, 0});
  d.cmdOKClick();
  EXPECT_EQ(fakes.Messages->Texts(),
            (QStringList{"Es muß mindestens eine Vorlage in waagrechter und senkrechter Richtung geben.",
                         "Breite und Höhe müssen größer 0 sein."}));
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.result(), 0);
  fakes.Messages->Clear();
  // A sheet that passes: 2 x 99 + 2 + 5 is 205 mm across, and 5 x 57 + 5 is 290 mm down.
  Fill(d, {2, 5, 99, 57, 5, 5, 2, 0});
  d.edBezeichnung->setText("Eigene");
  d.cmdOKClick();
  EXPECT_TRUE(fakes.Messages->Shown.isEmpty());
  EXPECT_EQ(d.result(), QDialog::Accepted);
  TEtikett e;
  d.GetValues(e);
  EXPECT_EQ(e.AnzahlX, 2);
  EXPECT_EQ(e.AnzahlY, 5);
  EXPECT_FLOAT_EQ(e.Breite, 99);
  EXPECT_FLOAT_EQ(e.AbstandX, 2);
  EXPECT_EQ(e.Bezeichnung, "Eigene");
  ResetLocalizer();
}

// A value beyond its field's range gets the field's range message when OK
// is pressed, and the dialog stays: the checks of the whole sheet let these
// through (a gap times no further column, a negative margin), and so the
// dialog made stocks no sheet holds.
TEST(DlgDefEtikett, OutOfRangeValuesGetTheRangeMessage)
{
  FakeServices fakes;
  const struct
  {
    const char* Name;
    Sheet S;
    const char* Field; // the first field out of its range
  } cases[] = {
    {"a vertical gap of 1e30 in one row", {1, 1, 50, 20, 0, 0, 0, 1e30}, "edAY"},
    {"a gap of -1e30 between two columns", {2, 1, 50, 20, 0, 0, -1e30, 0}, "edAX"},
    {"a left margin of -100", {1, 1, 50, 20, -100, 0, 0, 0}, "edRX"},
    {"a label 5000 mm high under a top margin of -4800", {1, 1, 50, 5000, 0, -4800, 0, 0}, "edRY"},
    {"101 columns", {101, 1, 2, 20, 0, 0, 0, 0}, "edNX"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TDlgDefEtikett d;
    d.show();
    Fill(d, c.S);
    // Cleared just before OK, so only the messages of this press are counted.
    fakes.Messages->Clear();
    d.cmdOKClick();
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_TRUE(d.isVisible());
    QString range;
    d.findChild<TZRTValidateEdit*>(c.Field)->GetRangeMessage(range);
    // Exactly one message: only the first field out of its range is reported, and the text ends in
    // that field's range message.
    ASSERT_EQ(fakes.Messages->Texts().size(), 1);
    EXPECT_TRUE(fakes.Messages->Texts()[0].endsWith(range)) << fakes.Messages->Texts()[0].toStdString();
  }
}

} // namespace
} // namespace newdoc_dlg_def_etikett_test_cases
