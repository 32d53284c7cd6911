// The document's budget of decoded pictures as a user meets it: the depth a
// picture is held in decides how many fit, copies of a picture count once,
// a replaced picture needs no room beside its successor, pictures deleted
// make room for one that had none, and a picture whose size no header tells
// is not decoded only to be refused.
#include "design_fixture.h"

#include "common/PeakMemory.h"
#include "core/FileUtils.h"
#include "core/Localizer.h"
#include "core/PictureBudget.h"
#include "core/ScaleCanvas.h"
#include "core/ZRTRotate90DIB.h"
#include "document/Bild32.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

namespace document_picture_budget_test_cases {

namespace {

QByteArray Encoded(const QImage& Img, const char* Format)
{
  QByteArray b;
  QBuffer buf(&b);
  buf.open(QIODevice::WriteOnly);
  EXPECT_TRUE(Img.save(&buf, Format));
  return b;
}

QImage Plain(int W, int H, QRgb Colour, QImage::Format Format = QImage::Format_RGB32)
{
  QImage img(W, H, Format);
  img.fill(Colour);
  return img;
}

QByteArray SampleFile(const char* Name)
{
  QFile f(QStringLiteral(QUIRA_TEST_DATA "/pictures/") + QLatin1String(Name));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << Name;
  return f.readAll();
}

// A picture figure of 30 x 20 mm at (CX, 15) mm whose picture comes from a
// document (its stream form), as opening the document reads it.
std::unique_ptr<TBild32> Opened(TDocumentContext* Ctx, const QByteArray& Ext, const QByteArray& Bytes,
                                double CX)
{
  auto f = std::make_unique<TBild32>(Ctx);
  f->SetCenterX(CX);
  f->SetCenterY(15);
  f->SetWidth(30);
  f->SetHeight(20);
  QByteArray stream(4, '\0');
  qToLittleEndian(int32_t(Ext.size()), stream.data());
  stream += Ext + Bytes;
  QBuffer b(&stream);
  b.open(QIODevice::ReadOnly);
  f->Picture->LoadFromStream(b);
  return f;
}

// The window's bitmap at (X, Y) mm after every figure of the list painted
// itself on white, as the window draws a design.
QRgb ShownAt(FakeDocumentContext& Ctx, const std::vector<TFigure*>& Figures, double X, double Y)
{
  TBmpScaleCanvas& c = Ctx.Scaler;
  c.Bitmap->SelectClipRgn(nullptr);
  c.Bitmap->GetBrush().Style = platform::BrushStyle::Solid;
  c.Bitmap->GetBrush().Color = clWhite;
  c.Bitmap->FillRect(TRect(0, 0, c.Bitmap->Width(), c.Bitmap->Height()));
  for (TFigure* f : Figures)
    f->Paint();
  return c.Bitmap->Snapshot().pixel(c.XToDevice(float(X)), c.YToDevice(float(Y)));
}

bool Near(QRgb A, QRgb B)
{
  return std::abs(qRed(A) - qRed(B)) <= 12 && std::abs(qGreen(A) - qGreen(B)) <= 12 &&
         std::abs(qBlue(A) - qBlue(B)) <= 12;
}

class PictureBudgetTest : public DesignTest
{
protected:
  PictureBudgetTest() { ResetLocalizer(); }
  QString Write(const QString& Name, const QByteArray& Bytes)
  {
    const QString path = Dir.filePath(Name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
    return path;
  }
  std::vector<TFigure*> Figures() const
  {
    return std::vector<TFigure*>(Design.FigureList.begin(), Design.FigureList.end());
  }
  QTemporaryDir Dir;
};

} // namespace

// A picture is held in its own depth, and a PNG keeps its alpha channel
// only where the alpha makes parts of it transparent. Files made by
// another program, and one written opaque with an alpha channel.
TEST_F(PictureBudgetTest, OpaquePicturesAreHeldWithoutAnAlphaChannel)
{
  const struct
  {
    const char* What;
    QByteArray Ext, Bytes;
    int Bits;
    uint8_t Transparent;
  } Cases[] = {
    {"RGB at 16 bits a channel", ".png", SampleFile("png_16bit_rgb.png"), 24, 0},
    {"grey, interlaced", ".png", SampleFile("png_gray_interlaced.png"), 8, 0},
    {"palette", ".png", SampleFile("png_palette_8bit.png"), 8, 0},
    {"RGBA, opaque", ".png", Encoded(Plain(160, 100, qRgba(10, 20, 30, 255), QImage::Format_ARGB32), "PNG"),
     24, 0},
    {"RGBA, transparent parts", ".png", SampleFile("png_rgba_alpha.png"), 32, 1},
    {"JPEG", ".jpg", SampleFile("jpeg_baseline_420.jpg"), 24, 0},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    const auto f = Opened(&Ctx, C.Ext, C.Bytes, 20);
    ASSERT_FALSE(f->Picture->Withheld());
    EXPECT_EQ(f->PictureWidth(), 160);
    EXPECT_EQ(f->Picture->DIB.BitCount(), C.Bits);
    EXPECT_EQ(f->Picture->Transparent, C.Transparent);
  }
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
}

// Six PNG scans without transparency in a budget that holds five of them
// at 24 bits (360,040 bytes each) and three at 32 (480,040): five show.
TEST_F(PictureBudgetTest, OfSixOpaquePngScansAsManyShowAsFitAt24Bits)
{
  *Ctx.PictureBudget() = TPictureBudget(1'850'000);
  int shown = 0;
  std::vector<std::unique_ptr<TBild32>> pictures;
  for (int i = 0; i < 6; ++i) {
    const QByteArray scan = Encoded(Plain(400, 300, qRgb(200, 120, 40 + i)), "PNG");
    pictures.push_back(Opened(&Ctx, ".png", scan, 20));
    shown += pictures.back()->Picture->Withheld() ? 0 : 1;
  }
  EXPECT_EQ(shown, 5);
  EXPECT_EQ(Ctx.PictureBudget()->TakeRefusals(), 1);
}

// One A4 page scanned at 600 dpi in colour (about 100 MiB decoded) and
// duplicated five times holds its pixels once and counts once in the
// document's 512 MiB: a small logo inserted then is accepted without a
// word, and the six copies take about one page of memory. In a child
// process under an address-space limit.
TEST_F(PictureBudgetTest, AScanDuplicatedFiveTimesLeavesRoomForALogo)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  QImage page(4960, 7016, QImage::Format_RGB32);
  for (int y = 0; y < page.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(page.scanLine(y));
    for (int x = 0; x < page.width(); ++x)
      line[x] = qRgb(255 - x / 40, 250, 255 - y / 60);
  }
  const QString scan = Write(QStringLiteral("scan.jpg"), Encoded(page, "JPEG"));
  page = QImage();
  const QString logo = Write(QStringLiteral("logo.png"), Encoded(Plain(64, 64, qRgb(0, 90, 0)), "PNG"));
  EXPECT_EXIT(peak_memory::ExitWithPeak(
                [&] {
                  auto f = std::make_unique<TBild32>(&Ctx);
                  f->SetWidth(210);
                  f->SetHeight(297);
                  if (!f->LoadFromFile(scan))
                    return false;
                  Design.AddFigure(std::move(f), true);
                  for (int i = 0; i < 5; ++i)
                    Design.DuplicateSelection();
                  if (Design.GetFigureCount() != 6)
                    return false;
                  TBild32 inserted(&Ctx);
                  const bool accepted = inserted.LoadFromFile(logo);
                  for (const auto& m : Fakes.Messages->Shown)
                    std::fprintf(stderr, "message: %s\n", qPrintable(m.Text));
                  return accepted && Fakes.Messages->Shown.isEmpty();
                },
                400 << 10),
              testing::ExitedWithCode(0), "");
}

// Replacing a picture needs room for the new one only: the old one's room
// is given back first. A file that fails leaves the old picture shown and
// its room taken; a picture that a copy shares keeps its room, so its
// replacement needs room of its own.
TEST_F(PictureBudgetTest, AReplacedPictureGivesItsRoomBackFirst)
{
  // 1000 x 700 at 24 bits: 2,100,040 bytes; room for one and a half.
  *Ctx.PictureBudget() = TPictureBudget(3'150'000);
  const QRgb red = qRgb(230, 20, 20), blue = qRgb(20, 20, 230);
  const QString redFile = Write(QStringLiteral("rot.jpg"), Encoded(Plain(1000, 700, red), "JPEG"));
  const QString blueFile = Write(QStringLiteral("blau.png"), Encoded(Plain(1000, 700, blue), "PNG"));
  const QString broken = Write(QStringLiteral("kaputt.jpg"), QByteArray("\xFF\xD8\xFF\xE0 not a picture"));
  // What the red picture needs, what the blue one holds, the bound.
  const QString tooLarge = FormatLangText(QStringLiteral("IDS_PICTURETOOLARGE"),
                                          {FileSizeText(2'100'040), FileSizeText(2'100'040), FileSizeText(3'150'000)});
  auto owned = std::make_unique<TBild32>(&Ctx);
  TBild32& f = *owned;
  f.SetCenterX(40);
  f.SetCenterY(30);
  f.SetWidth(40);
  f.SetHeight(28);
  Design.AddFigure(std::move(owned), false);
  ASSERT_TRUE(f.LoadFromFile(redFile));
  EXPECT_TRUE(Near(ShownAt(Ctx, Figures(), 40, 30), red));

  EXPECT_TRUE(f.LoadFromFile(blueFile));
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
  EXPECT_TRUE(Near(ShownAt(Ctx, Figures(), 40, 30), blue));

  EXPECT_FALSE(f.LoadFromFile(broken));
  ASSERT_EQ(Fakes.Messages->Shown.size(), 1);
  EXPECT_EQ(Fakes.Messages->Shown[0].Text, GetLangText(QStringLiteral("IDS_CANNOTREADPICT")));
  EXPECT_TRUE(Near(ShownAt(Ctx, Figures(), 40, 30), blue));
  TBild32 beside(&Ctx);
  EXPECT_FALSE(beside.LoadFromFile(redFile)) << "the failed replacement took the room back";
  ASSERT_EQ(Fakes.Messages->Shown.size(), 2);
  EXPECT_EQ(Fakes.Messages->Shown[1].Text, tooLarge);

  Design.SelectFigure(0);
  Design.DuplicateSelection();
  ASSERT_EQ(Design.GetFigureCount(), 2);
  EXPECT_FALSE(f.LoadFromFile(redFile));
  ASSERT_EQ(Fakes.Messages->Shown.size(), 3);
  EXPECT_EQ(Fakes.Messages->Shown[2].Text, tooLarge);
  EXPECT_TRUE(Near(ShownAt(Ctx, Figures(), 40, 30), blue));
}

// Three pictures of a document whose budget holds two: the third shows
// nothing until the user deletes another; the deleted one (kept for undo)
// gives its room back, the design is drawn anew, and the third shows.
TEST_F(PictureBudgetTest, DeletedPicturesMakeRoomForAWithheldOne)
{
  // 400 x 300 at 24 bits: 360,040 bytes each.
  *Ctx.PictureBudget() = TPictureBudget(800'000);
  const QRgb colours[] = {qRgb(230, 20, 20), qRgb(20, 200, 20), qRgb(20, 20, 230)};
  for (int i = 0; i < 3; ++i)
    Design.AddFigure(Opened(&Ctx, ".jpg", Encoded(Plain(400, 300, colours[i]), "JPEG"), 20 + 35 * i), false);
  Design.UndoList.Clear();
  EXPECT_TRUE(Near(ShownAt(Ctx, Figures(), 20, 15), colours[0]));
  EXPECT_TRUE(Near(ShownAt(Ctx, Figures(), 55, 15), colours[1]));
  EXPECT_EQ(ShownAt(Ctx, Figures(), 90, 15), qRgb(255, 255, 255)) << "withheld";

  Design.SelectFigure(0);
  const int drawn = Host.WorkAreaInvalidated;
  Design.DeleteSelection();
  EXPECT_GT(Host.WorkAreaInvalidated, drawn);
  ASSERT_EQ(Design.GetFigureCount(), 2);
  EXPECT_TRUE(Near(ShownAt(Ctx, Figures(), 90, 15), colours[2]));
  EXPECT_EQ(ShownAt(Ctx, Figures(), 20, 15), qRgb(255, 255, 255));

  // Undone, the first is back in the design and in the file; the room is
  // the third's now, so the user is told that it does not show, and it
  // shows when there is room again.
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
  Design.Undo();
  ASSERT_EQ(Design.GetFigureCount(), 3);
  ASSERT_EQ(Fakes.Messages->Shown.size(), 1);
  EXPECT_EQ(Fakes.Messages->Shown[0].Text, FormatLangText(QStringLiteral("IDS_PICTURESWITHHELD"), {FileSizeText(Ctx.PictureBudget()->Limit())}));
  EXPECT_EQ(ShownAt(Ctx, Figures(), 20, 15), qRgb(255, 255, 255));
  EXPECT_TRUE(Near(ShownAt(Ctx, Figures(), 90, 15), colours[2]));
  Design.DeselectAll();
  Design.SelectFigure(2);
  Design.DeleteSelection();
  EXPECT_TRUE(Near(ShownAt(Ctx, Figures(), 20, 15), colours[0]));
  EXPECT_EQ(Fakes.Messages->Shown.size(), 1);
}

// A group holding a picture, deleted and undone once another picture took
// its room: the user is told as for a picture alone; with room again it
// shows.
TEST_F(PictureBudgetTest, AnUndoneGroupWithoutRoomForItsPictureIsTold)
{
  *Ctx.PictureBudget() = TPictureBudget(500'000);
  const QRgb red = qRgb(230, 20, 20), green = qRgb(20, 200, 20);
  Design.AddFigure(Opened(&Ctx, ".jpg", Encoded(Plain(400, 300, red), "JPEG"), 20), false);
  AddBox(3);
  Select({0, 1});
  Design.GroupSelection();
  Design.AddFigure(Opened(&Ctx, ".jpg", Encoded(Plain(400, 300, green), "JPEG"), 55), false);
  Design.UndoList.Clear();
  ASSERT_EQ(Design.GetFigureCount(), 2);
  EXPECT_EQ(ShownAt(Ctx, Figures(), 55, 15), qRgb(255, 255, 255));

  Design.DeselectAll();
  Design.SelectFigure(0);
  Design.DeleteSelection();
  EXPECT_TRUE(Near(ShownAt(Ctx, Figures(), 55, 15), green));
  Design.Undo();
  ASSERT_EQ(Design.GetFigureCount(), 2);
  ASSERT_EQ(Fakes.Messages->Shown.size(), 1);
  EXPECT_EQ(Fakes.Messages->Shown[0].Text, FormatLangText(QStringLiteral("IDS_PICTURESWITHHELD"), {FileSizeText(Ctx.PictureBudget()->Limit())}));
  EXPECT_EQ(ShownAt(Ctx, Figures(), 20, 15), qRgb(255, 255, 255));
  Design.DeselectAll();
  Design.SelectFigure(1);
  Design.DeleteSelection();
  EXPECT_TRUE(Near(ShownAt(Ctx, Figures(), 20, 15), red));
}

namespace {

// An icon file holding one PNG of Side x Side pixels of one colour: its
// size is told by no header Qt reads ahead.
QByteArray IconFile(int Side, QRgb Colour)
{
  const QByteArray png = Encoded(Plain(Side, Side, Colour), "PNG");
  QByteArray icns("icns");
  char n[4];
  qToBigEndian(quint32(16 + png.size()), n);
  icns.append(n, 4);
  icns += "ic10";
  qToBigEndian(quint32(8 + png.size()), n);
  icns.append(n, 4);
  return icns + png;
}

} // namespace

// A picture whose size no header tells ahead is decoded only while the
// budget has room for the largest picture a file may give: a 120 KB icon
// of 6000 x 6000 pixels (103 MiB at 24 bits) in a document with 100 MiB
// free is withheld without being decoded. With room it opens and shows.
TEST_F(PictureBudgetTest, APictureOfUnknownSizeIsNotDecodedOnlyToBeRefused)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const QByteArray icon = IconFile(6000, qRgb(255, 255, 255));
  ASSERT_LT(icon.size(), 200 * 1024);
  EXPECT_EXIT(peak_memory::ExitWithPeak(
                [&] {
                  *Ctx.PictureBudget() = TPictureBudget(qint64(100) << 20);
                  const auto f = Opened(&Ctx, ".icns", icon, 20);
                  return f->Picture->Withheld() && Ctx.PictureBudget()->TakeRefusals() == 1;
                },
                32 << 10),
              testing::ExitedWithCode(0), "");

  const QRgb violet = qRgb(140, 0, 200);
  const auto small = Opened(&Ctx, ".icns", IconFile(256, violet), 20);
  EXPECT_FALSE(small->Picture->Withheld());
  EXPECT_EQ(small->PictureWidth(), 256);
  EXPECT_TRUE(Near(ShownAt(Ctx, {small.get()}, 20, 15), violet));
}

} // namespace document_picture_budget_test_cases
