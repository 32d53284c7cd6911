#include "pictures/ui/FilterPic.h"

#include "pictures/PicFileList.h"

#include "core/ui/CommandWrapper.h"
#include "platform/CanvasPainter.h"

#include <QPainter>

TFilterPic::TFilterPic(QWidget* Parent) : QWidget(Parent)
{
  setAttribute(Qt::WA_OpaquePaintEvent);
  FDib.OnChange = [this](TVXDib*) { update(); };
}

QRect TFilterPic::PictureRect() const
{
  int w = FDib.Width(), h = FDib.Height();
  FitIntoBox(w, h, width(), height());
  return QRect((width() - w) / 2, (height() - h) / 2, w, h);
}

platform::Dib TFilterPic::GetPreviewDIB() const
{
  if (FDib.DIB.IsNull())
    return {};
  const QRect r = PictureRect();
  return platform::StretchDIB(FDib.DIB, r.width(), r.height(), 0);
}

void TFilterPic::paintEvent(QPaintEvent*)
{
  RunCommand([&] {
    QPainter p(this);
    p.fillRect(rect(), palette().color(backgroundRole()));
    if (FDib.DIB.IsNull())
      return;
    platform::PainterCanvas c(&p, platform::DT_RASDISPLAY, logicalDpiX(), logicalDpiY());
    FDib.Draw(c, PictureRect());
  });
}
