#pragma once

#include "core/CommaText.h"
#include "printing/DataSet.h"
#include "printing/ExactNumber.h"
#include "printing/RecordFilter.h"

#include <QChar>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

// The record filter: up to eight conditions of a field, a comparison and a
// value, joined by AND or OR. Documents store the conditions twice: as the
// criteria text the filter dialog is filled from again, and as a WHERE text
// in the form of the original database engine ("[Ort] like \"K%\""). Queries
// are built from the criteria with bound parameters only.

// What a field is for filtering. Scoped, as the figure kinds use the same
// names; the values stay plain bytes.
namespace TFilterKind {
enum : uint8_t { fkNoData = 0, fkText = 1, fkNumber = 2, fkDate = 3 };
}

// The kind of a data field: text, number or date; none for the rest. A
// yes/no field is filtered as the number 1 or 0.
uint8_t FilterKindOf(TFieldType Type);

class TCustomFilterOP;

// The fields that may be filtered. Item 0 is always the empty entry.
class TFilterFelder
{
public:
  struct TItem
  {
    QString Name;
    QString SQLName;
    uint8_t Kind = TFilterKind::fkNoData;
    // Where the field stands in the data set (-1 for the empty entry), and
    // what it holds there.
    int FieldIndex = -1;
    TFieldType Type = TFieldType::Other;
    // Its numbers or dates may be compared as the texts the labels show
    // (TDataField::ShownTextsCompared).
    bool ShownTexts = false;
    // Its values may be compared as another kind than they are, as their
    // labels show them (TDataField::ShownTextsCompared): texts as numbers
    // or dates, numbers and dates as texts.
    bool OtherKinds = false;
    // The unit of the elapsed times its labels show (TDataField::ElapsedUnit,
    // where no format of the user's replaces them); null for none.
    QChar Elapsed = QChar();
  };

  TFilterFelder();

  void Clear();
  // Adds a field (the empty entry first when the list was cleared).
  void AddField(const QString& Name, const QString& SQLName, uint8_t Kind, int FieldIndex = -1,
                TFieldType Type = TFieldType::Other, bool ShownTexts = false, QChar Elapsed = QChar(),
                bool OtherKinds = false);
  // Names compare case-sensitively; -1, 0 or empty when absent.
  int IndexOfName(const QString& Name) const;
  // The name of the field called Name, in whatever letter case; empty when
  // there is none.
  QString NameLike(const QString& Name) const;
  uint8_t KindOf(const QString& Name) const;
  QString SQLNameOf(const QString& Name) const;
  // The comparisons of the field called Name (none when absent).
  std::unique_ptr<TCustomFilterOP> NewOP(const QString& Name) const;

  int Count() const { return int(FItems.size()); }
  const TItem& Item(int Index) const { return FItems[Index]; }

private:
  QList<TItem> FItems;
};

// A column of a query as a condition compares it.
struct TSqlColumn
{
  // The quoted column or expression.
  QString Name;
  // The column holds times too, so a day means the whole day.
  bool DateTime = false;
  // The column holds number keys (TSqlFields::NumberKeys).
  bool NumberKeys = false;
  // What number and date comparisons compare (TSqlFields::Compared); the
  // column itself when empty.
  QString Compared = QString();
  // The decimals the labels round the compared numbers to; -1 for none.
  int Decimals = -1;
  // The unit the values of a column of elapsed times are typed in, whose
  // compared numbers are keys of their ticks (TSqlFields::Elapsed); null
  // for none.
  QChar Elapsed = QChar();
  // TSqlFields::Doubles and TSqlFields::LastDay.
  bool Doubles = false;
  QDate LastDay = QDate(9999, 12, 31);
  // What text comparisons compare (TSqlFields::Text); the column itself
  // when empty.
  QString Text = QString();
  const QString& ComparedName() const { return Compared.isEmpty() ? Name : Compared; }
  const QString& TextName() const { return Text.isEmpty() ? Name : Text; }
};

