// The WordArt dialog as a new user meets it: typing, style and alignment
// buttons, the effect grid, OK and Cancel through EditWordart; the preview
// box, the grid's cells, and the dialog in both languages.
#include "common/FakeServices.h"
#include "core/LocalizerEnv.h"
#include "core/ui/KVSpinEdit.h"
#include "core/ui/SpeedButton.h"
#include "core/ui/ZRTTBComboBox.h"
#include "richtext/PixelWordart.h"
#include "richtext/ui/DlgWordart.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <functional>

namespace richtext_dlg_wordart_test_cases {

namespace {

// Each test runs the dialog as EditWordart shows it, modally, and drives it through Edit; Click
// aims at a grid cell through the grid's own CellRect, so the tests hold whatever the cell size
// is.
class DlgWordartTest : public ::testing::Test
{
protected:
  // Runs Script on the dialog EditWordart opens.
  bool Edit(TPixelWordart& W, std::function<void(TDlgWordart&)> Script)
  {
    // The zero-delay timer runs the script from the event loop only after EditWordart has opened
    // its modal dialog, which is then found as the active modal widget; called directly, the
    // script would find no dialog.
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<TDlgWordart*>(QApplication::activeModalWidget());
      // A failed ASSERT here leaves only the lambda, not the test.
      ASSERT_NE(d, nullptr);
      Script(*d);
    });
    // As the tests below expect, this gives true after OK and false after Cancel.
    return EditWordart(W);
  }

  static void Click(TDlgWordart& D, int Col, int Row)
  {
    QTest::mouseClick(D.dgEffekte, Qt::LeftButton, {}, D.dgEffekte->CellRect(Col, Row).center());
  }

  TLocalizerEnv Env;
};

} // namespace

// A fresh WordArt: the text is typed over the default, made bold and centred, and the grid's cell
// (2, 2) is chosen; each choice shows in the preview and reaches the WordArt at OK.
TEST_F(DlgWordartTest, TwoLinesBoldCentredWithAnEffect)
{
  TPixelWordart w;
  const bool ok = Edit(w, [](TDlgWordart& d) {
    // A new WordArt: the first effect is selected, the text marked.
    EXPECT_EQ(d.dgEffekte->Col(), 0);
    EXPECT_EQ(d.dgEffekte->Row(), 0);
    EXPECT_TRUE(d.cmdHLeft->Down());
    d.meText->selectAll();
    QTest::keyClicks(d.meText, "Sommer");
    QTest::keyClick(d.meText, Qt::Key_Return);
    QTest::keyClicks(d.meText, "Fest");
    QTest::mouseClick(d.BtnFett, Qt::LeftButton);
    QTest::mouseClick(d.cmdHCenter, Qt::LeftButton);
    // Third row, third cell.
    Click(d, 2, 2);
    EXPECT_EQ(d.Preview().Effect(), "TWAZylinderVonUnten");
    // Centred is alignment 2; the next test shows that right is 1.
    EXPECT_EQ(d.Preview().Alignment(), 2);
    EXPECT_EQ(d.Preview().Lines(), (QStringList{"Sommer", "Fest"}));
    EXPECT_TRUE(d.BtnOK->isEnabled());
    QTest::mouseClick(d.BtnOK, Qt::LeftButton);
  });
  ASSERT_TRUE(ok);
  EXPECT_EQ(w.Lines(), (QStringList{"Sommer", "Fest"}));
  EXPECT_EQ(w.Font().Style(), platform::fsBold);
  // The font and the line spacing are untouched, so these are the WordArt's defaults: Arial and a
  // spacing of 1.0.
  EXPECT_EQ(w.Font().Name(), "Arial");
  EXPECT_EQ(w.Alignment(), 2);
  EXPECT_EQ(w.Effect(), "TWAZylinderVonUnten");
  EXPECT_FLOAT_EQ(w.LineSpacing(), 1.0f);
  EXPECT_FALSE(w.Vertical());
}

// The dialog opens with the memo's text marked and the keys in the memo:
// typing replaces the text, whatever the WordArt said before.
TEST_F(DlgWordartTest, TypingAtOnceReplacesTheText)
{
  TPixelWordart w;
  w.SetLines({"Alt", "Zwei"});
  const bool ok = Edit(w, [](TDlgWordart& d) {
    // Focus is given only once the window is active, so the test waits before it asks which widget
    // has it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    EXPECT_EQ(QApplication::focusWidget(), d.meText);
    // The keys go to whatever widget has the focus, so this checks that typing goes into the memo
    // without a click.
    QTest::keyClicks(QApplication::focusWidget(), "Neu");
    EXPECT_EQ(d.Preview().Lines(), QStringList{"Neu"});
    QTest::mouseClick(d.BtnOK, Qt::LeftButton);
  });
  ASSERT_TRUE(ok);
  EXPECT_EQ(w.Lines(), QStringList{"Neu"});
}

