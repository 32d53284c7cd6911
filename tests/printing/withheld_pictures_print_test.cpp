// A document whose pictures did not all fit its budget of decoded pictures
// prints every picture: on paper (a sheet print and a serial print to the
// PDF printer, read back with pdftoppm) and in both previews, each label
// shows each picture's colour. The pictures withheld stay withheld.
#include "PdfPrintSupport.h"

#include "common/TraceFile.h"
#include "core/Debug.h"
#include "core/PictureBudget.h"
#include "core/ZRTRotate90DIB.h"
#include "document/Bild32.h"
#include "platform/CanvasPicture.h"
#include "platform/PrintedPage.h"
#include "platform/ResidentMemory.h"
#include "platform/print/QtPrinter.h"
#include "printing/SerialPreview.h"
#include "printing/SheetPreview.h"

#include <QBuffer>
#include <QPainter>
#include <QPicture>
#include <QtEndian>

namespace printing_withheld_pictures_print_test_cases {

namespace {

// Labels of 90 x 60 mm, two across and two down, from (10, 20) mm with gaps
// of 5 mm; on each three pictures of 25 x 20 mm side by side, about
// (CX, 30) mm of the label.
constexpr double LabelW = 90, LabelH = 60, SheetLeft = 10, SheetTop = 20, Gap = 5, ShotY = 30;

struct Shot
{
  const char* Format;
  const char* Ext;
  QRgb Colour;
  double CX;
};
const Shot Shots[] = {{"JPEG", ".jpg", qRgb(220, 30, 30), 17},
                      {"PNG", ".png", qRgb(30, 170, 30), 45},
                      {"TIFF", ".tif", qRgb(30, 30, 220), 73}};

QByteArray ShotFile(const Shot& S)
{
  QImage img(600, 400, QImage::Format_RGB32);
  img.fill(S.Colour);
  QByteArray b;
  QBuffer buf(&b);
  buf.open(QIODevice::WriteOnly);
  EXPECT_TRUE(img.save(&buf, S.Format));
  return b;
}

// A picture file in the form a document stores it: its extension's
// length and the extension before the file's bytes.
QByteArray StoredForm(const QByteArray& Ext, const QByteArray& File)
{
  QByteArray Stream(4, '\0');
  qToLittleEndian(int32_t(Ext.size()), Stream.data());
  return Stream + Ext + File;
}

class WithheldPicturesTest : public PrintJobTest
{
protected:
  WithheldPicturesTest()
  {
    platform::SetApplicationPrinter(std::make_unique<platform::QtPrinterDevice>(false));
    // Whatever this test program holds already, a job has room to keep
    // what it decodes.
    platform::SetPrintedPageLimit(platform::ResidentSetBytes() + (qint64(1) << 30));
    Child.SetSheet(2, 2, float(LabelW), float(LabelH), float(SheetLeft), float(SheetTop), float(Gap),
                   float(Gap));
    // 600 x 400 pixels at 24 bits take 720,040 bytes: room for one.
    *Ctx.PictureBudget() = TPictureBudget(1'000'000);
    Design = Child.AddDesign(&Ctx, "Bilder");
    for (const Shot& S : Shots)
      Pictures.push_back(Place(StoredForm(S.Ext, ShotFile(S)), S.CX, ShotY, 25, 20));
    Records.Fields = {{"Nr", TFieldType::Integer, 0}};
    for (int i = 1; i <= 4; ++i) {
      std::vector<QVariant> Row{qint64(i)};
      Records.AppendRow(Row);
    }
  }
  ~WithheldPicturesTest() override
  {
    platform::SetPrintedPageLimit(0);
    platform::SetApplicationPrinter(nullptr);
  }

