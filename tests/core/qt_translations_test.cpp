// Qt's own texts (file dialogs, font chooser, message box buttons, the menus
// of text fields) follow the program's language: the system's translations
// where Qt ships them, the program's own for Serbian, Romanian and Greek.

#include "LocalizerEnv.h"

#include "core/QtTranslations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTranslator>

namespace core_qt_translations_test_cases {

namespace {

// The languages the programs offer (all but Italian and Czech).
constexpr quint16 OfferedMask = 0xFEF7;

QString Tr(const char* Context, const char* Source) { return QCoreApplication::translate(Context, Source); }

} // namespace

TEST(QtTranslations, EveryOfferedLanguageButEnglishHasItsFiles)
{
  for (int i = 0; i < LanguageCount; ++i) {
    if (!(OfferedMask & (1u << i)))
      continue;
    const QStringList files = TQtTranslations::FilesOf(i);
    if (i == 1) {
      EXPECT_TRUE(files.isEmpty());
      continue;
    }
    ASSERT_FALSE(files.isEmpty()) << LangData[i].Code;
    for (const QString& f : files) {
      QTranslator t;
      EXPECT_TRUE(t.load(f)) << LangData[i].Code << ": " << f.toStdString();
      EXPECT_FALSE(t.isEmpty()) << f.toStdString();
    }
  }
  EXPECT_TRUE(TQtTranslations::FilesOf(-1).isEmpty());
  EXPECT_TRUE(TQtTranslations::FilesOf(LanguageCount).isEmpty());
}

// The program's own files hold the same texts in each of its languages,
// every one of them translated.
TEST(QtTranslations, OwnFilesTranslateTheFileDialogAndTheTextMenus)
{
  const struct
  {
    int Index;
    const char* LookIn;
    const char* Paste;
    const char* Any;
  } cases[] = {
    {12, "Traži u:", "&Nalepi", "Bilo koje"},
    {13, "Căutare în:", "&Lipire", "Oricare"},
    {14, "Αναζήτηση σε:", "&Επικόλληση", "Οποιοδήποτε"},
  };
  for (const auto& c : cases) {
    const QStringList files = TQtTranslations::FilesOf(c.Index);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith(QStringLiteral(":/qtlang/"))) << files[0].toStdString();
    QTranslator t;
    ASSERT_TRUE(t.load(files[0]));
    EXPECT_EQ(t.translate("QFileDialog", "Look in:"), QString::fromUtf8(c.LookIn));
    EXPECT_EQ(t.translate("QLineEdit", "&Paste"), QString::fromUtf8(c.Paste));
    EXPECT_EQ(t.translate("QFontDatabase", "Any"), QString::fromUtf8(c.Any));
  }
}

class QtTranslationsSwitch : public ::testing::Test
{
protected:
  TLocalizerEnv Env;
  void SetUp() override
  {
    for (int i : {0, 1, 11, 14})
      Env.WriteLanguage(i, "[Default]\nIDS_mbCancel=Cancel-" + QString::number(i) + "\n");
  }
};

// Every switch puts the new language's texts in place of the old ones; the
// program's own button texts stay ahead of Qt's.
TEST_F(QtTranslationsSwitch, FollowTheLanguage)
{
  const struct
  {
    int Index;
    const char* LookIn;
    const char* Undo;
  } steps[] = {
    {0, "Suchen in:", "&Rückgängig"}, {14, "Αναζήτηση σε:", "&Αναίρεση"}, {1, "Look in:", "&Undo"},
    {11, "Pogledaj u:", "&Poništi"},  {0, "Suchen in:", "&Rückgängig"},
  };
  for (const auto& s : steps) {
    Localizer().SetLanguage(s.Index);
    EXPECT_EQ(Tr("QFileDialog", "Look in:"), QString::fromUtf8(s.LookIn)) << s.Index;
    EXPECT_EQ(Tr("QLineEdit", "&Undo"), QString::fromUtf8(s.Undo)) << s.Index;
    EXPECT_EQ(Tr("QPlatformTheme", "Cancel"), "Cancel-" + QString::number(s.Index));
  }
  // The localiser's end takes its translations along.
  ResetLocalizer();
  EXPECT_EQ(Tr("QFileDialog", "Look in:"), "Look in:");
}

} // namespace core_qt_translations_test_cases
