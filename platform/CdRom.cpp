/*
 * Linux side of the CD-ROM service. Drives names the candidate device nodes, and Open turns one
 * into a LinuxCdDevice only when it opens and answers the CD-ROM capability query; the device then
 * owns the descriptor and closes it when destroyed. ReadToc checks the drive status, reads the
 * first and last track numbers, then one entry per track plus the lead-out, each in minutes,
 * seconds and frames. CdRom builds this service on first use unless SetCdRom installed another.
 */
#include "platform/CdRom.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int FramesPerSecond = 75;
constexpr int FramesPerMinute = 60 * FramesPerSecond;

int MsfFrames(const cdrom_msf0& M)
{
  // Minutes, seconds and frames as one frame count: 2:03:10 gives 2 * 4500 + 3 * 75 + 10 = 9235.
  return M.minute * FramesPerMinute + M.second * FramesPerSecond + M.frame;
}

class LinuxCdDevice : public CdDevice
{
public:
  explicit LinuxCdDevice(int Fd) : FFd(Fd) {}
  ~LinuxCdDevice() override { ::close(FFd); }

  bool MediaPresent() override { return ::ioctl(FFd, CDROM_DRIVE_STATUS, CDSL_CURRENT) == CDS_DISC_OK; }

  bool ReadToc(CdToc& Toc) override
  {
    // Cleared first, so a false return leaves an empty table rather than an earlier disc's.
    Toc = CdToc();
    if (!MediaPresent())
      return false;
    cdrom_tochdr hdr{};
    if (::ioctl(FFd, CDROMREADTOCHDR, &hdr) != 0)
      return false;
    // Track numbers must run from at least 1 up to at most 99; any other header counts as no
    // readable disc.
    if (hdr.cdth_trk0 < 1 || hdr.cdth_trk1 < hdr.cdth_trk0 || hdr.cdth_trk1 > 99)
      return false;
    // One step past the last track reads the lead-out: with tracks 1 to 3, t = 1, 2 and 3 fill
    // Tracks and t = 4 gives LeadOutFrames.
    for (int t = hdr.cdth_trk0; t <= hdr.cdth_trk1 + 1; ++t) {
      cdrom_tocentry e{};
      e.cdte_track = uint8_t(t > hdr.cdth_trk1 ? CDROM_LEADOUT : t);
      e.cdte_format = CDROM_MSF;
      if (::ioctl(FFd, CDROMREADTOCENTRY, &e) != 0)
        return false;
      if (t > hdr.cdth_trk1)
        Toc.LeadOutFrames = MsfFrames(e.cdte_addr.msf);
      else
        Toc.Tracks.push_back({t, (e.cdte_ctrl & CDROM_DATA_TRACK) == 0, MsfFrames(e.cdte_addr.msf)});
    }
    return true;
  }

private:
  int FFd;
};

class LinuxCdRom : public CdRomService
{
public:
  QStringList Drives() override
  {
    QStringList r;
    for (int i = 0; i < 16; ++i)
      r << QStringLiteral("/dev/sr%1").arg(i);
    return r;
  }

  std::unique_ptr<CdDevice> Open(const QString& Drive) override
  {
    if (!QFile::exists(Drive))
      return nullptr;
    const int fd = ::open(QFile::encodeName(Drive).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      const int e = errno;
      // Nothing behind the name, or no driver for it, means no drive: null. Any other error is
      // thrown, marked Busy for EBUSY.
      if (e == ENOENT || e == ENXIO || e == ENODEV)
        return nullptr;
      throw CdRomError(e == EBUSY, QString::fromLocal8Bit(std::strerror(e)));
    }
    // Something else under that name.
    if (::ioctl(fd, CDROM_GET_CAPABILITY, 0) < 0) {
      ::close(fd);
      return nullptr;
    }
    return std::make_unique<LinuxCdDevice>(fd);
  }
};

std::unique_ptr<CdRomService>& InstalledCdRom()
{
  static std::unique_ptr<CdRomService> s;
  return s;
}

} // namespace

CdRomService& CdRom()
{
  auto& s = InstalledCdRom();
  // The first call without an installed service installs the Linux one, kept for later calls.
  if (!s)
    s = std::make_unique<LinuxCdRom>();
  return *s;
}

// Destroys the service held before, so references CdRom returned earlier go stale; a null Service
// makes the next CdRom call install the Linux one again.
void SetCdRom(std::unique_ptr<CdRomService> Service) { InstalledCdRom() = std::move(Service); }

} // namespace platform
