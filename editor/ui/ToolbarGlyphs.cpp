/*
 * Draws the pictures of the tool palette and toolbar buttons with QPainter instead of loading
 * image files. On its first call, Drawings builds one static hash that maps a button name to a
 * drawing function. ToolbarGlyph looks a name up there, hands the function a painter on a fresh
 * transparent 16 by 16 ARGB image and returns the image. The helpers above the table draw shapes
 * that several buttons share: framed boxes, rows of text bars, a page, a magnifier, and the
 * alignment and stacking glyphs. Each glyph gets its own painter, so the pens, brushes and render
 * hints one drawing sets never carry over to the next.
 */
#include "editor/ui/ToolbarGlyphs.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>

namespace {

// The shared colours of the glyphs; a drawing that needs another shade builds a QColor in place.
const QColor Ink(0, 0, 0);
const QColor Dark(64, 64, 64);
const QColor Grey(128, 128, 128);
const QColor Paper(255, 255, 255);
const QColor Blue(40, 90, 200);
const QColor LightBlue(160, 200, 240);
const QColor Yellow(240, 200, 60);
const QColor Red(200, 40, 40);
const QColor Green(40, 150, 60);

using TDraw = std::function<void(QPainter&)>;

// One-pixel pen for crisp lines: coordinates are pixel centres.
QPen Px(const QColor& C, qreal W = 1) { return QPen(C, W, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin); }

// Fills a W by H area and outlines exactly its outer pixels, because a non-antialiased one-pixel
// rectangle of W-1 by H-1 covers W by H pixels; Box(P, 1, 3, 14, 10, ...) fills and frames columns
// 1 to 14 and rows 3 to 12.
void Box(QPainter& P, int X, int Y, int W, int H, const QColor& Line, const QColor& Fill)
{
  P.fillRect(X, Y, W, H, Fill);
  P.setPen(Px(Line));
  P.setBrush(Qt::NoBrush);
  P.drawRect(X, Y, W - 1, H - 1);
}

// Draws one-pixel-high bars starting at column X, one per entry of Widths, each Step rows below
// the one before; HLines(P, 10, 7, {4, 4, 4}, 2, Dark) gives three 4-pixel bars on rows 7, 9 and
// 11.
void HLines(QPainter& P, int X, int Y, const std::initializer_list<int>& Widths, int Step, const QColor& C)
{
  int y = Y;
  for (int w : Widths) {
    P.fillRect(X, y, w, 1, C);
    y += Step;
  }
}

// A sheet 11 pixels wide and 14 high whose top-right corner is cut off by three pixels; the two
// lines after the polygon draw the fold of that corner.
void Page(QPainter& P, int X, int Y)
{
  QPolygon outline;
  outline << QPoint(X, Y) << QPoint(X + 7, Y) << QPoint(X + 10, Y + 3) << QPoint(X + 10, Y + 13)
          << QPoint(X, Y + 13);
  P.setPen(Px(Dark));
  P.setBrush(Paper);
  P.drawPolygon(outline);
  P.drawLine(X + 7, Y, X + 7, Y + 3);
  P.drawLine(X + 7, Y + 3, X + 10, Y + 3);
}

// A lens centred at (6.5, 6.5) with a handle towards the bottom right. Sign is searched for
// characters, not compared as a whole: '+' or '-' gives the 5-pixel bar on row 6, '+' adds the
// upright bar through its middle, and 'r' adds a dotted square inside the lens.
void Magnifier(QPainter& P, const QString& Sign)
{
  P.setRenderHint(QPainter::Antialiasing, true);
  P.setPen(QPen(Dark, 1.5));
  P.setBrush(QColor(220, 235, 250));
  P.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
  P.setPen(QPen(Dark, 2.5, Qt::SolidLine, Qt::RoundCap));
  P.drawLine(QPointF(10, 10), QPointF(14, 14));
  // Antialiasing goes off again so the one-pixel sign bars stay sharp instead of blurring over two
  // rows.
  P.setRenderHint(QPainter::Antialiasing, false);
  if (Sign.contains(QLatin1Char('+')) || Sign.contains(QLatin1Char('-')))
    P.fillRect(4, 6, 5, 1, Ink);
  if (Sign.contains(QLatin1Char('+')))
    P.fillRect(6, 4, 1, 5, Ink);
  if (Sign.contains(QLatin1Char('r'))) {
    P.setPen(QPen(Ink, 1, Qt::DotLine));
    P.setBrush(Qt::NoBrush);
    P.drawRect(4, 4, 5, 5);
  }
}

// Lines of text aligned left, centred, right or justified.
void Alignment(QPainter& P, int Kind)
{
  const int widths[] = {12, 8, 12, 6, 10};
  for (int i = 0; i < 5; ++i) {
    const int w = Kind == 3 ? 12 : widths[i];
    // Kinds 0 and 3 start every bar at column 2, kind 1 centres it in columns 2 to 13, and kind 2
    // ends it at column 13, so the 8-pixel bar starts at 2, 4 or 6; kind 3 ignores the widths and
    // makes all five bars 12 wide.
    const int x = Kind == 0 || Kind == 3 ? 2 : Kind == 1 ? 2 + (12 - w) / 2 : 14 - w;
    P.fillRect(x, 3 + 2 * i, w, 1, Ink);
  }
}

// A box with a text bar at the top, middle or bottom.
void VAlignment(QPainter& P, int Kind)
{
  Box(P, 2, 1, 12, 14, Grey, Paper);
  // The three bars cover rows y to y+4, so top gives rows 3 to 7, centre 6 to 10 and bottom 9 to
  // 13, all inside the frame's rows 1 to 14.
  const int y = Kind == 0 ? 3 : Kind == 1 ? 6 : 9;
  P.fillRect(4, y, 8, 1, Ink);
  P.fillRect(4, y + 2, 6, 1, Ink);
  P.fillRect(4, y + 4, 8, 1, Ink);
}

// Two overlapping squares, the selected one (blue) in front or behind, and
// an arrow for one step or all the way.
void ZOrder(QPainter& P, bool Front, bool AllTheWay)
{
  auto back = [&] { Box(P, 1, 1, 8, 8, Dark, QColor(200, 200, 200)); };
  auto sel = [&] { Box(P, 5, 5, 8, 8, Dark, LightBlue); };
  // The square painted last covers the overlap, so painting the selected square second puts it in
  // front and painting it first puts it behind.
  if (Front) {
    back();
    sel();
  } else {
    sel();
    back();
  }
  const int x = 13;
  P.setPen(Px(Red));
  // Front draws an upward arrow in column 13 and back a downward arrow in column 2; AllTheWay adds
  // a stop bar at the arrow's tip, on row 0 or row 15.
  if (Front) {
    P.drawLine(x, 1, x, 6);
    P.drawLine(x - 2, 3, x, 1);
    P.drawLine(x + 2, 3, x, 1);
    if (AllTheWay)
      P.drawLine(x - 2, 0, x + 2, 0);
  } else {
    P.drawLine(2, 9, 2, 14);
    P.drawLine(0, 12, 2, 14);
    P.drawLine(4, 12, 2, 14);
    if (AllTheWay)
      P.drawLine(0, 15, 4, 15);
  }
}

const QHash<QString, TDraw>& Drawings()
{
  // A function-local static, built once and shared by every later lookup; its keys must match the
  // names that callers pass to ToolbarGlyph, or that button gets a null image.
  static const QHash<QString, TDraw> table = {
    // --- tool palette ---
    {"cmdPfeil",
     [](QPainter& P) {
       QPolygon arrow;
       arrow << QPoint(4, 1) << QPoint(4, 13) << QPoint(7, 10) << QPoint(9, 15) << QPoint(11, 14)
             << QPoint(9, 9) << QPoint(13, 9);
       P.setPen(Px(Ink));
       P.setBrush(Paper);
       P.drawPolygon(arrow);
     }},
    {"cmdZoomRect", [](QPainter& P) { Magnifier(P, "r"); }},
    {"cmdLinie",
     [](QPainter& P) {
       P.setPen(Px(Ink, 2));
       P.drawLine(2, 13, 13, 2);
     }},
    {"cmdRechteck", [](QPainter& P) { Box(P, 1, 3, 14, 10, Ink, LightBlue); }},
    {"cmdKreis",
     [](QPainter& P) {
       P.setRenderHint(QPainter::Antialiasing, true);
       P.setPen(QPen(Ink, 1));
       P.setBrush(LightBlue);
       P.drawEllipse(QRectF(1.5, 3.5, 13, 9));
     }},
    {"cmdAutoForm",
     [](QPainter& P) {
       QPolygon tri;
       tri << QPoint(1, 14) << QPoint(7, 3) << QPoint(13, 14);
       P.setPen(Px(Ink));
       P.setBrush(LightBlue);
       P.drawPolygon(tri);
       P.setRenderHint(QPainter::Antialiasing, true);
       P.setBrush(Yellow);
       P.drawEllipse(QRectF(8.5, 0.5, 6, 6));
     }},
    {"cmdRTF",
     [](QPainter& P) {
       Box(P, 0, 1, 16, 14, Grey, Paper);
       P.fillRect(3, 3, 7, 2, Ink);
       P.fillRect(5, 3, 3, 9, Ink);
       HLines(P, 10, 7, {4, 4, 4}, 2, Dark);
     }},
    {"cmdRTFTabelle",
     [](QPainter& P) {
       Box(P, 0, 2, 16, 12, Ink, Paper);
       P.fillRect(1, 3, 14, 3, LightBlue);
       P.setPen(Px(Ink));
       P.drawLine(0, 6, 15, 6);
       P.drawLine(0, 10, 15, 10);
       P.drawLine(5, 2, 5, 13);
       P.drawLine(10, 2, 10, 13);
     }},
    {"cmdWordart",
     [](QPainter& P) {
       P.setRenderHint(QPainter::Antialiasing, true);
       QPainterPath a;
       a.moveTo(1, 14);
       a.cubicTo(3, 4, 6, 1, 8, 1);
       a.cubicTo(10, 1, 13, 4, 15, 14);
       P.setPen(QPen(Blue, 2));
       P.setBrush(Qt::NoBrush);
       P.drawPath(a);
       P.setPen(QPen(Blue, 1.5));
       P.drawLine(QPointF(4, 9), QPointF(12, 9));
     }},
    {"cmdRotateText",
     [](QPainter& P) {
       P.setRenderHint(QPainter::Antialiasing, true);
       P.setPen(QPen(Grey, 1));
       P.setBrush(Qt::NoBrush);
       P.drawEllipse(QRectF(1.5, 1.5, 13, 13));
       P.setPen(QPen(Ink, 2, Qt::DotLine, Qt::FlatCap));
       // Qt measures arc angles in sixteenths of a degree, counter-clockwise from three o'clock,
       // so this dotted arc runs from 20 to 160 degrees over the top of the circle.
       P.drawArc(QRectF(3, 3, 10, 10), 20 * 16, 140 * 16);
       P.fillRect(7, 7, 2, 2, Ink);
     }},
    {"cmdSymbol",
     [](QPainter& P) {
       P.setRenderHint(QPainter::Antialiasing, true);
       QPolygonF star;
       // The ten corners alternate between radius 7 and radius 3, starting straight up and turning
       // 36 degrees each time; the first two land at (8, 1.5) and about (9.8, 6.1).
       for (int i = 0; i < 10; ++i) {
         const double r = i % 2 ? 3.0 : 7.0;
         const double a = -M_PI / 2 + i * M_PI / 5;
         star << QPointF(8 + r * std::cos(a), 8.5 + r * std::sin(a));
       }
       P.setPen(QPen(Ink, 1));
       P.setBrush(Yellow);
       P.drawPolygon(star);
     }},
    {"cmdZaehlerfeld",
     [](QPainter& P) {
       Box(P, 0, 3, 16, 10, Grey, Paper);
       QFont f(QStringLiteral("DejaVu Sans"));
       f.setPixelSize(8);
       f.setBold(true);
       P.setFont(f);
       P.setPen(Ink);
       P.drawText(QRect(0, 3, 16, 10), Qt::AlignCenter, QStringLiteral("123"));
     }},
    {"cmdLumare",
     [](QPainter& P) {
       Box(P, 0, 2, 16, 12, Dark, QColor(200, 225, 250));
       QPolygon hill;
       hill << QPoint(1, 12) << QPoint(6, 6) << QPoint(9, 9) << QPoint(11, 7) << QPoint(14, 12);
       P.setPen(Qt::NoPen);
       P.setBrush(Green);
       P.drawPolygon(hill);
       P.setBrush(Yellow);
       P.drawEllipse(QRect(10, 3, 3, 3));
     }},
    {"cmdBarcode",
     [](QPainter& P) {
       // Each 1 in the pattern becomes a one-pixel bar in column 1 + i, from row 2 to row 13, and
       // each 0 becomes a gap.
       const int bars[] = {1, 1, 0, 1, 0, 0, 1, 1, 0, 1, 1, 1, 0, 1};
       for (int i = 0; i < 14; ++i)
         if (bars[i])
           P.fillRect(1 + i, 2, 1, 12, Ink);
     }},
    {"cmdDirOutline",
     [](QPainter& P) {
       P.setPen(Px(Grey));
       P.drawLine(3, 5, 3, 13);
       P.drawLine(3, 9, 7, 9);
       P.drawLine(3, 13, 7, 13);
       Box(P, 1, 1, 6, 4, Dark, Yellow);
       Box(P, 8, 7, 6, 4, Dark, Yellow);
       Box(P, 8, 11, 6, 4, Dark, Yellow);
     }},
    {"cmdTrackTabelle",
     [](QPainter& P) {
       P.setRenderHint(QPainter::Antialiasing, true);
       P.setPen(QPen(Dark, 1));
       P.setBrush(QColor(210, 210, 230));
       P.drawEllipse(QRectF(0.5, 0.5, 9, 9));
       P.setBrush(Paper);
       P.drawEllipse(QRectF(3.5, 3.5, 3, 3));
       // Turned off before the text lines so they are drawn as solid one-pixel rows under the
       // disc.
       P.setRenderHint(QPainter::Antialiasing, false);
       HLines(P, 6, 10, {9, 9, 9}, 2, Ink);
     }},
    {"cmdClipart",
     [](QPainter& P) {
       P.setRenderHint(QPainter::Antialiasing, true);
       P.setPen(QPen(Dark, 1));
       P.setBrush(Red);
       P.drawEllipse(QRectF(2, 5, 7, 7));
       P.setBrush(Green);
       P.drawEllipse(QRectF(7, 2, 7, 7));
       P.setBrush(Yellow);
       P.drawEllipse(QRectF(7, 8, 6, 6));
     }},
    {"cmdClipartMensorDesigner",
     [](QPainter& P) {
       Box(P, 1, 4, 14, 10, Ink, Dark);
       P.fillRect(4, 2, 4, 2, Ink);
       P.setRenderHint(QPainter::Antialiasing, true);
       P.setPen(QPen(Paper, 1));
       P.setBrush(LightBlue);
       P.drawEllipse(QRectF(5, 6, 6, 6));
     }},
    {"cmdIndexPrint",
     [](QPainter& P) {
       // A 3 by 3 grid of 4-pixel tiles, 5 pixels apart, coloured like a chessboard: a tile whose
       // row plus column is odd is light blue, so the corners and the centre are yellow.
       for (int r = 0; r < 3; ++r)
         for (int c = 0; c < 3; ++c)
           Box(P, 1 + 5 * c, 1 + 5 * r, 4, 4, Dark, (r + c) % 2 ? LightBlue : Yellow);
     }},
    {"cmdPicture",
     [](QPainter& P) {
       Box(P, 0, 2, 16, 12, Dark, Paper);
       P.fillRect(2, 8, 5, 4, Red);
       P.fillRect(7, 5, 6, 7, Blue);
     }},
    {"cmdText",
     [](QPainter& P) {
       P.fillRect(3, 2, 10, 2, Ink);
       P.fillRect(7, 2, 2, 12, Ink);
     }},
    {"cmdFieldText",
     [](QPainter& P) {
       Box(P, 0, 3, 16, 10, Blue, QColor(230, 240, 255));
       P.fillRect(3, 6, 2, 4, Ink);
       P.fillRect(7, 6, 2, 4, Ink);
       P.fillRect(11, 6, 2, 4, Ink);
     }},
    // --- document commands ---
    {"cmdNeu", [](QPainter& P) { Page(P, 3, 1); }},
    {"cmdOeffnen",
     [](QPainter& P) {
       QPolygon back;
       back << QPoint(1, 3) << QPoint(5, 3) << QPoint(6, 4) << QPoint(12, 4) << QPoint(12, 13)
            << QPoint(1, 13);
       P.setPen(Px(Dark));
       P.setBrush(QColor(220, 180, 60));
       P.drawPolygon(back);
       QPolygon front;
       front << QPoint(1, 13) << QPoint(4, 7) << QPoint(15, 7) << QPoint(12, 13);
       P.setBrush(Yellow);
       P.drawPolygon(front);
     }},
    {"cmdSpeichern",
     [](QPainter& P) {
       Box(P, 1, 1, 14, 14, Ink, Blue);
       P.fillRect(4, 2, 8, 5, Paper);
       P.fillRect(5, 10, 6, 5, QColor(200, 200, 200));
       P.fillRect(9, 11, 1, 3, Ink);
     }},
    {"cmdDrucken",
     [](QPainter& P) {
       Box(P, 4, 1, 8, 6, Dark, Paper);
       Box(P, 1, 6, 14, 7, Dark, QColor(190, 190, 190));
       Box(P, 4, 11, 8, 4, Dark, Paper);
       P.fillRect(12, 8, 2, 1, Green);
     }},
    {"cmdAusschneiden",
     [](QPainter& P) {
       P.setRenderHint(QPainter::Antialiasing, true);
       P.setPen(QPen(Ink, 1.2));
       P.drawLine(QPointF(5, 1), QPointF(10, 10));
       P.drawLine(QPointF(11, 1), QPointF(6, 10));
       P.setBrush(Qt::NoBrush);
       P.setPen(QPen(Red, 1.5));
       P.drawEllipse(QRectF(2, 10, 4, 4));
       P.drawEllipse(QRectF(10, 10, 4, 4));
     }},
    {"cmdKopieren",
     [](QPainter& P) {
       Page(P, 1, 0);
       Page(P, 5, 2);
     }},
    {"cmdEinfuegen",
     [](QPainter& P) {
       Box(P, 1, 2, 10, 13, Dark, QColor(200, 150, 80));
       P.fillRect(4, 1, 4, 3, Grey);
       Page(P, 5, 5);
     }},
    {"cmdZurueck",
     [](QPainter& P) {
       P.setRenderHint(QPainter::Antialiasing, true);
       QPainterPath p;
       p.moveTo(4, 6);
       p.cubicTo(9, 2, 15, 5, 13, 13);
       P.setPen(QPen(Blue, 2));
       P.setBrush(Qt::NoBrush);
       P.drawPath(p);
       QPolygonF head;
       head << QPointF(1, 7) << QPointF(6, 2) << QPointF(7, 9);
       P.setPen(Qt::NoPen);
       P.setBrush(Blue);
       P.drawPolygon(head);
     }},
    {"cmdZoomIn", [](QPainter& P) { Magnifier(P, "+"); }},
    {"cmdZoomOut", [](QPainter& P) { Magnifier(P, "-"); }},
    {"cmdDruckerrand",
     [](QPainter& P) {
       Box(P, 2, 0, 12, 16, Dark, Paper);
       P.setPen(QPen(Red, 1, Qt::DotLine));
       P.setBrush(Qt::NoBrush);
       P.drawRect(4, 2, 7, 11);
     }},
    {"cmdGitter",
     [](QPainter& P) {
       // Four grid lines each way, on rows and columns 2, 6, 10 and 14.
       for (int i = 0; i < 4; ++i) {
         P.fillRect(1, 2 + 4 * i, 14, 1, Grey);
         P.fillRect(2 + 4 * i, 1, 1, 14, Grey);
       }
     }},
    {"cmdClipRing",
     [](QPainter& P) {
       P.setRenderHint(QPainter::Antialiasing, true);
       P.setPen(QPen(Dark, 1.5));
       P.setBrush(Qt::NoBrush);
       P.drawEllipse(QRectF(1.5, 1.5, 13, 13));
       P.drawEllipse(QRectF(6, 6, 4, 4));
     }},
    {"cmdFeldliste",
     [](QPainter& P) {
       Box(P, 1, 1, 14, 14, Dark, Paper);
       HLines(P, 3, 4, {10, 10, 10, 10}, 3, Blue);
     }},
    {"BtnHTMLHelp",
     [](QPainter& P) {
       P.setRenderHint(QPainter::Antialiasing, true);
       P.setPen(Qt::NoPen);
       P.setBrush(Blue);
       P.drawEllipse(QRectF(1, 1, 14, 14));
       QFont f(QStringLiteral("DejaVu Sans"));
       f.setPixelSize(11);
       f.setBold(true);
       P.setFont(f);
       P.setPen(Paper);
       P.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
     }},
    // --- formatting ---
    {"cmdHLeft", [](QPainter& P) { Alignment(P, 0); }},
    {"cmdHCenter", [](QPainter& P) { Alignment(P, 1); }},
    {"cmdHRight", [](QPainter& P) { Alignment(P, 2); }},
    {"cmdHFull", [](QPainter& P) { Alignment(P, 3); }},
    {"cmdVTop", [](QPainter& P) { VAlignment(P, 0); }},
    {"cmdVCenter", [](QPainter& P) { VAlignment(P, 1); }},
    {"cmdVBottom", [](QPainter& P) { VAlignment(P, 2); }},
    {"cmdEinsNachHinten", [](QPainter& P) { ZOrder(P, false, false); }},
    {"cmdGanzNachHinten", [](QPainter& P) { ZOrder(P, false, true); }},
    {"cmdGanzNachVorn", [](QPainter& P) { ZOrder(P, true, true); }},
    {"cmdEinsNachVorn", [](QPainter& P) { ZOrder(P, true, false); }},
  };
  return table;
}

} // namespace

// For an unknown name it returns a null QImage without creating a painter.
QImage ToolbarGlyph(const QString& ButtonName)
{
  const auto it = Drawings().constFind(ButtonName);
  if (it == Drawings().constEnd())
    return {};
  // The transparent fill means only the pixels a drawing touches show on the button.
  QImage img(16, 16, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  it.value()(p);
  // The painter is ended before the image is returned, so every stroke is finished in the image
  // that leaves the function.
  p.end();
  return img;
}
