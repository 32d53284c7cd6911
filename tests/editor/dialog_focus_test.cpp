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
#include "editor/ui/ZaehlerfeldDlg.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QGraphicsProxyWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <functional>
#include <memory>

namespace editor_dialog_focus_test_cases {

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
    d.cbSize->setFocus();
    d.cbSize->setCurrentIndex(d.cbSize->findText(QStringLiteral("20")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("!"));
    EXPECT_EQ(d.rtf->toPlainText(), QStringLiteral("Hallo !Welt"));
  }
  {
    TDlgRTFRotText d;
    ASSERT_TRUE(ShowActive(d));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Rund"));
    EXPECT_EQ(d.rtf->toPlainText(), QStringLiteral("Rund"));
    d.cbSize->setFocus();
    d.cbSize->setCurrentIndex(d.cbSize->findText(QStringLiteral("20")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("!"));
    EXPECT_EQ(d.rtf->toPlainText(), QStringLiteral("Rund!"));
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

} // namespace editor_dialog_focus_test_cases
