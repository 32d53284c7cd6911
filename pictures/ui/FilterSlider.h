#pragma once

#include <QTimer>
#include <QWidget>

#include <functional>

class QLineEdit;

enum class TSliderMode { smLinear, smExpo };

// A horizontal slider with a scale and a value edit beside it. Linear mode
// runs -100..100 around 0; expo mode 0.1..10 around 1 on a logarithmic
// track. OnChange fires ChangeDelay ms after the last change (at once when
// the delay is 0), so dragging stays fluid.
class TFilterSlider : public QWidget
{
  Q_OBJECT
public:
  explicit TFilterSlider(QWidget* Parent = nullptr);

  void SetPosition(float Value);
  float Position() const { return FPosition; }
  void SetSliderMode(TSliderMode Mode);
  TSliderMode SliderMode() const { return FMode; }
  void SetChangeDelay(int Milliseconds);
  int GetChangeDelay() const { return FTimer.interval(); }
  QLineEdit* Edit() const { return FEdit; }
  QTimer& DelayTimer() { return FTimer; }
  // Runs a pending delayed change now; false when none was pending.
  bool FlushChange();

  std::function<void(TFilterSlider* Sender)> OnChange;

  float MinValue() const;
  float MaxValue() const;
  float NeutralValue() const;
  // Track rectangle and thumb left edge (for painting and the mouse).
  QRect TrackRect() const;
  int ThumbLeft() const;
  float PositionFromX(int X) const;

protected:
  void paintEvent(QPaintEvent* E) override;
  void resizeEvent(QResizeEvent* E) override;
  void changeEvent(QEvent* E) override;
  void keyPressEvent(QKeyEvent* E) override;
  void mousePressEvent(QMouseEvent* E) override;
  void mouseMoveEvent(QMouseEvent* E) override;
  void mouseReleaseEvent(QMouseEvent* E) override;
  void focusInEvent(QFocusEvent* E) override;
  void focusOutEvent(QFocusEvent* E) override;
  bool eventFilter(QObject* Watched, QEvent* E) override;

private:
  float Clamp(float V) const;
  // Stores the clamped value; repaints when it changed.
  void StorePosition(float V);
  void WriteEditText();
  void Changed();
  void EditTextChanged();
  void TimerFired();
  QString EditText() const;
  int EditLeft() const;
  // Height from the font, the edit at the right end.
  void Relayout();

  QLineEdit* FEdit;
  QTimer FTimer;
  bool FFocused = false;
  bool FUpdating = false;
  TSliderMode FMode = TSliderMode::smLinear;
  float FPosition = 0;
  bool FDragging = false;
};
