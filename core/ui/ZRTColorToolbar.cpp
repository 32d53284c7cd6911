/*
 * Draws a vertical strip of 27 colour cells and, while a cell is pressed, a popup of shades of
 * that cell's colour beside it. A press on the strip calls ToolbarPress, which marks the cell and
 * shows the popup through ShowPopupFor; dragging over other cells points the popup at them. While
 * tracking, the popup forwards mouse events over the strip to the toolbar through RoutedToToolbar.
 * A release on a popup cell, or Cancel, ends in ClosePopup, which hides the popup and fires
 * OnSelectColor.
 */
#include "core/ui/ZRTColorToolbar.h"

#include "core/Colour.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/Frame3D.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Hue fractions for palette cells 2 to 26; the constructor makes each one fully saturated at
// luminance 0.5.
const double Hues[25] = {0.0,  0.06, 0.09, 0.11, 0.14, 0.17, 0.2,  0.23, 0.33, 0.42, 0.46, 0.5, 0.52,
                         0.55, 0.58, 0.61, 0.66, 0.73, 0.75, 0.78, 0.8,  0.84, 0.89, 0.92, 0.97};

TColor Hsl(TRGBHSL& C, double H, double S, double L)
{
  C.SetHue(H);
  C.SetSaturation(S);
  C.SetLuminance(L);
  return C.GetColor();
}

// A device-context rectangle: black outline, filled; right and bottom
// exclusive.
void Box(QPainter& P, int L, int T, int R, int B, TColor Fill)
{
  // R and B are exclusive, so Box(p, 3, 3, 17, 18, ...) fills a 14 x 15 rectangle starting at (3,
  // 3).
  const QRect r(L, T, R - L, B - T);
  P.fillRect(r, ToQColor(Fill));
  FrameRectIn(P, r, Qt::black);
}

} // namespace

TColorPopup::TColorPopup(TZRTColorToolbar* Owner) : TOwnedPopup(Owner), FToolbar(Owner)
{
  setObjectName(QStringLiteral("ColorPopup"));
}

void TColorPopup::SetBaseColor(TColor Value)
{
  FBaseColor = Value;
  BuildColors();
  update();
}

void TColorPopup::BuildColors()
{
  TRGBHSL hsl(FBaseColor);
  FColors.clear();
  switch (FMode) {
  case 0:
    FColumns = 1;
    FRows = 1;
    FAnchor = QPoint(22, 0);
    FColors = {0xFFFFFF};
    break;
  case 1:
    FColumns = 11;
    FRows = 1;
    FAnchor = QPoint(162, 0);
    for (int i = 0; i <= 10; ++i)
      FColors.push_back(Hsl(hsl, 0, 0, i / 10.0));
    break;
  default: {
    FColumns = 7;
    FRows = 7;
    FAnchor = QPoint(106, 28);
    const double hue = hsl.Hue;
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 7; ++col)
        FColors.push_back(Hsl(hsl, hue, 0.16 + 0.14 * col, 0.28 + 0.11 * row));
    break;
  }
  }
  // Cells are 14 pixels plus 7 pixels of border: the 7 x 7 grid gives 105 x 105, and mode 0 gives
  // 21 x 21.
  setFixedSize(FColumns * 14 + 7, FRows * 14 + 7);
}

void TColorPopup::ShowAt(int X, int Y)
{
  FCurrent = -999;
  FSunken = false;
  BuildColors();
  TOwnedPopup::ShowAt(QPoint(X - FAnchor.x(), Y - FAnchor.y() - 3));
  update();
}

int TColorPopup::CellAt(const QPoint& P) const
{
  const QRect inner(QPoint(3, 3), QPoint(width() - 5, height() - 5));
  if (!inner.contains(P))
    return -999;
  const int col = (P.x() - 3) / 14, row = (P.y() - 3) / 14;
  if (col >= FColumns || row >= FRows)
    return -999;
  // Cells are numbered row by row: in the 7-column grid, client point (40, 20) gives column 2, row
  // 1, cell 9.
  return col + row * FColumns;
}

QRect TColorPopup::CellSquare(int Cell) const
{
  if (Cell < 0 || Cell >= int(FColors.size()))
    return {};
  return QRect(3 + 14 * (Cell % FColumns), 3 + 14 * (Cell / FColumns), 14, 14);
}

