// A save that fails says why in the user's language, and the reason is the
// true one: a folder of the system that takes no file is no missing file.
#include "EditorEnv.h"

#include <gtest/gtest.h>

#include "core/Exception.h"
#include "core/Localizer.h"
#include "editor/DocumentSession.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace editor_save_failure_test_cases {
namespace {

struct TReasonCase
{
  const char* What;
  // The target below the test's folder ("/proc/..." as it stands), and the
  // reason in German, English, Greek and Russian; "%1" is the test's folder.
  QString Target;
  QString German, English, Greek, Russian;
};

class SaveFailure : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    Localizer().SetLanguageFolder(QStringLiteral(":/lang/"));
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("Ordner")));
    QFile plain(Dir.filePath(QStringLiteral("Datei.txt")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  }
  void TearDown() override { Localizer().SetLanguage(0); }

  TEditorEnv Env;
  QTemporaryDir Dir;
};

TEST_F(SaveFailure, TheReasonIsTrueAndInTheUsersLanguage)
{
  const TReasonCase cases[] = {
    {"a folder of the system that takes no file", QStringLiteral("/proc/test.lzq"),
     QStringLiteral("In den Ordner /proc kann keine Datei geschrieben werden."),
     QStringLiteral("No file can be written into the folder /proc."),
     QStringLiteral("Δεν μπορεί να γραφτεί κανένα αρχείο στον φάκελο /proc."),
     QStringLiteral("В папку /proc нельзя записать файл.")},
    {"a missing folder", QStringLiteral("%1/fehlt/Adressen.lzq"),
     QStringLiteral("Den Ordner %1/fehlt gibt es nicht."),
     QStringLiteral("The folder %1/fehlt does not exist."), QStringLiteral("Ο φάκελος %1/fehlt δεν υπάρχει."),
     QStringLiteral("Папка %1/fehlt не существует.")},
    {"a file where a folder should be", QStringLiteral("%1/Datei.txt/Adressen.lzq"),
     QStringLiteral("%1/Datei.txt ist kein Ordner."), QStringLiteral("%1/Datei.txt is not a folder."),
     QStringLiteral("Το %1/Datei.txt δεν είναι φάκελος."),
     QStringLiteral("%1/Datei.txt не является папкой.")},
    {"a folder of the target's name", QStringLiteral("%1/Ordner"),
     QStringLiteral("%1/Ordner ist ein Ordner."), QStringLiteral("%1/Ordner is a folder."),
     QStringLiteral("Το %1/Ordner είναι φάκελος."), QStringLiteral("%1/Ordner является папкой.")},
  };
  for (const TReasonCase& c : cases) {
    const QString target = QString(c.Target).replace(QStringLiteral("%1"), Dir.path());
    const struct
    {
      int Language;
      QString Reason;
    } languages[] = {{0, c.German}, {1, c.English}, {14, c.Greek}, {15, c.Russian}};
    for (const auto& l : languages) {
      SCOPED_TRACE(QStringLiteral("%1, %2").arg(QLatin1String(c.What)).arg(l.Language).toStdString());
      Localizer().SetLanguage(l.Language);
      TDocumentSession s;
      s.SetModified(true);
      Env.Fakes.FileDialogs->SaveAnswers.push_back(target);
      QString message;
      try {
        s.Save(true);
      } catch (const Exception& E) {
        message = E.Message();
      }
      const QString reason = QString(l.Reason).replace(QStringLiteral("%1"), Dir.path());
      EXPECT_EQ(message, FormatLangText(QStringLiteral("IDS_CANNOTSAVEFILE"), {target}) +
                           QStringLiteral("\r\n\r\n") + reason);
      EXPECT_TRUE(s.Modified);
      EXPECT_FALSE(QFileInfo(target).isFile());
    }
  }
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            (QStringList{QStringLiteral("Datei.txt"), QStringLiteral("Ordner")}))
    << "nothing left behind";
}

} // namespace
} // namespace editor_save_failure_test_cases
