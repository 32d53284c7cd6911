#include "pictures/ui/GrafikKatalog.h"
#include "pictures/ui/DlgGrafikenDrucken.h"

#include "common/FakePrinter.h"
#include "common/FakeServices.h"
#include "core/Exception.h"
#include "core/RegIniFile.h"
#include "core/SettingsEnv.h"
#include "platform/print/QtPrinter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace pictures_grafik_katalog_test_cases {

namespace {

void Picture(const QString& Path, QColor C, int W = 60, int H = 40)
{
  QImage img(W, H, QImage::Format_RGB32);
  img.fill(C);
  ASSERT_TRUE(img.save(Path));
}

QString RunTool(const QString& Program, const QStringList& Args)
{
  QProcess p;
  p.start(Program, Args);
  p.waitForFinished(20000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(GrafikKatalogGeometry, DefaultsAndWithoutFileNames)
{
  TGrafikDruckSettings s;
  TGrafikPageGeometry g;
  ASSERT_TRUE(ComputePageGeometry(s, 10, g));
  EXPECT_DOUBLE_EQ(g.CellW, 60);
  EXPECT_DOUBLE_EQ(g.CellH, 75);
  EXPECT_EQ(g.Rows, 3);
  EXPECT_DOUBLE_EQ(g.Top, 36);
  EXPECT_EQ(g.Pages, 2); // 9 per page
  s.FileNames = false;
  ASSERT_TRUE(ComputePageGeometry(s, 16, g));
  EXPECT_DOUBLE_EQ(g.CellH, 63);
  EXPECT_EQ(g.Rows, 4);
  EXPECT_DOUBLE_EQ(g.Top, 22.5);
  EXPECT_EQ(g.Pages, 2);
  // One picture per row with names and 5 cm top and bottom: no row fits.
  s.FileNames = true;
  s.NumCellsX = 1;
  s.RandOben = s.RandUnten = 50;
  EXPECT_FALSE(ComputePageGeometry(s, 3, g));
  EXPECT_EQ(g.Rows, 0);
}

TEST(GrafikKatalogFiles, OnlyTheDeepestFolderGetsAMarker)
{
  QTemporaryDir d;
  QDir(d.path()).mkpath(QStringLiteral("zwischen/tief"));
  QDir(d.path()).mkpath(QStringLiteral("leer"));
  Picture(d.filePath(QStringLiteral("zwischen/tief/b.png")), Qt::red);
  Picture(d.filePath(QStringLiteral("zwischen/tief/A.png")), Qt::blue);
  const QStringList l = CollectPrintFiles(d.path(), true);
  EXPECT_EQ(l, (QStringList{d.path() + "/zwischen/tief/.", d.path() + "/zwischen/tief/A.png",
                            d.path() + "/zwischen/tief/b.png"}));
  EXPECT_TRUE(CollectPrintFiles(d.path(), false).isEmpty());
}

// In the masks' order (bmp, wmf, tif, jpg, ...); "*.tif" also finds ".tiff".
TEST(GrafikKatalogFiles, TifMaskFindsTiff)
{
  QTemporaryDir d;
  for (const char* n : {"c.jpg", "b.TIFF", "a.tif", "x.tiffany", "e.bmp"}) {
    QFile f(d.filePath(QString::fromLatin1(n)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  QStringList l;
  CollectFolderFiles(l, d.path(), false);
  QStringList names;
  for (const QString& p : l)
    names << QFileInfo(p).fileName();
  EXPECT_EQ(names, (QStringList{"e.bmp", "a.tif", "b.TIFF", "c.jpg"}));
}

class GrafikKatalogPrint : public ::testing::Test
{
protected:
  TSettingsEnv Env;
  FakeServices Fakes;
  QTemporaryDir Dir;
  QWidget Chooser;
  TGrafikKatalog K;

  void SetUp() override
  {
    platform::SetApplicationTitle(QStringLiteral("Etiketten"));
    K.Folder = Dir.path();
    K.Chooser = &Chooser;
  }
  void Pictures(int N)
  {
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta, Qt::cyan};
    for (int i = 0; i < N; ++i)
      Picture(Dir.filePath(QStringLiteral("bild%1.png").arg(i, 2, 10, QLatin1Char('0'))), colours[i % 6],
              60 + 10 * i, 40);
  }
};

TEST_F(GrafikKatalogPrint, PagesTextsAndCellsInAPdf)
{
  Pictures(10);
  QFile bad(Dir.filePath(QStringLiteral("kaputt.jpg")));
  bad.open(QIODevice::WriteOnly);
  bad.write("no picture");
  bad.close();
  QDir(Dir.path()).mkpath(QStringLiteral("unter"));
  Picture(Dir.filePath(QStringLiteral("unter/x.png")), Qt::darkGreen);
  platform::SetApplicationPrinter(std::make_unique<platform::QtPrinterDevice>(false));
  const QString pdf = QStringLiteral(QUIRA_TEST_OUT "/katalog.pdf");
  QFile::remove(pdf);
  Fakes.FileDialogs->SaveAnswers.push_back(pdf);
  K.Settings.DrawStyle = 2;
  K.Print();
  platform::SetApplicationPrinter(nullptr);
  EXPECT_TRUE(Chooser.isEnabled());
  // 12 pictures and one folder cell, 9 per page.
  const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2")))) << info.toStdString();
  const QString p1 =
    RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                          QStringLiteral("1"), pdf, QStringLiteral("-")});
  const QString p2 =
    RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                                          QStringLiteral("2"), pdf, QStringLiteral("-")});
  EXPECT_TRUE(p1.contains(QStringLiteral("Etiketten")));
  EXPECT_TRUE(p1.contains(QStringLiteral("Seite 1")));
  EXPECT_TRUE(p2.contains(QStringLiteral("Seite 2")));
  EXPECT_TRUE(p1.contains(QStringLiteral("bild00.png")));
  EXPECT_TRUE(p2.contains(QStringLiteral("x.png")));
  EXPECT_TRUE(p2.contains(QStringLiteral("unter")));
  EXPECT_TRUE(p1.contains(QFileInfo(Dir.path()).fileName()));
  RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"),
                                       pdf, QStringLiteral(QUIRA_TEST_OUT "/katalog")});
  // Cells are 60 mm wide from 20 mm, their squares 56.4 mm from 1.8 mm in,
  // rows from 36 mm. The unreadable picture (jpg before png) says so in the
  // first square, the second holds the red picture.
  EXPECT_EQ(p1.count(QStringLiteral("gelesen")), 1) << p1.toStdString();
  const QImage page1(QStringLiteral(QUIRA_TEST_OUT "/katalog-1.png"));
  ASSERT_FALSE(page1.isNull());
  const double px = page1.width() / 210.0;
  const QColor mid = page1.pixelColor(int((81.8 + 28.2) * px), int((37.8 + 28.2) * px));
  EXPECT_GT(mid.red(), 200);
  EXPECT_LT(mid.green(), 60);
}

