// The main window's creation and end: placement on the screen, the
// settings it keeps between runs, the version value, the printer check and
// the first document of a run.
#include "EditorEnv.h"
#include "common/NotAFile.h"
#include "common/RawNames.h"

#include "core/FileUtils.h"
#include "document/EtikettFiler.h"
#include "editor/ui/Child.h"
#include "editor/ui/ProgramStart.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace editor_master_start_test_cases {

using not_a_file::MakeNotAFile;
using not_a_file::TNotAFile;

namespace {

void Settle()
{
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::sendPostedEvents();
}

} // namespace

TEST(MasterStart, ASmallScreenShrinksAndCentresTheWindow)
{
  const struct
  {
    QSize Screen;
    QRect Expected;
  } cases[] = {
    {{640, 480}, {15, 15, 610, 450}},
    {{1024, 768}, {138, 86, 747, 596}},
    {{700, 1024}, {15, 214, 670, 596}},
  };
  for (const auto& c : cases) {
    TEditorEnv env;
    env.Fakes.Screen->Size = c.Screen;
    auto m = env.MakeMaster();
    EXPECT_EQ(QRect(m->pos(), m->size()), c.Expected) << c.Screen.width();
  }
}

// A stored placement replaces the fitted one, kept on the screen; a window
// closed maximised opens maximised.
TEST(MasterStart, StoredPlacementIsRestoredWithinTheScreen)
{
  TEditorEnv env;
  env.Fakes.Screen->Size = QSize(1024, 768);
  SetProductRootKey(TestEdition(TEdition::Label).ProductRootKey);
  TVXRegIniFile& reg = GetRegIniFile();
  reg.WriteInteger("MDIFrame", "WindowState", 0);
  reg.WriteInteger("MDIFrame", "Left", 900);
  reg.WriteInteger("MDIFrame", "Top", 10);
  reg.WriteInteger("MDIFrame", "Width", 300);
  reg.WriteInteger("MDIFrame", "Height", 200);
  {
    auto m = env.MakeMaster();
    EXPECT_EQ(QRect(m->pos(), m->size()), QRect(724, 10, 300, 200));
    m->setWindowState(Qt::WindowMaximized);
  }
  EXPECT_EQ(reg.ReadInteger("MDIFrame", "WindowState", -1), 2);
  EXPECT_EQ(reg.ReadInteger("MDIFrame", "Left", -1), 900); // not written while maximised
  auto m = env.MakeMaster();
  EXPECT_TRUE(m->windowState() & Qt::WindowMaximized);
}

// Grid width, grid, printer strips and background drawing survive two runs;
// a width written under a German locale reads under an English one.
TEST(MasterStart, ViewSettingsSurviveTheEndOfARun)
{
  TEditorEnv env;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  {
    auto m = env.MakeMaster();
    EXPECT_EQ(m->GitterWeite, 1.0);
    EXPECT_TRUE(m->Action("cmdGitter")->isChecked());
    EXPECT_TRUE(m->Action("mnuAnsichtGitter")->isChecked());
    EXPECT_TRUE(m->Action("cmdDruckerrand")->isChecked());
    EXPECT_TRUE(m->Action("mnuOffscreenBMP")->isChecked());
    m->GitterWeite = 0.5;
    m->NewChild(); // the view buttons work on documents
    QCoreApplication::sendPostedEvents();
    m->Action("cmdGitter")->trigger();
    m->Action("cmdDruckerrand")->trigger();
    m->Action("mnuOffscreenBMP")->trigger();
    EXPECT_FALSE(m->Action("mnuAnsichtGitter")->isChecked()); // the item follows its button
  }
  EXPECT_EQ(GetRegIniFile().ReadString("Raster", "Gitterweite2", ""), "0,5");
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  for (int run = 0; run < 2; ++run) {
    auto m = env.MakeMaster();
    EXPECT_EQ(m->GitterWeite, 0.5);
    EXPECT_FALSE(m->Action("cmdGitter")->isChecked());
    EXPECT_FALSE(m->Action("mnuAnsichtGitter")->isChecked());
    EXPECT_FALSE(m->Action("cmdDruckerrand")->isChecked());
    EXPECT_FALSE(m->Action("mnuAnsichtDruckrand")->isChecked());
    EXPECT_FALSE(m->Action("mnuOffscreenBMP")->isChecked());
  }
  EXPECT_EQ(GetRegIniFile().ReadString("Raster", "Gitterweite2", ""), "0.5");
  // Nonsense reads as the default.
  GetRegIniFile().WriteString("Raster", "Gitterweite2", "abc");
  EXPECT_EQ(env.MakeMaster()->GitterWeite, 1.0);
}

