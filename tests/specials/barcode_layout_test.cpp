// The layout pipeline in numbers: units in whole printer dots, symbol
// widths, heights, text pieces, the error boxes and what is never drawn.
#include "BarcodeTestSupport.h"
#include "core/LocalizerEnv.h"

#include "platform/CanvasRecording.h"
#include "specials/QDBarcodeImplCode128.h"
#include "specials/VXBarcodeImplEAN.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <tuple>

namespace specials_barcode_layout_test_cases {

namespace {

class BarcodeLayout : public ::testing::Test
{
protected:
  FakeServices Fakes;

  // Symbol width and height of the outline in mm at Dpi (angle 0).
  static void OutlineMM(TVXBarcode& B, int Dpi, float& W, float& H)
  {
    TRect r;
    RecordBarcode(B, Dpi, false, &r);
    W = (r.Right - r.Left) * 25.4f / Dpi;
    H = (r.Bottom - r.Top) * 25.4f / Dpi;
  }

  // Device height of a font of Points on the canvas RecordBarcode uses.
  static int DeviceFontHeight(int Points, int Dpi)
  {
    platform::RecordingCanvas rc(platform::DT_RASDISPLAY, Dpi, Dpi);
    TScaleCanvas c(&rc);
    c.Reset(sdScreen);
    c.GetFont().SetSize(Points);
    return rc.GetFont().Height();
  }

