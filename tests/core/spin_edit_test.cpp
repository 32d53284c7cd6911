/*
 * Tests a spin edit field against the behaviour its users see. Each test builds a Window, which
 * holds the field, a button to take the focus and a FakeServices whose message service counts
 * beeps and keeps shown texts. Moving the focus to the button is how a test leaves the field, and
 * that is when the field clamps its text to the range. The tests cover clamping, the stepping
 * buttons, the drag strip, read-only and editor-disabled modes, the filter for typed and pasted
 * characters, and the button's layout.
 */
#include "common/FakeServices.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/KVSpinEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace core_spin_edit_test_cases {

namespace {

// A window with a spin edit and a button to move the focus to.
struct Window
{
  Window(int Min, int Max)
  {
    // The layout is parented to Top, which installs and owns it, so Top.layout() below returns it.
    new QVBoxLayout(&Top);
    Spin = new TKVSpinEdit(&Top);
    Spin->MinValue = Min;
    Spin->MaxValue = Max;
    Other = new QPushButton("OK", &Top);
    Top.layout()->addWidget(Spin);
    Top.layout()->addWidget(Other);
    Top.show();
    Top.activateWindow();
    // The tests rely on focus-in and focus-out reaching the field, which happens only once the
    // window is active.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Top));
  }
  // Typing happens with the field focused, and then the focus moves away so the field runs its
  // handling for being left.
  void Leave(const QString& Text)
  {
    Spin->setFocus(Qt::TabFocusReason);
    Spin->setText(Text);
    Other->setFocus(Qt::TabFocusReason);
  }

  // Declared first, so the fakes are built before the widgets and outlive them.
  FakeServices Fakes;
  QWidget Top;
  TKVSpinEdit* Spin;
  QPushButton* Other;
};

// Only Y matters to the drag strip, so X is fixed at 3. The global position is mapped from the
// same point so both coordinates agree.
void SendMouse(QWidget* W, QEvent::Type Type, int Y, Qt::MouseButton Button, Qt::MouseButtons Buttons)
{
  const QPointF P(3, Y);
  QMouseEvent E(Type, P, W->mapToGlobal(P), Button, Buttons, Qt::NoModifier);
  QApplication::sendEvent(W, &E);
}

} // namespace

TEST(KVSpinEdit, LeavingClampsToTheRange)
{
  struct Case
  {
    int Min, Max;
    const char* Text;
    int ValueBefore;
    const char* After;
  };
  // Each case is Min, Max, typed text, the value read before leaving and the text after leaving.
  // Trace 1..1000 with "5000": the value reads 5000 while typing and becomes "1000" on leaving.
  // Empty text becomes Min, "1". A 0..0 range does no clamping, so "-5" stays. The unparsable "x1"
  // reads 0.
  const Case Cases[] = {
    {1, 1000, "5000", 5000, "1000"}, {1, 1000, "", 1, "1"},   {1, 1000, "-3", -3, "1"},
    {1, 1000, "500", 500, "500"},    {1, 1000, "+7", 7, "7"}, {0, 0, "-5", -5, "-5"},
    {0, 0, "99999", 99999, "99999"}, {0, 255, "x1", 0, "0"},
  };
  for (const Case& C : Cases) {
    Window W(C.Min, C.Max);
    W.Spin->setFocus(Qt::TabFocusReason);
    W.Spin->setText(C.Text);
    // GetValue reports the parsed text as it is; clamping waits until the field is left.
    EXPECT_EQ(W.Spin->GetValue(), C.ValueBefore) << C.Text;
    W.Other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(W.Spin->text(), C.After) << C.Text;
  }
}

