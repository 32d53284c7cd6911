#pragma once

#include <QWidget>

#include <functional>

class TEtikett;

// The sheet preview of the print dialogs (a paint box): the whole page,
// free positions in the stock's look, used ones grey and crossed. A click on
// a label toggles its position in the mask; a click between labels does
// nothing. The dialog owns the sheet and the mask.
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

protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;

private:
  TEtikett* FSheet = nullptr;
  QString* FPattern = nullptr;
};
