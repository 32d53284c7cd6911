#include "printing/SourceConnection.h"

#include "core/FileUtils.h"
#include "core/Localizer.h"
#include "core/Numerics.h"
#include "platform/RegularFile.h"
#include "printing/DataServer.h"
#include "printing/ExactNumber.h"
#include "printing/FilterFelder.h"
#include "printing/ProgressPace.h"
#include "printing/ServerConnection.h"
#include "printing/ShownNumber.h"
#include "printing/SourceReader.h"
#include "printing/SqliteLibrary.h"

#include <QAtomicInt>
#include <QCollator>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <tuple>

#include <sqlite3.h>

// --- Filter registry ---------------------------------------------------------

namespace {
TRecordFilterFactory& FilterFactory()
{
  static TRecordFilterFactory F;
  return F;
}
} // namespace

void SetRecordFilterFactory(TRecordFilterFactory Factory) { FilterFactory() = std::move(Factory); }

bool HasRecordFilterFactory() { return bool(FilterFactory()); }

std::unique_ptr<TRecordFilter> MakeRecordFilter(const QString& Criteria, const QList<TDataField>& Fields)
{
  if (Criteria.isEmpty())
    return nullptr;
  if (!FilterFactory())
    throw Exception(GetLangText(QStringLiteral("IDS_DQ_FILTERFEHLT")));
  return FilterFactory()(Criteria, Fields);
}

QString QuoteSqlName(const QString& Name)
{
  QString s = Name;
  s.replace(u'"', QStringLiteral("\"\""));
  return u'"' + s + u'"';
}

// --- Connection strings ------------------------------------------------------

QString ConnectionTemplate(int Kind)
{
  const TSourceKindInfo* Info = SourceKindInfo(Kind);
  if (!Info || !Info->Reader)
    return QString();
  QString t = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%s;");
  if (Info->ExtendedProperties)
    t += QStringLiteral("Extended Properties=") + QLatin1String(Info->ExtendedProperties) + u';';
  return t;
}

bool IsSingleTableKind(int Kind)
{
  const TSourceKindInfo* Info = SourceKindInfo(Kind);
  return Info && Info->SingleTable;
}

QString MakeConnectionString(int Kind, const QString& File)
{
  QString arg = QDir::toNativeSeparators(File);
  if (IsSingleTableKind(Kind)) {
    arg = QDir::toNativeSeparators(QFileInfo(File).absolutePath());
    if (!arg.endsWith(QDir::separator()))
      arg += QDir::separator();
  }
  QString t = ConnectionTemplate(Kind);
  return t.replace(QStringLiteral("%s"), arg);
}

QString SingleTableName(int Kind, const QString& File)
{
  if (!IsSingleTableKind(Kind))
    return QString();
  return SourceKindInfo(Kind)->Reader().Tables(File, nullptr).value(0);
}

// --- Helpers -----------------------------------------------------------------

