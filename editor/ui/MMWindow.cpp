/*
 * Shows a sheet measured in millimetres in a scrolling, zooming viewport and passes every Qt input
 * event to the owner's callbacks, each inside RunCommand. Two scalers share one scratch image
 * canvas and always receive the same zoom, scroll position and centring offsets. The scroll bars
 * drive the scalers through valueChanged, except while FSettingBars marks the window's own writes
 * to the bars. A paint lends the paint scaler a painter canvas for that one paint and then gives
 * the scratch canvas back.
 */
#include "editor/ui/MMWindow.h"

#include "core/ui/CommandWrapper.h"
#include "editor/WorkArea.h"
#include "platform/CanvasPainter.h"
#include "platform/Services.h"

#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

namespace {

// Switches painting off for its lifetime (also when a step throws). It
// restores the widget's own setting: while a parent has painting off,
// updatesEnabled() is false here too, and setting that back would keep the
// widget dark after the parent switches painting on again.
class UpdatesOff
{
public:
  // Guards can nest: an inner one built while an outer one holds painting off reads the attribute
  // as set, so it restores false and leaves the outer guard in charge.
  explicit UpdatesOff(QWidget* W) : FWidget(W), FWas(!W->testAttribute(Qt::WA_ForceUpdatesDisabled))
  {
    W->setUpdatesEnabled(false);
  }
  ~UpdatesOff() { FWidget->setUpdatesEnabled(FWas); }
  UpdatesOff(const UpdatesOff&) = delete;
  UpdatesOff& operator=(const UpdatesOff&) = delete;

private:
  QWidget* FWidget;
  bool FWas;
};

// QRect's right() and bottom() are inclusive, while TRect's Right and Bottom lie one past the last
// pixel: QRect(0, 0, 100, 50) has right() 99 and becomes {0, 0, 100, 50}.
TRect ToTRect(const QRect& R) { return {R.left(), R.top(), R.right() + 1, R.bottom() + 1}; }

} // namespace

// Between paints, both scalers draw on the 1×1 scratch image, so any drawing done outside
// paintEvent reaches no screen.
TMMWindow::TMMWindow(QWidget* Parent)
  : QAbstractScrollArea(Parent), FScratch(std::make_unique<platform::ImageCanvas>(1, 1))
{
  FScaler = std::make_unique<TScaleCanvas>(FScratch.get());
  FScaler->Reset(sdScreen);
  FPaintScaler = std::make_unique<TScaleCanvas>(FScratch.get());
  FPaintScaler->Reset(sdScreen);

  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  viewport()->setMouseTracking(true);
  viewport()->setAcceptDrops(true);
  viewport()->setAutoFillBackground(false);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  horizontalScrollBar()->setSingleStep(ScrollLineStep);
  verticalScrollBar()->setSingleStep(ScrollLineStep);
  // A user drag reaches BarMoved through this connection; the window's own setValue calls are
  // dropped there because FSettingBars is set.
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this,
          [this](int V) { RunCommand([&] { BarMoved(Qt::Horizontal, V); }); });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this](int V) { RunCommand([&] { BarMoved(Qt::Vertical, V); }); });

  // Runs only while the left button is held with the pointer outside InnerRect (see
  // CheckAutoScroll); each tick scrolls one step.
  FAutoScrollTimer = new QTimer(this);
  FAutoScrollTimer->setInterval(50);
  connect(FAutoScrollTimer, &QTimer::timeout, this, [this] { RunCommand([&] { AutoScrollTimer(); }); });
  // Sets the bar ranges from the viewport's size at construction; the first resizeEvent computes
  // them again.
  UpdateScrollRange(true);
}

TMMWindow::~TMMWindow() = default;

int TMMWindow::ClientWidth() const { return viewport()->width(); }
int TMMWindow::ClientHeight() const { return viewport()->height(); }

// A new template or world size recomputes the bars and repaints the view; the zoom stays as it
// was.
void TMMWindow::SizeChanged(float& Field, float Value)
{
  Field = Value;
  UpdateScrollRange(true);
}

void TMMWindow::SetTemplateWidth(float Value) { SizeChanged(FTemplateWidth, Value); }
void TMMWindow::SetTemplateHeight(float Value) { SizeChanged(FTemplateHeight, Value); }
void TMMWindow::SetWorldWidth(float Value) { SizeChanged(FWorldWidth, Value); }
void TMMWindow::SetWorldHeight(float Value) { SizeChanged(FWorldHeight, Value); }

