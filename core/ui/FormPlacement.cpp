/*
 * Saves a window's state and bounds in the settings store and restores them, with two pure helpers
 * that keep restored bounds on the desktop. Loading reads the state first: minimised or maximised
 * returns at once, while normal clears both flags, resizes to the fitted size and moves the window
 * only when a stored position overlaps a screen. Saving writes the state always and the bounds
 * only when the window is not maximised.
 */
#include "core/ui/FormPlacement.h"

#include "core/RegIniFile.h"
#include "platform/Services.h"

#include <QStringList>
#include <QWidget>

namespace {

// The values written as "WindowState".
enum : int { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };

int StateOf(const QWidget* Form)
{
  if (Form->windowState() & Qt::WindowMinimized)
    return wsMinimized;
  if (Form->windowState() & Qt::WindowMaximized)
    return wsMaximized;
  return wsNormal;
}

} // namespace

QRect FitPlacementToScreen(const QRect& Bounds, const QSize& Screen)
{
  int l = Bounds.left(), t = Bounds.top(), w = Bounds.width(), h = Bounds.height();
  if (w > Screen.width())
    w = Screen.width();
  if (h > Screen.height())
    h = Screen.height();
  // With >=, a window ending exactly at the edge is also checked. On a 1024-wide screen, l = 900
  // and w = 200 give 1100, so l becomes 824.
  if (l + w >= Screen.width())
    l = Screen.width() - w;
  if (t + h >= Screen.height())
    t = Screen.height() - h;
  // A window already the screen's size may have been pushed to a negative left; this brings it
  // back to 0.
  if (l < 0)
    l = 0;
  if (t < 0)
    t = 0;
  return QRect(l, t, w, h);
}

bool PlacementOnAScreen(const QRect& Bounds, const QList<QRect>& Screens)
{
  for (const QRect& S : Screens)
    if (S.intersects(Bounds))
      return true;
  return false;
}

void SaveFormPlacement(QWidget* Form, const QString& Section)
{
  TVXRegIniFile& Reg = GetRegIniFile();
  const int state = StateOf(Form);
  Reg.WriteInteger(Section, QStringLiteral("WindowState"), state);
  if (state == wsMaximized)
    return;
  // A minimised window still reports its normal bounds.
  const QRect r = state == wsNormal ? QRect(Form->pos(), Form->size()) : Form->normalGeometry();
  Reg.WriteInteger(Section, QStringLiteral("Left"), r.left());
  Reg.WriteInteger(Section, QStringLiteral("Top"), r.top());
  Reg.WriteInteger(Section, QStringLiteral("Width"), r.width());
  Reg.WriteInteger(Section, QStringLiteral("Height"), r.height());
}

void LoadFormPlacement(QWidget* Form, const QString& Section)
{
  TVXRegIniFile& Reg = GetRegIniFile();
  // The current state is the default, so a missing key leaves the window's state as it is.
  const int state = Reg.ReadInteger(Section, QStringLiteral("WindowState"), StateOf(Form));
  switch (state) {
  case wsMinimized:
    Form->setWindowState((Form->windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized);
    return;
  case wsMaximized:
    Form->setWindowState((Form->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    return;
  case wsNormal: break;
  default: return; // an unknown state: leave the window as it is
  }
  Form->setWindowState(Form->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
  QStringList Stored;
  // The names present in the section show whether Left or Top was stored at all, which the
  // defaulted reads below cannot tell.
  Reg.ReadSection(Section, Stored);
  const auto Has = [&Stored](const char* Name) {
    return Stored.contains(QLatin1String(Name), Qt::CaseInsensitive);
  };
  const QRect stored(Reg.ReadInteger(Section, QStringLiteral("Left"), Form->x()),
                     Reg.ReadInteger(Section, QStringLiteral("Top"), Form->y()),
                     Reg.ReadInteger(Section, QStringLiteral("Width"), Form->width()),
                     Reg.ReadInteger(Section, QStringLiteral("Height"), Form->height()));
  // Without a stored position (a first run), or with one on no screen of
  // this desktop (a screen since removed), the window keeps the place it
  // gets anyway: a dialog centred on its owner, the main window centred on
  // the screen.
  const bool Place =
    (Has("Left") || Has("Top")) && PlacementOnAScreen(stored, platform::Screen().ScreenRects());
  // Fitted even when the window is not moved, so the resize below still stays within the screen.
  const QRect r = FitPlacementToScreen(stored, platform::Screen().ScreenSize());
  if (Place)
    Form->move(r.topLeft());
  Form->resize(r.size());
}
