// A stored filter keeps choosing what its labels show after its column
// changes kind, in every direction a source allows: a text file's column
// retyped in schema.ini (numbers, dates, yes/no to texts and back), a
// workbook's column whose cells turn from numbers to texts (its majority) or
// whose numbers become dates by their format. Each filter is made in the
// filter rows on the source as it was, under German or English, stored in
// today's form (the kinds and the number signs beside the rows) and in the
// older one (two items, as typed, with the stored condition beside them),
// read again after the change and run under German and English. The
// records each keeps are written by hand from what the labels print before
// and after; where no label shows a value the comparison can compare any
// more, the filter is named with that reason.
#include "DataSourceSupport.h"
#include "core/LocalizerEnv.h"

#include "core/Exception.h"
#include "core/Localizer.h"
#include "printing/FilterFelder.h"
#include "printing/RSCatcher.h"
#include "printing/SourceConnection.h"

#include <QDate>
#include <QFileInfo>
#include <QLocale>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace printing_filter_kind_changes_test_cases {

namespace {

// The ids a filter keeps; Named: none, the filter is named.
using TKeptIds = std::vector<int>;
const TKeptIds KindNamed{-1};

struct TKindCase
{
  const char* Field;
  // The comparison in German words.
  const char* Comparison;
  // As typed under German and under English (the same where empty); a
  // date as "2024-04-03", typed in each locale's own form.
  const char* Value;
  const char* ValueEn;
  // What the labels keep before the change and after it.
  TKeptIds Before;
  TKeptIds After;
  // The older form holds the value as typed among the labels' numbers: it
  // keeps the same records only where it is read in the locale it was
  // typed in.
  bool OldFormLocaleBound = false;
};

// A source written before and after its column changed kind.
struct TKindScenario
{
  const char* Name;
  int SourceKind;
  const char* File;
  const char* Table;
  // Writes the source as it was (false) or as it is now (true).
  std::function<void(const QString& File, bool After)> Write;
  std::vector<TKindCase> Cases;
};

// Five records: numbers, ISO days, yes/no as 1 and 0 and as words, prices;
// the last is empty.
const char* const KindChangeCsv = "id;menge;datum;aktiv;ok;preis\r\n"
                                  "1;42;2024-04-03;1;ja;2.68\r\n"
                                  "2;7;2024-03-04;0;nein;12.5\r\n"
                                  "3;100;2024-04-03;1;ja;2.6\r\n"
                                  "4;8.5;2023-12-31;0;nein;26\r\n"
                                  "5;;;;;\r\n";

// The text file with its schema.ini: the columns' types as they were and as
// they are; its numbers written with a decimal point, or with a comma.
std::function<void(const QString&, bool)> KindChangeText(const char* Before, const char* After,
                                                         bool Commas = false)
{
  return [=](const QString& File, bool Now) {
    const QString Dir = QFileInfo(File).absolutePath();
    WriteFile(File, Commas ? QByteArray(KindChangeCsv).replace('.', ',') : QByteArray(KindChangeCsv));
    WriteFile(QDir(Dir).filePath(QStringLiteral("schema.ini")),
              QByteArray("[werte.csv]\r\nColNameHeader=True\r\nFormat=Delimited(;)\r\nDecimalSymbol=") +
                (Commas ? "," : ".") + "\r\nDateTimeFormat=yyyy-mm-dd\r\nCol1=id Integer\r\n" +
                QByteArray(Now ? After : Before));
  };
}

const char* const KindChangeTypes =
  "Col2=menge Double\r\nCol3=datum Date\r\nCol4=aktiv Bit\r\nCol5=ok Bit\r\n"
  "Col6=preis Double\r\n";
const char* const KindChangeTexts =
  "Col2=menge Text\r\nCol3=datum Text\r\nCol4=aktiv Text\r\nCol5=ok Text\r\n"
  "Col6=preis Double\r\n";

// The workbook (python3-xlwt): menge as numbers or, by the majority of its
// cells, as texts; tag as numbers or, by their format, as days.
std::function<void(const QString&, bool)> KindChangeBook(const char* Mode)
{
  return [=](const QString& File, bool Now) {
    QString Out;
    ASSERT_TRUE(RunPython(QStringLiteral(R"(
import sys, datetime, xlwt
mode, now = sys.argv[2], sys.argv[3] == '1'
wb = xlwt.Workbook()
ws = wb.add_sheet('Werte')
day = xlwt.easyxf(num_format_str='DD.MM.YYYY')
for c, h in enumerate(['id', 'menge', 'tag']):
    ws.write(0, c, h)
mengen = [42, 7, 100, 8.5]
tage = [datetime.date(2024, 4, 3), datetime.date(2024, 3, 4), datetime.date(2024, 4, 3),
        datetime.date(2023, 12, 31)]
for r in range(4):
    ws.write(r + 1, 0, r + 1)
    if mode == 'texts' and now:
        ws.write(r + 1, 1, str(mengen[r]))
    elif mode == 'elapsed' and now and r == 2:
        # One cell of the amounts becomes a duration: 1.5 days show "36".
        ws.write(r + 1, 1, 1.5, xlwt.easyxf(num_format_str='[h]'))
    else:
        ws.write(r + 1, 1, mengen[r])
    serial = (tage[r] - datetime.date(1899, 12, 30)).days
    dated = (mode == 'dates') == now
    if dated:
        ws.write(r + 1, 2, serial, day)
    else:
        ws.write(r + 1, 2, serial)
ws.write(5, 0, 5)
wb.save(sys.argv[1])
)"),
                          {File, QString::fromLatin1(Mode), Now ? QStringLiteral("1") : QStringLiteral("0")},
                          &Out))
      << Out.toStdString();
  };
}

const TKeptIds Numbers42{1}, NotNumber42{2, 3, 4}, Near100{3}, Above8{1, 3, 4}, From42{1, 3}, UpTo85{2, 4},
  Below8{2}, EmptyOnly{5}, Filled{1, 2, 3, 4};
const TKeptIds OnDay{1, 3}, NotOnDay{2, 4}, NearDay{1, 2, 3}, AfterDay{1, 3}, FromDay{1, 2, 3}, UpToDay{2, 4},
  BeforeDay{4};

std::vector<TKindScenario> KindScenarios()
{
  return {
    {"a number column typed as texts in schema.ini",
     dskText,
     "werte.csv",
     "werte#csv",
     KindChangeText(KindChangeTypes, KindChangeTexts),
     {
       {"menge", "gleich", "42", "", Numbers42, Numbers42},
       {"menge", "nicht gleich", "42", "", NotNumber42, NotNumber42},
       {"menge", "ungefähr", "100", "", Near100, Near100},
       {"menge", "größer", "8", "", Above8, Above8},
       {"menge", "größer gleich", "42", "", From42, From42},
       {"menge", "kleiner gleich", "8,5", "8.5", UpTo85, UpTo85},
       {"menge", "kleiner", "8", "", Below8, Below8},
       {"menge", "ist leer", "", "", EmptyOnly, EmptyOnly},
       {"menge", "ist nicht leer", "", "", Filled, Filled},
       // Yes and no as 1 and 0: their texts "1" and "0" still are; "ja"
       // and "nein" are none, so the filter is named.
       {"aktiv", "gleich", "1", "", {1, 3}, {1, 3}},
       {"aktiv", "nicht gleich", "1", "", {2, 4}, {2, 4}},
       {"ok", "gleich", "1", "", {1, 3}, KindNamed},
       // A day typed in the user's form.
       {"datum", "genau am", "2024-04-03", "", OnDay, OnDay},
       {"datum", "nicht am", "2024-04-03", "", NotOnDay, NotOnDay},
       {"datum", "ungefähr", "2024-04-03", "", NearDay, NearDay},
       {"datum", "nach dem", "2024-03-04", "", AfterDay, AfterDay},
       {"datum", "genau oder nach dem", "2024-03-04", "", FromDay, FromDay},
       {"datum", "genau oder vor dem", "2024-03-04", "", UpToDay, UpToDay},
       {"datum", "vor dem", "2024-03-04", "", BeforeDay, BeforeDay},
       {"datum", "ist leer", "", "", EmptyOnly, EmptyOnly},
     }},
    {"a text column typed as numbers, days and yes/no in schema.ini",
     dskText,
     "werte.csv",
     "werte#csv",
     KindChangeText(KindChangeTexts, KindChangeTypes),
     {
       // Texts compare as texts: "100" before "42" before "7" before "8.5".
       {"menge", "gleich", "42", "", Numbers42, Numbers42},
       {"menge", "nicht gleich", "42", "", NotNumber42, NotNumber42},
       {"menge", "beginnt mit", "4", "", {1}, {1}},
       {"menge", "enthält", "0", "", {3}, {3}},
       {"menge", "beginnt nicht mit", "4", "", {2, 3, 4}, {2, 3, 4}},
       {"menge", "enthält nicht", "0", "", {1, 2, 4}, {1, 2, 4}},
       {"menge", "größer", "7", "", {4}, {4}},
       {"menge", "größer gleich", "7", "", {2, 4}, {2, 4}},
       {"menge", "kleiner gleich", "100", "", {3}, {3}},
       {"menge", "kleiner", "42", "", {3}, {3}},
       {"menge", "ist leer", "", "", EmptyOnly, EmptyOnly},
       // A day written as a text is that day once the labels show it in
       // the user's form; the order of ISO texts is that of the days.
       {"datum", "gleich", "2024-04-03", "", OnDay, OnDay},
       {"datum", "nicht gleich", "2024-04-03", "", NotOnDay, NotOnDay},
       {"datum", "größer", "2024-03-04", "", AfterDay, AfterDay},
       {"datum", "größer gleich", "2024-03-04", "", FromDay, FromDay},
       {"datum", "kleiner gleich", "2024-03-04", "", UpToDay, UpToDay},
       {"datum", "kleiner", "2024-03-04", "", BeforeDay, BeforeDay},
       {"datum", "enthält", "2024", "", {1, 2, 3}, {1, 2, 3}},
       // The labels no longer begin with the year ("03.04.2024",
       // "4/3/2024").
       {"datum", "beginnt mit", "2024", "", {1, 2, 3}, {}},
       {"datum", "ist nicht leer", "", "", Filled, Filled},
     }},
    {"a number column of a file with decimal commas typed as texts",
     dskText,
     "werte.csv",
     "werte#csv",
     KindChangeText(KindChangeTypes, KindChangeTexts, true),
     {
       // "8,5" is 8,5 in English too, where it reads as no number of the
       // user's form.
       {"menge", "gleich", "8,5", "8.5", {4}, {4}},
       {"menge", "ungefähr", "8", "", {4}, {4}},
       {"menge", "kleiner gleich", "8,5", "8.5", UpTo85, UpTo85},
     }},
    {"a workbook column of numbers whose cells became texts",
     dskExcel97,
     "werte.xls",
     "Werte$",
     KindChangeBook("texts"),
     {
       {"menge", "gleich", "42", "", Numbers42, Numbers42},
       {"menge", "ungefähr", "100", "", Near100, Near100},
       {"menge", "größer", "8", "", Above8, Above8},
       {"menge", "kleiner gleich", "8,5", "8.5", UpTo85, UpTo85},
       {"menge", "ist leer", "", "", EmptyOnly, EmptyOnly},
     }},
    {"a workbook column of numbers whose format makes them days",
     dskExcel97,
     "werte.xls",
     "Werte$",
     KindChangeBook("dates"),
     {
       // The labels show days, no number: named.
       {"tag", "gleich", "45385", "", {1, 3}, KindNamed},
       {"tag", "ist nicht leer", "", "", Filled, Filled},
     }},
    {"a workbook column of days whose format makes them numbers",
     dskExcel97,
     "werte.xls",
     "Werte$",
     KindChangeBook("numbers"),
     {
       {"tag", "genau am", "2024-04-03", "", OnDay, KindNamed},
       {"tag", "ist leer", "", "", EmptyOnly, EmptyOnly},
     }},
    {"a text comparison of a number column's labels read in another locale",
     dskText,
     "werte.csv",
     "werte#csv",
     KindChangeText(KindChangeTypes, KindChangeTypes),
     {
       // "2,68" and "2,6" in German, "2.68" and "2.6" in English.
       {"preis", "enthält", "2,6", "2.6", {1, 3}, {1, 3}, true},
       {"preis", "beginnt mit", "12,", "12.", {2}, {2}, true},
       {"preis", "enthält nicht", "2,6", "2.6", {2, 4}, {2, 4}, true},
     }},
    {"a workbook column of amounts where one cell became a duration",
     dskExcel97,
     "werte.xls",
     "Werte$",
     KindChangeBook("elapsed"),
     {
       // The 100 now shows "36": each cell compares at what its own label
       // shows, the others as the amounts they are.
       {"menge", "gleich", "42", "", Numbers42, Numbers42},
       {"menge", "gleich", "36", "", {}, {3}},
       {"menge", "größer", "8", "", Above8, Above8},
       {"menge", "größer", "40", "", From42, {1}},
       {"menge", "kleiner", "8", "", Below8, Below8},
       {"menge", "kleiner gleich", "8,5", "8.5", UpTo85, UpTo85},
       {"menge", "ist leer", "", "", EmptyOnly, EmptyOnly},
     }},
  };
}

struct TKindLocale
{
  const char* Name;
  int Language;
};
const TKindLocale KindLocales[] = {{"de_DE", 0}, {"en_US", 1}};

class FilterKindChanges : public ::testing::Test
{
protected:
  FilterKindChanges()
  {
    Localizer().SetLanguageFolder(QStringLiteral(":/lang/"));
    RegisterFilterModel();
  }
  ~FilterKindChanges() override
  {
    SetRecordFilterFactory(nullptr);
    Localizer().SetLanguage(0);
    QLocale::setDefault(Saved);
  }