float TMMWindow::GetZoom() const { return GetScaler().Zoom; }

TScaleCanvas& TMMWindow::GetScaler() const { return FPainting ? *FPaintScaler : *FScaler; }

platform::Canvas* TMMWindow::DrawCanvas() const { return GetScaler().Canvas; }

void TMMWindow::UpdateOverlay(const QRect& Rect)
{
  if (Rect.isEmpty())
    viewport()->update();
  else
    viewport()->update(Rect);
}

// The mapping scaler FScaler converts both axes to pixels, so its zoom decides the ranges; ZoomAt
// gives both scalers the new zoom before calling this.
void TMMWindow::UpdateScrollRange(bool Redraw)
{
  const TScrollAxis H =
    ComputeScrollAxis(FScaler->MMToPixels(FWorldWidth), ClientWidth(), FScaler->MMToPixels(FTemplateWidth));
  const TScrollAxis V = ComputeScrollAxis(FScaler->MMToPixels(FWorldHeight), ClientHeight(),
                                          FScaler->MMToPixels(FTemplateHeight));
  {
    // setRange and setValue can emit valueChanged; the guard keeps BarMoved from scrolling the
    // viewport a second time, since the scalers are updated directly below.
    const QScopedValueRollback<bool> Guard(FSettingBars, true);
    horizontalScrollBar()->setRange(0, H.Range);
    horizontalScrollBar()->setPageStep(ScrollPageStep(0, H.Range, ClientWidth()));
    horizontalScrollBar()->setValue(H.Position);
    verticalScrollBar()->setRange(0, V.Range);
    verticalScrollBar()->setPageStep(ScrollPageStep(0, V.Range, ClientHeight()));
    verticalScrollBar()->setValue(V.Position);
  }
  for (TScaleCanvas* S : {FScaler.get(), FPaintScaler.get()}) {
    S->SetScrollX(H.Position);
    S->SetScrollY(V.Position);
    // Each scaler centres the template with its own length conversion.
    S->SetPhysOffsetX((S->MMToPixels(FTemplateWidth) - H.Extent) / 2);
    S->SetPhysOffsetY((S->MMToPixels(FTemplateHeight) - V.Extent) / 2);
  }
  if (Redraw)
    viewport()->update();
}

void TMMWindow::scrollContentsBy(int, int)
{
  // The bars' valueChanged handler scrolls.
}

// Old is read before the scalers change, so moving a bar from 100 to 130 scrolls the contents by
// −30. Outside a paint, GetScaler returns the mapping scaler.
void TMMWindow::BarMoved(Qt::Orientation Bar, int Pos)
{
  if (FSettingBars)
    return;
  const bool Horz = Bar == Qt::Horizontal;
  const int Old = Horz ? GetScaler().ScrollX : GetScaler().ScrollY;
  for (TScaleCanvas* S : {FScaler.get(), FPaintScaler.get()})
    Horz ? S->SetScrollX(Pos) : S->SetScrollY(Pos);
  if (Horz)
    ScrollContents(Old - Pos, 0);
  else
    ScrollContents(0, Old - Pos);
  FireScroll();
}

// Clamps to the bar's range (0..500 turns 620 into 500), writes the bar under the guard so
// BarMoved ignores it, then does BarMoved's work itself. OnScroll fires even when the position did
// not change.
void TMMWindow::ScrollTo(Qt::Orientation Bar, int Pos)
{
  QScrollBar* B = Bar == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
  Pos = qBound(B->minimum(), Pos, B->maximum());
  {
    const QScopedValueRollback<bool> Guard(FSettingBars, true);
    B->setValue(Pos);
  }
  const bool Horz = Bar == Qt::Horizontal;
  const int Old = Horz ? GetScaler().ScrollX : GetScaler().ScrollY;
  for (TScaleCanvas* S : {FScaler.get(), FPaintScaler.get()})
    Horz ? S->SetScrollX(Pos) : S->SetScrollY(Pos);
  if (Horz)
    ScrollContents(Old - Pos, 0);
  else
    ScrollContents(0, Old - Pos);
  FireScroll();
}

