// The track list: text cut to a width at 720 units per inch, the stream form
// byte for byte, damaged streams, and the ruled table on a recording canvas.
#include "common/FakeServices.h"
#include "core/Exception.h"
#include "core/ScaleCanvas.h"
#include "core/StreamHelp.h"
#include "platform/CanvasRecording.h"
#include "platform/FontService.h"
#include "specials/MMFontHelper.h"
#include "specials/VXTrackTabelleData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace specials_track_tabelle_test_cases {

namespace {

// Builds an Arial font at 96 pixels per inch; the size is the point count, so the same helper
// gives the 10-point font for most tests and the 200-point font for the wide case.
platform::Font Arial(int Points)
{
  platform::Font f;
  f.SetName(QStringLiteral("Arial"));
  f.SetPixelsPerInch(96);
  f.SetSize(Points);
  return f;
}

// Width in mm measured straight through the font service at 720 per inch.
double WidthAt720(const platform::Font& F, const QString& S)
{
  platform::FontData d = F.Data();
  d.PixelsPerInch = 720;
  // At 720 units per inch one point is 10 units, because 720 / 72 = 10, so a 10-point font gets
  // height -100.
  d.Height = -F.Size() * 10;
  // Converts units to millimetres as units / 720 inches times 25.4; for example 720 units gives
  // 25.4 mm.
  return platform::FontService::Instance().TextWidth(d, S) * 25.4 / 720;
}

// FitText must return the text unchanged when it fits, and otherwise the longest prefix of at
// least two characters that still fits with "..." appended.
TEST(MMFontHelper, FitText)
{
  FakeServices fakes;
  const platform::Font f = Arial(10);
  TMMFontHelper& h = MMFontHelper();
  const QString text = QStringLiteral("Sommerregen über der Stadt");
  const double full = WidthAt720(f, text);
  // TextWidthMM must agree with the direct measurement to 1e-4 mm, so WidthAt720 can serve as the
  // reference for every later check.
  EXPECT_NEAR(h.TextWidthMM(f, text), full, 1e-4);

  // Fits: unchanged, also exactly at its width.
  EXPECT_EQ(h.FitText(f, text, float(full + 1)), text);
  // The extra 0.01 mm absorbs the rounding from converting the width to float, so "exactly at its
  // width" still counts as fitting.
  EXPECT_EQ(h.FitText(f, text, float(full) + 0.01f), text);

  // Cut: a prefix of at least two characters plus "..." that fits, and the
  // next longer prefix would not.
  for (double w : {full / 2, full / 3, 12.0, 9.0}) {
    const QString r = h.FitText(f, text, float(w));
    ASSERT_TRUE(r.endsWith(QStringLiteral("..."))) << w << " " << r.toStdString();
    const QString prefix = r.chopped(3);
    EXPECT_GE(prefix.size(), 2);
    EXPECT_TRUE(text.startsWith(prefix));
    // These two checks prove the prefix is the longest one: the result fits, and one more
    // character plus the ellipsis would not.
    EXPECT_LE(WidthAt720(f, r), w + 1e-6);
    EXPECT_GT(WidthAt720(f, text.left(prefix.size() + 1) + QStringLiteral("...")), w);
  }

  // Too narrow for two characters and the ellipsis, or no width at all.
  const double two = WidthAt720(f, QStringLiteral("So..."));
  // Just under the width of two characters plus "..." gives an empty string, and so do zero and
  // negative widths.
  EXPECT_EQ(h.FitText(f, text, float(two - 0.05)), QString());
  EXPECT_EQ(h.FitText(f, text, 0), QString());
  EXPECT_EQ(h.FitText(f, text, -3), QString());
  // A text that fits whole is returned even below the two-character minimum, because the ellipsis
  // rule applies only to texts that must be cut.
  EXPECT_EQ(h.FitText(f, QStringLiteral("A"), float(two - 0.05)), QStringLiteral("A"));

  // Wider than 32000 units: measured at half (quarter ...) resolution.
  const platform::Font big = Arial(200);
  QString longText;
  for (int i = 0; i < 60; ++i)
    longText += QStringLiteral("Wolke ");
  EXPECT_EQ(h.FitText(big, QStringLiteral("Kurz"), 1500), QStringLiteral("Kurz"));
  const QString cut = h.FitText(big, longText, 1500);
  ASSERT_TRUE(cut.endsWith(QStringLiteral("...")));
  EXPECT_GT(cut.size(), 10);
  const double cutW = WidthAt720(big, cut);
  // The bounds allow the cut to overshoot by up to 2% and fall short by up to 10%, because the
  // measurement runs at reduced resolution.
  EXPECT_LE(cutW, 1500 * 1.02);
  EXPECT_GT(cutW, 1500 * 0.9);
}

// Clear must also restore ShowNumbers, which d had switched off, because the result is compared
// with a fresh default object.
TEST(TrackTabelleData, DefaultsAssignAndIndexErrors)
{
  TVXTrackTabelleData d;
  EXPECT_EQ(d.GetCount(), 0);
  EXPECT_TRUE(d.ShowNumbers());
  EXPECT_TRUE(d.ShowDurations());
  d.AddTrack(QStringLiteral("Eins"), QStringLiteral("1:00"));
  d.SetShowNumbers(false);
  TVXTrackTabelleData e;
  e.AddTrack(QStringLiteral("weg"), QString());
  // Assign must drop e's own track "weg", not append to it, for the equality to hold.
  e.Assign(d);
  EXPECT_EQ(e, d);
  EXPECT_THROW(d.GetTitle(1), Exception);
  EXPECT_THROW(d.GetDuration(-1), Exception);
  d.Clear();
  EXPECT_EQ(d, TVXTrackTabelleData());
}

// Writes V as four little-endian two's-complement bytes; for example 2 gives 02 00 00 00 and -1
// gives ff ff ff ff.
QByteArray Le32(int32_t V)
{
  QByteArray b(4, 0);
  for (int i = 0; i < 4; ++i)
    b[i] = char((uint32_t(V) >> (8 * i)) & 0xff);
  return b;
}

TEST(TrackTabelleData, StreamBytesByHand)
{
  TVXTrackTabelleData d;
  d.SetShowDurations(false);
  d.AddTrack(QStringLiteral("Ä"), QStringLiteral("3:07"));
  d.AddTrack(QString(), QString());
  TMemoryStream s;
  d.SaveToStream(s);
  // The layout is one byte for ShowNumbers, one byte for ShowDurations, an int32 track count, and
  // then each track's title and duration, each as an int32 length followed by that many bytes.
  QByteArray want;
  want += char(1);
  want += char(0);
  want += Le32(2);
  // "Ä" is stored as the single Latin-1 byte 0xC4, so a length counts one byte per character.
  want += Le32(1) + QByteArray("\xC4", 1);
  want += Le32(4) + QByteArray("3:07");
  // Empty strings are written as a zero length with no bytes following.
  want += Le32(0) + Le32(0);
  EXPECT_EQ(s.Bytes().toHex(), want.toHex());

  TVXTrackTabelleData r;
  // The old track must be replaced by the load, and the stream must end exactly at the record's
  // last byte.
  r.AddTrack(QStringLiteral("alt"), QString());
  TMemoryStream in(want);
  r.LoadFromStream(in);
  EXPECT_EQ(r, d);
  EXPECT_EQ(in.pos(), want.size());
}

TEST(TrackTabelleData, DamagedStreamsRaise)
{
  TVXTrackTabelleData d;
  d.AddTrack(QStringLiteral("Titel"), QStringLiteral("4:33"));
  d.AddTrack(QStringLiteral("Zwei"), QStringLiteral("0:59"));
  TMemoryStream s;
  d.SaveToStream(s);
  const QByteArray full = s.Bytes();
  // Every strict prefix of a valid record must throw, from zero bytes up to one byte short.
  for (int len = 0; len < full.size(); ++len) {
    TMemoryStream in(full.left(len));
    TVXTrackTabelleData r;
    EXPECT_THROW(r.LoadFromStream(in), Exception) << len;
  }
  // Counts no record could hold, and negative ones.
  for (int32_t count : {3, 1000000, 0x7fffffff, -1, int32_t(0x80000000)}) {
    QByteArray b = full;
    // The count sits at offset 2, after the two flag bytes. A count of 3 exceeds the two stored
    // tracks, the large values cannot fit in the stream, and the negative ones are invalid.
    b.replace(2, 4, Le32(count));
    TMemoryStream in(b);
    TVXTrackTabelleData r;
    EXPECT_THROW(r.LoadFromStream(in), Exception) << count;
  }
}

// The table drawn on a recording canvas at 96 pixels per inch, zoom 1.
class TrackDraw : public ::testing::Test
{
protected:
  FakeServices Fakes;
  platform::RecordingCanvas Rec{platform::DT_RASDISPLAY, 96, 96};
  TScaleCanvas Canvas{&Rec};

