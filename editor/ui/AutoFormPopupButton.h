#pragma once

#include "core/ui/OwnedPopup.h"
#include "core/ui/SpeedButton.h"

#include <QImage>

#include <functional>

class TAutoFormPopupButton;

// The sheet of the auto shapes the flyout offers: 8 columns of 23 pixels by
// 9 rows of 22, each cell a small drawing of its shape (a placeholder for a
// shape the program cannot make).
QImage AutoFormSheet();

// The flyout of auto shapes beside its button.
class TAutoFormPopupForm : public TOwnedPopup
{
  Q_OBJECT
public:
  explicit TAutoFormPopupForm(TAutoFormPopupButton* Owner);

  static constexpr int CellWidth = 23;
  static constexpr int CellHeight = 22;
  static constexpr int Columns = 8;
  static constexpr int Rows = 9;

  // Right of the button (left of it or bottom-aligned near the edges).
  void ShowAtButton();
  // The cell at a client point (-999 for none) and its rectangle.
  static int CellAt(const QPoint& P, const QSize& Client, QRect* CellRect = nullptr);
  int CurrentIndex() const { return FIndex; }

protected:
  void Cancel() override;
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

private:
  void HotTrack(const QPoint& P, bool Sunken);

  TAutoFormPopupButton* FButton;
  QImage FSheet;
  int FIndex = -999;
  QRect FHotRect;
  bool FSunken = false;
};

// The palette button of auto shapes: a click opens the flyout; the shape
// chosen there (or nothing) is reported.
class TAutoFormPopupButton : public TSpeedButton
{
  Q_OBJECT
public:
  explicit TAutoFormPopupButton(QWidget* Parent = nullptr);

  std::function<void(QObject* Sender, const QString& AClassName)> OnAutoFormSelect;
  std::function<void(QObject* Sender)> OnCancelSelect;

  void DropDown();
  // Closes the flyout: -999 cancels, any other index chooses that shape.
  void ClosePopup(int Index);
  bool IsOpen() const { return FOpen; }
  TAutoFormPopupForm* PopupForm() const { return FPopup; }

private:
  TAutoFormPopupForm* FPopup;
  bool FOpen = false;
};
