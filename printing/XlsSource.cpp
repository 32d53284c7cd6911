#include "core/FileUtils.h"
#include "core/Localizer.h"
#include "core/NameKey.h"
#include "core/Numerics.h"
#include "platform/DateFormat.h"
#include "printing/BiffWorkbook.h"
#include "printing/DataSources.h"
#include "printing/ExactNumber.h"
#include "printing/OleStorage.h"
#include "printing/SheetNumberFormat.h"
#include "printing/WorkbookFileKind.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QTime>

#include <cmath>
#include <map>
#include <optional>

namespace datasource {

namespace {

[[noreturn]] void XlsRefused(const QString& File, const QString& Why)
{
  throw Exception(FormatLangText(QStringLiteral("IDS_CANNOTREADFILE"), {File}) + QStringLiteral("\r\n\r\n") +
                  Why);
}

[[noreturn]] void XlsDamaged(const QString& File)
{
  XlsRefused(File, GetLangText(QStringLiteral("IDS_DQ_BESCHAEDIGT")));
}

// A workbook file held once: the storage, its workbook stream (Excel 97
// "Workbook", Excel 5 "Book") and the workbook's globals. The worksheet
// files of Excel 2 to 4 are the stream alone.
struct TXlsFile
{
  // Progress hears of the read of the globals; a cancel there raises EAbort.
  TXlsFile(const QString& File, bool WithTexts, TReadProgress* Progress)
  {
    const QByteArray Data =
      ReadFileForReading(File, MaxFileBytes, GetLangText(QStringLiteral("IDS_DQ_ZUGROSS")));
    if (const QString Kind = LaterWorkbookKind(Data); !Kind.isEmpty())
      XlsRefused(File, FormatLangText(QStringLiteral("IDS_DQ_MAPPENFORMAT"), {Kind}));
    const bool Storage = TOleStorage::HasSignature(Data);
    try {
      TOleStorage::TStream Stream;
      if (Storage) {
        const TOleStorage S(Data);
        if (!S.FindStream(QStringLiteral("Workbook"), Stream) &&
            !S.FindStream(QStringLiteral("Book"), Stream)) {
          // A later workbook saved with a password is its package encrypted
          // in a storage.
          if (S.FindStream(QStringLiteral("EncryptedPackage"), Stream))
            XlsRefused(File, GetLangText(QStringLiteral("IDS_DQ_MAPPEVERSCHLUESSELT")));
          XlsDamaged(File);
        }
      } else
        Stream = TOleStorage::Whole(Data);
      Book.emplace(Stream, WithTexts, [&](qint64 Done, qint64 Total) {
        return Progress == nullptr || Progress->Step(Done, Total);
      });
    } catch (const TBiffWorkbook::ECancelled&) {
      throw EAbort();
    } catch (const TOleStorage::EDamaged&) {
      // A text that a spreadsheet program opens as a sheet, named so.
      if (const QString Kind = Storage ? QString() : SheetTextKind(Data); !Kind.isEmpty())
        XlsRefused(File, FormatLangText(QStringLiteral("IDS_DQ_TABELLENTEXT"), {Kind}));
      XlsDamaged(File);
    } catch (const TBiffWorkbook::EEncrypted&) {
      XlsRefused(File, GetLangText(QStringLiteral("IDS_DQ_KENNWORT")));
    }
  }
  // Holds the stream and so the file's bytes.
  std::optional<TBiffWorkbook> Book;
};

// The names the sheets are listed and found by, in the workbook's order: a
// sheet without a name (an Excel 5 workbook may hold one) takes "Sheet"
// and its place, or the next number no other sheet has.
QStringList XlsSheetNames(const TBiffWorkbook& Book)
{
  QStringList names = Book.SheetNames();
  QSet<QString> taken;
  for (const QString& n : std::as_const(names))
    taken.insert(n.toCaseFolded());
  for (qsizetype i = 0; i < names.size(); ++i) {
    if (!names[i].isEmpty())
      continue;
    for (qsizetype n = i + 1; names[i].isEmpty(); ++n) {
      const QString made = QStringLiteral("Sheet%1").arg(n);
      if (!taken.contains(made.toCaseFolded()))
        names[i] = made;
    }
    taken.insert(names[i].toCaseFolded());
  }
  return names;
}

// The cells of the table's sheet. The workbook and the file's bytes are let
// go before the table is built from them.
TBiffSheet ReadXlsSheet(const QString& File, const QString& Table, TReadProgress* Progress, bool& Cancelled)
{
  const TXlsFile X(File, true, Progress);
  const QStringList sheets = XlsSheetNames(*X.Book);
  const QString sheet = Table.endsWith(u'$') ? Table.chopped(1) : Table;
  const int index = int(sheets.indexOf(sheet));
  if (sheet.isEmpty() || index < 0)
    throw Exception(FormatLangText(QStringLiteral("IDS_DQ_TABELLEFEHLT"), {Table}));
  try {
    return X.Book->ReadSheet(index, [&](qint64 Done, qint64 Total) {
      return Progress == nullptr || !(Cancelled = !Progress->Step(Done, Total));
    });
  } catch (const TOleStorage::EDamaged&) {
    XlsDamaged(File);
  }
}

// Days from a spreadsheet's day number: 1900 counts 1 for 1 January 1900
// and has a 29 February 1900 (day 60, see LeapDay1900); 1904 counts from 0.
QDate XlsDay(qint64 Day, bool Date1904)
{
  if (Date1904)
    return QDate(1904, 1, 1).addDays(Day);
  return Day < 61 ? QDate(1899, 12, 31).addDays(Day) : QDate(1899, 12, 30).addDays(Day);
}

// The last day a spreadsheet counts, 31 December 9999, in either system.
qint64 XlsLastDay(bool Date1904) { return Date1904 ? 2957003 : 2958465; }

// Day 60 of the 1900 system: the spreadsheet shows 29 February 1900, a day
// no calendar has (an old program's leap year it keeps). As a field name
// in ISO form, else in the user's short date (with the time when there is
// one), as the spreadsheet shows it.
QString LeapDay1900(const QTime& Time, bool WithTime, bool ForName)
{
  if (ForName)
    return QStringLiteral("1900-02-29") + (WithTime ? Time.toString(QStringLiteral(" HH:mm:ss")) : QString());
  // The short format's day made a fixed 29 on 28 February.
  const QString Format = WithTime ? platform::ShortDateTimeFormat() : platform::ShortDateFormat();
  QString F;
  bool quoted = false;
  for (qsizetype i = 0; i < Format.size(); ++i) {
    const QChar c = Format[i];
    if (c == u'\'')
      quoted = !quoted;
    if (quoted || c != u'd') {
      F += c;
      continue;
    }
    qsizetype n = 1;
    while (i + n < Format.size() && Format[i + n] == u'd')
      ++n;
    F += n <= 2 ? QStringLiteral("'29'") : Format.mid(i, n);
    i += n - 1;
  }
  return QLocale().toString(QDateTime(QDate(1900, 2, 28), Time), F);
}

// A number cell by the section of its cell format it falls in: a date, a
// time, a date with a time (a date alone when the time is midnight), else a
// whole number as qint64 and any other as a double. A day number outside
// the calendar is the sheet's "########".
QVariant XlsNumber(const TBiffSheet& S, const TBiffCell& C, TFieldType& Seen, bool ForName)
{
  const double V = C.Value;
  const TBiffNumberFormat& F = S.Format(C.Xf);
  const TBiffNumberFormat::TKind Kind = F.KindOf(V);
  // A number in a section of a date format that shows nothing (a zero
  // whose section is blank) is an empty cell, as on the sheet: the column
  // stays one of dates.
  if (Kind == TBiffNumberFormat::Plain && F.ShowsDays() && !F.Shown.isEmpty() &&
      sheetformat::NumberText(V, F.Shown, QLocale::c()).trimmed().isEmpty()) {
    Seen = TFieldType::Other;
    return QVariant();
  }
  // A negative number is no day, nor one past 31 December 9999: the
  // spreadsheet fills its cell with "#". It counts for no kind: the column
  // stays one of dates while its other cells are dates, however many such
  // cells it has, and the "########" it keeps satisfies no date comparison.
  if (Kind != TBiffNumberFormat::Plain && (V < 0 || V >= double(XlsLastDay(S.Date1904) + 1))) {
    Seen = TFieldType::Other;
    return QStringLiteral("########");
  }
  if (Kind != TBiffNumberFormat::Plain) {
    // The spreadsheet shows the time rounded to the second, also where that
    // carries into the next minute, hour or day; a format of the date alone
    // shows the day the number falls on.
    qint64 day = qint64(std::floor(V));
    qint64 seconds = std::llround((V - double(day)) * 86400.0);
    if (seconds >= 86400 && Kind == TBiffNumberFormat::Date)
      seconds = 86399;
    else if (seconds >= 86400) {
      ++day;
      seconds = 0;
    }
    // The calendar's last second stays in it.
    if (day > XlsLastDay(S.Date1904)) {
      day = XlsLastDay(S.Date1904);
      seconds = 86399;
    }
    const qint64 ms = seconds * 1000;
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(ms));
    if (Kind == TBiffNumberFormat::Time) {
      Seen = TFieldType::Time;
      return time;
    }
    const bool withTime = Kind == TBiffNumberFormat::DateTime && ms != 0;
    Seen = withTime ? TFieldType::DateTime : TFieldType::Date;
    if (day == 60 && !S.Date1904)
      return LeapDay1900(time, withTime, ForName);
    if (withTime)
      return WallClock(XlsDay(day, S.Date1904), time);
    return XlsDay(day, S.Date1904);
  }
  if (std::isfinite(V) && V == std::trunc(V) && V >= -9223372036854775808.0 && V < 9223372036854775808.0) {
    Seen = TFieldType::Integer;
    // The spreadsheet keeps 15 significant digits: the double of
    // 412721197309241024 is its 412721197309241000.
    if (std::fabs(V) >= 1e15)
      if (const std::optional<TExactNumber> N = TExactNumber::FromCText(QString::number(V, 'e', 14)))
        if (const std::optional<qint64> I = N->ToInteger())
          return *I;
    return qint64(V);
  }
  Seen = TFieldType::Float;
  // A whole number beyond 64 bits shows the spreadsheet's 15 digits as
  // every other: 12345678901234567890 is 12345678901234600000.
  if (std::isfinite(V) && std::fabs(V) >= 9223372036854775808.0)
    return QString::number(WithinFifteenDigits(V), 'e', 14).toDouble();
  return V;
}

// The error codes of cells: the text of a spreadsheet in English (a field
// name's, the same in every language) and the key of the user's language's
// ("#NV", "#WERT!" in German).
struct TXlsError
{
  uint8_t Code;
  const char* English;
  const char* Key;
};
constexpr TXlsError XlsErrors[] = {
  {0x00, "#NULL!", "IDS_XLS_FEHLER_NULL"},  {0x07, "#DIV/0!", "IDS_XLS_FEHLER_DIV0"},
  {0x0F, "#VALUE!", "IDS_XLS_FEHLER_WERT"}, {0x17, "#REF!", "IDS_XLS_FEHLER_BEZUG"},
  {0x1D, "#NAME?", "IDS_XLS_FEHLER_NAME"},  {0x24, "#NUM!", "IDS_XLS_FEHLER_ZAHL"},
  {0x2A, "#N/A", "IDS_XLS_FEHLER_NV"},      {0x2B, "#GETTING_DATA", "IDS_XLS_FEHLER_DATEN"},
};

// An unknown code reads as "#N/A", as the spreadsheet shows it.
QString XlsErrorText(uint8_t Code, bool ForName)
{
  const TXlsError* E = &XlsErrors[6];
  for (const TXlsError& X : XlsErrors)
    if (X.Code == Code)
      E = &X;
  return ForName ? QString::fromLatin1(E->English) : GetLangText(QLatin1String(E->Key));
}

// ForName: the value as a field name takes it, the same in every language.
QVariant XlsCellValue(const TBiffSheet& S, const TBiffCell& C, TFieldType& Seen, bool ForName = false)
{
  switch (C.Kind) {
  case TBiffCell::Number: return XlsNumber(S, C, Seen, ForName);
  case TBiffCell::Text: Seen = TFieldType::String; return S.Texts[C.TextIndex];
  case TBiffCell::Bool: Seen = TFieldType::Boolean; return C.Code != 0;
  case TBiffCell::Error: Seen = TFieldType::String; return XlsErrorText(C.Code, ForName);
  }
  Seen = TFieldType::Other;
  return QVariant();
}

// A heading cell as a field name, in one form whatever the user's language,
// so that a document's field is found under every other: dates in ISO form
// ("2021-01-02"), numbers with a point ("1.5") or as the sheet's format
// shows them with a point and commas ("00001", "12.5%"), yes/no and errors
// as a spreadsheet in English shows them ("TRUE", "#N/A").
QString XlsNameText(const TBiffSheet& S, const TBiffCell& C)
{
  TFieldType t;
  const QVariant V = XlsCellValue(S, C, t, true);
  switch (V.typeId()) {
  case QMetaType::QDate: return V.toDate().toString(Qt::ISODate);
  case QMetaType::QDateTime: return V.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  case QMetaType::QTime: return V.toTime().toString(QStringLiteral("HH:mm:ss"));
  case QMetaType::Bool: return V.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
  case QMetaType::LongLong:
  case QMetaType::Double: {
    const QString shown = sheetformat::NumberText(V, S.Format(C.Xf).Shown, QLocale::c());
    if (!shown.isNull())
      return shown;
    return V.typeId() == QMetaType::LongLong
             ? QString::number(V.toLongLong())
             : QLocale::c().toString(V.toDouble(), 'g', 15); // the spreadsheet's 15 digits
  }
  default: return TDBValueFormatter::FieldText(V);
  }
}

// The column type that holds every kind of value seen in it (texts
// aside: see XlsColumnType).
TFieldType XlsJoin(TFieldType A, TFieldType B)
{
  if (B == TFieldType::Other || A == B)
    return A;
  if (A == TFieldType::Other)
    return B;
  if (IsNumberField(A) && IsNumberField(B))
    return TFieldType::Float;
  if ((A == TFieldType::Date && B == TFieldType::DateTime) ||
      (A == TFieldType::DateTime && B == TFieldType::Date))
    return TFieldType::DateTime;
  return TFieldType::String;
}

// The type of a column of texts (errors among them) and values of the
// other kinds, whose join is Values: a column of numbers or of dates
// stays one while its texts are fewer (a price column with "auf Anfrage"
// once), and keeps its texts as texts, which no number or date comparison
// chooses, as a typed column of every other source does; else a column of
// texts.
TFieldType XlsColumnType(TFieldType Values, qint64 ValueCount, qint64 TextCount)
{
  if (TextCount == 0)
    return Values == TFieldType::Other ? TFieldType::String : Values;
  if ((IsNumberField(Values) || IsDateField(Values)) && ValueCount > TextCount)
    return Values;
  return TFieldType::String;
}

// A cell's value as its column's type holds it. A column of several kinds
// holds each as the grid shows it: a number as the sheet's format of its
// cell shows it, a date as a date column prints it.
QVariant XlsConvert(QVariant V, TFieldType T, const QString& Shown)
{
  if (!V.isValid())
    return V;
  switch (T) {
  case TFieldType::String: {
    if (V.typeId() == QMetaType::QString)
      return V;
    const QString shown = sheetformat::NumberText(V, Shown);
    return shown.isNull() ? TDBValueFormatter::FieldText(V) : shown;
  }
  case TFieldType::Float: return V.typeId() == QMetaType::LongLong ? QVariant(V.toDouble()) : V;
  case TFieldType::DateTime:
    return V.typeId() == QMetaType::QDate ? QVariant(WallClock(V.toDate(), QTime(0, 0))) : V;
  default: return V;
  }
}

// The columns of a sheet: A to IV.
constexpr int XlsSheetColumns = 256;

// "A" to "IV": a column as the spreadsheet names it.
QString XlsColumnName(int Col)
{
  QString Name;
  for (int c = Col + 1; c > 0; c = (c - 1) / 26)
    Name.prepend(QChar(u'A' + (c - 1) % 26));
  return Name;
}

} // namespace

