// Pictures in the open dialog's preview: drawn where the document has them
// (inside groups too, laid over what lies below), each decoded at the size
// it is drawn, and a preview that takes too long given up rather than
// keeping the window waiting.
#include "DocFileWindow.h"

#include "common/FakeServices.h"
#include "common/FaxTiff.h"
#include "common/PeakMemory.h"
#include "common/TraceFile.h"
#include "core/Colour.h"
#include "core/PictureBudget.h"
#include "core/StreamHelp.h"
#include "core/ZRTRotate90DIB.h"
#include "document/Bild32.h"
#include "document/DocumentPreview.h"
#include "document/EtikettFiler.h"
#include "document/FigureGroup.h"
#include "document/Rechteck.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <cmath>
#include <unistd.h>

namespace document_preview_pictures_test_cases {

namespace {

class KeepingCache : public TThumbCache
{
public:
  QHash<QString, QImage> Kept;
  int Puts = 0;
  bool Get(const QString& N, const TThumbFileVersion&, QImage& P) override
  {
    const auto It = Kept.constFind(N);
    if (It == Kept.constEnd())
      return false;
    P = *It;
    return true;
  }
  void Put(const QString& N, const TThumbFileVersion&, const QImage& P) override
  {
    ++Puts;
    Kept.insert(N, P);
  }
};

QByteArray Encode(const QImage& Img, const char* Format)
{
  QByteArray B;
  QBuffer Buf(&B);
  Buf.open(QIODevice::WriteOnly);
  Img.save(&Buf, Format);
  return B;
}

QByteArray StreamForm(const QByteArray& Ext, const QByteArray& Bytes)
{
  QByteArray B;
  const int32_t N = int32_t(Ext.size());
  B.append(reinterpret_cast<const char*>(&N), 4);
  return B + Ext + Bytes;
}

QByteArray ArithmeticJpeg()
{
  QFile F(QStringLiteral(QUIRA_TEST_DATA "/pictures/big/jpeg_arithmetic_8000_white.jpg"));
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

class PreviewPictures : public ::testing::Test
{
protected:
  FakeServices Fakes;
  QTemporaryDir Dir;
  KeepingCache Cache;
  TestDocumentWindow W;
  std::unique_ptr<TPictureCharge> Spent;

  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    SetThumbCache(&Cache);
    Spent = Prepare(W);
  }
  // A label of 120 x 40 mm. The pictures stay as their files' bytes, as a
  // document keeps those it could not decode: the test never decodes them
  // itself: the budget is spent for as long as the returned charge lives.
  [[nodiscard]] static std::unique_ptr<TPictureCharge> Prepare(TestDocumentWindow& D)
  {
    TEtikett& E = D.Stock;
    E.SetBezeichnung(QStringLiteral("Test"));
    E.SetBreite(120);
    E.SetHoehe(40);
    E.SetAnzahlX(1);
    E.SetAnzahlY(5);
    return std::make_unique<TPictureCharge>(D.Ctx.PictureBudget(), D.Ctx.PictureBudget()->Limit());
  }
  void TearDown() override
  {
    SetThumbCache(nullptr);
    EXPECT_TRUE(Fakes.Messages->Shown.isEmpty()) << Fakes.Messages->Texts().join('|').toStdString();
  }

  std::unique_ptr<TBild32> Picture(double CX, double CY, double Wd, double H, const QByteArray& Ext,
                                   const QByteArray& File)
  {
    return Picture(W, CX, CY, Wd, H, Ext, File);
  }
  static std::unique_ptr<TBild32> Picture(TestDocumentWindow& D, double CX, double CY, double Wd, double H,
                                          const QByteArray& Ext, const QByteArray& File)
  {
    auto B = std::make_unique<TBild32>(&D.Ctx);
    B->SetCenterX(CX);
    B->SetCenterY(CY);
    B->SetWidth(Wd);
    B->SetHeight(H);
    QBuffer In;
    In.setData(StreamForm(Ext, File));
    In.open(QIODevice::ReadOnly);
    B->Picture->LoadFromStream(In);
    EXPECT_TRUE(B->Picture->Withheld());
    return B;
  }
  std::unique_ptr<TRechteck> Box(double CX, double CY, double Wd, double H, TColor Fill)
  {
    auto R = std::make_unique<TRechteck>(&W.Ctx);
    R->SetCenterX(CX);
    R->SetCenterY(CY);
    R->SetWidth(Wd);
    R->SetHeight(H);
    R->SetFillColor(Fill);
    R->PenColor = Fill;
    return R;
  }
  QString Save(const char* Name) { return Save(W, Name); }
  QString Save(TestDocumentWindow& D, const char* Name)
  {
    TMemoryStream Out;
    TEtikettFiler F(D);
    F.SetStream(&Out);
    F.WriteDocument();
    const QString Path = Dir.filePath(QString::fromLatin1(Name));
    QFile File(Path);
    EXPECT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Out.Bytes());
    return Path;
  }

