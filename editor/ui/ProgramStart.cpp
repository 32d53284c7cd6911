#include "editor/ui/ProgramStart.h"

#include "core/Debug.h"
#include "editor/ui/DlgPosition.h"
#include "editor/ui/Startbild.h"
#include "platform/Services.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QWindow>

#include <memory>

namespace {

// Notes in the developer trace when the message loop next runs out of work
// (the start-up benchmark reads the window's and the document's times).
void TraceWhenIdle(const QString& Text)
{
  if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance())
    QObject::connect(
      d, &QAbstractEventDispatcher::aboutToBlock, d, [Text] { GetDebug().Log(Text); },
      Qt::SingleShotConnection);
}

} // namespace

int RunEditor(const TMasterSetup& Setup, const QStringList& Arguments,
              const std::function<int()>& MessageLoop)
{
  // The figures' dialogs are the editor's.
  SetFigureDialogs(std::make_unique<TEditorFigureDialogs>());
  TSplash splash;
  splash.ShowSplash(Setup.Edition);
  platform::SetApplicationTitle(QString());
  std::unique_ptr<TMaster> master;
  try {
    master = std::make_unique<TMaster>(Setup);
  } catch (...) {
    splash.Free();
    throw;
  }
  if (master->TerminateRequested) {
    splash.HideSplashAndWait(master.get());
    master->OpenStartDocument(Arguments);
    return 0;
  }
  master->show();
  TraceWhenIdle(QStringLiteral("Hauptfenster bereit"));
  TMaster* m = master.get();
  splash.HideSplash(m, [m, Arguments] {
    GetDebug().Log(QStringLiteral("Startdokument"));
    m->AskPrinterBorders();
    m->OpenStartDocument(Arguments);
    // Started on a document no dialog opened before it, and so none gave
    // the keyboard back: the main window asks for it (without a window
    // manager nobody else would).
    if (!QApplication::activeModalWidget() && !QGuiApplication::focusWindow() && m->windowHandle())
      m->windowHandle()->requestActivate();
    m->StartDone = true;
    TraceWhenIdle(QStringLiteral("Startdokument bereit"));
  });
  return MessageLoop();
}
