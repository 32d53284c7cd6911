// Pictures of the envelopes: the effect grid's tiles (and the generator
// that makes them, run by hand: --gtest_also_run_disabled_tests
// --gtest_filter=*DISABLED_Generate*), and a contact sheet of every effect
// on one word with its envelope.
#include "core/FillData.h"
#include "platform/CanvasPainter.h"
#include "richtext/PixelWordart.h"
#include "richtext/WATransforms.h"
#include "richtext/ui/DlgWordart.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QHash>
#include <QImage>
#include <QSet>

namespace richtext_wordart_pictures_test_cases {

namespace {

const QString SourceRoot = QDir::cleanPath(QStringLiteral(QUIRA_TEST_DATA "/../.."));

QStringList GridNames()
{
  TDlgWordart d;
  return d.EffectNames();
}

} // namespace

TEST(WordartPictures, DISABLED_GenerateEffectTiles)
{
  QDir().mkpath(SourceRoot + "/resources/wordart");
  ASSERT_TRUE(RenderEffectTiles(GridNames()).save(SourceRoot + "/resources/wordart/effekte.png"));
}

TEST(WordartPictures, TilesOnePerEffectInGridOrder)
{
  const QStringList names = GridNames();
  ASSERT_EQ(names.size(), 32);
  // The grid offers every registered effect once, in an order of its own.
  const QStringList registered = WATransformNames();
  EXPECT_EQ(QSet<QString>(names.begin(), names.end()), QSet<QString>(registered.begin(), registered.end()));
  EXPECT_NE(names, registered);

  const QImage shipped(":/wordart/effekte.png");
  ASSERT_EQ(shipped.size(), QSize(8 * 26, 4 * 26));
  // The shipped picture is the one the envelopes draw today.
  const QImage fresh = RenderEffectTiles(names).convertToFormat(shipped.format());
  int differing = 0;
  for (int y = 0; y < shipped.height(); ++y)
    for (int x = 0; x < shipped.width(); ++x)
      differing += qAbs(qAlpha(shipped.pixel(x, y)) - qAlpha(fresh.pixel(x, y))) > 64;
  EXPECT_LT(differing, 20);

  QHash<QByteArray, QString> seen;
  for (int i = 0; i < 32; ++i) {
    const QImage tile = shipped.copy((i % 8) * 26, (i / 8) * 26, 26, 26);
    int opaque = 0;
    for (int y = 0; y < 26; ++y)
      for (int x = 0; x < 26; ++x)
        opaque += qAlpha(tile.pixel(x, y)) > 128;
    EXPECT_GT(opaque, 60) << names[i].toStdString();
    EXPECT_EQ(qAlpha(tile.pixel(0, 0)), 0) << names[i].toStdString();
    const QByteArray bits(reinterpret_cast<const char*>(tile.constBits()), int(tile.sizeInBytes()));
    EXPECT_FALSE(seen.contains(bits))
      << names[i].toStdString() << " looks like " << seen.value(bits).toStdString();
    seen.insert(bits, names[i]);
  }
  EXPECT_EQ(seen.size(), 32);
}

// Every effect on one word, with its envelope, at two angles; looked at.
TEST(WordartPictures, ContactSheet)
{
  const QStringList names = GridNames();
  constexpr int W = 240, H = 130;
  platform::ImageCanvas c(8 * W, 8 * H);
  TFillData fill;
  fill.SetFillKind(fkSolid);
  fill.SetColor(clYellow);
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < 32; ++i) {
      TPixelWordart w;
      w.SetLines({"Wordart"});
      platform::Font f = w.Font();
      f.SetStyle(platform::fsBold);
      w.SetFont(f);
      w.SetEffect(names[i]);
      w.SetCenterX((i % 8) * W + W / 2);
      w.SetCenterY((pass * 4 + i / 8) * H + H / 2);
      w.SetWidth(W - 50);
      w.SetHeight(H - 40);
      w.SetAngle(pass * 20.0f);
      c.GetPen().Color = 0xC0C0C0;
      w.DrawEnvelope(c);
      c.GetPen().Color = clBlack;
      w.Paint(c, fill);
      TRect b;
      w.GetBounds(b);
      const TRect& e = w.EnvelopeBounds();
      // The letters stay within their envelope (a pixel of rounding aside).
      EXPECT_GE(b.Left, e.Left - 1) << names[i].toStdString();
      EXPECT_LE(b.Right, e.Right + 1) << names[i].toStdString();
      EXPECT_GE(b.Top, e.Top - 1) << names[i].toStdString();
      EXPECT_LE(b.Bottom, e.Bottom + 1) << names[i].toStdString();
      EXPECT_GT(w.Polygons().Count(), 5);
    }
  const QImage sheet = c.Snapshot();
  ASSERT_TRUE(sheet.save(QUIRA_TEST_OUT "/wordart_contact_sheet.png"));
  // Every cell shows its yellow letters.
  for (int cell = 0; cell < 64; ++cell) {
    const QImage part = sheet.copy((cell % 8) * W, (cell / 8) * H, W, H);
    int yellow = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        yellow += part.pixel(x, y) == qRgb(255, 255, 0);
    EXPECT_GT(yellow, 500) << cell;
  }
}
} // namespace richtext_wordart_pictures_test_cases