namespace {

QString NextConnectionName()
{
  static QAtomicInt Counter;
  return QStringLiteral("datasource-%1").arg(Counter.fetchAndAddRelaxed(1));
}

// An owned QSqlDatabase connection, removed again with the object.
class TSqlHandle
{
public:
  explicit TSqlHandle(const QString& Driver) : FName(NextConnectionName())
  {
    FDb = QSqlDatabase::addDatabase(Driver, FName);
  }
  ~TSqlHandle()
  {
    FDb.close();
    FDb = QSqlDatabase();
    QSqlDatabase::removeDatabase(FName);
  }
  TSqlHandle(const TSqlHandle&) = delete;
  TSqlHandle& operator=(const TSqlHandle&) = delete;
  QSqlDatabase& Db() { return FDb; }

private:
  QString FName;
  QSqlDatabase FDb;
};

// Every source hands an empty text to the labels as null, also where a
// database keeps one in a number or date column.
bool IsEmptyCell(const QVariant& V)
{
  return V.isNull() || !V.isValid() || (V.typeId() == QMetaType::QString && V.toString().isEmpty());
}

// A number of an SQLite column declared with decimals as an exact decimal
// of at least as many ("1.5" in a DECIMAL(10,4) is 1.5000, 1e-10 in a
// NUMERIC(30,10) 0.0000000001), as dBase keeps them.
QVariant ScaledNumber(const QVariant& N, int Decimals)
{
  const std::optional<TExactNumber> E = ExactOf(N);
  return E ? QVariant::fromValue(E->PaddedTo(Decimals)) : N;
}

// The text of a blob that holds one (UTF-8 without control characters but
// line ends and tabs); nothing for bytes that are no text.
std::optional<QString> BlobText(const QByteArray& Bytes)
{
  QStringDecoder Decode(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
  QString Text = Decode(Bytes);
  if (Decode.hasError())
    return std::nullopt;
  for (const QChar C : std::as_const(Text))
    if (C.unicode() < 0x20 && C != u'\t' && C != u'\n' && C != u'\r')
      return std::nullopt;
  return Text;
}

// In SQLite a declared type is only an affinity: a value keeps what it
// holds. The driver hands each value over by its own kind (text, integer,
// real, blob); dates, times and date-times come as the texts of
// SqliteDateExpression. A blob of text is its text; Binary tells of one of
// bytes that are no text, which is null.
QVariant SqliteCell(const QVariant& V, const TDataField& F, bool& Binary)
{
  Binary = false;
  if (IsEmptyCell(V))
    return QVariant();
  const TFieldType T = F.DataType;
  switch (V.typeId()) {
  case QMetaType::QString: {
    const QString s = V.toString();
    if (T == TFieldType::Date) {
      const QDate d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
      if (d.isValid())
        return d;
    } else if (T == TFieldType::DateTime) {
      // The wall clock the value names (SqliteDateExpression).
      const QDateTime d = WallClockFromIso(s);
      if (d.isValid())
        return d;
    } else if (T == TFieldType::Time) {
      const QTime t = QTime::fromString(s, QStringLiteral("HH:mm:ss"));
      if (t.isValid())
        return t;
    }
    return s;
  }
  case QMetaType::LongLong:
  case QMetaType::Int:
    if (T == TFieldType::Boolean)
      return V.toLongLong() != 0;
    return T == TFieldType::Bcd && F.Decimals > 0 ? ScaledNumber(V.toLongLong(), F.Decimals)
                                                  : QVariant(V.toLongLong());
  case QMetaType::Double:
    if (T == TFieldType::Boolean)
      return V.toDouble() != 0;
    return T == TFieldType::Bcd && F.Decimals > 0 ? ScaledNumber(V.toDouble(), F.Decimals)
                                                  : QVariant(V.toDouble());
  case QMetaType::QByteArray:
    if (const std::optional<QString> Text = BlobText(V.toByteArray()))
      return Text->isEmpty() ? QVariant() : QVariant(*Text);
    Binary = true;
    return QVariant();
  default: return QVariant();
  }
}

// A date, time or date-time column of SQLite as its own date functions read
// its values: a number, of either storage class, as their "auto" modifier
// does (0 to 5,373,484.5 a Julian day number, else Unix seconds), a text in
// one of their forms ("2000-02-29", "2000-02-29T13:45", "13:45") as the day
// or time it names, in the form "2000-02-29", "2000-02-29 13:45:30" or
// "13:45:30". A text with a zone ("2000-02-29 13:45:30+02:00", "...Z")
// keeps the clock it is written with: the functions would move it to UTC.
// Other values, and numbers outside the functions' range, stay as they
// are. The query reads, filters and sorts the column through this
// expression.
QString SqliteDateExpression(const QString& Column, TFieldType T)
{
  const QString F = T == TFieldType::Date   ? QStringLiteral("date")
                    : T == TFieldType::Time ? QStringLiteral("time")
                                            : QStringLiteral("datetime");
  // The text without its zone, where a time is followed by one.
  const QString Wall =
    QStringLiteral(
      "(CASE WHEN rtrim(%1) GLOB '*[0-9]:[0-9][0-9]*[+-][0-9][0-9]:[0-9][0-9]' "
      "THEN substr(rtrim(%1), 1, length(rtrim(%1)) - 6) "
      "WHEN rtrim(%1) GLOB '*[0-9]:[0-9][0-9]*[Zz]' THEN substr(rtrim(%1), 1, length(rtrim(%1)) - 1) "
      "ELSE %1 END)")
      .arg(Column);
  return QStringLiteral(
           "(CASE WHEN typeof(%1) IN ('integer', 'real') THEN coalesce(%2(%1, 'auto'), %1) "
           "WHEN typeof(%1) = 'text' THEN CASE WHEN %1 GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*' "
           "OR %1 GLOB '[0-9][0-9]:[0-9][0-9]*' THEN coalesce(%2(%3), %1) ELSE %1 END "
           "ELSE %1 END)")
    .arg(Column, F, Wall);
}

// Texts of file sources are sorted and compared as the user's language
// orders them, without regard to case.
QCollator UserCollator()
{
  QCollator C{QLocale()};
  C.setCaseSensitivity(Qt::CaseInsensitive);
  return C;
}

// Where a cell stands among the values of one column: null first, then
// numbers (yes/no as 1 and 0; NaN after every other number and equal to
// itself, as a database sorts it, so that the order is one), dates and
// times, and texts last, as SQLite orders a column that holds values of
// several kinds.
enum TSortRank : uint8_t { srNull, srNumber, srNaN, srDate, srText };

// Dates, date-times and times as (day, milliseconds of the day); a date
// stands at its midnight, a time alone on the day 0 of the sources that
// keep one (30.12.1899), as the filter compares it.
std::pair<qint64, int> SortMoment(const QVariant& V)
{
  switch (V.typeId()) {
  case QMetaType::QDate: return {V.toDate().toJulianDay(), 0};
  case QMetaType::QDateTime: {
    const QDateTime D = V.toDateTime();
    return {D.date().toJulianDay(), D.time().msecsSinceStartOfDay()};
  }
  default: return {QDate(1899, 12, 30).toJulianDay(), V.toTime().msecsSinceStartOfDay()};
  }
}

// What a row is sorted by, read once: its rank; for a number the nearest
// double, whose order is the numbers' order wherever two differ (rounding
// keeps the order), so that only numbers of one nearest double, one of
// them not a double itself, are compared exactly; for a date or a text the
// place of its moment or sort key.
struct TSortEntry
{
  double Near = 0;
  int Aux = -1;
  int Row = 0;
  TSortRank Rank = srNull;
  // The number is not its nearest double (a whole number beyond 2^53, an
  // exact number).
  bool Inexact = false;
};

TSortEntry SortEntryOf(const QVariant& V, int Row)
{
  TSortEntry E;
  E.Row = Row;
  if (!V.isValid())
    return E;
  if (V.typeId() == QMetaType::QDate || V.typeId() == QMetaType::QTime ||
      V.typeId() == QMetaType::QDateTime) {
    E.Rank = srDate;
    return E;
  }
  if (!IsNumberValue(V) && V.typeId() != QMetaType::Bool) {
    E.Rank = srText;
    return E;
  }
  E.Rank = srNumber;
  // 2^53: every whole number up to it is a double. Told by the number, not
  // by its nearest double: 2^53 + 1 rounds to 2^53 itself.
  constexpr qint64 Exactly = qint64(1) << 53;
  const TNumberValue N = NumberValueOf(V);
  switch (N.Kind) {
  case TNumberValue::Signed:
    E.Near = double(N.I);
    E.Inexact = N.I > Exactly || N.I < -Exactly;
    break;
  case TNumberValue::Unsigned:
    E.Near = double(N.U);
    E.Inexact = N.U > quint64(Exactly);
    break;
  case TNumberValue::Float:
    E.Near = N.D;
    if (std::isnan(N.D))
      E.Rank = srNaN;
    break;
  case TNumberValue::Exact:
    E.Near = N.X.ToDouble();
    E.Inexact = true;
    break;
  }
  return E;
}

// Null first, then by value, whatever kinds of values the column holds;
// texts under the user's collation. In a column of numbers a text the
// labels read as a number ("42") sorts as that number, where the filter
// compares it.
void SortRows(const TDataSet& Raw, std::vector<int>& Rows, int SortColumn)
{
  const int field = qAbs(SortColumn) - 1;
  if (SortColumn == 0 || field >= Raw.FieldCount())
    return;
  const bool desc = SortColumn < 0;
  const bool numbers = IsNumberField(Raw.Fields[field].DataType);
  const QCollator coll = UserCollator();
  // One sort key per text: comparing keys is far cheaper than collating;
  // each value read once.
  std::vector<QCollatorSortKey> keys;
  std::vector<std::pair<qint64, int>> moments;
  // The numbers of texts that sort as numbers (Aux of such a number).
  std::vector<TExactNumber> texts;
  std::vector<TSortEntry> entries;
  entries.reserve(Rows.size());
  for (size_t i = 0; i < Rows.size(); ++i) {
    const QVariant v = Raw.Cell(Rows[i], field);
    TSortEntry& e = entries.emplace_back(SortEntryOf(v, Rows[i]));
    if (e.Rank == srText && numbers)
      if (const std::optional<TExactNumber> n = ShownNumber(v, -1)) {
        e.Rank = srNumber;
        e.Near = n->ToDouble();
        e.Aux = int(texts.size());
        texts.push_back(*n);
        continue;
      }
    if (e.Rank == srText) {
      e.Aux = int(keys.size());
      keys.push_back(coll.sortKey(v.toString()));
    } else if (e.Rank == srDate) {
      e.Aux = int(moments.size());
      moments.push_back(SortMoment(v));
    }
  }
  // The number of an entry of either kind, exactly.
  auto exact = [&](const TSortEntry& e) {
    return e.Aux >= 0 ? texts[size_t(e.Aux)] : ExactOf(Raw.Cell(e.Row, field)).value_or(TExactNumber());
  };
  auto less = [&](const TSortEntry& a, const TSortEntry& b) {
    if (a.Rank != b.Rank)
      return a.Rank < b.Rank;
    switch (a.Rank) {
    case srNumber:
      if (a.Near != b.Near)
        return a.Near < b.Near;
      if (a.Aux >= 0 || b.Aux >= 0)
        return TExactNumber::Compare(exact(a), exact(b)) < 0;
      return (a.Inexact || b.Inexact) &&
             CompareNumberValues(Raw.Cell(a.Row, field), Raw.Cell(b.Row, field)) < 0;
    case srDate: return moments[size_t(a.Aux)] < moments[size_t(b.Aux)];
    case srText: return keys[size_t(a.Aux)].compare(keys[size_t(b.Aux)]) < 0;
    default: return false;
    }
  };
  if (desc)
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const TSortEntry& a, const TSortEntry& b) { return less(b, a); });
  else
    std::stable_sort(entries.begin(), entries.end(), less);
  for (size_t i = 0; i < entries.size(); ++i)
    Rows[i] = entries[i].Row;
}

