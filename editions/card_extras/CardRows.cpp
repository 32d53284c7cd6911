/*
 * Holds fixed tables of card stock rows and hands out pointers to them. CardRows picks the rows
 * for one chooser tab and one language index, AllCardRows lists every table regardless of
 * language, and RegisterCardRowTexts gives the localiser each row's text. The pointers lead into
 * static arrays, so they stay valid for the program's whole run and must not be freed.
 */
#include "editions/card_extras/CardRows.h"

#include "core/Localizer.h"

#include <iterator>

namespace {

// The first firm's cards, every language.
const TCardRow CardRowsFirm[] = {
  {"58631", "", 86, 54, 16.5f, 7.96f, 5, 1.5f, 2, 5, 0, 0, 0, "58631 Visitenkarten, weiß"},
  {"58630", "", 86, 54, 16.5f, 7.96f, 5, 1.5f, 2, 5, 0, 0, 0, "58630 Visitenkarten, cremefarben"},
  {"58632", "", 86, 54, 9.5f, 84.5f, 19, 20, 2, 2, 2.0f, 0, 0, "58632 Clip-Namensschilder"},
  {"58633", "", 85.7f, 53.975f, 16.6f, 5, 5, 1.5875f, 2, 5, 0, 0, 0, "58633 Visitenkarten, Leinenstruktur"},
  {"58634", "", 88.9f, 50.8f, 15.9f, 21.5f, 0, 0, 2, 5, 0, 0, 0,
   "58634 Visitenkarten, beidseitig bedruckbar"},
  {"58637", "", 88.9f, 50.8f, 15.9f, 21.5f, 0, 0, 2, 5, 0, 0, 0, "58637 Visitenkarten, glänzend"},
  {"58638", "", 88.9f, 50.8f, 15.9f, 21.5f, 0, 0, 2, 5, 0, 0, 0, "58638 Visitenkarten, matt"},
  {"58639", "", 88.9f, 50.8f, 15.9f, 21.5f, 0, 0, 2, 5, 0, 0, 0, "58639 Visitenkarten, Recyclingkarton"},
  {"58640", "", 210, 148.5f, 0, 0, 0, 0, 1, 2, 0, 0, 0, "Grußkarten, A6 gefalzt"},
  {"58641", "", 210, 297, 0, 0, 0, 0, 1, 1, 0, 0, 0, "Grußkarten, A5 gefalzt"},
  {"58635", "", 88.9f, 50.8f, 19.1f, 12.705f, 0, 0, 2, 5, 0, 216, 279.41f, "58635 Visitenkarten, Letter"},
};

// Appended for Spanish.
const TCardRow CardRowsSpanish[] = {
  {"58642", "", 86, 54, 9.5f, 84.5f, 19, 20, 2, 2, 2.0f, 0, 0, "58642 Clip-Namensschilder, farbig"},
  {"58643", "", 88.9f, 50.8f, 15.9f, 21.5f, 0, 0, 2, 5, 0, 0, 0, "58643 Visitenkarten, perlmutt"},
  {"58644", "", 88.9f, 50.8f, 15.9f, 21.5f, 0, 0, 2, 5, 0, 0, 0, "58644 Visitenkarten, gold"},
  {"58645", "", 88.9f, 50.8f, 15.9f, 21.5f, 0, 0, 2, 5, 0, 0, 0, "58645 Visitenkarten, silber"},
  {"58646", "", 88.9f, 50.8f, 15.9f, 21.5f, 0, 0, 2, 5, 0, 0, 0, "58646 Visitenkarten, hellblau"},
  {"58647", "", 88.9f, 50.8f, 15.9f, 21.5f, 0, 0, 2, 5, 0, 0, 0, "58647 Visitenkarten, elfenbein"},
  {"58636", "", 90, 50.8f, 15, 22.23f, 0, 0, 2, 5, 0, 0, 0, "58636 Visitenkarten, Sonderformat"},
};

// Appended for Hungarian.
const TCardRow CardRowsHungarian[] = {
  {"58648", "", 85, 55, 15, 11, 10, 0, 2, 5, 0, 0, 0, "58648 Visitenkarten, Strukturkarton"},
  {"58649", "", 90, 50, 15, 23.5f, 0, 0, 2, 5, 0, 0, 0, "58649 Visitenkarten, kompakt"},
};

// The second firm's cards (English and French only).
const TCardRow CardRowsSecondFirm[] = {
  {"736215", "1KNICKV", 200, 138.5f, 5, 5, 0, 10, 1, 2, 0, 0, 0, "736215 Klappkarten"},
  {"736216", "", 169.1f, 53.25f, 20.1f, 20.1f, 1.1f, 47.75f, 1, 3, 0, 0, 0, "736216 Eintrittskarten"},
  {"736230", "", 85, 55, 15, 11, 10, 0, 2, 5, 0, 0, 0, "736230 Visitenkarten, Leinenstruktur"},
  {"736231", "", 85, 55, 15, 11, 10, 0, 2, 5, 0, 0, 0, "736231 Visitenkarten, weiß"},
  {"736232", "", 85, 55, 15, 11, 10, 0, 2, 5, 0, 0, 0, "736232 Visitenkarten, cremefarben"},
  {"736233", "", 85, 54, 15, 13.5f, 10, 0, 2, 5, 0, 0, 0, "736233 Visitenkarten, glänzend"},
  {"736234", "", 85, 54, 15, 13.5f, 10, 0, 2, 5, 0, 0, 0, "736234 Visitenkarten, matt"},
  {"736235", "", 85, 54, 15, 13.5f, 10, 0, 2, 5, 3.0f, 0, 0, "736235 Visitenkarten, runde Ecken"},
  {"736236", "", 90, 54, 10, 13.5f, 10, 0, 2, 5, 0, 0, 0, "736236 Namensschilder"},
  {"736237", "", 200, 70, 5, 8.5f, 0, 0, 1, 4, 0, 0, 0, "736237 Tischkarten, gefalzt"},
  {"736238", "", 105, 148, 0, 0.5f, 0, 0, 2, 2, 0, 0, 0, "736238 Postkarten"},
  {"736239", "", 210, 99, 0, 0, 0, 0, 1, 3, 0, 0, 0, "736239 Einladungskarten, DIN lang"},
  {"736240", "", 127, 89, 41.5f, 15, 0, 0, 1, 3, 0, 0, 0, "736240 Fotokarten"},
  {"736241", "", 85, 55, 15, 11, 10, 0, 2, 5, 0, 0, 0, "736241 Visitenkarten, transparent"},
  {"736217", "", 34.7f, 44.5f, 5.9f, 22.25f, 6.6f, 7.4f, 5, 5, 0, 0, 0, "736217 Geschenkanhänger"},
};

// N is deduced from the array, so each table is taken whole, row by row in its own order.
template <size_t N>
void AppendCardRows(std::vector<const TCardRow*>& Out, const TCardRow (&Rows)[N])
{
  for (const TCardRow& r : Rows)
    Out.push_back(&r);
}

} // namespace

