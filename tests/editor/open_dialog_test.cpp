// The open dialog's preview pane: the settling timer, the check box, empty
// pictures for folders, new names and failing owners; the main window's
// Open hands it the document previews.
#include "EditorEnv.h"
#include "common/RawNames.h"

#include "core/Colour.h"
#include "core/FileUtils.h"
#include "document/EinzelEtikett.h"
#include "document/EtikettFiler.h"
#include "document/Rechteck.h"
#include "editor/ui/VXOpenPictureDialog.h"
#include "platform/ui/QtServices.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace editor_open_dialog_test_cases {

namespace {

bool AllWhite(const QImage& I)
{
  for (int Y = 0; Y < I.height(); ++Y)
    for (int X = 0; X < I.width(); ++X)
      if ((I.pixel(X, Y) & 0xFFFFFF) != 0xFFFFFF)
        return false;
  return true;
}

class OpenDialog : public ::testing::Test
{
protected:
  QTemporaryDir Dir;
  QStringList Calls;
  std::unique_ptr<TVXOpenPictureDialog> D;
  bool Throw = false;

  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    for (const char* N : {"a.lzq", "b.lzq", "c.lzq"}) {
      QFile F(Dir.filePath(QString::fromLatin1(N)));
      ASSERT_TRUE(F.open(QIODevice::WriteOnly));
      F.write("x");
    }
    D = std::make_unique<TVXOpenPictureDialog>();
    D->setDirectory(Dir.path());
    D->OnPreview = [this](TVXOpenPictureDialog*, QImage& B, bool& OK, const QString& File) {
      Calls << QFileInfo(File).fileName();
      B.fill(Qt::red);
      if (Throw)
        throw std::runtime_error("kaputt");
      OK = true;
    };
    D->show();
  }

  QString File(const char* N) { return Dir.filePath(QString::fromLatin1(N)); }
  // The timer runs out.
  void Settle()
  {
    ASSERT_TRUE(D->PreviewTimer()->isActive());
    D->PreviewTimerTimer();
  }
  QCheckBox* Box() { return D->findChild<QCheckBox*>(QStringLiteral("CheckBox1")); }
};

} // namespace

TEST_F(OpenDialog, ThePaneSitsRightOfTheControls)
{
  QWidget* Panel = D->findChild<QWidget*>(QStringLiteral("Panel1"));
  ASSERT_TRUE(Panel);
  ASSERT_TRUE(D->CliPanel());
  EXPECT_EQ(D->CliPanel()->objectName(), QStringLiteral("CliPanel"));
  EXPECT_GT(Panel->x(), D->width() / 2);
  ASSERT_TRUE(Box());
  EXPECT_EQ(Box()->text(), GetLangText(QStringLiteral("IDS_OPVorschau")));
  EXPECT_EQ(Box()->pos(), QPoint(6, 0));
  EXPECT_TRUE(Box()->isChecked());
  EXPECT_EQ(D->PreviewTimer()->interval(), 250);
  EXPECT_TRUE(D->PreviewTimer()->isSingleShot());
  // Not resizable.
  EXPECT_EQ(D->minimumSize(), D->maximumSize());
}

TEST_F(OpenDialog, QuickSelectionsDrawOnlyTheLast)
{
  emit D->currentChanged(File("a.lzq"));
  emit D->currentChanged(File("b.lzq"));
  emit D->currentChanged(File("c.lzq"));
  Settle();
  EXPECT_EQ(Calls, QStringList{"c.lzq"});
  EXPECT_EQ(D->PreviewBitmap().pixel(2, 2) & 0xFFFFFF, 0xFF0000u);
  D->grab().save(QStringLiteral(QUIRA_TEST_OUT "/open_dialog_pane.png"));
  // The same file again starts nothing.
  emit D->currentChanged(File("c.lzq"));
  EXPECT_FALSE(D->PreviewTimer()->isActive());
}

TEST_F(OpenDialog, UncheckingClearsAtOnceAndCheckingRedraws)
{
  emit D->currentChanged(File("b.lzq"));
  Settle();
  ASSERT_FALSE(AllWhite(D->PreviewBitmap()));
  Box()->click();
  EXPECT_FALSE(D->GetPreview());
  EXPECT_TRUE(AllWhite(D->PreviewBitmap()));
  // Unchecked, a settled selection draws nothing.
  emit D->currentChanged(File("a.lzq"));
  Settle();
  EXPECT_EQ(Calls, QStringList{"b.lzq"});
  Box()->click();
  Settle();
  EXPECT_EQ(Calls, (QStringList{"b.lzq", "a.lzq"}));
  EXPECT_FALSE(AllWhite(D->PreviewBitmap()));
}

TEST_F(OpenDialog, FoldersNewNamesAndFailingOwnersGiveWhite)
{
  emit D->currentChanged(File("a.lzq"));
  Settle();
  ASSERT_FALSE(AllWhite(D->PreviewBitmap()));
  emit D->currentChanged(Dir.path());
  EXPECT_FALSE(D->PreviewTimer()->isActive());
  EXPECT_TRUE(AllWhite(D->PreviewBitmap()));

  emit D->currentChanged(File("b.lzq"));
  Settle();
  emit D->currentChanged(File("neu.lzq"));
  EXPECT_FALSE(D->PreviewTimer()->isActive());
  EXPECT_TRUE(AllWhite(D->PreviewBitmap()));

  Throw = true;
  emit D->currentChanged(File("c.lzq"));
  Settle();
  EXPECT_TRUE(AllWhite(D->PreviewBitmap()));
  // Still working afterwards.
  Throw = false;
  emit D->currentChanged(File("a.lzq"));
  Settle();
  EXPECT_FALSE(AllWhite(D->PreviewBitmap()));
  EXPECT_EQ(Calls, (QStringList{"a.lzq", "b.lzq", "c.lzq", "a.lzq"}));
}