TEST_F(DlgWordartTest, SpacingVerticalAndRightAlignmentComeBack)
{
  TPixelWordart w;
  w.SetLines({"Eins", "Zwei"});
  w.SetAlignment(1);
  // The spacing factor 1.5 appears as 150 in the spin edit, and 80 set there comes back as 0.8.
  w.SetLineSpacing(1.5f);
  // The lowercase name still selects the cell (4, 2); the Right key then moves to (5, 2), whose
  // effect is written at OK under its own spelling, "TWASinusUnten".
  w.SetEffect("twasinusoben");
  ASSERT_TRUE(Edit(w, [](TDlgWordart& d) {
    // Loaded from the WordArt; the effect found without regard to case.
    EXPECT_TRUE(d.cmdHRight->Down());
    EXPECT_EQ(d.seZeilenabstand->GetValue(), 150);
    EXPECT_EQ(d.dgEffekte->Col(), 4);
    EXPECT_EQ(d.dgEffekte->Row(), 2);
    // "Eins", the line break and "Zwei" give 4 + 1 + 4 = 9 selected characters.
    EXPECT_EQ(d.meText->textCursor().selectedText().size(), 9);
    d.seZeilenabstand->SetValue(80);
    QTest::mouseClick(d.chTextVertikal, Qt::LeftButton);
    EXPECT_TRUE(d.Preview().Vertical());
    // The grid needs the focus, or the Right key would go to the memo.
    d.dgEffekte->setFocus();
    QTest::keyClick(d.dgEffekte, Qt::Key_Right);
    QTest::mouseClick(d.BtnOK, Qt::LeftButton);
  }));
  EXPECT_FLOAT_EQ(w.LineSpacing(), 0.8f);
  EXPECT_TRUE(w.Vertical());
  EXPECT_EQ(w.Alignment(), 1);
  EXPECT_EQ(w.Effect(), "TWASinusUnten");
}

TEST_F(DlgWordartTest, UnknownEffectSelectsTheFirstCellAndOKGivesTheShear)
{
  TPixelWordart w;
  w.SetLines({"Text"});
  w.SetEffect("TWAGibtEsNicht");
  ASSERT_TRUE(Edit(w, [](TDlgWordart& d) {
    // An effect name that no cell has selects the first cell, and OK then writes that cell's
    // effect in place of the unknown name.
    EXPECT_EQ(d.dgEffekte->Col(), 0);
    EXPECT_EQ(d.dgEffekte->Row(), 0);
    QTest::mouseClick(d.BtnOK, Qt::LeftButton);
  }));
  EXPECT_EQ(w.Effect(), "TWAScherung");
}

TEST_F(DlgWordartTest, BlankTextKeepsOKOffAndCancelChangesNothing)
{
  TPixelWordart w;
  w.SetLines({"Bleibt"});
  w.SetEffect("TWADachOben");
  // The first handle of the roof effect is moved to its lowest value, so the last check can tell a
  // kept handle from a default one.
  THotTrackHandle h;
  {
    THotTrackData d;
    w.GetHotTrackData(d);
    h = d.Handles[0];
  }
  h.YValue = h.YMin;
  w.SetHandle(0, h);
  EXPECT_FALSE(Edit(w, [](TDlgWordart& d) {
    EXPECT_TRUE(d.BtnOK->isEnabled());
    d.meText->selectAll();
    QTest::keyClick(d.meText, Qt::Key_Delete);
    EXPECT_FALSE(d.BtnOK->isEnabled());
    // Empty lines alone keep OK disabled, just as an empty memo does.
    QTest::keyClick(d.meText, Qt::Key_Return);
    QTest::keyClick(d.meText, Qt::Key_Return);
    EXPECT_FALSE(d.BtnOK->isEnabled());
    // Blanks alone would give nothing to see or to click on.
    QTest::keyClicks(d.meText, " ");
    EXPECT_FALSE(d.BtnOK->isEnabled());
    QTest::keyClicks(d.meText, "x");
    EXPECT_TRUE(d.BtnOK->isEnabled());
    // Another effect is chosen before Cancel, so the unchanged effect afterwards shows that Cancel
    // discards it.
    Click(d, 7, 3);
    QTest::mouseClick(d.BtnAbbrechen, Qt::LeftButton);
  }));
  EXPECT_EQ(w.Lines(), QStringList{"Bleibt"});
  EXPECT_EQ(w.Effect(), "TWADachOben");
  // The same effect on OK keeps the dragged handle.
  ASSERT_TRUE(Edit(w, [](TDlgWordart& d) { QTest::mouseClick(d.BtnOK, Qt::LeftButton); }));
  THotTrackData after;
  w.GetHotTrackData(after);
  EXPECT_EQ(after.Handles[0], h);
}

