// The folder tree over a temporary folder tree mounted as a fake volume,
// and the drive list over a fake volume list.
#include "core/Localizer.h"
#include "core/ui/STDrivesList.h"
#include "core/ui/VXFolderTree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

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

// The options' nodes under the root: added when asked for, last or (with
// foVirtualFirst) first, without a folder path, and gone when left out.
TEST_F(FolderTree, OptionsAddTheTrashAndTheNetwork)
{
  const QString Trash = GetLangText(QStringLiteral("IDS_RECYCLEBIN"));
  const QString Net = GetLangText(QStringLiteral("IDS_NETWORK"));
  ASSERT_FALSE(Trash.isEmpty());
  ASSERT_FALSE(Net.isEmpty());
  struct Case
  {
    SFolderOption Options;
    QStringList First; // the root's first children
    QStringList Last;  // and its last ones
  } Cases[] = {
    {0, {"C"}, {}},
    {foRecycleBin, {"C"}, {"T"}},
    {foNetworkNeighborhood, {"C"}, {"N"}},
    {foRecycleBin | foNetworkNeighborhood, {"C"}, {"T", "N"}},
    {foRecycleBin | foNetworkNeighborhood | foVirtualFirst, {"N", "T", "C"}, {}},
    {foVirtualFirst, {"C"}, {}},
  };
  // One letter per node: C Computer, T trash, N network, F a folder.
  auto Letter = [&](QTreeWidgetItem* Node) {
    switch (TVXFolderTree::Kind(Node)) {
    case TVXFolderTree::nkComputer: return QStringLiteral("C");
    case TVXFolderTree::nkRecycleBin:
      return Node->text(0) == Trash ? QStringLiteral("T") : QStringLiteral("?");
    case TVXFolderTree::nkNetwork: return Node->text(0) == Net ? QStringLiteral("N") : QStringLiteral("?");
    default: return QStringLiteral("F");
    }
  };
  auto Virtuals = [&](QTreeWidgetItem* Root) {
    int N = 0;
    for (int I = 0; I < Root->childCount(); ++I)
      N += TVXFolderTree::Kind(Root->child(I)) == TVXFolderTree::nkRecycleBin ||
           TVXFolderTree::Kind(Root->child(I)) == TVXFolderTree::nkNetwork;
    return N;
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Options);
    for (bool Later : {false, true}) {
      TVXFolderTree T;
      if (!Later)
        T.SetFolderOptions(C.Options);
      T.SetActive(true);
      if (Later)
        T.SetFolderOptions(C.Options); // applied while active
      QTreeWidgetItem* Root = T.topLevelItem(0);
      QStringList First, Last;
      for (int I = 0; I < C.First.size(); ++I)
        First << Letter(Root->child(I));
      for (qsizetype I = Root->childCount() - C.Last.size(); I < Root->childCount(); ++I)
        Last << Letter(Root->child(int(I)));
      EXPECT_EQ(First, C.First) << Later;
      EXPECT_EQ(Last, C.Last) << Later;
      EXPECT_EQ(Virtuals(Root), int(C.First.size() + C.Last.size()) - 1);
      for (uint8_t K : {TVXFolderTree::nkRecycleBin, TVXFolderTree::nkNetwork}) {
        QTreeWidgetItem* V = T.VirtualNode(K);
        if (!V)
          continue;
        // Shown, not browsed.
        QString Path = QStringLiteral("x");
        T.setCurrentItem(V);
        T.GetSelectedPath(Path);
        EXPECT_EQ(Path, QString());
        EXPECT_EQ(V->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
      }
      // Left out while active: gone again, the selection back on the root.
      T.SetFolderOptions(0);
      EXPECT_EQ(Virtuals(Root), 0);
      if (C.First.size() + C.Last.size() > 1) {
        EXPECT_EQ(T.currentItem(), Root);
      }
    }
  }
}

