// The arc-text dialog and the symbol chooser as a user meets them: opened
// by the figures through the editor's dialogs, driven through their
// controls, closed with OK or Cancel.
#include "EditorEnv.h"

#include "core/ui/CharMapDlg.h"
#include "core/ui/SpeedButton.h"
#include "core/ui/ZRTTBComboBox.h"
#include "document/CharSymbol.h"
#include "document/EinzelEtikett.h"
#include "document/FigureDialogs.h"
#include "document/RotateRTFText.h"
#include "editor/ui/DlgPosition.h"
#include "editor/ui/DlgRTFRotText.h"
#include "editor/ui/DlgRTFText.h"
#include "editor/ui/MMWindow.h"
#include "platform/RichEdit.h"
#include "richtext/RTFBasicDrawer.h"
#include "richtext/RichTextBound.h"
#include "richtext/ui/CharSymbolDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QTimer>

#include <functional>

namespace editor_rot_text_and_symbol_dlg_test_cases {

using platform::RichEdit;

namespace {

// The font size is given as \fs26 in half-points, so the text stands in 13 point Arial, a size the
// dialog's size list does not hold.
const QByteArray ArcRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0\\fs26 Rundherum}";

// Runs Answer on the next modal dialog of type D.
template <class D>
void AnswerNext(std::function<void(D&)> Answer)
{
  // A zero-delay timer runs only once control is back in an event loop, which is the modal
  // dialog's own loop, so call this before the call that opens the dialog.
  QTimer::singleShot(0, [Answer] {
    // qobject_cast gives null when the active modal widget is missing or of another type, and the
    // assertion then fails inside the timer callback.
    auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    Answer(*d);
  });
}

// Makes the output folder first, because saving the image does not create missing folders;
// QUIRA_TEST_OUT is a string literal joined to "/" at compile time.
void SavePng(QWidget& W, const QString& Name)
{
  QDir().mkpath(QStringLiteral(QUIRA_TEST_OUT));
  W.grab().save(QStringLiteral(QUIRA_TEST_OUT "/") + Name);
}

// Every test here gets the editor's figure dialogs, so figures open the real dialogs; TearDown
// removes them and resets the default locale, which one test sets to German.
struct RotTextDlg : ::testing::Test
{
  TEditorEnv Env;
  void SetUp() override { SetFigureDialogs(std::make_unique<TEditorFigureDialogs>()); }
  void TearDown() override
  {
    SetFigureDialogs(nullptr);
    QLocale::setDefault(QLocale::c());
  }
};

// The six buttons are indexed as Inverted * 3 + Alignment, with the upper row 0 to 2 and the lower
// row 3 to 5; for example, Inverted 1 with Alignment 2 gives 5.
TEST_F(RotTextDlg, PlacementButtonsWorkRelativeToTheSelection)
{
  TDlgRTFRotText d;
  for (int i = 0; i < 6; ++i)
    EXPECT_FALSE(d.aus[i]->Down()) << i;
  // Nothing down counts as the centred upper button.
  EXPECT_EQ(d.GetSelectedButton(), 1);
  EXPECT_FALSE(d.GetInverted());
  // From the implied centred upper button 1, inverting keeps the column: 1 + 3 = 4.
  d.SetInverted(1);
  EXPECT_TRUE(d.aus[4]->Down());
  d.SetAlignment(0);
  EXPECT_TRUE(d.aus[3]->Down());
  d.SetAlignment(2);
  EXPECT_TRUE(d.aus[5]->Down());
  EXPECT_FALSE(d.aus[3]->Down());
  EXPECT_TRUE(d.GetInverted());
  EXPECT_EQ(d.GetAlignment(), 2);
  // An alignment outside 0 to 2 changes nothing, so button 5 stays down.
  d.SetAlignment(7); // nothing
  d.SetInverted(1);  // already below
  EXPECT_EQ(d.GetSelectedButton(), 5);
  // Back to the upper row in the same column: 5 - 3 = 2.
  d.SetInverted(0);
  EXPECT_TRUE(d.aus[2]->Down());
  EXPECT_FALSE(d.GetInverted());
  // A click on a button of the group takes over.
  QTest::mouseClick(d.aus[3], Qt::LeftButton);
  EXPECT_EQ(d.GetSelectedButton(), 3);
  EXPECT_EQ(d.GetAlignment(), 0);
  EXPECT_TRUE(d.GetInverted());
  // A button index beyond the six is ignored, and 3 stays selected.
  d.SelectButton(9);
  EXPECT_EQ(d.GetSelectedButton(), 3);
}

// The spin box counts kerning in tenths (1.5 gives 15), while the label shows the value with two
// decimals and the locale's separator.
TEST_F(RotTextDlg, KerningInTenthsWithTheUsersSeparator)
{
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  TDlgRTFRotText d;
  d.show();
  EXPECT_EQ(d.panKerning->text(), QStringLiteral("1,0"));
  d.SetKerning(1.5f);
  EXPECT_EQ(d.udKerning->value(), 15);
  EXPECT_EQ(d.panKerning->text(), QStringLiteral("1,50"));
  // A click on the upper arrow.
  QStyleOptionSpinBox opt;
  opt.initFrom(d.udKerning);
  opt.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
  opt.buttonSymbols = QAbstractSpinBox::UpDownArrows;
  opt.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
  const QRect up =
    d.udKerning->style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxUp, d.udKerning);
  ASSERT_TRUE(up.isValid());
  QTest::mouseClick(d.udKerning, Qt::LeftButton, {}, up.center());
  // One step up adds a tenth: 15 + 1 = 16, which is a kerning of 1.6.
  EXPECT_EQ(d.udKerning->value(), 16);
  EXPECT_FLOAT_EQ(d.Kerning, 1.6f);
  EXPECT_EQ(d.panKerning->text(), QStringLiteral("1,60"));
  // The limits are 0.1 and 10.
  d.SetKerning(20);
  EXPECT_EQ(d.udKerning->value(), 100);
}

