#include "printing/ServerConnection.h"

#include "core/Localizer.h"
#include "printing/DataServer.h"
#include "printing/ExactNumber.h"
#include "printing/ProgressPace.h"
#include "printing/ShownNumber.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>

namespace {

// The types of the server's catalogue by their numbers, as far as they are
// read as other than texts.
constexpr uint32_t PgBool = 16;
constexpr uint32_t PgBytea = 17;
constexpr uint32_t PgInt8 = 20;
constexpr uint32_t PgInt2 = 21;
constexpr uint32_t PgInt4 = 23;
constexpr uint32_t PgOid = 26;
constexpr uint32_t PgXid = 28;
constexpr uint32_t PgCid = 29;
constexpr uint32_t PgFloat4 = 700;
constexpr uint32_t PgFloat8 = 701;
constexpr uint32_t PgMoney = 790;
constexpr uint32_t PgDate = 1082;
constexpr uint32_t PgTime = 1083;
constexpr uint32_t PgTimestamp = 1114;
constexpr uint32_t PgTimestampZone = 1184;
constexpr uint32_t PgTimeZone = 1266;
constexpr uint32_t PgNumeric = 1700;

// Types the server can neither order nor compare with "=" (json, xml and
// the geometric ones, and lists of them): such a column is sorted and
// filtered by its text, as the labels print it.
bool ComparedAsText(uint32_t Type)
{
  switch (Type) {
  case 114:  // json
  case 199:  // json[]
  case 142:  // xml
  case 143:  // xml[]
  case 600:  // point
  case 1017: // point[]
  case 601:  // lseg
  case 1018: // lseg[]
  case 602:  // path
  case 1019: // path[]
  case 603:  // box
  case 1020: // box[]
  case 604:  // polygon
  case 1027: // polygon[]
  case 628:  // line
  case 629:  // line[]
  case 718:  // circle
  case 719:  // circle[]
  case 24:   // regproc: a function's name, without an order of its own
    return true;
  default: return false;
  }
}

// The scale a numeric declares, from its type modifier: nothing where it
// declares none; a negative scale rounds to tens, hundreds, ...
std::optional<int> NumericScale(int Modifier)
{
  if (Modifier < 4)
    return std::nullopt;
  return (((Modifier - 4) & 0x7ff) ^ 1024) - 1024;
}

// A column of a server's result as a field: its type, and for a numeric
// its declared scale as its decimals (a numeric of scale 0 holds whole
// numbers of any length, as a dBase column of no decimals; one without a
// scale every digit it holds).
TDataField ServerField(const TServerColumn& C)
{
  TDataField D;
  D.Name = C.Name;
  switch (C.Type) {
  case PgBool: D.DataType = TFieldType::Boolean; break;
  case PgInt8:
  case PgInt2:
  case PgInt4:
  case PgOid:
  case PgXid:
  case PgCid: D.DataType = TFieldType::Integer; break;
  case PgFloat4:
  case PgFloat8: D.DataType = TFieldType::Float; break;
  case PgMoney: D.DataType = TFieldType::Currency; break;
  case PgNumeric: {
    const std::optional<int> Scale = NumericScale(C.Modifier);
    D.DataType = Scale && *Scale <= 0 ? TFieldType::Integer : TFieldType::Bcd;
    if (Scale && *Scale > 0)
      D.Decimals = *Scale;
    break;
  }
  case PgDate: D.DataType = TFieldType::Date; break;
  case PgTime:
  case PgTimeZone: D.DataType = TFieldType::Time; break;
  case PgTimestamp:
  case PgTimestampZone: D.DataType = TFieldType::DateTime; break;
  case PgBytea: D.DataType = TFieldType::Other; break;
  default: D.DataType = TFieldType::String; break;
  }
  return D;
}

// A number as the server writes it: every digit, or its special values.
QVariant ServerNumber(const QString& Text)
{
  const QVariant N = NumberFromCText(Text);
  if (N.isValid())
    return N;
  if (Text == QStringLiteral("NaN"))
    return std::numeric_limits<double>::quiet_NaN();
  if (Text == QStringLiteral("Infinity"))
    return std::numeric_limits<double>::infinity();
  if (Text == QStringLiteral("-Infinity"))
    return -std::numeric_limits<double>::infinity();
  return Text;
}

// A real or double precision as the double it is.
QVariant ServerDouble(const QString& Text)
{
  bool Ok = false;
  const double D = Text.toDouble(&Ok);
  if (Ok)
    return D;
  const QVariant N = ServerNumber(Text);
  return N.typeId() == QMetaType::QString ? N : QVariant(N.toDouble());
}

// Reads the ISO form the session asks for, digit by digit.
class TIsoReader
{
public:
  explicit TIsoReader(QStringView Text) : FText(Text) {}
  bool AtEnd() const { return FAt >= FText.size(); }
  bool Take(QChar C)
  {
    if (AtEnd() || FText[FAt] != C)
      return false;
    ++FAt;
    return true;
  }
  // At least Min digits (at most 9); -1 for fewer.
  int Number(int Min, int Max)
  {
    int N = 0, Count = 0;
    while (!AtEnd() && Count < Max && FText[FAt].isDigit()) {
      N = N * 10 + FText[FAt].digitValue();
      ++FAt;
      ++Count;
    }
    return Count >= Min ? N : -1;
  }
  // The milliseconds of a fraction after its point: the first three of its
  // digits, the later ones cut.
  int Milliseconds()
  {
    int Ms = 0, Count = 0;
    while (!AtEnd() && FText[FAt].isDigit()) {
      if (Count < 3)
        Ms = Ms * 10 + FText[FAt].digitValue();
      ++FAt;
      ++Count;
    }
    for (; Count < 3; ++Count)
      Ms *= 10;
    return Ms;
  }

private:
  QStringView FText;
  qsizetype FAt = 0;
};

QDate ReadDate(TIsoReader& R)
{
  const int Y = R.Number(4, 9);
  if (Y < 1 || !R.Take(u'-'))
    return QDate();
  const int M = R.Number(2, 2);
  if (M < 0 || !R.Take(u'-'))
    return QDate();
  return QDate(Y, M, R.Number(2, 2));
}

QTime ReadTime(TIsoReader& R)
{
  const int H = R.Number(2, 2);
  if (H < 0 || !R.Take(u':'))
    return QTime();
  const int M = R.Number(2, 2);
  if (M < 0 || !R.Take(u':'))
    return QTime();
  const int S = R.Number(2, 2);
  const int Ms = R.Take(u'.') ? R.Milliseconds() : 0;
  return S < 0 ? QTime() : QTime(H, M, S, Ms);
}

// A zone's offset after a time ("+00", "-05:30", "+00:53:28"), in seconds;
// nothing where none follows.
std::optional<int> ReadOffset(TIsoReader& R)
{
  const int Sign = R.Take(u'+') ? 1 : R.Take(u'-') ? -1 : 0;
  if (Sign == 0)
    return std::nullopt;
  int Seconds = R.Number(2, 2) * 3600;
  if (Seconds < 0)
    return std::nullopt;
  if (R.Take(u':'))
    Seconds += R.Number(2, 2) * 60;
  if (R.Take(u':'))
    Seconds += R.Number(2, 2);
  return Sign * Seconds;
}

} // namespace

