#include "specials/ui/VXBaseOutline.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace specials_vx_outline_test_cases {

// "a" (with "a1" and "a2", "a2" with "a21") and "b", as a scan leaves them.
void FillSample(TVXOutlDataList& L)
{
  struct Row
  {
    const char* Path;
    int Level;
    bool Sub, Last;
  };
  for (const Row& r :
       {Row{"/m/a", 0, true, false}, Row{"/m/a/a1", 1, false, false}, Row{"/m/a/a2", 1, true, true},
        Row{"/m/a/a2/a21", 2, false, true}, Row{"/m/b", 0, false, true}}) {
    auto d = std::make_unique<TVXOutlData>();
    d->Path = QString::fromLatin1(r.Path);
    d->Level = r.Level;
    d->HasSubfolders = r.Sub;
    d->IsLast = r.Last;
    d->Visible = r.Level == 0;
    L.Add(std::move(d));
  }
}

QStringList RowNames(const TVXBaseOutline& O)
{
  QStringList r;
  for (int i = 0; i < O.count(); ++i)
    r << OutlineFolderName(O.Data().GetItem(O.LineOfRow(i)).Path);
  return r;
}

void SavePicture(QWidget& W, const char* Name)
{
  W.grab().save(QStringLiteral(QUIRA_TEST_OUT "/%1.png").arg(QString::fromLatin1(Name)));
}

