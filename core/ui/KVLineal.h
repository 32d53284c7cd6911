#pragma once

#include <QWidget>

#include <functional>

enum TLinealOrientation { LOHorizontal, LOVertikal };

// The ruler above and left of the work area: a scale in centimetres or
// inches with a marker line that follows the mouse. The marker is state
// painted over the scale (inverting the pixels under it), so moving it
// repaints the old and the new line only.
class TKVLineal : public QWidget
{
  Q_OBJECT

public:
  explicit TKVLineal(QWidget* Parent = nullptr);

  double PixPerdm() const { return FPixPerdm; }
  int StartNull() const { return FStartNull; }
  TLinealOrientation Orientation() const { return FOrientation; }
  bool ShowInch() const { return FShowInch; }
  void SetPixPerdm(double Value);
  void SetStartNull(int Value);
  void SetOrientation(TLinealOrientation Value);
  void SetShowInch(bool Value);
  bool Rasten = false;
  float RasterWeite = 0;
  std::function<void(QObject* Sender)> OnDblClick;

  // Moves the marker to the mouse pointer.
  void ShowMarker();
  // Moves the marker to P (client pixels), snapped.
  void ShowMarkerAt(QPoint P);
  void HideMarker();
  int MarkerX() const { return FMarkerX; }
  int MarkerY() const { return FMarkerY; }

protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;

private:
  int Snap(int A) const;
  // The pixels of the marker line at position Pos.
  QRect MarkerRect(int Pos) const;

  double FPixPerdm = 400;
  int FStartNull = 0;
  TLinealOrientation FOrientation = LOHorizontal;
  bool FShowInch = false;
  int FMarkerX = -1;
  int FMarkerY = -1;
};
