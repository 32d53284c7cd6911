/*
 * Checks how TRTFBasicDrawer turns RTF bytes into a flat token list and measures it. SetRTF parses
 * a document into word, break, paragraph-end, alignment and field tokens, each carrying a font
 * format. Tokens() exposes the result, FontTable() and ColorTable() give the parsed tables, and
 * MergeFields swaps field tokens for values from a TRTFMergeSource. Most cases compare the
 * one-line rendering built by Describe. Others check charset decoding, the token cap, recovery
 * after errors, and measured heights and advances.
 */
#include "richtext/RTFBasicDrawer.h"
#include "richtext/RTFMergeSource.h"

#include "core/Exception.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QStringList>

namespace richtext_rtf_token_test_cases {

namespace {

// Tokens as one line: W(text) word, B(text) break, P paragraph end,
// A<n> alignment, F(name) field; a word, break or field is followed by its
// format in brackets when it differs from the token before.
QString Describe(const std::vector<TRTFToken>& Tokens, bool WithFormat = true)
{
  QStringList Out;
  // Size -1 matches no parsed format, since sizes are kept between 1 and 1638 (see SizesBounded),
  // so the first word, break or field always prints its format.
  TRTFFormat Last;
  Last.Size = -1;
  for (const auto& T : Tokens) {
    QString S;
    switch (T.Kind) {
    case tkWord: S = "W(" + T.Text + ")"; break;
    case tkBreak: S = "B(" + T.Text + ")"; break;
    case tkParagraphEnd: S = "P"; break;
    case tkAlignment: S = QStringLiteral("A%1").arg(T.Alignment); break;
    case tkField: S = "F(" + T.FieldName + ")"; break;
    }
    // Alignment tokens never print a format and do not update Last, so the next token is compared
    // with the format of the token before the alignment.
    if (WithFormat && T.Kind != tkAlignment && !(T.Format == Last)) {
      // Color prints as six hex digits with red in the lowest byte, so \red255 shows as #0000ff
      // and \red0\green128\blue255 as #ff8000.
      S += QStringLiteral("[%1 %2 s%3 #%4 c%5]")
             .arg(T.Format.FontName)
             .arg(T.Format.Size)
             .arg(T.Format.Style)
             .arg(T.Format.Color, 6, 16, QLatin1Char('0'))
             .arg(T.Format.Charset);
      Last = T.Format;
    }
    Out << S;
  }
  return Out.join(' ');
}

// Parses Rtf in a fresh drawer and renders its tokens; a throwing parse propagates, so TokenCases
// may only hold texts that parse whole.
QString Tokens(const QByteArray& Rtf, bool WithFormat = true)
{
  TRTFBasicDrawer D;
  D.SetRTF(Rtf);
  return Describe(D.Tokens(), WithFormat);
}

// Shared tables for the format cases: fonts 0 to 7 each have their own \fcharset, and font 7 names
// a font that is not installed. The colour table's first entry is empty, so \cf1 is the red entry
// and \cf2 the second colour.
const QByteArray Header =
  "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman\\fcharset204 Times New "
  "Roman;}{\\f2\\fcharset2 Symbol;}{\\f3\\fcharset238 Courier New;}{\\f4\\fcharset161 Arial;}"
  "{\\f5\\fcharset162 Arial;}{\\f6\\fcharset186 Arial;}{\\f7\\fcharset0 No Such Font Here;}}"
  "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue255;}";

// One parameterised case: Name becomes the gtest instance name, Expected is Describe's output, and
// WithFormat says whether format brackets are printed.
struct TokenCase
{
  const char* Name;
  QByteArray Rtf;
  const char* Expected;
  bool WithFormat;
};

class RTFTokenList : public ::testing::TestWithParam<TokenCase>
{};

TEST_P(RTFTokenList, Builds)
{
  EXPECT_EQ(Tokens(GetParam().Rtf, GetParam().WithFormat).toStdString(), GetParam().Expected);
}

const TokenCase TokenCases[] = {
  {"FontsColoursAndTrailingParsRemoved",
   Header + "\\pard\\plain\\qc\\fs24 Hi \\b bold\\b0\\par\\f1\\cf1\\i x\\par\\par}",
   "A0 A1 W(Hi)[Arial 12 s0 #000000 c0] B( ) W(bold)[Arial 12 s1 #000000 c0] P[Arial 12 s0 #000000 c0] "
   "W(x)[Times New Roman 12 s2 #0000ff c204]",
   true},
  {"GroupRestoresFormat", Header + "\\plain\\fs20 a{\\b\\cf2\\fs40 b}c}",
   "W(a)[Arial 10 s0 #000000 c0] W(b)[Arial 20 s1 #ff8000 c0] W(c)[Arial 10 s0 #000000 c0]", true},
  {"HalfPointsTruncated", Header + "\\plain\\fs21 x}", "W(x)[Arial 10 s0 #000000 c0]", true},
  {"ColourBeyondTableIsBlack", Header + "\\plain\\cf5 x\\cf1 y\\cf-1 z}",
   "W(x)[Arial 10 s0 #000000 c0] W(y)[Arial 10 s0 #0000ff c0] W(z)[Arial 10 s0 #000000 c0]", true},
  {"StylesOnAndOff", Header + "\\plain\\b\\i\\ul\\strike a\\ul0 b\\ulnone\\strike0\\i0 c\\b0 d}",
   "W(a)[Arial 10 s15 #000000 c0] W(b)[Arial 10 s11 #000000 c0] W(c)[Arial 10 s1 #000000 c0] "
   "W(d)[Arial 10 s0 #000000 c0]",
   true},
  {"HyphenSplits", "{\\rtf1 Jean-Luc-Picard ab- -}",
   "W(Jean-) B() W(Luc-) B() W(Picard) B( ) W(ab-) B() B( ) W(-) B()", false},
  {"EveryBlankABreak", "{\\rtf1 a  b\\tab c}", "W(a) B( ) B( ) W(b) B( ) W(c)", false},
  {"AlignmentCodes", "{\\rtf1\\qc a\\qr b\\qj c\\ql d\\pard e}", "A1 W(a) A2 W(b) A3 W(c) A0 W(d) A0 W(e)",
   false},
  {"OnlyTrailingParsGo", "{\\rtf1 a\\par\\par b\\par\\pard}", "W(a) P P W(b) P A0", false},
  {"IgnoredGroupsAndSkippedDestinations",
   "{\\rtf1{\\*\\generator Writer;}{\\info{\\title T}}a{\\*\\listtable{\\list x}}b{\\stylesheet{\\s0 N;}}c}",
   "W(a) W(b) W(c)", false},
  {"FieldShowsItsName", "{\\rtf1 Dear {\\field{\\*\\fldinst Name}{\\fldrslt Smith}}!}",
   "W(Dear) B( ) F(Name) W(!)", false},
  {"UnknownWordsIgnored", "{\\rtf1 a\\lang1031 b\\li720\\sa85 c\\-d}", "W(a) W(b) W(c) W(d)", false},
  // A blank and a hyphen that do not break keep their word together.
  {"NonBreakingCharactersInTheirWord", "{\\rtf1 Zeilenumbruch\\~NBSP 12\\~\\'80 Binde\\_strich Bio-Milch}",
   "W(Zeilenumbruch\u00a0NBSP) B( ) W(12\u00a0\u20ac) B( ) W(Binde\u2011strich) B( ) W(Bio-) B() W(Milch)",
   false},
  {"LineBreakEndsTheLine", "{\\rtf1 a\\line b\\line\\line}", "W(a) P W(b)", false},
  {"PlainTakesTheDefaultFont", Header + "\\deff1\\f3\\b\\fs40\\cf1 a\\plain b}",
   "W(a)[Courier New 20 s1 #0000ff c238] W(b)[Times New Roman 10 s0 #000000 c204]", true},
  {"FontNotInstalledIsArial", Header + "\\f7 a\\f9 b}", "W(a)[Arial 8 s0 #000000 c0] W(b)", true},
  {"UnicodeStaysInItsWord", "{\\rtf1 Gr\\u252?\\u223?e CO\\u8322\\'32 \\u-4064?x}",
   "W(Gr\u00fc\u00dfe) B( ) W(CO\u2082) B( ) W(\uf020x)", false},
  {"UnicodeTabIsABlankControlsDropped", "{\\rtf1 a\\u9?b\\u1?\\u8233?c}", "W(a) B( ) W(bc)", false},
  {"UnicodeInFieldName", "{\\rtf1 {\\field{\\*\\fldinst K\\u252?nde}{\\fldrslt x\\u252?}}}", "F(K\u00fcnde)",
   false},
  {"UnicodeFormatOfItsRun", Header + "\\plain a{\\b\\u1055?}b}",
   "W(a)[Arial 10 s0 #000000 c0] W(\u041f)[Arial 10 s1 #000000 c0] W(b)[Arial 10 s0 #000000 c0]", true},
  {"SizesBounded", Header + "\\plain\\fs99999999 a\\fs0 b}",
   "W(a)[Arial 1638 s0 #000000 c0] W(b)[Arial 1 s0 #000000 c0]", true},
};

// The lambda names each instance after TokenCase::Name, which gtest requires to be unique and made
// only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RTFTokenList, ::testing::ValuesIn(TokenCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Each font's \fcharset picks the code page used for \' bytes; the trailing comments name that
// page. With charset 2, byte b maps to U+F000 + b, so \'b7 gives U+F0B7 and a plain 'a' (0x61)
// gives U+F061.
TEST(RTFTokens, TextDecodedThroughTheFontCharset)
{
  struct
  {
    const char* Font;
    const char* Bytes;
    QString Expected;
  } Cases[] = {
    {"\\f0", "\\'e4\\'80\\'93", QStringLiteral(u"ä€“")},                   // 1252
    {"\\f1", "\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2", QStringLiteral(u"Привет")}, // 1251
    {"\\f3", "\\'b9\\'9c\\'e6", QStringLiteral(u"ąść")},                   // 1250
    {"\\f4", "\\'e1\\'e2\\'e3", QStringLiteral(u"αβγ")},                   // 1253
    {"\\f5", "\\'f0\\'fe\\'dd", QStringLiteral(u"ğşİ")},                   // 1254
    {"\\f6", "\\'e0\\'e8\\'eb", QStringLiteral(u"ąčė")},                   // 1257
    {"\\f2", "\\'b7a", QStringLiteral(u"\uF0B7\uF061")},                   // symbol font
    {"\\f0", "\\lquote\\rdblquote\\endash", QStringLiteral(u"‘”–")},       // named symbols
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Font);
    TRTFBasicDrawer D;
    // The blank after the font control word only ends it and is not text, so each case yields
    // exactly one word token.
    D.SetRTF(Header + C.Font + " " + C.Bytes + "}");
    ASSERT_EQ(D.Tokens().size(), 1u);
    EXPECT_EQ(D.Tokens()[0].Text, C.Expected);
  }
}

TEST(RTFTokens, FontAndColourTables)
{
  TRTFBasicDrawer D;
  // Entries as LibreOffice and Word write them: alternatives and panose
  // numbers in nested groups, a name in several runs.
  D.SetRTF(
    QByteArray("{\\rtf1{\\fonttbl{\\f0\\froman\\fcharset0{\\*\\panose 02020603050405020304}Times New Roman;}"
               "{\\f3\\fcharset238 Liberation Serif{\\*\\falt Times New Roman};}"
               "{\\f4 Liberation{\\*\\falt X} Mono;}\\f5 Zzz Unknown;}"
               "{\\colortbl;\\red255\\green0\\blue0;\\red1\\green2\\blue3;}x}"));
  // Four entries: the three groups and the bare \f5 entry outside any group. The nested \*\panose
  // and \*\falt groups are skipped, and the name runs around them are joined, which gives
  // Liberation Mono.
  ASSERT_EQ(D.FontTable().size(), 4u) << D.FontTable().size();
  EXPECT_EQ(D.FontTable()[0].Name, QStringLiteral("Times New Roman"));
  EXPECT_EQ(D.FontTable()[1].Name, QStringLiteral("Liberation Serif"));
  EXPECT_EQ(D.FontTable()[1].Number, 3);
  EXPECT_EQ(D.FontTable()[1].Charset, 238);
  EXPECT_EQ(D.FontTable()[2].Name, QStringLiteral("Liberation Mono"));
  // Font 5's name is not installed, so the entry is stored as Arial, as FontNotInstalledIsArial
  // shows for tokens.
  EXPECT_EQ(D.FontTable()[3].Name, QStringLiteral("Arial"));
  ASSERT_EQ(D.ColorTable().size(), 3u);
  // The empty first entry still counts, as 0 0 0. Text keeps the decimal red, green and blue
  // values, while Color packs red into the low byte, so 1 2 3 becomes 0x030201.
  EXPECT_EQ(D.ColorTable()[0].Text, QStringLiteral("0 0 0"));
  EXPECT_EQ(D.ColorTable()[1].Color, 0x0000FFu);
  EXPECT_EQ(D.ColorTable()[2].Text, QStringLiteral("1 2 3"));
  EXPECT_EQ(D.ColorTable()[2].Color, 0x030201u);
}

TEST(RTFTokens, FontTableEntryWithoutNumber)
{
  TRTFBasicDrawer D;
  // The entry has no \f word, yet \f0 finds it and takes on its charset 204.
  D.SetRTF(QByteArray("{\\rtf1{\\fonttbl{\\fcharset204 Courier New;}}\\f0 x}"));
  ASSERT_EQ(D.FontTable().size(), 1u);
  EXPECT_EQ(D.FontTable()[0].Name, QStringLiteral("Courier New"));
  EXPECT_EQ(D.Tokens()[0].Format.Charset, 204);
}

// Each SetRTF resets the font table, the format and the group state. A text cut off inside the
// font table gives no tokens, and the next plain text is neither bold nor 20 pt but Arial 8 with
// charset 1, the state with no font table and no \plain.
TEST(RTFTokens, ParseStateStartsAfreshForEveryText)
{
  TRTFBasicDrawer D;
  // Left open inside the font table, bold, inside an ignored group and a field.
  D.SetRTF(QByteArray("{\\rtf1\\b\\fs40{\\fonttbl{\\f0 Arial;"));
  EXPECT_TRUE(D.Tokens().empty());
  D.SetRTF(QByteArray("{\\rtf1 a}"));
  EXPECT_EQ(Describe(D.Tokens()).toStdString(), "W(a)[Arial 8 s0 #000000 c1]");
  // This text stops inside an ignored destination and an unclosed field instruction, and the next
  // text must still produce its word.
  D.SetRTF(QByteArray("{\\rtf1{\\*\\x{\\field{\\*\\fldinst "));
  D.SetRTF(QByteArray("{\\rtf1 b}"));
  EXPECT_EQ(Describe(D.Tokens()).toStdString(), "W(b)[Arial 8 s0 #000000 c1]");
  // After an error too.
  EXPECT_THROW(D.SetRTF(QByteArray("{\\b\\i x}}")), Exception);
  D.SetRTF(QByteArray("{c}"));
  EXPECT_EQ(Describe(D.Tokens()).toStdString(), "W(c)[Arial 8 s0 #000000 c1]");
}

TEST(RTFTokens, ParseErrorKeepsTokensUnmeasured)
{
  TRTFBasicDrawer D;
  // The surplus brace throws after ab and cd were built. Those tokens stay readable, but measuring
  // is never reached, so widths are zero and advance lists are empty.
  EXPECT_THROW(D.SetRTF(QByteArray("{\\rtf1 ab cd}}ef")), Exception);
  EXPECT_EQ(Describe(D.Tokens(), false).toStdString(), "W(ab) B( ) W(cd)");
  EXPECT_EQ(D.Tokens()[0].Width, 0.0f);
  EXPECT_TRUE(D.Tokens()[0].Advances.empty());
}

TEST(RTFTokens, TooManyTokensRefused)
{
  TRTFBasicDrawer D;
  QByteArray Rtf = "{";
  // MaxTokens words, each followed by a blank, would need twice MaxTokens tokens. The parse throws
  // at the cap and keeps exactly MaxTokens tokens.
  for (int i = 0; i < TRTFBasicDrawer::MaxTokens; ++i)
    Rtf += "a ";
  EXPECT_THROW(D.SetRTF(Rtf + "}"), Exception);
  EXPECT_EQ(D.Tokens().size(), size_t(TRTFBasicDrawer::MaxTokens));
}

TEST(RTFTokens, Measured)
{
  TRTFBasicDrawer D;
  D.SetRTF(QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\plain\\fs24 Hello \\fs48 W\\par x}"));
  const auto& T = D.Tokens();
  ASSERT_EQ(Describe(T, false).toStdString(), "W(Hello) B( ) W(W) P W(x)");
  // 12-pt Liberation Sans at 720 pixels per inch: ascent 109, descent 25 and
  // external leading 4 pixels (from the font's OS/2 and hhea tables).
  EXPECT_NEAR(T[0].Height, 138 * 25.4 / 720, 1e-5);
  EXPECT_NEAR(T[0].Ascent, 109 * 25.4 / 720, 1e-5);
  // \fs48 doubles the size, so W's height is about twice that of Hello.
  EXPECT_NEAR(T[2].Height, T[0].Height * 2, 0.1);
  // Cumulative advances end at the width; the paragraph end has none.
  ASSERT_EQ(T[0].Advances.size(), 5u);
  EXPECT_NEAR(T[0].Advances.back(), T[0].Width, 1e-4);
  for (size_t k = 1; k < 5; ++k)
    EXPECT_GT(T[0].Advances[k], T[0].Advances[k - 1]);
  // The blank break has a width but no per-character advances.
  EXPECT_GT(T[1].Width, 0);
  EXPECT_TRUE(T[1].Advances.empty());
  // The paragraph end carries the \fs48 format of the W before it, so its width is 0 while its
  // height matches token 2.
  EXPECT_EQ(T[3].Width, 0);
  EXPECT_NEAR(T[3].Height, T[2].Height, 1e-6); // measured in its own font
  // "l" is narrower than "W" in any proportional font.
  D.SetRTF(QByteArray("{\\rtf1\\plain l}"));
  const float L = D.Tokens()[0].Width;
  D.SetRTF(QByteArray("{\\rtf1\\plain W}"));
  EXPECT_LT(L * 2, D.Tokens()[0].Width);
}

TEST(RTFTokens, DefaultFontNameDrawnInArial)
{
  TRTFBasicDrawer D;
  D.SetRTF(QByteArray("{\\rtf1\\plain x}"));
  // Tokens() hands out the list for change here, and MeasureTokens(720) replaces the font name
  // Default with Arial.
  D.Tokens()[0].Format.FontName = QStringLiteral("Default");
  D.MeasureTokens(720);
  EXPECT_EQ(D.Tokens()[0].Format.FontName, QStringLiteral("Arial"));
}

// Merge source backed by a map: Open drives IsOpen, and a name absent from Values returns false
// and leaves Text unchanged. FieldValue gives the same answer as FieldText.
class MapSource : public TRTFMergeSource
{
public:
  bool Open = true;
  QMap<QString, QString> Values;
  bool IsOpen() const override { return Open; }
  bool FieldText(const QString& Name, QString& Text) const override
  {
    if (!Values.contains(Name))
      return false;
    Text = Values[Name];
    return true;
  }
  bool FieldValue(const QString& Name, QString& Text) const override { return FieldText(Name, Text); }
};

// The merged value is split like parsed text: blanks become breaks, the hyphen ends Lena-, and
// every piece takes the field's bold format. The blank after the field group is plain again, hence
// its bracket. A field the source lacks stays a field token.
TEST(RTFTokens, MergeReplacesFieldsInTheirFormat)
{
  const QByteArray Rtf = "{\\rtf1\\plain To {\\b\\field{\\*\\fldinst Name}{\\fldrslt x}} and "
                         "{\\field{\\*\\fldinst Missing}}!}";
  TRTFBasicDrawer Design;
  Design.SetRTF(Rtf);
  TRTFBasicDrawer Merge;
  // The second drawer parses the text the first one writes back through RTF(), so the merge runs
  // on a round-tripped document.
  Merge.SetRTF(Design.RTF());
  MapSource S;
  S.Values[QStringLiteral("Name")] = QStringLiteral("Anna Lena-Maria");
  Merge.MergeFields(S);
  EXPECT_EQ(Describe(Merge.Tokens()).toStdString(),
            "W(To)[Arial 10 s0 #000000 c1] B( ) W(Anna)[Arial 10 s1 #000000 c1] B( ) W(Lena-) B() W(Maria) "
            "B( )[Arial 10 s0 #000000 c1] W(and) B( ) F(Missing) W(!)");
  // The missing field draws nothing; the merged words are measured.
  EXPECT_TRUE(Merge.Tokens()[10].Text.isEmpty());
  EXPECT_GT(Merge.Tokens()[2].Width, 0);
  // The design drawer keeps its fields.
  EXPECT_EQ(Describe(Design.Tokens(), false).toStdString(),
            "W(To) B( ) F(Name) B( ) W(and) B( ) F(Missing) W(!)");
  // An unmerged field's text is its name in angle brackets.
  EXPECT_EQ(Design.Tokens()[2].Text, QStringLiteral("<Name>"));

  // A source that is not open changes nothing.
  TRTFBasicDrawer Closed;
  Closed.SetRTF(Rtf);
  // The map still holds Name; IsOpen returning false is all that keeps the fields.
  S.Open = false;
  Closed.MergeFields(S);
  EXPECT_EQ(Describe(Closed.Tokens()), Describe(Design.Tokens()));
}

// Record values as they are drawn: line breaks end a paragraph, other
// control characters go, accents are composed with their letters.
TEST(RTFTokens, MergedValuesBreakLinesAndComposeAccents)
{
  // CR LF counts as one line break, and a lone CR, LF, U+2028 or U+2029 as one each. NUL, U+0001,
  // escape, delete and U+0085 are dropped, a tab becomes a break, and combining marks are composed
  // with the letter before them. The NUL case passes its length of 8 units because the string
  // holds a NUL.
  const struct
  {
    const char* Name;
    QString Value;
    const char* Tokens;
  } Cases[] = {
    {"CR LF", QStringLiteral("Zeile1\r\nZeile2"), "W(a) B( ) W(Zeile1) P W(Zeile2) B( ) W(z)"},
    {"CR and LF alone", QStringLiteral("A\rB\nC"), "W(a) B( ) W(A) P W(B) P W(C) B( ) W(z)"},
    {"line separators", QStringLiteral("A\u2028B\u2029C"), "W(a) B( ) W(A) P W(B) P W(C) B( ) W(z)"},
    {"blank line", QStringLiteral("A\r\n\r\nB"), "W(a) B( ) W(A) P P W(B) B( ) W(z)"},
    {"NUL and other controls",
     QString::fromUtf16(u"A\0B\x01\x1b\x7f\x85"
                        "C",
                        8),
     "W(a) B( ) W(ABC) B( ) W(z)"},
    {"tab", QStringLiteral("A\tB"), "W(a) B( ) W(A) B( ) W(B) B( ) W(z)"},
    {"combining marks", QStringLiteral("Mu\u0308ller Cafe\u0301"),
     "W(a) B( ) W(Müller) B( ) W(Café) B( ) W(z)"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    TRTFBasicDrawer D;
    // Field V sits between a and z with a blank on each side, so every expected line starts W(a)
    // B( ) and ends B( ) W(z).
    D.SetRTF(QByteArray("{\\rtf1\\plain a {\\field{\\*\\fldinst V}} z}"));
    MapSource S;
    S.Values[QStringLiteral("V")] = C.Value;
    // MergeFields returns the names of fields whose values were cut; none of these short values is
    // cut.
    EXPECT_TRUE(D.MergeFields(S).isEmpty());
    EXPECT_EQ(Describe(D.Tokens(), false).toStdString(), C.Tokens);
  }
  // A line break closing the text adds no empty line.
  TRTFBasicDrawer D;
  // The field ends the text, so the closing CR LF of its value is the last thing merged and is
  // dropped.
  D.SetRTF(QByteArray("{\\rtf1\\plain a {\\field{\\*\\fldinst V}}}"));
  MapSource S;
  S.Values[QStringLiteral("V")] = QStringLiteral("B\r\n");
  D.MergeFields(S);
  EXPECT_EQ(Describe(D.Tokens(), false).toStdString(), "W(a) B( ) W(B)");
}

// Values too long to merge whole: every field is merged, the short ones
// whole, the long ones cut to share what is left; the cut fields are named.
TEST(RTFTokens, LongValuesAreCutAndShortOnesStayWhole)
{
  // The text holds the short fields Anrede and Name, then a \par after the comma, then LongFields
  // copies of L, then Ort.
  const int Max = TRTFBasicDrawer::MaxTokens;
  // "x " repeated gives a word and a break per pair: 12,000 pairs, 24,000 tokens, are merged
  // whole, while 30,000 pairs must be cut.
  const struct
  {
    const char* Name;
    int LongFields; // fields "L" in the text
    QString Long;   // their value
    bool Cut;
  } Cases[] = {
    {"one value of 30,000 hyphens", 1, QString(30000, QLatin1Char('-')), true},
    {"one value of 60,000 characters", 1, QStringLiteral("x ").repeated(30000), true},
    {"10,000 characters in 294 fields", 294, QStringLiteral("x-").repeated(5000), true},
    {"just within the limit", 1, QStringLiteral("x ").repeated(12000), false},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    QByteArray Rtf = "{\\rtf1\\plain {\\field{\\*\\fldinst Anrede}} {\\field{\\*\\fldinst Name}},\\par ";
    for (int i = 0; i < C.LongFields; ++i)
      Rtf += "{\\field{\\*\\fldinst L}} ";
    Rtf += "{\\field{\\*\\fldinst Ort}}}";
    TRTFBasicDrawer D;
    D.SetRTF(Rtf);
    MapSource S;
    S.Values[QStringLiteral("Anrede")] = QStringLiteral("Frau");
    S.Values[QStringLiteral("Name")] = QStringLiteral("Anna-Lena Schmidt");
    S.Values[QStringLiteral("Ort")] = QStringLiteral("Köln");
    S.Values[QStringLiteral("L")] = C.Long;
    // Only L is named, once, however many of its fields were cut.
    const QStringList Cut = D.MergeFields(S);
    EXPECT_EQ(Cut, C.Cut ? QStringList{QStringLiteral("L")} : QStringList());
    const std::vector<TRTFToken>& T = D.Tokens();
    ASSERT_LE(T.size(), size_t(Max));
    if (C.Cut) {
      // A cut leaves fewer than ten tokens of the cap unused.
      EXPECT_GT(T.size(), size_t(Max) - 10) << "the room is used";
    }
    // No field is left; the short values are whole, in their places.
    QString Text;
    for (const TRTFToken& K : T) {
      EXPECT_NE(K.Kind, tkField);
      // Paragraph ends show as |, so the \par after the comma can be checked in the text.
      Text += K.Kind == tkParagraphEnd ? QStringLiteral("|") : K.Text;
    }
    EXPECT_TRUE(Text.startsWith(QStringLiteral("Frau Anna-Lena Schmidt,|"))) << Text.left(60).toStdString();
    EXPECT_TRUE(Text.endsWith(QStringLiteral(" Köln"))) << Text.right(60).toStdString();
    // Each long field shows its value's beginning.
    const qsizetype Shown = Text.size() - QStringLiteral("Frau Anna-Lena Schmidt,| Köln").size();
    if (!C.Cut)
      EXPECT_EQ(Shown, C.Long.size());
    else
      EXPECT_GT(Shown, 0);
    // Frau Anna-Lena Schmidt,| is 24 characters, so the first long value starts at index 24.
    EXPECT_EQ(Text.mid(24, 6), C.Long.left(6));
  }
}

} // namespace
} // namespace richtext_rtf_token_test_cases
