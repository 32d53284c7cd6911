#pragma once

// A document of one label holding many figure records, written record by
// record so that making it holds no more than one figure: for benchmarks
// of what many figures cost to open, draw and print.

#include "tests/document/DocFileWindow.h"

#include "core/FileUtils.h"
#include "document/EtikettFiler.h"
#include "document/Figure.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

// The bytes Figure saves as one record of W's document.
inline QByteArray FigureRecordBytes(TestDocumentWindow& W, TFigure& Figure)
{
  QBuffer Record;
  Record.open(QIODevice::WriteOnly);
  TEtikettFiler Filer(&W.Ctx, &Record);
  Figure.SaveToFiler(Filer);
  return Record.data();
}

// Made once at Path (kept when there): a label of Width x Height mm (of
// the label-stock article Article where one is named: a CD sheet's rings)
// and the Count records Records gives, the i-th by Record(i). Records is called
// once with the document's window, for the figure it shapes anew for each
// record. Written whatever the figure bound of this version says, to see
// it at Open. Empty when the file cannot be written.
inline QString
ManyFiguresDocument(const QString& Path, double Width, double Height, int Count,
                    const std::function<std::function<QByteArray(int)>(TestDocumentWindow&)>& Records,
                    const QString& Article = QString())
{
  if (QFileInfo::exists(Path))
    return Path;
  TestDocumentWindow W;
  W.Stock.SetBreite(float(Width));
  W.Stock.SetHoehe(float(Height));
  W.Stock.SetAnzahlX(1);
  W.Stock.SetAnzahlY(1);
  if (!Article.isEmpty())
    W.Stock.SetVorlage(Article);
  QBuffer Empty;
  Empty.open(QIODevice::WriteOnly);
  {
    TEtikettFiler F(W);
    F.SetStream(&Empty);
    F.WriteDocument();
  }
  // The empty design ends the file with its closing 0: the records go
  // before it.
  QFile Out(Path + QStringLiteral(".part"));
  if (!Out.open(QIODevice::WriteOnly))
    return QString();
  Out.write(Empty.data().chopped(1));
  const std::function<QByteArray(int)> Record = Records(W);
  SetDocumentFigureLimit(qint64(1) << 40);
  for (int i = 0; i < Count; ++i)
    Out.write(Record(i));
  SetDocumentFigureLimit(0);
  Out.write(QByteArray(1, 0));
  Out.close();
  QFile::rename(Path + QStringLiteral(".part"), Path);
  return Path;
}
