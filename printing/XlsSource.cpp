#include "core/FileUtils.h"
#include "core/Localizer.h"
#include "core/Numerics.h"
#include "printing/BiffWorkbook.h"
#include "printing/CompoundFile.h"
#include "printing/DataSources.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>
#include <optional>

namespace datasource {

namespace {

[[noreturn]] void XlsDamaged(const QString& File)
{
  throw Exception(FormatLangText(QStringLiteral("IDS_CANNOTREADFILE"), {File}) + QStringLiteral("\r\n\r\n") +
                  GetLangText(QStringLiteral("IDS_DQ_BESCHAEDIGT")));
}

// A workbook file held once: the container, its workbook stream (Excel 97
// "Workbook", Excel 5 "Book") and the workbook's globals. The worksheet
// files of Excel 2 to 4 are the stream alone.
struct TXlsFile
{
  TXlsFile(const QString& File, bool WithTexts)
    : Data(ReadFileForReading(File, MaxFileBytes, GetLangText(QStringLiteral("IDS_DQ_ZUGROSS"))))
  {
    try {
      if (TCompoundFile::HasSignature(Data)) {
        Container.emplace(Data);
        if (!Container->FindStream(QStringLiteral("Workbook"), Stream) &&
            !Container->FindStream(QStringLiteral("Book"), Stream))
          XlsDamaged(File);
      } else
        Stream = TCompoundFile::Whole(Data);
      Book.emplace(Stream, WithTexts);
    } catch (const TCompoundFile::EDamaged&) {
      XlsDamaged(File);
    }
  }
  QByteArray Data;
  std::optional<TCompoundFile> Container;
  TCompoundFile::TStream Stream;
  std::optional<TBiffWorkbook> Book;
};

// Days from a spreadsheet's day number: 1900 counts 1 for 1 January 1900
// and has a 29 February 1900 (day 60); 1904 counts from 0.
QDate XlsDay(qint64 Day, bool Date1904)
{
  if (Date1904)
    return QDate(1904, 1, 1).addDays(Day);
  return Day < 61 ? QDate(1899, 12, 31).addDays(Day) : QDate(1899, 12, 30).addDays(Day);
}

// The last day a spreadsheet counts (31 December 9999).
constexpr double XlsLastDay = 2958465;

// A number cell by its cell format: a date, a time, a date with a time
// (a date alone when the time is midnight), else a whole number as qint64
// and any other as a double. A day number outside the calendar stays a
// number.
QVariant XlsNumber(const TBiffWorkbook& Book, const TBiffCell& C, TFieldType& Seen)
{
  const double V = C.Value;
  const TBiffWorkbook::TNumberKind Kind = Book.NumberKind(C.Xf);
  if (Kind != TBiffWorkbook::PlainNumber && V >= 0 && V < XlsLastDay + 1) {
    qint64 day = qint64(std::floor(V));
    qint64 ms = std::llround((V - double(day)) * 86400000.0);
    if (ms >= 86400000) {
      ++day;
      ms = 0;
    }
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(ms));
    switch (Kind) {
    case TBiffWorkbook::TimeNumber: Seen = TFieldType::Time; return time;
    case TBiffWorkbook::DateTimeNumber:
      if (ms != 0) {
        Seen = TFieldType::DateTime;
        return WallClock(XlsDay(day, Book.Date1904()), time);
      }
      [[fallthrough]];
    default: Seen = TFieldType::Date; return XlsDay(day, Book.Date1904());
    }
  }
  if (std::isfinite(V) && V == std::trunc(V) && V >= -9223372036854775808.0 && V < 9223372036854775808.0) {
    Seen = TFieldType::Integer;
    return qint64(V);
  }
  Seen = TFieldType::Float;
  return V;
}

QVariant XlsCellValue(const TBiffWorkbook& Book, const TBiffCell& C, TFieldType& Seen)
{
  switch (C.Kind) {
  case TBiffCell::Number: return XlsNumber(Book, C, Seen);
  case TBiffCell::Text: Seen = TFieldType::String; return Book.Text(C.TextIndex);
  case TBiffCell::Bool: Seen = TFieldType::Boolean; return C.Code != 0;
  case TBiffCell::Error: Seen = TFieldType::String; return TBiffWorkbook::ErrorText(C.Code);
  }
  Seen = TFieldType::Other;
  return QVariant();
}

// The column type that holds every kind of value seen in it.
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

// A cell's value as its column's type holds it.
QVariant XlsConvert(QVariant V, TFieldType T)
{
  switch (T) {
  case TFieldType::String:
    switch (V.typeId()) {
    case QMetaType::QString: return V;
    case QMetaType::QDate: return V.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: return V.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default: return TDBValueFormatter::FieldText(V);
    }
  case TFieldType::Float: return V.typeId() == QMetaType::LongLong ? QVariant(V.toDouble()) : V;
  case TFieldType::DateTime:
    return V.typeId() == QMetaType::QDate ? QVariant(WallClock(V.toDate(), QTime(0, 0))) : V;
  default: return V;
  }
}

} // namespace

