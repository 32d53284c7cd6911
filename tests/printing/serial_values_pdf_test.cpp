// Serial printing of text files whose values or columns do not suit the
// design: a column the design asks for is missing, the file is empty, a
// value is far longer than a label holds, a quoted value breaks its line or
// holds a NUL byte, accents come as combining marks. The records go through
// the text-file source and the serial print to a PDF; each label's text is
// read back by pdftotext from the rich text's box alone.
#include "DataSourceSupport.h"
#include "MergeFigures.h"
#include "PdfPrintSupport.h"
#include "XlsFormatsBook.h"

#include "document/Barcode.h"
#include "document/RTFText.h"
#include "platform/RichEdit.h"
#include "platform/print/QtPrinter.h"
#include "printing/DataSources.h"
#include "printing/SourceConnection.h"
#include "richtext/RTFDrawer.h"
#include "specials/VXBarcode.h"

#include <QFileInfo>
#include <QRawFont>
#include <QRegularExpression>

namespace printing_serial_values_pdf_test_cases {

namespace {

// Labels of 100 x 70 mm, two across and four down; the rich text fills the
// upper 50 mm of each, an EAN-13 from the column "EAN" lies below it.
constexpr float ValuesLabelW = 100, ValuesLabelH = 70;
constexpr float ValuesTextTop = 2, ValuesTextH = 48;

const char* const ValuesHeader = "Anrede;Vorname;Name;Strasse;PLZ;Ort;Bemerkung;EAN";
const char* const ValuesSecondRow = "Frau;Anna;Schmidt;Ringstr. 5;10115;Berlin;ok;4012345678901";

struct ValuesCase
{
  const char* Name;
  QByteArray Csv;       // the whole file
  int NoteRepeats;      // how often the text holds the field "Bemerkung"
  QStringList First;    // the first record's label, line by line
  QString FirstLineOf;  // the first record's next line begins so (long values)
  QStringList Messages; // "Q: " question, "I: " information, "E: " error
};

QByteArray ValuesFile(const QByteArray& FirstRow, const char* Header = ValuesHeader)
{
  return QByteArray(Header) + "\r\n" + FirstRow + "\r\n" + ValuesSecondRow + "\r\n";
}

QByteArray Repeated(const char* Piece, int Times)
{
  QByteArray B;
  for (int i = 0; i < Times; ++i)
    B += Piece;
  return B;
}

const QStringList MeierLines{"Guten Tag Herr Hans Meier,", "Hauptstr. 1", "50667 Köln"};
const QString CutListing = QStringLiteral("I: Bei diesen Datensätzen war ein Wert zu lang und wurde gekürzt "
                                          "gedruckt (Datensatz, Feld und Wert): \n1 (Bemerkung=%1...)");
// Long values also outgrow the rich text's box: the records lack the rest.
const QString BoxListing =
  QStringLiteral("I: Bei diesen Datensätzen (Anzahl: %1) passte ein Text nicht in sein "
                 "Feld; was nicht hineinpasste, fehlt auf dem Etikett (Datensatz und "
                 "fehlender Text): %2");
const QString MissingQuestion =
  QStringLiteral("Q: Die Datenquelle hat diese Felder des Designs nicht: Name, EAN. "
                 "Sie bleiben auf den Etiketten leer. Trotzdem drucken?");

std::vector<ValuesCase> ValuesCases()
{
  const QByteArray Meier = "Herr;Hans;Meier;Hauptstr. 1;50667;Köln;";
  return {
    {"missing_column",
     ValuesFile("Herr;Hans;Meier;Hauptstr. 1;50667;Köln;ok;4006381333931",
                "Anrede;Vorname;Nachname;Strasse;PLZ;Ort;Bemerkung;Artikel"),
     1,
     {"Guten Tag Herr Hans ,", "Hauptstr. 1", "50667 Köln", "ok"},
     {},
     // The fields the user let print empty are not listed again afterwards.
     {MissingQuestion}},
    {"missing_column_and_long_value",
     ValuesFile("Herr;Hans;Meier;Hauptstr. 1;50667;Köln;" + Repeated("x-", 30000) + ";4006381333931",
                "Anrede;Vorname;Nachname;Strasse;PLZ;Ort;Bemerkung;Artikel"),
     1,
     {"Guten Tag Herr Hans ,", "Hauptstr. 1", "50667 Köln"},
     QStringLiteral("x-x-x-x-"),
     {MissingQuestion, CutListing.arg(QString::fromLatin1(Repeated("x-", 20))),
      BoxListing.arg(1).arg("\n1 (" + QString::fromLatin1(Repeated("x-", 20)) + "...)")}},
    {"refused_value",
     ValuesFile("Herr;Hans;Meier;Hauptstr. 1;50667;Köln;ok;59012341234X"),
     1,
     MeierLines + QStringList{"ok"},
     {},
     {"E: Bei diesen Datensätzen konnte ein Feld nicht gedruckt werden (Datensatz, Feld und Wert): \n"
      "1 (EAN=59012341234X)"}},
    {"ten_thousand_characters",
     ValuesFile(Meier + Repeated("x-", 5000) + ";4006381333931"),
     294,
     MeierLines,
     QStringLiteral("x-x-x-x-"),
     {CutListing.arg(QString::fromLatin1(Repeated("x-", 20))),
      BoxListing.arg(2).arg("\n1 (" + QString::fromLatin1(Repeated("x-", 20)) + "...)\n2 (" +
                            QString::fromLatin1(Repeated("ok ", 14)).left(40) + "...)")}},
    {"sixty_thousand_characters",
     ValuesFile(Meier + Repeated("x-", 30000) + ";4006381333931"),
     1,
     MeierLines,
     QStringLiteral("x-x-x-x-"),
     {CutListing.arg(QString::fromLatin1(Repeated("x-", 20))),
      BoxListing.arg(1).arg("\n1 (" + QString::fromLatin1(Repeated("x-", 20)) + "...)")}},
    {"line_break_in_quotes",
     ValuesFile(Meier + "\"Zeile1\r\nZeile2\";4006381333931"),
     1,
     MeierLines + QStringList{"Zeile1", "Zeile2"},
     {},
     {}},
    {"nul_byte",
     ValuesFile(Meier + QByteArray("Ab\0cd", 5) + ";4006381333931"),
     1,
     MeierLines + QStringList{"Abcd"},
     {},
     {}},
    {"combining_marks",
     ValuesFile("Herr;Rene\xCC\x81;Mu\xCC\x88ller;Hauptstr. 1;50667;Ko\xCC\x88ln;Cafe\xCC\x81;4006381333931"),
     1,
     {"Guten Tag Herr René Müller,", "Hauptstr. 1", "50667 Köln", "Café"},
     {},
     {}},
  };
}

class SerialValuesPdfTest : public PrintJobTest
{
protected:
  SerialValuesPdfTest()
  {
    platform::SetApplicationPrinter(std::make_unique<platform::QtPrinterDevice>(false));
    VCtx.Child = &Child;
    Child.SetSheet(2, 4, ValuesLabelW, ValuesLabelH, 5, 8, 0, 0);
  }
  ~SerialValuesPdfTest() override { platform::SetApplicationPrinter(nullptr); }

