// Check characters, code-set choices and element strings, written out by
// hand from the symbologies' published tables.
#include "BarcodeTestSupport.h"

#include "specials/QDBarcodeImplCode128.h"
#include "specials/QDBarcodeImplCode39.h"
#include "specials/VXBarcodeImpl25.h"
#include "specials/VXBarcodeImplEAN.h"

#include <gtest/gtest.h>

namespace specials_barcode_encoding_test_cases {

namespace {

std::vector<int> Code128Values(uint8_t Type, const QString& Text)
{
  TVXBarcode b;
  b.SetBarcodeType(Type);
  b.SetText(Text);
  auto* impl = dynamic_cast<TQDBarcodeImplCode128*>(&b.Impl());
  return impl ? impl->EncodeValues(Text) : std::vector<int>{};
}

std::string Elements(uint8_t Type, const QString& Text, bool CheckDigit = true, const QString& AddOn = {})
{
  TVXBarcode b;
  b.SetBarcodeType(Type);
  b.SetText(Text);
  b.SetAddOn(AddOn);
  b.SetCheckDigit(CheckDigit);
  TCustomVXBarcodeImpl& i = b.Impl();
  QString full;
  if (auto* e = dynamic_cast<TEANUPCImpl*>(&i))
    full = e->GetFullText();
  else if (auto* c = dynamic_cast<TQDBarcodeImplCode39*>(&i))
    full = c->GetFullText();
  else if (auto* c = dynamic_cast<TVXBarcodeImplCode93*>(&i))
    full = c->GetFullText();
  else if (auto* c = dynamic_cast<TQDBarcodeImplCodeCodabar*>(&i))
    full = c->GetFullText();
  else if (auto* c = dynamic_cast<TVXBarcodeImpl25*>(&i))
    full = c->GetFullText();
  else if (auto* c = dynamic_cast<TQDBarcodeImplCode128*>(&i))
    return c->EncodeCode128(c->GetFullText());
  std::string m;
  i.Encode(full, m);
  return m;
}

} // namespace

// Start, pairs, code-set changes and the modulo-103 check.
TEST(BarcodeEncoding, Code128Sequences)
{
  struct Case
  {
    uint8_t Type;
    QString Text;
    std::vector<int> Values; // start .. check
  };
  const Case cases[] = {
    // START C, 12, 34, CODE B, "5", check 54
    {btCode128, "12345", {105, 12, 34, 100, 21, 54}},
    // START B, "A", CODE C, 12, 34, check 95 (a 4-digit run at the end)
    {btCode128, "A1234", {104, 33, 99, 12, 34, 95}},
    // an inner run of 5 digits stays in set B
    {btCode128,
     "X12345Y",
     {104, 56, 17, 18, 19, 20, 21, 57, (104 + 56 + 34 + 54 + 76 + 100 + 126 + 399) % 103}},
    // an inner run of 6 goes to set C and back
    {btCode128,
     "X123456Y",
     {104, 56, 99, 12, 34, 56, 100, 57, (104 + 56 + 198 + 36 + 136 + 280 + 600 + 399) % 103}},
    // START B, A (33), B (34): 104 + 33 + 68 = 205 -> 102
    {btCode128, "AB", {104, 33, 34, 102}},
    // "Ä" is the value of "[" (59)
    {btCode128, u"Ä"_qs, {104, 59, (104 + 59) % 103}},
    // an odd run at the start gives its last digit to set B
    {btCode128, "12345A", {105, 12, 34, 100, 21, 33, (105 + 12 + 68 + 300 + 84 + 165) % 103}},
    // EAN 128: START C, FNC1, eight pairs
    {btEAN128,
     "(01)12345678901231",
     {105, 102, 1, 12, 34, 56, 78, 90, 12, 31,
      (105 + 102 + 2 + 36 + 136 + 280 + 468 + 630 + 96 + 279) % 103}},
    // a field of variable length ends with FNC1 before the next field
    {btEAN128,
     "(10)A(21)B",
     {104, 102, 17, 16, 33, 102, 18, 17, 34, (104 + 102 + 34 + 48 + 132 + 510 + 108 + 119 + 272) % 103}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Code128Values(c.Type, c.Text), c.Values) << c.Text.toStdString();
}

// Code 128: the 103 characters of set B and nothing else; EAN 128 also needs
// something besides the parentheses.
TEST(BarcodeEncoding, Code128Characters)
{
  TVXBarcode b;
  b.SetBarcodeType(btCode128);
  for (int c = 32; c <= 126; ++c) {
    b.SetText(QString(QChar(c)));
    EXPECT_TRUE(b.IsValid()) << c;
  }
  for (QChar c : u"§ÄÖÜäöüß"_qs) {
    b.SetText(c);
    EXPECT_TRUE(b.IsValid());
  }
  for (QString t : {u"é"_qs, QString(QChar(9)), QString("A\x7f"), QString(), u"€"_qs}) {
    b.SetText(t);
    EXPECT_FALSE(b.IsValid()) << t.toStdString();
  }
  b.SetBarcodeType(btEAN128);
  b.SetText("()");
  EXPECT_FALSE(b.IsValid());
  b.SetText("(01)");
  EXPECT_TRUE(b.IsValid());
  QChar k = u'é';
  b.FilterKey(k);
  EXPECT_EQ(k, QChar(0));
  k = u'ß';
  b.FilterKey(k);
  EXPECT_EQ(k, u'ß');
  k = QChar(8); // Backspace
  b.FilterKey(k);
  EXPECT_EQ(k, QChar(8));
}

TEST(BarcodeEncoding, CheckCharacters)
{
  struct Case
  {
    uint8_t Type;
    QString Text;
    QString Check;
  };
  const Case cases[] = {
    {btEAN13, "400638133393", "1"},
    {btEAN13, "4006381333931", ""}, // 13 digits: none
    {btEAN8, "1234567", "0"},
    {btUPC_A, "03600029145", "2"},
    // 0 + 12345 + 0000 + 5: the UPC-A number 01234500005
    {btUPC_E, "123455", "8"},
    {btUPC_E, "0120003", "3"}, // the UPC-A number 01200000000 (ending in 3)
    {btCode39, "ABC", "X"},
    {btCode93, "TEST93", "+6"},
    {btCodabar, "A1234A", "6"},
    {btCode25Standard, "1234", "8"},
    {btCode25Interleaved, "12345", "7"},
    {btCode25Interleaved, "1234", "8"},
    {btITF14, "1540014128876", "3"},
    {btITF14, "154001412887", ""},
  };
  for (const Case& c : cases) {
    TVXBarcode b;
    b.SetBarcodeType(c.Type);
    b.SetText(c.Text);
    EXPECT_EQ(b.GetCheckDigit(), c.Check) << int(c.Type) << " " << c.Text.toStdString();
  }
}

// Code 93's K counts the 14th character from the end with 15 and the 15th
// with 1; C counts the 20th with 20 and the 21st with 1.
TEST(BarcodeEncoding, Code93Weights)
{
  auto check = [](int Length, int OneAtFromEnd) {
    QString t(Length, u'0');
    t[Length - OneAtFromEnd] = u'1';
    TVXBarcode b;
    b.SetBarcodeType(btCode93);
    b.SetText(t);
    return b.GetCheckDigit();
  };
  const QString chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
  // C = weight, K = C + k-weight
  EXPECT_EQ(check(15, 14), QString(chars[14]) + chars[14 + 15]);
  EXPECT_EQ(check(15, 15), QString(chars[15]) + chars[15 + 1]);
  EXPECT_EQ(check(21, 20), QString(chars[20]) + chars[(20 + 6) % 47]);
  EXPECT_EQ(check(21, 21), QString(chars[1]) + chars[1 + 7]);
}

// Element strings written out from the standards' tables.
TEST(BarcodeEncoding, ElementStrings)
{
  // EAN-8 1234567 + 0: guard, L 1 2 3 4, centre, R 5 6 7 0, guard.
  EXPECT_EQ(Elements(btEAN8, "1234567"), "111"
                                         "2221"
                                         "2122"
                                         "1411"
                                         "1132"
                                         "11111"
                                         "1231"
                                         "1114"
                                         "1312"
                                         "3211"
                                         "111");
  // EAN-13 4 006381 333931: parity LGLLGG for the leading 4.
  EXPECT_EQ(Elements(btEAN13, "400638133393"), "111"
                                               "3211" // 0 L
                                               "1123" // 0 G
                                               "1114" // 6 L
                                               "1411" // 3 L
                                               "3121" // 8 G
                                               "1222" // 1 G
                                               "11111"
                                               "1411"
                                               "1411"
                                               "1411"
                                               "3112"
                                               "1411"
                                               "2221"
                                               "111");
  // UPC-E 0 123450 check 5: parity GLLGGL of number system 0, end guard.
  EXPECT_EQ(Elements(btUPC_E, "123450"), "111"
                                         "1222" // 1 G
                                         "2122" // 2 L
                                         "1411" // 3 L
                                         "2311" // 4 G
                                         "1321" // 5 G
                                         "3211" // 0 L
                                         "111111");
  // Add-on 12: 12 mod 4 = 0, both digits L; gap, start, separator.
  EXPECT_EQ(Elements(btEAN8, "1234567", true, "12").substr(67 - 24),
            std::string("505112") + "2221" + "11" + "2122");
  // Code 39 "*A*" with no check: narrow 2, wide 5, gaps of 2.
  EXPECT_EQ(Elements(btCode39, "A", false), "252252522"
                                            "2"
                                            "522225225"
                                            "2"
                                            "252252522");
  // Code 93 "A" + C (10: "A") + K (2 x 10 + 10 = 30: "U"): start, A, A, U,
  // stop and bar; C and K also with the check-digit setting off.
  for (bool check : {true, false})
    EXPECT_EQ(Elements(btCode93, "A", check), "111141"
                                              "211113"
                                              "211113"
                                              "221121"
                                              "1111411")
      << check;
  // Codabar A 1 check A: (16 - 33 mod 16) mod 16 = 15 ("+"); 7 elements
  // each and gaps.
  EXPECT_EQ(Elements(btCodabar, "1"), "2255252"
                                      "2"
                                      "2222552"
                                      "2"
                                      "2252525"
                                      "2"
                                      "2255252");
  // Standard 2 of 5 "1" without check: start, W N N N W bars, stop.
  EXPECT_EQ(Elements(btCode25Standard, "1", false), "525222"
                                                    "5222222252"
                                                    "52225");
  // Interleaved "12": bars of 1 (WNNNW), spaces of 2 (NWNNW).
  EXPECT_EQ(Elements(btCode25Interleaved, "12", false), "2222"
                                                        "5225222255"
                                                        "522");
  // Code 128 "A": START B, A (33), check 137 mod 103 = 34, stop, space 2.
  EXPECT_EQ(Elements(btCode128, "A"), "211214"
                                      "111323"
                                      "131123"
                                      "2331112"
                                      "2");
}

// Codabar: start and stop letters where missing, check before the stop,
// printed without either.
TEST(BarcodeEncoding, CodabarLetters)
{
  struct Case
  {
    QString Text;
    bool Valid;
    QString Full;
  };
  const Case cases[] = {{"1234", true, "A1234A"}, {"B12D", true, "B12D"}, {"12D", true, "A12D"},
                        {"c12", true, "C12A"},    {"1A2", false, ""},     {"A", true, "AA"},
                        {"", false, ""},          {"12E", false, ""},     {"AB", true, "AB"}};
  for (const Case& c : cases) {
    TVXBarcode b;
    b.SetBarcodeType(btCodabar);
    b.SetText(c.Text);
    EXPECT_EQ(b.IsValid(), c.Valid) << c.Text.toStdString();
    if (!c.Valid)
      continue;
    auto& impl = dynamic_cast<TQDBarcodeImplCodeCodabar&>(b.Impl());
    EXPECT_EQ(impl.GetFullText(), c.Full);
    EXPECT_EQ(b.Text(), c.Text); // the barcode keeps what was set
  }
  FakeServices fakes;
  TVXBarcode b;
  b.SetBarcodeType(btCodabar);
  b.SetText("1234");
  const RecordedBarcode r = RecordBarcode(b, 300);
  ASSERT_EQ(r.Texts.size(), 1u);
  EXPECT_EQ(r.Texts[0].S, "1234");
}

// Printed texts: Code 39 with its check character, Code 93 without C and K,
// 2 of 5 with its leading 0 and check digit.
TEST(BarcodeEncoding, PrintedTexts)
{
  FakeServices fakes;
  struct Case
  {
    uint8_t Type;
    QString Text;
    bool CheckDigit;
    QString Printed;
  };
  const Case cases[] = {{btCode39, "abc", true, "ABCX"},
                        {btCode39, "abc", false, "ABC"},
                        {btCode93, "test93", true, "TEST93"},
                        {btCode25Interleaved, "12345", true, "123457"},
                        {btCode25Interleaved, "12345", false, "012345"},
                        {btCode25Interleaved, "1234", true, "012348"},
                        {btCode25Standard, "1234", true, "12348"},
                        {btITF14, "1540014128876", false, "15400141288763"},
                        {btEAN128, "(01)12345678901231", true, "(01)12345678901231"}};
  for (const Case& c : cases) {
    TVXBarcode b;
    b.SetBarcodeType(c.Type);
    b.SetText(c.Text);
    b.SetCheckDigit(c.CheckDigit);
    const RecordedBarcode r = RecordBarcode(b, 300);
    ASSERT_EQ(r.Texts.size(), 1u) << c.Text.toStdString();
    EXPECT_EQ(r.Texts[0].S, c.Printed);
  }
}

// Bad data per symbology: validity as specified, the red box over the
// requested box, no bars, never a crash.
TEST(BarcodeEncoding, BadData)
{
  FakeServices fakes;
  struct Case
  {
    uint8_t Type;
    QString Text;
    bool Valid; // IsValid: some texts are valid but still refused
  };
  const Case cases[] = {
    {btEAN13, "12345678901", false},
    {btEAN13, "12345678901234", false},
    {btEAN13, "40063813339X", false},
    {btEAN13, "4006381333932", false}, // wrong check digit
    {btEAN8, "123456", false},
    {btEAN8, "12345678", false}, // wrong check digit
    {btUPC_A, "123456789012", false},
    {btUPC_A, "1234567890", false},
    {btUPC_E, "12345", false},
    {btUPC_E, "1234567", true}, // number system 1
    {btUPC_E, "0120003", true},
    {btUPC_E, "0123004", true},
    {btUPC_E, "0123405", true},
    {btUPC_E, "01234567", false},
    {btCode128, u"Preis 5 €"_qs, false},
    {btEAN128, "()", false},
    {btCode39, "A*B", false},
    {btCode39, "a_b", false},
    {btCode93, "A*B", false},
    {btCode93, "tab\t", false},
    {btCodabar, "1A2", false},
    {btCodabar, "12E", false},
    {btCode25Standard, "12a", false},
    {btCode25Interleaved, "1 2", false},
    {btITF14, "154001412887", true},
    {btITF14, "15400141288763", true},
    {btITF14, "15400A4128876", false},
    {btCode128, QString(1001, u'A'), false},
  };
  for (const Case& c : cases) {
    TVXBarcode b;
    b.SetBarcodeType(c.Type);
    b.SetText(c.Text);
    b.SetAddOn("12");
    b.SetCenterX(20);
    b.SetCenterY(15);
    b.SetWidth(30);
    b.SetHeight(12);
    EXPECT_EQ(b.IsValid(), c.Valid) << int(c.Type) << " " << c.Text.toStdString();
    TRect bounds;
    const RecordedBarcode r = RecordBarcode(b, 300);
    RecordBarcode(b, 300, false, &bounds);
    EXPECT_TRUE(r.Black.empty()) << c.Text.toStdString();
    ASSERT_EQ(r.Red.size(), 1u) << c.Text.toStdString();
    EXPECT_EQ(r.Red[0], bounds);
    const float px = 300 / 25.4f;
    EXPECT_NEAR(bounds.Left, 5 * px, 1);
    EXPECT_NEAR(bounds.Right, 35 * px, 1);
    EXPECT_NEAR(bounds.Top, 9 * px, 1);
    EXPECT_NEAR(bounds.Bottom, 21 * px, 1);
  }
}

// The keys each symbology lets through.
TEST(BarcodeEncoding, KeyFilters)
{
  struct Case
  {
    uint8_t Type;
    char16_t In;
    char16_t Out;
  };
  const Case cases[] = {{btEAN13, u'7', u'7'},       {btEAN13, u'a', 0},     {btEAN8, 8, 8},
                        {btUPC_E, u'-', 0},          {btCode39, u'a', u'A'}, {btCode39, u'*', 0},
                        {btCode39, u'%', u'%'},      {btCode93, u'z', u'Z'}, {btCode93, u'_', 0},
                        {btCodabar, u'd', u'D'},     {btCodabar, u'e', 0},   {btCodabar, u':', u':'},
                        {btCode25Standard, u'x', 0}, {btITF14, u'9', u'9'},  {btCode128, u'ä', u'ä'},
                        {btCode128, u'\u00e9', 0},   {btEAN128, u'(', u'('}, {btCode25Interleaved, 13, 13}};
  for (const Case& c : cases) {
    TVXBarcode b;
    b.SetBarcodeType(c.Type);
    QChar k(c.In);
    b.FilterKey(k);
    EXPECT_EQ(k.unicode(), c.Out) << int(c.Type) << " " << int(c.In);
  }
}
} // namespace specials_barcode_encoding_test_cases
