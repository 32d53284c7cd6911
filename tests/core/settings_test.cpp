#include "SettingsEnv.h"
#include "common/FullDisk.h"

#include "core/DefaultTexts.h"
#include "core/Localizer.h"
#include "core/RegIniFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace core_settings_test_cases {

namespace {

// The stored tree, read straight from the file.
QJsonObject ReadTree(const QString& FileName)
{
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly))
    return {};
  return QJsonDocument::fromJson(f.readAll()).object();
}

QJsonObject Child(const QJsonObject& Key, const QString& Name)
{
  for (const QJsonValue& v : Key.value(QStringLiteral("keys")).toArray())
    if (v.toObject().value(QStringLiteral("name")).toString() == Name)
      return v.toObject();
  return {};
}

QJsonObject KeyAt(const QJsonObject& Root, const QStringList& Path)
{
  QJsonObject k = Root;
  for (const QString& p : Path)
    k = Child(k, p);
  return k;
}

// The raw text of a value in the key, or a null string.
QString RawValue(const QJsonObject& Key, const QString& Name)
{
  for (const QJsonValue& v : Key.value(QStringLiteral("values")).toArray())
    if (v.toArray().at(0).toString() == Name)
      return v.toArray().at(1).toString();
  return {};
}

const QStringList RootPath = {"Software", "QUIRA", "QUIRALabel"};

class Settings : public ::testing::Test
{
protected:
  TSettingsEnv Env;
};

TEST_F(Settings, FloatsFollowTheUserLocale)
{
  struct Case
  {
    QLocale::Language Language;
    QString Stored;
  } cases[] = {{QLocale::German, "1,5"}, {QLocale::English, "1.5"}};
  for (const Case& c : cases) {
    QLocale::setDefault(QLocale(c.Language));
    TVXRegIniFile& s = GetRegIniFile();
    s.WriteFloat("Drucker", "OffsetX", 1.5);
    EXPECT_EQ(RawValue(KeyAt(ReadTree(Env.SettingsFile()), RootPath + QStringList{"Drucker"}), "OffsetX"),
              c.Stored);
    EXPECT_EQ(s.ReadString("Drucker", "OffsetX", ""), c.Stored);
    EXPECT_DOUBLE_EQ(s.ReadFloat("Drucker", "OffsetX", 9), 1.5);
  }
  // The user takes the settings to a system of the other decimal sign:
  // written under one, read under the other, the offset stays 1.5.
  for (const Case& w : cases)
    for (const Case& r : cases) {
      SCOPED_TRACE(w.Stored.toStdString() + " read under " + QLocale(r.Language).name().toStdString());
      QLocale::setDefault(QLocale(w.Language));
      GetRegIniFile().WriteFloat("Drucker", "OffsetX", 1.5);
      QLocale::setDefault(QLocale(r.Language));
      EXPECT_DOUBLE_EQ(GetRegIniFile().ReadFloat("Drucker", "OffsetX", 9), 1.5);
      double V = 0;
      EXPECT_TRUE(SettingsStrToFloat(w.Stored, V));
      EXPECT_DOUBLE_EQ(V, 1.5);
    }
  QLocale::setDefault(QLocale(QLocale::German));

  GetRegIniFile().WriteFloat("Drucker", "Big", 1234567.25);
  EXPECT_EQ(GetRegIniFile().ReadString("Drucker", "Big", ""), "1234567,25");
  GetRegIniFile().WriteFloat("Drucker", "Third", 1.0 / 3);
  EXPECT_EQ(GetRegIniFile().ReadString("Drucker", "Third", ""), "0,333333333333333");
}