TEST(MasterStart, EveryStartWritesTheRunningVersion)
{
  TEditorEnv env;
  SetProductRootKey(TestEdition(TEdition::Label).ProductRootKey);
  GetRegIniFile().WriteString(QString(), "Version", "Version 1.07");
  env.MakeMaster();
  EXPECT_EQ(GetRegIniFile().ReadString(QString(), "Version", ""), "Version 2.04");
  EXPECT_EQ(VersionLabel(GetFileInfo().FileVersion), "2.04.0004 Build 0115");
  // Only the low 8 bits of each part count.
  TProjVersion v;
  v.SetParts(0x0102, 0x0A0B, 3, 0x1FF);
  EXPECT_EQ(v.vv, 2);
  EXPECT_EQ(v.rr, 0x0B);
  EXPECT_EQ(v.pp, 0xFF);
}

TEST(MasterStart, EditionSwitchesAreApplied)
{
  TEditorEnv env;
  for (TEdition e : {TEdition::Label, TEdition::BusinessCard, TEdition::CDLabel}) {
    auto m = env.MakeMaster(e);
    const TEditionSettings s = TestEdition(e);
    EXPECT_EQ(m->windowTitle(), s.Caption + " SE");
    EXPECT_EQ(platform::ApplicationTitle(), s.Caption + " SE");
    EXPECT_EQ(DocumentExtension, s.DocumentExtension);
    EXPECT_EQ(Localizer().EnabledLanguages(), 0xFEF7);
  }
}

// Without a printer: one box, and the program ends instead of running.
TEST(MasterStart, WithoutPrinterTheProgramShowsWhyAndEnds)
{
  TEditorEnv env;
  FakePrinterList none({});
  SetProductRootKey(TestEdition(TEdition::Label).ProductRootKey);
  // Creation takes longer than the splash's time.
  env.Fakes.Clock->AutoAdvance = 2500;
  TMasterSetup setup;
  setup.Edition = TestEdition(TEdition::Label);
  int loops = 0;
  EXPECT_EQ(RunEditor(setup, {}, [&] { return ++loops; }), 0);
  EXPECT_EQ(loops, 0);
  ASSERT_EQ(env.Fakes.Messages->Shown.size(), 1);
  EXPECT_EQ(env.Fakes.Messages->Shown[0].Text, GetLangText("IDS_NOPRINTER"));
  EXPECT_EQ(env.Fakes.Messages->Shown[0].Type, platform::MsgType::Error);
  EXPECT_TRUE(ApplicationTerminated());
  EXPECT_EQ(none.Device->ListCalls, 1);
}

TEST(MasterStart, ThePdfPrinterIsEnoughToRun)
{
  TEditorEnv env;
  FakePrinterList pdf({platform::PdfPrinterName()});
  auto m = env.MakeMaster();
  EXPECT_FALSE(m->TerminateRequested);
  EXPECT_TRUE(env.Fakes.Messages->Shown.isEmpty());
}

