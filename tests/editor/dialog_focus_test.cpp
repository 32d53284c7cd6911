// Where the keyboard focus lands when an editor dialog opens: a user typing
// at once must reach the control the dialog is meant for.
#include "EditorEnv.h"

#include "core/ui/DlgInputQuery.h"
#include "core/ui/ZRTTBComboBox.h"
#include "document/FeldListe.h"
#include "editor/ui/DlgRTFRotText.h"
#include "editor/ui/DlgRTFText.h"
#include "editor/ui/DlgTextField.h"
#include "editor/ui/DlgTextNeu.h"
#include "editor/ui/RTFFormatBar.h"
#include "editor/ui/ZaehlerfeldDlg.h"
#include "platform/RichEdit.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGraphicsProxyWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>
#include <memory>

namespace editor_dialog_focus_test_cases {

using platform::RichEdit;

namespace {

class DialogFocusTest : public ::testing::Test
{
protected:
  // Shows the dialog as the active window, the way a window manager would.
  static bool ShowActive(QWidget& D)
  {
    D.show();
    QApplication::setActiveWindow(&D);
    D.activateWindow();
    return QTest::qWaitForWindowActive(&D);
  }

  TEditorEnv Env;
};

struct FocusCase
{
  const char* Dialog;
  std::function<std::unique_ptr<QWidget>()> Make;
  const char* Focused;
};

std::unique_ptr<QWidget> MakeFieldDlg()
{
  static TFeldListe list;
  list.Clear();
  QString id;
  list.Add(QStringLiteral("Name"), QStringLiteral("Meier"), id);
  auto d = std::make_unique<TDlgTextField>();
  d->SetFeldListe(list);
  return d;
}

// Picks Text from Box's list with the keyboard, as a user does: F4 opens
// the list, Enter takes the marked item.
void ChooseFromList(QComboBox* Box, const QString& Text)
{
  Box->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(Box, Qt::Key_F4);
  QAbstractItemView* list = Box->view();
  ASSERT_TRUE(list->isVisible());
  list->setCurrentIndex(Box->model()->index(Box->findText(Text), 0));
  QTest::keyClick(list, Qt::Key_Return);
  ASSERT_FALSE(list->isVisible());
}

// The two rich-text dialogs: each with the format bar and its text.
struct RichTextDialog
{
  const char* Name;
  std::function<std::unique_ptr<QDialog>()> Make;
  std::function<QTextEdit*(QDialog&)> Text;
};

const RichTextDialog RichTextDialogs[] = {
  {"TDlgRTFText", [] { return std::make_unique<TDlgRTFText>(); },
   [](QDialog& D) -> QTextEdit* { return static_cast<TDlgRTFText&>(D).rtf; }},
  {"TDlgRTFRotText", [] { return std::make_unique<TDlgRTFRotText>(); },
   [](QDialog& D) -> QTextEdit* { return static_cast<TDlgRTFRotText&>(D).rtf; }},
};

} // namespace

TEST_F(DialogFocusTest, EachDialogOpensWithItsInputControlFocused)
{
  const FocusCase cases[] = {
    // The text is zoomed inside a graphics view: the view holds the focus
    // and hands the keys to the text (see the typing test).
    {"TDlgRTFText", [] { return std::make_unique<TDlgRTFText>(); }, "ZoomView"},
    {"TDlgRTFRotText", [] { return std::make_unique<TDlgRTFRotText>(); }, "rtf"},
    {"TDlgTextNeu", [] { return std::make_unique<TDlgTextNeu>(); }, "Memo1"},
    {"TDlgInputQuery", [] { return std::make_unique<TDlgInputQuery>(); }, "edText"},
    {"TZaehlerfeldDlg", [] { return std::make_unique<TZaehlerfeldDlg>(); }, "edPrefix"},
    {"TDlgTextField", MakeFieldDlg, "lbFields"},
  };
  for (const FocusCase& c : cases) {
    SCOPED_TRACE(c.Dialog);
    std::unique_ptr<QWidget> d = c.Make();
    ASSERT_TRUE(ShowActive(*d));
    QWidget* f = QApplication::focusWidget();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->objectName(), QLatin1String(c.Focused));
    EXPECT_EQ(d->focusWidget(), f);
    d->close();
  }
}

