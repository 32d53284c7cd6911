/*
 * Reads and writes the sections of the "schema.ini" beside a text data file, each section named by
 * the file's name without its directory, and turns one into TTextOptions (header, format,
 * delimiters, decimal and currency symbols, date format, character set, declared columns).
 * LoadSchemaIni is the one reader, for a whole file or one section; TextOptionsFromIni lays a
 * section over given defaults and TextOptionsFault checks the result. Character sets are guessed
 * from a file's first bytes: a byte-order mark, then zero bytes for UTF-16, then UTF-8 validity.
 * Writing goes through PutSchemaChoice, and SchemaSectionReadsAs parses a section before and after
 * such a write to tell whether the write would change how the file is read.
 */
#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/FileUtils.h"
#include "core/Localizer.h"
#include "core/MemIniFile.h"
#include "platform/RegularFile.h"
#include "printing/DataSources.h"
#include "printing/TextDecoder.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace datasource {

namespace {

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
  // The first name equal without regard to case wins; an unknown word answers false and leaves
  // Type as it was.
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
    // Without a closing mark the name runs to the end of the line and no type follows. Example:
    // "\"Unit price\" Currency Width 12" gives Name "Unit price", words Currency, Width, 12.
    const qsizetype end = rest.indexOf(open == u'"' ? u'"' : u']', 1);
    C.Name = rest.mid(1, end < 0 ? -1 : end - 1);
    rest = end < 0 ? QString() : rest.mid(end + 1);
  } else {
    // A line without a blank is all name: left(-1) returns the whole string.
    const qsizetype end = rest.indexOf(u' ');
    C.Name = rest.left(end);
    rest = end < 0 ? QString() : rest.mid(end + 1);
  }
  C.Name = C.Name.trimmed();
  const QStringList words = rest.split(u' ', Qt::SkipEmptyParts);
  if (!words.isEmpty()) {
    // TypeWord keeps the word even when it names no known type (Typed false then).
    C.Typed = DeclaredType(words[0], C.Type);
    C.TypeWord = words[0];
  }
  // A later "Width" overrides an earlier one; a word that is no number gives 0, and the value is
  // held to 0..65535.
  for (qsizetype k = 0; k + 1 < words.size(); ++k)
    if (words[k].compare(QStringLiteral("Width"), Qt::CaseInsensitive) == 0)
      C.Width = qBound(0, words[k + 1].toInt(), 65535);
  return C;
}

} // namespace

TTextOptions DefaultTextOptions()
{
  TTextOptions O;
  const QString dp = QLocale().decimalPoint();
  // An empty decimal point from the locale falls back to '.'.
  O.DecimalSymbol = dp.isEmpty() ? QChar(u'.') : dp[0];
  return O;
}

