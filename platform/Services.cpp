/*
 * Quiet defaults stand in for every service a program or test left uninstalled. Each service is
 * held in a Slot that builds its default on the first Get and replaces it on Set; after
 * Set(nullptr), the next Get builds the default again. The rest are shorthands over Messages(),
 * the conversion of a filter string to Qt name filters, the answer of an escaped message box, and
 * the application title kept in a function-static string.
 */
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
    // This order makes the answer: mbYes|mbNo gives mbYes, so Confirm returns true; mbOK|mbCancel
    // gives mbOK; no known bit gives mbOK.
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
  // Ticks count from when the clock was built, which for the default is the first Clock() call.
  SystemClock() { FTimer.start(); }
  QDateTime Now() override { return QDateTime::currentDateTime(); }
  qint64 TickCount() override { return FTimer.elapsed(); }

private:
  QElapsedTimer FTimer;
};

class FixedScreen : public ScreenService
{
public:
  // Fixed values, 1920 by 1080 at 96 pixels per inch, whatever the machine has.
  QSize ScreenSize() override { return {1920, 1080}; }
  int PixelsPerInchX() override { return 96; }
  int PixelsPerInchY() override { return 96; }
};

// Without a desktop nothing is chosen or opened.
class NoFileDialogs : public FileDialogService
{
public:
  bool OpenFile(FileDialogOptions& O) override
  {
    qWarning().noquote() << "[open dialog]" << O.Title;
    return false;
  }
  bool SaveFile(FileDialogOptions& O) override
  {
    qWarning().noquote() << "[save dialog]" << O.Title;
    return false;
  }
};

class NoDesktop : public DesktopService
{
public:
  bool OpenFile(const QString& Path) override
  {
    qWarning().noquote() << "[open file]" << Path;
    return false;
  }
  bool OpenUrl(const QString& Url) override
  {
    qWarning().noquote() << "[open url]" << Url;
    return false;
  }
};

template <class Interface, class Default>
struct Slot
{
  std::unique_ptr<Interface> Installed;
  Interface& Get()
  {
    // Built lazily, so a default is made only when asked for, and a Set(nullptr) falls back to it
    // here.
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
Slot<FileDialogService, NoFileDialogs> GFileDialogs;
Slot<DesktopService, NoDesktop> GDesktop;

} // namespace

MessageService& Messages() { return GMessages.Get(); }
CursorService& Cursors() { return GCursors.Get(); }
ClockService& Clock() { return GClock.Get(); }
ScreenService& Screen() { return GScreen.Get(); }
FileDialogService& FileDialogs() { return GFileDialogs.Get(); }
DesktopService& Desktop() { return GDesktop.Get(); }
void SetMessages(std::unique_ptr<MessageService> S) { GMessages.Set(std::move(S)); }
void SetCursors(std::unique_ptr<CursorService> S) { GCursors.Set(std::move(S)); }
void SetClock(std::unique_ptr<ClockService> S) { GClock.Set(std::move(S)); }
void SetScreen(std::unique_ptr<ScreenService> S) { GScreen.Set(std::move(S)); }
void SetFileDialogs(std::unique_ptr<FileDialogService> S) { GFileDialogs.Set(std::move(S)); }
void SetDesktop(std::unique_ptr<DesktopService> S) { GDesktop.Set(std::move(S)); }

QStringList FileDialogNameFilters(const QString& Filter)
{
  QStringList result;
  const QStringList parts = Filter.split(QLatin1Char('|'));
  // Steps over description and pattern pairs; a last description without patterns is dropped, so
  // three parts give one filter.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString description = parts[i].trimmed();
    QString patterns = parts[i + 1].trimmed();
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    // "Text|*.txt;*.asc" becomes "Text (*.txt *.asc)", while "Text (*.txt *.asc)|*.txt;*.asc" is
    // kept as written instead of getting its patterns twice.
    if (description.endsWith(QLatin1Char(')')) &&
        description.endsWith(QLatin1Char('(') + patterns + QLatin1Char(')')))
      result << description;
    else
      result << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
  }
  return result;
}

void ShowMessage(const QString& Text) { Messages().MessageBox(Text, QString(), MsgType::Information, mbOK); }
void ShowError(const QString& Text) { Messages().MessageBox(Text, QString(), MsgType::Error, mbOK); }

int EscapeAnswer(int Buttons)
{
  // mbYes|mbNo gives mbNo; when none of these bits is offered, as with mbYes|mbRetry, mbCancel is
  // returned although it is no button there.
  for (int b : {mbCancel, mbNo, mbAbort, mbIgnore, mbOK})
    if (Buttons & b)
      return b;
  return mbCancel;
}

bool Confirm(const QString& Text)
{
  return Messages().MessageBox(Text, QString(), MsgType::Confirmation, mbYes | mbNo) == mbYes;
}
void MessageBeep() { Messages().Beep(); }

namespace {
QString& ApplicationTitleText()
{
  // Empty until SetApplicationTitle is called.
  static QString Title;
  return Title;
}
} // namespace

QString ApplicationTitle() { return ApplicationTitleText(); }

void SetApplicationTitle(const QString& Title) { ApplicationTitleText() = Title; }

} // namespace platform
