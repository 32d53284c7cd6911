#pragma once

#include "core/ui/OwnedPopup.h"
#include "platform/CanvasTypes.h"

#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class TZRTColorToolbar;

// What a colour of the colour toolbar is for: 1 outline, 2 fill, 3 text;
// 0 nothing was chosen.
using TSelectColorTyp = int;
enum : int { sctNone = 0, sctPen = 1, sctFill = 2, sctFont = 3 };

// The shades of one colour beside the colour toolbar: mode 0 the no-colour
// cell, 1 eleven greys, 2 a 7 x 7 grid of the base colour's hue.
class TColorPopup : public TOwnedPopup
{
  Q_OBJECT
public:
  explicit TColorPopup(TZRTColorToolbar* Owner);

  int Mode() const { return FMode; }
  void SetMode(int Value) { FMode = Value; }
  TColor BaseColor() const { return FBaseColor; }
  // Stores the colour and repaints.
  void SetBaseColor(TColor Value);
  int Columns() const { return FColumns; }
  int Rows() const { return FRows; }
  const std::vector<TColor>& Colors() const { return FColors; }
  // The popup's point that goes to the toolbar point of its cell.
  QPoint Anchor() const { return FAnchor; }
  int CurrentCell() const { return FCurrent; }

  // Builds colours and size for the mode and shows the popup with its
  // anchor at the screen point (X, Y) (three pixels higher).
  void ShowAt(int X, int Y);
  // The cell at a client point, -999 for none.
  int CellAt(const QPoint& P) const;
  // The square that is framed for a cell.
  QRect CellSquare(int Cell) const;

protected:
  void Cancel() override;
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

private:
  // Mouse input goes to the toolbar as long as a press on it is held, and
  // a press on it while the popup is open.
  bool RoutedToToolbar(QMouseEvent* Event);
  void HotTrack(const QPoint& P, bool Sunken);
  void BuildColors();

  TZRTColorToolbar* FToolbar;
  int FMode = 0;
  TColor FBaseColor = 255;
  int FColumns = 1;
  int FRows = 1;
  std::vector<TColor> FColors;
  QPoint FAnchor;
  int FCurrent = -999;
  bool FSunken = false;
};

// A narrow column of 27 colours: no colour, black and 25 hues. A press on
// a cell shows its shades; the button released on a shade picks the fill
// (left), the outline (right) or, with Ctrl, the text colour.
class TZRTColorToolbar : public QWidget
{
  Q_OBJECT
public:
  explicit TZRTColorToolbar(QWidget* Parent = nullptr);

  static constexpr int CellCount = 27;
  static constexpr int CellStep = 14;

  std::function<void(QObject* Sender, TSelectColorTyp Typ, TColor Color)> OnSelectColor;

  TColor CellColor(int Cell) const { return FPalette[size_t(Cell)]; }
  // Y div 14; -1 past the last cell.
  static int CellAt(int Y);
  int PressedCell() const { return FPressed; }
  bool Tracking() const { return FTracking; }
  bool PopupOpen() const { return FPopupOpen; }
  TColorPopup* Popup() const { return FPopup; }

  // Closes the popup and reports Kind and Colour (unless Kind is 0).
  void ClosePopup(TSelectColorTyp Kind, TColor Colour);

  // Mouse input of the toolbar, also handed over by the popup (toolbar
  // coordinates).
  void ToolbarPress(const QPoint& P);
  void ToolbarMove(const QPoint& P);
  void ToolbarRelease();
  void EndTracking() { FTracking = false; }

  QSize sizeHint() const override { return {16, CellCount * CellStep + 2}; }

protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  bool event(QEvent* Event) override;

private:
  void ShowPopupFor(int Cell);

  std::array<TColor, CellCount> FPalette{};
  int FPressed = -1;
  bool FTracking = false;
  bool FPopupOpen = false;
  TColorPopup* FPopup;
};
