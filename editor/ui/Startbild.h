#pragma once

#include "editor/EditionSettings.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// The splash window: the edition's picture, no border, on top, centred.
class TStartbild : public QWidget
{
  Q_OBJECT
public:
  explicit TStartbild(const TEditionSettings& Edition);
};

// The splash stays at least SplashMinimumTime milliseconds (by the clock
// service) from ShowSplash on, with the main window disabled meanwhile.
constexpr qint64 SplashMinimumTime = 2000;

class TSplash : public QObject
{
  Q_OBJECT
public:
  TSplash();
  ~TSplash() override;

  // Notes the time, then shows the splash and paints it at once.
  void ShowSplash(const TEditionSettings& Edition);
  // Disables Main until the time is up, then enables it, frees the splash
  // and runs Done; all at once when the time is already up.
  void HideSplash(QWidget* Main, std::function<void()> Done);
  // The same, waiting here (events go on meanwhile).
  void HideSplashAndWait(QWidget* Main);
  // Frees the splash at once (the main window could not be made).
  void Free();

  // The timer's check; true when the splash went.
  bool CheckTime();
  bool Visible() const { return bool(FWindow); }
  TStartbild* Window() const { return FWindow.get(); }
  const QTimer& Timer() const { return FTimer; }

private:
  std::unique_ptr<TStartbild> FWindow;
  QPointer<QWidget> FMain;
  std::function<void()> FDone;
  qint64 FStart = 0;
  QTimer FTimer;
};
