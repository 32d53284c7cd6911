// The pictures of both folder figures, found in the drawn pixels: the older
// outline's root, folder and plus icons from the program's own metafiles,
// and the listing figure's line icons and plus/minus boxes.
#include "FakeDocumentContext.h"
#include "common/FakeServices.h"
#include "common/PeakMemory.h"
#include "core/ScaleCanvas.h"
#include "core/VXMetaFile.h"
#include "document/DirOutline.h"
#include "document/DirOutline2.h"
#include "specials/MMFontHelper.h"
#include "specials/VXOutlDataList.h"
#include "specials/VXTreeData.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <memory>
#include <vector>

namespace document_dir_outline_icons_test_cases {

// 12 pixels a millimetre: a 12-point row is about 57 pixels high.
constexpr float IconsPixelsPerMM = 12;

struct PixelBox
{
  int X1, Y1, X2, Y2; // inclusive
};

// The square of Size mm about the point (CX, CY) mm, in device pixels.
PixelBox BoxAround(TScaleCanvas& S, double CX, double CY, double Size)
{
  const int x = S.XToDevice(float(CX)), y = S.YToDevice(float(CY));
  const int h = S.MMToPixels(float(Size / 2));
  return {x - h, y - h, x + h, y + h};
}

bool Near(QRgb P, int R, int G, int B, int Tolerance = 14)
{
  return std::abs(qRed(P) - R) <= Tolerance && std::abs(qGreen(P) - G) <= Tolerance &&
         std::abs(qBlue(P) - B) <= Tolerance;
}

template <typename F>
int CountIn(const QImage& I, const PixelBox& B, F Pred)
{
  int n = 0;
  for (int y = std::max(0, B.Y1); y <= std::min(I.height() - 1, B.Y2); ++y)
    for (int x = std::max(0, B.X1); x <= std::min(I.width() - 1, B.X2); ++x)
      n += Pred(I.pixel(x, y)) ? 1 : 0;
  return n;
}

template <typename F>
int CountAll(const QImage& I, F Pred)
{
  return CountIn(I, {0, 0, I.width() - 1, I.height() - 1}, Pred);
}

// The colours of the outline's own pictures.
bool DiscBlue(QRgb P) { return Near(P, 170, 196, 232); }
bool FolderYellow(QRgb P) { return Near(P, 226, 178, 60) || Near(P, 250, 214, 110); }
bool Dark(QRgb P) { return qGray(P) < 90; }

class DirOutlineIcons : public ::testing::Test
{
protected:
  FakeServices Fakes;
  FakeDocumentContext Ctx{1200, 1100, IconsPixelsPerMM};

  QImage Printed(TFigure& F)
  {
    Ctx.Scaler.Bitmap->GetBrush() = platform::Brush{clWhite, platform::BrushStyle::Solid};
    Ctx.Scaler.Bitmap->FillRect(TRect(0, 0, 1200, 1100));
    F.PaintTo(Ctx.Scaler);
    return Ctx.Scaler.Bitmap->Snapshot();
  }
};

// A root and two folders: "Bilder" holds closed subfolders, "Musik" none.
std::unique_ptr<TDirOutline> MakeOutline(FakeDocumentContext& Ctx)
{
  auto t = std::make_unique<TDirOutline>(&Ctx);
  t->CenterX = 50;
  t->CenterY = 45;
  t->Width = 70;
  t->Height = 50;
  const struct
  {
    const char* Path;
    bool Sub;
  } folders[] = {{"/media/cd/Bilder", true}, {"/media/cd/Musik", false}};
  for (const auto& f : folders) {
    auto d = std::make_unique<TVXOutlData>();
    d->Path = QString::fromLatin1(f.Path);
    d->Visible = true;
    d->HasSubfolders = f.Sub;
    t->Folders().Add(std::move(d));
  }
  t->Folders().GetItem(1).IsLast = t->Folders().GetItem(1).IsLastShown = true;
  t->Recalc();
  return t;
}

TEST_F(DirOutlineIcons, OutlinePicturesComeFromTheProgramsOwnMetafiles)
{
  TDirOutline t(&Ctx);
  EXPECT_FALSE(t.RootIcon->IsEmpty());
  EXPECT_FALSE(t.FolderIcon->IsEmpty());
  EXPECT_FALSE(t.PlusIcon->IsEmpty());
}

// The three pictures are the program's, the same for every listing: a
// document of many listings holds them once, not once a listing (200,000
// listings took 5.7 GB to open so).
TEST_F(DirOutlineIcons, ManyListingsHoldThePicturesOnce)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(peak_memory::ExitWithPeak(
                [&] {
                  std::vector<std::unique_ptr<TDirOutline>> Many;
                  for (int i = 0; i < 2000; ++i)
                    Many.push_back(std::make_unique<TDirOutline>(&Ctx));
                  return !Many.back()->FolderIcon->IsEmpty();
                },
                16 << 10),
              testing::ExitedWithCode(0), "");
}

