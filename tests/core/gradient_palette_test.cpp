// The colour table of a gradient palette and its stream and ini forms.
#include "core/Exception.h"
#include "core/GradientPalette.h"
#include "core/StreamHelp.h"
#include "core/UserIniFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace core_gradient_palette_test_cases {

namespace {

constexpr TColor Black = 0x000000;
constexpr TColor White = 0xFFFFFF;
constexpr TColor Red = 0x0000FF;
constexpr TColor Blue = 0xFF0000;

int Grey(TColor C) { return C & 0xFF; }

} // namespace

TEST(GradientPalette, BlackToWhiteTable)
{
  TGradientpalette p(Black, White);
  EXPECT_EQ(p.GetColor(0), Black);
  EXPECT_EQ(p.GetColor(255), White);
  // Smoothstep passes its middle at the middle: work entry 127 of 0 ... 254
  // is 127.5, which rounds to the even 128.
  EXPECT_EQ(p.GetColor(128), 0x808080);
  // Out-of-range indexes are clamped.
  EXPECT_EQ(p.GetColor(-5), Black);
  EXPECT_EQ(p.GetColor(1000), White);
  // Smooth: the table never goes back.
  for (int i = 1; i < 256; ++i)
    EXPECT_GE(Grey(p.GetColor(i)), Grey(p.GetColor(i - 1))) << i;
  // Slow at the ends (smoothstep), fast in the middle.
  EXPECT_LT(Grey(p.GetColor(10)), 10);
}

TEST(GradientPalette, MarginKeepsEndColours)
{
  TGradientpalette p(Black, White);
  p.SetMargin(0.2);
  const auto w = p.BuildWorkTable();
  for (int k = 0; k <= 51; ++k)
    EXPECT_EQ(w[k], Black) << k;
  EXPECT_NE(w[60], Black); // smoothstep leaves the first steps black
  for (int k = 204; k <= 254; ++k)
    EXPECT_EQ(w[k], White) << k;
  EXPECT_NE(w[196], White);
}

TEST(GradientPalette, SharedPositionOverwritesBoundary)
{
  TGradientpalette p(Black, White);
  p.AddEntry(50, Red);
  p.AddEntry(50, Blue);
  ASSERT_EQ(p.Count(), 4);
  const auto w = p.BuildWorkTable();
  // 128 first gets the midpoint of red and blue, then the start of the
  // pair (blue, white) overwrites it.
  EXPECT_EQ(w[128], Blue);
  EXPECT_EQ(w[127] & 0xFF, 0xFF); // still on the way to red
  EXPECT_EQ(w[0], Black);
  EXPECT_EQ(w[254], White);
}

TEST(GradientPalette, SingleColourAndSpread)
{
  TGradientpalette p(Red, Blue);
  p.SetColorCount(1);
  EXPECT_EQ(p.GetColor(0), Red);
  p.SetColorCount(3);
  EXPECT_EQ(p.GetColor(0), Red);
  EXPECT_EQ(p.GetColor(2), Blue);
  p.SetColorCount(0);
  EXPECT_EQ(p.GetColor(0), Red); // no table: nothing to paint, no crash
}

TEST(GradientPalette, SetMarginClamps)
{
  const struct
  {
    double In, Out;
  } cases[] = {{0.7, 0.49}, {-1, 0}, {0.3, 0.3}};
  for (const auto& c : cases) {
    TGradientpalette p;
    p.SetMargin(c.In);
    EXPECT_DOUBLE_EQ(p.Margin(), c.Out);
  }
}

TEST(GradientPalette, NotifiesChangesUnlessUpdating)
{
  TGradientpalette p;
  int calls = 0;
  p.OnChange = [&calls](TGradientpalette*) { ++calls; };
  TGradientEntry* e = p.AddEntry(30, Red);
  EXPECT_EQ(calls, 1);
  e->SetPosition(80); // re-sorts
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(p.GetEntry(1), e);
  e->SetColor(Blue);
  EXPECT_EQ(calls, 3);
  p.SetColorCount(256); // unchanged
  EXPECT_EQ(calls, 3);
  p.Updating = true;
  p.DeleteEntry(e);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(p.Count(), 2);
  EXPECT_TRUE(p.Dirty());
}

TEST(GradientPalette, AssignCopiesStopsAndCountNotMargin)
{
  TGradientpalette src(Red, Blue);
  src.AddEntry(40, White);
  src.SetColorCount(17);
  src.SetMargin(0.3);
  TGradientpalette dst;
  int calls = 0;
  dst.OnChange = [&calls](TGradientpalette*) { ++calls; };
  dst.Assign(src);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(dst.Updating);
  ASSERT_EQ(dst.Count(), 3);
  EXPECT_EQ(dst.GetEntry(1)->Position(), 40);
  EXPECT_EQ(dst.ColorCount(), 17);
  EXPECT_EQ(dst.Margin(), 0.0);
  EXPECT_EQ(dst.GetColor(16), Blue);
}

