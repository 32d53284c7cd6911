// What other programs take of copied figures: the picture the clipboard
// offers, read back as they read it (PNG bytes, decoded by barcode readers).
#include "design_fixture.h"

#include "common/PeakMemory.h"
#include "core/ZRTRotate90DIB.h"
#include "document/Barcode.h"
#include "document/Bild32.h"
#include "document/Clipboard.h"
#include "document/ClipboardPicture.h"
#include "specials/VXBarcode.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>

namespace document_clipboard_picture_test_cases {

namespace {

QClipboard& PictureClip() { return *QGuiApplication::clipboard(); }

// The picture as a program asking for "image/png" gets it: the image the
// clipboard holds, written as PNG, read back from those bytes.
QImage AskedPng(QByteArray* Bytes = nullptr)
{
  const QMimeData* M = PictureClip().mimeData();
  if (!M || !M->hasImage())
    return QImage();
  const QImage Image = qvariant_cast<QImage>(M->imageData());
  QByteArray Png;
  QBuffer Out(&Png);
  Out.open(QIODevice::WriteOnly);
  Image.save(&Out, "PNG");
  if (Bytes)
    *Bytes = Png;
  return QImage::fromData(Png, "PNG");
}

QString RunPictureTool(const QString& Program, const QStringList& Arguments)
{
  QProcess P;
  P.start(Program, Arguments);
  if (!P.waitForFinished(30000))
    return QString();
  return QString::fromUtf8(P.readAllStandardOutput());
}

double Dpi(const QImage& Image) { return Image.dotsPerMeterX() * 0.0254; }

class ClipboardPictureTest : public DesignTest
{
protected:
  ClipboardPictureTest()
  {
    Ctx.ActiveDesignValue = &Design;
    PictureClip().clear();
  }
  TBarcode* AddEan(double X, double Y)
  {
    auto B = std::make_unique<TBarcode>(&Ctx);
    B->Barcode().SetBarcodeType(btEAN13);
    B->Barcode().SetText(QStringLiteral("400638133393"));
    B->SetCenterX(X);
    B->SetCenterY(Y);
    B->SetWidth(31.5);
    B->SetHeight(20);
    B->Recalc();
    TBarcode* Raw = B.get();
    Design.AddFigure(std::move(B), false);
    return Raw;
  }
  TRechteck* AddFilled(double X, double Y, double W, double H, TColor Colour)
  {
    TRechteck* R = AddBox(int(Design.GetFigureCount()));
    R->SetCenterX(X);
    R->SetCenterY(Y);
    R->SetWidth(W);
    R->SetHeight(H);
    R->SetFillColor(Colour);
    return R;
  }
};

// An EAN-13 on a 63.5 x 33.9 mm label, copied: other programs get a
// picture at 300 dpi that says so, as large as the barcode's box at that
// resolution, and both barcode readers read the code from it.
TEST_F(ClipboardPictureTest, ACopiedBarcodeReachesOtherProgramsReadableAt300Dpi)
{
  if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty() ||
      QStandardPaths::findExecutable(QStringLiteral("ZXingReader")).isEmpty())
    GTEST_SKIP() << "zbarimg or ZXingReader is not installed";
  Host.Breite = 63.5;
  Host.Hoehe = 33.9;
  AddEan(31.75, 16.95);
  Design.SelectAll();
  ASSERT_TRUE(Design.CopyToClipboard());
  QByteArray Png;
  const QImage Picture = AskedPng(&Png);
  ASSERT_FALSE(Picture.isNull());
  EXPECT_NEAR(Dpi(Picture), 300, 0.5);
  // At least the barcode's 31.5 mm at 300 dpi (its quiet zone and text
  // may reach beyond the box).
  EXPECT_GE(Picture.width(), int(31.5 / 25.4 * 300));
  EXPECT_GE(Picture.height(), int(20 / 25.4 * 300) - 4);
  QTemporaryDir Dir;
  const QString File = Dir.filePath(QStringLiteral("copy.png"));
  QFile Out(File);
  ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
  Out.write(Png);
  Out.close();
  EXPECT_EQ(RunPictureTool(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), File})
              .trimmed(),
            QStringLiteral("4006381333931"));
  EXPECT_TRUE(RunPictureTool(QStringLiteral("ZXingReader"), {QStringLiteral("-1"), QStringLiteral("-format"),
                                                             QStringLiteral("EAN-13"), File})
                .contains(QStringLiteral("4006381333931")));
}