std::vector<const TCardRow*> CardRows(int Tab, int LanguageIndex)
{
  std::vector<const TCardRow*> out;
  // Tab 0 is the first firm's 11 rows, plus the 7 Spanish rows for language index 4 or the 2
  // Hungarian rows for index 7. Index 4 gives 18 rows, index 7 gives 13, and any other index gives
  // 11.
  if (Tab == 0) {
    AppendCardRows(out, CardRowsFirm);
    if (LanguageIndex == 4)
      AppendCardRows(out, CardRowsSpanish);
    else if (LanguageIndex == 7)
      AppendCardRows(out, CardRowsHungarian);
  } else if (Tab == 1) {
    // Tab 1 is the second firm's 15 rows whatever the language; any other tab gives an empty list.
    AppendCardRows(out, CardRowsSecondFirm);
  }
  return out;
}

std::vector<const TCardRow*> AllCardRows()
{
  std::vector<const TCardRow*> out;
  // All 35 rows in table order: first firm, Spanish, Hungarian, second firm.
  AppendCardRows(out, CardRowsFirm);
  AppendCardRows(out, CardRowsSpanish);
  AppendCardRows(out, CardRowsHungarian);
  AppendCardRows(out, CardRowsSecondFirm);
  return out;
}

void RegisterCardRowTexts()
{
  // All tables are registered, so the texts exist whatever language is active. Each key is
  // "ID_REF" followed by the row's Artikel, and the text is decoded as UTF-8.
  for (const TCardRow* r : AllCardRows())
    RegisterSectionText(QStringLiteral("TemplateQUIRA"), QStringLiteral("ID_REF") + QLatin1String(r->Artikel),
                        QString::fromUtf8(r->Text));
}
