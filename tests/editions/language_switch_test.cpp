// A switch of the Language menu while the program runs: every window the
// switch reaches (the main window with its toolbar, palette and popups, the
// document window, the picture chooser the program keeps) shows afterwards
// what a start in that language shows. And no hint shows its separator.
#include "FormCatalogue.h"

#include "editor/DocumentSession.h"
#include "pictures/ui/DlgSelGrafik.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileInfo>

namespace editions_language_switch_test_cases {
namespace {

// The windows a switch reaches, opened in one language.
struct TRunningProgram
{
  std::unique_ptr<TMaster> Master;
  std::unique_ptr<TDlgSelGrafik> PictureChooser;

  TRunningProgram(TFormWorld& World, TEdition E, int Language)
  {
    World.Env.SetLanguage(Language);
    Master = World.Env.MakeMaster(E);
    Master->resize(1000, 700);
    Master->show();
    Master->NewChild();
    PictureChooser = std::make_unique<TDlgSelGrafik>(Master.get());
    QCoreApplication::processEvents();
  }

  TWindowTexts Texts() const
  {
    TWindowTexts texts = TextsOf({Master.get(), Master->ActiveChild(), PictureChooser.get()});
    // The new document's name is given once, in the language of the moment:
    // it is the document's, like the name of a design.
    const QString name = QFileInfo(Master->ActiveChild()->Session().FileName).fileName();
    for (auto& [key, text] : texts)
      text.replace(name, QStringLiteral("<document>"));
    return texts;
  }
};

class LanguageSwitch : public ::testing::TestWithParam<TEdition>
{};

} // namespace

TEST_P(LanguageSwitch, EveryWindowAfterASwitchShowsWhatAStartInThatLanguageShows)
{
  std::map<int, TWindowTexts> started;
  for (const TOfferedLanguage& l : OfferedLanguages()) {
    TFormWorld world;
    const TRunningProgram program(world, GetParam(), l.Index);
    ASSERT_EQ(Localizer().LanguageIndex(), l.Index);
    started[l.Index] = program.Texts();
    ASSERT_GT(started[l.Index].size(), 300u);
  }

  // Started in English, then every other language in turn, German last.
  TFormWorld world;
  const TRunningProgram program(world, GetParam(), 1);
  for (const TOfferedLanguage& l : OfferedLanguages()) {
    if (l.Index == 1)
      continue;
    program.Master->Action(QString::fromLatin1(l.MenuItem))->trigger();
    ASSERT_EQ(Localizer().LanguageIndex(), l.Index);
    QCoreApplication::processEvents();
    const QStringList diff = TextDifferences(started[l.Index], program.Texts());
    EXPECT_TRUE(diff.isEmpty()) << "switched to " << LangData[l.Index].Code << ", " << diff.size()
                                << " texts differ from a start in it:\n"
                                << diff.join(QLatin1Char('\n')).toStdString();
  }
}

// A hint "short|long" is split into the tip and the status text: no tip or
// status text of any window shows the '|', in German (the texts the windows
// are built with) or in a language that brings its own.
TEST_P(LanguageSwitch, NoTipShowsTheHintSeparator)
{
  for (const int language : {0, 1}) {
    TFormWorld world;
    world.Env.SetLanguage(language);
    auto m = world.Env.MakeMaster(GetParam());
    m->NewChild();
    std::vector<QWidget*> windows = {m.get(), m->ActiveChild()};
    std::vector<std::unique_ptr<QWidget>> forms;
    for (const TFormEntry* f : FormsToCheck(GetParam())) {
      forms.emplace_back(f->Make(*m));
      windows.push_back(forms.back().get());
    }
    for (const auto& [key, text] : TextsOf(windows)) {
      if (key.endsWith(QLatin1String(".toolTip")) || key.endsWith(QLatin1String(".statusTip"))) {
        EXPECT_FALSE(text.contains(QLatin1Char('|')))
          << LangData[language].Code << ": " << key.toStdString() << " = " << text.toStdString();
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Editions, LanguageSwitch,
                         ::testing::Values(TEdition::Label, TEdition::BusinessCard, TEdition::CDLabel),
                         [](const ::testing::TestParamInfo<TEdition>& I) {
                           switch (I.param) {
                           case TEdition::Label: return std::string("Label");
                           case TEdition::BusinessCard: return std::string("BusinessCard");
                           case TEdition::CDLabel: return std::string("CDLabel");
                           }
                           return std::string();
                         });

} // namespace editions_language_switch_test_cases
