// The document window's picture tools (picture, clip art, picture index)
// and its folder-listing tool, driven as a user drives them: a drag on the
// drawing surface, then the chooser or wizard that opens.
#include "EditorEnv.h"

#include "core/FileUtils.h"
#include "core/ScaleCanvas.h"
#include "core/ui/SpeedButton.h"
#include "core/ui/VXFolderTree.h"
#include "core/ui/ZRTTBComboBox.h"
#include "core/ui/ZRTValidateEdit.h"
#include "document/Bild32.h"
#include "document/DirOutline2.h"
#include "document/EinzelEtikett.h"
#include "document/FigureDialogs.h"
#include "editor/SnapGrid.h"
#include "editor/ui/Child.h"
#include "editor/ui/DlgPosition.h"
#include "editor/ui/MMWindow.h"
#include "pictures/PicFileList.h"
#include "pictures/ui/DlgSelGrafik.h"
#include "pictures/ui/IndexPrint.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace editor_picture_tools_test_cases {

namespace {

void Settle()
{
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::sendPostedEvents();
}

// The picture chooser once it lists its folder.
TDlgSelGrafik* OpenChooser()
{
  auto* d = qobject_cast<TDlgSelGrafik*>(QApplication::activeModalWidget());
  if (!d)
    return nullptr;
  for (int i = 0; i < 50 && !d->tv->Active(); ++i)
    QApplication::processEvents();
  return d;
}

// Answers the next picture chooser: lists Folder (none: the folder it
// opened on) and takes its first picture, or cancels.
void AnswerChooser(const QString& Folder, bool Ok, QString* OpenedOn = nullptr)
{
  QTimer::singleShot(0, [=] {
    TDlgSelGrafik* d = OpenChooser();
    ASSERT_NE(d, nullptr);
    d->FlushTreeChange();
    if (OpenedOn)
      d->tv->GetSelectedPath(*OpenedOn);
    if (!Folder.isEmpty())
      d->SetFolder(Folder);
    d->PicList->WaitUntilIdle();
    if (Ok)
      QTest::mouseClick(d->BtnOK, Qt::LeftButton);
    else
      QTest::mouseClick(d->BtnAbbrechen, Qt::LeftButton);
  });
}

// The folder scanning dialog answers OK without changing the listing.
class DirTreeOk : public TEditorFigureDialogs
{
public:
  int Calls = 0;
  bool ExecuteDirTreeDlg(TVXTreeData&) override
  {
    ++Calls;
    return true;
  }
};

class PictureToolsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    M = Env.MakeMaster();
    M->resize(1200, 900);
    M->show();
    C = M->NewChild();
    ShowDocumentWindowNormal(C);
    Settle();
    SetGridStep(1);
    C->SetZoom(1);
    Settle();
    ASSERT_TRUE(Dir.isValid());
  }
  void TearDown() override
  {
    SetFigureDialogs(nullptr);
    for (TChild* c : M->Children()) {
      c->SetModified(false);
      c->mnuSchliessenClick();
    }
    Settle();
    M.reset();
  }

  QWidget* Surface() const { return C->MMWin->viewport(); }
  TEinzelEtikett& D() const { return *C->ActiveDesign(); }
  void DragWith(int State, QPoint From, QPoint To)
  {
    C->SetDrawState(TDrawState(State));
    QTest::mousePress(Surface(), Qt::LeftButton, {}, From);
    QMouseEvent e(QEvent::MouseMove, To, Surface()->mapToGlobal(To), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(Surface(), &e);
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, To);
  }
  // A folder holding the copy of one test picture (or of some bytes).
  QString FolderWith(const QString& Name, const QString& Source, const QByteArray& Bytes = {})
  {
    const QString f = Dir.filePath(Name);
    QDir().mkpath(f);
    const QString target = f + QLatin1Char('/') + QFileInfo(Source).fileName();
    if (Bytes.isEmpty())
      EXPECT_TRUE(QFile::copy(QStringLiteral(QUIRA_TEST_DATA "/pictures/") + Source, target));
    else {
      QFile out(target);
      EXPECT_TRUE(out.open(QIODevice::WriteOnly));
      out.write(Bytes);
    }
    return f;
  }
  void ExpectNothingAdded(const char* Why)
  {
    EXPECT_EQ(D().GetFigureCount(), 0) << Why;
    EXPECT_EQ(D().UndoList.Count(), 0) << Why;
    EXPECT_FALSE(C->Session().Modified) << Why;
    EXPECT_EQ(C->DrawState, TDrawState::Select) << Why;
  }
  TBild32* OnlyPicture()
  {
    EXPECT_EQ(D().GetFigureCount(), 1);
    return D().GetFigureCount() == 1 ? dynamic_cast<TBild32*>(D().GetFigure(0)) : nullptr;
  }

  TEditorEnv Env;
  std::unique_ptr<TMaster> M;
  TChild* C = nullptr;
  QTemporaryDir Dir;
};

} // namespace

