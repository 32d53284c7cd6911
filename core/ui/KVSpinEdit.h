#pragma once

#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <functional>

class QTimer;

// A speed button of the spin button: steps at the press and, with
// RepeatEnabled, again after 400 ms and then every 100 ms while held.
class TKVTimerSpeedButton : public QWidget
{
  Q_OBJECT

public:
  explicit TKVTimerSpeedButton(QWidget* Parent = nullptr);

  bool RepeatEnabled = false;
  bool FocusRect = false; // a focus rectangle is shown
  QImage Glyph;
  int NumGlyphs = 1; // cells side by side: normal, disabled, ...
  std::function<void()> OnClick;
  std::function<void(QMouseEvent*)> OnMouseDown;

  bool IsDown() const { return FDown; }
  // Null until the first press with repeat.
  QTimer* RepeatTimer() const { return FRepeatTimer; }
  void Click();
  // One tick of the repeat timer (public so that tests can fire it).
  void TimerExpired();

protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

private:
  bool FDown = false;
  bool FPressed = false; // the left button went down here
  QTimer* FRepeatTimer = nullptr;
};

// The up and down buttons with the drag strip between them: dragging the
// strip steps once per pixel.
class TKVSpinButton : public QWidget
{
  Q_OBJECT

public:
  explicit TKVSpinButton(QWidget* Parent = nullptr);

  std::function<void()> OnUpClick;
  std::function<void()> OnDownClick;

  // A null image puts the default glyph back.
  void SetUpGlyph(const QImage& Glyph);
  void SetDownGlyph(const QImage& Glyph);
  void SetUpNumGlyphs(int N);
  void SetDownNumGlyphs(int N);
  QImage UpGlyph() const;
  QImage DownGlyph() const;

  // Takes the focus when a button is pressed (if it can).
  void SetFocusControl(QWidget* W) { FFocusControl = W; }
  QWidget* FocusControl() const { return FFocusControl; }

  TKVTimerSpeedButton* UpButton() const { return FUpButton; }
  TKVTimerSpeedButton* DownButton() const { return FDownButton; }
  QWidget* DragStrip() const { return FDragStrip; }
  TKVTimerSpeedButton* FocusedButton() const { return FFocusedButton; }

  // Places the parts for a width W and height H (W at least 16).
  void AdjustSize(int& W, int& H);

protected:
  void resizeEvent(QResizeEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void BtnMouseDown(TKVTimerSpeedButton* Sender, QMouseEvent* Event);
  void SetFocusBtn(TKVTimerSpeedButton* Btn);
  void StripMouse(QEvent* Event);

  QWidget* FDragStrip;
  TKVTimerSpeedButton* FUpButton;
  TKVTimerSpeedButton* FDownButton;
  TKVTimerSpeedButton* FFocusedButton;
  QPointer<QWidget> FFocusControl;
  int FLastY = 0;
  bool FUserGlyph[2] = {false, false};
};

// An integer field with a spin button at its right edge.
class TKVSpinEdit : public QLineEdit
{
  Q_OBJECT

public:
  explicit TKVSpinEdit(QWidget* Parent = nullptr);

  int MinValue = 0;
  int MaxValue = 0;
  int Increment = 1;
  bool EditorEnabled = true;
  bool AutoSelect = true;
  std::function<void(QObject* Sender)> OnChange;

  // The text as an integer; MinValue when it is none.
  int GetValue() const;
  void SetValue(int Value);
  // Value limited to the range; unchanged when MinValue = MaxValue.
  int CheckValue(int Value) const;

  TKVSpinButton* Button() const { return FButton; }

  virtual void UpClick();
  virtual void DownClick();

protected:
  void resizeEvent(QResizeEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
  void contextMenuEvent(QContextMenuEvent* Event) override;

private:
  bool CanEditClipboard() const { return EditorEnabled && !isReadOnly(); }
  void Step(int Delta);
  int MinHeight() const;

  TKVSpinButton* FButton;
};

// The default glyphs and the drag cursor, drawn by code.
QImage KVSpinGlyph(bool Up);
QCursor KVSpinCursor();