// The desktop's printers are not asked for while the window is made: their
// borders are measured and cached when the splash goes, before the start
// document.
TEST(MasterStart, ThePrintersAreAskedForWhenTheSplashGoes)
{
  TEditorEnv env;
  int made = 0;
  platform::SetApplicationPrinterMaker([&] {
    ++made;
    return std::make_unique<FakePrinterDevice>();
  });
  const QString cache = GetUserDataFile("PrinterBorders.ini");
  {
    auto m = env.MakeMaster();
    EXPECT_FALSE(m->TerminateRequested);
    EXPECT_TRUE(env.Fakes.Messages->Shown.isEmpty());
    EXPECT_EQ(made, 0);
  }
  EXPECT_FALSE(QFileInfo::exists(cache));
  env.Fakes.Clock->AutoAdvance = 2500;
  TMasterSetup setup;
  setup.Edition = TestEdition(TEdition::Label);
  int madeWhenRunning = -1;
  bool cachedWhenRunning = false;
  RunEditor(setup, {}, [&] {
    madeWhenRunning = made;
    cachedWhenRunning = QFileInfo::exists(cache);
    return 0;
  });
  Settle();
  EXPECT_EQ(madeWhenRunning, 1);
  EXPECT_TRUE(cachedWhenRunning);
  platform::SetApplicationPrinter(nullptr);
}

