// The folder outline figure: its record written by hand, byte-exact round
// trips of record and undo state, damaged records, and the listing's
// columns, gaps, low boxes, root icon and turning.
#include "FakeDocumentContext.h"
#include "RecordBytes.h"
#include "common/FakeServices.h"
#include "common/PeakMemory.h"
#include "core/Exception.h"
#include "core/ScaleCanvas.h"
#include "core/VXMetaFile.h"
#include "document/DirOutline.h"
#include "document/DocumentPreview.h"
#include "document/EtikettFiler.h"
#include "document/FigureDialogs.h"
#include "document/UndoStream.h"
#include "platform/CanvasRecording.h"
#include "specials/VXOutlDataList.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cmath>

namespace document_dir_outline_test_cases {

struct Item
{
  const char* Path;
  int Level;
  bool Visible, Sub, Expanded, Last;
  int Print;
  bool LastShown;
};

// Centre (50, 40), 80 x 60 mm, no fill; Arial 12; plus, folders, lines;
// one column; the items as given.
RecordBytes OutlineRecord(std::initializer_list<Item> Items, int32_t Count = -1)
{
  RecordBytes r;
  r.Byte(11)
    .Base(50, 40, 80, 60, 0, 0, 0)
    .Line(false, double(0.1f), 0, 0)
    .Longint(-100)
    .FillNone()
    .Margins(1, 1, 1, 1)
    .String("Arial")
    .Integer(12)
    .Longint(0)
    .Boolean(false)
    .Boolean(true)
    .Boolean(false)
    .Boolean(false)
    .Boolean(true)
    .Boolean(true)
    .Boolean(true)
    .Integer(1)
    .Integer(Count == -1 ? int32_t(Items.size()) : Count);
  for (const Item& i : Items)
    r.String(i.Path)
      .String("zweiter")
      .Integer(i.Level)
      .Boolean(i.Visible)
      .Boolean(i.Sub)
      .Boolean(i.Expanded)
      .Boolean(i.Last)
      .Integer(i.Print)
      .Boolean(i.LastShown)
      .Boolean(false);
  return r;
}

std::unique_ptr<TDirOutline> ReadOutline(const QByteArray& Bytes)
{
  TMemoryStream s(Bytes);
  TEtikettFiler f(nullptr, &s);
  std::unique_ptr<TFigure> fig;
  EXPECT_TRUE(f.ReadFigure(fig));
  EXPECT_EQ(s.pos(), Bytes.size());
  auto* t = dynamic_cast<TDirOutline*>(fig.get());
  if (!t)
    return nullptr;
  fig.release();
  return std::unique_ptr<TDirOutline>(t);
}

QByteArray WriteOutline(TDirOutline& T)
{
  TMemoryStream s;
  TEtikettFiler f(nullptr, &s);
  T.SaveToFiler(f);
  return s.data();
}

const std::initializer_list<Item> Sample = {
  {"C:\\Daten", 0, true, true, true, false, 2, false},
  {"C:\\Daten\\Bilder", 1, true, false, false, false, 0, false},
  {"C:\\Daten\\Musik", 1, true, true, false, true, 2, true},
  {"C:\\Daten\\Musik\\Alt", 2, false, false, false, true, 2, false},
  {"/media/cd/Texte", 0, true, false, false, true, 2, true},
};

TEST(DirOutline, HandWrittenRecordReadsAndWritesBackByteForByte)
{
  FakeServices fakes;
  const QByteArray bytes = OutlineRecord(Sample).B;
  auto t = ReadOutline(bytes);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->Kind, fkDirOutline);
  EXPECT_EQ(t->Font.Name(), "Arial");
  EXPECT_EQ(t->Font.Size(), 12);
  EXPECT_EQ(t->Font.Style(), platform::fsItalic);
  EXPECT_TRUE(t->ShowPlus && t->ShowFolders && t->ShowLines);
  EXPECT_EQ(t->Columns, 1);
  ASSERT_EQ(t->Folders().GetCount(), 5);
  const TVXOutlData& m = t->Folders().GetItem(2);
  EXPECT_EQ(m.Path, "C:\\Daten\\Musik");
  EXPECT_EQ(m.SecondText, "zweiter");
  EXPECT_EQ(m.Level, 1);
  EXPECT_TRUE(m.Visible && m.HasSubfolders && !m.Expanded && m.IsLast && m.IsLastShown && !m.ExtraFlag);
  EXPECT_EQ(t->Folders().GetItem(1).Selection, 0);
  EXPECT_EQ(WriteOutline(*t), bytes);
  // The fuzz target's seed is this record after its code byte.
  QFile seed(QStringLiteral(QUIRA_TEST_DATA "/../fuzz/seeds/fuzz_diroutline/record.bin"));
  ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
  EXPECT_EQ(seed.readAll(), bytes.mid(1));

