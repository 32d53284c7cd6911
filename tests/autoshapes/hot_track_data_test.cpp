// The handle block as documents store it: offsets and byte values written
// out by hand from the record layout.
#include "autoshapes/HotTrackData.h"
#include "autoshapes/PfeilShape.h"
#include "core/Exception.h"
#include "core/StreamHelp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace autoshapes_hot_track_data_test_cases {

namespace {

QByteArray Hex(const char* Text) { return QByteArray::fromHex(Text); }

// A count of 2 with one handle of each kind, plus a filled slot past the count; handles 2 to 6
// stay default and are written as zeros.
THotTrackData SampleData()
{
  THotTrackData d;
  d.HandleCount = 2;
  d.Handles[0] = {hkCartesian, {0, 0, 0}, 0.25f, -0.5f, 0.45f, -0.25f, -0.5f, -0.05f};
  d.Handles[1] = {hkPolar, {0, 0, 0}, 0.5f, 0.5f, 0.5f, 180.0f, 0.0f, 360.0f};
  // A value beyond the count is kept as it stands.
  d.Handles[7] = {hkCartesian, {0, 0, 0}, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f};
  return d;
}

} // namespace

TEST(HotTrackData, LayoutWrittenOutByHand)
{
  const QByteArray b = SampleData().ToBytes();
  // A 4-byte count followed by eight handles of 28 bytes each: 4 + 8 * 28 = 228.
  ASSERT_EQ(b.size(), 228);
  EXPECT_EQ(b.mid(0, 4), Hex("02000000"));
  // handle 0 at 4: kind, three zero padding bytes, six Singles
  EXPECT_EQ(b.mid(4, 28), Hex("00000000"
                              "0000803e"    // 0.25
                              "000000bf"    // -0.5
                              "6666e63e"    // 0.45
                              "000080be"    // -0.25
                              "000000bf"    // -0.5
                              "cdcc4cbd")); // -0.05
  // handle 1 at 32: polar
  EXPECT_EQ(b.mid(32, 28), Hex("01000000"
                               "0000003f"
                               "0000003f"
                               "0000003f"
                               "00003443"
                               "00000000"
                               "0000b443"));
  // handles 2..6 unused and zero
  EXPECT_EQ(b.mid(60, 140), QByteArray(140, '\0'));
  // handle 7 at 4 + 28 * 7 = 200
  EXPECT_EQ(b.mid(200, 28), Hex("00000000"
                                "0000803f"
                                "00000040"
                                "00004040"
                                "00008040"
                                "0000a040"
                                "0000c040"));
}

TEST(HotTrackData, PaddingIsWrittenAsZeros)
{
  THotTrackData d = SampleData();
  // Every padding byte is set to 0xAA, in unused slots too.
  for (THotTrackHandle& h : d.Handles)
    h.Pad[0] = h.Pad[1] = h.Pad[2] = 0xAA;
  const QByteArray b = d.ToBytes();
  // Handle i starts at 4 + 28 * i; its three padding bytes follow the kind byte.
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(b.mid(4 + 28 * i + 1, 3), QByteArray(3, '\0')) << "handle " << i;
}

TEST(HotTrackData, RoundTripsByteForByte)
{
  const QByteArray stored = SampleData().ToBytes();
  const THotTrackData d = THotTrackData::FromBytes(stored);
  EXPECT_EQ(d, SampleData());
  // Re-encoding what was read gives back the identical bytes.
  EXPECT_EQ(d.ToBytes(), stored);

  // Through a stream, as the figure record holds it.
  TMemoryStream s;
  SampleData().WriteToStream(s);
  // The stream holds the same 228 bytes and is rewound before reading.
  EXPECT_EQ(s.size(), 228);
  s.seek(0);
  EXPECT_EQ(THotTrackData::ReadFromStream(s), SampleData());
}

TEST(HotTrackData, PaddingIsIgnoredOnReading)
{
  QByteArray b = SampleData().ToBytes();
  // Byte 5 is handle 0's first padding byte, and byte 35 (32 + 3) is handle 1's last padding byte.
  b[1 + 4] = char(0x12);
  b[3 + 4 + 28] = char(0x34);
  EXPECT_EQ(THotTrackData::FromBytes(b), SampleData());
}

TEST(HotTrackData, NewShapeBlockIsZeroBeyondItsHandles)
{
  // A new TPfeilShape has a count of 1, and its one handle has the same bytes as the sample's
  // handle 0.
  TPfeilShape s;
  const QByteArray b = s.HotTrackData.ToBytes();
  EXPECT_EQ(b.mid(0, 32), Hex("01000000"
                              "00000000"
                              "0000803e"
                              "000000bf"
                              "6666e63e"
                              "000080be"
                              "000000bf"
                              "cdcc4cbd"));
  // The remaining 228 - 32 = 196 bytes are zero.
  EXPECT_EQ(b.mid(32), QByteArray(196, '\0'));
}

TEST(HotTrackData, DamagedBlocksAreRejected)
{
  const QByteArray good = SampleData().ToBytes();
  struct Case
  {
    const char* What;
    QByteArray Bytes;
  };
  // Overwrites bytes in place with the same number of bytes, so the size stays 228.
  auto patched = [&](int Offset, const QByteArray& With) {
    QByteArray b = good;
    b.replace(Offset, With.size(), With);
    return b;
  };
  // Each case damages one thing. The size is off by one, or the count is 9 or -1, or a used handle
  // has kind 2. Or handle 0 gets a NaN value at offset 8 or an absurd one at 12, or an infinite
  // value sits in handle 7, past the count.
  const Case cases[] = {
    {"short", good.left(227)},
    {"long", good + '\0'},
    {"count 9", patched(0, Hex("09000000"))},
    {"count -1", patched(0, Hex("ffffffff"))},
    {"unknown kind in use", patched(4, Hex("02"))},
    {"NaN value", patched(8, Hex("0000c07f"))},
    {"infinite value beyond count", patched(200 + 4, Hex("0000807f"))},
    {"absurd value", patched(12, Hex("ffff7f7f"))},
  };
  for (const Case& c : cases)
    EXPECT_THROW(THotTrackData::FromBytes(c.Bytes), Exception) << c.What;

  // A kind beyond the count is not read.
  EXPECT_NO_THROW(THotTrackData::FromBytes(patched(4 + 28 * 5, Hex("07"))));

  // A 100-byte stream ends before the block does.
  TMemoryStream shortStream(good.left(100));
  EXPECT_THROW(THotTrackData::ReadFromStream(shortStream), Exception);
}
} // namespace autoshapes_hot_track_data_test_cases