// The comparisons of one field kind: entry 0 is the empty text.
class TCustomFilterOP
{
public:
  TCustomFilterOP();
  virtual ~TCustomFilterOP() = default;
  TCustomFilterOP(const TCustomFilterOP&) = delete;
  TCustomFilterOP& operator=(const TCustomFilterOP&) = delete;

  virtual int Count() const { return int(FList.size()); }
  virtual QString GetText(int Index) const { return FList.value(Index); }
  virtual bool IsValidValue(const QString& /*Value*/) const { return true; }
  // False (and Key set to 0) for a key the value may not hold.
  virtual bool KeyFilter(QChar& /*Key*/) const { return true; }
  virtual QString GetErrorText() const { return QString(); }
  // Why Value is refused: the error text, or a reason of its own.
  virtual QString GetErrorText(const QString& /*Value*/) const { return GetErrorText(); }
  // The condition in the stored form; empty for no comparison, a
  // comparison not in the list or a blank value (except the emptiness
  // tests). A value that does not convert raises Exception.
  virtual QString GetCondition(const QString& SQLName, const QString& ComparisonText,
                               const QString& Value) const;
  // The same condition as SQL over Column with its values appended to
  // Params.
  virtual QString GetSqlCondition(const TSqlColumn& Column, const QString& ComparisonText,
                                  const QString& Value, QVariantList& Params) const;

  virtual uint8_t Kind() const { return TFilterKind::fkNoData; }
  // Index of a comparison text; 0 when it is not in the list.
  int IndexOf(const QString& Text) const;
  // The language key of a comparison ("IDS_istleer"); empty for none.
  QString KeyOf(int Index) const { return FKeys.value(Index); }
  // The same for a comparison written in any of the program's languages,
  // as a document saved in that language holds it; 0 when none has it.
  int IndexInAnyLanguage(const QString& Text) const;
  // The word a document stores for Text: Text where the document's code
  // page holds it, else the comparison's English word (Russian on a German
  // system would be saved as "?????").
  QString StoredText(const QString& Text) const;

protected:
  // The comparisons of these keys, in the current language.
  void SetComparisons(std::initializer_list<const char*> Keys);

  QStringList FList;
  QStringList FKeys;
};

using TFilterNoDataOP = TCustomFilterOP;

class TFilterStringOP : public TCustomFilterOP
{
public:
  // The comparisons that only texts have ("beginnt mit", "enthält" and
  // their negations): a number or date field whose source compares the
  // texts its labels show offers them too.
  static bool TextOnly(int Index) { return Index == 1 || Index == 2 || Index == 11 || Index == 12; }

  TFilterStringOP();
  QString GetCondition(const QString& SQLName, const QString& ComparisonText,
                       const QString& Value) const override;
  QString GetSqlCondition(const TSqlColumn& Column, const QString& ComparisonText, const QString& Value,
                          QVariantList& Params) const override;
  uint8_t Kind() const override { return TFilterKind::fkText; }
};

// The number comparisons; for a column of elapsed times (Elapsed, the unit
// of the first number its labels show: 'h', 'm' or 's', the largest where
// they show several) a value is also typed as they show it, "36:00" in
// hours and minutes.
class TFilterNumOP : public TCustomFilterOP
{
public:
  explicit TFilterNumOP(QChar Elapsed = QChar());
  bool IsValidValue(const QString& Value) const override;
  bool KeyFilter(QChar& Key) const override;
  QString GetErrorText() const override;
  QString GetErrorText(const QString& Value) const override;
  // A stored value as the user writes it here (ShownNumberValue, and an
  // elapsed time as it stands); false when it is none.
  bool ShownValue(const QString& Stored, QString& Shown) const;
  QString GetCondition(const QString& SQLName, const QString& ComparisonText,
                       const QString& Value) const override;
  QString GetSqlCondition(const TSqlColumn& Column, const QString& ComparisonText, const QString& Value,
                          QVariantList& Params) const override;
  uint8_t Kind() const override { return TFilterKind::fkNumber; }

private:
  TExactNumber ToNumber(const QString& Value) const;
  // The number a value names, times Factor: for a column of elapsed times
  // whose values are read in Unit, its ticks (ShownElapsedKey: a time's
  // seconds times ElapsedTicksPerSecond(Unit), a number's units times
  // ElapsedTicks); else the number itself (Unit null; an elapsed time is
  // then its days, as the labels print it under a format of the user's).
  struct TCompared
  {
    TExactNumber N;
    int Factor = 1;
  };
  TCompared ValueFor(const QString& Value, QChar Unit) const;
  QChar FElapsed;
};