  // The colour of a point of the 120 mm label (mm) in a preview.
  static QColor At(const QImage& I, float X, float Y)
  {
    const double S = (I.width() - 1) / 120.0;
    return I.pixelColor(int(std::lround(X * S)), int(std::lround(Y * S)));
  }
};

bool Near(const QColor& C, QRgb Want, int Tolerance = 40)
{
  return std::abs(C.red() - qRed(Want)) <= Tolerance && std::abs(C.green() - qGreen(Want)) <= Tolerance &&
         std::abs(C.blue() - qBlue(Want)) <= Tolerance;
}

} // namespace

// A photo inside a group, a PNG whose transparent margin shows the
// rectangle below it, and a blank fax page that covers the one below it.
TEST_F(PreviewPictures, PicturesShowWhereTheDocumentHasThem)
{
  QImage Photo(1600, 800, QImage::Format_RGB32);
  Photo.fill(Qt::red);
  {
    QPainter P(&Photo);
    P.fillRect(800, 0, 800, 800, Qt::blue);
  }
  QImage Clear(200, 200, QImage::Format_ARGB32);
  Clear.fill(Qt::transparent);
  {
    QPainter P(&Clear);
    P.fillRect(50, 50, 100, 100, Qt::blue);
  }
  auto G = std::make_unique<TFigureGroup>(&W.Ctx);
  G->AddChild(Box(20, 20, 34, 20, clYellow));
  G->AddChild(Picture(20, 20, 30, 16, ".jpg", Encode(Photo, "JPEG")));
  // The group's own box, around its children.
  G->CenterX = 20;
  G->CenterY = 20;
  G->Width = 34;
  G->Height = 20;
  W.Design(0).AddFigure(std::move(G), false);
  W.Design(0).AddFigure(Box(60, 20, 36, 36, clLime), false);
  W.Design(0).AddFigure(Picture(60, 20, 30, 30, ".png", Encode(Clear, "PNG")), false);
  W.Design(0).AddFigure(Box(100, 20, 20, 20, clRed), false);
  W.Design(0).AddFigure(Picture(100, 20, 30, 30, ".tif", faxtiff::BlankFaxTiff(8000, 8000)), false);
  const QString File = Save("bilder.lzq");

  QImage I(800, 800, QImage::Format_RGB32);
  ASSERT_TRUE(RenderDocumentPreview(I, File));
  I.save(QStringLiteral(QUIRA_TEST_OUT "/preview_pictures.png"));
  const struct
  {
    float X, Y;
    QRgb Want;
  } Cases[] = {
    {12, 20, qRgb(255, 0, 0)},   {28, 20, qRgb(0, 0, 255)},      // the photo's halves
    {20, 29, qRgb(255, 255, 0)}, {48, 20, qRgb(0, 255, 0)},      // the group's box, through the PNG
    {60, 20, qRgb(0, 0, 255)},   {100, 20, qRgb(255, 255, 255)}, // the PNG's square, the fax
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.X << ", " << C.Y);
    const QColor Seen = At(I, C.X, C.Y);
    EXPECT_TRUE(Near(Seen, C.Want)) << Seen.name().toStdString();
  }
}

// Tiny files that claim pictures of 64 million pixels: six arithmetic-coded
// JPEGs of 142 bytes, 64 fax pages and a fax 65535 pixels wide. Their
// preview is drawn at the pictures' drawn size or given up, in little
// memory and time: measured in a child under an address-space limit and an
// alarm.
// Copies of one picture file are decoded once for a preview; a copy drawn
// larger than the first is decoded again, for its size.
TEST_F(PreviewPictures, CopiesOfAPictureAreDecodedOncePerPreview)
{
  QImage Shot(300, 200, QImage::Format_RGB32);
  Shot.fill(qRgb(30, 170, 30));
  const QByteArray Png = Encode(Shot, "PNG");
  for (int I = 0; I < 4; ++I)
    W.Design(0).AddFigure(Picture(15 + I * 25, 20, 20, 14, ".png", Png), false);
  W.Design(0).AddFigure(Picture(105, 20, 20, 30, ".png", Png), false);
  const QString File = Save("kopien.lzq");
  const TraceFile Trace(Dir.filePath(QStringLiteral("trace.txt")));
  const char* Decoded = "Bild f\xc3\xbcr die Vorschau gelesen";
  QImage R(400, 400, QImage::Format_RGB32);
  bool GaveUp = false;
  ASSERT_TRUE(RenderDocumentPreview(R, File, QDeadlineTimer(QDeadlineTimer::Forever), &GaveUp));
  EXPECT_EQ(Trace.Count(Decoded), 2) << "four copies of one size, one larger";
  for (int I = 0; I < 4; ++I)
    EXPECT_TRUE(Near(At(R, float(15 + I * 25), 20), qRgb(30, 170, 30))) << I;
  EXPECT_TRUE(Near(At(R, 105, 20), qRgb(30, 170, 30)));
}

