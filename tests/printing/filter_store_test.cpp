// A stored filter chooses the same records on every system: saved in the
// code page, locale and language of one system and read on another, its
// dates name the same day, its numbers the same number and its comparison
// words the same comparison, also in documents written before dates were
// stored in one form. Values and field names holding the criteria's
// separator, blanks, quotes and backslashes read back whole; criteria and
// values that cannot be read attach no records and are named.
#include "DataSourceSupport.h"
#include "core/LocalizerEnv.h"

#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/Localizer.h"
#include "core/NumberEntry.h"
#include "core/StreamHelp.h"
#include "printing/FilterFelder.h"
#include "printing/RSCatcher.h"
#include "printing/SourceConnection.h"
#include "printing/SourceReader.h"
#include "printing/ui/CatchFilterDlg.h"
#include "printing/ui/Filtergrid.h"

#include <QDate>
#include <QLocale>

#include <iterator>
#include <memory>
#include <utility>

namespace printing_filter_store_test_cases {

namespace {

constexpr int StoreSourceKind = 203;

struct TKunde
{
  int Id;
  const char* Name;
  const char* Ort;
  const char* PQ;
  double Preis;
  QDate Datum;
};

// The dates lie on both sides of their day and month swapped (3 April and
// 4 March, 5 March and 3 May), so that a date read in the other order
// chooses other records.
const TKunde Kunden[] = {
  {1, "Abel", "Köln", "a", 10, {2024, 4, 3}},     {2, "Becker", "Bonn", "b|c", 20.5, {2024, 3, 4}},
  {3, "Meier", "Bonn|Süd", "x", 1, {2024, 3, 5}}, {4, "Zorn", "Ham|burg", "\"q\"", 1000, {2024, 5, 3}},
  {5, "Öhman", "a\\|b", "y", 0.5, {2024, 4, 2}},  {6, "Müller", "C:\\", "|", 100, {2024, 2, 4}},
  {7, nullptr, nullptr, nullptr, 0, {}},          {8, "Oehler", "say \"hi\" ", "z ", 250, {2023, 12, 24}},
};

class TKundenReader final : public TSourceReader
{
public:
  QStringList Tables(const QString&, TReadProgress*) const override { return {QStringLiteral("kunden")}; }
  void ReadTable(const QString&, const QString&, TDataSet& Out, TReadProgress*) const override
  {
    Out.Clear();
    Out.Fields = {
      {QStringLiteral("id"), TFieldType::Integer, 0},  {QStringLiteral("Name"), TFieldType::String, 0},
      {QStringLiteral("Ort"), TFieldType::String, 0},  {QStringLiteral("p|q"), TFieldType::String, 0},
      {QStringLiteral("Preis"), TFieldType::Float, 0}, {QStringLiteral("Datum"), TFieldType::Date, 0}};
    for (const TKunde& K : Kunden) {
      std::vector<QVariant> Row{QVariant::fromValue(qint64(K.Id))};
      if (K.Name)
        Row.insert(Row.end(), {QString::fromUtf8(K.Name), QString::fromUtf8(K.Ort), QString::fromUtf8(K.PQ),
                               K.Preis, K.Datum});
      Out.AppendRow(Row);
    }
  }
};

const TSourceReader& KundenReader()
{
  static const TKundenReader R{};
  return R;
}

// A system: its locale, its code page and the language the user chose.
struct TSystem
{
  const char* Locale;
  int CodePage;
  int Language;
};

const TSystem Systems[] = {
  {"en_US", 1252, 1},  {"en_GB", 1252, 1}, {"de_DE", 1252, 0},  {"fr_FR", 1252, 2}, {"ru_RU", 1251, 15},
  {"el_GR", 1253, 14}, {"pl_PL", 1250, 6}, {"fi_FI", 1252, 10}, {"hu_HU", 1250, 7},
};

class FilterStore : public ::testing::Test
{
protected:
  FilterStore()
  {
    Localizer().SetLanguageFolder(QStringLiteral(":/lang/"));
    RegisterSourceKind({StoreSourceKind, "kunden", true, KundenReader});
    RegisterFilterModel();
    File = Dir.filePath(QStringLiteral("kunden.store"));
    WriteFile(File, "-");
    Connection = OpenSourceConnection(StoreSourceKind, File, QString(), nullptr);
  }
  ~FilterStore() override
  {
    Connection.reset();
    SetRecordFilterFactory(nullptr);
    UnregisterSourceKind(StoreSourceKind);
    SetDocumentCodePage(1252);
    QLocale::setDefault(Saved);
  }