// Media mounted and unmounted: the volume's node comes and goes in the
// order of the mount table, a relabelled volume is read anew.
TEST_F(FolderTree, MountChangesAddAndRemoveVolumes)
{
  std::vector<TVolumeInfo> Mounted = {
    {QStringLiteral("/"), QString(), QStringLiteral("ext4"), QStringLiteral("/dev/sda1"), false},
    {Vol, QStringLiteral("DATEN"), QStringLiteral("ext4"), QStringLiteral("/dev/sdb1"), true},
  };
  SetVolumeSource([&Mounted] { return Mounted; });
  TVXFolderTree T;
  EXPECT_TRUE(T.FollowsMounts());
  T.SetActive(true);
  auto Volumes = [&] {
    QStringList R;
    for (int I = 0; I < T.ComputerNode()->childCount(); ++I)
      R << T.ComputerNode()->child(I)->text(0);
    return R;
  };
  const QString Daten = QStringLiteral("DATEN (") + Vol + QLatin1Char(')');
  ASSERT_EQ(Volumes(), (QStringList{"/", Daten}));

  // A medium comes in between the two.
  const QString Cd = Dir.path() + QStringLiteral("/cd");
  ASSERT_TRUE(QDir(Dir.path()).mkpath(QStringLiteral("cd/Musik")));
  Mounted.insert(Mounted.begin() + 1,
                 {Cd, QStringLiteral("FOTOS"), QStringLiteral("iso9660"), QStringLiteral("/dev/sr0"), true});
  T.MountsChanged();
  const QString Fotos = QStringLiteral("FOTOS (") + Cd + QLatin1Char(')');
  EXPECT_EQ(Volumes(), (QStringList{"/", Fotos, Daten}));
  QTreeWidgetItem* Musik = T.SelectPath(Cd + QStringLiteral("/Musik"));
  ASSERT_TRUE(Musik);

  // Another disc in the same drive: read anew under its new label.
  Mounted[1].Name = QStringLiteral("URLAUB");
  T.MountsChanged();
  const QString Urlaub = QStringLiteral("URLAUB (") + Cd + QLatin1Char(')');
  EXPECT_EQ(Volumes(), (QStringList{"/", Urlaub, Daten}));
  EXPECT_EQ(T.ComputerNode()->child(1)->childCount(), 0);
  Musik = T.SelectPath(Cd + QStringLiteral("/Musik"));
  ASSERT_TRUE(Musik);

  // Taken out with the selection inside: the selection moves to Computer.
  Mounted.erase(Mounted.begin() + 1);
  T.MountsChanged();
  EXPECT_EQ(Volumes(), (QStringList{"/", Daten}));
  EXPECT_EQ(T.currentItem(), T.ComputerNode());
  // The desktop's notice of a medium does the same.
  Mounted.push_back(
    {Cd, QStringLiteral("FOTOS"), QStringLiteral("iso9660"), QStringLiteral("/dev/sr0"), true});
  T.ShellChangeNotify(scMediaInserted, Cd);
  EXPECT_EQ(Volumes(), (QStringList{"/", Daten, Fotos}));
  SetVolumeSource({});
}

TEST_F(FolderTree, EndOfSessionAsksTheHandler)
{
  TVXFolderTree T;
  EXPECT_TRUE(T.EndSessionQuery());
  bool Preset = false;
  T.OnEndSessionQuery = [&](bool& CanEnd) {
    Preset = CanEnd;
    CanEnd = false;
  };
  EXPECT_FALSE(T.EndSessionQuery());
  EXPECT_TRUE(Preset);
}

// The expanded folders and the selected one are watched; a folder made on
// disk shows without a notice from anyone else, and a collapsed folder is
// no longer watched.
TEST_F(FolderTree, ExpandedFoldersFollowTheDisk)
{
  TVXFolderTree T;
  T.resize(320, 360);
  T.show();
  T.SetActive(true);
  const QString Alpha = Vol + QStringLiteral("/Alpha");
  QTreeWidgetItem* Beta = T.SelectPath(Alpha + QStringLiteral("/Beta"));
  ASSERT_TRUE(Beta);
  QTreeWidgetItem* AlphaNode = Beta->parent();
  EXPECT_TRUE(T.WatchedFolders().contains(Alpha));
  EXPECT_TRUE(T.WatchedFolders().contains(Vol));
  EXPECT_FALSE(T.WatchedFolders().contains(Alpha + QStringLiteral("/beta2")));

  ASSERT_TRUE(QDir(Alpha).mkdir(QStringLiteral("Neu")));
  EXPECT_TRUE(QTest::qWaitFor([&] { return Child(AlphaNode, Alpha + QStringLiteral("/Neu")) != nullptr; }));
  EXPECT_EQ(T.currentItem(), Beta);
  EXPECT_TRUE(T.grab().save(QStringLiteral(QUIRA_TEST_OUT "/folder_tree_followed.png")));

  T.setCurrentItem(AlphaNode->parent());
  AlphaNode->setExpanded(false);
  EXPECT_FALSE(T.WatchedFolders().contains(Alpha));
  T.SetActive(false);
  EXPECT_TRUE(T.WatchedFolders().isEmpty());
}

