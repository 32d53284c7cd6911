// A stored filter keeps the words of the language it was made in: each
// comparison of every field kind, saved under each of the program's
// languages, chooses the same records when read under German and under
// English; a word no language has attaches no records and is named, and the
// filter keeps it. Where the document's code page cannot hold the
// language's word, the filter is stored with the English one.
#include "DataSourceSupport.h"
#include "core/LocalizerEnv.h"

#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/Localizer.h"
#include "printing/FilterFelder.h"
#include "printing/SourceConnection.h"
#include "printing/SourceReader.h"

#include <QDate>
#include <QLocale>

#include <iterator>
#include <map>

namespace printing_filter_languages_test_cases {

namespace {

constexpr int WordsSourceKind = 202;

// The table "kunden" (id, Name, Preis, Datum); record 5 holds nothing.
class TKundenReader final : public TSourceReader
{
public:
  QStringList Tables(const QString&, TReadProgress*) const override { return {QStringLiteral("kunden")}; }
  void ReadTable(const QString&, const QString&, TDataSet& Out, TReadProgress*) const override
  {
    Out.Clear();
    Out.Fields = {{QStringLiteral("id"), TFieldType::Integer, 0},
                  {QStringLiteral("Name"), TFieldType::String, 0},
                  {QStringLiteral("Preis"), TFieldType::Float, 0},
                  {QStringLiteral("Datum"), TFieldType::Date, 0}};
    const struct
    {
      int Id;
      const char* Name;
      double Preis;
      QDate Datum;
    } Rows[] = {
      {1, "Abel", 10, {2024, 1, 10}},
      {2, "Becker", 20.5, {2024, 2, 15}},
      {3, "Meier", 100, {2024, 3, 1}},
      {4, "Zorn", 95, {2023, 12, 24}},
      {5, nullptr, 0, {}},
      {6, "Müller", 5, {2024, 2, 1}},
      {7, "Oehler", 250, {2024, 6, 30}},
    };
    for (const auto& R : Rows) {
      std::vector<QVariant> Row{QVariant::fromValue(qint64(R.Id))};
      if (R.Name)
        Row.insert(Row.end(), {QString::fromUtf8(R.Name), R.Preis, R.Datum});
      Out.AppendRow(Row);
    }
  }
};

const TSourceReader& KundenReader()
{
  static const TKundenReader R{};
  return R;
}

// The languages of the Language menu.
const int Languages[] = {0, 1, 2, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15};

struct TComparisonCase
{
  const char* Field;
  int Comparison; // index in the field kind's list
  const char* Value;
};

// Every comparison of each kind, with a value that leaves some records out.
const TComparisonCase Cases[] = {
  {"Name", 1, "Me"},          {"Name", 2, "ck"},          {"Name", 3, "zorn"},
  {"Name", 4, "Abel"},        {"Name", 5, "M"},           {"Name", 6, "Meier"},
  {"Name", 7, "Becker"},      {"Name", 8, "B"},           {"Name", 9, ""},
  {"Name", 10, ""},           {"Name", 11, "M"},          {"Name", 12, "e"},
  {"Preis", 1, "20,5"},       {"Preis", 2, "10"},         {"Preis", 3, "100"},
  {"Preis", 4, "20"},         {"Preis", 5, "20,5"},       {"Preis", 6, "10"},
  {"Preis", 7, "10"},         {"Preis", 8, ""},           {"Preis", 9, ""},
  {"Datum", 1, "15.02.2024"}, {"Datum", 2, "01.03.2024"}, {"Datum", 3, "01.02.2024"},
  {"Datum", 4, "01.02.2024"}, {"Datum", 5, "01.02.2024"}, {"Datum", 6, "01.02.2024"},
  {"Datum", 7, "01.02.2024"}, {"Datum", 8, ""},           {"Datum", 9, ""},
};

class FilterLanguages : public ::testing::Test
{
protected:
  FilterLanguages()
  {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Localizer().SetLanguageFolder(QStringLiteral(":/lang/"));
    RegisterSourceKind({WordsSourceKind, "kunden", true, KundenReader});
    RegisterFilterModel();
    File = Dir.filePath(QStringLiteral("kunden.words"));
    WriteFile(File, "-");
    Connection = OpenSourceConnection(WordsSourceKind, File, QString(), nullptr);
  }
  ~FilterLanguages() override
  {
    Connection.reset();
    SetRecordFilterFactory(nullptr);
    UnregisterSourceKind(WordsSourceKind);
    SetDocumentCodePage(1252);
    QLocale::setDefault(Saved);
  }