// One existing file on the command line opens it; anything else is New. A
// single name that is no file is said to be missing first, or to be no
// file when it is a folder, a pipe or a device, or to be a name that cannot
// be read when its bytes are no UTF-8.
TEST(MasterStart, CommandLineOpensExistingFilesElseNew)
{
  TEditorEnv env;
  QString file;
  {
    auto m = env.MakeMaster();
    TChild* c = m->NewChild();
    file = env.Settings.Root() + "/given.lzq";
    TEtikettFiler(c->Session()).Save(file);
  }
  const QString missing = env.Settings.Root() + "/missing.lzq";
  // Names that are there but no document.
  const QString folder = env.Settings.Root() + "/Ordner.lzq";
  const QString pipe = env.Settings.Root() + "/Pipe.lzq";
  const QString zero = env.Settings.Root() + "/Null.lzq";
  ASSERT_TRUE(MakeNotAFile(TNotAFile::Folder, folder));
  ASSERT_TRUE(MakeNotAFile(TNotAFile::Pipe, pipe));
  ASSERT_TRUE(MakeNotAFile(TNotAFile::ZeroLink, zero));
  const QString notAFile =
    " ist keine Datei, sondern ein Ordner, ein Gerät oder eine Pipe, und wird nicht gelesen.";
  // Names in Latin-1 bytes, as an old disk holds them: the command line
  // gives them read as UTF-8, with replacement characters.
  raw_names::EmptiedAtEnd clean(env.Settings.Root());
  const QByteArray root = QFile::encodeName(env.Settings.Root());
  const QByteArray document = [&] {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  ASSERT_TRUE(raw_names::MakeRawFile(root + "/Gr\366\337e.lzq", document));
  ASSERT_TRUE(raw_names::MakeRawFolder(root + "/\304rger"));
  ASSERT_TRUE(raw_names::MakeRawFile(root + "/\304rger/plain.lzq", document));
  const QString latin1 = QFile::decodeName(root + "/Gr\366\337e.lzq");
  const QString throughFolder = QFile::decodeName(root + "/\304rger/plain.lzq");
  const auto unreadable = [&](const QByteArray& Name) {
    return QStringLiteral(
             "Der Name %1 im Ordner %2 kann im Zeichensatz des Systems (UTF-8) nicht gelesen werden, "
             "darum kann die Datei nicht geöffnet werden. Benennen Sie sie um, um sie zu öffnen.")
      .arg(QFile::decodeName(Name), env.Settings.Root());
  };
  const struct
  {
    QStringList Args;
    bool Opens;
    QString Message;
  } cases[] = {
    {{file}, true, {}},
    {{file, file}, true, {}},
    {{"/RESWRITE"}, false, {}},
    {{missing}, false, "Die Datei " + missing + " wurde nicht gefunden."},
    {{latin1}, false, unreadable("Gr\366\337e.lzq")},
    {{throughFolder}, false, unreadable("\304rger")},
    {{folder}, false, folder + notAFile},
    {{pipe}, false, pipe + notAFile},
    {{zero}, false, zero + notAFile},
    {{}, false, {}},
  };
  for (const auto& c : cases) {
    env.Fakes.Messages->Shown.clear();
    auto m = env.MakeMaster();
    m->OpenStartDocument(c.Args);
    Settle();
    ASSERT_EQ(m->ChildCount(), 1) << c.Args.join(' ').toStdString();
    TChild* child = m->ActiveChild();
    EXPECT_EQ(child->Session().FileNamed, c.Opens);
    EXPECT_EQ(child->Session().FileName.endsWith("given.lzq"), c.Opens);
    if (c.Message.isEmpty()) {
      EXPECT_TRUE(env.Fakes.Messages->Shown.isEmpty()) << c.Args.join(' ').toStdString();
    } else {
      ASSERT_EQ(env.Fakes.Messages->Shown.size(), 1) << c.Args.join(' ').toStdString();
      EXPECT_EQ(env.Fakes.Messages->Shown[0].Text, c.Message);
      EXPECT_EQ(env.Fakes.Messages->Shown[0].Type, platform::MsgType::Warning);
    }
  }
}
// Several names on the command line: each document opens in its own
// window, in their order; each name that is no file is named, all in one
// message (a name with a blank typed without quotes comes in pieces, none of
// them a file); when none was a file, New runs.
TEST(MasterStart, EachFileOnTheCommandLineOpensAndTheOthersAreNamed)
{
  TEditorEnv env;
  const QString root = env.Settings.Root();
  const QString a = root + "/a.lzq", b = root + "/Mein Brief.lzq";
  {
    auto m = env.MakeMaster();
    for (const QString& name : {a, b}) {
      TChild* c = m->NewChild();
      TEtikettFiler(c->Session()).Save(name);
      c->SetModified(false);
    }
  }
  const QString folder = root + "/Ordner.lzq";
  ASSERT_TRUE(MakeNotAFile(TNotAFile::Folder, folder));
  const auto missing = [](const QString& Name) { return "Die Datei " + Name + " wurde nicht gefunden."; };
  const struct
  {
    QStringList Args;
    QStringList Opened; // none: New
    QString Message;
  } cases[] = {
    {{a, b}, {a, b}, {}},
    {{b, a}, {b, a}, {}},
    {{a, root + "/fehlt.lzq", b}, {a, b}, missing(root + "/fehlt.lzq")},
    {{root + "/Mein", "Brief.lzq"}, {}, missing(root + "/Mein") + "\r\n" + missing("Brief.lzq")},
    {{folder, a},
     {a},
     folder + " ist keine Datei, sondern ein Ordner, ein Gerät oder eine Pipe, und wird nicht gelesen."},
    {{"/RESWRITE", a}, {a}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Args.join(' ').toStdString());
    env.Fakes.Messages->Shown.clear();
    auto m = env.MakeMaster();
    m->OpenStartDocument(c.Args);
    Settle();
    QStringList opened;
    for (TChild* child : m->Children())
      if (child->Session().FileNamed)
        opened << child->Session().FileName;
    EXPECT_EQ(opened, c.Opened);
    EXPECT_EQ(m->ChildCount(), c.Opened.isEmpty() ? 1 : c.Opened.size());
    if (c.Message.isEmpty()) {
      EXPECT_TRUE(env.Fakes.Messages->Shown.isEmpty()) << env.Fakes.Messages->Texts().join('|').toStdString();
    } else {
      ASSERT_EQ(env.Fakes.Messages->Shown.size(), 1);
      EXPECT_EQ(env.Fakes.Messages->Shown[0].Text, c.Message);
      EXPECT_EQ(env.Fakes.Messages->Shown[0].Type, platform::MsgType::Warning);
    }
  }
}
} // namespace editor_master_start_test_cases
