/*
 * Puts a proxy in front of the application's style that makes each title-bar button icon once,
 * through the wrapped style, and hands out that same icon on later requests. Installing it builds
 * the proxy from the current style's name.
 */
#include "platform/ui/SharedStyleIcons.h"

#include <QApplication>
#include <QIcon>
#include <QProxyStyle>

#include <array>

namespace platform {
namespace {

class TSharedTitleBarIconStyle : public QProxyStyle
{
public:
  explicit TSharedTitleBarIconStyle(const QString& Key) : QProxyStyle(Key) {}

  QIcon standardIcon(StandardPixmap Which, const QStyleOption* Option, const QWidget* Widget) const override
  {
    // Only the title-bar buttons: their pictures depend on neither the
    // widget nor the option.
    if (Which < SP_TitleBarMenuButton || Which > SP_TitleBarContextHelpButton)
      return QProxyStyle::standardIcon(Which, Option, Widget);
    // The range check above keeps this index between 0 and the array's last slot.
    QIcon& Icon = FTitleBar[size_t(Which - SP_TitleBarMenuButton)];
    if (Icon.isNull())
      Icon = QProxyStyle::standardIcon(Which, Option, Widget);
    return Icon;
  }

private:
  mutable std::array<QIcon, SP_TitleBarContextHelpButton - SP_TitleBarMenuButton + 1> FTitleBar;
};

} // namespace

void InstallSharedTitleBarIcons()
{
  QStyle* Current = QApplication::style();
  // An already installed proxy is left in place, so a second call wraps nothing again.
  if (!Current || dynamic_cast<TSharedTitleBarIconStyle*>(Current))
    return;
  QApplication::setStyle(new TSharedTitleBarIconStyle(Current->name()));
}

} // namespace platform