// A cell as the in-memory copy keeps it for the filter, by what the cell
// holds: a text in a number column stays text. Every column is a text
// column there: numbers are held as keys that compare exactly, of the
// number the labels show (0.1 + 0.2 as 0.3, 2.675 of a column of two
// decimals as 2.68, "1.234,56" as 1234.56 where the labels read it so).
// A value that is no number (no date) is marked by a leading "~": number
// and date comparisons pass it over (StagedCompared), the emptiness tests
// see it.
QVariant StagingValue(const QVariant& V, const TDataField& F, const QString& SheetPattern)
{
  const TFieldType T = F.DataType;
  if (!V.isValid())
    return QVariant(QMetaType::fromType<QString>());
  if (IsNumberField(T) || T == TFieldType::Boolean) {
    // In a column of elapsed times each cell at the unit its own label
    // shows (ShownElapsedKey), as the filter reads a typed value there.
    const bool Elapsed = ShownDecimals(F) < 0 && !F.ElapsedUnit.isNull();
    if (V.typeId() == QMetaType::Bool)
      return Elapsed ? ScaledNumberKey(TExactNumber::FromInteger(V.toBool() ? 1 : 0), ElapsedTicks)
                     : *NumberKeyOf(QVariant(qint64(V.toBool() ? 1 : 0)));
    if (const std::optional<QString> Key =
          Elapsed ? ShownElapsedKey(V, SheetPattern) : ShownNumberKey(V, ShownDecimals(F), SheetPattern))
      return *Key;
    // The infinities at the ends.
    if (V.typeId() == QMetaType::Double && std::isinf(V.toDouble()))
      return *NumberKeyOf(V);
    // NaN, texts and "########" (a negative duration) after every number,
    // not empty, as SQLite and PostgreSQL order them.
    const QString Text = TDBValueFormatter::FieldText(V, SheetPattern);
    return Text.isEmpty() ? Text : QStringLiteral("~") + Text;
  }
  // A number in a column of texts (a sheet's column of numbers and
  // texts) compares as the text its label shows ("0,3", "11,90").
  if (IsNumberValue(V))
    return TDBValueFormatter::FieldText(V, SheetPattern);
  switch (V.typeId()) {
  case QMetaType::Bool: return V.toBool() ? 1 : 0;
  case QMetaType::QDate: return V.toDate().toString(Qt::ISODate);
  case QMetaType::QTime: {
    // A time alone (Access and FoxPro keep it on the day 0, a workbook's
    // time of day) compares as on that day, 30.12.1899, not as a text
    // before every date.
    const QString Time = V.toTime().toString(Qt::ISODate);
    if (T == TFieldType::Date)
      return QStringLiteral("1899-12-30");
    return QStringLiteral("1899-12-30T") + Time;
  }
  case QMetaType::QDateTime:
    if (T == TFieldType::Date)
      return V.toDateTime().date().toString(Qt::ISODate);
    return V.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
  case QMetaType::QString: {
    // Filters compare the composed text the grid and the labels show: an
    // accent kept as a combining mark would never equal the typed letter.
    const QString Text = V.toString().normalized(QString::NormalizationForm_C);
    return IsDateField(T) && !Text.isEmpty() ? QStringLiteral("~") + Text : QVariant(Text);
  }
  default: return V;
  }
}

// A cell as its label shows it, in the in-memory copy for the text
// comparisons of a number or date field: under the field's format and the
// cell's own, composed as every text there; null stays null.
QVariant ShownStagingText(const QVariant& V, const TDataField& F, const QString& SheetPattern)
{
  if (!V.isValid())
    return QVariant(QMetaType::fromType<QString>());
  QString Text;
  try {
    Text =
      GetDBValueFormatter().FormatField(TDBFieldValue{V, F.Tag, SheetPattern, IsNumberField(F.DataType)});
  } catch (const Exception&) {
    // A number format on a value that is no number: it shows as it stands.
    Text = TDBValueFormatter::FieldText(V);
  }
  return Text.normalized(QString::NormalizationForm_C);
}