  void Speak(int Language)
  {
    Localizer().SetLanguage(Language);
    ASSERT_EQ(Localizer().LanguageIndex(), Language);
  }

  // The criteria text of one row as the filter dialog stores it in the
  // language now chosen.
  QString Criteria(const TComparisonCase& K)
  {
    TFilterRows Rows;
    FillFilterFelder(Rows.Felder, Connection->TableFields(QStringLiteral("kunden")));
    Rows.SetCell(0, 0, QString::fromUtf8(K.Field));
    Rows.SetCell(0, 1, Rows.OP(0).GetText(K.Comparison));
    Rows.SetCell(0, 2, QString::fromUtf8(K.Value));
    EXPECT_EQ(Rows.OP(0).IndexOf(Rows.Comparison(0)), K.Comparison);
    return MakeCriteriaText(true, Rows.GetCriteria());
  }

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

  QLocale Saved;
  TLocalizerEnv Env;
  QTemporaryDir Dir;
  QString File;
  std::unique_ptr<TSourceConnection> Connection;
};

} // namespace

TEST_F(FilterLanguages, EachLanguagesWordsChooseTheSameRecordsUnderGermanAndEnglish)
{
  // What each comparison keeps, made and read in German.
  Speak(0);
  std::vector<std::vector<int>> Expected;
  for (const TComparisonCase& K : Cases) {
    Expected.push_back(Ids(Criteria(K)));
    EXPECT_LT(Expected.back().size(), 7u) << K.Field << " " << K.Comparison << ": keeps every record";
  }
  // Each saved on a system of its language.
  const int SystemCodePage[LanguageCount] = {1252, 1252, 1252, 1252, 1252, 1252, 1250, 1250,
                                             1250, 1252, 1252, 1250, 1250, 1250, 1253, 1251};
  for (const int Made : Languages) {
    SetDocumentCodePage(SystemCodePage[Made]);
    Speak(Made);
    QStringList Saved;
    for (const TComparisonCase& K : Cases)
      Saved << Criteria(K);
    for (const int Read : {0, 1}) {
      Speak(Read);
      for (size_t i = 0; i < std::size(Cases); ++i) {
        const TComparisonCase& K = Cases[i];
        SCOPED_TRACE(testing::Message() << "made in " << LangData[Made].Code << ", read in "
                                        << LangData[Read].Code << ": " << Saved[qsizetype(i)].toStdString());
        EXPECT_EQ(Ids(Saved[qsizetype(i)]), Expected[i]);
        // The filter dialog shows the comparison in the words of now.
        TFilterRows Rows;
        FillFilterFelder(Rows.Felder, Connection->TableFields(QStringLiteral("kunden")));
        bool All = true;
        QString RowCriteria;
        ASSERT_TRUE(ReadCriteriaText(Saved[qsizetype(i)], All, RowCriteria));
        ASSERT_TRUE(Rows.SetCriteria(RowCriteria));
        EXPECT_EQ(Rows.Comparison(0), Rows.OP(0).GetText(K.Comparison));
        EXPECT_TRUE(Rows.UnknownComparisons.isEmpty());
      }
    }
  }
}

// A word no language has attaches no records: the read names it with its
// field; a word of another kind of values than the field holds ("gleich"
// on a date) is named for that. The criteria keep it for the filter
// dialog, which shows it as it was stored.
TEST_F(FilterLanguages, AWordNoLanguageHasAttachesNoRecordsAndIsNamed)
{
  Speak(1);
  const struct
  {
    const char* Rows;
    const char* Key;
    const char* Named;
  } Unknown[] = {
    {"Name|gleichauf|Meier", "IDS_DQ_FILTERVERGLEICH", "Name \"gleichauf\""},
    {"Datum|gleich|01.02.2024", "IDS_DQ_FILTERVERGLEICHART", "Datum \"gleich\""},
    {"Preis|nach dem|5", "IDS_DQ_FILTERVERGLEICHART", "Preis \"nach dem\""},
  };
  for (const auto& U : Unknown) {
    SCOPED_TRACE(U.Rows);
    const QString RowCriteria = QString::fromUtf8(U.Rows) + QString(21, u'|');
    try {
      Ids(MakeCriteriaText(true, RowCriteria));
      ADD_FAILURE() << "records attached";
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(), FormatLangText(QLatin1String(U.Key), {QString::fromUtf8(U.Named)}));
    }
    TFilterRows Rows;
    FillFilterFelder(Rows.Felder, Connection->TableFields(QStringLiteral("kunden")));
    ASSERT_TRUE(Rows.SetCriteria(RowCriteria));
    // A date in the form that names its day on every system.
    EXPECT_EQ(Rows.GetCriteria(),
              QString(RowCriteria).replace(QStringLiteral("01.02.2024"), QStringLiteral("2024-02-01")));
    ASSERT_EQ(Rows.UnknownComparisons.size(), 1);
  }
  // A missing column and an unknown word: both named.
  try {
    Ids(MakeCriteriaText(false, QStringLiteral("Ort|equal|Bonn|Name|ravno|x") + QString(18, u'|')));
    ADD_FAILURE() << "records attached";
  } catch (const Exception& E) {
    EXPECT_TRUE(E.Message().contains(FormatLangText(QStringLiteral("IDS_DQ_FILTERFELD"), {"Ort"})));
    EXPECT_TRUE(
      E.Message().contains(FormatLangText(QStringLiteral("IDS_DQ_FILTERVERGLEICH"), {"Name \"ravno\""})));
  }
}

