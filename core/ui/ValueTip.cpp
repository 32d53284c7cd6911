/*
 * Keeps one tooltip-style window that shows a line of text near a screen point. ShowTip and
 * ShowTipFmt both end in ShowTipAt, which prefixes a space, measures the wrapped text with
 * CalcHintRect, moves that rectangle to the point and hands it to ActivateHint. ActivateHint flips
 * the rectangle at the screen edges, stores the text and shows the window, and paintEvent draws
 * the stored text. KVDataTip creates the instance on first call and registers its deletion to run
 * when the application object is destroyed.
 */
#include "core/ui/ValueTip.h"

#include "core/Numerics.h"
#include "platform/Services.h"

#include <QCoreApplication>
#include <QCursor>
#include <QPainter>

TKVDataTip::TKVDataTip(QWidget* Parent)
  : QWidget(Parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::ToolTipBase);
  setForegroundRole(QPalette::ToolTipText);
}

void TKVDataTip::ShowTip(const QString& Text)
{
  const QPoint p = QCursor::pos();
  ShowTipAt(p.x() + 12, p.y() + 10, Text);
}

void TKVDataTip::ShowTipAt(int X, int Y, const QString& Text)
{
  if (!Active)
    return;
  // The space is part of FText, so Text() returns it with the leading space.
  const QString s = QStringLiteral(" ") + Text;
  QRect r = CalcHintRect(300, s);
  r.translate(X, Y);
  ActivateHint(r, s);
}

void TKVDataTip::ShowTipFmt(int X, int Y, const QString& Fmt, const QVariantList& Args)
{
  ShowTipAt(X, Y, Format(Fmt, Args));
}

void TKVDataTip::HideTip()
{
  hide();
  move(0, 0);
}

QRect TKVDataTip::CalcHintRect(int MaxWidth, const QString& Text) const
{
  // Measured as a hint window does: word-wrapped to the width, then room
  // for the frame.
  const QRect r =
    fontMetrics().boundingRect(QRect(0, 0, MaxWidth, 0), Qt::AlignLeft | Qt::TextWordWrap, Text);
  return QRect(0, 0, r.width() + 6, r.height() + 2);
}

void TKVDataTip::ActivateHint(QRect Rect, const QString& Text)
{
  // Rect is used as left, top, right, bottom.
  int L = Rect.x(), T = Rect.y();
  // Example: a 100 x 20 rectangle at (1900, 500) gives R = 2004 and W = 104; on a 1920-wide screen
  // R is past the width, so L becomes 1900 - 128 = 1772.
  const int R = Rect.x() + Rect.width() + 4, B = Rect.y() + Rect.height() + 4;
  const int W = R - L, H = B - T;
  const QSize screen = platform::Screen().ScreenSize();
  if (screen.width() < R)
    L -= W + 24;
  if (screen.height() < B)
    T -= H + 20;
  if (FText != Text) {
    FText = Text;
    update();
  }
  setGeometry(L, T, W, H);
  show();
}

void TKVDataTip::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  p.setPen(palette().color(QPalette::ToolTipText));
  const QRect r = rect().adjusted(2, 2, 0, 0);
  p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, FText);
}

namespace {
TKVDataTip* TheTip = nullptr;
void FreeTip()
{
  delete TheTip;
  TheTip = nullptr;
}
} // namespace

TKVDataTip& KVDataTip()
{
  if (!TheTip) {
    TheTip = new TKVDataTip();
    qAddPostRoutine(FreeTip);
  }
  return *TheTip;
}
