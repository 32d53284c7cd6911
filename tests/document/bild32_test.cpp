#include "FakeDocumentContext.h"
#include "RecordBytes.h"
#include "design_fixture.h"

#include "common/FakeServices.h"
#include "core/Exception.h"
#include "core/MetafileBuilders.h"
#include "core/StreamHelp.h"
#include "core/VXMetaFile.h"
#include "core/ZRTRotate90DIB.h"
#include "document/Bild.h"
#include "document/Bild32.h"
#include "document/EtikettFiler.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <functional>

namespace document_bild32_test_cases {

using platform::Dib;

namespace {

const QString CannotRead = QStringLiteral("Die Grafik konnte nicht gelesen werden.");

QByteArray Encode(const QImage& Img, const char* Format)
{
  QByteArray b;
  QBuffer buf(&b);
  buf.open(QIODevice::WriteOnly);
  Img.save(&buf, Format);
  return b;
}

QString Write(const QTemporaryDir& Dir, const QString& Name, const QByteArray& Bytes)
{
  const QString path = Dir.filePath(Name);
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(Bytes);
  return path;
}

QImage Solid(int W, int H, QRgb C)
{
  QImage img(W, H, QImage::Format_ARGB32);
  img.fill(C);
  return img;
}

// Opaque inside, alpha 0 in a border of B pixels.
QImage Framed(int W, int H, int B, QRgb Inside)
{
  QImage img(W, H, QImage::Format_ARGB32);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      img.setPixel(x, y, x >= B && y >= B && x < W - B && y < H - B ? Inside : qRgba(0, 0, 0, 0));
  return img;
}

// A placeable WMF of 50 x 20 screen pixels with a filled rectangle.
QByteArray SmallWmf()
{
  mftest::Wmf w;
  w.Right = 750;
  w.Bottom = 300;
  w.Rec(0x020C, {300, 750}).Rec(0x02FC, {0, 0x00FF, 0, 0}).Rec(0x012D, {0}).Rec(0x041B, {300, 750, 0, 0});
  return w.Bytes();
}

// A 2 x 2 24-bit bitmap file written out by hand: top row red, blue;
// bottom row green, white.
QByteArray BmpFile()
{
  QByteArray b("BM");
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i)
      b.append(char((v >> (8 * i)) & 0xFF));
  };
  auto put16 = [&](uint16_t v) {
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
  };
  put32(14 + 40 + 16);
  put32(0);
  put32(54);
  put32(40);
  put32(2);
  put32(2);
  put16(1);
  put16(24);
  put32(0);
  put32(16);
  put32(0);
  put32(0);
  put32(0);
  put32(0);
  // Bottom row first: green, white, padding; then red, blue, padding.
  b += QByteArray::fromHex("00ff00ffffff0000");
  b += QByteArray::fromHex("0000ffff00000000");
  return b;
}

// A figure record of the rectangle part with a clear fill.
RecordBytes RectPart(uint8_t Code, double CX, double CY, double W, double H, double A)
{
  return RecordBytes()
    .Byte(Code)
    .Base(CX, CY, W, H, 0, 0, A)
    .Line(false, 0.5, 0, 0x0000FF)
    .Longint(-100)
    .FillNone()
    .Margins(1, 1, 1, 1);
}

QByteArray StreamForm(const QByteArray& Ext, const QByteArray& Bytes)
{
  QByteArray b;
  const int32_t n = int32_t(Ext.size());
  b.append(reinterpret_cast<const char*>(&n), 4);
  return b + Ext + Bytes;
}

std::unique_ptr<TFigure> ReadOne(const QByteArray& Bytes, TDocumentContext* Ctx, bool* Ok = nullptr)
{
  TMemoryStream s(Bytes);
  TEtikettFiler f(Ctx, &s);
  std::unique_ptr<TFigure> fig;
  const bool ok = f.ReadFigure(fig);
  if (Ok)
    *Ok = ok;
  EXPECT_EQ(s.pos(), s.size());
  return fig;
}