TEST_F(Settings, ReadsFallBackToTheDefault)
{
  QLocale::setDefault(QLocale(QLocale::German));
  TVXRegIniFile& s = GetRegIniFile();
  struct Case
  {
    QString Stored;
    int Int;      // ReadInteger with default 77
    bool BoolT;   // ReadBool with default true
    bool BoolF;   // ReadBool with default false
    double Float; // ReadFloat with default 0.25
  } cases[] = {
    {"2", 2, true, true, 2},         {"0", 0, false, false, 0},
    {"-12", -12, true, true, -12},   {"abc", 77, true, false, 0.25},
    {"", 77, true, false, 0.25},     {"12x", 77, true, false, 0.25},
    {"2,75", 77, true, false, 2.75}, {"99999999999", 77, true, false, 99999999999.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Stored.toStdString());
    s.WriteString("Test", "V", c.Stored);
    EXPECT_EQ(s.ReadInteger("Test", "V", 77), c.Int);
    EXPECT_EQ(s.ReadBool("Test", "V", true), c.BoolT);
    EXPECT_EQ(s.ReadBool("Test", "V", false), c.BoolF);
    EXPECT_DOUBLE_EQ(s.ReadFloat("Test", "V", 0.25), c.Float);
  }
  // Missing key and missing value.
  EXPECT_EQ(s.ReadString("Nirgends", "V", "d"), "d");
  EXPECT_EQ(s.ReadString("Test", "W", "d"), "d");
  EXPECT_EQ(s.ReadInteger("Nirgends", "V", -3), -3);
  EXPECT_DOUBLE_EQ(s.ReadFloat("Nirgends", "V", 0.5), 0.5);

  s.WriteBool("Test", "B", true);
  EXPECT_EQ(s.ReadString("Test", "B", ""), "1");
  s.WriteBool("Test", "B", false);
  EXPECT_EQ(s.ReadString("Test", "B", ""), "0");
  s.WriteInteger("Test", "I", -2147483647 - 1);
  EXPECT_EQ(s.ReadString("Test", "I", ""), "-2147483648");
  EXPECT_EQ(s.ReadInteger("Test", "I", 0), -2147483647 - 1);
}

TEST_F(Settings, SectionsAreKeysBelowTheRootKey)
{
  TVXRegIniFile& s = GetRegIniFile();
  EXPECT_EQ(s.GetSectionPath(""), "Software\\QUIRA\\QUIRALabel");
  EXPECT_EQ(s.GetSectionPath("freedb\\Sites"), "Software\\QUIRA\\QUIRALabel\\freedb\\Sites");

  s.WriteInteger("", "Sprache", 1);
  s.WriteString("freedb\\Sites", "Site0", "http://example.invalid/");
  const QJsonObject tree = ReadTree(Env.SettingsFile());
  EXPECT_EQ(RawValue(KeyAt(tree, RootPath), "Sprache"), "1");
  EXPECT_EQ(RawValue(KeyAt(tree, RootPath + QStringList{"freedb", "Sites"}), "Site0"),
            "http://example.invalid/");
  EXPECT_TRUE(RawValue(KeyAt(tree, RootPath + QStringList{"freedb"}), "Site0").isNull());

  // Another edition's root key keeps its own settings.
  SetProductRootKey("Software\\QUIRA\\ZODazar");
  EXPECT_EQ(s.ReadInteger("", "Sprache", -99), -99);
  s.WriteInteger("", "Sprache", 4);
  SetProductRootKey(QString());
  EXPECT_EQ(s.ReadInteger("", "Sprache", -99), 1);
  EXPECT_EQ(RawValue(KeyAt(ReadTree(Env.SettingsFile()), {"Software", "QUIRA", "ZODazar"}), "Sprache"), "4");
}

TEST_F(Settings, NamesMatchInAnyCase)
{
  TVXRegIniFile& s = GetRegIniFile();
  s.WriteString("Drucker", "OffsetX", "1");
  s.WriteString("DRUCKER", "offsetx", "2");
  s.WriteString("freedb\\Sites", "A", "x");
  EXPECT_EQ(s.ReadString("drucker", "OFFSETX", ""), "2");
  EXPECT_EQ(s.ReadString("FREEDB\\sites", "a", ""), "x");
  QStringList names;
  s.ReadSection("dRuCkEr", names);
  EXPECT_EQ(names, QStringList{"OffsetX"}); // the first spelling stays
  EXPECT_EQ(KeyAt(ReadTree(Env.SettingsFile()), RootPath).value("keys").toArray().size(), 2);
}

TEST_F(Settings, DeleteAndErase)
{
  TVXRegIniFile& s = GetRegIniFile();
  s.WriteString("freedb", "Server", "a");
  s.WriteString("freedb", "Port", "80");
  s.WriteString("freedb\\Sites", "Site0", "b");
  s.WriteString("Other", "X", "c");
  QStringList names;
  s.ReadSection("freedb", names);
  EXPECT_EQ(names, (QStringList{"Server", "Port"}));
  s.DeleteKey("FREEDB", "server");
  s.DeleteKey("missing", "server"); // no key: nothing happens
  s.ReadSection("freedb", names);
  EXPECT_EQ(names, QStringList{"Port"});
  s.EraseSection("freedb");
  EXPECT_EQ(s.ReadString("freedb\\Sites", "Site0", "gone"), "gone");
  EXPECT_EQ(s.ReadString("freedb", "Port", "gone"), "gone");
  EXPECT_EQ(s.ReadString("Other", "X", ""), "c");
  s.ReadSection("freedb", names);
  EXPECT_TRUE(names.isEmpty());
}

