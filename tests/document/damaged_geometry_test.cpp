// Figures whose stored geometry is not finite or absurd: refused where the
// record is read, by the document reader and by the open dialog's preview,
// before anything is drawn of them. The fuzzer's circle text (its spacing
// factor stored as 1.9e142) drew every letter's every curve to the deepest
// split, some seconds for a document of 745 bytes.
#include "DocFileWindow.h"
#include "common/DamagedFile.h"
#include "common/FakeServices.h"
#include "core/Exception.h"
#include "core/Localizer.h"
#include "core/StreamHelp.h"
#include "document/DocumentPreview.h"
#include "document/EinzelEtikett.h"
#include "document/EtikettFiler.h"
#include "document/Rechteck.h"
#include "document/RotateText.h"
#include "richtext/RTFEllipseDrawer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <limits>

namespace document_damaged_geometry_test_cases {

namespace {

QByteArray ReadFile(const QString& Name)
{
  QFile F(Name);
  EXPECT_TRUE(F.open(QIODevice::ReadOnly)) << Name.toStdString();
  return F.readAll();
}

// The message of loading Bytes from a file, empty when it loads.
QString LoadMessage(const QTemporaryDir& Dir, const QByteArray& Bytes)
{
  const QString Path = Dir.filePath(QStringLiteral("Kunde.lzq"));
  QFile F(Path);
  EXPECT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(Bytes);
  F.close();
  TestDocumentWindow W;
  TEtikettFiler Filer(W);
  try {
    Filer.Load(Path);
  } catch (const Exception& E) {
    return E.Message();
  }
  return QString();
}

QImage Preview(const QByteArray& Bytes)
{
  QImage I(120, 120, QImage::Format_RGB32);
  TMemoryStream S(Bytes);
  EXPECT_TRUE(RenderDocumentPreview(I, S));
  return I;
}

// The tagged Double Marker in Bytes (it must occur once) replaced by Value.
QByteArray Patched(QByteArray Bytes, double Marker, double Value)
{
  QByteArray Tagged(1, char(5));
  Tagged.append(reinterpret_cast<const char*>(&Marker), 8);
  const qsizetype At = Bytes.indexOf(Tagged);
  EXPECT_GE(At, 0) << Marker;
  EXPECT_EQ(Bytes.indexOf(Tagged, At + 1), -1) << Marker;
  if (At >= 0)
    std::memcpy(Bytes.data() + At + 1, &Value, 8);
  return Bytes;
}

class DamagedGeometry : public ::testing::Test
{
protected:
  FakeServices Fakes;
  QTemporaryDir Dir;

  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    // Screens that drew slowly once take the letters' outlines: the path
    // whose curves the fuzzer's file split to the bottom.
    TRTFEllipseDrawer::SetLastScreenDrawTime(10 * TRTFEllipseDrawer::SlowDrawing);
  }
  void TearDown() override { TRTFEllipseDrawer::SetLastScreenDrawTime(0); }
};

} // namespace

// The fuzzer's document (a red box, the circle text, an arc text; kept as a
// seed of the fuzz targets): it is refused as damaged, and its preview
// shows the box and nothing of what comes from the circle text on, as if
// the file ended before it.
TEST_F(DamagedGeometry, CircleTextOfTheFuzzerIsRefusedAndPreviewsWithoutIt)
{
  const QByteArray Bytes = ReadFile(QStringLiteral(QUIRA_TEST_DATA "/docfile/damaged_circle_text.lzq"));
  ASSERT_EQ(Bytes.size(), 745);
  const QString Message = LoadMessage(Dir, Bytes);
  EXPECT_TRUE(IsDamagedFileMessage(Message, Dir.filePath(QStringLiteral("Kunde.lzq")))) << Message.toStdString();

  const QImage Shown = Preview(Bytes);
  const qsizetype Circle = Bytes.indexOf(QByteArray("Rund um die Scheibe"));
  ASSERT_GT(Circle, 0);
  // Cut inside the circle text's record: the reader stops at the short read.
  EXPECT_EQ(Shown, Preview(Bytes.left(Circle)));
  int Red = 0;
  for (int Y = 0; Y < Shown.height(); ++Y)
    for (int X = 0; X < Shown.width(); ++X)
      Red += (Shown.pixel(X, Y) & 0xFFFFFF) == 0xFF0000;
  EXPECT_GT(Red, 20);
  Shown.save(QStringLiteral(QUIRA_TEST_OUT "/damaged_circle_text_preview.png"));
}

// Every geometry value of a figure record (centre, size, angle, pen width,
// margins, the spacing factor) is checked alike: not finite or beyond a
// kilometre refuses the document; the largest value allowed loads.
TEST_F(DamagedGeometry, EveryGeometryValueIsCheckedOnReading)
{
  TestDocumentWindow W;
  auto C = std::make_unique<TRotateText>(&W.Ctx);
  C->SetCenterX(41.5);
  C->SetCenterY(42.5);
  C->SetWidth(43.5);
  C->SetHeight(44.5);
  C->SetAngle(12.5);
  C->PenWidth = 0.375f;
  C->MarginLeft = 1.125;
  C->MarginTop = 1.25;
  C->MarginRight = 1.375;
  C->MarginBottom = 1.625;
  C->Kerning = 1.75;
  C->Text = QStringLiteral("Rund");
  C->Recalc();
  W.Design(0).AddFigure(std::move(C), false);
  TMemoryStream Out;
  TEtikettFiler F(W);
  F.SetStream(&Out);
  F.WriteDocument();
  const QByteArray Good = Out.buffer();
  ASSERT_TRUE(LoadMessage(Dir, Good).isEmpty());

  const double Markers[] = {41.5, 42.5, 43.5, 44.5, 12.5, double(0.375f), 1.125, 1.25, 1.375, 1.625, 1.75};
  const double Bad[] = {1.9e142, -1.9e142, std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::quiet_NaN(), 1.000001e6};
  for (double M : Markers)
    for (double V : Bad) {
      const QByteArray B = Patched(Good, M, V);
      EXPECT_FALSE(LoadMessage(Dir, B).isEmpty()) << M << " -> " << V;
      // The quick look stops there as well, after drawing the stock.
      EXPECT_EQ(Preview(B), Preview(Good.left(B.indexOf(QByteArray("Rund"))))) << M << " -> " << V;
    }
  EXPECT_TRUE(LoadMessage(Dir, Patched(Good, 41.5, -1e6)).isEmpty());
}

} // namespace document_damaged_geometry_test_cases