QByteArray Saved(TFigure& F)
{
  TMemoryStream out;
  TEtikettFiler w(nullptr, &out);
  F.SaveToFiler(w);
  return out.buffer();
}

class Bild32Test : public ::testing::Test
{
protected:
  FakeServices Fakes;
  FakeDocumentContext Ctx;
  QTemporaryDir Dir;

  std::unique_ptr<TBild32> Figure(double W = 50, double H = 50)
  {
    auto f = std::make_unique<TBild32>(&Ctx);
    f->SetCenterX(40);
    f->SetCenterY(30);
    f->SetWidth(W);
    f->SetHeight(H);
    return f;
  }
};

} // namespace

// The box shrinks to the picture's proportions about its centre.
TEST_F(Bild32Test, AdjustToPicture)
{
  const struct
  {
    int W, H;
    double FigW, FigH;
  } cases[] = {{400, 200, 50, 25}, {200, 400, 25, 50}, {300, 300, 50, 50}};
  for (const auto& c : cases) {
    auto f = Figure();
    ASSERT_TRUE(
      f->LoadFromFile(Write(Dir, QStringLiteral("p.png"), Encode(Solid(c.W, c.H, qRgb(9, 9, 9)), "PNG"))));
    f->AdjustToPicture();
    EXPECT_DOUBLE_EQ(f->Width, c.FigW) << c.W;
    EXPECT_DOUBLE_EQ(f->Height, c.FigH) << c.W;
    EXPECT_DOUBLE_EQ(f->CenterX, 40);
    EXPECT_DOUBLE_EQ(f->CenterY, 30);
  }
  // No picture height or no box: nothing happens.
  auto empty = Figure(0, 20);
  empty->AdjustToPicture();
  EXPECT_DOUBLE_EQ(empty->Height, 20);
}

// ".wmf" and ".emf" in any case are vector pictures, everything else raster.
TEST_F(Bild32Test, KindByExtension)
{
  const QByteArray wmf = SmallWmf();
  mftest::Emf e;
  const QByteArray emf = e.Bytes();
  const QByteArray png = Encode(Solid(4, 3, qRgb(1, 2, 3)), "PNG");
  const struct
  {
    const char* Name;
    const QByteArray* Bytes;
    uint8_t Kind;
  } cases[] = {{"a.wmf", &wmf, 0}, {"b.WMF", &wmf, 0}, {"c.Emf", &emf, 0}, {"d.EMF", &emf, 0},
               {"e.png", &png, 1}, {"f.PNG", &png, 1}, {"g.bmp", &png, 1}};
  for (const auto& c : cases) {
    auto f = Figure();
    ASSERT_TRUE(f->LoadFromFile(Write(Dir, QString::fromLatin1(c.Name), *c.Bytes))) << c.Name;
    EXPECT_EQ(f->PictureKind, c.Kind) << c.Name;
    EXPECT_EQ(static_cast<TRectTracker&>(f->Tracker()).HandleFlags, thCorners | thEdges | thRotation);
  }
  auto w = Figure();
  w->LoadFromFile(Write(Dir, QStringLiteral("small.wmf"), wmf));
  w->AdjustToPicture();
  EXPECT_DOUBLE_EQ(w->Height, 20); // 750 x 300 units
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
}