QStringList XlsTables(const QString& File, TReadProgress*)
{
  const TXlsFile X(File, false);
  QStringList tables;
  for (const QString& s : X.Book->SheetNames())
    if (!s.isEmpty())
      tables.append(s + u'$');
  return tables;
}

void ReadXlsTable(const QString& File, const QString& Table, TDataSet& Out, TReadProgress* Progress)
{
  Out.Clear();
  TXlsFile X(File, true);
  TBiffWorkbook& Book = *X.Book;
  const QStringList sheets = Book.SheetNames();
  const QString sheet = Table.endsWith(u'$') ? Table.chopped(1) : Table;
  const int index = int(sheets.indexOf(sheet));
  if (sheet.isEmpty() || index < 0)
    throw Exception(FormatLangText(QStringLiteral("IDS_DQ_TABELLEFEHLT"), {Table}));
  bool cancelled = false;
  std::vector<TBiffCell> cells;
  try {
    cells = Book.ReadSheet(index, [&](qint64 Done, qint64 Total) {
      return Progress == nullptr || !(cancelled = !Progress->Step(Done, Total));
    });
  } catch (const TCompoundFile::EDamaged&) {
    XlsDamaged(File);
  }
  X.Data.clear(); // the cells hold what is needed
  if (cancelled)
    throw EAbort();
  if (cells.empty()) {
    Out.First();
    return;
  }
  int cols = 0;
  for (const TBiffCell& c : cells)
    cols = std::max(cols, c.Col + 1);
  if (cols > MaxColumns)
    throw Exception(FormatLangText(QStringLiteral("IDS_DQ_SPALTEN"), {MaxColumns}));

  // The first row names the fields; the rows after it are the records, up
  // to the last that holds a value.
  QStringList names(cols);
  size_t first = 0;
  for (; first < cells.size() && cells[first].Row == 0; ++first) {
    TFieldType t;
    names[cells[first].Col] = TDBValueFormatter::FieldText(XlsCellValue(Book, cells[first], t)).trimmed();
  }
  for (int c = 0; c < cols; ++c) {
    const QString name = names[c].isEmpty() ? QStringLiteral("F%1").arg(c + 1) : names[c];
    QString unique = name;
    for (int k = 1; names.mid(0, c).contains(unique, Qt::CaseInsensitive); ++k)
      unique = name + QString::number(k);
    names[c] = unique;
  }
  std::vector<TFieldType> types(size_t(cols), TFieldType::Other);
  for (size_t i = first; i < cells.size(); ++i) {
    TFieldType t;
    XlsCellValue(Book, cells[i], t);
    types[cells[i].Col] = XlsJoin(types[cells[i].Col], t);
  }
  for (int c = 0; c < cols; ++c) {
    TDataField f;
    f.Name = names[c];
    f.DataType = types[size_t(c)] == TFieldType::Other ? TFieldType::String : types[size_t(c)];
    Out.Fields.append(f);
  }
  const int last = first < cells.size() ? cells.back().Row : 0;
  Out.ReserveBlockIndex(last);
  std::vector<QVariant> row(static_cast<size_t>(cols));
  size_t i = first;
  for (int r = 1; r <= last; ++r) {
    for (; i < cells.size() && cells[i].Row == r; ++i) {
      TFieldType t;
      row[cells[i].Col] = XlsConvert(XlsCellValue(Book, cells[i], t), Out.Fields[cells[i].Col].DataType);
    }
    Out.AppendRow(row); // leaves the row's cells null
  }
  Out.First();
}

} // namespace datasource