// The selected folder follows the disk whether it is open or not: a folder
// made in it while it had none shows, and it opens to show it; a folder
// closed, changed on disk and opened again shows what changed.
TEST_F(FolderTree, TheSelectedFolderFollowsTheDiskOpenOrNot)
{
  TVXFolderTree T;
  T.resize(320, 360);
  T.show();
  T.SetActive(true);
  const QString Zeta = Vol + QStringLiteral("/zeta");
  QTreeWidgetItem* ZetaNode = T.SelectPath(Zeta);
  ASSERT_TRUE(ZetaNode);
  EXPECT_EQ(ZetaNode->childCount(), 0);
  EXPECT_TRUE(T.WatchedFolders().contains(Zeta));

  ASSERT_TRUE(QDir(Zeta).mkdir(QStringLiteral("Neu")));
  EXPECT_TRUE(QTest::qWaitFor([&] { return Child(ZetaNode, Zeta + QStringLiteral("/Neu")) != nullptr; }));
  EXPECT_TRUE(ZetaNode->isExpanded());
  EXPECT_EQ(T.currentItem(), ZetaNode);

  ZetaNode->setExpanded(false);
  T.setCurrentItem(ZetaNode->parent());
  EXPECT_FALSE(T.WatchedFolders().contains(Zeta));
  ASSERT_TRUE(QDir(Zeta).mkdir(QStringLiteral("Zweite")));
  QTest::qWait(300);
  EXPECT_EQ(Child(ZetaNode, Zeta + QStringLiteral("/Zweite")), nullptr) << "not followed while closed";
  ZetaNode->setExpanded(true);
  EXPECT_NE(Child(ZetaNode, Zeta + QStringLiteral("/Zweite")), nullptr);
  EXPECT_NE(Child(ZetaNode, Zeta + QStringLiteral("/Neu")), nullptr);
}

// A tree off the screen (the picture chooser between its uses) follows no
// folder: a busy one (a temporary folder, say) kept the program reading it
// while nobody looked. Shown again, it shows what changed meanwhile.
TEST_F(FolderTree, ATreeOffTheScreenFollowsNothingAndCatchesUpWhenShown)
{
  QWidget Window;
  auto* T = new TVXFolderTree(&Window);
  T->resize(320, 360);
  T->SetActive(true);
  const QString Alpha = Vol + QStringLiteral("/Alpha");
  QTreeWidgetItem* Beta = T->SelectPath(Alpha + QStringLiteral("/Beta"));
  ASSERT_TRUE(Beta);
  QTreeWidgetItem* AlphaNode = Beta->parent();
  EXPECT_TRUE(T->WatchedFolders().isEmpty()) << "never shown";
  Window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
  EXPECT_TRUE(T->WatchedFolders().contains(Alpha));

  Window.hide();
  EXPECT_TRUE(T->WatchedFolders().isEmpty());
  ASSERT_TRUE(QDir(Alpha).mkdir(QStringLiteral("Neu")));
  ASSERT_TRUE(QDir(Vol).rmdir(QStringLiteral("zeta")));
  QTest::qWait(400);
  EXPECT_EQ(Child(AlphaNode, Alpha + QStringLiteral("/Neu")), nullptr) << "read while hidden";

  Window.show();
  EXPECT_NE(Child(AlphaNode, Alpha + QStringLiteral("/Neu")), nullptr);
  EXPECT_EQ(Child(AlphaNode->parent(), Vol + QStringLiteral("/zeta")), nullptr);
  EXPECT_EQ(T->currentItem(), Beta);
  EXPECT_TRUE(T->WatchedFolders().contains(Alpha));
  EXPECT_TRUE(T->WatchedFolders().contains(Vol));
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