// A text beyond what a WordArt holds (more lines, more letters) is refused
// at OK with the reason, and the dialog stays open for it to be shortened;
// the preview converts none of it meanwhile. At the bounds it is taken.
TEST_F(DlgWordartTest, TextBeyondTheBoundsIsRefusedAtOKAndTheDialogStays)
{
  // The refusals are read back from Fakes.Messages.
  FakeServices Fakes;
  const QLocale Before;
  // The German locale gives the count its group separator, "2.001"; the old default is restored at
  // the end.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  TPixelWordart w;
  w.SetLines({"Kurz"});
  // One more line than allowed, one letter each, and one line with one letter too many; by the
  // message below the bounds are 100 lines and 2000 letters.
  const QString Lines101 = QStringList(MaxWordartLines + 1, QStringLiteral("a")).join(QLatin1Char('\n'));
  const QString Letters2001(MaxWordartLetters + 1, QLatin1Char('x'));
  ASSERT_TRUE(Edit(w, [&](TDlgWordart& d) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    for (const QString& Text : {Lines101, Letters2001}) {
      Fakes.Messages->Clear();
      // Pasted into the memo.
      d.meText->selectAll();
      d.meText->insertPlainText(Text);
      EXPECT_TRUE(d.Preview().Lines().isEmpty());
      QTest::mouseClick(d.BtnOK, Qt::LeftButton);
      EXPECT_TRUE(d.isVisible());
      ASSERT_EQ(Fakes.Messages->Texts().size(), 1);
      // The message is compared with WordartRefusal for the same lines, so the dialog must build
      // its text with that function.
      EXPECT_EQ(Fakes.Messages->Texts()[0], WordartRefusal(Text.split(QLatin1Char('\n'))));
    }
    // The loop ends with the long line, so the message left is that one: 1 line, 2001 letters.
    EXPECT_EQ(Fakes.Messages->Texts()[0],
              QStringLiteral("Der Texteffekt ist zu lang (Zeilen: 1, Zeichen: 2.001), und ein Texteffekt kann "
                             "höchstens 100 Zeilen mit zusammen 2.000 Zeichen haben. Kürzen Sie den Text, oder "
                             "verteilen Sie ihn auf mehrere Texteffekte."));
    // One letter less: the preview shows it, and Return (OK) takes it.
    QTextCursor C = d.meText->textCursor();
    C.movePosition(QTextCursor::End);
    d.meText->setTextCursor(C);
    // One letter less leaves exactly MaxWordartLetters, which is within the bound and is shown.
    QTest::keyClick(d.meText, Qt::Key_Backspace);
    EXPECT_EQ(d.Preview().Lines(), QStringList{QString(MaxWordartLetters, QLatin1Char('x'))});
    Fakes.Messages->Clear();
    d.BtnOK->setFocus();
    // Return on the focused OK button accepts; no message may come.
    QTest::keyClick(d.BtnOK, Qt::Key_Return);
    EXPECT_TRUE(Fakes.Messages->Texts().isEmpty());
  }));
  EXPECT_EQ(w.Lines(), QStringList{QString(MaxWordartLetters, QLatin1Char('x'))});
  QLocale::setDefault(Before);
}

