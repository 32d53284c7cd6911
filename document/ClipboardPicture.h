#pragma once

#include <QByteArray>
#include <QImage>
#include <QMimeData>

#include <vector>

// What other programs take of copied figures: a picture of them fit for
// print, drawn from the copied records only when a program asks for it
// (the copy itself only writes the records).
//
// The picture is cropped to the figures as the screen's export is, drawn
// at ClipboardPictureDpi and written with that resolution (a PNG says it),
// unless it would pass ClipboardPictureMaxPixels: then at the resolution
// that fits.
inline constexpr int ClipboardPictureDpi = 300;
inline constexpr qint64 ClipboardPictureMaxPixels = qint64(16) << 20;

// Records: figure records as the clipboard holds them (one 0 byte after
// the last), in the order they were selected; FullText: their texts are
// UTF-8. PaintOrder: the records' indexes in drawing order (bottom
// first); empty: their own order. The records are read one at a time, a
// figure drawn and let go before the next is read, so the picture costs
// the memory of its pixels, not of a second copy of the figures. A null
// image when they do not read (they are this program's own, so they do) or
// hold nothing to draw.
QImage DrawClipboardRecords(const QByteArray& Records, bool FullText, const std::vector<int>& PaintOrder,
                            int Dpi = ClipboardPictureDpi, qint64 MaxPixels = ClipboardPictureMaxPixels);

// The copied figures on the clipboard: their records under the program's
// own types, set as data, and, once OfferPicture was called, a picture
// ("application/x-qt-image", which the window system offers as PNG, BMP
// and other picture types) drawn from RecordsType's records the first time
// it is asked for, then kept.
class TFigureMimeData : public QMimeData
{
public:
  void OfferPicture(QString RecordsType, bool FullText, std::vector<int> PaintOrder);

  QStringList formats() const override;
  bool hasFormat(const QString& Type) const override;
  // Whether the picture was drawn (tests: a copy draws nothing).
  bool PictureDrawn() const { return FDrawn; }

protected:
  QVariant retrieveData(const QString& Type, QMetaType Wanted) const override;

private:
  bool FOffered = false;
  QString FRecordsType;
  bool FFullText = false;
  std::vector<int> FPaintOrder;
  mutable QImage FPicture;
  mutable bool FDrawn = false;
  mutable bool FDrawing = false;
};
