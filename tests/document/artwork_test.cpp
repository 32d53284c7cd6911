// Die-cut artwork: resolving the article, its box and outline, the mapping
// onto the label (mirror, 180 and 90 degrees), its region, and what the
// three drawing routines put on screen and paper (pixel checks).
#include "document/Wasserzeichen.h"
#include "platform/CanvasPainter.h"
#include "platform/CanvasRecording.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <map>

namespace document_artwork_test_cases {

using namespace platform;

namespace {

// A white image with a canvas of the given technology.
struct Picture
{
  QImage Image;
  std::unique_ptr<PainterCanvas> C;
  Picture(int W, int H, int Technology = DT_RASDISPLAY, QRgb Background = qRgb(255, 255, 255))
    : Image(W, H, QImage::Format_ARGB32)
  {
    Image.fill(Background);
    C = std::make_unique<PainterCanvas>(&Image, Technology, 96, 96);
  }
  TColor At(int X, int Y)
  {
    C->End();
    return FromQRgb(Image.pixel(X, Y));
  }
  std::map<TColor, int> Colours()
  {
    C->End();
    std::map<TColor, int> M;
    for (int Y = 0; Y < Image.height(); ++Y)
      for (int X = 0; X < Image.width(); ++X)
        ++M[FromQRgb(Image.pixel(X, Y))];
    return M;
  }
};

TWasserzeichen& Artwork(const char* Text)
{
  static TWasserzeichen W;
  W.Quer = 0;
  W.Gedreht = false;
  W.Rueckseite = false;
  W.SetArtikel(QString::fromLatin1(Text));
  return W;
}

} // namespace

TEST(Artwork, ResolverFindsTheFirstMatchingRow)
{
  struct Case
  {
    const char* Text;
    const char* Code;
    TColor Farbe;
    bool Ohne;
  } Cases[] = {
    {"Standard DIN A4 Seite", "none", clWhite, false},
    {"Kreisetiketten QUIRA58611", "Kreis", clWhite, false}, // round before any code
    {"kreis 40", "none", clWhite, false},                   // case matters
    {"CD QUIRA58611", "QUIRA58611", clWhite, false},
    {"Sheet QX2601EX", "QX2601EX", clWhite, false}, // longer code first
    {"Sheet QX2601", "QX2601", clWhite, false},
    {"Karten QUIRA58622C", "QUIRA58622C", clWhite, false},
    {"Rot QUIRA58643", "QUIRA58640", clRed, false},
    {"QUIRA58626", "QUIRA58625", 0x0080D2F7, false},
    {"QUIRA58628", "QUIRA58625", 0x0080D2F7, true},
    {"QUIRA58629", "QUIRA58625", clSilver, true},
    {"Multimedia BELVO736233", "BELVOMAXI", clWhite, false},
    {"BELVO736211", "BELVOCLASSIC", clWhite, false},
  };
  TWasserzeichen W;
  for (const Case& C : Cases) {
    QString Code;
    W.Farbe = clBlack;
    W.OhneStreifen = !C.Ohne;
    W.FindArtikel(QString::fromLatin1(C.Text), Code);
    EXPECT_EQ(Code, C.Code) << C.Text;
    EXPECT_EQ(W.Farbe, C.Farbe) << C.Text;
    EXPECT_EQ(W.OhneStreifen, C.Ohne) << C.Text;
  }
}

TEST(Artwork, SetupGivesBoxAndOutline)
{
  TWasserzeichen W;
  EXPECT_EQ(W.Artikel, "none");
  EXPECT_EQ(W.BoxBreite, 1000);
  EXPECT_EQ(W.PolygonAnzahl, 0);

  // No set-up row: an A4 page with its rectangle.
  W.SetArtikel("KV-7316");
  EXPECT_EQ(W.BoxBreite, 2100);
  EXPECT_EQ(W.BoxHoehe, 2970);
  EXPECT_EQ(W.PolygonAnzahl, 1);
  EXPECT_EQ(W.PunktAnzahl, 5);
  EXPECT_EQ(W.Punkte[2], TPoint(2100, 2970));

  W.SetArtikel("QUIRA58662"); // two cards above each other, 86 x 108 mm
  EXPECT_EQ(W.BoxHoehe, 1080);
  EXPECT_EQ(W.PunktAnzahl, 10);
  EXPECT_EQ(W.PolygonPunkte[0], 5);
  const TPoint Quer[] = {{0, 535}, {0, 545}, {860, 545}, {860, 535}, {0, 535}};
  for (int I = 0; I < 5; ++I)
    EXPECT_EQ(W.Punkte[5 + I], Quer[I]);
  W.SetArtikel("QUIRA58664"); // side by side, 172 x 54 mm
  EXPECT_EQ(W.Punkte[5], TPoint(855, 0));
  EXPECT_EQ(W.Punkte[7], TPoint(865, 540));

  W.SetArtikel("QUIRA58665");
  EXPECT_EQ(W.PunktAnzahl, 17);
  EXPECT_EQ(W.Punkte[1], TPoint(4, 14));
  EXPECT_EQ(W.Punkte[16], TPoint(0, 30));

  W.SetArtikel("QUIRA58676");
  EXPECT_EQ(W.PolygonAnzahl, 0);
  EXPECT_EQ(W.BoxBreite, 830);
  W.SetArtikel("QUIRA58691");
  EXPECT_EQ(W.PunktAnzahl, 0);
  EXPECT_EQ(W.Radius, 20);
  EXPECT_FALSE(W.Abgerundet);
  W.SetArtikel("QUIRA58695");
  EXPECT_TRUE(W.Abgerundet);
  EXPECT_EQ(W.Radius, 30);
  EXPECT_EQ(W.BoxBreite, 762);
  W.SetArtikel("nothing known");
  EXPECT_EQ(W.Artikel, "none");
  EXPECT_FALSE(W.Abgerundet);
  EXPECT_EQ(W.PolygonAnzahl, 1);

  W.SetCustomSize(70, 37.125f, 3);
  EXPECT_EQ(W.BoxBreite, 700);
  EXPECT_EQ(W.BoxHoehe, 371);
  EXPECT_EQ(W.Radius, 30);
  EXPECT_TRUE(W.Abgerundet);
  EXPECT_EQ(W.PolygonAnzahl, 0);
}

TEST(Artwork, MappingMirrorsAndTurns)
{
  const TRect R(100, 200, 300, 500);
  struct Case
  {
    bool Rueckseite, Gedreht;
    uint8_t Quer;
    TPoint TopLeft, BottomRight;
  } Cases[] = {
    {false, false, 0, {100, 200}, {300, 500}}, {true, false, 0, {300, 200}, {100, 500}},
    {false, true, 0, {300, 500}, {100, 200}},  {true, true, 0, {100, 500}, {300, 200}},
    {false, false, 1, {300, 200}, {100, 500}},
  };
  for (const Case& C : Cases) {
    TWasserzeichen& W = Artwork("KV-7316");
    W.Rueckseite = C.Rueckseite;
    W.Gedreht = C.Gedreht;
    W.Quer = C.Quer;
    EXPECT_EQ(W.DevicePoint(R, 0, 0), C.TopLeft) << C.Rueckseite << C.Gedreht << int(C.Quer);
    EXPECT_EQ(W.DevicePoint(R, 2100, 2970), C.BottomRight) << C.Rueckseite << C.Gedreht << int(C.Quer);
    EXPECT_EQ(W.DevicePoint(R, 1050, 1485), TPoint(200, 350));
  }
  // A quarter turn: the design's right edge becomes the label's bottom.
  TWasserzeichen& W = Artwork("KV-7316");
  W.Quer = 1;
  EXPECT_EQ(W.DevicePoint(R, 2100, 0), TPoint(300, 500));
}

TEST(Artwork, RegionFollowsTheOutline)
{
  // A sheet without a code is drawn at its own size, without an outline.
  TWasserzeichen& None = Artwork("Standard DIN A4 Seite");
  None.SetCustomSize(70, 37, 3);
  EXPECT_FALSE(None.GetRegion(TRect(0, 0, 100, 100)).has_value());
  EXPECT_FALSE(Artwork("Kreis").GetRegion(TRect(0, 0, 100, 100)).has_value());
  EXPECT_FALSE(Artwork("BELVO736212").GetRegion(TRect(0, 0, 100, 100)).has_value());

  auto Strip = Artwork("QUIRA58662").GetRegion(TRect(0, 0, 860, 1080));
  ASSERT_TRUE(Strip.has_value());
  EXPECT_TRUE(Strip->PtInRegion(400, 300));
  EXPECT_TRUE(Strip->PtInRegion(400, 800));
  EXPECT_FALSE(Strip->PtInRegion(400, 540)); // the strip between the cards

  auto Card = Artwork("QUIRA58665").GetRegion(TRect(0, 0, 860, 540));
  ASSERT_TRUE(Card.has_value());
  EXPECT_FALSE(Card->PtInRegion(0, 0)); // the cut corner
  EXPECT_TRUE(Card->PtInRegion(430, 270));
}

TEST(Artwork, NoneDrawsTheSameRoundedRectangleFromAllThreeRoutines)
{
  TWasserzeichen& W = Artwork("Standard DIN A4 Seite");
  W.SetCustomSize(40, 30, 6);
  const TRect R(10, 10, 410, 310);

  Picture Shadow(420, 320);
  Shadow.C->GetBrush().Color = clBlue;
  Shadow.C->GetPen().Color = clBlue;
  W.DrawUmriss(*Shadow.C, R);
  Picture Face(420, 320, DT_RASDISPLAY, qRgb(0, 0, 255));
  W.FillShape(*Face.C, R);
  Picture Lines(420, 320);
  W.DrawLines(*Lines.C, R);

  int Inside = 0, LinePixels = 0;
  for (int Y = 0; Y < 320; ++Y)
    for (int X = 0; X < 420; ++X) {
      const bool InShadow = Shadow.At(X, Y) == clBlue;
      const bool InFace = Face.At(X, Y) != clBlue;
      EXPECT_EQ(InShadow, InFace) << X << "," << Y;
      Inside += InShadow;
      if (Lines.At(X, Y) != clWhite) {
        ++LinePixels;
        EXPECT_EQ(Lines.At(X, Y), clBlack);
        EXPECT_EQ(Face.At(X, Y), clBlack) << X << "," << Y;
      }
    }
  EXPECT_GT(Inside, 400 * 300 * 9 / 10);
  EXPECT_GT(LinePixels, 1200);
  // The corners are rounded: the label's corner pixel stays untouched, the
  // middle of its top edge is outline.
  EXPECT_EQ(Shadow.At(10, 10), clWhite);
  EXPECT_EQ(Face.At(210, 10), clBlack);
  EXPECT_EQ(Face.At(210, 150), clWhite);

  // Radius 0 collapses the corners to points.
  W.SetCustomSize(40, 30, 0);
  Picture Square(420, 320);
  W.DrawLines(*Square.C, R);
  EXPECT_EQ(Square.At(10, 10), clBlack);
}

TEST(Artwork, CutLinesAreGreyOnScreenAndBlackOnPaper)
{
  const TRect R(0, 0, 420, 594);
  auto Grey = [&](const char* Code, int Technology) {
    Picture P(420, 594, Technology);
    Artwork(Code).DrawLines(*P.C, R);
    return P.Colours()[clGray];
  };
  EXPECT_GT(Grey("KV-7316", DT_RASDISPLAY), 1000);
  EXPECT_EQ(Grey("KV-7316", DT_RASPRINTER), 0);
  // Guide lines stay grey on paper.
  EXPECT_GT(Grey("QUIRA58651", DT_RASPRINTER), 500);

  Picture Paper(420, 594, DT_RASPRINTER);
  Artwork("KV-7316").DrawLines(*Paper.C, R);
  EXPECT_GT(Paper.Colours()[clBlack], 3000);
}

TEST(Artwork, ColouredLabelsAndStripBrackets)
{
  const TRect R(0, 0, 420, 594); // 0.5 mm per pixel
  Picture Red(420, 594);
  Artwork("Rot QUIRA58643").FillShape(*Red.C, R);
  EXPECT_EQ(Red.At(206, 60), clRed);    // inside the upper ring
  EXPECT_EQ(Red.At(206, 158), clWhite); // its hole
  EXPECT_EQ(Red.At(20, 300), clWhite);  // the sheet

  // The gold and silver sheet shows its strip brackets only with strips.
  auto Bracket = [&](const char* Code) {
    Picture P(420, 594);
    Artwork(Code).DrawLines(*P.C, R);
    return P.At(76, 120); // the bracket's left line at x = 38 mm
  };
  EXPECT_EQ(Bracket("QUIRA58625"), clGray);
  EXPECT_EQ(Bracket("QUIRA58626"), clGray);
  EXPECT_EQ(Bracket("QUIRA58627"), clWhite);

  // Strip cards: the face fills the whole card, the lines paint the strip.
  Picture Face(200, 240, DT_RASDISPLAY, qRgb(0, 0, 255));
  Artwork("QUIRA58662").FillShape(*Face.C, TRect(10, 10, 190, 230));
  EXPECT_EQ(Face.At(100, 120), clWhite);
  EXPECT_EQ(Face.At(100, 60), clWhite);
  Picture Lines(200, 240);
  Artwork("QUIRA58662").DrawLines(*Lines.C, TRect(10, 10, 190, 230));
  EXPECT_EQ(Lines.At(100, 120), clSilver);
  EXPECT_EQ(Lines.At(100, 60), clWhite);
  EXPECT_EQ(Lines.At(10, 60), clBlack);
}

TEST(Artwork, BookletNumbersStandOnTheirHeadsInTheUpperPanels)
{
  RecordingCanvas C;
  TWasserzeichen& W = Artwork("ZindorBookletFront");
  auto Escapements = [&] {
    std::map<QString, int> Esc;
    int Current = 0;
    for (const CanvasCall& Call : C.Calls()) {
      if (Call.Name == "Font")
        Current = Call.Args[1];
      if (Call.Name == "TextOut")
        Esc[Call.Text] = Current;
    }
    return Esc;
  };
  W.FillShape(C, TRect(0, 0, 210, 297));
  auto E = Escapements();
  EXPECT_EQ(E["Page 5"], 1800);
  EXPECT_EQ(E["Page 4"], 1800);
  EXPECT_EQ(E["Page 8"], 0);
  EXPECT_EQ(E["Page 1"], 0);
  // The font is put back afterwards.
  EXPECT_EQ(C.GetFont().Escapement(), 0);
  EXPECT_EQ(C.GetFont().Size(), 10);

  Picture P(840, 1188, DT_RASDISPLAY, qRgb(0x90, 0x90, 0x90));
  W.FillShape(*P.C, TRect(0, 0, 840, 1188));
  W.DrawLines(*P.C, TRect(0, 0, 840, 1188));
  P.C->End();
  EXPECT_TRUE(P.Image.save(QStringLiteral(QUIRA_TEST_OUT "/artwork_booklet.png")));
  // "Page 5" hangs from its point left of and above (101, 144.5) mm.
  int Light = 0;
  for (int Y = 500; Y < 578; ++Y)
    for (int X = 250; X < 404; ++X)
      Light += P.At(X, Y) == 0x00EEEEEE;
  EXPECT_GT(Light, 100);

  C.Clear();
  W.Quer = 1;
  W.FillShape(C, TRect(0, 0, 297, 210));
  E = Escapements();
  EXPECT_EQ(E["Page 1"], -900);
  EXPECT_EQ(E["Page 5"], 900);
}

TEST(Artwork, RingsStayRoundOnStretchedLabels)
{
  RecordingCanvas C;
  Artwork("BELVO736212").DrawLines(C, TRect(0, 0, 400, 200));
  const auto Curves = C.CallsNamed("PolyBezier");
  ASSERT_GE(Curves.size(), 2u);
  for (const CanvasCall& Call : Curves) {
    int MinX = 1 << 30, MaxX = -MinX, MinY = MinX, MaxY = -MinX;
    for (size_t I = 0; I + 1 < Call.Args.size(); I += 2) {
      MinX = std::min(MinX, Call.Args[I]);
      MaxX = std::max(MaxX, Call.Args[I]);
      MinY = std::min(MinY, Call.Args[I + 1]);
      MaxY = std::max(MaxY, Call.Args[I + 1]);
    }
    EXPECT_EQ(MaxX - MinX, MaxY - MinY);
  }
  // Ellipses take both extents.
  C.Clear();
  Artwork("Kreis").DrawLines(C, TRect(0, 0, 400, 200));
  ASSERT_EQ(C.CallsNamed("PolyBezier").size(), 1u);
}

TEST(Artwork, LinesLeaveBlackPenAndWhiteBrushUnlessTheyEndEarly)
{
  struct Case
  {
    const char* Code;
    BrushStyle Brush;
  } Cases[] = {
    {"KV-7316", BrushStyle::Solid},    // cut lines, then the reset
    {"TShirtWZ5", BrushStyle::Solid},  // dotted transfer guides, then the reset
    {"QUIRA58677", BrushStyle::Clear}, // a tag ends with its outline
    {"QUIRA58667", BrushStyle::Clear}, // a set of rounded pieces too
  };
  for (const Case& C : Cases) {
    RecordingCanvas Canvas;
    Canvas.GetPen().Color = clRed;
    Canvas.GetPen().Style = PenStyle::Dash;
    Artwork(C.Code).DrawLines(Canvas, TRect(0, 0, 210, 297));
    EXPECT_EQ(Canvas.GetPen().Color, clBlack) << C.Code;
    EXPECT_EQ(Canvas.GetPen().Style, PenStyle::Solid) << C.Code;
    EXPECT_EQ(Canvas.GetBrush().Style, C.Brush) << C.Code;
    if (C.Brush == BrushStyle::Solid) {
      EXPECT_EQ(Canvas.GetBrush().Color, clWhite) << C.Code;
    }
  }
}
} // namespace document_artwork_test_cases
