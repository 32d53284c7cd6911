#pragma once

#include "core/ScaleCanvas.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QPoint>
#include <QRect>

#include <functional>
#include <memory>

class QTimer;

namespace platform {
class ImageCanvas;
}

// The drawing surface of a document window: a scrolling, zooming view of a
// sheet in millimetres. Two scalers are kept in step: one for painting
// (answered by GetScaler inside paintEvent only) and one for mapping between
// paints (mouse handlers). Nothing draws outside paintEvent: feedback such
// as rubber bands and tracker outlines is state of the owner, painted last
// by OnPaintOverlay; the owner asks for it with UpdateOverlay.
class TMMWindow : public QAbstractScrollArea
{
  Q_OBJECT

public:
  using TNotifyEvent = std::function<void(QObject* Sender)>;
  using TMouseEvent =
    std::function<void(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>;
  using TMouseMoveEvent =
    std::function<void(QObject* Sender, Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, int X, int Y)>;
  using TKeyEvent = std::function<void(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)>;
  using TKeyPressEvent = std::function<void(QObject* Sender, QChar& Key)>;
  using TMouseWheelUpDownEvent =
    std::function<void(QObject* Sender, Qt::KeyboardModifiers Shift, QPoint MousePos, bool& Handled)>;
  using TDragOverEvent = std::function<void(QObject* Sender, QObject* Source, int X, int Y, bool& Accept)>;
  using TDragDropEvent = std::function<void(QObject* Sender, QObject* Source, int X, int Y)>;
  using TContextPopupEvent = std::function<void(QObject* Sender, QPoint MousePos, bool& Handled)>;

  explicit TMMWindow(QWidget* Parent = nullptr);
  ~TMMWindow() override;

  float TemplateWidth() const { return FTemplateWidth; }
  float TemplateHeight() const { return FTemplateHeight; }
  float WorldWidth() const { return FWorldWidth; }
  float WorldHeight() const { return FWorldHeight; }
  void SetTemplateWidth(float Value);
  void SetTemplateHeight(float Value);
  void SetWorldWidth(float Value);
  void SetWorldHeight(float Value);

  // The active scaler's zoom; writing it zooms about the client centre.
  float GetZoom() const;
  void SetZoom(double Value) { ZoomCentered(Value); }
  bool AutoScroll = true;
  bool OptimizedScroll = true;
  QColor Color = Qt::white;
  // Takes the focus on a mouse press.
  bool TabStop = true;

  TNotifyEvent OnPaint;
  // Painted after OnPaint in the same paint, through the same scaler.
  TNotifyEvent OnPaintOverlay;
  TNotifyEvent OnScroll;
  TNotifyEvent OnBeforeAutoScroll;
  TNotifyEvent OnAfterAutoScroll;
  TNotifyEvent OnResize;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TMouseWheelUpDownEvent OnMouseWheelDown;
  TMouseWheelUpDownEvent OnMouseWheelUp;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TContextPopupEvent OnContextPopup;

  void ZoomCentered(double Zoom);
  // Zooms (limited to 0.2..8) and brings world point (X, Y) mm to the
  // client centre.
  void ZoomAt(double Zoom, float X, float Y);
  void ZoomToTemplate();
  void ZoomToTemplateWidth();
  void ZoomToTemplateHeight();
  void ZoomToRect(float X1, float Y1, float X2, float Y2);
  void ZoomToDeviceRect(int X1, int Y1, int X2, int Y2);
  // Bar: Qt::Horizontal or Qt::Vertical.
  void ScrollTo(Qt::Orientation Bar, int Pos);
  void UpdateScrollRange(bool Redraw);
  // The paint scaler inside paintEvent, the mapping scaler otherwise.
  TScaleCanvas& GetScaler() const;
  // The canvas drawn on now: the paint's inside paintEvent, a scratch
  // bitmap otherwise (drawing there reaches no screen).
  platform::Canvas* DrawCanvas() const;
  void FigurePainted() {}
  // Repaints Rect (client pixels; the whole client when empty) so that the
  // overlay shows its new state.
  void UpdateOverlay(const QRect& Rect = QRect());

  // 0 none, 1 whole template, 2 template width, 3 template height.
  int FitMode() const { return FFitMode; }
  bool Painting() const { return FPainting; }
  // The update rectangle of the current paint.
  QRect UpdateRect() const { return FUpdateRect; }
  int ClientWidth() const;
  int ClientHeight() const;
  QTimer* AutoScrollTimerObject() const { return FAutoScrollTimer; }
  // Where the last press or move left the pointer (client pixels).
  QPoint LastMousePos() const { return FLastMouse; }
  // One tick of the auto-scroll timer (public so that tests can fire it).
  void AutoScrollTimer();

protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dragMoveEvent(QDragMoveEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;
  void contextMenuEvent(QContextMenuEvent* Event) override;
  bool focusNextPrevChild(bool Next) override;
  void scrollContentsBy(int DX, int DY) override;

private:
  void SizeChanged(float& Field, float Value);
  void BarMoved(Qt::Orientation Bar, int Pos);
  void ScrollContents(int DX, int DY);
  void CheckAutoScroll(QPoint P);
  QRect InnerRect() const;
  void FireScroll();
  void Fit(int Mode);

  float FTemplateWidth = 100;
  float FTemplateHeight = 100;
  float FWorldWidth = 600;
  float FWorldHeight = 600;
  bool FPainting = false;
  std::unique_ptr<platform::ImageCanvas> FScratch;
  std::unique_ptr<TScaleCanvas> FScaler;      // between paints
  std::unique_ptr<TScaleCanvas> FPaintScaler; // during a paint
  int FFitMode = 0;
  QRect FUpdateRect;
  QTimer* FAutoScrollTimer;
  bool FLeftDown = false;
  QPoint FLastMouse;
  bool FSettingBars = false; // our own writes of the scroll bars
};
