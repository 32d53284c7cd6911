#include "platform/ui/SharedStyleIcons.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProxyStyle>
#include <QStyle>

#include <memory>

namespace platform_shared_style_icons_test_cases {

// A document frame with its title bar, drawn by the application's style.
QImage FramePicture()
{
  QMdiArea Area;
  Area.resize(300, 200);
  QMdiSubWindow* Sub = Area.addSubWindow(new QLabel(QStringLiteral("Etikett")));
  Sub->setWindowTitle(QStringLiteral("Etikett1"));
  Sub->setGeometry(10, 10, 200, 120);
  Area.show();
  QApplication::processEvents();
  return Area.grab().toImage();
}

// Each title-bar button's icon is the same picture every time the frames
// ask for it (a new one each time left its name in the toolkit's picture
// cache for good); the frames look as the style draws them.
TEST(SharedTitleBarIcons, EachButtonIconIsMadeOnceAndTheFramesLookTheSame)
{
  const QString StyleName = QApplication::style()->name();
  const QImage Before = FramePicture();

  platform::InstallSharedTitleBarIcons();
  QStyle* Installed = QApplication::style();
  auto* Proxy = qobject_cast<QProxyStyle*>(Installed);
  ASSERT_NE(Proxy, nullptr);
  EXPECT_EQ(Proxy->baseStyle()->name(), StyleName);
  platform::InstallSharedTitleBarIcons();
  EXPECT_EQ(QApplication::style(), Installed) << "a second call put another style in front";

  for (QStyle::StandardPixmap Which :
       {QStyle::SP_TitleBarMenuButton, QStyle::SP_TitleBarMinButton, QStyle::SP_TitleBarMaxButton,
        QStyle::SP_TitleBarCloseButton, QStyle::SP_TitleBarNormalButton, QStyle::SP_TitleBarShadeButton,
        QStyle::SP_TitleBarUnshadeButton, QStyle::SP_TitleBarContextHelpButton}) {
    const QIcon First = Installed->standardIcon(Which);
    const QIcon Again = Installed->standardIcon(Which);
    EXPECT_EQ(First.cacheKey(), Again.cacheKey()) << "button " << int(Which);
    EXPECT_EQ(First.pixmap(16, 16).cacheKey(), Again.pixmap(16, 16).cacheKey()) << "button " << int(Which);
  }
  // Other icons are the style's own as before.
  EXPECT_FALSE(Installed->standardIcon(QStyle::SP_DialogOkButton).isNull());

  EXPECT_EQ(FramePicture(), Before);
}

} // namespace platform_shared_style_icons_test_cases