// An unreadable file shows the warning and changes nothing.
TEST_F(Bild32Test, UnreadableFileChangesNothing)
{
  auto f = Figure();
  ASSERT_TRUE(
    f->LoadFromFile(Write(Dir, QStringLiteral("ok.png"), Encode(Solid(8, 4, qRgb(1, 2, 3)), "PNG"))));
  QByteArray pcx(128, '\0');
  pcx[0] = 0x0A;
  pcx[1] = 5;
  pcx[2] = 1;
  pcx[3] = 8;
  const QString names[] = {Write(Dir, QStringLiteral("old.pcx"), pcx + QByteArray(300, '\x01')),
                           Write(Dir, QStringLiteral("broken.png"), QByteArray("\x89PNG\r\n")),
                           Write(Dir, QStringLiteral("broken.wmf"), QByteArray("not a metafile")),
                           Dir.filePath(QStringLiteral("missing.jpg"))};
  for (const QString& n : names) {
    Fakes.Messages->Clear();
    EXPECT_FALSE(f->LoadFromFile(n)) << n.toStdString();
    ASSERT_EQ(Fakes.Messages->Shown.size(), 1);
    EXPECT_EQ(Fakes.Messages->Shown[0].Text, CannotRead);
    EXPECT_EQ(Fakes.Messages->Shown[0].Type, platform::MsgType::Warning);
    EXPECT_EQ(Fakes.Messages->Shown[0].Buttons, platform::mbOK);
    EXPECT_EQ(f->PictureKind, 1);
    EXPECT_EQ(f->PictureWidth(), 8);
  }
}

// A PCX file loads through our own reader at its size; the same file cut
// short or with a header that lies gets the warning and changes nothing.
TEST_F(Bild32Test, PcxFilesLoadAndDamagedOnesWarn)
{
  QFile In(QStringLiteral(QUIRA_TEST_DATA "/pictures/pcx/pcx_8bit_palette.pcx"));
  ASSERT_TRUE(In.open(QIODevice::ReadOnly));
  const QByteArray Good = In.readAll();
  auto f = Figure();
  ASSERT_TRUE(f->LoadFromFile(Write(Dir, QStringLiteral("good.pcx"), Good)));
  EXPECT_EQ(f->PictureKind, 1);
  EXPECT_EQ(f->PictureWidth(), 29);
  EXPECT_EQ(f->PictureHeight(), 17);
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
  QByteArray Lying = Good;
  Lying[10] = char(0xFF); // 256 more lines than the file holds
  const QString Names[] = {Write(Dir, QStringLiteral("cut.pcx"), Good.left(Good.size() / 2)),
                           Write(Dir, QStringLiteral("lying.pcx"), Lying)};
  for (const QString& N : Names) {
    Fakes.Messages->Clear();
    EXPECT_FALSE(f->LoadFromFile(N)) << N.toStdString();
    ASSERT_EQ(Fakes.Messages->Shown.size(), 1);
    EXPECT_EQ(Fakes.Messages->Shown[0].Text, CannotRead);
    EXPECT_EQ(Fakes.Messages->Shown[0].Type, platform::MsgType::Warning);
    EXPECT_EQ(f->PictureWidth(), 29);
  }
}

// Raster pictures turn by whole degrees, vector pictures as asked.
TEST_F(Bild32Test, RotateBy)
{
  auto r = Figure();
  r->LoadFromFile(Write(Dir, QStringLiteral("r.png"), Encode(Solid(4, 4, qRgb(1, 2, 3)), "PNG")));
  r->RotateBy(12.6);
  EXPECT_DOUBLE_EQ(r->Angle, 13);
  r->RotateBy(-12.6);
  EXPECT_DOUBLE_EQ(r->Angle, 0);
  auto v = Figure();
  v->LoadFromFile(Write(Dir, QStringLiteral("v.wmf"), SmallWmf()));
  v->RotateBy(12.6);
  EXPECT_NEAR(v->Angle, 12.6, 1e-9);
}

