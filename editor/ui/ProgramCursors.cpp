/*
 * Draws the program's cursors at run time on a 32-pixel transparent pixmap instead of loading
 * images. LoadProgramCursor picks a drawing by number. Most tool cursors go through ToolCursor,
 * which draws the shared crosshair with its hot spot at (7, 7) and then the tool's symbol at the
 * lower right. The others build a TCursorPainter directly. TCursorPainter holds the pixmap and a
 * painter begun on it, so strokes and text pile up until Make ends the painter and turns the
 * pixmap into the cursor.
 */
#include "editor/ui/ProgramCursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTransform>

#include <functional>

namespace {

// Width and height in pixels of each drawn cursor pixmap; the coordinates below are in this
// square.
constexpr int Size = 32;

// Strokes drawn black over a white halo, so the cursor shows on any ground.
class TCursorPainter
{
public:
  // The painter is begun here and stays active until Make, so one TCursorPainter makes one cursor;
  // drawing after Make finds the painter ended.
  TCursorPainter() : FPixmap(Size, Size)
  {
    // Transparent before any painting, so everything outside the strokes and their halo shows
    // whatever lies under the cursor.
    FPixmap.fill(Qt::transparent);
    FPainter.begin(&FPixmap);
  }

  // Path drawn twice: 3-pixel white, then 1-pixel black.
  void Stroke(const QPainterPath& Path, bool Fill = false)
  {
    // Antialiasing off keeps lines on whole pixels, so the halo is a hard edge: the 3-pixel white
    // pen leaves one white pixel on each side of the 1-pixel black line drawn over it.
    FPainter.setRenderHint(QPainter::Antialiasing, false);
    FPainter.setBrush(Qt::NoBrush);
    FPainter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    FPainter.drawPath(Path);
    FPainter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // The fill goes only on the black pass, so a filled shape is solid black inside a white rim.
    FPainter.setBrush(Fill ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
    FPainter.drawPath(Path);
  }
  void Text(const QRect& Box, const QString& T, int PixelSize)
  {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(PixelSize);
    f.setBold(true);
    QPainterPath p;
    // The text becomes a path at the origin, and its bounding box is shifted so its centre lands
    // on Box's centre; SymbolBox (14, 14, 16, 16) has its centre at (21, 21).
    p.addText(0, 0, f, T);
    const QRectF b = p.boundingRect();
    p.translate(Box.center().x() - b.center().x(), Box.center().y() - b.center().y());
    // Unlike Stroke, text is antialiased: a 2.5-pixel white outline first, then the glyphs filled
    // black without a pen, leaving a thin white rim around the letters.
    FPainter.setRenderHint(QPainter::Antialiasing, true);
    FPainter.setPen(QPen(Qt::white, 2.5));
    FPainter.setBrush(Qt::NoBrush);
    FPainter.drawPath(p);
    FPainter.setPen(Qt::NoPen);
    FPainter.setBrush(Qt::black);
    FPainter.drawPath(p);
  }
  // The crosshair of the drawing tools, centred on (7, 7).
  void Crosshair()
  {
    // Four arms with a gap between 5 and 9 on each axis, so the hot spot itself is not covered.
    QPainterPath p;
    p.moveTo(7, 0);
    p.lineTo(7, 5);
    p.moveTo(7, 9);
    p.lineTo(7, 14);
    p.moveTo(0, 7);
    p.lineTo(5, 7);
    p.moveTo(9, 7);
    p.lineTo(14, 7);
    Stroke(p);
  }
  void Magnifier(bool Plus)
  {
    QPainterPath p;
    // Lens circle centred on (11, 11), the hot spot of cases 111 and 117. Two lines side by side
    // make the handle, and the bar becomes a plus when Plus adds the vertical line.
    p.addEllipse(QRectF(3, 3, 16, 16));
    p.moveTo(17, 17);
    p.lineTo(27, 27);
    p.moveTo(18, 17);
    p.lineTo(28, 27);
    p.moveTo(7, 11);
    p.lineTo(15, 11);
    if (Plus) {
      p.moveTo(11, 7);
      p.lineTo(11, 15);
    }
    Stroke(p);
  }
  QCursor Make(int HotX, int HotY)
  {
    // Ending the painter first finishes the drawing on FPixmap before the cursor takes it.
    FPainter.end();
    return QCursor(FPixmap, HotX, HotY);
  }

private:
  QPixmap FPixmap;
  QPainter FPainter;
};

// The box of a tool's symbol, below and right of the crosshair.
const QRect SymbolBox(14, 14, 16, 16);

// The crosshair first, then Symbol draws on the same painter; cases 105 and 106 pass an empty
// symbol and get the bare crosshair.
QCursor ToolCursor(const std::function<void(TCursorPainter&)>& Symbol)
{
  TCursorPainter c;
  c.Crosshair();
  Symbol(c);
  return c.Make(7, 7);
}

// Joins Points with straight lines, the first point only starting the path; with Closed the last
// point links back to the first, so three points make a triangle.
QPainterPath Path(std::initializer_list<QPointF> Points, bool Closed = false)
{
  QPainterPath p;
  bool first = true;
  for (const QPointF& pt : Points) {
    if (first)
      p.moveTo(pt);
    else
      p.lineTo(pt);
    first = false;
  }
  if (Closed)
    p.closeSubpath();
  return p;
}

} // namespace

QCursor LoadProgramCursor(int Id)
{
  // Numbers without a case, such as 2 or 108, fall through to the default arrow.
  switch (Id) {
  case 1: { // dragging a field onto the label
    TCursorPainter c;
    // An arrow outline whose tip at (0, 0) is the hot spot, with a small box beside it; unlike
    // case 210 the arrow is not filled.
    c.Stroke(Path({{0, 0}, {0, 16}, {4, 12}, {7, 18}, {9, 17}, {6, 11}, {11, 11}}, true), false);
    QPainterPath box;
    box.addRect(12, 18, 14, 9);
    c.Stroke(box);
    return c.Make(0, 0);
  }
  case 4: { // no drop
    TCursorPainter c;
    QPainterPath p;
    // A circle with a diagonal bar, both centred on (15, 15), which is also the hot spot.
    p.addEllipse(QRectF(4, 4, 22, 22));
    p.moveTo(8, 8);
    p.lineTo(22, 22);
    c.Stroke(p);
    return c.Make(15, 15);
  }
  case 101: return ToolCursor([](TCursorPainter& c) { c.Stroke(Path({{16, 28}, {28, 16}})); });
  case 102:
    return ToolCursor([](TCursorPainter& c) {
      QPainterPath p;
      p.addRect(16, 18, 12, 9);
      c.Stroke(p);
    });
  case 103:
    return ToolCursor([](TCursorPainter& c) {
      QPainterPath p;
      p.addEllipse(QRectF(15, 18, 14, 10));
      c.Stroke(p);
    });
  case 104: return ToolCursor([](TCursorPainter& c) { c.Text(SymbolBox, QStringLiteral("A"), 14); });
  case 105:
  case 106: return ToolCursor([](TCursorPainter&) {});
  case 107:
    return ToolCursor([](TCursorPainter& c) {
      QPainterPath p;
      p.addRect(15, 17, 14, 11);
      p.moveTo(16, 27);
      p.lineTo(20, 22);
      p.lineTo(23, 25);
      p.lineTo(25, 23);
      p.lineTo(28, 27);
      c.Stroke(p);
    });
  case 109:
    return ToolCursor([](TCursorPainter& c) {
      QPainterPath p;
      p.moveTo(15, 28);
      p.quadTo(22, 12, 29, 28);
      c.Stroke(p);
      c.Text(QRect(17, 20, 10, 10), QStringLiteral("a"), 9);
    });
  case 110:
    return ToolCursor([](TCursorPainter& c) {
      c.Stroke(Path({{15, 19}, {20, 19}, {22, 21}, {29, 21}, {29, 28}, {15, 28}}, true));
    });
  case 111: {
    TCursorPainter c;
    c.Magnifier(true);
    return c.Make(11, 11);
  }
  case 112: return ToolCursor([](TCursorPainter& c) { c.Text(SymbolBox, QStringLiteral("{}"), 12); });
  case 113: return QCursor(Qt::PointingHandCursor);
  case 114:
    return ToolCursor([](TCursorPainter& c) {
      c.Stroke(Path({{15, 20}, {23, 20}, {23, 16}, {29, 22}, {23, 28}, {23, 24}, {15, 24}}, true));
    });
  case 115:
    return ToolCursor([](TCursorPainter& c) {
      QPainterPath p;
      p.moveTo(15, 20);
      p.cubicTo(19, 14, 24, 26, 29, 18);
      p.moveTo(15, 28);
      p.cubicTo(19, 22, 24, 32, 29, 26);
      c.Stroke(p);
    });
  case 116:
    return ToolCursor([](TCursorPainter& c) {
      QPainterPath p;
      for (int x : {15, 17, 18, 21, 23, 24, 27, 29}) {
        p.moveTo(x, 17);
        p.lineTo(x, 28);
      }
      c.Stroke(p);
    });
  case 117: {
    TCursorPainter c;
    c.Magnifier(false);
    return c.Make(11, 11);
  }
  case 118: return ToolCursor([](TCursorPainter& c) { c.Text(SymbolBox, QString(QChar(0x03A9)), 14); });
  case 119:
    return ToolCursor([](TCursorPainter& c) {
      QPainterPath p;
      for (int y : {18, 22, 26}) {
        p.moveTo(15, y);
        p.lineTo(29, y);
      }
      c.Stroke(p);
    });
  case 120:
    return ToolCursor([](TCursorPainter& c) {
      QPainterPath p;
      p.addRect(15, 16, 14, 12);
      p.moveTo(15, 22);
      p.lineTo(29, 22);
      p.moveTo(22, 16);
      p.lineTo(22, 28);
      c.Stroke(p);
    });
  case 121: return ToolCursor([](TCursorPainter& c) { c.Text(SymbolBox, QStringLiteral("12"), 11); });
  case 122: { // over a figure: it can be moved
    TCursorPainter c;
    // Four filled arrow heads pointing outward, joined by a cross through the hot spot at (15,
    // 15).
    c.Stroke(Path({{15, 2}, {11, 7}, {19, 7}}, true), true);
    c.Stroke(Path({{15, 28}, {11, 23}, {19, 23}}, true), true);
    c.Stroke(Path({{2, 15}, {7, 11}, {7, 19}}, true), true);
    c.Stroke(Path({{28, 15}, {23, 11}, {23, 19}}, true), true);
    QPainterPath p;
    p.moveTo(15, 7);
    p.lineTo(15, 23);
    p.moveTo(7, 15);
    p.lineTo(23, 15);
    c.Stroke(p);
    return c.Make(15, 15);
  }
  case 200:
  case 201:
  case 202:
  case 203:
  case 204:
  case 205: { // turning, with the snap step shown
    TCursorPainter c;
    QPainterPath p;
    // An arc of 250 degrees, starting at 200, on a circle centred on (12, 12), the hot spot, with
    // a filled arrow head at its open end.
    p.arcMoveTo(QRectF(4, 4, 16, 16), 200);
    p.arcTo(QRectF(4, 4, 16, 16), 200, 250);
    c.Stroke(p);
    c.Stroke(Path({{20, 6}, {20, 13}, {14, 10}}, true), true);
    // Id minus 200 picks the label: 203 gives "5" and 205 gives "0.1"; 200 draws no label.
    static const char* const steps[] = {"", "15", "10", "5", "1", "0.1"};
    if (Id > 200)
      c.Text(QRect(14, 20, 18, 11), QString::fromLatin1(steps[Id - 200]), 9);
    return c.Make(12, 12);
  }
  case 210: { // plain arrow: adjust handles, line ends
    TCursorPainter c;
    c.Stroke(Path({{0, 0}, {0, 16}, {4, 12}, {7, 18}, {9, 17}, {6, 11}, {11, 11}}, true), true);
    return c.Make(0, 0);
  }
  case 211:
  case 212:
  case 213:
  case 214: { // double arrows: vertical, top-left to bottom-right, horizontal, top-right to bottom-left
    TCursorPainter c;
    QPainterPath p;
    p.moveTo(15, 3);
    p.lineTo(15, 27);
    c.Stroke(p);
    c.Stroke(Path({{15, 1}, {10, 7}, {20, 7}}, true), true);
    c.Stroke(Path({{15, 29}, {10, 23}, {20, 23}}, true), true);
    QCursor base = c.Make(15, 15);
    // Angles by Id from 211 on: 211 keeps the upright arrow, 212 turns it by -45 degrees and 213
    // by 90.
    static const int turns[] = {0, -45, 90, 45};
    QTransform t;
    // Translating, rotating and translating back turns the picture about (15, 15), so the hot spot
    // keeps its place.
    t.translate(15, 15);
    t.rotate(turns[Id - 211]);
    t.translate(-15, -15);
    // A fresh transparent pixmap takes the turned picture, and the corners the rotation leaves
    // empty stay transparent.
    QPixmap turned(Size, Size);
    turned.fill(Qt::transparent);
    QPainter tp(&turned);
    tp.setTransform(t);
    tp.drawPixmap(0, 0, base.pixmap());
    tp.end();
    return QCursor(turned, 15, 15);
  }
  default: return QCursor(Qt::ArrowCursor);
  }
}
