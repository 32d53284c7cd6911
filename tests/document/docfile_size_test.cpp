// What a document may hold is one bound for save, open and an inserted
// picture: a save that would pass it says why and leaves the file as it
// was, an open of a larger file names its size, a picture that would pass
// it is not inserted. Knowing the size copies no picture.
#include "DocFileWindow.h"
#include "ProbeFigure.h"

#include "common/FakeServices.h"
#include "common/GreyBmp.h"
#include "common/LoweredDocumentLimit.h"
#include "common/PeakMemory.h"
#include "common/TraceFile.h"
#include "core/Exception.h"
#include "core/Localizer.h"
#include "core/ZRTRotate90DIB.h"
#include "document/Bild32.h"
#include "document/EtikettFiler.h"
#include "document/FigureGroup.h"
#include "document/RTFText.h"
#include "document/Rechteck.h"

#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace document_docfile_size_test_cases {

namespace {

constexpr qint64 MiB = qint64(1) << 20;

QByteArray FileBytes(const QString& Path)
{
  QFile F(Path);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray("(missing)");
}

// A rectangle whose record grows by Extra bytes each time it is written: a
// record that writes more than was counted.
class GrowingRectangle : public TRechteck
{
public:
  using TRechteck::TRechteck;
  qint64 Extra = 0;
  void WriteData(TEtikettFiler& Filer) override
  {
    TRechteck::WriteData(Filer);
    Filer.WriteAnsiString(QByteArray(Written, 'g'));
    Written += Extra;
  }

private:
  qint64 Written = 0;
};

// A rectangle that notes whether it was ever written into a file.
class FileProbe : public TRechteck
{
public:
  using TRechteck::TRechteck;
  bool IntoFile = false;
  void WriteData(TEtikettFiler& Filer) override
  {
    TRechteck::WriteData(Filer);
    IntoFile = IntoFile || qobject_cast<QFileDevice*>(&Filer.Stream());
  }
};

class DocFileSize : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    ResetLocalizer();
    Name = Dir.filePath(QStringLiteral("Kunde.lzq"));
    // Sizes are written in the system's form: a German system here.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  }
  void TearDown() override
  {
    ResetLocalizer();
    QLocale::setDefault(Before);
  }
  const QLocale Before;

  // A picture of Bytes in the first design.
  TBild32* AddPicture(const QByteArray& Bytes)
  {
    auto P = std::make_unique<TBild32>(&Window.Ctx);
    P->SetCenterX(30);
    P->SetCenterY(25);
    P->SetWidth(40);
    P->SetHeight(40);
    P->Picture->LoadFromData(Bytes, ".bmp");
    TBild32* Raw = P.get();
    Window.Design(0).AddFigure(std::move(P), false);
    return Raw;
  }
  // The message of a save, empty when it wrote the file.
  QString Save()
  {
    TEtikettFiler F(Window);
    try {
      EXPECT_TRUE(F.Save(Name));
    } catch (const Exception& E) {
      return E.Message();
    }
    return QString();
  }
  QString Load()
  {
    TestDocumentWindow W;
    TEtikettFiler F(W);
    try {
      F.Load(Name);
    } catch (const Exception& E) {
      return E.Message();
    }
    return W.Design(0).GetFigureCount() > 0 ? QString() : QStringLiteral("(nothing read)");
  }
  QStringList Entries() const
  {
    return QDir(Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  }

  FakeServices Fakes;
  QTemporaryDir Dir;
  QString Name;
  TestDocumentWindow Window;
};

} // namespace

