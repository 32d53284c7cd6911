// A 4 x 3 table of mixed fonts and alignments on the screen and printed to
// a PDF page, upright and turned by 30 degrees. The pictures are kept in the
// build folder for looking at.
#include "FakeDocumentContext.h"

#include "common/FakeServices.h"
#include "core/FillData.h"
#include "core/ScaleCanvas.h"
#include "document/RTFTabelle.h"
#include "platform/CanvasPrinter.h"
#include "platform/print/PrinterCanvas.h"
#include "richtext/RTFDrawer.h"
#include "richtext/RTFTabelleData.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

namespace document_rtftabelle_render_test_cases {

using namespace platform;

namespace {

// Printer device over a PrinterCanvas it does not own, so code that asks the application printer
// reaches the PDF page: device caps come from the page canvas, Printing always answers true, and
// the canvas handed out is the page itself.
class PageDevice : public PrinterDevice
{
public:
  explicit PageDevice(PrinterCanvas* C) : C(C) {}
  int GetDeviceCaps(int Index) override { return C->GetDeviceCaps(Index); }
  bool Printing() override { return true; }
  Canvas* GetCanvas() override { return C; }
  PrinterCanvas* C;
};

// Indexed [row][column], three rows of four cells; \fs counts half points, so \fs20 is 10 pt, and
// \qc and \qr centre or right-align a cell. Row 2, column 1 is the empty string, which the screen
// test expects to leave its cell without ink.
const char* const CellTexts[3][4] = {
  {"{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20\\b Artikel}",
   "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\qc\\f0\\fs20\\b Menge}",
   "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\qr\\f0\\fs20\\b Preis}",
   "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\qc\\f0\\fs20\\b Lager}"},
  {"{\\rtf1{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24\\i Schrauben}",
   "{\\rtf1{\\fonttbl{\\f0 Courier New;}}\\qc\\f0\\fs20 120}",
   "{\\rtf1{\\fonttbl{\\f0 Courier New;}}\\qr\\f0\\fs20 4,50}",
   "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red200\\green0\\blue0;}\\qc\\f0\\fs16\\cf1 leer}"},
  {"{\\rtf1{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24\\ul Muttern}", "",
   "{\\rtf1{\\fonttbl{\\f0 Courier New;}}\\qr\\f0\\fs20 0,80}",
   "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\qc\\f0\\fs16 A-12}"},
};

// Builds the 4 × 3 table with columns of 24, 14, 16 and 14 mm (68 mm together) and 7 mm rows,
// sizes the figure to the table's totals and places its centre at (CX, CY) in millimetres, turned
// by Angle.
std::unique_ptr<TRTFTabelle> MakeTable(TDocumentContext* Ctx, double CX, double CY, double Angle, uint8_t Pen)
{
  auto F = std::make_unique<TRTFTabelle>(Ctx);
  TRTFTabelleData& T = F->Table();
  T.SetColCount(4);
  T.SetColWidth(0, 24);
  T.SetColWidth(1, 14);
  T.SetColWidth(2, 16);
  T.SetColWidth(3, 14);
  for (int r = 0; r < 3; ++r) {
    T.SetRowHeight(r, 7);
    for (int c = 0; c < 4; ++c)
      T.SetCellText(c, r, CellTexts[r][c]);
  }
  // Runs once, after every cell text is set and before the figure takes the table's total width
  // and height.
  T.UpdateDrawers();
  // No fill, so only the texts and, with a solid Pen, the grid reach the canvas; psClear lets the
  // clear-pen cases be told apart from psSolid.
  F->Fill->SetFillKind(fkNone);
  F->PenStyle = Pen;
  F->PenColor = 0;
  F->PenWidth = 0.2f;
  F->SetWidth(T.GetTotalWidth());
  F->SetHeight(T.GetTotalHeight());
  F->SetCenterX(CX);
  F->SetCenterY(CY);
  F->SetAngle(Angle);
  // Recalc comes last, after size, centre and angle are all set, so the figure's geometry is
  // complete before any paint.
  F->Recalc();
  return F;
}

// Counts pixels whose grey level is below 100; QRect's bottom() and right() are inclusive, so
// exactly width × height pixels are read, and R must lie inside the image.
int CountDark(const QImage& Img, const QRect& R)
{
  int n = 0;
  for (int y = R.top(); y <= R.bottom(); ++y)
    for (int x = R.left(); x <= R.right(); ++x)
      n += qGray(Img.pixel(x, y)) < 100;
  return n;
}

} // namespace

TEST(RTFTabelleRender, ScreenUprightAndTurned)
{
  FakeServices Fakes;
  FakeDocumentContext Ctx(720, 480, 6);
  // The window's own scaling: fonts follow the zoom.
  Ctx.Scaler.Reset(sdScreen);
  Ctx.Scaler.SetZoom(1.6f);
  Ctx.Scaler.GetBrush().Color = clWhite;
  Ctx.Scaler.GetBrush().Style = BrushStyle::Solid;
  // A white background means every dark pixel counted below comes from the tables.
  Ctx.Scaler.Canvas->FillRect(TRect(0, 0, 720, 480));
  // A is upright with a solid pen, B upright with a clear pen, C turned by 30 degrees; only A and
  // B are checked, C shows only in the saved picture.
  auto A = MakeTable(&Ctx, 40, 15, 0, psSolid);
  auto B = MakeTable(&Ctx, 40, 45, 0, psClear);
  auto C = MakeTable(&Ctx, 80, 55, 30, psSolid);
  for (auto* F : {A.get(), B.get(), C.get()})
    F->Paint();
  const QImage& Img = Ctx.Scaler.Bitmap->Image();
  Img.save(QStringLiteral(QUIRA_TEST_OUT "/rtftabelle_screen.png"));
  // Text in every filled cell of the upright table with a pen.
  const TRTFTabelleData& T = A->Table();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      const double L = A->GetLeft() + T.GetColOffset(c), Tp = A->GetTop() + T.GetRowOffset(r);
      // Each cell rectangle is shrunk by 3 pixels on every side so that A's solid grid lines are
      // not counted as text; a filled cell needs more than 5 dark pixels, the empty one none.
      const QRect Cell(Ctx.Scaler.XToDevice(L) + 3, Ctx.Scaler.YToDevice(Tp) + 3,
                       Ctx.Scaler.MMToPixels(T.GetColWidth(c)) - 6,
                       Ctx.Scaler.MMToPixels(T.GetRowHeight(r)) - 6);
      if (qstrlen(CellTexts[r][c]) > 0)
        EXPECT_GT(CountDark(Img, Cell), 5) << c << "," << r;
      else
        EXPECT_EQ(CountDark(Img, Cell), 0) << c << "," << r;
    }
  // The clear-pen table shows its grid in silver dots.
  int Silver = 0;
  // The device column of B's first column edge, 24 mm from its left side; the loop walks it from
  // top to bottom and counts pixels of exactly 0xC0C0C0.
  const int EdgeX = Ctx.Scaler.XToDevice(B->GetLeft() + 24);
  for (int y = Ctx.Scaler.YToDevice(B->GetTop()); y < Ctx.Scaler.YToDevice(B->GetBottom()); ++y)
    Silver += Img.pixelColor(EdgeX, y) == QColor(0xC0, 0xC0, 0xC0);
  EXPECT_GT(Silver, 20);
}

