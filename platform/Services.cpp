#include "platform/Services.h"

#include <QDebug>
#include <QElapsedTimer>

namespace platform {
namespace {

// Defaults for a program or test that installed nothing: never block, log
// what a user would have seen.
class QuietMessages : public MessageService
{
public:
  int MessageBox(const QString& Text, const QString& Caption, MsgType, int Buttons) override
  {
    qWarning().noquote() << "[message]" << Caption << Text;
    for (int b : {mbOK, mbYes, mbRetry, mbIgnore, mbNo, mbCancel, mbAbort})
      if (Buttons & b)
        return b;
    return mbOK;
  }
  void Beep() override {}
};

class QuietCursors : public CursorService
{
public:
  void PushWaitCursor() override {}
  void PopWaitCursor() override {}
};

class SystemClock : public ClockService
{
public:
  SystemClock() { FTimer.start(); }
  QDateTime Now() override { return QDateTime::currentDateTime(); }
  qint64 TickCount() override { return FTimer.elapsed(); }

private:
  QElapsedTimer FTimer;
};

class FixedScreen : public ScreenService
{
public:
  QSize ScreenSize() override { return {1920, 1080}; }
  int PixelsPerInchX() override { return 96; }
  int PixelsPerInchY() override { return 96; }
};

template <class Interface, class Default>
struct Slot
{
  std::unique_ptr<Interface> Installed;
  Interface& Get()
  {
    if (!Installed)
      Installed = std::make_unique<Default>();
    return *Installed;
  }
  void Set(std::unique_ptr<Interface> S) { Installed = std::move(S); }
};

Slot<MessageService, QuietMessages> GMessages;
Slot<CursorService, QuietCursors> GCursors;
Slot<ClockService, SystemClock> GClock;
Slot<ScreenService, FixedScreen> GScreen;

} // namespace

MessageService& Messages() { return GMessages.Get(); }
CursorService& Cursors() { return GCursors.Get(); }
ClockService& Clock() { return GClock.Get(); }
ScreenService& Screen() { return GScreen.Get(); }
void SetMessages(std::unique_ptr<MessageService> S) { GMessages.Set(std::move(S)); }
void SetCursors(std::unique_ptr<CursorService> S) { GCursors.Set(std::move(S)); }
void SetClock(std::unique_ptr<ClockService> S) { GClock.Set(std::move(S)); }
void SetScreen(std::unique_ptr<ScreenService> S) { GScreen.Set(std::move(S)); }

void ShowMessage(const QString& Text) { Messages().MessageBox(Text, QString(), MsgType::Information, mbOK); }
void ShowError(const QString& Text) { Messages().MessageBox(Text, QString(), MsgType::Error, mbOK); }
bool Confirm(const QString& Text)
{
  return Messages().MessageBox(Text, QString(), MsgType::Confirmation, mbYes | mbNo) == mbYes;
}
void MessageBeep() { Messages().Beep(); }

} // namespace platform
