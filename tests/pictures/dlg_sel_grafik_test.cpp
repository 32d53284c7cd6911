// The picture chooser as a user meets it: folder listing, grid size, dead
// cells, the empty folder, refresh, priorities while scrolling; and a look.
#include "../core/SettingsEnv.h"
#include "common/FakeServices.h"
#include "core/DefaultTexts.h"
#include "core/Localizer.h"
#include "core/RegIniFile.h"
#include "core/ui/LocalizerForm.h"
#include "core/ui/VXFolderTree.h"
#include "pictures/PicFileList.h"
#include "pictures/ui/DlgSelGrafik.h"
#include "pictures/ui/GrafikKatalog.h"
#include "pictures/ui/VXDrawGrid.h"
#include "platform/print/QtPrinter.h"

#include <gtest/gtest.h>

#include <semaphore>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace pictures_dlg_sel_grafik_test_cases {

namespace {
void MakePicture(const QString& Name, QColor C, int W = 120, int H = 90)
{
  QImage img(W, H, QImage::Format_RGB888);
  img.fill(C);
  QPainter p(&img);
  p.setBrush(Qt::white);
  p.drawEllipse(QRect(W / 4, H / 4, W / 2, H / 2));
  p.end();
  ASSERT_TRUE(img.save(Name));
}

class ChooserTest : public ::testing::Test
{
protected:
  FakeServices Services;
  TSettingsEnv Settings;
  QTemporaryDir Dir;
  QMutex Lock;
  QStringList Decoded;
  // std semaphores: their hand-over is visible to the thread sanitizer.
  std::counting_semaphore<> Started{0}, Go{0};
  bool Hold = false;
  // Declared after everything the fake decoder touches: the dialog's worker
  // may still be decoding when a test ends, and destroying the dialog first
  // stops it before that state goes away.
  std::unique_ptr<TDlgSelGrafik> Dlg;

  QString Folder(const QString& Name, int Pictures)
  {
    const QString f = Dir.filePath(Name);
    QDir().mkpath(f);
    const QColor colours[] = {QColor(200, 40, 40), QColor(40, 160, 60), QColor(40, 80, 200),
                              QColor(220, 160, 0)};
    for (int i = 0; i < Pictures; ++i)
      MakePicture(f + QStringLiteral("/Bild %1.png").arg(i + 1), colours[i % 4], 60 + 30 * (i % 3), 90);
    return f;
  }
  void Open(const QString& Path, bool FakeDecoder = true)
  {
    Dlg = std::make_unique<TDlgSelGrafik>();
    Dlg->PicList->SetCache(nullptr);
    if (FakeDecoder)
      Dlg->PicList->Decoder = [this](const QString& Name, int Size) {
        bool hold;
        {
          QMutexLocker l(&Lock);
          Decoded << QFileInfo(Name).fileName();
          hold = Hold;
          Hold = false;
        }
        if (hold) {
          Started.release();
          Go.acquire();
        }
        return GdiPlusThumbnail(Name, Size);
      };
    Dlg->SetFolder(Path);
    Dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Dlg.get()));
    QApplication::processEvents(); // the deferred start lists the folder
  }
  void Settle()
  {
    Dlg->PicList->WaitUntilIdle();
    QApplication::processEvents();
  }
  // Sizes the window so that the grid's client area is Width wide.
  void GridWidth(int Width)
  {
    for (int i = 0; i < 3 && Dlg->Grid->viewport()->width() != Width; ++i) {
      Dlg->resize(Dlg->width() + Width - Dlg->Grid->viewport()->width(), Dlg->height());
      QApplication::processEvents();
    }
    ASSERT_EQ(Dlg->Grid->viewport()->width(), Width);
  }
};
} // namespace

