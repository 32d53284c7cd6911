/*
 * Tests drawing text along a circle, over the top (style 0) or along the bottom (style 1). They
 * cover where each character lands and how it is turned, the short-pi angle and 16.16 fixed-point
 * helpers, and filled glyph outlines on printers that may not rotate fonts. They also cover
 * reading a glyph outline buffer and sampling quadratic Beziers. TextCapture records each TextOut
 * with its position and the font's escapement at that moment, so expected values can be recomputed
 * here and compared exactly. NoRotateScope sets the printer's NoRotate entry for one loop pass,
 * and the PDF test runs pdftotext and pdftoppm only when they are installed.
 */
#include "richtext/Rottext.h"

#include "core/RegIniFile.h"
#include "platform/CanvasPrinter.h"
#include "platform/CanvasRecording.h"
#include "platform/print/PrinterCanvas.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>

#include <cmath>

namespace richtext_rottext_test_cases {

namespace {

// Characters drawn with the escapement they were drawn at.
class TextCapture : public platform::RecordingCanvas
{
public:
  using RecordingCanvas::RecordingCanvas;
  struct Run
  {
    // Escapement is in tenths of a degree, as the lrint(Esc * 10) comparison below expects.
    int X, Y, Escapement;
    QString Text;
  };
  std::vector<Run> Runs;
  // Counts outline fills; the no-rotate fallback draws each visible glyph with one PolyPolygon.
  int PolyPolygons = 0;

protected:
  // The base call runs first so the recorded call list stays complete; TextOut's first two
  // arguments are x and y.
  void Log(const char* Name, std::initializer_list<int> Args, const QString& Text) override
  {
    RecordingCanvas::Log(Name, Args, Text);
    if (qstrcmp(Name, "TextOut") == 0)
      Runs.push_back({Args.begin()[0], Args.begin()[1], GetFont().Escapement(), Text});
  }
  void LogPoints(const char* Name, std::span<const TPoint> Points, std::span<const int> Counts) override
  {
    RecordingCanvas::LogPoints(Name, Points, Counts);
    if (qstrcmp(Name, "PolyPolygon") == 0)
      ++PolyPolygons;
  }
};

struct NoRotateScope
{
  explicit NoRotateScope(int V) { GetRegIniFile().WriteInteger("Drucker", "NoRotate", V); }
  // Resets to 0, not to the value found before, so later tests run with rotation allowed.
  ~NoRotateScope() { GetRegIniFile().WriteInteger("Drucker", "NoRotate", 0); }
};

// Toward zero, since the positions checked below are truncated, not rounded.
int Trunc(double V) { return int(std::trunc(V)); }

TEST(Rottext, AnglesUseTheShortPi)
{
  // With 3.1415 the two conversions undo each other exactly at 180 degrees.
  EXPECT_EQ(DegreesToRadians(180), 3.1415);
  EXPECT_EQ(RadiansToDegrees(3.1415), 180);
  // 16.16 fixed point: 1.5 is 0x1 in the high word and 0x8000 (one half) in the low.
  EXPECT_EQ(FloatToFixed(1.5), 0x18000);
  EXPECT_EQ(FloatToFixed(-0.5), -0x8000);
  EXPECT_EQ(FixedMidpoint(0x10000, 0x30000), 0x20000);
}

// A circle of radius 100 about (100, 100) with a 20-pixel Arial; "HIH"
// has two equal outer letters, so the text is symmetric about the middle.
struct TPlacementCase
{
  uint8_t Style;
  // Scales each advance between letter starts; the last letter's own width is not scaled.
  double Kerning;
};

TEST(Rottext, PlacementAndCharactersFollowTheRules)
{
  for (const TPlacementCase C : {TPlacementCase{0, 1}, {0, 2}, {1, 1}, {1, 2}}) {
    SCOPED_TRACE(testing::Message() << "style " << int(C.Style) << " kerning " << C.Kerning);
    TextCapture Canvas;
    Canvas.GetFont().SetName("Arial");
    Canvas.GetFont().SetHeight(-20);
    // Metrics and widths come from the same canvas and font the drawing uses, so the expected
    // numbers match exactly.
    const platform::TextMetric M = Canvas.GetTextMetrics();
    const int WH = Canvas.TextWidth("H"), WI = Canvas.TextWidth("I");
    TArcTextPlacement P;
    DrawTextOnCircle(Canvas, TRect(0, 0, 200, 180), C.Style, 0, "HIH", C.Kerning, P);
    EXPECT_EQ(P.Radius, 100);
    // Style 0 pulls the baseline in by the ascent plus 1, style 1 by the full height.
    EXPECT_EQ(P.TextRadius, C.Style == 0 ? 100 - M.Ascent - 1 : 100 - M.Height);
    // The last letter's own width counts once.
    const double L = (WH + WI) * C.Kerning + WH;
    // Span is the arc length over radius 100, in radians; with kerning 2, (WH + WI) doubles but
    // the final WH does not.
    EXPECT_DOUBLE_EQ(P.Span, L / 100);
    // The text is centred on -90 degrees (style 0) or +90 (style 1); L / 200 is half the span,
    // taken off to reach the start.
    const double S = C.Style == 0 ? (-90 * 3.1415 / 180) - L / 200 : (90 * 3.1415 / 180) + L / 200;
    EXPECT_DOUBLE_EQ(P.StartAngle, C.Style == 0 ? S + WH / 200.0 : S);
    EXPECT_DOUBLE_EQ(P.EndAngle, C.Style == 0 ? S + L / 100 : S - L / 100);
    ASSERT_EQ(Canvas.Runs.size(), 3u);
    // Half the average character width, stepped along the tangent; 1.57075 is half the short pi.
    const double D = M.AveCharWidth / 2.0;
    const int Q = P.TextRadius;
    const double Offsets[3] = {0, WH * C.Kerning, (WH + WI) * C.Kerning};
    for (int i = 0; i < 3; ++i) {
      int X, Y;
      double Esc;
      if (C.Style == 0) {
        const double E = -Offsets[i] / 100 - S - WH / 200.0;
        X = 100 + Trunc(std::cos(E + 1.57075) * D + std::cos(E) * Q);
        Y = 100 - Trunc(std::sin(E + 1.57075) * D + std::sin(E) * Q);
        // The escapement in degrees, turned a quarter so the letter stands upright on the circle.
        Esc = (E - D / 200) * 180 / 3.1415 - 90;
      } else {
        const double E = WH / 200.0 + S - Offsets[i] / 100;
        X = 100 + Trunc(std::cos(-E) * Q + std::cos(1.57075 - E) * D);
        Y = 100 - Trunc(std::sin(-E) * Q + std::sin(1.57075 - E) * D);
        Esc = (2.5 * D / 100 - E) * 180 / 3.1415 + 90;
      }
      EXPECT_EQ(Canvas.Runs[size_t(i)].X, X) << i;
      EXPECT_EQ(Canvas.Runs[size_t(i)].Y, Y) << i;
      EXPECT_EQ(Canvas.Runs[size_t(i)].Escapement, int(std::lrint(Esc * 10))) << i;
    }
    // Reading left to right in both styles; over the top or along the bottom.
    EXPECT_LT(Canvas.Runs[0].X, Canvas.Runs[2].X);
    if (C.Style == 0)
      EXPECT_LT(Canvas.Runs[1].Y, 100 - Q + 5);
    else
      EXPECT_GT(Canvas.Runs[1].Y, 100 + Q - 5);
    // The font is upright again afterwards.
    EXPECT_EQ(Canvas.GetFont().Escapement(), 0);
    // The text alignment is also put back to left and top.
    EXPECT_EQ(Canvas.GetTextAlign(), platform::TA_LEFT | platform::TA_TOP);
  }
}

TEST(Rottext, NothingToSetKeepsThePlacement)
{
  // Arbitrary non-zero values, so any write to the placement would show.
  const TArcTextPlacement Old{1, 2, 3, 4, 5};
  TextCapture Canvas;
  TArcTextPlacement P = Old;
  // A 1-pixel-wide rectangle and, next, an empty string: neither draws nor changes P.
  DrawTextOnCircle(Canvas, TRect(0, 0, 1, 100), 0, 0, "Text", 1, P);
  DrawTextOnCircle(Canvas, TRect(0, 0, 100, 100), 1, 0, "", 1, P);
  EXPECT_EQ(P, Old);
  EXPECT_TRUE(Canvas.Runs.empty());
}

TEST(Rottext, PrintersThatCannotTurnFontsGetOutlines)
{
  for (int NoRotate : {0, 1}) {
    NoRotateScope Scope(NoRotate);
    TextCapture Printer(platform::DT_RASPRINTER);
    TextCapture Screen;
    // Only the raster printer follows NoRotate; the screen canvas always reports that it can
    // rotate.
    EXPECT_EQ(CanRotateFonts(Printer), NoRotate == 0);
    EXPECT_TRUE(CanRotateFonts(Screen));
    TArcTextPlacement P;
    Printer.GetFont().SetHeight(-40);
    Printer.GetFont().SetColor(0x0000FF);
    DrawTextOnCircle(Printer, TRect(0, 0, 400, 400), 0, 0, "O K", 1, P);
    if (NoRotate == 1) {
      EXPECT_TRUE(Printer.Runs.empty());
      // The blank has no outline.
      EXPECT_EQ(Printer.PolyPolygons, 2);
      // Outlines are filled in the font's colour with no pen.
      EXPECT_EQ(Printer.GetBrush().Color, 0x0000FFu);
      EXPECT_EQ(Printer.GetPen().Style, platform::PenStyle::Clear);
    } else {
      // O, the blank and K each become one TextOut.
      EXPECT_EQ(Printer.Runs.size(), 3u);
      EXPECT_EQ(Printer.PolyPolygons, 0);
    }
  }
}

// Little-endian 32-bit values, the byte order the glyph buffer is written in here.
QByteArray Le32(std::initializer_list<int32_t> V)
{
  QByteArray B;
  for (int32_t x : V) {
    char C[4];
    qToLittleEndian(x, C);
    B.append(C, 4);
  }
  return B;
}
// A record header: kind and point count as two 16-bit values.
QByteArray Le16(uint16_t A, uint16_t B)
{
  char C[4];
  qToLittleEndian(A, C);
  qToLittleEndian(B, C + 2);
  return QByteArray(C, 4);
}

// A triangle and a curve, written by hand: header (size, 24, start), a line
// record (1, count, points) and a quadratic record (2, 2, control, end).
TEST(Rottext, GlyphBufferIsFilledAsWrittenAndDamageStaysInside)
{
  // 1.0 in 16.16 fixed point.
  constexpr int F = 65536;
  QByteArray Poly = Le32({0, 24, 0, 0}) + Le16(1, 2) + Le32({10 * F, 0, 10 * F, 10 * F}) + Le16(2, 2) +
                    Le32({0, 12 * F, 0, 6 * F});
  // Writes the real total size into the header once the whole buffer is known.
  qToLittleEndian(int32_t(Poly.size()), Poly.data());
  platform::RecordingCanvas C;
  DrawGlyphOutline(C, Poly);
  const auto Calls = C.CallsNamed("PolyPolygon");
  ASSERT_EQ(Calls.size(), 1u);
  // Lines (10,0) (10,10); the curve from (10,10) over (0,12) to (0,6) in six
  // steps; the start (0,0) and the first point again; y turned down.
  const QString S = Calls[0].ToString();
  // The y values appear negated.
  EXPECT_TRUE(S.contains("10,0,10,-10,")) << qPrintable(S);
  EXPECT_TRUE(S.contains(",0,-6,0,0,10,0")) << qPrintable(S);

  // A record claiming more points than the buffer holds, a header claiming
  // more bytes: nothing is read past the end.
  QByteArray Bad = Le32({1000, 24, 0, 0}) + Le16(1, 60000) + Le32({F, F});
  // The header claims 1000 bytes and the record 60000 points; neither is backed by data, and no
  // polygon is drawn.
  platform::RecordingCanvas C2;
  DrawGlyphOutline(C2, Bad);
  EXPECT_TRUE(C2.CallsNamed("PolyPolygon").empty());
  // A well-formed record of 3000 points whose header size matches the buffer: the polygon is still
  // capped, as the count below shows.
  QByteArray Many = Le32({16 + 4 + 8 * 3000, 24, 0, 0}) + Le16(1, 3000);
  for (int i = 0; i < 3000; ++i)
    Many += Le32({i * F, 0});
  platform::RecordingCanvas C3;
  DrawGlyphOutline(C3, Many);
  const auto Cut = C3.CallsNamed("PolyPolygon");
  ASSERT_EQ(Cut.size(), 1u);
  // 1001 points collected, then the two closing points.
  EXPECT_EQ(Cut[0].Args[1], 1003);
}

TEST(Rottext, BezierPointsMatchTheBinomialForm)
{
  const TPoint P[3] = {TPoint(0, 0), TPoint(100, 200), TPoint(200, 0)};
  TPoint Out[5];
  // Four steps give five points, at t = 0, 1/4, 1/2, 3/4 and 1.
  QuadBezierPoints(P, Out, 4);
  // t = 1/4: 2 * 3/16 * 100 + 1/16 * 200 = 50; 2 * 3/16 * 200 = 75.
  EXPECT_EQ(Out[0], TPoint(0, 0));
  EXPECT_EQ(Out[1], TPoint(50, 75));
  // t = 1/2: 2 * 1/4 * 100 + 1/4 * 200 = 100 across; 2 * 1/4 * 200 = 100 down.
  EXPECT_EQ(Out[2], TPoint(100, 100));
  EXPECT_EQ(Out[4], TPoint(200, 0));
  const TFixedPoint Q[3] = {{0, 0}, {600 * 65536, 0}, {600 * 65536, 600 * 65536}};
  TPoint Six[6];
  // Six points starting at t = 1/6, so the start point itself is not among them.
  EXPECT_EQ(QSplineToPoints(Six, Q), 6);
  // t = 1/6: 2 * 5/36 * 600 + 1/36 * 600 = 183.3; 1/36 * 600 = 16.7.
  EXPECT_EQ(Six[0], TPoint(183, 17));
  EXPECT_EQ(Six[5], TPoint(600, 600));
}

// The same text on a PDF page: with turned fonts it stays text, without it
// is filled outlines only (pdftotext finds nothing) that still leave ink.
TEST(Rottext, PdfPageKeepsTextOrOutlines)
{
  const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
  if (pdftotext.isEmpty())
    GTEST_SKIP() << "pdftotext is not installed";
  for (int NoRotate : {0, 1}) {
    NoRotateScope Scope(NoRotate);
    const QString Pdf = QStringLiteral(QUIRA_TEST_OUT "/rottext_norotate%1.pdf").arg(NoRotate);
    {
      QPrinter Printer(QPrinter::HighResolution);
      Printer.setOutputFormat(QPrinter::PdfFormat);
      Printer.setOutputFileName(Pdf);
      // 600 dpi on A4 with no margins, so the 1800-pixel circle rectangle fits on the page.
      Printer.setResolution(600);
      Printer.setPageSize(QPageSize(QPageSize::A4));
      Printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
      platform::PrinterCanvas Page(&Printer);
      Page.GetFont().SetName("Arial");
      Page.GetFont().SetHeight(-100);
      TArcTextPlacement P;
      DrawTextOnCircle(Page, TRect(100, 100, 1900, 1900), 0, 0, "KREISTEXT", 1, P);
      DrawTextOnCircle(Page, TRect(100, 100, 1900, 1900), 1, 0, "UNTEN", 1, P);
    }
    QProcess Proc;
    Proc.start(pdftotext, {Pdf, "-"});
    ASSERT_TRUE(Proc.waitForFinished(20000));
    const QString Out = QString::fromUtf8(Proc.readAllStandardOutput());
    if (NoRotate == 0) {
      EXPECT_TRUE(Out.contains('K') && Out.contains('U')) << qPrintable(Out);
    } else {
      // Filled outlines leave no text layer, so neither letter can be extracted.
      EXPECT_FALSE(Out.contains('K') || Out.contains('U')) << qPrintable(Out);
    }
    const QString Ppm = QStandardPaths::findExecutable("pdftoppm");
    if (!Ppm.isEmpty()) {
      const QString Base = QStringLiteral(QUIRA_TEST_OUT "/rottext_norotate%1").arg(NoRotate);
      QProcess R;
      // Renders the page at 150 dpi to one PNG named Base plus ".png".
      R.start(Ppm, {"-r", "150", "-png", "-singlefile", Pdf, Base});
      ASSERT_TRUE(R.waitForFinished(20000));
      const QImage I(Base + ".png");
      int Ink = 0;
      // Counts dark pixels (grey below 128) to show that the outline-only page still has visible
      // ink.
      for (int y = 0; y < I.height(); ++y)
        for (int x = 0; x < I.width(); ++x)
          Ink += qGray(I.pixel(x, y)) < 128;
      EXPECT_GT(Ink, 500) << "NoRotate " << NoRotate;
    }
  }
}

} // namespace
} // namespace richtext_rottext_test_cases
