/*
 * Checks that the platform's shorthand functions reach whichever services are installed. A
 * FakeServices object installs fakes while it lives, and they are gone again once it is destroyed.
 * The fakes record what was shown and hand back the answers queued in them. A test without
 * FakeServices sees the default services, which choose and open nothing. Each test that uses fakes
 * creates FakeServices before its first call.
 */
#include "common/FakeServices.h"

#include <gtest/gtest.h>

namespace platform_services_test_cases {

using namespace platform;

TEST(Services, ShorthandsReachTheInstalledMessageService)
{
  FakeServices fakes;
  // Answers are used in order, so the third Confirm has none left and gets the first offered
  // button.
  fakes.Messages->Answers = {mbNo, mbYes};
  EXPECT_FALSE(Confirm(QStringLiteral("Delete?")));
  EXPECT_TRUE(Confirm(QStringLiteral("Really?")));
  EXPECT_TRUE(Confirm(QStringLiteral("Unanswered: the first offered button, Yes")));
  ShowError(QStringLiteral("Broken"));
  MessageBeep();

  // The three confirmations and the one error are shown; the beep is only counted in Beeps.
  ASSERT_EQ(fakes.Messages->Shown.size(), 4);
  EXPECT_EQ(fakes.Messages->Shown[0].Type, MsgType::Confirmation);
  EXPECT_EQ(fakes.Messages->Shown[0].Buttons, mbYes | mbNo);
  EXPECT_EQ(fakes.Messages->Shown[3].Type, MsgType::Error);
  EXPECT_EQ(fakes.Messages->Shown[3].Buttons, mbOK);
  EXPECT_EQ(fakes.Messages->Texts().last(), QStringLiteral("Broken"));
  EXPECT_EQ(fakes.Messages->Beeps, 1);
}

TEST(Services, WaitCursorsNest)
{
  FakeServices fakes;
  {
    WaitCursor outer;
    WaitCursor inner;
    // Each WaitCursor raises Depth while it lives, and MaxDepth keeps the highest value reached.
    EXPECT_EQ(fakes.Cursors->Depth, 2);
  }
  EXPECT_EQ(fakes.Cursors->Depth, 0);
  EXPECT_EQ(fakes.Cursors->MaxDepth, 2);
}

TEST(Services, FakesAreRemovedAgain)
{
  {
    FakeServices fakes;
    fakes.Screen->Size = QSize(800, 600);
    fakes.Clock->Advance(250);
    EXPECT_EQ(Screen().ScreenSize(), QSize(800, 600));
    // The fake clock starts at tick 1000, so the 250 added gives 1250, and Now moves by the same
    // 250 ms.
    EXPECT_EQ(Clock().TickCount(), 1250);
    EXPECT_EQ(Clock().Now(), QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0, 250)));
  }
  // Once fakes is destroyed, the accessors no longer return the fake types, so both casts give
  // null.
  EXPECT_EQ(dynamic_cast<FakeScreen*>(&Screen()), nullptr);
  EXPECT_EQ(dynamic_cast<FakeMessageService*>(&Messages()), nullptr);
}

TEST(Services, FileDialogFiltersBecomeNameFilters)
{
  // Bars split the filter into description and pattern pairs, and semicolons in a pattern become
  // spaces. For example "Bilder|*.png;*.jpg" gives "Bilder (*.png *.jpg)". A trailing empty
  // pattern gives "()", and text without a bar gives no filter.
  const struct
  {
    const char* Filter;
    QStringList Expected;
  } cases[] = {
    {"lzq-Datei (*.lzq)|*.lzq|alle Dateien (*.*)|*.*",
     {QStringLiteral("lzq-Datei (*.lzq)"), QStringLiteral("alle Dateien (*.*)")}},
    {"*.ini|*.ini|*.*|*.*", {QStringLiteral("*.ini (*.ini)"), QStringLiteral("*.* (*.*)")}},
    {"Bilder|*.png;*.jpg", {QStringLiteral("Bilder (*.png *.jpg)")}},
    {"Text (*.txt)|*.txt;*.asc", {QStringLiteral("Text (*.txt) (*.txt *.asc)")}},
    {"odd|", {QStringLiteral("odd ()")}},
    {"no pattern", {}},
    {"", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FileDialogNameFilters(QString::fromUtf8(c.Filter)), c.Expected) << c.Filter;
}

TEST(Services, WithoutDesktopNothingIsChosenOrOpened)
{
  // No fakes are installed here, so the default dialogs report Cancel and leave FileName empty.
  FileDialogOptions o;
  o.Title = QStringLiteral("Datei öffnen");
  EXPECT_FALSE(FileDialogs().OpenFile(o));
  EXPECT_FALSE(FileDialogs().SaveFile(o));
  EXPECT_TRUE(o.FileName.isEmpty());
  EXPECT_FALSE(Desktop().OpenUrl(QStringLiteral("https://www.example.com/")));
  EXPECT_FALSE(Desktop().OpenFile(QStringLiteral("/tmp/x.pdf")));
}

TEST(Services, FakeFileDialogsAnswerInOrderAndKeepTheOptions)
{
  FakeServices fakes;
  // An empty answer counts as Cancel. Every call is recorded in OpenShown, and the options it was
  // given are kept there.
  fakes.FileDialogs->OpenAnswers = {QStringLiteral("/d/a.lzq"), QString()};
  fakes.FileDialogs->PreviewAnswer = false;
  FileDialogOptions o;
  o.Folder = QStringLiteral("/d/");
  EXPECT_TRUE(FileDialogs().OpenFile(o));
  EXPECT_EQ(o.FileName, QStringLiteral("/d/a.lzq"));
  EXPECT_FALSE(o.Preview);
  EXPECT_FALSE(FileDialogs().OpenFile(o)); // empty answer: Cancel
  EXPECT_FALSE(FileDialogs().OpenFile(o)); // none left: Cancel
  ASSERT_EQ(fakes.FileDialogs->OpenShown.size(), 3);
  EXPECT_EQ(fakes.FileDialogs->OpenShown[0].Folder, QStringLiteral("/d/"));
}
} // namespace platform_services_test_cases
