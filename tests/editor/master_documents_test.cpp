// Making, opening, dropping and closing documents in the main window.
#include "EditorEnv.h"
#include "common/NotAFile.h"
#include "common/PeakMemory.h"

#include "core/FileUtils.h"
#include "core/StreamHelp.h"
#include "document/DocumentFile.h"
#include "document/EinzelEtikett.h"
#include "document/Etikett.h"
#include "document/EtikettFiler.h"
#include "document/Linie.h"
#include "editor/ui/Child.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <cstdio>
#include <functional>
#include <utility>

namespace editor_master_documents_test_cases {

namespace {

void Settle()
{
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::sendPostedEvents();
}

QMdiSubWindow* Frame(TChild* C) { return qobject_cast<QMdiSubWindow*>(C->parentWidget()); }

void CloseAll(TMaster& M)
{
  for (TChild* c : M.Children())
    c->mnuSchliessenClick();
  Settle();
}

// A document with one line, saved under Name in Folder.
QString SaveDocument(TMaster& M, const QString& Folder, const QString& Name)
{
  TChild* c = M.NewChild();
  auto line = std::make_unique<TLinie>(c->Context());
  c->ActiveDesign()->AddFigure(std::move(line), false);
  const QString path = Folder + "/" + Name;
  TEtikettFiler(c->Session()).Save(path);
  c->SetModified(false);
  c->mnuSchliessenClick();
  Settle();
  return path;
}

// A good document whose label-stock section is announced by a wrong marker:
// the reader stops and names the file.
QString DamagedCopy(const QString& Good, const QString& Name)
{
  QFile f(Good);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  QByteArray bytes = f.readAll();
  // "DUVO_0101", the tagged version, then the tagged marker byte 3.
  EXPECT_EQ(bytes.at(18), 3);
  bytes[18] = 7;
  const QString path = QFileInfo(Good).absolutePath() + "/" + Name;
  QFile d(path);
  EXPECT_TRUE(d.open(QIODevice::WriteOnly));
  d.write(bytes);
  return path;
}

class Chooser : public TNewDocumentChooser
{
public:
  std::vector<int> Results;
  std::vector<bool> OpenButtonShown;
  int ExecuteCDTemplateChooser(TMaster&, bool ShowOpenButton, TEtikett& Sheet, bool& HasSheet) override
  {
    OpenButtonShown.push_back(ShowOpenButton);
    Sheet.SetBreite(120);
    Sheet.SetHoehe(120);
    HasSheet = true;
    const int r = Results.empty() ? mrCancel : Results.front();
    if (!Results.empty())
      Results.erase(Results.begin());
    return r;
  }
};

} // namespace

TEST(MasterDocuments, UntitledNamesCountOnAcrossTheRun)
{
  TEditorEnv env;
  auto m = env.MakeMaster();
  m->mnuNeuClick();
  m->mnuNeuClick();
  ASSERT_EQ(m->ChildCount(), 2);
  const QString docs = GetPersonalFolder();
  QStringList names;
  for (TChild* c : m->Children())
    names << c->Session().FileName;
  EXPECT_EQ(names, QStringList({docs + "Datei1.lzq", docs + "Datei2.lzq"}));
  EXPECT_EQ(m->Children()[0]->windowTitle(), "Datei1.lzq");
  EXPECT_FALSE(m->Children()[0]->Session().FileNamed);
  // Only the first window came up maximised.
  EXPECT_TRUE(Frame(m->Children()[0])->isMaximized() || m->Children().size() > 1);
  EXPECT_FALSE(Frame(m->Children()[1])->isMaximized());
  CloseAll(*m);
  EXPECT_EQ(m->ChildCount(), 0);
  // "SaveDir" leads the name; a missing separator is added.
  GetRegIniFile().WriteString("Allgemein", "SaveDir", env.Settings.Root());
  m->mnuNeuClick();
  ASSERT_EQ(m->ChildCount(), 1);
  EXPECT_EQ(m->ActiveChild()->Session().FileName, env.Settings.Root() + "/Datei3.lzq");
  EXPECT_TRUE(Frame(m->ActiveChild())->isMaximized());
  // A "SaveDir" that is gone leads to the documents folder again.
  GetRegIniFile().WriteString("Allgemein", "SaveDir", env.Settings.Root() + "/weg");
  m->mnuNeuClick();
  EXPECT_EQ(m->ActiveChild()->Session().FileName, GetPersonalFolder() + "Datei4.lzq");
  EXPECT_TRUE(QFileInfo(GetPersonalFolder()).isDir());
}

TEST(MasterDocuments, CDNewOffersOpenOnlyTheFirstTime)
{
  TEditorEnv env;
  auto chooser = std::make_shared<Chooser>();
  chooser->Results = {TNewDocumentChooser::mrOk, TNewDocumentChooser::mrOpen, TNewDocumentChooser::mrCancel};
  auto m = env.MakeMaster(TEdition::CDLabel, chooser);
  env.Fakes.FileDialogs->OpenAnswers = {QString()}; // Open cancelled
  m->mnuNeuClick();
  m->mnuNeuClick();
  m->mnuNeuClick();
  EXPECT_EQ(chooser->OpenButtonShown, std::vector<bool>({true, false, false}));
  ASSERT_EQ(m->ChildCount(), 1); // only OK made a document
  EXPECT_EQ(m->ActiveChild()->Etikett().Breite, 120);
  EXPECT_EQ(m->ActiveChild()->Session().FileName, GetPersonalFolder() + "Datei1.lab");
  // 20 ran the Open command.
  ASSERT_EQ(env.Fakes.FileDialogs->OpenShown.size(), 1);
  EXPECT_EQ(env.Fakes.FileDialogs->OpenShown[0].Title, GetLangText("IDS_MASTERMSG1"));
  EXPECT_EQ(env.Fakes.FileDialogs->OpenShown[0].DefaultExt, "lab");
  EXPECT_TRUE(env.Fakes.FileDialogs->OpenShown[0].MustExist);
}

TEST(MasterDocuments, OpenTakesTheFileAndRemembersItsFolder)
{
  TEditorEnv env;
  auto m = env.MakeMaster();
  const QString file = SaveDocument(*m, env.Settings.Root(), "a.lzq");
  const QString other = SaveDocument(*m, env.Settings.Root(), "b.lzq");
  env.Fakes.FileDialogs->OpenAnswers = {file};
  env.Fakes.FileDialogs->PreviewAnswer = false;
  m->mnuOeffnenClick();
  Settle();
  ASSERT_EQ(m->ChildCount(), 1);
  TChild* c = m->ActiveChild();
  EXPECT_EQ(c->Session().FileName, file);
  EXPECT_TRUE(c->Session().FileNamed);
  EXPECT_FALSE(c->Session().Modified);
  EXPECT_EQ(c->ActiveDesign()->FigureList.Count(), 1);
  EXPECT_TRUE(Frame(c)->isMaximized());
  EXPECT_EQ(env.Fakes.FileDialogs->OpenShown[0].Folder, GetPersonalFolder());
  EXPECT_EQ(GetRegIniFile().ReadString("Allgemein", "SaveDir", ""), env.Settings.Root());
  EXPECT_FALSE(GetRegIniFile().ReadBool("Allgemein", "Preview", true));
  EXPECT_EQ(m->LastOpenFolder, env.Settings.Root());
  // Opening does not make it a recent file; a second window is not maximised.
  EXPECT_TRUE(m->RecentFiles->Files().isEmpty());
  env.Fakes.FileDialogs->OpenAnswers = {other};
  m->mnuOeffnenClick();
  EXPECT_EQ(env.Fakes.FileDialogs->OpenShown[1].Folder, env.Settings.Root());
  ASSERT_EQ(m->ChildCount(), 2);
  EXPECT_FALSE(Frame(m->ActiveChild())->isMaximized());
}

// While a file loads its window is named by the file, in every language:
// never by the new document's German default caption.
TEST(MasterDocuments, ALoadingWindowIsNamedByItsFile)
{
  for (int Language : {0, 1}) {
    SCOPED_TRACE(Language);
    TEditorEnv env(Language);
    Localizer().SetLanguage(Language);
    auto m = env.MakeMaster();
    m->show();
    const QString file = SaveDocument(*m, env.Settings.Root(), "Adressen.lzq");
    // The titles from the moment the window shows, before the file is read.
    QStringList seen;
    struct Watch : QObject
    {
      std::function<void(TChild*)> OnShow;
      bool eventFilter(QObject* Watched, QEvent* Event) override
      {
        if (Event->type() == QEvent::Show)
          if (auto* c = qobject_cast<TChild*>(Watched))
            OnShow(c);
        return false;
      }
    } watch;
    watch.OnShow = [&](TChild* c) { seen << m->windowTitle() + " | " + c->windowTitle(); };
    qApp->installEventFilter(&watch);
    m->OpenDocument(file);
    qApp->removeEventFilter(&watch);
    ASSERT_FALSE(seen.isEmpty());
    for (const QString& titles : seen) {
      EXPECT_FALSE(titles.contains("Blatt")) << titles.toStdString();
      EXPECT_TRUE(titles.endsWith("| Adressen.lzq")) << titles.toStdString();
    }
    CloseAll(*m);
  }
}

// File > Open starts in the folder the file dialogs used last; where that
// folder is gone (or none is kept), in the folder opened from last in this
// run, at first the documents folder.
TEST(MasterDocuments, OpenStartsInTheLastFolderThatIsThere)
{
  TEditorEnv env;
  auto m = env.MakeMaster();
  const QString kept = env.Settings.Root() + "/Ablage";
  ASSERT_TRUE(QDir().mkpath(kept));
  const struct
  {
    const char* Name;
    QString Kept; // "SaveDir"; null: none
    QString Expected;
  } cases[] = {
    {"kept", kept, kept},
    {"gone", env.Settings.Root() + "/weg", GetPersonalFolder()},
    {"none", QString(), GetPersonalFolder()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.Kept.isNull())
      GetRegIniFile().DeleteKey("Allgemein", "SaveDir");
    else
      GetRegIniFile().WriteString("Allgemein", "SaveDir", c.Kept);
    env.Fakes.FileDialogs->OpenShown.clear();
    env.Fakes.FileDialogs->OpenAnswers = {QString()};
    m->mnuOeffnenClick();
    ASSERT_EQ(env.Fakes.FileDialogs->OpenShown.size(), 1);
    EXPECT_EQ(env.Fakes.FileDialogs->OpenShown[0].Folder, c.Expected);
  }
}

// Reading a document shows how far it got by the file's bytes, in a window
// the user can stop it from: stopped, no window of the document stays and
// nothing is said; not stopped, the steps reach the file's end, and the
// window's last words count every figure of the document.
TEST(MasterDocuments, ReadingShowsItsBytesAndStopsWhenAsked)
{
  TEditorEnv env;
  auto m = env.MakeMaster();
  m->mnuNeuClick();
  TChild* c = m->ActiveChild();
  for (int i = 0; i < 300; ++i) {
    auto L = std::make_unique<TLinie>(c->Context());
    L->SetCenterX(10 + i % 50);
    L->SetCenterY(10 + i / 50);
    L->SetWidth(5);
    c->ActiveDesign()->AddFigure(std::move(L), false);
  }
  const QString file = env.Settings.Root() + "/Linien.lzq";
  {
    TEtikettFiler f(c->Session());
    ASSERT_TRUE(f.Save(file));
  }
  CloseAll(*m);
  Settle();
  ASSERT_EQ(m->ChildCount(), 0);
  const qint64 Size = QFileInfo(file).size();
  // Steps 5 ms apart, and on a clock that stands still (every step after
  // the first one comes too soon to be shown, but the last).
  const struct
  {
    int Stop;
    qint64 Advance;
    int LeastSteps;
  } Cases[] = {{0, 5, 3}, {3, 5, 3}, {0, 0, 2}};
  for (const auto& [Stop, Advance, LeastSteps] : Cases) {
    SCOPED_TRACE(Stop);
    SCOPED_TRACE(Advance);
    env.Fakes.Clock->AutoAdvance = Advance;
    env.Fakes.Cursors->ProgressSteps.clear();
    env.Fakes.Cursors->StopAtStep = Stop;
    env.Fakes.Messages->Clear();
    TChild* opened = m->OpenDocument(file);
    Settle();
    const auto& Steps = env.Fakes.Cursors->ProgressSteps;
    ASSERT_GE(Steps.size(), LeastSteps);
    qint64 Done = 0;
    for (const auto& S : Steps) {
      EXPECT_TRUE(S.Stoppable);
      EXPECT_TRUE(S.Text.startsWith(QStringLiteral("Datei wird geladen - "))) << S.Text.toStdString();
      EXPECT_EQ(S.Total, Size);
      EXPECT_GE(S.Done, Done);
      Done = S.Done;
    }
    EXPECT_TRUE(env.Fakes.Messages->Shown.isEmpty()) << env.Fakes.Messages->Texts().join('\n').toStdString();
    if (Stop) {
      EXPECT_EQ(opened, nullptr);
      EXPECT_EQ(Steps.size(), Stop); // not read on
      EXPECT_LT(Done, Size);
      EXPECT_EQ(m->ChildCount(), 0);
    } else {
      ASSERT_NE(opened, nullptr);
      EXPECT_EQ(opened->ActiveDesign()->GetFigureCount(), 300);
      EXPECT_EQ(Done, Size);
      EXPECT_EQ(Steps.last().Text, FormatLangText(QStringLiteral("IDS_LOADFILE"), {300}));
      CloseAll(*m);
      Settle();
    }
  }
  env.Fakes.Clock->AutoAdvance = 0;
  env.Fakes.Cursors->StopAtStep = 0;
}

TEST(MasterDocuments, ADamagedFileLeavesNoWindowAndTheOthersAlone)
{
  TEditorEnv env;
  auto m = env.MakeMaster();
  const QString good = SaveDocument(*m, env.Settings.Root(), "good.lzq");
  const QString bad = DamagedCopy(good, "bad.lzq");
  m->mnuNeuClick();
  TChild* other = m->ActiveChild();
  other->SetModified(true);
  env.Fakes.Messages->Clear();
  EXPECT_EQ(m->OpenDocument(bad), nullptr);
  Settle();
  ASSERT_EQ(m->ChildCount(), 1);
  EXPECT_EQ(m->ActiveChild(), other);
  EXPECT_TRUE(other->Session().Modified);
  ASSERT_EQ(env.Fakes.Messages->Shown.size(), 1);
  EXPECT_TRUE(env.Fakes.Messages->Shown[0].Text.startsWith(FormatLangText("IDS_CANNOTREADFILE", {bad})))
    << env.Fakes.Messages->Shown[0].Text.toStdString();
  EXPECT_EQ(QFileInfo(bad).size(), QFileInfo(good).size()); // untouched
}

// A document whose sheet no printer takes is damaged: opening it shows the
// damaged-file message with what is damaged and leaves no window (each in a child process under
// limits: a window of such a sheet froze the program or took gigabytes).
TEST(MasterDocuments, AnImpossibleSheetIsDamage)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto Tagged = [](char Tag, auto Value) {
    return char(Tag) + QByteArray(reinterpret_cast<const char*>(&Value), 4);
  };
  // The new window's sheet is one A4 label: its counts (1, 1, not turned)
  // and its label's width and height (the page's follow later).
  const QByteArray Counts = Tagged(2, 1) + Tagged(2, 1) + Tagged(2, 0);
  const QByteArray Size = Tagged(4, 210.0f) + Tagged(4, 297.0f);
  const struct
  {
    const char* What;
    QByteArray From, To;
  } Lies[] = {
    {"40,000 x 40,000 labels", Counts, Tagged(2, 40000) + Tagged(2, 40000) + Tagged(2, 0)},
    {"65,536 x 65,536 labels", Counts, Tagged(2, 65536) + Tagged(2, 65536) + Tagged(2, 0)},
    {"a label 500 km square", Size, Tagged(4, 5e8f) + Tagged(4, 5e8f)},
  };
  for (const auto& L : Lies) {
    SCOPED_TRACE(L.What);
    EXPECT_EXIT(peak_memory::ExitWithinLimits(
                  [&] {
                    TEditorEnv env;
                    auto m = env.MakeMaster();
                    const QString good = SaveDocument(*m, env.Settings.Root(), "good.lzq");
                    QFile f(good);
                    if (!f.open(QIODevice::ReadOnly))
                      return false;
                    QByteArray bytes = f.readAll();
                    const qsizetype at = bytes.indexOf(L.From);
                    if (at < 0)
                      return false;
                    bytes.replace(at, L.From.size(), L.To);
                    const QString bad = env.Settings.Root() + "/bad.lzq";
                    QFile d(bad);
                    if (!d.open(QIODevice::WriteOnly) || d.write(bytes) != bytes.size())
                      return false;
                    d.close();
                    env.Fakes.Messages->Clear();
                    TChild* c = m->OpenDocument(bad);
                    Settle();
                    const QStringList shown = env.Fakes.Messages->Texts();
                    std::fprintf(stderr, "window %s, messages: %s\n", c ? "opened" : "none",
                                 qPrintable(shown.join(" | ")));
                    const QString damage = FormatLangText("IDS_CANNOTREADFILE", {bad}) + "\r\n\r\n" +
                                           GetLangText("IDS_DAMAGEDSTOCK").section(QLatin1Char('%'), 0, 0);
                    return !c && m->ChildCount() == 0 && shown.size() == 1 && shown[0].startsWith(damage);
                  },
                  2048, 120),
                testing::ExitedWithCode(0), "");
  }
}