TEST_F(RotTextDlg, AnUnlistedSizeIsAddedUnselected)
{
  TDlgRTFRotText d;
  EXPECT_EQ(d.cbSize->findText("13"), -1);
  EXPECT_EQ(d.cbSize->itemText(0), QStringLiteral("2"));
  EXPECT_EQ(d.cbSize->itemText(d.cbSize->count() - 1), QStringLiteral("96"));
  // The list holds 34 sizes, from 2 to 96.
  EXPECT_EQ(d.cbSize->count(), 11 + 12 + 7 + 4);
  d.SetRTFText(ArcRtf);
  d.show();
  // The text's 13 point size is appended at the end of the list, and no entry is selected.
  EXPECT_EQ(d.cbSize->itemText(d.cbSize->count() - 1), QStringLiteral("13"));
  EXPECT_EQ(d.cbSize->currentIndex(), -1);
  EXPECT_EQ(d.cbFont->GetFontName(), QStringLiteral("Arial"));
  // A size typed into the box formats the text from the caret on.
  d.cbSize->lineEdit()->selectAll();
  // selectAll makes the typed digits replace the box's text; Return then applies 24 to the
  // character format at the caret.
  QTest::keyClicks(d.cbSize, QStringLiteral("24"));
  QTest::keyClick(d.cbSize, Qt::Key_Return);
  EXPECT_EQ(RichEdit::FormatSize(d.rtf->currentCharFormat()), 24);
}

// Handles pending deferred deletions first and then all other posted events, so window and layout
// changes take effect without running an event loop.
void Settle()
{
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::sendPostedEvents();
}

// A main window with one document window, the editor's figure dialogs in
// place.
struct FigureWindow : RotTextDlg
{
  // The zoom is set only after the document window is shown and its events are handled, so it
  // applies to the laid-out viewport.
  void SetUp() override
  {
    RotTextDlg::SetUp();
    M = Env.MakeMaster();
    M->resize(1200, 900);
    M->show();
    C = M->NewChild();
    ShowDocumentWindowNormal(C);
    Settle();
    C->SetZoom(1);
    Settle();
    // The main window installs its own figure dialogs; these are the same.
    SetFigureDialogs(std::make_unique<TEditorFigureDialogs>());
  }
  // Each child's modified flag is cleared before it is closed so no unsaved changes are found;
  // events are settled before the main window is released.
  void TearDown() override
  {
    for (TChild* c : M->Children()) {
      c->SetModified(false);
      c->mnuSchliessenClick();
    }
    Settle();
    M.reset();
    RotTextDlg::TearDown();
  }
  // Mouse events for drawing go to the viewport of the document window's view, not to the view
  // itself.
  QWidget* Surface() const { return C->MMWin->viewport(); }
  TEinzelEtikett& D() const { return *C->ActiveDesign(); }
  // The move event is built by hand with the left button in its held buttons, so the surface sees
  // a drag between the press and the release.
  void Drag(QPoint From, QPoint To)
  {
    QTest::mousePress(Surface(), Qt::LeftButton, {}, From);
    QMouseEvent e(QEvent::MouseMove, To, Surface()->mapToGlobal(To), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(Surface(), &e);
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, To);
  }

