/*
 * Shows the splash and removes it no sooner than SplashMinimumTime after it appeared. ShowSplash
 * notes the start; HideSplash stores the main window and Done, then calls CheckTime. CheckTime
 * either arms the single-shot timer for the remaining time, which calls it again, or ends the
 * splash.
 */
#include "editor/ui/Startbild.h"

#include "editor/ui/EditionArtwork.h"
#include "platform/Services.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

TStartbild::TStartbild(const TEditionSettings& Edition)
  : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
  setObjectName(QStringLiteral("Startbild"));
  setFixedSize(400, 240);
  auto* image = new QLabel(this);
  image->setObjectName(QStringLiteral("Image1"));
  image->setGeometry(0, 0, 400, 240);
  image->setPixmap(EditionSplash(Edition));
  const QSize screen = platform::Screen().ScreenSize();
  // Centred on the screen: on 1920×1080 it sits at (760, 420).
  move((screen.width() - width()) / 2, (screen.height() - height()) / 2);
}

TSplash::TSplash()
{
  FTimer.setSingleShot(true);
  connect(&FTimer, &QTimer::timeout, this, [this] { CheckTime(); });
}

TSplash::~TSplash() = default;

void TSplash::ShowSplash(const TEditionSettings& Edition)
{
  FStart = platform::Clock().TickCount();
  FWindow = std::make_unique<TStartbild>(Edition);
  FWindow->show();
  FWindow->repaint();
}

void TSplash::HideSplash(QWidget* Main, std::function<void()> Done)
{
  FMain = Main;
  FDone = std::move(Done);
  if (FMain)
    FMain->setEnabled(false);
  // Above the main window just shown, also where no window manager keeps it
  // on top.
  if (FWindow)
    FWindow->raise();
  CheckTime();
}

bool TSplash::CheckTime()
{
  const qint64 now = platform::Clock().TickCount();
  if (now <= FStart + SplashMinimumTime) {
    // With a start of 1000 and now 2500, the timer waits 1000 + 2000 - 2500 + 1 = 501 ms, so the
    // next check passes.
    FTimer.start(int(FStart + SplashMinimumTime - now + 1));
    return false;
  }
  FTimer.stop();
  if (FMain)
    FMain->setEnabled(true);
  Free();
  // Done is moved out and cleared before it runs, so it runs only once.
  if (auto done = std::move(FDone)) {
    FDone = nullptr;
    done();
  }
  return true;
}

void TSplash::HideSplashAndWait(QWidget* Main)
{
  bool gone = false;
  QEventLoop loop;
  HideSplash(Main, [&] {
    gone = true;
    loop.quit();
  });
  // When the time was already up, Done ran inside HideSplash, and its quit came before the loop
  // existed; exec would then never return.
  if (!gone)
    loop.exec();
}

void TSplash::Free()
{
  if (FWindow) {
    FWindow->hide();
    FWindow.reset();
  }
}
