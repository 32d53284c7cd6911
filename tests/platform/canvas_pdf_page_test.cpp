// What the painter canvas writes into a PDF page: upright boxes without an
// outline (a barcode's bars) as rectangles, a plain text run without a
// graphics state of its own; poppler's rendering shows them in place.
#include "common/PdfContent.h"
#include "platform/CanvasPainter.h"
#include "platform/PrintedPage.h"

#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace platform_canvas_pdf_page_test_cases {

using namespace platform;

namespace {

constexpr int Dpi = 300;

// The content streams of a PDF written by Qt, inflated and joined.
QByteArray PageContent(const QString& File)
{
  QByteArray Content;
  // Font programs and pictures are binary; pages are text.
  for (const QByteArray& Plain : InflatedPdfStreams(File))
    if (Plain.contains(" Tf") || Plain.contains(" re\n") || Plain.contains(" cm\n"))
      Content += Plain;
  return Content;
}

int CountOperator(const QByteArray& Content, const char* Op)
{
  int N = 0;
  for (const QByteArray& Line : Content.split('\n'))
    N += Line == Op || Line.endsWith(QByteArray(" ") + Op);
  return N;
}

QImage Render(const QString& Pdf, const QTemporaryDir& Dir)
{
  QProcess P;
  P.start(QStandardPaths::findExecutable("pdftoppm"),
          {"-r", QString::number(Dpi), "-gray", "-singlefile", "-png", Pdf, Dir.filePath("page")});
  if (!P.waitForFinished(60000))
    return {};
  return QImage(Dir.filePath("page.png"));
}

} // namespace

TEST(CanvasPdfPage, UprightBoxesAreRectanglesAndPlainTextHasNoStateOfItsOwn)
{
  if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
    GTEST_SKIP() << "poppler-utils are not installed";
  QTemporaryDir Dir;
  const QString File = Dir.filePath("page.pdf");
  {
    QPdfWriter W(File);
    W.setResolution(Dpi);
    W.setPageMargins(QMarginsF(0, 0, 0, 0));
    PainterCanvas C(&W, DT_RASPRINTER, Dpi, Dpi);
    C.GetPen().Style = PenStyle::Clear;
    C.GetBrush().Color = clBlack;
    C.GetBrush().Style = BrushStyle::Solid;
    // Three bars, their corners given in different orders.
    const std::vector<std::vector<TPoint>> Bars = {
      {{100, 100}, {130, 100}, {130, 400}, {100, 400}},
      {{200, 400}, {200, 100}, {260, 100}, {260, 400}, {200, 400}},
      {{390, 400}, {300, 400}, {300, 100}, {390, 100}}};
    for (const auto& B : Bars)
      C.Polygon(B);
    // A slanted box stays a path.
    const std::vector<TPoint> Slanted{{500, 100}, {560, 120}, {540, 400}, {480, 380}};
    C.Polygon(Slanted);
    // Two plain runs of text.
    C.GetFont().SetName("DejaVu Sans");
    C.GetFont().SetHeight(-60);
    C.TextOut(100, 500, "Erika");
    C.TextOut(400, 500, "Muster");
  }
  const QByteArray Content = PageContent(File);
  ASSERT_FALSE(Content.isEmpty());
  EXPECT_EQ(CountOperator(Content, "re"), 3) << Content.constData();
  EXPECT_EQ(CountOperator(Content, "f*") + CountOperator(Content, "f"), 4);
  // The page's own matrix only: no run moves the coordinates.
  EXPECT_EQ(CountOperator(Content, "cm"), 1) << Content.constData();
  EXPECT_EQ(CountOperator(Content, "BT"), 2);

  // What poppler draws: the bars black across, white beside them; the text
  // inked to the right of where the runs start.
  const QImage Page = Render(File, Dir);
  ASSERT_FALSE(Page.isNull());
  auto Dark = [&](int X, int Y) { return qGray(Page.pixel(X, Y)) < 128; };
  for (int Y : {110, 250, 390}) {
    for (int X : {105, 125, 205, 255, 305, 385})
      EXPECT_TRUE(Dark(X, Y)) << X << "," << Y;
    for (int X : {95, 135, 195, 265, 295, 395})
      EXPECT_FALSE(Dark(X, Y)) << X << "," << Y;
  }
  EXPECT_TRUE(Dark(530, 250));
  QRect Ink;
  for (int Y = 480; Y < 580; ++Y)
    for (int X = 0; X < 800; ++X)
      if (Dark(X, Y))
        Ink |= QRect(X, Y, 1, 1);
  EXPECT_GE(Ink.left(), 100);
  EXPECT_LT(Ink.left(), 110);
  EXPECT_GT(Ink.right(), 400);
  EXPECT_GT(Ink.top(), 500);
  EXPECT_LT(Ink.bottom(), 560);
}

