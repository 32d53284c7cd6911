// Our barcodes read back by two independent decoders (ZXingReader and
// zbarimg): every symbology, data tables of check-digit cases, odd and even
// lengths, add-ons and all characters, at 300 and 600 dpi, the least, a
// middle and the largest unit, upright and turned by 30 degrees, with and
// without the text line. Expected values were worked out by hand from the
// standards' check-digit rules.
#include "BarcodeTestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <climits>
#include <iostream>

namespace specials_barcode_oracle_test_cases {

namespace {

struct OracleCase
{
  uint8_t Type;
  QString Text;
  QString AddOn;
  bool CheckDigit;
  // What ZXing reports (an add-on follows the main number after a blank).
  QString ZXing;
  // What zbar reports (an add-on as a result of its own).
  QStringList Zbar;
};

struct Variant
{
  int Dpi;
  int Unit; // 0 least, 1 middle, 2 largest
  float Angle;
  bool ShowText;
};

// Every dpi, unit and angle with the text on and off, taken in turn by the
// cases of a symbology (four each). Turned are the least unit at both
// resolutions and the middle one at 300 dpi: the others would be pictures of
// many megapixels that only make the decoders slow.
const Variant Variants[] = {
  {300, 0, 0, true},   {600, 0, 30, false}, {300, 1, 30, true}, {600, 1, 0, false}, {600, 2, 0, true},
  {300, 2, 0, false},  {600, 0, 0, false},  {300, 0, 30, true}, {300, 1, 0, true},  {600, 0, 30, true},
  {300, 1, 30, false}, {600, 1, 0, true},   {600, 2, 0, false}, {300, 2, 0, true},  {300, 0, 0, false},
  {300, 0, 30, false}, {300, 1, 0, false},  {600, 0, 0, true},
};

float SymbolWidthMM(TVXBarcode& B, int Dpi)
{
  TBmpScaleCanvas c;
  SetupBitmapCanvas(c, Dpi);
  c.SetSize(1, 1);
  TRect r;
  B.GetBounds(c, r);
  return (r.Right - r.Left) * 25.4f / Dpi;
}

void Prepare(TVXBarcode& B, const OracleCase& C, const Variant& V)
{
  B.SetBarcodeType(C.Type);
  B.SetText(C.Text);
  B.SetAddOn(C.AddOn);
  B.SetCheckDigit(C.CheckDigit);
  B.SetShowText(V.ShowText);
  B.SetAngle(0);
  B.SetHeight(5);
  B.SetWidth(1);
  const float least = SymbolWidthMM(B, V.Dpi);
  B.SetWidth(5000);
  const float largest = SymbolWidthMM(B, V.Dpi);
  B.SetWidth(V.Unit == 0 ? 1 : V.Unit == 2 ? 5000 : (least + largest) / 2);
  // Turned, the bars are at least 0.6 times as long as the symbol is wide, so
  // that one scan line crosses them all (the rest is margin and text line).
  if (V.Angle != 0)
    B.SetHeight(0.62f * SymbolWidthMM(B, V.Dpi) + 8);
  B.SetAngle(V.Angle);
}

class BarcodeOracle : public ::testing::Test
{
protected:
  FakeServices Fakes;

