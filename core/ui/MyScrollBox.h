#pragma once

#include <QScrollArea>

#include <functional>

// A scroll box that takes the focus when clicked and, while it has the
// focus, gets every key (Tab and the arrows too). It reports scrolling, a
// thumb dragged while the bar does not track, and the end of a resize.
class TMyScrollBox : public QScrollArea
{
  Q_OBJECT

public:
  explicit TMyScrollBox(QWidget* Parent = nullptr);

  bool TabStop = true;
  std::function<void(QObject* Sender)> OnScroll;
  std::function<void(QObject* Sender, bool Hori, int Pos)> OnThumb;
  std::function<void(QObject* Sender)> OnAfterResize;

protected:
  void mousePressEvent(QMouseEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  bool focusNextPrevChild(bool Next) override;
};
