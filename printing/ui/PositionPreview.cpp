#include "printing/ui/PositionPreview.h"

#include "core/ScaleCanvas.h"
#include "core/ui/CommandWrapper.h"
#include "document/Etikett.h"
#include "platform/Services.h"
#include "printing/PositionPattern.h"

#include <QMouseEvent>
#include <QPainter>

TPositionPreview::TPositionPreview(QWidget* Parent) : QWidget(Parent)
{
  setObjectName(QStringLiteral("pbPreview"));
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TPositionPreview::Attach(TEtikett* Sheet, QString* Pattern)
{
  FSheet = Sheet;
  FPattern = Pattern;
  update();
}

int TPositionPreview::PositionAt(const QPoint& P) const
{
  if (!FSheet)
    return 0;
  TCustomScaler S;
  FitPositionPreview(S, *FSheet, width(), height());
  return PositionPreviewHit(S, *FSheet, P.x(), P.y());
}

void TPositionPreview::paintEvent(QPaintEvent*)
{
  RunCommand([&] {
    if (!FSheet || !FPattern)
      return;
    QPainter Painter(this);
    platform::PainterCanvas Device(&Painter, platform::DT_RASDISPLAY, platform::Screen().PixelsPerInchX(),
                                   platform::Screen().PixelsPerInchY());
    TScaleCanvas Canvas(&Device);
    FitPositionPreview(Canvas, *FSheet, width(), height());
    PaintPositionPreview(Canvas, *FSheet, *FPattern);
  });
}

void TPositionPreview::mousePressEvent(QMouseEvent* Event)
{
  RunCommand([&] {
    if (!FPattern)
      return;
    const int Position = PositionAt(Event->position().toPoint());
    if (Position == 0)
      return;
    TogglePosition(*FPattern, Position);
    update();
    if (OnPatternChanged)
      OnPatternChanged();
  });
}
