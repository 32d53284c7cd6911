// Documents with pictures: picture figures and legacy picture records in a
// whole file, saved and loaded again unchanged.
#include "DocFileWindow.h"
#include "RecordBytes.h"

#include "common/FakeServices.h"
#include "core/Exception.h"
#include "core/Localizer.h"
#include "core/MetafileBuilders.h"
#include "core/StreamHelp.h"
#include "core/ZRTRotate90DIB.h"
#include "document/Bild32.h"
#include "document/EtikettFiler.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace document_docfile_pictures_test_cases {

namespace {

QByteArray Encode(const QImage& Img, const char* Format)
{
  QByteArray b;
  QBuffer buf(&b);
  buf.open(QIODevice::WriteOnly);
  Img.save(&buf, Format);
  return b;
}

QByteArray StreamForm(const QByteArray& Ext, const QByteArray& Bytes)
{
  QByteArray b;
  const int32_t n = int32_t(Ext.size());
  b.append(reinterpret_cast<const char*>(&n), 4);
  return b + Ext + Bytes;
}

// A picture record: the rectangle part with a clear fill, the kind and the
// data.
QByteArray PictureRecord(uint8_t Code, double CX, int32_t Kind, const QByteArray& Data)
{
  return RecordBytes()
    .Byte(Code)
    .Base(CX, 30, 30, 20, 0, 0, Code == 16 ? 30 : 0)
    .Line(false, 0.1, 0, 0)
    .Longint(-100)
    .FillNone()
    .Margins(1, 1, 1, 1)
    .Integer(Kind)
    .Longint(int32_t(Data.size()))
    .Byte(8)
    .Append(Data)
    .B;
}

QByteArray OneDesignFile(const QByteArray& Figures)
{
  TMemoryStream stock;
  {
    TEtikettFiler f(nullptr, &stock);
    TEtikett e;
    e.SaveToFiler(f);
  }
  return RecordBytes()
    .Append("DUVO_0101")
    .Double(2.0)
    .Append(stock.Bytes())
    .Longint(1)
    .Byte(1)
    .String("Bilder")
    .Append(Figures)
    .Byte(0)
    .B;
}

QByteArray BmpFile(const QImage& Img) { return Encode(Img.convertToFormat(QImage::Format_RGB888), "BMP"); }

class DocPictures : public ::testing::Test
{
protected:
  void SetUp() override { ResetLocalizer(); }
  QString Load(TestDocumentWindow& W, const QByteArray& Bytes)
  {
    const QString path = Dir.filePath(QStringLiteral("Bilder.lzq"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(Bytes);
    f.close();
    TEtikettFiler F(W);
    try {
      F.Load(path);
    } catch (const Exception& E) {
      return E.Message();
    }
    return QString();
  }
  QByteArray Save(TestDocumentWindow& W)
  {
    const QString path = Dir.filePath(QStringLiteral("Save.lzq"));
    TEtikettFiler F(W);
    EXPECT_TRUE(F.Save(path));
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }
  FakeServices Fakes;
  QTemporaryDir Dir;
};

} // namespace

TEST_F(DocPictures, PicturesRoundTrip)
{
  QImage photo(24, 16, QImage::Format_RGB32);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x)
      photo.setPixel(x, y, qRgb(x * 10, 100, y * 15));
  QImage clear(12, 12, QImage::Format_ARGB32);
  clear.fill(qRgba(0, 0, 0, 0));
  for (int y = 3; y < 9; ++y)
    for (int x = 3; x < 9; ++x)
      clear.setPixel(x, y, qRgba(0, 0, 255, 255));
  mftest::Wmf wmf;
  wmf.Rec(0x02FC, {0, 0x00FF, 0, 0}).Rec(0x012D, {0}).Rec(0x041B, {500, 1000, 0, 0});
  const QByteArray figures = PictureRecord(16, 20, 1, StreamForm(".jpg", Encode(photo, "JPEG"))) +
                             PictureRecord(16, 55, 1, StreamForm(".png", Encode(clear, "PNG"))) +
                             PictureRecord(16, 90, 0, wmf.Bytes()) +
                             PictureRecord(8, 125, 1, BmpFile(photo)) + PictureRecord(8, 160, 0, wmf.Bytes()) +
                             PictureRecord(8, 195, 2, QByteArray("ignored"));
  TestDocumentWindow W;
  ASSERT_EQ(Load(W, OneDesignFile(figures)), QString());
  ASSERT_EQ(W.Design(0).GetFigureCount(), 6);
  const struct
  {
    uint8_t Kind;
    int W, H;
    uint8_t Transparent;
  } want[] = {{1, 24, 16, 0}, {1, 12, 12, 1}, {0, 1000, 500, 0}, {1, 24, 16, 0}, {0, 1000, 500, 0}, {0, 1, 1, 0}};
  for (int i = 0; i < 6; ++i) {
    auto* b = dynamic_cast<TBild32*>(W.Design(0).GetFigure(i));
    ASSERT_TRUE(b) << i;
    EXPECT_EQ(b->PictureKind, want[i].Kind) << i;
    EXPECT_EQ(b->PictureWidth(), want[i].W) << i;
    EXPECT_EQ(b->PictureHeight(), want[i].H) << i;
    EXPECT_EQ(b->Picture->Transparent, want[i].Transparent) << i;
  }
  // The legacy bitmap keeps its pixels exactly.
  const QImage legacy = static_cast<TBild32*>(W.Design(0).GetFigure(3))->Picture->DIB.Image();
  EXPECT_EQ(legacy.convertToFormat(QImage::Format_RGB32), photo);

  const QByteArray first = Save(W);
  TestDocumentWindow Back;
  ASSERT_EQ(Load(Back, first), QString());
  EXPECT_EQ(Save(Back), first);
  // The files' own bytes are kept, not re-encoded.
  EXPECT_TRUE(first.contains(Encode(photo, "JPEG")));
  // A seed for the document fuzz target.
  QFile seed(QStringLiteral(QUIRA_TEST_OUT "/docfile_pictures.lzq"));
  if (seed.open(QIODevice::WriteOnly))
    seed.write(first);
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
}

// A picture that cannot be read stops the document: its message first,
// then the can't-load message; the file stays as it was.
TEST_F(DocPictures, UnreadablePictureStopsTheDocument)
{
  const QByteArray file = OneDesignFile(PictureRecord(16, 20, 1, StreamForm(".pcx", QByteArray(300, '\x0A'))));
  TestDocumentWindow W;
  const QString message = Load(W, file);
  EXPECT_TRUE(message.endsWith(QStringLiteral("Bilder.lzq konnte nicht geladen werden."))) << message.toStdString();
  ASSERT_EQ(Fakes.Messages->Shown.size(), 1);
  EXPECT_EQ(Fakes.Messages->Shown[0].Text, QStringLiteral("Die Grafik konnte nicht gelesen werden."));
  QFile f(Dir.filePath(QStringLiteral("Bilder.lzq")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), file);
}
} // namespace document_docfile_pictures_test_cases
