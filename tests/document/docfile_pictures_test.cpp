// Documents with pictures: picture figures and legacy picture records in a
// whole file, saved and loaded again unchanged.
#include "DocFileWindow.h"
#include "RecordBytes.h"

#include "common/FakeServices.h"
#include "common/FaxTiff.h"
#include "common/PeakMemory.h"
#include "core/Exception.h"
#include "core/Localizer.h"
#include "core/MetafileBuilders.h"
#include "core/PictureBudget.h"
#include "core/ScaleCanvas.h"
#include "core/StreamHelp.h"
#include "core/ZRTRotate90DIB.h"
#include "document/Bild32.h"
#include "document/EtikettFiler.h"
#include "platform/CanvasPainter.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QtEndian>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QSet>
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
  const QByteArray figures =
    PictureRecord(16, 20, 1, StreamForm(".jpg", Encode(photo, "JPEG"))) +
    PictureRecord(16, 55, 1, StreamForm(".png", Encode(clear, "PNG"))) +
    PictureRecord(16, 90, 0, wmf.Bytes()) + PictureRecord(8, 125, 1, BmpFile(photo)) +
    PictureRecord(8, 160, 0, wmf.Bytes()) + PictureRecord(8, 195, 2, QByteArray("ignored"));
  TestDocumentWindow W;
  ASSERT_EQ(Load(W, OneDesignFile(figures)), QString());
  ASSERT_EQ(W.Design(0).GetFigureCount(), 6);
  const struct
  {
    uint8_t Kind;
    int W, H;
    uint8_t Transparent;
  } want[] = {{1, 24, 16, 0}, {1, 12, 12, 1},    {0, 1000, 500, 0},
              {1, 24, 16, 0}, {0, 1000, 500, 0}, {0, 1, 1, 0}};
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

// A picture that cannot be read is held back as one beyond the budget is:
// the rest of the document opens, the user is told once, and saving keeps
// the picture's bytes. So are a fax page of more pixels than a picture may
// have, though its budget had room (30000 x 30000 at 1 bit, 107 MiB), and
// a BMP whose header claims that size.
TEST_F(DocPictures, UnreadablePicturesAreHeldBackAndTheRestOpens)
{
  const QByteArray Tiff = faxtiff::BlankFaxTiff(30000, 30000);
  // A BMP header of 30000 x 30000 at 24 bits, with a few pixels only.
  QByteArray Bmp = QByteArray::fromHex("424d") + QByteArray(52, '\0') + QByteArray(64, '\x7f');
  const auto Put = [&Bmp](int At, quint32 V) { qToLittleEndian(V, Bmp.data() + At); };
  Put(2, quint32(Bmp.size()));
  Put(10, 54);
  Put(14, 40);
  Put(18, 30000);
  Put(22, 30000);
  Bmp[26] = 1;
  Bmp[28] = 24;
  const QByteArray Pictures[] = {StreamForm(".pcx", QByteArray(300, '\x0A')), StreamForm(".tif", Tiff),
                                 StreamForm(".bmp", Bmp)};
  for (const QByteArray& Picture : Pictures) {
    Fakes.Messages->Clear();
    const QByteArray Line = RecordBytes().Byte(4).Base(20, 15, 20, 10, 0, 0, 0).Line(true, 0.5, 0, 0xFF).B;
    const QByteArray file = OneDesignFile(PictureRecord(16, 20, 1, Picture) + Line);
    TestDocumentWindow W;
    ASSERT_EQ(Load(W, file), QString());
    ASSERT_EQ(W.Design(0).GetFigureCount(), 2);
    EXPECT_TRUE(static_cast<TBild32*>(W.Design(0).GetFigure(0))->Picture->Withheld());
    EXPECT_EQ(Fakes.Messages->Texts(), QStringList{FormatLangText(QStringLiteral("IDS_PICTURESUNREADABLE"), {1})});
    EXPECT_EQ(Fakes.Messages->Shown[0].Type, platform::MsgType::Warning);
    // Saved with the picture's bytes as they came, held back again.
    const QByteArray Saved = Save(W);
    EXPECT_TRUE(Saved.contains(Picture));
    Fakes.Messages->Clear();
    TestDocumentWindow Again;
    ASSERT_EQ(Load(Again, Saved), QString());
    EXPECT_TRUE(static_cast<TBild32*>(Again.Design(0).GetFigure(0))->Picture->Withheld());
    EXPECT_EQ(Fakes.Messages->Shown.size(), 1);
  }
}