// A document of one picture of 1 MiB saves within 1.5 MiB; with a second
// one it would be 2.1 MB: Save says so once its file reaches the bound and
// leaves the file as it was, in German and in English (the sizes in the
// system's form, as the file manager shows them). The document measured
// is the file written.
TEST_F(DocFileSize, ASaveBeyondWhatTheProgramOpensSaysWhyAndKeepsTheFile)
{
  LoweredDocumentLimit Limit(3 * MiB / 2);
  AddPicture(GreyBmp(1024, 1024, 0x30));
  ASSERT_EQ(Save(), QString());
  const QByteArray Saved = FileBytes(Name);
  EXPECT_EQ(TEtikettFiler(Window).MeasureDocument().Bytes, Saved.size());
  AddPicture(GreyBmp(1024, 1024, 0x31));
  auto Probe = std::make_unique<FileProbe>(&Window.Ctx);
  FileProbe* Written = Probe.get();
  Window.Design(0).AddFigure(std::move(Probe), false);

  const struct
  {
    int Language;
    QString Reason;
  } Languages[] = {
    {0, QStringLiteral("Die Datei %1 konnte nicht gespeichert werden.\r\n\r\nMit 2,1\u00a0MB ist das "
                       "Dokument größer, als das Programm öffnen kann (1,6\u00a0MB). Entfernen Sie Bilder oder "
                       "verteilen Sie die Designs auf mehrere Dokumente.")},
    {1, QStringLiteral("The file %1 could not be saved.\r\n\r\nAt 2,1\u00a0MB the document is larger than "
                       "the program can open (1,6\u00a0MB). Remove pictures or spread the designs over several "
                       "documents.")},
  };
  for (const auto& L : Languages) {
    Localizer().SetLanguage(L.Language);
    const QString Said = Save();
    EXPECT_EQ(Said, L.Reason.arg(Name)) << Said.toStdString();
    EXPECT_EQ(FileBytes(Name), Saved);
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("Kunde.lzq")});
  }
  EXPECT_FALSE(Written->IntoFile)
    << "the file stops growing at the bound, before the figure after the pictures";
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
}

// A document of exactly the bound is written and opens again; one byte
// less as the bound refuses the save, and the open of that file names its
// size.
TEST_F(DocFileSize, TheBoundHoldsToTheByteForSaveAndOpen)
{
  AddPicture(GreyBmp(1024, 1536, 0x40));
  const qint64 Size = TEtikettFiler(Window).MeasureDocument().Bytes;
  LoweredDocumentLimit Limit(Size);
  ASSERT_EQ(Save(), QString());
  EXPECT_EQ(QFileInfo(Name).size(), Size);
  EXPECT_EQ(Load(), QString());

  Limit.Set(Size - 1);
  const QByteArray Saved = FileBytes(Name);
  EXPECT_TRUE(Save().startsWith(FormatLangText(QStringLiteral("IDS_CANNOTSAVEFILE"), {Name})));
  EXPECT_EQ(FileBytes(Name), Saved);
  EXPECT_TRUE(Load().startsWith(FormatLangText(QStringLiteral("IDS_CANNOTREADFILE"), {Name})));
}

// A file larger than the program opens is refused with its size, in German
// and in English, not as a file that merely could not be loaded.
TEST_F(DocFileSize, OpeningAFileLargerThanTheProgramOpensNamesItsSize)
{
  AddPicture(GreyBmp(1024, 2048, 0x50));
  ASSERT_EQ(Save(), QString());
  LoweredDocumentLimit Limit(3 * MiB / 2);
  EXPECT_EQ(Load(), QStringLiteral("Die Datei %1 konnte nicht geladen werden.\r\n\r\nMit 2,1\u00a0MB ist die "
                                   "Datei größer, als das Programm lesen kann (1,6\u00a0MB).")
                      .arg(Name));
  Localizer().SetLanguage(1);
  EXPECT_EQ(Load(), QStringLiteral("The file %1 could not be loaded.\r\n\r\nAt 2,1\u00a0MB the file is larger "
                                   "than the program can read (1,6\u00a0MB).")
                      .arg(Name));
}

