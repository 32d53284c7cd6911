#include "common/FakeServices.h"

#include <memory>

int FakeMessageService::MessageBox(const QString& Text, const QString& Caption, platform::MsgType Type,
                                   int Buttons)
{
  int answer = 0;
  if (!Answers.empty()) {
    answer = Answers.front();
    Answers.pop_front();
  } else {
    using namespace platform;
    answer = mbOK;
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
  MaxDepth = qMax(MaxDepth, ++Depth);
}

FakeServices::FakeServices()
{
  auto m = std::make_unique<FakeMessageService>();
  auto c = std::make_unique<FakeCursorService>();
  auto k = std::make_unique<FakeClock>();
  auto s = std::make_unique<FakeScreen>();
  Messages = m.get();
  Cursors = c.get();
  Clock = k.get();
  Screen = s.get();
  platform::SetMessages(std::move(m));
  platform::SetCursors(std::move(c));
  platform::SetClock(std::move(k));
  platform::SetScreen(std::move(s));
}

FakeServices::~FakeServices()
{
  platform::SetMessages(nullptr);
  platform::SetCursors(nullptr);
  platform::SetClock(nullptr);
  platform::SetScreen(nullptr);
}
