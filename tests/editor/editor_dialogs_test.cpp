// The small editor dialogs and their launchers.
#include "EditorEnv.h"

#include "core/Localizer.h"
#include "core/NumberEntry.h"
#include "core/TextLayout.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/DlgInputQuery.h"
#include "core/ui/SpeedButton.h"
#include "core/ui/ZRTValidateEdit.h"
#include "core/ui/kEnterAsTab.h"
#include "editor/ui/DlgAusrichtung.h"
#include "editor/ui/DlgPosition.h"
#include "editor/ui/DlgSelPrinter.h"
#include "editor/ui/DlgStift.h"
#include "editor/ui/DlgTextNeu.h"
#include "editor/ui/ElementAusrichtenDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>

namespace editor_editor_dialogs_test_cases {

namespace {

// Runs Script on the modal dialog of type D once it is up.
template <typename D>
void WhenShown(std::function<void(D&)> Script)
{
  // The script is queued with a zero timer, so it runs once the event loop turns, which happens
  // inside the modal loop of the launcher called right after; WhenShown must therefore come before
  // that launcher, and Script is captured by value because WhenShown has returned by the time the
  // timer fires.
  QTimer::singleShot(0, [Script] {
    // The active modal widget is the dialog the launcher opened; a missing dialog or one of
    // another type fails the assertion, and Script does not run.
    auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    Script(*d);
  });
}

// Every '.' becomes the locale's decimal separator, so "0.33" also matches an edit that shows
// "0,33" under a German locale.
QString Dec(const char* Text) { return QString::fromLatin1(Text).replace('.', LocaleDecimalSeparator()); }

class EditorDialogsTest : public ::testing::Test
{
protected:
  TEditorEnv Env;
};

TEST_F(EditorDialogsTest, PenWidthIsRoundedToTwoDecimals)
{
  // 0.333 is shown as 0.33 and comes back as 0.33 on OK, so the width is rounded to two decimals
  // on its way into the dialog.
  float w = 0.333f;
  QString shown;
  WhenShown<TDlgStift>([&](TDlgStift& d) {
    shown = d.feDicke->text();
    d.cmdOK->click();
  });
  ASSERT_TRUE(ExecutePenWidthDlg(w));
  EXPECT_EQ(shown, Dec("0.33"));
  EXPECT_FLOAT_EQ(w, 0.33f);

  // A preset button fills the edit; Cancel leaves the width.
  WhenShown<TDlgStift>([&](TDlgStift& d) {
    // The sixth preset button puts 0.7 into the edit; Cancel then makes the launcher return false,
    // and w keeps 0.33.
    d.Buttons[5]->click();
    shown = d.feDicke->text();
    d.cmdAbbrechen->click();
  });
  EXPECT_FALSE(ExecutePenWidthDlg(w));
  EXPECT_EQ(shown, Dec("0.7"));
  EXPECT_FLOAT_EQ(w, 0.33f);
}

TEST_F(EditorDialogsTest, TextAlignmentShowsTheButtonsOfItsValues)
{
  struct Case
  {
    uint8_t H, V;
    uint8_t WantH, WantV;
    int Flags;
  };
  // Out-of-range values (7 horizontally, 9 vertically) come back as 0 and 0 and preview as left
  // and top. Valid values are kept, and each gives one horizontal and one vertical flag: for
  // example 3 and 1 give justify and vertical centre, and 1 and 2 give centre and bottom.
  const Case cases[] = {
    {7, 9, 0, 0, wtLeft | wtTop},
    {1, 2, 1, 2, wtCenter | wtBottom},
    {3, 1, 3, 1, wtJustify | wtVCenter},
    {2, 0, 2, 0, wtRight | wtTop},
  };
  for (const Case& c : cases) {
    uint8_t h = c.H, v = c.V;
    int flags = -1;
    WhenShown<TDlgAusrichtung>([&](TDlgAusrichtung& d) {
      flags = d.PreviewFlags();
      d.cmdOK->click();
    });
    ASSERT_TRUE(ExecuteTextAlignDlg(h, v));
    EXPECT_EQ(h, c.WantH) << int(c.H);
    EXPECT_EQ(v, c.WantV) << int(c.V);
    EXPECT_EQ(flags, c.Flags) << int(c.H);
  }
  // A click changes the preview; Cancel leaves the values.
  uint8_t h = 1, v = 1;
  int flags = -1;
  WhenShown<TDlgAusrichtung>([&](TDlgAusrichtung& d) {
    // Right and bottom show in the preview flags at once, yet Cancel makes the launcher return
    // false and leaves h and v at 1.
    d.cmdHRight->click();
    d.cmdVBottom->click();
    flags = d.PreviewFlags();
    d.cmdAbbrechen->click();
  });
  EXPECT_FALSE(ExecuteTextAlignDlg(h, v));
  EXPECT_EQ(flags, wtRight | wtBottom);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(v, 1);
}

TEST_F(EditorDialogsTest, AlignmentOffersDistributionForThreeFiguresWhenSwitchedOn)
{
  struct Case
  {
    int Count;
    bool Setting;
    int Tabs;
    bool ReferencesFree;
  };
  // One figure gives a single tab with every reference choice disabled and the template choice
  // checked. Two figures give a single tab with the choices enabled. Three figures add the
  // distribution tab as a second tab only when the setting is on.
  const Case cases[] = {{1, true, 1, false}, {2, true, 1, true}, {3, true, 2, true}, {3, false, 1, true}};
  for (const Case& c : cases) {
    TElementAusrichtenDlg d;
    d.Prepare(c.Count, c.Setting);
    EXPECT_EQ(d.tab->count(), c.Tabs) << c.Count;
    EXPECT_EQ(d.rbRelAuswahl->isEnabled(), c.ReferencesFree) << c.Count;
    EXPECT_EQ(d.rbRelLastElement->isEnabled(), c.ReferencesFree) << c.Count;
    EXPECT_EQ(d.rbRelVorlage->isEnabled(), c.ReferencesFree) << c.Count;
    if (!c.ReferencesFree) {
      EXPECT_TRUE(d.rbRelVorlage->isChecked());
    }
  }
  // The setting is read by the launcher.
  GetRegIniFile().WriteInteger("Ausrichten", "Verteilen", 1);
  int tabs = 0;
  // The launcher reads the "Ausrichten"/"Verteilen" entry written just above, so with three
  // figures both tabs show; Cancel returns false.
  WhenShown<TElementAusrichtenDlg>([&](TElementAusrichtenDlg& d) {
    tabs = d.tab->count();
    d.cmdAbbrechen->click();
  });
  TAlignFlags f = 0;
  EXPECT_FALSE(ExecuteAlignElementsDlg(f, 3));
  EXPECT_EQ(tabs, 2);
}

TEST_F(EditorDialogsTest, AlignmentFlagWord)
{
  using Press = std::function<void(TElementAusrichtenDlg&)>;
  struct Case
  {
    const char* Name;
    Press Setup;
    TAlignFlags Want;
  };
  // With no other reference chosen the selection is the reference, so even "nothing" yields
  // afRelSelection. Within a group a later button replaces an earlier one, a second click on the
  // same button releases it, and clicking an alignment button drops a horizontal distribution that
  // was already down, while a vertical one set afterwards stays.
  const Case cases[] = {
    {"nothing", [](TElementAusrichtenDlg&) {}, afRelSelection},
    {"left", [](TElementAusrichtenDlg& d) { d.BtnAusrichtenLinks->click(); }, afLeft | afRelSelection},
    {"alignment beats distribution",
     [](TElementAusrichtenDlg& d) {
       d.BtnVerteilenLinks->SetDown(true);
       d.BtnAusrichtenRechts->click();
       d.BtnVerteilenVAbstand->SetDown(true);
     },
     afRight | afDistGapV | afRelSelection},
    {"one per group",
     [](TElementAusrichtenDlg& d) {
       d.BtnAusrichtenOben->click();
       d.BtnAusrichtenUnten->click();
     },
     afBottom | afRelSelection},
    {"pressed twice is up",
     [](TElementAusrichtenDlg& d) { d.BtnAusrichtenMitte->click(), d.BtnAusrichtenMitte->click(); },
     afRelSelection},
    {"template",
     [](TElementAusrichtenDlg& d) {
       d.BtnAusrichtenVMitte->click();
       d.rbRelVorlage->setChecked(true);
     },
     afCenterV | afRelLabel},
    {"last element",
     [](TElementAusrichtenDlg& d) {
       d.BtnVerteilenMitte->SetDown(true);
       d.rbRelLastElement->setChecked(true);
       d.cbVerteilenGesamt->setChecked(true);
     },
     afDistCenterH | afRelLastElement | afSpreadOverLabel},
  };
  for (const Case& c : cases) {
    TElementAusrichtenDlg d;
    c.Setup(d);
    EXPECT_EQ(d.GetFlags(), c.Want) << c.Name;
  }
  // No button down: OK is Cancel.
  WhenShown<TElementAusrichtenDlg>([](TElementAusrichtenDlg& d) { d.cmdOK->click(); });
  // With no button down, OK counts as Cancel: the launcher returns false and leaves the 99 in f
  // untouched.
  TAlignFlags f = 99;
  EXPECT_FALSE(ExecuteAlignElementsDlg(f, 2));
  EXPECT_EQ(f, 99u);
  WhenShown<TElementAusrichtenDlg>([](TElementAusrichtenDlg& d) {
    d.BtnAusrichtenUnten->click();
    d.cmdOK->click();
  });
  // A single figure forces the template reference, so bottom alignment comes back as afBottom |
  // afRelLabel.
  EXPECT_TRUE(ExecuteAlignElementsDlg(f, 1));
  EXPECT_EQ(f, afBottom | afRelLabel);
}

TEST_F(EditorDialogsTest, PositionPartsFollowTheirBits)
{
  TDlgPosition d;
  // A new dialog has only part 1 on: the horizontal edit is enabled, and the size and angle edits
  // are not.
  EXPECT_EQ(d.EnabledParts(), 1);
  EXPECT_TRUE(d.edHori->isEnabled());
  EXPECT_FALSE(d.edWidth->isEnabled());
  EXPECT_FALSE(d.edWinkel->isEnabled());
  struct Case
  {
    uint8_t Flags;
    bool Centre, Size, Angle;
  };
  // By the table, 1 goes with the position group, 2 or 4 with the size group and 8 with the angle
  // group: 9 = 8 + 1 enables position and angle, and 15 enables all three.
  for (const Case& c :
       {Case{0, false, false, false}, Case{2, false, true, false}, Case{4, false, true, false},
        Case{9, true, false, true}, Case{15, true, true, true}}) {
    d.SetEnabledParts(c.Flags);
    EXPECT_EQ(d.gbPosition->isEnabled(), c.Centre) << int(c.Flags);
    EXPECT_EQ(d.lVert->isEnabled(), c.Centre) << int(c.Flags);
    EXPECT_EQ(d.gbSize->isEnabled(), c.Size) << int(c.Flags);
    EXPECT_EQ(d.edHeight->isEnabled(), c.Size) << int(c.Flags);
    EXPECT_EQ(d.gbWinkel->isEnabled(), c.Angle) << int(c.Flags);
    EXPECT_EQ(d.lWinkel->isEnabled(), c.Angle) << int(c.Flags);
  }
}

TEST_F(EditorDialogsTest, PositionKeepsTheAspectRatioWithBitTwo)
{
  SetFigureDialogs(std::make_unique<TEditorFigureDialogs>());
  TPositionDlgValues v;
  // Adding 4 to 1 keeps the aspect ratio: 50 by 25 gives a ratio of 2, so width 30 sets height 30
  // / 2 = 15, and the centre stays at 20.
  v.EnabledParts = 4 | 1;
  v.CenterX = 20;
  v.CenterY = 30;
  v.Width = 50;
  v.Height = 25;
  double ratio = 0;
  WhenShown<TDlgPosition>([&](TDlgPosition& d) {
    ratio = d.Ratio();
    d.edWidth->setText("30");
    // A focus-out is sent by hand, as leaving the edit would send one, before OK is clicked.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(d.edWidth, &out);
    d.cmdOK->click();
  });
  ASSERT_TRUE(FigureDialogs().ExecutePositionDlg(v));
  EXPECT_DOUBLE_EQ(ratio, 2);
  EXPECT_DOUBLE_EQ(v.Width, 30);
  EXPECT_DOUBLE_EQ(v.Height, 15);
  EXPECT_DOUBLE_EQ(v.CenterX, 20);

  // Height first: width follows; at height 0 the ratio is huge.
  TDlgPosition d;
  d.SetEnabledParts(4);
  d.edWidth->SetValue(10);
  // A height of 0 causes no division by zero; the ratio becomes 99999999999 instead.
  d.edHeight->SetValue(0);
  d.TakeRatio();
  EXPECT_DOUBLE_EQ(d.Ratio(), 99999999999.0);
  d.edWidth->SetValue(40);
  d.edHeight->SetValue(20);
  // The new ratio is 40 / 20 = 2, so height 7.5 then gives width 7.5 × 2 = 15.
  d.TakeRatio();
  d.edHeight->setText(Dec("7.5"));
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(d.edHeight, &out);
  EXPECT_DOUBLE_EQ(d.edWidth->GetValue(), 15);
  // Without bit 2 the sides are free.
  d.SetEnabledParts(2);
  d.edHeight->setText("3");
  QApplication::sendEvent(d.edHeight, &out);
  EXPECT_DOUBLE_EQ(d.edWidth->GetValue(), 15);
  SetFigureDialogs(nullptr);
}

// A text that is no number in a field of the size and position dialog
// ("Eee," in the angle) keeps the dialog open on OK and says so, naming the
// field as its label does; put right, OK takes the values.
TEST_F(EditorDialogsTest, PositionSaysWhatIsNoNumber)
{
  // Language 0 together with the localized validation texts makes the message match the German
  // text expected below.
  Localizer().SetLanguage(0);
  LocalizeValidationMessages();
  SetFigureDialogs(std::make_unique<TEditorFigureDialogs>());
  TPositionDlgValues v;
  v.EnabledParts = 1 | 2 | 8;
  v.Width = 50;
  v.Height = 25;
  QStringList shown;
  bool stayed = false, focusBack = false;
  // After the bad OK the script takes the fake message log and checks that the dialog is still up,
  // with focus back on the angle edit. It then enters 12.5 and clicks OK again. The reject runs
  // only if that second OK did not close the dialog, so the test cannot hang in the modal loop.
  WhenShown<TDlgPosition>([&](TDlgPosition& d) {
    d.edWinkel->setText(QStringLiteral("Eee,"));
    d.cmdOK->click();
    shown = Env.Fakes.Messages->Texts();
    stayed = d.isVisible();
    focusBack = d.focusWidget() == d.edWinkel;
    d.edWinkel->setText(Dec("12.5"));
    d.cmdOK->click();
    if (d.isVisible())
      d.reject();
  });
  EXPECT_TRUE(FigureDialogs().ExecutePositionDlg(v));
  EXPECT_EQ(shown, QStringList{CommandErrorText(QStringLiteral("Falscher Eintrag Eee, im Feld Winkel"))});
  EXPECT_TRUE(stayed);
  EXPECT_TRUE(focusBack);
  EXPECT_DOUBLE_EQ(v.Angle, 12.5);
  SetFigureDialogs(nullptr);
}

TEST_F(EditorDialogsTest, PositionEnterMovesOn)
{
  TDlgPosition d;
  // Enter in this dialog moves the focus on, as Tab does.
  EXPECT_TRUE(d.kEnterAsTab1->EnterAsTab());
}

TEST_F(EditorDialogsTest, TextInputAndQuestion)
{
  QString text = "alt";
  QString shown;
  WhenShown<TDlgTextNeu>([&](TDlgTextNeu& d) {
    shown = d.Memo1->toPlainText();
    // 1100 characters are entered, and the accepted text is cut to TDlgTextNeu::MaxLength; no
    // override cursor is left after the dialog closes.
    d.Memo1->setPlainText(QString(1100, 'a'));
    d.cmdOK->click();
  });
  ASSERT_TRUE(ExecuteTextInputDlg(text));
  EXPECT_EQ(shown, "alt");
  EXPECT_EQ(text.size(), TDlgTextNeu::MaxLength);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // Cancel returns false and keeps the text from the accepted run.
  WhenShown<TDlgTextNeu>([&](TDlgTextNeu& d) { d.cmdAbbrechen->click(); });
  EXPECT_FALSE(ExecuteTextInputDlg(text));
  EXPECT_EQ(text.size(), TDlgTextNeu::MaxLength);

  QString value = "Wert";
  // The title, prompt and start value reach the query dialog; clearing the edit and clicking OK
  // still returns true.
  WhenShown<TDlgInputQuery>([&](TDlgInputQuery& d) {
    EXPECT_EQ(d.windowTitle(), "Titel");
    EXPECT_EQ(d.lPrompt->text(), "Frage?");
    EXPECT_EQ(d.edText->text(), "Wert");
    d.edText->clear();
    d.cmdOK->click();
  });
  ASSERT_TRUE(ExecuteInputQueryDlg("Titel", "Frage?", value));
  EXPECT_EQ(value, ""); // an empty answer counts
}

TEST_F(EditorDialogsTest, PrinterChoiceTakesEffectOnOkOnly)
{
  // The fake printer list starts on the second of three printers with A5 paper; each block checks
  // when the dialog hands the choice on.
  FakePrinterList printer;
  printer->Printers = {"Erster", "Zweiter", "Dritter"};
  printer->Index = 1;
  printer->CurrentPaper = {"A5", 1480, 2100, 11};
  printer->PaperList = {printer->CurrentPaper, {"A4", 2100, 2970, platform::DMPAPER_A4}};
  {
    TDlgSelPrinter d;
    EXPECT_EQ(d.lbDrucker->count(), 3);
    EXPECT_EQ(d.lbDrucker->currentRow(), 1);
    // Changing the row alone does not switch the printer, and after reject SetPrinterIndex has
    // never been called.
    d.lbDrucker->setCurrentRow(2);
    EXPECT_EQ(printer->Index, 1);
    d.reject();
    EXPECT_EQ(printer->Index, 1);
    EXPECT_TRUE(printer->LogOf("SetPrinterIndex").isEmpty());
  }
  {
    TDlgSelPrinter d;
    d.lbDrucker->setCurrentRow(0);
    // accept applies the chosen row: printer 0, with the paper still A5.
    d.accept();
    EXPECT_EQ(printer->Index, 0);
    EXPECT_EQ(printer->Paper().Name, "A5");
  }
  {
    // The settings of the chosen printer, then Cancel: the first one again,
    // with its paper.
    printer->PropertiesOk = true;
    TDlgSelPrinter d;
    d.lbDrucker->setCurrentRow(2);
    // The settings button switches to the chosen printer at once (index 2). Its paper then becomes
    // A4, and reject goes back to printer 0 and the A5 paper.
    d.cmdEinstellungClick();
    EXPECT_EQ(printer->Index, 2);
    printer->CurrentPaper = {"A4", 2100, 2970, platform::DMPAPER_A4};
    d.reject();
    EXPECT_EQ(printer->Index, 0);
    EXPECT_EQ(printer->Paper().Name, "A5");
  }
}

} // namespace
} // namespace editor_editor_dialogs_test_cases