  // Each test starts from a screen-mode canvas with 10-point Arial, the font the expected widths
  // are measured in.
  void SetUp() override
  {
    Canvas.Reset(sdScreen);
    Canvas.SetFont(Arial(10));
  }

  struct Text
  {
    QString S;
    int X, Y;
  };
  // Returns each TextOut in recording order, with its first two arguments as the device position.
  std::vector<Text> Texts() const
  {
    std::vector<Text> r;
    for (const auto& c : Rec.CallsNamed(QStringLiteral("TextOut")))
      r.push_back({c.Text, c.Args[0], c.Args[1]});
    return r;
  }
  // Lines as (x1, y1, x2, y2) device pixels.
  std::vector<std::array<int, 4>> Lines() const
  {
    std::vector<std::array<int, 4>> r;
    std::vector<platform::CanvasCall> calls;
    for (const auto& c : Rec.Calls())
      if (c.Name == QLatin1String("MoveTo") || c.Name == QLatin1String("LineTo"))
        calls.push_back(c);
    for (size_t i = 0; i + 1 < calls.size(); ++i)
      if (calls[i].Name == QLatin1String("MoveTo") && calls[i + 1].Name == QLatin1String("LineTo"))
        r.push_back({calls[i].Args[0], calls[i].Args[1], calls[i + 1].Args[0], calls[i + 1].Args[1]});
    return r;
  }
  int X(double MM) const { return Canvas.XToDevice(float(MM)); }
  int Y(double MM) const { return Canvas.YToDevice(float(MM)); }
  // One space width in millimetres, the padding on each side of the number and time columns.
  static double Sp() { return WidthAt720(Arial(10), QStringLiteral(" ")); }
};

TEST_F(TrackDraw, EmptyTableDrawsTheFrameOnly)
{
  TVXTrackTabelleData d;
  // The arguments are centre 50/40, width 60, height 30 and angle 0, so the frame spans x 20 to 80
  // and y 25 to 55.
  d.Draw(Canvas, 50, 40, 60, 30, 0);
  EXPECT_TRUE(Texts().empty());
  const auto l = Lines();
  ASSERT_EQ(l.size(), 6u);
  const int x0 = X(20), x1 = X(80), y0 = Y(25), y1 = Y(55);
  // With no tracks, the number and time rules collapse onto the left and right edges, so each
  // vertical appears twice, followed by the top and bottom lines.
  const std::vector<std::array<int, 4>> want = {{x0, y0, x0, y1}, {x0, y0, x0, y1}, {x1, y0, x1, y1},
                                                {x1, y0, x1, y1}, {x0, y0, x1, y0}, {x0, y1, x1, y1}};
  EXPECT_EQ(l, want);
}

TEST_F(TrackDraw, ColumnsAndRows)
{
  TVXTrackTabelleData d;
  for (int i = 1; i <= 12; ++i)
    d.AddTrack(QStringLiteral("Titel %1").arg(i), i == 7 ? QStringLiteral("12:34") : QStringLiteral("3:07"));
  // A height of 36 split among 12 tracks makes each row 3 mm high, with the top edge at 40 - 18 =
  // 22.
  d.Draw(Canvas, 50, 40, 60, 36, 0);
  const auto t = Texts();
  ASSERT_EQ(t.size(), 36u);
  const double sp = Sp();
  // The column widths come from the widest entries, "12" and the "12:34" of track 7, plus one
  // space on each side.
  const double numW = WidthAt720(Arial(10), QStringLiteral("12")) + 2 * sp;
  const double durW = WidthAt720(Arial(10), QStringLiteral("12:34")) + 2 * sp;
  const double textH = MMFontHelper().TextHeightMM(Arial(10), QString());
  // Row 1: number right-aligned before the first rule, title, time.
  EXPECT_EQ(t[0].S, QStringLiteral("1"));
  EXPECT_NEAR(t[0].X, X(20 + numW - Canvas.TextWidthMM(QStringLiteral("1")) - sp), 1);
  // The text is centred in its row: it starts at the row top plus half of the leftover height (3 -
  // textH) / 2.
  EXPECT_EQ(t[0].Y, Y(22 + (3 - textH) / 2));
  EXPECT_EQ(t[1].S, QStringLiteral("Titel 1"));
  EXPECT_EQ(t[1].X, X(20 + numW + sp));
  EXPECT_EQ(t[2].S, QStringLiteral("3:07"));
  EXPECT_NEAR(t[2].X, X(80 - Canvas.TextWidthMM(QStringLiteral("3:07")) - sp), 1);
  // There are three texts per row, so index 33 is the number of row 12.
  EXPECT_EQ(t[33].S, QStringLiteral("12"));
  EXPECT_EQ(t[33].Y, Y(22 + 11 * 3 + (3 - textH) / 2));
  // Four verticals at the column edges, 12 row lines, top and bottom.
  const auto l = Lines();
  ASSERT_EQ(l.size(), 4u + 12u + 2u);
  EXPECT_EQ(l[1][0], X(20 + numW));
  EXPECT_EQ(l[2][0], X(80 - durW));
  EXPECT_EQ(l[4 + 5][1], Y(22 + 5 * 3));
}

TEST_F(TrackDraw, LowTableRulesOnly)
{
  TVXTrackTabelleData d;
  d.AddTrack(QStringLiteral("A"), QStringLiteral("1:00"));
  const double textH = MMFontHelper().TextHeightMM(Arial(10), QString());
  // A row exactly textH high draws no text but keeps seven lines: four verticals, one row line,
  // and the top and bottom. Half a millimetre more draws all three texts.
  d.Draw(Canvas, 50, 40, 60, float(textH), 0);
  EXPECT_TRUE(Texts().empty());
  EXPECT_EQ(Lines().size(), 7u);
  // Clears the recording so the second Draw is counted on its own.
  Rec.Clear();
  d.Draw(Canvas, 50, 40, 60, float(textH) + 0.5f, 0);
  EXPECT_EQ(Texts().size(), 3u);
}

TEST_F(TrackDraw, NarrowTableDropsNumbersAndTimes)
{
  TVXTrackTabelleData d;
  d.AddTrack(QStringLiteral("Langer Titel ohne Ende"), QStringLiteral("55:55"));
  const double sp = Sp();
  const double numW = WidthAt720(Arial(10), QStringLiteral("1")) + 2 * sp;
  const double durW = WidthAt720(Arial(10), QStringLiteral("55:55")) + 2 * sp;
  // The table is 0.1 mm narrower than the two side columns together, so both are dropped and their
  // rules land on the frame edges.
  const float w = float(numW + durW - 0.1);
  d.Draw(Canvas, 50, 40, w, 10, 0);
  const auto t = Texts();
  ASSERT_EQ(t.size(), 1u);
  // The title starts one space in from the left edge, 50 - w / 2, and is cut to the remaining w -
  // sp.
  EXPECT_EQ(t[0].X, X(50 - w / 2 + sp));
  EXPECT_EQ(t[0].S,
            MMFontHelper().FitText(Arial(10), QStringLiteral("Langer Titel ohne Ende"), float(w - sp)));
  EXPECT_TRUE(t[0].S.endsWith(QStringLiteral("...")));
  const auto l = Lines();
  EXPECT_EQ(l[0][0], l[1][0]);
  EXPECT_EQ(l[2][0], l[3][0]);
}

TEST_F(TrackDraw, NumbersOffTitleOneSpaceFromTheLeftRule)
{
  TVXTrackTabelleData d;
  d.SetShowNumbers(false);
  d.AddTrack(QStringLiteral("Titel"), QStringLiteral("2:00"));
  d.Draw(Canvas, 50, 40, 60, 10, 0);
  const auto t = Texts();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].S, QStringLiteral("Titel"));
  EXPECT_EQ(t[0].X, X(20 + Sp()));
  const auto l = Lines();
  // With numbers off, the number rule coincides with the left frame line.
  EXPECT_EQ(l[0], l[1]);
}