// Lines off, so each picture's place holds nothing but the picture.
TEST_F(DirOutlineIcons, OutlineDrawsRootFolderAndPlusIconsInTheirPlaces)
{
  auto t = MakeOutline(Ctx);
  t->ShowLines = false;
  const QImage img = Printed(*t);
  const double rh = t->RowHeight;
  ASSERT_GT(rh, 4.0);
  ASSERT_LT(rh, 5.5);
  const double x0 = t->GetLeft() + 0.25, y0 = t->GetTop() + 0.25;
  TScaleCanvas& s = Ctx.Scaler;

  // The disc at the top of the column, with no other picture in its row.
  const PixelBox root = BoxAround(s, x0 + rh / 2, y0 + rh / 2, 0.9 * rh);
  EXPECT_GT(CountIn(img, root, DiscBlue), 200);
  EXPECT_EQ(CountIn(img, BoxAround(s, x0 + 1.5 * rh, y0 + rh / 2, 0.8 * rh), FolderYellow), 0);

  // A folder in band 1 of each row; the plus in band 0 of the first only.
  for (int row = 1; row <= 2; ++row) {
    const double cy = y0 + row * rh + rh / 2;
    const PixelBox folder = BoxAround(s, x0 + 1.5 * rh, cy, 0.8 * rh);
    EXPECT_GT(CountIn(img, folder, FolderYellow), 300) << "row " << row;
    const PixelBox plus = BoxAround(s, x0 + 0.5 * rh, cy, 0.5 * rh);
    if (row == 1) {
      EXPECT_GT(CountIn(img, plus, Dark), 60);
      // The bar through the middle and the frame's left edge are dark; the
      // box between them is white.
      const int cx = s.XToDevice(float(x0 + 0.5 * rh)), py = s.YToDevice(float(cy));
      const int quarter = s.MMToPixels(float(rh / 8));
      EXPECT_TRUE(Dark(img.pixel(cx, py)));
      EXPECT_EQ(img.pixel(cx - quarter, py - quarter) & 0xffffff, 0xffffffu);
      EXPECT_GT(CountIn(img, {plus.X1, py - 2, plus.X1 + quarter, py + 2}, Dark), 0);
    } else {
      EXPECT_EQ(CountIn(img, plus, Dark), 0);
    }
  }
  img.save(QStringLiteral(QUIRA_TEST_OUT "/diroutline-icons.png"));
}

TEST_F(DirOutlineIcons, OutlineSwitchesLeaveTheirPicturesOut)
{
  auto t = MakeOutline(Ctx);
  t->ShowLines = false;
  t->ShowFolders = false;
  t->ShowPlus = false;
  const QImage img = Printed(*t);
  EXPECT_EQ(CountAll(img, FolderYellow), 0);
  const double x0 = t->GetLeft() + 0.25, y0 = t->GetTop() + 0.25, rh = t->RowHeight;
  EXPECT_EQ(CountIn(img, BoxAround(Ctx.Scaler, x0 + 0.5 * rh, y0 + 1.5 * rh, 0.5 * rh), Dark), 0);
  // The root picture stays: it has no switch.
  EXPECT_GT(CountAll(img, DiscBlue), 200);
}

// A look with everything on, turned, in two columns (saved, not judged).
TEST_F(DirOutlineIcons, OutlineWithLinesAndTurned)
{
  auto t = MakeOutline(Ctx);
  for (int i = 0; i < 3; ++i) {
    auto d = std::make_unique<TVXOutlData>();
    d->Path = QStringLiteral("/media/cd/Bilder/Urlaub %1").arg(i);
    d->Level = 1;
    d->Visible = true;
    d->HasSubfolders = i == 1;
    d->IsLast = d->IsLastShown = i == 2;
    t->Folders().Add(std::move(d));
  }
  // Move them below "Bilder": the list is in tree order.
  TVXOutlDataList sorted;
  const int order[] = {0, 2, 3, 4, 1};
  for (int i : order) {
    auto d = std::make_unique<TVXOutlData>(t->Folders().GetItem(i));
    sorted.Add(std::move(d));
  }
  t->Folders().Assign(sorted);
  const QImage flat = Printed(*t);
  EXPECT_GT(CountAll(flat, FolderYellow), 5 * 300);
  EXPECT_GT(CountAll(flat, DiscBlue), 200);
  flat.save(QStringLiteral(QUIRA_TEST_OUT "/diroutline-icons-lines.png"));
  t->Angle = 30;
  t->Recalc();
  const QImage turned = Printed(*t);
  // Turned pictures keep their colours (a few edge pixels more or less).
  EXPECT_NEAR(CountAll(turned, FolderYellow), CountAll(flat, FolderYellow), CountAll(flat, FolderYellow) / 5);
  EXPECT_NEAR(CountAll(turned, DiscBlue), CountAll(flat, DiscBlue), CountAll(flat, DiscBlue) / 5);
  turned.save(QStringLiteral(QUIRA_TEST_OUT "/diroutline-icons-turned.png"));
}

