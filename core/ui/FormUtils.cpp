/*
 * Small window helpers: the status-bar font, flat panel frames, centring a form over the main
 * window, moving controls, split hints, finding the visible main window, and a process-wide
 * terminate flag kept in a function-local static.
 */
#include "core/ui/FormUtils.h"

#include "platform/Services.h"

#include <QApplication>
#include <QFrame>
#include <QMainWindow>
#include <QWidget>

#include <algorithm>

void AssignStatusFont(QFont& Font) { Font = QApplication::font("QStatusBar"); }

void FlattenPanelWhenThemed(QFrame* Panel)
{
  if (!Panel)
    return;
  Panel->setFrameStyle(QFrame::Box | QFrame::Plain);
  Panel->setLineWidth(1);
}

void CenterFormOnMain(QWidget* Form, const QWidget* MainForm)
{
  if (!Form || !MainForm)
    return;
  const QRect main = MainForm->frameGeometry();
  const QSize size = Form->frameGeometry().size();
  // Centring: a 300 by 200 form over a main window at (0, 0) of 800 by 600 goes to (250, 200).
  int x = main.left() + (main.width() - size.width()) / 2;
  int y = main.top() + (main.height() - size.height()) / 2;
  x = std::max(x, 0);
  y = std::max(y, 0);
  const QSize screen = platform::Screen().ScreenSize();
  if (x + size.width() > screen.width())
    x = screen.width() - size.width();
  if (y + size.height() > screen.height())
    y = screen.height() - size.height();
  Form->move(x, y);
}

void MoveControlBy(QWidget* Control, int DX, int DY)
{
  if (Control)
    Control->move(Control->x() + DX, Control->y() + DY);
}

void SetHint(QWidget* W, const QString& Hint)
{
  // Only the first bar splits: "a|b|c" gives the tooltip "a" and the status text "b|c".
  const int bar = int(Hint.indexOf(QLatin1Char('|')));
  W->setToolTip(bar < 0 ? Hint : Hint.left(bar));
  W->setStatusTip(bar < 0 ? Hint : Hint.mid(bar + 1));
}

namespace {

bool& TerminateFlag()
{
  // One flag for the whole process, created on first use.
  static bool Flag = false;
  return Flag;
}

} // namespace

void RequestApplicationTerminate() { TerminateFlag() = true; }
bool ApplicationTerminated() { return TerminateFlag(); }
void ResetApplicationTerminated() { TerminateFlag() = false; }

QWidget* VisibleMainWindow()
{
  // The first visible QMainWindow among the top-level widgets; hidden main windows are skipped.
  for (QWidget* W : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(W) && W->isVisible())
      return W;
  return nullptr;
}
