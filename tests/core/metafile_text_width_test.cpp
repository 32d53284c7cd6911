#include "LocalizerEnv.h"
#include "MetafileBuilders.h"

#include "core/StreamHelp.h"
#include "core/VXMetaFile.h"
#include "core/WMFCanvas.h"
#include "platform/CanvasPainter.h"
#include "platform/CanvasRecording.h"

#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

// Text in a metafile picture drawn into a box of other proportions than the
// picture's keeps the picture's shape: its letters are as much wider or
// narrower as the box; in a box of the picture's proportions they keep
// their own.
namespace core_metafile_text_width_test_cases {

using namespace mftest;

namespace {

constexpr int kSheetW = 1100, kSheetH = 300;

std::unique_ptr<TVXMetaFile> TextWidthPicture(const QByteArray& Bytes)
{
  auto M = std::make_unique<TVXMetaFile>();
  TMemoryStream S(Bytes);
  M->LoadFromStream(S, Bytes.size());
  return M;
}

// Columns and rows between the first and the last dark pixel.
QSize InkSize(const QImage& Img)
{
  int L = Img.width(), R = -1, T = Img.height(), B = -1;
  for (int y = 0; y < Img.height(); ++y)
    for (int x = 0; x < Img.width(); ++x)
      if (qGray(Img.pixel(x, y)) < 128) {
        L = std::min(L, x);
        R = std::max(R, x);
        T = std::min(T, y);
        B = std::max(B, y);
      }
  return R < 0 ? QSize() : QSize(R - L + 1, B - T + 1);
}

// The picture drawn into a box of BoxW x BoxH at the sheet's left.
QImage DrawnInto(TVXMetaFile& M, int BoxW, int BoxH)
{
  platform::ImageCanvas C(kSheetW, kSheetH);
  M.Draw(C, 10 + BoxW / 2, 10 + BoxH / 2, BoxW, BoxH, 0);
  return C.TakeImage();
}

// A placeable WMF of 1000 x 500 units: an Arial of em height 100 (width as
// given), TEXTOUT of "HHHH" at (100, 300).
QByteArray WmfWithText(int FontWidth)
{
  Wmf W;
  W.Rec(0x0103, {8}).Rec(0x020C, {500, 1000}); // the window: the whole frame
  QByteArray Font;
  for (int V : {-100, FontWidth, 0, 0, 400})
    Put16(Font, V);
  Font += QByteArray(8, '\0');
  Font += "Arial";
  Font += QByteArray(27, '\0');
  W.Raw(0x02FB, Font).Rec(0x012D, {0});
  QByteArray Text;
  Put16(Text, 4);
  Text += "HHHH";
  Put16(Text, 300);
  Put16(Text, 100);
  W.Raw(0x0521, Text);
  return W.Bytes();
}

// An EMF of 102 x 102 units: an Arial of em height 40 (width as given),
// EXTTEXTOUTW of "H" at (10, 60).
QByteArray EmfWithText(int FontWidth)
{
  Emf E;
  QByteArray Font;
  for (int V : {1, -40, FontWidth, 0, 0, 400, 0, 0}) // index, height, width .. weight, flag bytes
    Put32(Font, V);
  for (QChar Ch : QStringLiteral("Arial"))
    Put16(Font, Ch.unicode());
  Font += QByteArray(64 - 10, '\0');
  E.Raw(82, Font).Rec(37, {1});
  QByteArray T;
  for (int V : {0, 0, 0, 0, 1, 0, 0, 10, 60, 1, 76, 0, 0, 0, 0, 0, 0})
    Put32(T, V);
  Put16(T, 'H');
  E.Raw(84, T);
  return E.Bytes();
}

class MetafileTextWidth : public ::testing::Test
{
protected:
  TLocalizerEnv Env;
};

} // namespace

// The same picture in a box of its own proportions, twice as wide and half
// as wide: the ink of its text follows the box's width and keeps its
// height, for a WMF text without spacings and an EMF text of one letter.
TEST_F(MetafileTextWidth, InkFollowsTheBoxWidth)
{
  const struct
  {
    const char* What;
    QByteArray Bytes;
    int NaturalW, NaturalH; // a box of the picture's proportions
  } Cases[] = {
    {"WMF", WmfWithText(0), 500, 250},
    {"EMF", EmfWithText(0), 204, 204},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    auto M = TextWidthPicture(C.Bytes);
    const QSize Natural = InkSize(DrawnInto(*M, C.NaturalW, C.NaturalH));
    ASSERT_GT(Natural.width(), 20);
    const QSize Wide = InkSize(DrawnInto(*M, 2 * C.NaturalW, C.NaturalH));
    const QSize Narrow = InkSize(DrawnInto(*M, C.NaturalW / 2, C.NaturalH));
    EXPECT_NEAR(Wide.width(), 2 * Natural.width(), 4);
    EXPECT_NEAR(Narrow.width(), Natural.width() / 2.0, 3);
    EXPECT_NEAR(Wide.height(), Natural.height(), 1);
    EXPECT_NEAR(Narrow.height(), Natural.height(), 1);
  }
}

// In a box of its own proportions the picture's font keeps the face's own
// width: no width reaches the canvas, and the ink is that of the canvas's
// own text in the same font.
TEST_F(MetafileTextWidth, EvenlyScaledTextKeepsItsOwnWidth)
{
  auto M = TextWidthPicture(WmfWithText(0));
  platform::RecordingCanvas R;
  M->Draw(R, 260, 135, 500, 250, 0);
  const auto Fonts = R.CallsNamed(QStringLiteral("Font"));
  ASSERT_FALSE(Fonts.empty());
  EXPECT_EQ(Fonts.back().Args.size(), 3u) << Fonts.back().ToString().toStdString();

  platform::ImageCanvas Direct(kSheetW, kSheetH);
  Direct.GetFont().SetName(QStringLiteral("Arial"));
  Direct.GetFont().SetHeight(-50);
  Direct.TextOut(60, 160, QStringLiteral("HHHH"));
  EXPECT_EQ(InkSize(DrawnInto(*M, 500, 250)), InkSize(Direct.TakeImage()));
}

// A width in the font record goes through the mapping like any extent: 60
// units drawn at half the size are an average width of 30 pixels; a width
// equal to the font's own comes out as none.
TEST_F(MetafileTextWidth, RecordedWidthGoesThroughTheMapping)
{
  const struct
  {
    int RecordWidth, BoxW, BoxH;
    int Expected; // -1: no width noted
  } Cases[] = {
    {60, 500, 250, 30},
    {60, 1000, 250, 60},
    {0, 1000, 250, -2}, // twice the font's own average width
    {0, 500, 250, -1},
  };
  platform::FontData Arial50;
  Arial50.Name = QStringLiteral("Arial");
  Arial50.Height = -50;
  const int Own = platform::FontService::Instance().Metrics(Arial50).AveCharWidth;
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.RecordWidth);
    SCOPED_TRACE(C.BoxW);
    auto M = TextWidthPicture(WmfWithText(C.RecordWidth));
    platform::RecordingCanvas R;
    M->Draw(R, 10 + C.BoxW / 2, 10 + C.BoxH / 2, C.BoxW, C.BoxH, 0);
    const auto Fonts = R.CallsNamed(QStringLiteral("Font"));
    ASSERT_FALSE(Fonts.empty());
    const auto& Args = Fonts.back().Args;
    if (C.Expected == -1) {
      EXPECT_EQ(Args.size(), 3u);
      continue;
    }
    ASSERT_EQ(Args.size(), 4u);
    EXPECT_NEAR(Args[3], C.Expected == -2 ? 2 * Own : C.Expected, 1);
  }
}

