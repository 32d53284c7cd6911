/*
 * Lists mounted volumes for the drive list. It reads them from the system through QStorageInfo, or
 * from a function a test installed, and sorts the root volume first. Each volume is classified by
 * file-system type, device name and the kernel's removable flag, and kernel pseudo mounts are
 * dropped. TSTDrivesList rebuilds its items from that list, filtered by a drive-type bit mask, and
 * keeps each mount point in the item's user data. FDrive holds the selected mount point and is
 * updated before OnClick runs, so handlers already see the new Drive().
 */
#include "core/ui/STDrivesList.h"

#include "core/ui/CommandWrapper.h"

#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace {

std::function<std::vector<TVolumeInfo>()>& Source()
{
  // The function is empty until a test installs one, and while it is empty MountedVolumes reads
  // the system.
  static std::function<std::vector<TVolumeInfo>()> S;
  return S;
}

// The removable flag of the block device behind /dev/NAME (or of the disk
// a partition belongs to).
bool DeviceRemovable(const QString& Device)
{
  if (!Device.startsWith(QLatin1String("/dev/")))
    return false;
  // The canonical path follows links such as those under /dev/disk, and mid(5) drops "/dev/". A
  // device that does not exist gives an empty name, and one in a subfolder of /dev gives a name
  // with a slash; both count as not removable.
  QString Name = QFileInfo(Device).canonicalFilePath().mid(5);
  if (Name.isEmpty() || Name.contains(QLatin1Char('/')))
    return false;
  // sdb1 -> sdb, mmcblk0p1 -> mmcblk0 (via the partition's parent folder).
  QFileInfo Part(QStringLiteral("/sys/class/block/") + Name);
  QString Disk = Name;
  // Example: /dev/sdb1 has /sys/class/block/sdb1/partition, and its link resolves into the folder
  // of disk sdb. Disk then becomes sdb, and /sys/block/sdb/removable is read.
  if (QFile::exists(Part.filePath() + QStringLiteral("/partition")))
    Disk = QFileInfo(Part.canonicalFilePath()).dir().dirName();
  QFile F(QStringLiteral("/sys/block/") + Disk + QStringLiteral("/removable"));
  if (!F.open(QIODevice::ReadOnly))
    return false;
  // Only the first byte is compared, and a file that cannot be opened counts as not removable.
  return F.read(1) == "1";
}

std::vector<TVolumeInfo> SystemVolumes()
{
  std::vector<TVolumeInfo> L;
  for (const QStorageInfo& S : QStorageInfo::mountedVolumes()) {
    if (!S.isValid())
      continue;
    TVolumeInfo V;
    V.RootPath = S.rootPath();
    V.Name = S.name();
    V.FileSystemType = QString::fromLatin1(S.fileSystemType());
    V.Device = QString::fromLatin1(S.device());
    V.Removable = DeviceRemovable(V.Device);
    L.push_back(V);
  }
  return L;
}

} // namespace

TDriveType ClassifyVolume(const TVolumeInfo& V)
{
  const QString T = V.FileSystemType.toLower();
  static const QStringList Optical = {QStringLiteral("iso9660"), QStringLiteral("udf")};
  static const QStringList Remote = {
    QStringLiteral("nfs"),        QStringLiteral("nfs4"),  QStringLiteral("cifs"),
    QStringLiteral("smbfs"),      QStringLiteral("smb3"),  QStringLiteral("sshfs"),
    QStringLiteral("fuse.sshfs"), QStringLiteral("afs"),   QStringLiteral("9p"),
    QStringLiteral("ncpfs"),      QStringLiteral("davfs"), QStringLiteral("fuse.davfs")};
  static const QStringList Ram = {QStringLiteral("tmpfs"), QStringLiteral("ramfs")};
  const QString Dev = QFileInfo(V.Device).fileName();
  // The order of the checks decides overlaps. An sr or cdrom device is a CD-ROM whatever its file
  // system. The removable flag matters only for file systems that are not optical, remote or RAM,
  // so an ext4 stick on a removable /dev/sdb1 gives dtRemovable.
  if (Optical.contains(T) || Dev.startsWith(QLatin1String("sr")) || Dev.startsWith(QLatin1String("cdrom")))
    return dtCDROM;
  if (Remote.contains(T))
    return dtRemote;
  if (Ram.contains(T))
    return dtRamDisk;
  if (V.Removable)
    return dtRemovable;
  return dtFixed;
}