TEST_F(Settings, TwoStoresSeeEachOthersWrites)
{
  // As two running programs would: each call picks up the other's changes,
  // and neither write loses the other's values.
  TVXRegIniFile a(Env.SettingsFile());
  TVXRegIniFile b(Env.SettingsFile());
  a.WriteString("S", "A", "1");
  EXPECT_EQ(b.ReadString("S", "A", ""), "1");
  b.WriteString("S", "B", "2");
  a.WriteString("S", "C", "3");
  EXPECT_EQ(b.ReadString("S", "C", ""), "3");
  TVXRegIniFile c(Env.SettingsFile());
  QStringList names;
  c.ReadSection("S", names);
  EXPECT_EQ(names, (QStringList{"A", "B", "C"}));
}

TEST_F(Settings, DamagedFileReadsAsEmptyAndIsKeptAside)
{
  QDir().mkpath(QFileInfo(Env.SettingsFile()).absolutePath());
  const QByteArray garbage("{\"name\":\"\",\"keys\":[{\"name\":\"Softw");
  {
    QFile f(Env.SettingsFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(garbage);
  }
  TVXRegIniFile& s = GetRegIniFile();
  EXPECT_EQ(s.ReadString("", "Sprache", "none"), "none");
  s.WriteString("", "Sprache", "2");
  EXPECT_EQ(TVXRegIniFile(Env.SettingsFile()).ReadString("", "Sprache", ""), "2");
  QFile aside(Env.SettingsFile() + ".damaged");
  ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
  EXPECT_EQ(aside.readAll(), garbage);
}

TEST_F(Settings, KilledWriterNeverLeavesABrokenFile)
{
  TVXRegIniFile& s = GetRegIniFile();
  s.WriteString("Keep", "A", "kept");
  for (int round = 0; round < 4; ++round) {
    int pipeFd[2];
    ASSERT_EQ(pipe(pipeFd), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Child: rewrite a large value over and over until killed.
      close(pipeFd[0]);
      TVXRegIniFile w(Env.SettingsFile());
      for (int i = 0;; ++i) {
        w.WriteString("Big", "V", QString(300000, QChar('a' + i % 26)));
        if (i == round)
          (void)!write(pipeFd[1], "x", 1);
      }
    }
    close(pipeFd[1]);
    char c;
    ASSERT_EQ(read(pipeFd[0], &c, 1), 1);
    close(pipeFd[0]);
    usleep(1000 * (round * 3));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);

    // The file is whole: one of the complete values, and the old setting.
    const QJsonObject tree = ReadTree(Env.SettingsFile());
    ASSERT_FALSE(tree.isEmpty()) << "round " << round;
    const QString big = RawValue(KeyAt(tree, RootPath + QStringList{"Big"}), "V");
    ASSERT_EQ(big.size(), 300000);
    EXPECT_EQ(big.count(big[0]), 300000);
    EXPECT_EQ(s.ReadString("Keep", "A", ""), "kept");
    // The dead writer's lock does not block the next write.
    s.WriteString("Keep", "Round", QString::number(round));
    EXPECT_EQ(TVXRegIniFile(Env.SettingsFile()).ReadInteger("Keep", "Round", -1), round);
  }
}

TEST_F(Settings, UserDataFolderFollowsTheRootKey)
{
  EXPECT_EQ(GetUserDataFolder(), Env.Data() + "/QUIRA/QUIRALabel/");
  EXPECT_TRUE(QFileInfo(Env.Data() + "/QUIRA/QUIRALabel").isDir());
  SetProductRootKey("Software\\QUIRA\\DodaraduZevu");
  EXPECT_EQ(GetUserDataFolder(), Env.Data() + "/QUIRA/DodaraduZevu/");
}

void WriteFile(const QString& Name, const QByteArray& Bytes)
{
  QFile f(Name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Bytes);
}

