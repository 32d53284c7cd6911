// The program's own files (settings, custom colours, the gradient list, the
// style catalogue and a style template, the freedb server list) are saved
// as documents are: a link in their place is followed where the system
// would follow it, and not when another user put it into a folder that
// everybody may write and that is sticky; then the file it names keeps its
// bytes and nothing is left beside the link. (Links of another user are
// made with lchown, which needs root.)
#include "EditorEnv.h"

#include <gtest/gtest.h>

#include "core/ColorList.h"
#include "core/Exception.h"
#include "core/MemIniFile.h"
#include "core/RegIniFile.h"
#include "core/UserIniFile.h"
#include "core/ui/TabFrameGradient.h"
#include "newdoc/StyleTemplates.h"
#include "specials/ui/DlgFreeDBOptionen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace editor_own_files_through_links_test_cases {
namespace {

QByteArray Bytes(const QString& File)
{
  QFile f(File);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(OwnFilesThroughLinks, ALinkOfAnotherUserInASharedFolderIsNotWrittenThrough)
{
  TEditorEnv env;
  ResetStyleDir();
  const uid_t me = ::geteuid();
  const uid_t other = me == 4242 ? 4243 : 4242;
  const QString privat = env.Settings.Root() + QStringLiteral("/privat");
  ASSERT_TRUE(QDir().mkpath(privat));
  const struct
  {
    const char* What;
    std::function<QString()> File;
    std::function<void()> Write;
  } writers[] = {
    {"custom colours", [] { return CustomColorFileName(); },
     [] {
       TColorList colours(32);
       colours.Assign(GetCustomColors());
       colours.SaveToFile(CustomColorFileName());
     }},
    {"gradient list", [] { return TTabFrameGradient::GradientFileName(); },
     [] {
       TUserIniFile ini(TTabFrameGradient::GradientFileName());
       ini.WriteString(QStringLiteral("Verlauf"), QStringLiteral("Name"), QStringLiteral("Blau"));
       ini.UpdateFile();
     }},
    {"style catalogue", [] { return GetStyleCatalogueName(); },
     [] {
       try {
         WriteStyleEntry(GetStyleDir() + QStringLiteral("STIL1.sty"), QStringLiteral("Vorlage"));
       } catch (const Exception&) {
         // Told to the user; the file is what counts here.
       }
     }},
    {"style template", [] { return GetStyleDir() + QStringLiteral("STIL2.sty"); },
     [] {
       TMyMemIniFile ini;
       ini.WriteString(QStringLiteral("Allgemein"), QStringLiteral("Name"), QStringLiteral("Vorlage"));
       try {
         ini.SaveToFile(GetStyleDir() + QStringLiteral("STIL2.sty"));
       } catch (const Exception&) {
       }
     }},
    {"freedb server list", [] { return GetUserDataFolder() + QStringLiteral("sites.txt"); },
     [] {
       TDlgFreeDBOptionen d;
       try {
         d.SetServerList({QStringLiteral("210 OK"),
                          QStringLiteral("s1.example http 80 /cgi N000.00 W000.00 x"), QStringLiteral(".")});
       } catch (const Exception&) {
         // Told to the user; the file is what counts here.
       }
     }},
    {"settings", [&] { return env.Settings.SettingsFile(); },
     [] {
       GetRegIniFile().WriteString(QStringLiteral("Test"), QStringLiteral("Wert"), QStringLiteral("neu"));
       (void)GetRegIniFile().TakeSaveFailure();
     }},
  };
  for (const auto& w : writers) {
    for (const bool foreign : {true, false}) {
      SCOPED_TRACE(QStringLiteral("%1, %2")
                     .arg(QLatin1String(w.What), foreign ? QStringLiteral("another user's link")
                                                         : QStringLiteral("the user's own link"))
                     .toStdString());
      const QString file = w.File();
      const QString folder = QFileInfo(file).absolutePath();
      ASSERT_TRUE(QDir().mkpath(folder));
      const QString important = privat + QLatin1Char('/') + QFileInfo(file).fileName();
      {
        QFile f(important);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("geheim");
      }
      ASSERT_EQ(::chmod(QFile::encodeName(important).constData(), 0600), 0);
      QFile::remove(file);
      ASSERT_TRUE(QFile::link(important, file));
      if (::lchown(QFile::encodeName(file).constData(), foreign ? other : me, foreign ? other : me) != 0)
        GTEST_SKIP() << "links of another user are made by root only";
      const QStringList before =
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
      ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
      w.Write();
      ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
      if (foreign)
        EXPECT_EQ(Bytes(important), QByteArray("geheim"));
      else
        EXPECT_NE(Bytes(important), QByteArray("geheim")) << "the user's own link is followed";
      EXPECT_TRUE(QFileInfo(file).isSymLink());
      QStringList after =
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
      // What a save may leave beside it: where the link was followed, the
      // settings it found unreadable kept aside. (The settings' lock goes
      // with the write.)
      if (!foreign)
        after.removeAll(QFileInfo(file).fileName() + QStringLiteral(".damaged"));
      EXPECT_EQ(after, before) << "nothing left beside the link";
      ASSERT_TRUE(QFile::remove(file));
      ASSERT_TRUE(QFile::remove(important));
    }
  }
  ResetStyleDir();
}

} // namespace editor_own_files_through_links_test_cases
