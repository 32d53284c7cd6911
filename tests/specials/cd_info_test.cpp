// The table of contents of fake drives: which drive is kept, the shared
// device, lengths and playing time, and disc ids checked against libdiscid.
#include "specials/CDInfo.h"
#include "FakeCdRom.h"
#include "common/FakeServices.h"
#include "core/Exception.h"
#include "core/LocalizerEnv.h"

#include <gtest/gtest.h>

#include <discid/discid.h>

#include <random>

namespace specials_cd_info_test_cases {

namespace {

class CDInfoTest : public ::testing::Test
{
protected:
  TLocalizerEnv Env;
  FakeCdRom::Install Cd;
};

TEST_F(CDInfoTest, DataDiscClosedAudioDiscKept)
{
  Cd.S->Drives[QStringLiteral("/dev/sr0")].Toc = FakeCdRom::MakeToc({4500, 9000}, true);
  Cd.S->Drives[QStringLiteral("/dev/sr1")].Toc = FakeCdRom::MakeToc({13800, 9000, 4500});
  {
    TCDInfo info;
    EXPECT_EQ(Cd.S->Opened, 2);
    EXPECT_EQ(Cd.S->Closed, 1);
    EXPECT_EQ(Cd.S->LastOpened, QStringLiteral("/dev/sr1"));
    EXPECT_TRUE(info.IsMediaPresent());
    EXPECT_TRUE(info.IsAudioCD());
    EXPECT_EQ(info.GetTrackCount(), 3);
    TCDMSF len;
    info.GetTrackLength(1, len);
    EXPECT_EQ(len.Minute, 3);
    EXPECT_EQ(len.Second, 4);
    EXPECT_EQ(len.Frame, 0);
    // The last track up to the lead-out.
    info.GetTrackLength(3, len);
    EXPECT_EQ(TCDInfo::MSFToFrames(len), 4500);
    TCDMSF start;
    info.GetTrackStart(2, start);
    EXPECT_EQ(TCDInfo::MSFToFrames(start), 150 + 13800);
  }
  EXPECT_EQ(Cd.S->Closed, 2);
  EXPECT_FALSE(TCDInfo::DeviceOpen());
}

TEST_F(CDInfoTest, DeviceSharedUntilTheLastInstance)
{
  Cd.S->Drives[QStringLiteral("/dev/sr0")].Toc = FakeCdRom::MakeToc({4500});
  auto a = std::make_unique<TCDInfo>();
  auto b = std::make_unique<TCDInfo>();
  EXPECT_EQ(Cd.S->Opened, 1);
  a.reset();
  EXPECT_TRUE(TCDInfo::DeviceOpen());
  EXPECT_EQ(b->GetTrackCount(), 1);
  b.reset();
  EXPECT_FALSE(TCDInfo::DeviceOpen());
  EXPECT_EQ(Cd.S->Closed, 1);
  EXPECT_EQ(TCDInfo::Instances(), 0);
}

// Tables of contents as the kernel gives them, in frames, with what the
// dialog shows and what a freedb query sends, worked out by hand from the
// disc id's description: the id's middle bytes are the lead-out's whole
// seconds less track 1's, the query's length is the lead-out's whole seconds
// (lead-in included), and the last track lasts up to the lead-out.
TEST_F(CDInfoTest, LengthsAndTheDiscIdFromTheTableOfContents)
{
  const struct
  {
    const char* What;
    std::vector<int> Starts;
    int LeadOut;
    TCDMSF LastLength;
    int DiscLength, LeadOutSeconds;
    const char* Id;
  } cases[] = {
    // 0:02:00 and 6:40:00, the lead-out at 10:00:00: the last track is 200 s.
    // Digit sums 2 + 4, 600 - 2 = 598 (0x256), 2 tracks.
    {"a last track of exactly 200 s", {150, 30000}, 45000, {3, 20, 0}, 598, 600, "06025602"},
    // 74 frames more are no second more; one frame more is.
    {"the lead-out a frame before a second", {150, 30000}, 45074, {3, 20, 74}, 598, 600, "06025602"},
    {"the lead-out on the next second", {150, 30000}, 45075, {3, 21, 0}, 599, 601, "06025702"},
    // The worked example of the track list: track 1 at 0:02:00, the last at
    // 40:00:00, the lead-out at 43:20:11; digit sums 2 + 6, 43 * 60 + 20 - 2 =
    // 2598 (0xa26).
    {"the worked example", {150, 40 * 4500}, 43 * 4500 + 20 * 75 + 11, {3, 20, 11}, 2598, 2600, "080a2602"},
    // A disc of the public database (its entry says "Disc length: 3126
    // seconds" and has the id b30c340c): digit sums of 2, 279, 537, ...,
    // 2809 seconds make 179 (0xb3), 3126 - 2 = 3124 (0xc34), 12 tracks.
    {"a disc of the database",
     {150, 20960, 40285, 50642, 69452, 93747, 107746, 131372, 152700, 168724, 191753, 210746},
     234500,
     {5, 16, 54},
     3124,
     3126,
     "b30c340c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    platform::CdToc toc;
    for (size_t i = 0; i < c.Starts.size(); ++i)
      toc.Tracks.push_back({int(i + 1), true, c.Starts[i]});
    toc.LeadOutFrames = c.LeadOut;
    Cd.S->Drives[QStringLiteral("/dev/sr0")].Toc = toc;
    TCDInfo info;
    TCDMSF len;
    info.GetTrackLength(int(c.Starts.size()), len);
    EXPECT_EQ(len.Minute, c.LastLength.Minute);
    EXPECT_EQ(len.Second, c.LastLength.Second);
    EXPECT_EQ(len.Frame, c.LastLength.Frame);
    EXPECT_EQ(info.GetDiscLength(), c.DiscLength);
    EXPECT_EQ(info.GetLeadOutSeconds(), c.LeadOutSeconds);
    EXPECT_EQ(info.GetDiscID(), QString::fromLatin1(c.Id));
  }
}

TEST_F(CDInfoTest, DiscIdsEqualLibdiscid)
{
  std::mt19937 rng(38);
  for (int round = 0; round < 200; ++round) {
    const int n = 1 + int(rng() % 99);
    std::vector<int> lengths;
    for (int i = 0; i < n; ++i)
      lengths.push_back(int(300 + rng() % uint32_t(390000 / n - 300)));
    const platform::CdToc toc = FakeCdRom::MakeToc(lengths);
    Cd.S->Drives[QStringLiteral("/dev/sr0")].Toc = toc;
    TCDInfo info;
    int offsets[100] = {};
    offsets[0] = toc.LeadOutFrames;
    for (int i = 0; i < n; ++i)
      offsets[i + 1] = toc.Tracks[i].StartFrames;
    DiscId* d = discid_new();
    ASSERT_TRUE(discid_put(d, 1, n, offsets)) << discid_get_error_msg(d);
    const QString want = QString::fromLatin1(discid_get_freedb_id(d));
    discid_free(d);
    EXPECT_EQ(info.GetDiscID(), want) << round;
  }
}

TEST_F(CDInfoTest, NoAudioDisc)
{
  // No drive at all.
  {
    TCDInfo info;
    EXPECT_FALSE(info.IsMediaPresent());
    EXPECT_FALSE(info.IsAudioCD());
    EXPECT_EQ(info.GetTrackCount(), 0);
    try {
      info.GetDiscID();
      ADD_FAILURE();
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Es befindet sich keine Audio-CD im Laufwerk."));
    }
  }
  // An empty drive is closed again.
  Cd.S->Drives[QStringLiteral("/dev/sr0")].Present = false;
  TCDInfo info;
  EXPECT_FALSE(TCDInfo::DeviceOpen());
  EXPECT_THROW(info.ComputeDiscID(), Exception);
}

TEST_F(CDInfoTest, DriveErrors)
{
  Cd.S->Drives[QStringLiteral("/dev/sr0")].Busy = true;
  try {
    TCDInfo info;
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Das CD ROM Laufwerk wird exklusiv")));
  }
  EXPECT_EQ(TCDInfo::Instances(), 0);
  Cd.S->Drives[QStringLiteral("/dev/sr0")].Busy = false;
  Cd.S->Drives[QStringLiteral("/dev/sr0")].Error = QStringLiteral("Permission denied");
  try {
    TCDInfo info;
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Permission denied"));
  }
  EXPECT_FALSE(TCDInfo::DeviceOpen());
}

} // namespace
} // namespace specials_cd_info_test_cases