class TFilterDatumOP : public TCustomFilterOP
{
public:
  TFilterDatumOP();
  bool IsValidValue(const QString& Value) const override;
  bool KeyFilter(QChar& Key) const override;
  QString GetErrorText() const override;
  QString GetCondition(const QString& SQLName, const QString& ComparisonText,
                       const QString& Value) const override;
  QString GetSqlCondition(const TSqlColumn& Column, const QString& ComparisonText, const QString& Value,
                          QVariantList& Params) const override;
  uint8_t Kind() const override { return TFilterKind::fkDate; }

private:
  QDate ToDate(const QString& Value) const;
};

// The comparison object of a field kind (and of its elapsed unit).
std::unique_ptr<TCustomFilterOP> NewFilterOP(uint8_t Kind, QChar Elapsed = QChar());

// The filter's small routines.
// A number with a point or a comma as its decimal sign (no grouping, an
// optional sign), with every digit it is written with (a card number of 20
// digits); false when the text is none, for a number past either end of
// the doubles (WithinDoubles), and for a text that reads as a thousand
// grouped the user's way ("1.000" in German).
bool FilterTextToNumber(const QString& Text, TExactNumber& Value);
// A number in the general form with "." as decimal separator, up to 15
// significant digits ("2.5", "110", "1E20").
QString FilterNumberText(double Value);
// The same for a number of up to 15 significant digits; one of more is
// written with all of them ("12345678901234567890").
QString FilterNumberText(const TExactNumber& Value);
// The same without guessing a thousand grouped the user's way: a number as
// a stored filter holds it, typed on whatever system wrote it.
bool StoredTextToNumber(const QString& Text, TExactNumber& Value);
// A date in the user's short format (day, month and year in the locale's
// order, with the format's signs and blanks or without; two-digit years
// near today; day and month alone mean this year), or "2024-04-03" on
// every system.
bool FilterTextToDate(const QString& Text, QDate& Date);
// Whether Text is such a date with its year written.
bool FilterTextHasYear(const QString& Text);
// A date as the user writes it, with a four-digit year.
QString FilterDateText(const QDate& Date);
// The first sign between the numbers of the user's dates, all of them, and
// whether the format has blanks.
QChar FilterDateSeparator();
QString FilterDateSigns();
bool FilterDateBlanks();
// A date value of the filter as the criteria store it: "2024-04-03", or
// "--04-03" for day and month alone (this year); a text that is no date as
// it is.
QString StoredDateValue(const QString& Value);
// A stored date value as the user writes it here; false when it is none.
// A value in no stored form was written before they existed and is read
// in this system's order.
bool ShownDateValue(const QString& Stored, QString& Shown);
// A stored number value with the user's decimal sign; false when it is
// none.
bool ShownNumberValue(const QString& Stored, QString& Shown);
// The day a text names as a text source reads its dates: "2024-04-03" and
// "3.4.2024" (day first) on every system, else in the user's short format;
// with its year written. A text of a stored text comparison, or a label's
// text, that a date comparison compares.
bool TextValueDate(const QString& Text, QDate& Date);
// The signs of the user's numbers: the decimal sign, then the group sign
// (none where the locale has none).
QString UserNumberSigns();
// A value written among numbers shown with the signs From (UserNumberSigns
// of the system that wrote it) with the user's signs: each sign beside a
// digit ("2,6" of a German system is "2.6" on an English one); other
// characters as they are.
QString WithUserNumberSigns(const QString& Value, const QString& From);
// An elapsed time as typed for a column whose times begin with Unit ('h',
// 'm' or 's'): a number of that unit, or it and the smaller units after
// ":" ("36:00" and "36:00:30" in hours, "90:30" in minutes), the last with
// decimals of either sign ("1,5" hours); in seconds. False for any other
// text (a thousand grouped the user's way among them).
bool ElapsedTextToSeconds(const QString& Text, QChar Unit, TExactNumber& Seconds);
// Criteria written before dates were stored in one form hold them as typed
// on the system that wrote them ("04/03/2024" for 3 April on an American
// one). The stored condition beside them names each day ("#4/3/2024#"):
// the criteria with those dates in the stored form; unchanged where
// nothing was to be named.
QString StoredDatesNamed(const QString& Criteria, const QString& StoredCondition);
// The code page of the systems of a language (for words stored in it).
int LanguageCodePage(int Language);
// "#month/day/year#".
QString JetDateLiteral(const QDate& Date);
// Every double quote doubled.
QString DoubleQuotes(const QString& Text);
// The text split at every Separator (the rest after the last one is the
// last item).
QStringList SplitAt(const QString& Text, QChar Separator);

