// Text files read as their "schema.ini" describes them, written by hand as
// the text driver's documentation has them: declared dates in the file's
// own "DateTimeFormat", amounts beside their "CurrencySymbol", values that
// are not of their column's type; a settings file saved with a UTF-8
// mark; UTF-16 without a mark; fixed-length columns without a width; the
// "OEM" character set; a stray quote early in a large file. Each cell as
// the grid shows it and as a label merges it, on a German and an American
// system.
#include "DataSourceSupport.h"
#include "common/FakeServices.h"

#include "core/CodePage.h"
#include "core/Localizer.h"
#include "printing/ColumnFormats.h"
#include "printing/DBValueFormatter.h"
#include "printing/DataSet.h"
#include "printing/DataSources.h"
#include "printing/SourceConnection.h"
#include "printing/TextDecoder.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

#include <malloc.h>

namespace printing_text_settings_test_cases {

using namespace datasource;

namespace {

class TextSettings : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    ResetLocalizer();
  }
  void TearDown() override
  {
    Localizer().SetLanguage(0);
    QLocale::setDefault(Saved);
  }
  QString Path(const QString& Name) const { return Dir.filePath(Name); }

  // The table of a file as the grid and the print get it: read on the
  // system of Locale, each column in the format the document gives a
  // column it keeps none for. The messages of the read are kept.
  TDataSet Open(const QLocale& Locale, const QString& File)
  {
    QLocale::setDefault(Locale);
    Warnings.clear();
    auto C = OpenSourceConnection(dskText, File, QString(), nullptr,
                                  [this](const QString& Text) { Warnings << Text; });
    TDataSet D;
    C->Run(TQuerySpec{C->Tables().value(0), QString(), 0}, D, nullptr);
    TColumnFormats{}.ApplyTo(D);
    return D;
  }

  FakeServices Fakes;
  QTemporaryDir Dir;
  QLocale Saved;
  QStringList Warnings;
};

const QLocale German(QLocale::German, QLocale::Germany);
const QLocale American(QLocale::English, QLocale::UnitedStates);

// The files and the settings the text driver's users write for them; the
// settings file as Notepad saves it, with a UTF-8 mark, so its first
// section counts as any other.
const char* const SettingsFile = "\xEF\xBB\xBF"
                                 "[termine.csv]\r\n"
                                 "ColNameHeader=True\r\n"
                                 "Format=Delimited(;)\r\n"
                                 "DateTimeFormat=dd-mmm-yy\r\n"
                                 "Col1=Nr Integer\r\n"
                                 "Col2=Datum Date\r\n"
                                 "\r\n"
                                 "[kompakt.csv]\r\n"
                                 "ColNameHeader=TRUE\r\n"
                                 "DateTimeFormat=yyyymmdd\r\n"
                                 "Col1=Datum Date\r\n"
                                 "\r\n"
                                 "[fest.txt]\r\n"
                                 "ColNameHeader=False\r\n"
                                 "Format=FixedLength\r\n"
                                 "DateTimeFormat=yyyymmdd\r\n"
                                 "Col1=Nr Integer Width 3\r\n"
                                 "Col2=Datum Date Width 8\r\n"
                                 "\r\n"
                                 "[us.csv]\r\n"
                                 "DateTimeFormat=mm/dd/yyyy hh:nn\r\n"
                                 "Col1=Datum Date\r\n"
                                 "\r\n"
                                 "[kurz.csv]\r\n"
                                 "Format=Delimited(;)\r\n"
                                 "Col1=Datum Date\r\n"
                                 "\r\n"
                                 "[preise.csv]\r\n"
                                 "Format=Delimited(;)\r\n"
                                 "DecimalSymbol=,\r\n"
                                 "CurrencySymbol=\xE2\x82\xAC\r\n"
                                 "Col1=Preis Currency\r\n"
                                 "\r\n"
                                 "[betrag.csv]\r\n"
                                 "DecimalSymbol=.\r\n"
                                 "Col1=Betrag Currency\r\n";