TTextOptions TextOptionsFromIni(const TMyMemIniFile& Ini, const QString& Section, TTextOptions O)
{
  // Without the section the defaults come back unchanged.
  if (!Ini.SectionExists(Section))
    return O;
  // An absent key reads as this marker, so an empty value is told apart from no line at all.
  const QString none = QStringLiteral("\x01");
  auto read = [&](const char* Key) { return Ini.ReadString(Section, QLatin1String(Key), none); };
  const QString header = read("ColNameHeader");
  if (header != none)
    O.ColNameHeader = ColNameHeaderValue(header);
  const QString format = read("Format").trimmed();
  // FixedLength is set on every read, false when Format is absent or names anything else, while
  // Delimiter keeps its earlier value for an unknown format.
  O.FixedLength = format.compare(QStringLiteral("FixedLength"), Qt::CaseInsensitive) == 0;
  if (format.compare(QStringLiteral("TabDelimited"), Qt::CaseInsensitive) == 0)
    O.Delimiter = u'\t';
  else if (format.compare(QStringLiteral("CSVDelimited"), Qt::CaseInsensitive) == 0)
    O.Delimiter = u',';
  else if (format.startsWith(QStringLiteral("Delimited("), Qt::CaseInsensitive) && format.endsWith(u')')) {
    // "Delimited(;)" has 12 characters: mid(10, 1) gives ";".
    const QString inner = format.mid(10, format.size() - 11);
    // "Delimited()" means the blank.
    O.Delimiter = inner.isEmpty() ? QChar(u' ') : inner[0];
  }
  const QString quote = read("TextDelimiter");
  if (quote != none) {
    const QString q = quote.trimmed();
    // An empty value or "none" gives a null character: fields are then not quoted.
    O.TextDelimiter =
      (q.isEmpty() || q.compare(QStringLiteral("none"), Qt::CaseInsensitive) == 0) ? QChar() : q[0];
  }
  const QString dec = read("DecimalSymbol");
  if (dec != none && !dec.isEmpty())
    O.DecimalSymbol = dec[0];
  const QString dates = read("DateTimeFormat");
  if (dates != none)
    O.DateTimeFormat = dates.trimmed();
  const QString currency = read("CurrencySymbol").trimmed();
  if (currency != none && !currency.isEmpty())
    O.CurrencySymbol = currency;
  const QString cs = read("CharacterSet");
  if (cs != none)
    if (const int cp = CharacterSetCodePage(cs); cp >= 0)
      O.CodePage = cp;
  QStringList keys;
  Ini.ReadSection(Section, keys);
  O.Columns.clear();
  // A column is declared by the first line of the last name that numbers
  // it ("Col1", "Col01"): each is read once, however often it is repeated.
  std::vector<QString> lastKey;
  for (const QString& k : keys) {
    // "ColNameHeader" also starts with "Col" but its rest is no number and is skipped.
    if (!k.startsWith(QStringLiteral("Col"), Qt::CaseInsensitive))
      continue;
    bool ok = false;
    const int n = k.mid(3).toInt(&ok);
    if (!ok || n < 1 || n > MaxColumns)
      continue;
    if (lastKey.size() < size_t(n))
      lastKey.resize(size_t(n));
    // Keys in section order Col2, Col1, Col01 give two columns: the first from "Col01", the second
    // from "Col2".
    lastKey[size_t(n - 1)] = k;
  }
  // A number below the highest that no line declares leaves a default column in its place.
  O.Columns.resize(lastKey.size());
  for (size_t c = 0; c < lastKey.size(); ++c)
    if (!lastKey[c].isNull())
      O.Columns[c] = DeclaredColumn(Ini.ReadString(Section, lastKey[c], QString()));
  return O;
}

bool ColNameHeaderValue(const QString& Value)
{
  return Value.trimmed().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}

QString TextOptionsFault(const TTextOptions& O)
{
  // The date format is checked before anything else, for every format.
  if (O.DateTimeFormat.size() > MaxDateTimeFormat)
    return FormatLangText(QStringLiteral("IDS_DQ_DATUMSFORMAT"), {MaxDateTimeFormat});
  if (!O.FixedLength)
    return QString();
  // Missing holds the 1-based number of the first column without a width, or 1 when none is
  // declared; widths 10, 0, 5 give 2.
  int missing = O.Columns.empty() ? 1 : 0;
  for (size_t c = 0; c < O.Columns.size() && missing == 0; ++c)
    if (O.Columns[c].Width <= 0)
      missing = int(c) + 1;
  return missing == 0 ? QString() : FormatLangText(QStringLiteral("IDS_DQ_FESTEBREITE"), {missing});
}

TTextOptions TextOptionsForFile(const QString& File)
{
  return TextOptionsFromIni(ReadSchemaSection(File), QFileInfo(File).fileName(), DefaultTextOptions());
}

QString TextTableName(const QString& FileName)
{
  QString s = QFileInfo(FileName).fileName();
  // "data.csv" becomes "data#csv".
  s.replace(u'.', u'#');
  return s;
}

