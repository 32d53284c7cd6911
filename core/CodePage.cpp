#include "core/CodePage.h"

#include "core/CodePageTables.h"
#include "core/Exception.h"

#include <QHash>

#include <atomic>

namespace {

std::atomic<int> GDocumentCodePage{1252};

constexpr char16_t kUnassigned = 0xFFFD;

// Latin-1 is the identity and needs no table.
const char16_t* UpperHalf(int CodePage)
{
  switch (CodePage) {
  case 1250: return codepage::Windows1250;
  case 1251: return codepage::Windows1251;
  case 1252: return codepage::Windows1252;
  case 1253: return codepage::Windows1253;
  case 1254: return codepage::Windows1254;
  case 1257: return codepage::Windows1257;
  case 437: return codepage::Dos437;
  case 850: return codepage::Dos850;
  default: return nullptr;
  }
}

int Resolve(int CodePage)
{
  const int cp = CodePage == 0 ? GDocumentCodePage.load() : CodePage;
  if (cp != 28591 && !UpperHalf(cp))
    throw Exception(QStringLiteral("Unsupported code page %1").arg(cp));
  return cp;
}

// Unicode -> byte for the upper half; built once per code page.
const QHash<char16_t, char>& Reverse(int CodePage)
{
  static const auto build = [](const char16_t* table) {
    QHash<char16_t, char> h;
    for (int i = 0; i < 128; ++i)
      if (table[i] != kUnassigned)
        h.insert(table[i], static_cast<char>(0x80 + i));
    return h;
  };
  static const QHash<char16_t, char> r1250 = build(codepage::Windows1250);
  static const QHash<char16_t, char> r1251 = build(codepage::Windows1251);
  static const QHash<char16_t, char> r1252 = build(codepage::Windows1252);
  static const QHash<char16_t, char> r1253 = build(codepage::Windows1253);
  static const QHash<char16_t, char> r1254 = build(codepage::Windows1254);
  static const QHash<char16_t, char> r1257 = build(codepage::Windows1257);
  static const QHash<char16_t, char> r437 = build(codepage::Dos437);
  static const QHash<char16_t, char> r850 = build(codepage::Dos850);
  switch (CodePage) {
  case 1250: return r1250;
  case 1251: return r1251;
  case 1253: return r1253;
  case 1254: return r1254;
  case 1257: return r1257;
  case 437: return r437;
  case 850: return r850;
  default: return r1252;
  }
}

// The byte for one code point, or -1 when the code page lacks it.
int ToByte(char32_t Code, int CodePage)
{
  if (Code < 0x80)
    return static_cast<int>(Code);
  if (CodePage == 28591)
    return Code <= 0xFF ? static_cast<int>(Code) : -1;
  if (Code > 0xFFFF)
    return -1;
  const auto& r = Reverse(CodePage);
  const auto it = r.constFind(static_cast<char16_t>(Code));
  return it == r.constEnd() ? -1 : static_cast<unsigned char>(*it);
}

} // namespace

int DocumentCodePage() { return GDocumentCodePage.load(); }

void SetDocumentCodePage(int CodePage)
{
  if (CodePage == 0)
    CodePage = 1252;
  GDocumentCodePage.store(Resolve(CodePage));
}

QString AnsiToUnicode(const QByteArray& Bytes, int CodePage)
{
  const int cp = Resolve(CodePage);
  if (cp == 28591)
    return QString::fromLatin1(Bytes);
  const char16_t* upper = UpperHalf(cp);
  QString s(Bytes.size(), Qt::Uninitialized);
  QChar* out = s.data();
  for (qsizetype i = 0; i < Bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(Bytes[i]);
    out[i] = QChar(b < 0x80 ? char16_t(b) : upper[b - 0x80]);
  }
  return s;
}

QByteArray UnicodeToAnsi(const QString& Text, int CodePage)
{
  const int cp = Resolve(CodePage);
  QByteArray out;
  out.reserve(Text.size());
  // Code points, so that a character outside the BMP gives one '?'.
  for (const char32_t c : Text.toUcs4()) {
    const int b = ToByte(c, cp);
    out.append(b < 0 ? '?' : static_cast<char>(b));
  }
  return out;
}

bool CodePageHolds(const QString& Text, int CodePage)
{
  const int cp = Resolve(CodePage);
  for (const char32_t c : Text.toUcs4())
    if (ToByte(c, cp) < 0)
      return false;
  return true;
}

int CodePageOfCharset(int Charset)
{
  switch (Charset) {
  case 0: return 1252;
  case 238: return 1250;
  case 204: return 1251;
  case 161: return 1253;
  case 162: return 1254;
  case 186: return 1257;
  default: return 0;
  }
}