// A click on a transparent pixel misses; inside a vector picture's box
// every click hits.
TEST_F(Bild32Test, HitTest)
{
  // 10 x 10 mm at (40, 30) on 4 px/mm: device box 140..180 x 100..140.
  auto r = Figure(10, 10);
  r->LoadFromFile(Write(Dir, QStringLiteral("f.png"), Encode(Framed(20, 20, 5, qRgb(255, 0, 0)), "PNG")));
  const struct
  {
    TPoint P;
    bool Raster, Vector;
  } cases[] = {{{160, 120}, true, true},   {{142, 102}, false, true}, {{178, 138}, false, true},
               {{152, 120}, true, true},   {{145, 120}, false, true}, {{139, 120}, false, true},
               {{200, 120}, false, false}, {{160, 150}, false, false}};
  auto v = Figure(10, 10);
  v->LoadFromFile(Write(Dir, QStringLiteral("v.wmf"), SmallWmf()));
  for (const auto& c : cases) {
    EXPECT_EQ(r->HitTest(c.P), c.Raster) << c.P.X << "," << c.P.Y;
    EXPECT_EQ(v->HitTest(c.P), c.Vector) << c.P.X << "," << c.P.Y;
  }
  // Turned by 90 degrees the transparent border still misses.
  r->SetAngle(90);
  EXPECT_FALSE(r->HitTest({142, 120}));
  EXPECT_TRUE(r->HitTest({160, 120}));
  // Without a picture the whole box hits.
  auto empty = Figure(10, 10);
  EXPECT_TRUE(empty->HitTest({142, 102}));
}

// Records written byte by byte: raster with the file's bytes, vector with
// the metafile, empty with the tag alone; each reads back the same. A
// raster record's kind carries its turn above the kind's byte: 0x101, the
// picture turned as its file says. A record of an older version (kind 1
// alone) reads the same and is written with the turn it was read with.
TEST_F(Bild32Test, RecordsByteExact)
{
  const QByteArray png = Encode(Solid(6, 3, qRgb(10, 20, 30)), "PNG");
  const QByteArray wmf = SmallWmf();
  const struct
  {
    const char* Name;
    QByteArray File;
    int32_t Kind, Written;
    QByteArray Data;
  } cases[] = {
    {"pic.PNG", png, 1, 0x101, StreamForm(".PNG", png)},
    {"pic.wmf", wmf, 0, 0, wmf},
    {nullptr, QByteArray(), 1, 0x101, QByteArray()},
  };
  for (const auto& c : cases) {
    auto f = Figure(20, 10);
    f->SetAngle(30);
    f->SetPenWidth(0.5f);
    f->SetPenColor(0x0000FF);
    f->SetFillStyle(bsClear);
    if (c.Name) {
      ASSERT_TRUE(f->LoadFromFile(Write(Dir, QString::fromLatin1(c.Name), c.File)));
    }
    const auto record = [&](int32_t Kind) {
      return RectPart(16, 40, 30, 20, 10, 30)
        .Integer(Kind)
        .Longint(int32_t(c.Data.size()))
        .Byte(8)
        .Append(c.Data)
        .B;
    };
    const QByteArray expected = record(c.Written);
    EXPECT_EQ(Saved(*f).toHex(), expected.toHex()) << (c.Name ? c.Name : "empty");
    for (const int32_t read : {c.Written, c.Kind}) {
      auto back = ReadOne(record(read), &Ctx);
      ASSERT_TRUE(back);
      auto* b = dynamic_cast<TBild32*>(back.get());
      ASSERT_TRUE(b);
      EXPECT_EQ(b->Kind, fkBild32);
      EXPECT_EQ(b->PictureKind, c.Kind);
      EXPECT_DOUBLE_EQ(b->Angle, 30);
      EXPECT_EQ(b->PictureWidth(), c.Name ? f->PictureWidth() : 0);
      EXPECT_EQ(Saved(*b), expected);
    }
  }
}