// A cell as the in-memory copy keeps it for a number or date comparison of
// another kind of values than its column's (TSqlFields::AsKind): the number
// its label shows, as StagingValue keeps those of a number column (a text
// "42" of a column of texts, a number among dates), or the day and time it
// shows ("2024-04-03" of a text); marked with "~" where it shows none.
QVariant StagingAsKind(const QVariant& V, uint8_t Kind, const TDataField& F, const QString& SheetPattern)
{
  if (!V.isValid() || (V.typeId() == QMetaType::QString && V.toString().trimmed().isEmpty()))
    return QVariant(QMetaType::fromType<QString>());
  if (Kind == TFilterKind::fkNumber) {
    if (V.typeId() == QMetaType::Bool)
      return *NumberKeyOf(QVariant(qint64(V.toBool() ? 1 : 0)));
    if (const std::optional<QString> Key = ShownNumberKey(V, ShownDecimals(F), SheetPattern))
      return *Key;
    if (V.typeId() == QMetaType::Double && std::isinf(V.toDouble()))
      return *NumberKeyOf(V);
    // "8,5" of a file written with a decimal comma, read on an English
    // system: a number with either decimal sign where neither form reads
    // it.
    if (TExactNumber N; V.typeId() == QMetaType::QString && StoredTextToNumber(V.toString().trimmed(), N))
      return *NumberKeyOf(QVariant::fromValue(N));
  } else if (Kind == TFilterKind::fkDate) {
    QDate Day;
    switch (V.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime: {
      // As a column of dates keeps them.
      TDataField Dates = F;
      Dates.DataType = V.typeId() == QMetaType::QDate ? TFieldType::Date : TFieldType::DateTime;
      return StagingValue(V, Dates, SheetPattern);
    }
    case QMetaType::QString:
      if (TextValueDate(V.toString(), Day))
        return Day.toString(Qt::ISODate);
      break;
    default: break;
    }
  }
  return QStringLiteral("~") + TDBValueFormatter::FieldText(V, SheetPattern);
}

// The column of the in-memory copy that holds field Field as Kind.
QString AsKindColumn(int Field, uint8_t Kind)
{
  return (Kind == TFilterKind::fkDate ? QStringLiteral("d") : QStringLiteral("n")) + QString::number(Field);
}

// What number and date comparisons compare in the in-memory copy: null for
// a value marked as no number or date.
QString StagedCompared(const QString& Column)
{
  return QStringLiteral("(CASE WHEN substr(%1, 1, 1) <> '~' THEN %1 END)").arg(Column);
}

// The longest value one field of an SQLite source may bring. The library
// would allow a gigabyte, and a computed column makes one out of a few
// bytes of the file.
constexpr int kMaxSqliteValueMB = 16;

qint64 GMaxSourceTextChars = qint64(256) << 20;

bool SqliteTooBig(const QSqlError& E) { return E.nativeErrorCode() == QString::number(SQLITE_TOOBIG); }

// A source's file: missing, or a folder, device or pipe that would be read
// without end, is named before any reader opens it.
void RequireSourceFile(const QString& File)
{
  const platform::FileState state = platform::CheckFile(File);
  if (state == platform::FileState::NotAFile)
    throw Exception(NotAFileMessage(QDir::toNativeSeparators(File)));
  if (state != platform::FileState::Regular)
    throw Exception(FormatLangText(QStringLiteral("IDS_CANNOTREADFILE"), {QDir::toNativeSeparators(File)}) +
                    QStringLiteral("\r\n\r\n") +
                    // Not "not found" of a name that is there as a link.
                    (platform::IsLinkLoop(File) ? GetLangText(QStringLiteral("IDS_DQ_LINKLOOP"))
                                                : GetLangText(QStringLiteral("IDS_DQ_FEHLT"))));
}

[[noreturn]] void SqlFailed(const QSqlError& E)
{
  const QString t = DriverText(E.text());
  throw Exception(t.isEmpty() ? GetLangText(QStringLiteral("IDS_DQ_BESCHAEDIGT")) : t);
}

// --- File sources --------------------------------------------------------------

class TFileConnection : public TSourceConnection
{
public:
  TFileConnection(const TSourceReader& Reader, const QString& File, const TSourceWarning& Warn,
                  TReadProgress* Progress)
    : FReader(Reader), FFile(File), FWarn(Warn)
  {
    RequireSourceFile(File);
    FTables = FReader.Tables(FFile, Progress);
  }

  QStringList Tables() override { return FTables; }

  QList<TDataField> TableFields(const QString& Table) override { return Raw(Table, nullptr).Fields; }

  void Run(const TQuerySpec& Q, TDataSet& Out, TReadProgress* Progress) override
  {
    // A read that fails (a filter the source refuses) leaves no records:
    // none of an earlier read stay as if they were this one's.
    Out.Clear();
    const TDataSet& raw = Raw(Q.Table, Progress);
    std::vector<int> rows;
    const std::unique_ptr<TRecordFilter> filter = MakeRecordFilter(Q.Criteria, raw.Fields);
    if (filter) {
      // The fields with the formats the labels print them with.
      QList<TDataField> shown = raw.Fields;
      Q.Formats.ApplyTo(shown);
      rows = Filtered(raw, *filter, shown);
    } else {
      rows.resize(size_t(raw.RecordCount()));
      std::iota(rows.begin(), rows.end(), 0);
    }
    SortRows(raw, rows, Q.SortColumn);
    // Every record in the file's order: the set shares the file's records.
    bool AsRead = rows.size() == size_t(raw.RecordCount());
    for (size_t i = 0; AsRead && i < rows.size(); ++i)
      AsRead = rows[i] == int(i);
    if (AsRead)
      Out = raw;
    else {
      Out.Clear();
      Out.Fields = raw.Fields;
      Out.Incomplete = raw.Incomplete;
      Out.CellFormats = raw.CellFormats;
      Out.ReserveBlockIndex(int(rows.size()));
      std::vector<QVariant> r;
      std::vector<uint16_t> formats;
      for (int i : rows) {
        // The cells the record holds, with the formats they name; its
        // fields after them stay null.
        r.clear();
        formats.clear();
        for (int c = 0; c < raw.CellCount(i); ++c) {
          r.push_back(raw.Cell(i, c));
          formats.push_back(uint16_t(raw.CellFormatId(i, c)));
        }
        Out.AppendRow(r, formats);
      }
    }
    for (auto& f : Out.Fields)
      f.Tag = 0;
    Out.First();
  }

