#include "printing/TextDecoder.h"

#include "core/CodePage.h"
#include "core/Exception.h"

#include <algorithm>

namespace datasource {

namespace {

// East Asian code pages: a character may take two bytes.
bool DoubleByte(int CodePage)
{
  return CodePage == 932 || CodePage == 936 || CodePage == 949 || CodePage == 950;
}

// The upper half of a single-byte code page; 1252 for one the program does
// not know.
void FillUpperHalf(int& CodePage, char16_t* Upper)
{
  QByteArray high(128, Qt::Uninitialized);
  for (int b = 0; b < 128; ++b)
    high[b] = char(0x80 + b);
  QString s;
  try {
    s = AnsiToUnicode(high, CodePage);
  } catch (const Exception&) {
    CodePage = 1252;
    s = AnsiToUnicode(high, CodePage);
  }
  for (int b = 0; b < 128; ++b)
    Upper[b] = s.size() == 128 ? s[b].unicode() : char16_t(0xFFFD);
}

void Put(char32_t Code, QChar*& Out)
{
  if (Code >= 0x10000) {
    *Out++ = QChar(QChar::highSurrogate(Code));
    *Out++ = QChar(QChar::lowSurrogate(Code));
  } else
    *Out++ = QChar(char16_t(Code));
}

// The bytes the decoder looks at before it decides how a text without a
// mark and without a named character set is read.
constexpr qsizetype SniffBytes = 1024;

} // namespace

int Utf16ByZeroBytes(QByteArrayView Head)
{
  const qsizetype units = std::min<qsizetype>(Head.size(), SniffBytes) / 2;
  qsizetype even = 0, odd = 0;
  for (qsizetype i = 0; i < units; ++i) {
    even += Head[2 * i] == 0 ? 1 : 0;
    odd += Head[2 * i + 1] == 0 ? 1 : 0;
  }
  // Text of other scripts has fewer such units, but its blanks, digits,
  // separators and line ends still have them; a zero low byte (U+4E00)
  // is rare.
  if (odd > 0 && odd * 8 >= units && odd > 4 * even)
    return CodePageUtf16LE;
  if (even > 0 && even * 8 >= units && even > 4 * odd)
    return CodePageUtf16BE;
  return 0;
}

TTextDecoder::TTextDecoder(int CodePage) : FNamed(CodePage)
{
  // A single-byte code page named for the file reads its bytes and the
  // bytes of UTF-8 text that are no UTF-8 (a mark overrode the name); else
  // the system's does.
  const bool single =
    CodePage != 0 && CodePage != CodePageUtf8 && CodePage != CodePageUtf16LE && CodePage != CodePageUtf16BE;
  FSystem = single ? CodePage : SystemCodePage();
  int table = DoubleByte(FSystem) ? SystemCodePage() : FSystem;
  FillUpperHalf(table, FUpper);
  if (!DoubleByte(FSystem))
    FSystem = table;
}

int TTextDecoder::CodePage() const
{
  switch (FMode) {
  case TMode::Utf8: return CodePageUtf8;
  case TMode::Utf16LE: return CodePageUtf16LE;
  case TMode::Utf16BE: return CodePageUtf16BE;
  default: return FSystem;
  }
}

// Chooses how the text is read from its first bytes (up to three, up to
// SniffBytes where no character set is named) and drops a byte-order mark.
void TTextDecoder::Begin(QByteArrayView& Piece)
{
  if (Piece.startsWith("\xEF\xBB\xBF")) {
    FMode = TMode::Utf8;
    FNamedUtf8 = true;
    Piece = Piece.sliced(3);
  } else if (Piece.startsWith("\xFF\xFE")) {
    FMode = TMode::Utf16LE;
    Piece = Piece.sliced(2);
  } else if (Piece.startsWith("\xFE\xFF")) {
    FMode = TMode::Utf16BE;
    Piece = Piece.sliced(2);
  } else if (FNamed == 0) {
    const int utf16 = Utf16ByZeroBytes(Piece);
    FMode = utf16 == CodePageUtf16LE   ? TMode::Utf16LE
            : utf16 == CodePageUtf16BE ? TMode::Utf16BE
                                       : TMode::Auto;
  } else if (FNamed == CodePageUtf8) {
    FMode = TMode::Utf8;
    FNamedUtf8 = true;
  } else if (FNamed == CodePageUtf16LE)
    FMode = TMode::Utf16LE;
  else if (FNamed == CodePageUtf16BE)
    FMode = TMode::Utf16BE;
  else
    FMode = TMode::SingleByte;
}

QString TTextDecoder::Decode(QByteArrayView Piece)
{
  QByteArray joined;
  if (!FCarry.isEmpty()) {
    joined = FCarry + Piece.toByteArray();
    FCarry.clear();
    Piece = joined;
  }
  if (FMode == TMode::Start) {
    // The mark takes three bytes at most; a text whose character set is
    // not named shows its zero bytes in its first ones.
    if (Piece.size() < (FNamed == 0 ? SniffBytes : 3)) {
      FCarry = Piece.toByteArray();
      return QString();
    }
    Begin(Piece);
  }
  const auto* p = reinterpret_cast<const uchar*>(Piece.data());
  const qsizetype n = Piece.size();
  QString out;
  if (FMode == TMode::SingleByte) {
    DecodeSingleByte(p, n, out);
    return out;
  }
  // A unit per byte at most; a character of four bytes takes two.
  out.resize(FMode == TMode::Utf16LE || FMode == TMode::Utf16BE ? n / 2 + 2 : n);
  QChar* o = out.data();
  if (FMode == TMode::Utf16LE || FMode == TMode::Utf16BE)
    DecodeUtf16(p, n, o);
  else
    DecodeUtf8(p, n, o);
  out.truncate(o - out.constData());
  if (FMode == TMode::SingleByte && !FCarry.isEmpty()) {
    // Auto mode became the system's code page in the middle of a piece:
    // the rest follows.
    const QByteArray rest = std::move(FCarry);
    FCarry.clear();
    QString tail;
    DecodeSingleByte(reinterpret_cast<const uchar*>(rest.constData()), rest.size(), tail);
    out += tail;
  }
  return out;
}

QString TTextDecoder::Finish()
{
  if (FMode == TMode::Start) {
    QByteArrayView rest(FCarry);
    Begin(rest);
    const QByteArray bytes = rest.toByteArray();
    FCarry.clear();
    if (bytes.isEmpty())
      return QString();
    const QString text = Decode(bytes);
    return text + Finish();
  }
  QString out;
  if (!FCarry.isEmpty()) {
    const QByteArray rest = std::move(FCarry);
    FCarry.clear();
    switch (FMode) {
    case TMode::SingleByte: out = AnsiToUnicode(rest, FSystem); break;
    case TMode::Utf16LE:
    case TMode::Utf16BE:
      // An odd byte at the end.
      out = QString(QChar(QChar::ReplacementCharacter));
      ++FBroken;
      break;
    default:
      // A character of several bytes cut short: its bytes in the system's
      // code page.
      for (const char b : rest)
        out += QChar(uchar(b) < 0x80 ? char16_t(uchar(b)) : FUpper[uchar(b) - 0x80]);
      FForeign += rest.size();
      break;
    }
  }
  if (FHighSurrogate) {
    out += QChar(QChar::ReplacementCharacter);
    ++FBroken;
    FHighSurrogate = 0;
  }
  return out;
}

void TTextDecoder::DecodeUtf8(const uchar* P, qsizetype N, QChar*& Out)
{
  qsizetype i = 0;
  while (i < N) {
    const uchar c = P[i];
    if (c < 0x80) {
      *Out++ = QChar(char16_t(c));
      ++i;
      continue;
    }
    char32_t code = 0;
    const int len = Utf8Sequence(P + i, N - i, code);
    if (len == 0) {
      // Cut at the piece's end: the next piece finishes it.
      FCarry = QByteArray(reinterpret_cast<const char*>(P + i), N - i);
      return;
    }
    const bool valid = len > 0;
    if (valid) {
      Put(code, Out);
      i += len;
      if (FMode == TMode::Auto) {
        FMode = TMode::Utf8;
        FUtf8Seen = true;
      }
      continue;
    }
    if (FMode == TMode::Auto) {
      // The first character beyond ASCII is no UTF-8: the text is in the
      // system's code page, from here on as before.
      FMode = TMode::SingleByte;
      FCarry = QByteArray(reinterpret_cast<const char*>(P + i), N - i);
      return;
    }
    *Out++ = QChar(FUpper[c - 0x80]);
    ++FForeign;
    ++i;
  }
}

void TTextDecoder::DecodeUtf16(const uchar* P, qsizetype N, QChar*& Out)
{
  const bool le = FMode == TMode::Utf16LE;
  qsizetype i = 0;
  for (; i + 1 < N; i += 2) {
    const char16_t u = le ? char16_t(P[i] | (P[i + 1] << 8)) : char16_t((P[i] << 8) | P[i + 1]);
    if (FHighSurrogate) {
      if (QChar::isLowSurrogate(u)) {
        *Out++ = QChar(FHighSurrogate);
        *Out++ = QChar(u);
        FHighSurrogate = 0;
        continue;
      }
      *Out++ = QChar(QChar::ReplacementCharacter);
      ++FBroken;
      FHighSurrogate = 0;
    }
    if (QChar::isHighSurrogate(u))
      FHighSurrogate = u;
    else if (QChar::isLowSurrogate(u)) {
      *Out++ = QChar(QChar::ReplacementCharacter);
      ++FBroken;
    } else
      *Out++ = QChar(u);
  }
  if (i < N)
    FCarry = QByteArray(1, char(P[i]));
}

void TTextDecoder::DecodeSingleByte(const uchar* P, qsizetype N, QString& Out)
{
  if (DoubleByte(FSystem)) {
    // A character of two bytes never holds a byte below 0x40: the piece
    // ends after the last such byte, the rest waits for the next.
    qsizetype end = N;
    while (end > 0 && P[end - 1] >= 0x40)
      --end;
    if (end == 0)
      end = N;
    FCarry = QByteArray(reinterpret_cast<const char*>(P + end), N - end);
    Out = AnsiToUnicode(QByteArray::fromRawData(reinterpret_cast<const char*>(P), end), FSystem);
    return;
  }
  Out.resize(N);
  QChar* o = Out.data();
  for (qsizetype i = 0; i < N; ++i)
    o[i] = QChar(P[i] < 0x80 ? char16_t(P[i]) : FUpper[P[i] - 0x80]);
}

} // namespace datasource
