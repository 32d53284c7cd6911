#include "platform/RichEditFields.h"

#include "platform/RichEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextDocument>

namespace platform {

namespace {

QFontMetricsF FieldMetrics(QTextDocument* Doc, const QFont& Font)
{
  QPaintDevice* Device = Doc && Doc->documentLayout() ? Doc->documentLayout()->paintDevice() : nullptr;
  return Device ? QFontMetricsF(Font, Device) : QFontMetricsF(Font);
}

} // namespace

QSizeF RichEditFieldPainter::intrinsicSize(QTextDocument* Doc, int, const QTextFormat& Format)
{
  const QTextCharFormat F = Format.toCharFormat();
  const QFontMetricsF M = FieldMetrics(Doc, F.font());
  // The layout sets an object on the baseline with its full height above
  // it: the ascent only keeps the line as high as text in the same font.
  return QSizeF(M.horizontalAdvance(RichEdit::FieldDisplay(RichEdit::FieldName(F))), M.ascent());
}

void RichEditFieldPainter::drawObject(QPainter* Painter, const QRectF& Rect, QTextDocument*, int,
                                      const QTextFormat& Format)
{
  const QTextCharFormat F = Format.toCharFormat();
  Painter->save();
  Painter->setFont(F.font());
  if (F.hasProperty(QTextFormat::ForegroundBrush))
    Painter->setPen(F.foreground().color());
  Painter->drawText(QPointF(Rect.left(), Rect.bottom()), RichEdit::FieldDisplay(RichEdit::FieldName(F)));
  Painter->restore();
}

} // namespace platform
