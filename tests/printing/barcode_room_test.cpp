// A barcode takes the narrowest bars a scanner reads at the printer's
// resolution; where its bars with the quiet zones of its standard still
// reach past its label (or its CD ring), wherever its box is, the print
// names the barcode and the width it needs before anything prints, and a
// serial print names afterwards every record whose barcode came out so.
#include "MergeFigures.h"

#include "core/Localizer.h"
#include "document/MMRgn.h"

#include <QLocale>

namespace printing_barcode_room_test_cases {

namespace {

QString RoomQuestion(int Dpi, const QString& Wide)
{
  return QStringLiteral("Diese Barcodes passen samt der Ruhezone, die ein Scanner vor und hinter den Strichen "
                        "braucht, nicht auf das Etikett: Sie würden abgeschnitten oder ohne Ruhezone gedruckt "
                        "und wären nicht sicher lesbar (Barcode: nötige Breite bei %1 dpi): %2. Trotzdem "
                        "drucken?")
    .arg(Dpi)
    .arg(Wide);
}

QString CutRecordsNote(int Count, const QString& Lines)
{
  return QStringLiteral("Auf den Etiketten dieser Datensätze (Anzahl: %1) passte ein Barcode samt der Ruhezone, "
                        "die ein Scanner vor und hinter den Strichen braucht, nicht auf das Etikett: Er wurde "
                        "abgeschnitten oder ohne Ruhezone gedruckt und ist nicht sicher lesbar (Datensatz, Feld "
                        "und Wert: nötige Breite): \n%2")
    .arg(Count)
    .arg(Lines);
}

const QString Letters36 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJ");

class BarcodeRoomTest : public PrintJobTest
{
protected:
  ~BarcodeRoomTest() override { Localizer().SetLanguage(0); }

