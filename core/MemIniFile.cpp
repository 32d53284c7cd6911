#include "core/MemIniFile.h"

#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/FileUtils.h"
#include "core/Localizer.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace {
// Language texts are some hundred kilobytes.
constexpr qint64 MaxIniSize = 64 * 1024 * 1024;
} // namespace

QString IniLineName(const QString& Line)
{
  const int eq = Line.indexOf(QLatin1Char('='));
  return eq < 0 ? QString() : Line.left(eq);
}

namespace {
// Whether 8-bit bytes would be read as UTF-8 (see ReadIniText): bytes
// beyond ASCII that all form UTF-8 sequences.
bool ReadsAsUtf8(const QByteArray& Bytes)
{
  if (std::none_of(Bytes.begin(), Bytes.end(), [](char c) { return uchar(c) >= 0x80; }))
    return false;
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8.decode(Bytes); // decoded only when taken as a text
  return !utf8.hasError();
}

// The whole text of an ini stream, decoded (see ReadIniTextLines).
QString ReadIniText(QIODevice& Stream)
{
  // The caller names the file and what it holds.
  const auto tooLarge = [] { return Exception(FormatLangText(QStringLiteral("IDS_INIZUGROSS"), {int(MaxIniSize >> 20)})); };
  const qint64 left = Stream.size() - Stream.pos();
  if (!Stream.isSequential() && left > MaxIniSize)
    throw tooLarge();
  // Asking for the limit would allocate it whole on every read.
  const QByteArray bytes = Stream.read(Stream.isSequential() ? MaxIniSize + 1 : qMax<qint64>(left, 0));
  if (bytes.size() > MaxIniSize)
    throw tooLarge();

  QString text;
  const auto b0 = uchar(bytes.size() > 0 ? bytes[0] : 0);
  const auto b1 = uchar(bytes.size() > 1 ? bytes[1] : 0);
  if (b0 == 0xFF && b1 == 0xFE) {
    QStringDecoder d(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
    text = d.decode(bytes.mid(2));
  } else if (b0 == 0xFE && b1 == 0xFF) {
    QStringDecoder d(QStringDecoder::Utf16BE, QStringDecoder::Flag::Stateless);
    text = d.decode(bytes.mid(2));
  } else {
    // UTF-8 where every byte reads as UTF-8 and some are beyond ASCII (as
    // the editors of this system save a file, and Notepad with its mark;
    // 8-bit text of a code page almost never reads so), else the code page.
    // The decoder drops a leading mark: no section's name begins with it.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const bool beyondAscii = std::any_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80; });
    if (beyondAscii) {
      text = utf8.decode(bytes);
      if (utf8.hasError())
        text = AnsiToUnicode(bytes);
    } else {
      text = AnsiToUnicode(bytes);
    }
  }
  return text;
}

// Calls Visit with each line of Text (split at CR LF, CR or LF) until it
// returns false.
template <typename TVisit>
void ForEachIniLine(QStringView Text, TVisit Visit)
{
  qsizetype start = 0;
  const qsizetype n = Text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = Text[i];
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      if (!Visit(Text.mid(start, i - start)))
        return;
      if (c == QLatin1Char('\r') && i + 1 < n && Text[i + 1] == QLatin1Char('\n'))
        ++i;
      start = i + 1;
    }
  }
  if (start < n)
    Visit(Text.mid(start));
}
} // namespace

QStringList ReadIniTextLines(QIODevice& Stream)
{
  QStringList lines;
  ForEachIniLine(ReadIniText(Stream), [&lines](QStringView Line) {
    lines.append(Line.toString());
    return true;
  });
  return lines;
}