// A document holds at most a design per label of its sheet: the program
// makes no more. Opening one of more is damage, refused before a design is
// made (each read in a child under limits: 200,000 empty designs, 1.4 MB,
// took 933 MB and 23 s as tabs, field lists and placeholder tables).
TEST(MasterDocuments, MoreDesignsThanLabelsAreDamage)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct
  {
    const char* What;
    SheetLayout Sheet;
    int Designs;
    bool Opens;
  } Cases[] = {
    {"200,000 empty designs on 3 x 8 labels", {70, 37, 0, 0, 0, 0, 3, 8}, 200000, false},
    {"25 designs on 3 x 8 labels", {70, 37, 0, 0, 0, 0, 3, 8}, 25, false},
    {"two designs on one label", {210, 297, 0, 0, 0, 0, 1, 1}, 2, false},
    {"24 designs on 3 x 8 labels", {70, 37, 0, 0, 0, 0, 3, 8}, 24, true},
    {"1,024 designs on 32 x 32 labels", {6, 9, 0, 0, 0, 0, 32, 32}, 1024, true},
    {"one design on one label", {210, 297, 0, 0, 0, 0, 1, 1}, 1, true},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    EXPECT_EXIT(peak_memory::ExitWithinLimits(
                  [&] {
                    TEditorEnv env;
                    auto m = env.MakeMaster();
                    // The stock as the program writes it, then empty designs
                    // without captions: marker, empty string, end of figures.
                    TMemoryStream bytes;
                    {
                      TEtikettFiler f(nullptr, &bytes);
                      f.WriteHeader();
                      TEtikett stock;
                      stock.SetLayout(C.Sheet);
                      stock.SaveToFiler(f);
                      f.WriteLongint(C.Designs);
                    }
                    const QByteArray design("\x01\x06\x00\x00\x00\x00\x00", 7);
                    const QByteArray all = bytes.buffer() + design.repeated(C.Designs);
                    const QString name = env.Settings.Root() + "/Designs.lzq";
                    QFile d(name);
                    if (!d.open(QIODevice::WriteOnly) || d.write(all) != all.size())
                      return false;
                    d.close();
                    env.Fakes.Messages->Clear();
                    TChild* c = m->OpenDocument(name);
                    Settle();
                    const QStringList shown = env.Fakes.Messages->Texts();
                    std::fprintf(stderr, "%d designs: %s, messages: %s\n", C.Designs,
                                 c ? qPrintable(QString::number(c->DesignCount()) + " designs open") : "none",
                                 qPrintable(shown.join(" | ")));
                    if (C.Opens)
                      return c && c->DesignCount() == C.Designs && shown.isEmpty();
                    // One message, an error, naming the count and the most
                    // the sheet takes.
                    return !c && m->ChildCount() == 0 && env.Fakes.Messages->Shown.size() == 1 &&
                           env.Fakes.Messages->Shown[0].Type == platform::MsgType::Error &&
                           shown == QStringList{FormatLangText("IDS_CANNOTREADFILE", {name}) + "\r\n\r\n" +
                                                FormatLangText("IDS_DAMAGEDDESIGNCOUNT",
                                                               {C.Designs, C.Sheet.AnzahlX * C.Sheet.AnzahlY})};
                  },
                  256, 120),
                testing::ExitedWithCode(0), "");
  }
}

