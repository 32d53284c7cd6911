#include "editions/Program.h"

#include "core/FloatingPointGuard.h"
#include "core/RegIniFile.h"
#include "platform/ui/QtServices.h"

#include <QApplication>
#include <QMainWindow>

int RunProgram(int argc, char** argv, const TEditionSettings& Edition)
{
  // Settings and per-user folders belong to the edition.
  SetProductRootKey(Edition.ProductRootKey);
  ResetFloatingPoint();
  QApplication app(argc, argv);
  QApplication::setApplicationName(Edition.FullCaption());
  platform::InstallQtServices();

  QMainWindow master;
  master.setObjectName(QStringLiteral("Master"));
  master.setWindowTitle(Edition.FullCaption());
  master.resize(747, 596);
  master.show();
  return app.exec();
}