void TColorPopup::HotTrack(const QPoint& P, bool Sunken)
{
  FCurrent = CellAt(P);
  FSunken = Sunken;
  update();
}

void TColorPopup::Cancel() { FToolbar->ClosePopup(sctNone, TColor(-1)); }

// Returns true when the toolbar took the event. While tracking, a release always ends tracking and
// also reaches ToolbarRelease if it is over the strip; moves and releases outside the strip stay
// with the popup. When not tracking, only a press over the strip is forwarded.
bool TColorPopup::RoutedToToolbar(QMouseEvent* Event)
{
  const QPoint t = FToolbar->mapFromGlobal(Event->globalPosition().toPoint());
  const bool inToolbar = FToolbar->rect().contains(t);
  const QEvent::Type type = Event->type();
  if (FToolbar->Tracking()) {
    if (type == QEvent::MouseButtonRelease)
      FToolbar->EndTracking();
    if (!inToolbar)
      return false;
  } else if (!(type == QEvent::MouseButtonPress && inToolbar)) {
    return false;
  }
  if (type == QEvent::MouseButtonPress)
    FToolbar->ToolbarPress(t);
  else if (type == QEvent::MouseMove)
    FToolbar->ToolbarMove(t);
  else if (type == QEvent::MouseButtonRelease)
    FToolbar->ToolbarRelease();
  return true;
}

void TColorPopup::mousePressEvent(QMouseEvent* Event)
{
  RunCommand([&] {
    if (RoutedToToolbar(Event) || HandledOutside(Event))
      return;
    HotTrack(Event->position().toPoint(), Event->buttons() & (Qt::LeftButton | Qt::RightButton));
  });
}

void TColorPopup::mouseMoveEvent(QMouseEvent* Event)
{
  RunCommand([&] {
    if (RoutedToToolbar(Event))
      return;
    if (rect().contains(Event->position().toPoint()))
      HotTrack(Event->position().toPoint(), Event->buttons() & (Qt::LeftButton | Qt::RightButton));
  });
}

void TColorPopup::mouseReleaseEvent(QMouseEvent* Event)
{
  RunCommand([&] {
    if (RoutedToToolbar(Event))
      return;
    const int cell = CellAt(Event->position().toPoint());
    const Qt::MouseButton b = Event->button();
    // Anything else leaves the popup open.
    if (cell == -999 || (b != Qt::LeftButton && b != Qt::RightButton))
      return;
    // Ctrl is tested first, so Ctrl with the right button still picks the text colour.
    const TSelectColorTyp kind = (Event->modifiers() & Qt::ControlModifier) ? sctFont
                                 : b == Qt::RightButton                     ? sctPen
                                                                            : sctFill;
    // Mode 0 reports TColor(-1) and not its white cell.
    const TColor colour = FMode == 0 ? TColor(-1) : FColors[size_t(cell)];
    FToolbar->ClosePopup(kind, colour);
  });
}

void TColorPopup::paintEvent(QPaintEvent*)
{
  RunCommand([&] {
    QPainter p(this);
    p.fillRect(rect(), SysColor::BtnFace());
    FrameRectIn(p, rect(), Qt::black);
    if (FMode == 0) {
      Box(p, 3, 3, 17, 18, 0xFFFFFF);
      p.setPen(Qt::black);
      p.drawLine(3, 3, 16, 17);
      p.drawLine(3, 17, 16, 3);
    } else {
      // Squares are 15 pixels at a 14-pixel step, so neighbouring outlines overlap. In mode 2 the
      // focus mark lands on cell 20 (column 6, row 2: saturation 1.0, luminance 0.5, the values
      // the constructor uses for the hues).
      for (int i = 0; i < int(FColors.size()); ++i) {
        const int col = i % FColumns, row = i / FColumns;
        Box(p, 3 + 14 * col, 3 + 14 * row, 18 + 14 * col, 18 + 14 * row, FColors[size_t(i)]);
      }
      // The shade that equals the toolbar's own colour.
      if (FMode == 2)
        DrawFocusRectIn(p, QRect(QPoint(87, 31), QPoint(101, 45)).adjusted(2, 2, -2, -2));
    }
    const QRect hot = CellSquare(FCurrent);
    if (!hot.isEmpty()) {
      if (FSunken)
        DrawSunken(p, hot);
      else
        DrawRaised(p, hot);
    }
  });
}