struct FileCase
{
  const char* Name;
  const char* Text; // UTF-8
};

const FileCase Files[] = {
  {"termine.csv", "Nr;Datum\r\n1;24-Dec-04\r\n2;01-Feb-05\r\nx;31-dez-99\r\n3;Heiligabend\r\n"},
  {"kompakt.csv", "Datum\r\n20041224\r\n20050102\r\n"},
  {"fest.txt", "  120041224\r\n  220050102\r\n"},
  {"us.csv", "Datum\r\n12/24/2004\r\n01/02/2005\r\n01/02/2005 13:45\r\n"},
  {"kurz.csv", "Datum\r\n24.12.04\r\n01.02.30\r\n"},
  {"preise.csv", "Preis\r\n12,50 €\r\n12,50\r\n3,00\r\n-1.234,5 €\r\n€ 7\r\n12,50 $\r\n"},
  {"betrag.csv", "Betrag\r\n12.5\r\n3\r\n0.125\r\n"},
};

// One column under one system: its values as the grid shows them and a
// label merges them (empty for null).
struct CellCase
{
  QLocale Locale;
  const char* File;
  const char* Column;
  TFieldType Type;
  QStringList Shown;
};

std::vector<CellCase> CellCases()
{
  return {
    // "dd-mmm-yy": month names in English or the system's language, two-
    // digit years from 1930 to 2029; what no date is stays as written.
    {German,
     "termine.csv",
     "Datum",
     TFieldType::Date,
     {"24.12.2004", "01.02.2005", "31.12.1999", "Heiligabend"}},
    // A German month's name is no date to an American system.
    {American,
     "termine.csv",
     "Datum",
     TFieldType::Date,
     {"12/24/2004", "2/1/2005", "31-dez-99", "Heiligabend"}},
    {German, "termine.csv", "Nr", TFieldType::Integer, {"1", "2", "x", "3"}},
    {German, "kompakt.csv", "Datum", TFieldType::Date, {"24.12.2004", "02.01.2005"}},
    {German, "fest.txt", "Datum", TFieldType::Date, {"24.12.2004", "02.01.2005"}},
    {German, "fest.txt", "Nr", TFieldType::Integer, {"1", "2"}},
    // Month first as the file says, on a system that writes the day first.
    {German, "us.csv", "Datum", TFieldType::DateTime, {"24.12.2004", "02.01.2005", "02.01.2005 13:45"}},
    {American, "us.csv", "Datum", TFieldType::DateTime, {"12/24/2004", "1/2/2005", "1/2/2005 1:45 PM"}},
    // Without a format the system's short date, also with two digits.
    {German, "kurz.csv", "Datum", TFieldType::Date, {"24.12.2004", "01.02.1930"}},
    // Amounts beside the file's currency symbol, with two decimals.
    {German,
     "preise.csv",
     "Preis",
     TFieldType::Currency,
     {"12,50", "12,50", "3,00", "-1234,50", "7,00", "12,50 $"}},
    {American,
     "preise.csv",
     "Preis",
     TFieldType::Currency,
     {"12.50", "12.50", "3.00", "-1234.50", "7.00", "12,50 $"}},
    {German, "betrag.csv", "Betrag", TFieldType::Currency, {"12,50", "3,00", "0,13"}},
    {American, "betrag.csv", "Betrag", TFieldType::Currency, {"12.50", "3.00", "0.13"}},
  };
}

void WriteFiles(const QTemporaryDir& Dir)
{
  WriteFile(Dir.filePath(QStringLiteral("schema.ini")), SettingsFile);
  for (const FileCase& F : Files)
    WriteFile(Dir.filePath(QLatin1String(F.Name)), F.Text);
}

} // namespace

