// Pictures of every symbology for a look, and a label printed to a 600 dpi
// PDF, rasterised back and read by zbarimg.
#include "BarcodeTestSupport.h"

#include "platform/CanvasPrinter.h"
#include "platform/print/PrinterCanvas.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace specials_barcode_pictures_test_cases {

namespace {

struct Sample
{
  uint8_t Type;
  const char* Text;
  const char* AddOn;
};

const Sample Samples[] = {
  {btEAN8, "4012345", "98"},
  {btEAN13, "400638133393", "52495"},
  {btEAN128, "(01)12345678901231(10)AB12", ""},
  {btCode25Standard, "1234", ""},
  {btCode25Interleaved, "12345", ""},
  {btCode128, "Lot 0815 \xc3\x84", ""},
  {btCode39, "LOT-42", ""},
  {btCodabar, "A4711B", ""},
  {btCode93, "TEST93", ""},
  {btITF14, "1540014128876", ""},
  {btUPC_A, "03600029145", "12"},
  {btUPC_E, "0123456", "54321"},
};

} // namespace

// The twelve symbologies upright and turned by 30 degrees, with their
// add-ons, then an invalid text (red box) and a type without a symbology.
// Written to barcode_contact_sheet.png.
TEST(BarcodePictures, ContactSheet)
{
  FakeServices fakes;
  PrinterResolution res(fakes, 200);
  TBmpScaleCanvas c;
  SetupBitmapCanvas(c, 200);
  c.SetSize(c.MMToPixelsX(420), c.MMToPixelsY(330));
  c.Canvas->GetBrush().Color = clWhite;
  c.Canvas->FillRect(TRect(0, 0, c.Bitmap->Width(), c.Bitmap->Height()));
  int i = 0;
  for (const Sample& s : Samples) {
    for (float angle : {0.0f, 30.0f}) {
      TVXBarcode b;
      b.SetBarcodeType(s.Type);
      b.SetText(QString::fromUtf8(s.Text));
      b.SetAddOn(QString::fromLatin1(s.AddOn));
      b.SetCenterX(35 + 70 * (i % 6));
      b.SetCenterY(30 + (angle != 0 ? 130 : 0) + 60 * (i / 6));
      b.SetWidth(40);
      b.SetHeight(angle != 0 ? 25 : 15);
      b.SetAngle(angle);
      ASSERT_TRUE(b.IsValid()) << s.Text;
      b.Draw(c);
    }
    ++i;
  }
  TVXBarcode bad;
  bad.SetText("12345");
  bad.SetCenterX(60);
  bad.SetCenterY(290);
  bad.SetWidth(50);
  bad.SetHeight(25);
  bad.SetAngle(30);
  bad.Draw(c);
  TVXBarcode unknown;
  unknown.SetBarcodeType(42);
  unknown.SetText("1");
  unknown.SetCenterX(140);
  unknown.SetCenterY(290);
  unknown.SetWidth(50);
  unknown.SetHeight(25);
  unknown.Draw(c);
  const QImage img = c.Bitmap->Snapshot();
  EXPECT_TRUE(img.save(QStringLiteral(QUIRA_TEST_OUT "/barcode_contact_sheet.png")));
  // The red box is there.
  int reds = 0;
  for (int y = c.YToDevice(270); y < c.YToDevice(310); ++y)
    for (int x = c.XToDevice(30); x < c.XToDevice(90); ++x)
      reds += qRed(img.pixel(x, y)) > 200 && qGreen(img.pixel(x, y)) < 80;
  EXPECT_GT(reds, 100);
}

namespace {

// The printer as the scaler sees it, taken from a live page canvas.
class PageDevice : public platform::PrinterDevice
{
public:
  explicit PageDevice(platform::PrinterCanvas* C) : C(C) {}
  int GetDeviceCaps(int Index) override { return C->GetDeviceCaps(Index); }
  bool Printing() override { return true; }
  platform::Canvas* GetCanvas() override { return C; }
  platform::PrinterCanvas* C;
};

} // namespace

// A 70 x 37 mm label with an EAN-13 (add-on 12) and a Code 128 printed to a
// PDF at 600 dpi, rasterised by pdftoppm and read by zbarimg -q --raw; a
// blank page gives exit code 4.
TEST(BarcodePictures, PdfLabelReadBack)
{
  const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
  ASSERT_FALSE(pdftoppm.isEmpty()) << "pdftoppm is missing: install poppler-utils";
  FakeServices fakes;
  PrinterResolution res(fakes, 600);
  QTemporaryDir dir;
  const QString pdf = dir.filePath("label.pdf");
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setResolution(600);
    printer.setPageSize(QPageSize(QSizeF(70, 37), QPageSize::Millimeter));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    platform::PrinterCanvas page(&printer);
    platform::SetApplicationPrinter(std::make_unique<PageDevice>(&page));
    TScaleCanvas s(&page);
    s.Reset(sdPrinter);
    TVXBarcode ean;
    ean.SetText("400638133393");
    ean.SetAddOn("12");
    ean.SetCenterX(32);
    ean.SetCenterY(10);
    ean.SetWidth(50);
    ean.SetHeight(16);
    ean.Draw(s);
    TVXBarcode c128;
    c128.SetBarcodeType(btCode128);
    c128.SetText("Lot 0815-2024");
    c128.SetCenterX(35);
    c128.SetCenterY(28);
    c128.SetWidth(40);
    c128.SetHeight(12);
    c128.Draw(s);
    page.End();
  }
  platform::SetApplicationPrinter(nullptr);
  QProcess p;
  p.start(pdftoppm, {"-r", "600", "-gray", "-singlefile", pdf, dir.filePath("label")});
  ASSERT_TRUE(p.waitForFinished(60000));
  ASSERT_EQ(p.exitCode(), 0);
  const QString pgm = dir.filePath("label.pgm");
  ASSERT_TRUE(QFile::exists(pgm));
  QFile::remove(QStringLiteral(QUIRA_TEST_OUT "/barcode_label_600dpi.png"));
  QImage(pgm).save(QStringLiteral(QUIRA_TEST_OUT "/barcode_label_600dpi.png"));
  int exit = -1;
  const QStringList read = BarcodeDecoders::ZbarRaw(pgm, exit);
  EXPECT_EQ(exit, 0);
  EXPECT_TRUE(read.contains("4006381333931")) << read.join('|').toStdString();
  EXPECT_TRUE(read.contains("Lot 0815-2024")) << read.join('|').toStdString();

  QImage blank(400, 200, QImage::Format_Grayscale8);
  blank.fill(255);
  ASSERT_TRUE(blank.save(dir.filePath("blank.pgm")));
  EXPECT_TRUE(BarcodeDecoders::ZbarRaw(dir.filePath("blank.pgm"), exit).isEmpty());
  EXPECT_EQ(exit, 4);
}
} // namespace specials_barcode_pictures_test_cases