  // M owns the main window; C only points at a document window that the main window holds.
  std::unique_ptr<TMaster> M;
  TChild* C = nullptr;
};

// The answer lambda runs inside EditText's modal loop, and EditText returns false on Cancel and
// true on OK.
TEST_F(FigureWindow, OkWritesEverythingBackCancelNothing)
{
  TRotateRTFText fig(C->Context());
  fig.SetRTFText(ArcRtf);
  fig.Kerning = 1.5;
  fig.Inverted = 0;
  fig.HAlign = 1;
  const QByteArray before = fig.RTFText();

  // Cancel after changing every control.
  AnswerNext<TDlgRTFRotText>([](TDlgRTFRotText& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Rundtext bearbeiten"));
    EXPECT_EQ(d.udKerning->value(), 15);
    EXPECT_TRUE(d.aus[1]->Down());
    d.SelectButton(5);
    d.SetKerning(3);
    d.rtf->selectAll();
    d.rtf->textCursor().insertText("Weg");
    d.BtnAbbrechen->click();
  });
  EXPECT_FALSE(fig.EditText());
  EXPECT_EQ(fig.RTFText(), before);
  EXPECT_DOUBLE_EQ(fig.Kerning, 1.5);
  EXPECT_EQ(fig.Inverted, 0);
  EXPECT_EQ(fig.HAlign, 1);

  // OK: lower row right, kerning 2.0, bold text in another size.
  AnswerNext<TDlgRTFRotText>([](TDlgRTFRotText& d) {
    // Button 5 is the lower row at the right, so OK must give Inverted 1 and HAlign 2.
    QTest::mouseClick(d.aus[5], Qt::LeftButton);
    d.SetKerning(2.0f);
    d.rtf->selectAll();
    QTest::mouseClick(d.BtnFett, Qt::LeftButton);
    d.cbSize->lineEdit()->selectAll();
    QTest::keyClicks(d.cbSize, QStringLiteral("20"));
    QTest::keyClick(d.cbSize, Qt::Key_Return);
    QTextCursor c = d.rtf->textCursor();
    c.movePosition(QTextCursor::End);
    d.rtf->setTextCursor(c);
    d.BtnOK->click();
  });
  ASSERT_TRUE(fig.EditText());
  EXPECT_DOUBLE_EQ(fig.Kerning, 2.0);
  EXPECT_EQ(fig.Inverted, 1);
  EXPECT_EQ(fig.HAlign, 2);
  EXPECT_EQ(fig.TextProperties.FontName, QStringLiteral("Arial"));
  EXPECT_EQ(fig.TextProperties.FontSize, 20);
  EXPECT_EQ(fig.TextProperties.FontStyle & RichEdit::Bold, RichEdit::Bold);
  // The saved RTF is parsed back into tokens, and each word is listed as text, size and bold bit,
  // so all three are checked together.
  TRTFBasicDrawer drawer;
  drawer.SetRTF(fig.RTFText());
  QStringList words;
  for (const TRTFToken& t : drawer.Tokens())
    if (t.Kind == tkWord)
      words << QStringLiteral("%1/%2/%3").arg(t.Text).arg(t.Format.Size).arg(t.Format.Style & 1);
  EXPECT_EQ(words, QStringList{"Rundherum/20/1"});
}