  // One label of Width x 20 mm a sheet; a UPC-A in a box of BoxWidth x 15
  // mm in its middle, fed from "12 UPC" when Field.
  void MakeLabel(float Width, float BoxWidth, bool Field)
  {
    Records.Clear();
    Records.Fields = {{"12 UPC", TFieldType::String, 0}};
    for (const char* Code : {"0-42272-00558-1", "0-36000-29145-2"}) {
      std::vector<QVariant> Row{QString::fromLatin1(Code)};
      Records.AppendRow(Row);
    }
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

  void Reset(int Dpi)
  {
    Child.Designs.clear();
    Child.Captions.clear();
    Child.Records = nullptr;
    Child.Sheet.Quer = 0;
    Printer->DpiX = Printer->DpiY = Dpi;
    Env.Fakes.Messages->Clear();
    Printer->Log.clear();
    Labels.clear();
  }

  JobContext MCtx;
  TDataSet Records;
};

} // namespace

// A UPC-A needs its 95 modules of bars and 9 of quiet zone on each side:
// 113 modules, 2 dots each at 203 dpi (28.3 mm), 3 at 300 and 6 at 600
// (28.7 mm). Labels that leave that room print without a word, also when
// the symbol outgrows its box; a narrower label is named before the run
// with the width the code needs, and "Nein" prints nothing.
TEST_F(BarcodeRoomTest, ABarcodeWiderThanItsLabelIsNamedBeforeThePrint)
{
  MCtx.Child = &Child;
  const struct
  {
    int Dpi;
    float Label, Box;
    bool Field;
    const char* Said; // empty: printed without a question
  } Cases[] = {
    {203, 30, 30, true, ""},
    {203, 28.5f, 20, true, ""},
    {203, 28, 20, true, "UPC-A <12 UPC>: 28,3 mm"},
    {300, 29, 20, false, ""},
    {300, 28.5f, 20, false, "UPC-A 03600029145: 28,7 mm"},
    {600, 28.5f, 10, true, "UPC-A <12 UPC>: 28,7 mm"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::to_string(C.Dpi) + " dpi, label " + std::to_string(C.Label));
    Reset(C.Dpi);
    MakeLabel(C.Label, C.Box, C.Field);
    Env.Fakes.Messages->Answers.push_back(platform::mbNo);
    Print();
    const QStringList Texts = Env.Fakes.Messages->Texts();
    if (!*C.Said) {
      EXPECT_TRUE(Texts.isEmpty()) << Texts.join("; ").toStdString();
      EXPECT_TRUE(Printer->Log.contains("EndDoc")) << Printer->Log.join(", ").toStdString();
      continue;
    }
    ASSERT_EQ(Texts.size(), 1) << Texts.join("; ").toStdString();
    EXPECT_EQ(Env.Fakes.Messages->Shown[0].Type, platform::MsgType::Confirmation);
    EXPECT_EQ(Texts[0], RoomQuestion(C.Dpi, QString::fromUtf8(C.Said)));
    EXPECT_FALSE(Printer->Log.contains("BeginDoc")) << Printer->Log.join(", ").toStdString();
    // "Ja" prints it as it is.
    Env.Fakes.Messages->Clear();
    Env.Fakes.Messages->Answers.push_back(platform::mbYes);
    Print();
    EXPECT_TRUE(Printer->Log.contains("EndDoc")) << Printer->Log.join(", ").toStdString();
  }
}

// In English the same question, the width in the user's number format.
TEST_F(BarcodeRoomTest, TheQuestionInEnglish)
{
  MCtx.Child = &Child;
  Localizer().SetLanguageFolder(QStringLiteral(":/lang/"));
  Localizer().SetLanguage(1);
  Printer->DpiX = Printer->DpiY = 203;
  MakeLabel(25, 25, true);
  Env.Fakes.Messages->Answers.push_back(platform::mbNo);
  Print();
  EXPECT_EQ(Env.Fakes.Messages->Texts(),
            QStringList{QStringLiteral("These barcodes do not fit on the label with the quiet zone a scanner needs "
                                       "before and after the bars: they would print cut off or without their "
                                       "quiet zone and might not scan (barcode: width needed at 203 dpi): UPC-A "
                                       "<12 UPC>: %1 mm. Print anyway?")
                          .arg(QLocale().toString(28.3, 'f', 1))});
}

// Serial runs of one barcode fed from the column "Artikel", in a box of
// BoxW x 10 mm: what the user is asked before the run (the first record
// decides there), what is said after it (every record whose symbol reached
// past its label), and how many labels came out.
//
// Widths by hand, at 203 dpi a module of 2 dots (0.2502 mm): Code 128 has
// 11 modules a symbol, 13 for the stop, and 10 modules of quiet zone on
// each side; "A1" and "B3" are start, 2 characters and check: 57 + 20 = 77
// modules, 19.3 mm; "QUIRA-12" 10 symbols: 123 + 20 = 143 modules, 35.8 mm
// (not the 41.3 mm of 20 modules a side); "QUIRA-LONG-77" 15 symbols (an
// even run of two digits at the end stays in code set B): 178 + 20 = 198
// modules, 49.5 mm; 36 letters 38 symbols: 431 + 20 = 451 modules, 112.9
// mm. Code 39 "A1" with its check character B is *A1B*: 5 characters of 6
// narrow and 3 wide elements and 4 narrow gaps, and ten narrow elements of
// quiet zone a side: 54 narrow and 15 wide elements, at 203 dpi narrow 3
// and wide 7 dots (267 dots, 33.4 mm), at 300 dpi 4 and 9 (29.7 mm);
// "QUIRA-12" with its check character L is 11 characters, 96 narrow and 33
// wide elements, 519 dots at 203 dpi: 64.9 mm. An EAN-13 has 95 modules of
// bars and quiet zones of 11 and 7 modules: 113 modules, 28.3 mm.
TEST_F(BarcodeRoomTest, EveryRecordWhoseBarcodeReachesPastItsLabelIsNamed)
{
  const struct
  {
    const char* Name;
    uint8_t Type;
    int Dpi;
    float LabelW, LabelH;
    bool Landscape;
    float BoxX, BoxY, BoxW, Angle;
    QStringList Values;
    const char* Asked; // before the run; empty: no question
    int Answer;
    QStringList After; // after the run; empty: nothing said
    int Printed;
  } Cases[] = {
    {"later records of a Code 128 on 38 mm labels",
     btCode128,
     203,
     38,
     20,
     false,
     19,
     10,
     30,
     0,
     {"A1", Letters36, "B3", "QUIRA-LONG-77"},
     "",
     0,
     {"2 (Artikel=" + Letters36 + ": 112,9 mm)", "4 (Artikel=QUIRA-LONG-77: 49,5 mm)"},
     4},
    {"a Code 128 that fits with its own quiet zone",
     btCode128,
     203,
     38,
     20,
     false,
     19,
     10,
     30,
     0,
     {"QUIRA-12", "B3"},
     "",
     0,
     {},
     2},
    {"the first record of a Code 128, printed anyway",
     btCode128,
     203,
     38,
     20,
     false,
     19,
     10,
     30,
     0,
     {"QUIRA-LONG-77", "A1"},
     "Code 128 <Artikel>: 49,5 mm",
     platform::mbYes,
     {"1 (Artikel=QUIRA-LONG-77: 49,5 mm)"},
     2},
    {"a Code 39 at 203 dpi",
     btCode39,
     203,
     38,
     20,
     false,
     19,
     10,
     19,
     0,
     {"A1"},
     "",
     0,
     {},
     1},
    {"a Code 39 that does not fit even at its narrowest",
     btCode39,
     203,
     38,
     20,
     false,
     19,
     10,
     19,
     0,
     {"QUIRA-12", "A1"},
     "Code 39 <Artikel>: 64,9 mm",
     platform::mbNo,
     {},
     0},
    {"the same Code 39 at 300 dpi",
     btCode39,
     300,
     38,
     20,
     false,
     19,
     10,
     19,
     0,
     {"A1"},
     "",
     0,
     {},
     1},
    {"an EAN-13 within its box, the box past the label",
     btEAN13,
     203,
     38,
     20,
     false,
     30,
     10,
     30,
     0,
     {"400638133393", "4006381333931"},
     "EAN 13 <Artikel>: 28,3 mm",
     platform::mbYes,
     {"1 (Artikel=400638133393: 28,3 mm)", "2 (Artikel=4006381333931: 28,3 mm)"},
     2},
    {"the same EAN-13 in the label's middle",
     btEAN13,
     203,
     38,
     20,
     false,
     19,
     10,
     30,
     0,
     {"400638133393"},
     "",
     0,
     {},
     1},
    {"a Code 128 turned upright on a label 20 mm high",
     btCode128,
     203,
     38,
     20,
     false,
     19,
     10,
     30,
     90,
     {"QUIRA-12", "B3"},
     "Code 128 <Artikel>: 35,8 mm",
     platform::mbYes,
     {"1 (Artikel=QUIRA-12: 35,8 mm)"},
     2},
    {"later records on a landscape sheet",
     btCode128,
     203,
     20,
     38,
     true,
     19,
     10,
     30,
     0,
     {"A1", "QUIRA-LONG-77", "QUIRA-12"},
     "",
     0,
     {"2 (Artikel=QUIRA-LONG-77: 49,5 mm)"},
     3},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    Reset(C.Dpi);
    MCtx.Child = &Child;
    Records.Clear();
    Records.Fields = {{"Artikel", TFieldType::String, 0}};
    for (const QString& V : C.Values) {
      std::vector<QVariant> Row{V};
      Records.AppendRow(Row);
    }
    // Two columns with a gap of 3 mm: a cut symbol reaches the neighbour's
    // clip no further than half the gap.
    Child.SetSheet(2, 4, C.LabelW, C.LabelH, 5, 5, 3, 3);
    Child.Sheet.Quer = C.Landscape ? 1 : 0;
    TEinzelEtikett* Design = Child.AddDesign(&MCtx, "Artikel");
    auto B = std::make_unique<TBarcode>(&MCtx);
    B->Barcode().SetBarcodeType(C.Type);
    B->Barcode().SetText(QStringLiteral("0"));
    B->Barcode().SetFieldName(QStringLiteral("Artikel"));
    B->SetCenterX(C.BoxX);
    B->SetCenterY(C.BoxY);
    B->SetWidth(C.BoxW);
    B->SetHeight(10);
    B->SetAngle(C.Angle);
    B->Recalc();
    Design->AddFigure(std::move(B), false);
    Child.Records = &Records;
    Answers->Dataset.Serial = TSerialPrintAnswers();
    Answers->Dataset.Serial.Pattern = QString(8, u'1');
    if (*C.Asked)
      Env.Fakes.Messages->Answers.push_back(C.Answer);
    Print();
    QStringList Said;
    if (*C.Asked)
      Said << RoomQuestion(C.Dpi, QString::fromUtf8(C.Asked));
    if (!C.After.isEmpty())
      Said << CutRecordsNote(int(C.After.size()), C.After.join(u'\n'));
    EXPECT_EQ(Env.Fakes.Messages->Texts(), Said);
    EXPECT_EQ(int(Labels.size()), C.Printed);
    EXPECT_EQ(Printer->Log.contains("EndDoc"), C.Printed > 0);
  }
}

// CD stock printed ring by ring: a barcode prints in the ring its centre
// lies on and must fit that ring, not the page the rings are on. A barcode
// of no ring prints nowhere and is not asked about; with "Markierung" only
// the selected figures count.
TEST_F(BarcodeRoomTest, OnCdStockTheRingDecides)
{
  const struct
  {
    const char* Name;
    float X, Y;
    QString Text;
    bool Selected;
    const char* Asked;
  } Cases[] = {
    {"in the middle of the ring", 60, 60, QStringLiteral("QUIRA-12"), true, ""},
    {"near the ring's edge, where the ring is wide enough", 60, 113, QStringLiteral("QUIRA-12"), true, ""},
    {"nearer the edge, where the ring is too narrow", 60, 117, QStringLiteral("QUIRA-12"), true,
     "Code 128 QUIRA-12: 35,8 mm"},
    {"on no ring", 170, 250, Letters36, true, ""},
    {"not selected, printing the selection", 60, 117, QStringLiteral("QUIRA-12"), false, ""},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    Reset(203);
    Child.SetSheet(1, 1, 210, 297, 0, 0, 0, 0);
    Child.Sheet.Regionen.Clear();
    // A disc of 116 mm: at 53 mm below its centre it is 47 mm wide, at 57
    // mm 21 mm.
    Child.Sheet.Regionen.AddEllipseAt("Ring 1", rfClip | rfZoom, 60, 60, 116, 116, 1);
    Child.Sheet.Regionen.AddRect("Etikett", rfZoom, 0, 0, 210, 297, 0);
    Child.ClipRing = true;
    Ctx.RingVisible = true;
    Ctx.RingOn = true;
    TEinzelEtikett* Design = Child.AddDesign(&Ctx, "CD");
    auto Mark = std::make_unique<TRechteck>(&Ctx);
    Mark->SetCenterX(60);
    Mark->SetCenterY(40);
    Mark->SetWidth(5);
    Mark->SetHeight(5);
    Mark->Selected = true;
    Design->AddFigure(std::move(Mark), false);
    auto B = std::make_unique<TBarcode>(&Ctx);
    B->Barcode().SetBarcodeType(btCode128);
    B->Barcode().SetText(C.Text);
    B->SetCenterX(C.X);
    B->SetCenterY(C.Y);
    B->SetWidth(20);
    B->SetHeight(10);
    B->Recalc();
    B->Selected = C.Selected;
    Design->AddFigure(std::move(B), false);
    Answers->CIL.Range = C.Selected ? prAll : prSelection;
    if (*C.Asked)
      Env.Fakes.Messages->Answers.push_back(platform::mbNo);
    Print();
    ASSERT_EQ(Answers->CILShown.size(), 1u);
    Answers->CILShown.clear();
    if (!*C.Asked) {
      EXPECT_TRUE(Env.Fakes.Messages->Texts().isEmpty()) << Env.Fakes.Messages->Texts().join("; ").toStdString();
      EXPECT_TRUE(Printer->Log.contains("EndDoc"));
      continue;
    }
    EXPECT_EQ(Env.Fakes.Messages->Texts(), QStringList{RoomQuestion(203, QString::fromUtf8(C.Asked))});
    EXPECT_FALSE(Printer->Log.contains("BeginDoc"));
  }
}

} // namespace printing_barcode_room_test_cases
