#include "core/CodePage.h"
#include "core/FileUtils.h"
#include "core/Localizer.h"
#include "core/MemIniFile.h"
#include "platform/RegularFile.h"
#include "printing/DataSources.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <functional>
#include <limits>

namespace datasource {

namespace {

// "01067" is a postal code, not the number 1067.
bool LeadingZero(const QString& S)
{
  const qsizetype i = (!S.isEmpty() && (S[0] == u'-' || S[0] == u'+')) ? 1 : 0;
  return S.size() > i + 1 && S[i] == u'0' && S[i + 1].isDigit();
}

bool IsInteger(const QString& S, qint64& Value)
{
  if (LeadingZero(S))
    return false;
  bool ok = false;
  Value = S.toLongLong(&ok);
  // toLongLong accepts leading blanks and a '+'; the text was trimmed.
  return ok && !S.isEmpty() && S[0] != u' ';
}

bool IsDecimal(const QString& S, QChar Dec, double& Value)
{
  if (LeadingZero(S))
    return false;
  qsizetype i = 0;
  const qsizetype n = S.size();
  if (i < n && (S[i] == u'-' || S[i] == u'+'))
    ++i;
  qsizetype digits = 0;
  while (i < n && S[i].isDigit() && S[i].unicode() < 128) {
    ++i;
    ++digits;
  }
  if (i < n && S[i] == Dec) {
    ++i;
    while (i < n && S[i].isDigit() && S[i].unicode() < 128) {
      ++i;
      ++digits;
    }
  }
  if (digits == 0)
    return false;
  if (i < n && (S[i] == u'e' || S[i] == u'E')) {
    ++i;
    if (i < n && (S[i] == u'-' || S[i] == u'+'))
      ++i;
    qsizetype e = 0;
    while (i < n && S[i].isDigit() && S[i].unicode() < 128) {
      ++i;
      ++e;
    }
    if (e == 0)
      return false;
  }
  if (i != n)
    return false;
  QString c = S;
  if (Dec != u'.')
    c.replace(Dec, u'.');
  bool ok = false;
  Value = QLocale::c().toDouble(c, &ok);
  return ok;
}

// Reads 1..Max ASCII digits at I; -1 when there are none.
int Digits(const QString& S, qsizetype& I, int Min, int Max)
{
  int v = 0, n = 0;
  while (I < S.size() && n < Max && S[I] >= u'0' && S[I] <= u'9') {
    v = v * 10 + (S[I].unicode() - u'0');
    ++I;
    ++n;
  }
  return n >= Min ? v : -1;
}

// Dates as "yyyy-MM-dd", "d.M.yyyy" or "M/d/yyyy", optionally followed by
// a time "H:mm" or "H:mm:ss" after a blank or 'T'. Parsed by hand: the
// library's format parser costs microseconds per value.
bool ParseDateText(const QString& S, QDate& D, QTime& T, bool& HasTime)
{
  qsizetype i = 0;
  int y = -1, m = -1, d = -1;
  const int first = Digits(S, i, 1, 4);
  if (first < 0 || i >= S.size())
    return false;
  const QChar sep = S[i];
  if (sep == u'-' && i == 4) {
    y = first;
    ++i;
    m = Digits(S, i, 1, 2);
    if (i >= S.size() || S[i] != u'-')
      return false;
    ++i;
    d = Digits(S, i, 1, 2);
  } else if ((sep == u'.' || sep == u'/') && i <= 2) {
    ++i;
    const int second = Digits(S, i, 1, 2);
    if (i >= S.size() || S[i] != sep)
      return false;
    ++i;
    const qsizetype start = i;
    y = Digits(S, i, 4, 4);
    if (i - start != 4)
      return false;
    d = sep == u'.' ? first : second;
    m = sep == u'.' ? second : first;
  } else
    return false;
  if (y < 0 || m < 0 || d < 0 || !QDate::isValid(y, m, d))
    return false;
  D = QDate(y, m, d);
  HasTime = false;
  if (i == S.size())
    return true;
  if (S[i] != u' ' && S[i] != u'T')
    return false;
  ++i;
  const int h = Digits(S, i, 1, 2);
  if (h < 0 || i >= S.size() || S[i] != u':')
    return false;
  ++i;
  const int min = Digits(S, i, 2, 2);
  int sec = 0;
  if (i < S.size() && S[i] == u':') {
    ++i;
    sec = Digits(S, i, 2, 2);
  }
  if (min < 0 || sec < 0 || i != S.size() || !QTime::isValid(h, min, sec))
    return false;
  T = QTime(h, min, sec);
  HasTime = true;
  return true;
}

bool ParseDate(const QString& S, QDate& D)
{
  QTime t;
  bool hasTime = false;
  return ParseDateText(S, D, t, hasTime) && !hasTime;
}

bool ParseDateTime(const QString& S, QDateTime& D)
{
  QDate d;
  QTime t;
  bool hasTime = false;
  if (!ParseDateText(S, d, t, hasTime))
    return false;
  D = QDateTime(d, t);
  return true;
}

// Decodes the pieces of one text alike: a byte-order mark at its start
// means UTF-8, else the code page it names (0: the system's).
class TTextDecoder
{
public:
  explicit TTextDecoder(int CodePage) : FCodePage(CodePage == 0 ? SystemCodePage() : CodePage) {}
  QString Decode(QByteArray Piece)
  {
    if (FFirst && Piece.startsWith("\xEF\xBB\xBF")) {
      FCodePage = 65001;
      Piece.remove(0, 3);
    }
    FFirst = false;
    if (FCodePage == 65001)
      return FUtf8(Piece);
    try {
      return AnsiToUnicode(Piece, FCodePage);
    } catch (const Exception&) {
      FCodePage = 1252;
      return AnsiToUnicode(Piece, FCodePage);
    }
  }

private:
  int FCodePage;
  bool FFirst = true;
  // A mark inside the text is a character of it, also where a piece
  // begins (QString::fromUtf8 would drop it there): the pieces read alike
  // wherever they end.
  QStringDecoder FUtf8{QStringConverter::Utf8,
                       QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom};
};

// The types a "ColN" line may name, as the text driver knows them.
bool DeclaredType(const QString& Word, TFieldType& Type)
{
  static const struct
  {
    const char* Name;
    TFieldType Type;
  } Types[] = {
    {"Text", TFieldType::String},   {"Char", TFieldType::String},     {"Memo", TFieldType::Memo},
    {"LongChar", TFieldType::Memo}, {"Integer", TFieldType::Integer}, {"Short", TFieldType::Integer},
    {"Long", TFieldType::Integer},  {"Byte", TFieldType::Integer},    {"Float", TFieldType::Float},
    {"Double", TFieldType::Float},  {"Single", TFieldType::Float},    {"Currency", TFieldType::Currency},
    {"Date", TFieldType::Date},     {"DateTime", TFieldType::Date},   {"Bit", TFieldType::Boolean}};
  for (const auto& T : Types)
    if (Word.compare(QLatin1String(T.Name), Qt::CaseInsensitive) == 0) {
      Type = T.Type;
      return true;
    }
  return false;
}

// "Name Type [Width n]"; a name with blanks stands in double quotes or
// brackets.
TTextColumn DeclaredColumn(const QString& Line)
{
  TTextColumn C;
  QString rest = Line.trimmed();
  const QChar open = rest.isEmpty() ? QChar() : rest[0];
  if (open == u'"' || open == u'[') {
    const qsizetype end = rest.indexOf(open == u'"' ? u'"' : u']', 1);
    C.Name = rest.mid(1, end < 0 ? -1 : end - 1);
    rest = end < 0 ? QString() : rest.mid(end + 1);
  } else {
    const qsizetype end = rest.indexOf(u' ');
    C.Name = rest.left(end);
    rest = end < 0 ? QString() : rest.mid(end + 1);
  }
  C.Name = C.Name.trimmed();
  const QStringList words = rest.split(u' ', Qt::SkipEmptyParts);
  if (!words.isEmpty())
    C.Typed = DeclaredType(words[0], C.Type);
  for (qsizetype k = 0; k + 1 < words.size(); ++k)
    if (words[k].compare(QStringLiteral("Width"), Qt::CaseInsensitive) == 0)
      C.Width = qBound(0, words[k + 1].toInt(), 65535);
  return C;
}

// A declared number may carry leading zeros ("007,50").
bool DeclaredNumber(QString S, QChar DecimalSymbol, double& Value)
{
  const qsizetype i = (!S.isEmpty() && (S[0] == u'-' || S[0] == u'+')) ? 1 : 0;
  while (S.size() > i + 1 && S[i] == u'0' && S[i + 1].isDigit())
    S.remove(i, 1);
  return IsDecimal(S, DecimalSymbol, Value);
}

bool BitValue(const QString& S, bool& Value)
{
  static const char* const Yes[] = {"true", "1", "-1", "yes", "ja", "wahr", "on"};
  static const char* const No[] = {"false", "0", "no", "nein", "falsch", "off"};
  for (const char* Y : Yes)
    if (S.compare(QLatin1String(Y), Qt::CaseInsensitive) == 0)
      return Value = true, true;
  for (const char* N : No)
    if (S.compare(QLatin1String(N), Qt::CaseInsensitive) == 0)
      return Value = false, true;
  return false;
}

// Converts a value to the type its column's line declares: a value that is
// not of that type becomes null, as the text driver reads it. A date
// becomes a date and time here; AnyTime tells whether one had a time.
void ConvertDeclared(QVariant& v, const TTextColumn& Decl, QChar DecimalSymbol, bool& AnyTime)
{
  const QString s = v.toString();
  if (s.isEmpty()) {
    v = QVariant();
    return;
  }
  switch (Decl.Type) {
  case TFieldType::Integer: {
    bool ok = false;
    const qint64 n = s.toLongLong(&ok);
    v = ok ? QVariant(n) : QVariant();
    break;
  }
  case TFieldType::Float:
  case TFieldType::Currency: {
    double d = 0;
    v = DeclaredNumber(s, DecimalSymbol, d) ? QVariant(d) : QVariant();
    break;
  }
  case TFieldType::Date: {
    QDate d;
    QTime t;
    bool hasTime = false;
    if (ParseDateText(s, d, t, hasTime)) {
      v = QDateTime(d, hasTime ? t : QTime(0, 0));
      AnyTime = AnyTime || hasTime;
    } else
      v = QVariant();
    break;
  }
  case TFieldType::Boolean: {
    bool b = false;
    v = BitValue(s, b) ? QVariant(b) : QVariant();
    break;
  }
  default:
    if (Decl.Width > 0 && s.size() > Decl.Width)
      v = s.left(Decl.Width);
    break;
  }
}

// The type of a column whose texts decide it: a number or a date only when
// every text that is there converts.
class TInferredType
{
public:
  // Whether a later text can still change the type.
  bool Open() const { return FInt || FNum || FDate || FDateTime; }
  void See(const QVariant& v, QChar DecimalSymbol)
  {
    const QString s = v.toString();
    if (s.isEmpty())
      return;
    FAny = true;
    qint64 i;
    double d;
    QDate dt;
    QDateTime dtt;
    if (FInt && !IsInteger(s, i))
      FInt = false;
    if (FNum && !FInt && !IsDecimal(s, DecimalSymbol, d))
      FNum = false;
    if ((FDate || FDateTime) && !ParseDate(s, dt)) {
      FDate = false;
      if (FDateTime && !ParseDateTime(s, dtt))
        FDateTime = false;
    }
  }
  TFieldType Type() const
  {
    if (!FAny)
      return TFieldType::String;
    if (FInt)
      return TFieldType::Integer;
    if (FNum)
      return TFieldType::Float;
    if (FDate)
      return TFieldType::Date;
    if (FDateTime)
      return TFieldType::DateTime;
    return TFieldType::String;
  }

private:
  bool FInt = true, FNum = true, FDate = true, FDateTime = true, FAny = false;
};

// Converts a text to the type found for its column; an empty text is null.
void ConvertInferred(QVariant& v, TFieldType T, QChar DecimalSymbol)
{
  const QString s = v.toString();
  if (s.isEmpty()) {
    v = QVariant();
    return;
  }
  switch (T) {
  case TFieldType::Integer: v = s.toLongLong(); break;
  case TFieldType::Float: {
    double d = 0;
    IsDecimal(s, DecimalSymbol, d);
    v = d;
    break;
  }
  case TFieldType::Date: {
    QDate d;
    ParseDate(s, d);
    v = d;
    break;
  }
  case TFieldType::DateTime: {
    QDate d;
    QDateTime dt;
    if (ParseDate(s, d))
      dt = QDateTime(d, QTime(0, 0));
    else
      ParseDateTime(s, dt);
    v = dt;
    break;
  }
  default: break;
  }
}

QString MakeUniqueName(QString Name, int Index, const QStringList& Taken)
{
  if (Name.isEmpty())
    Name = QStringLiteral("F%1").arg(Index + 1);
  QString N = Name;
  for (int k = 1; Taken.contains(N, Qt::CaseInsensitive); ++k)
    N = Name + QString::number(k);
  return N;
}

} // namespace

TFieldType InferColumn(std::vector<QVariant>& Column, QChar DecimalSymbol)
{
  TInferredType T;
  for (const QVariant& v : Column) {
    if (!T.Open())
      break;
    T.See(v, DecimalSymbol);
  }
  const TFieldType Type = T.Type();
  for (QVariant& v : Column)
    ConvertInferred(v, Type, DecimalSymbol);
  return Type;
}

TTextOptions DefaultTextOptions()
{
  TTextOptions O;
  const QString dp = QLocale().decimalPoint();
  O.DecimalSymbol = dp.isEmpty() ? QChar(u'.') : dp[0];
  return O;
}

TTextOptions TextOptionsFromIni(const TMyMemIniFile& Ini, const QString& Section, TTextOptions O)
{
  if (!Ini.SectionExists(Section))
    return O;
  const QString none = QStringLiteral("\x01");
  auto read = [&](const char* Key) { return Ini.ReadString(Section, QLatin1String(Key), none); };
  const QString header = read("ColNameHeader");
  if (header != none)
    O.ColNameHeader = header.trimmed().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
  const QString format = read("Format").trimmed();
  O.FixedLength = format.compare(QStringLiteral("FixedLength"), Qt::CaseInsensitive) == 0;
  if (format.compare(QStringLiteral("TabDelimited"), Qt::CaseInsensitive) == 0)
    O.Delimiter = u'\t';
  else if (format.compare(QStringLiteral("CSVDelimited"), Qt::CaseInsensitive) == 0)
    O.Delimiter = u',';
  else if (format.startsWith(QStringLiteral("Delimited("), Qt::CaseInsensitive) && format.endsWith(u')')) {
    const QString inner = format.mid(10, format.size() - 11);
    // "Delimited()" means the blank.
    O.Delimiter = inner.isEmpty() ? QChar(u' ') : inner[0];
  }
  const QString quote = read("TextDelimiter");
  if (quote != none) {
    const QString q = quote.trimmed();
    O.TextDelimiter =
      (q.isEmpty() || q.compare(QStringLiteral("none"), Qt::CaseInsensitive) == 0) ? QChar() : q[0];
  }
  const QString dec = read("DecimalSymbol");
  if (dec != none && !dec.isEmpty())
    O.DecimalSymbol = dec[0];
  const QString cs = read("CharacterSet");
  if (cs != none)
    if (const int cp = CharacterSetCodePage(cs); cp >= 0)
      O.CodePage = cp;
  QStringList keys;
  Ini.ReadSection(Section, keys);
  O.Columns.clear();
  for (const QString& k : keys) {
    if (!k.startsWith(QStringLiteral("Col"), Qt::CaseInsensitive))
      continue;
    bool ok = false;
    const int n = k.mid(3).toInt(&ok);
    if (!ok || n < 1 || n > MaxColumns)
      continue;
    if (O.Columns.size() < size_t(n))
      O.Columns.resize(size_t(n));
    O.Columns[size_t(n - 1)] = DeclaredColumn(Ini.ReadString(Section, k, QString()));
  }
  return O;
}

TTextOptions TextOptionsForFile(const QString& File)
{
  const QFileInfo fi(File);
  const QString ini = fi.absoluteDir().filePath(QStringLiteral("schema.ini"));
  TTextOptions O = DefaultTextOptions();
  if (!QFileInfo::exists(ini))
    return O;
  TMyMemIniFile Ini;
  platform::FileState state = platform::FileState::Regular;
  const std::unique_ptr<QIODevice> f = platform::OpenRegularFile(ini, &state);
  if (state == platform::FileState::NotAFile)
    throw Exception(NotAFileMessage(ini));
  if (!f)
    return O;
  Ini.LoadFromStream(*f);
  return TextOptionsFromIni(Ini, fi.fileName(), O);
}

QString TextTableName(const QString& FileName)
{
  QString s = QFileInfo(FileName).fileName();
  s.replace(u'.', u'#');
  return s;
}

namespace {

// The text of a source, decoded a piece at a time as the splitters come to
// it. Only the text from the first character still needed on is held: a
// long file costs its records and a piece, not its whole text beside them.
// A piece ends after a line feed byte, which no code page uses inside a
// character.
class TTextPieces
{
public:
  // Bytes gives the next bytes of the text, none at its end; Total is how
  // many there are.
  TTextPieces(std::function<QByteArray()> Bytes, qint64 Total, int CodePage)
    : FBytes(std::move(Bytes)), FTotal(Total), FDecoder(CodePage)
  {}
  // Whether the text reaches position I (counted from its start).
  bool Has(qsizetype I)
  {
    while (I >= FBase + FText.size())
      if (!More())
        return false;
    return true;
  }
  // The character at I, after Has(I); no earlier than the last Keep.
  QChar At(qsizetype I) const { return FText[I - FBase]; }
  // N characters from I, after Has(I + N - 1); valid until the next Has.
  QStringView Mid(qsizetype I, qsizetype N) const { return QStringView(FText).mid(I - FBase, N); }
  // Nothing before I is asked for again.
  void Keep(qsizetype I) { FKeep = std::max(FKeep, I); }
  // Bytes decoded so far, of all there are.
  qint64 Done() const { return FDone; }
  qint64 Total() const { return FTotal; }

private:
  bool More()
  {
    for (;;) {
      qsizetype end = FPending.lastIndexOf('\n');
      while (end < 0 && !FAtEnd) {
        const QByteArray b = FBytes();
        if (b.isEmpty())
          FAtEnd = true;
        else {
          // Only the new bytes are searched: a long line is not searched
          // again for every piece it takes.
          const qsizetype at = b.lastIndexOf('\n');
          end = at < 0 ? -1 : FPending.size() + at;
          FPending += b;
        }
      }
      if (FPending.isEmpty())
        return false;
      const qsizetype n = end < 0 ? FPending.size() : end + 1;
      QString t = FDecoder.Decode(QByteArray::fromRawData(FPending.constData(), n));
      FPending.remove(0, n);
      FDone += n;
      if (t.isEmpty())
        continue;
      const qsizetype drop = std::min(FKeep - FBase, FText.size());
      FText.remove(0, drop);
      FBase += drop;
      if (FText.isEmpty())
        FText = std::move(t);
      else
        FText += t;
      return true;
    }
  }

