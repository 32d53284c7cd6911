/*
 * Converts text between Unicode and the code pages of documents and fonts by three paths:
 * single-byte pages through a table of their upper 128 characters and a reverse hash built from
 * it, Latin-1 (28591) as the identity, and four East Asian double-byte pages through Qt's named
 * converters. A process-wide document code page, 1252 at start, stands in wherever a caller passes
 * 0, and Resolve throws on a page none of the paths knows. Record text is written as UTF-8 while a
 * TFullTextRecords lives on the thread, and in the document page otherwise, while a live
 * TLostTexts collects the texts that page cannot hold. Both guards nest, each restoring the one
 * before it when destroyed, so they must end in reverse order of creation.
 */
#include "core/CodePage.h"

#include "core/CodePageTables.h"
#include "core/CodePageTablesMore.h"
#include "core/DosCodePageTables.h"
#include "core/Exception.h"
#include "core/LatinForms.h"
#include "platform/RtfTokenizer.h"

#include <QHash>
#include <QLocale>
#include <QStringDecoder>
#include <QStringEncoder>

#include <atomic>
#include <map>
#include <mutex>

namespace {

// Atomic so that any thread may read it while another sets it; it is stored only through
// SetDocumentCodePage, which refuses double-byte pages.
std::atomic<int> GDocumentCodePage{1252};

// Per thread, so a guard on one thread never changes how another thread writes records.
thread_local bool GFullTextRecords = false;
thread_local TLostTexts* GLostTexts = nullptr;

// Marks unassigned slots in the upper-half tables; Reverse skips them so that no character maps
// back to such a byte.
constexpr char16_t kUnassigned = 0xFFFD;

// Latin-1 is the identity and needs no table.
const char16_t* UpperHalf(int CodePage)
{
  // A null result means the page has no table; Resolve and CodePageKnown then look only at 28591
  // and the double-byte names.
  switch (CodePage) {
  case 1250: return codepage::Windows1250;
  case 1251: return codepage::Windows1251;
  case 1252: return codepage::Windows1252;
  case 1253: return codepage::Windows1253;
  case 1254: return codepage::Windows1254;
  case 1257: return codepage::Windows1257;
  case 1255: return codepage::Windows1255;
  case 1256: return codepage::Windows1256;
  case 1258: return codepage::Windows1258;
  case 874: return codepage::Windows874;
  case 10000: return codepage::MacRoman;
  case 10007: return codepage::MacCyrillic;
  case 10029: return codepage::MacCentralEurope;
  case 10006: return codepage::MacGreek;
  case 437: return codepage::Dos437;
  case 850: return codepage::Dos850;
  default: return codepage::DosUpperHalf(CodePage);
  }
}

// The double-byte code pages of East Asian fonts, through Qt's converters
// (ICU): their lead bytes start sequences of two.
const char* DoubleByteName(int CodePage)
{
  switch (CodePage) {
  case 932: return "windows-932";
  case 936: return "windows-936";
  case 949: return "windows-949";
  case 950: return "windows-950";
  default: return nullptr;
  }
}

int Resolve(int CodePage)
{
  // Example: with the document page at 1250, Resolve(0) gives 1250, while Resolve(932) gives 932
  // because it has a converter.
  const int cp = CodePage == 0 ? GDocumentCodePage.load() : CodePage;
  if (cp != 28591 && !UpperHalf(cp) && !DoubleByteName(cp))
    throw Exception(QStringLiteral("Unsupported code page %1").arg(cp));
  return cp;
}

QString DoubleByteToUnicode(const QByteArray& Bytes, const char* Name)
{
  // Stateless: each call starts afresh, so a lead byte left at the end of one call is not carried
  // into the next.
  QStringDecoder D(Name, QStringConverter::Flag::Stateless);
  if (!D.isValid())
    throw Exception(QStringLiteral("Unsupported code page %1").arg(QLatin1String(Name)));
  return D.decode(Bytes);
}

// A code point the code page cannot hold becomes '?': each one is encoded
// and decoded again.
QByteArray UnicodeToDoubleByte(const QString& Text, const char* Name, bool* AllHeld = nullptr)
{
  QStringEncoder E(Name, QStringConverter::Flag::Stateless);
  QStringDecoder D(Name, QStringConverter::Flag::Stateless);
  if (!E.isValid() || !D.isValid())
    throw Exception(QStringLiteral("Unsupported code page %1").arg(QLatin1String(Name)));
  QByteArray Out;
  Out.reserve(Text.size() * 2);
  if (AllHeld)
    *AllHeld = true;
  // Bytes under 0x80 are copied without the converter. Every other code point is encoded alone and
  // decoded back, and anything that does not round-trip to the same character counts as missing.
  for (const char32_t C : Text.toUcs4()) {
    if (C < 0x80) {
      Out.append(char(C));
      continue;
    }
    const QString One = QString::fromUcs4(&C, 1);
    const QByteArray B = E.encode(One);
    if (!B.isEmpty() && D.decode(B) == One) {
      Out.append(B);
    } else {
      Out.append('?');
      if (AllHeld)
        *AllHeld = false;
    }
  }
  return Out;
}

// Unicode -> byte for the upper half; built once per code page.
const QHash<char16_t, char>& Reverse(int CodePage)
{
  // Table index i stands for byte 0x80 + i, so index 5 maps back to byte 0x85; if two bytes share
  // one character, the later insert wins.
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
  static const QHash<char16_t, char> r1255 = build(codepage::Windows1255);
  static const QHash<char16_t, char> r1256 = build(codepage::Windows1256);
  static const QHash<char16_t, char> r1258 = build(codepage::Windows1258);
  static const QHash<char16_t, char> r874 = build(codepage::Windows874);
  static const QHash<char16_t, char> rMac = build(codepage::MacRoman);
  // Pages with a table but no fixed hash here (such as 10007, 10029 or 10006) fall through to the
  // lazily built map below.
  switch (CodePage) {
  case 1250: return r1250;
  case 1251: return r1251;
  case 1253: return r1253;
  case 1254: return r1254;
  case 1257: return r1257;
  case 437: return r437;
  case 850: return r850;
  case 1255: return r1255;
  case 1256: return r1256;
  case 1258: return r1258;
  case 874: return r874;
  case 10000: return rMac;
  case 1252: return r1252;
  default: {
    // The other code pages of old tables (DOS, Macintosh), each when it is
    // first written.
    const char16_t* Table = UpperHalf(CodePage);
    if (!Table)
      return r1252;
    // The reference returned stays valid after the lock is released because std::map never moves
    // its nodes on insert and no entry is ever erased.
    static std::mutex Lock;
    static std::map<int, QHash<char16_t, char>> Dos;
    const std::lock_guard<std::mutex> Hold(Lock);
    auto it = Dos.find(CodePage);
    if (it == Dos.end())
      it = Dos.emplace(CodePage, build(Table)).first;
    return it->second;
  }
  }
}

// The byte for one code point, or -1 when the code page lacks it.
int ToByte(char32_t Code, int CodePage)
{
  // ASCII is the same byte in every page, Latin-1 maps U+0000 to U+00FF straight through, and
  // nothing above the BMP fits a char16_t table.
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

bool CodePageKnown(int CodePage)
{
  return CodePage == 28591 || UpperHalf(CodePage) || DoubleByteName(CodePage);
}

void SetDocumentCodePage(int CodePage)
{
  // Here 0 means 1252, not the current page as in Resolve; an unknown page throws in Resolve and
  // leaves the stored page unchanged.
  if (CodePage == 0)
    CodePage = 1252;
  // Documents hold single-byte text only.
  if (DoubleByteName(CodePage))
    throw Exception(QStringLiteral("Unsupported code page %1").arg(CodePage));
  GDocumentCodePage.store(Resolve(CodePage));
}

int LocaleCodePage(const QLocale& Locale)
{
  // Chooses the Windows single-byte page by language. Languages written in two alphabets choose by
  // script: Serbian in Cyrillic gives 1251, in Latin 1250.
  switch (Locale.language()) {
  case QLocale::Polish:
  case QLocale::Hungarian:
  case QLocale::Czech:
  case QLocale::Slovak:
  case QLocale::Slovenian:
  case QLocale::Croatian:
  case QLocale::Romanian:
  case QLocale::Albanian: return 1250;
  // Written in either alphabet.
  case QLocale::Serbian:
  case QLocale::Bosnian: return Locale.script() == QLocale::CyrillicScript ? 1251 : 1250;
  case QLocale::Azerbaijani:
  case QLocale::Uzbek: return Locale.script() == QLocale::CyrillicScript ? 1251 : 1254;
  case QLocale::Russian:
  case QLocale::Ukrainian:
  case QLocale::Belarusian:
  case QLocale::Bulgarian:
  case QLocale::Macedonian:
  case QLocale::Kazakh:
  case QLocale::Kyrgyz:
  case QLocale::Tatar:
  case QLocale::Mongolian: return 1251;
  case QLocale::Greek: return 1253;
  case QLocale::Turkish: return 1254;
  case QLocale::Estonian:
  case QLocale::Latvian:
  case QLocale::Lithuanian: return 1257;
  default: return 1252;
  }
}

int SystemCodePage()
{
  // The character type's category: the messages' language may differ (a
  // Polish system with English messages still writes Polish letters).
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    // The first variable that is set decides, and later ones are never looked at. Example:
    // "sr_RS.UTF-8@latin" has the modifier "latin" and the locale "sr_RS", which is rebuilt with
    // the Latin script and gives 1250.
    const QString name = qEnvironmentVariable(variable);
    if (name.isEmpty())
      continue;
    // language_TERRITORY.encoding@modifier
    const QString modifier = name.section(QLatin1Char('@'), 1);
    const QLocale locale(name.section(QLatin1Char('@'), 0, 0).section(QLatin1Char('.'), 0, 0));
    if (modifier == QLatin1String("latin"))
      return LocaleCodePage(QLocale(locale.language(), QLocale::LatinScript, locale.territory()));
    if (modifier == QLatin1String("cyrillic"))
      return LocaleCodePage(QLocale(locale.language(), QLocale::CyrillicScript, locale.territory()));
    return LocaleCodePage(locale);
  }
  return 1252;
}

int SystemOemCodePage()
{
  // The DOS page paired with each Windows page; every other system page gets 850.
  switch (SystemCodePage()) {
  case 1250: return 852;
  case 1251: return 866;
  case 1253: return 737;
  case 1254: return 857;
  case 1257: return 775;
  default: return 850;
  }
}

QString AnsiToUnicode(const QByteArray& Bytes, int CodePage)
{
  const int cp = Resolve(CodePage);
  if (cp == 28591)
    return QString::fromLatin1(Bytes);
  if (const char* Name = DoubleByteName(cp))
    return DoubleByteToUnicode(Bytes, Name);
  const char16_t* upper = UpperHalf(cp);
  // One byte gives one QChar, so the result is exactly as long as the input, and bytes the table
  // leaves unassigned come out as U+FFFD.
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
  if (const char* Name = DoubleByteName(cp))
    return UnicodeToDoubleByte(Text, Name);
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
  if (const char* Name = DoubleByteName(cp)) {
    bool Held = false;
    // The encoded bytes are thrown away; only the flag is used.
    UnicodeToDoubleByte(Text, Name, &Held);
    return Held;
  }
  for (const char32_t c : Text.toUcs4())
    if (ToByte(c, cp) < 0)
      return false;
  return true;
}

namespace {

bool HeldBy(char32_t Code, int CodePage)
{
  if (const char* Name = DoubleByteName(CodePage)) {
    bool Held = false;
    UnicodeToDoubleByte(QString::fromUcs4(&Code, 1), Name, &Held);
    return Held;
  }
  return ToByte(Code, CodePage) >= 0;
}

bool IsCombiningMark(char32_t Code)
{
  const QChar::Category c = QChar::category(Code);
  return c == QChar::Mark_NonSpacing || c == QChar::Mark_SpacingCombining || c == QChar::Mark_Enclosing;
}

// The letter's Latin spelling, else its base letter without its marks;
// null when neither is there.
QString SpellingOf(char32_t Code, int CodePage)
{
  if (const char* Latin = LatinFormOf(Code))
    return QString::fromLatin1(Latin);
  // Form D splits a precomposed letter, for example U+00E9 into 'e' and U+0301. A code point that
  // does not decompose comes back as itself and is skipped.
  const QList<uint> Parts = QString::fromUcs4(&Code, 1).normalized(QString::NormalizationForm_D).toUcs4();
  if (Parts.size() > 1 && Parts[0] != Code) {
    const char32_t Base = Parts[0];
    if (HeldBy(Base, CodePage))
      return QString::fromUcs4(&Base, 1);
    if (const char* Latin = LatinFormOf(Base))
      return QString::fromLatin1(Latin);
  }
  return QString();
}

} // namespace

QString ClosestText(const QString& Text, int CodePage)
{
  const int cp = Resolve(CodePage);
  const QList<uint> Codes = Text.toUcs4();
  QString Out;
  Out.reserve(Text.size());
  // Each code point is kept if the page holds it, dropped if it is a lone combining mark, or else
  // replaced by its spelling, or '?' when there is none.
  for (qsizetype i = 0; i < Codes.size(); ++i) {
    const char32_t C = Codes[i];
    if (HeldBy(C, cp)) {
      Out += QString::fromUcs4(&C, 1);
      continue;
    }
    // The marks of a letter go with it.
    if (IsCombiningMark(C))
      continue;
    QString Spelled = SpellingOf(C, cp);
    if (Spelled.isNull()) {
      Out += QLatin1Char('?');
      continue;
    }
    // A capital spelled with two letters stays all capitals in a word of
    // capitals: "ΘΕΜΑ" -> "THEMA", "Θέμα" -> "Thema".
    if (Spelled.size() > 1 && QChar::isUpper(C) &&
        ((i + 1 < Codes.size() && QChar::isUpper(Codes[i + 1])) ||
         (i > 0 && QChar::isUpper(Codes[i - 1]) && !(i + 1 < Codes.size() && QChar::isLower(Codes[i + 1])))))
      Spelled = Spelled.toUpper();
    Out += Spelled;
  }
  return Out;
}

QByteArray RecordTextToBytes(const QString& Text)
{
  // Missing characters become '?' here, and the text is noted; OwnRecordTextToBytes reshapes the
  // text instead and only flags that it did.
  if (GFullTextRecords)
    return Text.toUtf8();
  TLostTexts::Note(Text);
  return UnicodeToAnsi(Text);
}

QByteArray OwnRecordTextToBytes(const QString& Text)
{
  if (GFullTextRecords)
    return Text.toUtf8();
  if (CodePageHolds(Text))
    return UnicodeToAnsi(Text);
  TLostTexts::NoteReshaped();
  return UnicodeToAnsi(ClosestText(Text));
}

QString RecordBytesToText(const QByteArray& Bytes)
{
  return GFullTextRecords ? QString::fromUtf8(Bytes) : AnsiToUnicode(Bytes);
}

QString RecordBytesToText(const QByteArray& Bytes, int CodePage)
{
  return GFullTextRecords ? QString::fromUtf8(Bytes) : AnsiToUnicode(Bytes, CodePage);
}

// Saves the thread's previous flag and turns UTF-8 records on; the destructor puts the saved flag
// back.
TFullTextRecords::TFullTextRecords() : FPrevious(GFullTextRecords) { GFullTextRecords = true; }

TFullTextRecords::~TFullTextRecords() { GFullTextRecords = FPrevious; }

TLostTexts::TLostTexts() : FPrevious(GLostTexts) { GLostTexts = this; }

TLostTexts::~TLostTexts() { GLostTexts = FPrevious; }

void TLostTexts::NoteReshaped()
{
  if (GLostTexts)
    GLostTexts->FReshaped = true;
}

void TLostTexts::Note(const QString& Text)
{
  // Collects only the texts the document page cannot hold, each distinct text once, in the order
  // they first appear.
  if (GLostTexts && !CodePageHolds(Text) && !GLostTexts->FSeen.contains(Text)) {
    GLostTexts->FSeen.insert(Text);
    GLostTexts->FTexts.append(Text);
  }
}

int CodePageOfCharset(int Charset) { return platform::rtf::CodePageOfCharset(Charset); }

int FontCodePageOfCharset(int Charset)
{
  // The four East Asian charsets map to double-byte pages for fonts only; SetDocumentCodePage
  // refuses these pages as document pages.
  switch (Charset) {
  case 128: return 932;
  case 129: return 949;
  case 134: return 936;
  case 136: return 950;
  default: return CodePageOfCharset(Charset);
  }
}