TEST_F(TextSettings, DeclaredCellsReadAsTheFileWritesThem)
{
  WriteFiles(Dir);
  for (const CellCase& K : CellCases()) {
    SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(K.Locale.name(), K.File, K.Column).toStdString());
    TDataSet D = Open(K.Locale, Path(QLatin1String(K.File)));
    const int Field = D.FindField(QLatin1String(K.Column));
    if (Field < 0) {
      ADD_FAILURE() << "no such column";
      continue;
    }
    EXPECT_EQ(int(D.Fields[Field].DataType), int(K.Type));
    QStringList Grid, Merged;
    for (D.First(); !D.Eof(); D.Next()) {
      Grid << D.DisplayText(D.RecNo() - 1, Field);
      TDBRecordValues V;
      D.CurrentValues(V);
      QString T;
      EXPECT_TRUE(V.FieldText(QLatin1String(K.Column), T));
      Merged << T;
    }
    EXPECT_EQ(Grid, K.Shown);
    EXPECT_EQ(Merged, K.Shown);
  }
  // Under the standard format too, and fed to a barcode, an amount keeps
  // its cents.
  TDataSet D = Open(German, Path(QStringLiteral("betrag.csv")));
  D.Fields[0].Tag = 0;
  QStringList Standard, Fed;
  for (D.First(); !D.Eof(); D.Next()) {
    Standard << D.DisplayText(D.RecNo() - 1, 0);
    TDBRecordValues V;
    D.CurrentValues(V);
    QString T;
    EXPECT_TRUE(V.FieldValue(QStringLiteral("Betrag"), T));
    Fed << T;
  }
  EXPECT_EQ(Standard, QStringList({"12,50", "3,00", "0,125"}));
  EXPECT_EQ(Fed, QStringList({"12,50", "3,00", "0,125"}));
}

// A value its column's type cannot read is named when the table opens, in
// the user's language; a file whose values all read says nothing.
TEST_F(TextSettings, ValuesNotOfTheirTypeAreNamed)
{
  WriteFiles(Dir);
  const QString Termine = QDir::toNativeSeparators(Path(QStringLiteral("termine.csv")));
  Open(German, Path(QStringLiteral("termine.csv")));
  EXPECT_EQ(Warnings,
            QStringList({"Die Textdatei " + Termine +
                         " enthält Werte, die nicht vom Typ sind, den schema.ini ihrer Spalte gibt. Sie "
                         "bleiben so stehen, wie die Datei sie schreibt. Solche Werte: 2. Spalten und "
                         "ihr erster solcher Wert: Nr (Integer): „x“; Datum (Date): „Heiligabend“"}));
  Localizer().SetLanguage(1);
  Open(American, Path(QStringLiteral("preise.csv")));
  EXPECT_EQ(Warnings,
            QStringList({"The text file " + QDir::toNativeSeparators(Path(QStringLiteral("preise.csv"))) +
                         " holds values that are not of the type its schema.ini gives their column. "
                         "They stay as the file writes them. Such values: 1. Columns and their first "
                         "such value: Preis (Currency): “12,50 $”"}));
  for (const char* Name : {"kompakt.csv", "fest.txt", "us.csv", "kurz.csv", "betrag.csv"}) {
    Open(German, Path(QLatin1String(Name)));
    EXPECT_EQ(Warnings, QStringList()) << Name;
  }
}

namespace {

// UTF-16 without its mark, as some exports write it.
QByteArray Utf16(const QString& Text, bool LittleEndian)
{
  QByteArray out;
  for (const QChar C : Text) {
    const char Low = char(C.unicode() & 0xFF), High = char(C.unicode() >> 8);
    out.append(LittleEndian ? Low : High).append(LittleEndian ? High : Low);
  }
  return out;
}

} // namespace