// viewport()->scroll moves the pixels already shown and repaints only the exposed strip; the other
// branch repaints the whole client.
void TMMWindow::ScrollContents(int DX, int DY)
{
  if (DX == 0 && DY == 0)
    return;
  if (OptimizedScroll)
    viewport()->scroll(DX, DY);
  else
    viewport()->update();
}

void TMMWindow::FireScroll()
{
  if (OnScroll)
    OnScroll(this);
}

// Converts the client centre to millimetres with the old zoom, so the point at the centre stays
// there after the zoom changes.
void TMMWindow::ZoomCentered(double Zoom)
{
  const TScaleCanvas& S = GetScaler();
  const float X = S.DeviceToX(ClientWidth() / 2);
  const float Y = S.DeviceToY(ClientHeight() / 2);
  ZoomAt(Zoom, X, Y);
  FFitMode = 0;
}

// Example: if X maps to 500 px with offset 0 in an 800 px client, the horizontal scroll is 500 − 0
// − 400 = 100. The wait cursor and the painting guard end at the closing brace, before the single
// repaint below.
void TMMWindow::ZoomAt(double Zoom, float X, float Y)
{
  Zoom = ClampZoom(Zoom);
  {
    platform::WaitCursor Wait;
    UpdatesOff Off(viewport());
    for (TScaleCanvas* S : {FScaler.get(), FPaintScaler.get()})
      S->SetZoom(float(Zoom));
    UpdateScrollRange(true);
    const TScaleCanvas& S = GetScaler();
    ScrollTo(Qt::Horizontal, S.MMToPixels(X) - S.PhysOffsetX - ClientWidth() / 2);
    ScrollTo(Qt::Vertical, S.MMToPixels(Y) - S.PhysOffsetY - ClientHeight() / 2);
  }
  viewport()->update();
  FFitMode = 0;
  FireScroll();
}

// Mode 1 takes the smaller zoom, so the whole template fits on both axes; any other mode uses zoom
// 1. FFitMode is set after ZoomAt, which clears it, so that resizeEvent can fit again.
void TMMWindow::Fit(int Mode)
{
  const TScaleCanvas& S = GetScaler();
  float Z = 1;
  switch (Mode) {
  case 1:
    Z = std::min(FitZoom(ClientWidth(), S.PixelsPerMMX, FTemplateWidth),
                 FitZoom(ClientHeight(), S.PixelsPerMMY, FTemplateHeight));
    break;
  case 2: Z = FitZoom(ClientWidth(), S.PixelsPerMMX, FTemplateWidth); break;
  case 3: Z = FitZoom(ClientHeight(), S.PixelsPerMMY, FTemplateHeight); break;
  }
  ZoomAt(Z, FTemplateWidth / 2, FTemplateHeight / 2);
  FFitMode = Mode;
}

void TMMWindow::ZoomToTemplate() { Fit(1); }
void TMMWindow::ZoomToTemplateWidth() { Fit(2); }
void TMMWindow::ZoomToTemplateHeight() { Fit(3); }

void TMMWindow::ZoomToRect(float X1, float Y1, float X2, float Y2)
{
  const TScaleCanvas& S = GetScaler();
  const float Z = FitRectZoom(ClientWidth(), ClientHeight(), S.PixelsPerMMX, S.PixelsPerMMY, X1, Y1, X2, Y2);
  ZoomAt(Z, (X1 + X2) / 2, (Y1 + Y2) / 2);
  FFitMode = 0;
}

// The corners are converted to millimetres with the current scaler before any zoom changes.
void TMMWindow::ZoomToDeviceRect(int X1, int Y1, int X2, int Y2)
{
  const TScaleCanvas& S = GetScaler();
  ZoomToRect(S.DeviceToX(X1), S.DeviceToY(Y1), S.DeviceToX(X2), S.DeviceToY(Y2));
  FFitMode = 0;
}