TEST(RTFTabelleRender, PdfWithAClearPenHasTextsAndNoLines)
{
  const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
  if (pdftoppm.isEmpty())
    GTEST_SKIP() << "pdftoppm is not installed";
  FakeServices Fakes;
  FakeDocumentContext Ctx;
  auto A = MakeTable(&Ctx, 50, 20, 0, psClear);
  auto B = MakeTable(&Ctx, 60, 60, 30, psClear);
  auto C = MakeTable(&Ctx, 50, 100, 0, psSolid);
  const QString Pdf = QStringLiteral(QUIRA_TEST_OUT "/rtftabelle_print.pdf");
  // Removing the old file keeps a PDF from an earlier run from being read if this run writes none.
  QFile::remove(Pdf);
  {
    // The inner block ends the lifetime of the printer and page canvas before pdftoppm reads the
    // file.
    QPrinter Printer(QPrinter::HighResolution);
    Printer.setOutputFormat(QPrinter::PdfFormat);
    Printer.setOutputFileName(Pdf);
    Printer.setResolution(600);
    Printer.setPageSize(QPageSize(QPageSize::A4));
    // A4 with zero margins, so a millimetre on the figure is a millimetre from the page corner,
    // which the pixel arithmetic below relies on.
    Printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    PrinterCanvas Page(&Printer);
    // Installed only while the figures paint and reset before Page is destroyed, because
    // PageDevice keeps a raw pointer to it.
    SetApplicationPrinter(std::make_unique<PageDevice>(&Page));
    TScaleCanvas S(&Page);
    S.Reset(sdPrinter);
    for (auto* F : {A.get(), B.get(), C.get()})
      F->PaintTo(S);
    SetApplicationPrinter(nullptr);
  }
  const QString Base = QStringLiteral(QUIRA_TEST_OUT "/rtftabelle_print");
  QProcess P;
  // At 150 dpi; -singlefile makes pdftoppm write Base plus ".png" without a page number.
  P.start(pdftoppm, {"-r", "150", "-png", "-singlefile", Pdf, Base});
  ASSERT_TRUE(P.waitForFinished(60000));
  ASSERT_EQ(P.exitCode(), 0);
  QImage Img(Base + ".png");
  ASSERT_FALSE(Img.isNull());
  // Pixels per millimetre at 150 dpi, about 5.906. If A is 68 mm wide, its left side is 50 − 34 =
  // 16 mm and its first column edge at 40 mm lands at int(236.2 + 0.5) = 236.
  const double Px = 150 / 25.4;
  // Column edges between the texts: blank with a clear pen, drawn with a solid one.
  auto EdgeDark = [&](const TRTFTabelle& F) {
    const int X = int((F.GetLeft() + 24) * Px + 0.5);
    // A strip 3 pixels wide around the edge, trimmed by 2 pixels at top and bottom so the table's
    // top and bottom frame lines do not count as part of the column edge.
    return CountDark(Img, QRect(X - 1, int(F.GetTop() * Px) + 2, 3, int(F.Height * Px) - 4));
  };
  EXPECT_EQ(EdgeDark(*A), 0);
  EXPECT_GT(EdgeDark(*C), 40);
  const QRect TextArea(int(A->GetLeft() * Px), int(A->GetTop() * Px), int(A->Width * Px),
                       int(A->Height * Px));
  EXPECT_GT(CountDark(Img, TextArea), 200);
  // A 30 × 40 mm window centred on B's centre at (60, 60), where its turned texts fall.
  const QRect Turned(int(45 * Px), int(40 * Px), int(30 * Px), int(40 * Px));
  EXPECT_GT(CountDark(Img, Turned), 100);
}
// A word as wide as its cell in millimetres prints whole at every
// resolution, as in a text box; a word wider than its cell is cut at the
// same letter at every resolution. Printed to PDF pages at the resolutions
// of a screen, label printers and office printers, read back with poppler.
TEST(RTFTabelleRender, AWordThatFitsItsCellInMillimetresPrintsWholeAtEveryResolution)
{
  const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
  if (pdftotext.isEmpty())
    GTEST_SKIP() << "pdftotext is not installed";
  // Room is the text whose measured width sets the cell, and Printed is what pdftotext must read
  // back. In the last case Room lacks the final letter of Word, so that letter is cut.
  const struct
  {
    const char* Font;
    int HalfPoints;
    const char* Word;
    const char* Room; // the cell is as wide as this word
    const char* Printed;
  } Cases[] = {
    {"Arial", 24, "Hallo", "Hallo", "Hallo"},
    {"Courier New", 22, "Kraftfahrzeughaftpflichtversicherung", "Kraftfahrzeughaftpflichtversicherung",
     "Kraftfahrzeughaftpflichtversicherung"},
    {"Arial", 16, "Lebensmittelkennzeichnungsverordnung", "Lebensmittelkennzeichnungsverordnung",
     "Lebensmittelkennzeichnungsverordnung"},
    {"Times New Roman", 24, "llllllllllllllll", "llllllllllllllll", "llllllllllllllll"},
    {"Arial", 24, "Klammer", "Klamme", "Klamme"},
  };
  // Wraps a text in a one-font RTF whose \fs is HalfPoints, so 24 gives 12 pt.
  auto Rtf = [](const auto& C, const char* Text) {
    return QByteArray("{\\rtf1{\\fonttbl{\\f0 ") + C.Font + ";}}\\f0\\fs" + QByteArray::number(C.HalfPoints) +
           " " + Text + "}";
  };
  FakeServices Fakes;
  FakeDocumentContext Ctx;
  for (int Dpi : {96, 150, 203, 300, 600, 1200}) {
    SCOPED_TRACE(Dpi);
    const QString Pdf = QStringLiteral(QUIRA_TEST_OUT "/rtftabelle_cell_%1.pdf").arg(Dpi);
    QFile::remove(Pdf);
    {
      QPrinter Printer(QPrinter::HighResolution);
      Printer.setOutputFormat(QPrinter::PdfFormat);
      Printer.setOutputFileName(Pdf);
      Printer.setResolution(Dpi);
      Printer.setPageSize(QPageSize(QPageSize::A4));
      Printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
      PrinterCanvas Page(&Printer);
      SetApplicationPrinter(std::make_unique<PageDevice>(&Page));
      TScaleCanvas S(&Page);
      S.Reset(sdPrinter);
      // Rows start 20 mm from the top and step 15 mm per case, while each table is 8 mm high, so
      // no two tables overlap.
      double Y = 20;
      for (const auto& C : Cases) {
        auto F = std::make_unique<TRTFTabelle>(&Ctx);
        TRTFTabelleData& T = F->Table();
        T.SetColCount(1);
        // A cell keeps half a millimetre free on either side.
        TRTFDrawer Room;
        Room.SetRTF(Rtf(C, C.Room));
        // The width of the first token of Room, the measured word, plus 1 mm for the half
        // millimetre kept free on each side; at() throws if the text gave no token.
        T.SetColWidth(0, Room.Tokens().at(0).Width + 1);
        T.SetRowHeight(0, 8);
        T.SetCellText(0, 0, Rtf(C, C.Word));
        T.UpdateDrawers();
        F->Fill->SetFillKind(fkNone);
        F->PenStyle = psClear;
        F->SetWidth(T.GetTotalWidth());
        F->SetHeight(T.GetTotalHeight());
        // Puts each table's left side at 20 mm.
        F->SetCenterX(20 + T.GetTotalWidth() / 2);
        F->SetCenterY(Y);
        F->Recalc();
        F->PaintTo(S);
        Y += 15;
      }
      SetApplicationPrinter(nullptr);
    }
    QProcess P;
    // -raw keeps the text in content order, and "-" sends it to standard output.
    P.start(pdftotext, {"-raw", Pdf, "-"});
    ASSERT_TRUE(P.waitForFinished(60000));
    QStringList Expected;
    for (const auto& C : Cases)
      Expected << C.Printed;
    // simplified() folds all whitespace to single spaces, so the output must equal the Printed
    // words in case order, joined by spaces.
    EXPECT_EQ(QString::fromUtf8(P.readAllStandardOutput()).simplified().toStdString(),
              Expected.join(' ').toStdString());
  }
}
} // namespace document_rtftabelle_render_test_cases