QString ReadIniValue(QIODevice& Stream, const QString& Section, const QString& Name, const QString& Default)
{
  // The rules of LoadFromStream and ReadString: sections of the same name
  // are one, so the first matching line in the text is the one found.
  const QString text = ReadIniText(Stream);
  const qsizetype len = Name.size();
  bool inSection = false;
  QString value = Default;
  ForEachIniLine(text, [&](QStringView Line) {
    if (Line.isEmpty() || Line.startsWith(QLatin1Char(';')))
      return true;
    if (Line.startsWith(QLatin1Char('[')) && Line.endsWith(QLatin1Char(']')) && Line.size() >= 2) {
      inSection = Line.mid(1, Line.size() - 2).compare(Section, Qt::CaseInsensitive) == 0;
      return true;
    }
    if (inSection && Line.size() > len && Line[len] == QLatin1Char('=') &&
        Line.left(len).compare(Name, Qt::CaseInsensitive) == 0 &&
        !Line.left(len).contains(QLatin1Char('='))) {
      value = Line.mid(len + 1).toString();
      return false;
    }
    return true;
  });
  return value;
}

namespace {
// The key a section or line name is found by.
TNameKey FoldedName(const QString& Name) { return TNameKey(Name.toCaseFolded()); }
} // namespace

void TMyMemIniFile::TSection::AddLine(const QString& Line)
{
  Lines.append(Line);
  const qsizetype eq = Line.indexOf(QLatin1Char('='));
  // A line without '=' has no name and is never found.
  if (eq >= 0) {
    const TNameKey name = FoldedName(Line.left(eq));
    if (!FirstLine.contains(name))
      FirstLine.insert(name, Lines.size() - 1);
  }
}

void TMyMemIniFile::TSection::IndexLines()
{
  FirstLine.clear();
  const QStringList all = std::move(Lines);
  Lines.clear();
  Lines.reserve(all.size());
  for (const QString& line : all)
    AddLine(line);
}

const TMyMemIniFile::TSection* TMyMemIniFile::Find(const QString& Section) const
{
  const auto it = FSectionIndex.constFind(FoldedName(Section));
  return it == FSectionIndex.cend() ? nullptr : &FSections[*it];
}

TMyMemIniFile::TSection* TMyMemIniFile::Find(const QString& Section)
{
  return const_cast<TSection*>(static_cast<const TMyMemIniFile*>(this)->Find(Section));
}

TMyMemIniFile::TSection& TMyMemIniFile::FindOrAdd(const QString& Section)
{
  if (TSection* s = Find(Section))
    return *s;
  FSectionIndex.insert(FoldedName(Section), FSections.size());
  FSections.push_back({Section, {}, {}});
  return FSections.back();
}

namespace {
// Index of the first line named Name, or -1.
qsizetype LineIndex(const QHash<TNameKey, qsizetype>& FirstLine, const QString& Name)
{
  return FirstLine.value(FoldedName(Name), -1);
}
} // namespace

QString TMyMemIniFile::ReadString(const QString& Section, const QString& Name, const QString& Default) const
{
  const TSection* s = Find(Section);
  if (!s)
    return Default;
  const qsizetype i = LineIndex(s->FirstLine, Name);
  return i < 0 ? Default : s->Lines[i].mid(Name.size() + 1);
}

void TMyMemIniFile::WriteString(const QString& Section, const QString& Name, const QString& Value)
{
  TSection& s = FindOrAdd(Section);
  const QString line = Name + QLatin1Char('=') + Value;
  const qsizetype i = LineIndex(s.FirstLine, Name);
  if (i >= 0)
    s.Lines[i] = line;
  else
    s.AddLine(line);
}

void TMyMemIniFile::DeleteKey(const QString& Section, const QString& Name)
{
  if (TSection* s = Find(Section)) {
    const qsizetype i = LineIndex(s->FirstLine, Name);
    if (i >= 0) {
      s->Lines.removeAt(i);
      s->IndexLines();
    }
  }
}

void TMyMemIniFile::EraseSection(const QString& Section)
{
  const auto it = FSectionIndex.constFind(FoldedName(Section));
  if (it == FSectionIndex.cend())
    return;
  FSections.erase(FSections.begin() + qsizetype(*it));
  FSectionIndex.clear();
  for (size_t i = 0; i < FSections.size(); ++i)
    FSectionIndex.insert(FoldedName(FSections[i].Name), i);
}

void TMyMemIniFile::ReadSection(const QString& Section, QStringList& Strings) const
{
  Strings.clear();
  if (const TSection* s = Find(Section))
    for (const QString& line : s->Lines)
      Strings.append(IniLineName(line));
}

