#include "editor/ui/ProgramStart.h"

#include "editor/ui/DlgPosition.h"
#include "editor/ui/Startbild.h"

#include <QGuiApplication>

#include <memory>

int RunEditor(const TMasterSetup& Setup, const QStringList& Arguments,
              const std::function<int()>& MessageLoop)
{
  // The figures' dialogs are the editor's.
  SetFigureDialogs(std::make_unique<TEditorFigureDialogs>());
  TSplash splash;
  splash.ShowSplash(Setup.Edition);
  QGuiApplication::setApplicationDisplayName(QString());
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
  TMaster* m = master.get();
  splash.HideSplash(m, [m, Arguments] { m->OpenStartDocument(Arguments); });
  return MessageLoop();
}
