/*
 * Checks TRTFParser event by event: Recorder wires all four callbacks and writes each event as a
 * short token, so a whole parse compares as one string. The table of cases covers control words
 * and their numbers, escapes, skipped destinations, Unicode characters with their fallbacks, and
 * input cut off at the end. Further tests check the depth seen inside events and after a stream
 * parse, errors that raise Exception after earlier events have fired, the nesting limit, and the
 * static list of skipped destination names.
 */
#include "richtext/RTFParser.h"

#include "core/Exception.h"
#include "core/Localizer.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QStringList>

namespace richtext_rtf_parser_test_cases {

namespace {

// The events as one line: T(text) for a run (bytes above 127 as \xx),
// C(name) or C(name=N) for a control word, U(hex) for a Unicode character,
// G1/G0 for the depth after a group event.
QString Escape(const QByteArray& Bytes)
{
  QString S;
  for (char c : Bytes) {
    // Converted to uchar because char may be signed, which would make a byte such as 0xe4
    // negative; as uchar it is 228 and prints as \e4.
    const auto u = uchar(c);
    if (u < 32 || u > 126)
      S += QStringLiteral("\\%1").arg(u, 2, 16, QLatin1Char('0'));
    else
      S += QLatin1Char(c);
  }
  return S;
}

struct Recorder
{
  QStringList Events;
  void Wire(TRTFParser& P)
  {
    P.OnText = [this](TRTFParser&, const QByteArray& T) { Events << "T(" + Escape(T) + ")"; };
    P.OnControl = [this](TRTFParser&, const QString& N, bool Has, int Num) {
      Events << (Has ? QStringLiteral("C(%1=%2)").arg(N).arg(Num) : QStringLiteral("C(%1)").arg(N));
    };
    // Depth is read after the parser has applied the brace, so an opening brace at top level
    // records G1 and its closing brace G0.
    P.OnGroup = [this](TRTFParser& S) { Events << QStringLiteral("G%1").arg(S.Depth); };
    // The code is printed in lowercase hex without padding, so U+00A0 shows as U(a0).
    P.OnUnicode = [this](TRTFParser&, char16_t C) { Events << QStringLiteral("U(%1)").arg(int(C), 0, 16); };
  }
};

QString ParseEvents(const QByteArray& Rtf)
{
  TRTFParser P;
  Recorder R;
  R.Wire(P);
  P.Parse(Rtf);
  return R.Events.join(' ');
}

// Rtf and Events are QByteArray so cases can hold NUL bytes and strings built at run time, such as
// the 100-letter control word.
struct EventCase
{
  const char* Name;
  QByteArray Rtf;
  QByteArray Events;
};

class RTFParserEvents : public ::testing::TestWithParam<EventCase>
{};

TEST_P(RTFParserEvents, ReportsTheseEvents)
{
  // Compared as std::string so a failure prints both event lines in full.
  EXPECT_EQ(ParseEvents(GetParam().Rtf).toStdString(), GetParam().Events.toStdString());
}

const EventCase EventCases[] = {
  {"HexEscapeInRun", "{\\rtf1 A\\'e4B}", "G1 C(rtf=1) T(A\\e4B) G0"},
  {"BlankDelimiterConsumed", "{\\fs24 x}", "G1 C(fs=24) T(x) G0"},
  {"OnlyOneBlankConsumed", "{\\b  x}", "G1 C(b) T( x) G0"},
  {"NegativeNumber", "{\\li-360 x}", "G1 C(li=-360) T(x) G0"},
  {"MinusWithoutDigits", "{\\li-x}", "G1 C(li) T(x) G0"},
  {"NonBlankDelimiterReadAgain", "{\\b0;x}", "G1 C(b=0) T(;x) G0"},
  {"EscapedBracesAndBackslash", "{a\\{b\\}c\\\\d}", "G1 T(a{b}c\\d) G0"},
  {"UpperCaseReportedLower", "{\\PAR\\Fs20 x}", "G1 C(par) C(fs=20) T(x) G0"},
  {"NamedQuotesAndDashes", "{\\lquote\\rquote\\ldblquote\\RDBLQUOTE\\bullet\\endash\\emdash}",
   "G1 T(\\91\\92\\93\\94\\95\\96\\97) G0"},
  // Only the double quotes are matched regardless of case.
  {"UpperCaseQuoteIsAControlWord", "{\\LQUOTE x}", "G1 C(lquote) T(x) G0"},
  {"InfoGroupSkipped", "{\\rtf1{\\info{\\title Some words}\\author X}after}",
   "G1 C(rtf=1) G2 G3 G2 G1 T(after) G0"},
  {"StylesheetSkipped", "{{\\stylesheet{\\s0 Normal;}}\\b x}", "G1 G2 G3 G2 G1 C(b) T(x) G0"},
  {"SkipEndsWithItsGroup", "{{\\pict 0a0b}x}", "G1 G2 G1 T(x) G0"},
  {"LineBreaksNeverText", "{ab\r\ncd\n}", "G1 T(abcd) G0"},
  {"HexEscapeAcrossLineBreak", "{a\\'\r\ne4b}", "G1 T(a\\e4b) G0"},
  // A brace between the escape and its digits is handled; the escape still waits.
  {"HexEscapeWaitsOverBraces", "{a\\'{}e4}", "G1 T(a) G2 G1 T(\\e4) G0"},
  {"ControlSymbolsReported", "{a\\-c\\*}", "G1 T(a) C(-) T(c) C(*) G0"},
  // What the user typed as a blank and a hyphen that do not break comes as
  // those characters, with the fallback that stands for them in 8 bits.
  {"NonBreakingSpaceAndHyphen", "{a\\~b\\_c}", "G1 T(a) U(a0) T(b) U(2011) T(c) G0"},
  {"NonBreakingHyphenAsAFallback", "{\\u8209\\_c}", "G1 U(2011) T(c) G0"},
  {"TwoOpenOneClose", "{{a}", "G1 G2 T(a) G1"},
  {"UnflushedTextAtEndNotReported", "{a}bc", "G1 T(a) G0"},
  {"BackslashAtEndDropped", "{a}b\\", "G1 T(a) G0"},
  {"BackslashNextToLastDropped", "{a}b\\x", "G1 T(a) G0"},
  {"WordAtEndNotReported", "{a}\\par", "G1 T(a) G0"},
  {"NumberAtEndNotReported", "{a}\\fs2", "G1 T(a) G0"},
  {"HexEscapeAtEnd", "{a}\\'e", "G1 T(a) G0"},
  {"LongWordCut", "{\\" + QByteArray(100, 'a') + " x}",
   "G1 C(" + QByteArray(TRTFParser::MaxNameLength, 'a') + ") T(x) G0"},
  {"HugeNumberSaturates", "{\\fs99999999999999999999 x}", "G1 C(fs=2147483647) T(x) G0"},
  {"HugeNegativeNumber", "{\\fs-99999999999999999999 x}", "G1 C(fs=-2147483647) T(x) G0"},
  {"NulByteIsText", QByteArray("{a\0b}", 5), "G1 T(a\\00b) G0"},
  // \uN: one character; the next \ucN characters (1 by default) are its
  // fallback and dropped. An escape or a special character counts as one.
  {"UnicodeSkipsOneFallback", "{a\\u8322\\'32b}", "G1 T(a) U(2082) T(b) G0"},
  {"UnicodeDigitFallbackAfterBlank", "{\\u8322 2b}", "G1 U(2082) T(b) G0"},
  {"UnicodeNegativeIsSigned16Bit", "{\\u-4064?x\\u-1 y}", "G1 U(f020) T(x) U(ffff) G0"},
  {"UnicodeFallbackOfTwo", "{\\uc2\\u1055\\'cf\\'f0c}", "G1 C(uc=2) U(41f) T(c) G0"},
  {"UnicodeWithoutFallback", "{\\uc0\\u1055 ab}", "G1 C(uc=0) U(41f) T(ab) G0"},
  {"UnicodeSpecialCharacterIsTheFallback", "{\\u1055\\{x\\u1056\\lquote y}", "G1 U(41f) T(x) U(420) T(y) G0"},
  {"FallbackLengthBelongsToItsGroup", "{{\\uc2 x}\\u1055ab}", "G1 G2 C(uc=2) T(x) G1 U(41f) T(b) G0"},
  {"ControlWordEndsTheFallback", "{\\uc3\\u1055a\\b c}", "G1 C(uc=3) U(41f) C(b) T(c) G0"},
  {"GroupEndsTheFallback", "{\\u1055{x}y}", "G1 U(41f) G2 T(x) G1 T(y) G0"},
  {"NextUnicodeEndsTheFallback", "{\\uc2\\u1055\\u1056abc}", "G1 C(uc=2) U(41f) U(420) T(c) G0"},
  {"UnicodeInSkippedGroupNotReported", "{{\\info\\u1055?}x}", "G1 G2 G1 T(x) G0"},
  {"UnicodeOutOfRangeIsAWord", "{\\u70000?\\u-40000!}", "G1 C(u=70000) T(?) C(u=-40000) T(!) G0"},
  {"FallbackLengthCapped", "{\\uc99\\u1055abcdefghijk}", "G1 C(uc=99) U(41f) T(ijk) G0"},
};

INSTANTIATE_TEST_SUITE_P(Cases, RTFParserEvents, ::testing::ValuesIn(EventCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(RTFParser, DepthSeenInsideEventsAndFromStream)
{
  QByteArray Rtf = "xx{\\b{\\i y}}";
  QBuffer Buf(&Rtf);
  ASSERT_TRUE(Buf.open(QIODevice::ReadOnly));
  Buf.seek(2); // parsing starts at the stream's position
  TRTFParser P;
  QStringList Seen;
  // The depth seen in a control or text event is that of the group holding it: \b is in group 1,
  // \i and y in group 2.
  P.OnControl = [&](TRTFParser& S, const QString& N, bool, int) { Seen << N + QString::number(S.Depth); };
  P.OnText = [&](TRTFParser& S, const QByteArray& T) {
    Seen << QString::fromLatin1(T) + QString::number(S.Depth);
  };
  P.Parse(Buf);
  EXPECT_EQ(Seen.join(' ').toStdString(), "b1 i2 y2");
  // Balanced braces bring Depth back to 0 once Parse returns.
  EXPECT_EQ(P.Depth, 0);
}

TEST(RTFParser, EventsAreOptional)
{
  TRTFParser P;
  EXPECT_NO_THROW(P.Parse(QByteArray("{\\rtf1 a{\\b b}\\'41}")));
}

// EventsBefore is what the recorder holds when the exception comes; Message is either
// StackUnderflow or the two characters that follow a bad \' escape.
struct ErrorCase
{
  const char* Name;
  QByteArray Rtf;
  const char* EventsBefore;
  const char* Message;
};

TEST(RTFParser, ErrorsKeepEventsFiredBefore)
{
  // Text still pending when the error comes is not reported: in "{a\'zz}" only G1 is recorded,
  // with no T(a), while "{a}}b" records the whole first group before the extra closing brace
  // raises, and "b" is never seen.
  const ErrorCase Cases[] = {
    {"Underflow", "{a}}b", "G1 T(a) G0", "StackUnderflow"},
    {"UnderflowFirst", "}", "", "StackUnderflow"},
    {"BadHex", "{a\\'zz}", "G1", "zz"},
    {"BadLowDigit", "{a\\'4g}", "G1", "4g"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    TRTFParser P;
    Recorder R;
    R.Wire(P);
    try {
      P.Parse(C.Rtf);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& E) {
      // Bad escapes name their two characters in the language's text.
      const QString Expected =
        QLatin1String(C.Message) == QLatin1String("StackUnderflow")
          ? QStringLiteral("StackUnderflow")
          : FormatLangText(QStringLiteral("IDS_RTFBADHEX"), {QString::fromLatin1(C.Message)});
      EXPECT_EQ(E.Message().toStdString(), Expected.toStdString());
    }
    EXPECT_EQ(R.Events.join(' ').toStdString(), C.EventsBefore);
  }
}

TEST(RTFParser, DeepNestingRefusedCleanly)
{
  TRTFParser P;
  int Groups = 0;
  P.OnGroup = [&](TRTFParser&) { ++Groups; };
  // Of 100000 opening braces, OnGroup fires for the first MaxDepth, then the next brace raises.
  EXPECT_THROW(P.Parse(QByteArray(100000, '{')), Exception);
  EXPECT_EQ(Groups, TRTFParser::MaxDepth);
  // Exactly at the limit is fine.
  TRTFParser Q;
  EXPECT_NO_THROW(
    Q.Parse(QByteArray(TRTFParser::MaxDepth, '{') + "x" + QByteArray(TRTFParser::MaxDepth, '}')));
}

TEST(RTFParser, SkippedDestinationList)
{
  // Matching is case-sensitive: "Info" is not skipped although \info groups are, as
  // InfoGroupSkipped shows; the empty name is not skipped either.
  for (const char* N : {"bin", "author", "footnote", "pict", "stylesheet", "xe", "private1"})
    EXPECT_TRUE(TRTFParser::IsSkippedDestination(QString::fromLatin1(N))) << N;
  for (const char* N : {"fonttbl", "colortbl", "field", "fldinst", "par", "Info", ""})
    EXPECT_FALSE(TRTFParser::IsSkippedDestination(QString::fromLatin1(N))) << N;
}

} // namespace
} // namespace richtext_rtf_parser_test_cases