  static void Speak(const TKindLocale& L)
  {
    QLocale::setDefault(QLocale(QString::fromLatin1(L.Name)));
    Localizer().SetLanguage(L.Language);
  }

  // The ids of the records the criteria keep, or Named with the reason.
  static TKeptIds Kept(TSourceConnection& C, const QString& Table, const QString& Criteria,
                       const TKindCase& K)
  {
    TDataSet D;
    try {
      C.Run(TQuerySpec{Table, Criteria, 0}, D, nullptr);
    } catch (const Exception& E) {
      // Named for the reason, with the field.
      const QString Why = GetLangText(QStringLiteral("IDS_DQ_FILTERVERGLEICHART"));
      EXPECT_TRUE(E.Message().startsWith(Why.left(Why.indexOf(u'%')))) << E.Message().toStdString();
      EXPECT_TRUE(E.Message().contains(QString::fromUtf8(K.Field) + QStringLiteral(" \"")))
        << E.Message().toStdString();
      EXPECT_EQ(D.RecordCount(), 0);
      return KindNamed;
    }
    TKeptIds Ids;
    for (int i = 0; i < D.RecordCount(); ++i)
      Ids.push_back(int(D.Cell(i, 0).toLongLong()));
    return Ids;
  }

  // The document's definition with the filter, saved and opened again.
  static TRSCatcher Reopened(const QString& Table, const QString& Criteria, const QString& Where)
  {
    TRSCatcher C;
    C.Table = Table;
    C.FilterCriteria = Criteria;
    C.WhereCondition = Where;
    TMemoryStream S;
    C.SaveToStream(S);
    TRSCatcher Opened;
    TMemoryStream R(S.buffer());
    Opened.LoadFromStream(R);
    return Opened;
  }