// ---------------------------------------------------------------------------

TZRTColorToolbar::TZRTColorToolbar(QWidget* Parent) : QWidget(Parent)
{
  setFixedWidth(16);
  setToolTip(QStringLiteral("Linke Maustaste - Füllung\nRechte Maustaste - Umriß\n"
                            "Strg + linke Maustaste - Fontfarbe (bei Mengentext)"));
  FPalette[0] = 0xFFFFFF;
  FPalette[1] = 0x000000;
  TRGBHSL hsl;
  for (int i = 0; i < 25; ++i)
    FPalette[size_t(i + 2)] = Hsl(hsl, Hues[i], 1.0, 0.5);
  FPopup = new TColorPopup(this);
}

int TZRTColorToolbar::CellAt(int Y)
{
  // Example: Y = 30 gives cell 2, and any Y from 378 upward gives -1.
  const int cell = Y / CellStep;
  return cell > CellCount - 1 ? -1 : cell;
}

bool TZRTColorToolbar::event(QEvent* Event)
{
  // No tooltip while the shades are shown.
  if (FPopupOpen && Event->type() == QEvent::ToolTip) {
    Event->ignore();
    return true;
  }
  return QWidget::event(Event);
}

void TZRTColorToolbar::ShowPopupFor(int Cell)
{
  // Cell 0 opens the no-colour popup, cell 1 the greys, and every other cell the 7 x 7 shades.
  FPopup->SetMode(Cell == 0 ? 0 : Cell == 1 ? 1 : 2);
  FPopup->SetBaseColor(FPalette[size_t(Cell)]);
  const QPoint at = mapToGlobal(QPoint(2, Cell * CellStep));
  FPopup->ShowAt(at.x(), at.y());
}

void TZRTColorToolbar::ToolbarPress(const QPoint& P)
{
  // Tracking starts even on a press past the last cell; the popup opens only for a real cell.
  FTracking = true;
  FPressed = CellAt(P.y());
  update();
  if (FPressed >= 0) {
    FPopupOpen = true;
    ShowPopupFor(FPressed);
  }
}

void TZRTColorToolbar::ToolbarMove(const QPoint& P)
{
  if (!FTracking || !FPopupOpen)
    return;
  FPressed = CellAt(P.y());
  update();
  if (FPressed >= 0)
    ShowPopupFor(FPressed);
}

// Releasing ends tracking but leaves the popup open; only ClosePopup closes it.
void TZRTColorToolbar::ToolbarRelease() { FTracking = false; }

void TZRTColorToolbar::ClosePopup(TSelectColorTyp Kind, TColor Colour)
{
  // A close while already closed does nothing, so OnSelectColor fires at most once per opening.
  if (!FPopupOpen)
    return;
  FPopupOpen = false;
  FTracking = false;
  FPopup->hide();
  if (Kind != sctNone && OnSelectColor)
    OnSelectColor(this, Kind, Colour);
}

void TZRTColorToolbar::mousePressEvent(QMouseEvent* Event)
{
  RunCommand([&] { ToolbarPress(Event->position().toPoint()); });
}

void TZRTColorToolbar::mouseMoveEvent(QMouseEvent* Event)
{
  RunCommand([&] { ToolbarMove(Event->position().toPoint()); });
}

void TZRTColorToolbar::mouseReleaseEvent(QMouseEvent*)
{
  RunCommand([&] { ToolbarRelease(); });
}

void TZRTColorToolbar::paintEvent(QPaintEvent*)
{
  RunCommand([&] {
    QPainter p(this);
    const int w = width();
    Box(p, 2, 0, w, 15, 0xFFFFFF);
    p.setPen(Qt::black);
    p.drawLine(2, 1, w - 1, 14);
    p.drawLine(2, 14, w - 1, 1);
    for (int k = 1; k < CellCount; ++k)
      Box(p, 2, CellStep * k, w, CellStep * k + 15, FPalette[size_t(k)]);
    if (FPressed >= 0) {
      // Example: pressed cell 2 is drawn sunken between y 29 and 40, inside its square.
      const QRect r(QPoint(3, CellStep * FPressed + 1), QPoint(w - 3, CellStep * FPressed + 12));
      DrawSunken(p, r);
    }
  });
}
