// The per-user data folder and the desktop's document-type files are made
// as the settings are: with the user's data folder in a shared sticky
// folder, a link another user put there to a folder of his leads nothing
// into his folder; the program takes its fallback (the program folder for
// the data folder, no registration for the document type) and tells the
// link as a setting that could not be saved. The user's own link is
// followed. (Links of another user are made by root only.)
#include "SettingsEnv.h"

#include "core/DocumentType.h"
#include "core/Localizer.h"
#include "core/RegIniFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace core_user_files_links_test_cases {

namespace {

constexpr uid_t UserFilesOtherUser = 4242;

std::string UserFilesEntries(const QString& Folder)
{
  return QDir(Folder)
    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name)
    .join(QStringLiteral(", "))
    .toStdString();
}

class UserFilesLinks : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_EQ(::chmod(QFile::encodeName(Env.Root()).constData(), 0755), 0);
    ASSERT_TRUE(QDir().mkpath(Shared));
    ASSERT_EQ(::chmod(QFile::encodeName(Shared).constData(), 01777), 0);
    // His folder, which everybody may write: what the program would make
    // in it, it could.
    ASSERT_TRUE(QDir().mkpath(His));
    ASSERT_EQ(::chmod(QFile::encodeName(His).constData(), 0777), 0);
    qputenv("XDG_DATA_HOME", QFile::encodeName(Shared));
    SetDocumentTypeNotifier([this](const QString& Folder) { Notified << Folder; });
  }
  void TearDown() override { SetDocumentTypeNotifier({}); }

  // A link at Link to To, of the other user when Foreign (root only).
  bool Link(const QString& To, const QString& Link, bool Foreign)
  {
    if (!QFile::link(To, Link))
      return false;
    if (!Foreign)
      return true;
    return ::lchown(QFile::encodeName(Link).constData(), UserFilesOtherUser, UserFilesOtherUser) == 0 &&
           ::lchown(QFile::encodeName(His).constData(), UserFilesOtherUser, UserFilesOtherUser) == 0;
  }

  TSettingsEnv Env;
  const QString Shared = Env.Root() + QStringLiteral("/geteilt");
  const QString His = Env.Root() + QStringLiteral("/seins");
  QStringList Notified;
};

} // namespace

// The first start with the data folder's and the desktop's folders linked
// to another user's folder: nothing is made there, the data folder is the
// program folder, the document type is not registered, and each link is
// told once.
TEST_F(UserFilesLinks, TheFirstStartMakesNothingInAnotherUsersFolder)
{
  if (::geteuid() != 0)
    GTEST_SKIP() << "links of another user are made by root only";
  for (const char* Name : {"QUIRA", "mime", "applications"})
    ASSERT_TRUE(Link(His, Shared + QLatin1Char('/') + QLatin1String(Name), true)) << Name;

  EXPECT_EQ(GetUserDataFolder(), Env.Bin());
  EXPECT_EQ(GetUserDataFolder(), Env.Bin());
  EXPECT_FALSE(RegisterDocumentType(QStringLiteral("lzq")));
  EXPECT_TRUE(Notified.isEmpty());
  EXPECT_EQ(UserFilesEntries(His), "");
  EXPECT_EQ(UserFilesEntries(Shared), "QUIRA, applications, mime");

  const QString Folder = QDir::toNativeSeparators(Shared + QStringLiteral("/QUIRA/QUIRALabel"));
  const QString Mime = QDir::toNativeSeparators(Shared + QStringLiteral("/mime/packages/quira-lzq.xml"));
  const auto Told = [](const QString& Name, const QString& Link) {
    return FormatLangText(QStringLiteral("IDS_SETTINGSNOTSAVED"), {Name}) + QStringLiteral("\r\n\r\n") +
           FormatLangText(QStringLiteral("IDS_SETTINGSFOREIGNFOLDERLINK"), {QDir::toNativeSeparators(Link)});
  };
  EXPECT_EQ(GetRegIniFile().TakeSaveFailure(), Told(Folder, Shared + QStringLiteral("/QUIRA")) +
                                                 QStringLiteral("\r\n\r\n") +
                                                 Told(Mime, Shared + QStringLiteral("/mime")));
  EXPECT_TRUE(
    Told(Folder, Shared + QStringLiteral("/QUIRA"))
      .endsWith(QStringLiteral("/geteilt/QUIRA ist eine Verknüpfung auf einen Ordner, die ein anderer "
                               "Benutzer in einem gemeinsamen Ordner angelegt hat. Das Programm "
                               "speichert nicht durch sie in den Ordner, auf den sie zeigt; dort "
                               "bleibt alles, wie es ist.")));
  // Told once: the next start of the same run says nothing more.
  EXPECT_EQ(GetUserDataFolder(), Env.Bin());
  EXPECT_FALSE(RegisterDocumentType(QStringLiteral("lzq")));
  EXPECT_EQ(GetRegIniFile().TakeSaveFailure(), QString());
  EXPECT_EQ(UserFilesEntries(His), "");
}

// Where the data folder itself is another user's link in the shared
// folder, the refusal names it; a link of the user's own there is followed
// and the folders are made where it leads.
TEST_F(UserFilesLinks, TheUsersOwnLinkIsFollowed)
{
  const bool Root = ::geteuid() == 0;
  for (const bool Foreign : {false, true}) {
    if (Foreign && !Root)
      continue;
    SCOPED_TRACE(Foreign ? "another user's link" : "the user's own link");
    ResetRegIniFile();
    const QString Data = Shared + (Foreign ? QStringLiteral("/fremd") : QStringLiteral("/eigen"));
    ASSERT_TRUE(Link(His, Data, Foreign));
    qputenv("XDG_DATA_HOME", QFile::encodeName(Data));
    const QString Got = GetUserDataFolder();
    const bool Registered = RegisterDocumentType(QStringLiteral("lzq"));
    if (Foreign) {
      EXPECT_EQ(Got, Env.Bin());
      EXPECT_FALSE(Registered);
      EXPECT_EQ(UserFilesEntries(His), "");
      EXPECT_TRUE(GetRegIniFile().TakeSaveFailure().contains(
        FormatLangText(QStringLiteral("IDS_SETTINGSFOREIGNFOLDERLINK"), {QDir::toNativeSeparators(Data)})));
    } else {
      EXPECT_EQ(Got, Data + QStringLiteral("/QUIRA/QUIRALabel/"));
      EXPECT_TRUE(QFileInfo(His + QStringLiteral("/QUIRA/QUIRALabel")).isDir());
      EXPECT_TRUE(Registered);
      EXPECT_TRUE(QFileInfo(His + QStringLiteral("/mime/packages/quira-lzq.xml")).isFile());
      EXPECT_EQ(GetRegIniFile().TakeSaveFailure(), QString());
      QDir(His).removeRecursively();
      ASSERT_TRUE(QDir().mkpath(His));
      ASSERT_EQ(::chmod(QFile::encodeName(His).constData(), 0777), 0);
    }
  }
}

} // namespace core_user_files_links_test_cases
