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

struct Sheet
{
  int NX, NY;
  double X, Y, RX, RY, AX, AY;
};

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
  Fill(d, {0, 1, 0, 10, 0, 0, 0, 0});
  d.cmdOKClick();
  EXPECT_EQ(fakes.Messages->Texts(),
            (QStringList{"Es muß mindestens eine Vorlage in waagrechter und senkrechter Richtung geben.",
                         "Breite und Höhe müssen größer 0 sein."}));
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.result(), 0);
  fakes.Messages->Clear();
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

} // namespace
} // namespace newdoc_dlg_def_etikett_test_cases