  QLocale Saved;
  TLocalizerEnv Env;
  QTemporaryDir Dir;
};

// The comparison in the words of the language now.
QString KindWord(const TKindCase& K)
{
  const QString German = QString::fromUtf8(K.Comparison);
  for (const uint8_t Kind : {TFilterKind::fkText, TFilterKind::fkNumber, TFilterKind::fkDate}) {
    const std::unique_ptr<TCustomFilterOP> OP = NewFilterOP(Kind);
    if (const int i = OP->IndexInAnyLanguage(German); i > 0)
      return OP->GetText(i);
  }
  ADD_FAILURE() << K.Comparison;
  return German;
}

// The value as typed in the locale now: the day of a date comparison in
// the user's form, as the filter dialog shows it.
QString KindTyped(const TKindCase& K, const TKindLocale& L)
{
  const QString V = QString::fromUtf8(L.Language == 1 && *K.ValueEn ? K.ValueEn : K.Value);
  const QDate Day = QDate::fromString(V, Qt::ISODate);
  const bool OfDays = TFilterDatumOP().IndexInAnyLanguage(QString::fromUtf8(K.Comparison)) > 0;
  return Day.isValid() && OfDays ? FilterDateText(Day) : V;
}

} // namespace

TEST_F(FilterKindChanges, AStoredFilterKeepsChoosingWhatItsLabelsShowAfterItsColumnChangedKind)
{
  for (const TKindScenario& S : KindScenarios()) {
    const QString File = Dir.filePath(QString::fromLatin1(S.File));
    const QString Table = QString::fromLatin1(S.Table);
    for (const TKindLocale& Made : KindLocales) {
      Speak(Made);
      S.Write(File, false);
      const auto Before = OpenSourceConnection(S.SourceKind, File, QString(), nullptr);
      const QList<TDataField> Fields = Before->TableFields(Table);
      struct TStored
      {
        const TKindCase* Case;
        QString Criteria, Old, Where;
      };
      std::vector<TStored> Stored;
      for (const TKindCase& K : S.Cases) {
        SCOPED_TRACE(std::string(S.Name) + ", made in " + Made.Name + ": " + K.Field + " " + K.Comparison +
                     " " + K.Value);
        TFilterRows Rows;
        FillFilterFelder(Rows.Felder, Fields);
        const QString Typed = KindTyped(K, Made), Word = KindWord(K);
        Rows.SetCell(0, 0, QString::fromUtf8(K.Field));
        Rows.SetCell(0, 1, Word);
        ASSERT_EQ(Rows.Comparison(0), Word) << "not offered";
        Rows.SetCell(0, 2, Typed);
        ASSERT_EQ(Rows.Value(0), Typed) << "refused";
        const QString Criteria =
          MakeCriteriaText(true, Rows.GetCriteria(), Rows.GetKinds(), Rows.GetNumberSigns());
        EXPECT_EQ(Kept(*Before, Table, Criteria, K), K.Before);
        QStringList Where;
        Rows.GetConditions(Where);
        // An older version kept the value as typed, the rows alone.
        const QString Old =
          MakeCriteriaText(true, JoinCriteriaParts(QStringList{QString::fromUtf8(K.Field), Word, Typed} +
                                                   QStringList(21, QString())));
        Stored.push_back({&K, Criteria, Old, JoinConditions(Where, true)});
      }
      S.Write(File, true);
      const auto After = OpenSourceConnection(S.SourceKind, File, QString(), nullptr);
      for (const TKindLocale& Read : KindLocales) {
        Speak(Read);
        for (const TStored& St : Stored) {
          const TKindCase& K = *St.Case;
          for (const bool Old : {false, true}) {
            SCOPED_TRACE(std::string(S.Name) + ", made in " + Made.Name + ", read in " + Read.Name + ", " +
                         (Old ? "older form: " : "stored now: ") + K.Field + " " + K.Comparison + " " +
                         K.Value);
            if (Old && K.OldFormLocaleBound && Read.Language != Made.Language)
              continue;
            const TRSCatcher C = Reopened(Table, Old ? St.Old : St.Criteria, St.Where);
            EXPECT_EQ(Kept(*After, Table, C.QueryCriteria(), K), K.After);
          }
        }
      }
      Speak(KindLocales[0]);
    }
  }
}

