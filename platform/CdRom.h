#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <vector>

// The table of contents of the disc in a CD-ROM drive, read through the
// kernel's CD-ROM interface. Positions are in frames (75 per second) from
// the start of the disc, lead-in included.
namespace platform {

struct CdTocTrack
{
  int Number = 0;
  bool Audio = true;
  int StartFrames = 0;
};

struct CdToc
{
  std::vector<CdTocTrack> Tracks; // in disc order
  int LeadOutFrames = 0;
};

// A drive that cannot be used: Busy when another program holds it
// exclusively, else the system's text.
class CdRomError : public std::runtime_error
{
public:
  CdRomError(bool Busy, const QString& Text) : std::runtime_error(Text.toStdString()), Busy(Busy), Text(Text)
  {}
  bool Busy;
  QString Text;
};

// One open drive.
class CdDevice
{
public:
  virtual ~CdDevice() = default;
  virtual bool MediaPresent() = 0;
  // False without a readable disc; CdRomError on a failing drive.
  virtual bool ReadToc(CdToc& Toc) = 0;
};

class CdRomService
{
public:
  virtual ~CdRomService() = default;
  // Device names in search order.
  virtual QStringList Drives() = 0;
  // Null when Drive is no CD-ROM drive; CdRomError when it is one that
  // cannot be opened.
  virtual std::unique_ptr<CdDevice> Open(const QString& Drive) = 0;
};

// /dev/sr0 ... /dev/sr15, opened read-only and non-blocking, unless
// replaced (tests install drives of their own).
CdRomService& CdRom();
void SetCdRom(std::unique_ptr<CdRomService> Service);

} // namespace platform
