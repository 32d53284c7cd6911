/*
 * System colours taken from the application palette, and painting helpers for one-pixel 3D frames,
 * dotted focus rectangles and a small drop-down arrow. Frame3D draws the top and left edges in one
 * colour and the right and bottom edges in another, then shrinks R by one pixel, so repeated calls
 * nest frames inward. DrawRaised and DrawSunken swap the two colours and take R by value, leaving
 * the caller's rectangle as it was.
 */
#include "core/ui/Frame3D.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

namespace SysColor {
QColor BtnFace() { return QApplication::palette().color(QPalette::Button); }
QColor BtnShadow() { return QApplication::palette().color(QPalette::Dark); }
QColor BtnHighlight() { return QApplication::palette().color(QPalette::Light); }
QColor BtnText() { return QApplication::palette().color(QPalette::ButtonText); }
// The one colour not taken from the palette.
QColor WindowFrame() { return QColor(Qt::black); }
QColor Window() { return QApplication::palette().color(QPalette::Base); }
QColor WindowText() { return QApplication::palette().color(QPalette::Text); }
QColor Highlight() { return QApplication::palette().color(QPalette::Highlight); }
QColor HighlightText() { return QApplication::palette().color(QPalette::HighlightedText); }
QColor GrayText() { return QApplication::palette().color(QPalette::Disabled, QPalette::Text); }
QColor Menu() { return QApplication::palette().color(QPalette::Window); }
QColor MenuText() { return QApplication::palette().color(QPalette::WindowText); }
} // namespace SysColor

void Frame3D(QPainter& P, QRect& R, const QColor& Top, const QColor& Bottom)
{
  // QRect's right() and bottom() are the last pixels inside.
  const int l = R.left(), t = R.top(), r = R.right(), b = R.bottom();
  P.save();
  // Antialiasing is off so one-pixel lines land on whole pixels.
  P.setRenderHint(QPainter::Antialiasing, false);
  P.setPen(Top);
  P.drawLine(l, b, l, t);
  P.drawLine(l, t, r, t);
  P.setPen(Bottom);
  P.drawLine(r, t, r, b);
  P.drawLine(r, b, l, b);
  P.restore();
  // A rect at (0, 0) of 10 by 10 becomes (1, 1) of 8 by 8, the space inside the frame.
  R.adjust(1, 1, -1, -1);
}

void DrawRaised(QPainter& P, QRect R) { Frame3D(P, R, SysColor::BtnHighlight(), SysColor::BtnShadow()); }

void DrawSunken(QPainter& P, QRect R) { Frame3D(P, R, SysColor::BtnShadow(), SysColor::BtnHighlight()); }

void FrameRectIn(QPainter& P, const QRect& R, const QColor& C)
{
  QRect r = R;
  Frame3D(P, r, C, C);
}

void DrawFocusRectIn(QPainter& P, const QRect& R)
{
  if (R.width() <= 0 || R.height() <= 0)
    return;
  P.save();
  P.setRenderHint(QPainter::Antialiasing, false);
  QPen pen(SysColor::WindowText(), 1, Qt::DotLine);
  P.setPen(pen);
  P.setBrush(Qt::NoBrush);
  // The -1 keeps the one-pixel outline inside R: a 16 by 18 cell gets drawRect over 15 by 17.
  P.drawRect(R.adjusted(0, 0, -1, -1));
  P.restore();
}

void DrawDownArrow(QPainter& P, const QRect& Box, const QColor& C)
{
  if (Box.width() < 5)
    return;
  // A 5 by 3 triangle centred in the box: a box 15 wide puts it 5 pixels from the left edge.
  const int x = Box.left() + (Box.width() - 5) / 2;
  const int y = Box.top() + (Box.height() - 3) / 2;
  P.save();
  P.setRenderHint(QPainter::Antialiasing, false);
  P.fillRect(x, y, 5, 1, C);
  P.fillRect(x + 1, y + 1, 3, 1, C);
  P.fillRect(x + 2, y + 2, 1, 1, C);
  P.restore();
}
