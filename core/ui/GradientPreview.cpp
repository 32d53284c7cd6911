/*
 * A widget that paints a gradient preview from its palette, type, centre, margin and angle, and
 * lets the left mouse button change them. Each setter stores through Store and repaints only on a
 * real change. paintEvent renders the whole picture anew through Render, which picks the painter
 * by FTyp. A press starts a drag, each move goes through ApplyPoint, which sets the centre or the
 * angle and emits OnChange, and a release ends the drag.
 */
#include "core/ui/GradientPreview.h"

#include "core/GradientPainters.h"
#include "core/ui/ScreenCursors.h"
#include "platform/CanvasPainter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <qdrawutil.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

// Returns whether Field changed, so a setter given the value it already holds skips update().
template <class T>
bool Store(T& Field, T Value)
{
  if (Field == Value)
    return false;
  Field = Value;
  return true;
}

} // namespace

QCursor GradientPreviewCursor()
{
  // Drawn as the program's other cursors: black strokes over a white halo,
  // so that it shows on every colour of the gradient.
  QPixmap Pixmap(32, 32);
  Pixmap.fill(Qt::transparent);
  QPainterPath Path;
  // Four arms along x 15 and y 15: each ends at 9 or starts at 21, leaving a gap round the middle
  // in which the ring (11 to 19) sits without touching them.
  for (const auto& [X1, Y1, X2, Y2] : {std::array{15, 1, 15, 9}, std::array{15, 21, 15, 29},
                                       std::array{1, 15, 9, 15}, std::array{21, 15, 29, 15}}) {
    Path.moveTo(X1, Y1);
    Path.lineTo(X2, Y2);
  }
  Path.addEllipse(QRectF(11, 11, 8, 8));
  QPainter P(&Pixmap);
  P.setRenderHint(QPainter::Antialiasing, false);
  // The white 3-pixel pass goes first and the black 1-pixel pass over the same path, leaving a
  // one-pixel white halo on each side of every stroke.
  P.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  P.drawPath(Path);
  P.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  P.drawPath(Path);
  P.end();
  return QCursor(Pixmap, 15, 15);
}

TGradientPreview::TGradientPreview(QWidget* Parent) : QWidget(Parent)
{
  // Painted whole from a buffer every time.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The cursor is built and registered once under its index; later previews reuse the registered
  // one.
  if (!HasScreenCursor(GradientPreviewCursorIndex))
    SetScreenCursor(GradientPreviewCursorIndex, GradientPreviewCursor());
  setCursor(ScreenCursor(GradientPreviewCursorIndex));
}

void TGradientPreview::SetAbstandX(double Value)
{
  if (Store(FAbstandX, Value))
    update();
}

void TGradientPreview::SetAbstandY(double Value)
{
  if (Store(FAbstandY, Value))
    update();
}

void TGradientPreview::SetRandabstand(double Value)
{
  if (Store(FRandabstand, Value))
    update();
}

void TGradientPreview::SetWinkel(double Value)
{
  if (Store(FWinkel, Value))
    update();
}

void TGradientPreview::SetTyp(TGradienttyp Value)
{
  if (Store(FTyp, Value))
    update();
}

void TGradientPreview::SetPalette(const TGradientpalette& Palette)
{
  FPalette.Assign(Palette);
  update();
}

QImage TGradientPreview::Render()
{
  platform::ImageCanvas c(width(), height());
  const TRect r(0, 0, width(), height());
  switch (FTyp) {
  case gtLinear: PaintLinearGradient(c, r, FPalette, 3, FRandabstand, FWinkel); break;
  case gtRadial: PaintRadialGradient(c, r, FPalette, 2, FRandabstand, FAbstandX, FAbstandY); break;
  case gtKegel: PaintConeGradient(c, r, FPalette, FWinkel, FAbstandX, FAbstandY); break;
  case gtRect: PaintSquareGradient(c, r, FPalette, 2, FRandabstand, FWinkel, FAbstandX, FAbstandY); break;
  // Any other type leaves the canvas as ImageCanvas made it.
  default: break;
  }
  return c.Snapshot();
}

void TGradientPreview::paintEvent(QPaintEvent*)
{
  const QImage img = Render();
  QPainter p(this);
  p.drawImage(0, 0, img);
  // A sunken one-pixel edge is drawn over the image's border pixels.
  qDrawShadePanel(&p, rect(), palette(), true, 1);
}

void TGradientPreview::ApplyPoint(int X, int Y)
{
  // For non-linear types the clamped point becomes the centre as a fraction of the size, measured
  // from the middle: width 200 and X 150 give (150 - 100) / 200 = 0.25, so values lie in
  // -0.5..0.5. The size checks avoid division by zero.
  const int cx = width() / 2, cy = height() / 2;
  if (FTyp != gtLinear) {
    X = std::clamp(X, 0, width());
    Y = std::clamp(Y, 0, height());
    if (width() > 0)
      SetAbstandX(static_cast<double>(X - cx) / width());
    if (height() > 0)
      SetAbstandY(static_cast<double>(Y - cy) / height());
  } else if (X != cx && Y != cy) {
    SetWinkel(std::atan2(static_cast<double>(Y - cy), static_cast<double>(X - cx)) * 180 / std::numbers::pi);
  }
  // Emitted on every call, even when no value changed.
  emit OnChange(this);
}

void TGradientPreview::mousePressEvent(QMouseEvent* Event)
{
  if (Event->button() != Qt::LeftButton)
    return;
  FDragging = true;
  ApplyPoint(Event->position().toPoint().x(), Event->position().toPoint().y());
}

void TGradientPreview::mouseMoveEvent(QMouseEvent* Event)
{
  if (FDragging)
    ApplyPoint(Event->position().toPoint().x(), Event->position().toPoint().y());
}

void TGradientPreview::mouseReleaseEvent(QMouseEvent*) { FDragging = false; }