// UTF-16 of either byte order without its mark and without settings is
// told by its zero bytes, by the reader and by the file dialog's look at
// the file; Cyrillic and Greek names too, whose characters have none.
TEST_F(TextSettings, Utf16WithoutItsMarkReadsAsUtf16)
{
  const QString Text = QStringLiteral("Name,Ort\r\nAbel,Ulm\r\nМихайлов,Москва\r\nΠαπαδόπουλος,Αθήνα\r\n"
                                      "Jürgen,Köln\r\nZorn,Hof\r\n");
  for (const bool Little : {true, false}) {
    SCOPED_TRACE(Little ? "little-endian" : "big-endian");
    const QString File = Path(Little ? QStringLiteral("le.csv") : QStringLiteral("be.csv"));
    WriteFile(File, Utf16(Text, Little));
    EXPECT_EQ(DetectFileCharacterSet(File), Little ? QStringLiteral("1200") : QStringLiteral("1201"));
    TDataSet D = Open(German, File);
    EXPECT_EQ(Warnings, QStringList());
    ASSERT_EQ(D.FieldCount(), 2);
    EXPECT_EQ(D.Fields[1].Name, QStringLiteral("Ort"));
    EXPECT_EQ(ColumnTexts(D, 0), QStringList({"Abel", "Михайлов", "Παπαδόπουλος", "Jürgen", "Zorn"}));
    EXPECT_EQ(ColumnTexts(D, 1), QStringList({"Ulm", "Москва", "Αθήνα", "Köln", "Hof"}));
  }
  // Text in a single-byte code page and UTF-8 has no zero bytes.
  for (const QByteArray& Bytes : {QByteArray("Name;Ort\r\nJ\xFCrgen;K\xF6ln\r\n"),
                                  QStringLiteral("Name;Ort\r\nJürgen;Köln\r\n").toUtf8()}) {
    const QString File = Path(QStringLiteral("acht.csv"));
    WriteFile(File, Bytes);
    TDataSet D = Open(German, File);
    EXPECT_EQ(ColumnTexts(D, 0), QStringList({"Jürgen;Köln"}));
  }
}

// A fixed-length file whose settings give a column no width is named with
// its settings file, not read as one column of whole lines.
TEST_F(TextSettings, AFixedLengthColumnWithoutItsWidthIsNamed)
{
  const QString File = Path(QStringLiteral("fest.txt"));
  WriteFile(File, "  1Abel      \r\n  2Zorn      \r\n");
  const char* const Sections[] = {
    "[fest.txt]\r\nFormat=FixedLength\r\nCol1=Nr Integer Width 3\r\nCol2=Name Text\r\n",
    "[fest.txt]\r\nFormat=FixedLength\r\nCol1=Nr Integer Width 3\r\nCol3=Name Text Width 10\r\n",
  };
  for (const char* Section : Sections) {
    SCOPED_TRACE(Section);
    WriteFile(Path(QStringLiteral("schema.ini")), Section);
    try {
      Open(German, File);
      ADD_FAILURE() << "read";
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(),
                "Die Einstellungen der Textdatei in " +
                  QDir::toNativeSeparators(Path(QStringLiteral("schema.ini"))) +
                  " können nicht gelesen werden.\r\n\r\nDie Einstellungen beschreiben eine "
                  "Textdatei mit festen Spaltenbreiten (Format=FixedLength), aber für Col2 ist keine "
                  "Breite (Width) angegeben. Ohne die Breite jeder Spalte kann die Datei nicht "
                  "gelesen werden.");
    }
  }
  WriteFile(Path(QStringLiteral("schema.ini")), "[fest.txt]\r\nFormat=FixedLength\r\n");
  Localizer().SetLanguage(1);
  try {
    Open(German, File);
    ADD_FAILURE() << "read";
  } catch (const Exception& E) {
    EXPECT_TRUE(
      E.Message().endsWith("but no width (Width) is given for Col1. The file cannot be read without the "
                           "width of each column."))
      << E.Message().toStdString();
  }
}

