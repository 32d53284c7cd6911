#include "core/CodePage.h"
#include "core/Exception.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <iconv.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace core_code_page_test_cases {

namespace {

struct KnownChar
{
  int CodePage;
  unsigned char Byte;
  char16_t Unicode;
};

// Looked up by hand in the published code page charts.
const KnownChar kKnown[] = {
  {1252, 0x80, 0x20AC}, // euro sign
  {1252, 0x9F, 0x0178}, // Y with diaeresis
  {1252, 0xE4, 0x00E4}, // a umlaut
  {1252, 0xDF, 0x00DF}, // sharp s
  {1252, 0x85, 0x2026}, // ellipsis
  {1250, 0xB9, 0x0105}, // a ogonek
  {1250, 0x8A, 0x0160}, // S caron
  {1250, 0xF8, 0x0159}, // r caron
  {1251, 0xC0, 0x0410}, // Cyrillic A
  {1251, 0xFF, 0x044F}, // Cyrillic ya
  {1251, 0xA8, 0x0401}, // Cyrillic IO
  {1253, 0xC1, 0x0391}, // Greek Alpha
  {1253, 0xF9, 0x03C9}, // Greek omega
  {1254, 0xF0, 0x011F}, // g breve
  {1254, 0xDD, 0x0130}, // I with dot
  {1257, 0xE0, 0x0105}, // a ogonek (Baltic)
  {1257, 0xD0, 0x0160}, // S caron (Baltic)
  {437, 0x81, 0x00FC},  // u umlaut (DOS)
  {437, 0xE1, 0x00DF},  // sharp s (DOS)
  {850, 0x99, 0x00D6},  // O umlaut (DOS Latin-1)
  {850, 0xD5, 0x0131},  // dotless i
  {866, 0x8C, 0x041C},  // Cyrillic EM (DOS)
  {866, 0xE1, 0x0441},  // Cyrillic es (DOS)
  {852, 0x9D, 0x0141},  // L stroke (DOS Latin-2)
  {852, 0xAB, 0x017A},  // z acute (DOS Latin-2)
  {620, 0x9C, 0x0141},  // L stroke (Mazovia)
  {620, 0xA6, 0x017A},  // z acute (Mazovia)
  {620, 0x86, 0x0105},  // a ogonek (Mazovia)
  {895, 0x92, 0x017D},  // Z caron (Kamenicky)
  {895, 0x8D, 0x013A},  // l acute (Kamenicky)
  {895, 0x96, 0x016F},  // u ring (Kamenicky)
  {895, 0xA4, 0x0148},  // n caron (Kamenicky)
  {28591, 0x80, 0x0080}, {28591, 0xE9, 0x00E9},
};

const int kPages[] = {1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 874, 10000, 28591,
                      437,  850,  737,  775,  852,  857,  860,  861,  863,  865, 866};
// DOS code pages the C library lacks (Mazovia, Kamenicky): their letters
// are in kKnown.
const int kOwnPages[] = {620, 895};

class CodePageTest : public ::testing::Test
{
protected:
  void TearDown() override { SetDocumentCodePage(1252); }
};

TEST_F(CodePageTest, KnownCharactersBothWays)
{
  for (const auto& k : kKnown) {
    SCOPED_TRACE(testing::Message() << "cp " << k.CodePage << " byte " << int(k.Byte));
    const QByteArray b(1, static_cast<char>(k.Byte));
    const QString u(QChar(k.Unicode));
    EXPECT_EQ(AnsiToUnicode(b, k.CodePage), u);
    EXPECT_EQ(UnicodeToAnsi(u, k.CodePage), b);
    EXPECT_TRUE(CodePageHolds(u, k.CodePage));
  }
}

TEST_F(CodePageTest, AsciiIsTheSameEverywhere)
{
  QByteArray ascii;
  for (int c = 0; c < 0x80; ++c)
    ascii.append(static_cast<char>(c));
  std::vector<int> pages(std::begin(kPages), std::end(kPages));
  pages.insert(pages.end(), std::begin(kOwnPages), std::end(kOwnPages));
  for (int cp : pages) {
    EXPECT_EQ(AnsiToUnicode(ascii, cp), QString::fromLatin1(ascii)) << cp;
    EXPECT_EQ(UnicodeToAnsi(QString::fromLatin1(ascii), cp), ascii) << cp;
  }
}

// The C library's name of a code page.
QByteArray IconvName(int CodePage)
{
  switch (CodePage) {
  case 28591: return "ISO-8859-1";
  case 10000: return "MACINTOSH";
  default: return "CP" + QByteArray::number(CodePage);
  }
}

// One conversion through the C library, its held-back letters flushed (the
// Vietnamese and Hebrew pages wait for a combining mark after a letter);
// empty when the byte or character is unassigned there.
QByteArray IconvConvert(iconv_t Cd, const QByteArray& In)
{
  QByteArray in = In;
  char out[16] = {};
  char* pin = in.data();
  char* pout = out;
  size_t inLeft = size_t(in.size()), outLeft = sizeof out;
  iconv(Cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(Cd, &pin, &inLeft, &pout, &outLeft) == static_cast<size_t>(-1))
    return {};
  if (iconv(Cd, nullptr, nullptr, &pout, &outLeft) == static_cast<size_t>(-1))
    return {};
  return QByteArray(out, int(sizeof out - outLeft));
}

// Where the C library's table is not the published one: Apple's Mac Roman
// table has the increment sign at 0xC6 (the C library the Greek Delta) and
// the Apple logo at 0xF0 (the C library a private-use point of its own).
const KnownChar kLibraryDiffers[] = {
  {10000, 0xC6, 0x2206},
  {10000, 0xF0, 0xF8FF},
};

// The C library carries its own tables: every upper byte it can convert
// must agree with ours, read and written (ours and the C library's); a
// byte it leaves unassigned is no letter in ours either (the C1 control of
// its number, as Windows reads it, or none).
TEST_F(CodePageTest, AgreesWithTheCLibraryBothWays)
{
  for (int cp : kPages) {
    const QByteArray name = IconvName(cp);
    iconv_t toUnicode = iconv_open("UTF-16LE", name.constData());
    iconv_t fromUnicode = iconv_open(name.constData(), "UTF-16LE");
    ASSERT_NE(toUnicode, reinterpret_cast<iconv_t>(-1)) << name.constData();
    ASSERT_NE(fromUnicode, reinterpret_cast<iconv_t>(-1)) << name.constData();
    int compared = 0;
    for (int b = 0x80; b <= 0xFF; ++b) {
      SCOPED_TRACE(testing::Message() << name.constData() << " byte " << b);
      const QByteArray byte(1, static_cast<char>(b));
      const QByteArray utf16 = IconvConvert(toUnicode, byte);
      const QString ours = AnsiToUnicode(byte, cp);
      const auto differs = std::find_if(std::begin(kLibraryDiffers), std::end(kLibraryDiffers),
                                        [&](const KnownChar& k) { return k.CodePage == cp && k.Byte == b; });
      if (differs != std::end(kLibraryDiffers)) {
        EXPECT_EQ(ours, QString(QChar(differs->Unicode)));
        EXPECT_EQ(UnicodeToAnsi(ours, cp), byte);
        continue;
      }
      if (utf16.isEmpty()) {
        EXPECT_TRUE(ours == QString(QChar(0xFFFD)) || (b < 0xA0 && ours == QString(QChar(b))))
          << "ours: U+" << std::hex << int(ours[0].unicode());
        continue;
      }
      ASSERT_EQ(utf16.size(), 2) << "one character";
      ++compared;
      const QString theirs(QChar(char16_t(uchar(utf16[0]) | uchar(utf16[1]) << 8)));
      EXPECT_EQ(ours, theirs);
      EXPECT_EQ(UnicodeToAnsi(theirs, cp), byte);
      EXPECT_EQ(IconvConvert(fromUnicode, utf16), byte);
    }
    iconv_close(toUnicode);
    iconv_close(fromUnicode);
    EXPECT_GE(compared, 90) << name.constData();
  }
}

TEST_F(CodePageTest, EveryAssignedByteSurvivesARoundTrip)
{
  std::vector<int> pages(std::begin(kPages), std::end(kPages));
  pages.insert(pages.end(), std::begin(kOwnPages), std::end(kOwnPages));
  for (int cp : pages) {
    QByteArray all;
    for (int b = 0; b <= 0xFF; ++b)
      all.append(static_cast<char>(b));
    const QString u = AnsiToUnicode(all, cp);
    ASSERT_EQ(u.size(), 256);
    const QByteArray back = UnicodeToAnsi(u, cp);
    for (int b = 0; b <= 0xFF; ++b)
      if (u[b] != QChar(0xFFFD))
        EXPECT_EQ(static_cast<unsigned char>(back[b]), b) << cp << " byte " << b;
      else
        EXPECT_EQ(back[b], '?') << cp << " byte " << b;
  }
}

TEST_F(CodePageTest, UnmappableCharactersBecomeQuestionMarks)
{
  struct Case
  {
    int CodePage;
    QString Text;
    QByteArray Bytes;
  } cases[] = {
    {1252, QStringLiteral(u"a\u0410b"), "a?b"},       // Cyrillic in Western
    {1251, QStringLiteral(u"\u00E4\u0411"), "?\xC1"}, // umlaut in Cyrillic
    {1252, QStringLiteral(u"x\U0001F600y"), "x?y"},   // one '?' per character
    {28591, QStringLiteral(u"\u20AC"), "?"},          // Latin-1 has no euro
    {1253, QStringLiteral(u"\u03A9\u0416"), "\xD9?"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UnicodeToAnsi(c.Text, c.CodePage), c.Bytes) << c.CodePage;
    EXPECT_FALSE(CodePageHolds(c.Text, c.CodePage)) << c.CodePage;
  }
}

// The closest form of a text a code page lacks letters of, spelled out by
// hand: marks dropped, other scripts in their Latin spelling, capitals kept
// in a word of capitals, and what the code page holds left as it is.
TEST_F(CodePageTest, TheClosestFormOfATextTheCodePageLacks)
{
  const struct
  {
    int CodePage;
    const char16_t* Text;
    const char16_t* Closest;
  } cases[] = {
    {1251, u"Этикетки для CD - Ø114 mm", u"Этикетки для CD - O114 mm"},
    {1250, u"Этикетки для CD - Ø114 mm", u"Etiketki dlya CD - O114 mm"},
    {1252, u"Этикетки для CD - Ø114 mm", u"Etiketki dlya CD - Ø114 mm"},
    {1253, u"Этикетки для CD - Ø114 mm", u"Etiketki dlya CD - O114 mm"},
    {1251, u"Σχέδιο 1", u"Schedio 1"},
    {1252, u"Σχέδιο 1", u"Schedio 1"},
    {1253, u"Σχέδιο 1", u"Σχέδιο 1"},
    {1250, u"ΘΕΜΑ Θέμα ΨΥΧΗ", u"THEMA Thema PSYCHI"},
    {1252, u"Щи, Щука, ЩИ, Ёлка, Ї", u"Shchi, Shchuka, SHCHI, Yolka, Yi"},
    {1250, u"Ђорђе Јовановић", u"Djordje Jovanovic"},
    {1251, u"Kassettenlänge, Grußkarten", u"Kassettenlange, Grusskarten"},
    {1253, u"Straße, Café, Œuvre, Æble, Łódź", u"Strasse, Cafe, OEuvre, AEble, Lodz"},
    {1252, u"Őrség, Łódź, Ħal", u"Orség, Lódz, Hal"},
    {1251, u"1\u202F234 KB \u2212 5 \u00D7 2", u"1 234 KB - 5 x 2"},
    {1252, u"e\u0301 \u2300 12", u"e O 12"},
    {1252, u"漢字", u"??"},
    {1252, u"Öl, € 5 – „gut“", u"Öl, € 5 – „gut“"},
  };
  for (const auto& c : cases) {
    const QString text = QString::fromUtf16(c.Text);
    SCOPED_TRACE(testing::Message() << c.CodePage << " " << text.toStdString());
    const QString closest = ClosestText(text, c.CodePage);
    EXPECT_EQ(closest, QString::fromUtf16(c.Closest));
    EXPECT_TRUE(CodePageHolds(closest, c.CodePage));
  }
  // The document's code page by default.
  SetDocumentCodePage(1251);
  EXPECT_EQ(ClosestText(QStringLiteral("Σχέδιο 1")), QStringLiteral("Schedio 1"));
}

TEST_F(CodePageTest, DocumentCodePageIsTheDefault)
{
  EXPECT_EQ(DocumentCodePage(), 1252);
  EXPECT_EQ(AnsiToUnicode("\xC0"), QString(QChar(0x00C0)));
  SetDocumentCodePage(1251);
  EXPECT_EQ(DocumentCodePage(), 1251);
  EXPECT_EQ(AnsiToUnicode("\xC0"), QString(QChar(0x0410)));
  EXPECT_EQ(UnicodeToAnsi(QStringLiteral(u"\u0410")), QByteArray("\xC0"));
}

// The system's code page as the system's locale names it, whatever the
// country; no locale at all is the Western code page.
TEST_F(CodePageTest, LocaleGivesTheSystemCodePage)
{
  const struct
  {
    const char* Locale;
    int CodePage;
  } cases[] = {
    {"de_DE", 1252}, {"de_AT", 1252}, {"en_US", 1252},      {"fr_FR", 1252},      {"es_ES", 1252},
    {"nl_NL", 1252}, {"fi_FI", 1252}, {"pl_PL", 1250},      {"hu_HU", 1250},      {"cs_CZ", 1250},
    {"hr_HR", 1250}, {"ro_RO", 1250}, {"sr_Latn_RS", 1250}, {"sr_Cyrl_RS", 1251}, {"ru_RU", 1251},
    {"uk_UA", 1251}, {"bg_BG", 1251}, {"el_GR", 1253},      {"el_CY", 1253},      {"tr_TR", 1254},
    {"lt_LT", 1257}, {"ja_JP", 1252}, {"C", 1252},          {"POSIX", 1252},      {"", 1252},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LocaleCodePage(QLocale(QLatin1String(c.Locale))), c.CodePage) << c.Locale;
}

// The program's start takes the code page from the character type's
// locale: the messages' language (LC_MESSAGES) names none.
TEST_F(CodePageTest, SystemCodePageFollowsTheCharacterTypesLocale)
{
  const char* const Variables[] = {"LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LANG"};
  QByteArray saved[4];
  for (int i = 0; i < 4; ++i)
    saved[i] = qgetenv(Variables[i]);
  const struct
  {
    const char* Values[4]; // LC_ALL, LC_CTYPE, LC_MESSAGES, LANG
    int CodePage;
  } cases[] = {
    {{"", "", "", "de_DE.UTF-8"}, 1252},
    {{"", "", "", "ru_RU.UTF-8"}, 1251},
    {{"", "", "", "pl_PL"}, 1250},
    // Polish letters with English messages.
    {{"", "", "en_US.UTF-8", "pl_PL.UTF-8"}, 1250},
    {{"", "", "el_GR.UTF-8", "de_DE.UTF-8"}, 1252},
    {{"", "", "de_DE.UTF-8", "ru_RU.UTF-8"}, 1251},
    {{"", "pl_PL.UTF-8", "en_US.UTF-8", "en_US.UTF-8"}, 1250},
    {{"", "el_GR.UTF-8", "ru_RU.UTF-8", ""}, 1253},
    {{"", "ru_RU.UTF-8", "", "de_DE.UTF-8"}, 1251},
    {{"ru_RU.UTF-8", "el_GR.UTF-8", "pl_PL.UTF-8", "de_DE.UTF-8"}, 1251},
    {{"", "", "", "sr_RS.UTF-8"}, 1251},
    {{"", "", "", "sr_RS.UTF-8@latin"}, 1250},
    {{"", "sr_RS@latin", "", "ru_RU.UTF-8"}, 1250},
    {{"", "", "", "C.UTF-8"}, 1252},
    {{"", "", "", "POSIX"}, 1252},
    {{"", "", "ru_RU.UTF-8", ""}, 1252},
    {{"", "", "", ""}, 1252},
  };
  for (const auto& c : cases) {
    for (int i = 0; i < 4; ++i)
      if (*c.Values[i])
        qputenv(Variables[i], c.Values[i]);
      else
        qunsetenv(Variables[i]);
    EXPECT_EQ(SystemCodePage(), c.CodePage)
      << c.Values[0] << " " << c.Values[1] << " " << c.Values[2] << " " << c.Values[3];
  }
  for (int i = 0; i < 4; ++i)
    if (saved[i].isNull())
      qunsetenv(Variables[i]);
    else
      qputenv(Variables[i], saved[i]);
}

TEST_F(CodePageTest, UnknownCodePageRaises)
{
  EXPECT_THROW(AnsiToUnicode("a", 864), Exception);
  EXPECT_THROW(SetDocumentCodePage(65001), Exception);
  EXPECT_EQ(DocumentCodePage(), 1252);
}

} // namespace
} // namespace core_code_page_test_cases