// Should a record write more than the document window counted before the
// save, the file written still never passes the bound: it stops growing
// there, and the save replaces nothing.
TEST_F(DocFileSize, AFileWrittenLargerThanCountedIsNotKept)
{
  auto R = std::make_unique<GrowingRectangle>(&Window.Ctx);
  GrowingRectangle* Growing = R.get();
  Window.Design(0).AddFigure(std::move(R), false);
  ASSERT_EQ(Save(), QString());
  const QByteArray Saved = FileBytes(Name);
  // Counted now with the size it had; written 2 MiB longer.
  Growing->Extra = 2 * MiB;
  LoweredDocumentLimit Limit(MiB);
  ASSERT_LT(TEtikettFiler(Window).MeasureDocument().Bytes, MiB);
  const QString Said = Save();
  EXPECT_TRUE(Said.startsWith(FormatLangText(QStringLiteral("IDS_CANNOTSAVEFILE"), {Name}) +
                              QStringLiteral("\r\n\r\nMit ")))
    << Said.toStdString();
  EXPECT_TRUE(Said.endsWith(QStringLiteral("MB ist das Dokument größer, als das Programm öffnen kann "
                                           "(1,0\u00a0MB). "
                                           "Entfernen Sie Bilder oder verteilen Sie die Designs auf mehrere "
                                           "Dokumente.")))
    << Said.toStdString();
  EXPECT_EQ(FileBytes(Name), Saved);
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("Kunde.lzq")});
}

// A picture without a file is written as PNG, which becomes its file:
// encoded once for it and the copies that share its pixels, however often
// the document is counted and saved, and once more when its pixels
// changed. The developer trace notes each encoding.
TEST_F(DocFileSize, APictureWithoutItsFileIsEncodedOnce)
{
  const TraceFile Trace(Dir.filePath(QStringLiteral("trace.txt")));
  const char* Encoded = "Bild als PNG geschrieben";
  const auto Noise = [](quint32 Seed) {
    QImage I(300, 200, QImage::Format_RGB32);
    QRandomGenerator R(Seed);
    for (int y = 0; y < I.height(); ++y)
      for (int x = 0; x < I.width(); ++x)
        I.setPixel(x, y, R.generate() | 0xFF000000u);
    return platform::Dib::FromImage(I, 24);
  };
  auto P = std::make_unique<TBild32>(&Window.Ctx);
  P->SetWidth(40);
  P->SetHeight(30);
  P->Picture->SetDIB(Noise(1));
  ASSERT_FALSE(P->Picture->HasFile);
  TBild32* First = P.get();
  Window.Design(0).AddFigure(std::move(P), false);
  for (int i = 0; i < 3; ++i)
    Window.Design(0).AddFigure(First->Clone(), false);
  for (int Round = 0; Round < 2; ++Round) {
    SCOPED_TRACE(Round);
    const qint64 Counted = TEtikettFiler(Window).MeasureDocument().Bytes;
    EXPECT_EQ(TEtikettFiler(Window).MeasureDocument().Bytes, Counted);
    ASSERT_EQ(Save(), QString());
    EXPECT_EQ(QFileInfo(Name).size(), Counted);
    ASSERT_EQ(Save(), QString());
    EXPECT_EQ(Trace.Count(Encoded), Round + 1);
    First->Picture->SetDIB(Noise(2));
  }
  EXPECT_EQ(Load(), QString());
}

// A save writes the document once: nothing of it is counted apart first
// (the document window counts it once before, for the texts its code
// page lacks).
TEST_F(DocFileSize, ASaveWritesTheDocumentOnce)
{
  Window.Design(0).AddFigure(std::make_unique<TProbeFigure>(&Window.Ctx), false);
  TProbeFigure::Writes = 0;
  ASSERT_EQ(Save(), QString());
  EXPECT_EQ(TProbeFigure::Writes, 1);
}

