#pragma once

#include <QVariantList>
#include <QWidget>

// A small tooltip-like window that shows a short value next to the mouse
// while the user drags something (the stop editor shows the position of
// the dragged colour stop in it). One instance serves the whole program.
class TKVDataTip : public QWidget
{
  Q_OBJECT

public:
  explicit TKVDataTip(QWidget* Parent = nullptr);

  // At the mouse, 12 pixels right and 10 below.
  virtual void ShowTip(const QString& Text);
  // Top-left corner at (X, Y) in screen coordinates, moved to the other
  // side of the point when the tip would leave the screen.
  virtual void ShowTipAt(int X, int Y, const QString& Text);
  void ShowTipFmt(int X, int Y, const QString& Fmt, const QVariantList& Args);
  void HideTip();

  const QString& Text() const { return FText; }
  // Set once the window exists; showing does nothing while it is false.
  bool Active = true;

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  // The window placed at Rect (left, top, right, bottom) with Text.
  void ActivateHint(QRect Rect, const QString& Text);
  QRect CalcHintRect(int MaxWidth, const QString& Text) const;

  QString FText;
};

// The process-wide tip, made on first use (after the application object)
// and freed when the application ends.
TKVDataTip& KVDataTip();