  // "label/format" of every picture whose colour the page lacks.
  static QStringList Missing(const QImage& Page, double PxPerMM)
  {
    QStringList Out;
    for (int Label = 0; Label < 4; ++Label)
      for (const Shot& S : Shots) {
        const double X = SheetLeft + (LabelW + Gap) * (Label % 2) + S.CX;
        const double Y = SheetTop + (LabelH + Gap) * (Label / 2) + ShotY;
        const QRgb C = Page.pixel(int(X * PxPerMM), int(Y * PxPerMM));
        if (std::abs(qRed(C) - qRed(S.Colour)) > 16 || std::abs(qGreen(C) - qGreen(S.Colour)) > 16 ||
            std::abs(qBlue(C) - qBlue(S.Colour)) > 16)
          Out << QStringLiteral("%1/%2").arg(Label + 1).arg(QLatin1String(S.Format));
      }
    return Out;
  }
  static QImage Rendered(const QString& PageFile)
  {
    QPicture Pic;
    EXPECT_TRUE(platform::LoadPicture(PageFile, Pic));
    QImage Img(Pic.boundingRect().size(), QImage::Format_RGB32);
    Img.fill(Qt::white);
    QPainter P(&Img);
    P.drawPicture(0, 0, Pic);
    return Img;
  }
  // A picture as a document read gives it (from its stored form), placed
  // about (CX, CY) mm of the label.
  TBild32* Place(QByteArray Stored, double CX, double CY, double W, double H)
  {
    auto f = std::make_unique<TBild32>(&Ctx);
    f->SetCenterX(CX);
    f->SetCenterY(CY);
    f->SetWidth(W);
    f->SetHeight(H);
    QBuffer In(&Stored);
    In.open(QIODevice::ReadOnly);
    f->Picture->LoadFromStream(In);
    TBild32* Placed = f.get();
    Design->AddFigure(std::move(f), false);
    return Placed;
  }
  QStringList Withheld() const
  {
    QStringList Out;
    for (size_t i = 0; i < Pictures.size(); ++i)
      if (Pictures[i]->Picture->Withheld())
        Out << QLatin1String(Shots[i].Format);
    return Out;
  }

  TEinzelEtikett* Design;
  std::vector<TBild32*> Pictures;
  TDataSet Records;
  QTemporaryDir Dir;
};

} // namespace

TEST_F(WithheldPicturesTest, EveryPictureIsOnPaperAndInThePreviews)
{
  RequirePoppler();
  ASSERT_EQ(Withheld(), QStringList({"PNG", "TIFF"}));
  EXPECT_EQ(Ctx.PictureBudget()->TakeRefusals(), 2);
  constexpr int Dpi = 60;
  {
    SCOPED_TRACE("sheet print");
    const QString Pdf = Dir.filePath(QStringLiteral("bogen.pdf"));
    Env.Fakes.FileDialogs->SaveAnswers = {Pdf};
    Answers->Auswahl.LabelCount = 4;
    Answers->Auswahl.Pattern = QStringLiteral("1111");
    Print();
    ASSERT_TRUE(QFile::exists(Pdf));
    EXPECT_EQ(Missing(SaveRaster(Pdf, QUIRA_TEST_OUT "/withheld_sheet", Dpi), Dpi / 25.4), QStringList());
  }
  {
    SCOPED_TRACE("serial print");
    const QString Pdf = Dir.filePath(QStringLiteral("serie.pdf"));
    Env.Fakes.FileDialogs->SaveAnswers = {Pdf};
    Child.Records = &Records;
    Answers->Dataset.Serial.Pattern = QStringLiteral("1111");
    Print();
    Child.Records = nullptr;
    ASSERT_TRUE(QFile::exists(Pdf));
    EXPECT_EQ(Labels.size(), 8u);
    EXPECT_EQ(Missing(SaveRaster(Pdf, QUIRA_TEST_OUT "/withheld_serial", Dpi), Dpi / 25.4), QStringList());
  }
  {
    SCOPED_TRACE("sheet preview");
    TPreviewPageFiles Pages;
    TSheetPreviewGenerator G(Child.Sheet, {Design});
    G.Answers.LabelCount = 4;
    G.Answers.Pattern = QStringLiteral("1111");
    G.Run(Pages);
    ASSERT_FALSE(G.Failed());
    ASSERT_EQ(Pages.Files().size(), 1);
    EXPECT_EQ(Missing(Rendered(Pages.Files()[0]), 96 / 25.4), QStringList());
  }
  {
    SCOPED_TRACE("serial preview");
    Records.First();
    TPreviewPageFiles Pages;
    TSerialPreviewGenerator G(Child.Sheet, *Design, Records, &Child);
    G.Answers.Pattern = QStringLiteral("1111");
    G.Run(Pages);
    ASSERT_FALSE(G.Failed());
    ASSERT_EQ(Pages.Files().size(), 1);
    EXPECT_EQ(Missing(Rendered(Pages.Files()[0]), 96 / 25.4), QStringList());
  }
  // Printing holds nothing more and refuses nothing.
  EXPECT_EQ(Withheld(), QStringList({"PNG", "TIFF"}));
  EXPECT_EQ(Ctx.PictureBudget()->TakeRefusals(), 0);
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty());
}