// A document keeps its letters in the system's code page: where that cannot
// hold the words of the language chosen (Russian on a German system), the
// filter is stored with the English words, which every code page holds and
// every language reads; where it can, with the language's own.
TEST_F(FilterLanguages, WordsTheCodePageCannotHoldAreStoredInEnglish)
{
  const TComparisonCase Equal{"Name", 3, "zorn"};
  Speak(15);
  SetDocumentCodePage(1252);
  const QString OnGerman = Criteria(Equal);
  EXPECT_TRUE(OnGerman.contains(QStringLiteral("Name|equal|zorn"))) << OnGerman.toStdString();
  SetDocumentCodePage(1251);
  const QString OnRussian = Criteria(Equal);
  EXPECT_TRUE(OnRussian.contains(QStringLiteral("Name|равно|zorn"))) << OnRussian.toStdString();
  // Greek on a Polish system; Polish on a Russian one.
  Speak(14);
  SetDocumentCodePage(1250);
  EXPECT_TRUE(Criteria({"Datum", 7, "01.02.2024"}).contains(QStringLiteral("Datum|before|")));
  Speak(6);
  SetDocumentCodePage(1251);
  EXPECT_TRUE(Criteria({"Preis", 4, "1"}).contains(QStringLiteral("Preis|greater than|")));
  SetDocumentCodePage(1250);
  EXPECT_TRUE(Criteria({"Preis", 4, "1"}).contains(QStringLiteral("Preis|większe niż|")));
  Speak(0);
  EXPECT_EQ(Ids(OnGerman), std::vector<int>({4}));
  EXPECT_EQ(Ids(OnRussian), std::vector<int>({4}));
}

// The word alone names its comparison: no word of any language stands for
// two comparisons of one field kind.
TEST_F(FilterLanguages, NoWordStandsForTwoComparisons)
{
  for (const uint8_t Kind : {TFilterKind::fkText, TFilterKind::fkNumber, TFilterKind::fkDate}) {
    std::map<QString, std::pair<int, int>> Seen; // word: comparison, language
    for (const int Language : Languages) {
      Speak(Language);
      const auto OP = NewFilterOP(Kind);
      for (int C = 1; C < OP->Count(); ++C) {
        const auto [It, New] = Seen.emplace(OP->GetText(C), std::pair{C, Language});
        EXPECT_TRUE(New || It->second.first == C)
          << OP->GetText(C).toStdString() << " is comparison " << C << " in " << LangData[Language].Code
          << " and " << It->second.first << " in " << LangData[It->second.second].Code;
      }
    }
  }
}

} // namespace printing_filter_languages_test_cases
