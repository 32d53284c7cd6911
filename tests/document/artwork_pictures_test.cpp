#include "core/VXMetaFile.h"
#include "core/WMFCanvas.h"
#include "document/Wasserzeichen.h"
#include "platform/CanvasPainter.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace document_artwork_pictures_test_cases {

// The pictures of the die-cut artwork are ours: plain drawings of frames,
// guides and slots, written through the program's own metafile writer. This
// test is their generator: it draws each one and checks the resource under
// resources/wmf holds exactly those bytes. After a change to a drawing, run
// it once with QUIRA_WRITE_ARTWORK=1 to write the resources anew.
namespace {

using platform::Canvas;

// Design units are tenths of a millimetre (254 to the inch).
void Frame(Canvas& C, int L, int T, int R, int B)
{
  C.GetBrush().Style = platform::BrushStyle::Clear;
  C.Rectangle(L, T, R, B);
}

void Pen(Canvas& C, TColor Color, int Width = 1, platform::PenStyle Style = platform::PenStyle::Solid)
{
  platform::Pen P;
  P.Color = Color;
  P.Width = Width;
  P.Style = Style;
  C.SetPen(P);
}

void CropMarks(Canvas& C, int L, int T, int R, int B, int Leg)
{
  const std::array<std::array<int, 6>, 4> Marks = {{{L - 20, T, L - 20 - Leg, T, 0, 0},
                                                    {R + 20, T, R + 20 + Leg, T, 0, 0},
                                                    {L - 20, B, L - 20 - Leg, B, 0, 0},
                                                    {R + 20, B, R + 20 + Leg, B, 0, 0}}};
  for (const auto& M : Marks) {
    C.MoveTo(M[0], M[1]);
    C.LineTo(M[2], M[3]);
  }
  for (int X : {L, R}) {
    C.MoveTo(X, T - 20);
    C.LineTo(X, T - 20 - Leg);
    C.MoveTo(X, B + 20);
    C.LineTo(X, B + 20 + Leg);
  }
}

// An arrow pointing up: the direction the sheet goes into the printer.
void FeedArrow(Canvas& C, int CX, int Top, int Size)
{
  const TPoint P[] = {{CX, Top},
                      {CX + Size / 2, Top + Size / 2},
                      {CX + Size / 6, Top + Size / 2},
                      {CX + Size / 6, Top + Size},
                      {CX - Size / 6, Top + Size},
                      {CX - Size / 6, Top + Size / 2},
                      {CX - Size / 2, Top + Size / 2}};
  C.Polygon(P);
}

// A hang slot: a round hole with a wide slot through it, in a 290 x 90 box.
void EuroSlot(Canvas& C)
{
  Pen(C, RGB(96, 96, 96), 4);
  C.GetBrush().Style = platform::BrushStyle::Solid;
  C.GetBrush().Color = clWhite;
  C.BeginPath();
  C.MoveTo(45, 20);
  C.LineTo(110, 20);
  const TPoint Top[] = {{110, 0}, {180, 0}, {180, 20}};
  C.PolyBezierTo(Top);
  C.LineTo(245, 20);
  const TPoint Right[] = {{280, 20}, {280, 70}, {245, 70}};
  C.PolyBezierTo(Right);
  C.LineTo(180, 70);
  const TPoint Bottom[] = {{180, 90}, {110, 90}, {110, 70}};
  C.PolyBezierTo(Bottom);
  C.LineTo(45, 70);
  const TPoint Left[] = {{10, 70}, {10, 20}, {45, 20}};
  C.PolyBezierTo(Left);
  C.CloseFigure();
  C.EndPath();
  C.StrokeAndFillPath();
}

struct Picture
{
  const char* Name;
  TRect Box;
  std::function<void(Canvas&)> Draw;
};

const Picture Pictures[] = {
  {"GORBENTAFRONT",
   {0, 0, 2100, 2970},
   [](Canvas& C) {
     // Front of a folded greeting card: the outside panels and the fold.
     Pen(C, RGB(160, 160, 160));
     Frame(C, 100, 100, 2000, 2870);
     Pen(C, RGB(160, 160, 160), 1, platform::PenStyle::Dash);
     C.MoveTo(100, 1485);
     C.LineTo(2000, 1485);
     Pen(C, RGB(200, 200, 200));
     Frame(C, 250, 250, 1850, 1335);
     Frame(C, 250, 1635, 1850, 2720);
     Pen(C, clBlack);
     CropMarks(C, 100, 100, 2000, 2870, 60);
   }},
  {"GORBENTAFRONTT",
   {0, 0, 1800, 2240},
   [](Canvas& C) {
     // The window of the front panel, with the feed direction.
     Pen(C, RGB(128, 128, 128), 3);
     Frame(C, 20, 20, 1780, 2220);
     Pen(C, RGB(128, 128, 128), 1, platform::PenStyle::Dot);
     Frame(C, 120, 120, 1680, 2120);
     Pen(C, RGB(128, 128, 128));
     C.GetBrush().Style = platform::BrushStyle::Solid;
     C.GetBrush().Color = RGB(220, 220, 220);
     FeedArrow(C, 900, 200, 240);
   }},
  {"GORBENTABACK",
   {0, 0, 2100, 2970},
   [](Canvas& C) {
     // Back of the same card: the inside panels and the fold.
     Pen(C, RGB(160, 160, 160));
     Frame(C, 100, 100, 2000, 2870);
     Pen(C, RGB(160, 160, 160), 1, platform::PenStyle::Dash);
     C.MoveTo(100, 1485);
     C.LineTo(2000, 1485);
     Pen(C, RGB(200, 200, 200));
     for (int Y = 1700; Y < 2700; Y += 120) {
       C.MoveTo(300, Y);
       C.LineTo(1800, Y);
     }
     Pen(C, clBlack);
     CropMarks(C, 100, 100, 2000, 2870, 60);
   }},
  {"EUROLOCH", {0, 0, 290, 90}, EuroSlot},
  {"QUIRA58699",
   {0, 0, 2100, 2970},
   [](Canvas& C) {
     // Inlay sheet: a tray inlay with its two spines, and a booklet front.
     Pen(C, RGB(128, 128, 128));
     Frame(C, 295, 150, 1805, 1330);
     for (int X : {360, 1740}) {
       C.MoveTo(X, 150);
       C.LineTo(X, 1330);
     }
     Frame(C, 410, 1500, 1610, 2700);
     Pen(C, RGB(190, 190, 190), 1, platform::PenStyle::Dot);
     C.MoveTo(1010, 1500);
     C.LineTo(1010, 2700);
   }},
  {"QUIRA58700",
   {0, 0, 2100, 2970},
   [](Canvas& C) {
     // Eight rounded cards in two columns.
     Pen(C, RGB(128, 128, 128));
     C.GetBrush().Style = platform::BrushStyle::Clear;
     for (int Col = 0; Col < 2; ++Col)
       for (int Row = 0; Row < 4; ++Row) {
         const int L = 150 + Col * 930, T = 250 + Row * 620;
         C.RoundRect(L, T, L + 870, T + 560, 60, 60);
       }
   }},
  {"KELMARO2700",
   {0, 0, 2100, 2970},
   [](Canvas& C) {
     // Two photo frames with a caption line under each.
     Pen(C, RGB(128, 128, 128), 2);
     Frame(C, 200, 200, 1900, 1300);
     Frame(C, 200, 1600, 1900, 2700);
     Pen(C, RGB(180, 180, 180));
     for (int Y : {1400, 2800}) {
       C.MoveTo(600, Y);
       C.LineTo(1500, Y);
     }
   }},
  {"KELMARO2701",
   {0, 0, 2100, 2970},
   [](Canvas& C) {
     // Two door hangers side by side, each with its hole and slit.
     Pen(C, RGB(128, 128, 128));
     C.GetBrush().Style = platform::BrushStyle::Clear;
     for (int L : {150, 1100}) {
       C.RoundRect(L, 150, L + 850, 2800, 80, 80);
       C.Ellipse(L + 250, 300, L + 600, 650);
       C.MoveTo(L + 425, 650);
       C.LineTo(L + 425, 900);
     }
   }},
  {"ZURMAFOTO4",
   {0, 0, 2100, 2970},
   [](Canvas& C) {
     // Four photo fields with rounded corners and a border line.
     Pen(C, RGB(150, 150, 150));
     C.GetBrush().Style = platform::BrushStyle::Clear;
     for (int Col = 0; Col < 2; ++Col)
       for (int Row = 0; Row < 2; ++Row) {
         const int L = 150 + Col * 930, T = 200 + Row * 1300;
         C.RoundRect(L, T, L + 870, T + 1200, 40, 40);
       }
     Pen(C, RGB(150, 150, 150), 1, platform::PenStyle::Dash);
     Frame(C, 100, 100, 2000, 2870);
   }},
  {"KELMARO2702",
   {0, 0, 991, 1390},
   [](Canvas& C) {
     // A tag: reinforced round hole at the top, a tear-off line near the bottom.
     Pen(C, RGB(128, 128, 128), 2);
     C.GetBrush().Style = platform::BrushStyle::Clear;
     C.Ellipse(415, 60, 575, 220);
     Pen(C, RGB(180, 180, 180));
     C.Ellipse(385, 30, 605, 250);
     Pen(C, RGB(128, 128, 128), 1, platform::PenStyle::Dash);
     C.MoveTo(0, 1150);
     C.LineTo(991, 1150);
   }},
};

QByteArray Make(const Picture& P)
{
  TWMFCanvas C(P.Box, 254);
  P.Draw(C);
  return C.Bytes();
}

} // namespace

