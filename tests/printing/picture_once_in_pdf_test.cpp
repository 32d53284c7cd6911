// A picture on every label of a job reaches the PDF once: each label's
// drawing refers to one image, whatever the number of labels, for a
// picture held decoded, one withheld from the document's budget, one
// turned by a quarter and one by 30 degrees. Counted with poppler's pdfimages, which lists each
// use of an image with the object that holds it.
#include "PdfPrintSupport.h"

#include "core/DrawnPictureCache.h"
#include "core/PictureBudget.h"
#include "core/ZRTRotate90DIB.h"
#include "document/Bild32.h"
#include "platform/PrintedPage.h"
#include "platform/ResidentMemory.h"
#include "platform/print/QtPrinter.h"

#include <QBuffer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QtEndian>

namespace printing_picture_once_in_pdf_test_cases {

namespace {

// Noise, so that each image takes room in the PDF.
QByteArray NoiseFile(int W, int H, const char* Format, quint32 Seed)
{
  QImage img(W, H, QImage::Format_RGB32);
  QRandomGenerator R(Seed);
  for (int y = 0; y < H; ++y) {
    auto* p = reinterpret_cast<quint32*>(img.scanLine(y));
    for (int x = 0; x < W; ++x)
      p[x] = 0xFF000000u | (R.generate() & 0xFFFFFFu);
  }
  QByteArray b;
  QBuffer buf(&b);
  buf.open(QIODevice::WriteOnly);
  EXPECT_TRUE(img.save(&buf, Format, 100));
  return b;
}

struct PdfImages
{
  int Uses = 0;
  QSet<QString> Objects;
};

// pdfimages -list: a row per use, "page num type width height color comp
// bpc enc interp object ID ...".
PdfImages ListImages(const QString& Pdf)
{
  PdfImages Out;
  const QStringList Lines = RunTool("pdfimages", {"-list", Pdf}).split('\n');
  for (const QString& L : Lines) {
    const QStringList C = L.simplified().split(' ');
    if (C.size() < 12 || C[2] != QLatin1String("image"))
      continue;
    ++Out.Uses;
    Out.Objects.insert(C[10] + ' ' + C[11]);
  }
  return Out;
}

class PictureOnceTest : public PrintJobTest
{
protected:
  PictureOnceTest()
  {
    platform::SetApplicationPrinter(std::make_unique<platform::QtPrinterDevice>(false));
    // Whatever this test program holds already, a job has room to keep
    // what it draws.
    platform::SetPrintedPageLimit(platform::ResidentSetBytes() + (qint64(1) << 30));
    // Four labels of 90 x 60 mm to a sheet.
    Child.SetSheet(2, 2, 90, 60, 10, 20, 5, 5);
    // Room for the three JPEGs' 800 x 600 x 3 bytes each, not for the PNG's
    // too.
    *Ctx.PictureBudget() = TPictureBudget(5'000'000);
    Design = Child.AddDesign(&Ctx, "Bilder");
    const struct
    {
      const char* Format;
      const char* Ext;
      double CX;
      int Angle;
    } Pictures[] = {
      {"JPEG", ".jpg", 15, 0}, {"JPEG", ".jpg", 55, 90}, {"JPEG", ".jpg", 75, 30}, {"PNG", ".png", 35, 0}};
    quint32 Seed = 1;
    for (const auto& P : Pictures) {
      auto f = std::make_unique<TBild32>(&Ctx);
      f->SetCenterX(P.CX);
      f->SetCenterY(30);
      f->SetWidth(16);
      f->SetHeight(12);
      f->SetAngle(P.Angle);
      QByteArray stream(4, '\0');
      qToLittleEndian(int32_t(qstrlen(P.Ext)), stream.data());
      stream += QByteArray(P.Ext) + NoiseFile(800, 600, P.Format, Seed++);
      QBuffer b(&stream);
      b.open(QIODevice::ReadOnly);
      f->Picture->LoadFromStream(b);
      f->PictureKind = 1;
      Stores.push_back(f->Picture.get());
      Design->AddFigure(std::move(f), false);
    }
  }
  ~PictureOnceTest() override
  {
    platform::SetPrintedPageLimit(0);
    platform::SetApplicationPrinter(nullptr);
  }