TEST_F(ChooserTest, SevenPicturesIn330PixelsMakeThreeByThreeWithTwoDeadCells)
{
  Open(Folder(QStringLiteral("sieben"), 7));
  Dlg->ScrollBarWidth = 17;
  GridWidth(330);
  Dlg->UpdateGridSize();
  TVXDrawGrid* g = Dlg->Grid;
  EXPECT_EQ(g->ColCount(), 3);
  EXPECT_EQ(g->RowCount(), 3);
  ASSERT_TRUE(g->isVisible());
  Settle();
  // The cell after the seventh picture cannot be selected.
  g->setFocus();
  g->SetTopRow(2);
  QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->CellRect(1, 2).center());
  EXPECT_EQ(QPoint(g->Col(), g->Row()), QPoint(0, 0));
  QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->CellRect(0, 2).center());
  EXPECT_EQ(QPoint(g->Col(), g->Row()), QPoint(0, 2));
  QString name;
  Dlg->GetSelectedFileName(name);
  EXPECT_TRUE(name.endsWith(QStringLiteral("/Bild 7.png")));
  EXPECT_TRUE(Dlg->pStatus->text().endsWith(QStringLiteral("Bild 7.png")));
  // Dead cells show the grid's colour.
  const QImage shot = g->viewport()->grab().toImage();
  const QRect dead = g->CellRect(2, 2);
  EXPECT_EQ(shot.pixelColor(dead.center()).rgb(), g->Color.rgb());
  // OK takes the picture.
  QTest::mouseClick(Dlg->BtnOK, Qt::LeftButton);
  EXPECT_EQ(Dlg->result(), QDialog::Accepted);
}

// The folder to show first may be missing (the documents folder of a new
// user, a remembered folder since removed): the tree then selects the
// deepest folder above it, and its pictures show at once.
TEST_F(ChooserTest, AMissingFolderShowsThePicturesOfTheFolderSelectedAboveIt)
{
  const QString f = Folder(QStringLiteral("oben"), 2);
  Open(f + QStringLiteral("/Dokumente/fehlt/"));
  Settle();
  QString selected;
  Dlg->tv->GetSelectedPath(selected);
  EXPECT_EQ(selected, f);
  EXPECT_EQ(Dlg->PicList->Count(), 2);
  EXPECT_TRUE(Dlg->Grid->isVisible());
  EXPECT_FALSE(Dlg->GridCaption()->isVisible());
}