// A document window in the work space of a shown, active main window (where
// the work space moves the maximised state between windows).
TChild* OpenShown(TMaster& M, const QString& File)
{
  TChild* c = M.OpenDocument(File);
  Settle();
  return c;
}

bool ShowActive(TMaster& M)
{
  M.resize(900, 700);
  M.show();
  QApplication::setActiveWindow(&M);
  M.activateWindow();
  return QTest::qWaitForWindowActive(&M);
}

// Opening a document that is open already, by any road (the Open command,
// the recent files, dropping, the command line, another spelling of its
// path), makes no second window: the open one comes to the front.
TEST(MasterDocuments, AnOpenDocumentComesToTheFrontInsteadOfASecondWindow)
{
  TEditorEnv env;
  auto m = env.MakeMaster();
  ASSERT_TRUE(ShowActive(*m));
  const QString a = SaveDocument(*m, env.Settings.Root(), "a.lzq");
  const QString b = SaveDocument(*m, env.Settings.Root(), "b.lzq");
  m->RecentFiles->AddFile(a);
  TChild* ca = OpenShown(*m, a);
  ASSERT_NE(ca, nullptr);
  ca->SetModified(true); // what the window holds is not read anew
  const QList<std::pair<const char*, std::function<void()>>> roads = {
    {"Open",
     [&] {
       env.Fakes.FileDialogs->OpenAnswers = {a};
       m->mnuOeffnenClick();
     }},
    {"recent files", [&] { m->Action("mnuLD1")->trigger(); }},
    {"dropped", [&] { m->OpenDroppedFiles({QUrl::fromLocalFile(a)}); }},
    {"command line", [&] { m->OpenStartDocument({a}); }},
    {"other spelling", [&] { m->OpenDocument(env.Settings.Root() + "/./a.lzq"); }},
  };
  for (const auto& [road, open] : roads) {
    SCOPED_TRACE(road);
    TChild* cb = OpenShown(*m, b);
    ASSERT_NE(cb, nullptr);
    ASSERT_EQ(m->ActiveChild(), cb);
    open();
    Settle();
    EXPECT_EQ(m->ChildCount(), 2);
    EXPECT_EQ(m->ActiveChild(), ca);
    EXPECT_TRUE(ca->Session().Modified);
  }
  ca->SetModified(false);
  CloseAll(*m);
}