// The old scroll position is saved before UpdateScrollRange and then restored, with ScrollTo
// clamping it to the new range. A window in fit mode is fitted again, so it stays fitted.
void TMMWindow::resizeEvent(QResizeEvent* Event)
{
  QAbstractScrollArea::resizeEvent(Event);
  RunCommand([&] {
    GetScaler().ClipBox = ToTRect(viewport()->rect());
    const int OldX = GetScaler().ScrollX;
    const int OldY = GetScaler().ScrollY;
    UpdateScrollRange(false);
    if (FFitMode == 0) {
      UpdatesOff Off(viewport());
      ScrollTo(Qt::Horizontal, OldX);
      ScrollTo(Qt::Vertical, OldY);
    } else {
      Fit(FFitMode);
    }
    viewport()->update();
    if (OnResize)
      OnResize(this);
  });
}

// FPainting makes GetScaler and DrawCanvas return the paint scaler. Canvas lives on the stack, so
// the scratch canvas and the full-client clip must be put back before returning; FontChanged runs
// after each canvas swap.
void TMMWindow::paintEvent(QPaintEvent* Event)
{
  // Painted straight onto the window's own double-buffered surface, clipped
  // to the update rectangle.
  FUpdateRect = Event->rect();
  QPainter P(viewport());
  P.setClipRect(FUpdateRect);
  // With WA_OpaquePaintEvent set and auto-fill off, nothing clears the area first, so this fill
  // provides the background.
  P.fillRect(FUpdateRect, Color);
  platform::PainterCanvas Canvas(&P, platform::DT_RASDISPLAY, platform::Screen().PixelsPerInchX(),
                                 platform::Screen().PixelsPerInchY());
  FPaintScaler->Canvas = &Canvas;
  FPaintScaler->ClipBox = ToTRect(FUpdateRect);
  FPaintScaler->FontChanged();
  FPainting = true;
  RunCommand([&] {
    if (OnPaint)
      OnPaint(this);
    if (OnPaintOverlay)
      OnPaintOverlay(this);
  });
  FPainting = false;
  FPaintScaler->Canvas = FScratch.get();
  FPaintScaler->ClipBox = ToTRect(viewport()->rect());
  FPaintScaler->FontChanged();
}

// FLastMouse gives the auto-scroll timer a position. FLeftDown is set after OnMouseDown runs, so
// that handler's own moves do not start auto-scroll.
void TMMWindow::mousePressEvent(QMouseEvent* Event)
{
  RunCommand([&] {
    if (TabStop)
      setFocus(Qt::MouseFocusReason);
    const QPoint P = Event->position().toPoint();
    FLastMouse = P;
    if (OnMouseDown)
      OnMouseDown(this, Event->button(), Event->modifiers(), P.x(), P.y());
    if (Event->button() == Qt::LeftButton)
      FLeftDown = true;
  });
}

void TMMWindow::mouseMoveEvent(QMouseEvent* Event)
{
  RunCommand([&] {
    const QPoint P = Event->position().toPoint();
    FLastMouse = P;
    if (OnMouseMove)
      OnMouseMove(this, Event->buttons(), Event->modifiers(), P.x(), P.y());
    if (FLeftDown)
      CheckAutoScroll(P);
  });
}

// The timer stops before OnMouseUp runs, so no scroll tick follows a release.
void TMMWindow::mouseReleaseEvent(QMouseEvent* Event)
{
  RunCommand([&] {
    if (Event->button() == Qt::LeftButton) {
      FAutoScrollTimer->stop();
      FLeftDown = false;
    }
    const QPoint P = Event->position().toPoint();
    if (OnMouseUp)
      OnMouseUp(this, Event->button(), Event->modifiers(), P.x(), P.y());
  });
}

// With Ctrl held, turning the wheel down zooms in by 1.2 (1 → 1.2) and turning it up zooms out,
// about the client centre. A delta of zero is accepted and does nothing. Otherwise the handler may
// claim the event; if it does not, the vertical bar moves one single step.
void TMMWindow::wheelEvent(QWheelEvent* Event)
{
  Event->accept();
  const int Delta = Event->angleDelta().y();
  if (Delta == 0)
    return;
  RunCommand([&] {
    if (Event->modifiers() & Qt::ControlModifier) {
      SetZoom(Delta < 0 ? GetZoom() * 1.2 : GetZoom() / 1.2);
      return;
    }
    bool Handled = false;
    const TMouseWheelUpDownEvent& H = Delta < 0 ? OnMouseWheelDown : OnMouseWheelUp;
    if (H)
      H(this, Event->modifiers(), Event->position().toPoint(), Handled);
    if (!Handled)
      verticalScrollBar()->triggerAction(Delta < 0 ? QAbstractSlider::SliderSingleStepAdd
                                                   : QAbstractSlider::SliderSingleStepSub);
  });
}