// The listing figure: a root with a magenta icon, a closed and an open
// folder with green icons; branch lines off.
TEST_F(DirOutlineIcons, ListingFigureDrawsLineIconsAndPlusMinusBoxes)
{
  TDirOutline2 t(&Ctx);
  t.CenterX = 50;
  t.CenterY = 45;
  t.Width = 70;
  t.Height = 50;
  TVXTreeData& d = t.Tree();
  d.SetShowBranchLines(false);
  d.SetShowFileSize(false);
  d.SetShowFileDate(false);
  for (QRgb c : {qRgba(200, 0, 200, 255), qRgba(0, 160, 0, 255)}) {
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(c);
    d.Images().Add(icon);
  }
  const struct
  {
    const char* Name;
    int Level;
    bool Expanded;
  } lines[] = {{"D:", 0, true}, {"Fotos", 1, false}, {"Musik", 1, true}, {"Alt", 2, false}};
  for (const auto& l : lines) {
    TVXTreeItem* it = d.AddItem();
    it->Name = QString::fromLatin1(l.Name);
    it->Level = l.Level;
    it->Shown = true;
    it->HasChildren = l.Level < 2;
    it->Expanded = l.Expanded;
    it->IsLast = l.Level == 2 || it->Name == QLatin1String("Musik");
    it->ImageIndex = l.Level == 0 ? 0 : 1;
  }
  t.Recalc();
  const QImage img = Printed(t);
  img.save(QStringLiteral(QUIRA_TEST_OUT "/dirlisting-icons.png"));

  TScaleCanvas& s = Ctx.Scaler;
  const double lh = 1.05 * MMFontHelper().TextHeightMM(t.Font, QStringLiteral("Xy"));
  const double left = t.CenterX - t.Width / 2, top = t.CenterY - t.Height / 2;
  auto magenta = [](QRgb P) { return Near(P, 200, 0, 200); };
  auto green = [](QRgb P) { return Near(P, 0, 160, 0); };
  // Icons in the band of their level.
  for (int row = 0; row < 4; ++row) {
    const int level = lines[row].Level;
    const PixelBox box = BoxAround(s, left + (level + 0.5) * lh, top + (row + 0.5) * lh, 0.9 * lh);
    const int area = (box.X2 - box.X1 + 1) * (box.Y2 - box.Y1 + 1);
    EXPECT_GT(CountIn(img, box, row == 0 ? +magenta : +green), area / 2) << "row " << row;
  }
  // Boxes one band to the left of the folders: the closed one a plus (its
  // upright bar above the middle), the open one a minus (white there).
  auto plusMinus = [&](int Row) {
    const int level = lines[Row].Level;
    return std::pair(s.XToDevice(float(left + lh / 2 + (level - 1) * lh)),
                     s.YToDevice(float(top + (Row + 0.5) * lh)));
  };
  const int step = std::max(1, s.MMToPixels(float(0.5 * lh / 9)));
  for (int row : {1, 2}) {
    const auto [cx, cy] = plusMinus(row);
    const PixelBox box{cx - 4 * step, cy - 4 * step, cx + 4 * step, cy + 4 * step};
    EXPECT_GT(CountIn(img, box, [](QRgb P) { return Near(P, 132, 130, 130, 20); }), 4 * step)
      << "row " << row;
    EXPECT_TRUE(Near(img.pixel(cx, cy), 31, 26, 23, 40)) << "row " << row;
    const bool upright = Near(img.pixel(cx, cy - int(1.5 * step)), 31, 26, 23, 40);
    EXPECT_EQ(upright, row == 1) << "row " << row;
  }
  // The line at level 2 has no children, so no box.
  const auto [rx, ry] = plusMinus(3);
  EXPECT_EQ(CountIn(img, {rx - 4 * step, ry - 4 * step, rx + 4 * step, ry + 4 * step},
                    [](QRgb P) { return Near(P, 132, 130, 130, 20); }),
            0);
}

} // namespace document_dir_outline_icons_test_cases