  void Check(const std::vector<OracleCase>& Cases, const QString& ZXingFormat)
  {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("KEEP_ORACLE"));
    QElapsedTimer timer;
    timer.start();
    QStringList files;
    QMap<QString, std::pair<int, Variant>> what;
    for (size_t i = 0; i < Cases.size(); ++i)
      for (int k = 0; k < 4; ++k) {
        const Variant& v = Variants[(i * 4 + k) % std::size(Variants)];
        PrinterResolution res(Fakes, v.Dpi);
        TVXBarcode b;
        Prepare(b, Cases[i], v);
        ASSERT_TRUE(b.IsValid()) << Cases[i].Text.toStdString();
        const QString name = QStringLiteral("b%1.pgm").arg(files.size());
        const QString path = dir.filePath(name);
        ASSERT_TRUE(RenderBarcode(b, v.Dpi, 20).convertToFormat(QImage::Format_Grayscale8).save(path, "PGM"));
        files << path;
        what[name] = {int(i), v};
      }
    const qint64 rendered = timer.restart();
    QMap<QString, QStringList> zx, zb;
    BarcodeDecoders::DecodeBoth(files, ZXingFormat, zx, zb);
    if (!dir.autoRemove())
      std::cout << dir.path().toStdString() << ": rendered in " << rendered << " ms, decoded in "
                << timer.elapsed() << " ms\n";
    for (auto it = what.begin(); it != what.end(); ++it) {
      const OracleCase& c = Cases[it->first];
      const Variant& v = it->second;
      const std::string label = (c.Text + " +" + c.AddOn).toStdString() + " " + std::to_string(v.Dpi) +
                                " dpi unit " + std::to_string(v.Unit) + " angle " +
                                std::to_string(int(v.Angle)) + (v.ShowText ? " text " : " no text ") +
                                it.key().toStdString();
      // ZXing finds an add-on on the rows of the main symbol: upright it must,
      // turned it may.
      const QString main = c.ZXing.section(QLatin1Char(' '), 0, 0);
      const QStringList got = zx.value(it.key());
      const bool found =
        v.Angle == 0 ? got.contains(c.ZXing) : std::any_of(got.begin(), got.end(), [&](const QString& G) {
          return G == main || G.startsWith(main + QLatin1Char(' '));
        });
      EXPECT_TRUE(found) << "ZXing: " << label << " expected " << c.ZXing.toStdString() << " got "
                         << got.join(QLatin1Char('|')).toStdString();
      for (const QString& e : c.Zbar)
        EXPECT_TRUE(zb.value(it.key()).contains(e))
          << "zbar: " << label << " expected " << e.toStdString() << " got "
          << zb.value(it.key()).join(QLatin1Char('|')).toStdString();
    }
  }
};

const QString GS(QChar(29));

} // namespace

TEST_F(BarcodeOracle, EAN13)
{
  Check({{btEAN13, "400638133393", "", true, "4006381333931", {"4006381333931"}},
         {btEAN13, "5901234123457", "", true, "5901234123457", {"5901234123457"}},
         {btEAN13, "871125300120", "", true, "8711253001202", {"8711253001202"}},
         {btEAN13, "978020137962", "12", true, "9780201379624 12", {"9780201379624", "12"}},
         {btEAN13, "501234567890", "52495", true, "5012345678900 52495", {"5012345678900", "52495"}},
         {btEAN13, "400000000001", "03", true, "4000000000013 03", {"4000000000013", "03"}}},
        "EAN-13");
}

TEST_F(BarcodeOracle, EAN8)
{
  Check({{btEAN8, "1234567", "", true, "12345670", {"12345670"}},
         {btEAN8, "96385074", "", true, "96385074", {"96385074"}},
         {btEAN8, "5512345", "", true, "55123457", {"55123457"}},
         {btEAN8, "0000000", "", true, "00000000", {"00000000"}},
         {btEAN8, "4012345", "98", true, "40123455 98", {"40123455", "98"}},
         {btEAN8, "7654321", "54321", true, "76543210 54321", {"76543210", "54321"}}},
        "EAN-8");
}

TEST_F(BarcodeOracle, UPCA)
{
  Check({{btUPC_A, "03600029145", "", true, "036000291452", {"036000291452"}},
         {btUPC_A, "12345678901", "", true, "123456789012", {"123456789012"}},
         {btUPC_A, "98765432109", "", true, "987654321098", {"987654321098"}},
         {btUPC_A, "01234567890", "07", true, "012345678905 07", {"012345678905", "07"}},
         {btUPC_A, "72527273070", "90000", true, "725272730706 90000", {"725272730706", "90000"}},
         {btUPC_A, "00000000000", "", true, "000000000000", {"000000000000"}}},
        "UPC-A");
}

// Six digits with each kind of zero-suppression ending, seven digits, and
// add-ons.
TEST_F(BarcodeOracle, UPCE)
{
  Check({{btUPC_E, "123450", "", true, "01234505", {"01234505"}},
         {btUPC_E, "654323", "", true, "06543236", {"06543236"}},
         {btUPC_E, "123454", "", true, "01234543", {"01234543"}},
         {btUPC_E, "0123456", "", true, "01234565", {"01234565"}},
         {btUPC_E, "0425261", "12", true, "04252614 12", {"04252614", "12"}},
         {btUPC_E, "0111119", "54321", true, "01111194 54321", {"01111194", "54321"}}},
        "UPC-E");
}

