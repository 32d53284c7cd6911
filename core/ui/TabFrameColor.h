#pragma once

#include "core/ColorList.h"
#include "core/Colour.h"
#include "core/ui/TabFrame.h"

#include <QImage>
#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class TKVSpinEdit;
class TkEnterAsTab;

// A grid of 16 x 16 colour cells with a current cell.
class TColorDrawGrid : public QWidget
{
  Q_OBJECT
public:
  TColorDrawGrid(int ColCount, int RowCount, QWidget* Parent);

  int ColCount() const { return FCols; }
  int RowCount() const { return FRows; }
  int Col() const { return FCol; }
  int Row() const { return FRow; }
  // Moves the current cell and reports it through OnSelectCell.
  void SelectCell(int Col, int Row);
  // -1 for an empty cell.
  std::function<int32_t(int Index)> CellColor;
  std::function<void(int Col, int Row)> OnSelectCell;
  std::function<void(int Key)> OnKeyDown;

  static constexpr int CellSize = 16;

protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;

private:
  int FCols;
  int FRows;
  int FCol = 0;
  int FRow = 0;
};

class TTabFrameColor;

// The hue ring and the saturation/lightness square, with the two markers
// drawn over them.
class TColorImage : public QWidget
{
  Q_OBJECT
public:
  explicit TColorImage(TTabFrameColor* Page, QWidget* Parent);
  QImage Picture; // 200 x 200
  bool ShowMarkers = true;

protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

private:
  TTabFrameColor* FPage;
};

// The colour page: a colour chosen on the hue ring and the square, from the
// standard or the user's colours, or typed as RGB or HSL values.
class TTabFrameColor : public TTabFrame
{
  Q_OBJECT
public:
  explicit TTabFrameColor(QWidget* Owner);

  TColorImage* imColor;
  QLabel* lblDefaultColors;
  TColorDrawGrid* dgStandardFarben;
  QLabel* lblCustomColors;
  TColorDrawGrid* dgBenutzerfarben;
  QPushButton* BtnColorAdd;
  TKVSpinEdit* edR;
  TKVSpinEdit* edG;
  TKVSpinEdit* edB;
  TKVSpinEdit* edH;
  TKVSpinEdit* edS;
  TKVSpinEdit* edL;
  QLabel* lblR;
  QLabel* lblG;
  QLabel* lblB;
  QLabel* lblH;
  QLabel* lblS;
  QLabel* lblL;
  QLabel* lblAlt;
  QLabel* lblNeu;
  QFrame* panAlt;
  QFrame* panNeu;
  QTimer* Timer1;
  TkEnterAsTab* kEnterAsTab1;

  // The page's own copy of the user's colours.
  TColorList CustomColors{32};

  TColor GetColor() const { return FColor.GetColor(); }
  void SetColor(TColor Color);
  const TRGBHSL& Current() const { return FColor; }
  int DragMode() const { return FDragMode; }

  static constexpr int InnerRadius = 73;
  static constexpr int OuterRadius = 95;

  void imColorMouseDown(int X, int Y);
  void imColorMouseMove(int X, int Y);
  void imColorMouseUp();
  void edChange(QObject* Sender);
  void Timer1Timer();
  void BtnColorAddClick();
  // Where the markers are drawn.
  QPoint HueMarker() const;
  QPoint SLMarker() const;

private:
  void DrawHueRing();
  void DrawSLSquare();
  void ShowValues();
  void SetCurrent(TColor Color);
  static void SetPanelColor(QFrame* Panel, TColor Color);

  TRGBHSL FColor;
  QImage FRing;
  int FDragMode = 0;
  bool FUpdating = false;
};