TEST(OpenDialogMaster, OpenHandsTheDocumentPreviewToTheDialog)
{
  TEditorEnv env;
  auto m = env.MakeMaster();
  TChild* c = m->NewChild();
  auto R = std::make_unique<TRechteck>(c->Context());
  R->SetCenterX(20);
  R->SetCenterY(10);
  R->SetWidth(30);
  R->SetHeight(15);
  R->SetFillColor(clRed);
  c->ActiveDesign()->AddFigure(std::move(R), false);
  const QString File = env.Settings.Root() + QStringLiteral("/vorschau.lzq");
  TEtikettFiler(c->Session()).Save(File);

  env.Fakes.FileDialogs->OpenAnswers = {QString()};
  m->mnuOeffnenClick();
  ASSERT_EQ(env.Fakes.FileDialogs->OpenShown.size(), 1);
  const auto& Preview = env.Fakes.FileDialogs->OpenShown[0].OnPreview;
  ASSERT_TRUE(Preview);
  QImage B(200, 200, QImage::Format_RGB32);
  B.fill(Qt::white);
  ASSERT_TRUE(Preview(B, File));
  EXPECT_EQ(B.size(), QSize(200, 200));
  int Red = 0;
  for (int Y = 0; Y < B.height(); ++Y)
    for (int X = 0; X < B.width(); ++X)
      Red += (B.pixel(X, Y) & 0xFFFFFF) == 0xFF0000 ? 1 : 0;
  EXPECT_GT(Red, 100);
  // The margins of 10 pixels stay white.
  EXPECT_EQ(B.pixel(3, 100) & 0xFFFFFF, 0xFFFFFFu);
  B.save(QStringLiteral(QUIRA_TEST_OUT "/open_dialog_master_preview.png"));

  QFile Text(env.Settings.Root() + QStringLiteral("/liste.lzq"));
  ASSERT_TRUE(Text.open(QIODevice::WriteOnly));
  Text.write("kein Dokument");
  Text.close();
  // A file that is no document shows the empty picture.
  B.fill(Qt::black);
  EXPECT_TRUE(Preview(B, Text.fileName()));
  EXPECT_EQ(B.pixel(100, 100) & 0xFFFFFF, 0xFFFFFFu);
}

// A document whose name is no UTF-8 (Latin-1 bytes) is not in the list: the
// line under it says so in the program's language, naming the folder and
// the name as it reads.
TEST(OpenDialogMaster, ANameThatCannotBeReadIsNamedUnderTheList)
{
  TEditorEnv env;
  platform::SetUnreadableNamesNote(UnreadableNamesNote);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  raw_names::EmptiedAtEnd clean(dir.path());
  ASSERT_TRUE(raw_names::MakeRawFile(QFile::encodeName(dir.path()) + "/Gr\366\337e.lzq"));
  TVXOpenPictureDialog d;
  d.setNameFilters({QStringLiteral("lzq-Datei (*.lzq)")});
  d.setDirectory(dir.path());
  d.show();
  auto* line = d.findChild<QLabel*>(QStringLiteral("UnreadableNames"));
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->isVisible());
  EXPECT_EQ(line->text(),
            QStringLiteral("Nicht aufgeführt, weil ihr Name im Zeichensatz des Systems (UTF-8) nicht gelesen "
                           "werden kann: %1 (im Ordner %2). Benennen Sie sie um, um sie zu öffnen.")
              .arg(QFile::decodeName("Gr\366\337e.lzq"), dir.path()));
  // Under the list, the name and type rows and the preview pane.
  for (const char* above : {"treeView", "fileTypeCombo", "Panel1"}) {
    auto* w = d.findChild<QWidget*>(QLatin1String(above));
    ASSERT_NE(w, nullptr) << above;
    EXPECT_GE(line->mapTo(&d, QPoint()).y(), w->mapTo(&d, QPoint(0, w->height())).y()) << above;
  }
  d.grab().save(QStringLiteral(QUIRA_TEST_OUT "/open_dialog_unreadable_name.png"));
  d.hide();
  platform::SetUnreadableNamesNote(nullptr);
}
// File > Open's dialog goes into a folder whose name is typed and entered
// with Return, instead of looking for that name with ".lzq".
TEST(OpenDialogMaster, ATypedFolderNameGoesIntoTheFolder)
{
  TEditorEnv env;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Ablage")));
  TVXOpenPictureDialog d;
  d.setFileMode(QFileDialog::ExistingFile);
  d.setNameFilters({QStringLiteral("lzq-Datei (*.lzq)")});
  d.setDefaultSuffix(QStringLiteral("lzq"));
  d.setDirectory(dir.path());
  d.show();
  auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(name, nullptr);
  name->setText(QStringLiteral("Ablage"));
  // A message the dialog might show instead is closed and counted.
  int messages = 0;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()); box && box != &d) {
      ++messages;
      box->reject();
    }
  });
  closer.start(50);
  QMetaObject::invokeMethod(&d, "accept", Qt::QueuedConnection);
  QTest::qWait(300);
  EXPECT_EQ(messages, 0);
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.directory().absolutePath().toStdString(), dir.filePath(QStringLiteral("Ablage")).toStdString());
  EXPECT_TRUE(name->text().isEmpty());
  d.hide();
}
} // namespace editor_open_dialog_test_cases