// An arc text draws each letter alone: more letters than its drawer takes
// whole keep the dialog open at OK with the reason. The control's text
// reads as one token more than its letters: one letter fewer is taken.
TEST_F(FigureWindow, OkWithMoreLettersThanAnArcTextTakesStaysOpen)
{
  TRotateRTFText fig(C->Context());
  fig.SetRTFText(ArcRtf);
  const QByteArray Before = fig.RTFText();
  Env.Fakes.Messages->Clear();
  bool StayedOpen = false;
  AnswerNext<TDlgRTFRotText>([&](TDlgRTFRotText& d) {
    d.rtf->selectAll();
    // MaxTokens + 1 letters are one more than the drawer takes, so OK shows the refusal and leaves
    // the dialog visible.
    d.rtf->textCursor().insertText(QString(TRTFBasicDrawer::MaxTokens + 1, QLatin1Char('o')));
    d.BtnOK->click();
    // Visibility is read right after OK; Cancel then closes the still-open dialog so that EditText
    // can return.
    StayedOpen = d.isVisible();
    if (StayedOpen)
      d.BtnAbbrechen->click();
  });
  EXPECT_FALSE(fig.EditText());
  EXPECT_TRUE(StayedOpen);
  EXPECT_EQ(Env.Fakes.Messages->Texts(), QStringList{ArcTextCharactersRefusal()});
  EXPECT_EQ(fig.RTFText(), Before);
  Env.Fakes.Messages->Clear();
  AnswerNext<TDlgRTFRotText>([&](TDlgRTFRotText& d) {
    d.rtf->selectAll();
    // MaxTokens - 1 letters are accepted, and the drawer holds exactly that many tokens.
    d.rtf->textCursor().insertText(QString(TRTFBasicDrawer::MaxTokens - 1, QLatin1Char('o')));
    d.BtnOK->click();
    if (d.isVisible())
      d.BtnAbbrechen->click();
  });
  EXPECT_TRUE(fig.EditText());
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty());
  EXPECT_EQ(fig.ArcDrawer().Tokens().size(), size_t(TRTFBasicDrawer::MaxTokens - 1));
  // Fewer letters, but more words than the figure takes (each hyphen ends
  // one): refused while the dialog is open, not after it has closed.
  const QByteArray Taken = fig.RTFText();
  Env.Fakes.Messages->Clear();
  StayedOpen = false;
  AnswerNext<TDlgRTFRotText>([&](TDlgRTFRotText& d) {
    d.rtf->selectAll();
    // 30000 hyphens are far fewer than the letter limit would refuse, but each hyphen ends a word,
    // so the refusal comes from the token count instead.
    d.rtf->textCursor().insertText(QString(30000, QLatin1Char('-')));
    d.BtnOK->click();
    StayedOpen = d.isVisible();
    if (StayedOpen)
      d.BtnAbbrechen->click();
  });
  EXPECT_FALSE(fig.EditText());
  EXPECT_TRUE(StayedOpen);
  EXPECT_EQ(Env.Fakes.Messages->Texts(), QStringList{RichTextTokensRefusal()});
  EXPECT_EQ(fig.RTFText(), Taken);
}

// The symbol keeps its own font, and typing goes on in the font at the caret, so "!" after the
// symbol is Arial again.
TEST_F(RotTextDlg, SymbolFromTheTableKeepsTheTypingFont)
{
  TDlgRTFRotText d;
  d.SetRTFText(ArcRtf);
  QTextCursor c = d.rtf->textCursor();
  c.movePosition(QTextCursor::End);
  d.rtf->setTextCursor(c);
  d.BtnSonderzeichen->click();
  ASSERT_NE(d.CharMap(), nullptr);
  EXPECT_TRUE(d.CharMap()->isVisible());
  // The character code 0xE4 is inserted in the given font; the expectation below reads it back as
  // "ä".
  d.CharMapInsert(QStringLiteral("DejaVu Serif"), 0xE4);
  EXPECT_EQ(RichEdit::FormatFontName(d.rtf->currentCharFormat()), QStringLiteral("Arial"));
  c = d.rtf->textCursor();
  c.insertText("!");
  TRTFBasicDrawer drawer;
  drawer.SetRTF(d.GetRTFText());
  QStringList words;
  for (const TRTFToken& t : drawer.Tokens())
    if (t.Kind == tkWord)
      words << t.Text + "/" + t.Format.FontName;
  EXPECT_EQ(words, (QStringList{"Rundherum/Arial", QStringLiteral("ä/DejaVu Serif"), "!/Arial"}));
  // The editor's own undo takes the insertion back.
  d.rtf->undo();
  d.rtf->undo();
  EXPECT_EQ(d.Edit().PlainText().trimmed(), QStringLiteral("Rundherum"));
}