  // The PDF of a sheet print of Count labels.
  QString PrintLabels(int Count)
  {
    const QString Pdf = Dir.filePath(QStringLiteral("labels-%1.pdf").arg(Count));
    Env.Fakes.FileDialogs->SaveAnswers = {Pdf};
    Answers->Auswahl.LabelCount = Count;
    Answers->Auswahl.Pattern = QStringLiteral("1111");
    Labels.clear();
    Print();
    EXPECT_EQ(int(Labels.size()), Count);
    return Pdf;
  }

  TEinzelEtikett* Design;
  std::vector<TZRTRotate90DIB*> Stores;
  QTemporaryDir Dir;
};

} // namespace

TEST_F(PictureOnceTest, EachPictureIsInThePdfOnceWhateverTheLabelCount)
{
  if (QStandardPaths::findExecutable("pdfimages").isEmpty())
    GTEST_SKIP() << "poppler-utils are not installed";
  ASSERT_FALSE(Stores[0]->Withheld());
  ASSERT_FALSE(Stores[1]->Withheld());
  ASSERT_FALSE(Stores[2]->Withheld());
  ASSERT_TRUE(Stores[3]->Withheld());
  qint64 OneLabel = 0;
  for (const int Count : {1, 12}) {
    SCOPED_TRACE(Count);
    const QString Pdf = PrintLabels(Count);
    const PdfImages Images = ListImages(Pdf);
    EXPECT_EQ(Images.Uses, 4 * Count);
    EXPECT_EQ(Images.Objects.size(), 4);
    if (Count == 1)
      OneLabel = QFileInfo(Pdf).size();
    else
      // Three pages of labels that refer to the pictures: about the size
      // of one label's, not twelve times it.
      EXPECT_LT(QFileInfo(Pdf).size(), OneLabel + OneLabel / 4);
  }
  // The job's reduced pictures went with it.
  EXPECT_EQ(TDrawnPictureCache::Count(), 0);
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty()) << Env.Fakes.Messages->Texts().join('|').toStdString();
}

// Pictures drawn as they are held (on paper at their own size or larger,
// not turned, in colour) reach the page as the document's own pixels: the
// job keeps no copy of them beside the document's, and each is in the PDF
// once, whatever the number of labels.
TEST_F(PrintJobTest, PicturesDrawnAsTheyAreHeldAreNotCopiedForTheJob)
{
  if (QStandardPaths::findExecutable("pdfimages").isEmpty())
    GTEST_SKIP() << "poppler-utils are not installed";
  platform::SetApplicationPrinter(std::make_unique<platform::QtPrinterDevice>(false));
  Child.SetSheet(2, 2, 90, 60, 10, 20, 5, 5);
  TEinzelEtikett* Design = Child.AddDesign(&Ctx, "Bilder");
  for (int i = 0; i < 12; ++i) {
    auto f = std::make_unique<TBild32>(&Ctx);
    f->SetCenterX(10 + (i % 4) * 20);
    f->SetCenterY(10 + (i / 4) * 20);
    f->SetWidth(16);
    f->SetHeight(16);
    f->Picture->LoadFromData(NoiseFile(64, 64, "PNG", quint32(100 + i)), QByteArrayLiteral(".png"));
    f->PictureKind = 1;
    Design->AddFigure(std::move(f), false);
  }
  QTemporaryDir Dir;
  const QString Pdf = Dir.filePath(QStringLiteral("held.pdf"));
  Env.Fakes.FileDialogs->SaveAnswers = {Pdf};
  Answers->Auswahl.LabelCount = 4;
  Answers->Auswahl.Pattern = QStringLiteral("1111");
  qint64 Copies = -1;
  OnLabel = [&](const TPrintedLabel&) { Copies = std::max(Copies, TDrawnPictureCache::Bytes()); };
  Print();
  platform::SetApplicationPrinter(nullptr);
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty()) << Env.Fakes.Messages->Texts().join('|').toStdString();
  ASSERT_EQ(Labels.size(), 4u);
  EXPECT_EQ(Copies, 0);
  const PdfImages Images = ListImages(Pdf);
  EXPECT_EQ(Images.Uses, 48);
  EXPECT_EQ(Images.Objects.size(), 12);
}

} // namespace printing_picture_once_in_pdf_test_cases
