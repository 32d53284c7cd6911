// The folder tree over a temporary folder tree mounted as a fake volume,
// and the drive list over a fake volume list.
#include "core/ui/STDrivesList.h"
#include "core/ui/VXFolderTree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace core_folder_tree_test_cases {

namespace {

class FolderTree : public ::testing::Test
{
protected:
  QTemporaryDir Dir;
  QString Vol; // the fake volume's mount point

  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    Vol = Dir.path() + QStringLiteral("/vol");
    for (const char* P : {"vol/Alpha/Beta/Gamma", "vol/Alpha/beta2", "vol/.versteckt", "vol/zeta"})
      ASSERT_TRUE(QDir(Dir.path()).mkpath(QString::fromLatin1(P)));
    const QString V = Vol;
    SetVolumeSource([V] {
      return std::vector<TVolumeInfo>{
        {QStringLiteral("/"), QString(), QStringLiteral("ext4"), QStringLiteral("/dev/sda1"), false},
        {V, QStringLiteral("DATEN"), QStringLiteral("ext4"), QStringLiteral("/dev/sdb1"), true},
        {QStringLiteral("/proc"), QString(), QStringLiteral("proc"), QStringLiteral("proc"), false},
      };
    });
  }
  void TearDown() override { SetVolumeSource({}); }

  static QTreeWidgetItem* Child(QTreeWidgetItem* Node, const QString& Path)
  {
    for (int I = 0; I < Node->childCount(); ++I)
      if (TVXFolderTree::NodePath(Node->child(I)) == Path)
        return Node->child(I);
    return nullptr;
  }
};

} // namespace

TEST_F(FolderTree, ComputerHoldsTheVolumesAndGivesNoPath)
{
  TVXFolderTree T;
  T.SetActive(true);
  ASSERT_EQ(T.topLevelItemCount(), 1);
  EXPECT_EQ(TVXFolderTree::NodePath(T.topLevelItem(0)), QDir::homePath());
  QTreeWidgetItem* C = T.ComputerNode();
  ASSERT_TRUE(C);
  // The Computer node comes first among the root's children.
  EXPECT_EQ(T.topLevelItem(0)->child(0), C);
  ASSERT_EQ(C->childCount(), 2); // "/" and the fake volume, not /proc
  EXPECT_EQ(TVXFolderTree::NodePath(C->child(0)), QStringLiteral("/"));
  EXPECT_EQ(C->child(1)->text(0), QStringLiteral("DATEN (") + Vol + QLatin1Char(')'));

  QString Path = QStringLiteral("x");
  T.setCurrentItem(C);
  T.GetSelectedPath(Path);
  EXPECT_EQ(Path, QString());
  T.setCurrentItem(C->child(0));
  T.GetSelectedPath(Path);
  EXPECT_EQ(Path, QStringLiteral("/"));
}

TEST_F(FolderTree, SelectPathExpandsDownToTheFolder)
{
  TVXFolderTree T;
  int Changes = 0;
  T.OnChange = [&] { ++Changes; };
  T.SetActive(true);
  QTreeWidgetItem* N = T.SelectPath(Vol + QStringLiteral("/Alpha/Beta/Gamma/"));
  ASSERT_TRUE(N);
  EXPECT_EQ(T.currentItem(), N);
  EXPECT_EQ(TVXFolderTree::NodePath(N), Vol + QStringLiteral("/Alpha/Beta/Gamma"));
  EXPECT_TRUE(N->parent()->isExpanded());
  EXPECT_TRUE(N->parent()->parent()->isExpanded());
  EXPECT_GE(Changes, 1);
  QString Path;
  T.GetSelectedPath(Path);
  EXPECT_EQ(Path, Vol + QStringLiteral("/Alpha/Beta/Gamma"));
  T.resize(320, 360);
  T.show();
  EXPECT_TRUE(T.grab().save(QStringLiteral(QUIRA_TEST_OUT "/folder_tree.png")));
  // Hidden folders are listed.
  QTreeWidgetItem* VolNode = Child(T.ComputerNode(), Vol);
  ASSERT_TRUE(VolNode);
  EXPECT_TRUE(Child(VolNode, Vol + QStringLiteral("/.versteckt")));

  // Paths compare exactly: the wrongly cased folder is not taken, the walk
  // ends at the deepest folder found.
  QTreeWidgetItem* Wrong = T.SelectPath(Vol + QStringLiteral("/alpha/Beta"));
  EXPECT_EQ(Wrong, VolNode);
  EXPECT_EQ(T.SelectPath(QString()), nullptr);
}

