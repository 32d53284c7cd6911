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
    // The last track one frame short, as the drive interface reports it.
    info.GetTrackLength(3, len);
    EXPECT_EQ(TCDInfo::MSFToFrames(len), 4499);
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

TEST_F(CDInfoTest, PlayingTimeOfTheWorkedExample)
{
  // Track 1 at 0:02:00, the last at 40:00:00, 3:20:10 long as reported.
  platform::CdToc toc;
  toc.Tracks = {{1, true, 150}, {2, true, 40 * 4500}};
  toc.LeadOutFrames = 40 * 4500 + 3 * 4500 + 20 * 75 + 10 + 1;
  Cd.S->Drives[QStringLiteral("/dev/sr0")].Toc = toc;
  TCDInfo info;
  TCDMSF len;
  info.GetTrackLength(2, len);
  EXPECT_EQ(len.Minute, 3);
  EXPECT_EQ(len.Second, 20);
  EXPECT_EQ(len.Frame, 10);
  EXPECT_EQ(info.GetDiscLength(), 2598);
  EXPECT_EQ(info.ComputeDiscID() & 0xff, 2u);
  EXPECT_EQ((info.ComputeDiscID() >> 8) & 0xffff, 2598u);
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