int CharacterSetCodePage(const QString& Value)
{
  const QString V = Value.trimmed();
  // 0 leaves the choice to the decoder: UTF-8 when the first character beyond ASCII is, else the
  // system's code page.
  if (V.compare(QStringLiteral("ANSI"), Qt::CaseInsensitive) == 0)
    return 0;
  if (V.compare(QStringLiteral("OEM"), Qt::CaseInsensitive) == 0)
    return SystemOemCodePage();
  const auto is = [&](const char* Name) { return V.compare(QLatin1String(Name), Qt::CaseInsensitive) == 0; };
  if (is("UTF-8") || is("UTF8"))
    return CodePageUtf8;
  // The text driver's "Unicode" is UTF-16, little-endian as Windows writes it.
  if (is("Unicode") || is("UTF-16") || is("UTF16") || is("UTF-16LE"))
    return CodePageUtf16LE;
  if (is("UTF-16BE"))
    return CodePageUtf16BE;
  bool ok = false;
  const int cp = V.toInt(&ok);
  if (!ok)
    return -1;
  if (cp == CodePageUtf8 || cp == CodePageUtf16LE || cp == CodePageUtf16BE)
    return cp;
  // Any other number is accepted only when converting an empty text with it throws no Exception;
  // -1 tells callers to ignore the value.
  try {
    AnsiToUnicode(QByteArray(), cp);
    return cp;
  } catch (const Exception&) {
    return -1;
  }
}

QString SchemaIniFailure(const QString& Path, const QString& Reason)
{
  // The path is shown with the platform's separators, the reason after an empty line.
  return FormatLangText(QStringLiteral("IDS_DQ_SCHEMAINI"), {QDir::toNativeSeparators(Path)}) +
         QStringLiteral("\r\n\r\n") + Reason;
}

namespace {
// The one way a "schema.ini" is read, for the connection and for the dialog
// alike: none is empty; one that is no file or cannot be read is named (the
// dialog would otherwise write its section over what it could not read);
// one larger than MaxSchemaIniBytes is refused before any of it is read.
TMyMemIniFile LoadSchemaIni(const QString& File, bool SectionOnly)
{
  const QFileInfo fi(File);
  // The schema file is always the one in the data file's own directory.
  const QString path = fi.absoluteDir().filePath(QStringLiteral("schema.ini"));
  TMyMemIniFile ini;
  QByteArray bytes;
  QString why;
  switch (platform::ReadRegularFile(path, MaxSchemaIniBytes, bytes, &why)) {
  case platform::ReadResult::Done: break;
  case platform::ReadResult::NotAFile: throw Exception(NotAFileMessage(path));
  case platform::ReadResult::TooLarge:
    throw Exception(SchemaIniFailure(
      path, FormatLangText(QStringLiteral("IDS_INIZUGROSS"), {int(MaxSchemaIniBytes >> 20)})));
  case platform::ReadResult::Unreadable: throw Exception(SchemaIniFailure(path, why));
  // A missing file gives an empty ini, so every option keeps its default.
  case platform::ReadResult::Missing: return ini;
  }
  QBuffer text(&bytes);
  text.open(QIODevice::ReadOnly);
  try {
    if (SectionOnly)
      ini.LoadSectionFromStream(text, fi.fileName());
    else
      ini.LoadFromStream(text);
  } catch (const Exception& E) {
    // Parse errors are thrown again with the schema file's path in front.
    throw Exception(SchemaIniFailure(path, E.Message()));
  }
  return ini;
}
} // namespace

TMyMemIniFile ReadSchemaIni(const QString& File) { return LoadSchemaIni(File, false); }

TMyMemIniFile ReadSchemaSection(const QString& File) { return LoadSchemaIni(File, true); }

QString NamedCharacterSet(const TMyMemIniFile& Ini, const QString& File)
{
  const QString named =
    Ini.ReadString(QFileInfo(File).fileName(), QStringLiteral("CharacterSet"), QString()).trimmed();
  // The name is returned as written only when CharacterSetCodePage knows it, else empty.
  return CharacterSetCodePage(named) >= 0 ? named : QString();
}

