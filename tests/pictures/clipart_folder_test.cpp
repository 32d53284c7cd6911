// Finding the clip-art folder: the stored folder, else a "Clipart" folder in
// the root of a mounted CD volume, else the request for the program CD.
#include "../core/SettingsEnv.h"
#include "common/FakeServices.h"
#include "core/DefaultTexts.h"
#include "core/Localizer.h"
#include "core/RegIniFile.h"
#include "core/ui/STDrivesList.h"
#include "pictures/ui/DlgSelGrafik.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace pictures_clipart_folder_test_cases {

namespace {

// Each test gets its own temporary folder, settings environment and fake services, so stored
// settings, volumes and shown messages do not leak between tests.
class ClipartFolderTest : public ::testing::Test
{
protected:
  TSettingsEnv Env;
  FakeServices Fakes;
  QTemporaryDir Dir;
  // Counts calls of the volume source; a test that finds the stored folder expects it to stay 0,
  // proving no volume scan took place.
  int Scans = 0;

  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    auto l = std::make_unique<TLocalizer>();
    RegisterGlobalDefaultTexts(*l);
    // A fresh localizer with the default texts is installed so that the request for the program CD
    // has the German text checked below.
    ResetLocalizer(std::move(l));
  }
  void TearDown() override
  {
    // Clearing the volume source drops the lambda, which captures this fixture, before the fixture
    // is destroyed.
    SetVolumeSource({});
    ResetLocalizer();
  }

  QString Make(const QString& Path)
  {
    const QString p = Dir.filePath(Path);
    // mkpath also makes missing parent folders, so a nested path such as "meine/bilder" works in
    // one call.
    EXPECT_TRUE(QDir().mkpath(p));
    return p;
  }
  TVolumeInfo Volume(const QString& Root, const char* FileSystem, const char* Device, bool Removable = false)
  {
    return {Dir.filePath(Root), QString(), QString::fromLatin1(FileSystem), QString::fromLatin1(Device),
            Removable};
  }
  // A fixed disk and a stick that both hold "Clipart", an empty CD, and a CD
  // whose "CLIPART" folder appears from scan number CdFromScan on.
  void Volumes(int CdFromScan)
  {
    Make(QStringLiteral("disk/Clipart"));
    Make(QStringLiteral("stick/Clipart"));
    Make(QStringLiteral("cd1"));
    Make(QStringLiteral("cd2"));
    SetVolumeSource([this, CdFromScan] {
      // The count is raised before the comparison, so the first scan is 1. With CdFromScan 0 the
      // folder never appears. With 2 it appears on the search after the first OK.
      if (++Scans == CdFromScan)
        Make(QStringLiteral("cd2/CLIPART"));
      return std::vector<TVolumeInfo>{
        Volume(QStringLiteral("disk"), "ext4", "/dev/sda1"),
        Volume(QStringLiteral("stick"), "vfat", "/dev/sdc1", true),
        Volume(QStringLiteral("cd1"), "iso9660", "/dev/sr0", true),
        Volume(QStringLiteral("cd2"), "udf", "/dev/sr1", true),
      };
    });
  }
  void StoreDir(const QString& Folder)
  {
    GetRegIniFile().WriteString(QStringLiteral("Clipart"), QStringLiteral("Dir"), Folder);
  }
};

} // namespace

TEST_F(ClipartFolderTest, TheStoredFolderWinsWhenItExists)
{
  Volumes(1);
  const QString stored = Make(QStringLiteral("meine/bilder"));
  StoreDir(stored);
  QString folder;
  EXPECT_TRUE(FindClipartFolder(folder));
  EXPECT_EQ(folder, stored);
  // An existing stored folder is returned without scanning any volume.
  EXPECT_EQ(Scans, 0);
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
}

TEST_F(ClipartFolderTest, AMissingStoredFolderFallsBackToTheCdVolume)
{
  Volumes(1);
  StoreDir(Dir.filePath(QStringLiteral("gibt/es/nicht")));
  // Preset to a value so the test shows FindClipartFolder overwrites it.
  QString folder = QStringLiteral("/somewhere");
  EXPECT_TRUE(FindClipartFolder(folder));
  // Only CD volumes count, the folder's letter case does not.
  EXPECT_EQ(folder, Dir.filePath(QStringLiteral("cd2/CLIPART")));
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
}

TEST_F(ClipartFolderTest, NoCdAsksForTheProgramCdUntilCancel)
{
  struct Case
  {
    std::deque<int> Answers;
    int CdFromScan;
    bool Found;
    int Messages;
  } cases[] = {
    {{platform::mbCancel}, 0, false, 1},
    {{platform::mbOK, platform::mbOK, platform::mbCancel}, 0, false, 3},
    // The CD is inserted while the message shows; OK searches again.
    {{platform::mbOK}, 2, true, 1},
  };
  for (const Case& c : cases) {
    // Each case restarts from scratch: the messages and answers are reset, the scan count is
    // zeroed, and a CLIPART folder left by an earlier case is removed before the volumes are set
    // up again.
    Fakes.Messages->Shown.clear();
    Fakes.Messages->Answers = c.Answers;
    Scans = 0;
    QDir(Dir.filePath(QStringLiteral("cd2/CLIPART"))).removeRecursively();
    Volumes(c.CdFromScan);
    StoreDir(QString());
    QString folder;
    EXPECT_EQ(FindClipartFolder(folder), c.Found) << c.Messages;
    ASSERT_EQ(Fakes.Messages->Shown.size(), c.Messages);
    // The size was asserted above, so the first message exists; every message in a case is the
    // same request.
    const ShownMessage& m = Fakes.Messages->Shown[0];
    EXPECT_EQ(m.Text, QString::fromUtf8("Bitte legen Sie die Programm CD ein."));
    EXPECT_EQ(m.Type, platform::MsgType::Information);
    EXPECT_EQ(m.Buttons, platform::mbOK | platform::mbCancel);
    // After Cancel the folder comes back empty, not a leftover path.
    EXPECT_EQ(folder, c.Found ? Dir.filePath(QStringLiteral("cd2/CLIPART")) : QString());
  }
}

TEST_F(ClipartFolderTest, WithoutAFolderTheClipartChooserDoesNotOpen)
{
  // With no volumes at all the CD request is shown once; Cancel makes the chooser give up without
  // changing the name.
  SetVolumeSource([] { return std::vector<TVolumeInfo>{}; });
  Fakes.Messages->Answers = {platform::mbCancel};
  QString name = QStringLiteral("unverändert");
  EXPECT_FALSE(ExecuteSelectClipartDlg(nullptr, name));
  EXPECT_EQ(name, QStringLiteral("unverändert"));
  EXPECT_EQ(Fakes.Messages->Shown.size(), 1);
}

} // namespace pictures_clipart_folder_test_cases