  // Clone and undo state: independent copies, the same bytes.
  auto c = t->Clone();
  auto* copy = dynamic_cast<TDirOutline*>(c.get());
  ASSERT_TRUE(copy);
  t->Folders().GetItem(0).Path = "x";
  EXPECT_EQ(copy->Folders().GetItem(0).Path, "C:\\Daten");
  EXPECT_EQ(WriteOutline(*copy), bytes);
  TVXUndoStream u1;
  copy->SaveToStream(u1);
  TDirOutline back(nullptr);
  u1.seek(0);
  back.LoadFromStream(u1);
  TVXUndoStream u2;
  back.SaveToStream(u2);
  EXPECT_EQ(u1.data(), u2.data());
  EXPECT_TRUE(back.Folders() == copy->Folders());
  EXPECT_EQ(WriteOutline(back), bytes);

  // The preview reads the same record.
  TMemoryStream s(bytes);
  s.seek(1);
  TEtikettFiler rd(nullptr, &s);
  rd.Silent = true;
  auto pv = TpvFigure::Create(11, nullptr);
  ASSERT_TRUE(pv);
  pv->ReadFromStream(rd);
  auto* pf = dynamic_cast<TDirOutline*>(pv->Figure());
  ASSERT_TRUE(pf);
  EXPECT_EQ(pf->Folders().GetCount(), 5);
}

TEST(DirOutline, DamagedRecordsRaiseTheDamagedFileError)
{
  FakeServices fakes;
  const QByteArray good = OutlineRecord(Sample).B;
  struct Case
  {
    const char* What;
    QByteArray Bytes;
  } cases[] = {
    {"count 2^31-1", OutlineRecord({}, 0x7fffffff).B},
    {"negative count", OutlineRecord({}, -2).B},
    {"count past the bytes", OutlineRecord({{"a", 0, true, false, false, true, 2, true}}, 2).B},
    {"level 99", OutlineRecord({{"a", 99, true, false, false, true, 2, true}}).B},
    {"truncated", good.left(good.size() - 3)},
  };
  for (const Case& c : cases) {
    TMemoryStream s(c.Bytes);
    TEtikettFiler f(nullptr, &s);
    std::unique_ptr<TFigure> fig;
    EXPECT_THROW(f.ReadFigure(fig), Exception) << c.What;
  }
}

// Folders 1..N, all at level 0, printed.
void FillFlat(TDirOutline& T, int N)
{
  for (int i = 1; i <= N; ++i) {
    auto d = std::make_unique<TVXOutlData>();
    d->Path = QStringLiteral("/m/F%1").arg(i);
    d->Visible = true;
    d->IsLast = d->IsLastShown = i == N;
    T.Folders().Add(std::move(d));
  }
}

struct Drawn
{
  std::vector<platform::CanvasCall> Texts, Lines;
  size_t Calls = 0;
};