// Each picture as the label shows it: a phone photo upright (its EXIF
// orientation 6), a fax of 204 x 98 dpi in the page's proportions (its
// square inch square), a PNG at half alpha everywhere in its full colour.
// A WMF without its placeable header and an empty file say in their squares
// that they cannot be read.
TEST_F(GrafikKatalogPrint, PicturesAsTheLabelShowsThemAndUnreadableOnesSaySo)
{
  const auto copy = [&](const char* From, const char* To) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUIRA_TEST_DATA "/") + QLatin1String(From),
                            Dir.filePath(QLatin1String(To))));
  };
  copy("metafile/wmf/corpus/lo_tdf88163-non-placeable.wmf", "a.wmf");            // cell 0
  copy("pictures/fax/fax_g3_204x98.tif", "b.tif");                               // cell 1
  copy("pictures/orientation/exif_orientation_6.jpg", "c.jpg");                  // cell 2
  QFile(Dir.filePath(QStringLiteral("d_empty.png"))).open(QIODevice::WriteOnly); // cell 3
  QImage half(40, 40, QImage::Format_ARGB32);
  half.fill(qRgba(255, 0, 0, 128));
  ASSERT_TRUE(half.save(Dir.filePath(QStringLiteral("e_half.png")))); // cell 4
  platform::SetApplicationPrinter(std::make_unique<platform::QtPrinterDevice>(false));
  const QString pdf = QStringLiteral(QUIRA_TEST_OUT "/katalog_shapes.pdf");
  QFile::remove(pdf);
  Fakes.FileDialogs->SaveAnswers.push_back(pdf);
  K.Settings.SubDirs = false;
  K.Print();
  platform::SetApplicationPrinter(nullptr);
  const QString text = RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  EXPECT_EQ(text.count(QStringLiteral("gelesen")), 2) << text.toStdString();
  RunTool(QStringLiteral("pdftoppm"),
          {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
           pdf, QStringLiteral(QUIRA_TEST_OUT "/katalog_shapes")});
  const QImage page(QStringLiteral(QUIRA_TEST_OUT "/katalog_shapes.png"));
  ASSERT_FALSE(page.isNull());
  const double px = page.width() / 210.0;
  // The square of cell N: 56.4 mm, from (21.8 + 60 * column, 37.8 + 75 * row).
  const auto square = [&](int N) {
    return QRectF((21.8 + 60 * (N % 3)) * px, (37.8 + 75 * (N / 3)) * px, 56.4 * px, 56.4 * px).toRect();
  };
  const auto darkBox = [&](const QRect& R) {
    QRect box;
    for (int y = R.top(); y <= R.bottom(); ++y)
      for (int x = R.left(); x <= R.right(); ++x)
        if (qGray(page.pixel(x, y)) < 100)
          box |= QRect(x, y, 1, 1);
    return box;
  };
  // The fax: a page of 8.47 x 4.08 inches across the square, its inch square.
  const QRect inch = darkBox(square(1));
  EXPECT_NEAR(inch.width(), inch.height(), 2);
  EXPECT_NEAR(inch.width(), 56.4 / 1.05 / (1728 / 204.0) * px, 2);
  // The photo stands: blue over red above white over green (ImageMagick's
  // reading of the file), in a picture taller than wide.
  const QRect photo = square(2);
  const QColor topLeft = page.pixelColor(photo.center() + QPoint(-int(8 * px), -int(15 * px)));
  const QColor topRight = page.pixelColor(photo.center() + QPoint(int(8 * px), -int(15 * px)));
  const QColor bottomLeft = page.pixelColor(photo.center() + QPoint(-int(8 * px), int(15 * px)));
  EXPECT_GT(topLeft.blue(), 150);
  EXPECT_LT(topLeft.red(), 80);
  EXPECT_GT(topRight.red(), 150);
  EXPECT_LT(topRight.blue(), 80);
  EXPECT_EQ(bottomLeft, QColor(Qt::white));
  EXPECT_EQ(page.pixelColor(photo.center() + QPoint(-int(23 * px), -int(10 * px))), QColor(Qt::white))
    << "the photo lies on its side";
  // The half transparent PNG in its full red, as the label prints it.
  const QColor red = page.pixelColor(square(4).center());
  EXPECT_GE(red.red(), 245);
  EXPECT_LE(red.green(), 10);
  EXPECT_LE(red.blue(), 10);
}