// A column repeated in the settings is declared by the first line of the
// last name that numbers it, as the settings always read: "Col1" repeated
// keeps its first line, "Col01" after it declares the column, and "Col1"
// after that takes it back.
TEST_F(TextSettings, RepeatedColumnLinesReadAsBefore)
{
  const struct
  {
    const char* Lines;
    const char* First;
    const char* Second;
  } Cases[] = {
    {"Col1=A Text\r\nCol2=B Long\r\nCol1=C Text\r\n", "A", "B"},
    {"Col1=A Text\r\nCol01=D Text\r\nCol2=B Long\r\n", "D", "B"},
    {"Col1=A Text\r\nCol01=D Text\r\nCOL1=E Text\r\nCol2=B Long\r\n", "A", "B"},
    {"Col2=B Long\r\n", "", "B"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Lines);
    WriteFile(Path(QStringLiteral("schema.ini")), QByteArray("[daten.csv]\r\n") + C.Lines);
    const TTextOptions O = TextOptionsForFile(Path(QStringLiteral("daten.csv")));
    ASSERT_EQ(O.Columns.size(), 2u);
    EXPECT_EQ(O.Columns[0].Name, QLatin1String(C.First));
    EXPECT_EQ(O.Columns[1].Name, QLatin1String(C.Second));
    EXPECT_EQ(O.Columns[1].Type, TFieldType::Integer);
  }
}

// A "DateTimeFormat" is walked for every value: one longer than 255
// characters is named with its settings file and the bound, one of 255 is
// read. Digits that follow each other in the format are bounded: a value
// with more digits than any date part has is no date, not a number that
// ran over into a small hour.
TEST_F(TextSettings, ADateFormatIsBoundedInLengthAndDigits)
{
  const QString File = Path(QStringLiteral("daten.csv"));
  WriteFile(File, "Datum\r\n01.02.2003\r\n");
  // Trailing blanks are cut from the format: the bound counts its letters.
  const QByteArray Literal = "dd.mm.yyyy\"" + QByteArray(243, 'x') + "\"";
  ASSERT_EQ(Literal.size(), 255);
  for (const int Extra : {0, 1}) {
    SCOPED_TRACE(Extra);
    WriteFile(Path(QStringLiteral("schema.ini")),
              "[daten.csv]\r\nDateTimeFormat=" + Literal + QByteArray(Extra, 'y') + "\r\n");
    QString Message;
    try {
      Open(German, File);
    } catch (const Exception& E) {
      Message = E.Message();
    }
    if (Extra == 0)
      EXPECT_TRUE(Message.isEmpty()) << Message.toStdString();
    else
      EXPECT_EQ(Message, "Die Einstellungen der Textdatei in " +
                           QDir::toNativeSeparators(Path(QStringLiteral("schema.ini"))) +
                           " können nicht gelesen werden.\r\n\r\nDas Datumsformat der Einstellungen "
                           "(DateTimeFormat) ist länger als 255 Zeichen.");
  }

  // Ten hour digits before the minutes: 4294967306 would run over into 10.
  TTextOptions O = DefaultTextOptions();
  O.DateTimeFormat = QStringLiteral("yyyy-mm-dd hhhhhhhhhhnn");
  TDataSet D;
  ReadText("Zeit\r\n2003-02-01 429496730630\r\n", O, D);
  ASSERT_EQ(D.RecordCount(), 1);
  EXPECT_EQ(D.Fields[0].DataType, TFieldType::String);
  EXPECT_EQ(D.Cell(0, 0), QVariant(QStringLiteral("2003-02-01 429496730630")));
}