// The path field at the bottom takes a typed path: Return on a picture
// file takes that picture as choosing it does (its folder listed and
// selected in the tree), on a folder lists that folder, and on anything
// else says so and keeps the chooser open with the path to put right. It
// was a label: the keys and Return went to Übernehmen, which closed the
// chooser with nothing.
TEST_F(ChooserTest, APathTypedIntoTheFieldIsTakenListedOrNamed)
{
  const QString here = Folder(QStringLiteral("hier"), 2);
  const QString there = Folder(QStringLiteral("dort"), 3);
  QFile text(there + QStringLiteral("/liesmich.txt"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("kein Bild");
  text.close();
  const struct
  {
    const char* What;
    QString Typed;
    const char* Result;     // "picture", "folder" or "message"
    QString Expected;       // the picture taken, or the folder listed
    bool MadeSince = false; // the picture is made after the folder was listed
  } Cases[] = {
    {"a picture in another folder", there + QStringLiteral("/Bild 2.png"), "picture",
     there + QStringLiteral("/Bild 2.png")},
    {"a picture of the listed folder by name", QStringLiteral("Bild 1.png"), "picture",
     here + QStringLiteral("/Bild 1.png")},
    {"a picture made in the listed folder since", here + QStringLiteral("/Neu.png"), "picture",
     here + QStringLiteral("/Neu.png"), true},
    {"a picture made there since, by name", QStringLiteral("Neu.png"), "picture",
     here + QStringLiteral("/Neu.png"), true},
    {"a folder", there, "folder", there},
    {"a folder with a slash", there + QStringLiteral("/"), "folder", there},
    {"a file that is no picture", there + QStringLiteral("/liesmich.txt"), "message", {}},
    {"nothing there", here + QStringLiteral("/fehlt.png"), "message", {}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    Services.Messages->Clear();
    QFile::remove(here + QStringLiteral("/Neu.png"));
    Open(here);
    Settle();
    if (C.MadeSince)
      MakePicture(here + QStringLiteral("/Neu.png"), Qt::magenta);
    auto* field = Dlg->findChild<QLineEdit*>(QStringLiteral("pStatus"));
    ASSERT_NE(field, nullptr) << "the path field takes no typing";
    field->setFocus(Qt::MouseFocusReason);
    field->selectAll();
    QTest::keyClicks(field, C.Typed);
    ASSERT_EQ(field->text(), C.Typed);
    QTest::keyClick(field, Qt::Key_Return);
    Settle();
    QString taken, listed;
    Dlg->GetSelectedFileName(taken);
    Dlg->tv->GetSelectedPath(listed);
    if (QLatin1String(C.Result) == QLatin1String("picture")) {
      EXPECT_EQ(Dlg->result(), QDialog::Accepted);
      EXPECT_FALSE(Dlg->isVisible());
      EXPECT_EQ(QFileInfo(taken), QFileInfo(C.Expected));
      EXPECT_EQ(QFileInfo(listed), QFileInfo(QFileInfo(C.Expected).absolutePath()));
      EXPECT_TRUE(Services.Messages->Shown.isEmpty());
    } else {
      EXPECT_TRUE(Dlg->isVisible());
      EXPECT_NE(Dlg->result(), QDialog::Accepted);
      if (QLatin1String(C.Result) == QLatin1String("folder")) {
        EXPECT_EQ(QFileInfo(listed), QFileInfo(C.Expected));
        EXPECT_EQ(Dlg->PicList->Count(), 3);
        EXPECT_TRUE(Services.Messages->Shown.isEmpty());
      } else {
        EXPECT_EQ(Services.Messages->Texts(),
                  QStringList{C.Typed + QStringLiteral(" ist weder eine Grafikdatei noch ein Ordner.")});
        EXPECT_EQ(field->text(), C.Typed);
        EXPECT_EQ(field->selectedText(), C.Typed);
        EXPECT_EQ(QFileInfo(listed), QFileInfo(here));
      }
    }
  }
}

// The path field shows the selected picture; coming to it by a click or by
// Tab, also in a chooser opened again, what is typed replaces that path.
TEST_F(ChooserTest, WhatIsTypedIntoTheFieldReplacesThePathShown)
{
  const QString here = Folder(QStringLiteral("hier"), 3);
  Open(here);
  Settle();
  auto* field = Dlg->findChild<QLineEdit*>(QStringLiteral("pStatus"));
  ASSERT_NE(field, nullptr);
  for (const char* How : {"a click", "Tab", "a click in the chooser opened again"}) {
    SCOPED_TRACE(How);
    QApplication::setActiveWindow(Dlg.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Dlg->isActiveWindow(); }));
    Dlg->Grid->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(field->text().endsWith(QStringLiteral("/Bild 1.png"))) << field->text().toStdString();
    if (QLatin1String(How) == QLatin1String("Tab")) {
      field->setFocus(Qt::TabFocusReason);
    } else {
      if (QLatin1String(How) != QLatin1String("a click")) {
        field->setFocus(Qt::MouseFocusReason); // left there the last time
        Dlg->hide();
        QApplication::processEvents();
        Dlg->show();
        Settle();
        QApplication::setActiveWindow(Dlg.get());
        ASSERT_TRUE(QTest::qWaitFor([&] { return Dlg->isActiveWindow(); }));
      }
      QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() / 2, field->height() / 2));
    }
    QApplication::processEvents();
    QTest::keyClicks(field, QStringLiteral("Bild 2.png"));
    EXPECT_EQ(field->text(), QStringLiteral("Bild 2.png"));
    field->setText(Dlg->PicList->Items(0)->FileName);
  }
  QTest::keyClick(field, Qt::Key_Return);
  Settle();
  EXPECT_EQ(Dlg->result(), QDialog::Accepted);
  EXPECT_TRUE(Services.Messages->Shown.isEmpty());
}

TEST_F(ChooserTest, TwoPicturesMakeTwoColumnsInOneRow)
{
  Open(Folder(QStringLiteral("zwei"), 2));
  GridWidth(500);
  Dlg->UpdateGridSize();
  EXPECT_EQ(Dlg->Grid->ColCount(), 2);
  EXPECT_EQ(Dlg->Grid->RowCount(), 1);
}

TEST_F(ChooserTest, EmptyFolderShowsTheTextAndOkCancels)
{
  Open(Folder(QStringLiteral("leer"), 0));
  EXPECT_FALSE(Dlg->Grid->isVisible());
  EXPECT_EQ(Dlg->GridCaption()->text(),
            QString::fromUtf8("Keine Grafik (*.BMP, *.JPG, *.JPEG, *.TIF, *.GIF, *.PNG, *.WMF, *.EMF) im "
                              "aktuellen Verzeichnis"));
  EXPECT_EQ(Dlg->pStatus->text().trimmed(), QString());
  EXPECT_FALSE(Dlg->PicList->IsLoading());
  QTest::mouseClick(Dlg->BtnOK, Qt::LeftButton);
  EXPECT_EQ(Dlg->result(), QDialog::Rejected);
}