QVariant ServerTimeValue(QStringView Text, TServerTimeKind Kind, const QTimeZone& Local)
{
  const QVariant Written = Text.toString();
  TIsoReader R(Text);
  switch (Kind) {
  case TServerTimeKind::Date: {
    const QDate D = ReadDate(R);
    return D.isValid() && R.AtEnd() ? QVariant(D) : Written;
  }
  case TServerTimeKind::Time: {
    const QTime T = ReadTime(R);
    return T.isValid() && R.AtEnd() ? QVariant(T) : Written;
  }
  case TServerTimeKind::DateTime:
  case TServerTimeKind::ZonedDateTime: {
    const QDate D = ReadDate(R);
    if (!D.isValid() || !R.Take(u' '))
      return Written;
    const QTime T = ReadTime(R);
    if (!T.isValid())
      return Written;
    if (Kind == TServerTimeKind::DateTime)
      return R.AtEnd() ? QVariant(WallClock(D, T)) : Written;
    const std::optional<int> Offset = ReadOffset(R);
    if (!Offset || !R.AtEnd())
      return Written;
    // The moment on the user's clock.
    const QDateTime Moment = QDateTime(D, T, Qt::UTC).addSecs(-*Offset).toTimeZone(Local);
    return Moment.isValid() ? QVariant(WallClock(Moment.date(), Moment.time())) : Written;
  }
  }
  return Written;
}

