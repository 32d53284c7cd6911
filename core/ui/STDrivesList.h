#pragma once

#include <QListWidget>
#include <QString>

#include <functional>
#include <vector>

// A mounted volume as the drive controls see it.
struct TVolumeInfo
{
  QString RootPath;       // the mount point, "/" for the root volume
  QString Name;           // the volume's label; may be empty
  QString FileSystemType; // "ext4", "iso9660", "nfs" ...
  QString Device;         // "/dev/sr0" ...
  bool Removable = false; // the device's removable flag
};

// The kinds of drives, in the order of the drive-type codes 0..6.
enum TDriveType { dtUnkNown, dtNonExisting, dtRemovable, dtFixed, dtRemote, dtCDROM, dtRamDisk };
using TDrivesType = unsigned; // bit (1 << TDriveType) per listed kind
constexpr TDrivesType DriveTypeBit(TDriveType T) { return 1u << T; }
constexpr TDrivesType DefaultDrivesType = DriveTypeBit(dtRemovable) | DriveTypeBit(dtFixed) |
                                          DriveTypeBit(dtRemote) | DriveTypeBit(dtCDROM) |
                                          DriveTypeBit(dtRamDisk);

// CD-ROM: iso9660 or udf, or an optical device; remote: network file
// systems; RAM disk: tmpfs and ramfs; removable by the device's flag; fixed
// the rest.
TDriveType ClassifyVolume(const TVolumeInfo& Volume);
// File systems of the kernel's own (proc, sysfs, cgroups ...) and mounts
// below /proc, /sys, /dev and /run: no place for documents.
bool IsPseudoVolume(const TVolumeInfo& Volume);

// The mounted volumes, "/" first; tests put their own list in place (an
// empty function puts the system's back).
std::vector<TVolumeInfo> MountedVolumes();
void SetVolumeSource(std::function<std::vector<TVolumeInfo>()> Source);

// The list of mounted volumes of the kinds in DrivesType, each with its
// icon and name. Drive is the selected volume's mount point; the old drive
// letter "C" stands for "/".
class TSTDrivesList : public QListWidget
{
public:
  explicit TSTDrivesList(QWidget* Parent = nullptr);

  QString Drive() const { return FDrive; }
  // Selects a listed volume and fires OnClick; an unlisted one changes
  // nothing.
  void SetDrive(const QString& Value);
  TDrivesType DrivesType() const { return FDrivesType; }
  void SetDrivesType(TDrivesType Value);
  // Reads the volumes again, keeping the selection where it can.
  void Rebuild();

  std::function<void()> OnClick;
  std::function<void()> OnDblClick;

private:
  TDrivesType FDrivesType = DefaultDrivesType;
  QString FDrive;
};