namespace {
// What the heap holds now, mapped pieces included.
qint64 HeapInUse()
{
  const struct mallinfo2 m = ::mallinfo2();
  return qint64(m.uordblks) + qint64(m.hblkhd);
}

// The reader's progress: how often it was told, and the most the heap held
// beyond what it held at the start when it was.
class TMemoryAtSteps : public TReadProgress
{
public:
  bool Step(qint64, qint64) override
  {
    ++Steps;
    Most = std::max(Most, HeapInUse() - Start);
    return true;
  }
  int Steps = 0;
  qint64 Start = HeapInUse();
  qint64 Most = 0;
};

// Reads Text under a bound of Limit bytes; the message of a refusal.
QString ReadUnder(const QByteArray& Text, qint64 Limit, TDataSet& D, TReadProgress* Progress = nullptr)
{
  const qint64 Before = TRecordStore::SetByteLimit(Limit);
  QString Message;
  try {
    ReadText(Text, DefaultTextOptions(), D, Progress, 16 << 10);
  } catch (const Exception& E) {
    Message = E.Message();
  }
  TRecordStore::SetByteLimit(Before);
  return Message;
}
} // namespace

// A text whose values cannot fit what a record set may take is refused
// with the reason, not after its records filled the bound: once a part of
// it, in proportion to its size, would pass the bound, the rest is only
// counted (the reader's progress, told of each 16,384th record, sees the
// heap hold no more than a small part of the bound). The same text within
// the bound reads whole.
TEST_F(TextSettings, ATextBeyondTheRecordSetsBoundIsRefusedEarly)
{
  constexpr int Rows = 400000;
  const QByteArray Text = "A,B\r\n" + QByteArray("abcdefghij,klmnopqrst\r\n").repeated(Rows);
  // A row and two cells of ten letters: 10 + 2 x 18 bytes, 18.4 MB.
  const qint64 Needs = qint64(Rows) * (10 + 2 * 18);
  for (const qint64 Limit : {Needs / 2, Needs + (qint64(1) << 20)}) {
    SCOPED_TRACE(Limit);
    TMemoryAtSteps Progress;
    TDataSet D;
    const QString Message = ReadUnder(Text, Limit, D, &Progress);
    if (Limit < Needs) {
      EXPECT_EQ(Message, FormatLangText(QStringLiteral("IDS_DQ_SPEICHER"), {Limit >> 20}));
      EXPECT_GT(Progress.Steps, 0) << "the rest was not read";
      EXPECT_LT(Progress.Most, Limit / 4) << "the records filled the bound";
    } else {
      EXPECT_TRUE(Message.isEmpty()) << Message.toStdString();
      EXPECT_EQ(D.RecordCount(), Rows);
      EXPECT_EQ(D.Cell(Rows - 1, 1).toString(), QStringLiteral("klmnopqrst"));
    }
  }
}

// A text whose first part costs more for its size than the rest (lines of
// many one-letter fields, then lines of one long value) says nothing certain
// of the whole: it is read whole where the whole fits, in either order, and
// refused with the reason where it does not.
TEST_F(TextSettings, ATextThatFitsIsReadWhicheverOfItsPartsComesFirst)
{
  // 8,192 lines of sixteen one-letter fields (256 KB; a row and sixteen
  // cells: 138 bytes each, 1.1 MB) and 3,840 lines of one value of 1,000
  // letters (3.75 MB; a row, a cell and the letters: 1,018 bytes each,
  // 3.9 MB): 5 MB in all, the first 1/32 of the dense part first 4.3
  // times its size.
  constexpr int DenseLines = 8192, LongLines = 3840;
  const QByteArray Dense = QByteArray("a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p\r\n").repeated(DenseLines);
  const QByteArray Long = (QByteArray(1000, 'x') + "\r\n").repeated(LongLines);
  const qint64 Needs = qint64(DenseLines) * (10 + 16 * 8) + qint64(LongLines) * (10 + 8 + 1000);
  const struct
  {
    const char* Name;
    QByteArray Text;
    int FirstLetters;
  } Orders[] = {{"dense first", "Wert\r\n" + Dense + Long, 1},
                {"long values first", "Wert\r\n" + Long + Dense, 1000}};
  for (const auto& O : Orders)
    for (const qint64 Limit : {Needs + Needs / 2, Needs - (qint64(1) << 20)}) {
      SCOPED_TRACE(std::string(O.Name) + ", bound " + std::to_string(Limit));
      TDataSet D;
      const QString Message = ReadUnder(O.Text, Limit, D);
      if (Limit < Needs) {
        EXPECT_EQ(Message, FormatLangText(QStringLiteral("IDS_DQ_SPEICHER"), {Limit >> 20}));
        continue;
      }
      EXPECT_TRUE(Message.isEmpty()) << Message.toStdString();
      ASSERT_EQ(D.RecordCount(), DenseLines + LongLines);
      ASSERT_EQ(D.FieldCount(), 16);
      EXPECT_EQ(D.Cell(0, 0).toString().size(), O.FirstLetters);
      EXPECT_EQ(D.Cell(DenseLines + LongLines - 1, 0).toString().size(), 1001 - O.FirstLetters);
      EXPECT_EQ(D.Cell(O.FirstLetters == 1 ? 0 : LongLines, 15).toString(), QStringLiteral("p"));
    }
}

