// The settings' write against links of another user in a shared sticky
// folder: its folders, its lock and the look for the reason of a failure go
// where the save goes, or nowhere; the file a link names and the folder it
// leads to keep what they hold, and the user is told what stays as it is.
// (Links and processes of another user are made by root only.)
#include "SettingsEnv.h"

#include "core/DefaultTexts.h"
#include "core/Localizer.h"
#include "core/RegIniFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace core_settings_links_test_cases {

namespace {

constexpr uid_t OtherUser = 4242;

// The names in Folder, for a readable failure.
std::string EntriesOf(const QString& Folder)
{
  return QDir(Folder)
    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name)
    .join(QStringLiteral(", "))
    .toStdString();
}

QByteArray BytesOf(const QString& File)
{
  QFile f(File);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString& File, const QByteArray& Bytes)
{
  QFile f(File);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Bytes);
}

// The shipped language texts, German and English.
class ShippedTexts
{
public:
  ShippedTexts()
  {
    auto shipped = std::make_unique<TLocalizer>(false);
    RegisterGlobalDefaultTexts(*shipped);
    shipped->SetLanguageFolder(QStringLiteral(":/lang/"));
    ResetLocalizer(std::move(shipped));
  }
  ~ShippedTexts()
  {
    Localizer().SetLanguage(0);
    ResetLocalizer();
  }
};

// A process of another user that swaps a folder of its own and a link of
// its own to Victim at Name in a shared folder, again and again, until the
// object goes: Name is always there, a folder one moment, a link the next.
class FolderSwapper
{
public:
  FolderSwapper(const QString& Name, const QString& Victim)
  {
    const QByteArray N = QFile::encodeName(Name), Other = N + ".tausch", V = QFile::encodeName(Victim);
    int Ready[2];
    if (::pipe2(Ready, O_CLOEXEC) != 0)
      return;
    const pid_t Parent = ::getpid();
    FPid = ::fork();
    if (FPid != 0) {
      ::close(Ready[1]);
      // Both are there before the first write looks.
      char Byte = 0;
      if (FPid > 0 && ::read(Ready[0], &Byte, 1) != 1)
        Stop();
      ::close(Ready[0]);
      return;
    }
    // Only calls of the system from here on.
    (void)::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != Parent || ::setresgid(OtherUser, OtherUser, OtherUser) != 0 ||
        ::setresuid(OtherUser, OtherUser, OtherUser) != 0 || ::mkdir(N.constData(), 0777) != 0 ||
        ::symlink(V.constData(), Other.constData()) != 0 || ::write(Ready[1], "x", 1) != 1)
      ::_exit(1);
    for (;;)
      if (::renameat2(AT_FDCWD, N.constData(), AT_FDCWD, Other.constData(), RENAME_EXCHANGE) != 0)
        ::_exit(2);
  }
  FolderSwapper(const FolderSwapper&) = delete;
  FolderSwapper& operator=(const FolderSwapper&) = delete;
  ~FolderSwapper() { (void)Stop(); }
  bool Started() const { return FPid > 0; }
  // Whether it swapped until now (it did not end by itself).
  bool Stop()
  {
    if (FPid <= 0)
      return false;
    ::kill(FPid, SIGKILL);
    int Status = 0;
    ::waitpid(FPid, &Status, 0);
    FPid = -1;
    return WIFSIGNALED(Status);
  }

private:
  pid_t FPid = -1;
};

class SettingsLinks : public ::testing::Test
{
protected:
  void SetUp() override
  {
    if (::geteuid() != 0)
      GTEST_SKIP() << "links and processes of another user are made by root only";
    // The other user reaches the shared folder; the private one is the
    // user's alone.
    ASSERT_EQ(::chmod(QFile::encodeName(Env.Root()).constData(), 0755), 0);
    ASSERT_TRUE(QDir().mkpath(Privat));
    ASSERT_EQ(::chmod(QFile::encodeName(Privat).constData(), 0700), 0);
    WriteBytes(Privat + QStringLiteral("/settings.json"), "geheim");
    ASSERT_TRUE(QDir().mkpath(Shared));
    ASSERT_EQ(::chmod(QFile::encodeName(Shared).constData(), 01777), 0);
  }

  // A link of the other user at Link to To.
  void ForeignLink(const QString& To, const QString& Link)
  {
    ASSERT_TRUE(QFile::link(To, Link));
    ASSERT_EQ(::lchown(QFile::encodeName(Link).constData(), OtherUser, OtherUser), 0);
  }

  TSettingsEnv Env;
  const QString Privat = Env.Root() + QStringLiteral("/privat");
  const QString Shared = Env.Root() + QStringLiteral("/geteilt");
};

} // namespace