// OnKeyDown takes Key by reference: setting it to 0 keeps OnKeyPress from running. Only the first
// character of the text is passed on.
void TMMWindow::keyPressEvent(QKeyEvent* Event)
{
  RunCommand([&] {
    int Key = Event->key();
    if (OnKeyDown)
      OnKeyDown(this, Key, Event->modifiers());
    if (Key != 0 && !Event->text().isEmpty() && OnKeyPress) {
      QChar C = Event->text()[0];
      OnKeyPress(this, C);
    }
  });
  Event->accept();
}

void TMMWindow::keyReleaseEvent(QKeyEvent* Event)
{
  RunCommand([&] {
    int Key = Event->key();
    if (OnKeyUp)
      OnKeyUp(this, Key, Event->modifiers());
  });
  Event->accept();
}

// Returning false lets Tab and Backtab reach keyPressEvent instead of moving the focus.
bool TMMWindow::focusNextPrevChild(bool)
{
  // Tab belongs to the key events of the work area.
  return false;
}

// Entering and moving are decided by the same OnDragOver call.
void TMMWindow::dragEnterEvent(QDragEnterEvent* Event) { dragMoveEvent(Event); }

// Without a handler, Accept stays false and the drag is refused.
void TMMWindow::dragMoveEvent(QDragMoveEvent* Event)
{
  bool Accept = false;
  RunCommand([&] {
    const QPoint P = Event->position().toPoint();
    if (OnDragOver)
      OnDragOver(this, Event->source(), P.x(), P.y(), Accept);
  });
  if (Accept)
    Event->acceptProposedAction();
  else
    Event->ignore();
}

void TMMWindow::dropEvent(QDropEvent* Event)
{
  RunCommand([&] {
    const QPoint P = Event->position().toPoint();
    if (OnDragDrop)
      OnDragDrop(this, Event->source(), P.x(), P.y());
  });
  Event->acceptProposedAction();
}

// If the popup is not handled, the event stays unaccepted and Qt passes it on to the parent
// widget.
void TMMWindow::contextMenuEvent(QContextMenuEvent* Event)
{
  bool Handled = false;
  RunCommand([&] {
    if (OnContextPopup)
      OnContextPopup(this, Event->pos(), Handled);
  });
  Event->setAccepted(Handled);
}

// For an 800×600 client, the inner rectangle runs from (20, 20) to (779, 579) inclusive; outside
// it, auto-scroll begins.
QRect TMMWindow::InnerRect() const { return viewport()->rect().adjusted(20, 20, -20, -20); }

// Starts the timer when the pointer leaves the inner rectangle and stops it when the pointer comes
// back; with AutoScroll off, the timer always stops.
void TMMWindow::CheckAutoScroll(QPoint P)
{
  if (!AutoScroll) {
    FAutoScrollTimer->stop();
    return;
  }
  const bool Inside = InnerRect().contains(P);
  if (!FAutoScrollTimer->isActive() && !Inside)
    FAutoScrollTimer->start();
  else if (FAutoScrollTimer->isActive() && Inside)
    FAutoScrollTimer->stop();
}

// The timer stops first, so the synchronous repaint and the callbacks cannot stack ticks, and it
// restarts only at the end. A pointer back inside leaves it stopped. Each triggerAction emits
// valueChanged, which reaches BarMoved; in a corner both bars move.
void TMMWindow::AutoScrollTimer()
{
  FAutoScrollTimer->stop();
  if (!AutoScroll)
    return;
  // The pointer is where the last move left it while the button is held.
  const QPoint P = FLastMouse;
  const QRect R = InnerRect();
  if (R.contains(P))
    return;
  if (OnBeforeAutoScroll)
    OnBeforeAutoScroll(this);
  if (P.x() < R.left())
    horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
  if (P.x() > R.right())
    horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  if (P.y() < R.top())
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
  if (P.y() > R.bottom())
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  viewport()->repaint();
  if (OnAfterAutoScroll)
    OnAfterAutoScroll(this);
  FAutoScrollTimer->start();
}