  // "Guten Tag <Anrede> <Vorname> <Name>," / "<Strasse>" / "<PLZ> <Ort>" /
  // "<Bemerkung>" (NoteRepeats times, a blank between) and the barcode.
  void MakeDesign(int NoteRepeats)
  {
    TEinzelEtikett* D = Child.AddDesign(&VCtx, "Brief");
    auto T = std::make_unique<TRTFText>(&VCtx);
    platform::RichEdit E;
    E.SetFontName(QStringLiteral("DejaVu Sans"));
    E.SetFontSize(10);
    E.InsertText(QStringLiteral("Guten Tag "));
    E.InsertField(QStringLiteral("Anrede"));
    E.InsertText(QStringLiteral(" "));
    E.InsertField(QStringLiteral("Vorname"));
    E.InsertText(QStringLiteral(" "));
    E.InsertField(QStringLiteral("Name"));
    E.InsertText(QStringLiteral(",\r\n"));
    E.InsertField(QStringLiteral("Strasse"));
    E.InsertText(QStringLiteral("\r\n"));
    E.InsertField(QStringLiteral("PLZ"));
    E.InsertText(QStringLiteral(" "));
    E.InsertField(QStringLiteral("Ort"));
    E.InsertText(QStringLiteral("\r\n"));
    for (int i = 0; i < NoteRepeats; ++i) {
      if (i > 0)
        E.InsertText(QStringLiteral(" "));
      E.InsertField(QStringLiteral("Bemerkung"));
    }
    T->SetRTFText(E.SaveRTF());
    T->SetCenterX(ValuesLabelW / 2);
    T->SetCenterY(ValuesTextTop + ValuesTextH / 2);
    T->SetWidth(ValuesLabelW - 4);
    T->SetHeight(ValuesTextH);
    D->AddFigure(std::move(T), false);
    auto B = std::make_unique<TBarcode>(&VCtx);
    B->Barcode().SetBarcodeType(btEAN13);
    B->Barcode().SetText(QStringLiteral("400638133393"));
    B->Barcode().SetFieldName(QStringLiteral("EAN"));
    B->SetCenterX(ValuesLabelW / 2);
    B->SetCenterY(60);
    B->SetWidth(40);
    B->SetHeight(16);
    D->AddFigure(std::move(B), false);
  }

