/*
 * Checks how the business-card edition swaps the word for labels in shown texts. ReplaceCardWords
 * is run against a table of inputs and expected outputs per language, and the print-selection
 * dialog TDlgDruckauswahl is built with and without the card words. InstallCardWords sets the hook
 * that does the replacing, and SetCardWordsHook(nullptr) clears it. A dialog built while the hook
 * is set keeps its card words after the hook is cleared, and also when the language is switched
 * while the dialog exists. Each test first sets the language on the shared Localizer, because the
 * replacement depends on the current language.
 */
#include "editions/card_extras/CardWords.h"
#include "core/Localizer.h"
#include "editions/card_extras/ui/CardNewChooser.h"
#include "editor/EditorEnv.h"
#include "printing/CardWords.h"
#include "printing/ui/DlgDruckauswahl.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

namespace editions_card_words_test_cases {

// One row of the table: the language index to set, the text given to ReplaceCardWords and the text
// it must return.
struct CardWordsCase
{
  int Language;
  const char* Text;
  const char* Expected;
};

// Only whole words in the exact case of the table are replaced. In German, "Etiketten" becomes
// "Visitenkarten", but lower-case "etiketten" and the singular "Etikett" stay. English replaces
// "labels" but keeps a leading "Labels". French keeps a capitalised "Étiquettes". Languages 3, 6
// and 7 change nothing, even with other languages' words. Portuguese also swaps the singular,
// giving "Nenhuma cartão falta".
const CardWordsCase CardWordsCases[] = {
  {0, "Welche Etiketten fehlen auf dem ersten Bogen?", "Welche Visitenkarten fehlen auf dem ersten Bogen?"},
  {0, "Kein Etikett fehlt", "Kein Etikett fehlt"},
  {0, "Etiketten, Etiketten", "Visitenkarten, Visitenkarten"},
  {0, "etiketten", "etiketten"},
  {1, "Which labels are missing on the first page?", "Which cards are missing on the first page?"},
  {1, "No missing labels", "No missing cards"},
  {1, "Labels missing: labels", "Labels missing: cards"},
  {2, "Quelles étiquettes manquent ?", "Quelles cartes manquent ?"},
  {2, "Étiquettes", "Étiquettes"},
  {3, "Quali etichette mancano?", "Quali etichette mancano?"},
  {4, "¿Qué etiquetas faltan?", "¿Qué tarjetas faltan?"},
  {5, "Que etiquetas faltam?", "Que cartões faltam?"},
  {5, "Nenhuma etiqueta falta", "Nenhuma cartão falta"},
  {5, "etiquetas e etiqueta", "cartões e cartão"},
  {6, "etiquetas labels Etiketten", "etiquetas labels Etiketten"},
  {7, "Etiketten", "Etiketten"},
};

// Each test gets its own TEditorEnv, which lives as long as the test does.
class CardWordsTest : public ::testing::Test
{
protected:
  TEditorEnv Env;
};

TEST_F(CardWordsTest, EachLanguagesWordInOrderAndCase)
{
  for (const CardWordsCase& c : CardWordsCases) {
    // The assert stops the loop when the index was not taken, since the expectation below depends
    // on the language actually in force.
    Localizer().SetLanguage(c.Language);
    ASSERT_EQ(Localizer().LanguageIndex(), c.Language);
    EXPECT_EQ(ReplaceCardWords(QString::fromUtf8(c.Text)), QString::fromUtf8(c.Expected))
      << c.Language << ": " << c.Text;
  }
}

TEST_F(CardWordsTest, OnlyTheCardEditionsPrintDialogSpeaksOfCards)
{
  // Before InstallCardWords the dialog keeps the label wording; the braces end each dialog before
  // the next one is built.
  Localizer().SetLanguage(0);
  {
    TDlgDruckauswahl Label;
    EXPECT_EQ(Label.Label5->text(), "Welche Etiketten fehlen auf dem ersten Bogen?");
    EXPECT_EQ(Label.Label7->text(), "Bitte markieren Sie die Etiketten, die auf dem ersten Bogen fehlen");
  }
  // Dialogs built from here get the card words in their labels, while the button text "Kein
  // Etikett fehlt" keeps its singular, as in the table.
  InstallCardWords();
  {
    TDlgDruckauswahl Card;
    EXPECT_EQ(Card.Label5->text(), "Welche Visitenkarten fehlen auf dem ersten Bogen?");
    EXPECT_EQ(Card.Label7->text(), "Bitte markieren Sie die Visitenkarten, die auf dem ersten Bogen fehlen");
    EXPECT_EQ(Card.cmdKeinsFehlt->text(), "Kein Etikett fehlt");
  }
  Localizer().SetLanguage(1);
  TDlgDruckauswahl English;
  // Clearing the hook after the dialog was built does not undo its texts, so the expectations
  // below still see cards.
  SetCardWordsHook(nullptr);
  // The English texts are translated before the words are replaced.
  EXPECT_EQ(English.Label5->text(), "Which cards are missing on the first sheet?");
  EXPECT_EQ(English.cmdKeinsFehlt->text(), "No missing cards");
}

// With the shipped language files the card words are those of the table:
// German, English, French, Spanish and Portuguese speak of cards, the other
// languages keep their texts. A language switch while the dialog is open
// gives it the new language's texts with that language's card words.
TEST_F(CardWordsTest, TheShippedLanguagesAndASwitchWhileOpen)
{
  Localizer().SetLanguageFolder(QStringLiteral(":/lang/"));
  // Indexes 3 and 8 are not in the loop. Each pass builds one dialog without the hook and one with
  // it, then clears the hook so the next pass starts without it.
  for (int lang : {0, 1, 2, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15}) {
    Localizer().SetLanguage(lang);
    ASSERT_EQ(Localizer().LanguageIndex(), lang);
    SetCardWordsHook(nullptr);
    TDlgDruckauswahl Label;
    InstallCardWords();
    TDlgDruckauswahl Card;
    SetCardWordsHook(nullptr);
    const char* code = LangData[lang].Code;
    // Indexes 0 to 5 must change Label5 and Label7; every higher index in the loop must leave them
    // as they are.
    const bool cards = lang <= 5;
    EXPECT_EQ(Card.Label5->text() != Label.Label5->text(), cards) << code;
    EXPECT_EQ(Card.Label7->text() != Label.Label7->text(), cards) << code;
    // For index 15 the button text must also stay the same with and without the hook.
    if (lang == 15) {
      EXPECT_EQ(Card.cmdKeinsFehlt->text(), Label.cmdKeinsFehlt->text());
    }
  }

  // A German dialog built with the hook, then switched to English while it exists, must redo its
  // texts in English with the English card word.
  Localizer().SetLanguage(0);
  InstallCardWords();
  TDlgDruckauswahl Card;
  Localizer().SetLanguage(1);
  EXPECT_EQ(Card.Label5->text(), "Which cards are missing on the first sheet?");
  EXPECT_EQ(Card.cmdKeinsFehlt->text(), "No missing cards");
  Localizer().SetLanguage(0);
  // The hook is cleared only after the switch back to German, so that retranslation still had it;
  // clearing it afterwards leaves the German card words in place.
  SetCardWordsHook(nullptr);
  EXPECT_EQ(Card.Label5->text(), "Welche Visitenkarten fehlen auf dem ersten Bogen?");
  EXPECT_EQ(Card.cmdKeinsFehlt->text(), "Kein Etikett fehlt");
}

} // namespace editions_card_words_test_cases