// "OEM" is the DOS code page of the system's language, as the system's own
// code page is taken from the locale of its character type.
TEST_F(TextSettings, OemIsTheSystemsDosCodePage)
{
  const struct
  {
    const char* Locale;
    int CodePage;
    QString Town;
  } Cases[] = {
    {"ru_RU.UTF-8", 866, QStringLiteral("Москва")},
    {"de_DE.UTF-8", 850, QStringLiteral("Köln")},
    {"pl_PL.UTF-8", 852, QStringLiteral("Łódź")},
    {"el_GR.UTF-8", 737, QStringLiteral("Αθήνα")},
  };
  for (const auto& K : Cases) {
    SCOPED_TRACE(K.Locale);
    const EnvScope All("LC_ALL", QString()), Type("LC_CTYPE", QString::fromLatin1(K.Locale)),
      Lang("LANG", "en_US.UTF-8");
    EXPECT_EQ(CharacterSetCodePage(QStringLiteral("OEM")), K.CodePage);
    const QString File = Path(QStringLiteral("dos.txt"));
    WriteFile(File, "Ort\r\n" + UnicodeToAnsi(K.Town, K.CodePage) + "\r\n");
    WriteFile(Path(QStringLiteral("schema.ini")), "[dos.txt]\r\nCharacterSet=OEM\r\n");
    TDataSet D = Open(German, File);
    EXPECT_EQ(ColumnTexts(D, 0), QStringList{K.Town});
  }
}

// One stray quote early in a file of more than 16 MB costs its line, as it
// does in a small file: the records are kept and the file is named as
// damaged, not refused for a value of 16 MB.
TEST_F(TextSettings, AStrayQuoteInALargeFileCostsItsLine)
{
  QByteArray Bytes = "Name;Ort\r\nAbel;\"Ulm\r\n";
  const QByteArray Line = "Kunde;Musterstadt an der Weinstra\xC3\x9F"
                          "e\r\n";
  const int Lines = int((17 << 20) / Line.size());
  Bytes += Line.repeated(Lines);
  const QString File = Path(QStringLiteral("gross.csv"));
  WriteFile(File, Bytes);
  WriteFile(Path(QStringLiteral("schema.ini")), "[gross.csv]\r\nFormat=Delimited(;)\r\n");
  TDataSet D = Open(German, File);
  ASSERT_EQ(D.RecordCount(), Lines + 1);
  EXPECT_TRUE(D.Incomplete);
  EXPECT_EQ(D.Cell(0, 1).toString(), QStringLiteral("Ulm"));
  EXPECT_EQ(D.Cell(Lines, 1).toString(), QStringLiteral("Musterstadt an der Weinstraße"));
  EXPECT_EQ(Warnings, QStringList({FormatLangText(QStringLiteral("IDS_DQ_UNVOLLSTAENDIG"),
                                                  {QDir::toNativeSeparators(File), Lines + 1})}));
}

} // namespace printing_text_settings_test_cases
