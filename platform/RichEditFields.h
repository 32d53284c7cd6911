#pragma once

#include <QObject>
#include <QTextObjectInterface>

namespace platform {

// Shows the merge fields of a rich-text document: each field's object
// character as "<Name>" in the field's own font and colour, standing on the
// line's baseline like the text around it.
class RichEditFieldPainter : public QObject, public QTextObjectInterface
{
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)
public:
  using QObject::QObject;

  QSizeF intrinsicSize(QTextDocument* Doc, int Position, const QTextFormat& Format) override;
  void drawObject(QPainter* Painter, const QRectF& Rect, QTextDocument* Doc, int Position,
                  const QTextFormat& Format) override;
};

} // namespace platform
