// The progress window of a print names the piece it prints: a label, and in
// the business-card edition, which speaks of cards, a card. The singular
// is no word the edition's replacement of plurals touches, so the text is
// one of its own, in every language the program ships.
#include "PrintFixture.h"

#include "core/Localizer.h"
#include "printing/CardWords.h"

namespace printing_card_print_progress_test_cases {

namespace {

// The edition's replacement as far as these texts go.
QString CardPlurals(const QString& Text)
{
  QString T = Text;
  return T.replace(QStringLiteral("Etiketten"), QStringLiteral("Visitenkarten"));
}

} // namespace

TEST_F(PrintJobTest, TheProgressNamesACardWhereTheProgramSpeaksOfCards)
{
  Child.SetSheet(2, 2, 90, 50, 10, 10, 10, 10);
  Child.AddDesign(&Ctx, "Karte")->AddFigure(std::make_unique<TRechteck>(&Ctx), false);
  Answers->Auswahl.LabelCount = 3;
  Answers->Auswahl.Pattern = QStringLiteral("1111");
  Localizer().SetLanguageFolder(QStringLiteral(":/lang/"));
  const struct
  {
    int Language;
    bool Cards;
    const char* Second; // what the window says at the second piece
  } Cases[] = {
    {0, false, "Drucke Etikett 2 auf Seite 1"},
    {0, true, "Drucke Visitenkarte 2 auf Seite 1"},
    {1, false, "Print label 2 on page 1"},
    {1, true, "Print card 2 on page 1"},
    {2, true, "Impression de la carte 2 sur la page 1"},
    {15, true, "Печать визитной карточки 2 на странице 1"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(C.Language).arg(C.Cards).toStdString());
    Localizer().SetLanguage(C.Language);
    ASSERT_EQ(Localizer().LanguageIndex(), C.Language);
    SetCardWordsHook(C.Cards ? CardPlurals : nullptr);
    Answers->CancelTexts.clear();
    Labels.clear();
    Print();
    SetCardWordsHook(nullptr);
    ASSERT_EQ(Labels.size(), 3u);
    EXPECT_TRUE(Answers->CancelTexts.contains(QString::fromUtf8(C.Second)))
      << Answers->CancelTexts.join('|').toStdString();
  }
  Localizer().SetLanguage(0);
}

} // namespace printing_card_print_progress_test_cases
