// Every sheet the program offers of its own is one a document may hold: the
// label articles of the New command, the rows of the CD template chooser
// and of the business-card chooser, in every language (a language may add
// rows of its own). One table of the catalogues, each sheet as the program
// makes it from its row.
#include "core/Localizer.h"
#include "document/Etikett.h"
#include "editions/card_extras/ui/VKDesignWizzard.h"
#include "editor/EditorEnv.h"
#include "newdoc/QuirasoftArtikel.h"
#include "newdoc/ui/DlgSelEtikett.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QTabBar>

#include <functional>
#include <utility>
#include <vector>

namespace editions_built_in_sheets_test_cases {

namespace {

// Each sheet by its row's name, and whether a document may hold it.
using TSheets = std::vector<std::pair<QString, bool>>;

// The articles of a catalogue as the New command gives them to a document.
TSheets ArticleSheets(const TQuirasoftArtikelList& List)
{
  TSheets Out;
  for (const auto& A : List) {
    TEtikett E;
    A->CopyToEtikett(E);
    E.SetEckradius(A->Eckradius);
    Out.emplace_back(A->Nummer, E.IsPossibleSheet());
  }
  return Out;
}

// Each tab of a chooser in each language: the sheet of every row.
template <class Dialog>
TSheets InEveryLanguage(const std::function<std::unique_ptr<Dialog>()>& Make,
                        const std::function<QTabBar*(Dialog&)>& Tabs,
                        const std::function<QListWidget*(Dialog&)>& Rows,
                        const std::function<TEtikett*(Dialog&, int)>& Sheet)
{
  TSheets Out;
  for (int Language = 0; Language < LanguageCount; ++Language) {
    Localizer().SetLanguage(Language);
    std::unique_ptr<Dialog> D = Make();
    for (int T = 0; T < Tabs(*D)->count(); ++T) {
      Tabs(*D)->setCurrentIndex(T);
      for (int I = 0; I < Rows(*D)->count(); ++I)
        if (const TEtikett* E = Sheet(*D, I))
          Out.emplace_back(
            QStringLiteral("language %1, tab %2: %3").arg(Language).arg(T).arg(Rows(*D)->item(I)->text()),
            E->IsPossibleSheet());
    }
  }
  Localizer().SetLanguage(0);
  return Out;
}

} // namespace

TEST(BuiltInSheets, EveryOneIsAPossibleSheet)
{
  TEditorEnv Env;
  const struct
  {
    const char* What;
    std::function<TSheets()> Sheets;
    int Count; // rows checked, a row counted in each language it shows in
  } Sources[] = {
    {"label articles of the first catalogue", [] { return ArticleSheets(GetQuiraArtikelList()); }, 454},
    {"label articles of the second catalogue", [] { return ArticleSheets(GetBelvoArtikelList()); }, 394},
    {"CD template chooser",
     [] {
       return InEveryLanguage<TDlgSelEtikett>([] { return std::make_unique<TDlgSelEtikett>(); },
                                              [](TDlgSelEtikett& D) { return D.tab; },
                                              [](TDlgSelEtikett& D) { return D.lbEtikett; },
                                              [](TDlgSelEtikett& D, int I) { return D.EtikettAt(I); });
     },
     918},
    {"business-card chooser",
     [] {
       return InEveryLanguage<TVKDesignWizzard>(
         [] { return std::make_unique<TVKDesignWizzard>(nullptr, [](const TEtikett&) {}); },
         [](TVKDesignWizzard& D) { return D.tbArtikel; }, [](TVKDesignWizzard& D) { return D.lbEtikett; },
         [](TVKDesignWizzard& D, int I) { return D.RowEtikett(I); });
     },
     215},
  };
  for (const auto& S : Sources) {
    SCOPED_TRACE(S.What);
    const TSheets Sheets = S.Sheets();
    EXPECT_EQ(int(Sheets.size()), S.Count);
    for (const auto& [Name, Possible] : Sheets)
      EXPECT_TRUE(Possible) << Name.toStdString();
  }
  FreeQuiraArtikelList();
  FreeBelvoArtikelList();
}

} // namespace editions_built_in_sheets_test_cases