// On paper alike: the picture in its own proportions, twice as wide and
// half as wide on a PDF page, read back through poppler.
TEST_F(MetafileTextWidth, InkFollowsTheBoxWidthOnPaper)
{
  const QString Pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  if (Pdftoppm.isEmpty())
    GTEST_SKIP() << "poppler-utils are not installed";
  QTemporaryDir Dir;
  const QString File = Dir.filePath(QStringLiteral("page.pdf"));
  const int Widths[] = {500, 1000, 250};
  {
    QPdfWriter W(File);
    W.setResolution(150);
    W.setPageMargins(QMarginsF(0, 0, 0, 0));
    platform::PainterCanvas C(&W, platform::DT_RASPRINTER, 150, 150);
    auto M = TextWidthPicture(WmfWithText(0));
    for (int i = 0; i < 3; ++i)
      M->Draw(C, 10 + Widths[i] / 2, 10 + 300 * i + 125, Widths[i], 250, 0);
  }
  QProcess P;
  P.start(Pdftoppm,
          {"-r", "150", "-gray", "-singlefile", "-png", File, Dir.filePath(QStringLiteral("page"))});
  ASSERT_TRUE(P.waitForFinished(60000));
  const QImage Page(Dir.filePath(QStringLiteral("page.png")));
  ASSERT_FALSE(Page.isNull());
  QSize Ink[3];
  for (int i = 0; i < 3; ++i)
    Ink[i] = InkSize(Page.copy(0, 300 * i, std::min(Page.width(), kSheetW), 300));
  ASSERT_GT(Ink[0].width(), 20);
  EXPECT_NEAR(Ink[1].width(), 2 * Ink[0].width(), 5);
  EXPECT_NEAR(Ink[2].width(), Ink[0].width() / 2.0, 4);
  EXPECT_NEAR(Ink[1].height(), Ink[0].height(), 2);
}

// The program's own WMF writer keeps the width: the stretched picture
// written through it and played back shows the same ink.
TEST_F(MetafileTextWidth, WmfWriterKeepsTheWidth)
{
  auto M = TextWidthPicture(WmfWithText(0));
  const QSize Wide = InkSize(DrawnInto(*M, 1000, 250));
  TWMFCanvas W(TRect(0, 0, kSheetW, kSheetH));
  M->Draw(W, 10 + 500, 10 + 125, 1000, 250, 0);
  auto Back = TextWidthPicture(W.Bytes());
  platform::ImageCanvas C(kSheetW, kSheetH);
  Back->Draw(C, kSheetW / 2, kSheetH / 2, kSheetW, kSheetH, 0);
  const QSize Replayed = InkSize(C.TakeImage());
  EXPECT_NEAR(Replayed.width(), Wide.width(), 3);
  EXPECT_NEAR(Replayed.height(), Wide.height(), 1);
}

} // namespace core_metafile_text_width_test_cases