  static int ModuleSum(TVXBarcode& B, const QString& Full)
  {
    std::string m;
    B.Impl().Encode(Full, m);
    int s = 0;
    for (char c : m)
      s += c - '0';
    return s;
  }
};

} // namespace

TEST_F(BarcodeLayout, NewBarcodeDefaults)
{
  TVXBarcode b;
  EXPECT_EQ(b.BarcodeType(), btEAN13);
  EXPECT_TRUE(b.CheckDigit());
  EXPECT_TRUE(b.ShowText());
  EXPECT_FALSE(b.AECOC());
  EXPECT_EQ(b.CenterX, 0);
  EXPECT_EQ(b.CenterY, 0);
  EXPECT_EQ(b.Width, 10);
  EXPECT_EQ(b.Height, 10);
  EXPECT_EQ(b.Impl().Width, 10);
  EXPECT_NE(dynamic_cast<TVXBarcodeImplCodeEAN13*>(&b.Impl()), nullptr);
}

// The new symbology gets every setting; validity is its own (12 digits are
// an EAN-13 but not a UPC-A).
TEST_F(BarcodeLayout, TypeChangeKeepsSettings)
{
  TVXBarcode b;
  b.SetCenterX(12);
  b.SetCenterY(-3);
  b.SetWidth(40);
  b.SetHeight(25);
  b.SetAngle(30);
  b.SetText("400638133393");
  b.SetAddOn("12");
  b.SetCheckDigit(false);
  b.SetShowText(false);
  b.SetAECOC(true);
  b.SetFieldName("Artikel");
  EXPECT_TRUE(b.IsValid());
  b.SetBarcodeType(btUPC_A);
  const TCustomVXBarcodeImpl& i = b.Impl();
  EXPECT_FALSE(b.IsValid());
  EXPECT_EQ(i.CenterX, 12);
  EXPECT_EQ(i.CenterY, -3);
  EXPECT_EQ(i.Width, 40);
  EXPECT_EQ(i.Height, 25);
  EXPECT_EQ(i.Angle, 30);
  EXPECT_EQ(i.Text, "400638133393");
  EXPECT_EQ(i.AddOn, "12");
  EXPECT_FALSE(i.CheckDigit);
  EXPECT_FALSE(i.ShowText);
  EXPECT_TRUE(i.AECOC);
  EXPECT_EQ(i.FieldName, QString()); // not handed on
  EXPECT_EQ(b.FieldName(), "Artikel");
  b.SetText("03600029145");
  EXPECT_TRUE(b.IsValid());
}

// n = the most dots that fit, at least the fewest dots that make the
// narrowest unit a scanner reads (EAN and UPC: 0.25 mm), at most MaxUnit.
TEST_F(BarcodeLayout, UnitsInWholePrinterDots)
{
  PrinterResolution res(Fakes, 600);
  TVXBarcode b;
  b.SetText("400638133393");
  struct Case
  {
    float Width;
    int Dots;
    float W;
  };
  for (const Case& c : {Case{70, 14, 68.16f}, Case{10, 6, 29.21f}, Case{1000, 15, 73.03f}}) {
    b.SetWidth(c.Width);
    const RecordedBarcode r = RecordBarcode(b, 600);
    // The first bar is the start guard's, one module wide.
    ASSERT_FALSE(r.Black.empty());
    EXPECT_EQ(r.Black[0].Right - r.Black[0].Left, c.Dots) << c.Width;
    float w, h;
    OutlineMM(b, 600, w, h);
    EXPECT_NEAR(w, c.W, 0.05) << c.Width;
    EXPECT_NEAR(w, 115 * c.Dots * 25.4f / 600, 0.05);
  }
  // The narrowest module at the resolutions of label printers: 2 dots at
  // 203 dpi (0.2502 mm), 3 at 300 (0.254 mm); a box that takes more dots
  // gets them.
  for (const auto& [Dpi, Width, Dots] : {std::tuple{203, 1.0f, 2},
                                         {300, 1.0f, 3},
                                         {203, 30.0f, 2},
                                         {203, 43.2f, 3},
                                         {300, 30.0f, 3},
                                         {300, 38.9f, 3},
                                         {300, 39.2f, 4}}) {
    SetPrinterDpiQuery([Dpi = Dpi] { return TPrinterDpi{Dpi, Dpi}; });
    b.SetWidth(Width);
    float w, h;
    OutlineMM(b, Dpi, w, h);
    EXPECT_NEAR(w, 115 * Dots * 25.4f / Dpi, 1.5f * 25.4f / Dpi) << Dpi << " dpi, box " << Width;
  }
  // Without a printer the same 600 dpi hold; at 300 dpi the dots are larger.
  SetPrinterDpiQuery([] { return TPrinterDpi{0, 0}; });
  b.SetWidth(70);
  EXPECT_EQ(RecordBarcode(b, 600).Black[0].Right - RecordBarcode(b, 600).Black[0].Left, 14);
  SetPrinterDpiQuery([] { return TPrinterDpi{300, 300}; });
  float w, h;
  OutlineMM(b, 600, w, h);
  EXPECT_NEAR(w, 115 * 7 * 25.4f / 300, 0.05); // 7 dots of 1/300 inch
}

// Add-ons lengthen the symbol, the text still fits over the main symbol
// only; an add-on of three digits is not drawn.
TEST_F(BarcodeLayout, AddOnLengthsAndFitWidth)
{
  PrinterResolution res(Fakes, 600);
  TVXBarcode b;
  b.SetText("978020137962");
  EXPECT_EQ(ModuleSum(b, "9780201379624"), 95);
  b.SetAddOn("12");
  EXPECT_EQ(ModuleSum(b, "9780201379624"), 125);
  b.SetAddOn("52495");
  EXPECT_EQ(ModuleSum(b, "9780201379624"), 152);
  b.SetAddOn("123");
  EXPECT_EQ(ModuleSum(b, "9780201379624"), 95);
  const RecordedBarcode r = RecordBarcode(b, 600);
  ASSERT_EQ(r.Texts.size(), 3u);
  for (const auto& t : r.Texts)
    EXPECT_NE(t.S, "123");

  // The font is the largest that fits the fit width F: 80 modules for the
  // plain symbol and with 2 digits, 81 with 5 digits. At the least module
  // (0.254 mm) F is 20.3 mm: measured with the canvas's own font service.
  b.SetWidth(1);
  auto sizeFor = [&](float FitMM) {
    platform::RecordingCanvas rc(platform::DT_RASDISPLAY, 600, 600);
    TScaleCanvas c(&rc);
    c.Reset(sdScreen);
    c.SetPixelsPerMMX(float(600 / 25.4L));
    c.SetPixelsPerMMY(float(600 / 25.4L));
    c.GetFont().SetName("Arial");
    int s = 12;
    for (; s > 4; --s) {
      c.GetFont().SetSize(s);
      if (c.TextWidthMM("9780201379624") <= FitMM)
        break;
    }
    return s;
  };
  const float m = 6 * 25.4f / 600;
  ASSERT_NE(sizeFor(80 * m), sizeFor(110 * m)); // without the add-on's share F would be 110
  for (const auto& [addOn, fit] : {std::pair{"", 80}, {"12", 80}, {"52495", 81}}) {
    b.SetAddOn(addOn);
    const RecordedBarcode rr = RecordBarcode(b, 600);
    ASSERT_FALSE(rr.Texts.empty());
    const int px = -rr.Texts[0].FontHeight;
    EXPECT_EQ(px, -DeviceFontHeight(sizeFor(fit * m), 600)) << addOn;
  }
}

// 1234567 gets the check digit 0 and prints 1234 and 5670 under the halves.
TEST_F(BarcodeLayout, EAN8PiecesAndCheckDigit)
{
  PrinterResolution res(Fakes, 600);
  TVXBarcode b;
  b.SetBarcodeType(btEAN8);
  b.SetText("1234567");
  EXPECT_EQ(b.GetCheckDigit(), "0");
  b.SetWidth(40);
  const RecordedBarcode r = RecordBarcode(b, 600);
  ASSERT_EQ(r.Texts.size(), 2u);
  EXPECT_EQ(r.Texts[0].S, "1234");
  EXPECT_EQ(r.Texts[1].S, "5670");
  EXPECT_LT(r.Texts[0].P.X, r.Texts[1].P.X);
  // The text starts 0.1 mm below the normal bars (element 5 is the first
  // bar of the first digit).
  const TRect bar = r.Black[2];
  EXPECT_NEAR(r.Texts[0].P.Y - bar.Bottom, 0.1 * 600 / 25.4, 1.5);
}

// AECOC: bars of 79.58 modules (+ 0.1 mm with text) whatever the height.
TEST_F(BarcodeLayout, AecocHeights)
{
  PrinterResolution res(Fakes, 2540); // one dot is 0.01 mm
  TVXBarcode b;
  b.SetText("400638133393");
  b.SetWidth(38); // 33 dots: 0.33 mm
  b.SetAECOC(true);
  for (float height : {5.0f, 80.0f})
    for (bool text : {true, false}) {
      b.SetHeight(height);
      b.SetShowText(text);
      const RecordedBarcode r = RecordBarcode(b, 2540);
      ASSERT_GT(r.Black.size(), 3u);
      EXPECT_EQ(r.Black[0].Right - r.Black[0].Left, 33);
      // Black[2] is a bar of the second digit: not a guard bar.
      EXPECT_NEAR((r.Black[2].Bottom - r.Black[2].Top) / 100.0, text ? 26.36 : 26.26, 0.015)
        << height << " " << text;
    }
}

// ITF-14: 241 units, 281 with the quiet zones; at a unit of 0.508 mm the
// symbol is 142.75 mm wide and AECOC bars are 31.75 mm long.
TEST_F(BarcodeLayout, ITF14Numbers)
{
  PrinterResolution res(Fakes, 500);
  TVXBarcode b;
  b.SetBarcodeType(btITF14);
  b.SetText("1540014128876");
  EXPECT_EQ(ModuleSum(b, "15400141288763"), 241);
  b.SetWidth(143);
  b.SetAECOC(true);
  float w, h;
  OutlineMM(b, 500, w, h);
  EXPECT_NEAR(w, 142.75, 0.06);
  const RecordedBarcode r = RecordBarcode(b, 500);
  ASSERT_FALSE(r.Black.empty());
  EXPECT_NEAR(r.Black[0].Right - r.Black[0].Left, 20, 1); // the first narrow bar: 2 units of 10 dots
  EXPECT_NEAR((r.Black[0].Bottom - r.Black[0].Top) * 25.4 / 500, 31.75, 0.06);
}

// Asked for 5 mm, the 2-of-5 symbols are at least 7 mm high plus the text;
// symbologies that keep to the requested box draw in the laid-out one.
TEST_F(BarcodeLayout, LeastHeights)
{
  PrinterResolution res(Fakes, 600);
  const std::pair<uint8_t, const char*> cases[] = {{btCode25Standard, "1234"}, {btCode25Interleaved, "1234"},
                                                   {btCode128, "ABC"},         {btEAN128, "(10)1"},
                                                   {btCode39, "ABC"},          {btCodabar, "1234"}};
  for (const auto& [type, text] : cases) {
    TVXBarcode b;
    b.SetBarcodeType(type);
    b.SetText(text);
    b.SetHeight(5);
    TRect outline;
    const RecordedBarcode r = RecordBarcode(b, 600, true, &outline);
    RecordBarcode(b, 600, false, &outline);
    float w, h;
    OutlineMM(b, 600, w, h);
    ASSERT_FALSE(r.Texts.empty()) << int(type);
    const float th = 10 * 600 / 72.0f; // about the font's height, px
    EXPECT_GT(h, 7 + 0.8f * th * 25.4f / 600) << int(type);
    for (const TRect& bar : r.Black) {
      EXPECT_GE(bar.Top, outline.Top) << int(type);
      EXPECT_LE(bar.Bottom, outline.Bottom) << int(type);
      EXPECT_LT(bar.Top, bar.Bottom) << int(type);
    }
  }
}

// A text too wide at 5 points is drawn at 4, overflowing: EAN 128 prints
// its parentheses but does not encode them.
TEST_F(BarcodeLayout, FontStopsAtFourPoints)
{
  PrinterResolution res(Fakes, 600);
  TVXBarcode b;
  b.SetBarcodeType(btEAN128);
  b.SetText("((((((((((((((((((((((((((((((1))))))))))))))))))))))))))))))");
  const RecordedBarcode r = RecordBarcode(b, 600);
  ASSERT_EQ(r.Texts.size(), 1u);
  EXPECT_EQ(r.Texts[0].FontHeight, DeviceFontHeight(4, 600));
  EXPECT_NE(DeviceFontHeight(4, 600), DeviceFontHeight(5, 600));
}

// Empty: nothing drawn, the region is the turned requested box. Rejected:
// the red box with "Code ungültig" over the requested box, no bars. Types
// without a symbology: "Noch nicht implementiert", empty bounds, no region.
TEST_F(BarcodeLayout, EmptyRejectedAndUnknown)
{
  PrinterResolution res(Fakes, 96);
  TVXBarcode b;
  b.SetCenterX(50);
  b.SetCenterY(40);
  b.SetWidth(30);
  b.SetHeight(20);
  RecordedBarcode r = RecordBarcode(b, 96);
  EXPECT_EQ(r.Calls, 0);
  platform::RecordingCanvas rc(platform::DT_RASDISPLAY, 96, 96);
  TScaleCanvas c(&rc);
  c.Reset(sdScreen);
  const TBarcodeOutline* rgn = b.GetRegion(c);
  ASSERT_NE(rgn, nullptr);
  EXPECT_TRUE(rgn->Contains(c.XToDevice(50), c.YToDevice(40)));
  EXPECT_TRUE(rgn->Contains(c.XToDevice(36), c.YToDevice(31)));
  EXPECT_FALSE(rgn->Contains(c.XToDevice(50), c.YToDevice(51)));
  b.SetAngle(90);
  rgn = b.GetRegion(c);
  EXPECT_TRUE(rgn->Contains(c.XToDevice(50), c.YToDevice(54)));
  EXPECT_FALSE(rgn->Contains(c.XToDevice(36), c.YToDevice(40)));
  b.SetAngle(0);
  EXPECT_TRUE(rc.Calls().empty()); // GetRegion never paints

  b.SetText("12345");
  EXPECT_FALSE(b.IsValid());
  TRect bounds;
  r = RecordBarcode(b, 96, true);
  RecordBarcode(b, 96, false, &bounds);
  EXPECT_TRUE(r.Black.empty());
  ASSERT_EQ(r.Red.size(), 1u);
  EXPECT_EQ(r.Red[0], bounds);
  EXPECT_EQ(bounds, TRect(c.XToDevice(35), c.YToDevice(30), c.XToDevice(65), c.YToDevice(50)));
  ASSERT_EQ(r.Texts.size(), 1u);
  EXPECT_EQ(r.Texts[0].S, u"Code ungültig"_qs);

  for (uint8_t type : {uint8_t(12), uint8_t(77), uint8_t(127), uint8_t(255)}) {
    b.SetBarcodeType(type);
    EXPECT_EQ(b.BarcodeType(), type);
    r = RecordBarcode(b, 96, true);
    ASSERT_EQ(r.Texts.size(), 1u);
    EXPECT_EQ(r.Texts[0].S, "Noch nicht implementiert");
    RecordBarcode(b, 96, false, &bounds);
    EXPECT_EQ(bounds, TRect(0, 0, 0, 0));
    EXPECT_EQ(b.GetRegion(c), nullptr);
  }
  // The message is the language's.
  {
    TLocalizerEnv lang;
    lang.WriteLanguage(1, "[Default]\nIDS_BARCODE12=Not implemented yet\n");
    Localizer().SetLanguage(1);
    r = RecordBarcode(b, 96, true);
    ASSERT_EQ(r.Texts.size(), 1u);
    EXPECT_EQ(r.Texts[0].S, "Not implemented yet");
  }
  // Only the low seven bits choose: 128 + 1 is an EAN-13.
  b.SetBarcodeType(129);
  EXPECT_EQ(b.BarcodeType(), 129);
  EXPECT_NE(dynamic_cast<TVXBarcodeImplCodeEAN13*>(&b.Impl()), nullptr);
}

// Turned by 90 degrees everything turns about the centre: the bounds are
// the upright ones swapped, the text runs downwards.
TEST_F(BarcodeLayout, QuarterTurn)
{
  PrinterResolution res(Fakes, 600);
  TVXBarcode b;
  b.SetBarcodeType(btCode128);
  b.SetText("TURN 90");
  b.SetCenterX(40);
  b.SetCenterY(30);
  TRect up, turned;
  RecordBarcode(b, 600, false, &up);
  b.SetAngle(90);
  const RecordedBarcode r = RecordBarcode(b, 600, true, &turned);
  RecordBarcode(b, 600, false, &turned);
  EXPECT_NEAR(turned.Right - turned.Left, up.Bottom - up.Top, 2);
  EXPECT_NEAR(turned.Bottom - turned.Top, up.Right - up.Left, 2);
  EXPECT_NEAR((turned.Left + turned.Right) / 2.0, (up.Left + up.Right) / 2.0, 2);
  for (const TRect& bar : r.Black) {
    EXPECT_GE(bar.Left, turned.Left - 1);
    EXPECT_LE(bar.Right, turned.Right + 1);
    EXPECT_GT(bar.Right - bar.Left, bar.Bottom - bar.Top); // bars now run across
  }
  ASSERT_EQ(r.Texts.size(), 1u);
  EXPECT_EQ(r.Texts[0].Escapement, -900);
}

// Where a symbol needs room on its label: its bars, measured where they
// are drawn, with the quiet zones the symbologies' standards ask for before
// and after them, in modules (the narrow element of Code 39, Codabar and
// the 2-of-5 family): EAN-13 11 and 7, EAN-8 7 and 7, UPC-A 9 and 9, UPC-E
// 9 and 7, 5 after an add-on, all others 10 and 10.
TEST_F(BarcodeLayout, ScanSpanIsTheBarsWithTheStandardsQuietZones)
{
  constexpr int Dpi = 300;
  PrinterResolution res(Fakes, Dpi);
  const struct
  {
    uint8_t Type;
    const char* Text;
    const char* AddOn;
    int Before, After;
  } Cases[] = {
    {btEAN13, "400638133393", "", 11, 7},
    {btEAN13, "400638133393", "12", 11, 5},
    {btEAN8, "1234567", "", 7, 7},
    {btUPC_A, "03600029145", "", 9, 9},
    {btUPC_E, "0425261", "12345", 9, 5},
    {btUPC_E, "0425261", "", 9, 7},
    {btEAN128, "(01)04006381333931", "", 10, 10},
    {btCode25Standard, "12345678", "", 10, 10},
    {btCode25Interleaved, "12345678", "", 10, 10},
    {btCode128, "QUIRA-12", "", 10, 10},
    {btCode39, "A1", "", 10, 10},
    {btCodabar, "12345", "", 10, 10},
    {btCode93, "CODE93", "", 10, 10},
    {btITF14, "1234567890123", "", 10, 10},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(BarcodeTypeNames().value(C.Type).toStdString() + " " + C.AddOn);
    TVXBarcode b;
    b.SetBarcodeType(C.Type);
    b.SetText(QString::fromLatin1(C.Text));
    b.SetAddOn(QString::fromLatin1(C.AddOn));
    b.SetShowText(false);
    b.SetCenterX(50);
    b.SetCenterY(30);
    b.SetWidth(1);
    b.SetHeight(20);
    ASSERT_TRUE(b.IsValid());
    const RecordedBarcode r = RecordBarcode(b, Dpi);
    int first = INT_MAX, last = INT_MIN, narrow = INT_MAX;
    for (const TRect& bar : r.Black) {
      // ITF-14's bearer bars lie across.
      if (bar.Right - bar.Left >= bar.Bottom - bar.Top)
        continue;
      first = std::min(first, bar.Left);
      last = std::max(last, bar.Right);
      narrow = std::min(narrow, bar.Right - bar.Left);
    }
    ASSERT_LT(first, last);
    const float mm = 25.4f / Dpi;
    const TVXBarcode::TScanSpan span = b.LastScanSpan();
    // Drawn bars sit within a pixel of where the layout put them.
    EXPECT_NEAR(span.Left, (first - C.Before * narrow) * mm, 1.5f * mm);
    EXPECT_NEAR(span.Right, (last + C.After * narrow) * mm, 1.5f * mm);
    // Laid out without drawing, the same.
    b.SetCenterX(70);
    TRect bounds;
    RecordBarcode(b, Dpi, false, &bounds);
    EXPECT_NEAR(b.LastScanSpan().Left, span.Left + 20, 0.001f);
    EXPECT_NEAR(b.LastScanSpan().Width(), span.Width(), 0.001f);
  }
  // No symbol, no span.
  TVXBarcode b;
  b.SetText("12");
  RecordBarcode(b, Dpi);
  EXPECT_EQ(b.LastScanSpan().Width(), 0);
}

// An upright symbol's left edge is moved onto a pixel's edge, so that at 3
// dots a module every bar and space of an EAN-13 is 3, 6, 9 or 12 pixels
// wide wherever its box falls between two pixels. The symbol is 345 pixels
// wide with its quiet zones: with its centre on a whole pixel its left edge
// lies in a pixel's middle, where each edge rounded on its own gave bars of
// 2 and 4 pixels.
TEST_F(BarcodeLayout, BarsOfWholeModulesWhereverTheBoxFallsBetweenPixels)
{
  constexpr int Dpi = 300;
  PrinterResolution res(Fakes, Dpi);
  for (const double Part : {0.0, 0.25, 0.5, 0.75}) {
    SCOPED_TRACE(Part);
    TVXBarcode b;
    b.SetText("400638133393");
    b.SetShowText(false);
    b.SetWidth(1);
    b.SetHeight(15);
    b.SetCenterX(float((473 + Part) * 25.4 / Dpi));
    const QImage img = RenderBarcode(b, Dpi, 20);
    const QList<int> runs = RowRuns(img, img.height() / 2);
    ASSERT_EQ(runs.size(), 59);
    int sum = 0;
    QStringList odd;
    for (int w : runs) {
      sum += w;
      if (w % 3)
        odd << QString::number(w);
    }
    EXPECT_TRUE(odd.isEmpty()) << odd.join(' ').toStdString();
    EXPECT_EQ(sum, 95 * 3);
  }
}

// Code 39, Codabar and the 2 of 5 codes too wide for their box take the
// narrowest narrow and wide elements of whole dots that their standards
// allow, at every resolution. The rules, from the standards: a wide
// element 2 to 3 narrow ones, at least 2.2 while the narrow one is under
// 0.5 mm (Code 39, ISO/IEC 16388; interleaved 2 of 5, ISO/IEC 16390, and
// standard 2 of 5 alike), 2.25 for Codabar (EN 798) and for ITF-14 at
// every size (GS1); the narrow element no narrower than the program reads
// (0.3 mm for Code 39 and Codabar, 0.375 for 2 of 5, 0.495 for ITF-14).
// Counted from the drawn pixels: exactly two widths of bars and spaces,
// each as narrow as those rules let a whole number of dots be.
TEST_F(BarcodeLayout, TwoWidthSymbologiesTakeTheNarrowestWholeDotsTheirStandardsAllow)
{
  const struct
  {
    uint8_t Type;
    const char* Text;
    double LeastNarrow;      // mm
    double FineRatio, Ratio; // least wide:narrow under 0.5 mm and from there on
  } Rules[] = {
    {btCode39, "A1", 0.3, 2.2, 2.0},
    {btCodabar, "1234", 0.3, 2.25, 2.0},
    {btCode25Standard, "1234", 0.375, 2.2, 2.0},
    {btCode25Interleaved, "1234", 0.375, 2.2, 2.0},
    {btITF14, "1234567890123", 0.495, 2.25, 2.25},
  };
  for (const int Dpi : {203, 300, 600}) {
    PrinterResolution res(Fakes, Dpi);
    const double dot = 25.4 / Dpi;
    for (const auto& R : Rules) {
      SCOPED_TRACE(std::to_string(Dpi) + " dpi, " + BarcodeTypeNames().value(R.Type).toStdString());
      TVXBarcode b;
      b.SetBarcodeType(R.Type);
      b.SetText(QString::fromLatin1(R.Text));
      b.SetShowText(false);
      b.SetWidth(1);
      b.SetHeight(15);
      const QImage img = RenderBarcode(b, Dpi, 20);
      QList<int> widths = RowRuns(img, img.height() / 2);
      std::sort(widths.begin(), widths.end());
      widths.erase(std::unique(widths.begin(), widths.end()), widths.end());
      ASSERT_EQ(widths.size(), 2) << "widths in dots: " << widths.size();
      const int narrow = widths[0], wide = widths[1];
      const double least = R.LeastNarrow - 0.001;
      EXPECT_GE(narrow * dot, least) << narrow << " dots";
      EXPECT_LT((narrow - 1) * dot, least) << narrow << " dots";
      const double ratio = narrow * dot < 0.5 ? R.FineRatio : R.Ratio;
      EXPECT_GE(wide, narrow * ratio - 1e-9) << narrow << " and " << wide << " dots";
      EXPECT_LE(wide, narrow * 3) << narrow << " and " << wide << " dots";
      EXPECT_LT(wide - 1, narrow * ratio - 1e-9) << narrow << " and " << wide << " dots";
    }
  }
}

// Code 39 "A1" and its check character B, *A1B*, is 34 narrow and 15 wide
// elements with ten narrow ones of quiet zone each side. In a box of 30 mm
// on a label 38 mm wide it fits at every resolution: at 203 dpi narrow 3
// and wide 7 dots, 267 dots or 33.4 mm (units of 2 dots, narrow 4 and wide
// 10, were 45.8 mm); at 300 dpi narrow 4 and wide 9 dots, 351 dots or 29.7
// mm; at 600 dpi narrow 8 and wide 18 dots, the same 29.7 mm. A box that
// takes whole units keeps them, as documents stored them: 46 mm at 203 dpi
// still gives narrow 4 and wide 10 dots, 31.5 mm at 300 dpi narrow 4 and
// wide 10 (31.0 mm).
TEST_F(BarcodeLayout, Code39A1FitsA38mmLabelAtEveryResolution)
{
  const struct
  {
    int Dpi;
    float Box;
    int Narrow, Wide;
    float Span; // mm, bars and quiet zones
  } Cases[] = {
    {203, 30, 3, 7, 33.41f},  {300, 30, 4, 9, 29.72f},     {600, 30, 8, 18, 29.72f},
    {203, 46, 4, 10, 45.80f}, {300, 31.5f, 4, 10, 30.99f},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::to_string(C.Dpi) + " dpi, box " + std::to_string(C.Box));
    PrinterResolution res(Fakes, C.Dpi);
    TVXBarcode b;
    b.SetBarcodeType(btCode39);
    b.SetText(QStringLiteral("A1"));
    b.SetShowText(false);
    b.SetCenterX(19);
    b.SetWidth(C.Box);
    b.SetHeight(15);
    const QImage img = RenderBarcode(b, C.Dpi, 20);
    QList<int> runs = RowRuns(img, img.height() / 2);
    ASSERT_EQ(runs.size(), 5 * 9 + 4);
    EXPECT_EQ(*std::min_element(runs.begin(), runs.end()), C.Narrow);
    EXPECT_EQ(*std::max_element(runs.begin(), runs.end()), C.Wide);
    EXPECT_EQ(std::accumulate(runs.begin(), runs.end(), 0), 34 * C.Narrow + 15 * C.Wide);
    EXPECT_NEAR(b.LastScanSpan().Width(), C.Span, 0.01f);
    EXPECT_NEAR(b.LastScanSpan().Width(), (54 * C.Narrow + 15 * C.Wide) * 25.4f / C.Dpi, 0.01f);
    if (C.Box < 38) {
      EXPECT_LE(b.LastScanSpan().Width(), 38);
    }
  }
}