// The turn a raster record stores decides, whatever the box: 0x101 turned
// as the file says, 0x301 as its pixels lie; a record without it (kind 1)
// is turned by the shape of its box.
TEST_F(Bild32Test, TheStoredTurnDecides)
{
  QFile photo(QStringLiteral(QUIRA_TEST_DATA "/pictures/orientation/exif_orientation_6.jpg"));
  ASSERT_TRUE(photo.open(QIODevice::ReadOnly));
  const QByteArray data = StreamForm(".jpg", photo.readAll());
  const struct
  {
    int32_t Kind;
    double W, H;
    bool Upright;
  } cases[] = {
    {0x101, 64, 48, true},  {0x101, 48, 64, true}, {0x301, 48, 64, false},
    {0x301, 64, 48, false}, {1, 64, 48, false},    {1, 48, 64, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Kind) + " in " + std::to_string(c.W) + " x " + std::to_string(c.H));
    const QByteArray rec =
      RectPart(16, 40, 30, c.W, c.H, 0).Integer(c.Kind).Longint(int32_t(data.size())).Byte(8).Append(data).B;
    auto back = ReadOne(rec, &Ctx);
    auto* b = dynamic_cast<TBild32*>(back.get());
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->IsRaster());
    EXPECT_EQ(b->Picture->Upright, c.Upright);
    EXPECT_EQ(QSize(b->PictureWidth(), b->PictureHeight()), c.Upright ? QSize(48, 64) : QSize(64, 48));
    const QByteArray stored = RectPart(16, 40, 30, c.W, c.H, 0)
                                .Integer(c.Upright ? 0x101 : 0x301)
                                .Longint(int32_t(data.size()))
                                .Byte(8)
                                .Append(data)
                                .B;
    EXPECT_EQ(Saved(*b), stored);
  }
}

// A picture that cannot be decoded is held back, noted for the reader's
// notice, and written back as it was read; a damaged count stops the read
// as damaged.
TEST_F(Bild32Test, DamagedRecords)
{
  const QByteArray bad = StreamForm(".jpg", QByteArray("no jpeg"));
  const QByteArray rec =
    RectPart(16, 1, 1, 1, 1, 0).Integer(0x101).Longint(int32_t(bad.size())).Byte(8).Append(bad).B;
  TMemoryStream s(rec);
  TEtikettFiler f(&Ctx, &s);
  std::unique_ptr<TFigure> fig;
  Ctx.PictureBudget()->TakeUnreadable();
  ASSERT_NO_THROW(f.ReadFigure(fig));
  auto* held = dynamic_cast<TBild32*>(fig.get());
  ASSERT_TRUE(held);
  EXPECT_TRUE(held->Picture->Withheld());
  EXPECT_EQ(Ctx.PictureBudget()->TakeUnreadable(), 1);
  EXPECT_EQ(Saved(*held), rec);
  // A count beyond the data.
  const QByteArray longCount = RectPart(16, 1, 1, 1, 1, 0).Integer(1).Longint(100000).Byte(8).Append("abc").B;
  TMemoryStream s2(longCount);
  TEtikettFiler f2(&Ctx, &s2);
  EXPECT_THROW(f2.ReadFigure(fig), Exception);
}