  std::function<QByteArray()> FBytes;
  qint64 FTotal;
  TTextDecoder FDecoder;
  QByteArray FPending;
  bool FAtEnd = false;
  qint64 FDone = 0;
  // The text held, from position FBase on.
  QString FText;
  qsizetype FBase = 0;
  qsizetype FKeep = 0;
};

// The rows of a text source as they are split. Each row keeps the cells
// it holds, its empty fields at the end left off: a header of many columns
// over lines that name only the first few costs what the lines hold.
class TTextRows
{
public:
  TRecordStore Records;
  // The first line, when it names the fields.
  std::vector<QVariant> Header;
  bool TakeHeader = false;
  // The most fields a line had; a fixed-length text has its declared
  // columns.
  size_t Columns = 0;

  int Rows() const { return Records.Rows(); }

  void AddRow(std::vector<QVariant>& Row)
  {
    Columns = std::max(Columns, Row.size());
    if (TakeHeader) {
      Header = std::move(Row);
      TakeHeader = false;
    } else {
      Records.Append(Row);
      // A row counts at least one cell: lines of bare separators too.
      FCells += std::max(1, Records.Width(Records.Rows() - 1));
      if (FCells > MaxCells)
        throw Exception(GetLangText(QStringLiteral("IDS_DQ_ZUGROSS")));
    }
    Row.clear();
  }

private:
  qint64 FCells = 0;
};

// Every 16,384 records (a header line is none).
void CheckedStep(TReadProgress* Progress, int Rows, qsizetype Done, qsizetype Total)
{
  if (Progress && Rows > 0 && (Rows & 0x3FFF) == 0 && !Progress->Step(Done, Total))
    throw EAbort();
}

// Splits delimited text; true when a quote was never closed. Such a quote is
// taken for a stray character: it is dropped and the rest of its line is
// read as unquoted fields, so the records after it stay as they were.
bool SplitDelimited(TTextPieces& Text, const TTextOptions& O, TTextRows& Out, TReadProgress* Progress)
{
  const QChar d = O.Delimiter;
  const QChar q = O.TextDelimiter;
  std::vector<QVariant> row;
  QString field;
  bool quoted = false, inQuotes = false, lineHasData = false, damaged = false;
  // Once a quote was found unclosed, no quoted field runs past its line:
  // each later stray quote costs one line, not the rest of the file.
  bool strayQuotes = false;
  qsizetype quoteAt = -1;

  auto endField = [&]() {
    if (!quoted)
      field = field.trimmed();
    if (row.size() >= size_t(MaxColumns))
      throw Exception(FormatLangText(QStringLiteral("IDS_DQ_SPALTEN"), {MaxColumns}));
    // A copy of the value's length; the field keeps its room for the next.
    // An empty field is null, as every empty value of a source is.
    row.push_back(field.isEmpty() ? QVariant() : QVariant(QString(field.constData(), field.size())));
    field.resize(0);
    quoted = false;
  };
  auto endRow = [&]() {
    endField();
    // Blank lines carry no record.
    if (!lineHasData && row.size() == 1 && !row[0].isValid())
      row.clear();
    else
      Out.AddRow(row);
    lineHasData = false;
  };

  qsizetype i = 0;
  for (;;) {
    const bool more = Text.Has(i);
    if (!more && !inQuotes)
      break;
    if (!more || (inQuotes && strayQuotes && (Text.At(i) == u'\r' || Text.At(i) == u'\n'))) {
      // The quote at quoteAt is never closed: read on from there without it.
      damaged = strayQuotes = true;
      i = quoteAt + 1;
      inQuotes = quoted = false;
      field.clear();
      continue;
    }
    const QChar c = Text.At(i);
    if (inQuotes) {
      if (c == q) {
        if (Text.Has(i + 1) && Text.At(i + 1) == q) {
          field += q;
          ++i;
        } else
          inQuotes = false;
      } else
        field += c;
      ++i;
      continue;
    }
    if (!q.isNull() && c == q && field.trimmed().isEmpty() && !quoted) {
      field.clear();
      inQuotes = quoted = lineHasData = true;
      quoteAt = i;
    } else if (c == d) {
      endField();
      lineHasData = true;
    } else if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && Text.Has(i + 1) && Text.At(i + 1) == u'\n')
        ++i;
      endRow();
      // The line is read: a stray quote later on goes back no further.
      Text.Keep(i + 1);
      CheckedStep(Progress, Out.Rows(), Text.Done(), Text.Total());
    } else {
      field += c;
      if (!c.isSpace())
        lineHasData = true;
    }
    ++i;
  }
  if (lineHasData || !field.isEmpty() || !row.empty())
    endRow();
  return damaged;
}