TEST(VXOutline, OpenCloseByClickAndKeysReopensClosedChildren)
{
  TVXOutlDataList src;
  FillSample(src);
  TVXLayoutOutline o;
  o.resize(200, 120);
  int expands = 0, collapses = 0;
  o.OnExpand = [&] { ++expands; };
  o.OnCollapse = [&] { ++collapses; };
  o.SetData(src);
  o.show();
  EXPECT_EQ(RowNames(o), (QStringList{"a", "b"}));

  // The plus box of a level-0 row spans x 4..13.
  EXPECT_FALSE(o.HitExpander(0, 20));
  QTest::mouseClick(o.viewport(), Qt::LeftButton, {}, QPoint(20, 9)); // on the folder: nothing
  EXPECT_EQ(o.count(), 2);
  QTest::mouseClick(o.viewport(), Qt::LeftButton, {}, QPoint(9, 9));
  EXPECT_EQ(RowNames(o), (QStringList{"a", "a1", "a2", "b"}));
  EXPECT_EQ(expands, 1);
  o.setCurrentRow(2);
  QTest::keyClick(&o, Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_EQ(RowNames(o), (QStringList{"a", "a1", "a2", "a21", "b"}));
  SavePicture(o, "outline-layout");

  o.setCurrentRow(0);
  QTest::keyClick(&o, Qt::Key_Minus, Qt::KeypadModifier);
  EXPECT_EQ(RowNames(o), (QStringList{"a", "b"}));
  EXPECT_EQ(collapses, 1);
  o.Expand(0);
  EXPECT_EQ(RowNames(o), (QStringList{"a", "a1", "a2", "b"}));
  EXPECT_FALSE(o.Data().GetItem(2).Expanded);
  // Double click toggles; Left and Right keys do nothing.
  QTest::keyClick(&o, Qt::Key_Left);
  EXPECT_EQ(o.count(), 4);
  QTest::mouseDClick(o.viewport(), Qt::LeftButton, {}, QPoint(60, 9));
  EXPECT_EQ(o.count(), 2);
}

TEST(VXOutline, SelectionRulesAndTheShortLineOfTheLastShownRow)
{
  TVXOutlDataList src;
  FillSample(src);
  for (int i = 0; i < src.GetCount(); ++i)
    src.GetItem(i).Visible = true;
  TVXSelectOutline s;
  s.SetData(src);
  s.Deselect(0);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(s.Data().GetItem(i).Selection, 0) << i;
  EXPECT_EQ(s.Data().GetItem(4).Selection, 2);
  s.Select(3); // a21: a2 and a come back, a1 stays out
  EXPECT_EQ(s.Data().GetItem(0).Selection, 2);
  EXPECT_EQ(s.Data().GetItem(1).Selection, 0);
  EXPECT_EQ(s.Data().GetItem(2).Selection, 2);
  // Space on the current row toggles it.
  s.setCurrentRow(3);
  QTest::keyClick(&s, Qt::Key_Space);
  EXPECT_EQ(s.Data().GetItem(3).Selection, 0);
  s.setCurrentRow(1);
  QTest::keyClick(&s, Qt::Key_Space);
  EXPECT_EQ(s.Data().GetItem(1).Selection, 2);
  s.resize(200, 120);
  SavePicture(s, "outline-select");

  // a2 out: a1 is the last shown child of a and gets the short line.
  s.Deselect(2);
  TVXPreviewOutline p;
  p.resize(200, 80);
  p.SetData(s.Data());
  EXPECT_EQ(RowNames(p), (QStringList{"a", "a1", "b"}));
  EXPECT_FALSE(p.Data().GetItem(0).IsLastShown);
  EXPECT_TRUE(p.Data().GetItem(1).IsLastShown);
  EXPECT_TRUE(p.Data().GetItem(4).IsLastShown);
  const QImage img = p.grab().toImage();
  SavePicture(p, "outline-preview");
  // Row 1 (y 18..35): a1's own line at column 1 (x 27) stops at the middle,
  // a's line at column 0 goes on, being not the last.
  const int x1 = p.viewport()->mapTo(&p, QPoint(27, 0)).x();
  const int y0 = p.viewport()->mapTo(&p, QPoint(0, 18)).y();
  EXPECT_EQ(img.pixelColor(x1, y0 + 4), QColor(Qt::black));
  EXPECT_EQ(img.pixelColor(x1, y0 + 14), QColor(Qt::white));
  const int x0 = p.viewport()->mapTo(&p, QPoint(9, 0)).x();
  EXPECT_EQ(img.pixelColor(x0, y0 + 14), QColor(Qt::black));

  // Without folders the name moves one column left; lines can go.
  p.SetShowLines(false);
  p.SetShowFolders(false);
  const QImage bare = p.grab().toImage();
  EXPECT_EQ(bare.pixelColor(x1, y0 + 4), QColor(Qt::white));
}

TEST(VXOutline, ReadDriveOnTheScannerThread)
{
  QTemporaryDir d;
  ASSERT_TRUE(QDir(d.path()).mkpath("x/y"));
  ASSERT_TRUE(QDir(d.path()).mkpath(".z"));
  TVXLayoutOutline o;
  bool done = false;
  uint32_t last = 0;
  o.OnReadDone = [&] { done = true; };
  o.OnProgress = [&](TVXLayoutOutline*, uint32_t N) { last = N; };
  ASSERT_TRUE(o.ReadDrive(d.path()));
  EXPECT_TRUE(o.Reading());
  EXPECT_EQ(o.count(), 0); // nothing changes before the result arrives
  ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
  EXPECT_EQ(RowNames(o), (QStringList{".z", "x"}));
  EXPECT_EQ(last, 3u);
  EXPECT_EQ(o.Data().GetCount(), 3);
  EXPECT_FALSE(o.Reading());
  EXPECT_FALSE(o.ProgressText().isEmpty());
}

TEST(VXOutline, BitmapSizes)
{
  const int sizes[][3] = {{9801, 15, 13}, {9802, 16, 13}, {9803, 9, 9},   {9804, 9, 9},
                          {9805, 10, 10}, {9806, 10, 10}, {9807, 10, 10}, {9808, 9, 9}};
  for (const auto& s : sizes)
    EXPECT_EQ(OutlineBitmap(s[0]).size(), QSize(s[1], s[2])) << s[0];
  EXPECT_TRUE(OutlineBitmap(9800).isNull());
}

} // namespace specials_vx_outline_test_cases