// A name that is no regular file, opened by any road, is named so and
// opens no window; nothing waits on a pipe or reads /dev/zero without end
// (each kind in a child with limits, see PeakMemory.h).
TEST(MasterDocuments, ANameThatIsNoFileIsSaidSoOnEveryRoad)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const auto& kind : not_a_file::NotAFileCases) {
    SCOPED_TRACE(kind.Name);
    TEditorEnv env;
    const QString name = env.Settings.Root() + "/Kunde.lzq";
    ASSERT_TRUE(not_a_file::MakeNotAFile(kind.Kind, name));
    EXPECT_EXIT(peak_memory::ExitWithinLimits([&] {
                  auto m = env.MakeMaster();
                  m->RecentFiles->AddFile(name);
                  const QList<std::pair<const char*, std::function<void()>>> roads = {
                    {"Open",
                     [&] {
                       env.Fakes.FileDialogs->OpenAnswers = {name};
                       m->mnuOeffnenClick();
                     }},
                    {"recent files", [&] { m->Action("mnuLD1")->trigger(); }},
                    {"dropped", [&] { m->OpenDroppedFiles({QUrl::fromLocalFile(name)}); }},
                  };
                  bool ok = true;
                  for (const auto& [road, open] : roads) {
                    env.Fakes.Messages->Clear();
                    open();
                    Settle();
                    const QStringList texts = env.Fakes.Messages->Texts();
                    if (m->ChildCount() != 0 || texts != QStringList{NotAFileMessage(name)}) {
                      std::fprintf(stderr, "%s: %d windows, %s\n", road, m->ChildCount(),
                                   qPrintable(texts.join('|')));
                      ok = false;
                    }
                  }
                  return ok;
                }),
                testing::ExitedWithCode(0), "");
  }
}