// Splits a fixed-length text at the widths of its declared columns.
void SplitFixed(TTextPieces& Text, const TTextOptions& O, TTextRows& Out, TReadProgress* Progress)
{
  Out.Columns = O.Columns.size();
  std::vector<QVariant> row;
  qsizetype at = 0;
  while (Text.Has(at)) {
    qsizetype end = at;
    while (Text.Has(end) && Text.At(end) != u'\r' && Text.At(end) != u'\n')
      ++end;
    const qsizetype next =
      end + (Text.Has(end + 1) && Text.At(end) == u'\r' && Text.At(end + 1) == u'\n' ? 2 : 1);
    const QStringView line = Text.Mid(at, end - at);
    at = next;
    if (!line.trimmed().isEmpty()) {
      // The columns past the line's end are empty: a short line under many
      // columns costs the cells it holds.
      qsizetype from = 0;
      for (size_t c = 0; c < O.Columns.size() && from < line.size(); ++c) {
        const QStringView v = line.mid(from, O.Columns[c].Width).trimmed();
        row.push_back(v.isEmpty() ? QVariant() : QVariant(v.toString()));
        from += O.Columns[c].Width;
      }
      Out.AddRow(row);
      CheckedStep(Progress, Out.Rows(), Text.Done(), Text.Total());
    }
    Text.Keep(at);
  }
}

} // namespace

