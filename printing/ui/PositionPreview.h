#pragma once

#include <QWidget>

#include <functional>

class TEtikett;

// The sheet preview of the print dialogs (a paint box): the whole page,
// free positions in the stock's look, used ones grey and crossed. A click on
// a label toggles its position in the mask; a click between labels does
// nothing. From the keyboard: Tab reaches it, the arrow keys, Home and End
// move a frame from label to label and Space toggles the framed one. The
// dialog owns the sheet and the mask.
class TPositionPreview : public QWidget
{
  Q_OBJECT
public:
  explicit TPositionPreview(QWidget* Parent = nullptr);

  // Both stay the caller's and must outlive the preview.
  void Attach(TEtikett* Sheet, QString* Pattern);
  // After a change of the mask.
  std::function<void()> OnPatternChanged;

  // The position (from 1) under a point of the widget; 0 for none.
  int PositionAt(const QPoint& P) const;
  // The position the keyboard works on (from 1).
  int CurrentPosition() const;

protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;

private:
  void Toggle(int Position);

  TEtikett* FSheet = nullptr;
  QString* FPattern = nullptr;
  int FCurrent = 1;
};