  QString SelectText(const QString& Table) const override
  {
    return QStringLiteral("SELECT * FROM [%1]").arg(Table);
  }
  QString OrderText(const QString& Column, bool Desc) const override
  {
    return u'[' + Column + u']' + (Desc ? QStringLiteral(" DESC") : QString());
  }

private:
  // The table in use, read once; another table replaces it (and its copy
  // for the filter), so that a connection holds one table however many the
  // user looks at.
  const TDataSet& Raw(const QString& Table, TReadProgress* Progress)
  {
    if (!FTables.contains(Table))
      throw Exception(FormatLangText(QStringLiteral("IDS_DQ_TABELLEFEHLT"), {Table}));
    if (FRaw && FRawTable == Table)
      return *FRaw;
    FStaged.Handle.reset();
    FRaw.reset();
    auto t = std::make_unique<TDataSet>();
    FReader.ReadTable(FFile, Table, *t, Progress);
    // The copy for the filter holds the texts the labels show too, and
    // the numbers and dates they show of another kind of column.
    for (TDataField& f : t->Fields)
      f.ShownTextsCompared = true;
    QStringList told;
    if (t->Incomplete && !t->IncompleteNamed)
      told << FormatLangText(QStringLiteral("IDS_DQ_UNVOLLSTAENDIG"),
                             {QDir::toNativeSeparators(FFile), t->RecordCount()});
    if (!t->UnreadColumns.isEmpty())
      told << FormatLangText(QStringLiteral("IDS_DQ_NICHTLESBAR"),
                             {QDir::toNativeSeparators(FFile), t->UnreadColumns.join(QStringLiteral(", "))});
    told += t->Warnings;
    // Kept before the user is told: a window that asks for the table while
    // the message is open finds it read.
    FRaw = std::move(t);
    FRawTable = Table;
    if (FWarn)
      for (const QString& Text : told)
        FWarn(Text);
    // One that asked for another table meanwhile took its place.
    return FRaw && FRawTable == Table ? *FRaw : Raw(Table, Progress);
  }

  // The rows the filter keeps, in file order. The fields the conditions
  // name are copied once into an in-memory database under neutral column
  // names c0, c1, ... (the field's index), their numbers as Shown's formats
  // print them, and where a text comparison asks for them, the texts the
  // labels show of numbers and dates as s0, s1, ..., and where a number or
  // date comparison asks for them, the numbers (the dates) the labels show
  // of a column of another kind as n0, n1, ... (d0, d1, ...); its texts
  // compare as the user's language orders them, without regard to case.
  std::vector<int> Filtered(const TDataSet& Raw, const TRecordFilter& Filter, const QList<TDataField>& Shown)
  {
    std::set<int> used, texts;
    std::set<std::pair<int, int>> kinds;
    QVariantList params;
    TSqlFields fields{[&](int f) {
                        used.insert(f);
                        return QStringLiteral("c%1").arg(f);
                      },
                      true, [](int f) { return StagedCompared(QStringLiteral("c%1").arg(f)); }};
    fields.ShownText = [&](int f) {
      texts.insert(f);
      return QStringLiteral("s%1").arg(f);
    };
    // An elapsed time is held at the unit it shows (StagingValue).
    fields.Elapsed = [&](int f) {
      return ShownDecimals(Shown.value(f)) < 0 ? Shown.value(f).ElapsedUnit : QChar();
    };
    // None where no label of the column shows such a value: the filter is
    // then named rather than choosing nothing.
    fields.AsKind = [&](int f, uint8_t kind) {
      if (kind != TFilterKind::fkNumber && kind != TFilterKind::fkDate)
        return QString();
      const TDataField field = Shown.value(f);
      bool any = false;
      for (int r = 0; r < Raw.RecordCount() && !any; ++r) {
        const QVariant v = StagingAsKind(Raw.Cell(r, f), kind, field, Raw.CellFormat(r, f));
        any = !v.isNull() && !v.toString().startsWith(u'~');
      }
      if (!any)
        return QString();
      kinds.insert({f, kind});
      return StagedCompared(AsKindColumn(f, kind));
    };
    const QString cond = Filter.SqlCondition(fields, params);
    std::vector<int> rows;
    if (cond.isEmpty()) {
      rows.resize(size_t(Raw.RecordCount()));
      std::iota(rows.begin(), rows.end(), 0);
      return rows;
    }
    // The copy holds each field at the decimals of its format, and the
    // texts of the formats: another format makes another copy.
    std::map<int, int> decimals;
    for (int f : used)
      decimals[f] = ShownDecimals(Shown.value(f));
    std::map<int, int> formats;
    for (int f : texts)
      formats[f] = Shown.value(f).Tag;
    // The shown texts and the numbers and dates read from texts follow the
    // user's locale.
    const QLocale locale;
    const QString conventions = locale.name() + locale.decimalPoint() + locale.groupSeparator() +
                                locale.dateFormat(QLocale::ShortFormat);
    TStaged& staged = FStaged;
    if (!staged.Handle || staged.Fields != decimals || staged.Texts != formats || staged.Kinds != kinds ||
        staged.Conventions != conventions) {
      staged.Handle.reset();
      staged.Handle = Stage(Raw, decimals, formats, kinds, Shown);
      staged.Fields = decimals;
      staged.Texts = formats;
      staged.Kinds = kinds;
      staged.Conventions = conventions;
    }
    QSqlQuery q(staged.Handle->Db());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT rowid FROM t WHERE ") + cond + QStringLiteral(" ORDER BY rowid")))
      SqlFailed(q.lastError());
    for (int i = 0; i < params.size(); ++i)
      q.bindValue(i, params[i]);
    if (!q.exec())
      SqlFailed(q.lastError());
    // The rows were numbered from 1 as they were copied (Stage).
    while (q.next())
      rows.push_back(q.value(0).toInt() - 1);
    return rows;
  }

