/*
 * Paints the edition-dependent splash and logo pixmaps entirely in code. Accent picks one colour
 * per edition, and both pictures use a darker-to-lighter gradient of it as background. The splash
 * adds a picture of the edition (a disc, a stack of cards or a turned label sheet) and three lines
 * of text. The logo adds a title, followed by either the edition's caption or a small sheet.
 */
#include "editor/ui/EditionArtwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

QColor Accent(TEdition E)
{
  // Editions other than the two named here share the last colour.
  switch (E) {
  case TEdition::BusinessCard: return QColor(0x1F, 0x6F, 0x5C);
  case TEdition::CDLabel: return QColor(0x6A, 0x2C, 0x91);
  default: return QColor(0x1C, 0x4E, 0x9A);
  }
}

QFont Face(int PixelSize, bool Bold)
{
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPixelSize(PixelSize);
  f.setBold(Bold);
  return f;
}

// A sheet of labels in three columns, slightly turned.
void DrawSheet(QPainter& P, const QRectF& R)
{
  // Saving and restoring keeps the rotation and translation from affecting whatever the caller
  // paints next.
  P.save();
  P.translate(R.center());
  P.rotate(-8);
  // After turning by -8 degrees about the centre, the origin moves to the sheet's top-left corner,
  // so the sheet is drawn from 0,0.
  P.translate(-R.width() / 2, -R.height() / 2);
  P.setPen(QPen(QColor(0, 0, 0, 60), 1));
  P.setBrush(QColor(0, 0, 0, 40));
  // A translucent copy offset 4 pixels down and to the right serves as the shadow.
  P.drawRect(QRectF(4, 4, R.width(), R.height()));
  P.setBrush(Qt::white);
  P.drawRect(QRectF(0, 0, R.width(), R.height()));
  // Cells sit inside an 8-pixel margin. For the splash's 120 by 170 sheet each cell is about 34.7
  // by 25.7 pixels, drawn 1 pixel smaller on each side.
  const double w = (R.width() - 16) / 3, h = (R.height() - 16) / 6;
  P.setPen(QPen(QColor(0xB0, 0xB8, 0xC8), 1));
  P.setBrush(QColor(0xF3, 0xF7, 0xFD));
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 3; ++c)
      P.drawRoundedRect(QRectF(8 + c * w + 1, 8 + r * h + 1, w - 2, h - 2), 3, 3);
  P.restore();
}

void DrawDisc(QPainter& P, const QPointF& C, double R, const QColor& Tint)
{
  QRadialGradient g(C, R);
  g.setColorAt(0, Qt::white);
  g.setColorAt(0.35, Tint.lighter(170));
  g.setColorAt(0.7, QColor(0xE8, 0xE8, 0xF0));
  g.setColorAt(1, Tint.lighter(130));
  P.setPen(QPen(QColor(0x60, 0x60, 0x70), 1));
  P.setBrush(g);
  P.drawEllipse(C, R, R);
  P.setBrush(QColor(0xD0, 0xD0, 0xD8));
  // A hub at 0.3 of the radius and a hole at 0.1 of it.
  P.drawEllipse(C, R * 0.3, R * 0.3);
  P.setBrush(Qt::white);
  P.drawEllipse(C, R * 0.1, R * 0.1);
}

void DrawCards(QPainter& P, const QPointF& At, const QColor& Tint)
{
  // Counting down paints card 2 first, so card 0, placed at At and turned -6 degrees, ends up on
  // top. Card 2 sits 28 pixels right and 20 down, turned 4 degrees.
  for (int i = 2; i >= 0; --i) {
    P.save();
    P.translate(At + QPointF(i * 14, i * 10));
    P.rotate(-6 + i * 5);
    P.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
    P.setBrush(Qt::white);
    P.drawRoundedRect(QRectF(0, 0, 120, 70), 4, 4);
    P.setPen(Qt::NoPen);
    P.setBrush(Tint);
    P.drawRect(QRectF(10, 12, 36, 6));
    P.setBrush(QColor(0xB0, 0xB0, 0xB0));
    for (int l = 0; l < 3; ++l)
      P.drawRect(QRectF(10, 34 + l * 9, 70 - l * 12, 4));
    P.restore();
  }
}

} // namespace

QPixmap EditionSplash(const TEditionSettings& E)
{
  QPixmap pm(400, 240);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor accent = Accent(E.Edition);
  QLinearGradient bg(0, 0, 400, 240);
  bg.setColorAt(0, accent.darker(140));
  bg.setColorAt(1, accent.lighter(150));
  // The fill covers the whole pixmap, whose pixels start out undefined.
  p.fillRect(pm.rect(), bg);
  switch (E.Edition) {
  case TEdition::CDLabel: DrawDisc(p, QPointF(300, 110), 80, accent); break;
  case TEdition::BusinessCard: DrawCards(p, QPointF(236, 40), accent); break;
  default: DrawSheet(p, QRectF(250, 24, 120, 170)); break;
  }
  p.setPen(Qt::white);
  p.setFont(Face(34, true));
  p.drawText(QRect(24, 40, 220, 44), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("QUIRA"));
  p.setFont(Face(17, false));
  QString product = E.Caption;
  // The six characters removed are the title and its space, which are already drawn above in large
  // type.
  if (product.startsWith(QStringLiteral("QUIRA ")))
    product = product.mid(6);
  p.drawText(QRect(24, 86, 220, 60), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
             product + QStringLiteral(" SE"));
  p.setPen(QColor(255, 255, 255, 180));
  p.setFont(Face(11, false));
  p.drawText(QRect(24, 200, 352, 20), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Etiketten gestalten und drucken"));
  return pm;
}

QPixmap EditionLogo(const TEditionSettings& E, bool Second)
{
  QPixmap pm(358, 60);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // Without Second the colour is always that of TEdition::Label, whatever the edition.
  const QColor accent = Accent(Second ? E.Edition : TEdition::Label);
  QLinearGradient bg(0, 0, 358, 0);
  bg.setColorAt(0, accent.darker(130));
  bg.setColorAt(1, accent.lighter(160));
  p.fillRect(pm.rect(), bg);
  p.setPen(Qt::white);
  p.setFont(Face(26, true));
  p.drawText(QRect(14, 0, 200, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("QUIRA"));
  if (Second) {
    p.setFont(Face(15, false));
    QString product = E.Caption;
    if (product.startsWith(QStringLiteral("QUIRA ")))
      product = product.mid(6);
    p.drawText(QRect(120, 0, 230, 60), Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap, product);
  } else {
    DrawSheet(p, QRectF(300, 8, 30, 44));
  }
  return pm;
}