// Numeric runs of both parities, code-set changes, every printable
// character and the German letters (read as their 7-bit codes).
TEST_F(BarcodeOracle, Code128)
{
  const std::vector<QString> texts = {"12345",         "123456",        "A1234",         "X12345Y",
                                      "X123456Y",      " !\"#$%&'()*",  "+,-./:;<=>?@",  "ABCDEFGHIJKLM",
                                      "NOPQRSTUVWXYZ", "[\\]^_`abcdef", "ghijklmnopqr",  "stuvwxyz{|}~",
                                      "Lot 0815-2024", u"§Äpfel Öl"_qs, u"Über äöü ß"_qs};
  std::vector<OracleCase> cases;
  for (QString t : texts) {
    QString read = t;
    const char16_t german[] = u"§ÄÖÜäöüß";
    const char seven[] = "@[\\]{|}~";
    for (int i = 0; i < 8; ++i)
      read.replace(QChar(german[i]), QLatin1Char(seven[i]));
    cases.push_back({btCode128, t, "", true, read, {read}});
  }
  Check(cases, "Code128");
}

// FNC1 after the start; parentheses only on the printed line; a field of
// variable length ends with FNC1 when another follows.
TEST_F(BarcodeOracle, EAN128)
{
  Check(
    {{btEAN128, "(01)12345678901231", "", true, "0112345678901231", {"0112345678901231"}},
     {btEAN128, "(00)123456789012345675", "", true, "00123456789012345675", {"00123456789012345675"}},
     {btEAN128, "(10)ABC123(21)XYZ", "", true, "10ABC123" + GS + "21XYZ", {"10ABC123" + GS + "21XYZ"}},
     {btEAN128, "(10)12345(17)250630", "", true, "1012345" + GS + "17250630", {"1012345" + GS + "17250630"}},
     {btEAN128, "(17)250630(10)A1", "", true, "1725063010A1", {"1725063010A1"}},
     {btEAN128, "(400)PO 4711(91)X", "", true, "400PO 4711" + GS + "91X", {"400PO 4711" + GS + "91X"}}},
    "Code128");
}

// All 43 characters, with and without the check character; lower case is
// taken as upper case.
TEST_F(BarcodeOracle, Code39)
{
  Check({{btCode39, "0123456789", "", false, "0123456789", {"0123456789"}},
         {btCode39, "ABCDEFGHIJKLM", "", true, "ABCDEFGHIJKLM-", {"ABCDEFGHIJKLM-"}},
         {btCode39, "NOPQRSTUVWXYZ", "", false, "NOPQRSTUVWXYZ", {"NOPQRSTUVWXYZ"}},
         {btCode39, "-. $/+%", "", true, "-. $/+%F", {"-. $/+%F"}},
         {btCode39, "abc", "", true, "ABCX", {"ABCX"}},
         {btCode39, "LOT 42-A", "", false, "LOT 42-A", {"LOT 42-A"}}},
        "Code39");
}

// All 43 characters; C and K are checked by both readers and left out of
// what they report. A text of 21 characters reaches both weights'
// wrap-arounds. With the check-digit setting off the symbol still carries
// C and K, without which neither reader takes it.
TEST_F(BarcodeOracle, Code93)
{
  Check({{btCode93, "TEST93", "", true, "TEST93", {"TEST93"}},
         {btCode93, "0123456789", "", true, "0123456789", {"0123456789"}},
         {btCode93, "ABCDEFGHIJKLM", "", true, "ABCDEFGHIJKLM", {"ABCDEFGHIJKLM"}},
         {btCode93, "nopqrstuvwxyz", "", true, "NOPQRSTUVWXYZ", {"NOPQRSTUVWXYZ"}},
         {btCode93, "-. $/+%", "", true, "-. $/+%", {"-. $/+%"}},
         {btCode93, "FOX 1234 JUMPS OVER I", "", true, "FOX 1234 JUMPS OVER I", {"FOX 1234 JUMPS OVER I"}},
         {btCode93, "OHNE PRUEF 93", "", false, "OHNE PRUEF 93", {"OHNE PRUEF 93"}},
         {btCode93, "42", "", false, "42", {"42"}}},
        "Code93");
}