  static std::unique_ptr<TSqlHandle> Stage(const TDataSet& Raw, const std::map<int, int>& Fields,
                                           const std::map<int, int>& Texts,
                                           const std::set<std::pair<int, int>>& Kinds,
                                           const QList<TDataField>& Shown)
  {
    auto h = std::make_unique<TSqlHandle>(QStringLiteral("QSQLITE"));
    QSqlDatabase& db = h->Db();
    db.setDatabaseName(QStringLiteral(":memory:"));
    if (!db.open())
      SqlFailed(db.lastError());
    // Texts in the form the driver binds them and the user's rules compare
    // them: none is turned into another form on its way in or compared.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA encoding = 'UTF-16le'"));
    // Texts compare only under the user's rules; numbers and dates (ISO
    // texts) need none and are filtered without them.
    const bool userText = sqlitelib::AddUserTextRules(db, UserCollator());
    QStringList cols, names, marks;
    for (const auto& [c, decimals] : Fields) {
      const TFieldType t = Raw.Fields.value(c).DataType;
      if (IsTextField(t) && !userText)
        throw Exception(GetLangText(QStringLiteral("IDS_DQ_FILTERFEHLT")));
      cols.append(QStringLiteral("c%1 TEXT").arg(c) +
                  (IsTextField(t) ? QStringLiteral(" COLLATE ") + QLatin1String(sqlitelib::UserTextCollation)
                                  : QString()));
      names.append(QStringLiteral("c%1").arg(c));
      marks.append(QStringLiteral(":c%1").arg(c));
    }
    for (const auto& [c, format] : Texts) {
      if (!userText)
        throw Exception(GetLangText(QStringLiteral("IDS_DQ_FILTERFEHLT")));
      cols.append(QStringLiteral("s%1 TEXT COLLATE ").arg(c) + QLatin1String(sqlitelib::UserTextCollation));
      names.append(QStringLiteral("s%1").arg(c));
      marks.append(QStringLiteral(":s%1").arg(c));
    }
    for (const auto& [c, kind] : Kinds) {
      const QString name = AsKindColumn(c, uint8_t(kind));
      cols.append(name + QStringLiteral(" TEXT"));
      names.append(name);
      marks.append(u':' + name);
    }
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("CREATE TABLE t (") + cols.join(u',') + u')'))
      SqlFailed(q.lastError());
    db.transaction();
    // The rows take the numbers 1, 2, ... of a new table in the order they
    // are copied; the values are bound by their names, which cost the
    // driver no text made for every value as places by number do.
    if (!q.prepare(QStringLiteral("INSERT INTO t (") + names.join(u',') + QStringLiteral(") VALUES (") +
                   marks.join(u',') + u')'))
      SqlFailed(q.lastError());
    // Each field as shown read once, not copied for every cell.
    std::vector<std::pair<int, TDataField>> fields;
    for (const auto& [c, decimals] : Fields)
      fields.emplace_back(c, Shown.value(c));
    std::vector<std::pair<int, TDataField>> texts;
    for (const auto& [c, format] : Texts)
      texts.emplace_back(c, Shown.value(c));
    std::vector<std::tuple<int, uint8_t, TDataField>> kinds;
    for (const auto& [c, kind] : Kinds)
      kinds.emplace_back(c, uint8_t(kind), Shown.value(c));
    for (int r = 0; r < Raw.RecordCount(); ++r) {
      qsizetype k = 0;
      for (const auto& [c, f] : fields)
        q.bindValue(marks[k++], StagingValue(Raw.Cell(r, c), f, Raw.CellFormat(r, c)));
      for (const auto& [c, f] : texts)
        q.bindValue(marks[k++], ShownStagingText(Raw.Cell(r, c), f, Raw.CellFormat(r, c)));
      for (const auto& [c, kind, f] : kinds)
        q.bindValue(marks[k++], StagingAsKind(Raw.Cell(r, c), kind, f, Raw.CellFormat(r, c)));
      if (!q.exec())
        SqlFailed(q.lastError());
    }
    db.commit();
    return h;
  }

  struct TStaged
  {
    std::unique_ptr<TSqlHandle> Handle;
    // The fields it holds, with the decimals their numbers are held at,
    // those whose shown texts it holds, with their formats, those it holds
    // as numbers or dates of another kind, and the locale it was made in.
    std::map<int, int> Fields;
    std::map<int, int> Texts;
    std::set<std::pair<int, int>> Kinds;
    QString Conventions;
  };

  const TSourceReader& FReader;
  QString FFile;
  TSourceWarning FWarn;
  QStringList FTables;
  std::unique_ptr<TDataSet> FRaw;
  QString FRawTable;
  // The filter's copy of the table in use.
  TStaged FStaged;
};

// --- Database files ------------------------------------------------------------

// An SQLite database file, opened read-only through Qt's driver. Database
// servers are sources of their own (ServerConnection.h).
class TSqlConnection : public TSourceConnection
{
public:
  TSqlConnection(const TSqlLink& L, const TSourceWarning& Warn) : FHandle(L.Driver), FLink(L), FWarn(Warn)
  {
    QSqlDatabase& db = FHandle.Db();
    if (!db.isValid())
      throw Exception(FormatLangText(QStringLiteral("IDS_DQ_TREIBER"), {L.Driver}));
    db.setDatabaseName(L.Database);
    // The driver would make a new, empty file for a missing one.
    RequireSourceFile(L.Database);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open())
      SqlFailed(db.lastError());
    sqlitelib::LimitValueLength(db, kMaxSqliteValueMB << 20);
    // The driver opens any file; a file that is no database fails at the
    // first look into it.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")))
      throw Exception(
        FormatLangText(QStringLiteral("IDS_CANNOTREADFILE"), {QDir::toNativeSeparators(L.Database)}) +
        QStringLiteral("\r\n\r\n") + GetLangText(QStringLiteral("IDS_DQ_BESCHAEDIGT")));
    // Tables and views; the names "sqlite_..." belong to the library.
    for (const QSql::TableType type : {QSql::Tables, QSql::Views})
      for (const QString& t : db.tables(type))
        if (!t.startsWith(QStringLiteral("sqlite_"), Qt::CaseInsensitive) && !FTables.contains(t))
          FTables.append(t);
    std::sort(FTables.begin(), FTables.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  }