// A withheld picture is decoded once for a whole print job and once for a
// whole preview, not for each label it is on, and not kept from one job to
// the next: the developer trace notes each such decode.
TEST_F(WithheldPicturesTest, EachWithheldPictureIsDecodedOncePerJobAndPreview)
{
  ASSERT_EQ(Withheld(), QStringList({"PNG", "TIFF"}));
  const TraceFile Trace(Dir.filePath(QStringLiteral("trace.txt")));
  const char* Decoded = "Bild f\xc3\xbcr die Ausgabe gelesen";
  int Before = Trace.Count(Decoded);
  for (int Job = 0; Job < 2; ++Job) {
    SCOPED_TRACE(Job);
    Env.Fakes.FileDialogs->SaveAnswers = {Dir.filePath(QStringLiteral("bogen.pdf"))};
    Answers->Auswahl.LabelCount = 4;
    Answers->Auswahl.Pattern = QStringLiteral("1111");
    Print();
    EXPECT_EQ(Trace.Count(Decoded) - Before, 2) << "sheet print of four labels";
    Before = Trace.Count(Decoded);
  }
  Env.Fakes.FileDialogs->SaveAnswers = {Dir.filePath(QStringLiteral("serie.pdf"))};
  Child.Records = &Records;
  Answers->Dataset.Serial.Pattern = QStringLiteral("1111");
  Labels.clear();
  Print();
  Child.Records = nullptr;
  EXPECT_EQ(Labels.size(), 4u);
  EXPECT_EQ(Trace.Count(Decoded) - Before, 2) << "serial print of four records";
  Before = Trace.Count(Decoded);

  TPreviewPageFiles Pages;
  TSheetPreviewGenerator G(Child.Sheet, {Design});
  G.Answers.LabelCount = 4;
  G.Answers.Pattern = QStringLiteral("1111");
  G.Run(Pages);
  ASSERT_FALSE(G.Failed());
  EXPECT_EQ(Trace.Count(Decoded) - Before, 2) << "sheet preview";
  EXPECT_EQ(Withheld(), QStringList({"PNG", "TIFF"}));
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty());
}

// The withheld pictures decoded for a job are kept for its next labels only
// while they fit the job's bound; the rest are decoded again for each label
// instead of all being held to the job's end (200,000 small pictures took
// gigabytes so), and none is held after the job.
TEST_F(WithheldPicturesTest, AJobKeepsItsDecodesOnlyUpToItsBound)
{
  constexpr int Count = 40;
  for (int i = 0; i < Count; ++i) {
    QImage Img(1600, 1200, QImage::Format_RGB32);
    Img.fill(qRgb(40 + i * 4, 200 - i * 3, (i * 37) % 256));
    QByteArray Png;
    QBuffer PngOut(&Png);
    PngOut.open(QIODevice::WriteOnly);
    ASSERT_TRUE(Img.save(&PngOut, "PNG"));
    ASSERT_TRUE(Place(StoredForm(".png", Png), LabelW / 2, LabelH / 2, 85, 56)->Picture->Withheld());
  }
  const TraceFile Trace(Dir.filePath(QStringLiteral("trace.txt")));
  const char* Decoded = "Bild f\xc3\xbcr die Ausgabe gelesen";
  const int Before = Trace.Count(Decoded);
  const QString Pdf = Dir.filePath(QStringLiteral("zwei.pdf"));
  Env.Fakes.FileDialogs->SaveAnswers = {Pdf};
  Answers->Auswahl.LabelCount = 2;
  Answers->Auswahl.Pattern = QStringLiteral("11");
  Print();
  ASSERT_TRUE(QFile::exists(Pdf));
  // Each picture's decode takes some 2 to 3 MB: some 20 to 30 fit 64 MiB.
  const int Decodes = Trace.Count(Decoded) - Before;
  EXPECT_GT(Decodes, 2 + Count + 5) << "every decode was kept to the job's end";
  EXPECT_LT(Decodes, 2 + 2 * Count - 10) << "none was kept";
  EXPECT_EQ(TZRTRotate90DIB::JobOutputBytes(), 0);

  // A program whose memory has reached what a printed page may reach
  // keeps nothing for the next label: each is decoded for each label.
  platform::SetPrintedPageLimit(1);
  const int Again = Trace.Count(Decoded);
  Env.Fakes.FileDialogs->SaveAnswers = {Pdf};
  Print();
  EXPECT_EQ(Trace.Count(Decoded) - Again, 2 * (2 + Count));
  EXPECT_EQ(TZRTRotate90DIB::JobOutputBytes(), 0);
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty()) << Env.Fakes.Messages->Texts().join('|').toStdString();
}

