#include "platform/RtfTokenizer.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace platform_rtf_tokenizer_test_cases {

using platform::rtf::TokenFault;
using platform::rtf::Tokenizer;
using platform::rtf::TokenListener;

namespace {

// Bytes above 127 and below 32 as \xx.
QString Escape(const char* Data, qsizetype Size)
{
  QString S;
  for (qsizetype i = 0; i < Size; ++i) {
    const auto u = uchar(Data[i]);
    if (u < 32 || u > 126)
      S += QStringLiteral("\\%1").arg(u, 2, 16, QLatin1Char('0'));
    else
      S += QLatin1Char(Data[i]);
  }
  return S;
}

// The events as one line: T(text), U(hex|fallback), C(name) or C(name=N),
// G<depth>, F<fault>.
class Recorder : public TokenListener
{
public:
  bool StopAtFault = false;
  QStringList Events;

  void RtfText(const char* Text, qsizetype Size) override { Events << "T(" + Escape(Text, Size) + ")"; }
  void RtfUnicode(char16_t C, const char* Fallback, qsizetype Size) override
  {
    Events << QStringLiteral("U(%1|%2)").arg(int(C), 0, 16).arg(Escape(Fallback, Size));
  }
  void RtfControl(std::string_view Name, bool Has, int Number) override
  {
    const QString N = QString::fromLatin1(Name.data(), qsizetype(Name.size()));
    Events << (Has ? QStringLiteral("C(%1=%2)").arg(N).arg(Number) : QStringLiteral("C(%1)").arg(N));
  }
  void RtfGroup(int Depth) override { Events << QStringLiteral("G%1").arg(Depth); }
  bool RtfFault(TokenFault F) override
  {
    Events << QStringLiteral("F%1").arg(int(F));
    return StopAtFault;
  }
};

struct TokenCase
{
  const char* Name;
  QByteArray Rtf;
  bool Stop;
  TokenFault Result;
  const char* Events;
};

} // namespace

TEST(RtfTokenizer, EventsFallbacksAndFaults)
{
  const TokenCase Cases[] = {
    // The fallback characters come with their character: an escape and a
    // plain character under \uc2; the text after them is text again.
    {"fallback", "{\\uc2\\u8364\\'80x y}", false, TokenFault::None, "G1 C(uc=2) U(20ac|\\80x) T( y) G0"},
    // A control word cuts the fallback short; a negative \u is its UTF-16 unit.
    {"cut short", "\\u-4064?\\u8364\\b a", false, TokenFault::None, "U(f020|?) U(20ac|) C(b) T(a)"},
    // Skipped destinations hand on nothing, their groups still count.
    {"skipped", "{\\info{\\title x}y}z", false, TokenFault::None, "G1 G2 G1 G0 T(z)"},
    // Going on past faults: a bad escape is dropped, a stray "}" passed over.
    {"lenient", "a\\'zzb}c", false, TokenFault::None, "F1 T(ab) F3 T(c)"},
    // Stopping: the text read before the fault stays unsent, a pending \u is sent.
    {"stop hex", "\\u65\\'zz", true, TokenFault::BadHex, "F1 U(41|)"},
    {"stop close", "a}b", true, TokenFault::StrayClose, "T(a) F3"},
    // A blank and a hyphen that do not break are characters with their
    // 8-bit fallback; the optional hyphen stays a control symbol.
    {"non-breaking", "a\\~b\\_c\\-d", false, TokenFault::None,
     "T(a) U(a0|\\a0) T(b) U(2011|-) T(c) C(-) T(d)"},
    // As the fallback of a \\u they are one of its characters.
    {"in a fallback", "\\u8209\\_x\\u160\\~y", false, TokenFault::None, "U(2011|-) T(x) U(a0|\\a0) T(y)"},
    {"skipped too", "{\\info a\\~b\\_c}d", false, TokenFault::None, "G1 G0 T(d)"},
  };
  for (const TokenCase& C : Cases) {
    Recorder R;
    R.StopAtFault = C.Stop;
    Tokenizer T(R);
    EXPECT_EQ(T.Read(C.Rtf), C.Result) << C.Name;
    if (C.Result == TokenFault::BadHex)
      EXPECT_EQ(T.FaultBytes(), QByteArray("zz"));
    else
      T.Flush();
    EXPECT_EQ(R.Events.join(u' '), QString::fromLatin1(C.Events)) << C.Name;
  }
}

TEST(RtfTokenizer, GroupsBeyondTheDepthAreReadFlat)
{
  const int Extra = 3;
  const QByteArray Rtf = QByteArray(Tokenizer::MaxDepth + Extra, '{') + "\\b x" +
                         QByteArray(Tokenizer::MaxDepth + Extra, '}') + "\\i y";
  Recorder R;
  Tokenizer T(R);
  EXPECT_EQ(T.Read(Rtf), TokenFault::None);
  T.Flush();
  // Three faults, no group event beyond the depth, the content still read.
  EXPECT_EQ(R.Events.count(QStringLiteral("F2")), Extra);
  EXPECT_EQ(R.Events.count(QStringLiteral("G%1").arg(Tokenizer::MaxDepth)), 1);
  EXPECT_TRUE(R.Events.contains(QStringLiteral("C(b)")));
  EXPECT_TRUE(R.Events.contains(QStringLiteral("T(x)")));
  EXPECT_EQ(R.Events.mid(R.Events.size() - 3).join(u' '), QStringLiteral("G0 C(i) T(y)"));
  EXPECT_EQ(T.Depth(), 0);
}

} // namespace platform_rtf_tokenizer_test_cases