TEST_F(PreviewPictures, PicturesThatClaimManyPixelsPreviewQuicklyInLittleMemory)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const QByteArray Jpeg = ArithmeticJpeg();
  ASSERT_LT(Jpeg.size(), 400);
  const QByteArray Fax = faxtiff::BlankFaxTiff(8000, 8000);
  const struct
  {
    const char* Name;
    int Count;
    QByteArray Ext, File;
  } Cases[] = {
    {"six-jpegs.lzq", 6, ".jpg", Jpeg},
    {"faxes.lzq", 64, ".tif", Fax}, // 72 KB
    {"wide-fax.lzq", 1, ".tif", faxtiff::BlankFaxTiff(65535, 1024)},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    TestDocumentWindow D;
    const auto Spent = Prepare(D);
    for (int I = 0; I < C.Count; ++I)
      D.Design(0).AddFigure(Picture(D, 10 + (I % 8) * 14, 5 + (I / 8) * 4, 12, 8, C.Ext, C.File), false);
    const QString File = Save(D, C.Name);
    ASSERT_LT(QFileInfo(File).size(), 96 * 1024);
    EXPECT_EXIT(peak_memory::ExitWithPeak(
                  [&] {
                    ::alarm(30);
                    QImage B(200, 200, QImage::Format_RGB32);
                    DrawDocumentThumbnail(B, File);
                    return true;
                  },
                  64 * 1024),
                testing::ExitedWithCode(0), "");
  }
}

// A picture whose decode takes long (here each read of its file is held
// for 50 ms, and the file takes more than a hundred reads) does not hold
// the preview past its time: the user waits about the preview's time, not
// the decode's. The decode given up stops at its next read, so the thread
// pool, which the program's end waits for, is free at once. Without a time
// limit the whole file is read and the picture drawn.
TEST_F(PreviewPictures, ALongDecodeDoesNotHoldThePreviewPastItsTime)
{
  QImage Noise(800, 800, QImage::Format_RGB32);
  quint32 Seed = 7;
  for (int Y = 0; Y < Noise.height(); ++Y) {
    auto* P = reinterpret_cast<quint32*>(Noise.scanLine(Y));
    for (int X = 0; X < Noise.width(); ++X)
      P[X] = 0xFF000000u | ((Seed = Seed * 1664525u + 1013904223u) >> 8);
  }
  W.Design(0).AddFigure(Picture(60, 20, 100, 30, ".png", Encode(Noise, "PNG")), false);
  const QString File = Save("slow.lzq");
  std::atomic<int> Reads{0}, ReadsAfterGivingUp{0};
  std::atomic<bool> GivenUp{false};
  SetPreviewDecodeReadHook([&] {
    ++Reads;
    if (GivenUp.load())
      ++ReadsAfterGivingUp;
    QThread::msleep(50);
  });
  bool GaveUp = false;
  QImage R(200, 200, QImage::Format_RGB32);
  QElapsedTimer Waited;
  Waited.start();
  EXPECT_FALSE(RenderDocumentPreview(R, File, QDeadlineTimer(200), &GaveUp));
  const qint64 WaitedMs = Waited.elapsed();
  GivenUp = true;
  EXPECT_TRUE(GaveUp);
  // The decode would take more than five seconds.
  EXPECT_LT(WaitedMs, 2000);
  QThreadPool::globalInstance()->waitForDone();
  // A few reads fail, then the decoder stops; the whole file takes more
  // than a hundred (below).
  EXPECT_LT(ReadsAfterGivingUp.load(), 10) << "the decode given up went on";

  Reads = 0;
  SetPreviewDecodeReadHook([&] { ++Reads; });
  EXPECT_TRUE(RenderDocumentPreview(R, File, QDeadlineTimer(QDeadlineTimer::Forever), &GaveUp));
  EXPECT_FALSE(GaveUp);
  EXPECT_GT(Reads.load(), 100);
  SetPreviewDecodeReadHook(nullptr);
  EXPECT_NE(At(R, 60, 20), QColor(Qt::white));
}

// Past its time the preview gives up: no picture, and none kept, so that a
// later look draws it; in time it is drawn and kept.
TEST_F(PreviewPictures, APreviewOutOfTimeGivesUpAndIsNotKept)
{
  W.Design(0).AddFigure(Box(60, 20, 30, 20, clRed), false);
  const QString File = Save("spaet.lzq");
  QImage B(200, 200, QImage::Format_RGB32);
  EXPECT_FALSE(DrawDocumentThumbnail(B, File, 0));
  EXPECT_EQ(Cache.Puts, 0);
  bool GaveUp = false;
  QImage R(200, 200, QImage::Format_RGB32);
  EXPECT_FALSE(RenderDocumentPreview(R, File, QDeadlineTimer(0), &GaveUp));
  EXPECT_TRUE(GaveUp);
  EXPECT_TRUE(RenderDocumentPreview(R, File, QDeadlineTimer(QDeadlineTimer::Forever), &GaveUp));
  EXPECT_FALSE(GaveUp);
  B = QImage(200, 200, QImage::Format_RGB32);
  ASSERT_TRUE(DrawDocumentThumbnail(B, File));
  EXPECT_EQ(Cache.Puts, 1);
  EXPECT_TRUE(Near(B.pixelColor(B.width() / 2, B.height() / 2), qRgb(255, 0, 0)));
}

} // namespace document_preview_pictures_test_cases
