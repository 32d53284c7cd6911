#include "specials/CDInfo.h"

#include "core/Exception.h"
#include "core/Localizer.h"
#include "platform/CdRom.h"
#include "platform/Services.h"

#include <memory>

namespace {

std::unique_ptr<platform::CdDevice>& CDDevice()
{
  static std::unique_ptr<platform::CdDevice> d;
  return d;
}

int CDInfoInstances = 0;

[[noreturn]] void RaiseDriveError(const platform::CdRomError& E)
{
  if (E.Busy)
    throw Exception(GetLangText(QStringLiteral("IDS_CDINFO1")));
  throw Exception(E.Text.left(128));
}

// The table of the open drive; empty without a drive or a disc.
platform::CdToc ReadToc()
{
  platform::CdToc toc;
  auto& dev = CDDevice();
  if (!dev)
    return toc;
  try {
    if (!dev->ReadToc(toc))
      toc = platform::CdToc();
  } catch (const platform::CdRomError& e) {
    RaiseDriveError(e);
  }
  return toc;
}

} // namespace

TCDInfo::TCDInfo()
{
  ++CDInfoInstances;
  if (!CDDevice()) {
    try {
      OpenDevice();
    } catch (...) {
      --CDInfoInstances;
      throw;
    }
  }
}

TCDInfo::~TCDInfo()
{
  if (--CDInfoInstances <= 0) {
    CDInfoInstances = 0;
    CDDevice().reset();
  }
}

void TCDInfo::OpenDevice()
{
  platform::CdRomService& cd = platform::CdRom();
  for (const QString& drive : cd.Drives()) {
    std::unique_ptr<platform::CdDevice> dev;
    {
      platform::WaitCursor wait;
      try {
        dev = cd.Open(drive);
      } catch (const platform::CdRomError& e) {
        RaiseDriveError(e);
      }
    }
    if (!dev)
      continue;
    CDDevice() = std::move(dev);
    platform::CdToc toc;
    bool audio = false;
    try {
      audio =
        CDDevice()->MediaPresent() && CDDevice()->ReadToc(toc) && !toc.Tracks.empty() && toc.Tracks[0].Audio;
    } catch (const platform::CdRomError&) {
      audio = false;
    }
    if (audio)
      return;
    CDDevice().reset();
  }
}

bool TCDInfo::DeviceOpen() { return bool(CDDevice()); }

int TCDInfo::Instances() { return CDInfoInstances; }

int TCDInfo::GetTrackCount() { return int(ReadToc().Tracks.size()); }

void TCDInfo::GetTrackStart(int Track, TCDMSF& Pos)
{
  Pos = TCDMSF();
  const platform::CdToc toc = ReadToc();
  if (Track >= 1 && Track <= int(toc.Tracks.size()))
    FramesToMSF(toc.Tracks[Track - 1].StartFrames, Pos);
}

void TCDInfo::GetTrackLength(int Track, TCDMSF& Len)
{
  Len = TCDMSF();
  const platform::CdToc toc = ReadToc();
  const int n = int(toc.Tracks.size());
  if (Track < 1 || Track > n)
    return;
  const int start = toc.Tracks[Track - 1].StartFrames;
  // The kernel's table gives the lead-out itself, where the last track ends.
  const int end = Track < n ? toc.Tracks[Track].StartFrames : toc.LeadOutFrames;
  FramesToMSF(std::max(0, end - start), Len);
}

int TCDInfo::MSFToFrames(const TCDMSF& Pos)
{
  return Pos.Minute * FramesPerMinute + Pos.Second * FramesPerSecond + Pos.Frame;
}

void TCDInfo::FramesToMSF(int Frames, TCDMSF& Pos)
{
  Pos.Minute = Frames / FramesPerMinute;
  Pos.Second = (Frames / FramesPerSecond) % 60;
  Pos.Frame = Frames % FramesPerSecond;
}

int TCDInfo::GetDiscLength()
{
  const platform::CdToc toc = ReadToc();
  if (toc.Tracks.empty())
    return 0;
  TCDMSF end, first;
  FramesToMSF(toc.LeadOutFrames, end);
  FramesToMSF(toc.Tracks[0].StartFrames, first);
  return (end.Minute * 60 + end.Second) - (first.Minute * 60 + first.Second);
}

int TCDInfo::GetLeadOutSeconds()
{
  const platform::CdToc toc = ReadToc();
  return toc.Tracks.empty() ? 0 : toc.LeadOutFrames / FramesPerSecond;
}

uint32_t TCDInfo::ComputeDiscID()
{
  if (!IsMediaPresent() || !IsAudioCD())
    throw Exception(GetLangText(QStringLiteral("IDS_CDINFO2")));
  const int n = GetTrackCount();
  uint32_t sum = 0;
  for (int t = 1; t <= n; ++t) {
    TCDMSF p;
    GetTrackStart(t, p);
    for (int s = p.Minute * 60 + p.Second; s > 0; s /= 10)
      sum += uint32_t(s % 10);
  }
  return ((sum % 255) << 24) | (uint32_t(GetDiscLength()) << 8) | uint32_t(n);
}

QString TCDInfo::GetDiscID() { return QStringLiteral("%1").arg(ComputeDiscID(), 8, 16, QLatin1Char('0')); }

bool TCDInfo::IsMediaPresent()
{
  auto& dev = CDDevice();
  if (!dev)
    return false;
  try {
    return dev->MediaPresent();
  } catch (const platform::CdRomError& e) {
    RaiseDriveError(e);
  }
}

bool TCDInfo::IsAudioCD()
{
  try {
    const platform::CdToc toc = ReadToc();
    return !toc.Tracks.empty() && toc.Tracks[0].Audio;
  } catch (...) {
    return false;
  }
}