TEST_F(PictureToolsTest, PictureToolAddsTheChosenPictureInItsProportions)
{
  // 160 x 100 pixels into a box twice as wide as high: the width gives way.
  const QString folder = FolderWith(QStringLiteral("bilder"), QStringLiteral("png_palette_8bit.png"));
  AnswerChooser(folder, true);
  DragWith(7, QPoint(300, 200), QPoint(500, 300));
  TBild32* p = OnlyPicture();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->PictureWidth(), 160);
  EXPECT_NEAR(p->Width / p->Height, 1.6, 1e-3);
  TScaleCanvas& s = C->GetScaler();
  EXPECT_NEAR(p->Height, SnapToGridY(s.DeviceToY(300)) - SnapToGridY(s.DeviceToY(200)), 1e-3);
  EXPECT_TRUE(D().IsSelected(p));
  EXPECT_EQ(D().GetSelectedCount(), 1);
  EXPECT_TRUE(C->Session().Modified);
  EXPECT_EQ(D().UndoList.Count(), 1);
  EXPECT_EQ(C->DrawState, TDrawState::Select);
  // The chooser remembers the folder for the next run.
  EXPECT_EQ(GetRegIniFile().ReadString(QStringLiteral("Lumare"), QStringLiteral("LastDir"), QString()),
            folder);
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty());
  QApplication::processEvents();
  C->MMWin->viewport()->grab().save(QStringLiteral(QUIRA_TEST_OUT "/picture_tool.png"));
}

TEST_F(PictureToolsTest, CancelInTheChooserAndABrokenPictureAddNothing)
{
  const QString good = FolderWith(QStringLiteral("gut"), QStringLiteral("png_palette_8bit.png"));
  AnswerChooser(good, false);
  DragWith(7, QPoint(200, 200), QPoint(400, 300));
  ExpectNothingAdded("cancel");
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty());

  const QString broken = FolderWith(QStringLiteral("kaputt"), QStringLiteral("kaputt.png"),
                                    QByteArray("\x89PNG\r\n\x1a\nnot a picture"));
  AnswerChooser(broken, true);
  DragWith(7, QPoint(200, 200), QPoint(400, 300));
  ExpectNothingAdded("broken file");
  ASSERT_EQ(Env.Fakes.Messages->Shown.size(), 1);
  EXPECT_EQ(Env.Fakes.Messages->Shown[0].Text, GetLangText(QStringLiteral("IDS_CANNOTREADPICT")));
}

TEST_F(PictureToolsTest, FolderListingToolTakesTheToolbarFontAndCancelAddsNothing)
{
  // Without the editor's dialogs the folder scanning dialog answers Cancel.
  DragWith(9, QPoint(150, 150), QPoint(350, 300));
  ExpectNothingAdded("cancel");

  auto dialogs = std::make_unique<DirTreeOk>();
  DirTreeOk* calls = dialogs.get();
  SetFigureDialogs(std::move(dialogs));
  const int name = M->cbFontName->count() > 1 ? 1 : 0;
  ASSERT_GE(M->cbFontName->count(), 1);
  M->cbFontName->setCurrentIndex(name);
  M->cbFontSize->setCurrentIndex(M->cbFontSize->findText(QStringLiteral("20")));
  ASSERT_GE(M->cbFontSize->currentIndex(), 0);
  M->SpeedButton(QStringLiteral("cmdFett"))->SetDown(true);
  M->SpeedButton(QStringLiteral("cmdKursiv"))->SetDown(false);
  M->SpeedButton(QStringLiteral("cmdUnderline"))->SetDown(false);
  DragWith(9, QPoint(150, 150), QPoint(350, 300));
  EXPECT_EQ(calls->Calls, 1);
  ASSERT_EQ(D().GetFigureCount(), 1);
  auto* o = dynamic_cast<TDirOutline2*>(D().GetFigure(0));
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->Font.Name(), M->cbFontName->itemText(name));
  EXPECT_EQ(o->Font.Size(), 20);
  EXPECT_EQ(o->Font.Style(), int(platform::fsBold));
  // The geometry is set before the dialog opens: the box is the drag's.
  EXPECT_GT(o->Width, 0);
  EXPECT_GT(o->Height, 0);
  EXPECT_TRUE(D().IsSelected(o));
  EXPECT_EQ(D().UndoList.Count(), 1);
  EXPECT_TRUE(C->Session().Modified);
}