TEST_F(GrafikKatalogPrint, OneJobPerPageTitledAsSaid)
{
  Pictures(10);
  platform::SetApplicationPrinter(std::make_unique<platform::QtPrinterDevice>(false));
  const QString a = QStringLiteral(QUIRA_TEST_OUT "/katalog_job1.pdf");
  const QString b = QStringLiteral(QUIRA_TEST_OUT "/katalog_job2.pdf");
  Fakes.FileDialogs->SaveAnswers = {a, b};
  K.Settings.SinglePage = true;
  K.Print();
  platform::SetApplicationPrinter(nullptr);
  EXPECT_TRUE(RunTool(QStringLiteral("pdfinfo"), {a}).contains(QStringLiteral("EtikettenSeite 1")));
  EXPECT_TRUE(RunTool(QStringLiteral("pdfinfo"), {b}).contains(QStringLiteral("Etiketten 2")));
  EXPECT_TRUE(
    RunTool(QStringLiteral("pdfinfo"), {b}).contains(QRegularExpression(QStringLiteral("Pages:\\s+1"))));
}

// The PDF dialog starts in the folder the file dialogs used last; a
// catalogue written elsewhere makes its folder that one, for the next page's
// job too.
TEST_F(GrafikKatalogPrint, ThePdfDialogStartsInTheLastFolderAndKeepsItsOwn)
{
  Pictures(10);
  QTemporaryDir Folders;
  const QString Last = Folders.filePath(QStringLiteral("Ablage"));
  const QString Out = Folders.filePath(QStringLiteral("Kataloge"));
  ASSERT_TRUE(QDir().mkpath(Last));
  ASSERT_TRUE(QDir().mkpath(Out));
  GetRegIniFile().WriteString(QStringLiteral("Allgemein"), QStringLiteral("SaveDir"), Last);
  platform::SetApplicationPrinter(std::make_unique<platform::QtPrinterDevice>(false));
  Fakes.FileDialogs->SaveAnswers = {Out + QStringLiteral("/seite1.pdf"), Out + QStringLiteral("/seite2.pdf")};
  K.Settings.SinglePage = true;
  K.Print();
  platform::SetApplicationPrinter(nullptr);
  ASSERT_EQ(Fakes.FileDialogs->SaveShown.size(), 2);
  EXPECT_EQ(QDir(Fakes.FileDialogs->SaveShown[0].Folder), QDir(Last));
  EXPECT_EQ(QDir(Fakes.FileDialogs->SaveShown[1].Folder), QDir(Out));
  EXPECT_TRUE(QFile::exists(Out + QStringLiteral("/seite2.pdf")));
  const QString Kept =
    GetRegIniFile().ReadString(QStringLiteral("Allgemein"), QStringLiteral("SaveDir"), QString());
  EXPECT_EQ(QDir(Kept), QDir(Out));
}