namespace {

// Fax page N: 8000 pixels across, 8000 - N down (pages of different
// files), about 1,125 bytes.
QByteArray FaxPage(int N = 0) { return faxtiff::BlankFaxTiff(8000, uint32_t(8000 - N)); }

// Count fax pages in a row: one file placed Count times, or with Distinct
// as many different pages (FaxPage(First) on).
QByteArray FaxFigures(int Count, bool Distinct = false, int First = 0)
{
  QByteArray figures;
  for (int i = 0; i < Count; ++i)
    figures += PictureRecord(16, 20 + 10 * i, 1, StreamForm(".tif", FaxPage(Distinct ? First + i : First)));
  return figures;
}

TZRTRotate90DIB& Store(TestDocumentWindow& W, int Index)
{
  return *static_cast<TBild32*>(W.Design(0).GetFigure(Index))->Picture;
}

} // namespace

// Ten fax pages of 8000 x about 8000 pixels (a document of 12 KB) open and draw
// on a screen and a 300-dpi page within 300 MB: each stays 1 bit in memory
// and drawing reads only what it shows. Measured in a child process under
// an address-space limit of 1 GB.
TEST_F(DocPictures, TenFaxPagesOpenWithinTheMemoryBound)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const QByteArray file = OneDesignFile(FaxFigures(10, true));
  ASSERT_LT(file.size(), 13 * 1024);
  EXPECT_EXIT(peak_memory::ExitWithPeak(
                [&] {
                  TestDocumentWindow W(800, 1100, 4);
                  if (!Load(W, file).isEmpty() || W.Design(0).GetFigureCount() != 10)
                    return false;
                  QImage screen(800, 1100, QImage::Format_RGB32), page(2480, 3508, QImage::Format_RGB32);
                  platform::PainterCanvas screenDc(&screen, platform::DT_RASDISPLAY, 96, 96);
                  platform::PainterCanvas pageDc(&page, platform::DT_RASPRINTER, 300, 300);
                  TScaleCanvas onScreen(&screenDc), onPage(&pageDc);
                  onPage.SetPixelsPerMMX(float(300 / 25.4));
                  onPage.SetPixelsPerMMY(float(300 / 25.4));
                  for (int i = 0; i < 10; ++i) {
                    TFigure* f = W.Design(0).GetFigure(i);
                    if (Store(W, i).DIB.BitCount() != 1 || Store(W, i).GetWidth() != 8000)
                      return false;
                    f->Paint();
                    f->PaintTo(onScreen);
                    f->PaintTo(onPage);
                  }
                  return Fakes.Messages->Shown.isEmpty();
                },
                300 * 1024),
              testing::ExitedWithCode(0), "");
}

// An A4 page scanned at 600 dpi reads, in colour and as a fax page.
TEST_F(DocPictures, HonestA4ScanReads)
{
  QImage scan(4960, 7016, QImage::Format_RGB32);
  for (int y = 0; y < scan.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(scan.scanLine(y));
    for (int x = 0; x < scan.width(); ++x)
      line[x] = qRgb(255 - x / 40, 250, 255 - y / 60);
  }
  const QByteArray figures = PictureRecord(16, 20, 1, StreamForm(".jpg", Encode(scan, "JPEG"))) +
                             PictureRecord(16, 60, 1, StreamForm(".tif", faxtiff::BlankFaxTiff(4960, 7016)));
  TestDocumentWindow W;
  ASSERT_EQ(Load(W, OneDesignFile(figures)), QString());
  for (int i : {0, 1}) {
    EXPECT_EQ(Store(W, i).GetWidth(), 4960) << i;
    EXPECT_EQ(Store(W, i).GetHeight(), 7016) << i;
  }
  EXPECT_EQ(Store(W, 0).DIB.BitCount(), 24);
  EXPECT_EQ(Store(W, 1).DIB.BitCount(), 1);
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
}

