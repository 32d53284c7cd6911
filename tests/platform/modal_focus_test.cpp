#include "platform/ui/ModalFocus.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <memory>

namespace platform_modal_focus_test_cases {

using namespace platform;

namespace {

bool HasKeyboard(QWidget& W)
{
  return QTest::qWaitFor([&W] { return QGuiApplication::focusWindow() == W.windowHandle(); }, 2000);
}

// Runs In while Dialog is open modally (exec) and has the keyboard focus
// (which the offscreen platform leaves to the program), then closes it.
void ExecWhile(QDialog& Dialog, const std::function<void()>& In = {})
{
  QTimer::singleShot(0, &Dialog, [&Dialog, In] {
    Dialog.windowHandle()->requestActivate();
    EXPECT_TRUE(HasKeyboard(Dialog)) << "the dialog did not get the keyboard";
    if (In)
      In();
    Dialog.reject();
  });
  Dialog.exec();
}

struct Fixture
{
  Fixture()
  {
    InstallModalFocusReturn();
    Main.setObjectName(QStringLiteral("Main"));
    Main.resize(300, 200);
    Main.show();
    Main.activateWindow();
    EXPECT_TRUE(HasKeyboard(Main));
  }
  QWidget Main;
};

} // namespace

// A dialog that closes gives the keyboard back to the window it was opened
// from, also one it has no parent in common with.
TEST(ModalFocus, TheOpeningWindowIsActiveAgain)
{
  Fixture f;
  for (bool parented : {true, false}) {
    QDialog dialog(parented ? &f.Main : nullptr);
    ExecWhile(dialog);
    EXPECT_TRUE(HasKeyboard(f.Main)) << "parented " << parented;
  }
}

// One dialog opened from another: each closing one gives the keyboard back
// one step.
TEST(ModalFocus, NestedDialogsGiveItBackInTurn)
{
  Fixture f;
  QDialog outer(&f.Main);
  ExecWhile(outer, [&] {
    QDialog inner(&outer);
    ExecWhile(inner);
    EXPECT_TRUE(HasKeyboard(outer));
  });
  EXPECT_TRUE(HasKeyboard(f.Main));
}

// A dialog that opens as another one closes (a print dialog's OK leads to
// the file dialog) belongs to the window the first one came from.
TEST(ModalFocus, ADialogRightAfterAnotherHandsBackToTheFirstOnesWindow)
{
  Fixture f;
  QDialog first(&f.Main);
  ExecWhile(first);
  QDialog next; // no parent, opened before the keyboard came back
  ExecWhile(next);
  EXPECT_TRUE(HasKeyboard(f.Main));
}

// A chain as the data source's dialogs make it: a chooser whose file
// dialog's OK closes the chooser too, before the keyboard is back from the
// file dialog; then a dialog and a message with no parent, opened while
// no window of the program has the keyboard. The last one's close gives it
// back to the window the chain started from.
TEST(ModalFocus, AChainOfDialogsEndsWhereItStarted)
{
  Fixture f;
  QDialog chooser(&f.Main);
  ExecWhile(chooser, [&] {
    QDialog file(&chooser);
    ExecWhile(file);
    chooser.accept();
  });
  QDialog choice;
  ExecWhile(choice);
  QDialog note;
  ExecWhile(note);
  EXPECT_TRUE(HasKeyboard(f.Main));
}

} // namespace platform_modal_focus_test_cases