  // The file read as the text-file source reads it (UTF-8, ";", the first
  // line the column names).
  void Attach(const QByteArray& Csv)
  {
    WriteFile(Dir.filePath("werte.csv"), Csv);
    // The EAN column read as text (a column entry also names the column).
    const QByteArray Ean = Csv.startsWith(ValuesHeader) ? "Col8=EAN Text\r\n" : "";
    WriteFile(Dir.filePath("schema.ini"),
              "[werte.csv]\r\nColNameHeader=true\r\nCharacterSet=65001\r\nFormat=Delimited(;)\r\n" + Ean);
    auto C = OpenSourceConnection(dskText, Dir.filePath("werte.csv"), QString(), nullptr);
    ASSERT_NE(C, nullptr);
    C->Run(TQuerySpec{C->Tables().value(0), QString(), 0}, Records, nullptr);
    Child.Records = &Records;
  }

  void PrintTo(const QString& Pdf)
  {
    Env.Fakes.FileDialogs->SaveAnswers = {Pdf};
    Answers->Dataset.Serial.Pattern = QString(8, '1');
    Print([this](TEtikettPrinter& Job) { VCtx.Job = &Job; });
    VCtx.Job = nullptr;
  }

  // The lines of the rich text of label Index (from 0) on the first page,
  // blanks within a line collapsed.
  QStringList LabelLines(const QString& Pdf, int Index) const
  {
    const double pt = 72 / 25.4;
    const double X = 5 + ValuesLabelW * (Index % 2), Y = 8 + ValuesLabelH * (Index / 2) + ValuesTextTop;
    QString Text =
      RunTool("pdftotext", {"-f", "1", "-l", "1", "-x", QString::number(int(X * pt)), "-y",
                            QString::number(int(Y * pt)), "-W", QString::number(int(ValuesLabelW * pt)), "-H",
                            QString::number(int(ValuesTextH * pt)), Pdf, "-"});
    Text.remove(QLatin1Char('\f'));
    QStringList Lines;
    for (QString L : Text.split(QLatin1Char('\n'))) {
      L = L.simplified();
      if (!L.isEmpty())
        Lines << L;
    }
    return Lines;
  }

  // One rich text with each field on a line of its own.
  void MakeListDesign(const QStringList& Fields)
  {
    TEinzelEtikett* D = Child.AddDesign(&VCtx, "Liste");
    auto T = std::make_unique<TRTFText>(&VCtx);
    platform::RichEdit E;
    E.SetFontName(QStringLiteral("DejaVu Sans"));
    E.SetFontSize(10);
    for (int i = 0; i < Fields.size(); ++i) {
      if (i > 0)
        E.InsertText(QStringLiteral("\r\n"));
      E.InsertField(Fields[i]);
    }
    T->SetRTFText(E.SaveRTF());
    T->SetCenterX(ValuesLabelW / 2);
    T->SetCenterY(ValuesTextTop + ValuesTextH / 2);
    T->SetWidth(ValuesLabelW - 4);
    T->SetHeight(ValuesTextH);
    D->AddFigure(std::move(T), false);
  }