// Pictures beyond the document's budget stay in it undecoded: the rest of
// the document opens, the user is told once, and saving keeps every
// picture's bytes. A picture file inserted beyond it is refused with its
// own message, until a picture is freed: then it fits, and the next does
// not. Figures pasted with a picture beyond it are refused the same way:
// nothing is added that would not show.
TEST_F(DocPictures, PicturesBeyondTheBudgetStayUndecoded)
{
  TestDocumentWindow W;
  *W.Ctx.PictureBudget() = TPictureBudget(qint64(20) << 20); // two pages and a half
  ASSERT_EQ(Load(W, OneDesignFile(FaxFigures(4, true))), QString());
  ASSERT_EQ(W.Design(0).GetFigureCount(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Store(W, i).Withheld(), i >= 2) << i;
    EXPECT_EQ(Store(W, i).FileBytes, FaxPage(i)) << i;
  }
  ASSERT_EQ(Fakes.Messages->Shown.size(), 1);
  EXPECT_EQ(Fakes.Messages->Shown[0].Text,
            FormatLangText(QStringLiteral("IDS_PICTURESWITHHELD"), {FileSizeText(qint64(20) << 20)}));

  // Still without room when drawn on the screen; saved as it came: a
  // document with room reads all four.
  W.Design(0).GetFigure(3)->Paint();
  EXPECT_TRUE(Store(W, 3).Withheld());
  const QByteArray saved = Save(W);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(saved.count(FaxPage(i)), 1) << i;
  TestDocumentWindow Back;
  ASSERT_EQ(Load(Back, saved), QString());
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(Store(Back, i).GetWidth(), 8000) << i;

  auto written = [&](const QString& Name, const QByteArray& Bytes) {
    const QString path = Dir.filePath(Name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
    return path;
  };
  const QString fax = written(QStringLiteral("fax.tif"), FaxPage(10));
  const QString other = written(QStringLiteral("fax2.tif"), FaxPage(11));
  Fakes.Messages->Shown.clear();
  TBild32 inserted(&W.Ctx);
  EXPECT_FALSE(inserted.LoadFromFile(fax));
  ASSERT_EQ(Fakes.Messages->Shown.size(), 1);
  // What the page needs, what the others hold, the bound.
  const qint64 Page = platform::DibBytes(8000, 8000, 1);
  EXPECT_EQ(Fakes.Messages->Shown[0].Text,
            FormatLangText(QStringLiteral("IDS_PICTURETOOLARGE"),
                           {FileSizeText(Page), FileSizeText(2 * Page), FileSizeText(qint64(20) << 20)}));
  Store(W, 0).Clear();
  EXPECT_TRUE(inserted.LoadFromFile(fax));
  EXPECT_EQ(inserted.PictureWidth(), 8000);
  TBild32 another(&W.Ctx);
  EXPECT_FALSE(another.LoadFromFile(other));
  EXPECT_EQ(Fakes.Messages->Shown.size(), 2);

  // Pasted beyond it: refused, told once, nothing added.
  Fakes.Messages->Shown.clear();
  TEtikettFiler paste(W);
  EXPECT_FALSE(paste.PasteFigures(FaxFigures(2, true, 12) + QByteArray(1, '\0')));
  EXPECT_EQ(W.Design(0).GetFigureCount(), 4);
  ASSERT_EQ(Fakes.Messages->Shown.size(), 1);
  // What the two pages need together.
  EXPECT_EQ(Fakes.Messages->Shown[0].Text, PictureRefusalText(*W.Ctx.PictureBudget(), 2 * Page))
    << Fakes.Messages->Shown[0].Text.toStdString();
}

// One picture file placed many times in a document is decoded once: in a
// budget with room for one page, six places of one fax page all show, and
// the page counts once; a second page has no room.
TEST_F(DocPictures, EqualPicturesOfADocumentDecodeOnce)
{
  TestDocumentWindow W;
  *W.Ctx.PictureBudget() = TPictureBudget(qint64(12) << 20);
  ASSERT_EQ(Load(W, OneDesignFile(FaxFigures(6) + FaxFigures(1, false, 1))), QString());
  ASSERT_EQ(W.Design(0).GetFigureCount(), 7);
  for (int i = 0; i < 6; ++i) {
    EXPECT_FALSE(Store(W, i).Withheld()) << i;
    EXPECT_EQ(Store(W, i).DIB.Image().constBits(), Store(W, 0).DIB.Image().constBits()) << i;
  }
  EXPECT_TRUE(Store(W, 6).Withheld());
  EXPECT_EQ(W.Ctx.PictureBudget()->Used(), platform::DibBytes(8000, 8000, 1));
  ASSERT_EQ(Fakes.Messages->Shown.size(), 1);
  EXPECT_EQ(Fakes.Messages->Shown[0].Text,
            FormatLangText(QStringLiteral("IDS_PICTURESWITHHELD"), {FileSizeText(qint64(12) << 20)}));
}

// What a document showed when it was saved it shows when it is opened, in
// the memory it took: three pasted photos (PNGs of noise, whose files are
// about their pixels, from another program) and four duplicates of the third fill a budget of
// three photos. Saved and opened again in a window of that budget, all
// seven show, the third and its copies share one decode and one copy of
// the file's bytes, and the budget is used as it was.
TEST_F(DocPictures, ADocumentOpensShowingWhatItShowedWhenSaved)
{
  // As another program writes them, packed harder than the program
  // packs a PNG: no encoding of their pixels here gives their bytes again.
  const auto Photo = [](quint32 Seed) {
    QImage I(300, 200, QImage::Format_RGB32);
    QRandomGenerator R(Seed);
    for (int y = 0; y < I.height(); ++y)
      for (int x = 0; x < I.width(); ++x)
        I.setPixel(x, y, R.generate() | 0xFF000000u);
    QByteArray Png;
    QBuffer Out(&Png);
    Out.open(QIODevice::WriteOnly);
    QImageWriter W(&Out, "png");
    W.setQuality(0);
    W.write(I);
    return Png;
  };
  const qint64 One = platform::DibBytes(300, 200, 24);
  // Shown as the files and pixels a document holds, each once.
  const auto Held = [](TestDocumentWindow& W) {
    QSet<const void*> Seen;
    qint64 Bytes = 0;
    for (int i = 0; i < W.Design(0).GetFigureCount(); ++i) {
      const TZRTRotate90DIB& P = Store(W, i);
      if (!Seen.contains(P.FileBytes.constData())) {
        Seen.insert(P.FileBytes.constData());
        Bytes += P.FileBytes.size();
      }
      if (!P.DIB.IsNull() && !Seen.contains(P.DIB.Image().constBits())) {
        Seen.insert(P.DIB.Image().constBits());
        Bytes += P.DIB.Image().sizeInBytes();
      }
    }
    return Bytes;
  };

  TestDocumentWindow W;
  *W.Ctx.PictureBudget() = TPictureBudget(3 * One + One / 2);
  TEinzelEtikett& D = W.Design(0);
  for (quint32 Seed = 1; Seed <= 3; ++Seed) {
    auto P = std::make_unique<TBild32>(&W.Ctx);
    P->SetCenterX(20 * Seed);
    P->SetWidth(30);
    P->SetHeight(20);
    P->Picture->LoadFromData(Photo(Seed), ".png");
    ASSERT_FALSE(P->Picture->DIB.IsNull());
    D.AddFigure(std::move(P), false);
  }
  D.SelectFigure(2);
  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE(D.DuplicateSelection());
  ASSERT_EQ(D.GetFigureCount(), 7);
  const qint64 Used = W.Ctx.PictureBudget()->Used();
  EXPECT_EQ(Used, 3 * One);
  const qint64 Session = Held(W);

  const QByteArray Saved = Save(W);
  EXPECT_EQ(Saved.count(Store(W, 2).FileBytes), 5) << "the copies are saved as the photo is";
  TestDocumentWindow Back;
  *Back.Ctx.PictureBudget() = TPictureBudget(3 * One + One / 2);
  ASSERT_EQ(Load(Back, Saved), QString());
  ASSERT_EQ(Back.Design(0).GetFigureCount(), 7);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(Store(Back, i).Withheld());
    if (i > 2) {
      EXPECT_EQ(Store(Back, i).DIB.Image().constBits(), Store(Back, 2).DIB.Image().constBits());
      EXPECT_EQ(Store(Back, i).FileBytes.constData(), Store(Back, 2).FileBytes.constData());
    }
  }
  EXPECT_EQ(Back.Ctx.PictureBudget()->Used(), Used);
  EXPECT_EQ(Back.Ctx.PictureBudget()->TakeRefusals(), 0);
  EXPECT_EQ(Held(Back), Session);
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
}

} // namespace document_docfile_pictures_test_cases
