// The kinds of files the program's file dialogs offer are named in the
// user's language: in English as written here, in German as the windows are
// built, and in every other language in words of its own, not German's.
// Kinds that are names of products or patterns ("CSV", "Microsoft Access",
// "*.ini") read the same everywhere.
#include "FormCatalogue.h"

#include "core/FileUtils.h"
#include "platform/Services.h"
#include "printing/ui/TextFileOpenDlg.h"

#include <gtest/gtest.h>

#include <QAction>

namespace editions_file_dialog_types_test_cases {
namespace {

// The file kinds of each dialog: the description before the patterns.
using TKinds = std::map<QString, QStringList>;

QStringList Descriptions(const QStringList& QtFilters)
{
  QStringList out;
  for (const QString& f : QtFilters)
    out << f.left(f.lastIndexOf(QLatin1String(" (")));
  return out;
}

TKinds KindsIn(TFormWorld& World, int Language)
{
  TKinds kinds;
  World.Env.SetLanguage(Language);
  auto m = World.Env.MakeMaster(TEdition::Label);
  EXPECT_EQ(Localizer().LanguageIndex(), Language);
  {
    TTextFileOpenDlg text(m.get());
    kinds["text source"] = Descriptions(text.nameFilters());
  }
  auto& dialogs = *World.Env.Fakes.FileDialogs;
  dialogs.OpenShown.clear();
  dialogs.SaveShown.clear();
  m->Action(QStringLiteral("mnuOeffnen"))->trigger();
  m->NewChild();
  m->Action(QStringLiteral("mnuSpeichernUnter"))->trigger();
  if (!dialogs.OpenShown.isEmpty())
    kinds["open document"] = Descriptions(platform::FileDialogNameFilters(dialogs.OpenShown[0].Filter));
  if (!dialogs.SaveShown.isEmpty())
    kinds["save document"] = Descriptions(platform::FileDialogNameFilters(dialogs.SaveShown[0].Filter));
  m->ActiveChild()->SetModified(false);
  return kinds;
}

} // namespace

TEST(FileDialogTypes, EveryDialogNamesItsKindsInTheUsersLanguage)
{
  TFormWorld world;
  const TKinds german = KindsIn(world, 0);
  const TKinds english = KindsIn(world, 1);
  const TKinds expectedGerman = {
    {"text source", {"Text", "CSV", "Andere Textdateien"}},
    {"open document", {"lzq-Datei", "alle Dateien"}},
    {"save document", {"lzq-Datei", "alle Dateien"}},
  };
  const TKinds expectedEnglish = {
    {"text source", {"Text", "CSV", "Other text files"}},
    {"open document", {"lzq file", "all files"}},
    {"save document", {"lzq file", "all files"}},
  };
  EXPECT_EQ(german, expectedGerman);
  EXPECT_EQ(english, expectedEnglish);

  for (const TOfferedLanguage& l : OfferedLanguages()) {
    if (l.Index <= 1)
      continue;
    SCOPED_TRACE(LangData[l.Index].Code);
    const TKinds kinds = KindsIn(world, l.Index);
    ASSERT_EQ(kinds.size(), german.size());
    for (const auto& [dialog, names] : kinds) {
      const QStringList& de = german.at(dialog);
      const QStringList& en = english.at(dialog);
      ASSERT_EQ(names.size(), de.size()) << dialog.toStdString();
      for (qsizetype i = 0; i < names.size(); ++i) {
        // A word is a word of the language; a name is the same everywhere.
        if (de[i] == en[i])
          EXPECT_EQ(names[i], de[i]) << dialog.toStdString();
        else
          EXPECT_NE(names[i], de[i]) << dialog.toStdString() << ": " << names[i].toStdString();
      }
    }
  }
}

} // namespace editions_file_dialog_types_test_cases