// Start and stop letters (A where missing), the check character before the
// stop; ZXing leaves the letters out, zbar keeps them.
TEST_F(BarcodeOracle, Codabar)
{
  Check({{btCodabar, "1234", "", true, "12346", {"A12346A"}},
         {btCodabar, "B12D", "", true, "129", {"B129D"}},
         {btCodabar, "12D", "", true, "12-", {"A12-D"}},
         {btCodabar, "C-$:/.+0123456789C", "", true, "-$:/.+01234567894", {"C-$:/.+01234567894C"}},
         {btCodabar, "d40156b", "", true, "40156:", {"D40156:B"}},
         {btCodabar, "A9876543210A", "", false, "98765432103", {"A98765432103A"}}},
        "Codabar");
}

TEST_F(BarcodeOracle, Code25Interleaved)
{
  Check({{btCode25Interleaved, "12345", "", true, "123457", {"123457"}},
         {btCode25Interleaved, "12345", "", false, "012345", {"012345"}},
         {btCode25Interleaved, "1234", "", true, "012348", {"012348"}},
         {btCode25Interleaved, "579135", "", false, "579135", {"579135"}},
         {btCode25Interleaved, "9876543210", "", false, "9876543210", {"9876543210"}},
         {btCode25Interleaved,
          "3141592653589793238",
          "",
          true,
          "31415926535897932383",
          {"31415926535897932383"}}},
        "ITF");
}

// The 14th digit is always the GTIN check digit.
TEST_F(BarcodeOracle, ITF14)
{
  Check({{btITF14, "1540014128876", "", true, "15400141288763", {"15400141288763"}},
         {btITF14, "0001234560001", "", false, "00012345600012", {"00012345600012"}},
         {btITF14, "9501101530003", "", true, "95011015300038", {"95011015300038"}},
         {btITF14, "1234567890123", "", true, "12345678901231", {"12345678901231"}},
         {btITF14, "3070002240001", "", false, "30700022400017", {"30700022400017"}},
         {btITF14, "0000000000000", "", true, "00000000000000", {"00000000000000"}}},
        "ITF");
}

namespace {

// "N"/"W" per element of a run list: a run is wide when clearly above the
// narrowest.
QString NarrowWide(const QList<int>& Runs)
{
  int least = INT_MAX;
  for (int r : Runs)
    least = std::min(least, r);
  QString s;
  for (int r : Runs)
    s += r > least * 1.5 ? u'W' : u'N';
  return s;
}

} // namespace

// Neither decoder reads standard 2 of 5: the narrow and wide runs of a row
// of our rendering equal those of zint's symbol for the same digits.
TEST_F(BarcodeOracle, Code25StandardAgainstZint)
{
  const QString zint = BarcodeDecoders::Tool(QStringLiteral("zint"), QStringLiteral("zint"));
  if (zint.isEmpty())
    return;
  PrinterResolution res(Fakes, 600);
  struct Case
  {
    QString Text;
    bool CheckDigit;
    QString Encoded; // what zint is given: our full text
  };
  for (const Case& c : {Case{"1234", true, "12348"}, Case{"1234", false, "1234"}, Case{"0", false, "0"},
                        Case{"9876543210", true, "98765432105"}, Case{"55555", false, "55555"}}) {
    QProcess p;
    p.start(zint, {QStringLiteral("-b"), QStringLiteral("C25IND"), QStringLiteral("--dump"),
                   QStringLiteral("-d"), c.Encoded});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString hex = QString::fromLatin1(p.readAllStandardOutput()).remove(u' ').remove(u'\n');
    QString bits;
    for (QChar h : hex)
      bits += QStringLiteral("%1").arg(QString::number(QString(h).toInt(nullptr, 16), 2), 4, u'0');
    while (bits.endsWith(u'0'))
      bits.chop(1);
    QList<int> zintRuns;
    for (int i = 0; i < bits.size();) {
      int j = i;
      while (j < bits.size() && bits[j] == bits[i])
        ++j;
      zintRuns << j - i;
      i = j;
    }
    TVXBarcode b;
    b.SetBarcodeType(btCode25Standard);
    b.SetText(c.Text);
    b.SetCheckDigit(c.CheckDigit);
    b.SetShowText(false);
    b.SetWidth(60);
    const QImage img = RenderBarcode(b, 600, 20);
    const QList<int> ours = RowRuns(img, img.height() / 2);
    EXPECT_EQ(NarrowWide(ours).toStdString(), NarrowWide(zintRuns).toStdString()) << c.Text.toStdString();
    EXPECT_EQ(ours.size(), 6 + 10 * c.Encoded.size() + 5) << c.Text.toStdString();
  }
}
} // namespace specials_barcode_oracle_test_cases
