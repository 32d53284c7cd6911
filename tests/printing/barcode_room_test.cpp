// A barcode takes the narrowest bars a scanner reads at the printer's
// resolution; where even those reach past its label, the print names the
// barcode and the width it needs before anything prints.
#include "MergeFigures.h"

#include "core/Localizer.h"

#include <QLocale>

namespace printing_barcode_room_test_cases {

namespace {

class BarcodeRoomTest : public PrintJobTest
{
protected:
  BarcodeRoomTest()
  {
    MCtx.Child = &Child;
    Records.Fields = {{"12 UPC", TFieldType::String, 0}};
    for (const char* Code : {"0-42272-00558-1", "0-36000-29145-2"}) {
      std::vector<QVariant> Row{QString::fromLatin1(Code)};
      Records.AppendRow(Row);
    }
  }
  ~BarcodeRoomTest() override { Localizer().SetLanguage(0); }

  // One label of Width x 20 mm a sheet; a UPC-A in a box of BoxWidth x 15
  // mm in its middle, fed from "12 UPC" when Field.
  void MakeLabel(float Width, float BoxWidth, bool Field)
  {
    Child.SetSheet(1, 1, Width, 20, 0, 0, 0, 0, Width, 20);
    TEinzelEtikett* Design = Child.AddDesign(&MCtx, "UPC");
    auto B = std::make_unique<TBarcode>(&MCtx);
    B->Barcode().SetBarcodeType(btUPC_A);
    B->Barcode().SetText(QStringLiteral("03600029145"));
    if (Field)
      B->Barcode().SetFieldName(QStringLiteral("12 UPC"));
    B->SetCenterX(Width / 2);
    B->SetCenterY(10);
    B->SetWidth(BoxWidth);
    B->SetHeight(15);
    B->Recalc();
    Design->AddFigure(std::move(B), false);
    if (Field) {
      Child.Records = &Records;
      Answers->Dataset.Serial.Pattern = QStringLiteral("1");
    }
  }

  JobContext MCtx;
  TDataSet Records;
};

} // namespace

// A UPC-A is 115 modules with its quiet zones: 2 dots each at 203 dpi
// (28.8 mm), 3 at 300 (29.2 mm), 6 at 600 (29.2 mm). Labels that leave that
// room print without a word, also when the symbol outgrows its box; a
// narrower label is named before the run with the width the code needs,
// and "Nein" prints nothing.
TEST_F(BarcodeRoomTest, ABarcodeWiderThanItsLabelIsNamedBeforeThePrint)
{
  const struct
  {
    int Dpi;
    float Label, Box;
    bool Field;
    const char* Said; // empty: printed without a question
  } Cases[] = {
    {203, 30, 30, true, ""},
    {203, 29, 20, true, ""},
    {203, 28, 20, true, "203 dpi|UPC-A <12 UPC>: 28,8 mm"},
    {300, 29.5f, 20, false, ""},
    {300, 29, 20, false, "300 dpi|UPC-A 03600029145: 29,2 mm"},
    {600, 29, 10, true, "600 dpi|UPC-A <12 UPC>: 29,2 mm"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::to_string(C.Dpi) + " dpi, label " + std::to_string(C.Label));
    Child.Designs.clear();
    Child.Captions.clear();
    Child.Records = nullptr;
    Printer->DpiX = Printer->DpiY = C.Dpi;
    MakeLabel(C.Label, C.Box, C.Field);
    Env.Fakes.Messages->Clear();
    Env.Fakes.Messages->Answers.push_back(platform::mbNo);
    Printer->Log.clear();
    Print();
    const QStringList Texts = Env.Fakes.Messages->Texts();
    if (!*C.Said) {
      EXPECT_TRUE(Texts.isEmpty()) << Texts.join("; ").toStdString();
      EXPECT_TRUE(Printer->Log.contains("EndDoc")) << Printer->Log.join(", ").toStdString();
      continue;
    }
    const QStringList Parts = QString::fromUtf8(C.Said).split(u'|');
    ASSERT_EQ(Texts.size(), 1) << Texts.join("; ").toStdString();
    EXPECT_EQ(Env.Fakes.Messages->Shown[0].Type, platform::MsgType::Confirmation);
    EXPECT_EQ(
      Texts[0],
      QStringLiteral("Diese Barcodes sind selbst mit dem schmalsten Modul, das ein Scanner bei %1 liest, "
                     "breiter, als das Etikett Platz lässt, und würden abgeschnitten und unlesbar "
                     "gedruckt (Barcode: nötige Breite): %2. Trotzdem drucken?")
        .arg(Parts[0], Parts[1]));
    EXPECT_FALSE(Printer->Log.contains("BeginDoc")) << Printer->Log.join(", ").toStdString();
    // "Ja" prints it as it is.
    Env.Fakes.Messages->Clear();
    Env.Fakes.Messages->Answers.push_back(platform::mbYes);
    Print();
    EXPECT_EQ(Env.Fakes.Messages->Texts().size(), 1);
    EXPECT_TRUE(Printer->Log.contains("EndDoc")) << Printer->Log.join(", ").toStdString();
  }
}

// In English the same question, the width in the user's number format.
TEST_F(BarcodeRoomTest, TheQuestionInEnglish)
{
  Localizer().SetLanguageFolder(QStringLiteral(":/lang/"));
  Localizer().SetLanguage(1);
  Printer->DpiX = Printer->DpiY = 203;
  MakeLabel(25, 25, true);
  Env.Fakes.Messages->Answers.push_back(platform::mbNo);
  Print();
  EXPECT_EQ(
    Env.Fakes.Messages->Texts(),
    QStringList{QStringLiteral("These barcodes are wider than the label leaves room for even with the "
                               "narrowest module a scanner reads at 203 dpi, and would print cut off and "
                               "unreadable (barcode: width needed): UPC-A <12 UPC>: %1 mm. Print anyway?")
                  .arg(QLocale().toString(28.8, 'f', 1))});
}

} // namespace printing_barcode_room_test_cases
