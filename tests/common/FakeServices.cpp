/*
 * Fake platform services that answer from queues the test fills and record each message, dialog
 * and wait cursor asked of them. FakeServices installs one of each and detaches them all again
 * when it is destroyed.
 */
#include "common/FakeServices.h"

#include <memory>

int FakeMessageService::MessageBox(const QString& Text, const QString& Caption, platform::MsgType Type,
                                   int Buttons)
{
  int answer = 0;
  if (!Answers.empty()) {
    answer = Answers.front();
    Answers.pop_front();
    // Escape is mapped through the program's own rule for the offered buttons; any other queued
    // answer is returned even if that button was not offered.
    if (answer == Escape)
      answer = platform::EscapeAnswer(Buttons);
  } else {
    using namespace platform;
    answer = mbOK;
    // With no queued answer, the first offered button in this order is pressed: Yes, No and Cancel
    // give mbYes, and no listed button offered leaves mbOK.
    for (int b : {mbOK, mbYes, mbRetry, mbIgnore, mbNo, mbCancel, mbAbort})
      if (Buttons & b) {
        answer = b;
        break;
      }
  }
  Shown.append({Text, Caption, Type, Buttons, answer});
  return answer;
}

QStringList FakeMessageService::Texts() const
{
  QStringList l;
  for (const auto& m : Shown)
    l << m.Text;
  return l;
}

void FakeMessageService::Clear()
{
  Answers.clear();
  Shown.clear();
  Beeps = 0;
}

void FakeCursorService::PushWaitCursor()
{
  ++Pushes;
  // MaxDepth keeps the deepest nesting reached, so it can still be read after the waits have
  // popped.
  MaxDepth = qMax(MaxDepth, ++Depth);
}

namespace {

bool Answer(std::deque<QString>& Answers, QList<platform::FileDialogOptions>& Shown,
            platform::FileDialogOptions& Options)
{
  // The options are recorded even when the dialog is cancelled.
  Shown.append(Options);
  if (Answers.empty())
    return false;
  const QString name = Answers.front();
  Answers.pop_front();
  // An empty queued name cancels, and it is used up like any other answer.
  if (name.isEmpty())
    return false;
  Options.FileName = name;
  return true;
}

} // namespace

bool FakeFileDialogs::OpenFile(platform::FileDialogOptions& Options)
{
  const bool ok = Answer(OpenAnswers, OpenShown, Options);
  // The preview choice is written back whether or not a file was chosen.
  Options.Preview = PreviewAnswer;
  return ok;
}

bool FakeFileDialogs::SaveFile(platform::FileDialogOptions& Options)
{
  return Answer(SaveAnswers, SaveShown, Options);
}

FakeServices::FakeServices()
{
  auto m = std::make_unique<FakeMessageService>();
  auto c = std::make_unique<FakeCursorService>();
  auto k = std::make_unique<FakeClock>();
  auto s = std::make_unique<FakeScreen>();
  auto f = std::make_unique<FakeFileDialogs>();
  auto d = std::make_unique<FakeDesktop>();
  Messages = m.get();
  Cursors = c.get();
  Clock = k.get();
  Screen = s.get();
  FileDialogs = f.get();
  Desktop = d.get();
  platform::SetMessages(std::move(m));
  platform::SetCursors(std::move(c));
  platform::SetClock(std::move(k));
  platform::SetScreen(std::move(s));
  platform::SetFileDialogs(std::move(f));
  platform::SetDesktop(std::move(d));
}

FakeServices::~FakeServices()
{
  platform::SetMessages(nullptr);
  platform::SetCursors(nullptr);
  platform::SetClock(nullptr);
  platform::SetScreen(nullptr);
  platform::SetFileDialogs(nullptr);
  platform::SetDesktop(nullptr);
}