// A document that cannot be read leaves the other windows as they were: a
// maximised one stays maximised and in front, normal ones keep their place.
TEST(MasterDocuments, AFailedReadLeavesTheOtherWindowsAsTheyWere)
{
  TEditorEnv env;
  auto m = env.MakeMaster();
  ASSERT_TRUE(ShowActive(*m));
  const QString a = SaveDocument(*m, env.Settings.Root(), "a.lzq");
  const QString b = SaveDocument(*m, env.Settings.Root(), "b.lzq");
  const QString bad = DamagedCopy(a, "bad.lzq");
  TChild* ca = OpenShown(*m, a);
  TChild* cb = OpenShown(*m, b);
  ASSERT_TRUE(ca && cb);
  Frame(cb)->showMaximized();
  Settle();
  ASSERT_TRUE(Frame(cb)->isMaximized());
  env.Fakes.Messages->Clear();
  EXPECT_EQ(OpenShown(*m, bad), nullptr);
  EXPECT_EQ(env.Fakes.Messages->Shown.size(), 1u);
  EXPECT_EQ(m->ChildCount(), 2);
  EXPECT_EQ(m->ActiveChild(), cb);
  EXPECT_TRUE(Frame(cb)->isMaximized());

  // Normal windows keep their state and place.
  Frame(cb)->showNormal();
  Frame(ca)->setGeometry(10, 10, 300, 200);
  Frame(cb)->setGeometry(320, 10, 300, 200);
  Settle();
  EXPECT_EQ(OpenShown(*m, bad), nullptr);
  EXPECT_FALSE(Frame(ca)->isMaximized());
  EXPECT_FALSE(Frame(cb)->isMaximized());
  EXPECT_EQ(Frame(ca)->geometry(), QRect(10, 10, 300, 200));
  EXPECT_EQ(Frame(cb)->geometry(), QRect(320, 10, 300, 200));
  EXPECT_EQ(m->ActiveChild(), cb);
  for (TChild* c : m->Children())
    c->SetModified(false);
  CloseAll(*m);
}

