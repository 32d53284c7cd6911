#include "core/CodePage.h"
#include "core/Localizer.h"
#include "core/MemIniFile.h"
#include "printing/DataSources.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStringDecoder>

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

QString DecodeText(const QByteArray& Data, int CodePage)
{
  if (Data.startsWith("\xEF\xBB\xBF"))
    return QString::fromUtf8(Data.constData() + 3, Data.size() - 3);
  if (CodePage == 65001)
    return QString::fromUtf8(Data);
  try {
    return AnsiToUnicode(Data, CodePage);
  } catch (const Exception&) {
    return AnsiToUnicode(Data, 1252);
  }
}

int CharacterSetCodePage(const QString& V, int Default)
{
  if (V.compare(QStringLiteral("ANSI"), Qt::CaseInsensitive) == 0)
    return 1252;
  if (V.compare(QStringLiteral("OEM"), Qt::CaseInsensitive) == 0)
    return 850;
  bool ok = false;
  const int cp = V.toInt(&ok);
  if (!ok)
    return Default;
  if (cp == 65001)
    return 65001;
  try {
    AnsiToUnicode(QByteArray(), cp);
    return cp;
  } catch (const Exception&) {
    return Default;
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
  bool allInt = true, allNum = true, allDate = true, allDateTime = true, any = false;
  for (const QVariant& v : Column) {
    const QString s = v.toString();
    if (s.isEmpty())
      continue;
    any = true;
    qint64 i;
    double d;
    QDate dt;
    QDateTime dtt;
    if (allInt && !IsInteger(s, i))
      allInt = false;
    if (allNum && !allInt && !IsDecimal(s, DecimalSymbol, d))
      allNum = false;
    if ((allDate || allDateTime) && !ParseDate(s, dt)) {
      allDate = false;
      if (allDateTime && !ParseDateTime(s, dtt))
        allDateTime = false;
    }
    if (!allInt && !allNum && !allDate && !allDateTime)
      break;
  }
  TFieldType T = TFieldType::String;
  if (any) {
    if (allInt)
      T = TFieldType::Integer;
    else if (allNum)
      T = TFieldType::Float;
    else if (allDate)
      T = TFieldType::Date;
    else if (allDateTime)
      T = TFieldType::DateTime;
  }
  for (QVariant& v : Column) {
    const QString s = v.toString();
    if (s.isEmpty()) {
      v = QVariant();
      continue;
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
  return T;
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
    O.CodePage = CharacterSetCodePage(cs.trimmed(), O.CodePage);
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
  QFile f(ini);
  if (!f.open(QIODevice::ReadOnly))
    return O;
  Ini.LoadFromStream(f);
  return TextOptionsFromIni(Ini, fi.fileName(), O);
}

QString TextTableName(const QString& FileName)
{
  QString s = QFileInfo(FileName).fileName();
  s.replace(u'.', u'#');
  return s;
}

void ReadText(const QByteArray& Data, const TTextOptions& O, TDataSet& Out, TReadProgress* Progress)
{
  Out.Clear();
  const QString text = DecodeText(Data, O.CodePage);
  const QChar d = O.Delimiter;
  const QChar q = O.TextDelimiter;
  const qsizetype n = text.size();

  std::vector<std::vector<QVariant>> columns;
  std::vector<QString> row;
  QString field;
  bool quoted = false, inQuotes = false, lineHasData = false;
  int rows = 0;
  qint64 cells = 0;

  auto endField = [&]() {
    if (!quoted)
      field = field.trimmed();
    if (row.size() >= size_t(MaxColumns))
      throw Exception(FormatLangText(QStringLiteral("IDS_DQ_SPALTEN"), {MaxColumns}));
    row.push_back(field);
    field.clear();
    quoted = false;
  };
  auto endRow = [&]() {
    endField();
    // Blank lines carry no record.
    if (!lineHasData && row.size() == 1 && row[0].isEmpty()) {
      row.clear();
      return;
    }
    if (row.size() > columns.size()) {
      columns.resize(row.size());
      for (auto& c : columns)
        c.resize(size_t(rows));
    }
    cells += qint64(columns.size());
    if (cells > MaxCells)
      throw Exception(GetLangText(QStringLiteral("IDS_DQ_ZUGROSS")));
    for (size_t c = 0; c < columns.size(); ++c)
      columns[c].push_back(c < row.size() ? QVariant(row[c]) : QVariant(QString()));
    ++rows;
    row.clear();
    lineHasData = false;
  };

  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (inQuotes) {
      if (c == q) {
        if (i + 1 < n && text[i + 1] == q) {
          field += q;
          ++i;
        } else
          inQuotes = false;
      } else
        field += c;
      continue;
    }
    if (!q.isNull() && c == q && field.trimmed().isEmpty() && !quoted) {
      field.clear();
      inQuotes = quoted = lineHasData = true;
    } else if (c == d) {
      endField();
      lineHasData = true;
    } else if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
        ++i;
      endRow();
      if (Progress && (rows & 0x3FFF) == 0 && !Progress->Step(i, n))
        throw EAbort();
    } else {
      field += c;
      if (!c.isSpace())
        lineHasData = true;
    }
  }
  if (lineHasData || !field.isEmpty() || !row.empty())
    endRow();

  // Field names: the first row, or F1, F2, ...
  QStringList names;
  int first = 0;
  for (size_t c = 0; c < columns.size(); ++c) {
    QString name;
    if (O.ColNameHeader && rows > 0)
      name = columns[c][0].toString().trimmed();
    names.append(MakeUniqueName(name, int(c), names));
  }
  if (O.ColNameHeader && rows > 0)
    first = 1;
  for (size_t c = 0; c < columns.size(); ++c) {
    auto& col = columns[c];
    if (first)
      col.erase(col.begin());
    TDataField f;
    f.Name = names[int(c)];
    f.DataType = InferColumn(col, O.DecimalSymbol);
    Out.Fields.append(f);
  }
  const int records = rows - first;
  Out.Reserve(records);
  std::vector<QVariant> r;
  for (int i = 0; i < records; ++i) {
    r.clear();
    for (auto& col : columns)
      r.push_back(std::move(col[size_t(i)]));
    Out.AppendRow(r);
  }
  Out.First();
}

void ReadTextFile(const QString& File, TDataSet& Out, TReadProgress* Progress)
{
  QFile f(File);
  if (!f.open(QIODevice::ReadOnly))
    throw Exception(FormatLangText(QStringLiteral("IDS_CANNOTREADFILE"), {File}) +
                    QStringLiteral("\r\n\r\n") + f.errorString());
  if (f.size() > MaxFileBytes)
    throw Exception(GetLangText(QStringLiteral("IDS_DQ_ZUGROSS")));
  ReadText(f.readAll(), TextOptionsForFile(File), Out, Progress);
}

} // namespace datasource