// A photo of 600 x 400 pixels in a 40 x 26.7 mm box keeps its detail: the
// picture has its box's size at 300 dpi (472 x 315 pixels), not the
// screen's 150 x 100.
TEST_F(ClipboardPictureTest, ACopiedPhotoKeepsPrintResolution)
{
  QImage Photo(600, 400, QImage::Format_RGB32);
  for (int y = 0; y < Photo.height(); ++y)
    for (int x = 0; x < Photo.width(); ++x)
      Photo.setPixel(x, y, ((x / 2 + y / 2) % 2) ? qRgb(20, 60, 200) : qRgb(240, 200, 20));
  QByteArray Bytes;
  QBuffer B(&Bytes);
  B.open(QIODevice::WriteOnly);
  Photo.save(&B, "PNG");
  auto P = std::make_unique<TBild32>(&Ctx);
  P->Picture->LoadFromData(Bytes, QByteArrayLiteral(".png"));
  P->PictureKind = 1;
  P->SetCenterX(30);
  P->SetCenterY(20);
  P->SetWidth(40);
  P->SetHeight(40.0 * 400 / 600);
  Design.AddFigure(std::move(P), false);
  Design.SelectAll();
  ASSERT_TRUE(Design.CopyToClipboard());
  const QImage Picture = AskedPng();
  ASSERT_FALSE(Picture.isNull());
  EXPECT_NEAR(Dpi(Picture), 300, 0.5);
  EXPECT_NEAR(Picture.width(), 40 / 25.4 * 300, 4);
  EXPECT_NEAR(Picture.height(), 40.0 * 400 / 600 / 25.4 * 300, 4);
}

// Figures 2 m apart would take 560 million pixels at 300 dpi: the picture
// keeps within the bound at the resolution that fits, and says which.
TEST_F(ClipboardPictureTest, AFarSpreadSelectionKeepsWithinThePixelBound)
{
  AddFilled(10, 10, 8, 8, clRed);
  AddFilled(2000, 1500, 8, 8, clBlue);
  Design.SelectAll();
  ASSERT_TRUE(Design.CopyToClipboard());
  const QImage Picture = AskedPng();
  ASSERT_FALSE(Picture.isNull());
  EXPECT_LE(qint64(Picture.width()) * Picture.height(), ClipboardPictureMaxPixels);
  EXPECT_GT(qint64(Picture.width()) * Picture.height(), ClipboardPictureMaxPixels / 2);
  // Its resolution is the one it was drawn at: the boxes' span in pixels.
  const double Span = 2000 - 10 + 8;
  EXPECT_NEAR(Picture.width(), Span / 25.4 * Dpi(Picture), 6);
  EXPECT_LT(Dpi(Picture), 300);
}

// The figures are drawn in the design's order, whatever order they were
// selected in: the box on top covers the one below where they meet.
TEST_F(ClipboardPictureTest, ThePictureDrawsInTheDesignsOrder)
{
  AddFilled(20, 20, 20, 20, clRed);
  AddFilled(30, 20, 20, 20, clBlue);
  Design.SelectFigure(1);
  Design.SelectFigure(0);
  Design.ShowTrackers(true);
  ASSERT_TRUE(Design.CopyToClipboard());
  const QImage Picture = AskedPng();
  ASSERT_FALSE(Picture.isNull());
  // 25 mm from the left edge of the picture (which starts at 10 mm) lies
  // in both boxes.
  const double PerMM = Dpi(Picture) / 25.4;
  const QColor Overlap = Picture.pixelColor(int(15 * PerMM), Picture.height() / 2);
  EXPECT_EQ(Overlap, QColor(Qt::blue)) << Overlap.name().toStdString();
  EXPECT_EQ(Picture.pixelColor(int(5 * PerMM), Picture.height() / 2), QColor(Qt::red));
}

// The picture is drawn from the records a figure at a time: drawing it
// takes about its own pixels (a 40 mm square at 300 dpi, under 1 MB, and
// its PNG), not a second copy of the 40,000 figures copied (some 28 MB).
TEST_F(ClipboardPictureTest, ThePictureHoldsOneCopiedFigureAtATime)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  constexpr int Side = 200;
  for (int i = 0; i < Side * Side; ++i)
    AddFilled(5 + (i % Side) * 0.2, 5 + (i / Side) * 0.2, 0.15, 0.15, clRed);
  Design.SelectAll();
  ASSERT_TRUE(Design.CopyToClipboard());
  EXPECT_EXIT(peak_memory::ExitWithPeak([&] { return AskedPng().width() > 40 / 25.4 * 300; }, 8 << 10),
              testing::ExitedWithCode(0), "");
}

// Copy writes the records alone: the picture is drawn when a program asks
// for it, once, and the figures' records stay as they were.
TEST_F(ClipboardPictureTest, CopyDrawsThePictureOnlyWhenAskedFor)
{
  AddFilled(20, 20, 20, 20, clRed);
  Design.SelectAll();
  ASSERT_TRUE(Design.CopyToClipboard());
  const auto* M = dynamic_cast<const TFigureMimeData*>(PictureClip().mimeData());
  ASSERT_NE(M, nullptr);
  EXPECT_TRUE(M->hasImage());
  EXPECT_TRUE(M->hasFormat(FigureMimeType));
  EXPECT_FALSE(M->PictureDrawn());
  EXPECT_TRUE(ClipboardCanPaste());
  EXPECT_FALSE(M->PictureDrawn());
  EXPECT_FALSE(AskedPng().isNull());
  EXPECT_TRUE(M->PictureDrawn());
}

} // namespace

} // namespace document_clipboard_picture_test_cases