TEST(GradientPalette, StreamForm)
{
  TGradientpalette p(Black, White);
  p.AddEntry(25, Red);
  TMemoryStream s;
  p.SaveToStream(s);
  const char expected[] = {3, 0, 0,      0, 0, 0, 0,   0, 0, 0, 0,      0,      25,     0,
                           0, 0, '\xFF', 0, 0, 0, 100, 0, 0, 0, '\xFF', '\xFF', '\xFF', 0};
  EXPECT_EQ(s.Bytes(), QByteArray(expected, sizeof expected));

  TGradientpalette q(Red, Red);
  s.seek(0);
  q.LoadFromStream(s);
  ASSERT_EQ(q.Count(), 3);
  EXPECT_EQ(q.GetEntry(1)->Color(), Red);
}

TEST(GradientPalette, LoadingCompletesAndForcesEnds)
{
  struct Case
  {
    const char* Name;
    std::vector<std::pair<int, TColor>> Stops;
    std::vector<std::pair<int, TColor>> Out;
  } cases[] = {
    {"none", {}, {{0, Black}, {100, Black}}},
    {"one", {{40, White}}, {{0, Black}, {100, White}}},
    {"ends inside", {{60, Red}, {10, Blue}}, {{0, Blue}, {100, Red}}},
    {"ends outside", {{-5, Red}, {50, White}, {300, Blue}}, {{0, Red}, {50, White}, {100, Blue}}},
  };
  for (const Case& c : cases) {
    TMemoryStream s;
    StreamWriteInt(s, static_cast<int>(c.Stops.size()));
    for (auto [pos, col] : c.Stops) {
      StreamWriteInt(s, pos);
      StreamWriteInt(s, col);
    }
    s.seek(0);
    TGradientpalette p;
    p.LoadFromStream(s);
    ASSERT_EQ(p.Count(), static_cast<int>(c.Out.size())) << c.Name;
    for (int i = 0; i < p.Count(); ++i) {
      EXPECT_EQ(p.GetEntry(i)->Position(), c.Out[i].first) << c.Name << " " << i;
      EXPECT_EQ(p.GetEntry(i)->Color(), c.Out[i].second) << c.Name << " " << i;
    }
    EXPECT_TRUE(p.Dirty());
  }
}

TEST(GradientPalette, StopsOutsideTheRangeStayInsideTheTable)
{
  TGradientpalette p(Black, White);
  p.AddEntry(-2000000000, Red);
  p.AddEntry(2000000000, Blue);
  p.SetMargin(0.3);
  for (int i = 0; i < 256; i += 17)
    (void)p.GetColor(i); // must neither crash nor hang
  SUCCEED();
}

TEST(GradientPalette, DamagedStreamRaises)
{
  TMemoryStream s;
  StreamWriteInt(s, 1000000); // far more stops than bytes
  StreamWriteInt(s, 0);
  s.seek(0);
  TGradientpalette p;
  EXPECT_THROW(p.LoadFromStream(s), Exception);
}

TEST(GradientPalette, IniForm)
{
  QTemporaryDir dir;
  TUserIniFile ini(dir.filePath("grad.ini"));
  TGradientpalette p(Red, Blue);
  p.AddEntry(30, White);
  p.SaveToIni(ini, "LastGradient");
  ASSERT_TRUE(ini.UpdateFile());
  ini.Reload();
  EXPECT_EQ(ini.ReadInteger("LastGradient", "PalNumColor", 0), 3);
  EXPECT_EQ(ini.ReadInteger("LastGradient", "PalPos1", 0), 30);
  EXPECT_EQ(ini.ReadInteger("LastGradient", "PalColor2", 0), static_cast<int>(Blue));

  TGradientpalette q;
  int calls = 0;
  q.OnChange = [&calls](TGradientpalette*) { ++calls; };
  q.LoadFromIni(ini, "LastGradient");
  EXPECT_GT(calls, 0);
  ASSERT_EQ(q.Count(), 3);
  EXPECT_EQ(q.GetEntry(0)->Color(), Red);
  EXPECT_EQ(q.GetEntry(1)->Color(), White);

  // A missing section: two black stops; a stop without colour is white.
  TGradientpalette r;
  r.LoadFromIni(ini, "Nothing");
  ASSERT_EQ(r.Count(), 2);
  EXPECT_EQ(r.GetEntry(1)->Color(), Black);
  ini.WriteInteger("Partial", "PalNumColor", 1);
  r.LoadFromIni(ini, "Partial");
  ASSERT_EQ(r.Count(), 2);
  EXPECT_EQ(r.GetEntry(0)->Color(), White); // the stop read, defaults: white at 0
  EXPECT_EQ(r.GetEntry(1)->Color(), Black); // the added stop, forced to 100
}
} // namespace core_gradient_palette_test_cases
