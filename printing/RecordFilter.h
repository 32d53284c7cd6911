#pragma once

#include "printing/DataSet.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

// The fields of a query as a filter names and compares them.
struct TSqlFields
{
  // The quoted column (or expression) of field i.
  std::function<QString(int Field)> Column;
  // Number fields (yes/no among them) hold the keys of NumberKeyOf, as the
  // in-memory copy of file sources keeps them: their numbers compare
  // exactly, as texts. Elsewhere they compare as the database's numbers.
  bool NumberKeys = false;
  // The expression a number or date comparison compares for field i: the
  // value as the labels show it, null where it is no number (no date), so
  // that a value kept as text ("**********", "n/a") satisfies no such
  // comparison. Unset, or empty for a field: the column itself.
  std::function<QString(int Field)> Compared = nullptr;
  // The decimals the labels round field i's numbers to, where Compared
  // gives them unrounded; -1 (or unset) where it gives them as shown.
  std::function<int(int Field)> Decimals = nullptr;
  // Compared numbers are the database's own (SQLite): whole ones exact, the
  // others doubles of at most 15 significant digits. A value of more digits
  // is compared in their terms, not rounded to a double.
  bool Doubles = false;
  // The last day a date comparison can meet: the ISO texts of SQLite and of
  // the in-memory copy end with the year 9999. A bound past it is left out.
  // None where a later day has its own values (a server's dates).
  QDate LastDay = QDate(9999, 12, 31);
  // The text the labels show of number or date field i, which text
  // comparisons compare (TDataField::ShownTextsCompared); unset where the
  // source has none.
  std::function<QString(int Field)> ShownText = nullptr;
  // The expression text comparisons compare for field i: the text the
  // labels show, where the column's own type has no text comparisons (a
  // server's interval, uuid or enum). Unset, or empty for a field: the
  // column itself.
  std::function<QString(int Field)> Text = nullptr;
  // Where field i is a column of elapsed times, the unit its values are
  // typed in (TDataField::ElapsedUnit): its number keys are those of the
  // ticks each cell shows at its own unit (ShownElapsedKey: a typed "36" is
  // 36 hours for a cell under "[h]", 36 minutes under "[mm]", 36 beside
  // them under "0.00"). Null (or unset) for none.
  std::function<QChar(int Field)> Elapsed = nullptr;
  // The expression a number or date comparison (Kind, a TFilterKind)
  // compares for field i where the field holds another kind of values (a
  // column of texts since a stored number filter was made): the number
  // (the date) each value's label shows, null where it shows none. Unset,
  // or empty where the source has none or no label of the field shows
  // such a value: the filter is then named.
  std::function<QString(int Field, uint8_t Kind)> AsKind = nullptr;
};

// The record filter of a data source as the connection uses it. It is built
// from the stored criteria text for the fields of one table and refers to
// them by index.
class TRecordFilter
{
public:
  virtual ~TRecordFilter() = default;
  // The condition in the form stored in documents (without "WHERE").
  virtual QString StoredCondition() const = 0;
  // The condition as SQL for a query over Fields; every value goes to
  // Params as a bound parameter ('?'). In the in-memory copy of file
  // sources, dates and times are ISO 8601 texts.
  virtual QString SqlCondition(const TSqlFields& Fields, QVariantList& Params) const = 0;
};

// Builds the filter of a criteria text; raises Exception with a message for
// the user when the criteria do not fit the fields.
using TRecordFilterFactory =
  std::function<std::unique_ptr<TRecordFilter>(const QString& Criteria, const QList<TDataField>& Fields)>;

// The filter model registers itself here. Until one is registered, a
// source with criteria is refused with a message.
void SetRecordFilterFactory(TRecordFilterFactory Factory);
bool HasRecordFilterFactory();
// Null for empty criteria.
std::unique_ptr<TRecordFilter> MakeRecordFilter(const QString& Criteria, const QList<TDataField>& Fields);

// A name as an SQL identifier: in double quotes, inner quotes doubled. Used
// for every name that comes from a source or a document.
QString QuoteSqlName(const QString& Name);