TEST_F(FolderTree, VanishedFolderRefreshesItsVolumeAndAnswersNull)
{
  TVXFolderTree T;
  T.SetActive(true);
  const QString Gone = Vol + QStringLiteral("/Alpha/Beta/Gamma");
  ASSERT_TRUE(T.SelectPath(Gone));
  ASSERT_TRUE(QDir(Gone).removeRecursively());
  EXPECT_EQ(T.SelectPath(Gone), nullptr);
  QTreeWidgetItem* VolNode = Child(T.ComputerNode(), Vol);
  ASSERT_TRUE(VolNode);
  // Read anew on the next expansion.
  EXPECT_EQ(VolNode->childCount(), 0);
  EXPECT_FALSE(VolNode->isExpanded());
  VolNode->setExpanded(true);
  QTreeWidgetItem* Alpha = Child(VolNode, Vol + QStringLiteral("/Alpha"));
  ASSERT_TRUE(Alpha);
  Alpha->setExpanded(true);
  QTreeWidgetItem* Beta = Child(Alpha, Vol + QStringLiteral("/Alpha/Beta"));
  ASSERT_TRUE(Beta);
  Beta->setExpanded(true);
  EXPECT_EQ(Beta->childCount(), 0);
}

TEST_F(FolderTree, ActiveFillsOnceAndFalseEmpties)
{
  TVXFolderTree T;
  T.SetActive(true);
  T.SelectPath(Vol + QStringLiteral("/Alpha"));
  QTreeWidgetItem* Root = T.topLevelItem(0);
  T.SetActive(true);
  EXPECT_EQ(T.topLevelItem(0), Root);
  EXPECT_EQ(T.topLevelItemCount(), 1);
  T.SetActive(false);
  EXPECT_EQ(T.topLevelItemCount(), 0);
  EXPECT_EQ(T.SelectPath(Vol), nullptr);
  T.SetActive(true);
  EXPECT_EQ(T.topLevelItemCount(), 1);
  T.SetDisplayMode(dmUppercase);
  QTreeWidgetItem* A = T.SelectPath(Vol + QStringLiteral("/Alpha/beta2"));
  ASSERT_TRUE(A);
  EXPECT_EQ(A->text(0), QStringLiteral("BETA2"));
}