// The columns changed kind as each scenario says: what the labels print.
TEST_F(FilterKindChanges, TheColumnsChangedKindAsTheirLabelsShow)
{
  Speak(KindLocales[0]);
  const std::vector<TKindScenario> Scenarios = KindScenarios();
  const struct
  {
    size_t Scenario;
    const char* Field;
    uint8_t Before, After;
    int Row;
    const char* Shown;
  } Changes[] = {
    {0, "menge", TFilterKind::fkNumber, TFilterKind::fkText, 3, "8.5"},
    {0, "datum", TFilterKind::fkDate, TFilterKind::fkText, 0, "2024-04-03"},
    {0, "ok", TFilterKind::fkNumber, TFilterKind::fkText, 0, "ja"},
    {1, "menge", TFilterKind::fkText, TFilterKind::fkNumber, 3, "8,5"},
    {1, "datum", TFilterKind::fkText, TFilterKind::fkDate, 0, "03.04.2024"},
    {2, "menge", TFilterKind::fkNumber, TFilterKind::fkText, 3, "8,5"},
    {3, "menge", TFilterKind::fkNumber, TFilterKind::fkText, 3, "8.5"},
    {4, "tag", TFilterKind::fkNumber, TFilterKind::fkDate, 0, "03.04.2024"},
    {5, "tag", TFilterKind::fkDate, TFilterKind::fkNumber, 0, "45385"},
    {7, "menge", TFilterKind::fkNumber, TFilterKind::fkNumber, 2, "36"},
  };
  for (const auto& Ch : Changes) {
    const TKindScenario& S = Scenarios[Ch.Scenario];
    SCOPED_TRACE(std::string(S.Name) + ": " + Ch.Field);
    const QString File = Dir.filePath(QString::fromLatin1(S.File));
    for (const bool Now : {false, true}) {
      S.Write(File, Now);
      const auto C = OpenSourceConnection(S.SourceKind, File, QString(), nullptr);
      TDataSet D;
      C->Run(TQuerySpec{QString::fromLatin1(S.Table), QString(), 0}, D, nullptr);
      const int F = D.FindField(QString::fromUtf8(Ch.Field));
      ASSERT_GE(F, 0);
      EXPECT_EQ(FilterKindOf(D.Fields[F].DataType), Now ? Ch.After : Ch.Before);
      if (Now) {
        EXPECT_EQ(D.DisplayText(Ch.Row, F), QString::fromUtf8(Ch.Shown));
      }
    }
  }
}

