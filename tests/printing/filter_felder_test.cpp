// The record filter's conditions: the stored WHERE text, character for
// character as the original engine reads it, the criteria text, the rows'
// change rules and the user's number and date formats.

#include "core/LocalizerEnv.h"

#include "core/Exception.h"
#include "printing/FilterFelder.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace printing_filter_felder_test_cases {

namespace {

const QLocale German(QLocale::German, QLocale::Germany);
const QLocale English(QLocale::English, QLocale::UnitedStates);
const QLocale Greek(QLocale::Greek, QLocale::Greece);
const QLocale French(QLocale::French, QLocale::France); // groups with a narrow blank

class FilterFelderTest : public ::testing::Test
{
protected:
  FilterFelderTest() { QLocale::setDefault(German); }
  ~FilterFelderTest() override { QLocale::setDefault(Saved); }

  QLocale Saved;
  TLocalizerEnv Env;
};

struct ConditionCase
{
  int Kind;
  const char* Comparison;
  const char* Value;
  const char* Expected;
};

TEST_F(FilterFelderTest, StoredConditionsOfEveryComparison)
{
  // dq stands for the double quote the condition holds.
  const ConditionCase Cases[] = {
    {TFilterKind::fkText, "beginnt mit", "A", "[F] like \"A%\""},
    {TFilterKind::fkText, "enthält", "b c", "[F] like \"%b c%\""},
    {TFilterKind::fkText, "gleich", "Sa\"g", "[F] = \"Sa\"\"g\""},
    {TFilterKind::fkText, "nicht gleich", " x ", "[F] <> \" x \""},
    {TFilterKind::fkText, "größer", "M", "[F] > \"M\""},
    {TFilterKind::fkText, "größer gleich", "M", "[F] >= \"M\""},
    {TFilterKind::fkText, "kleiner gleich", "M", "[F] <= \"M\""},
    {TFilterKind::fkText, "kleiner", "M", "[F] < \"M\""},
    {TFilterKind::fkText, "ist leer", "", " isNull([F]) "},
    {TFilterKind::fkText, "ist nicht leer", "egal", " not isNull([F]) "},
    {TFilterKind::fkText, "beginnt nicht mit", "A", "[F] not like \"A%\""},
    {TFilterKind::fkText, "enthält nicht", "50%", "[F] not like \"%50%%\""},
    {TFilterKind::fkText, "gleich", "   ", ""},
    {TFilterKind::fkText, "", "A", ""},
    {TFilterKind::fkText, "ungefähr", "A", ""},
    {TFilterKind::fkNumber, "gleich", "2,5", "[F]=2.5"},
    {TFilterKind::fkNumber, "nicht gleich", "-3", "[F]<>-3"},
    {TFilterKind::fkNumber, "ungefähr", "100", "([F]>=90 and [F]<=110)"},
    {TFilterKind::fkNumber, "ungefähr", "-100", "([F]>=-110 and [F]<=-90)"},
    {TFilterKind::fkNumber, "ungefähr", "0", "([F]>=-10 and [F]<=10)"},
    {TFilterKind::fkNumber, "ungefähr", "2,5", "([F]>=2.25 and [F]<=2.75)"},
    {TFilterKind::fkNumber, "größer", "1234567,125", "[F]>1234567.125"},
    {TFilterKind::fkNumber, "größer gleich", "0,1", "[F]>=0.1"},
    {TFilterKind::fkNumber, "kleiner gleich", "7", "[F]<=7"},
    {TFilterKind::fkNumber, "kleiner", " 7 ", "[F]<7"},
    {TFilterKind::fkNumber, "ist leer", "", "isNull([F])"},
    {TFilterKind::fkNumber, "ist nicht leer", "", "not isNull([F])"},
    {TFilterKind::fkNumber, "gleich", "", ""},
    // Every digit of a card number, beyond what a double or a currency holds.
    {TFilterKind::fkNumber, "gleich", "12345678901234567890", "[F]=12345678901234567890"},
    {TFilterKind::fkNumber, "größer", "922337203685478", "[F]>922337203685478"},
    {TFilterKind::fkNumber, "kleiner", "-1234567890123456,75", "[F]<-1234567890123456.75"},
    {TFilterKind::fkNumber, "ungefähr", "12345678901234567890",
     "([F]>=11111111011111111101 and [F]<=13580246791358024679)"},
    {TFilterKind::fkDate, "genau am", "24.12.2004", "[F] = #12/24/2004#"},
    {TFilterKind::fkDate, "nicht am", "1.2.2003", "[F] <> #2/1/2003#"},
    {TFilterKind::fkDate, "ungefähr", "31.03.2004", "([F]>=#2/29/2004# and [F]<=#4/30/2004#)"},
    {TFilterKind::fkDate, "ungefähr", "15.01.2005", "([F]>=#12/15/2004# and [F]<=#2/15/2005#)"},
    {TFilterKind::fkDate, "nach dem", "24.12.2004", "[F] > #12/24/2004#"},
    {TFilterKind::fkDate, "genau oder nach dem", "24.12.2004", "[F] >= #12/24/2004#"},
    {TFilterKind::fkDate, "genau oder vor dem", "24.12.2004", "[F] <= #12/24/2004#"},
    {TFilterKind::fkDate, "vor dem", "24.12.04", "[F] < #12/24/2004#"},
    {TFilterKind::fkDate, "ist leer", "", "isNull([F])"},
    {TFilterKind::fkDate, "ist nicht leer", "", "not isNull([F])"},
    {TFilterKind::fkDate, "vor dem", " ", ""},
  };
  int PerKind[4] = {};
  for (const ConditionCase& C : Cases) {
    SCOPED_TRACE(std::string(C.Comparison) + " " + C.Value);
    const auto OP = NewFilterOP(uint8_t(C.Kind));
    EXPECT_EQ(OP->GetCondition("[F]", QString::fromUtf8(C.Comparison), QString::fromUtf8(C.Value)),
              QString::fromUtf8(C.Expected));
    PerKind[C.Kind] += OP->IndexOf(QString::fromUtf8(C.Comparison)) > 0 ? 1 : 0;
  }
  // Every comparison of each kind is in the table.
  EXPECT_EQ(NewFilterOP(TFilterKind::fkText)->Count(), 13);
  EXPECT_EQ(NewFilterOP(TFilterKind::fkNumber)->Count(), 10);
  EXPECT_EQ(NewFilterOP(TFilterKind::fkDate)->Count(), 10);
  EXPECT_EQ(NewFilterOP(TFilterKind::fkNoData)->Count(), 1);
  EXPECT_GE(PerKind[TFilterKind::fkText], 12);
  EXPECT_GE(PerKind[TFilterKind::fkNumber], 9);
  EXPECT_GE(PerKind[TFilterKind::fkDate], 9);
}

TEST_F(FilterFelderTest, ValuesThatDoNotConvertRaise)
{
  EXPECT_THROW(TFilterNumOP().GetCondition("[F]", "gleich", "2.5.1"), Exception);
  EXPECT_THROW(TFilterNumOP().GetCondition("[F]", "gleich", "1.000"), Exception);
  EXPECT_THROW(TFilterDatumOP().GetCondition("[F]", "genau am", "31.02.2004"), Exception);
  QVariantList P;
  EXPECT_THROW(TFilterDatumOP().GetSqlCondition({"c"}, "genau am", "heute", P), Exception);
  try {
    TFilterNumOP().GetCondition("[F]", "gleich", "x");
  } catch (const Exception& E) {
    EXPECT_TRUE(E.Message().startsWith("Bitte geben Sie eine Zahl ein")) << E.Message().toStdString();
  }
}

TEST_F(FilterFelderTest, NumbersAndDatesFollowTheUserLocale)
{
  EXPECT_TRUE(TFilterNumOP().IsValidValue("2,5"));
  EXPECT_FALSE(TFilterNumOP().IsValidValue(""));
  EXPECT_TRUE(TFilterDatumOP().IsValidValue("24.12.2004"));
  EXPECT_FALSE(TFilterDatumOP().IsValidValue("12/24/2004"));
  EXPECT_EQ(FilterDateText(QDate(2004, 3, 5)), "05.03.2004");
  // Day and month alone: this year (the fake clock's 2024).
  QDate D;
  ASSERT_TRUE(FilterTextToDate("5.3.", D) || FilterTextToDate("5.3", D));
  EXPECT_EQ(D, QDate(2024, 3, 5));
  ASSERT_TRUE(FilterTextToDate("1.1.99", D));
  EXPECT_EQ(D, QDate(1999, 1, 1));

  QChar K = u',';
  EXPECT_TRUE(TFilterNumOP().KeyFilter(K));
  K = u'.';
  EXPECT_TRUE(TFilterDatumOP().KeyFilter(K));
  K = u'a';
  EXPECT_FALSE(TFilterDatumOP().KeyFilter(K));
  K = u'\b';
  EXPECT_TRUE(TFilterDatumOP().KeyFilter(K));
  K = u'x';
  EXPECT_TRUE(TFilterStringOP().KeyFilter(K));

  QLocale::setDefault(English);
  EXPECT_EQ(TFilterNumOP().GetCondition("[F]", "gleich", "2.5"), "[F]=2.5");
  EXPECT_EQ(TFilterDatumOP().GetCondition("[F]", "genau am", "12/24/2004"), "[F] = #12/24/2004#");
  EXPECT_EQ(FilterDateText(QDate(2004, 3, 5)), "3/5/2004");
  K = u'/';
  EXPECT_TRUE(TFilterDatumOP().KeyFilter(K));
}

// A number takes a point and a comma alike as its decimal sign, as the
// number fields of the dialogs do: "30.5" in German filtered for 305 (the
// point was dropped as it was typed) or was refused when pasted. A thousand
// grouped the user's way is refused rather than read as 1; other digits
// and letters are no number.
TEST_F(FilterFelderTest, EitherDecimalSignInANumber)
{
  const struct
  {
    const QLocale& Locale;
    const char* Value;
    const char* Condition; // "" refused
  } Cases[] = {
    {German, "30.5", "[F]=30.5"},
    {German, "30,5", "[F]=30.5"},
    {German, "-0.25", "[F]=-0.25"},
    {German, "1.000", ""},
    {German, "1,000", "[F]=1"},
    {German, "0.500", "[F]=0.5"},
    {German, "1.5.2", ""},
    {English, "30,5", "[F]=30.5"},
    {English, "1,000", ""},
    {English, "1.000", "[F]=1"},
    {Greek, "1.000", ""},
    {Greek, "1,5", "[F]=1.5"},
    {German, "٣٠", ""},
    {German, "3O", ""},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(QString::fromUtf8(C.Value).toStdString() + " " + C.Locale.name().toStdString());
    QLocale::setDefault(C.Locale);
    const QString Value = QString::fromUtf8(C.Value);
    EXPECT_EQ(TFilterNumOP().IsValidValue(Value), *C.Condition != 0);
    if (*C.Condition) {
      EXPECT_EQ(TFilterNumOP().GetCondition("[F]", "gleich", Value), QLatin1String(C.Condition));
    } else {
      EXPECT_THROW(TFilterNumOP().GetCondition("[F]", "gleich", Value), Exception);
    }
  }
  // Either sign typed is the locale's, except the locale's group sign,
  // which stays as typed so that a grouped thousand is seen as one; the
  // other keys as before.
  const struct
  {
    const QLocale& Locale;
    char16_t Typed;
    char16_t Taken; // 0: refused
  } Keys[] = {
    {German, u'.', u'.'}, {German, u',', u','}, {English, u',', u','},  {English, u'.', u'.'},
    {Greek, u'.', u'.'},  {French, u'.', u','}, {French, u',', u','},   {German, u'7', u'7'},
    {German, u'-', u'-'}, {German, u'e', 0},    {German, u'\u0663', 0},
  };
  for (const auto& K : Keys) {
    QLocale::setDefault(K.Locale);
    QChar Key(K.Typed);
    EXPECT_EQ(TFilterNumOP().KeyFilter(Key), K.Taken != 0) << int(K.Typed);
    EXPECT_EQ(Key, QChar(K.Taken)) << int(K.Typed);
  }
}

TEST_F(FilterFelderTest, LargeAndSmallNumbersInGeneralForm)
{
  EXPECT_EQ(FilterNumberText(1e20), "1E20");
  EXPECT_EQ(FilterNumberText(0.00001), "1E-5");
  EXPECT_EQ(FilterNumberText(0.1 + 0.2), "0.3");
  EXPECT_EQ(FilterNumberText(-0.0), "0");
  EXPECT_EQ(FilterNumberText(123456789012345.0), "123456789012345");
}

// A number of any length is taken with every digit, and compared so: as
// the database's exact decimals, or as keys in the in-memory copy of a
// file's records.
TEST_F(FilterFelderTest, NumbersCompareWithEveryDigitInQueries)
{
  const QVariant Card = QVariant::fromValue(*TExactNumber::FromCText(u"12345678901234567890"));
  EXPECT_TRUE(TFilterNumOP().IsValidValue("12345678901234567890"));
  QVariantList P;
  EXPECT_EQ(TFilterNumOP().GetSqlCondition({"c"}, "gleich", "12345678901234567890", P),
            "c = CAST(? AS NUMERIC)");
  EXPECT_EQ(P, QVariantList{QStringLiteral("12345678901234567890")});
  P.clear();
  EXPECT_EQ(TFilterNumOP().GetSqlCondition({"c", false, true}, "gleich", "12345678901234567890", P), "c = ?");
  EXPECT_EQ(P, QVariantList{*NumberKeyOf(Card)});
  P.clear();
  EXPECT_EQ(TFilterNumOP().GetSqlCondition({"c"}, "ungefähr", "2,5", P),
            "(c >= CAST(? AS NUMERIC) AND c <= CAST(? AS NUMERIC))");
  EXPECT_EQ(P, QVariantList({QStringLiteral("2.25"), QStringLiteral("2.75")}));
}

// The rows: field list, change rules, criteria text.
class FilterRowsTest : public FilterFelderTest
{
protected:
  FilterRowsTest()
  {
    R.Felder.AddField("Name", "[Name]", TFilterKind::fkText);
    R.Felder.AddField("Ort", "[Ort]", TFilterKind::fkText);
    R.Felder.AddField("Betrag", "[Betrag]", TFilterKind::fkNumber);
    R.Felder.AddField("Datum", "[Datum]", TFilterKind::fkDate);
  }
  TFilterRows R;
};

TEST_F(FilterRowsTest, FieldListHasTheEmptyEntryFirst)
{
  TFilterFelder F;
  EXPECT_EQ(F.Count(), 1);
  F.AddField("A", "[A]", TFilterKind::fkText);
  EXPECT_EQ(F.IndexOfName(""), 0);
  EXPECT_EQ(F.IndexOfName("A"), 1);
  EXPECT_EQ(F.IndexOfName("a"), -1);
  EXPECT_EQ(F.KindOf("A"), TFilterKind::fkText);
  EXPECT_EQ(F.KindOf("B"), TFilterKind::fkNoData);
  EXPECT_EQ(F.SQLNameOf("B"), "");
  F.Clear();
  F.AddField("B", "[B]", TFilterKind::fkDate);
  EXPECT_EQ(F.Count(), 2);
  EXPECT_EQ(F.Item(0).Name, "");
}

TEST_F(FilterRowsTest, ChangingACellFollowsTheRules)
{
  R.SetCell(0, 0, "Name");
  R.SetCell(0, 1, "ist leer");
  R.SetCell(0, 2, "");
  // Another kind that has "ist leer" too keeps it.
  R.SetCell(0, 0, "Betrag");
  EXPECT_EQ(R.Comparison(0), "ist leer");
  EXPECT_EQ(R.OP(0).Kind(), TFilterKind::fkNumber);
  R.SetCell(0, 0, "Datum");
  EXPECT_EQ(R.Comparison(0), "ist leer");

  // A comparison the new kind lacks empties comparison and value.
  R.SetCell(1, 0, "Name");
  R.SetCell(1, 1, "beginnt mit");
  R.SetCell(1, 2, "A");
  R.SetCell(1, 0, "Betrag");
  EXPECT_EQ(R.Comparison(1), "");
  EXPECT_EQ(R.Value(1), "");

  // A value the new kind refuses is emptied; one it takes stays.
  R.SetCell(2, 0, "Name");
  R.SetCell(2, 1, "gleich");
  R.SetCell(2, 2, "abc");
  R.SetCell(2, 0, "Betrag");
  EXPECT_EQ(R.Comparison(2), "gleich");
  EXPECT_EQ(R.Value(2), "");
  R.SetCell(2, 2, "12,5");
  R.SetCell(2, 0, "Ort");
  EXPECT_EQ(R.Value(2), "12,5");

  // An emptied field empties the row.
  R.SetCell(2, 0, "");
  EXPECT_EQ(R.Comparison(2), "");
  EXPECT_EQ(R.Value(2), "");
  EXPECT_EQ(R.OP(2).Kind(), TFilterKind::fkNoData);
  // An emptied comparison empties the value.
  R.SetCell(3, 0, "Ort");
  R.SetCell(3, 1, "gleich");
  R.SetCell(3, 2, "Köln");
  R.SetCell(3, 1, "");
  EXPECT_EQ(R.Value(3), "");
}

TEST_F(FilterRowsTest, ConditionsAndCriteriaRoundTrip)
{
  R.SetCell(0, 0, "Ort");
  R.SetCell(0, 1, "beginnt mit");
  R.SetCell(0, 2, "K");
  R.SetCell(2, 0, "Betrag");
  R.SetCell(2, 1, "größer");
  R.SetCell(2, 2, "2,5");
  R.SetCell(3, 0, "Name");
  R.SetCell(3, 1, "gleich");
  R.SetCell(3, 2, "  ");
  QStringList C;
  R.GetConditions(C);
  EXPECT_EQ(C, QStringList({"[Ort] like \"K%\"", "[Betrag]>2.5"}));
  EXPECT_EQ(JoinConditions(C, true), "[Ort] like \"K%\" AND [Betrag]>2.5");
  EXPECT_EQ(JoinConditions(C, false), "[Ort] like \"K%\" OR [Betrag]>2.5");
  EXPECT_EQ(JoinConditions({}, false), "");

  const QString Criteria = R.GetCriteria();
  EXPECT_EQ(Criteria, "Ort|beginnt mit|K||||Betrag|größer|2,5|Name|gleich|  ||||||||||||");
  EXPECT_EQ(Criteria.count(u'|'), 23);
  const QString Text = MakeCriteriaText(false, Criteria);
  EXPECT_EQ(Text, "0,\"Ort|beginnt mit|K||||Betrag|größer|2,5|Name|gleich|  ||||||||||||\"");
  bool All = true;
  QString Back;
  ASSERT_TRUE(ReadCriteriaText(Text, All, Back));
  EXPECT_FALSE(All);
  TFilterRows R2;
  R2.Felder = R.Felder;
  ASSERT_TRUE(R2.SetCriteria(Back));
  EXPECT_EQ(R2.GetCriteria(), Criteria);
  EXPECT_EQ(R2.OP(2).Kind(), TFilterKind::fkNumber);
  QStringList C2;
  R2.GetConditions(C2);
  EXPECT_EQ(C2, C);
}

TEST_F(FilterRowsTest, CriteriaOfAnotherLengthChangeNothing)
{
  const QString Parts24 = QStringLiteral("Ort|gleich|Köln") + QString(21, u'|');
  const QString Parts23 = Parts24.left(Parts24.size() - 1);
  const QString Parts25 = Parts24 + u'|';
  for (const QString& Bad : {Parts23, Parts25}) {
    TFilterRows Rows;
    Rows.Felder = R.Felder;
    Rows.SetCell(5, 0, "Name");
    EXPECT_FALSE(Rows.SetCriteria(Bad));
    EXPECT_EQ(Rows.Field(5), "Name");
    EXPECT_EQ(Rows.Field(0), "");
  }
  EXPECT_TRUE(R.SetCriteria(Parts24));
  EXPECT_EQ(R.Value(0), "Köln");

  // A field not in the list empties its row.
  EXPECT_TRUE(R.SetCriteria(QStringLiteral("Fehlt|gleich|x") + QString(21, u'|')));
  EXPECT_EQ(R.Field(0), "");
  EXPECT_EQ(R.Comparison(0), "");
  EXPECT_EQ(R.Value(0), "");

  // Comma texts: empty, no integer first, too few items.
  bool All = false;
  QString Rows;
  EXPECT_FALSE(ReadCriteriaText("", All, Rows));
  EXPECT_FALSE(ReadCriteriaText("x,Ort", All, Rows));
  ASSERT_TRUE(ReadCriteriaText("1", All, Rows));
  EXPECT_TRUE(All);
  EXPECT_EQ(Rows, "");
}

TEST_F(FilterFelderTest, CommaTextAsThePlatformWritesAndReadsIt)
{
  EXPECT_EQ(CommaText({"1", "a b", "c,d", "e\"f", "", "g\th", "plain"}),
            "1,\"a b\",\"c,d\",\"e\"\"f\",,\"g\th\",plain");
  EXPECT_EQ(ReadCommaText("1,\"a b\",\"c,d\",\"e\"\"f\",,\"g\th\",plain"),
            QStringList({"1", "a b", "c,d", "e\"f", "", "g\th", "plain"}));
  // Outside quotes a blank ends an item too.
  EXPECT_EQ(ReadCommaText("  a b,c ,  d"), QStringList({"a", "b", "c", "d"}));
  // A comma at the end: an empty last item, as the label stock's settings
  // need it (one reader for both).
  EXPECT_EQ(ReadCommaText("a,"), QStringList({"a", ""}));
  EXPECT_EQ(ReadCommaText("\"open"), QStringList({"open"}));
}

} // namespace
} // namespace printing_filter_felder_test_cases
