// The fill record against bytes written out by hand, and the fill's own
// arithmetic (angle, cache and printer sizes).
#include "core/Exception.h"
#include "core/FillData.h"
#include "core/StreamHelp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>

namespace core_fill_record_test_cases {

namespace {

// Each int is cut to its low byte, so 0xFF becomes one byte and a record can be written out field
// by field.
QByteArray Bytes(std::initializer_list<int> Values)
{
  QByteArray b;
  for (int v : Values)
    b.append(static_cast<char>(v));
  return b;
}

// Serialises into a fresh memory stream and returns its whole buffer, so tests compare exact bytes
// rather than values.
QByteArray Save(const TFillData& Fill)
{
  TMemoryStream s;
  Fill.SaveToStream(s);
  return s.Bytes();
}

// version 101, gradient, radial; stops (0, $000000) and (100, $FFFFFF);
// AbstandX 0.25, AbstandY -0.5, Winkel 90, Randabstand 0.125; 64 colours.
const QByteArray GradientRecord101 = Bytes({
  0x65, 0,    0,    0,    // version 101
  0x02, 0,    0,    0,    // kind: gradient
  0x01, 0,    0,    0,    // type: radial
  0x02, 0,    0,    0,    // two stops
  0x00, 0,    0,    0,    // position 0
  0x00, 0,    0,    0,    //   black
  0x64, 0,    0,    0,    // position 100
  0xFF, 0xFF, 0xFF, 0,    //   white
  0x00, 0x00, 0x80, 0x3E, // 0.25
  0x00, 0x00, 0x00, 0xBF, // -0.5
  0x00, 0x00, 0xB4, 0x42, // 90
  0x00, 0x00, 0x00, 0x3E, // 0.125
  0x40, 0,    0,    0,    // 64 colours
});

} // namespace

// A solid record is three 4-byte little-endian fields: version 101 (0x65), kind 1 and the colour.
// 0x0000FF is written as FF 00 00 00, and the reader must stop at byte 12.
TEST(FillRecord, SolidIsTwelveBytes)
{
  TFillData f;
  f.SetFillKind(fkSolid);
  f.SetColor(0x0000FF);
  EXPECT_EQ(Save(f), Bytes({0x65, 0, 0, 0, 0x01, 0, 0, 0, 0xFF, 0, 0, 0}));

  TFillData g;
  TMemoryStream s(Save(f));
  s.seek(0);
  g.LoadFromStream(s);
  EXPECT_EQ(g.Kind(), fkSolid);
  EXPECT_EQ(g.Color(), 0x0000FF);
  EXPECT_EQ(s.pos(), 12);
}

// A default fill has kind none, so only the version and a zero kind are written.
TEST(FillRecord, NoneIsEightBytes)
{
  TFillData f;
  EXPECT_EQ(Save(f), Bytes({0x65, 0, 0, 0, 0, 0, 0, 0}));
}

// 52 bytes are 13 four-byte fields: version, kind, type, stop count, two stops of two fields each,
// four floats and the colour count.
TEST(FillRecord, TwoStopGradientIsFiftyTwoBytes)
{
  TFillData f;
  f.SetFillKind(fkGradient);
  f.SetTyp(gtRadial);
  f.SetAbstandX(0.25f);
  f.SetAbstandY(-0.5f);
  f.SetWinkel(90);
  f.SetRandabstand(0.125f);
  f.Palette().SetColorCount(64);
  const QByteArray b = Save(f);
  EXPECT_EQ(b.size(), 52);
  EXPECT_EQ(b, GradientRecord101);
}

TEST(FillRecord, ReadsGradientRecord)
{
  TFillData f;
  TMemoryStream s(GradientRecord101);
  s.seek(0);
  // The flag is cleared first, so the check below shows that loading alone sets it.
  f.GradientDirty = false;
  f.LoadFromStream(s);
  EXPECT_TRUE(f.GradientDirty);
  EXPECT_EQ(s.pos(), 52);
  EXPECT_EQ(f.Kind(), fkGradient);
  EXPECT_EQ(f.Typ(), gtRadial);
  ASSERT_EQ(f.Palette().Count(), 2);
  EXPECT_EQ(f.Palette().GetEntry(1)->Position(), 100);
  EXPECT_EQ(f.Palette().GetEntry(1)->Color(), 0xFFFFFF);
  EXPECT_EQ(f.AbstandX(), 0.25f);
  EXPECT_EQ(f.AbstandY(), -0.5f);
  EXPECT_EQ(f.Winkel(), 90.0f);
  EXPECT_EQ(f.Randabstand(), 0.125f);
  EXPECT_EQ(f.Palette().ColorCount(), 64);
  // And it writes back unchanged.
  EXPECT_EQ(Save(f), GradientRecord101);
}

TEST(FillRecord, Version100StopsAfterTheSinglesAndKeepsColourCount)
{
  // left(48) drops the trailing colour count, and byte 0 becomes version 100. The appended bytes
  // must stay unread: the position ends at 48 and the colour count set beforehand (77) survives.
  QByteArray rec = GradientRecord101.left(48);
  rec[0] = 100;
  rec.append(Bytes({0xDE, 0xAD, 0xBE, 0xEF})); // whatever follows the record
  TFillData f;
  f.Palette().SetColorCount(77);
  TMemoryStream s(rec);
  s.seek(0);
  f.LoadFromStream(s);
  EXPECT_EQ(s.pos(), 48);
  EXPECT_EQ(f.Palette().ColorCount(), 77);
  EXPECT_EQ(f.Randabstand(), 0.125f);
}

// Kind 3 (bitmap) holds a mode, a length of 7 and then 7 raw bytes, 23 bytes in all. Both Save and
// Assign must carry those bytes through unchanged.
TEST(FillRecord, BitmapKindKeepsItsBytes)
{
  // Mode 1 (tiled) and a sub-stream of 7 bytes that we never decode.
  const QByteArray rec =
    Bytes({0x65, 0, 0, 0, 0x03, 0, 0, 0, 0x01, 0, 0, 0, 0x07, 0, 0, 0, 'B', 'M', 1, 2, 3, 4, 5});
  TFillData f;
  TMemoryStream s(rec);
  s.seek(0);
  f.LoadFromStream(s);
  EXPECT_EQ(f.Kind(), fkBitmap);
  EXPECT_EQ(f.BitmapMode(), 1);
  EXPECT_EQ(Save(f), rec);

  TFillData copy;
  copy.Assign(f);
  EXPECT_EQ(Save(copy), rec);

  // Solid drops the picture.
  copy.SetFillKind(fkSolid);
  // Turning the copy solid resets the picture to the same 1x1 size a new fill has and empties the
  // raw bytes.
  EXPECT_EQ(copy.Bitmap().size(), QSize(1, 1));
  EXPECT_TRUE(copy.BitmapData().isEmpty());
}

TEST(FillRecord, UnknownKindReadsOnlyVersionAndKind)
{
  // The kind field is 0x107 and only its low byte, 7, is kept. Reading ends after 8 bytes and
  // leaves 0xAA in the stream.
  const QByteArray rec = Bytes({0x65, 0, 0, 0, 0x07, 0x01, 0, 0, 0xAA});
  TFillData f;
  TMemoryStream s(rec);
  s.seek(0);
  f.LoadFromStream(s);
  EXPECT_EQ(s.pos(), 8);
  EXPECT_EQ(f.Kind(), 7); // low byte of $107
}

// Each case announces more data than follows: a solid colour 3 bytes short, 0x7FFFFFFF stops, and
// a 0xFFFF-byte sub-stream with one byte present.
TEST(FillRecord, DamagedRecordsRaise)
{
  struct Case
  {
    const char* Name;
    QByteArray Data;
  } cases[] = {
    {"short solid", Bytes({0x65, 0, 0, 0, 0x01, 0, 0, 0, 0xFF})},
    {"stop count beyond the data", Bytes({0x65, 0, 0, 0, 0x02, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F})},
    {"sub-stream beyond the data", Bytes({0x65, 0, 0, 0, 0x03, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 'B'})},
  };
  for (const Case& c : cases) {
    TFillData f;
    TMemoryStream s(c.Data);
    s.seek(0);
    EXPECT_THROW(f.LoadFromStream(s), Exception) << c.Name;
  }
  // A negative colour count.
  QByteArray rec = GradientRecord101;
  // Bytes 48 to 51 all 0xFF make the little-endian int32 colour count read as -1.
  rec[48] = static_cast<char>(0xFF);
  rec[49] = static_cast<char>(0xFF);
  rec[50] = static_cast<char>(0xFF);
  rec[51] = static_cast<char>(0xFF);
  TFillData f;
  TMemoryStream s(rec);
  s.seek(0);
  EXPECT_THROW(f.LoadFromStream(s), Exception);
}

// The gradient's offsets, angle and margin reach the painters' pixel
// arithmetic: one that is no number reads as 0, as a new fill has it, and
// the others stay as written. Finite values, even beyond what the painters
// use, stay too, so records write back as they were read.
TEST(FillRecord, GradientValuesThatAreNoNumberReadAsZero)
{
  // Each of the four floats is replaced in turn. NaN, -NaN and both infinities must come back as
  // 0. 1e30 is finite, so it must come back as written.
  const float NaN = std::numeric_limits<float>::quiet_NaN();
  const float Inf = std::numeric_limits<float>::infinity();
  const float Written[] = {0.25f, -0.5f, 90.0f, 0.125f};
  for (int At = 0; At < 4; ++At)
    for (float Bad : {NaN, Inf, -Inf, -NaN, 1e30f}) {
      SCOPED_TRACE(testing::Message() << "value " << At << " is " << Bad);
      QByteArray rec = GradientRecord101;
      // The floats start at byte 32: a 16-byte header plus two 8-byte stops. At steps through 32,
      // 36, 40 and 44.
      std::memcpy(rec.data() + 32 + 4 * At, &Bad, 4);
      TFillData f;
      TMemoryStream s(rec);
      s.seek(0);
      f.LoadFromStream(s);
      EXPECT_EQ(s.pos(), 52);
      float Expected[4];
      std::copy(std::begin(Written), std::end(Written), Expected);
      Expected[At] = std::isfinite(Bad) ? Bad : 0.0f;
      EXPECT_EQ(f.AbstandX(), Expected[0]);
      EXPECT_EQ(f.AbstandY(), Expected[1]);
      EXPECT_EQ(f.Winkel(), Expected[2]);
      EXPECT_EQ(f.Randabstand(), Expected[3]);
    }
}

// The fixed seed 5 makes all 3000 rounds repeatable. A round passes if loading stays within the
// data and the result saves again, or if it throws Exception.
TEST(FillRecord, DamagedBytesNeverCrash)
{
  // Truncations and byte flips of a valid record either read or raise.
  std::mt19937 rng(5);
  for (int round = 0; round < 3000; ++round) {
    QByteArray rec = GradientRecord101;
    if (round % 3 == 0)
      rec.truncate(static_cast<int>(rng() % rec.size()));
    const int flips = 1 + static_cast<int>(rng() % 4);
    // The isEmpty check keeps rng() % rec.size() from dividing by zero after a truncation to 0.
    for (int i = 0; i < flips && !rec.isEmpty(); ++i)
      rec[static_cast<int>(rng() % rec.size())] = static_cast<char>(rng());
    TFillData f;
    TMemoryStream s(rec);
    s.seek(0);
    try {
      f.LoadFromStream(s);
      EXPECT_LE(s.pos(), rec.size());
      TMemoryStream out;
      f.SaveToStream(out); // and what was read writes again
    } catch (const Exception&) {
    }
  }
}

// A new fill needs a gradient rebuild, is kind none with red as its solid colour, and has a
// black-to-white two-stop linear palette of 256 colours.
TEST(FillData, Defaults)
{
  TFillData f;
  EXPECT_TRUE(f.GradientDirty);
  EXPECT_EQ(f.Kind(), fkNone);
  EXPECT_EQ(f.Color(), 0xFF0000);
  EXPECT_EQ(f.Typ(), gtLinear);
  ASSERT_EQ(f.Palette().Count(), 2);
  EXPECT_EQ(f.Palette().GetEntry(0)->Color(), 0x000000);
  EXPECT_EQ(f.Palette().GetEntry(1)->Color(), 0xFFFFFF);
  EXPECT_EQ(f.Palette().ColorCount(), 256);
  EXPECT_EQ(f.Bitmap().size(), QSize(1, 1));
}

// Editing a palette entry marks the owning fill dirty, and so does the angle. The solid colour
// does not. Assign marks the target dirty and copies both the entries and the angle.
TEST(FillData, ChangesMarkTheCacheDirty)
{
  TFillData f;
  f.GradientDirty = false;
  f.Palette().GetEntry(1)->SetColor(0x00FF00);
  EXPECT_TRUE(f.GradientDirty);
  f.GradientDirty = false;
  f.SetColor(0x123456); // a solid colour has nothing to do with the cache
  EXPECT_FALSE(f.GradientDirty);
  f.SetWinkel(10);
  EXPECT_TRUE(f.GradientDirty);

  TFillData g;
  g.GradientDirty = false;
  g.Assign(f);
  EXPECT_TRUE(g.GradientDirty);
  EXPECT_EQ(g.Palette().GetEntry(1)->Color(), 0x00FF00);
  EXPECT_EQ(g.Winkel(), 10.0f);
}

// Angles wrap into 0..360: -90 gives 270 and 400 gives 40. Positive multiples of 360 give 360,
// while zero and negative multiples give 0. The signbit check rules out -0 for inputs such as
// -360. Infinity and NaN give 0, and 1e30 need only land in range.
TEST(FillData, SetWinkel)
{
  const struct
  {
    float In, Out;
  } cases[] = {
    {-90, 270}, {720, 360}, {360, 360}, {0, 0}, {-360, 0}, {400, 40}, {1080, 360}, {-720, 0},
  };
  for (const auto& c : cases) {
    TFillData f;
    f.SetWinkel(c.In);
    EXPECT_EQ(f.Winkel(), c.Out) << c.In;
    EXPECT_FALSE(std::signbit(f.Winkel())) << c.In;
  }
  TFillData f;
  f.SetWinkel(1e30f);
  EXPECT_TRUE(f.Winkel() >= 0 && f.Winkel() <= 360);
  f.SetWinkel(std::numeric_limits<float>::infinity());
  EXPECT_EQ(f.Winkel(), 0.0f);
  f.SetWinkel(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(f.Winkel(), 0.0f);
}

// The longer side becomes 512 for linear and 256 for the other types listed, and the shorter side
// keeps the aspect ratio, rounded. For 300x100, 512*100/300 = 170.67 gives 171 and 256*100/300 =
// 85.33 gives 85. Small sizes are scaled up (50x50 gives 256x256), and large ones are capped
// (2000x2000 gives 512x512).
TEST(FillData, CacheSize)
{
  const struct
  {
    TGradienttyp Typ;
    int W, H;
    QSize Out;
  } cases[] = {
    {gtLinear, 300, 100, {512, 171}}, {gtRadial, 300, 100, {256, 85}}, {gtLinear, 100, 300, {171, 512}},
    {gtKegel, 100, 300, {85, 256}},   {gtRect, 50, 50, {256, 256}},    {gtLinear, 2000, 2000, {512, 512}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TFillData::GradientCacheSize(c.Typ, c.W, c.H), c.Out) << c.W << "x" << c.H;
}
} // namespace core_fill_record_test_cases
