#include "core/UserIniFile.h"

#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

#include <QFile>

namespace {

// Far beyond what a user types into it.
constexpr qint64 MaxUserIniBytes = qint64(16) << 20;

} // namespace

TUserIniFile::TUserIniFile(const QString& FileName) : FFileName(FileName) { Reload(); }

void TUserIniFile::Reload()
{
  FSections.clear();
  FSectionIndex.clear();
  if (FFileName.isEmpty())
    return;
  QByteArray text;
  if (platform::ReadRegularFile(FFileName, MaxUserIniBytes, text) == platform::ReadResult::Done)
    FromText(text);
}

bool TUserIniFile::UpdateFile()
{
  platform::SaveFile f(FFileName);
  if (!f.open(QIODevice::WriteOnly))
    return false;
  const QByteArray text = ToText();
  if (f.write(text) != text.size()) {
    f.cancelWriting();
    return false;
  }
  return platform::CommitSaveFile(f);
}

QByteArray TUserIniFile::ToText() const
{
  QString out;
  for (const TSection& s : FSections) {
    out += QLatin1Char('[') + s.Name + QStringLiteral("]\n");
    for (const auto& [k, v] : s.Keys)
      out += k + QLatin1Char('=') + v + QLatin1Char('\n');
    out += QLatin1Char('\n');
  }
  return out.toUtf8();
}

void TUserIniFile::FromText(const QByteArray& Text)
{
  FSections.clear();
  FSectionIndex.clear();
  TSection* current = nullptr;
  QByteArray body = Text;
  if (body.startsWith("\xEF\xBB\xBF"))
    body.remove(0, 3);
  const QString all = QString::fromUtf8(body);
  for (QString line : all.split(QLatin1Char('\n'))) {
    // Every carriage return at the end belongs to the line break (files
    // that went through two conversions end their lines in "\r\r\n");
    // kept in a value, it would be lost on the next save.
    while (line.endsWith(QLatin1Char('\r')))
      line.chop(1);
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')) && line.size() >= 2) {
      const QString name = line.mid(1, line.size() - 2);
      // A repeated section continues the first one.
      current = &Ensure(name);
      continue;
    }
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (!current || eq <= 0)
      continue;
    // A repeated key takes the later value, in the first one's place.
    current->Put(line.left(eq), line.mid(eq + 1));
  }
}

const QString* TUserIniFile::TSection::Value(const QString& Key) const
{
  const auto it = KeyIndex.constFind(TNameKey(Key.toCaseFolded()));
  return it == KeyIndex.cend() ? nullptr : &Keys[*it].second;
}

void TUserIniFile::TSection::Put(const QString& Key, const QString& Value)
{
  const TNameKey folded(Key.toCaseFolded());
  const auto it = KeyIndex.constFind(folded);
  if (it != KeyIndex.cend()) {
    Keys[*it].second = Value;
    return;
  }
  KeyIndex.insert(folded, Keys.size());
  Keys.emplace_back(Key, Value);
}

const TUserIniFile::TSection* TUserIniFile::Find(const QString& Section) const
{
  const auto it = FSectionIndex.constFind(TNameKey(Section.toCaseFolded()));
  return it == FSectionIndex.cend() ? nullptr : &FSections[*it];
}

TUserIniFile::TSection& TUserIniFile::Ensure(const QString& Section)
{
  if (const TSection* s = Find(Section))
    return const_cast<TSection&>(*s);
  FSectionIndex.insert(TNameKey(Section.toCaseFolded()), FSections.size());
  FSections.push_back(TSection{Section, {}, {}});
  return FSections.back();
}

bool TUserIniFile::SectionExists(const QString& Section) const { return Find(Section) != nullptr; }

bool TUserIniFile::ValueExists(const QString& Section, const QString& Key) const
{
  const TSection* s = Find(Section);
  return s && s->Value(Key);
}

void TUserIniFile::ReadSections(QStringList& Names) const
{
  Names.clear();
  for (const TSection& s : FSections)
    Names << s.Name;
}

QString TUserIniFile::ReadString(const QString& Section, const QString& Key, const QString& Default) const
{
  const TSection* s = Find(Section);
  const QString* v = s ? s->Value(Key) : nullptr;
  return v ? *v : Default;
}

int TUserIniFile::ReadInteger(const QString& Section, const QString& Key, int Default) const
{
  bool ok = false;
  const int v = ReadString(Section, Key, QString()).trimmed().toInt(&ok);
  return ok ? v : Default;
}

void TUserIniFile::WriteString(const QString& Section, const QString& Key, const QString& Value)
{
  TSection& s = Ensure(Section);
  // Values are one line.
  QString v = Value;
  v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  s.Put(Key, v);
}

void TUserIniFile::WriteInteger(const QString& Section, const QString& Key, int Value)
{
  WriteString(Section, Key, QString::number(Value));
}

void TUserIniFile::EraseSection(const QString& Section)
{
  const auto it = FSectionIndex.constFind(TNameKey(Section.toCaseFolded()));
  if (it == FSectionIndex.cend())
    return;
  FSections.erase(FSections.begin() + qsizetype(*it));
  FSectionIndex.clear();
  for (size_t i = 0; i < FSections.size(); ++i)
    FSectionIndex.insert(TNameKey(FSections[i].Name.toCaseFolded()), i);
}

QString EscapeIniName(const QString& Name)
{
  QString out;
  out.reserve(Name.size());
  for (const QChar c : Name) {
    const char16_t u = c.unicode();
    if (u < 0x20 || u == 0x7F || u == '%' || u == '[' || u == ']' || u == '=' || u == ';')
      out += QStringLiteral("%%1").arg(unsigned(u), 2, 16, QLatin1Char('0')).toUpper();
    else
      out += c;
  }
  return out;
}

QString UnescapeIniName(const QString& Name)
{
  auto hex = [](QChar c) {
    const char16_t u = c.unicode();
    return u >= '0' && u <= '9'   ? int(u - '0')
           : u >= 'A' && u <= 'F' ? int(u - 'A' + 10)
           : u >= 'a' && u <= 'f' ? int(u - 'a' + 10)
                                  : -1;
  };
  QString out;
  out.reserve(Name.size());
  for (qsizetype i = 0; i < Name.size(); ++i) {
    if (Name[i] == QLatin1Char('%') && i + 2 < Name.size()) {
      const int hi = hex(Name[i + 1]);
      const int lo = hex(Name[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += QChar(char16_t(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out += Name[i];
  }
  return out;
}
