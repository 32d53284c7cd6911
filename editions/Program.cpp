#include "editions/Program.h"

#include <QApplication>
#include <QMainWindow>

int RunProgram(int argc, char** argv, const TEditionSettings& Edition)
{
  QApplication app(argc, argv);
  QApplication::setApplicationName(Edition.FullCaption());

  QMainWindow master;
  master.setObjectName(QStringLiteral("Master"));
  master.setWindowTitle(Edition.FullCaption());
  master.resize(747, 596);
  master.show();
  return app.exec();
}
