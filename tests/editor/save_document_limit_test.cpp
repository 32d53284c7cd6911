// A document window never writes what the program could not open again:
// Save and Save as of such a document say why before anything is asked,
// and leave the file and the window's changes as they were. Save as looks
// at the document before its dialog without copying its pictures, and a
// paste counts every design of the document.
#include "EditorEnv.h"
#include "common/GreyBmp.h"
#include "common/LoweredDocumentLimit.h"
#include "common/PeakMemory.h"

#include <gtest/gtest.h>

#include "core/Exception.h"
#include "core/StreamHelp.h"
#include "core/ZRTRotate90DIB.h"
#include "document/Bild32.h"
#include "document/Clipboard.h"
#include "document/EinzelEtikett.h"
#include "document/EtikettFiler.h"
#include "editor/DocumentSession.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QMimeData>
#include <QTemporaryDir>

namespace editor_save_document_limit_test_cases {
namespace {

constexpr qint64 MiB = qint64(1) << 20;

QByteArray Bytes(const QString& File)
{
  QFile f(File);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::unique_ptr<TBild32> Picture(TDocumentContext* Context, const QByteArray& File)
{
  auto p = std::make_unique<TBild32>(Context);
  p->SetCenterX(30);
  p->SetCenterY(20);
  p->SetWidth(40);
  p->SetHeight(40);
  p->Picture->LoadFromData(File, ".bmp");
  return p;
}

QString Refused(const QString& File)
{
  return QStringLiteral(
           "Die Datei %1 konnte nicht gespeichert werden.\r\n\r\nMit 2,1\u00a0MB ist das Dokument größer, "
           "als das Programm öffnen kann (2,0\u00a0MB). Entfernen Sie Bilder oder verteilen Sie die "
           "Designs auf mehrere Dokumente.")
    .arg(File);
}

class SaveDocumentLimit : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    // Sizes are named in the system's form: a German system here.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  }
  void TearDown() override { QLocale::setDefault(Before); }
  const QLocale Before;

  TEditorEnv Env;
  QTemporaryDir Dir;
};

} // namespace

// Ctrl+S and Save as of a document that grew past the bound: the save's
// message with the size, no question and no dialog; the file on disk as
// it was, the window changed and under its name.
TEST_F(SaveDocumentLimit, SaveAndSaveAsSayWhyBeforeAnythingIsAsked)
{
  LoweredDocumentLimit Limit(2000000);
  const QString name = Dir.filePath(QStringLiteral("Bilder.lzq"));
  TDocumentSession s;
  s.ActiveDesign()->AddFigure(Picture(s.Context(), GreyBmp(1024, 1024, 0x10)), false);
  s.FileName = name;
  s.FileNamed = true;
  ASSERT_TRUE(s.Save(false));
  const QByteArray saved = Bytes(name);
  s.ActiveDesign()->AddFigure(Picture(s.Context(), GreyBmp(1024, 1024, 0x11)), false);
  s.SetModified(true);

  for (const bool saveAs : {false, true}) {
    SCOPED_TRACE(saveAs ? "Save as" : "Save");
    Env.Fakes.FileDialogs->SaveAnswers = {Dir.filePath(QStringLiteral("Neu.lzq"))};
    QString message;
    try {
      s.Save(saveAs);
    } catch (const Exception& E) {
      message = E.Message();
    }
    EXPECT_EQ(message, Refused(name));
    EXPECT_TRUE(Env.Fakes.FileDialogs->SaveShown.isEmpty());
    EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty());
    EXPECT_TRUE(s.Modified);
    EXPECT_EQ(s.FileName, name);
    EXPECT_EQ(Bytes(name), saved);
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("Bilder.lzq")});
  }
}

// What Save as looks at before its dialog (the size, the texts the code
// page loses) copies none of the pictures: eight of 8 MiB grow the process
// by less than one of them until the dialog is there. Measured in a child
// process.
TEST_F(SaveDocumentLimit, SaveAsLooksAtTheDocumentWithoutCopyingItsPictures)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TDocumentSession s;
  const QByteArray file = GreyBmp(2048, 4096, 0x20);
  for (int i = 0; i < 8; ++i)
    s.ActiveDesign()->AddFigure(Picture(s.Context(), file), false);
  s.SetModified(true);
  EXPECT_EXIT(peak_memory::ExitWithPeak(
                [&] {
                  // The dialog is cancelled.
                  return !s.Save(true) && Env.Fakes.FileDialogs->SaveShown.size() == 1 &&
                         Env.Fakes.Messages->Shown.isEmpty();
                },
                4 << 10),
              testing::ExitedWithCode(0), "");
}

// A paste is held against the whole document, every design of it: a
// picture of 1 MiB in the first design leaves no room for one of 1 MiB
// pasted into the second within 2 MB.
TEST_F(SaveDocumentLimit, APasteCountsEveryDesignOfTheDocument)
{
  TDocumentSession s;
  // A sheet of 3 x 8 labels: room for the second design.
  s.Etikett().SetLayout({70, 37, 0, 0, 0, 0, 3, 8});
  s.ActiveDesign()->AddFigure(Picture(s.Context(), GreyBmp(1024, 1024, 0x30)), false);
  s.AddDesignTab();
  ASSERT_EQ(s.ActiveIndex(), 1);
  auto copied = Picture(s.Context(), GreyBmp(1024, 1024, 0x31));
  QByteArray block;
  {
    TMemoryStream records;
    TEtikettFiler f(s.Context(), &records);
    copied->SaveToFiler(f);
    block = records.Bytes() + '\0';
  }
  auto* mime = new QMimeData;
  mime->setData(FigureMimeType, block);
  QGuiApplication::clipboard()->setMimeData(mime);

  LoweredDocumentLimit Limit(2000000);
  s.ActiveDesign()->PasteFromClipboard();
  EXPECT_EQ(Env.Fakes.Messages->Texts(),
            QStringList{QStringLiteral("Der Inhalt der Zwischenablage wird nicht eingefügt: Mit ihm wäre das "
                                       "Dokument 2,1\u00a0MB groß, mehr, als ein Dokument aufnehmen kann "
                                       "(2,0\u00a0MB).")});
  EXPECT_EQ(s.ActiveDesign()->GetFigureCount(), 0);
  Env.Fakes.Messages->Clear();
  Limit.Set(3 * MiB);
  s.ActiveDesign()->PasteFromClipboard();
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty());
  EXPECT_EQ(s.ActiveDesign()->GetFigureCount(), 1);
}

} // namespace editor_save_document_limit_test_cases
