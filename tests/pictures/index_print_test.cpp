#include "pictures/IndexPrintLayout.h"
#include "pictures/ui/IndexPrint.h"

#include "common/FakeServices.h"
#include "common/PeakMemory.h"
#include "core/RegIniFile.h"
#include "core/SettingsEnv.h"
#include "core/ui/KVSpinEdit.h"
#include "core/ui/VXFolderTree.h"
#include "core/ui/ZRTValidateEdit.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMutex>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/DefaultTexts.h"
#include "core/Localizer.h"

namespace pictures_index_print_test_cases {

namespace {

// Pictures of distinct colours and shapes.
void WritePictures(const QString& Folder, int N)
{
  for (int i = 0; i < N; ++i) {
    QImage img(40 + 13 * (i % 4), 30 + 7 * (i % 3), QImage::Format_RGB32);
    img.fill(QColor::fromHsv((i * 47) % 360, 200, 60 + (i * 17) % 160));
    const char* fmt = i % 2 ? "PNG" : "JPG";
    img.save(
      QStringLiteral("%1/p%2.%3").arg(Folder).arg(i, 2, 10, QLatin1Char('0')).arg(i % 2 ? "png" : "jpg"),
      fmt);
  }
}

int NonWhite(const QImage& Img)
{
  int n = 0;
  for (int y = 0; y < Img.height(); ++y)
    for (int x = 0; x < Img.width(); ++x)
      if ((Img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
        ++n;
  return n;
}

class IndexPrintTest : public ::testing::Test
{
protected:
  TSettingsEnv Env;
  FakeServices Fakes;
  QTemporaryDir Dir;

  // A wizard on Folder; page 1 rendered to its end.
  QImage Render(TIndexPrint& W, const QString& Folder)
  {
    W.FolderTree->SetActive(true);
    W.FolderTree->SelectPath(Folder);
    EXPECT_TRUE(W.WaitForWorkers());
    W.GoToPage(1);
    EXPECT_TRUE(W.WaitForWorkers());
    return W.Collage.copy();
  }
};

} // namespace

TEST(CollageRandom, FirstValuesAsComputedByHand)
{
  // seed 0 -> 1 -> 134775814 -> 3698175007 -> 870078620; index = seed x N >> 32.
  TCollageRandom r;
  EXPECT_EQ(r.Next(1000), 0);
  EXPECT_EQ(r.Seed, 1u);
  EXPECT_EQ(r.Next(1000), 31);
  EXPECT_EQ(r.Next(1000), 861);
  EXPECT_EQ(r.Seed, 3698175007u);
  EXPECT_EQ(r.Next(10), 2);
  // Three entries: 3 x 3 - 2 = 7 exchanges, 14 draws.
  TCollageRandom s;
  QStringList l{"a", "b", "c"};
  ShuffleFiles(l, s);
  TCollageRandom t;
  for (int i = 0; i < 14; ++i)
    t.Next(3);
  EXPECT_EQ(s.Seed, t.Seed);
  EXPECT_EQ(l.size(), 3);
}

TEST(CollageLayout, RowSpanInEllipse)
{
  struct Case
  {
    int W, H, Rows, R, X, XEnd;
  };
  const Case cases[] = {
    // Top row: half-chord at its bottom edge sqrt(1000 x 100 - 100^2) = 300, x 2 for the width.
    {2000, 1000, 10, 0, 400, 1600}, {2000, 1000, 10, 4, 0, 2000}, // holds the middle line
    {2000, 1000, 10, 5, 0, 2000},                                 // sqrt(500 x 500) = 500 at its top
    {2000, 1000, 10, 9, 400, 1600}, {1000, 1000, 4, 0, 67, 933},  // sqrt(1000 x 250 - 250^2) = 433
    {1001, 1001, 1, 0, 0, 1001},
  };
  for (const Case& c : cases) {
    int x = -1, e = -1;
    RowSpanInEllipse(c.W, c.H, c.Rows, c.R, x, e);
    EXPECT_EQ(x, c.X) << c.W << "x" << c.H << " row " << c.R;
    EXPECT_EQ(e, c.XEnd) << c.W << "x" << c.H << " row " << c.R;
  }
  EXPECT_EQ(CollageSide(210), 2480);
  EXPECT_EQ(CollageSide(15), 177);
  EXPECT_EQ(CollageSide(100), 1181);
}

// Rows of no height (more rows than the collage has pixels) and pictures
// too thin to reach a pixel at their row's height end their rows: the
// collage is finished, never filled for ever. In a child under a time
// limit.
TEST(CollageLayout, RowsOfNoHeightAndThinPicturesEnd)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct
  {
    const char* Name;
    double Breite, Hoehe;
    int Rows;
    QSize Picture;
    bool Circle;
  } Cases[] = {
    {"20 x 1 mm in 30 rows", 20, 1, 30, {40, 30}, false},
    {"20 x 1 mm in 30 rows, round", 20, 1, 30, {40, 30}, true},
    {"a picture 1000 times as high as wide", 20, 30, 30, {1, 1000}, false},
    {"a picture 1000 times as high as wide, round", 20, 30, 30, {1, 1000}, true},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    EXPECT_EXIT(peak_memory::ExitWithinLimits(
                  [&] {
                    QImage Collage(CollageSide(C.Breite), CollageSide(C.Hoehe), QImage::Format_RGB888);
                    Collage.fill(Qt::white);
                    QImage Picture(C.Picture, QImage::Format_RGB32);
                    Picture.fill(Qt::blue);
                    QMutex Lock;
                    TCollageRandom Random;
                    TCollageRenderer R;
                    R.Collage = &Collage;
                    R.Lock = &Lock;
                    R.Files = {QStringLiteral("a.png"), QStringLiteral("b.png")};
                    R.Random = &Random;
                    R.Rows = C.Rows;
                    R.Circle = C.Circle;
                    R.Load = [&](const QString&) { return Picture; };
                    R.Fill();
                    return R.Drawn > 0;
                  },
                  256, 20),
                testing::ExitedWithCode(0), "");
  }
}

TEST(CollageLayout, CollectsTheExtensionsInOrderAndSubfolders)
{
  QTemporaryDir d;
  QDir(d.path()).mkpath(QStringLiteral("sub/deeper"));
  for (const char* n :
       {"a.png", "b.JPG", "c.jpeg", "d.bmp", "e.txt", ".hidden.png", "sub/f.gif", "sub/deeper/g.tif"}) {
    QFile f(d.filePath(QString::fromLatin1(n)));
    f.open(QIODevice::WriteOnly);
  }
  std::atomic<bool> stop{false};
  QStringList l;
  CollectCollageFiles(l, d.path(), false, stop);
  QStringList names;
  for (const QString& p : l)
    names << QFileInfo(p).fileName();
  EXPECT_EQ(names, (QStringList{"d.bmp", "b.JPG", "c.jpeg", "a.png"}));
  l.clear();
  CollectCollageFiles(l, d.path(), true, stop);
  EXPECT_EQ(l.size(), 6);
  EXPECT_TRUE(l.contains(d.path() + "/sub/deeper/g.tif"));
}

TEST_F(IndexPrintTest, TypesSetTheSizeAndEditingResetsTheType)
{
  TIndexPrint w;
  EXPECT_EQ(w.size(), QSize(688, 408));
  w.cbTyp->setCurrentIndex(1);
  EXPECT_DOUBLE_EQ(w.feBreite->GetValue(), 122);
  EXPECT_DOUBLE_EQ(w.feHoehe->GetValue(), 122);
  EXPECT_EQ(w.seAnzahlZeilen->GetValue(), 12);
  EXPECT_EQ(w.cbFuellform->currentIndex(), 1);
  EXPECT_EQ(w.cbTyp->currentIndex(), 1);
  w.feBreite->SetValue(100);
  EXPECT_EQ(w.cbTyp->currentIndex(), 0);
  w.cbTyp->setCurrentIndex(3);
  EXPECT_DOUBLE_EQ(w.feBreite->GetValue(), 153);
  EXPECT_DOUBLE_EQ(w.feHoehe->GetValue(), 120);
  EXPECT_EQ(w.cbFuellform->currentIndex(), 0);
}

TEST_F(IndexPrintTest, StripSizeSameCollageInANewWizardAndAnotherOnASecondRender)
{
  WritePictures(Dir.path(), 9);
  QImage first, second;
  {
    TIndexPrint w;
    w.cbTyp->setCurrentIndex(4); // Bilderstreifen
    first = Render(w, Dir.path());
    EXPECT_EQ(first.size(), QSize(2480, 177));
    EXPECT_TRUE(w.BtnWeiter->isEnabled());
    // The strip is full: its last column holds a picture.
    EXPECT_NE(first.pixel(2479, 88) & 0xFFFFFF, 0xFFFFFFu);
    first.save(QStringLiteral(QUIRA_TEST_OUT "/collage_strip.png"));
    w.GoToPage(0);
    w.GoToPage(1);
    ASSERT_TRUE(w.WaitForWorkers());
    EXPECT_NE(w.Collage, first);
    w.GoToPage(2);
    EXPECT_EQ(w.result(), QDialog::Accepted);
  }
  EXPECT_EQ(GetRegIniFile().ReadInteger(QStringLiteral("IndexPrint"), QStringLiteral("Typ"), -1), 4);
  EXPECT_EQ(GetRegIniFile().ReadString(QStringLiteral("IndexPrint"), QStringLiteral("LastDir"), QString()),
            Dir.path());
  {
    // The stored type and size come back; the same folder gives the same collage.
    TIndexPrint w;
    EXPECT_EQ(w.cbTyp->currentIndex(), 4);
    second = Render(w, Dir.path());
  }
  EXPECT_EQ(second, first);
}

TEST_F(IndexPrintTest, CircleCollageStaysInsideTheEllipse)
{
  WritePictures(Dir.path(), 7);
  TIndexPrint w;
  w.cbTyp->setCurrentIndex(1); // CD Ringetikett
  w.cbSubdirs->setChecked(false);
  const QImage c = Render(w, Dir.path());
  EXPECT_EQ(c.size(), QSize(1441, 1441));
  c.save(QStringLiteral(QUIRA_TEST_OUT "/collage_circle.png"));
  // Corners outside the circle stay white, the centre is covered.
  EXPECT_EQ(c.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(c.pixel(1435, 1435) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_NE(c.pixel(720, 720) & 0xFFFFFF, 0xFFFFFFu);
  w.show();
  w.grab().save(QStringLiteral(QUIRA_TEST_OUT "/indexprint_page1.png"));
  w.GoToPage(0);
  w.grab().save(QStringLiteral(QUIRA_TEST_OUT "/indexprint_page0.png"));
}

TEST_F(IndexPrintTest, GoingBackStopsTheRender)
{
  WritePictures(Dir.path(), 5);
  TIndexPrint w;
  w.FolderTree->SetActive(true);
  w.FolderTree->SelectPath(Dir.path());
  ASSERT_TRUE(w.WaitForWorkers());
  w.feBreite->SetValue(220);
  w.feHoehe->SetValue(310);
  w.seAnzahlZeilen->SetValue(30);
  w.GoToPage(1);
  EXPECT_FALSE(w.BtnWeiter->isEnabled());
  w.GoToPage(0);
  EXPECT_FALSE(w.Rendering());
  EXPECT_TRUE(w.BtnWeiter->isEnabled());
  EXPECT_TRUE(w.BtnWeiter->text().startsWith(QStringLiteral("Weiter")));
  EXPECT_FALSE(w.BtnZurueck->isEnabled());
}

TEST_F(IndexPrintTest, UnreadableFilesEndWhite)
{
  for (const char* n : {"a.jpg", "b.png", "c.bmp"}) {
    QFile f(Dir.filePath(QString::fromLatin1(n)));
    f.open(QIODevice::WriteOnly);
    f.write("not a picture at all");
  }
  TIndexPrint w;
  w.feBreite->SetValue(40);
  w.feHoehe->SetValue(30);
  const QImage c = Render(w, Dir.path());
  EXPECT_FALSE(w.Rendering());
  EXPECT_EQ(w.FileCount(), 3);
  EXPECT_EQ(NonWhite(c), 0);
  EXPECT_FALSE(w.BtnWeiter->isEnabled());
  EXPECT_EQ(c.size(), QSize(472, 354));
}

TEST_F(IndexPrintTest, EnglishTexts)
{
  QTemporaryDir lang;
  ASSERT_TRUE(QFile::copy(QStringLiteral(QUIRA_TEST_DATA "/../../resources/lang/101.ini"),
                          lang.filePath(QStringLiteral("101.ini"))));
  auto l = std::make_unique<TLocalizer>();
  RegisterGlobalDefaultTexts(*l);
  l->SetLanguageFolder(lang.path());
  ResetLocalizer(std::move(l));
  InstallWidgetTextAccess(Localizer());
  Localizer().SetLanguage(1);
  {
    TIndexPrint w;
    EXPECT_EQ(w.BtnWeiter->text(), QStringLiteral("Next >>"));
    EXPECT_EQ(w.cbTyp->itemText(4), QStringLiteral("Picture strip"));
    EXPECT_EQ(w.lblInfo2->text(), QStringLiteral("0 files were found"));
    w.grab().save(QStringLiteral(QUIRA_TEST_OUT "/indexprint_page0_en.png"));
    w.GoToPage(1);
    EXPECT_EQ(w.BtnWeiter->text(), QStringLiteral("OK"));
    w.GoToPage(0);
  }
  ResetLocalizer();
}
} // namespace pictures_index_print_test_cases