// The 24 parts of the rows' criteria joined by "|"; where a part holds
// "|", every "\\" and "|" in the parts is written with a "\\" before it (a
// text that older versions did not read either).
QString JoinCriteriaParts(const QStringList& Parts);
// The parts of such a text; none unless there are exactly 24.
std::optional<QStringList> CriteriaParts(const QString& Text);

// The eight rows of the filter: field name, comparison text and value,
// with a comparison object for the field's kind. The filter dialog's grid
// shows them; the stored criteria text is read into them.
class TFilterRows
{
public:
  static constexpr int RowCount = 8;

  TFilterRows();

  TFilterFelder Felder;

  const QString& Field(int Row) const { return FRows[size_t(Row)].Field; }
  const QString& Comparison(int Row) const { return FRows[size_t(Row)].Comparison; }
  const QString& Value(int Row) const { return FRows[size_t(Row)].Value; }
  // The text of a cell (column 0 field, 1 comparison, 2 value).
  QString Cell(int Row, int Column) const;
  const TCustomFilterOP& OP(int Row) const { return *FRows[size_t(Row)].OP; }
  // The comparisons the row's field offers (the empty one first): those of
  // its kind, and those only texts have where its numbers or dates may be
  // compared as the texts the labels show. One of these compares as text.
  // A row stored as another kind of values than its field holds now also
  // offers the comparisons of that kind it compares by.
  QStringList Offered(int Row) const;

  // A cell's text changes: an empty text empties the later cells of the
  // row; a new field brings the comparisons of its kind, keeping the
  // comparison and the value where the new kind has them; a comparison
  // chosen compares as the field's kind, or as text where only texts have
  // it, and keeps the value where that kind takes it.
  void SetCell(int Row, int Column, const QString& Text);
  // All rows empty.
  void ClearRows();