bool IsPseudoVolume(const TVolumeInfo& V)
{
  static const QStringList Pseudo = {
    QStringLiteral("proc"),       QStringLiteral("sysfs"),       QStringLiteral("devtmpfs"),
    QStringLiteral("devpts"),     QStringLiteral("cgroup"),      QStringLiteral("cgroup2"),
    QStringLiteral("securityfs"), QStringLiteral("debugfs"),     QStringLiteral("tracefs"),
    QStringLiteral("configfs"),   QStringLiteral("fusectl"),     QStringLiteral("mqueue"),
    QStringLiteral("hugetlbfs"),  QStringLiteral("pstore"),      QStringLiteral("bpf"),
    QStringLiteral("autofs"),     QStringLiteral("binfmt_misc"), QStringLiteral("efivarfs"),
    QStringLiteral("nsfs"),       QStringLiteral("rpc_pipefs"),  QStringLiteral("selinuxfs"),
  };
  if (Pseudo.contains(V.FileSystemType.toLower()))
    return true;
  for (const char* Under : {"/proc", "/sys", "/dev", "/run"}) {
    const QString U = QLatin1String(Under);
    // The added slash keeps a mount such as /devdata from matching /dev, while /dev itself and
    // /dev/shm both match.
    if (V.RootPath == U || V.RootPath.startsWith(U + QLatin1Char('/')))
      return true;
  }
  return false;
}

std::vector<TVolumeInfo> MountedVolumes()
{
  std::vector<TVolumeInfo> L = Source() ? Source()() : SystemVolumes();
  // The comparator only ranks "/" before any other path and orders no other pair, so stable_sort
  // moves the root to the front and keeps all other volumes in their source order.
  std::stable_sort(L.begin(), L.end(), [](const TVolumeInfo& A, const TVolumeInfo& B) {
    return A.RootPath == QLatin1String("/") && B.RootPath != QLatin1String("/");
  });
  return L;
}

void SetVolumeSource(std::function<std::vector<TVolumeInfo>()> S) { Source() = std::move(S); }

TSTDrivesList::TSTDrivesList(QWidget* Parent) : QListWidget(Parent)
{
  setSelectionMode(QAbstractItemView::SingleSelection);
  setIconSize(QSize(16, 16));
  setUniformItemSizes(true);
  connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* Item) {
    RunCommand([&] {
      // FDrive is set before OnClick runs, so the handler sees the clicked volume.
      FDrive = Item->data(Qt::UserRole).toString();
      if (OnClick)
        OnClick();
    });
  });
  connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
    RunCommand([&] {
      if (OnDblClick)
        OnDblClick();
    });
  });
  Rebuild();
}

void TSTDrivesList::Rebuild()
{
  // The drive is saved before clear(), because the selection is restored by mount point once the
  // items are rebuilt.
  const QString Remembered = FDrive;
  clear();
  QFileIconProvider Icons;
  for (const TVolumeInfo& V : MountedVolumes()) {
    // A kind is listed only if its DriveTypeBit is in FDrivesType; for example, leaving out
    // DriveTypeBit(dtRamDisk) hides tmpfs mounts.
    if (IsPseudoVolume(V) || !(FDrivesType & DriveTypeBit(ClassifyVolume(V))))
      continue;
    const QIcon Icon =
      Icons.icon(ClassifyVolume(V) == dtRemote ? QFileIconProvider::Network : QFileIconProvider::Drive);
    // A labelled volume shows as "Label (/media/x)", and one without a label shows only its mount
    // point.
    const QString Text =
      V.Name.isEmpty() ? V.RootPath : V.Name + QStringLiteral(" (") + V.RootPath + QLatin1Char(')');
    auto* Item = new QListWidgetItem(Icon, Text, this);
    Item->setData(Qt::UserRole, V.RootPath);
  }
  // When no item is listed, the drive becomes empty.
  if (count() == 0) {
    FDrive.clear();
    return;
  }
  // The first item is the fallback, which is "/" whenever the root is listed. If several items
  // share the remembered mount point, the last one is selected.
  QListWidgetItem* Sel = item(0);
  for (int I = 0; I < count(); ++I)
    if (item(I)->data(Qt::UserRole).toString() == Remembered)
      Sel = item(I);
  setCurrentItem(Sel);
  FDrive = Sel->data(Qt::UserRole).toString();
}

void TSTDrivesList::SetDrive(const QString& Value)
{
  // The old drive letter "C" maps to the root.
  const QString Path = Value == QLatin1String("C") ? QStringLiteral("/") : Value;
  for (int I = 0; I < count(); ++I)
    if (item(I)->data(Qt::UserRole).toString() == Path) {
      setCurrentItem(item(I));
      FDrive = Path;
      // setCurrentItem emits no itemClicked, so OnClick is fired here directly.
      if (OnClick)
        OnClick();
      return;
    }
}

void TSTDrivesList::SetDrivesType(TDrivesType Value)
{
  FDrivesType = Value;
  // Rebuild keeps the selected volume when it is still of a listed kind.
  Rebuild();
}