TEST_F(TrackDraw, TurnedThirtyDegrees)
{
  TVXTrackTabelleData d;
  d.SetShowNumbers(false);
  d.SetShowDurations(false);
  d.AddTrack(QStringLiteral("Titel"), QString());
  d.Draw(Canvas, 50, 40, 60, 10, 30);
  // Points turn clockwise on the page about the centre.
  const double a = 30 * M_PI / 180;
  // Rotates about the centre (50, 40) by +30 degrees. Since page y grows downward, this appears
  // clockwise.
  auto turn = [&](double x, double y, int& dx, int& dy) {
    const double rx = 50 + (x - 50) * std::cos(a) - (y - 40) * std::sin(a);
    const double ry = 40 + (x - 50) * std::sin(a) + (y - 40) * std::cos(a);
    dx = X(rx);
    dy = Y(ry);
  };
  const double textH = MMFontHelper().TextHeightMM(Arial(10), QString());
  int tx, ty;
  // The unturned title position is the left edge plus one space, with the row top at 35 plus the
  // centring (10 - textH) / 2.
  turn(20 + Sp(), 35 + (10 - textH) / 2, tx, ty);
  const auto t = Texts();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_NEAR(t[0].X, tx, 1);
  EXPECT_NEAR(t[0].Y, ty, 1);
  int x0, y0, x1, y1;
  turn(20, 35, x0, y0);
  turn(80, 35, x1, y1);
  const auto l = Lines();
  // l[4] is the top line, from (20, 35) to (80, 35), after turning.
  EXPECT_NEAR(l[4][0], x0, 1);
  EXPECT_NEAR(l[4][1], y0, 1);
  EXPECT_NEAR(l[4][2], x1, 1);
  EXPECT_NEAR(l[4][3], y1, 1);
  // The text was drawn at -300 tenths, and the angle is back at 0 afterwards.
  bool turnedFont = false;
  for (const QString& line : Rec.Lines())
    if (line.startsWith(QStringLiteral("Font(")) && line.contains(QStringLiteral(",-300,")))
      turnedFont = true;
  EXPECT_TRUE(turnedFont);
  EXPECT_EQ(Canvas.DesignFont.Escapement(), 0);
}

} // namespace
} // namespace specials_track_tabelle_test_cases