// A text comparison of a number column keeps the signs of the numbers its
// value was typed among beside the rows, and shows and compares the value
// with the signs of the system that reads it.
TEST_F(FilterKindChanges, TheNumberSignsOfATextComparisonAreKeptBesideTheRows)
{
  const QString File = Dir.filePath(QStringLiteral("werte.csv"));
  KindChangeText(KindChangeTypes, KindChangeTypes)(File, false);
  const auto C = OpenSourceConnection(dskText, File, QString(), nullptr);
  const QList<TDataField> Fields = C->TableFields(QStringLiteral("werte#csv"));
  Speak(KindLocales[0]);
  TFilterRows Rows;
  FillFilterFelder(Rows.Felder, Fields);
  Rows.SetCell(0, 0, QStringLiteral("preis"));
  Rows.SetCell(0, 1, QStringLiteral("enthält"));
  Rows.SetCell(0, 2, QStringLiteral("Anfrage, 2,6"));
  EXPECT_EQ(Rows.GetNumberSigns(), QStringLiteral(",."));
  bool All = false;
  QString Read, Kinds, Signs;
  ASSERT_TRUE(
    ReadCriteriaText(MakeCriteriaText(true, Rows.GetCriteria(), Rows.GetKinds(), Rows.GetNumberSigns()), All,
                     Read, &Kinds, &Signs));
  EXPECT_EQ(Signs, QStringLiteral(",."));
  Speak(KindLocales[1]);
  TFilterRows English;
  FillFilterFelder(English.Felder, Fields);
  ASSERT_TRUE(English.SetCriteria(Read, Kinds, Signs));
  // The sign among digits is one of the numbers, the other a text's.
  EXPECT_EQ(English.Value(0), QStringLiteral("Anfrage, 2.6"));
  // Damaged signs (a digit, too many) are none.
  for (const char* Damaged : {"1.", ",.;"}) {
    ASSERT_TRUE(ReadCriteriaText(
      MakeCriteriaText(true, Rows.GetCriteria(), Rows.GetKinds(), QString::fromLatin1(Damaged)), All, Read,
      &Kinds, &Signs));
    EXPECT_TRUE(Signs.isEmpty()) << Damaged;
  }
  // A number comparison keeps none: its numbers take either sign.
  TFilterRows Numbers;
  FillFilterFelder(Numbers.Felder, Fields);
  Numbers.SetCell(0, 0, QStringLiteral("preis"));
  Numbers.SetCell(0, 1, GetLangText(QStringLiteral("IDS_gleich")));
  Numbers.SetCell(0, 2, QStringLiteral("2.6"));
  EXPECT_TRUE(Numbers.GetNumberSigns().isEmpty());
}

