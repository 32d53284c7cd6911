/*
 * Draws the attached sheet and its position mask scaled to the widget and maps clicks to positions
 * through the same fit. It keeps a current position for the keyboard, framed while the widget has
 * the focus. Mouse and Space both go through Toggle, which changes the caller's mask string in
 * place, repaints and calls OnPatternChanged.
 */
#include "printing/ui/PositionPreview.h"

#include "core/ScaleCanvas.h"
#include "core/ui/CommandWrapper.h"
#include "document/Etikett.h"
#include "platform/Services.h"
#include "printing/PositionPattern.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

TPositionPreview::TPositionPreview(QWidget* Parent) : QWidget(Parent)
{
  setObjectName(QStringLiteral("pbPreview"));
  // Qt fills the background before each paint, so the area around the fitted page gets the
  // widget's background.
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  // Tab and clicks give it the focus, which the key handling needs.
  setFocusPolicy(Qt::StrongFocus);
}

int TPositionPreview::CurrentPosition() const
{
  const int n = FSheet ? FSheet->Positions() : 0;
  // FCurrent may lie beyond a sheet with fewer positions: with 6 positions a current 9 counts as
  // 6, and without a sheet it is 1.
  return std::clamp(FCurrent, 1, std::max(1, n));
}

void TPositionPreview::Toggle(int Position)
{
  TogglePosition(*FPattern, Position);
  update();
  if (OnPatternChanged)
    OnPatternChanged();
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
  // A fresh scaler fitted exactly as in paintEvent, so a hit matches what is drawn at the current
  // size.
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
    // Without focus there is no frame; focus in and out repaint to add or remove it.
    if (!hasFocus())
      return;
    // The label the keys work on, framed in the focus colour around it.
    const QRect Label = PositionPreviewRect(Canvas, *FSheet, CurrentPosition());
    if (Label.isEmpty())
      return;
    Painter.setRenderHint(QPainter::Antialiasing, false);
    Painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    Painter.setBrush(Qt::NoBrush);
    // Grown by a pixel on each side, so the frame lies around the label rather than on it.
    Painter.drawRect(Label.adjusted(-1, -1, 1, 1));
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
    // The keys go on from the label clicked.
    FCurrent = Position;
    Toggle(Position);
  });
}

void TPositionPreview::keyPressEvent(QKeyEvent* Event)
{
  const int n = FSheet ? FSheet->Positions() : 0;
  // Without a mask or positions the keys go on to the base class, so Tab still moves the focus.
  if (!FPattern || n <= 0) {
    QWidget::keyPressEvent(Event);
    return;
  }
  RunCommand([&] {
    const int Columns = std::max(1, FSheet->AnzahlX);
    int P = CurrentPosition();
    // With 3 columns and 8 positions, position 7 is column 0. Right from 8 stays, since it is the
    // last. Down from 5 goes to 8, while from 6 it stays, as 9 is past the end. Up from 3 stays in
    // the first row.
    const int Column = (P - 1) % Columns;
    switch (Event->key()) {
    case Qt::Key_Left:
      if (Column > 0)
        --P;
      break;
    case Qt::Key_Right:
      if (Column < Columns - 1 && P < n)
        ++P;
      break;
    case Qt::Key_Up:
      if (P > Columns)
        P -= Columns;
      break;
    case Qt::Key_Down:
      if (P + Columns <= n)
        P += Columns;
      break;
    case Qt::Key_Home: P = 1; break;
    case Qt::Key_End: P = n; break;
    case Qt::Key_Space: Toggle(P); break;
    // Other keys are ignored, so the base class gets them below.
    default: Event->ignore(); return;
    }
    Event->accept();
    // Only a move repaints here; Space has already repainted through Toggle.
    if (P != FCurrent) {
      FCurrent = P;
      update();
    }
  });
  if (!Event->isAccepted())
    QWidget::keyPressEvent(Event);
}

void TPositionPreview::focusInEvent(QFocusEvent* Event)
{
  update();
  QWidget::focusInEvent(Event);
}

void TPositionPreview::focusOutEvent(QFocusEvent* Event)
{
  update();
  QWidget::focusOutEvent(Event);
}