TEST_F(RotTextDlg, PicturesInGermanAndEnglish)
{
  // Language 0 is German and 1 is English; only the English texts are checked, and both pictures
  // are saved.
  for (int lang : {0, 1}) {
    Localizer().SetLanguage(lang);
    TDlgRTFRotText d;
    d.SetRTFText(ArcRtf);
    d.SetKerning(1.2f);
    d.SetInverted(1);
    d.SetAlignment(0);
    d.show();
    // Pending events are handled so that the dialog is laid out before it is grabbed.
    QCoreApplication::processEvents();
    if (lang == 1) {
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit circular text"));
      EXPECT_EQ(d.gbAusrichtung->title(), QStringLiteral("Alignment"));
    }
    SavePng(d, QStringLiteral("rottext_dlg_%1.png").arg(lang == 0 ? "de" : "en"));
  }
  // The language is set back to German so that later tests see the default texts.
  Localizer().SetLanguage(0);
}

TEST_F(FigureWindow, TheArcTextToolOpensTheDialogAndAddsTheFigure)
{
  // Cancel adds nothing.
  C->SetDrawState(TDrawState::RotateRTFText);
  // A rejected dialog adds no figure, and the tool falls back to selection.
  AnswerNext<TDlgRTFRotText>([](TDlgRTFRotText& d) { d.reject(); });
  Drag(QPoint(200, 200), QPoint(300, 260));
  EXPECT_EQ(D().GetFigureCount(), 0);
  EXPECT_EQ(C->DrawState, TDrawState::Select);

  C->SetDrawState(TDrawState::RotateRTFText);
  AnswerNext<TDlgRTFRotText>([](TDlgRTFRotText& d) {
    d.rtf->textCursor().insertText("Um den Rand");
    // Button 4 is the lower centre, which gives Inverted 1 and HAlign 1.
    d.SelectButton(4);
    d.BtnOK->click();
  });
  Drag(QPoint(200, 200), QPoint(300, 260));
  ASSERT_EQ(D().GetFigureCount(), 1);
  auto* f = dynamic_cast<TRotateRTFText*>(D().GetFigure(0));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Inverted, 1);
  EXPECT_EQ(f->HAlign, 1);
  // Always square.
  EXPECT_NEAR(f->Width, f->Height, 1e-6);
  EXPECT_GT(f->Width, 0);
  QDir().mkpath(QStringLiteral(QUIRA_TEST_OUT));
  C->MMWin->viewport()->grab().save(QStringLiteral(QUIRA_TEST_OUT "/rottext_tool.png"));
}

TEST_F(FigureWindow, TheSymbolToolPlacesTheChosenSymbol)
{
  // The test font is copied into the program's Symbol folder so that the chooser can list it.
  const QString folder = ProgramFolder() + QStringLiteral("Symbol");
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(QFile::copy(QStringLiteral(QUIRA_TEST_DATA "/symbolfont/TestSymbole.ttf"),
                          folder + QStringLiteral("/TestSymbole.ttf")));
  C->SetDrawState(TDrawState::CharSymbol);
  AnswerNext<TDlgCharSymbol>([](TDlgCharSymbol& d) { d.reject(); });
  Drag(QPoint(200, 200), QPoint(260, 260));
  EXPECT_EQ(D().GetFigureCount(), 0);
  EXPECT_EQ(C->DrawState, TDrawState::Select);

  // A 60 x 60 box and a glyph twice as wide as high: 60 x 30.
  C->SetDrawState(TDrawState::CharSymbol);
  AnswerNext<TDlgCharSymbol>([](TDlgCharSymbol& d) {
    d.cbFonts->setCurrentIndex(d.cbFonts->findText(QStringLiteral("TestSymbole")));
    // SelectCell returns false when the cell cannot be selected, which would leave no glyph to
    // place.
    ASSERT_TRUE(d.dg->SelectCell(1, 4));
    d.BtnOK->click();
  });
  Drag(QPoint(200, 200), QPoint(260, 260));
  ASSERT_EQ(D().GetFigureCount(), 1);
  auto* f = dynamic_cast<TCharSymbol*>(D().GetFigure(0));
  ASSERT_NE(f, nullptr);
  // A 60 by 60 box with a glyph twice as wide as high gives 60 by 30, a ratio of 2 within 0.02.
  EXPECT_NEAR(f->Width / f->Height, 2.0, 0.02);
  EXPECT_EQ(f->Contours.GetCount(), 1);
  QDir().mkpath(QStringLiteral(QUIRA_TEST_OUT));
  C->MMWin->viewport()->grab().save(QStringLiteral(QUIRA_TEST_OUT "/symbol_tool.png"));
}

} // namespace

} // namespace editor_rot_text_and_symbol_dlg_test_cases