TEST_F(DlgWordartTest, ControlsPreviewBoxAndGrid)
{
  // Built directly rather than through EditWordart, the dialog shows its defaults: the text
  // "Text", Arial and a yellow preview fill.
  TDlgWordart d;
  d.show();
  QApplication::setActiveWindow(&d);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  for (const char* name : {"GroupBox1", "cbFont", "BtnFett", "BtnKursiv", "BtnUnderline", "cmdHLeft",
                           "cmdHCenter", "cmdHRight", "seZeilenabstand", "chTextVertikal", "meText", "Panel1",
                           "pbWordart", "dgEffekte", "Image1", "BtnOK", "BtnAbbrechen", "BtnTextbaustein"})
    EXPECT_NE(d.findChild<QWidget*>(name), nullptr) << name;
  EXPECT_EQ(d.windowTitle(), "Texteffekt anpassen");
  EXPECT_FALSE(d.BtnUnderline->isVisible());
  EXPECT_FALSE(d.BtnTextbaustein->isVisible());
  EXPECT_FALSE(d.Image1->isVisible());
  EXPECT_EQ(d.meText->toPlainText(), "Text");
  EXPECT_EQ(d.cbFont->GetFontName(), "Arial");
  EXPECT_EQ(d.PreviewFill().Color(), TColor(0x00FFFF));

  // The preview is three quarters of the paint box, centred.
  const int pw = d.pbWordart->width(), ph = d.pbWordart->height();
  EXPECT_EQ(d.Preview().CenterX(), pw / 2);
  EXPECT_EQ(d.Preview().CenterY(), ph / 2);
  // This rounds three quarters half up, so a width of 202 gives (606 + 2) / 4 = 152 for 151.5.
  EXPECT_EQ(d.Preview().Width(), (pw * 3 + 2) / 4);
  EXPECT_EQ(d.Preview().Height(), (ph * 3 + 2) / 4);

  // Every cell shows its own tile; the current one on the light background.
  const QImage grid = d.dgEffekte->grab().toImage();
  const QImage tiles(":/wordart/effekte.png");
  ASSERT_FALSE(tiles.isNull());
  // There are 32 cells, 8 across and 4 down; the tile of cell (c, r) is the 26 by 26 square at
  // (26c, 26r) of effekte.png, drawn 3 pixels inside the cell, so i = 11 is cell (3, 1) with its
  // tile at (78, 26).
  for (int i = 0; i < 32; ++i) {
    const int c = i % 8, r = i / 8;
    const QRect cell = d.dgEffekte->CellRect(c, r);
    int same = 0, opaque = 0;
    for (int y = 0; y < 26; ++y)
      for (int x = 0; x < 26; ++x) {
        const QRgb t = tiles.pixel(26 * c + x, 26 * r + y);
        // Only the nearly opaque tile pixels are compared; there must be more than 20 of them, and
        // over nine tenths must match.
        if (qAlpha(t) < 250)
          continue;
        ++opaque;
        // The grab is opaque, so the tile pixel's alpha is forced to full before comparing.
        same += grid.pixel(cell.left() + 3 + x, cell.top() + 3 + y) == (t | 0xFF000000);
      }
    EXPECT_GT(opaque, 20) << i;
    EXPECT_GT(same, opaque * 9 / 10) << i;
  }
  const QRect first = d.dgEffekte->CellRect(0, 0);
  // Two pixels in from the bottom left corner: the current cell (0, 0) shows the light background,
  // and the cell (3, 1) shows white.
  EXPECT_EQ(QColor(grid.pixel(first.left() + 2, first.bottom() - 2)), QColor(0xE3, 0xE9, 0xEE));
  const QRect other = d.dgEffekte->CellRect(3, 1);
  EXPECT_EQ(QColor(grid.pixel(other.left() + 2, other.bottom() - 2)), QColor(Qt::white));
  d.grab().save(QUIRA_TEST_OUT "/dlgwordart_de.png");
}

TEST_F(DlgWordartTest, English)
{
  QFile english(":/lang/101.ini");
  ASSERT_TRUE(english.open(QIODevice::ReadOnly));
  {
    // The English resource is written as language file 1, so SetLanguage(1) can load it; the
    // language is set back to 0 at the end for the tests that follow.
    QFile out(Env.LanguageFile(1));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(english.readAll());
  }
  Localizer().SetLanguage(1);
  TDlgWordart d;
  d.show();
  EXPECT_EQ(d.windowTitle(), "Customise text effect");
  EXPECT_EQ(d.GroupBox1->title(), "Text properties");
  EXPECT_EQ(d.Label1->text(), "Line spacing in %:");
  EXPECT_EQ(d.chTextVertikal->text(), "Vertical text:");
  EXPECT_EQ(d.BtnAbbrechen->text(), "Cancel");
  EXPECT_EQ(d.BtnFett->toolTip(), "Bold");
  EXPECT_EQ(d.cmdHCenter->toolTip(), "Centred");
  EXPECT_EQ(d.BtnTextbaustein->text(), "Text snippets");
  EXPECT_EQ(d.meText->toPlainText(), "Text");
  d.grab().save(QUIRA_TEST_OUT "/dlgwordart_en.png");
  Localizer().SetLanguage(0);
}
} // namespace richtext_dlg_wordart_test_cases