// Legacy picture records become picture figures: a bitmap as a raster
// picture, a metafile as a vector picture, kind 2 as an empty one; they are
// saved in the new form.
TEST_F(Bild32Test, LegacyRecordsConvert)
{
  const QByteArray bmp = BmpFile();
  const QByteArray wmf = SmallWmf();
  QFile rle(QStringLiteral(QUIRA_TEST_DATA "/pictures/bmp_8bit_rle8.bmp"));
  ASSERT_TRUE(rle.open(QIODevice::ReadOnly));
  const QByteArray rleBytes = rle.readAll();
  const struct
  {
    int32_t Kind;
    QByteArray Data;
    uint8_t NewKind;
    int W, H;
  } cases[] = {{1, bmp, 1, 2, 2},
               {1, rleBytes, 1, 160, 100},
               {0, wmf, 0, 750, 300},
               {2, wmf, 0, 1, 1},
               {1, QByteArray(), 1, 0, 0}};
  for (const auto& c : cases) {
    const QByteArray rec = RectPart(8, 25, 15, 30, 12, 90)
                             .Integer(c.Kind)
                             .Longint(int32_t(c.Data.size()))
                             .Byte(8)
                             .Append(c.Data)
                             .B;
    auto fig = ReadOne(rec, &Ctx);
    ASSERT_TRUE(fig);
    auto* b = dynamic_cast<TBild32*>(fig.get());
    ASSERT_TRUE(b) << c.Kind;
    EXPECT_EQ(b->Kind, fkBild32);
    EXPECT_EQ(b->PictureKind, c.NewKind);
    EXPECT_DOUBLE_EQ(b->CenterX, 25);
    EXPECT_DOUBLE_EQ(b->CenterY, 15);
    EXPECT_DOUBLE_EQ(b->Width, 30);
    EXPECT_DOUBLE_EQ(b->Height, 12);
    EXPECT_DOUBLE_EQ(b->Angle, 90);
    EXPECT_EQ(b->PictureWidth(), c.W) << c.Kind;
    EXPECT_EQ(b->PictureHeight(), c.H) << c.Kind;
    if (c.Kind == 2) {
      EXPECT_TRUE(b->Metafile->IsEmpty());
    }
    const QByteArray saved = Saved(*b);
    EXPECT_EQ(uint8_t(saved[0]), 16);
    auto again = ReadOne(saved, &Ctx);
    ASSERT_TRUE(dynamic_cast<TBild32*>(again.get()));
    EXPECT_EQ(Saved(*again), saved);
  }
  // The hand-written bitmap's pixels, top-left first.
  const QByteArray rec =
    RectPart(8, 5, 5, 2, 2, 0).Integer(1).Longint(int32_t(bmp.size())).Byte(8).Append(bmp).B;
  auto fig = ReadOne(rec, &Ctx);
  const QImage img = static_cast<TBild32&>(*fig).Picture->DIB.Image();
  EXPECT_EQ(img.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(img.pixel(1, 0), qRgb(0, 0, 255));
  EXPECT_EQ(img.pixel(0, 1), qRgb(0, 255, 0));
  EXPECT_EQ(img.pixel(1, 1), qRgb(255, 255, 255));
  // Bytes that are no bitmap file stop the read as damaged.
  const QByteArray junk = RectPart(8, 5, 5, 2, 2, 0).Integer(1).Longint(4).Byte(8).Append("junk").B;
  TMemoryStream s(junk);
  TEtikettFiler f(&Ctx, &s);
  std::unique_ptr<TFigure> none;
  EXPECT_THROW(f.ReadFigure(none), Exception);
}

// Copies keep the picture; a raster copy has no file and saves as PNG.
TEST_F(Bild32Test, CloneAndAssign)
{
  auto r = Figure();
  r->LoadFromFile(Write(Dir, QStringLiteral("c.jpg"), Encode(Solid(16, 8, qRgb(200, 0, 0)), "JPEG")));
  auto c = r->Clone();
  auto* rc = static_cast<TBild32*>(c.get());
  EXPECT_EQ(rc->PictureKind, 1);
  EXPECT_EQ(rc->PictureWidth(), 16);
  EXPECT_EQ(rc->Picture->DIB.Image(), r->Picture->DIB.Image());
  // Saved as the picture is: its file's bytes.
  QBuffer out, original;
  out.open(QIODevice::WriteOnly);
  original.open(QIODevice::WriteOnly);
  rc->Picture->SaveToStream(out);
  r->Picture->SaveToStream(original);
  EXPECT_EQ(out.data().mid(4, 4), QByteArray(".jpg"));
  EXPECT_EQ(out.data(), original.data());

  auto v = Figure();
  v->LoadFromFile(Write(Dir, QStringLiteral("c.wmf"), SmallWmf()));
  auto vc = v->Clone();
  auto* vb = static_cast<TBild32*>(vc.get());
  EXPECT_EQ(vb->PictureKind, 0);
  EXPECT_EQ(vb->PictureWidth(), 750);
}

TEST_F(Bild32Test, EditPositionKeepsTheAngle)
{
  PositionDialogGuard dialog;
  dialog.Dialog.UseResult = true;
  dialog.Dialog.Result = {0, 7000, -20, 30, 9000, 45};
  auto f = Figure();
  f->SetAngle(20);
  EXPECT_TRUE(f->EditPosition());
  ASSERT_EQ(dialog.Dialog.Shown.size(), 1u);
  EXPECT_EQ(dialog.Dialog.Shown[0].EnabledParts, 3);
  EXPECT_DOUBLE_EQ(f->CenterX, 5000);
  EXPECT_DOUBLE_EQ(f->CenterY, -20);
  EXPECT_DOUBLE_EQ(f->Width, 30);
  EXPECT_DOUBLE_EQ(f->Height, 5000);
  EXPECT_DOUBLE_EQ(f->Angle, 20);
  dialog.Dialog.Ok = false;
  EXPECT_FALSE(f->EditPosition());
  EXPECT_DOUBLE_EQ(f->CenterX, 5000);
}

// The older picture figure on the window: a bitmap fills its box; without a
// bitmap to copy, the box shows as a rectangle with both diagonals. Its
// position dialog offers centre and size only and keeps the angle.
TEST_F(Bild32Test, LegacyPictureDrawsACrossedBoxWithoutItsBitmap)
{
  TBild B(&Ctx);
  B.SetCenterX(25);
  B.SetCenterY(20);
  B.SetWidth(30);
  B.SetHeight(20);
  B.Recalc();
  // 4 pixels a millimetre: the box spans x 40 to 160 and y 40 to 120.
  auto paint = [&] {
    Ctx.Scaler.Bitmap->GetBrush() = platform::Brush{clWhite, platform::BrushStyle::Solid};
    Ctx.Scaler.Bitmap->FillRect(TRect(0, 0, 600, 400));
    B.Paint();
    return Ctx.Scaler.Bitmap->Snapshot();
  };
  // Dark anywhere within one pixel of (X, Y).
  auto dark = [](const QImage& I, int X, int Y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (qGray(I.pixel(X + dx, Y + dy)) < 64)
          return true;
    return false;
  };
  const QImage crossed = paint();
  crossed.save(QStringLiteral(QUIRA_TEST_OUT "/legacy_picture_crossed.png"));
  const struct
  {
    int X, Y;
    bool Dark;
  } spots[] = {
    {100, 40, true}, {100, 119, true}, {40, 80, true},   {159, 80, true}, // the four sides
    {100, 80, true}, {70, 60, true},   {70, 99, true},   {130, 60, true}, // the diagonals
    {70, 80, false}, {100, 55, false}, {130, 80, false}, {100, 105, false}, {30, 80, false}, {170, 80, false},
  };
  for (const auto& s : spots)
    EXPECT_EQ(dark(crossed, s.X, s.Y), s.Dark) << s.X << "," << s.Y;

  B.Bitmap = Solid(2, 2, qRgb(255, 0, 0));
  const QImage drawn = paint();
  EXPECT_EQ(drawn.pixel(100, 80) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(drawn.pixel(100, 41) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(drawn.pixel(30, 80) & 0xFFFFFF, 0xFFFFFFu);

  PositionDialogGuard dialog;
  dialog.Dialog.UseResult = true;
  dialog.Dialog.Result = {0, 7000, -20, 30, 9000, 45};
  B.SetAngle(90);
  EXPECT_TRUE(B.EditPosition());
  ASSERT_EQ(dialog.Dialog.Shown.size(), 1u);
  EXPECT_EQ(dialog.Dialog.Shown[0].EnabledParts, 3);
  EXPECT_DOUBLE_EQ(B.CenterX, 5000);
  EXPECT_DOUBLE_EQ(B.CenterY, -20);
  EXPECT_DOUBLE_EQ(B.Width, 30);
  EXPECT_DOUBLE_EQ(B.Height, 5000);
  EXPECT_DOUBLE_EQ(B.Angle, 90);
}

// Every sample picture loads at its size; colour formats show the colours
// of the plain 24-bit bitmap.
TEST_F(Bild32Test, SamplePicturesLoad)
{
  const QDir dir(QStringLiteral(QUIRA_TEST_DATA "/pictures"));
  const QStringList names =
    dir.entryList({"*.bmp", "*.jpg", "*.png", "*.gif", "*.tif"}, QDir::Files, QDir::Name);
  ASSERT_EQ(names.size(), 20);
  const QImage reference =
    QImage(dir.filePath(QStringLiteral("bmp_24bit.bmp"))).convertToFormat(QImage::Format_RGB32);
  QImage sheet(4 * 170, 5 * 110, QImage::Format_RGB32);
  sheet.fill(qRgb(128, 128, 128));
  QPainter p(&sheet);
  int i = 0;
  for (const QString& n : names) {
    auto f = Figure();
    ASSERT_TRUE(f->LoadFromFile(dir.filePath(n))) << n.toStdString();
    EXPECT_EQ(f->PictureKind, 1);
    EXPECT_EQ(f->PictureWidth(), 160) << n.toStdString();
    EXPECT_EQ(f->PictureHeight(), 100) << n.toStdString();
    const QImage img = f->Picture->DIB.Image().convertToFormat(QImage::Format_RGB32);
    p.drawImage((i % 4) * 170 + 5, (i / 4) * 110 + 5, img);
    ++i;
    // The pictures with alpha show a red circle on a clear ground: laid on
    // white by the import, kept with its alpha from a PNG.
    if (n.contains(QLatin1String("alpha")) || n.contains(QLatin1String("transparent")) ||
        n.contains(QLatin1String("rgba"))) {
      const QRgb circle = img.pixel(40, 50);
      EXPECT_GT(qRed(circle), 200) << n.toStdString();
      EXPECT_LT(qGreen(circle), 100) << n.toStdString();
      const QRgb corner = f->Picture->DIB.Image().pixel(155, 95);
      EXPECT_EQ(corner, n.endsWith(QLatin1String(".png")) ? qRgba(255, 255, 255, 0) : qRgb(255, 255, 255))
        << n.toStdString();
      EXPECT_EQ(f->Picture->Transparent, n.endsWith(QLatin1String(".png")) ? 1 : 0) << n.toStdString();
      continue;
    }
    // Mean difference of the colour pictures from the reference.
    if (n.contains(QLatin1String("mono")) || n.contains(QLatin1String("gray")) ||
        n.contains(QLatin1String("g4")))
      continue;
    long diff = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 160; ++x) {
        const QRgb a = img.pixel(x, y), b = reference.pixel(x, y);
        diff += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
      }
    EXPECT_LT(diff / (160 * 100 * 3), 16) << n.toStdString(); // 16 colours dither most
  }
  p.end();
  sheet.save(QStringLiteral(QUIRA_TEST_OUT "/picture_samples.png"));
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
}

// Undoing a move of a picture figure brings its place back and keeps the
// picture.
class Bild32DesignTest : public DesignTest
{};

TEST_F(Bild32DesignTest, UndoOfAMoveKeepsThePicture)
{
  QTemporaryDir dir;
  auto f = std::make_unique<TBild32>(&Ctx);
  f->SetCenterX(30);
  f->SetCenterY(20);
  f->SetWidth(20);
  f->SetHeight(10);
  ASSERT_TRUE(
    f->LoadFromFile(Write(dir, QStringLiteral("u.png"), Encode(Framed(12, 6, 1, qRgb(0, 0, 200)), "PNG"))));
  TBild32* raw = f.get();
  Design.AddFigure(std::move(f), false);
  Select({0});
  const QImage before = raw->Picture->DIB.Image();
  Design.MoveSelection(15, 5);
  EXPECT_DOUBLE_EQ(raw->CenterX, 45);
  Design.Undo();
  auto* now = dynamic_cast<TBild32*>(Design.GetFigure(0));
  ASSERT_TRUE(now);
  EXPECT_DOUBLE_EQ(now->CenterX, 30);
  EXPECT_DOUBLE_EQ(now->CenterY, 20);
  EXPECT_EQ(now->PictureWidth(), 12);
  EXPECT_EQ(now->Picture->DIB.Image(), before);
  EXPECT_EQ(now->Picture->Transparent, 1);
}
} // namespace document_bild32_test_cases
