/*
 * Paints the freedb emblem into a white 120 by 30 pixmap: a shaded disc on the left with the word
 * freedb beside it. It returns a fixed-size label that Parent owns.
 */
#include "specials/ui/FreeDBEmblem.h"

#include <QPainter>
#include <QPixmap>

QLabel* CreateFreeDBEmblem(QWidget* Parent)
{
  QPixmap pm(120, 30);
  pm.fill(Qt::white);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // A disc with its hole.
  QRadialGradient g(QPointF(15, 15), 13);
  g.setColorAt(0, QColor(230, 236, 245));
  g.setColorAt(1, QColor(120, 150, 200));
  p.setPen(QPen(QColor(60, 80, 120), 1));
  p.setBrush(g);
  p.drawEllipse(QPointF(15, 15), 13, 13);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(15, 15), 3, 3);
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(17);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(40, 70, 130));
  // The text box starts at x 33, just right of the disc's edge at 15 + 13 = 28.
  p.drawText(QRect(33, 0, 87, 30), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("freedb"));
  p.end();
  auto* l = new QLabel(Parent);
  l->setObjectName(QStringLiteral("Image1"));
  l->setPixmap(pm);
  l->setFixedSize(120, 30);
  return l;
}