  // One condition per row that yields one, in the stored form.
  void GetConditions(QStringList& Conditions) const;
  // The same as SQL over Fields, each with its parameters appended to
  // Params.
  void GetSqlConditions(const TSqlFields& Fields, QStringList& Conditions, QVariantList& Params) const;
  // "field|comparison|value|" of every row, the last "|" left off; a date
  // in its stored form, a "|" in a part escaped (JoinCriteriaParts).
  QString GetCriteria() const;
  // The kind each row compares as, as the criteria text keeps it beside
  // the rows: one digit a row (TFilterKind, 0 for an empty row); empty
  // when no row compares.
  QString GetKinds() const;
  // The signs of the user's numbers (UserNumberSigns) where a row compares
  // the texts the labels show of a number field, which hold them; empty
  // where none does.
  QString GetNumberSigns() const;
  // False (and nothing changed) unless the text has exactly 24 parts. A
  // row's field is found by its name, in another letter case too; a row
  // whose field the list does not have is left empty and its field named in
  // Missing. A comparison saved in another of the program's languages is
  // taken in the current one. Kinds (GetKinds) tells what each row
  // compared as when it was saved: where the field now holds another kind
  // of values (a sheet's column of numbers with a few texts, once one of
  // texts; a text file's column of numbers typed as texts since), the row
  // compares as it did, the values as their labels show them, where the
  // source can (a text comparison the texts the labels show, a number or
  // date comparison the labels' texts that read as numbers or dates);
  // without them a row compares as its field's kind, or as text for a word
  // only texts have. A comparison that no language has for that kind, or
  // that the field's values can no longer be compared by, stays as it was,
  // yields no condition, and is named in UnknownComparisons. Signs
  // (GetNumberSigns) are those of the numbers the text comparisons of
  // numbers were written among: their values take the user's signs.
  bool SetCriteria(const QString& Text, const QString& Kinds = QString(), const QString& Signs = QString());
  QStringList Missing;
  struct TUnknownComparison
  {
    QString Field;
    QString Comparison;
    // The word is a comparison of another kind of values than the field
    // now holds.
    bool OtherKind = false;
  };
  QList<TUnknownComparison> UnknownComparisons;
  // A number or date value is shown as the user writes it; one that
  // cannot be read stays as stored and, where its comparison needs it, is
  // named here with its row (1-based).
  struct TUnreadValue
  {
    int Row = 0;
    QString Field;
    QString Comparison;
    QString Value;
  };
  QList<TUnreadValue> UnreadValues;

private:
  struct TRow
  {
    QString Field;
    QString Comparison;
    QString Value;
    std::unique_ptr<TCustomFilterOP> OP;
  };
  std::array<TRow, RowCount> FRows;
};

// Criteria written before the kinds were kept beside the rows: the kind
// each row compared as, told by the stored condition beside them (a text
// comparison quotes its value, a date's stands between "#", a number's
// bare), added as they are kept now; unchanged where it tells none.
QString StoredKindsNamed(const QString& Criteria, const QString& StoredCondition);

// Conditions joined by " AND " (all criteria) or " OR ".
QString JoinConditions(const QStringList& Conditions, bool AllCriteria);
// The SQL form: OR groups and every condition in brackets.
QString JoinSqlConditions(const QStringList& Conditions, bool AllCriteria);
// The criteria text of the filter dialog: "1" or "0", then the rows, the
// kinds the rows compare as where there are any, and the signs of the
// numbers their texts were written among where there are any (older readers
// take the first two items alone, or three).
QString MakeCriteriaText(bool AllCriteria, const QString& RowCriteria, const QString& Kinds = QString(),
                         const QString& Signs = QString());
// The longest criteria text the filter dialog makes and a document's
// definition is read with (eight rows need few of them).
constexpr qsizetype MaxCriteriaLength = 65536;
// Exception for criteria text of Length characters beyond it.
[[noreturn]] void RefuseCriteriaLength(qsizetype Length);
// False for an empty text, one holding a zero character or a first item
// that is no integer. Kinds and Signs, where asked for, take the third and
// the fourth item.
bool ReadCriteriaText(const QString& Text, bool& AllCriteria, QString& RowCriteria, QString* Kinds = nullptr,
                      QString* Signs = nullptr);

// The filter of a stored criteria text over the fields of a data set. A
// text that cannot be read, a field the set lacks, a comparison no language
// has or the field's values no longer have and a value that cannot be read
// raise Exception naming them: no records are attached.
class TFilterModel : public TRecordFilter
{
public:
  TFilterModel(const QString& Criteria, const QList<TDataField>& Fields);

  QString StoredCondition() const override;
  QString SqlCondition(const TSqlFields& Fields, QVariantList& Params) const override;

  bool AllCriteria = true;
  TFilterRows Rows;
};

// Fills a field list with the fields of a data set that can be filtered.
void FillFilterFelder(TFilterFelder& Felder, const QList<TDataField>& Fields);

// Makes this the record filter of data sources (done once at start).
void RegisterFilterModel();