TEST(ArtworkPictures, ResourcesAreWhatTheGeneratorDraws)
{
  const bool Write = qEnvironmentVariableIntValue("QUIRA_WRITE_ARTWORK") == 1;
  for (const Picture& P : Pictures) {
    SCOPED_TRACE(P.Name);
    const QByteArray Bytes = Make(P);
    const QString Path =
      QStringLiteral(QUIRA_TEST_DATA "/../../resources/wmf/%1.wmf").arg(QLatin1String(P.Name));
    if (Write) {
      QFile F(Path);
      ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
      F.write(Bytes);
      continue; // the build compiles them in next time
    }
    QFile Res(QStringLiteral(":/wmf/%1.wmf").arg(QLatin1String(P.Name)));
    ASSERT_TRUE(Res.open(QIODevice::ReadOnly)) << "resource missing";
    EXPECT_EQ(Res.readAll(), Bytes);
    // And it is a picture the player takes whole.
    TVXMetaFile M;
    M.LoadFromResource(QString(), QLatin1String(P.Name), QStringLiteral("WMF"));
    EXPECT_TRUE(M.RecordChainWhole());
    EXPECT_EQ(M.GetWidth(), P.Box.Width());
  }
}

// The nine picture stocks resolve, load their pictures and draw them.
TEST(ArtworkPictures, PictureStocksDrawTheirPictures)
{
  struct Case
  {
    const char* Text;
    const char* Code;
    bool Second;
  };
  const Case Cases[] = {
    {"Grusskarte GORBENTA3301F Vorderseite", "GORBENTA3301F", true},
    {"Grusskarte GORBENTA3301B Rueckseite", "GORBENTA3301B", false},
    {"QUIRA58699 Inlay", "QUIRA58699", false},
    {"QUIRA58700", "QUIRA58700", false},
    {"Haengekarte QUIRA58701", "QUIRA58701", false},
    {"KELMARO2700 Foto", "KELMARO2700", false},
    {"KELMARO2701", "KELMARO2701", false},
    {"KELMARO2702 Anhaenger", "KELMARO2702", false},
    {"ZURMAFOTO4", "ZURMAFOTO4", false},
  };
  QPdfWriter Pdf(QStringLiteral(QUIRA_TEST_OUT "/artwork-pictures.pdf"));
  Pdf.setResolution(300);
  Pdf.setPageSize(QPageSize(QPageSize::A4));
  Pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter PdfPainter(&Pdf);
  bool FirstPage = true;
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Code);
    TWasserzeichen W;
    W.SetArtikel(QLatin1String(C.Text));
    EXPECT_EQ(W.Artikel, QLatin1String(C.Code));
    ASSERT_TRUE(W.Metafile);
    EXPECT_FALSE(W.Metafile->IsEmpty());
    EXPECT_EQ(bool(W.Metafile2), C.Second);
    const TRect R(0, 0, W.BoxBreite / 5, W.BoxHoehe / 5);
    platform::ImageCanvas Screen(R.Right, R.Bottom);
    W.FillShape(Screen, R);
    W.DrawLines(Screen, R);
    const QImage Img = Screen.Snapshot();
    int Ink = 0;
    for (int y = 2; y < Img.height() - 2; ++y)
      for (int x = 2; x < Img.width() - 2; ++x)
        Ink += Img.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(Ink, 50) << "nothing of the picture inside the outline";
    Img.save(QStringLiteral(QUIRA_TEST_OUT "/artwork-%1.png").arg(QLatin1String(C.Code)));
    // The same on a page of the PDF, at the printer's resolution.
    if (!FirstPage)
      Pdf.newPage();
    FirstPage = false;
    platform::PainterCanvas Paper(&PdfPainter, platform::DT_RASPRINTER, 300, 300);
    const TRect PR(0, 0, W.BoxBreite * 300 / 254, W.BoxHoehe * 300 / 254);
    W.FillShape(Paper, PR);
    W.DrawLines(Paper, PR);
  }
}
} // namespace document_artwork_pictures_test_cases