TEST_F(GrafikKatalogPrint, CancelOnTheFirstPicturePrintsNoPage)
{
  Pictures(3);
  FakePrinterList printer;
  K.OnProgress = [&](int I) {
    if (I == 0)
      K.Cancel();
  };
  K.Print();
  EXPECT_TRUE(printer->LogOf(QStringLiteral("Abort")).size() == 1);
  EXPECT_TRUE(printer->LogOf(QStringLiteral("EndDoc")).isEmpty());
  EXPECT_TRUE(Chooser.isEnabled());
}

// The chooser is modal over the main window and disabled while the job runs:
// the progress window still takes a click on Abbrechen and Escape, sent as
// the window system sends them, and the job stops at the next picture.
TEST_F(GrafikKatalogPrint, AbbrechenAndEscapeStopTheJobAtTheNextPicture)
{
  Pictures(20); // 9 to a page: 3 pages
  const struct
  {
    const char* Name;
    bool Escape;
  } cases[] = {{"Click", false}, {"Escape", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    FakePrinterList printer;
    QWidget main;
    main.resize(600, 400);
    QDialog chooser(&main);
    chooser.setWindowModality(Qt::ApplicationModal);
    main.show();
    chooser.show();
    K.Chooser = &chooser;
    bool live = false;
    int drawnAfter = -1;
    K.OnProgress = [&](int I) {
      if (I == 10)
        drawnAfter = printer->Pages;
      if (I != 4)
        return;
      TDlgGrafikDruckAbbrechen* progress = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TDlgGrafikDruckAbbrechen*>(w); p && p->isVisible())
          progress = p;
      ASSERT_NE(progress, nullptr);
      live = progress->BtnAbbrechen->isEnabled() && progress->lGrafik->isEnabled();
      QWindow* window = progress->windowHandle();
      ASSERT_NE(window, nullptr);
      if (c.Escape) {
        QTest::keyClick(window, Qt::Key_Escape);
      } else {
        const QPoint at = progress->BtnAbbrechen->mapTo(progress, progress->BtnAbbrechen->rect().center());
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
      }
    };
    K.Print();
    EXPECT_TRUE(live);
    EXPECT_EQ(printer->LogOf(QStringLiteral("Abort")).size(), 1);
    EXPECT_TRUE(printer->LogOf(QStringLiteral("EndDoc")).isEmpty());
    EXPECT_TRUE(printer->LogOf(QStringLiteral("NewPage")).isEmpty());
    EXPECT_EQ(drawnAfter, -1);
    EXPECT_TRUE(chooser.isEnabled());
  }
  K.Chooser = &Chooser;
}

TEST_F(GrafikKatalogPrint, NoRowStopsBeforeAnyPage)
{
  Pictures(2);
  FakePrinterList printer;
  K.Settings.NumCellsX = 1;
  K.Settings.RandOben = K.Settings.RandUnten = 50;
  try {
    K.Print();
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Auf die Seite passt keine Bildzeile")));
  }
  EXPECT_TRUE(printer->LogOf(QStringLiteral("BeginDoc")).isEmpty());
  EXPECT_TRUE(Chooser.isEnabled());
}

TEST_F(GrafikKatalogPrint, SettingsDialogRoundTripAndScreenshots)
{
  FakePrinterList printer;
  TGrafikDruckSettings s;
  s.ReadPrintSettings();
  EXPECT_DOUBLE_EQ(s.RandLinks, 20);
  TDlgGrafikenDrucken d;
  d.Fill(s);
  d.cbSinglePage->setChecked(true);
  TGrafikDruckSettings t;
  d.Take(t);
  EXPECT_DOUBLE_EQ(t.RandLinks, 20);
  EXPECT_DOUBLE_EQ(t.RandUnten, 10);
  EXPECT_EQ(t.NumCellsX, 3);
  EXPECT_TRUE(t.SinglePage);
  t.WritePrintSettings();
  TGrafikDruckSettings u;
  u.ReadPrintSettings();
  EXPECT_TRUE(u.SinglePage);
  d.grab().save(QStringLiteral(QUIRA_TEST_OUT "/dlg_grafikendrucken.png"));
  TDlgGrafikDruckAbbrechen a;
  a.lGrafik->setText(QStringLiteral("Drucke Grafik 3 von 12"));
  a.lSeite->setText(QStringLiteral("Drucke Seite 1 von 2"));
  a.grab().save(QStringLiteral(QUIRA_TEST_OUT "/dlg_grafikdruckabbrechen.png"));
}
} // namespace pictures_grafik_katalog_test_cases
