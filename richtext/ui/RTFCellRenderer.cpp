/*
 * Each call reloads one private rich edit with the given cell's RTF, since Load clears it first,
 * so no call depends on the cell before. Paint and MeasureHeight set the document's text width to
 * the cell width so wrapping matches. Apply selects all the text before passing the editor to the
 * change.
 */
#include "richtext/ui/RTFCellRenderer.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>

#include <cmath>

TRTFCellRenderer::TRTFCellRenderer()
{
  FEdit.Document().setDocumentMargin(Margin);
  platform::RichEdit::ShowFields(FEdit.Document());
}

void TRTFCellRenderer::Load(const QByteArray& Rtf)
{
  FEdit.Clear();
  FEdit.LoadRTF(Rtf);
}

void TRTFCellRenderer::Paint(QPainter& P, const QRect& Cell, const QByteArray& Rtf)
{
  if (Rtf.isEmpty())
    return;
  Load(Rtf);
  QTextDocument& D = FEdit.Document();
  D.setTextWidth(Cell.width());
  P.save();
  P.translate(Cell.topLeft());
  D.drawContents(&P, QRectF(0, 0, Cell.width(), Cell.height()));
  P.restore();
}

int TRTFCellRenderer::MeasureHeight(const QByteArray& Rtf, int Width)
{
  if (Rtf.isEmpty())
    return 0;
  Load(Rtf);
  QTextDocument& D = FEdit.Document();
  D.setTextWidth(Width);
  // The layout height is fractional, so it is rounded up: 37.2 gives 38 and the last line is never
  // cut off. The height includes the Margin set in the constructor.
  return int(std::ceil(D.documentLayout()->documentSize().height()));
}

QByteArray TRTFCellRenderer::Apply(const QByteArray& Rtf,
                                   const std::function<void(platform::RichEdit&)>& Change)
{
  Load(Rtf);
  FEdit.SelectAll();
  Change(FEdit);
  return FEdit.SaveRTF();
}
