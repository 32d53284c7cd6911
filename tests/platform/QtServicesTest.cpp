/*
 * Tests the Qt-backed message, cursor and screen services against a running QApplication. Each
 * message-box test arms a zero-delay timer before the blocking MessageBox call, so the callback
 * runs inside the box's modal event loop. The callback records the box's title, text, icon,
 * buttons and default, then presses a button or rejects the box; the test compares that record and
 * the returned answer with what it asked for. The localisation test installs text callbacks with
 * SetMessageTexts and then resets them with an empty set. The last test installs the Qt services
 * globally and clears each one again with nullptr.
 */
#include "platform/ui/QtServices.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

using namespace platform;

namespace {

// What the answering callback read off the box: button texts lose their '&' mnemonic markers, and
// Default stays empty when the box has no default button.
struct SeenBox
{
  QString Title, Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  QStringList Buttons;
  QString Default;
};

// Answers the next message box by pressing the button with text Press
// (nothing pressed: closes it with Escape).
void AnswerNextBox(SeenBox& Seen, const QString& Press)
{
  // A zero-delay single shot fires once an event loop runs, which is the modal loop of the box
  // that MessageBox opens next; Seen is captured by reference, so it must outlive that call.
  QTimer::singleShot(0, [&Seen, Press] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // ASSERT in this void lambda only leaves the lambda, so a missing box leaves Seen at its
    // defaults.
    ASSERT_NE(box, nullptr);
    Seen.Title = box->windowTitle();
    Seen.Text = box->text();
    Seen.Icon = box->icon();
    for (auto* b : box->buttons())
      Seen.Buttons << b->text().remove(QLatin1Char('&'));
    Seen.Default = box->defaultButton() ? box->defaultButton()->text().remove(QLatin1Char('&')) : QString();
    for (auto* b : box->buttons())
      if (b->text().remove(QLatin1Char('&')) == Press) {
        b->click();
        return;
      }
    // No button matched Press, so the box is rejected as Escape would reject it;
    // EscapeAnswersCancel expects mbCancel from this.
    box->reject();
  });
}

TEST(QtServices, MessageBoxShowsButtonsAndReturnsThePressedOne)
{
  QtMessageService m;
  SeenBox seen;
  AnswerNextBox(seen, QStringLiteral("No"));
  EXPECT_EQ(m.MessageBox(QStringLiteral("Save?"), QStringLiteral("Question"), MsgType::Confirmation,
                         mbYes | mbNo | mbCancel),
            mbNo);
  EXPECT_EQ(seen.Title, QStringLiteral("Question"));
  EXPECT_EQ(seen.Text, QStringLiteral("Save?"));
  EXPECT_EQ(seen.Icon, QMessageBox::Question);
  EXPECT_EQ(seen.Buttons.size(), 3);
  // Three buttons were asked for, and Yes, the first of them, is expected as the default.
  EXPECT_EQ(seen.Default, QStringLiteral("Yes"));
}

TEST(QtServices, EscapeAnswersCancel)
{
  QtMessageService m;
  SeenBox seen;
  AnswerNextBox(seen, QString());
  EXPECT_EQ(m.MessageBox(QStringLiteral("x"), QString(), MsgType::Error, mbOK | mbCancel), mbCancel);
  EXPECT_EQ(seen.Icon, QMessageBox::Critical);
  EXPECT_EQ(seen.Title, QStringLiteral("Error")); // the type's name when no caption is given
}

TEST(QtServices, LocalisedCaptionsAndButtons)
{
  // Each callback returns an empty string for what it does not translate; only the Warning caption
  // and the OK button get texts of their own here.
  SetMessageTexts({[](MsgType t) { return t == MsgType::Warning ? QStringLiteral("Warnung") : QString(); },
                   [](MsgButton b) { return b == mbOK ? QStringLiteral("Gut") : QString(); }});
  QtMessageService m;
  SeenBox seen;
  AnswerNextBox(seen, QStringLiteral("Gut"));
  EXPECT_EQ(m.MessageBox(QStringLiteral("Careful"), QString(), MsgType::Warning, mbOK), mbOK);
  SetMessageTexts({});
  EXPECT_EQ(seen.Title, QStringLiteral("Warnung"));
  EXPECT_EQ(seen.Buttons, QStringList{QStringLiteral("Gut")});
}

TEST(QtServices, WaitCursorIsTheOverrideCursor)
{
  QtCursorService c;
  c.PushWaitCursor();
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  c.PopWaitCursor();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // Nothing is expected after this extra pop; the call only has to return.
  c.PopWaitCursor(); // unbalanced pop is harmless
}

TEST(QtServices, ScreenComesFromThePrimaryScreen)
{
  QtScreenService s;
  EXPECT_EQ(s.ScreenSize(), QGuiApplication::primaryScreen()->size());
  EXPECT_GT(s.PixelsPerInchX(), 0);
  EXPECT_GT(s.PixelsPerInchY(), 0);
}

TEST(QtServices, InstallReplacesTheQuietDefaults)
{
  InstallQtServices();
  EXPECT_NE(dynamic_cast<QtMessageService*>(&Messages()), nullptr);
  EXPECT_NE(dynamic_cast<QtScreenService*>(&Screen()), nullptr);
  // Passing nullptr to each setter is expected to replace the Qt services, so Messages() is no
  // longer a QtMessageService.
  SetMessages(nullptr);
  SetCursors(nullptr);
  SetScreen(nullptr);
  EXPECT_EQ(dynamic_cast<QtMessageService*>(&Messages()), nullptr);
}

} // namespace