// The filter dialog of a number filter on a column of texts since: the
// row offers the number comparisons it compares by beside the texts' and
// keeps comparing numbers by them; "gleich" chosen again compares texts,
// as the column's own comparisons do.
TEST_F(FilterKindChanges, ARowOfAnotherKindOffersTheComparisonsOfItsKind)
{
  Speak(KindLocales[0]);
  const QString File = Dir.filePath(QStringLiteral("werte.csv"));
  KindChangeText(KindChangeTexts, KindChangeTexts)(File, false);
  const auto C = OpenSourceConnection(dskText, File, QString(), nullptr);
  TFilterRows Rows;
  FillFilterFelder(Rows.Felder, C->TableFields(QStringLiteral("werte#csv")));
  const QString Near = GetLangText(QStringLiteral("IDS_ungefähr")),
                Equal = GetLangText(QStringLiteral("IDS_gleich"));
  ASSERT_TRUE(
    Rows.SetCriteria(QStringLiteral("menge|ungefähr|100") + QString(21, u'|'), QStringLiteral("2")));
  EXPECT_TRUE(Rows.UnknownComparisons.isEmpty());
  EXPECT_EQ(Rows.OP(0).Kind(), TFilterKind::fkNumber);
  EXPECT_TRUE(Rows.Offered(0).contains(Near));
  EXPECT_TRUE(Rows.Offered(0).contains(GetLangText(QStringLiteral("IDS_enthält"))));
  Rows.SetCell(0, 1, Near);
  EXPECT_EQ(Rows.OP(0).Kind(), TFilterKind::fkNumber);
  EXPECT_EQ(Rows.Value(0), QStringLiteral("100"));
  Rows.SetCell(0, 1, Equal);
  EXPECT_EQ(Rows.OP(0).Kind(), TFilterKind::fkText);
  EXPECT_EQ(Rows.GetKinds(), QStringLiteral("10000000"));
  // A new row of the column offers its own comparisons alone.
  Rows.SetCell(1, 0, QStringLiteral("menge"));
  EXPECT_FALSE(Rows.Offered(1).contains(Near));
}

} // namespace printing_filter_kind_changes_test_cases