TEST_F(ChooserTest, RefreshAndReselectingTheListedFolderDoNotRescan)
{
  const QString f = Folder(QStringLiteral("drei"), 3);
  const QString other = Folder(QStringLiteral("vier"), 4);
  Open(f);
  Settle();
  ASSERT_EQ(Dlg->PicList->Count(), 3);
  const TPicEntry* first = Dlg->PicList->Items(0);
  EXPECT_EQ(Decoded.size(), 3);
  QTest::keyClick(Dlg.get(), Qt::Key_F5);
  QTest::keyClick(Dlg.get(), Qt::Key_R, Qt::ControlModifier);
  // The tree selects the listed folder again.
  Dlg->tv->SelectPath(Dir.path());
  Dlg->tv->SelectPath(f);
  Dlg->FlushTreeChange();
  Settle();
  EXPECT_EQ(Dlg->PicList->Items(0), first);
  EXPECT_EQ(Decoded.size(), 3);
  // Another folder is listed after the tree's delay.
  Dlg->tv->SelectPath(other);
  EXPECT_EQ(Dlg->PicList->Count(), 3);
  Dlg->FlushTreeChange();
  EXPECT_EQ(Dlg->PicList->Count(), 4);
}

// A kept chooser shown again lists its folder as it is now: a picture
// saved there since appears, one changed since gets a new thumbnail, the
// others keep theirs without being decoded again, and the selected picture
// stays selected.
TEST_F(ChooserTest, AKeptChooserShownAgainListsItsFolderAsItIsNow)
{
  const QString f = Folder(QStringLiteral("drei"), 3);
  Open(f);
  Settle();
  ASSERT_EQ(Dlg->PicList->Count(), 3);
  Dlg->Grid->SetCol(1);
  Dlg->hide();
  MakePicture(f + QStringLiteral("/Bild 0.png"), Qt::black);
  {
    QFile changed(f + QStringLiteral("/Bild 3.png"));
    ASSERT_TRUE(changed.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
      changed.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
  }
  {
    QMutexLocker l(&Lock);
    Decoded.clear();
  }
  Dlg->show();
  QApplication::processEvents();
  Settle();
  ASSERT_EQ(Dlg->PicList->Count(), 4);
  EXPECT_TRUE(Dlg->PicList->Items(0)->FileName.endsWith(QStringLiteral("/Bild 0.png")));
  {
    QMutexLocker l(&Lock);
    EXPECT_EQ(Decoded, QStringList({QStringLiteral("Bild 0.png"), QStringLiteral("Bild 3.png")}));
  }
  for (int i = 0; i < 4; ++i)
    EXPECT_FALSE(Dlg->PicList->Items(i)->DIB.IsNull()) << i;
  QString name;
  Dlg->GetSelectedFileName(name);
  EXPECT_TRUE(name.endsWith(QStringLiteral("/Bild 2.png"))) << name.toStdString();
  EXPECT_TRUE(Dlg->Grid->isVisible());
}

// A folder made (in a file manager, say) in the folder the chooser lists
// shows in its tree at once, the listed folder opening to show it; the
// pictures listed stay.
TEST_F(ChooserTest, AFolderMadeInTheListedFolderShowsInTheTree)
{
  const QString F = Folder(QStringLiteral("bilder"), 2);
  Open(F);
  Settle();
  QTreeWidgetItem* Node = Dlg->tv->currentItem();
  ASSERT_TRUE(Node);
  ASSERT_EQ(TVXFolderTree::NodePath(Node), F);
  EXPECT_EQ(Node->childCount(), 0);
  ASSERT_TRUE(QDir(F).mkdir(QStringLiteral("Urlaub")));
  EXPECT_TRUE(QTest::qWaitFor([&] {
    return Node->childCount() == 1 &&
           TVXFolderTree::NodePath(Node->child(0)) == F + QStringLiteral("/Urlaub");
  }));
  EXPECT_TRUE(Node->isExpanded());
  EXPECT_EQ(Dlg->tv->currentItem(), Node);
  Settle();
  EXPECT_EQ(Dlg->PicList->Count(), 2);
}

TEST_F(ChooserTest, ScrollingPrioritisesTheVisibleCells)
{
  const QString f = Folder(QStringLiteral("viele"), 30);
  Hold = true;
  Open(f);
  Started.acquire(); // the worker holds "Bild 1.png"
  TVXDrawGrid* g = Dlg->Grid;
  Dlg->ScrollBarWidth = 17;
  GridWidth(330);
  Dlg->UpdateGridSize();
  ASSERT_EQ(g->ColCount(), 3);
  g->SetTopRow(6); // pictures 19 and on
  Go.release();
  Settle();
  QMutexLocker l(&Lock);
  ASSERT_GE(Decoded.size(), 4);
  // The first visible entry comes right after the one in progress.
  EXPECT_EQ(Decoded[0], "Bild 1.png");
  const int first = 6 * 3;
  EXPECT_EQ(Decoded[1], QFileInfo(Dlg->PicList->Items(first)->FileName).fileName());
  EXPECT_EQ(Decoded[2], QFileInfo(Dlg->PicList->Items(first + 1)->FileName).fileName());
}

// "Galerie drucken": the settings dialog first, then the catalogue of the
// folder the tree shows goes to the printer; the settings stay for the next
// chooser.
TEST_F(ChooserTest, PrintingTheGalleryPrintsTheListedFolder)
{
  const QString f = Folder(QStringLiteral("Galerie"), 3);
  Open(f);
  Settle();
  ASSERT_TRUE(Dlg->BtnDrucken->isEnabled());
  platform::SetApplicationPrinter(std::make_unique<platform::QtPrinterDevice>(false));
  const QString pdf = QStringLiteral(QUIRA_TEST_OUT "/chooser_gallery.pdf");
  QFile::remove(pdf);
  Services.FileDialogs->SaveAnswers.push_back(pdf);
  bool Asked = false;
  QTimer accept;
  QObject::connect(&accept, &QTimer::timeout, [&] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()); d && d != Dlg.get()) {
      Asked = true;
      d->accept();
    }
  });
  accept.start(20);
  QTest::mouseClick(Dlg->BtnDrucken, Qt::LeftButton);
  accept.stop();
  platform::SetApplicationPrinter(nullptr);
  EXPECT_TRUE(Asked);
  EXPECT_TRUE(Dlg->isEnabled());
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  ASSERT_TRUE(p.waitForFinished(20000));
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  for (int i = 1; i <= 3; ++i)
    EXPECT_TRUE(text.contains(QStringLiteral("Bild %1.png").arg(i))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Galerie"))) << text.toStdString();

  // The settings are kept ("Lumare") when the chooser closes.
  Dlg->Katalog().Settings.NumCellsX = 5;
  Dlg.reset();
  TGrafikDruckSettings Again;
  Again.ReadPrintSettings();
  EXPECT_EQ(Again.NumCellsX, 5);
}

