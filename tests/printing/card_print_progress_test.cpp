// The progress window of a print names the piece it prints: a label, and in
// the business-card edition, which speaks of cards, a card; so does the
// question before a print about barcodes too wide for the piece. The
// singular is no word the edition's replacement of plurals touches, so
// each text has one of its own, in every language the program ships.
#include "PrintFixture.h"

#include "core/Localizer.h"
#include "document/Barcode.h"
#include "printing/CardWords.h"
#include "specials/VXBarcode.h"

#include <QLocale>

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

// A Code 128 of 36 letters (112.9 mm at 203 dpi) on cards of 90 x 50 mm.
TEST_F(PrintJobTest, TheQuestionAboutWideBarcodesNamesACardWhereTheProgramSpeaksOfCards)
{
  Child.SetSheet(2, 2, 90, 50, 10, 10, 10, 10);
  auto B = std::make_unique<TBarcode>(&Ctx);
  B->Barcode().SetBarcodeType(btCode128);
  const QString Letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJ");
  B->Barcode().SetText(Letters);
  B->SetCenterX(45);
  B->SetCenterY(25);
  B->SetWidth(30);
  B->SetHeight(15);
  B->Recalc();
  Child.AddDesign(&Ctx, "Karte")->AddFigure(std::move(B), false);
  Answers->Auswahl.LabelCount = 1;
  Answers->Auswahl.Pattern = QStringLiteral("1111");
  Printer->DpiX = Printer->DpiY = 203;
  Localizer().SetLanguageFolder(QStringLiteral(":/lang/"));
  const QString Wide = QStringLiteral("Code 128 %1: %2 mm").arg(Letters, QLocale().toString(112.9, 'f', 1));
  const struct
  {
    int Language;
    bool Cards;
    const char* Where; // the words before the colon that name the piece
  } Cases[] = {
    {0, false, "nicht auf das Etikett"},
    {0, true, "nicht auf die Visitenkarte"},
    {1, false, "do not fit on the label"},
    {1, true, "do not fit on the card"},
  };
  QStringList Said;
  for (const auto& C : Cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(C.Language).arg(C.Cards).toStdString());
    Localizer().SetLanguage(C.Language);
    SetCardWordsHook(C.Cards ? CardPlurals : nullptr);
    Env.Fakes.Messages->Clear();
    Env.Fakes.Messages->Answers.push_back(platform::mbNo);
    Print();
    SetCardWordsHook(nullptr);
    const QStringList Texts = Env.Fakes.Messages->Texts();
    ASSERT_EQ(Texts.size(), 1);
    EXPECT_TRUE(Texts[0].contains(QString::fromUtf8(C.Where))) << Texts[0].toStdString();
    EXPECT_TRUE(Texts[0].contains(QStringLiteral("203 dpi")) && Texts[0].contains(Wide))
      << Texts[0].toStdString();
    EXPECT_TRUE(Labels.empty());
  }
  // Every shipped language has the question for cards in its own words.
  Localizer().SetLanguage(0);
  const QString German = GetLangText(QStringLiteral("IDS_ETIKETTPRINTER16KARTE"));
  for (const int Lang : {2, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15}) {
    Localizer().SetLanguage(Lang);
    ASSERT_EQ(Localizer().LanguageIndex(), Lang);
    const QString Card = GetLangText(QStringLiteral("IDS_ETIKETTPRINTER16KARTE"));
    EXPECT_NE(Card, GetLangText(QStringLiteral("IDS_ETIKETTPRINTER16"))) << Lang;
    EXPECT_NE(Card, German) << Lang;
  }
  Localizer().SetLanguage(0);
}

} // namespace printing_card_print_progress_test_cases