// A save of megabytes shows how far it got: the bytes written against
// the size the document window counted before it, up to the whole file,
// under the text of saving; the window goes when the save ends.
TEST_F(DocFileSize, ALongSaveShowsHowFarItGot)
{
  AddPicture(GreyBmp(2048, 1536, 0x50));
  TEtikettFiler F(Window);
  F.MeasuredBytes = TEtikettFiler(Window).MeasureDocument().Bytes;
  ASSERT_GT(F.MeasuredBytes, 3 * MiB);
  ASSERT_TRUE(F.Save(Name));
  const auto& Steps = Fakes.Cursors->ProgressSteps;
  ASSERT_GE(Steps.size(), 3);
  qint64 Done = 0;
  for (const auto& Step : Steps) {
    EXPECT_EQ(Step.Text, QStringLiteral("Datei wird gespeichert..."));
    EXPECT_EQ(Step.Total, F.MeasuredBytes);
    EXPECT_GE(Step.Done, Done);
    Done = Step.Done;
  }
  EXPECT_EQ(Done, QFileInfo(Name).size());
  EXPECT_EQ(Fakes.Cursors->ProgressEnds, 1);
  EXPECT_EQ(Fakes.Cursors->Depth, 0);
}

// A picture file that would make the document more than it may hold is
// not inserted: the user is told the size the document would have. A
// smaller one is.
TEST_F(DocFileSize, APictureBeyondWhatTheDocumentHoldsIsNotInserted)
{
  AddPicture(GreyBmp(1024, 1024, 0x60));
  const QString Large = Dir.filePath(QStringLiteral("gross.bmp"));
  const QString Small = Dir.filePath(QStringLiteral("klein.bmp"));
  for (const auto& [Path, Bytes] :
       {std::pair{Large, GreyBmp(1024, 2048, 0x61)}, std::pair{Small, GreyBmp(512, 512, 0x62)}}) {
    QFile F(Path);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Bytes);
  }
  LoweredDocumentLimit Limit(3000000);
  TBild32 Refused(&Window.Ctx);
  EXPECT_FALSE(Refused.LoadFromFile(Large));
  EXPECT_EQ(
    Fakes.Messages->Texts(),
    QStringList{QStringLiteral("Das Bild wird nicht eingefügt: Mit ihm wäre das Dokument 3,1\u00a0MB groß, "
                               "mehr, als ein Dokument aufnehmen kann (3,0\u00a0MB).")});
  Fakes.Messages->Clear();
  TBild32 Taken(&Window.Ctx);
  EXPECT_TRUE(Taken.LoadFromFile(Small));
  EXPECT_EQ(Taken.PictureWidth(), 512);
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
}

// Measuring a document for its size and the texts its code page loses (as
// Save and Save as do before anything is asked) copies none of its
// pictures: eight pictures of 8 MiB grow the process by less than one of
// them. Measured in a child process.
TEST_F(DocFileSize, MeasuringADocumentCopiesNoPicture)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const QByteArray File = GreyBmp(2048, 4096, 0x70);
  for (int i = 0; i < 8; ++i)
    AddPicture(File);
  EXPECT_EXIT(peak_memory::ExitWithPeak(
                [&] {
                  const TEtikettFiler::TMeasure M = TEtikettFiler(Window).MeasureDocument();
                  return M.Bytes > 64 * MiB && M.LostTexts.isEmpty();
                },
                4 << 10),
              testing::ExitedWithCode(0), "");
}