// A link of another user at a folder on the way or at the name: no folder
// is made through it, no lock is left where it leads, the file it names
// keeps its bytes, and the message says what stays as it is (there is no
// other name to choose for the settings).
TEST_F(SettingsLinks, NothingIsMadeThroughAnotherUsersLink)
{
  ShippedTexts texts;
  ForeignLink(Privat, Shared + QStringLiteral("/ablage"));
  ForeignLink(Privat + QStringLiteral("/settings.json"), Shared + QStringLiteral("/settings.json"));
  const QString ablage = QDir::toNativeSeparators(Shared + QStringLiteral("/ablage"));
  const QString atName = QDir::toNativeSeparators(Shared + QStringLiteral("/settings.json"));
  const struct
  {
    const char* What;
    QString File;
    QString German, English;
  } cases[] = {
    {"a folder to make below the link", Shared + QStringLiteral("/ablage/QUIRA/settings.json"),
     ablage + QStringLiteral(" ist eine Verknüpfung auf einen Ordner, die ein anderer Benutzer in einem "
                             "gemeinsamen Ordner angelegt hat. Das Programm speichert nicht durch sie in den "
                             "Ordner, auf den sie zeigt; dort bleibt alles, wie es ist."),
     ablage + QStringLiteral(" is a link to a folder that another user made in a shared folder. The program "
                             "does not save through it into the folder it points to; everything there stays "
                             "as it is.")},
    {"the file in the linked folder", Shared + QStringLiteral("/ablage/settings.json"),
     ablage + QStringLiteral(" ist eine Verknüpfung auf einen Ordner, die ein anderer Benutzer in einem "
                             "gemeinsamen Ordner angelegt hat. Das Programm speichert nicht durch sie in den "
                             "Ordner, auf den sie zeigt; dort bleibt alles, wie es ist."),
     ablage + QStringLiteral(" is a link to a folder that another user made in a shared folder. The program "
                             "does not save through it into the folder it points to; everything there stays "
                             "as it is.")},
    {"a link at the name", Shared + QStringLiteral("/settings.json"),
     atName + QStringLiteral(" ist eine Verknüpfung, die ein anderer Benutzer in einem gemeinsamen Ordner "
                             "angelegt hat. Das Programm schreibt nicht durch sie in die Datei, auf die sie "
                             "zeigt; diese Datei bleibt, wie sie ist."),
     atName +
       QStringLiteral(" is a link that another user made in a shared folder. The program does not write "
                      "through it into the file it points to; that file stays as it is.")},
  };
  for (const auto& c : cases)
    for (const int language : {0, 1}) {
      SCOPED_TRACE(QStringLiteral("%1, language %2").arg(QLatin1String(c.What)).arg(language).toStdString());
      Localizer().SetLanguage(language);
      TVXRegIniFile s(c.File);
      s.WriteString(QStringLiteral("Allgemein"), QStringLiteral("Wert"), QStringLiteral("neu"));
      EXPECT_EQ(s.ReadString(QStringLiteral("Allgemein"), QStringLiteral("Wert"), QString()),
                QStringLiteral("neu"))
        << "the value holds for the run";
      const QString told = s.TakeSaveFailure();
      EXPECT_TRUE(told.endsWith(QStringLiteral("\r\n\r\n") + (language == 0 ? c.German : c.English)))
        << told.toStdString();
      EXPECT_EQ(EntriesOf(Privat), "settings.json");
      EXPECT_EQ(BytesOf(Privat + QStringLiteral("/settings.json")), QByteArray("geheim"));
      EXPECT_EQ(EntriesOf(Shared), "ablage, settings.json");
    }
}

// Another user swaps a folder of its own and a link to the user's private
// folder at the settings' folder while the settings are written, again and
// again: each write goes into the other user's folder or is refused, with
// its lock and the look for its reason; the private folder gets nothing.
TEST_F(SettingsLinks, AFolderAndALinkSwappedMeanwhileLeadNothingIntoThePrivateFolder)
{
  const QString swapped = Shared + QStringLiteral("/ablage");
  FolderSwapper swapper(swapped, Privat);
  ASSERT_TRUE(swapper.Started());
  constexpr int Writes = 200;
  int saved = 0;
  for (int i = 0; i < Writes; ++i) {
    // A store of its own each time: every failure looks for its reason.
    TVXRegIniFile s(swapped + QStringLiteral("/settings.json"));
    s.WriteInteger(QStringLiteral("Allgemein"), QStringLiteral("Runde"), i);
    if (s.TakeSaveFailure().isEmpty())
      ++saved;
    ASSERT_EQ(EntriesOf(Privat), "settings.json") << "write " << i;
  }
  EXPECT_TRUE(swapper.Stop()) << "the other user's process ran throughout";
  RecordProperty("saved", saved);
  RecordProperty("refused", Writes - saved);
  EXPECT_EQ(BytesOf(Privat + QStringLiteral("/settings.json")), QByteArray("geheim"));
}

} // namespace core_settings_links_test_cases