  void Become(const TSystem& S)
  {
    QLocale::setDefault(QLocale(QString::fromLatin1(S.Locale)));
    SetDocumentCodePage(S.CodePage);
    Localizer().SetLanguage(S.Language);
    ASSERT_EQ(Localizer().LanguageIndex(), S.Language);
  }

  QList<TDataField> Fields() { return Connection->TableFields(QStringLiteral("kunden")); }

  // The ids of the records the criteria keep.
  std::vector<int> Ids(const QString& CriteriaText)
  {
    TDataSet D;
    Connection->Run(TQuerySpec{QStringLiteral("kunden"), CriteriaText, 1}, D, nullptr);
    std::vector<int> L;
    for (int i = 0; i < D.RecordCount(); ++i)
      L.push_back(int(D.Cell(i, 0).toLongLong()));
    return L;
  }

  // The definition as a document holds it, in this system's code page,
  // and read back on the system now chosen.
  static QByteArray Definition(const QString& Criteria, const QString& Where)
  {
    TRSCatcher C;
    C.Table = QStringLiteral("kunden");
    C.FilterCriteria = Criteria;
    C.WhereCondition = Where;
    TMemoryStream S;
    C.SaveToStream(S);
    return S.buffer();
  }
  static TRSCatcher Opened(const QByteArray& Block)
  {
    TRSCatcher C;
    TMemoryStream S(Block);
    C.LoadFromStream(S);
    return C;
  }

  // The message of the reading, empty when records are attached.
  QString Refusal(const QString& CriteriaText)
  {
    try {
      Ids(CriteriaText);
    } catch (const Exception& E) {
      return E.Message();
    }
    return QString();
  }