QByteArray ReadFile(const QString& Name)
{
  QFile f(Name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(Settings, UserDataFileMovesAnOlderCopy)
{
  const QString data = Env.Data() + "/QUIRA/QUIRALabel/";
  // Only beside the program: moved.
  WriteFile(Env.Bin() + "PrinterBorders.ini", "[P]\r\nWidth=1\r\n");
  EXPECT_EQ(GetUserDataFile("PrinterBorders.ini"), data + "PrinterBorders.ini");
  EXPECT_EQ(ReadFile(data + "PrinterBorders.ini"), "[P]\r\nWidth=1\r\n");
  EXPECT_FALSE(QFileInfo::exists(Env.Bin() + "PrinterBorders.ini"));

  // In both places: the data folder's is taken, the other left alone.
  WriteFile(Env.Bin() + "Gradient.ini", "old");
  WriteFile(data + "Gradient.ini", "new");
  EXPECT_EQ(GetUserDataFile("Gradient.ini"), data + "Gradient.ini");
  EXPECT_EQ(ReadFile(data + "Gradient.ini"), "new");
  EXPECT_EQ(ReadFile(Env.Bin() + "Gradient.ini"), "old");

  // Nowhere: the data folder's path all the same.
  EXPECT_EQ(GetUserDataFile("custcolo.dat"), data + "custcolo.dat");
  EXPECT_FALSE(QFileInfo::exists(data + "custcolo.dat"));
}

TEST_F(Settings, UnusableDataFolderFallsBackToTheProgramFolder)
{
  // A file where a folder should be: nothing can be created below it.
  WriteFile(Env.Root() + "/blocker", "x");
  qputenv("XDG_DATA_HOME", QFile::encodeName(Env.Root() + "/blocker/data"));
  WriteFile(Env.Bin() + "PrinterBorders.ini", "keep");
  EXPECT_EQ(GetUserDataFolder(), Env.Bin());
  EXPECT_EQ(GetUserDataFile("PrinterBorders.ini"), Env.Bin() + "PrinterBorders.ini");
  EXPECT_EQ(ReadFile(Env.Bin() + "PrinterBorders.ini"), "keep");
}

TEST_F(Settings, ReadOnlyProgramFolderKeepsItsCopy)
{
  if (geteuid() == 0)
    GTEST_SKIP() << "folder permissions do not bind root";
  WriteFile(Env.Bin() + "Gradient.ini", "old");
  QFile::setPermissions(Env.Bin(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  const QString target = GetUserDataFile("Gradient.ini");
  QFile::setPermissions(Env.Bin(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(ReadFile(target), "old");
  EXPECT_EQ(ReadFile(Env.Bin() + "Gradient.ini"), "old");
}

// Settings that cannot be saved never stop the work: a write raises
// nothing, the value holds for the rest of the run, the file on disk stays
// as it was, and the first failure is kept once for the user, in the user's
// language, with the true reason (a full disk is no locked file). Once the
// disk has room again, the next write saves everything.
TEST_F(Settings, UnsavableSettingsHoldForTheRunAndAreToldOnceWithTheReason)
{
  FullDisk disk;
  ASSERT_FALSE(disk.Path().isEmpty());
  WriteFile(Env.Root() + "/blocker", "x");
  struct Case
  {
    const char* What;
    QString File;
    QString GermanReason, EnglishReason;
  };
  const QString onDisk = disk.Path() + "/QUIRA";
  const Case cases[] = {
    {"a full disk", onDisk + "/settings.json",
     disk.IsReal() ? "Auf dem Datenträger mit dem Ordner " + onDisk + " ist kein Platz mehr frei."
                   : "Beim Schreiben in den Ordner " + onDisk + " ist ein Fehler aufgetreten.",
     disk.IsReal() ? "There is no space left on the drive holding the folder " + onDisk + "."
                   : "An error occurred while writing into the folder " + onDisk + "."},
    {"a file where the folder should be", Env.Root() + "/blocker/QUIRA/settings.json",
     Env.Root() + "/blocker ist kein Ordner.", Env.Root() + "/blocker is not a folder."},
  };
  auto shipped = std::make_unique<TLocalizer>(false);
  RegisterGlobalDefaultTexts(*shipped);
  shipped->SetLanguageFolder(QStringLiteral(":/lang/"));
  ResetLocalizer(std::move(shipped));
  for (const Case& c : cases)
    for (int language : {0, 1}) {
      SCOPED_TRACE(QStringLiteral("%1, language %2").arg(c.What).arg(language).toStdString());
      Localizer().SetLanguage(language);
      const bool onTheDisk = c.File.startsWith(disk.Path());
      const QString folder = QFileInfo(c.File).absolutePath();
      QFile::remove(c.File);
      TVXRegIniFile s(c.File);
      int notices = 0;
      s.SetSaveFailureNotice([&notices] { ++notices; });
      s.WriteString("Allgemein", "Vorher", "1");
      const QByteArray before = ReadFile(c.File);
      const QStringList filesBefore = QDir(folder).entryList(QDir::Files | QDir::Hidden);
      if (onTheDisk)
        disk.Fill();
      EXPECT_NO_THROW(s.WriteString("Allgemein", "SaveDir", "/neu"));
      EXPECT_NO_THROW(s.WriteInteger("Allgemein", "Zahl", 7));
      EXPECT_NO_THROW(s.DeleteKey("Allgemein", "Vorher"));
      EXPECT_NO_THROW(s.EraseSection("Raster"));
      disk.Free();
      EXPECT_EQ(s.ReadString("Allgemein", "SaveDir", ""), "/neu");
      EXPECT_EQ(s.ReadInteger("Allgemein", "Zahl", 0), 7);
      EXPECT_EQ(s.ReadString("Allgemein", "Vorher", "weg"), "weg");
      EXPECT_EQ(ReadFile(c.File), before) << "the file on disk is as it was";
      EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), filesBefore) << "nothing left behind";
      EXPECT_EQ(notices, 1);
      const QString file = QDir::toNativeSeparators(c.File);
      const QString told =
        language == 0 ? "Die Einstellungen konnten nicht in " + file +
                          " gespeichert werden. Sie können weiterarbeiten; was Sie an Einstellungen ändern, "
                          "gilt aber vielleicht nur bis zum Ende des Programms.\r\n\r\n" +
                          c.GermanReason
                      : "The settings could not be saved in " + file +
                          ". You can go on working, but settings you change may last only until the program "
                          "ends.\r\n\r\n" +
                          c.EnglishReason;
      EXPECT_EQ(s.TakeSaveFailure(), told);
      EXPECT_EQ(s.TakeSaveFailure(), QString()) << "told once";
      // Room again (the full disk): the next write saves what the run changed.
      if (onTheDisk) {
        s.WriteString("Allgemein", "Danach", "1");
        TVXRegIniFile again(c.File);
        EXPECT_EQ(again.ReadString("Allgemein", "SaveDir", ""), "/neu");
        EXPECT_EQ(again.ReadInteger("Allgemein", "Zahl", 0), 7);
        EXPECT_EQ(again.ReadString("Allgemein", "Vorher", "weg"), "weg");
        EXPECT_EQ(notices, 1);
      }
    }
  Localizer().SetLanguage(0);
  ResetLocalizer();
}

// The documents folder proposed for new documents is one that is there: the
// desktop's documents folder when it exists (also under the name the
// desktop's settings give it), else the home folder.
TEST_F(Settings, PersonalFolderIsAFolderThatIsThere)
{
  // HOME back as it was, also when a step fails.
  struct HomeScope
  {
    QByteArray Old = qgetenv("HOME");
    ~HomeScope() { qputenv("HOME", Old); }
  } homeScope;
  QTemporaryDir home;
  qputenv("HOME", QFile::encodeName(home.path()));
  const QString h = home.path() + "/";
  struct Step
  {
    const char* What;
    const char* MakeFolder;   // made before the step (relative to home)
    const char* DesktopNames; // XDG_DOCUMENTS_DIR in user-dirs.dirs, or none
    QString Expected;
  };
  const Step steps[] = {
    {"no documents folder", nullptr, nullptr, h},
    {"the documents folder", "Documents", nullptr, h + "Documents/"},
    {"a name of the desktop's, missing", nullptr, "$HOME/Dokumente", h},
    {"a name of the desktop's", "Dokumente", "$HOME/Dokumente", h + "Dokumente/"},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.What);
    if (st.MakeFolder) {
      ASSERT_TRUE(QDir(home.path()).mkpath(st.MakeFolder));
    }
    if (st.DesktopNames)
      WriteFile(Env.Config() + "/user-dirs.dirs",
                QByteArray("XDG_DOCUMENTS_DIR=\"") + st.DesktopNames + "\"\n");
    EXPECT_EQ(GetPersonalFolder(), st.Expected);
  }
}

} // namespace
} // namespace core_settings_test_cases
