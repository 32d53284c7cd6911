#include "core/UserIniFile.h"

#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

#include <QFile>
#include <QSaveFile>

namespace {

// Far beyond what a user types into it.
constexpr qint64 MaxUserIniBytes = qint64(16) << 20;

} // namespace

TUserIniFile::TUserIniFile(const QString& FileName) : FFileName(FileName) { Reload(); }

void TUserIniFile::Reload()
{
  FSections.clear();
  if (FFileName.isEmpty())
    return;
  QByteArray text;
  if (platform::ReadRegularFile(FFileName, MaxUserIniBytes, text) == platform::ReadResult::Done)
    FromText(text);
}

bool TUserIniFile::UpdateFile()
{
  QSaveFile f(FFileName);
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
    const QString key = line.left(eq);
    const QString value = line.mid(eq + 1);
    bool replaced = false;
    for (auto& kv : current->Keys)
      if (kv.first.compare(key, Qt::CaseInsensitive) == 0) {
        kv.second = value;
        replaced = true;
        break;
      }
    if (!replaced)
      current->Keys.emplace_back(key, value);
  }
}

const TUserIniFile::TSection* TUserIniFile::Find(const QString& Section) const
{
  for (const TSection& s : FSections)
    if (s.Name.compare(Section, Qt::CaseInsensitive) == 0)
      return &s;
  return nullptr;
}

TUserIniFile::TSection& TUserIniFile::Ensure(const QString& Section)
{
  if (const TSection* s = Find(Section))
    return const_cast<TSection&>(*s);
  FSections.push_back(TSection{Section, {}});
  return FSections.back();
}

bool TUserIniFile::SectionExists(const QString& Section) const { return Find(Section) != nullptr; }

bool TUserIniFile::ValueExists(const QString& Section, const QString& Key) const
{
  if (const TSection* s = Find(Section))
    for (const auto& kv : s->Keys)
      if (kv.first.compare(Key, Qt::CaseInsensitive) == 0)
        return true;
  return false;
}

void TUserIniFile::ReadSections(QStringList& Names) const
{
  Names.clear();
  for (const TSection& s : FSections)
    Names << s.Name;
}

QString TUserIniFile::ReadString(const QString& Section, const QString& Key, const QString& Default) const
{
  if (const TSection* s = Find(Section))
    for (const auto& kv : s->Keys)
      if (kv.first.compare(Key, Qt::CaseInsensitive) == 0)
        return kv.second;
  return Default;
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
  for (auto& kv : s.Keys)
    if (kv.first.compare(Key, Qt::CaseInsensitive) == 0) {
      kv.second = v;
      return;
    }
  s.Keys.emplace_back(Key, v);
}

void TUserIniFile::WriteInteger(const QString& Section, const QString& Key, int Value)
{
  WriteString(Section, Key, QString::number(Value));
}

void TUserIniFile::EraseSection(const QString& Section)
{
  for (auto it = FSections.begin(); it != FSections.end(); ++it)
    if (it->Name.compare(Section, Qt::CaseInsensitive) == 0) {
      FSections.erase(it);
      return;
    }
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