// The button steps at the press, again when the 400 ms pause is over and
// then at every 100 ms tick, until it is released.
TEST(KVSpinEdit, ButtonRepeat)
{
  Window W(1, 1000);
  W.Spin->SetValue(10);
  TKVTimerSpeedButton* Up = W.Spin->Button()->UpButton();
  // The repeat timer exists only after the first press.
  EXPECT_EQ(Up->RepeatTimer(), nullptr);
  QTest::mousePress(Up, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(W.Spin->GetValue(), 11);
  // Pressing a step button puts the focus into the field.
  EXPECT_TRUE(W.Spin->hasFocus());
  ASSERT_NE(Up->RepeatTimer(), nullptr);
  EXPECT_TRUE(Up->RepeatTimer()->isActive());
  EXPECT_EQ(Up->RepeatTimer()->interval(), 400);
  // The timeout is called directly instead of waiting. The first tick changes the interval from
  // 400 to 100 ms.
  Up->TimerExpired();
  EXPECT_EQ(Up->RepeatTimer()->interval(), 100);
  EXPECT_EQ(W.Spin->GetValue(), 12);
  Up->TimerExpired();
  Up->TimerExpired();
  EXPECT_EQ(W.Spin->GetValue(), 14);
  QTest::mouseRelease(Up, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_FALSE(Up->RepeatTimer()->isActive());
  Up->TimerExpired(); // a tick already queued does nothing
  EXPECT_EQ(W.Spin->GetValue(), 14);

  TKVTimerSpeedButton* Down = W.Spin->Button()->DownButton();
  QTest::mousePress(Down, Qt::LeftButton, {}, QPoint(3, 3));
  QTest::mouseRelease(Down, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(W.Spin->GetValue(), 13);
  // Keys of the field.
  QTest::keyClick(W.Spin, Qt::Key_Up);
  QTest::keyClick(W.Spin, Qt::Key_Up);
  QTest::keyClick(W.Spin, Qt::Key_Down);
  EXPECT_EQ(W.Spin->GetValue(), 14);
  // Both key steps and button steps use Increment.
  W.Spin->Increment = 5;
  QTest::keyClick(W.Spin, Qt::Key_Up);
  EXPECT_EQ(W.Spin->GetValue(), 19);
  // The range holds at its ends.
  W.Spin->SetValue(998);
  QTest::keyClick(W.Spin, Qt::Key_Up);
  // 998 + 5 would be 1003, so the step stops at MaxValue.
  EXPECT_EQ(W.Spin->GetValue(), 1000);
}

TEST(KVSpinEdit, DragStripStepsOncePerPixel)
{
  // A 0..0 range has no limits, so drag values are not clamped.
  Window W(0, 0);
  QWidget* Strip = W.Spin->Button()->DragStrip();
  SendMouse(Strip, QEvent::MouseButtonPress, 15, Qt::LeftButton, Qt::LeftButton);
  SendMouse(Strip, QEvent::MouseMove, 5, Qt::NoButton, Qt::LeftButton);
  // Pressing at Y=15 and moving up to Y=5 is 10 pixels, which gives +10 from 0.
  EXPECT_EQ(W.Spin->GetValue(), 10);
  SendMouse(Strip, QEvent::MouseMove, 8, Qt::NoButton, Qt::LeftButton);
  // Moving 3 pixels back down lowers the value by 3, from 10 to 7.
  EXPECT_EQ(W.Spin->GetValue(), 7);
  SendMouse(Strip, QEvent::MouseButtonRelease, 8, Qt::LeftButton, Qt::NoButton);
  // After release, moves do not step, however far they go.
  SendMouse(Strip, QEvent::MouseMove, -20, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(W.Spin->GetValue(), 7);
  EXPECT_EQ(Strip->cursor().shape(), Qt::BitmapCursor);
}

TEST(KVSpinEdit, ReadOnlyBeepsAndKeepsItsValue)
{
  Window W(1, 1000);
  W.Spin->SetValue(5);
  W.Spin->setReadOnly(true);
  W.Spin->setFocus();
  QTest::keyClick(W.Spin, Qt::Key_Up);
  QTest::keyClick(W.Spin, Qt::Key_Down);
  QTest::mousePress(W.Spin->Button()->UpButton(), Qt::LeftButton, {}, QPoint(3, 3));
  QTest::mouseRelease(W.Spin->Button()->UpButton(), Qt::LeftButton, {}, QPoint(3, 3));
  // Three beeps: Up, Down and one press of the up button, one for each refused step.
  EXPECT_EQ(W.Fakes.Messages->Beeps, 3);
  EXPECT_EQ(W.Spin->text(), "5");
  QApplication::clipboard()->setText("77");
  W.Spin->selectAll();
  // Paste and cut are refused too. The clipboard text never reaches the field.
  QTest::keyClick(W.Spin, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(W.Spin, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(W.Spin->text(), "5");
}

// A character that is no part of a whole number, typed or pasted, is
// refused with a word: "30.5" copies were 305 with a beep, and a pasted
// "30.5" became the lowest value when the field was left.
TEST(KVSpinEdit, TypingAndEditorEnabled)
{
  Window W(0, 255);
  W.Spin->setFocus();
  W.Spin->setText("");
  // Each refused character adds one message and no beep.
  QTest::keyClicks(W.Spin, "1a2.");
  EXPECT_EQ(W.Spin->text(), "12");
  EXPECT_EQ(W.Fakes.Messages->Beeps, 0);
  const auto Refused = [](const char* C) {
    return CommandErrorText(QStringLiteral("Falscher Buchstabe %1 in der Eingabe!").arg(QLatin1String(C)));
  };
  EXPECT_EQ(W.Fakes.Messages->Texts(), (QStringList{Refused("a"), Refused(".")}));
  QApplication::clipboard()->setText("34");
  QTest::keyClick(W.Spin, Qt::Key_V, Qt::ControlModifier);
  // The paste is inserted at the cursor after "12".
  EXPECT_EQ(W.Spin->text(), "1234");
  W.Fakes.Messages->Clear();
  QApplication::clipboard()->setText("30.5");
  W.Spin->selectAll();
  QTest::keyClick(W.Spin, Qt::Key_V, Qt::ControlModifier);
  // Processes events queued by the refused paste before the text is checked.
  QApplication::processEvents();
  // A paste with one bad character is refused whole, so the selection stays as it was.
  EXPECT_EQ(W.Spin->text(), "1234");
  EXPECT_EQ(W.Fakes.Messages->Texts(), QStringList{Refused(".")});
  W.Other->setFocus(Qt::TabFocusReason);
  // Leaving with 1234 clamps to the maximum, 255.
  EXPECT_EQ(W.Spin->text(), "255");

  W.Fakes.Messages->Clear();
  W.Fakes.Messages->Beeps = 0;
  W.Spin->EditorEnabled = false;
  W.Spin->SetValue(7);
  W.Spin->end(false);
  QTest::keyClicks(W.Spin, "5");
  QTest::keyClick(W.Spin, Qt::Key_Backspace);
  // With EditorEnabled off, typing and Backspace each beep once instead of editing.
  EXPECT_EQ(W.Fakes.Messages->Beeps, 2);
  QTest::keyClick(W.Spin, Qt::Key_V, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(W.Spin->text(), "7");
  // Here the refused paste shows no message, unlike the refusal while editing.
  EXPECT_TRUE(W.Fakes.Messages->Shown.isEmpty());
  QTest::mousePress(W.Spin->Button()->UpButton(), Qt::LeftButton, {}, QPoint(3, 3));
  QTest::mouseRelease(W.Spin->Button()->UpButton(), Qt::LeftButton, {}, QPoint(3, 3));
  // The buttons still step while editing is disabled: 7 becomes 8.
  EXPECT_EQ(W.Spin->text(), "8");

  int Changes = 0;
  // OnChange receives the field as Sender. A single key step fires it once.
  W.Spin->OnChange = [&](QObject* Sender) {
    EXPECT_EQ(Sender, W.Spin);
    ++Changes;
  };
  QTest::keyClick(W.Spin, Qt::Key_Up);
  EXPECT_EQ(Changes, 1);
}

// Layout of the spin button: the strip shows as a one-pixel band between
// the buttons for an even height.
TEST(KVSpinEdit, SpinButtonLayoutAndPicture)
{
  // The button needs the fake services even outside a Window.
  FakeServices Fakes;
  TKVSpinButton B;
  B.resize(15, 18);
  B.show();
  QCoreApplication::processEvents();
  // The requested width of 15 is not kept: the button ends up 16 wide.
  EXPECT_EQ(B.width(), 16);
  EXPECT_EQ(B.UpButton()->geometry(), QRect(0, 1, 16, 8));
  // The strip starts at row 9 and overlaps the down button by 9 rows. Only its first row shows, as
  // the band painted in the dark colour.
  EXPECT_EQ(B.DragStrip()->geometry(), QRect(0, 9, 17, 10));
  EXPECT_EQ(B.DownButton()->geometry(), QRect(0, 10, 16, 8));
  const QImage Img = B.grab().toImage();
  const QRgb Shadow = B.palette().color(QPalette::Dark).rgb();
  EXPECT_EQ(Img.pixel(8, 9), Shadow);
  EXPECT_EQ(Img.pixel(8, 0), Shadow);
  EXPECT_NE(Img.pixel(8, 4), Shadow);

  Window W(1, 1000);
  W.Spin->SetValue(42);
  W.Top.resize(120, 70);
  QCoreApplication::processEvents();
  // Saved for viewing only; nothing checks this picture.
  W.Top.grab().save(QStringLiteral(QUIRA_TEST_OUT "/spin_edit.png"));
  EXPECT_GE(W.Spin->height(), W.Spin->minimumHeight());
  // The button's right() is the field's width minus 2.
  EXPECT_EQ(W.Spin->Button()->geometry().right(), W.Spin->width() - 2);
}
} // namespace core_spin_edit_test_cases