namespace {

// A printed page's canvas that counts what it reserves instead of asking
// the page's room.
class CountingPdfCanvas : public PainterCanvas
{
public:
  using PainterCanvas::PainterCanvas;
  qint64 Reserved = 0;

protected:
  void ReservePageBytes(qint64 Bytes) override { Reserved += Bytes; }
};

} // namespace

// A CD ring's clip, narrowed to a shape again and again (a gradient fill's
// clip inside the ring) and put back each time: the page is given the
// ring's few curves, not a rectangle for each row of its pixels, and
// poppler still clips to the ring and the shape. What the canvas reserves
// for it is what the page holds.
TEST(CanvasPdfPage, AClipNarrowedInsideARingAndPutBackWritesTheRingsCurves)
{
  if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
    GTEST_SKIP() << "poppler-utils are not installed";
  QTemporaryDir Dir;
  const QString File = Dir.filePath("ring.pdf");
  constexpr int Shapes = 40;
  qint64 Reserved = 0, Empty = 0;
  for (bool Draw : {false, true}) {
    QPdfWriter W(File);
    W.setResolution(Dpi);
    W.setPageMargins(QMarginsF(0, 0, 0, 0));
    CountingPdfCanvas C(&W, DT_RASPRINTER, Dpi, Dpi);
    C.SetPrintedPage(true);
    C.GetPen().Style = PenStyle::Clear;
    C.GetBrush().Color = clBlack;
    C.GetBrush().Style = BrushStyle::Solid;
    // A ring of 1,200 pixels: as many rows.
    const Region Ring = Region::CreateEllipticRgn(100, 100, 1300, 1300);
    C.SelectClipRgn(&Ring);
    if (Draw) {
      for (int i = 0; i < Shapes; ++i) {
        // A diamond in a box of 20 x 40 pixels, side by side along a row.
        const int X = 250 + (i % 20) * 45, Y = 600 + (i / 20) * 100;
        const std::vector<TPoint> Shape{{X + 10, Y}, {X + 20, Y + 20}, {X + 10, Y + 40}, {X, Y + 20}};
        const Region R = Region::CreatePolygonRgn(Shape, ALTERNATE);
        Region Old;
        ASSERT_TRUE(C.GetClipRgn(Old));
        C.ExtSelectClipRgn(&R, RGN_AND);
        C.FillRect(TRect(X, Y, X + 20, Y + 40));
        C.SelectClipRgn(&Old);
      }
      // A band across the ring's top: cut to it.
      C.FillRect(TRect(0, 100, 1400, 140));
    }
    C.End();
    (Draw ? Reserved : Empty) = C.Reserved;
  }
  const QByteArray Content = PageContent(File);
  ASSERT_FALSE(Content.isEmpty());
  // Each shape writes the ring twice (into the shape and back), a few
  // hundred bytes; as one rectangle a row, 75 KB each time.
  EXPECT_LT(Content.size(), Shapes * 1000) << Content.size();
  // What the page reserved covers what it holds (a clip is reserved with
  // the state a printer's page sets again after it, which this page,
  // without a mapping, has not got).
  EXPECT_GE(Reserved - Empty, Content.size());

  const QImage Page = Render(File, Dir);
  ASSERT_FALSE(Page.isNull());
  auto Dark = [&](int X, int Y) { return qGray(Page.pixel(X, Y)) < 128; };
  for (int i = 0; i < Shapes; ++i) {
    const int X = 250 + (i % 20) * 45, Y = 600 + (i / 20) * 100;
    SCOPED_TRACE(i);
    // The diamond's middle inked, its box's corners not.
    EXPECT_TRUE(Dark(X + 10, Y + 20));
    EXPECT_FALSE(Dark(X + 2, Y + 3));
    EXPECT_FALSE(Dark(X + 18, Y + 37));
  }
  // The band inside the ring only.
  EXPECT_TRUE(Dark(700, 120));
  EXPECT_FALSE(Dark(150, 120));
  EXPECT_FALSE(Dark(1250, 120));
}

} // namespace platform_canvas_pdf_page_test_cases