// What the reader refuses the save does not write, whatever made it: the
// document is written once, and the save says why as the write reaches
// what the reader refuses, and leaves the file as it was. (Made here past
// the editing commands, which refuse each of them.)
TEST_F(DocFileSize, ASaveWritesNothingTheReaderRefuses)
{
  auto Box = [&](double X) {
    auto R = std::make_unique<TRechteck>(&Window.Ctx);
    R->SetCenterX(X);
    R->SetCenterY(20);
    R->SetWidth(10);
    R->SetHeight(10);
    return R;
  };
  Window.Design(0).AddFigure(Box(10), false);
  ASSERT_EQ(Save(), QString());
  const QByteArray Saved = FileBytes(Name);
  const QString CannotSave = FormatLangText(QStringLiteral("IDS_CANNOTSAVEFILE"), {Name}) +
                             QStringLiteral("\r\n\r\n");
  // A rich text within the bound as a file holds it, but not in the
  // control's form: rewritten as it is read, it is longer.
  std::unique_ptr<TFigure> LongText;
  {
    TRTFText Source(&Window.Ctx);
    Source.SetRTFText("{\\rtf1 " + QByteArray(TRTFText::MaxRTFLength - 8, 'x') + "}");
    TMemoryStream Record;
    TEtikettFiler Out(nullptr, &Record);
    Source.SaveToFiler(Out);
    Record.seek(0);
    TEtikettFiler In(&Window.Ctx, &Record);
    In.ReadFigure(LongText);
  }
  auto* Text = dynamic_cast<TRTFText*>(LongText.get());
  ASSERT_TRUE(Text);
  const qsizetype Rewritten = Text->RTFText().size();
  ASSERT_GT(Rewritten, TRTFText::MaxRTFLength);
  // A box more than the file on disk holds, and a bound that file keeps to.
  Window.Design(0).AddFigure(Box(40), false);
  const qint64 Larger = TEtikettFiler(Window).MeasureDocument().Bytes;
  Window.Design(0).FigureList.Delete(1);
  LoweredDocumentLimit SizeBound(0);
  const struct
  {
    const char* What;
    std::function<std::function<void()>()> Make; // makes it, gives back its undoing
    QString Reason;
  } Cases[] = {
    {"a rectangle in 64 groups",
     [&] {
       std::unique_ptr<TFigure> Inner = Box(20);
       for (int i = 0; i < TEtikettFiler::MaxNesting; ++i) {
         auto G = std::make_unique<TFigureGroup>(&Window.Ctx);
         G->AddChild(std::move(Inner));
         Inner = std::move(G);
       }
       Window.Design(0).AddFigure(std::move(Inner), false);
       return [&] { Window.Design(0).FigureList.Delete(1); };
     },
     FormatLangText(QStringLiteral("IDS_GROUPSTOODEEP"), {TEtikettFiler::MaxGroupDepth})},
    {"more figures than a document holds",
     [&] {
       SetDocumentFigureLimit(0);
       Window.Design(0).AddFigure(Box(30), false);
       SetDocumentFigureLimit(1);
       return [&] {
         SetDocumentFigureLimit(0);
         Window.Design(0).FigureList.Delete(1);
       };
     },
     FormatLangText(QStringLiteral("IDS_SAVEFIGURESTOOMANY"), {QLocale().toString(2), QLocale().toString(1)})},
    {"a figure 2 km wide",
     [&] {
       Window.Design(0).GetFigure(0)->Width = 2e6;
       return [&] { Window.Design(0).GetFigure(0)->Width = 10; };
     },
     FormatLangText(QStringLiteral("IDS_GEOMETRYBEYOND"),
                    {QLocale().toString(2e6, 'g', 6), QLocale().toString(TEtikettFiler::MaxGeometry, 'f', 0)})},
    {"a rich text its rewrite took past the bound",
     [&] {
       Window.Design(0).AddFigure(std::move(LongText), false);
       return [&] { Window.Design(0).FigureList.Delete(1); };
     },
     TRTFText::RefusedLength(Rewritten)},
    {"a document larger than the program opens",
     [&] {
       Window.Design(0).AddFigure(Box(40), false);
       SizeBound.Set(Saved.size());
       return [&] {
         SizeBound.Set(0);
         Window.Design(0).FigureList.Delete(1);
       };
     },
     SizeAndLimitText(QStringLiteral("IDS_SAVETOOLARGE"), Larger, Saved.size())},
    {"two designs on a sheet of one label",
     [&] {
       Window.AddDesignTab();
       return [&] {
         Window.Designs.pop_back();
         Window.Captions.removeLast();
         Window.SetActiveDesign(0);
       };
     },
     GetLangText(QStringLiteral("IDS_CHILDMSG3"))},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    const std::function<void()> Undo = C.Make();
    EXPECT_EQ(Save(), CannotSave + C.Reason);
    EXPECT_EQ(FileBytes(Name), Saved);
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("Kunde.lzq")});
    Undo();
    ASSERT_EQ(Save(), QString());
    EXPECT_EQ(FileBytes(Name), Saved);
  }
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
}

} // namespace document_docfile_size_test_cases