// A box far larger than any window (a damaged file), upright or turned,
// answers hit tests at once and right.
TEST_F(BarcodeLayout, HugeBoxOutline)
{
  platform::RecordingCanvas rc(platform::DT_RASDISPLAY, 96, 96);
  TScaleCanvas c(&rc);
  c.Reset(sdScreen);
  for (float angle : {0.0f, 30.0f}) {
    TVXBarcode b;
    b.SetText("12345");
    b.SetCenterX(10);
    b.SetCenterY(10);
    b.SetWidth(1e9f);
    b.SetHeight(1e9f);
    b.SetAngle(angle);
    const TBarcodeOutline* rgn = b.GetRegion(c);
    ASSERT_NE(rgn, nullptr);
    EXPECT_TRUE(rgn->Contains(c.XToDevice(10), c.YToDevice(10)));
    EXPECT_TRUE(rgn->Contains(15000, -15000));
    // A long thin turned strip: as a region it would take seconds to build.
    b.SetWidth(40);
    b.SetAngle(56);
    rgn = b.GetRegion(c);
    EXPECT_TRUE(rgn->Contains(c.XToDevice(10), c.YToDevice(10)));
    EXPECT_FALSE(rgn->Contains(c.XToDevice(10) + 2000, c.YToDevice(10)));
  }
}
} // namespace specials_barcode_layout_test_cases