  QStringList Tables() override { return FTables; }

  QList<TDataField> TableFields(const QString& Table) override
  {
    Check(Table);
    // The driver calls most declared types text; SQLite's own affinity
    // rules read them better. Every column a SELECT * brings, computed ones
    // included (hidden 2 and 3); only the hidden columns of a virtual table
    // (1) stay out.
    QList<TDataField> fields;
    QSqlQuery q(FHandle.Db());
    if (!q.exec(QStringLiteral("PRAGMA table_xinfo(") + QuoteSqlName(Table) + u')'))
      SqlFailed(q.lastError());
    while (q.next()) {
      if (q.value(6).toInt() == 1)
        continue;
      fields.append(SqliteField(q.value(1).toString(), q.value(2).toString().toUpper()));
    }
    return fields;
  }

  void Run(const TQuerySpec& Q, TDataSet& Out, TReadProgress* Progress) override
  {
    // A read that fails leaves no records (TFileConnection::Run).
    Out.Clear();
    const QList<TDataField> fields = TableFields(Q.Table);
    // The values are read by the names of the fields, so that each value
    // lands under its own field whatever the table holds; dates through an
    // expression that the filter and the sort use as well.
    QStringList columns;
    for (const TDataField& f : fields) {
      const QString name = QuoteSqlName(f.Name);
      const QString value = ColumnValue(f);
      columns.append(value == name ? name : value + QStringLiteral(" AS ") + name);
    }
    QString sql = QStringLiteral("SELECT ") +
                  (!columns.isEmpty() ? columns.join(QStringLiteral(", ")) : QStringLiteral("*")) +
                  QStringLiteral(" FROM ") + QuoteSqlName(Q.Table);
    QVariantList params;
    if (const auto filter = MakeRecordFilter(Q.Criteria, fields)) {
      // Numbers compare at the decimals the labels print them with.
      QList<TDataField> shown = fields;
      Q.Formats.ApplyTo(shown);
      const QString cond =
        filter->SqlCondition(TSqlFields{[&](int f) { return ColumnValue(fields.value(f)); }, false,
                                        [&](int f) { return ComparedValue(fields.value(f)); },
                                        [&](int f) { return ShownDecimals(shown.value(f)); }, true},
                             params);
      if (!cond.isEmpty())
        sql += QStringLiteral(" WHERE ") + cond;
    }
    const int sort = qAbs(Q.SortColumn) - 1;
    const bool sorted = Q.SortColumn != 0 && sort < fields.size();
    if (sorted)
      sql += QStringLiteral(" ORDER BY ") + ColumnValue(fields[sort]) +
             (Q.SortColumn < 0 ? QStringLiteral(" DESC") : QString());
    // The user sees the read and may end it from its start: the database
    // is asked while it works on the query (a sorted read runs inside
    // exec), and between the rows.
    qint64 n = 0;
    TProgressPace pace(Progress);
    std::optional<sqlitelib::TQueryProgress> working;
    if (Progress)
      working.emplace(FHandle.Db(), [&] { return pace.GoOn(n); });
    QSqlQuery q(FHandle.Db());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
      SqlFailed(q.lastError());
    for (int i = 0; i < params.size(); ++i)
      q.bindValue(i, params[i]);
    if (!q.exec()) {
      if (pace.Cancelled())
        throw EAbort();
      // The driver fetches the first row inside exec (and a sorted read
      // every row): a value over the limit fails here already.
      if (SqliteTooBig(q.lastError())) {
        if (sorted)
          throw Exception(GetLangText(QStringLiteral("IDS_DQ_ZUGROSS")));
        throw Exception(FormatLangText(QStringLiteral("IDS_DQ_WERTZULANG"), {1, kMaxSqliteValueMB}));
      }
      SqlFailed(q.lastError());
    }
    Out.Clear();
    Out.Fields = fields;
    std::vector<QVariant> r;
    qint64 chars = 0;
    // The fields in which SQLite holds bytes that are no text.
    std::vector<char> binary(size_t(Out.FieldCount()), 0);
    while (pace.GoOn(n) && q.next()) {
      r.clear();
      for (int c = 0; c < Out.FieldCount(); ++c) {
        bool bytes = false;
        r.push_back(SqliteCell(q.value(c), Out.Fields[c], bytes));
        binary[size_t(c)] |= char(bytes);
        if (r.back().typeId() == QMetaType::QString)
          chars += r.back().toString().size();
      }
      if (chars > GMaxSourceTextChars)
        throw Exception(GetLangText(QStringLiteral("IDS_DQ_ZUGROSS")));
      Out.AppendRow(r);
      if (++n * qMax(1, Out.FieldCount()) > datasource::MaxCells)
        throw Exception(GetLangText(QStringLiteral("IDS_DQ_ZUGROSS")));
    }
    if (pace.Cancelled())
      throw EAbort();
    // A row that fails ends the rows as their end would: the records read
    // so far are not the source.
    if (q.lastError().isValid()) {
      if (SqliteTooBig(q.lastError()))
        throw Exception(FormatLangText(QStringLiteral("IDS_DQ_WERTZULANG"), {n + 1, kMaxSqliteValueMB}));
      SqlFailed(q.lastError());
    }
    QStringList unread;
    for (int c = 0; c < Out.FieldCount(); ++c)
      if (binary[size_t(c)])
        unread << QStringLiteral("%1 (%2)").arg(Out.Fields[c].Name,
                                                GetLangText(QStringLiteral("IDS_DQ_SPALTE_BINAER")));
    WarnOnce(Q.Table, "IDS_DQ_BINAERWERTE", unread);
    Out.First();
  }

  QString SelectText(const QString& Table) const override
  {
    return QStringLiteral("SELECT * FROM ") + QuoteSqlName(Table);
  }
  QString OrderText(const QString& Column, bool Desc) const override
  {
    return QuoteSqlName(Column) + (Desc ? QStringLiteral(" DESC") : QString());
  }

private:
  // A field as the query reads, filters and sorts it.
  static QString ColumnValue(const TDataField& F)
  {
    const QString name = QuoteSqlName(F.Name);
    return IsDateField(F.DataType) ? SqliteDateExpression(name, F.DataType) : name;
  }