QString NamedCharacterSet(const QString& File) { return NamedCharacterSet(ReadSchemaSection(File), File); }

namespace {

// What the first bytes of a text tell of its character set; Whole when they
// are the whole text (a character cut at their end is then no UTF-8).
QString GuessCharacterSet(QByteArrayView Head, bool Whole)
{
  if (Head.startsWith("\xEF\xBB\xBF"))
    return QStringLiteral("65001");
  if (Head.startsWith("\xFF\xFE"))
    return QStringLiteral("1200");
  if (Head.startsWith("\xFE\xFF"))
    return QStringLiteral("1201");
  // The UTF-16 test comes before the UTF-8 scan: UTF-16 text of ASCII letters would pass as UTF-8.
  switch (Utf16ByZeroBytes(Head)) {
  case CodePageUtf16LE: return QStringLiteral("1200");
  case CodePageUtf16BE: return QStringLiteral("1201");
  default: break;
  }
  const auto* p = reinterpret_cast<const uchar*>(Head.data());
  const qsizetype n = Head.size();
  bool high = false;
  for (qsizetype i = 0; i < n;) {
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    char32_t code = 0;
    const int len = Utf8Sequence(p + i, n - i, code);
    // A stray byte means ANSI, and so does a sequence cut at the end of the whole text.
    if (len < 0 || (len == 0 && Whole))
      return QStringLiteral("ANSI");
    // A sequence cut only by the end of the head stops the scan: the answer rests on what came
    // before, 65001 if any valid sequence beyond ASCII was met, else ANSI.
    if (len == 0)
      break;
    high = true;
    i += len;
  }
  // Pure ASCII answers ANSI, which the reader may still take as UTF-8 later.
  return high ? QStringLiteral("65001") : QStringLiteral("ANSI");
}

} // namespace

QString DetectCharacterSet(const QByteArray& Data) { return GuessCharacterSet(Data, true); }

QString DetectFileCharacterSet(const QString& File)
{
  const std::unique_ptr<QIODevice> f = platform::OpenRegularFile(File);
  // A file that cannot be opened as a regular file reads as ANSI.
  if (!f)
    return QStringLiteral("ANSI");
  // The beginning tells, not the whole file: the reader decides a file
  // named "ANSI" as it reads, a late UTF-8 letter too, and a large file
  // is not read twice.
  const QByteArray head = f->read(CharacterSetHeadBytes + 1);
  // One byte more than the limit is read only to know whether the head is the whole file.
  const bool whole = head.size() <= CharacterSetHeadBytes;
  return GuessCharacterSet(
    QByteArrayView(head).first(std::min<qsizetype>(head.size(), CharacterSetHeadBytes)), whole);
}

QChar FileSeparatorLine(const QString& File, int CodePage)
{
  const std::unique_ptr<QIODevice> f = platform::OpenRegularFile(File);
  if (!f)
    return QChar();
  // The line and its end, in the widest of the character sets.
  TTextDecoder decoder(CodePage);
  // Four bytes per character (the longest UTF-8 sequence) for the line and two line-end
  // characters, plus three for a mark.
  const QByteArray head = f->read(4 * (MaxSeparatorLine + 2) + 3);
  QString text = decoder.Decode(head);
  // Finish is called only when the file ended within the read, so a character cut at the end of a
  // longer file is not turned into replacement characters.
  if (head.size() < 4 * (MaxSeparatorLine + 2) + 3)
    text += decoder.Finish();
  qsizetype end = 0;
  // The line ends at the first CR or LF, or with the decoded text.
  while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
    ++end;
  return SeparatorLineChar(QStringView(text).left(end));
}