Drawn DrawOn(TDirOutline& T)
{
  platform::RecordingCanvas rc;
  TScaleCanvas c(&rc);
  c.Reset(sdScreen);
  T.DrawListing(c);
  return {rc.CallsNamed("TextOut"), rc.CallsNamed("LineTo"), rc.Calls().size()};
}

TEST(DirOutline, ColumnsGapsLowBoxesAndTurning)
{
  FakeServices fakes;
  TDirOutline t(nullptr);
  t.CenterX = 50;
  t.CenterY = 40;
  t.Width = 80;
  t.Height = 20; // four rows of about 4.5 mm
  t.Columns = 2;
  FillFlat(t, 12);
  Drawn d = DrawOn(t);
  ASSERT_GT(t.RowHeight, 4.0);
  const int rows = int((t.Height - 0.25) / t.RowHeight); // rows per column
  // Column 1 holds the root row and rows-1 folders, column 2 starts at the
  // top; the rest is left out.
  ASSERT_EQ(int(d.Texts.size()), 2 * rows - 1);
  EXPECT_EQ(d.Texts[size_t(rows - 1)].Text, QStringLiteral("F%1").arg(rows));
  EXPECT_LT(d.Texts[size_t(rows - 1)].Args[1], d.Texts[0].Args[1]);       // above F1's row
  EXPECT_GT(d.Texts[size_t(rows - 1)].Args[0], d.Texts[0].Args[0] + 100); // in column 2

  // A folder left out of the print leaves no gap.
  t.Folders().GetItem(1).Selection = 0;
  t.Folders().GetItem(2).Visible = false;
  Drawn g = DrawOn(t);
  EXPECT_EQ(g.Texts[1].Text, "F4");
  EXPECT_EQ(g.Texts[1].Args[1], d.Texts[1].Args[1]);

  // Too low for one row: nothing at all.
  TDirOutline low(nullptr);
  low.CenterX = 20;
  low.CenterY = 20;
  low.Width = 40;
  low.Height = 3;
  FillFlat(low, 3);
  EXPECT_EQ(DrawOn(low).Calls, 0u);

  // 30 degrees: every point turns about the centre.
  t.Columns = 1;
  t.Folders().Clear();
  FillFlat(t, 2);
  const Drawn flat = DrawOn(t);
  t.Angle = 30;
  const Drawn turned = DrawOn(t);
  ASSERT_EQ(flat.Lines.size(), turned.Lines.size());
  ASSERT_EQ(flat.Texts.size(), turned.Texts.size());
  platform::RecordingCanvas probeCanvas;
  TScaleCanvas probe(&probeCanvas);
  probe.Reset(sdScreen);
  const double cx = probe.XToDevice(50), cy = probe.YToDevice(40);
  const double a = 30 * M_PI / 180;
  auto check = [&](const platform::CanvasCall& F, const platform::CanvasCall& T) {
    const double dx = F.Args[0] - cx, dy = F.Args[1] - cy;
    EXPECT_NEAR(T.Args[0], cx + dx * std::cos(a) - dy * std::sin(a), 2.5) << F.ToString().toStdString();
    EXPECT_NEAR(T.Args[1], cy + dx * std::sin(a) + dy * std::cos(a), 2.5) << F.ToString().toStdString();
  };
  for (size_t i = 0; i < flat.Lines.size(); ++i)
    check(flat.Lines[i], turned.Lines[i]);
  for (size_t i = 0; i < flat.Texts.size(); ++i)
    check(flat.Texts[i], turned.Texts[i]);
}

TEST(DirOutline, EmptyListDrawsOnlyTheRootIcon)
{
  FakeServices fakes;
  TDirOutline t(nullptr);
  t.CenterX = 30;
  t.CenterY = 30;
  t.Width = 50;
  t.Height = 40;
  QFile wmf(":/wmf/EUROLOCH.wmf");
  ASSERT_TRUE(wmf.open(QIODevice::ReadOnly));
  t.RootIcon = std::make_shared<TVXMetaFile>();
  t.RootIcon->LoadFromStream(wmf, wmf.size());
  const Drawn d = DrawOn(t);
  EXPECT_TRUE(d.Texts.empty());
  EXPECT_GT(d.Calls, 0u);
  t.RootIcon->Clear();
  EXPECT_TRUE(DrawOn(t).Texts.empty());
}