  // A field as number and date comparisons compare it: a number as the
  // labels show it (a double at 15 significant digits: 0.1 + 0.2 is 0.3), a
  // date or time as the text SqliteDateExpression makes of it; null for a
  // value of another kind ('abc' in a NUMERIC column, "unbekannt" in a
  // date column), which SQLite would order after every number.
  static QString ComparedValue(const TDataField& F)
  {
    const QString value = ColumnValue(F);
    if (IsNumberField(F.DataType))
      // A whole double prints every digit (1234567890123456), the others 15;
      // the infinities stay at the ends (printf's "Inf" would read as 0);
      // the largest doubles print the largest 15 digits a double holds
      // (WithinFifteenDigits), not an infinity.
      return QStringLiteral("(CASE typeof(%1) WHEN 'integer' THEN %1 "
                            "WHEN 'real' THEN (CASE WHEN abs(%1) < 1e21 AND %1 = round(%1) THEN %1 "
                            "WHEN abs(%1) = 9e999 THEN %1 "
                            "WHEN %1 > 1.79769313486231e308 THEN 1.79769313486231e308 "
                            "WHEN %1 < -1.79769313486231e308 THEN -1.79769313486231e308 "
                            "ELSE CAST(printf('%.15g', %1) AS REAL) END) END)")
        .arg(value);
    // A time of day on the day 0 (30.12.1899), as the other sources'.
    if (F.DataType == TFieldType::Time)
      return QStringLiteral("(CASE WHEN %1 GLOB '[0-9][0-9]:[0-9][0-9]*' THEN '1899-12-30 ' || %1 END)")
        .arg(value);
    // The year 0 has no day of the calendar the labels print: its texts
    // are shown as written.
    if (IsDateField(F.DataType))
      return QStringLiteral("(CASE WHEN %1 GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*' "
                            "AND %1 NOT GLOB '0000*' THEN %1 END)")
        .arg(value);
    return QString();
  }

  void Check(const QString& Table) const
  {
    if (!FTables.contains(Table))
      throw Exception(FormatLangText(QStringLiteral("IDS_DQ_TABELLEFEHLT"), {Table}));
  }

  // A column of SQLite by its declared type, read by SQLite's affinity
  // rules; a NUMERIC or DECIMAL with a scale keeps it as its decimals (a
  // scale of 0 holds whole numbers, as a dBase column of no decimals).
  static TDataField SqliteField(const QString& Name, const QString& T)
  {
    TDataField F;
    F.Name = Name;
    F.DataType = SqliteType(T);
    if (F.DataType == TFieldType::Bcd) {
      static const QRegularExpression Scale(QStringLiteral("\\(\\s*\\d+\\s*,\\s*(\\d{1,3})\\s*\\)"));
      const QRegularExpressionMatch M = Scale.match(T);
      if (M.hasMatch()) {
        F.Decimals = M.captured(1).toInt();
        if (F.Decimals == 0)
          F.DataType = TFieldType::Integer;
      }
    }
    return F;
  }

  static TFieldType SqliteType(const QString& T)
  {
    if (T.contains(QStringLiteral("INT")))
      return TFieldType::Integer;
    if (T.contains(QStringLiteral("CHAR")) || T.contains(QStringLiteral("CLOB")) ||
        T.contains(QStringLiteral("TEXT")))
      return TFieldType::String;
    if (T.contains(QStringLiteral("DATETIME")) || T.contains(QStringLiteral("TIMESTAMP")))
      return TFieldType::DateTime;
    if (T.contains(QStringLiteral("DATE")))
      return TFieldType::Date;
    if (T.contains(QStringLiteral("TIME")))
      return TFieldType::Time;
    if (T.contains(QStringLiteral("BOOL")))
      return TFieldType::Boolean;
    if (T.contains(QStringLiteral("REAL")) || T.contains(QStringLiteral("FLOA")) ||
        T.contains(QStringLiteral("DOUB")))
      return TFieldType::Float;
    // NUMERIC and DECIMAL: exact decimals.
    if (T.contains(QStringLiteral("NUM")) || T.contains(QStringLiteral("DEC")))
      return TFieldType::Bcd;
    return T.contains(QStringLiteral("BLOB")) ? TFieldType::Other : TFieldType::String;
  }

  // Tells the user once per table of its columns that cannot be read.
  void WarnOnce(const QString& Table, const char* TextId, const QStringList& Columns)
  {
    if (Columns.isEmpty() || !FWarn || !FWarned.insert(Table + u'\n' + QLatin1String(TextId)).second)
      return;
    const QString Where = QDir::toNativeSeparators(FLink.Database);
    FWarn(FormatLangText(QLatin1String(TextId),
                         {QStringLiteral("%1 (%2)").arg(Table, Where), Columns.join(QStringLiteral(", "))}));
  }

  TSqlHandle FHandle;
  TSqlLink FLink;
  TSourceWarning FWarn;
  std::set<QString> FWarned;
  QStringList FTables;
};

} // namespace

qint64 MaxSourceTextChars() { return GMaxSourceTextChars; }

void SetMaxSourceTextChars(qint64 Chars) { GMaxSourceTextChars = Chars; }

std::unique_ptr<TSourceConnection> OpenSourceConnection(int Kind, const QString& File, const QString& Link,
                                                        const TPasswordAsk& Ask, const TSourceWarning& Warn,
                                                        TReadProgress* Progress)
{
  const TSourceKindInfo* Info = SourceKindInfo(Kind);
  if (!Info)
    throw Exception(FormatLangText(QStringLiteral("IDS_DQ_ARTUNBEKANNT"), {Kind}));
  if (!Info->Reader) {
    const TSqlLink L = TSqlLink::Parse(Link);
    if (L.Driver == QStringLiteral("QPSQL"))
      return OpenServerConnection(L, Ask, Warn);
    return std::make_unique<TSqlConnection>(L, Warn);
  }
  return std::make_unique<TFileConnection>(Info->Reader(), File, Warn, Progress);
}
