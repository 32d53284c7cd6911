/*
 * A ruler widget that paints a scale worked out from FPixPerdm, FStartNull, FShowInch and its
 * length, and lays a one-pixel marker line at FMarkerX or FMarkerY, depending on orientation.
 * LinealScale gives the tick and label positions, and LinealSnap, fed Rasten and RasterWeite,
 * snaps marker positions. Marker moves invalidate only the old and new marker rectangles;
 * paintEvent paints the scale there and then inverts the marker pixels. A marker value of -1 means
 * none is shown.
 */
#include "core/ui/KVLineal.h"

#include "core/LinealScale.h"
#include "core/Numerics.h"
#include "core/ui/CommandWrapper.h"
#include "platform/FontService.h"

#include <QCursor>
#include <QFontMetrics>
#include <QPainter>

TKVLineal::TKVLineal(QWidget* Parent) : QWidget(Parent)
{
  setAttribute(Qt::WA_OpaquePaintEvent);
  // An 8-point font whose family the font service resolves.
  QFont F(platform::FontService::Instance().ResolveFamily(QStringLiteral("MS Sans Serif")));
  F.setPointSize(8);
  setFont(F);
  resize(30, 30);
}

// A new scale repaints the whole ruler, which drops the marker: it shows
// again at the next mouse move, where the pointer is then.
void TKVLineal::SetPixPerdm(double Value)
{
  // The marker is reset only when the scale changes; update() then repaints without it.
  if (Value != FPixPerdm)
    FMarkerX = FMarkerY = -1;
  FPixPerdm = Value;
  update();
}

void TKVLineal::SetStartNull(int Value)
{
  if (Value != FStartNull)
    FMarkerX = FMarkerY = -1;
  FStartNull = Value;
  update();
}

void TKVLineal::SetOrientation(TLinealOrientation Value)
{
  if (Value != FOrientation)
    FMarkerX = FMarkerY = -1;
  FOrientation = Value;
  update();
}

void TKVLineal::SetShowInch(bool Value)
{
  // The marker is hidden before the scale changes and shown again at the pointer, snapped to the
  // new scale.
  HideMarker();
  FShowInch = Value;
  update();
  ShowMarker();
}

int TKVLineal::Snap(int A) const { return LinealSnap(A, Rasten, RasterWeite, FPixPerdm, FStartNull); }

QRect TKVLineal::MarkerRect(int Pos) const
{
  return FOrientation == LOHorizontal ? QRect(Pos, 0, 1, height()) : QRect(0, Pos, width(), 1);
}

void TKVLineal::ShowMarker() { ShowMarkerAt(mapFromGlobal(QCursor::pos())); }

void TKVLineal::ShowMarkerAt(QPoint P)
{
  const int X = Snap(P.x());
  const int Y = Snap(P.y());
  // Both snapped coordinates are stored, but only the one along the ruler decides whether anything
  // is repainted; a horizontal ruler compares X only.
  const int Old = FOrientation == LOHorizontal ? FMarkerX : FMarkerY;
  const int New = FOrientation == LOHorizontal ? X : Y;
  FMarkerX = X;
  FMarkerY = Y;
  if (Old == New)
    return;
  // Old is -1 when no marker is shown, so there is no line to erase.
  if (Old >= 0)
    update(MarkerRect(Old));
  update(MarkerRect(New));
}

void TKVLineal::HideMarker()
{
  const int Old = FOrientation == LOHorizontal ? FMarkerX : FMarkerY;
  if (Old >= 0)
    update(MarkerRect(Old));
  FMarkerX = FMarkerY = -1;
}

void TKVLineal::resizeEvent(QResizeEvent* Event)
{
  QWidget::resizeEvent(Event);
  update();
  // The full repaint leaves no marker, so none is remembered.
  FMarkerX = FMarkerY = -1;
}

void TKVLineal::mouseDoubleClickEvent(QMouseEvent*)
{
  RunCommand([&] {
    if (OnDblClick)
      OnDblClick(this);
  });
}

void TKVLineal::paintEvent(QPaintEvent*)
{
  RunCommand([&] {
    QPainter P(this);
    const bool Horz = FOrientation == LOHorizontal;
    // Along is the ruler's length, Across its thickness.
    const int Along = Horz ? width() : height();
    const int Across = Horz ? height() : width();
    auto Line = [&](int A1, int C1, int A2, int C2) {
      if (Horz)
        P.drawLine(A1, C1, A2, C2);
      else
        P.drawLine(C1, A1, C2, A2);
    };
    P.fillRect(rect(), palette().color(QPalette::Button));
    const TLinealScale S = LinealScale(FPixPerdm, FStartNull, FShowInch, Along);
    P.setPen(palette().color(QPalette::Dark));
    // From the far edge in: divisions half across, quarter marks a quarter.
    for (int X : S.Divisions)
      Line(X, Across - 1, X, Trunc(Across / 2.0) + 1);
    for (int X : S.QuarterMarks)
      Line(X, Across - 1, X, Trunc(Across * 3 / 4.0) + 1);
    P.setPen(palette().color(QPalette::ButtonText));
    const QFontMetrics FM(font());
    for (const TLinealLabel& L : S.Labels) {
      const QString T = QString::number(L.Number);
      if (Horz)
        P.drawText(L.Pos - FM.horizontalAdvance(T) / 2, 3 + FM.ascent(), T);
      else
        P.drawText(3, L.Pos - FM.descent(), T);
    }
    P.setPen(QColor(128, 128, 128));
    if (Horz) {
      // A grey line along the far edge; the vertical ruler gets its right and its bottom edge.
      P.drawLine(width() - 1, height() - 1, height() - 2, height() - 1);
    } else {
      P.drawLine(width() - 1, 0, width() - 1, height() - 1);
      P.drawLine(0, height() - 1, width() - 1, height() - 1);
    }
    const int M = Horz ? FMarkerX : FMarkerY;
    if (M >= 0) {
      // Inverted pixels, as the line drawn in "not" mode looked.
      P.setCompositionMode(QPainter::RasterOp_NotDestination);
      // The fill colour plays no part: each pixel under the marker becomes its inverse.
      P.fillRect(MarkerRect(M), Qt::black);
    }
  });
}
