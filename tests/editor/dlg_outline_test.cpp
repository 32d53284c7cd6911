// The folder-tree wizard as a user meets it: a drive chosen from the volume
// list, its folders read, branches opened, folders unticked, the look
// chosen, and the result written into a folder-listing figure.
#include "EditorEnv.h"

#include "core/ui/STDrivesList.h"
#include "document/DirOutline.h"
#include "document/EinzelEtikett.h"
#include "document/FigureDialogs.h"
#include "editor/ui/DlgOutline.h"
#include "editor/ui/DlgPosition.h"
#include "editor/ui/VXDriveListBox.h"
#include "specials/VXOutlDataList.h"
#include "specials/ui/VXBaseOutline.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace editor_dlg_outline_test_cases {

namespace {

void SavePicture(QWidget& W, const QString& Name)
{
  QDir().mkpath(QStringLiteral(QUIRA_TEST_OUT));
  W.grab().save(QStringLiteral(QUIRA_TEST_OUT "/%1.png").arg(Name));
}

void Settle()
{
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::sendPostedEvents();
}

void WhenShown(std::function<void(TDlgOutline&)> Script)
{
  QTimer::singleShot(0, [Script] {
    auto* d = qobject_cast<TDlgOutline*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    Script(*d);
  });
}

// The number in a count label ("1234 Verzeichnisse geladen").
uint32_t LabelCount(const QLabel* L)
{
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(\\d+)")).match(L->text());
  return m.hasMatch() ? m.captured(1).toUInt() : 0;
}

// Path, level, open, shown and tick of every line.
QStringList LinesOf(const TVXOutlDataList& L)
{
  QStringList out;
  for (int i = 0; i < L.GetCount(); ++i) {
    const TVXOutlData& d = L.GetItem(i);
    out << QStringLiteral("%1 %2 %3%4 %5")
             .arg(d.Path)
             .arg(d.Level)
             .arg(d.Expanded)
             .arg(d.Visible)
             .arg(d.Selection);
  }
  return out;
}

// The wizard's page, its caption and the two step buttons.
struct PageState
{
  int Page;
  QString Caption;
  bool BackEnabled;
  bool NextEnabled;
  QString Next;
  bool operator==(const PageState&) const = default;
};

std::ostream& operator<<(std::ostream& Os, const PageState& S)
{
  return Os << S.Page << " " << S.Caption.toStdString() << " back " << S.BackEnabled << " next "
            << S.NextEnabled << " '" << S.Next.toStdString() << "'";
}

PageState StateOf(const TDlgOutline& D)
{
  return {D.Page(), D.nb->currentWidget()->property("Caption").toString(), D.BtnZurueck->isEnabled(),
          D.BtnWeiter->isEnabled(), D.BtnWeiter->text()};
}

// A list made by hand: a (open), a/b (closed), a/b/c (hidden), d; all
// ticked.
void MakeFolders(TVXOutlDataList& L)
{
  L.Clear();
  const struct
  {
    const char* Path;
    int Level;
    bool Sub;
    bool Last;
    bool Open;
    bool Shown;
  } rows[] = {{"/x/a", 0, true, false, true, true},
              {"/x/a/b", 1, true, true, false, true},
              {"/x/a/b/c", 2, false, true, false, false},
              {"/x/d", 0, false, true, false, true}};
  for (const auto& r : rows) {
    auto d = std::make_unique<TVXOutlData>();
    d->Path = QString::fromLatin1(r.Path);
    d->Level = r.Level;
    d->Visible = r.Shown;
    d->HasSubfolders = r.Sub;
    d->Expanded = r.Open;
    d->IsLast = r.Last;
    L.Add(std::move(d));
  }
}

// A temporary folder tree mounted as a fake volume beside the usual ones:
// a/{a1,a2}, b/b1/b11, c (7 folders; files and a hidden folder deeper
// down are not counted).
class OutlineWizardTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(Tree.isValid());
    for (const char* p : {"a/a1", "a/a2", "b/b1/b11", "c", "c/.versteckt"})
      ASSERT_TRUE(QDir(Tree.path()).mkpath(QString::fromLatin1(p)));
    QFile f(Tree.filePath(QStringLiteral("a/liesmich.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    Root = Tree.path();
    SetVolumeSource([Root = Root] {
      TVolumeInfo sys;
      sys.RootPath = QStringLiteral("/");
      sys.Name = QStringLiteral("System");
      sys.FileSystemType = QStringLiteral("ext4");
      sys.Device = QStringLiteral("/dev/sda1");
      TVolumeInfo stick;
      stick.RootPath = Root;
      stick.Name = QStringLiteral("Fotos");
      stick.FileSystemType = QStringLiteral("vfat");
      stick.Device = QStringLiteral("/dev/sdb1");
      TVolumeInfo big = stick;
      big.RootPath = QStringLiteral("/media/archiv");
      big.Name = QStringLiteral("Archiv");
      big.Removable = false;
      return std::vector<TVolumeInfo>{sys, stick, big};
    });
    SetFigureDialogs(std::make_unique<TEditorFigureDialogs>());
  }
  void TearDown() override
  {
    if (M) {
      for (TChild* c : M->Children()) {
        c->SetModified(false);
        c->mnuSchliessenClick();
      }
      Settle();
      M.reset();
    }
    SetFigureDialogs(nullptr);
    SetOutlineFolderSource({});
    SetVolumeSource({});
  }
  void OpenWindow()
  {
    M = Env.MakeMaster();
    M->resize(1200, 900);
    M->show();
    C = M->NewChild();
    ShowDocumentWindowNormal(C);
    Settle();
  }
  TEinzelEtikett& D() const { return *C->ActiveDesign(); }

  TEditorEnv Env;
  QTemporaryDir Tree;
  QString Root;
  std::unique_ptr<TMaster> M;
  TChild* C = nullptr;
};

} // namespace

TEST_F(OutlineWizardTest, ReadsTheChosenDriveAndStepsThroughItsPages)
{
  TDlgOutline d;
  d.show();
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Verzeichnisbaum"));
  EXPECT_EQ(StateOf(d), (PageState{0, "Laufwerk", false, false, "Weiter >>"}));
  EXPECT_EQ(d.lblDirRead->text(), QString());
  // The volume list stands where its placeholder was.
  ASSERT_EQ(d.DriveList->count(), 3);
  EXPECT_TRUE(d.shDriveList->isHidden());
  EXPECT_EQ(d.DriveList->parentWidget(), d.shDriveList->parentWidget());
  EXPECT_EQ(d.DriveList->item(1)->text(), Root + "[FOTOS]");
  QTest::mouseClick(d.DriveList->viewport(), Qt::LeftButton, {},
                    d.DriveList->visualItemRect(d.DriveList->item(1)).center());
  EXPECT_EQ(d.DriveList->Drive(), Root);
  SavePicture(d, QStringLiteral("outline_wizard_0_drive"));

  // Reading: the count shows, the step buttons wait, then the tree page.
  d.BtnLaufwerkEinlesen->click();
  EXPECT_EQ(d.lblDirRead->text(), QStringLiteral("0 Verzeichnisse geladen"));
  EXPECT_FALSE(d.BtnWeiter->isEnabled());
  EXPECT_FALSE(d.BtnLaufwerkEinlesen->isEnabled());
  QTRY_COMPARE(d.Page(), 1);
  EXPECT_EQ(d.lblDirRead->text(), QStringLiteral("7 Verzeichnisse geladen"));
  EXPECT_EQ(d.FoldersRead(), 7u);
  EXPECT_TRUE(d.BtnLaufwerkEinlesen->isEnabled());
  EXPECT_EQ(StateOf(d), (PageState{1, "Baum", true, true, "Weiter"}));
  // The top folders are shown; opening "a" shows its two.
  EXPECT_EQ(d.Outline->count(), 3);
  EXPECT_EQ(d.lblAnzahlDir->text(), QStringLiteral("3 von 7 Verzeichnissen dargestellt"));
  d.Outline->setFocus();
  d.Outline->setCurrentRow(0);
  QTest::keyClick(d.Outline, Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_EQ(d.Outline->count(), 5);
  EXPECT_EQ(d.lblAnzahlDir->text(), QStringLiteral("5 von 7 Verzeichnissen dargestellt"));
  SavePicture(d, QStringLiteral("outline_wizard_1_tree"));

  // Tree -> print: the selection view takes the opened tree.
  d.BtnWeiter->click();
  EXPECT_EQ(StateOf(d), (PageState{2, "Drucken", true, true, "Weiter"}));
  EXPECT_TRUE(d.SelOutline->Data() == d.Outline->Data());
  EXPECT_EQ(d.SelOutline->count(), 5);
  // Unticking "a" (line 0) unticks its subfolders.
  d.SelOutline->Deselect(0);
  EXPECT_EQ(d.SelOutline->Data().GetItem(1).Selection, 0);
  SavePicture(d, QStringLiteral("outline_wizard_2_print"));

  // Print -> look: Next turns into OK, the preview shows the ticked rows.
  d.BtnWeiter->click();
  EXPECT_EQ(StateOf(d), (PageState{3, "Darstellung", true, true, "OK"}));
  // (The preview marks its own last rows; the rest is the copy.)
  EXPECT_EQ(LinesOf(d.PreviewOutline->Data()), LinesOf(d.SelOutline->Data()));
  EXPECT_EQ(d.PreviewOutline->count(), 2);
  SavePicture(d, QStringLiteral("outline_wizard_3_look"));

  // Back: "Weiter" again; leaving the print page backwards hands its ticks
  // to the tree.
  d.BtnZurueck->click();
  EXPECT_EQ(StateOf(d), (PageState{2, "Drucken", true, true, "Weiter"}));
  d.BtnZurueck->click();
  EXPECT_EQ(StateOf(d), (PageState{1, "Baum", true, true, "Weiter"}));
  EXPECT_EQ(d.Outline->Data().GetItem(1).Selection, 0);
  d.BtnZurueck->click();
  EXPECT_EQ(StateOf(d), (PageState{0, "Laufwerk", false, true, "Weiter"}));
  d.BtnZurueck->click();
  EXPECT_EQ(d.Page(), 0);
  // Forward again without reading; OK on the last page closes the wizard.
  d.BtnWeiter->click();
  d.BtnWeiter->click();
  d.BtnWeiter->click();
  EXPECT_EQ(d.Page(), 3);
  d.BtnWeiter->click();
  EXPECT_EQ(d.result(), int(QDialog::Accepted));
}

TEST_F(OutlineWizardTest, PagesInEnglish)
{
  Localizer().SetLanguage(1);
  TDlgOutline d;
  d.show();
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Folder tree"));
  EXPECT_EQ(d.nb->currentWidget()->property("Caption").toString(), QStringLiteral("Drive"));
  EXPECT_EQ(d.BtnLaufwerkEinlesen->text(), QStringLiteral("Read drive"));
  d.DriveList->SetDrive(Root);
  d.BtnLaufwerkEinlesen->click();
  QTRY_COMPARE(d.Page(), 1);
  EXPECT_EQ(d.lblDirRead->text(), QStringLiteral("7 folders read"));
  EXPECT_EQ(d.lblAnzahlDir->text(), QStringLiteral("3 of 7 folders shown"));
  EXPECT_EQ(d.BtnWeiter->text(), QStringLiteral("Next"));
  d.BtnZurueck->click();
  SavePicture(d, QStringLiteral("outline_wizard_0_drive_en"));
  for (int i = 1; i < 4; ++i) {
    d.BtnWeiter->click();
    SavePicture(d, QStringLiteral("outline_wizard_%1_en").arg(i));
  }
  EXPECT_EQ(d.nb->currentWidget()->property("Caption").toString(), QStringLiteral("Appearance"));
  Localizer().SetLanguage(0);
}

TEST_F(OutlineWizardTest, CheckBoxesSwitchThePreviewAtOnce)
{
  TVXOutlDataList folders;
  MakeFolders(folders);
  TDlgOutline d;
  d.SetOutlineData(folders);
  d.show();
  d.BtnWeiter->click();
  d.BtnWeiter->click();
  ASSERT_EQ(d.Page(), 3);
  ASSERT_EQ(d.PreviewOutline->count(), 3);
  struct Case
  {
    QCheckBox* Box;
    std::function<bool()> Shown;
  } cases[] = {{d.cbPlusMinus, [&] { return d.PreviewOutline->ShowPlusMinus(); }},
               {d.cbFolder, [&] { return d.PreviewOutline->ShowFolders(); }},
               {d.cbLines, [&] { return d.PreviewOutline->ShowLines(); }}};
  for (const Case& c : cases) {
    EXPECT_TRUE(c.Box->isChecked()) << c.Box->objectName().toStdString();
    EXPECT_TRUE(c.Shown());
    const QImage before = d.PreviewOutline->grab().toImage();
    QTest::mouseClick(c.Box, Qt::LeftButton, {}, QPoint(6, c.Box->height() / 2));
    EXPECT_FALSE(c.Shown()) << c.Box->objectName().toStdString();
    // The preview draws differently at once, without any other step.
    EXPECT_NE(d.PreviewOutline->grab().toImage(), before) << c.Box->objectName().toStdString();
  }
  SavePicture(d, QStringLiteral("outline_wizard_3_plain"));
  QTest::mouseClick(d.cbLines, Qt::LeftButton, {}, QPoint(6, d.cbLines->height() / 2));
  EXPECT_TRUE(d.PreviewOutline->ShowLines());
}

TEST_F(OutlineWizardTest, FigureTakesTheWizardsResultAsOneUndoStep)
{
  OpenWindow();
  auto f = std::make_unique<TDirOutline>(C->Context());
  f->SetWidth(60);
  f->SetHeight(40);
  f->SetCenterX(40);
  f->SetCenterY(30);
  MakeFolders(f->Folders());
  f->Columns = 2;
  f->ShowLines = false;
  TDirOutline* fig = f.get();
  D().AddFigure(std::move(f), true);
  TVXOutlDataList original;
  original.Assign(fig->Folders());
  const int undo = D().UndoList.Count();

  // Cancel: whatever was changed in the wizard stays there.
  WhenShown([](TDlgOutline& d) {
    // A figure with a tree opens on the tree page, Back enabled.
    EXPECT_EQ(StateOf(d), (PageState{1, "Baum", true, true, "Weiter >>"}));
    EXPECT_EQ(d.Outline->count(), 3);
    EXPECT_EQ(d.lblAnzahlDir->text(), QStringLiteral("3 von 4 Verzeichnissen dargestellt"));
    EXPECT_TRUE(d.cbPlusMinus->isChecked());
    EXPECT_FALSE(d.cbLines->isChecked());
    EXPECT_TRUE(d.rgButtons->button(1)->isChecked());
    d.BtnWeiter->click();
    d.SelOutline->Deselect(3);
    d.BtnWeiter->click();
    d.cbFolder->click();
    d.rgButtons->button(2)->click();
    d.BtnAbbrechen->click();
  });
  D().EditProperties();
  EXPECT_TRUE(fig->Folders() == original);
  EXPECT_TRUE(fig->ShowFolders);
  EXPECT_FALSE(fig->ShowLines);
  EXPECT_EQ(fig->Columns, 2);
  EXPECT_EQ(D().UndoList.Count(), undo);

  // OK: the preview's list, the three switches and the columns.
  WhenShown([](TDlgOutline& d) {
    d.BtnWeiter->click();
    d.SelOutline->Deselect(3);
    d.BtnWeiter->click();
    d.cbFolder->click();
    d.cbLines->click();
    d.rgButtons->button(2)->click();
    d.BtnWeiter->click();
  });
  D().EditProperties();
  ASSERT_EQ(fig->Folders().GetCount(), 4);
  EXPECT_EQ(fig->Folders().GetItem(3).Selection, 0);
  EXPECT_EQ(fig->Folders().GetItem(0).Selection, 2);
  EXPECT_FALSE(fig->ShowFolders);
  EXPECT_TRUE(fig->ShowLines);
  EXPECT_TRUE(fig->ShowPlus);
  EXPECT_EQ(fig->Columns, 3);
  EXPECT_EQ(D().UndoList.Count(), undo + 1);
  EXPECT_TRUE(C->Session().Modified);
  // Kept under the build folder for a look with the real program.
  QDir().mkpath(QStringLiteral(QUIRA_TEST_OUT));
  const QString doc = QStringLiteral(QUIRA_TEST_OUT "/folder_outline.lzq");
  QFile::remove(doc);
  Env.Fakes.FileDialogs->SaveAnswers.push_back(doc);
  C->mnuSpeichernUnterClick();
  EXPECT_TRUE(QFile::exists(doc));

  // An old file's column count outside the buttons stays unless one is chosen.
  fig->Columns = 7;
  WhenShown([](TDlgOutline& d) {
    EXPECT_EQ(d.rgButtons->checkedId(), -1);
    d.BtnWeiter->click();
    d.BtnWeiter->click();
    d.BtnWeiter->click();
  });
  D().EditProperties();
  EXPECT_EQ(fig->Columns, 7);
}

namespace {

// 70 top folders with 999 subfolders each below Root: 70,000 folders,
// served from memory (making that many real folders takes minutes); other
// paths come from the disc. The worker waits in the listing of a gate
// folder until the test lets it go on.
class BigTreeSource
{
public:
  explicit BigTreeSource(QString Root) : FRoot(std::move(Root)) {}
  std::vector<TOutlFolderEntry> operator()(const QString& Path)
  {
    if (!Path.startsWith(FRoot)) {
      // Anything else is read from the disc.
      std::vector<TOutlFolderEntry> disc;
      const QFileInfoList dirs =
        QDir(Path).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
      for (const QFileInfo& fi : dirs)
        disc.push_back({fi.fileName(), fi.isSymLink()});
      return disc;
    }
    ++Calls;
    {
      std::unique_lock lock(FMutex);
      for (int g : Gates)
        if (Path == FRoot + QStringLiteral("/d%1").arg(g, 2, 10, QLatin1Char('0')) && Released < g) {
          Waiting = g;
          FCond.wait(lock, [&] { return Released >= g; });
          Waiting = 0;
        }
    }
    std::vector<TOutlFolderEntry> out;
    if (Path == FRoot) {
      for (int i = 0; i < 70; ++i)
        out.push_back({QStringLiteral("d%1").arg(i, 2, 10, QLatin1Char('0')), false});
    } else if (Path.count(QLatin1Char('/')) == FRoot.count(QLatin1Char('/')) + 1) {
      for (int i = 0; i < 999; ++i)
        out.push_back({QStringLiteral("e%1").arg(i, 3, 10, QLatin1Char('0')), false});
    }
    return out;
  }
  void Release(int Gate)
  {
    {
      std::lock_guard lock(FMutex);
      Released = Gate;
    }
    FCond.notify_all();
  }

  // Top folders (by number) whose listing waits for Release.
  std::vector<int> Gates;
  std::atomic<int> Calls{0};
  std::atomic<int> Waiting{0};

private:
  QString FRoot;
  std::mutex FMutex;
  std::condition_variable FCond;
  int Released = 0;
};

// The scanner reports at most every 40 ms: wait that long (keeping the
// dialog's events going) before a gate opens, so the next folder reports.
void LetProgressDue()
{
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 60)
    QTest::qWait(10);
}

} // namespace

TEST_F(OutlineWizardTest, SeventyThousandFoldersCountUpWhileTheDialogStaysUsable)
{
  const QString fake = QStringLiteral("/media/archiv");
  auto source = std::make_shared<BigTreeSource>(fake);
  source->Gates = {20, 40, 60};
  SetOutlineFolderSource([source](const QString& Path) { return (*source)(Path); });

  TDlgOutline d;
  d.show();
  std::vector<uint32_t> reported;
  int done = 0;
  auto progress = d.Outline->OnProgress;
  d.Outline->OnProgress = [&, progress](TVXLayoutOutline* S, uint32_t N) {
    reported.push_back(N);
    progress(S, N);
  };
  auto readDone = d.Outline->OnReadDone;
  d.Outline->OnReadDone = [&, readDone] {
    ++done;
    readDone();
  };
  d.DriveList->SetDrive(fake);
  d.BtnLaufwerkEinlesen->click();

  uint32_t last = 0;
  for (int gate : {20, 40}) {
    QTRY_COMPARE(source->Waiting.load(), gate);
    // The worker is stuck in a folder; the dialog still paints and its
    // events run.
    EXPECT_FALSE(d.grab().isNull());
    bool ran = false;
    QTimer::singleShot(0, &d, [&] { ran = true; });
    QTRY_VERIFY(ran);
    EXPECT_TRUE(d.BtnAbbrechen->isEnabled());
    LetProgressDue();
    source->Release(gate);
    QTRY_VERIFY(LabelCount(d.lblDirRead) > last + 10000);
    last = LabelCount(d.lblDirRead);
  }
  EXPECT_EQ(d.Page(), 0);
  SavePicture(d, QStringLiteral("outline_wizard_0_reading"));

  // Cancel while the worker is stuck: the wizard closes and the read stops.
  QTRY_COMPARE(source->Waiting.load(), 60);
  const int callsAtCancel = source->Calls.load();
  d.BtnAbbrechen->click();
  EXPECT_EQ(d.result(), int(QDialog::Rejected));
  EXPECT_FALSE(d.Outline->Reading());
  const size_t reportsAtCancel = reported.size();
  source->Release(60);
  // A later read (of the small tree, from the disc) queues behind the
  // cancelled one; once it is through, nothing of the cancelled one has
  // arrived.
  d.DriveList->SetDrive(Root);
  d.BtnLaufwerkEinlesenClick();
  QTRY_COMPARE(done, 1);
  for (size_t i = reportsAtCancel; i < reported.size(); ++i)
    EXPECT_LE(reported[i], 7u) << i;
  EXPECT_EQ(source->Calls.load(), callsAtCancel);
  EXPECT_EQ(d.FoldersRead(), 7u);

  // The whole tree, ungated: 70,000 (no 16-bit wrap), of which the list
  // keeps its first lines.
  auto whole = std::make_shared<BigTreeSource>(fake);
  SetOutlineFolderSource([whole](const QString& Path) { return (*whole)(Path); });
  TDlgOutline e;
  e.show();
  e.DriveList->SetDrive(fake);
  e.BtnLaufwerkEinlesen->click();
  QTRY_COMPARE_WITH_TIMEOUT(e.Page(), 1, 20000);
  EXPECT_EQ(e.FoldersRead(), 70000u);
  EXPECT_EQ(LabelCount(e.lblDirRead), 70000u);
  EXPECT_EQ(e.lblDirRead->text(), e.Outline->ProgressText());
  EXPECT_EQ(e.lblAnzahlDir->text(), QStringLiteral("70 von 70000 Verzeichnissen dargestellt"));
}

} // namespace editor_dlg_outline_test_cases