TEST_F(DialogFocusTest, TypingRightAwayLandsInTheRichText)
{
  {
    TDlgRTFText d;
    d.SetRTF(QByteArrayLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Welt}"));
    ASSERT_TRUE(ShowActive(d));
    ASSERT_NE(d.rtf->graphicsProxyWidget(), nullptr);
    EXPECT_TRUE(d.rtf->graphicsProxyWidget()->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Hallo "));
    EXPECT_EQ(d.rtf->toPlainText(), QStringLiteral("Hallo Welt"));
    // Choosing a size in the bar gives the text the keys back.
    ChooseFromList(d.cbSize, QStringLiteral("20"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("!"));
    EXPECT_EQ(d.rtf->toPlainText(), QStringLiteral("Hallo !Welt"));
    EXPECT_EQ(RichEdit::FormatSize(d.rtf->currentCharFormat()), 20);
  }
  {
    TDlgRTFRotText d;
    ASSERT_TRUE(ShowActive(d));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Rund"));
    EXPECT_EQ(d.rtf->toPlainText(), QStringLiteral("Rund"));
    ChooseFromList(d.cbSize, QStringLiteral("20"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("!"));
    EXPECT_EQ(d.rtf->toPlainText(), QStringLiteral("Rund!"));
    EXPECT_EQ(RichEdit::FormatSize(d.rtf->currentCharFormat()), 20);
  }
}

TEST_F(DialogFocusTest, CounterPreviewShowsItsFiveLinesWithoutAScrollBar)
{
  // The form's font may change after it was built (common font set-up):
  // the preview must still fit its lines.
  for (int points : {0, 14}) {
    SCOPED_TRACE(points);
    TZaehlerfeldDlg d;
    if (points) {
      QFont f = d.font();
      f.setPointSize(points);
      d.setFont(f);
    }
    ASSERT_TRUE(ShowActive(d));
    EXPECT_EQ(d.meVorschau->toPlainText().split('\n').size(), 5);
    EXPECT_FALSE(d.meVorschau->verticalScrollBar()->isVisible());
    QTextDocument* doc = d.meVorschau->document();
    // The layout adds the bottom margin to the last block.
    qreal needed = doc->documentMargin();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
      needed += doc->documentLayout()->blockBoundingRect(b).height();
    EXPECT_LE(needed, d.meVorschau->viewport()->height() + 0.5);
    QDir().mkpath(QStringLiteral(QUIRA_TEST_OUT));
    d.grab().save(QStringLiteral(QUIRA_TEST_OUT "/counter_preview_%1.png").arg(points));
  }
}

// A size typed into the bar's box stays there until Enter: "20" is twenty,
// not two with a "0" typed over the text; Enter applies it, gives the text
// the keys back and leaves the dialog open. Enter in the text is a new
// paragraph, never a move into the next field.
TEST_F(DialogFocusTest, TypedSizeAndEnterStayWhereTheyBelong)
{
  for (const RichTextDialog& c : RichTextDialogs) {
    SCOPED_TRACE(c.Name);
    std::unique_ptr<QDialog> d = c.Make();
    auto* bar = dynamic_cast<TRTFFormatBar*>(d.get());
    QTextEdit* rtf = c.Text(*d);
    ASSERT_TRUE(bar && rtf);
    ASSERT_TRUE(ShowActive(*d));
    QWidget* text = QApplication::focusWidget();
    ASSERT_NE(text, nullptr);
    QTest::keyClicks(text, QStringLiteral("Zeile 1"));
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, QStringLiteral("Zeile 2"));
    EXPECT_EQ(rtf->toPlainText(), QStringLiteral("Zeile 1\nZeile 2"));
    EXPECT_EQ(QApplication::focusWidget(), text);
    for (QLineEdit* e : d->findChildren<QLineEdit*>())
      EXPECT_FALSE(e->text().contains(QLatin1String("Zeile"))) << e->objectName().toStdString();

    rtf->selectAll();
    const int before = RichEdit::FormatSize(rtf->textCursor().charFormat());
    ASSERT_NE(before, 20);
    bar->cbSize->setFocus(Qt::TabFocusReason); // Tab marks the box's text
    QTest::keyClicks(bar->cbSize, QStringLiteral("20"));
    EXPECT_EQ(QApplication::focusWidget(), bar->cbSize);
    EXPECT_EQ(bar->cbSize->currentText(), QStringLiteral("20"));
    EXPECT_EQ(rtf->toPlainText(), QStringLiteral("Zeile 1\nZeile 2"));
    EXPECT_EQ(RichEdit::FormatSize(rtf->textCursor().charFormat()), before);
    QTest::keyClick(bar->cbSize, Qt::Key_Return);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), text);
    QTextCursor all(rtf->document());
    all.movePosition(QTextCursor::End);
    EXPECT_EQ(RichEdit::FormatSize(all.charFormat()), 20);
    d->close();
  }
}

// Leaving the size box takes a size typed there (also one off the list);
// only visiting it, without typing, changes nothing in a text of mixed
// sizes, not even when the box shows a size off the list.
TEST_F(DialogFocusTest, LeavingTheSizeBoxTakesOnlyWhatWasTyped)
{
  for (const RichTextDialog& c : RichTextDialogs) {
    SCOPED_TRACE(c.Name);
    std::unique_ptr<QDialog> d = c.Make();
    auto* bar = dynamic_cast<TRTFFormatBar*>(d.get());
    QTextEdit* rtf = c.Text(*d);
    ASSERT_TRUE(bar && rtf);
    ASSERT_TRUE(ShowActive(*d));
    QWidget* text = QApplication::focusWidget();
    QTextCharFormat f13, f20;
    f13.setFontPointSize(13);
    f20.setFontPointSize(20);
    QTextCursor w(rtf->document());
    w.insertText(QStringLiteral("klein"), f13);
    w.insertText(QStringLiteral("GROSS"), f20);
    // All of it selected backwards: the caret, and so the box, at 13.
    QTextCursor all = rtf->textCursor();
    all.setPosition(10);
    all.setPosition(0, QTextCursor::KeepAnchor);
    rtf->setTextCursor(all);
    QApplication::processEvents();
    ASSERT_EQ(bar->cbSize->currentText(), QStringLiteral("13"));
    const auto sizes = [&] {
      QTextCursor a(rtf->document()), b(rtf->document());
      a.setPosition(1);
      b.setPosition(9);
      return std::make_pair(RichEdit::FormatSize(a.charFormat()), RichEdit::FormatSize(b.charFormat()));
    };
    bar->cbSize->setFocus(Qt::TabFocusReason);
    text->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(sizes(), std::make_pair(13, 20));
    bar->cbSize->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(bar->cbSize, QStringLiteral("15"));
    EXPECT_EQ(sizes(), std::make_pair(13, 20));
    text->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(sizes(), std::make_pair(15, 15));
    d->close();
  }
}

} // namespace editor_dialog_focus_test_cases