namespace {

void ReadPieces(TTextPieces& Text, const TTextOptions& O, TDataSet& Out, TReadProgress* Progress)
{
  Out.Clear();
  TTextRows table;
  table.TakeHeader = O.ColNameHeader;
  bool damaged = false;
  const bool fixed =
    O.FixedLength && !O.Columns.empty() &&
    std::all_of(O.Columns.begin(), O.Columns.end(), [](const TTextColumn& c) { return c.Width > 0; });
  if (fixed)
    SplitFixed(Text, O, table, Progress);
  else
    damaged = SplitDelimited(Text, O, table, Progress);
  TRecordStore& records = table.Records;

  // Field names: the declared ones, else the first row, else F1, F2, ...
  QStringList names;
  for (size_t c = 0; c < table.Columns; ++c) {
    QString name = c < O.Columns.size() ? O.Columns[c].Name : QString();
    if (name.isEmpty() && c < table.Header.size())
      name = table.Header[c].toString().trimmed();
    names.append(MakeUniqueName(name, int(c), names));
  }
  // The types, in two walks over the cells the rows hold (a row without a
  // column's cell reads as empty): the first converts the declared columns
  // and finds the types of the others, the second converts those, and
  // declared dates without any time to plain dates.
  const auto declared = [&](size_t c) { return c < O.Columns.size() && O.Columns[c].Typed; };
  std::vector<TInferredType> inferred(table.Columns);
  std::vector<char> anyTime(table.Columns, 0);
  records.ForEachCell([&](int Field, QVariant& v) {
    const size_t c = size_t(Field);
    if (declared(c)) {
      bool t = false;
      ConvertDeclared(v, O.Columns[c], O.DecimalSymbol, t);
      anyTime[c] = anyTime[c] || t;
    } else if (inferred[c].Open())
      inferred[c].See(v, O.DecimalSymbol);
  });
  std::vector<TFieldType> types(table.Columns);
  bool convert = false;
  for (size_t c = 0; c < table.Columns; ++c) {
    if (!declared(c))
      types[c] = inferred[c].Type();
    else if (O.Columns[c].Type == TFieldType::Date && anyTime[c])
      types[c] = TFieldType::DateTime;
    else
      types[c] = O.Columns[c].Type;
    convert = convert || (!declared(c) && types[c] != TFieldType::String) ||
              (declared(c) && types[c] == TFieldType::Date);
    TDataField f;
    f.Name = names[int(c)];
    f.DataType = types[c];
    Out.Fields.append(f);
  }
  if (convert)
    records.ForEachCell([&](int Field, QVariant& v) {
      const size_t c = size_t(Field);
      if (!declared(c))
        ConvertInferred(v, types[c], O.DecimalSymbol);
      else if (types[c] == TFieldType::Date && v.isValid())
        v = v.toDateTime().date();
    });
  Out.AdoptRecords(std::move(records));
  Out.Incomplete = damaged;
  Out.First();
}

} // namespace

