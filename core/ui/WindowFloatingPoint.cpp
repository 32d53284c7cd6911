/*
 * Installs one application-wide event filter that calls ResetFloatingPoint whenever any object
 * reports a newly created platform surface; the filter passes every event on unchanged.
 */
#include "core/ui/WindowFloatingPoint.h"

#include "core/FloatingPointGuard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPlatformSurfaceEvent>
#include <QPointer>

namespace {

class TWindowFloatingPointFilter : public QObject
{
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override
  {
    // Sent once the native window exists.
    if (Event->type() == QEvent::PlatformSurface &&
        static_cast<QPlatformSurfaceEvent*>(Event)->surfaceEventType() ==
          QPlatformSurfaceEvent::SurfaceCreated)
      ResetFloatingPoint();
    return QObject::eventFilter(Watched, Event);
  }
};

} // namespace

void InstallWindowFloatingPointReset()
{
  QCoreApplication* App = QCoreApplication::instance();
  // A second call finds the filter and returns; the filter is deleted with the application object
  // it is parented to, which sets the pointer to null.
  static QPointer<QObject> Installed;
  if (!App || Installed)
    return;
  Installed = new TWindowFloatingPointFilter(App);
  App->installEventFilter(Installed);
}
