#include "specials/FolderScanner.h"
#include "specials/VXOutlDataList.h"

#include "core/Localizer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <unistd.h>

namespace specials_folder_scanner_test_cases {

// A small tree as a user's disc has it: hidden entries, a link loop, a
// sparse file past 2 GB, an unreadable folder and one with dot names only.
class ScanTree : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    Root = Dir.path();
    QDir r(Root);
    for (const char* d : {"docs", "docs/sub", "docs/.cache", ".hidden", "locked", "dotonly", "empty"})
      ASSERT_TRUE(r.mkpath(QString::fromLatin1(d)));
    Touch("docs/a.txt", 10);
    Touch("docs/.secret", 3);
    Touch("dotonly/.x", 1);
    Touch("locked/inside.txt", 1);
    QFile big(Root + "/big.iso");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(3LL * 1024 * 1024 * 1024)); // sparse: no blocks written
    big.close();
    ASSERT_EQ(::symlink("..", QFile::encodeName(Root + "/docs/loop").constData()), 0);
    QFile::setPermissions(Root + "/locked", QFileDevice::Permissions());
  }
  void TearDown() override
  {
    QFile::setPermissions(Root + "/locked",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  void Touch(const char* Name, int Bytes)
  {
    QFile f(Root + "/" + QString::fromLatin1(Name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(Bytes, 'x'));
  }
  static const TFolderEntry* Find(const TFolderListing& L, const QString& Name)
  {
    for (const TFolderEntry& e : L.Entries)
      if (e.Name == Name)
        return &e;
    return nullptr;
  }
  static QStringList Paths(const TVXOutlDataList& L, const QString& Root)
  {
    QStringList r;
    for (int i = 0; i < L.GetCount(); ++i)
      r << L.GetItem(i).Path.mid(Root.size() + 1) + QStringLiteral("@%1").arg(L.GetItem(i).Level);
    return r;
  }

  QTemporaryDir Dir;
  QString Root;
};

TEST_F(ScanTree, FolderListingShowsEverythingFollowsNoLink)
{
  const TFolderListing root = ReadFolderListing(Root);
  EXPECT_TRUE(root.Readable);
  EXPECT_EQ(root.Entries.size(), 6u); // no "." or ".."
  const TFolderEntry* big = Find(root, "big.iso");
  ASSERT_TRUE(big);
  EXPECT_FALSE(big->IsFolder);
  EXPECT_EQ(big->Size, 3LL * 1024 * 1024 * 1024);
  // Dot-only and empty folders cannot be opened further, the others can.
  EXPECT_FALSE(Find(root, "dotonly")->HasVisibleEntries);
  EXPECT_FALSE(Find(root, "empty")->HasVisibleEntries);
  EXPECT_TRUE(Find(root, "docs")->HasVisibleEntries);
  EXPECT_TRUE(Find(root, ".hidden")->IsHidden);

  const TFolderListing docs = ReadFolderListing(Root + "/docs");
  EXPECT_EQ(docs.Entries.size(), 5u);
  const TFolderEntry* loop = Find(docs, "loop");
  ASSERT_TRUE(loop);
  EXPECT_TRUE(loop->IsLink);
  EXPECT_TRUE(loop->IsFolder);
  EXPECT_FALSE(loop->HasVisibleEntries); // never opened
  EXPECT_EQ(loop->Size, 2);              // the link itself: ".."
  EXPECT_TRUE(Find(docs, ".secret"));
  EXPECT_EQ(Find(docs, "a.txt")->Size, 10);
  EXPECT_TRUE(Find(docs, "a.txt")->LastWrite.isValid());

  const TFolderListing none = ReadFolderListing(Root + "/missing");
  EXPECT_FALSE(none.Readable);
  EXPECT_TRUE(none.Entries.empty());
}

TEST_F(ScanTree, UnreadableFolderGivesNothing)
{
  if (::geteuid() == 0)
    GTEST_SKIP() << "root reads every folder";
  const TFolderListing l = ReadFolderListing(Root + "/locked");
  EXPECT_FALSE(l.Readable);
  EXPECT_TRUE(l.Entries.empty());
  TVXOutlDataList list;
  list.ReadFolders(Root);
  for (int i = 0; i < list.GetCount(); ++i)
    if (list.GetItem(i).Path.endsWith("/locked")) {
      EXPECT_FALSE(list.GetItem(i).HasSubfolders);
    }
}

TEST_F(ScanTree, OutlineListsRootDotFoldersAndLinksWithoutFollowing)
{
  TVXOutlDataList list;
  std::vector<uint32_t> counts;
  list.OnProgress = [&](TVXOutlDataList*, uint32_t N) { counts.push_back(N); };
  ASSERT_TRUE(list.ReadFolders(Root));
  const QStringList expected = {".hidden@0", "docs@0",  "docs/loop@1", "docs/sub@1",
                                "dotonly@0", "empty@0", "locked@0"};
  // As root the locked folder is read like any other; it has no subfolders.
  EXPECT_EQ(Paths(list, Root), expected);
  EXPECT_EQ(list.FolderCount, 7u);
  EXPECT_EQ(counts, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_TRUE(list.Scanned);
  EXPECT_FALSE(list.CapReached);
  const TVXOutlData& docs = list.GetItem(1);
  EXPECT_TRUE(docs.HasSubfolders);
  EXPECT_TRUE(docs.Visible);
  EXPECT_FALSE(list.GetItem(2).Visible);
  EXPECT_FALSE(list.GetItem(2).HasSubfolders); // the loop: listed, not read
  EXPECT_TRUE(list.GetItem(3).IsLast);
  EXPECT_TRUE(list.GetItem(6).IsLast);
  EXPECT_EQ(list.GetItem(3).Selection, 2);
  EXPECT_EQ(list.GetParent(3), 1);
  EXPECT_EQ(list.GetParent(1), -1);
  EXPECT_EQ(OutlineFolderName(list.GetItem(3).Path), "sub");
  EXPECT_EQ(OutlineFolderName("C:\\Programme\\Spiele"), "Spiele");

  TVXOutlDataList copy;
  copy.Assign(list);
  EXPECT_TRUE(copy == list);
  list.GetItem(1).SecondText = "x";
  EXPECT_TRUE(copy.GetItem(1).SecondText.isEmpty());
}

TEST(OutlineScan, NoFoldersGiveAnEmptyList)
{
  QTemporaryDir d;
  QFile f(d.path() + "/file.txt");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  TVXOutlDataList list;
  list.Add(std::make_unique<TVXOutlData>());
  EXPECT_TRUE(list.ReadFolders(d.path()));
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.FolderCount, 0u);
  // Drive letters other than the old "C" name nothing here.
  EXPECT_TRUE(list.ReadFolders("Q"));
  EXPECT_EQ(list.GetCount(), 0);
}

// 70,000 folders: the count passes 65,535 without wrapping, and the list
// stops at its cap and says so.
TEST(OutlineScan, CountsPastSixteenBitsAndReportsTheCap)
{
  // Made and removed on disc this takes minutes here, so the tree is a
  // stand-in: "/r" holds "a" and "b", "a" holds 69,998 folders.
  SetOutlineFolderSource([](const QString& Path) {
    std::vector<TOutlFolderEntry> r;
    if (Path == "/r")
      r = {{"b", false}, {"a", false}};
    else if (Path == "/r/a")
      for (int i = 69997; i >= 0; --i)
        r.push_back({QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')), false});
    return r;
  });
  TVXOutlDataList list;
  uint32_t last = 0;
  list.OnProgress = [&](TVXOutlDataList*, uint32_t N) { last = N; };
  const bool ok = list.ReadFolders("/r");
  SetOutlineFolderSource({});
  ASSERT_TRUE(ok);
  EXPECT_EQ(list.FolderCount, 70000u);
  EXPECT_EQ(last, 70000u);
  EXPECT_EQ(list.GetCount(), TVXOutlDataList::MaxLines);
  EXPECT_TRUE(list.CapReached);
  // The cut falls at the end: "a", its first 15,999 folders, then "b".
  EXPECT_EQ(OutlineFolderName(list.GetItem(16000).Path), "b");
  EXPECT_EQ(OutlineFolderName(list.GetItem(15999).Path), "15998");
  EXPECT_TRUE(list.GetItem(15999).IsLast); // the last one added
  const QString text = OutlineProgressText(list.FolderCount, true);
  EXPECT_TRUE(text.contains("70000")) << text.toStdString();
  EXPECT_TRUE(text.contains("16001")) << text.toStdString();
}

TEST_F(ScanTree, ScannerDeliversByQueuedSignalAndCancelChangesNothing)
{
  TFolderScanner scanner;
  QSignalSpy folder(&scanner, &TFolderScanner::FolderRead);
  QSignalSpy outline(&scanner, &TFolderScanner::OutlineRead);
  QSignalSpy progress(&scanner, &TFolderScanner::Progress);

  ASSERT_TRUE(scanner.StartFolder(Root + "/docs"));
  EXPECT_TRUE(scanner.Busy());
  EXPECT_FALSE(scanner.StartOutline(Root)); // one scan at a time
  EXPECT_EQ(folder.count(), 0);             // nothing before the event loop runs
  ASSERT_TRUE(folder.wait(5000));
  EXPECT_FALSE(scanner.Busy());
  EXPECT_EQ(folder.takeFirst().at(0).value<TFolderListing>().Entries.size(), 5u);
  ASSERT_FALSE(progress.isEmpty());
  EXPECT_EQ(progress.last().at(0).toUInt(), 5u);
  EXPECT_EQ(scanner.Count(), 5u);

  // A cancelled scan never reports; the next one does.
  ASSERT_TRUE(scanner.StartOutline(Root));
  scanner.Cancel();
  EXPECT_FALSE(scanner.Busy());
  progress.clear();
  ASSERT_TRUE(scanner.StartFolder(Root));
  ASSERT_TRUE(folder.wait(5000));
  EXPECT_EQ(outline.count(), 0);
  EXPECT_EQ(progress.last().at(0).toUInt(), 6u);

  ASSERT_TRUE(scanner.StartOutline(Root));
  ASSERT_TRUE(outline.wait(5000));
  const auto list = outline.takeFirst().at(0).value<std::shared_ptr<TVXOutlDataList>>();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->GetCount(), 7);
  EXPECT_EQ(scanner.Count(), 7u);
}

TEST(FolderScannerLife, DestroyedWhileScanning)
{
  auto scanner = std::make_unique<TFolderScanner>();
  ASSERT_TRUE(scanner->StartOutline(QDir::tempPath()));
  scanner.reset(); // cancels and waits for the worker
  SUCCEED();
}

} // namespace specials_folder_scanner_test_cases