namespace {

// The choice written into the file's section of Ini, the section's other
// lines kept after it.
void PutSchemaChoice(TMyMemIniFile& Ini, const QString& Section, const TSchemaChoice& C)
{
  // These keys are the dialog's own; any line with one of these names is replaced.
  const QStringList own = {QStringLiteral("ColNameHeader"), QStringLiteral("CharacterSet"),
                           QStringLiteral("DecimalSymbol"), QStringLiteral("Format"),
                           QStringLiteral("Textdelimiter")};
  QStringList others;
  Ini.ReadSectionValues(Section, others);
  // The section is erased and rewritten so the chosen keys stand first and the kept lines follow.
  Ini.EraseSection(Section);
  Ini.WriteString(Section, own[0], C.ColNameHeader);
  Ini.WriteString(Section, own[1], C.CharacterSet);
  Ini.WriteString(Section, own[2], C.DecimalSymbol);
  Ini.WriteString(Section, own[3], C.Format);
  Ini.WriteString(Section, own[4], C.TextDelimiter);
  for (const QString& line : others) {
    const QString name = IniLineName(line);
    // Own keys are compared without regard to case, so an old "TextDelimiter" line is not left
    // beside the new one.
    if (name.isEmpty() || own.contains(name, Qt::CaseInsensitive))
      continue;
    // The value is the text after the name and one more character.
    Ini.WriteString(Section, name, line.mid(name.size() + 1));
  }
}

bool SameColumns(const std::vector<TTextColumn>& A, const std::vector<TTextColumn>& B)
{
  // Lengths must match; TypeWord is not compared, so "Text" and "Char" declare alike.
  return std::equal(A.begin(), A.end(), B.begin(), B.end(), [](const TTextColumn& X, const TTextColumn& Y) {
    return X.Name == Y.Name && X.Typed == Y.Typed && X.Type == Y.Type && X.Width == Y.Width;
  });
}

bool ReadAlike(const TTextOptions& A, const TTextOptions& B)
{
  return A.ColNameHeader == B.ColNameHeader && A.Delimiter == B.Delimiter &&
         A.TextDelimiter == B.TextDelimiter && A.DecimalSymbol == B.DecimalSymbol &&
         A.CodePage == B.CodePage && A.FixedLength == B.FixedLength && A.DateTimeFormat == B.DateTimeFormat &&
         A.CurrencySymbol == B.CurrencySymbol && SameColumns(A.Columns, B.Columns);
}

} // namespace

bool SchemaSectionReadsAs(const QString& File, const TSchemaChoice& C)
{
  try {
    // A schema file that cannot be read counts as not reading alike.
    return SchemaSectionReadsAs(ReadSchemaIni(File), File, C);
  } catch (const Exception&) {
    return false;
  }
}

bool SchemaSectionReadsAs(const TMyMemIniFile& ini, const QString& File, const TSchemaChoice& C)
{
  const QString section = QFileInfo(File).fileName();
  // Without a section the answer is false, so a caller writes one.
  if (!ini.SectionExists(section))
    return false;
  // The choice is applied to a copy; both versions are parsed over the same defaults and compared
  // option by option.
  TMyMemIniFile chosen = ini;
  PutSchemaChoice(chosen, section, C);
  return ReadAlike(TextOptionsFromIni(ini, section, DefaultTextOptions()),
                   TextOptionsFromIni(chosen, section, DefaultTextOptions()));
}

void WriteSchemaSection(const QString& File, const TSchemaChoice& C)
{
  WriteSchemaSection(ReadSchemaIni(File), File, C);
}

void WriteSchemaSection(const TMyMemIniFile& Ini, const QString& File, const TSchemaChoice& C)
{
  const QFileInfo fi(File);
  const QString path = fi.absoluteDir().filePath(QStringLiteral("schema.ini"));
  // A schema path that exists but is no regular file is refused before anything is written.
  if (platform::CheckFile(path) == platform::FileState::NotAFile)
    throw Exception(SchemaIniFailure(path, NotAFileMessage(path)));
  TMyMemIniFile ini = Ini;
  PutSchemaChoice(ini, fi.fileName(), C);
  // The whole ini is saved, with the other files' sections as they were read.
  ini.SaveToFile(path);
}

} // namespace datasource