// A look at the listing: three levels, lines, plus signs, two columns.
TEST(DirOutline, RendersToABitmap)
{
  FakeServices fakes;
  FakeDocumentContext ctx{600, 400, 4};
  auto t = ReadOutline(OutlineRecord(Sample).B);
  ASSERT_TRUE(t);
  ctx.Scaler.Bitmap->GetBrush() = platform::Brush{clWhite, platform::BrushStyle::Solid};
  ctx.Scaler.Bitmap->FillRect(TRect(0, 0, 600, 400));
  t->DrawListing(ctx.Scaler);
  const QImage img = ctx.Scaler.Bitmap->Snapshot();
  img.save(QStringLiteral(QUIRA_TEST_OUT "/diroutline-listing.png"));
  int dark = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      dark += qGray(img.pixel(x, y)) < 128;
  EXPECT_GT(dark, 200);
}

// A name too long for its column is cut to the longest start that fits
// (Arial, as the program draws its listings; the lengths are what the
// listing showed when it cut one letter at a time), at a cost of about
// what shows of it: in a child under a time limit, which a name of
// millions of letters cut one letter at a time never met.
TEST(DirOutline, LongNamesAreCutQuicklyToTheLongestStartThatFits)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  FakeServices fakes;
  const QString Long300 = QString(QStringLiteral("Sicherung ")).repeated(30);
  const struct
  {
    QString Name;
    double Width; // of the box, mm
    int Shown;    // letters
  } Cases[] = {
    {"Bilder", 80, 6},
    {"Bilder", 20, 4},
    {"Urlaubsfotos 2023 Sommer Italien", 80, 32},
    {"Urlaubsfotos 2023 Sommer Italien", 40, 14},
    {"Urlaubsfotos 2023 Sommer Italien", 20, 4},
    {"Übersicht äöü ß – Größen", 40, 14},
    {"WWWWWWWWWWWWWWWWWWWWWWWW", 40, 7},
    {"iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii", 40, 27},
    {Long300, 80, 33},
    {Long300, 300, 141},
    {QString(16000, QLatin1Char('x')), 120, 51},
    {QString(4 << 20, QLatin1Char('x')), 120, 51},
  };
  EXPECT_EXIT(peak_memory::ExitWithinLimits(
                [&] {
                  bool All = true;
                  for (const auto& C : Cases) {
                    TDirOutline t(nullptr);
                    t.CenterX = 150;
                    t.CenterY = 40;
                    t.Width = C.Width;
                    t.Height = 60;
                    auto d = std::make_unique<TVXOutlData>();
                    d->Path = QStringLiteral("/m/") + C.Name;
                    d->Visible = true;
                    d->IsLast = d->IsLastShown = true;
                    t.Folders().Add(std::move(d));
                    const Drawn drawn = DrawOn(t);
                    if (drawn.Texts.size() != 1 || drawn.Texts[0].Text != C.Name.left(C.Shown)) {
                      std::fprintf(stderr, "%s in %g mm: not the first %d letters\n",
                                   qPrintable(C.Name.left(40)), C.Width, C.Shown);
                      All = false;
                    }
                  }
                  return All;
                },
                512, 20),
              testing::ExitedWithCode(0), "");
}

TEST(DirOutline, PropertiesGoThroughTheWizardEntry)
{
  FakeServices fakes;
  TDirOutline t(nullptr);
  // Without the wizard installed the default answers Cancel: nothing changes.
  EXPECT_FALSE(t.EditProperties());
  EXPECT_EQ(t.Columns, 1);
}

} // namespace document_dir_outline_test_cases