// The desktop's change notices: the changed folder's node is read anew;
// the nodes that stay keep their expansion and the selection.
TEST_F(FolderTree, ChangeNoticesReReadTheChangedFolder)
{
  TVXFolderTree T;
  T.SetActive(true);
  const QString Alpha = Vol + QStringLiteral("/Alpha");
  QTreeWidgetItem* Beta = T.SelectPath(Alpha + QStringLiteral("/Beta"));
  ASSERT_TRUE(Beta);
  Beta->setExpanded(true);
  QTreeWidgetItem* AlphaNode = Beta->parent();
  auto names = [](QTreeWidgetItem* Node) {
    QStringList R;
    for (int I = 0; I < Node->childCount(); ++I)
      R << Node->child(I)->text(0);
    return R;
  };
  ASSERT_EQ(names(AlphaNode), (QStringList{"Beta", "beta2"}));

  // Made: in its sorted place; Beta stays expanded and selected.
  ASSERT_TRUE(QDir(Alpha).mkdir(QStringLiteral("Anfang")));
  T.ShellChangeNotify(scMkDir, Alpha + QStringLiteral("/Anfang"));
  EXPECT_EQ(names(AlphaNode), (QStringList{"Anfang", "Beta", "beta2"}));
  EXPECT_EQ(T.currentItem(), Beta);
  EXPECT_TRUE(Beta->isExpanded());
  EXPECT_EQ(Beta->childCount(), 1);

  // Renamed: the old name goes, the new one comes.
  ASSERT_TRUE(QDir(Alpha).rename(QStringLiteral("beta2"), QStringLiteral("Zweite")));
  T.ShellChangeNotify(scRenameFolder, Alpha + QStringLiteral("/beta2"), Alpha + QStringLiteral("/Zweite"));
  EXPECT_EQ(names(AlphaNode), (QStringList{"Anfang", "Beta", "Zweite"}));

  // Removed with the selection inside: the selection moves up to the parent.
  ASSERT_TRUE(QDir(Alpha + QStringLiteral("/Beta")).removeRecursively());
  T.ShellChangeNotify(scRmDir, Alpha + QStringLiteral("/Beta"));
  EXPECT_EQ(names(AlphaNode), (QStringList{"Anfang", "Zweite"}));
  EXPECT_EQ(T.currentItem(), AlphaNode);

  // A folder not read yet only learns that it has folders now.
  QTreeWidgetItem* Zeta = Child(AlphaNode->parent(), Vol + QStringLiteral("/zeta"));
  ASSERT_TRUE(Zeta);
  EXPECT_EQ(Zeta->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
  ASSERT_TRUE(QDir(Vol).mkpath(QStringLiteral("zeta/innen")));
  T.ShellChangeNotify(scMkDir, Vol + QStringLiteral("/zeta/innen"));
  EXPECT_EQ(Zeta->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
  EXPECT_EQ(Zeta->childCount(), 0);

  // A medium taken out: its volume is read anew on the next expansion.
  QTreeWidgetItem* VolNode = AlphaNode->parent();
  T.ShellChangeNotify(scMediaRemoved, Vol);
  EXPECT_EQ(VolNode->childCount(), 0);
  EXPECT_FALSE(VolNode->isExpanded());
}

// The expanded folders are watched; a folder made on disk shows without a
// notice from anyone else, and a collapsed folder is no longer watched.
TEST_F(FolderTree, ExpandedFoldersFollowTheDisk)
{
  TVXFolderTree T;
  T.SetActive(true);
  const QString Alpha = Vol + QStringLiteral("/Alpha");
  QTreeWidgetItem* Beta = T.SelectPath(Alpha + QStringLiteral("/Beta"));
  ASSERT_TRUE(Beta);
  QTreeWidgetItem* AlphaNode = Beta->parent();
  EXPECT_TRUE(T.WatchedFolders().contains(Alpha));
  EXPECT_TRUE(T.WatchedFolders().contains(Vol));
  EXPECT_FALSE(T.WatchedFolders().contains(Alpha + QStringLiteral("/Beta")));

  ASSERT_TRUE(QDir(Alpha).mkdir(QStringLiteral("Neu")));
  EXPECT_TRUE(QTest::qWaitFor([&] { return Child(AlphaNode, Alpha + QStringLiteral("/Neu")) != nullptr; }));
  EXPECT_EQ(T.currentItem(), Beta);
  T.resize(320, 360);
  T.show();
  EXPECT_TRUE(T.grab().save(QStringLiteral(QUIRA_TEST_OUT "/folder_tree_followed.png")));

  AlphaNode->setExpanded(false);
  EXPECT_FALSE(T.WatchedFolders().contains(Alpha));
  T.SetActive(false);
  EXPECT_TRUE(T.WatchedFolders().isEmpty());
}

namespace {

std::vector<TVolumeInfo> FakeVolumes()
{
  return {
    {QStringLiteral("/"), QString(), QStringLiteral("ext4"), QStringLiteral("/dev/nvme0n1p2"), false},
    {QStringLiteral("/media/cd"), QStringLiteral("FOTOS_2019"), QStringLiteral("iso9660"),
     QStringLiteral("/dev/sr0"), true},
    {QStringLiteral("/media/dvd"), QString(), QStringLiteral("udf"), QStringLiteral("/dev/sr1"), true},
    {QStringLiteral("/media/stick"), QStringLiteral("STICK"), QStringLiteral("vfat"),
     QStringLiteral("/dev/sdc1"), true},
    {QStringLiteral("/mnt/server"), QString(), QStringLiteral("nfs4"), QStringLiteral("server:/export"),
     false},
    {QStringLiteral("/tmp"), QString(), QStringLiteral("tmpfs"), QStringLiteral("tmpfs"), false},
    {QStringLiteral("/sys"), QString(), QStringLiteral("sysfs"), QStringLiteral("sysfs"), false},
  };
}

QStringList Listed(const TSTDrivesList& L)
{
  QStringList R;
  for (int I = 0; I < L.count(); ++I)
    R << L.item(I)->data(Qt::UserRole).toString();
  return R;
}

} // namespace

TEST(DrivesList, VolumesByKind)
{
  const std::vector<TVolumeInfo> V = FakeVolumes();
  const TDriveType Expected[] = {dtFixed, dtCDROM, dtCDROM, dtRemovable, dtRemote, dtRamDisk};
  for (size_t I = 0; I < std::size(Expected); ++I)
    EXPECT_EQ(ClassifyVolume(V[I]), Expected[I]) << V[I].RootPath.toStdString();
  EXPECT_TRUE(IsPseudoVolume(V[6]));
  EXPECT_FALSE(IsPseudoVolume(V[5]));
}

TEST(DrivesList, OnlyTheKindsAskedForAndUnlistedDrivesChangeNothing)
{
  SetVolumeSource(FakeVolumes);
  TSTDrivesList L;
  EXPECT_EQ(Listed(L), (QStringList{"/", "/media/cd", "/media/dvd", "/media/stick", "/mnt/server", "/tmp"}));
  EXPECT_EQ(L.Drive(), QStringLiteral("/"));
  int Clicks = 0;
  L.OnClick = [&] { ++Clicks; };
  L.SetDrivesType(DriveTypeBit(dtCDROM));
  EXPECT_EQ(Listed(L), (QStringList{"/media/cd", "/media/dvd"}));
  EXPECT_EQ(L.Drive(), QStringLiteral("/media/cd"));
  EXPECT_EQ(L.item(0)->text(), QStringLiteral("FOTOS_2019 (/media/cd)"));
  L.SetDrivesType(DefaultDrivesType);
  L.resize(240, 140);
  L.show();
  EXPECT_TRUE(L.grab().save(QStringLiteral(QUIRA_TEST_OUT "/drives_list.png")));
  L.SetDrivesType(DriveTypeBit(dtCDROM));
  L.SetDrive(QStringLiteral("/media/cd"));
  Clicks = 0;
  L.SetDrive(QStringLiteral("/media/dvd"));
  EXPECT_EQ(L.Drive(), QStringLiteral("/media/dvd"));
  EXPECT_EQ(L.currentRow(), 1);
  EXPECT_EQ(Clicks, 1);
  L.SetDrive(QStringLiteral("C")); // the root volume is not listed
  EXPECT_EQ(L.Drive(), QStringLiteral("/media/dvd"));
  EXPECT_EQ(L.currentRow(), 1);
  EXPECT_EQ(Clicks, 1);
  // The old drive letter of the system volume.
  L.SetDrivesType(DefaultDrivesType);
  EXPECT_EQ(L.Drive(), QStringLiteral("/media/dvd")); // kept through the rebuild
  L.SetDrive(QStringLiteral("C"));
  EXPECT_EQ(L.Drive(), QStringLiteral("/"));
  EXPECT_EQ(Clicks, 2);
  SetVolumeSource({});
}
} // namespace core_folder_tree_test_cases