// Copies of a withheld picture (a duplicate keeps only its file's bytes)
// share the job's one decode of it, instead of each decoding and keeping
// its own until the job ends.
TEST_F(WithheldPicturesTest, CopiesOfAWithheldPictureShareTheJobsDecode)
{
  ASSERT_EQ(Withheld(), QStringList({"PNG", "TIFF"}));
  for (const double CY : {ShotY - 20.0, ShotY + 20.0}) {
    QByteArray Form;
    QBuffer Out(&Form);
    Out.open(QIODevice::WriteOnly);
    Pictures[1]->Picture->SaveToStream(Out);
    ASSERT_TRUE(Place(Form, Shots[1].CX, CY, 25, 20)->Picture->Withheld());
  }
  const TraceFile Trace(Dir.filePath(QStringLiteral("trace.txt")));
  const char* Decoded = "Bild f\xc3\xbcr die Ausgabe gelesen";
  const int Before = Trace.Count(Decoded);
  const QString Pdf = Dir.filePath(QStringLiteral("bogen.pdf"));
  Env.Fakes.FileDialogs->SaveAnswers = {Pdf};
  Answers->Auswahl.LabelCount = 4;
  Answers->Auswahl.Pattern = QStringLiteral("1111");
  Print();
  ASSERT_TRUE(QFile::exists(Pdf));
  EXPECT_EQ(Trace.Count(Decoded) - Before, 2) << "the PNG and its two copies, and the TIFF";
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty()) << Env.Fakes.Messages->Texts().join('|').toStdString();
}

// A withheld picture whose file is damaged after its header cannot be
// drawn on paper: the user is told after the job which labels (serial
// printing: which records) lack it, and nothing of a job thrown away.
TEST_F(WithheldPicturesTest, ADamagedWithheldPictureIsNamedAfterTheJob)
{
  // The PNG is whole up to its pixels, which are cut off.
  const QByteArray Png = ShotFile(Shots[1]);
  const qsizetype Pixels = Png.indexOf("IDAT");
  ASSERT_GT(Pixels, 0);
  ASSERT_TRUE(Place(StoredForm(".png", Png.left(Pixels + 24)), 45, 50, 25, 5)->Picture->Withheld());

  const QString Pdf = Dir.filePath(QStringLiteral("bogen.pdf"));
  Env.Fakes.FileDialogs->SaveAnswers = {Pdf};
  Answers->Auswahl.LabelCount = 3;
  Answers->Auswahl.Pattern = QStringLiteral("0111");
  Print();
  ASSERT_TRUE(QFile::exists(Pdf));
  EXPECT_EQ(Env.Fakes.Messages->Texts(), QStringList({FormatLangText(QStringLiteral("IDS_ETIKETTPRINTER12"),
                                                                     {QStringLiteral("\n1/2\n1/3\n1/4")})}));

  Env.Fakes.Messages->Clear();
  Env.Fakes.FileDialogs->SaveAnswers = {Dir.filePath(QStringLiteral("serie.pdf"))};
  Child.Records = &Records;
  Answers->Dataset.Serial.Pattern = QStringLiteral("1111");
  Print();
  Child.Records = nullptr;
  EXPECT_EQ(Env.Fakes.Messages->Texts(), QStringList({FormatLangText(QStringLiteral("IDS_ETIKETTPRINTER13"),
                                                                     {QStringLiteral("\n1\n2\n3\n4")})}));

  // No PDF named: no job, nothing said.
  Env.Fakes.Messages->Clear();
  Env.Fakes.FileDialogs->SaveAnswers = {QString()};
  Print();
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty()) << Env.Fakes.Messages->Texts().join('|').toStdString();
}

} // namespace printing_withheld_pictures_print_test_cases