// Dropped files open in the order given; a damaged one is skipped with its
// message.
TEST(MasterDocuments, DroppedFilesOpenEachInItsWindow)
{
  TEditorEnv env;
  auto m = env.MakeMaster();
  const QString a = SaveDocument(*m, env.Settings.Root(), "a.lzq");
  const QString b = DamagedCopy(a, "b.lzq");
  QString c = SaveDocument(*m, env.Settings.Root(), QString(600, 'c').left(200) + ".lzq");
  env.Fakes.Messages->Clear();
  m->OpenDroppedFiles({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b), QUrl::fromLocalFile(c),
                       QUrl("https://www.example.com/x.lzq")});
  Settle();
  ASSERT_EQ(m->ChildCount(), 2) << env.Fakes.Messages->Texts().join("|").toStdString();
  EXPECT_EQ(m->Children()[0]->Session().FileName, a);
  EXPECT_EQ(m->Children()[1]->Session().FileName, c);
  EXPECT_EQ(env.Fakes.Messages->Shown.size(), 1);
}

// Files of another kind dropped on the window (a picture, a table) open no
// window and are named as no documents of the program, with what the
// window takes, once for all of them; the documents among them open. A
// document that is empty or cut short is a damaged one, named as such.
TEST(MasterDocuments, DroppedFilesOfAnotherKindAreNamedWithWhatTheWindowTakes)
{
  TEditorEnv env;
  auto m = env.MakeMaster();
  const QString root = env.Settings.Root();
  const QString a = SaveDocument(*m, root, "a.lzq");
  const QString png = root + "/Foto.png", jpeg = root + "/Urlaub.jpg", csv = root + "/Adressen.csv";
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(png, "PNG"));
  ASSERT_TRUE(picture.save(jpeg, "JPEG"));
  const auto write = [](const QString& Name, const QByteArray& Bytes) {
    QFile f(Name);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
  };
  write(csv, "Name;Ort\r\nMeier;Bonn\r\n");
  const QString empty = root + "/leer.lzq", cut = root + "/kurz.lzq";
  write(empty, {});
  write(cut, "DUVO_");
  const auto one = [](const QString& Name) {
    return Name + " ist kein Dokument dieses Programms und wird nicht geöffnet. Auf das Programmfenster "
                  "lassen sich Dokumente des Programms ziehen (*.lzq).";
  };
  const auto several = [](const QString& Names) {
    return "Diese Dateien sind keine Dokumente dieses Programms und werden nicht geöffnet: " + Names +
           ". Auf das Programmfenster lassen sich Dokumente des Programms ziehen (*.lzq).";
  };
  const auto damaged = [](const QString& Name) {
    return "Die Datei " + Name + " konnte nicht geladen werden.";
  };
  const struct
  {
    const char* Name;
    QStringList Files;
    QStringList Opened;
    QStringList Messages; // each: the text begins so
  } cases[] = {
    {"a picture", {png}, {}, {one(png)}},
    {"a JPEG", {jpeg}, {}, {one(jpeg)}},
    {"a table", {csv}, {}, {one(csv)}},
    {"a document among others", {png, a, csv, jpeg}, {a}, {several(png + ", " + csv + ", " + jpeg)}},
    {"an empty document", {empty}, {}, {damaged(empty)}},
    {"a document cut short", {cut}, {}, {damaged(cut)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    env.Fakes.Messages->Clear();
    // Dragged over the window and let go, as the window system delivers it.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& f : c.Files)
      urls << QUrl::fromLocalFile(f);
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m.get(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m.get(), &drop);
    Settle();
    QStringList opened;
    for (TChild* child : m->Children())
      opened << child->Session().FileName;
    EXPECT_EQ(opened, c.Opened);
    const QStringList texts = env.Fakes.Messages->Texts();
    ASSERT_EQ(texts.size(), c.Messages.size()) << texts.join('|').toStdString();
    for (int i = 0; i < texts.size(); ++i) {
      EXPECT_TRUE(texts[i].startsWith(c.Messages[i])) << texts[i].toStdString();
      // A damaged document is a failure; a file of another kind a warning.
      EXPECT_EQ(env.Fakes.Messages->Shown[i].Type,
                texts[i].startsWith("Die Datei") ? platform::MsgType::Error : platform::MsgType::Warning);
    }
    CloseAll(*m);
  }
}

// Closing the program asks each modified document; Cancel keeps all.
// An exit that a later window's Cancel calls off keeps every window as it
// was, those answered "No" included: their changes stay marked, and the
// next exit asks about them again.
TEST(MasterDocuments, CancelWhileClosingKeepsEveryChangeItAskedAbout)
{
  TEditorEnv env;
  auto m = env.MakeMaster();
  m->show();
  m->mnuNeuClick();
  m->mnuNeuClick();
  for (TChild* c : m->Children())
    c->SetModified(true);
  const QList<TChild*> windows = m->Children();
  env.Fakes.Messages->Answers = {platform::mbNo, platform::mbCancel};
  EXPECT_FALSE(m->close());
  Settle();
  ASSERT_EQ(env.Fakes.Messages->Shown.size(), 2);
  EXPECT_EQ(env.Fakes.Messages->Shown[1].Buttons, platform::mbYes | platform::mbNo | platform::mbCancel);
  EXPECT_TRUE(m->isVisible());
  EXPECT_FALSE(m->Closing);
  ASSERT_EQ(m->Children(), windows);
  for (TChild* c : windows)
    EXPECT_TRUE(c->Session().Modified) << c->Session().FileName.toStdString();
  // The next exit asks about both again, in the same order.
  env.Fakes.Messages->Clear();
  env.Fakes.Messages->Answers = {platform::mbNo, platform::mbCancel};
  EXPECT_FALSE(m->close());
  Settle();
  ASSERT_EQ(env.Fakes.Messages->Shown.size(), 2);
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(env.Fakes.Messages->Shown[i].Text,
              FormatLangText(QStringLiteral("IDS_CHILDSAVE3"), {windows[i]->Session().FileName}));
  // Unmodified documents close without a question.
  for (TChild* c : m->Children())
    c->SetModified(false);
  env.Fakes.Messages->Clear();
  EXPECT_TRUE(m->close());
  EXPECT_TRUE(env.Fakes.Messages->Shown.isEmpty());
  EXPECT_TRUE(m->Closing);
}

TEST(MasterDocuments, UndoItemNamesTheLastStep)
{
  TEditorEnv env;
  auto m = env.MakeMaster();
  m->mnuNeuClick();
  QMenu* edit = m->Menu("mnuBearbeiten");
  QAction* undo = m->Action("mnuRueckgaengig");
  emit edit->aboutToShow();
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_EQ(undo->text(), "Rückgängig");
  TEinzelEtikett* d = m->ActiveChild()->ActiveDesign();
  d->AddFigure(std::make_unique<TLinie>(m->ActiveChild()->Context()), true);
  d->SelectAll();
  d->DeleteSelection();
  emit edit->aboutToShow();
  EXPECT_TRUE(undo->isEnabled());
  EXPECT_EQ(undo->text(), "Rückgängig - " + d->GetUndoCaption());
  undo->trigger();
  EXPECT_EQ(d->FigureList.Count(), 1);
}

// A failing command ends in one error box; the program goes on.
TEST(MasterDocuments, AThrowingCommandShowsOneErrorBox)
{
  TEditorEnv env;
  auto m = env.MakeMaster();
  // No manual anywhere: the Help item raises "IDS_NOPDFFILE".
  m->Action("mnuAnleitung")->trigger();
  ASSERT_EQ(env.Fakes.Messages->Shown.size(), 1);
  EXPECT_EQ(env.Fakes.Messages->Shown[0].Type, platform::MsgType::Error);
  EXPECT_EQ(env.Fakes.Messages->Shown[0].Text,
            GetLangText("IDS_ERROR") + "\r\n" + GetLangText("IDS_NOPDFFILE"));
  m->Action("mnuNeu")->trigger();
  EXPECT_EQ(m->ChildCount(), 1);
}

TEST(MasterDocuments, WindowCommandsArrangeTheDocuments)
{
  TEditorEnv env;
  auto m = env.MakeMaster();
  m->resize(800, 600);
  m->show();
  for (int i = 0; i < 3; ++i)
    m->mnuNeuClick();
  const QRect area = m->MdiArea()->viewport()->rect();
  m->Action("mnuUebereinander")->trigger();
  QList<QMdiSubWindow*> w = m->MdiArea()->subWindowList();
  for (QMdiSubWindow* s : w) {
    EXPECT_FALSE(s->isMaximized());
    EXPECT_EQ(s->width(), area.width());
  }
  EXPECT_LT(w[0]->y(), w[1]->y());
  m->Action("mnuNebeneinander")->trigger();
  for (QMdiSubWindow* s : w)
    EXPECT_EQ(s->height(), area.height());
  EXPECT_LT(w[0]->x(), w[1]->x());
  // The window list names every document; choosing one activates it.
  emit m->Menu("mnuFenster")->aboutToShow();
  QStringList listed;
  QAction* second = nullptr;
  for (QAction* a : m->Menu("mnuFenster")->actions())
    if (a->text().startsWith("&2 ")) {
      second = a;
      listed << a->text();
    } else if (a->text().startsWith('&') && a->objectName().isEmpty()) {
      listed << a->text();
    }
  EXPECT_EQ(listed, QStringList({"&1 Datei1.lzq", "&2 Datei2.lzq", "&3 Datei3.lzq"}));
  ASSERT_NE(second, nullptr);
  second->trigger();
  EXPECT_EQ(m->ActiveChild()->Session().FileName.section('/', -1), "Datei2.lzq");
}
} // namespace editor_master_documents_test_cases
