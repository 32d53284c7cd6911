// Every language in turn, through the Language menu, with every window of a
// program open: each time the program is back in German, every text of every
// open window is its German text again. The switches go through every
// ordered pair of languages once.
#include "FormCatalogue.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>

#include <map>

namespace editions_language_round_trip_test_cases {

namespace {

// The offered languages in an order that makes every ordered pair of them
// follow each other once, from German back to German.
std::vector<int> EveryPairOnce()
{
  std::vector<int> langs;
  for (const auto& l : OfferedLanguages())
    langs.push_back(l.Index);
  // Hierholzer's walk over the complete directed graph.
  std::map<int, std::vector<int>> next;
  for (int a : langs)
    for (int b : langs)
      if (a != b)
        next[a].push_back(b);
  std::vector<int> stack = {0}, circuit;
  while (!stack.empty()) {
    std::vector<int>& out = next[stack.back()];
    if (out.empty()) {
      circuit.push_back(stack.back());
      stack.pop_back();
    } else {
      stack.push_back(out.back());
      out.pop_back();
    }
  }
  return {circuit.rbegin(), circuit.rend()};
}

QAction* MenuItem(TMaster& M, int Language)
{
  for (const auto& l : OfferedLanguages())
    if (l.Index == Language)
      return M.Action(QString::fromLatin1(l.MenuItem));
  return nullptr;
}

class LanguageRoundTrip : public ::testing::TestWithParam<TEdition>
{};

} // namespace

TEST_P(LanguageRoundTrip, EveryTextIsGermanAgainAfterEveryPairOfLanguages)
{
  TFormWorld world;
  auto m = world.MakeMaster(GetParam());
  std::vector<QWidget*> windows = {m.get(), m->ActiveChild()};
  std::vector<std::unique_ptr<QWidget>> forms;
  for (const TFormEntry* f : FormsToCheck(GetParam())) {
    forms.emplace_back(f->Make(*m));
    forms.back()->show();
    windows.push_back(forms.back().get());
  }
  QCoreApplication::processEvents();
  const TWindowTexts german = TextsOf(windows);
  ASSERT_GT(german.size(), 500u);

  const std::vector<int> order = EveryPairOnce();
  ASSERT_EQ(order.size(), 14u * 13u + 1u);
  int returns = 0;
  for (size_t i = 1; i < order.size(); ++i) {
    QAction* item = MenuItem(*m, order[i]);
    ASSERT_NE(item, nullptr);
    item->trigger();
    ASSERT_EQ(Localizer().LanguageIndex(), order[i]);
    if (order[i] != 0)
      continue;
    QCoreApplication::processEvents();
    ++returns;
    const QStringList diff = TextDifferences(german, TextsOf(windows));
    EXPECT_TRUE(diff.isEmpty()) << "back from " << LangData[order[i - 1]].Code << ", " << diff.size()
                                << " texts differ:\n"
                                << diff.join(QLatin1Char('\n')).toStdString();
  }
  EXPECT_EQ(returns, 13);
}

INSTANTIATE_TEST_SUITE_P(Editions, LanguageRoundTrip,
                         ::testing::Values(TEdition::Label, TEdition::BusinessCard, TEdition::CDLabel),
                         [](const ::testing::TestParamInfo<TEdition>& I) {
                           switch (I.param) {
                           case TEdition::Label: return std::string("Label");
                           case TEdition::BusinessCard: return std::string("BusinessCard");
                           case TEdition::CDLabel: return std::string("CDLabel");
                           }
                           return std::string();
                         });

} // namespace editions_language_round_trip_test_cases