  QLocale Saved;
  TLocalizerEnv Env;
  QTemporaryDir Dir;
  QString File;
  std::unique_ptr<TSourceConnection> Connection;
};

// What the user types on the writing system: a date in its form, a
// number with its decimal sign.
struct TFilterCase
{
  const char* Field;
  int Comparison;     // index in the field kind's list
  QDate Date;         // for a date field
  const char* Number; // for a number field, "." standing for the decimal sign
  const char* Text;   // for a text field
  std::vector<int> Chosen;
};

const TFilterCase Cases[] = {
  {"Datum", 1, {2024, 4, 3}, nullptr, nullptr, {1}},                // genau am
  {"Datum", 2, {2024, 3, 4}, nullptr, nullptr, {1, 3, 4, 5, 6, 8}}, // nicht am
  {"Datum", 3, {2024, 4, 3}, nullptr, nullptr, {1, 2, 3, 4, 5}},    // ungefähr: 3 March to 3 May
  {"Datum", 4, {2024, 4, 2}, nullptr, nullptr, {1, 4}},             // nach dem
  {"Datum", 5, {2024, 3, 5}, nullptr, nullptr, {1, 3, 4, 5}},       // genau oder nach dem
  {"Datum", 6, {2024, 3, 4}, nullptr, nullptr, {2, 6, 8}},          // genau oder vor dem
  {"Datum", 7, {2024, 4, 2}, nullptr, nullptr, {2, 3, 6, 8}},       // vor dem
  {"Preis", 1, {}, "20.5", nullptr, {2}},
  {"Preis", 1, {}, "1.000", nullptr, {3}}, // one, with three decimals
  {"Preis", 3, {}, "100", nullptr, {6}},
  {"Preis", 4, {}, "0.75", nullptr, {1, 2, 3, 4, 6, 8}},
  {"Name", 5, {}, nullptr, "M", {3, 4, 5, 6, 8}},  // größer
  {"Name", 2, {}, nullptr, "ll", {6}},             // enthält
  {"Name", 12, {}, nullptr, "e", {4, 5}},          // enthält nicht
  {"Name", 11, {}, nullptr, "M", {1, 2, 4, 5, 8}}, // beginnt nicht mit
};

QString Typed(const TFilterCase& K)
{
  if (K.Date.isValid())
    return FilterDateText(K.Date);
  if (K.Number)
    return QString::fromUtf8(K.Number).replace(u'.', LocaleDecimalSeparator());
  return QString::fromUtf8(K.Text);
}

std::string Trace(const TSystem& W, const TSystem& R, const TFilterCase& K, const QString& Stored)
{
  return std::string("written on ") + W.Locale + "/" + std::to_string(W.CodePage) + ", read on " + R.Locale +
         "/" + std::to_string(R.CodePage) + ": " + K.Field + " " + std::to_string(K.Comparison) + " " +
         Stored.toStdString();
}

} // namespace

// Each filter made on each system, saved, and read on each other system:
// the same condition and the same records, and the dialog shows the value
// in the reading system's form. Documents written before dates were stored
// in one form (the date as typed beside its condition) read alike.
TEST_F(FilterStore, AFilterChoosesTheSameRecordsOnEverySystem)
{
  for (const TSystem& W : Systems) {
    struct TWritten
    {
      QByteArray Now, Before;
      QString Where;
    };
    std::vector<TWritten> Written;
    Become(W);
    for (const TFilterCase& K : Cases) {
      TFilterRows Rows;
      FillFilterFelder(Rows.Felder, Fields());
      Rows.SetCell(0, 0, QString::fromUtf8(K.Field));
      Rows.SetCell(0, 1, Rows.OP(0).GetText(K.Comparison));
      Rows.SetCell(0, 2, Typed(K));
      ASSERT_EQ(Rows.Value(0), Typed(K)) << W.Locale << " refuses " << Typed(K).toStdString();
      QStringList C;
      Rows.GetConditions(C);
      const QString Where = JoinConditions(C, true);
      const QString Now = MakeCriteriaText(true, Rows.GetCriteria());
      // As this program stored it before: the value as typed.
      const QString Before = MakeCriteriaText(
        true, QStringList{Rows.Field(0), Rows.OP(0).StoredText(Rows.Comparison(0)), Typed(K)}.join(u'|') +
                QString(21, u'|'));
      EXPECT_EQ(Ids(Now), K.Chosen) << W.Locale << " " << Now.toStdString();
      Written.push_back({Definition(Now, Where), Definition(Before, Where), Where});
    }
    for (const TSystem& R : Systems) {
      Become(R);
      for (size_t i = 0; i < std::size(Cases); ++i) {
        const TFilterCase& K = Cases[i];
        for (const QByteArray& Block : {Written[i].Now, Written[i].Before}) {
          const TRSCatcher C = Opened(Block);
          SCOPED_TRACE(Trace(W, R, K, C.FilterCriteria));
          EXPECT_EQ(Ids(C.FilterCriteria), K.Chosen);
          try {
            TFilterModel M(C.FilterCriteria, Fields());
            EXPECT_EQ(M.StoredCondition(), Written[i].Where);
            if (K.Date.isValid()) {
              EXPECT_EQ(M.Rows.Value(0), FilterDateText(K.Date));
            }
          } catch (const Exception& E) {
            ADD_FAILURE() << E.Message().toStdString();
          }
        }
      }
    }
  }
}

// A date written before with a two-digit year or without one, and typed
// in the order that differs: the condition beside it names the day.
TEST_F(FilterStore, DatesWrittenBeforeAreReadAsTheirConditionNamesThem)
{
  Become(Systems[1]); // en_GB: day first
  const struct
  {
    const char* Criteria;
    const char* Where;
    std::vector<int> Chosen;
  } Before[] = {
    // American, before 2 April 2024 (04/02/24).
    {"Datum|before|04/02/24", "[Datum] < #4/2/2024#", {2, 3, 6, 8}},
    // American, "approximately" 4/3: the two literals name it.
    {"Datum|approximately|4/3/2024", "([Datum]>=#3/3/2024# and [Datum]<=#5/3/2024#)", {1, 2, 3, 4, 5}},
    // German, day and month alone, saved in 2023: 5 March of this year.
    {"Datum|genau am|5.3.", "[Datum] = #3/5/2023#", {3}},
    // Two rows on the field: each takes its own literal.
    {"Datum|after|3/4/2024|Datum|before|5/3/2024",
     "[Datum] > #3/4/2024# AND [Datum] < #5/3/2024#",
     {1, 3, 5}},
  };
  for (const auto& B : Before) {
    QString Rows = QString::fromUtf8(B.Criteria);
    Rows += QString(23 - Rows.count(u'|'), u'|');
    const TRSCatcher C = Opened(Definition(MakeCriteriaText(true, Rows), QString::fromUtf8(B.Where)));
    SCOPED_TRACE(C.FilterCriteria.toStdString());
    EXPECT_EQ(Ids(C.FilterCriteria), B.Chosen);
    EXPECT_FALSE(C.FilterCriteria.contains(u'/'));
  }
  // Without a condition beside it, a date is read in this system's order.
  EXPECT_EQ(Ids(MakeCriteriaText(true, QStringLiteral("Datum|exact on|04/03/2024") + QString(21, u'|'))),
            std::vector<int>({2}));
}

// The stored forms of a date: ISO for a whole date, "--MM-DD" for day and
// month alone; each shown in the user's form, which reads back to the
// same day on every locale of the table and on others with their own signs
// and words; ISO is read on every locale.
TEST_F(FilterStore, DatesAreStoredInOneFormAndShownInTheUsersOwn)
{
  const char* Locales[] = {"en_US", "en_GB", "de_DE", "fr_FR", "ru_RU", "el_GR", "pl_PL", "fi_FI", "hu_HU",
                           "nl_NL", "hr_HR", "sr_RS", "sv_SE", "bg_BG", "ko_KR", "sk_SK", "ja_JP", "en_CA"};
  for (const char* L : Locales) {
    SCOPED_TRACE(L);
    QLocale::setDefault(QLocale(QString::fromLatin1(L)));
    for (const QDate& D : {QDate(2024, 4, 3), QDate(1999, 12, 31), QDate(2024, 2, 29)}) {
      const QString Shown = FilterDateText(D);
      QDate Back;
      ASSERT_TRUE(FilterTextToDate(Shown, Back)) << Shown.toStdString();
      EXPECT_EQ(Back, D) << Shown.toStdString();
      EXPECT_EQ(StoredDateValue(Shown), D.toString(Qt::ISODate));
      QString Again;
      ASSERT_TRUE(ShownDateValue(D.toString(Qt::ISODate), Again));
      EXPECT_EQ(Again, Shown);
      ASSERT_TRUE(FilterTextToDate(D.toString(Qt::ISODate), Back));
      EXPECT_EQ(Back, D);
      QChar Minus = u'-';
      EXPECT_TRUE(TFilterDatumOP().KeyFilter(Minus));
    }
    // Day and month alone: this year (the fake clock's 2024).
    QString DayMonth;
    ASSERT_TRUE(ShownDateValue(QStringLiteral("--03-05"), DayMonth));
    QDate Back;
    ASSERT_TRUE(FilterTextToDate(DayMonth, Back)) << DayMonth.toStdString();
    EXPECT_EQ(Back, QDate(2024, 3, 5)) << DayMonth.toStdString();
    EXPECT_FALSE(FilterTextHasYear(DayMonth));
    EXPECT_EQ(StoredDateValue(DayMonth), "--03-05");
  }
  // The locale's own form as typed, with or without its blanks.
  QLocale::setDefault(QLocale(QStringLiteral("hu_HU")));
  for (const char* T : {"2024.04.03.", "2024. 04. 03.", "2024.4.3", "2024-04-03"}) {
    QDate D;
    EXPECT_TRUE(FilterTextToDate(QString::fromUtf8(T), D) && D == QDate(2024, 4, 3)) << T;
  }
  QDate D;
  EXPECT_FALSE(FilterTextToDate(QStringLiteral("05.03.2024"), D)); // German order under Hungarian
  QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
  for (const char* T :
       {"2024-4-3x", "3.4.2024x", "3 4 2024", "3..4.2024", ".3.4.2024", "3/4/2024", "2024-13-01"})
    EXPECT_FALSE(FilterTextToDate(QString::fromUtf8(T), D)) << T;
  EXPECT_EQ(StoredDateValue(QStringLiteral("3.4.24")), "2024-04-03");
  EXPECT_EQ(StoredDateValue(QStringLiteral("5.3.")), "--03-05");
}

// Values and field names holding the separator, blanks, quotes and
// backslashes, typed in the filter dialog, saved and read back: the
// records chosen are those the dialog's rows name, and the dialog shows
// each value as typed. Criteria without a separator in a part keep the form
// older versions read.
TEST_F(FilterStore, ValuesHoldingTheSeparatorReadBackWhole)
{
  Become(Systems[2]);
  const struct
  {
    const char* Field;
    const char* Comparison;
    const char* Value;
    std::vector<int> Chosen;
  } Rows[] = {
    {"Ort", "gleich", "Bonn|Süd", {3}}, {"Ort", "beginnt mit", "Ham|", {4}},
    {"Ort", "gleich", "a\\|b", {5}},    {"Ort", "gleich", "C:\\", {6}},
    {"Ort", "enthält", "|", {3, 4, 5}}, {"Ort", "gleich", "say \"hi\" ", {8}},
    {"Ort", "beginnt mit", "\\", {}},   {"p|q", "gleich", "|", {6}},
    {"p|q", "gleich", "b|c", {2}},      {"p|q", "gleich", "\"q\"", {4}},
    {"p|q", "beginnt mit", "z ", {8}},
  };
  for (const auto& K : Rows) {
    SCOPED_TRACE(std::string(K.Field) + " " + K.Comparison + " " + K.Value);
    TCatchFilterDlg D;
    FillFilterFelder(D.FGrid->Felder(), Fields());
    // In the third row, with a plain one before it.
    D.FGrid->SetCellText(0, 0, QStringLiteral("Name"));
    D.FGrid->SetCellText(0, 1, QStringLiteral("ist nicht leer"));
    D.FGrid->SetCellText(2, 0, QString::fromUtf8(K.Field));
    D.FGrid->SetCellText(2, 1, QString::fromUtf8(K.Comparison));
    D.FGrid->SetCellText(2, 2, QString::fromUtf8(K.Value));
    const QString Criteria = D.GetCriteriaText();
    const TRSCatcher C = Opened(Definition(Criteria, D.GetWhere()));
    EXPECT_EQ(C.FilterCriteria, Criteria);
    EXPECT_EQ(Ids(C.FilterCriteria), K.Chosen) << C.FilterCriteria.toStdString();
    TCatchFilterDlg Again;
    FillFilterFelder(Again.FGrid->Felder(), Fields());
    Again.SetCriteriaText(C.FilterCriteria);
    EXPECT_EQ(Again.FGrid->Rows.Field(2), QString::fromUtf8(K.Field));
    EXPECT_EQ(Again.FGrid->Rows.Value(2), QString::fromUtf8(K.Value));
    EXPECT_EQ(Again.FGrid->item(2, 2)->text(), QString::fromUtf8(K.Value));
    EXPECT_EQ(Again.GetCriteriaText(), Criteria);
  }
  // Without a separator in a part: the plain form, a backslash as it is.
  TFilterRows Plain;
  FillFilterFelder(Plain.Felder, Fields());
  Plain.SetCell(0, 0, QStringLiteral("Ort"));
  Plain.SetCell(0, 1, QStringLiteral("gleich"));
  Plain.SetCell(0, 2, QStringLiteral("C:\\"));
  EXPECT_EQ(Plain.GetCriteria(), QStringLiteral("Ort|gleich|C:\\") + QString(21, u'|'));
}

// Criteria that cannot be read (a part too many or too few, blanks outside
// quotes in a text edited by hand, a first item that is no number) and a
// value that cannot be read attach no records: the reading says which,
// where every record would have printed. The dialog keeps the value.
TEST_F(FilterStore, WhatCannotBeReadAttachesNoRecordsAndIsNamed)
{
  Become(Systems[2]);
  const QString Plain = QStringLiteral("Ort|gleich|Bonn") + QString(21, u'|');
  for (const QString& Bad :
       {MakeCriteriaText(true, QStringLiteral("Ort|gleich|Bonn|Süd") + QString(21, u'|')),
        MakeCriteriaText(true, Plain.chopped(1)), QStringLiteral("1,Ort|gleich|Bonn Süd") + QString(21, u'|'),
        QStringLiteral("ja,\"") + Plain + u'"'}) {
    SCOPED_TRACE(Bad.toStdString());
    EXPECT_EQ(Refusal(Bad), FormatLangText(QStringLiteral("IDS_DQ_FILTERUNLESBAR"), {Bad}));
  }
  EXPECT_EQ(Ids(MakeCriteriaText(true, Plain)), std::vector<int>({2}));

  const QString Unread =
    QStringLiteral("Ort|gleich|Bonn|Datum|genau am|31.02.2024|Preis|größer|1,2,3") + QString(15, u'|');
  const QString Text = Refusal(MakeCriteriaText(true, Unread));
  EXPECT_TRUE(Text.contains(FormatLangText(QStringLiteral("IDS_DQ_FILTERWERT"),
                                           {2, QStringLiteral("Datum genau am \"31.02.2024\"")})))
    << Text.toStdString();
  EXPECT_TRUE(Text.contains(
    FormatLangText(QStringLiteral("IDS_DQ_FILTERWERT"), {3, QStringLiteral("Preis größer \"1,2,3\"")})))
    << Text.toStdString();
  EXPECT_FALSE(Text.contains(GetLangText(QStringLiteral("IDS_GültigesDatum"))));
  TFilterRows Rows;
  FillFilterFelder(Rows.Felder, Fields());
  ASSERT_TRUE(Rows.SetCriteria(Unread));
  EXPECT_EQ(Rows.Value(1), "31.02.2024");
  EXPECT_EQ(Rows.Value(2), "1,2,3");
  EXPECT_EQ(Rows.GetCriteria(), Unread);
  // An emptiness test does not read its value.
  EXPECT_EQ(Ids(MakeCriteriaText(true, QStringLiteral("Datum|ist leer|xx") + QString(21, u'|'))),
            std::vector<int>({7}));
}

// A message names what it cannot read of a stored filter by at most 200
// characters of each stored text, a mark after a cut one (never in the
// middle of a character written as two): a stored text of megabytes froze
// the program laying out the box, one of kilobytes made a box taller than
// the screen. The checks of a value in a condition alike.
TEST_F(FilterStore, MessagesNameAStoredTextByItsFirst200Characters)
{
  Become(Systems[2]);
  const QString Long = QStringLiteral("abcdefghij").repeated(5000);
  const QString Cut = Long.left(200) + QChar(0x2026);
  // A character of two halves where the cut falls.
  const QString Split = QString(199, u'y') + QString::fromUtf8("\xF0\x9F\x98\x80") + QString(500, u'y');
  const QString SplitCut = QString(199, u'y') + QChar(0x2026);
  const struct
  {
    const char* What;
    QString Rows;
    QString Message;
  } Cases[] = {
    {"a missing field", Long + QStringLiteral("|gleich|Bonn") + QString(21, u'|'),
     FormatLangText(QStringLiteral("IDS_DQ_FILTERFELD"), {Cut})},
    {"two missing fields", Split + QStringLiteral("|gleich|Bonn|Plz|gleich|1") + QString(18, u'|'),
     FormatLangText(QStringLiteral("IDS_DQ_FILTERFELD"), {SplitCut + QStringLiteral(", Plz")})},
    {"an unknown comparison", QStringLiteral("Ort|") + Long + QStringLiteral("|Bonn") + QString(21, u'|'),
     FormatLangText(QStringLiteral("IDS_DQ_FILTERVERGLEICH"), {QStringLiteral("Ort \"") + Cut + u'"'})},
    {"a date that cannot be read", QStringLiteral("Datum|genau am|") + Long + QString(21, u'|'),
     FormatLangText(QStringLiteral("IDS_DQ_FILTERWERT"),
                    {1, QStringLiteral("Datum genau am \"") + Cut + u'"'})},
    {"a number that cannot be read", QStringLiteral("Ort|gleich|x|Preis|größer|") + Split + QString(18, u'|'),
     FormatLangText(QStringLiteral("IDS_DQ_FILTERWERT"),
                    {2, QStringLiteral("Preis größer \"") + SplitCut + u'"'})},
    {"criteria that cannot be read", QStringLiteral("Ort|gleich|") + Long,
     FormatLangText(
       QStringLiteral("IDS_DQ_FILTERUNLESBAR"),
       {MakeCriteriaText(true, QStringLiteral("Ort|gleich|") + Long).left(200) + QChar(0x2026)})},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    const QString Message = Refusal(MakeCriteriaText(true, C.Rows));
    EXPECT_EQ(Message, C.Message);
    EXPECT_LT(Message.size(), 1000);
  }
  // The value checks of the conditions, as the filter dialog asks for them.
  for (const auto& [OP, Comparison] :
       {std::pair<std::shared_ptr<TCustomFilterOP>, const char*>{std::make_shared<TFilterNumOP>(), "gleich"},
        std::pair<std::shared_ptr<TCustomFilterOP>, const char*>{std::make_shared<TFilterDatumOP>(),
                                                                 "genau am"}}) {
    SCOPED_TRACE(Comparison);
    try {
      OP->GetCondition(QStringLiteral("[F]"), QString::fromUtf8(Comparison), Long);
      ADD_FAILURE() << "taken";
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(), OP->GetErrorText() + QStringLiteral(": ") + Cut);
    }
  }
}