void ReadText(QByteArray Data, const TTextOptions& O, TDataSet& Out, TReadProgress* Progress,
              qsizetype PieceBytes)
{
  PieceBytes = std::max<qsizetype>(PieceBytes, 1);
  qsizetype at = 0;
  TTextPieces text(
    [&] {
      const QByteArray b = Data.mid(at, PieceBytes);
      at += b.size();
      return b;
    },
    Data.size(), O.CodePage);
  ReadPieces(text, O, Out, Progress);
}

void ReadTextFile(const QString& File, TDataSet& Out, TReadProgress* Progress)
{
  // Read a piece at a time, never more than the file said it held when it
  // was opened: the file's bytes and text are not held whole beside the
  // records.
  const std::unique_ptr<QIODevice> f = OpenFileForReading(File);
  const qint64 size = f->size();
  if (size > MaxFileBytes)
    throw Exception(GetLangText(QStringLiteral("IDS_DQ_ZUGROSS")));
  const TTextOptions O = TextOptionsForFile(File);
  qint64 done = 0;
  TTextPieces text(
    [&] {
      QByteArray b(qsizetype(std::min<qint64>(TextPieceBytes, size - done)), Qt::Uninitialized);
      const qint64 n = b.isEmpty() ? 0 : f->read(b.data(), b.size());
      if (n < 0)
        throw Exception(FormatLangText(QStringLiteral("IDS_CANNOTREADFILE"), {File}) +
                        QStringLiteral("\r\n\r\n") + f->errorString());
      b.truncate(qsizetype(n));
      done += n;
      return b;
    },
    size, O.CodePage);
  ReadPieces(text, O, Out, Progress);
}

} // namespace datasource
