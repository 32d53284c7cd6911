// The folder scanning dialog driven as a user would on a temporary tree
// (hidden files, an unreadable folder, a link loop, a sparse 3-GB file):
// pages, ticks, reopening, expanders, icons, sorting, sizes, the line masks
// of the listing it builds, reading on the worker, pictures.
#include "specials/ui/DlgDirTree.h"
#include "common/FakeServices.h"
#include "core/Localizer.h"
#include "core/LocalizerEnv.h"
#include "specials/FolderScanner.h"
#include "specials/VXTreeData.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <unistd.h>

namespace specials_dlg_dir_tree_test_cases {

namespace {

// Writes Bytes, one "x" unless given, to Path; the QFile closes when it goes out of scope, and a
// failed open ends only this helper, so SetUp carries on and the test is marked failed.
void DirTreeWrite(const QString& Path, const QByteArray& Bytes = "x")
{
  QFile f(Path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Bytes);
}

// Each test gets a fresh temporary tree from SetUp; TearDown has to run before Dir is destroyed so
// the removal can get into every folder.
class DlgDirTreeTest : public ::testing::Test
{
protected:
  TLocalizerEnv Env;
  QTemporaryDir Dir;
  QString Root;

  // The tree holds folders with visible entries (Alpha, Alpha/sub, beta), a folder whose only
  // entry starts with a dot, "Recycled", which the listing is expected to leave out, an unreadable
  // folder, hidden and plain files at the root, two programs of different sizes, three links and a
  // sparse file.
  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    Root = Dir.path();
    QDir r(Root);
    for (const char* d : {"Alpha", "Alpha/sub", "beta", "dotonly", "Recycled", "locked"})
      ASSERT_TRUE(r.mkpath(QString::fromLatin1(d)));
    DirTreeWrite(Root + QStringLiteral("/Alpha/b.txt"));
    DirTreeWrite(Root + QStringLiteral("/Alpha/c.txt"));
    DirTreeWrite(Root + QStringLiteral("/Alpha/sub/deep.txt"));
    DirTreeWrite(Root + QStringLiteral("/beta/x"));
    DirTreeWrite(Root + QStringLiteral("/dotonly/.versteckt"));
    DirTreeWrite(Root + QStringLiteral("/locked/geheim.txt"));
    DirTreeWrite(Root + QStringLiteral("/.hidden"));
    DirTreeWrite(Root + QStringLiteral("/x.txt"));
    DirTreeWrite(Root + QStringLiteral("/Y.txt"));
    DirTreeWrite(Root + QStringLiteral("/a.exe"), QByteArray(3000, 'M'));
    // 5000 bytes is 4.88 KB, which the tests expect to show as "4 KB": whole KB rounded down,
    // while the one-byte x.txt shows "1 KB".
    DirTreeWrite(Root + QStringLiteral("/b.exe"), QByteArray(5000, 'M'));
    // An empty permission set takes away read and search rights from everyone, so a normal user
    // can neither list nor enter the folder; root ignores this.
    QFile::setPermissions(Root + QStringLiteral("/locked"), QFileDevice::Permissions());
    // A loop of two links, and a link to the folder itself.
    ASSERT_EQ(::symlink("loop2", QFile::encodeName(Root + QStringLiteral("/loop1")).constData()), 0);
    // loop1 and loop2 point at each other, so following either never reaches a real entry; the
    // relative targets resolve inside Root.
    ASSERT_EQ(::symlink("loop1", QFile::encodeName(Root + QStringLiteral("/loop2")).constData()), 0);
    // "." resolves to the folder holding the link, so "self" is Root itself and following it would
    // list the same tree again and again.
    ASSERT_EQ(::symlink(".", QFile::encodeName(Root + QStringLiteral("/self")).constData()), 0);
    // 3 GB without using the disc.
    QFile big(Root + QStringLiteral("/big.iso"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // 3 << 30 is 3,221,225,472 bytes, past 2^31, so a 32-bit size would overflow; divided by 1024
    // it gives the 3,145,728 KB checked later.
    ASSERT_TRUE(big.resize(qint64(3) << 30));
  }
  void TearDown() override
  {
    // Owner rights come back so QTemporaryDir can list and delete locked/geheim.txt when it
    // removes the tree; without this the removal fails for a normal user.
    QFile::setPermissions(Root + QStringLiteral("/locked"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }

  // Waits for the folder being read (the worker's result arrives queued).
  static void WaitRead(TDlgDirTree& D)
  {
    // With no read pending there is no FolderRead left to come, and waiting would only run out the
    // ten seconds and fail.
    if (!D.Reading())
      return;
    // The spy is made before the event loop runs, so a queued result cannot be delivered before
    // the spy exists; spy.wait runs the loop until the signal or the timeout.
    QSignalSpy spy(D.Scanner(), &TFolderScanner::FolderRead);
    ASSERT_TRUE(spy.wait(10000));
    // Once the result is handled the dialog must have left the reading state, or the next expand
    // would find it still busy.
    ASSERT_FALSE(D.Reading());
  }
  // Shows the dialog, starts reading Path and waits for that first read, so the top item and its
  // children are in place when the test starts.
  std::unique_ptr<TDlgDirTree> OpenOn(const QString& Path)
  {
    auto d = std::make_unique<TDlgDirTree>();
    d->show();
    d->FillTreeForDrive(Path);
    WaitRead(*d);
    return d;
  }
  // Linear search by the text of column 0; the first match wins and nullptr means none, which the
  // tests dereference only for entries the tree must hold.
  static QTreeWidgetItem* Child(QTreeWidgetItem* N, const QString& Name)
  {
    for (int i = 0; i < N->childCount(); ++i)
      if (N->child(i)->text(0) == Name)
        return N->child(i);
    return nullptr;
  }
  static QStringList Names(QTreeWidgetItem* N)
  {
    QStringList r;
    for (int i = 0; i < N->childCount(); ++i)
      r << N->child(i)->text(0);
    return r;
  }
  // The icon index is kept in Qt::UserRole of column 0; an item without one reads as 0.
  static int Image(QTreeWidgetItem* N) { return N->data(0, Qt::UserRole).toInt(); }
  static bool Ticked(QTreeWidgetItem* N) { return N->checkState(0) == Qt::Checked; }
  // An item counts as openable if it shows the indicator before its children are read, or if it
  // already has children.
  static bool Expander(QTreeWidgetItem* N)
  {
    return N->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator || N->childCount() > 0;
  }
};

TEST_F(DlgDirTreeTest, ExistingListingOpensOnTheLayoutPage)
{
  TVXTreeData in;
  for (int i = 0; i < 3; ++i) {
    TVXTreeItem* it = in.AddItem();
    it->Name = QStringLiteral("Zeile %1").arg(i);
    it->Level = i;
    it->Shown = true;
  }
  in.SetColumnCount(2);
  in.SetShowFileTime(true);
  TDlgDirTree d;
  d.SetData(in);
  d.show();
  // Three lines of existing data open the dialog on the layout page (2), and the two-column
  // setting selects rbSpalten2.
  EXPECT_EQ(d.Page(), 2);
  EXPECT_TRUE(d.panLayout->isVisible());
  EXPECT_FALSE(d.panTree->isVisible());
  EXPECT_FALSE(d.BtnZurueck->isEnabled());
  EXPECT_EQ(d.BtnWeiter->text(), QStringLiteral("Fertigstellen"));
  EXPECT_TRUE(d.rbSpalten2->isChecked());
  EXPECT_TRUE(d.cbDateiUhrzeit->isChecked() && d.cbDateiUhrzeit->isEnabled());
  // Clearing the date clears and disables the time; the columns follow.
  QTest::mouseClick(d.cbDateidatum, Qt::LeftButton, {}, QPoint(8, d.cbDateidatum->height() / 2));
  EXPECT_FALSE(d.cbDateiUhrzeit->isChecked());
  EXPECT_FALSE(d.cbDateiUhrzeit->isEnabled());
  QTest::mouseClick(d.rbSpalten3, Qt::LeftButton, {}, QPoint(8, d.rbSpalten3->height() / 2));
  EXPECT_TRUE(d.rbSpalten3->isChecked());
  EXPECT_EQ(d.TreeData().ColumnCount(), 3);
  EXPECT_FALSE(d.TreeData().ShowFileDate() || d.TreeData().ShowFileTime());
  // The slot is called straight, past the disabled button, to show it stays on page 2 when the
  // dialog opened with a finished listing.
  d.BtnZurueckClick();
  EXPECT_EQ(d.Page(), 2);
  // Finish keeps the lines.
  QTest::mouseClick(d.BtnWeiter, Qt::LeftButton);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  ASSERT_EQ(d.TreeData().GetCount(), 3);
  EXPECT_EQ(d.TreeData().GetItem(2)->Name, QStringLiteral("Zeile 2"));
  EXPECT_EQ(d.TreeData().GetItem(2)->Level, 2);
}

TEST_F(DlgDirTreeTest, EmptyListingStartsOnTheDrivePage)
{
  TVXTreeData in;
  TDlgDirTree d;
  d.SetData(in);
  d.show();
  // With no lines the dialog starts on the drive page, with Next labelled "Weiter >>" and the All
  // button hidden.
  EXPECT_EQ(d.Page(), 0);
  EXPECT_TRUE(d.panLaufwerk->isVisible());
  EXPECT_FALSE(d.BtnZurueck->isEnabled());
  EXPECT_EQ(d.BtnWeiter->text(), QStringLiteral("Weiter >>"));
  EXPECT_FALSE(d.BtnAlle->isVisible());
}

TEST_F(DlgDirTreeTest, FirstLevelAsTheUserSeesIt)
{
  auto d = OpenOn(Root);
  QTreeWidgetItem* top = d->Tree->topLevelItem(0);
  ASSERT_TRUE(top);
  EXPECT_EQ(top->text(0), QDir(Root).dirName());
  EXPECT_TRUE(top->isExpanded());
  // Folders first, then files, without regard to case; "Recycled" left out;
  // hidden entries and links listed.
  const QStringList names = Names(top);
  const QStringList folders = {QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("dotonly"),
                               QStringLiteral("locked")};
  ASSERT_GE(names.size(), 4);
  EXPECT_EQ(names.mid(0, 4), folders);
  EXPECT_FALSE(names.contains(QStringLiteral("Recycled")));
  for (const char* n : {".hidden", "a.exe", "b.exe", "big.iso", "loop1", "loop2", "self", "x.txt", "Y.txt"})
    EXPECT_TRUE(names.contains(QString::fromLatin1(n))) << n;
  // Case-insensitive order: in code-point order "Y" (0x59) would come before "x" (0x78).
  EXPECT_LT(names.indexOf(QStringLiteral("x.txt")), names.indexOf(QStringLiteral("Y.txt")));
  // Every entry ticked; folders have empty columns.
  for (int i = 0; i < top->childCount(); ++i)
    EXPECT_TRUE(Ticked(top->child(i))) << top->child(i)->text(0).toStdString();
  EXPECT_TRUE(Child(top, QStringLiteral("Alpha"))->text(1).isEmpty());
  // Expanders: a folder with a visible entry has one; a folder of dot
  // entries, links and files have none.
  EXPECT_TRUE(Expander(Child(top, QStringLiteral("Alpha"))));
  // dotonly holds only a dot entry, so it gets no expander even though dot entries are listed at
  // the root.
  EXPECT_FALSE(Expander(Child(top, QStringLiteral("dotonly"))));
  EXPECT_FALSE(Expander(Child(top, QStringLiteral("self"))));
  EXPECT_FALSE(Expander(Child(top, QStringLiteral("loop1"))));
  EXPECT_FALSE(Expander(Child(top, QStringLiteral("x.txt"))));
  // Sizes in whole KB, 64 bits: the 3-GB file is 3,145,728 KB.
  EXPECT_EQ(Child(top, QStringLiteral("big.iso"))->text(1), QLocale::system().toString(3145728) + " KB");
  EXPECT_EQ(Child(top, QStringLiteral("x.txt"))->text(1), QStringLiteral("1 KB"));
  EXPECT_EQ(Child(top, QStringLiteral("b.exe"))->text(1), QStringLiteral("4 KB"));
  EXPECT_FALSE(Child(top, QStringLiteral("x.txt"))->text(2).isEmpty());
  // The date in the system's short date, with its century.
  const QDate written = QFileInfo(QDir(Root).filePath(QStringLiteral("x.txt"))).lastModified().date();
  // Only the four-digit year is checked, since the order and separators of the short date depend
  // on the system locale.
  EXPECT_TRUE(Child(top, QStringLiteral("x.txt"))->text(3).contains(QString::number(written.year())))
    << Child(top, QStringLiteral("x.txt"))->text(3).toStdString();
  // Two text files share an icon, two programs do not.
  EXPECT_EQ(Image(Child(top, QStringLiteral("x.txt"))), Image(Child(top, QStringLiteral("Y.txt"))));
  EXPECT_NE(Image(Child(top, QStringLiteral("a.exe"))), Image(Child(top, QStringLiteral("b.exe"))));
  EXPECT_EQ(Image(Child(top, QStringLiteral("Alpha"))), Image(Child(top, QStringLiteral("beta"))));
  // The loop is listed, not followed: opening "self" reads nothing more.
  d->Tree->expandItem(Child(top, QStringLiteral("self")));
  WaitRead(*d);
  EXPECT_EQ(Child(top, QStringLiteral("self"))->childCount(), 0);
}

TEST_F(DlgDirTreeTest, UnreadableFolderOpensEmpty)
{
  // Root's reads ignore the permissions taken away in SetUp, so locked would open normally.
  if (::geteuid() == 0)
    GTEST_SKIP() << "root reads every folder";
  auto d = OpenOn(Root);
  QTreeWidgetItem* locked = Child(d->Tree->topLevelItem(0), QStringLiteral("locked"));
  ASSERT_TRUE(locked);
  d->Tree->expandItem(locked);
  WaitRead(*d);
  EXPECT_EQ(locked->childCount(), 0);
  // An empty read also closes the item again, so it does not stay open showing nothing.
  EXPECT_FALSE(locked->isExpanded());
}

TEST_F(DlgDirTreeTest, TicksFollowTheTree)
{
  auto d = OpenOn(Root);
  QTreeWidgetItem* top = d->Tree->topLevelItem(0);
  QTreeWidgetItem* alpha = Child(top, QStringLiteral("Alpha"));
  d->Tree->expandItem(alpha);
  WaitRead(*d);
  // Inside Alpha the folder "sub" comes before the files, the same folders-first order as at the
  // top.
  ASSERT_EQ(Names(alpha),
            (QStringList{QStringLiteral("sub"), QStringLiteral("b.txt"), QStringLiteral("c.txt")}));
  QTreeWidgetItem* sub = Child(alpha, QStringLiteral("sub"));
  d->Tree->expandItem(sub);
  WaitRead(*d);
  QTreeWidgetItem* deep = Child(sub, QStringLiteral("deep.txt"));
  ASSERT_TRUE(deep);

  // Unticking hides the subtree.
  alpha->setCheckState(0, Qt::Unchecked);
  EXPECT_FALSE(Ticked(sub));
  EXPECT_FALSE(Ticked(deep));
  EXPECT_FALSE(Ticked(Child(alpha, QStringLiteral("b.txt"))));
  EXPECT_TRUE(Ticked(Child(top, QStringLiteral("beta"))));
  // A deep tick ticks the folders above, not their other entries.
  deep->setCheckState(0, Qt::Checked);
  EXPECT_TRUE(Ticked(sub));
  EXPECT_TRUE(Ticked(alpha));
  EXPECT_FALSE(Ticked(Child(alpha, QStringLiteral("b.txt"))));
  // The listing: shown lines are the ticked ones.
  d->BuildTreeData();
  const TVXTreeData& t = d->TreeData();
  QStringList shown;
  for (int i = 0; i < t.GetCount(); ++i)
    if (t.GetItem(i)->Shown && t.GetItem(i)->Level >= 1 && t.GetItem(i)->Level <= 3 &&
        (t.GetItem(i)->Level > 1 || t.GetItem(i)->Name == QLatin1String("Alpha")))
      shown << t.GetItem(i)->Name;
  EXPECT_EQ(shown, (QStringList{QStringLiteral("Alpha"), QStringLiteral("sub"), QStringLiteral("deep.txt")}));

  // None keeps the top; All ticks every line.
  d->BtnKeinerClick();
  EXPECT_FALSE(Ticked(Child(top, QStringLiteral("beta"))));
  d->BtnAlleClick();
  EXPECT_TRUE(Ticked(Child(alpha, QStringLiteral("b.txt"))));

  // Closing and reopening reads the folder afresh, all ticked.
  Child(alpha, QStringLiteral("c.txt"))->setCheckState(0, Qt::Unchecked);
  // Collapsing throws the children away, and expanding reads the folder afresh: three entries, all
  // ticked, and sub back to no children read.
  d->Tree->collapseItem(alpha);
  EXPECT_EQ(alpha->childCount(), 0);
  d->Tree->expandItem(alpha);
  WaitRead(*d);
  ASSERT_EQ(alpha->childCount(), 3);
  EXPECT_TRUE(Ticked(Child(alpha, QStringLiteral("c.txt"))));
  EXPECT_EQ(Child(alpha, QStringLiteral("sub"))->childCount(), 0);
}

TEST_F(DlgDirTreeTest, ReadingShowsCountAndCancelChangesNothing)
{
  auto d = OpenOn(Root);
  QTreeWidgetItem* alpha = Child(d->Tree->topLevelItem(0), QStringLiteral("Alpha"));
  d->Tree->expandItem(alpha);
  // expandItem only starts the read, so the dialog is still reading right after it, with the tree
  // and Next disabled.
  ASSERT_TRUE(d->Reading());
  EXPECT_FALSE(d->Tree->isEnabled());
  EXPECT_FALSE(d->BtnWeiter->isEnabled());
  EXPECT_TRUE(d->lblLesen->isVisible());
  EXPECT_TRUE(d->BtnLesenAbbrechen->isVisible());
  QTest::mouseClick(d->BtnLesenAbbrechen, Qt::LeftButton);
  EXPECT_FALSE(d->Reading());
  EXPECT_TRUE(d->Tree->isEnabled());
  EXPECT_FALSE(d->lblLesen->isVisible());
  EXPECT_EQ(alpha->childCount(), 0);
  EXPECT_FALSE(alpha->isExpanded());
  // Whatever the worker still sends is dropped.
  QSignalSpy spy(d->Scanner(), &TFolderScanner::FolderRead);
  // The 200 ms pass with no FolderRead from the scanner, and Alpha still has no children.
  EXPECT_FALSE(spy.wait(200));
  EXPECT_EQ(alpha->childCount(), 0);
}

// Lines from data: root, A (a1, a2), B (b1), C; C unticked.
TEST_F(DlgDirTreeTest, LineMasksAndLastShownLines)
{
  TVXTreeData in;
  struct L
  {
    const char* Name;
    int Level;
    bool Shown;
  };
  const L lines[] = {{"root", 0, true}, {"A", 1, true},  {"a1", 2, true}, {"a2", 2, true},
                     {"B", 1, true},    {"b1", 2, true}, {"C", 1, false}};
  for (const L& l : lines) {
    TVXTreeItem* it = in.AddItem();
    it->Name = QString::fromLatin1(l.Name);
    it->Level = l.Level;
    it->Shown = l.Shown;
    it->HasChildren = l.Level < 2;
    it->Expanded = true;
  }
  TDlgDirTree d;
  d.SetData(in);
  d.BuildTreeData();
  const TVXTreeData& t = d.TreeData();
  ASSERT_EQ(t.GetCount(), 7);
  struct Want
  {
    uint32_t Mask;
    bool IsLast;
    bool Shown;
  };
  // With C unticked, B is the last shown line at level 1; b1 gets 0b110, bit 1 and bit 2, and the
  // hidden C ends with 0b10 and is not marked last.
  const Want want[] = {{0, false, true}, {0, false, true},    {0, false, true},    {0b100, true, true},
                       {0, true, true},  {0b110, true, true}, {0b10, false, false}};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(t.GetItem(i)->LineMask, want[i].Mask) << lines[i].Name;
    EXPECT_EQ(t.GetItem(i)->IsLast, want[i].IsLast) << lines[i].Name;
    EXPECT_EQ(t.GetItem(i)->Shown, want[i].Shown) << lines[i].Name;
    EXPECT_EQ(t.GetItem(i)->Level, lines[i].Level) << lines[i].Name;
  }
}

TEST_F(DlgDirTreeTest, DeepListingsAndWindowsNames)
{
  TVXTreeData in;
  // A single chain of 65 lines from level 0 to 64, each the only child of the one above it.
  for (int i = 0; i <= 64; ++i) {
    TVXTreeItem* it = in.AddItem();
    it->Name = QStringLiteral("E%1").arg(i);
    it->Level = i;
    it->Shown = true;
    it->HasChildren = i < 64;
    it->Expanded = true;
  }
  TDlgDirTree d;
  d.SetData(in);
  d.BuildTreeData();
  ASSERT_EQ(d.TreeData().GetCount(), 65);
  EXPECT_EQ(d.TreeData().GetItem(64)->Level, 64);
  // Depths from 32 on have no mask bit; nothing shifts past the mask.
  EXPECT_EQ(d.TreeData().GetItem(64)->LineMask, 0xFFFFFFFEu);
  // The last part of the path is shown for both separators; a drive root keeps its letter and
  // colon, a trailing slash is ignored, and "/" stays as it is.
  EXPECT_EQ(TDlgDirTree::ShownName(QStringLiteral("C:\\")), QStringLiteral("C:"));
  EXPECT_EQ(TDlgDirTree::ShownName(QStringLiteral("D:\\Fotos\\2003")), QStringLiteral("2003"));
  EXPECT_EQ(TDlgDirTree::ShownName(QStringLiteral("/media/cdrom/")), QStringLiteral("cdrom"));
  EXPECT_EQ(TDlgDirTree::ShownName(QStringLiteral("/")), QStringLiteral("/"));
  // Zero and negative sizes both show the smallest value, 1 KB.
  EXPECT_EQ(TDlgDirTree::SizeText(0), QStringLiteral("1 KB"));
  EXPECT_EQ(TDlgDirTree::SizeText(-5), QStringLiteral("1 KB"));
}

TEST_F(DlgDirTreeTest, PagesForwardAndBack)
{
  auto d = std::make_unique<TDlgDirTree>();
  d->show();
  // The drive list holds the system's volumes; reading starts on Next.
  ASSERT_EQ(d->Page(), 0);
  // Next on the drive page reads the selected volume, so the wait covers that read before page 1
  // is checked.
  d->BtnWeiterClick();
  WaitRead(*d);
  EXPECT_EQ(d->Page(), 1);
  EXPECT_TRUE(d->panTree->isVisible());
  EXPECT_TRUE(d->BtnAlle->isVisible());
  EXPECT_TRUE(d->BtnZurueck->isEnabled());
  EXPECT_EQ(d->Tree->topLevelItemCount(), 1);
  // Next on page 1 moves to the layout page, where the listing holds at least the top line.
  d->BtnWeiterClick();
  EXPECT_EQ(d->Page(), 2);
  EXPECT_EQ(d->BtnWeiter->text(), QStringLiteral("Fertigstellen"));
  EXPECT_GE(d->TreeData().GetCount(), 1);
  // Reached by Next, the layout page lets Back return to the tree, unlike a dialog opened with
  // existing lines.
  d->BtnZurueckClick();
  EXPECT_EQ(d->Page(), 1);
}

TEST_F(DlgDirTreeTest, Pictures)
{
  QFile shipped(QStringLiteral(":/lang/101.ini"));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  const QByteArray bytes = shipped.readAll();
  // The shipped file is read as UTF-16: the first two bytes, a byte-order mark, are skipped and
  // the rest is (size - 2) / 2 code units.
  Env.WriteLanguage(
    1, QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2));
  for (int lang : {0, 1}) {
    Localizer().SetLanguage(lang);
    const char* tag = lang == 0 ? "de" : "en";
    auto d = std::make_unique<TDlgDirTree>();
    d->show();
    // The first read on page 1 is of the selected volume; it is waited out so filling from Root
    // starts with no read pending.
    d->ShowPage(1);
    WaitRead(*d);
    d->FillTreeForDrive(Root);
    WaitRead(*d);
    QTreeWidgetItem* top = d->Tree->topLevelItem(0);
    d->Tree->expandItem(Child(top, QStringLiteral("Alpha")));
    WaitRead(*d);
    Child(top, QStringLiteral("beta"))->setCheckState(0, Qt::Unchecked);
    d->grab().save(QStringLiteral(QUIRA_TEST_OUT "/dirtree_dlg_tree_%1.png").arg(tag));
    d->ShowPage(2);
    d->grab().save(QStringLiteral(QUIRA_TEST_OUT "/dirtree_dlg_layout_%1.png").arg(tag));
    d->ShowPage(0);
    d->grab().save(QStringLiteral(QUIRA_TEST_OUT "/dirtree_dlg_drive_%1.png").arg(tag));
    EXPECT_EQ(d->Tree->headerItem()->text(1), lang == 0 ? QStringLiteral("Größe") : QStringLiteral("Size"));
  }
  // The language is global, so it is set back to 0 for the tests that run after this one.
  Localizer().SetLanguage(0);
}

} // namespace
} // namespace specials_dlg_dir_tree_test_cases
