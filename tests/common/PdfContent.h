#pragma once

// The streams of a PDF written by Qt (QPdfWriter, the print jobs' files),
// inflated, for tests that read what a page holds.
#include <QByteArray>
#include <QByteArrayList>
#include <QFile>
#include <QString>
#include <QtEndian>

// Every FlateDecode stream of File inflated, in file order: pages, fonts
// and pictures alike (a page's content is text: " m\n", " re\n", " Tf").
inline QByteArrayList InflatedPdfStreams(const QString& File)
{
  QFile F(File);
  if (!F.open(QIODevice::ReadOnly))
    return {};
  const QByteArray Pdf = F.readAll();
  QByteArrayList Streams;
  for (qsizetype At = Pdf.indexOf("/FlateDecode"); At >= 0; At = Pdf.indexOf("/FlateDecode", At + 1)) {
    // The length may be an indirect object after the stream: read up to "endstream".
    const qsizetype Begin = Pdf.indexOf("stream\n", At);
    if (Begin < 0)
      break;
    const qsizetype End = Pdf.indexOf("endstream", Begin + 7);
    if (End < 0)
      break;
    QByteArray Packed(4, '\0');
    qToBigEndian<quint32>(quint32(1 << 20), Packed.data()); // grown while too small
    Packed += Pdf.mid(Begin + 7, End - Begin - 7);
    Streams << qUncompress(Packed);
  }
  return Streams;
}
