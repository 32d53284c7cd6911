#pragma once

// Fakes of the platform services for every subsystem's tests: they record
// what the user would have seen and answer from what the test prepared.
//
//   FakeServices fakes;                       // installs all of them
//   fakes.Messages->Answers.push_back(platform::mbNo);
//   ... run the code ...
//   ASSERT_EQ(fakes.Messages->Shown.size(), 1);
//   EXPECT_EQ(fakes.Messages->Shown[0].Type, platform::MsgType::Confirmation);
//
// The destructor puts the quiet defaults back.

#include "platform/Services.h"

#include <QDateTime>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <deque>

struct ShownMessage
{
  QString Text;
  QString Caption;
  platform::MsgType Type;
  int Buttons; // MsgButton bits offered
  int Answer;  // the button the fake pressed
};

class FakeMessageService : public platform::MessageService
{
public:
  // Answers handed out in order; when empty, the first offered button of
  // OK, Yes, Retry, Ignore, No, Cancel, Abort is pressed. Escape closes the
  // box with the key: the answer is what the program's boxes give for it
  // (platform::EscapeAnswer).
  static constexpr int Escape = -1;
  std::deque<int> Answers;
  QList<ShownMessage> Shown;
  int Beeps = 0;

  int MessageBox(const QString& Text, const QString& Caption, platform::MsgType Type, int Buttons) override;
  void Beep() override { ++Beeps; }

  // Texts of every message shown, in order.
  QStringList Texts() const;
  void Clear();
};

class FakeCursorService : public platform::CursorService
{
public:
  int Depth = 0; // wait cursors currently shown
  int MaxDepth = 0;
  int Pushes = 0;
  void PushWaitCursor() override;
  void PopWaitCursor() override { --Depth; }
  // Every step of work that told how far it got, and whether it ended.
  struct TProgressStep
  {
    QString Text;
    qint64 Done;
    qint64 Total;
    bool Stoppable = false;
  };
  QList<TProgressStep> ProgressSteps;
  int ProgressEnds = 0;
  // The user asks to stop at this step of stoppable work (counted from 1;
  // 0: never), and goes on asking until the work ends.
  int StopAtStep = 0;
  void ShowProgress(const QString& Text, qint64 Done, qint64 Total) override
  {
    ProgressSteps.push_back({Text, Done, Total});
  }
  bool ShowStoppableProgress(const QString& Text, qint64 Done, qint64 Total) override
  {
    ProgressSteps.push_back({Text, Done, Total, true});
    return StopAtStep > 0 && ProgressSteps.size() >= StopAtStep;
  }
  void EndProgress() override { ++ProgressEnds; }
};

class FakeClock : public platform::ClockService
{
public:
  QDateTime Time = QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0));
  qint64 Ticks = 1000;
  // Added to the tick count after each reading: time that passes between
  // two readings without the test stepping in.
  qint64 AutoAdvance = 0;

  QDateTime Now() override { return Time; }
  qint64 TickCount() override
  {
    const qint64 t = Ticks;
    Advance(AutoAdvance);
    return t;
  }
  // Moves both the wall clock and the tick count on.
  void Advance(qint64 Milliseconds)
  {
    Ticks += Milliseconds;
    Time = Time.addMSecs(Milliseconds);
  }
};

class FakeScreen : public platform::ScreenService
{
public:
  QSize Size = QSize(1920, 1080);
  int DpiX = 96;
  int DpiY = 96;

  QSize ScreenSize() override { return Size; }
  int PixelsPerInchX() override { return DpiX; }
  int PixelsPerInchY() override { return DpiY; }
};

// File dialogs answer from prepared file names (an empty name or none left:
// Cancel) and keep what they were shown.
class FakeFileDialogs : public platform::FileDialogService
{
public:
  std::deque<QString> OpenAnswers;
  std::deque<QString> SaveAnswers;
  QList<platform::FileDialogOptions> OpenShown;
  QList<platform::FileDialogOptions> SaveShown;
  // The preview check box as the user leaves it (open dialog).
  bool PreviewAnswer = true;

  bool OpenFile(platform::FileDialogOptions& Options) override;
  bool SaveFile(platform::FileDialogOptions& Options) override;
};

// Records what was handed to the desktop; answers Result.
class FakeDesktop : public platform::DesktopService
{
public:
  QStringList OpenedFiles;
  QStringList OpenedUrls;
  bool Result = true;

  bool OpenFile(const QString& Path) override
  {
    OpenedFiles << Path;
    return Result;
  }
  bool OpenUrl(const QString& Url) override
  {
    OpenedUrls << Url;
    return Result;
  }
};

// Installs one fake of each service for its lifetime. The pointers stay
// owned by the platform layer and are valid until the destructor runs.
class FakeServices
{
public:
  FakeServices();
  ~FakeServices();
  FakeServices(const FakeServices&) = delete;
  FakeServices& operator=(const FakeServices&) = delete;

  FakeMessageService* Messages;
  FakeCursorService* Cursors;
  FakeClock* Clock;
  FakeScreen* Screen;
  FakeFileDialogs* FileDialogs;
  FakeDesktop* Desktop;
};
