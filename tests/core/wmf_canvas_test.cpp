#include "LocalizerEnv.h"

#include "core/StreamHelp.h"
#include "core/VXMetaFile.h"
#include "core/VXWMF.h"
#include "core/WMFCanvas.h"
#include "platform/CanvasPainter.h"

#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

namespace core_wmf_canvas_test_cases {

namespace {

// One scene of what the program draws: frames, shapes in colour, a wide
// outline, a curve, text with umlauts, a picture.
void Scene(platform::Canvas& C, bool WithPicture = true)
{
  C.GetPen().Color = clBlack;
  C.GetBrush().Color = RGB(255, 230, 120);
  C.Rectangle(20, 20, 380, 280);
  C.GetBrush().Color = clBlue;
  C.Ellipse(40, 40, 160, 120);
  C.GetPen().Width = 5;
  C.GetPen().Color = clRed;
  C.GetBrush().Style = platform::BrushStyle::Clear;
  const TPoint Tri[] = {{200, 40}, {340, 60}, {260, 140}};
  C.Polygon(Tri);
  C.GetPen().Width = 1;
  C.GetPen().Color = clGreen;
  C.MoveTo(40, 150);
  const TPoint Curve[] = {{100, 100}, {160, 220}, {220, 150}};
  C.PolyBezierTo(Curve);
  C.GetBrush().Style = platform::BrushStyle::Solid;
  C.GetBrush().Color = clSilver;
  C.GetPen().Color = clBlack;
  C.RoundRect(250, 170, 360, 260, 30, 30);
  C.GetFont().SetName(QStringLiteral("DejaVu Sans"));
  C.GetFont().SetHeight(-20);
  C.GetFont().SetColor(clNavy);
  C.GetFont().SetCharset(0);
  C.TextOut(40, 230, QStringLiteral("Grüße äöü"));
  if (!WithPicture)
    return; // a picture inside a WMF is not played
  QImage Img(20, 10, QImage::Format_RGB32);
  Img.fill(Qt::magenta);
  C.StretchDraw(TRect(300, 100, 340, 120), Img);
}

// Share of B's pixels with a close pixel near the same place in A; the
// others are marked red in Diff when given.
double Similar(const QImage& A, const QImage& B, QImage* Diff = nullptr)
{
  if (Diff) {
    *Diff = QImage(B.size(), QImage::Format_RGB32);
    Diff->fill(Qt::white);
  }
  int64_t Match = 0;
  for (int y = 0; y < B.height(); ++y)
    for (int x = 0; x < B.width(); ++x) {
      const QRgb R = B.pixel(x, y);
      bool Found = false;
      for (int dy = -1; dy <= 1 && !Found; ++dy)
        for (int dx = -1; dx <= 1 && !Found; ++dx)
          if (A.valid(x + dx, y + dy)) {
            const QRgb P = A.pixel(x + dx, y + dy);
            Found = std::abs(qRed(P) - qRed(R)) <= 64 && std::abs(qGreen(P) - qGreen(R)) <= 64 &&
                    std::abs(qBlue(P) - qBlue(R)) <= 64;
          }
      Match += Found;
      if (Diff && !Found)
        Diff->setPixel(x, y, qRgb(255, 0, 0));
    }
  return double(Match) / (int64_t(B.width()) * B.height());
}

} // namespace

TEST(WMFCanvas, HeaderChecksumAndObjects)
{
  TWMFCanvas C(TRect(0, 0, 400, 300), 96);
  Scene(C);
  const QByteArray B = C.Bytes();
  ASSERT_GE(B.size(), 40);
  const auto* D = reinterpret_cast<const uint8_t*>(B.constData());
  EXPECT_EQ(D[0] | D[1] << 8 | D[2] << 16 | uint32_t(D[3]) << 24, 0x9AC6CDD7u);
  EXPECT_EQ(uint16_t(D[20] | D[21] << 8), TVXWMF::HeaderChecksum(D));
  EXPECT_EQ(D[14] | D[15] << 8, 96);
  // File size in words at byte 6 of the metafile header.
  const uint32_t Words = D[28] | D[29] << 8 | D[30] << 16 | uint32_t(D[31]) << 24;
  EXPECT_EQ(qsizetype(Words) * 2, B.size() - 22);
  TVXMetaFile M;
  TMemoryStream S(B);
  M.LoadFromStream(S, B.size());
  EXPECT_TRUE(M.RecordChainWhole());
  EXPECT_EQ(M.GetWidth(), 400);
  QFile F(QStringLiteral(QUIRA_TEST_OUT "/wmf-scene.wmf"));
  if (F.open(QIODevice::WriteOnly))
    F.write(B); // for a look with other renderers
  // The picture went in as STRETCHDIB with its 24-bit rows.
  EXPECT_TRUE(B.contains(QByteArray::fromHex("430f")));
}

TEST(WMFCanvas, SceneWrittenAndPlayedMatchesItDrawnDirectly)
{
  TLocalizerEnv Env;
  platform::ImageCanvas Direct(400, 300);
  Scene(Direct, false);
  TWMFCanvas W(TRect(0, 0, 400, 300), 96);
  Scene(W, false);
  const QByteArray Bytes = W.Bytes();
  TVXMetaFile M;
  TMemoryStream S(Bytes);
  M.LoadFromStream(S, Bytes.size());
  platform::ImageCanvas Played(400, 300);
  M.Draw(Played, 200, 150, 400, 300, 0);

  const QImage A = Direct.Snapshot(), B = Played.Snapshot();
  QImage Side(800, 300, QImage::Format_RGB32);
  QPainter P(&Side);
  P.drawImage(0, 0, A);
  P.drawImage(400, 0, B);
  P.end();
  Side.save(QStringLiteral(QUIRA_TEST_OUT "/wmf-roundtrip.png"));
  QFile F(QStringLiteral(QUIRA_TEST_OUT "/wmf-roundtrip.wmf"));
  if (F.open(QIODevice::WriteOnly))
    F.write(Bytes);
  QImage Diff;
  EXPECT_GE(Similar(B, A, &Diff), 0.98);
  Diff.save(QStringLiteral(QUIRA_TEST_OUT "/wmf-roundtrip-diff.png"));
  EXPECT_GE(Similar(A, B), 0.98);
}

TEST(WMFCanvas, SavedStatesComeBackWithTheirObjects)
{
  TWMFCanvas C(TRect(0, 0, 100, 100));
  C.GetPen().Color = clRed;
  C.Rectangle(0, 0, 10, 10);
  C.SaveDC();
  C.GetPen().Color = clBlue;
  C.Rectangle(0, 0, 20, 20);
  C.RestoreDC(-1);
  C.Rectangle(0, 0, 30, 30); // red again, without a new pen record
  const QByteArray B = C.Bytes();
  // Walk the records and count pens made and saves written.
  int Pens = 0, Saves = 0, Restores = 0;
  for (qsizetype Pos = 40; Pos + 6 <= B.size();) {
    const auto* D = reinterpret_cast<const uint8_t*>(B.constData() + Pos);
    const uint32_t Words = D[0] | D[1] << 8 | D[2] << 16 | uint32_t(D[3]) << 24;
    const int Fn = D[4] | D[5] << 8;
    Pens += Fn == 0x02FA;
    Saves += Fn == 0x001E;
    Restores += Fn == 0x0127;
    if (Fn == 0 || Words < 3)
      break;
    Pos += qsizetype(Words) * 2;
  }
  EXPECT_EQ(Pens, 2);
  EXPECT_EQ(Saves, 1);
  EXPECT_EQ(Restores, 1);
}
} // namespace core_wmf_canvas_test_cases