// Where the chooser opens: on a first run (nothing stored) and with a
// stored place on no screen it is centred on its owner, as the program's
// other dialogs are; a stored place on the screen is taken.
TEST_F(ChooserTest, OpensCentredOnItsOwnerUnlessAPlaceOnTheScreenIsStored)
{
  QWidget owner;
  owner.setGeometry(60, 40, 700, 520);
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  const QString Section = QStringLiteral("DlgSelGrafik");
  const struct
  {
    const char* What;
    QRect Stored; // null: nothing stored
    bool Centred;
    QSize Size;
  } Cases[] = {
    {"first run", QRect(), true, QSize(620, 440)},
    {"stored off every screen", QRect(5000, 4000, 500, 400), true, QSize(500, 400)},
    {"stored left of every screen", QRect(-900, 10, 500, 400), true, QSize(500, 400)},
    {"stored on the screen", QRect(10, 20, 500, 400), false, QSize(500, 400)},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    TVXRegIniFile& Reg = GetRegIniFile();
    Reg.EraseSection(Section);
    if (!C.Stored.isNull()) {
      Reg.WriteInteger(Section, QStringLiteral("WindowState"), 0);
      Reg.WriteInteger(Section, QStringLiteral("Left"), C.Stored.left());
      Reg.WriteInteger(Section, QStringLiteral("Top"), C.Stored.top());
      Reg.WriteInteger(Section, QStringLiteral("Width"), C.Stored.width());
      Reg.WriteInteger(Section, QStringLiteral("Height"), C.Stored.height());
    }
    auto d = std::make_unique<TDlgSelGrafik>(&owner);
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    EXPECT_EQ(d->size(), C.Size);
    if (C.Centred) {
      const QPoint Offset = d->frameGeometry().center() - owner.frameGeometry().center();
      EXPECT_LE(Offset.manhattanLength(), 2) << d->frameGeometry().x() << "," << d->frameGeometry().y();
    } else {
      EXPECT_EQ(d->pos(), C.Stored.topLeft());
    }
    d.reset();
    // The place it had is what the next run finds.
    EXPECT_EQ(Reg.ReadInteger(Section, QStringLiteral("Width"), -1), C.Size.width());
  }
}