  // A file of the conventions' data as its kind reads it; amounts with two
  // decimals, as the grid gives them.
  void AttachConventions(int Kind, const QString& Name)
  {
    const QString From = QStringLiteral(QUIRA_TEST_DATA "/datasources/conventions/");
    const QStringList Files = {Name, QStringLiteral("schema.ini"), QFileInfo(Name).completeBaseName() + ".fpt"};
    for (const QString& F : Files)
      if (QFile::exists(From + F)) {
        QFile::remove(Dir.filePath(F));
        ASSERT_TRUE(QFile::copy(From + F, Dir.filePath(F)));
      }
    auto C = OpenSourceConnection(Kind, Dir.filePath(Name), QString(), nullptr);
    ASSERT_NE(C, nullptr);
    C->Run(TQuerySpec{C->Tables().value(0), QString(), 0}, Records, nullptr);
    for (TDataField& F : Records.Fields)
      if (F.DataType == TFieldType::Currency || F.DataType == TFieldType::Bcd)
        F.Tag = 3;
    Child.Records = &Records;
  }

  JobContext VCtx;
  TDataSet Records;
  QTemporaryDir Dir;
};

} // namespace

TEST_F(SerialValuesPdfTest, EveryRecordPrintsItsValuesWhatEverTheyHold)
{
  RequirePoppler();
  for (const ValuesCase& C : ValuesCases()) {
    SCOPED_TRACE(C.Name);
    Child.Designs.clear();
    Child.Captions.clear();
    MakeDesign(C.NoteRepeats);
    Records = TDataSet();
    Attach(C.Csv);
    ASSERT_EQ(Records.RecordCount(), 2);
    Env.Fakes.Messages->Shown.clear();
    const QString Pdf = Dir.filePath(QStringLiteral("%1.pdf").arg(QLatin1String(C.Name)));
    PrintTo(Pdf);
    ASSERT_TRUE(QFile::exists(Pdf));
    QStringList Shown;
    for (const ShownMessage& M : Env.Fakes.Messages->Shown)
      Shown << QLatin1String(M.Type == platform::MsgType::Confirmation ? "Q: "
                             : M.Type == platform::MsgType::Error      ? "E: "
                                                                       : "I: ") +
                 M.Text;
    EXPECT_EQ(Shown, C.Messages);

    const QStringList First = LabelLines(Pdf, 0);
    for (const QString& Line : First)
      EXPECT_FALSE(Line.contains(QLatin1Char('<'))) << "a field name on paper: " << Line.toStdString();
    if (C.FirstLineOf.isEmpty())
      EXPECT_EQ(First, C.First);
    else {
      ASSERT_GT(First.size(), C.First.size());
      EXPECT_EQ(First.mid(0, C.First.size()), C.First);
      EXPECT_TRUE(First[C.First.size()].startsWith(C.FirstLineOf)) << First[C.First.size()].toStdString();
    }
    // The record after it is untouched.
    const QStringList Second = LabelLines(Pdf, 1);
    const QString SecondName = QLatin1String(C.Name).startsWith(QLatin1String("missing_column"))
                                 ? QStringLiteral(" ")
                                 : QStringLiteral(" Schmidt");
    EXPECT_EQ(Second.value(0), QStringLiteral("Guten Tag Frau Anna%1,").arg(SecondName));
    EXPECT_EQ(Second.mid(1, 2), QStringList({"Ringstr. 5", "10115 Berlin"}));
    Labels.clear();
  }
}

// An address box made for its placeholders "<Strasse>" and "<PLZ> <Ort>":
// a street that wraps pushes the town below the box. The label shows what
// the box holds, and the user is told the record and what it lacks.
TEST_F(SerialValuesPdfTest, AStreetThatWrapsNamesTheRecordWhoseTownIsMissing)
{
  RequirePoppler();
  TEinzelEtikett* D = Child.AddDesign(&VCtx, "Adresse");
  auto T = std::make_unique<TRTFText>(&VCtx);
  platform::RichEdit E;
  E.SetFontName(QStringLiteral("DejaVu Sans"));
  E.SetFontSize(10);
  E.InsertField(QStringLiteral("Strasse"));
  E.InsertText(QStringLiteral("\r\n"));
  E.InsertField(QStringLiteral("PLZ"));
  E.InsertText(QStringLiteral(" "));
  E.InsertField(QStringLiteral("Ort"));
  T->SetRTFText(E.SaveRTF());
  T->HAlign = 0;
  T->VAlign = 0;
  // Two lines high, 40 mm wide, at the top of the label.
  T->Drawer().Layout(1e6f);
  const float H = T->Drawer().TotalHeight() + float(T->MarginTop + T->MarginBottom) + 0.5f;
  T->SetCenterX(2 + 20);
  T->SetCenterY(ValuesTextTop + H / 2);
  T->SetWidth(40);
  T->SetHeight(H);
  D->AddFigure(std::move(T), false);
  Attach(ValuesFile("Herr;Hans;Meier;Lindenallee 12 Hinterhaus;50667;Köln;ok;4006381333931"));
  ASSERT_EQ(Records.RecordCount(), 2);
  const QString Pdf = Dir.filePath(QStringLiteral("strasse.pdf"));
  PrintTo(Pdf);
  ASSERT_TRUE(QFile::exists(Pdf));
  EXPECT_EQ(LabelLines(Pdf, 0), QStringList({"Lindenallee 12", "Hinterhaus"}));
  EXPECT_EQ(LabelLines(Pdf, 1), QStringList({"Ringstr. 5", "10115 Berlin"}));
  EXPECT_EQ(
    Env.Fakes.Messages->Texts(),
    QStringList({"Bei diesen Datensätzen (Anzahl: 1) passte ein Text nicht in sein Feld; was nicht "
                 "hineinpasste, fehlt auf dem Etikett (Datensatz und fehlender Text): \n1 (50667 Köln)"}));
}

TEST_F(SerialValuesPdfTest, MissingColumnsAskBeforeTheRunAndNoStopsIt)
{
  MakeDesign(1);
  Attach(ValuesFile("Herr;Hans;Meier;Hauptstr. 1;50667;Köln;ok;4006381333931",
                    "Anrede;Vorname;Nachname;Strasse;PLZ;Ort;Bemerkung;Artikel"));
  Env.Fakes.Messages->Answers.push_back(platform::mbNo);
  const QString Pdf = Dir.filePath(QStringLiteral("nein.pdf"));
  PrintTo(Pdf);
  ASSERT_EQ(Env.Fakes.Messages->Shown.size(), 1);
  EXPECT_EQ(Env.Fakes.Messages->Shown[0].Type, platform::MsgType::Confirmation);
  EXPECT_TRUE(Env.Fakes.Messages->Shown[0].Text.contains(QStringLiteral(": Name, EAN.")));
  EXPECT_FALSE(QFile::exists(Pdf));
  EXPECT_TRUE(Labels.empty());
  EXPECT_EQ(Answers->DatasetShown.size(), 1u) << "asked after the print dialog, for the design chosen there";
}

TEST_F(SerialValuesPdfTest, AnEmptyFileSaysThereIsNothingToPrint)
{
  MakeDesign(1);
  Attach(QByteArray());
  ASSERT_EQ(Records.RecordCount(), 0);
  const QString Pdf = Dir.filePath(QStringLiteral("leer.pdf"));
  PrintTo(Pdf);
  EXPECT_EQ(Env.Fakes.Messages->Texts(),
            QStringList({"Die Datenquelle enthält keinen Datensatz. Es gibt nichts zu drucken."}));
  EXPECT_TRUE(Answers->DatasetShown.empty()) << "no print dialog for no record";
  EXPECT_FALSE(QFile::exists(Pdf));
  EXPECT_TRUE(Labels.empty());
}

// Dates of the source print in the user's short date with their century:
// 1900 and 2000 apart, 1925 not as 25, in German and in English.
TEST_F(SerialValuesPdfTest, DatesPrintWithTheirCentury)
{
  RequirePoppler();
  MakeDesign(1);
  Attach(QByteArray(ValuesHeader) + "\r\n"
                                    "Herr;Hans;Meier;Hauptstr. 1;50667;Köln;1900-03-01;4006381333931\r\n"
                                    "Frau;Anna;Schmidt;Ringstr. 5;10115;Berlin;1925-03-15;4012345678901\r\n"
                                    "Herr;Otto;Abel;Am Markt 2;80331;München;2000-02-29;4006381333931\r\n"
                                    "Frau;Eva;Zorn;Kaiserweg 9;20095;Hamburg;2045-12-31;4012345678901\r\n");
  ASSERT_EQ(Records.RecordCount(), 4);
  const std::pair<QLocale, QStringList> Cases[] = {
    {QLocale(QLocale::German, QLocale::Germany), {"01.03.1900", "15.03.1925", "29.02.2000", "31.12.2045"}},
    {QLocale(QLocale::English, QLocale::UnitedStates), {"3/1/1900", "3/15/1925", "2/29/2000", "12/31/2045"}},
  };
  for (const auto& [Locale, Dates] : Cases) {
    SCOPED_TRACE(Locale.name().toStdString());
    QLocale::setDefault(Locale);
    const QString Pdf = Dir.filePath(Locale.name() + QStringLiteral(".pdf"));
    PrintTo(Pdf);
    ASSERT_TRUE(QFile::exists(Pdf));
    QStringList Printed;
    for (int k = 0; k < 4; ++k)
      Printed << LabelLines(Pdf, k).value(3);
    EXPECT_EQ(Printed, Dates);
    Labels.clear();
  }
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

// A British spreadsheet's slash dates are day first on a British and on a
// German system, and print in that system's short date.
TEST_F(SerialValuesPdfTest, BritishSlashDatesPrintAsTheirDays)
{
  RequirePoppler();
  MakeListDesign({QStringLiteral("name"), QStringLiteral("datum")});
  const std::pair<QLocale, QStringList> Cases[] = {
    {QLocale(QLocale::English, QLocale::UnitedKingdom), {"03/04/2020", "05/06/2021", "01/02/1925", "25/12/2020"}},
    {QLocale(QLocale::German, QLocale::Germany), {"03.04.2020", "05.06.2021", "01.02.1925", "25.12.2020"}},
  };
  for (const auto& [Locale, Dates] : Cases) {
    SCOPED_TRACE(Locale.name().toStdString());
    QLocale::setDefault(Locale);
    Records = TDataSet();
    AttachConventions(dskText, QStringLiteral("termine-gb.csv"));
    ASSERT_EQ(Records.RecordCount(), 4);
    const QString Pdf = Dir.filePath(QStringLiteral("termine-%1.pdf").arg(Locale.name()));
    PrintTo(Pdf);
    ASSERT_TRUE(QFile::exists(Pdf));
    const QStringList Names = {"Ida", "Otto", "Eva", "Paul"};
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(LabelLines(Pdf, k), QStringList({Names[k], Dates[k]})) << k;
    Labels.clear();
  }
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

// A Visual FoxPro table's integer, currency, date-time and double columns
// print their values; a record of nulls prints nothing, its amount under
// the amount's two decimals neither.
TEST_F(SerialValuesPdfTest, FoxProColumnsPrintTheirValues)
{
  RequirePoppler();
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  MakeListDesign({QStringLiteral("NAME"), QStringLiteral("NR"), QStringLiteral("PREIS"), QStringLiteral("ZEIT"),
                  QStringLiteral("GEWICHT")});
  AttachConventions(dskDBase5, QStringLiteral("kunden.dbf"));
  ASSERT_EQ(Records.RecordCount(), 3);
  const QString Pdf = Dir.filePath(QStringLiteral("kunden.pdf"));
  PrintTo(Pdf);
  ASSERT_TRUE(QFile::exists(Pdf));
  EXPECT_EQ(LabelLines(Pdf, 0), QStringList({"Ida", "4711", "1234,50", "24.12.2020 13:45", "2,5"}));
  EXPECT_EQ(LabelLines(Pdf, 1), QStringList());
  EXPECT_EQ(LabelLines(Pdf, 2), QStringList({"Otto", "-5", "-12345678901234,57", "15.03.1925 08:05", "0,1"}));
}

// A spreadsheet's postcode sheet (XlsFormatsBook.h, its table at C5): each
// label prints the postcode with its zero, the share and the duration as
// the sheet shows them.
TEST_F(SerialValuesPdfTest, SpreadsheetPostcodesPrintAsTheSheetShowsThem)
{
  RequirePoppler();
  MakeListDesign({QStringLiteral("Name"), QStringLiteral("PLZ"), QStringLiteral("Ort"), QStringLiteral("Anteil"),
                  QStringLiteral("Dauer")});
  QString Out;
  ASSERT_TRUE(xlsbook::WriteFormatsBook(Dir.filePath(QStringLiteral("adressen.xls")), &Out)) << Out.toStdString();
  auto C = OpenSourceConnection(dskExcel97, Dir.filePath(QStringLiteral("adressen.xls")), QString(), nullptr);
  ASSERT_NE(C, nullptr);
  C->Run(TQuerySpec{QStringLiteral("Adressen$"), QString(), 0}, Records, nullptr);
  ASSERT_EQ(Records.RecordCount(), 3);
  Child.Records = &Records;
  const QString Pdf = Dir.filePath(QStringLiteral("plz.pdf"));
  PrintTo(Pdf);
  ASSERT_TRUE(QFile::exists(Pdf));
  EXPECT_EQ(LabelLines(Pdf, 0), QStringList({"Anna", "01067", "Dresden", "12,5%", "36:00:00"}));
  EXPECT_EQ(LabelLines(Pdf, 1), QStringList({"Bernd", "04109", "Leipzig", "100,0%", "255:10:05"}));
  EXPECT_EQ(LabelLines(Pdf, 2), QStringList({"Clara", "80331", "München", "0,1%", "48:00:00"}));
}

// An Access 2010 table's calculated columns print the results Access
// stored (tests/data/mdb/make-calculated.py wrote them from the format's
// description): the names put together, the currency and Decimal amounts,
// the Single, the date, the whole number; a record whose amounts are null
// prints none.
TEST_F(SerialValuesPdfTest, AccessCalculatedColumnsPrintTheirResults)
{
  RequirePoppler();
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  MakeListDesign({QStringLiteral("NameKomplett"), QStringLiteral("Monatsgehalt"), QStringLiteral("Wochengehalt"),
                  QStringLiteral("Anteil"), QStringLiteral("Jubilaeum"), QStringLiteral("Jahre")});
  const QString File = Dir.filePath(QStringLiteral("personal.accdb"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(QUIRA_TEST_DATA "/mdb/V2010_calculated.accdb"), File));
  auto C = OpenSourceConnection(dskAccess, File, QString(), nullptr);
  ASSERT_NE(C, nullptr);
  C->Run(TQuerySpec{QStringLiteral("Personal"), QString(), 0}, Records, nullptr);
  for (TDataField& F : Records.Fields)
    if (F.DataType == TFieldType::Currency)
      F.Tag = 3;
  Child.Records = &Records;
  ASSERT_EQ(Records.RecordCount(), 3);
  const QString Pdf = Dir.filePath(QStringLiteral("personal.pdf"));
  PrintTo(Pdf);
  ASSERT_TRUE(QFile::exists(Pdf));
  EXPECT_EQ(LabelLines(Pdf, 0),
            QStringList({"Wayne, Bruce", "83333,33", "19230,7692307692", "50,325", "01.06.2024 13:45", "268435456"}));
  EXPECT_EQ(LabelLines(Pdf, 1), QStringList({"Смирнова, Ζωή", "-102,88", "-1234567890123456789012,34", "0,15",
                                             "15.06.1850", "-1"}));
  EXPECT_EQ(LabelLines(Pdf, 2), QStringList({"Doe, Jöhn € 1", "1E-07", "12:00:00", "0"}));
}

// The texts of an Access 2010 table with characters beyond 16 bits (an
// emoji between two "a"; its code point in the column "key") print whole,
// not as "a??a". The PDF writer maps no glyph back to a character beyond
// 16 bits, so pdftotext reads the two "a" with a gap between them; there
// poppler's rendering shows the emoji's glyph: ink, different for each
// emoji where the font has their glyphs (a missing glyph prints as one box
// for all).
TEST_F(SerialValuesPdfTest, AccessTextsBeyondSixteenBitsPrintWhole)
{
  RequirePoppler();
  MakeListDesign({QStringLiteral("key"), QStringLiteral("data")});
  auto C = OpenSourceConnection(dskAccess, QStringLiteral(QUIRA_TEST_DATA "/mdb/testEmoticonsV2010.accdb"),
                                QString(), nullptr);
  ASSERT_NE(C, nullptr);
  C->Run(TQuerySpec{QStringLiteral("data"), QString(), 0}, Records, nullptr);
  ASSERT_EQ(Records.RecordCount(), 80);
  Child.Records = &Records;
  const QString Pdf = Dir.filePath(QStringLiteral("emoji.pdf"));
  PrintTo(Pdf);
  ASSERT_TRUE(QFile::exists(Pdf));
  // The words of the first page with their boxes (points).
  const QString Boxes = RunTool("pdftotext", {"-bbox", "-f", "1", "-l", "1", Pdf, "-"});
  static const QRegularExpression WordRe(QStringLiteral(
    "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
  struct Word
  {
    QRectF Box;
    QString Text;
  };
  QList<Word> Words;
  for (auto It = WordRe.globalMatch(Boxes); It.hasNext();) {
    const QRegularExpressionMatch M = It.next();
    Words.append({QRectF(QPointF(M.captured(1).toDouble(), M.captured(2).toDouble()),
                         QPointF(M.captured(3).toDouble(), M.captured(4).toDouble())),
                  M.captured(5)});
  }
  constexpr int Dpi = 150;
  const QImage Page =
    SaveRaster(Pdf, Dir.filePath(QStringLiteral("emoji")), Dpi).convertToFormat(QImage::Format_Grayscale8);
  ASSERT_FALSE(Page.isNull());
  const double pt = 72 / 25.4, px = Dpi / 72.0;
  QList<QImage> Glyphs;
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(QStringLiteral("label %1").arg(k + 1).toStdString());
    const QStringList Lines = LabelLines(Pdf, k);
    ASSERT_EQ(Lines.size(), 2) << Lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Lines[0].toLongLong(), Records.Cell(k, 0).toLongLong());
    EXPECT_TRUE(Lines[1] == QStringLiteral("a a") || Lines[1] == QStringLiteral("aa"))
      << Lines[1].toStdString();
    // The two "a" of the label, and what is drawn between them.
    const QRectF Label(QPointF((5 + ValuesLabelW * (k % 2)) * pt, (8 + ValuesLabelH * (k / 2)) * pt),
                       QSizeF(ValuesLabelW * pt, ValuesLabelH * pt));
    QList<QRectF> As;
    for (const Word& W : Words)
      if (W.Text == QStringLiteral("a") && Label.contains(W.Box.center()))
        As << W.Box;
    ASSERT_EQ(As.size(), 2);
    std::sort(As.begin(), As.end(), [](const QRectF& A, const QRectF& B) { return A.left() < B.left(); });
    const QRect Between =
      QRectF(QPointF(As[0].right() * px, As[0].top() * px), QPointF(As[1].left() * px, As[1].bottom() * px))
        .toAlignedRect()
        .adjusted(1, 0, -1, 0);
    ASSERT_GT(Between.width(), 3);
    const QImage Glyph = Page.copy(Between);
    int Ink = 0;
    for (int y = 0; y < Glyph.height(); ++y)
      for (int x = 0; x < Glyph.width(); ++x)
        Ink += qGray(Glyph.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(Ink, 10) << "nothing drawn between the two a";
    Glyphs << Glyph;
  }
  // Each emoji its own glyph where the label's font has them.
  const QRawFont Font = QRawFont::fromFont(QFont(QStringLiteral("DejaVu Sans")));
  if (Font.isValid() && Font.familyName() == QStringLiteral("DejaVu Sans") &&
      Font.supportsCharacter(0x1F600u)) {
    for (int k = 1; k < Glyphs.size(); ++k)
      EXPECT_FALSE(Glyphs[k] == Glyphs[k - 1]) << "labels " << k << " and " << k + 1 << " print the same";
  }
}

} // namespace printing_serial_values_pdf_test_cases