// The word alone names its comparison also as the bytes of another code
// page: no word's bytes, read as another language's systems write, stand
// for another comparison of its kind.
TEST_F(FilterStore, NoWordsBytesStandForAnotherComparison)
{
  for (const uint8_t Kind : {TFilterKind::fkText, TFilterKind::fkNumber, TFilterKind::fkDate}) {
    for (int Written = 0; Written < LanguageCount; ++Written) {
      if (!Localizer().IsLanguageAvailable(Written))
        continue;
      Localizer().SetLanguage(Written);
      const auto Words = NewFilterOP(Kind);
      for (const int CodePage : {1250, 1251, 1252, 1253}) {
        SetDocumentCodePage(CodePage);
        for (int C = 1; C < Words->Count(); ++C) {
          const QString Word = Words->GetText(C);
          if (!CodePageHolds(Word, LanguageCodePage(Written)))
            continue;
          // As read on a system of this code page.
          const QString Read = AnsiToUnicode(UnicodeToAnsi(Word, LanguageCodePage(Written)));
          EXPECT_EQ(Words->IndexInAnyLanguage(Read), C)
            << Word.toStdString() << " of " << LangData[Written].Code << " read in " << CodePage;
        }
      }
    }
  }
}

} // namespace printing_filter_store_test_cases