// The chooser is made once and kept for the program's run: a language
// switch while it is hidden between two uses reaches the texts it made
// itself, the empty folder's text and the tree's Computer node, as well as
// its designed captions.
TEST_F(ChooserTest, AKeptChooserFollowsEveryLanguageSwitch)
{
  ResetLocalizer();
  Localizer().SetLanguage(0);
  Open(Folder(QStringLiteral("leer"), 0));
  Dlg->hide();
  const struct
  {
    int Language;
    const char* Title;
    const char* Empty;
    const char* Computer;
  } Steps[] = {
    {14, "Επιλογή εικόνας",
     "Δεν υπάρχουν εικόνες (*.BMP, *.JPG, *.JPEG, *.TIF, *.GIF, *.PNG, *.WMF, *.EMF) στον τρέχοντα φάκελο",
     "Υπολογιστής"},
    {0, "Grafik auswählen",
     "Keine Grafik (*.BMP, *.JPG, *.JPEG, *.TIF, *.GIF, *.PNG, *.WMF, *.EMF) im aktuellen Verzeichnis",
     "Arbeitsplatz"},
    {1, "Select picture",
     "No pictures (*.BMP, *.JPG, *.JPEG, *.TIF, *.GIF, *.PNG, *.WMF, *.EMF) in the current folder",
     "Computer"},
    {15, "Выбор рисунка",
     "В текущей папке нет рисунков (*.BMP, *.JPG, *.JPEG, *.TIF, *.GIF, *.PNG, *.WMF, *.EMF)", "Компьютер"},
    {0, "Grafik auswählen",
     "Keine Grafik (*.BMP, *.JPG, *.JPEG, *.TIF, *.GIF, *.PNG, *.WMF, *.EMF) im aktuellen Verzeichnis",
     "Arbeitsplatz"},
  };
  for (const auto& s : Steps) {
    SCOPED_TRACE(s.Language);
    Localizer().SetLanguage(s.Language);
    ASSERT_EQ(Localizer().LanguageIndex(), s.Language);
    Dlg->show();
    QApplication::processEvents();
    EXPECT_EQ(Dlg->windowTitle(), QString::fromUtf8(s.Title));
    EXPECT_TRUE(Dlg->GridCaption()->isVisible());
    EXPECT_EQ(Dlg->GridCaption()->text(), QString::fromUtf8(s.Empty));
    ASSERT_NE(Dlg->tv->ComputerNode(), nullptr);
    EXPECT_EQ(Dlg->tv->ComputerNode()->text(0), QString::fromUtf8(s.Computer));
    EXPECT_TRUE(Dlg->grab().save(
      QStringLiteral(QUIRA_TEST_OUT "/dlg_selgrafik_switched_%1.png").arg(Localizer().GetLanguageCode())));
    Dlg->hide();
  }
  Dlg.reset();
  ResetLocalizer();
}

TEST_F(ChooserTest, LooksRightInGermanAndEnglish)
{
  QTemporaryDir lang;
  QFile::copy(":/lang/100.ini", lang.filePath("100.ini"));
  QFile::copy(":/lang/101.ini", lang.filePath("101.ini"));
  const QString f = Folder(QStringLiteral("Urlaub"), 7);
  for (int language : {0, 1}) {
    auto l = std::make_unique<TLocalizer>();
    RegisterGlobalDefaultTexts(*l);
    l->SetLanguageFolder(lang.path());
    ResetLocalizer(std::move(l));
    InstallWidgetTextAccess(Localizer());
    Localizer().SetLanguage(language);
    Open(f, false);
    Settle();
    Dlg->Grid->setFocus();
    QTest::keyClick(Dlg->Grid, Qt::Key_Right);
    QApplication::processEvents();
    EXPECT_TRUE(
      Dlg->grab().save(QStringLiteral(QUIRA_TEST_OUT "/dlg_selgrafik_%1.png").arg(language ? "en" : "de")));
    EXPECT_EQ(Dlg->BtnOK->text(), language ? QStringLiteral("Apply") : QString::fromUtf8("Übernehmen"));
    EXPECT_EQ(Dlg->windowTitle(),
              language ? QStringLiteral("Select picture") : QString::fromUtf8("Grafik auswählen"));
    Dlg.reset();
  }
  ResetLocalizer();
}
} // namespace pictures_dlg_sel_grafik_test_cases
