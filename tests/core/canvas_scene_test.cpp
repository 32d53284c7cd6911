// One scene drawn in millimetres through the scaled canvas: on bitmaps at
// two zooms and on a PDF page rasterised back. The PNGs land in the test
// build folder for a look.
#include "core/ScaleCanvas.h"
#include "platform/CanvasPrinter.h"
#include "platform/Services.h"
#include "platform/print/PrinterCanvas.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

namespace core_canvas_scene_test_cases {

using namespace platform;

namespace {

constexpr TColor Navy = clNavy;

void DrawScene(TScaleCanvas& S)
{
  S.GetBrush().Color = clWhite;
  S.GetPen().Style = PenStyle::Clear;
  S.FillRect(0, 0, 140, 80);
  S.GetPen().Style = PenStyle::Solid;

  // lines 0, 0.25, 0.5, 1 and 2 mm wide
  const float Widths[5] = {0, 0.25f, 0.5f, 1, 2};
  for (int i = 0; i < 5; ++i) {
    S.SetPenWidth(Widths[i]);
    S.Line(10, 10 + i * 6.0f, 60, 10 + i * 6.0f);
  }
  // dashed thin lines
  S.SetPenWidth(0);
  const PenStyle Dashes[3] = {PenStyle::Dash, PenStyle::Dot, PenStyle::DashDot};
  for (int i = 0; i < 3; ++i) {
    S.GetPen().Style = Dashes[i];
    S.Line(10, 42 + i * 3.0f, 60, 42 + i * 3.0f);
  }
  S.GetPen().Style = PenStyle::Clear;
  // rotated rectangles
  S.GetBrush().Color = clRed;
  S.FillRotatedRect(70, 10, 90, 20, 30);
  S.FillRotatedRect(70, 25, 90, 35, 90);
  // a Bezier ellipse
  S.GetPen().Style = PenStyle::Solid;
  S.GetPen().Color = clBlue;
  S.SetPenWidth(0);
  S.BezierEllipse(10, 55, 40, 75);
  // turned text
  Font F;
  F.SetName("Arial");
  F.SetPixelsPerInch(96);
  F.SetSize(12);
  F.SetColor(clGreen);
  S.SetFont(F);
  S.SetFontAngle(0);
  S.TextOut(45, 55, "Label 0");
  // positive angles turn clockwise on the page
  S.SetFontAngle(30);
  S.TextOut(45, 62, "Turned 30");
  S.SetFontAngle(90);
  S.TextOut(100, 45, "Down 90");
  S.SetFontAngle(0);
  // a polygon clipped to an ellipse
  const TRect Box = S.RectToDevice(105, 10, 135, 40);
  TPoint Corners[2] = {{Box.Left, Box.Top}, {Box.Right, Box.Bottom}};
  S.Canvas->LPtoDP(Corners);
  Region Clip = Region::CreateEllipticRgn(Corners[0].X, Corners[0].Y, Corners[1].X, Corners[1].Y);
  S.Canvas->SelectClipRgn(&Clip);
  S.GetBrush().Color = Navy;
  S.GetPen().Style = PenStyle::Clear;
  const TPoint Tri[3] = {{S.XToDevice(100), S.YToDevice(45)},
                         {S.XToDevice(120), S.YToDevice(5)},
                         {S.XToDevice(140), S.YToDevice(45)}};
  S.Canvas->Polygon(Tri);
  S.Canvas->SelectClipRgn(nullptr);
}

bool Near(const QImage& Img, int X, int Y, TColor Colour, int Radius = 1)
{
  for (int DY = -Radius; DY <= Radius; ++DY)
    for (int DX = -Radius; DX <= Radius; ++DX)
      if (Img.valid(X + DX, Y + DY) && FromQRgb(Img.pixel(X + DX, Y + DY)) == Colour)
        return true;
  return false;
}

// Colour tolerant match for the rasterised PDF (smoothing at edges).
bool Like(QRgb P, TColor C, int Tol = 60)
{
  return std::abs(qRed(P) - GetRValue(C)) <= Tol && std::abs(qGreen(P) - GetGValue(C)) <= Tol &&
         std::abs(qBlue(P) - GetBValue(C)) <= Tol;
}

// The checks on one rendering; Exact for bitmaps, tolerant for the PDF.
void CheckScene(const QImage& Img, const TCustomScaler& S, bool Exact)
{
  auto Is = [&](int X, int Y, TColor C) {
    return Exact ? FromQRgb(Img.pixel(X, Y)) == C : Like(Img.pixel(X, Y), C);
  };
  // line widths: one pixel at width 0, then the rounded device widths
  const float Widths[5] = {0, 0.25f, 0.5f, 1, 2};
  const int X = S.XToDevice(35);
  for (int i = 0; i < 5; ++i) {
    const int Y = S.YToDevice(10 + i * 6.0f);
    int Dark = 0;
    for (int YY = Y - 12 * int(S.Zoom); YY <= Y + 12 * int(S.Zoom); ++YY)
      Dark += Is(X, YY, clBlack);
    const int Want = std::max(1, S.MMToPixels(Widths[i]));
    if (Exact)
      EXPECT_EQ(Dark, Want) << "width " << Widths[i];
    else
      EXPECT_NEAR(Dark, Want, 1 + Want / 10) << "width " << Widths[i];
  }
  // dashes: gaps along the line
  {
    const int Y = S.YToDevice(42);
    int On = 0, Len = S.XToDevice(60) - S.XToDevice(10);
    for (int XX = S.XToDevice(10); XX < S.XToDevice(60); ++XX)
      On += Is(XX, Y, clBlack) || (!Exact && (Is(XX, Y - 1, clBlack) || Is(XX, Y + 1, clBlack)));
    EXPECT_GT(On, Len / 2);
    EXPECT_LT(On, Len - 5);
  }
  // rectangles turned about their centres
  EXPECT_TRUE(Is(S.XToDevice(80), S.YToDevice(15), clRed));
  EXPECT_TRUE(Is(S.XToDevice(80), S.YToDevice(30), clRed));
  EXPECT_TRUE(Is(S.XToDevice(80), S.YToDevice(38.5f), clRed));   // turned by 90: now 20 mm tall
  EXPECT_TRUE(Is(S.XToDevice(88.5f), S.YToDevice(30), clWhite)); // and only 10 mm wide
  EXPECT_TRUE(Is(S.XToDevice(89), S.YToDevice(11), clWhite));    // the unturned corner stays empty
  // the Bezier ellipse reaches its box's edges
  if (Exact) {
    EXPECT_TRUE(Near(Img, S.XToDevice(10), S.YToDevice(65), clBlue));
    EXPECT_TRUE(Near(Img, S.XToDevice(25), S.YToDevice(55), clBlue));
    EXPECT_TRUE(Near(Img, S.XToDevice(40) - 1, S.YToDevice(65), clBlue));
    EXPECT_TRUE(Near(Img, S.XToDevice(25), S.YToDevice(75) - 1, clBlue));
  }
  EXPECT_TRUE(Is(S.XToDevice(25), S.YToDevice(65), clWhite));
  // text: upright right of and below its reference, 90 degrees above it
  auto GreenIn = [&](float X0, float Y0, float X1, float Y1) {
    int N = 0;
    for (int Y = S.YToDevice(Y0); Y < S.YToDevice(Y1); ++Y)
      for (int XX = S.XToDevice(X0); XX < S.XToDevice(X1); ++XX)
        N += Exact ? FromQRgb(Img.pixel(XX, Y)) == clGreen : Like(Img.pixel(XX, Y), clGreen, 90);
    return N;
  };
  EXPECT_GT(GreenIn(45, 55, 65, 61), 20);
  EXPECT_EQ(GreenIn(40, 50, 45, 55), 0);
  EXPECT_GT(GreenIn(95, 46, 100, 60), 20); // runs downwards, the cell's top on the right
  EXPECT_EQ(GreenIn(95, 38, 101, 44.5f), 0);
  EXPECT_EQ(GreenIn(100.5f, 46, 105, 60), 0);
  EXPECT_GT(GreenIn(50, 64, 65, 75), 20); // 30 degrees: down and to the right
  EXPECT_EQ(GreenIn(66, 62, 80, 68), 0);
  // the clipped triangle
  EXPECT_TRUE(Is(S.XToDevice(120), S.YToDevice(30), Navy));
  EXPECT_TRUE(Is(S.XToDevice(120), S.YToDevice(8), clWhite));  // the tip lies outside the ellipse
  EXPECT_TRUE(Is(S.XToDevice(106), S.YToDevice(39), clWhite)); // a corner of the box, outside
}

class SceneTest : public ::testing::Test
{
protected:
  void TearDown() override { SetApplicationPrinter(nullptr); }
};

TEST_F(SceneTest, BitmapAtTwoZooms)
{
  for (float Zoom : {1.0f, 2.0f}) {
    TBmpScaleCanvas B;
    B.Reset(sdScreen);
    B.SetZoom(Zoom);
    B.SetSize(B.MMToPixelsX(140), B.MMToPixelsY(80));
    B.Bitmap->SetTextAntialiasing(false);
    DrawScene(B);
    const QImage Img = B.Bitmap->Snapshot();
    Img.save(QStringLiteral(QUIRA_TEST_OUT "/canvas_scene_zoom%1.png").arg(int(Zoom)));
    SCOPED_TRACE(Zoom);
    CheckScene(Img, B, true);
  }
}

// The printer as the scaler sees it, taken from a live page canvas.
class PageDevice : public PrinterDevice
{
public:
  explicit PageDevice(PrinterCanvas* C) : C(C) {}
  int GetDeviceCaps(int Index) override { return C->GetDeviceCaps(Index); }
  bool Printing() override { return true; }
  Canvas* GetCanvas() override { return C; }
  PrinterCanvas* C;
};

TEST_F(SceneTest, PdfPageRasterisedBack)
{
  const QString Pdftoppm = QStandardPaths::findExecutable("pdftoppm");
  if (Pdftoppm.isEmpty())
    GTEST_SKIP() << "pdftoppm is not installed";
  const QString Pdf = QStringLiteral(QUIRA_TEST_OUT "/canvas_scene.pdf");
  QFile::remove(Pdf);
  TScaler Where; // the mapping at 96 dpi of the rasterised page
  {
    QPrinter Printer(QPrinter::HighResolution);
    Printer.setOutputFormat(QPrinter::PdfFormat);
    Printer.setOutputFileName(Pdf);
    Printer.setResolution(600);
    Printer.setPageSize(QPageSize(QSizeF(140, 80), QPageSize::Millimeter));
    // unprintable margins: the scaler takes them off again
    Printer.setPageMargins(QMarginsF(7, 5, 3, 3), QPageLayout::Millimeter);
    PrinterCanvas Page(&Printer);
    EXPECT_NEAR(Page.GetDeviceCaps(PHYSICALOFFSETX), 165, 2); // 7 mm at 600 dpi
    EXPECT_NEAR(Page.GetDeviceCaps(PHYSICALWIDTH), 3307, 1);
    SetApplicationPrinter(std::make_unique<PageDevice>(&Page));
    TScaleCanvas S(&Page);
    S.Reset(sdPrinter);
    EXPECT_FALSE(S.IsScreen());
    EXPECT_EQ(S.PhysOffsetX, Page.GetDeviceCaps(PHYSICALOFFSETX));
    DrawScene(S);
  }
  ASSERT_TRUE(QFile::exists(Pdf));
  const QString Base = QStringLiteral(QUIRA_TEST_OUT "/canvas_scene_pdf");
  QProcess P;
  P.start(Pdftoppm, {"-r", "96", "-png", "-singlefile", Pdf, Base});
  ASSERT_TRUE(P.waitForFinished(60000));
  ASSERT_EQ(P.exitCode(), 0) << P.readAllStandardError().toStdString();
  QImage Img(Base + ".png");
  ASSERT_FALSE(Img.isNull());
  Img = Img.convertToFormat(QImage::Format_RGB32);
  SetScreen(nullptr);
  Where.SetPixelsPerMMX(96 / 25.4f);
  Where.SetPixelsPerMMY(96 / 25.4f);
  CheckScene(Img, Where, false);
}

} // namespace
} // namespace core_canvas_scene_test_cases
