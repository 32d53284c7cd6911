// The floor that BM_StartupAgainstBareWindow compares the label edition
// with: a Qt Widgets main window with a menu and a status bar, and nothing
// else. When QUIRA_BARE_READY_FILE names a file, "ready" is written to it
// once the window is shown and the message loop first runs out of work, as
// the program's trace says "Hauptfenster bereit".
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char** argv)
{
  QApplication App(argc, argv);
  QMainWindow Window;
  Window.setWindowTitle(QStringLiteral("Bare window"));
  QMenu* File = Window.menuBar()->addMenu(QStringLiteral("&File"));
  File->addAction(QStringLiteral("&New"));
  File->addAction(QStringLiteral("&Open..."));
  File->addSeparator();
  File->addAction(QStringLiteral("E&xit"), &App, &QApplication::quit);
  Window.menuBar()->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("&About"));
  Window.statusBar()->showMessage(QStringLiteral("Ready"));
  Window.resize(747, 596);
  Window.show();
  const QString Ready = qEnvironmentVariable("QUIRA_BARE_READY_FILE");
  if (!Ready.isEmpty())
    QObject::connect(
      QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &App,
      [Ready] {
        QFile F(Ready);
        if (F.open(QIODevice::WriteOnly | QIODevice::Append))
          F.write("ready\n");
      },
      Qt::SingleShotConnection);
  return App.exec();
}