TEST_F(PictureToolsTest, ClipartToolOpensTheStoredClipartFolder)
{
  const QString folder = FolderWith(QStringLiteral("Clipart"), QStringLiteral("png_gray_interlaced.png"));
  GetRegIniFile().WriteString(QStringLiteral("Clipart"), QStringLiteral("Dir"), folder);
  QString openedOn;
  AnswerChooser(QString(), true, &openedOn);
  DragWith(19, QPoint(200, 200), QPoint(300, 400));
  EXPECT_EQ(openedOn, folder);
  TBild32* p = OnlyPicture();
  ASSERT_NE(p, nullptr);
  // 160 x 100 into a box higher than wide: the height gives way.
  EXPECT_NEAR(p->Width / p->Height, 1.6, 1e-3);
  EXPECT_EQ(D().UndoList.Count(), 1);
  // Cancel in the clip-art chooser adds nothing.
  AnswerChooser(QString(), false);
  DragWith(19, QPoint(500, 200), QPoint(600, 300));
  EXPECT_EQ(D().GetFigureCount(), 1);
  EXPECT_EQ(D().UndoList.Count(), 1);
}

TEST_F(PictureToolsTest, PictureIndexAddsTheCollageInTheWizardsSize)
{
  const QString folder = Dir.filePath(QStringLiteral("index"));
  QDir().mkpath(folder);
  for (int i = 0; i < 4; ++i) {
    QImage img(40 + 10 * i, 30, QImage::Format_RGB32);
    img.fill(QColor::fromHsv(i * 80, 200, 180));
    ASSERT_TRUE(img.save(QStringLiteral("%1/p%2.png").arg(folder).arg(i)));
  }
  auto tempJpegs = [] { return QDir(TempFolder()).entryList({QStringLiteral("*.jpg")}, QDir::Files); };
  ASSERT_TRUE(tempJpegs().isEmpty());
  bool answered = false;
  QTimer::singleShot(0, [&] {
    auto* w = qobject_cast<TIndexPrint*>(QApplication::activeModalWidget());
    ASSERT_NE(w, nullptr);
    // Modal over the main window.
    EXPECT_EQ(w->parentWidget(), M.get());
    w->FolderTree->SetActive(true);
    w->FolderTree->SelectPath(folder);
    ASSERT_TRUE(w->WaitForWorkers());
    w->feBreite->SetValue(80);
    w->feHoehe->SetValue(50);
    w->GoToPage(1);
    ASSERT_TRUE(w->WaitForWorkers());
    answered = true;
    w->GoToPage(2);
  });
  DragWith(22, QPoint(200, 200), QPoint(300, 260));
  EXPECT_TRUE(answered);
  TBild32* p = OnlyPicture();
  ASSERT_NE(p, nullptr);
  EXPECT_NEAR(p->Width, 80, 1e-3);
  EXPECT_NEAR(p->Height, 50, 1e-3);
  EXPECT_GT(p->PictureWidth(), p->PictureHeight());
  TScaleCanvas& s = C->GetScaler();
  EXPECT_NEAR(p->CenterX, (SnapToGridX(s.DeviceToX(200)) + SnapToGridX(s.DeviceToX(300))) / 2, 1e-3);
  EXPECT_TRUE(D().IsSelected(p));
  EXPECT_EQ(D().UndoList.Count(), 1);
  EXPECT_TRUE(tempJpegs().isEmpty());

  // Cancel in the wizard adds nothing.
  QTimer::singleShot(0, [] {
    auto* w = qobject_cast<TIndexPrint*>(QApplication::activeModalWidget());
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->BtnAbbrechen, Qt::LeftButton);
  });
  DragWith(22, QPoint(500, 200), QPoint(600, 260));
  EXPECT_EQ(D().GetFigureCount(), 1);
  EXPECT_TRUE(tempJpegs().isEmpty());
}

} // namespace editor_picture_tools_test_cases