QStringList XlsTables(const QString& File, TReadProgress* Progress)
{
  const TXlsFile X(File, false, Progress);
  QStringList tables;
  for (const QString& s : XlsSheetNames(*X.Book))
    tables.append(s + u'$');
  return tables;
}

void ReadXlsTable(const QString& File, const QString& Table, TDataSet& Out, TReadProgress* Progress)
{
  Out.Clear();
  bool cancelled = false;
  TBiffSheet S = ReadXlsSheet(File, Table, Progress, cancelled);
  if (cancelled)
    throw EAbort();
  if (S.UnreadCodePage != 0)
    Out.Warnings.append(
      FormatLangText(QStringLiteral("IDS_DQ_CODEPAGE"), {QDir::toNativeSeparators(File), S.UnreadCodePage}));
  // A sheet ends at column IV, its 256th: cells a file puts after it are no
  // part of the table, and the user is told how many were left out.
  const qsizetype outside =
    std::erase_if(S.Cells, [](const TBiffCell& C) { return C.Col >= XlsSheetColumns; });
  if (outside > 0)
    Out.UnreadColumns.append(FormatLangText(QStringLiteral("IDS_DQ_ZELLEN_JENSEITS"),
                                            {qint64(outside), XlsColumnName(XlsSheetColumns - 1)}));
  const std::vector<TBiffCell>& cells = S.Cells;
  if (cells.empty()) {
    Out.First();
    return;
  }

  // The table is the sheet's used range, as the spreadsheet's own drivers
  // read a sheet: its first row that holds a value names the fields, its
  // first column that holds one is the first field; nothing above or left
  // of it becomes records or fields.
  const int top = cells.front().Row;
  int left = cells.front().Col, right = left;
  for (const TBiffCell& c : cells) {
    left = std::min<int>(left, c.Col);
    right = std::max<int>(right, c.Col);
  }
  // A sheet holds 256 columns, a table fewer: the columns after them are
  // named when the table is opened.
  const int cols = std::min(right - left + 1, MaxColumns);
  QStringList names(cols);
  std::map<int, QString> beyond;
  size_t first = 0;
  for (; first < cells.size() && cells[first].Row == top; ++first) {
    const int c = cells[first].Col - left;
    const QString name = XlsNameText(S, cells[first]).trimmed();
    if (c < cols)
      names[c] = name;
    else
      beyond[c] = name;
  }
  // Named as the columns of every other source: an empty heading is "F" and
  // the column's place, two alike are told apart by a number.
  names = UniqueColumnNames(names);

  // The column types, and the format the sheet shows a column's numbers in
  // when all of them share it; else each number names its own.
  std::vector<TFieldType> types(static_cast<size_t>(cols), TFieldType::Other);
  std::vector<qint64> valueCount(size_t(cols), 0), textCount(size_t(cols), 0);
  std::vector<QString> shown(static_cast<size_t>(cols));
  std::vector<char> numbers(size_t(cols), 0), oneFormat(size_t(cols), 1);
  // The largest unit of the elapsed times among a column's numbers (each
  // cell is compared at its own, ShownElapsedKey).
  std::vector<QChar> units(static_cast<size_t>(cols));
  const auto larger = [](QChar A, QChar B) {
    const QString Order = QStringLiteral("smh");
    return Order.indexOf(A) >= Order.indexOf(B) ? A : B;
  };
  QHash<uint16_t, QChar> unitOf;
  const QString yesNo = sheetformat::YesNoPattern();
  for (size_t i = first; i < cells.size(); ++i) {
    const size_t c = size_t(cells[i].Col - left);
    if (c >= size_t(cols)) {
      beyond.try_emplace(int(c));
      continue;
    }
    TFieldType t;
    XlsCellValue(S, cells[i], t);
    if (t == TFieldType::String)
      ++textCount[c];
    else if (t != TFieldType::Other) {
      ++valueCount[c];
      types[c] = XlsJoin(types[c], t);
    }
    if (IsNumberField(t)) {
      const QString& p = S.Format(cells[i].Xf).Shown;
      if (!numbers[c])
        shown[c] = p;
      else if (shown[c] != p)
        oneFormat[c] = 0;
      numbers[c] = 1;
      const auto u = unitOf.constFind(cells[i].Xf);
      const QChar unit = u != unitOf.cend() ? *u : *unitOf.insert(cells[i].Xf, sheetformat::ElapsedUnit(p));
      if (!unit.isNull())
        units[c] = larger(units[c], unit);
    }
  }
  for (int c = 0; c < cols; ++c) {
    TDataField f;
    f.Name = names[c];
    f.DataType = XlsColumnType(types[size_t(c)], valueCount[size_t(c)], textCount[size_t(c)]);
    if (IsNumberField(f.DataType) && oneFormat[size_t(c)])
      f.SheetFormat = shown[size_t(c)];
    else if (f.DataType == TFieldType::Boolean)
      f.SheetFormat = yesNo;
    if (IsNumberField(f.DataType))
      f.ElapsedUnit = units[size_t(c)];
    Out.Fields.append(f);
  }
  for (const auto& [c, name] : beyond)
    Out.UnreadColumns.append(
      (name.isEmpty() ? QStringLiteral("F%1").arg(c + 1) : name) + QStringLiteral(" (") +
      FormatLangText(QStringLiteral("IDS_DQ_SPALTE_JENSEITS"), {XlsColumnName(left + c), MaxColumns}) + u')');

  // The rows after the names are the records, up to the last that holds a
  // value; a row holds its cells up to its last.
  // The number of each cell format's pattern in the set's list, once; a
  // pattern is found by itself, whatever the number of patterns.
  std::vector<int> formatIds(S.Formats.size() + 1, -1);
  QHash<TNameKey, int> patternIds;
  const auto formatId = [&](uint16_t Xf) {
    int& id = formatIds[std::min<size_t>(Xf, S.Formats.size())];
    if (id < 0) {
      const QString& p = S.Format(Xf).Shown;
      id = p.isEmpty() ? 0 : patternIds.value(TNameKey(p), 0);
      if (id == 0 && !p.isEmpty() && Out.CellFormats.size() < 0xFFFF) {
        Out.CellFormats.append(p);
        id = int(Out.CellFormats.size());
        patternIds.insert(TNameKey(p), id);
      }
    }
    return uint16_t(id);
  };
  const int last = cells.back().Row;
  Out.ReserveBlockIndex(last - top);
  std::vector<QVariant> row(static_cast<size_t>(cols));
  std::vector<uint16_t> ids(static_cast<size_t>(cols), 0);
  size_t i = first;
  for (int r = top + 1; r <= last; ++r) {
    bool named = false;
    for (; i < cells.size() && cells[i].Row == r; ++i) {
      const int c = cells[i].Col - left;
      if (c >= cols)
        continue;
      TFieldType t;
      const TFieldType type = Out.Fields[c].DataType;
      const bool yes = cells[i].Kind == TBiffCell::Bool;
      row[size_t(c)] =
        XlsConvert(XlsCellValue(S, cells[i], t), type, yes ? yesNo : S.Format(cells[i].Xf).Shown);
      if (IsNumberField(type) && !oneFormat[size_t(c)] && IsNumberField(t)) {
        ids[size_t(c)] = formatId(cells[i].Xf);
        named = named || ids[size_t(c)] != 0;
      }
    }
    if (named) {
      Out.AppendRow(row, ids); // leaves the row's cells null
      std::fill(ids.begin(), ids.end(), uint16_t(0));
    } else
      Out.AppendRow(row);
  }
  Out.First();
}

} // namespace datasource