namespace {

// Every source hands an empty text to the labels as null, also where a
// database keeps one in a number or date column.
QVariant ServerCell(const TServerRow& Row, int Column, const TDataField& F, uint32_t Type,
                    const QTimeZone& Local)
{
  if (Row.IsNull(Column))
    return QVariant();
  const QString Text = Row.Text(Column);
  if (Text.isEmpty())
    return QVariant();
  switch (F.DataType) {
  case TFieldType::Integer:
  case TFieldType::Currency: return ServerNumber(Text);
  case TFieldType::Float: return ServerDouble(Text);
  case TFieldType::Bcd:
    // Every digit it holds, with the decimals it declares ("1.5000").
    if (const std::optional<TExactNumber> N = TExactNumber::FromCText(Text))
      return QVariant::fromValue(*N);
    return ServerNumber(Text);
  case TFieldType::Boolean: return Text == QStringLiteral("t");
  case TFieldType::Date: return ServerTimeValue(Text, TServerTimeKind::Date, Local);
  case TFieldType::Time: return ServerTimeValue(Text, TServerTimeKind::Time, Local);
  case TFieldType::DateTime:
    return ServerTimeValue(
      Text, Type == PgTimestampZone ? TServerTimeKind::ZonedDateTime : TServerTimeKind::DateTime, Local);
  case TFieldType::Other: return QVariant();
  default: return Text;
  }
}

// A bound value as the server reads it; a null text for NULL.
QString ParamText(const QVariant& V)
{
  if (!V.isValid() || V.isNull())
    return QString();
  QString T;
  switch (V.typeId()) {
  case QMetaType::QDate: {
    // Also a day after 31.12.9999, for which the ISO form of the toolkit is
    // empty.
    const QDate D = V.toDate();
    T = QStringLiteral("%1-%2-%3")
          .arg(D.year(), 4, 10, QLatin1Char('0'))
          .arg(D.month(), 2, 10, QLatin1Char('0'))
          .arg(D.day(), 2, 10, QLatin1Char('0'));
    break;
  }
  case QMetaType::QTime: T = V.toTime().toString(QStringLiteral("HH:mm:ss.zzz")); break;
  case QMetaType::QDateTime: T = V.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")); break;
  case QMetaType::Bool: T = V.toBool() ? QStringLiteral("true") : QStringLiteral("false"); break;
  case QMetaType::Double:
  case QMetaType::Float: T = QString::number(V.toDouble(), 'g', QLocale::FloatingPointShortest); break;
  default:
    if (V.metaType() == QMetaType::fromType<TExactNumber>())
      T = V.value<TExactNumber>().CText();
    else
      T = V.toString();
  }
  return T.isNull() ? QStringLiteral("") : T;
}

// The statement with its '?' numbered as the server takes them ($1, $2,
// ...); a '?' inside a quoted name or text stays.
QString NumberedParams(const QString& Sql)
{
  QString Out;
  Out.reserve(Sql.size() + 8);
  QChar Quote;
  int N = 0;
  for (const QChar C : Sql) {
    if (!Quote.isNull()) {
      if (C == Quote)
        Quote = QChar();
      Out += C;
    } else if (C == u'"' || C == u'\'') {
      Quote = C;
      Out += C;
    } else if (C == u'?')
      Out += u'$' + QString::number(++N);
    else
      Out += C;
  }
  return Out;
}

class TServerConnection : public TSourceConnection
{
public:
  TServerConnection(const TSqlLink& L, const TPasswordAsk& Ask, const TSourceWarning& Warn)
    : FLink(L), FWarn(Warn)
  {
    if (!TServerSession::Available())
      throw Exception(FormatLangText(QStringLiteral("IDS_DQ_TREIBER"), {QStringLiteral("libpq.so.5")}));
    // A server that is not there is named before a password is asked for
    // it.
    if (AskServer(L) == TServerAnswer::Silent)
      throw Exception(FormatLangText(QStringLiteral("IDS_DQ_SERVERWEG"), {L.Where()}));
    // Asked every time: a document never reaches a server without the user.
    QString Password;
    if (!Ask || !Ask(FormatLangText(QStringLiteral("IDS_DQ_PASSWORT"), {L.Where()}), Password))
      throw EAbort();
    // The one login: the queries run in its session.
    FSession = std::make_unique<TServerSession>(L, Password);
    if (!FSession->IsOpen()) {
      const TLoginAnswer& A = FSession->Answer();
      throw Exception(ConnectionFailedText(L, A.Code, A.Reason));
    }
    ListTables();
    std::sort(FTables.begin(), FTables.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  }

  QStringList Tables() override { return FTables; }

  QList<TDataField> TableFields(const QString& Table) override { return Columns(Table, nullptr); }

  void Run(const TQuerySpec& Q, TDataSet& Out, TReadProgress* Progress) override
  {
    try {
      Read(Q, Out, Progress);
    } catch (const Exception& E) {
      // The server's words alone do not say what failed: the query of the
      // table, with its filter, which the user can change or leave off.
      if (!FSession->Refused())
        throw;
      throw Exception(FormatLangText(Q.Criteria.isEmpty() ? QStringLiteral("IDS_DQ_SERVERABGELEHNT")
                                                          : QStringLiteral("IDS_DQ_FILTERABGELEHNT"),
                                     {Q.Table, E.Message()}));
    }
  }

  QString SelectText(const QString& Table) const override
  {
    return QStringLiteral("SELECT * FROM ") + FQuoted.value(Table, QuoteSqlName(Table));
  }
  QString OrderText(const QString& Column, bool Desc) const override
  {
    return QuoteSqlName(Column) + (Desc ? QStringLiteral(" DESC") : QString());
  }

private:
  void Read(const TQuerySpec& Q, TDataSet& Out, TReadProgress* Progress)
  {
    // A query that fails (a filter the server refuses) leaves no records:
    // none of an earlier one stay as if they were this one's.
    Out.Clear();
    std::vector<uint32_t> Types;
    const QList<TDataField> Fields = Columns(Q.Table, &Types);
    // The values are read by the names of the fields, so that each value
    // lands under its own field whatever the table holds; some through an
    // expression that the filter and the sort use as well.
    QStringList Read;
    for (const TDataField& F : Fields) {
      const QString Name = QuoteSqlName(F.Name);
      const QString Value = ColumnValue(F, Types[size_t(Read.size())]);
      Read.append(Value == Name ? Name : Value + QStringLiteral(" AS ") + Name);
    }
    QString Sql = QStringLiteral("SELECT ") +
                  (!Read.isEmpty() ? Read.join(QStringLiteral(", ")) : QStringLiteral("*")) +
                  QStringLiteral(" FROM ") + FQuoted.value(Q.Table);
    QVariantList Bound;
    if (const auto Filter = MakeRecordFilter(Q.Criteria, Fields)) {
      // Numbers compare at the decimals the labels print them with.
      QList<TDataField> Shown = Fields;
      Q.Formats.ApplyTo(Shown);
      const QString Condition = Filter->SqlCondition(
        TSqlFields{[&](int f) { return ColumnValue(Fields.value(f), Types.at(size_t(f))); }, false,
                   [&](int f) { return ComparedValue(Fields.value(f), Types.at(size_t(f))); },
                   [&](int f) { return ShownDecimals(Shown.value(f)); }, false,
                   // The server's days go on past 31.12.9999.
                   QDate(), nullptr, [&](int f) { return ComparedText(Fields.value(f), Types.at(size_t(f))); }},
        Bound);
      if (!Condition.isEmpty())
        Sql += QStringLiteral(" WHERE ") + Condition;
    }
    const int Sort = qAbs(Q.SortColumn) - 1;
    if (Q.SortColumn != 0 && Sort < Fields.size())
      Sql += QStringLiteral(" ORDER BY ") + ColumnValue(Fields[Sort], Types[size_t(Sort)]) +
             (Q.SortColumn < 0 ? QStringLiteral(" DESC") : QString());
    QStringList Params;
    for (const QVariant& V : std::as_const(Bound))
      Params << ParamText(V);

    Out.Clear();
    Out.Fields = Fields;
    // The user's clock, for the moments of columns with a zone.
    const QTimeZone Local = QTimeZone::systemTimeZone();
    std::vector<QVariant> R;
    qint64 N = 0, Chars = 0;
    const qint64 MaxChars = MaxSourceTextChars();
    // The user sees the read and may end it from its start, also while the
    // server sorts before the first row.
    TProgressPace Pace(Progress);
    const bool Whole = FSession->Query(
      NumberedParams(Sql), Params, nullptr,
      [&](const TServerRow& Row) {
        R.clear();
        for (int c = 0; c < Out.FieldCount(); ++c) {
          R.push_back(ServerCell(Row, c, Out.Fields[c], Types[size_t(c)], Local));
          if (R.back().typeId() == QMetaType::QString)
            Chars += R.back().toString().size();
        }
        if (Chars > MaxChars)
          throw Exception(GetLangText(QStringLiteral("IDS_DQ_ZUGROSS")));
        Out.AppendRow(R);
        if (++N * qMax(1, Out.FieldCount()) > datasource::MaxCells)
          throw Exception(GetLangText(QStringLiteral("IDS_DQ_ZUGROSS")));
      },
      [&] { return Pace.GoOn(N); });
    if (!Whole)
      throw EAbort();
    Out.First();
  }

  // The fields of a table from the columns of an empty result, the same for
  // a table in any schema, with their types (Types, where asked). Columns
  // of bytes (bytea) are no fields; the user hears of them.
  QList<TDataField> Columns(const QString& Table, std::vector<uint32_t>* Types)
  {
    if (!FTables.contains(Table))
      throw Exception(FormatLangText(QStringLiteral("IDS_DQ_TABELLEFEHLT"), {Table}));
    QList<TServerColumn> Result;
    FSession->Query(
      QStringLiteral("SELECT * FROM ") + FQuoted.value(Table) + QStringLiteral(" WHERE 1 = 0"), {},
      [&](const QList<TServerColumn>& C) { Result = C; }, nullptr);
    QList<TDataField> Fields;
    QStringList Unread;
    for (int i = 0; i < Result.size(); ++i) {
      TDataField F = ServerField(Result[i]);
      if (F.DataType == TFieldType::Other) {
        Unread << QStringLiteral("%1 (%2)").arg(F.Name, GetLangText(QStringLiteral("IDS_DQ_SPALTE_BINAER")));
        continue;
      }
      if (Fields.size() != i)
        F.SourcePosition = i;
      Fields.append(F);
      if (Types)
        Types->push_back(Result[i].Type);
    }
    WarnOnce(Table, Unread);
    return Fields;
  }

  // A field as the query reads, filters and sorts it: money as its amount,
  // not as the server's currency text; a time with a zone as its wall
  // clock, as it is written.
  static QString ColumnValue(const TDataField& F, uint32_t Type)
  {
    const QString Name = QuoteSqlName(F.Name);
    if (Type == PgMoney)
      return Name + QStringLiteral("::numeric");
    if (Type == PgTimeZone)
      return Name + QStringLiteral("::time");
    if (ComparedAsText(Type))
      return Name + QStringLiteral("::text");
    // Transaction and command numbers have neither an order nor "=" with
    // a number: they are the numbers they show.
    if (Type == PgXid || Type == PgCid || Type == PgOid)
      return QStringLiteral("CAST(CAST(%1 AS TEXT) AS BIGINT)").arg(Name);
    return Name;
  }

  // A number as number comparisons compare it: as the labels show it. A
  // real is read as the text the server writes ("0.1", not
  // 0.100000001490116), a double at 15 significant digits (0.1 + 0.2 is
  // 0.3) unless it is whole; every other number is exact. NaN, which the
  // server ranks above every number, is none: null. The infinities lie
  // past every number a filter takes (it takes none past the largest
  // double): 1e400 on their side, which every version's numeric holds. A
  // date as it is, but null where the labels show a text ("infinity",
  // "0044-03-15 BC").
  static QString ComparedValue(const TDataField& F, uint32_t Type)
  {
    const QString Value = ColumnValue(F, Type);
    if (Type == PgFloat4)
      return QStringLiteral("(CASE WHEN %1 = 'Infinity' THEN 1e400 WHEN %1 = '-Infinity' THEN -1e400 "
                            "ELSE CAST(CAST(NULLIF(%1, 'NaN') AS TEXT) AS NUMERIC) END)")
        .arg(Value);
    // A whole double prints the server's shortest text of it, every digit
    // (1234567890123456, 12345678901234567000), which is the text it
    // writes; the others 15 digits, the largest doubles the largest 15
    // digits a double holds (WithinFifteenDigits), not the infinities.
    if (Type == PgFloat8)
      return QStringLiteral("(CASE WHEN %1 = 'NaN' THEN NULL WHEN %1 = 'Infinity' THEN 1e400 "
                            "WHEN %1 = '-Infinity' THEN -1e400 WHEN abs(%1) < 1e21 AND %1 = trunc(%1) "
                            "THEN CAST(CAST(%1 AS TEXT) AS NUMERIC) "
                            "WHEN %1 > '1.79769313486231e308'::float8 THEN 1.79769313486231e308 "
                            "WHEN %1 < '-1.79769313486231e308'::float8 THEN -1.79769313486231e308 "
                            "ELSE CAST(%1 AS NUMERIC) END)")
        .arg(Value);
    if (Type == PgNumeric)
      return QStringLiteral("NULLIF(%1, 'NaN')").arg(Value);
    if (Type == PgDate || Type == PgTimestamp || Type == PgTimestampZone)
      return QStringLiteral("(CASE WHEN isfinite(%1) AND %1 >= '0001-01-01' THEN %1 END)").arg(Value);
    // A time of day (of a time with a zone its clock) on the day 0 of the
    // sources that keep one, 30.12.1899, as their times compare; 24:00:00,
    // which the labels show as written, is none.
    if (Type == PgTime || Type == PgTimeZone)
      return QStringLiteral("(CASE WHEN %1 < '24:00' THEN DATE '1899-12-30' + %1 END)").arg(Value);
    return QString();
  }

  // Whether the server compares a column of the type as a text, with LIKE
  // and its collation: text, varchar, char and name, and the types of their
  // category (citext, a domain over a text); asked once for each other type.
  bool TextType(uint32_t Type)
  {
    switch (Type) {
    case 18:   // char
    case 19:   // name
    case 25:   // text
    case 1042: // bpchar
    case 1043: // varchar
      return true;
    default: break;
    }
    if (ComparedAsText(Type))
      return true; // read as its text already (ColumnValue)
    if (const auto It = FTextTypes.constFind(Type); It != FTextTypes.cend())
      return *It;
    bool Text = false;
    FSession->Query(QStringLiteral("SELECT typcategory FROM pg_catalog.pg_type WHERE oid = $1"),
                    {QString::number(Type)}, nullptr,
                    [&](const TServerRow& Row) { Text = Row.Text(0) == QStringLiteral("S"); });
    FTextTypes.insert(Type, Text);
    return Text;
  }

  // A column read as text as text comparisons compare it: where its type
  // has no text comparisons (an interval, a uuid, an enum), the text the
  // server writes of it, which the labels show (format's, not a cast's: an
  // inet is cast with its netmask); else the column itself (empty).
  QString ComparedText(const TDataField& F, uint32_t Type)
  {
    if (F.DataType != TFieldType::String || TextType(Type))
      return QString();
    return QStringLiteral("(CASE WHEN %1 IS NOT NULL THEN format('%s', %1) END)").arg(ColumnValue(F, Type));
  }

  // The tables, views and materialized views of every schema the user may
  // read; those outside "public" are named "schema.table" and queried with
  // both names quoted.
  void ListTables()
  {
    FSession->Query(QStringLiteral("SELECT s, n FROM ("
                                   "SELECT table_schema AS s, table_name AS n FROM information_schema.tables "
                                   "WHERE table_type IN ('BASE TABLE', 'VIEW', 'FOREIGN') "
                                   "AND table_schema NOT IN ('pg_catalog', 'information_schema') "
                                   "UNION SELECT ns.nspname, c.relname FROM pg_catalog.pg_class c "
                                   "JOIN pg_catalog.pg_namespace ns ON ns.oid = c.relnamespace "
                                   "WHERE c.relkind = 'm' AND has_table_privilege(c.oid, 'SELECT')) AS r "
                                   "ORDER BY s <> 'public', s, n"),
                    {}, nullptr, [&](const TServerRow& Row) {
                      const QString Schema = Row.Text(0), Table = Row.Text(1);
                      const QString Quoted = QuoteSqlName(Schema) + u'.' + QuoteSqlName(Table);
                      QString Name = Schema == QStringLiteral("public") ? Table : Schema + u'.' + Table;
                      // A name shown already (a public table "s.t" beside
                      // the table t of the schema s): this one is shown as
                      // the query names it, which no other table shares.
                      if (FQuoted.contains(Name))
                        Name = Quoted;
                      for (int n = 2; FQuoted.contains(Name); ++n)
                        Name = Quoted + QStringLiteral(" (%1)").arg(n);
                      FTables.append(Name);
                      FQuoted.insert(Name, Quoted);
                    });
  }

  // Tells the user once per table of its columns that cannot be read.
  void WarnOnce(const QString& Table, const QStringList& Unread)
  {
    if (Unread.isEmpty() || !FWarn || !FWarned.insert(Table).second)
      return;
    FWarn(FormatLangText(
      QStringLiteral("IDS_DQ_NICHTLESBAR_TABELLE"),
      {QStringLiteral("%1 (%2)").arg(Table, FLink.Where()), Unread.join(QStringLiteral(", "))}));
  }

  TSqlLink FLink;
  TSourceWarning FWarn;
  std::unique_ptr<TServerSession> FSession;
  std::set<QString> FWarned;
  QStringList FTables;
  // The table names as a query names them.
  QHash<QString, QString> FQuoted;
  // TextType's answers, by type.
  QHash<uint32_t, bool> FTextTypes;
};

} // namespace

std::unique_ptr<TSourceConnection> OpenServerConnection(const TSqlLink& Link, const TPasswordAsk& Ask,
                                                        const TSourceWarning& Warn)
{
  return std::make_unique<TServerConnection>(Link, Ask, Warn);
}