namespace datasource {

QString DetectCharacterSet(const QByteArray& Data)
{
  if (Data.startsWith("\xEF\xBB\xBF"))
    return QStringLiteral("65001");
  bool high = false;
  const qsizetype n = Data.size();
  for (qsizetype i = 0; i < n;) {
    const uchar c = uchar(Data[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    high = true;
    // Lead byte, its length and the smallest code point it may carry.
    int len = 0;
    char32_t cp = 0, min = 0;
    if ((c & 0xE0) == 0xC0)
      len = 2, cp = c & 0x1F, min = 0x80;
    else if ((c & 0xF0) == 0xE0)
      len = 3, cp = c & 0x0F, min = 0x800;
    else if ((c & 0xF8) == 0xF0)
      len = 4, cp = c & 0x07, min = 0x10000;
    else
      return QStringLiteral("ANSI");
    if (i + len > n)
      return QStringLiteral("ANSI");
    for (int k = 1; k < len; ++k) {
      const uchar t = uchar(Data[i + k]);
      if ((t & 0xC0) != 0x80)
        return QStringLiteral("ANSI");
      cp = (cp << 6) | (t & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      return QStringLiteral("ANSI");
    i += len;
  }
  return high ? QStringLiteral("65001") : QStringLiteral("ANSI");
}

void WriteSchemaSection(const QString& File, const TSchemaChoice& C)
{
  const QFileInfo fi(File);
  const QString path = fi.absoluteDir().filePath(QStringLiteral("schema.ini"));
  const QString section = fi.fileName();
  TMyMemIniFile ini;
  {
    QFile in(path);
    if (in.exists()) {
      if (!in.open(QIODevice::ReadOnly))
        throw Exception(in.errorString());
      ini.LoadFromStream(in);
    }
  }
  const QStringList own = {QStringLiteral("ColNameHeader"), QStringLiteral("CharacterSet"),
                           QStringLiteral("DecimalSymbol"), QStringLiteral("Format"),
                           QStringLiteral("Textdelimiter")};
  QStringList others;
  ini.ReadSectionValues(section, others);
  ini.EraseSection(section);
  ini.WriteString(section, own[0], C.ColNameHeader);
  ini.WriteString(section, own[1], C.CharacterSet);
  ini.WriteString(section, own[2], C.DecimalSymbol);
  ini.WriteString(section, own[3], C.Format);
  ini.WriteString(section, own[4], C.TextDelimiter);
  for (const QString& line : others) {
    const QString name = IniLineName(line);
    if (name.isEmpty() || own.contains(name, Qt::CaseInsensitive))
      continue;
    ini.WriteString(section, name, line.mid(name.size() + 1));
  }
  QSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly))
    throw Exception(out.errorString());
  ini.SaveToStream(out);
  if (!out.commit())
    throw Exception(out.errorString());
}

} // namespace datasource