void TMyMemIniFile::ReadSections(QStringList& Strings) const
{
  Strings.clear();
  for (const TSection& s : FSections)
    Strings.append(s.Name);
}

void TMyMemIniFile::ReadSectionValues(const QString& Section, QStringList& Strings) const
{
  Strings.clear();
  if (const TSection* s = Find(Section))
    Strings = s->Lines;
}

bool TMyMemIniFile::SectionExists(const QString& Section) const { return Find(Section) != nullptr; }

void TMyMemIniFile::Clear()
{
  FSections.clear();
  FSectionIndex.clear();
}

void TMyMemIniFile::Parse(QStringView Text, const QString* Only)
{
  TSection* current = nullptr;
  ForEachIniLine(Text, [&](QStringView Line) {
    if (Line.isEmpty() || Line.startsWith(QLatin1Char(';')))
      return true;
    if (Line.startsWith(QLatin1Char('[')) && Line.endsWith(QLatin1Char(']')) && Line.size() >= 2) {
      const QStringView name = Line.mid(1, Line.size() - 2);
      current = !Only || name.compare(*Only, Qt::CaseInsensitive) == 0 ? &FindOrAdd(name.toString()) : nullptr;
      return true;
    }
    // One section alone keeps the lines that can be found.
    if (current && (!Only || Line.contains(QLatin1Char('='))))
      current->AddLine(Line.toString());
    return true;
  });
}

void TMyMemIniFile::LoadFromStream(QIODevice& Stream)
{
  Clear();
  Parse(ReadIniText(Stream));
}

void TMyMemIniFile::LoadSectionFromStream(QIODevice& Stream, const QString& Section)
{
  Clear();
  Parse(ReadIniText(Stream), &Section);
}

void TMyMemIniFile::LoadFromFile(const QString& FileName)
{
  platform::FileState state = platform::FileState::Regular;
  QString why;
  const std::unique_ptr<QIODevice> f = platform::OpenRegularFile(FileName, &state, &why);
  if (state == platform::FileState::Missing) {
    Clear();
    return;
  }
  if (state == platform::FileState::NotAFile)
    throw Exception(NotAFileMessage(FileName));
  if (!f)
    throw Exception(QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2").arg(FileName, why));
  LoadFromStream(*f);
}

QStringList TMyMemIniFile::Lines() const
{
  QStringList out;
  for (const TSection& s : FSections) {
    out.append(QLatin1Char('[') + s.Name + QLatin1Char(']'));
    out.append(s.Lines);
    out.append(QString());
  }
  return out;
}

void TMyMemIniFile::SaveToStream(QIODevice& Stream) const
{
  QString text;
  for (const QString& line : Lines()) {
    text += line;
    text += QLatin1String("\r\n");
  }
  // 8-bit text of the code page where it holds the text and does not read
  // back as UTF-8 ("Ã¶" is the bytes of "ö" in UTF-8), else UTF-16 with its
  // mark: what is saved opens as it was.
  const bool eightBit = CodePageHolds(text);
  QByteArray bytes = eightBit ? UnicodeToAnsi(text) : QByteArray();
  if (!eightBit || ReadsAsUtf8(bytes)) {
    bytes = QByteArray("\xFF\xFE", 2);
    for (const QChar c : std::as_const(text)) {
      bytes.append(char(c.unicode() & 0xFF));
      bytes.append(char(c.unicode() >> 8));
    }
  }
  if (Stream.write(bytes) != bytes.size())
    throw Exception(QStringLiteral("Schreibfehler: %1").arg(Stream.errorString()));
}

void TMyMemIniFile::SaveToFile(const QString& FileName) const
{
  platform::SaveFile f(FileName);
  if (!f.open(QIODevice::WriteOnly))
    throw Exception(CannotSaveMessage(FileName));
  SaveToStream(f);
  if (!platform::CommitSaveFile(f))
    throw Exception(CannotSaveMessage(FileName));
}

void TMyMemIniFile::MergeFromStream(QIODevice& Stream) { Parse(ReadIniText(Stream)); }
