#include "platform/RichEditFields.h"

#include "platform/RichEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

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
  // The full height of a line of text in the field's font: a line that
  // holds only the field is as high as one that holds text.
  return QSizeF(M.horizontalAdvance(RichEdit::FieldDisplay(RichEdit::FieldName(F))), M.ascent() + M.descent());
}

void RichEditFieldPainter::drawObject(QPainter* Painter, const QRectF& Rect, QTextDocument* Doc, int Position,
                                      const QTextFormat& Format)
{
  const QTextCharFormat F = Format.toCharFormat();
  // The field stands on the line's bottom (RichEdit::FieldFormat): its
  // baseline is the text's baseline, the line's descent above the bottom.
  // A line of fields only has no text baseline: the field's own descent.
  qreal Descent = FieldMetrics(Doc, F.font()).descent();
  if (Doc) {
    const QTextBlock Block = Doc->findBlock(Position);
    const QTextLine Line =
      Block.isValid() && Block.layout() ? Block.layout()->lineForTextPosition(Position - Block.position()) : QTextLine();
    if (Line.isValid()) {
      const QString Text = Block.text().mid(Line.textStart(), Line.textLength());
      const bool HasText = std::any_of(Text.begin(), Text.end(), [](QChar C) {
        return C != QChar::ObjectReplacementCharacter && !C.isSpace();
      });
      if (HasText)
        Descent = Line.descent();
    }
  }
  Painter->save();
  Painter->setFont(F.font());
  if (F.hasProperty(QTextFormat::ForegroundBrush))
    Painter->setPen(F.foreground().color());
  Painter->drawText(QPointF(Rect.left(), Rect.bottom() - Descent), RichEdit::FieldDisplay(RichEdit::FieldName(F)));
  Painter->restore();
}

} // namespace platform
