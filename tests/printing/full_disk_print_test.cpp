// Printing with a full disk made by the test: the job's file in the
// temporary folder, the PDF file, the preview pages and the raster buffer of
// pictures each fail with the reason in the user's language, and nothing is
// left behind as if it had been printed.
#include "PdfPrintSupport.h"

#include "common/FullDisk.h"
#include "core/FileUtils.h"
#include "core/Localizer.h"
#include "core/ZRTRotate90DIB.h"
#include "core/ui/CommandWrapper.h"
#include "document/Bild32.h"
#include "platform/print/QtPrinter.h"
#include "printing/MemMapDIBSection.h"
#include "printing/SheetPreview.h"
#include "printing/ui/PreviewProgressDlg.h"
#include "printing/ui/PrintPreviewDlg.h"

#include <QApplication>
#include <QBuffer>
#include <QRandomGenerator>
#include <QTimer>
#include <QtEndian>

namespace printing_full_disk_print_test_cases {

namespace {

QStringList Left(const QString& Folder)
{
  return QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A PNG of noise no compression shrinks, as a picture figure of the design.
void AddNoisePicture(TEinzelEtikett& Design, FakeDocumentContext& Ctx)
{
  QImage Img(200, 200, QImage::Format_RGB32);
  QRandomGenerator R(11);
  for (int Y = 0; Y < Img.height(); ++Y)
    for (int X = 0; X < Img.width(); ++X)
      Img.setPixel(X, Y, R.generate() | 0xFF000000u);
  QByteArray Png;
  QBuffer Out(&Png);
  Out.open(QIODevice::WriteOnly);
  Img.save(&Out, "PNG");
  auto F = std::make_unique<TBild32>(&Ctx);
  F->SetCenterX(35);
  F->SetCenterY(18);
  F->SetWidth(20);
  F->SetHeight(20);
  // As a document read gives it: the picture file in its stream form.
  QByteArray Stream(4, '\0');
  qToLittleEndian(int32_t(4), Stream.data());
  Stream += QByteArray(".png") + Png;
  QBuffer In(&Stream);
  In.open(QIODevice::ReadOnly);
  F->Picture->LoadFromStream(In);
  Design.AddFigure(std::move(F), false);
}

// The temporary folder of the process's jobs and previews (TMPDIR) on a
// full disk while the object lives: a tmpfs of 16 KiB where one may be
// mounted, else a folder in which no file grows past 16 KiB.
class FullTemp
{
public:
  explicit FullTemp(const QString& Folder)
    : Disk(std::in_place, Folder, 16 * 1024), FFolder(Folder), FSaved(qgetenv("TMPDIR"))
  {
    qputenv("TMPDIR", QFile::encodeName(Folder));
  }
  ~FullTemp()
  {
    Disk.reset();
    qputenv("TMPDIR", FSaved);
  }
  // The reason the user reads for a file that did not fit.
  QString Reason() const
  {
    return Disk->IsReal()
             ? QStringLiteral("Auf dem Datenträger mit dem Ordner %1 ist kein Platz mehr frei.").arg(FFolder)
             : QStringLiteral("Beim Schreiben in den Ordner %1 ist ein Fehler aufgetreten.").arg(FFolder);
  }
  std::optional<FullDisk> Disk;

private:
  QString FFolder;
  QByteArray FSaved;
};

class FullDiskPrintTest : public PrintJobTest
{
protected:
  FullDiskPrintTest() { platform::SetApplicationPrinter(std::make_unique<platform::QtPrinterDevice>(false)); }
  // The number sheet with a picture on every label, 30 labels.
  void MakeSheet()
  {
    MakeNumberSheet(Child, Ctx);
    AddNoisePicture(*Child.Designs.front(), Ctx);
    Answers->Auswahl.LabelCount = 30;
    Answers->Auswahl.Pattern = QString(24, '1');
  }
  ~FullDiskPrintTest() override { platform::SetApplicationPrinter(nullptr); }
  QTemporaryDir Dir;
};

} // namespace

// The job's file in a full temporary folder: the job fails with the reason,
// no PDF file is made and an older one keeps its bytes.
TEST_F(FullDiskPrintTest, FullTempFolderFailsThePdfJob)
{
  MakeSheet();
  const QString Old = Dir.filePath("old.pdf");
  {
    QFile F(Old);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("old");
  }
  const QString Temp = Dir.filePath("tmp");
  for (const QString& Pdf : {Dir.filePath("labels.pdf"), Old}) {
    SCOPED_TRACE(Pdf.toStdString());
    Env.Fakes.Messages->Shown.clear();
    Env.Fakes.FileDialogs->SaveAnswers = {Pdf};
    {
      FullTemp Full(Temp);
      Print();
      EXPECT_EQ(Env.Fakes.Messages->Texts(),
                QStringList{QStringLiteral("Der Druckauftrag wurde abgebrochen: ") + Full.Reason()});
    }
    EXPECT_TRUE(Left(Temp).isEmpty()) << Left(Temp).join(", ").toStdString();
  }
  EXPECT_FALSE(QFile::exists(Dir.filePath("labels.pdf")));
  QFile F(Old);
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  EXPECT_EQ(F.readAll(), "old");
}

// The PDF file on a full disk: the user reads which file and why, and the
// older file keeps its bytes.
TEST_F(FullDiskPrintTest, PdfFileOnAFullDisk)
{
  MakeSheet();
  FullDisk Disk(16);
  if (!Disk.IsReal())
    GTEST_SKIP() << Disk.Why().toStdString();
  const QString Pdf = Disk.Path() + "/labels.pdf";
  {
    QFile F(Pdf);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("old");
  }
  Env.Fakes.FileDialogs->SaveAnswers = {Pdf};
  Print();
  EXPECT_EQ(
    Env.Fakes.Messages->Texts(),
    QStringList{QStringLiteral("Der Druckauftrag wurde abgebrochen: Die Datei %1 konnte nicht gespeichert "
                               "werden.\r\n\r\nAuf dem Datenträger mit dem Ordner %2 ist kein Platz mehr "
                               "frei.")
                  .arg(Pdf, Disk.Path())});
  QFile F(Pdf);
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  EXPECT_EQ(F.readAll(), "old");
  EXPECT_EQ(Left(Disk.Path()), QStringList{"labels.pdf"});
}

// A PDF small enough to wait in the file's buffer until the commit: every
// write is taken, the disk turns out full only when the file is made
// whole. The user reads which file and why, no file is left (an older one
// keeps its bytes).
TEST_F(FullDiskPrintTest, ASmallPdfThatOnlyItsCommitCannotWrite)
{
  Child.SetSheet(1, 1, 100, 50, 0, 0, 0, 0, 100, 50);
  auto Box = std::make_unique<TRechteck>(&Ctx);
  Box->SetCenterX(50);
  Box->SetCenterY(25);
  Box->SetWidth(20);
  Box->SetHeight(10);
  Child.AddDesign(&Ctx, "Vorne")->AddFigure(std::move(Box), false);
  // The same job on a disk with room: far below the 16 KiB a file keeps in
  // its buffer before writing.
  const QString Roomy = Dir.filePath("roomy.pdf");
  Env.Fakes.FileDialogs->SaveAnswers = {Roomy};
  Print();
  ASSERT_TRUE(Env.Fakes.Messages->Shown.isEmpty()) << Env.Fakes.Messages->Texts().join("; ").toStdString();
  ASSERT_GT(QFileInfo(Roomy).size(), 0);
  ASSERT_LT(QFileInfo(Roomy).size(), 8 * 1024);

  FullDisk Disk(64);
  if (!Disk.IsReal())
    GTEST_SKIP() << Disk.Why().toStdString();
  const QString Old = Disk.Path() + "/old.pdf";
  {
    QFile F(Old);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("old");
  }
  Disk.Fill();
  for (const QString& Pdf : {Disk.Path() + "/labels.pdf", Old}) {
    SCOPED_TRACE(Pdf.toStdString());
    Env.Fakes.Messages->Clear();
    Env.Fakes.FileDialogs->SaveAnswers = {Pdf};
    Print();
    EXPECT_EQ(
      Env.Fakes.Messages->Texts(),
      QStringList{QStringLiteral("Der Druckauftrag wurde abgebrochen: Die Datei %1 konnte nicht gespeichert "
                                 "werden.\r\n\r\nAuf dem Datenträger mit dem Ordner %2 ist kein Platz mehr "
                                 "frei.")
                    .arg(Pdf, Disk.Path())});
    EXPECT_EQ(Left(Disk.Path()), QStringList({".filler", "old.pdf"}));
  }
  QFile F(Old);
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  EXPECT_EQ(F.readAll(), "old");
}

// Preview pages that the temporary folder cannot take: the preview is not
// shown short of pages, the user reads why, and no page is left.
TEST_F(FullDiskPrintTest, PreviewPagesInAFullTempFolder)
{
  MakeSheet();
  const QString Temp = Dir.filePath("tmp");
  int Shown = 0;
  QTimer Watch;
  QObject::connect(&Watch, &QTimer::timeout, [&] {
    if (auto* D = qobject_cast<TPrintPreviewDlg*>(QApplication::activeModalWidget())) {
      ++Shown;
      D->reject();
    }
  });
  Watch.start(20);
  QString Reason;
  {
    FullTemp Full(Temp);
    Reason = Full.Reason();
    TSheetPreviewGenerator G(Child.Sheet, {Child.Designs.front().get()});
    G.Answers.LabelCount = 30;
    G.Answers.Pattern = QString(24, '1');
    RunSheetPreview(nullptr, G);
  }
  Watch.stop();
  EXPECT_EQ(Shown, 0);
  EXPECT_EQ(Env.Fakes.Messages->Texts(),
            QStringList{
              CommandErrorText(QStringLiteral("Die Druckvorschau konnte nicht erstellt werden: ") + Reason)});
  EXPECT_TRUE(Left(Temp).isEmpty()) << Left(Temp).join(", ").toStdString();
}

// The raster buffer of CD rings printed as pictures in a full temporary
// folder: the job ends with the reason, all in the user's language (no
// crash when the buffer's pages are first drawn on), no PDF file is made,
// and no buffer file is left.
TEST_F(FullDiskPrintTest, RasterBufferInAFullTempFolder)
{
  MakeCDSheet(Child, Ctx);
  Answers->CIL.PrintStyle = 1;
  Localizer().SetLanguageFolder(QStringLiteral(":/lang/"));
  // The process's own temporary folder, made when first used.
  const QString Temp = QDir::cleanPath(TempFolder());
  const struct
  {
    int Language;
    const char* Buffer;
    const char* Full;
    const char* NotWritten;
  } Cases[] = {
    {0, "Der Zwischenspeicher für die als Bild gedruckten Bereiche konnte nicht angelegt werden: ",
     "Auf dem Datenträger mit dem Ordner %1 ist kein Platz mehr frei.",
     "Beim Schreiben in den Ordner %1 ist ein Fehler aufgetreten."},
    {1, "The buffer for the areas printed as pictures could not be made: ",
     "There is no space left on the drive holding the folder %1.",
     "An error occurred while writing into the folder %1."},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Language);
    Localizer().SetLanguage(C.Language);
    Env.Fakes.Messages->Clear();
    FreeMemMapDIB();
    const QStringList Before = Left(Temp);
    QString Reason;
    {
      // 1 MiB: room for the job's PDF, none for the 12 MB buffer.
      FullDisk Disk(Temp, 1024 * 1024);
      Reason = QString::fromUtf8(Disk.IsReal() ? C.Full : C.NotWritten).arg(Temp);
      Env.Fakes.FileDialogs->SaveAnswers = {Dir.filePath("cd.pdf")};
      // As the print command runs it.
      RunCommand([&] { Print(); });
      EXPECT_TRUE(Left(Temp).isEmpty()) << Left(Temp).join(", ").toStdString();
    }
    EXPECT_EQ(Left(Temp), Before);
    EXPECT_EQ(Env.Fakes.Messages->Texts(),
              QStringList{CommandErrorText(QString::fromUtf8(C.Buffer) + Reason)});
    EXPECT_FALSE(QFile::exists(Dir.filePath("cd.pdf")));
  }
  Localizer().SetLanguage(0);
}
} // namespace printing_full_disk_print_test_cases
