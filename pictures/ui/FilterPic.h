#pragma once

#include "pictures/VXDib.h"

#include <QWidget>

// Shows a picture fitted into the control and centred; small pictures are
// enlarged.
class TFilterPic : public QWidget
{
  Q_OBJECT
public:
  explicit TFilterPic(QWidget* Parent = nullptr);

  TVXDib& Dib() { return FDib; }
  // The picture resampled to the size at which the control shows it; null
  // when there is none.
  platform::Dib GetPreviewDIB() const;
  // Where the picture is drawn.
  QRect PictureRect() const;

protected:
  void paintEvent(QPaintEvent* E) override;

private:
  TVXDib FDib;
};
