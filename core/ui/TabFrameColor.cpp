/*
 * Builds the colour page: a 200 x 200 picture with a hue ring around a saturation/lightness
 * square, two colour grids, RGB and HSL spin edits, and old/new colour panels. Every input ends up
 * in the one TRGBHSL FColor. Ring and square clicks arrive through imColorMouseDown/Move, grid
 * cells through SetCurrent, and typing through edChange. ShowValues and edChange then write FColor
 * back into the edits with FUpdating set, so the edits' own change events return early instead of
 * looping. DrawSLSquare rebuilds the square from the cached ring image FRing, so DrawHueRing must
 * run first.
 */
#include "core/ui/TabFrameColor.h"

#include "core/ui/CommandWrapper.h"
#include "core/ui/Frame3D.h"
#include "core/ui/KVSpinEdit.h"
#include "core/ui/VXColorPopupButton.h"
#include "core/ui/kEnterAsTab.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <numbers>

namespace {

// Centre of the 200 x 200 picture; ring angles, marker positions and hit tests are all measured
// around it.
constexpr QPoint Centre(100, 100);

// Rotates P about C with the usual rotation matrix. Because screen y grows downwards, a positive
// angle turns clockwise: (184, 100) rotated by pi/2 about (100, 100) gives (100, 184), straight
// below the centre.
QPoint RotatePoint(QPoint P, QPoint C, double Radians)
{
  const double dx = P.x() - C.x();
  const double dy = P.y() - C.y();
  const double c = std::cos(Radians);
  const double s = std::sin(Radians);
  return {int(std::lround(C.x() + c * dx - s * dy)), int(std::lround(C.y() + s * dx + c * dy))};
}

// Euclidean distance rounded to whole pixels, so the ring hit test in imColorMouseDown compares
// integers against the radii.
int IntPointDistance(int X1, int Y1, int X2, int Y2)
{
  return int(std::lround(std::hypot(double(X2 - X1), double(Y2 - Y1))));
}

// atan2 brought into [0, 2 pi).
double PointAngle(int DX, int DY)
{
  // Screen y grows downwards, so this angle runs clockwise from the positive x axis, the same
  // sense RotatePoint uses; a click on the ring therefore maps to the hue drawn under it.
  double a = std::atan2(double(DY), double(DX));
  if (a < 0)
    a += 2 * std::numbers::pi;
  return a;
}

QColor MixColors(const QColor& A, const QColor& B)
{
  // Channel-wise integer average; alpha is not carried over.
  return QColor((A.red() + B.red()) / 2, (A.green() + B.green()) / 2, (A.blue() + B.blue()) / 2);
}

// A 3-D edge around a circle: two rings, the outer in the full colours and
// the inner in their mixes with the button face. Raised edges are light at
// the top left.
void DrawCircleEdge(QPainter& P, const QRect& Box, bool Raised)
{
  const QColor face = SysColor::BtnFace();
  const QColor light = SysColor::BtnHighlight();
  const QColor dark = SysColor::BtnShadow();
  const QColor topLeft = Raised ? light : dark;
  const QColor bottomRight = Raised ? dark : light;
  P.setBrush(Qt::NoBrush);
  // The half-pixel inset puts 1-pixel pens on pixel centres so the antialiased arcs stay crisp;
  // the inner ring sits one pixel further in.
  const QRectF outer = QRectF(Box).adjusted(0.5, 0.5, -0.5, -0.5);
  const QRectF inner = outer.adjusted(1, 1, -1, -1);
  for (int ring = 0; ring < 2; ++ring) {
    const QRectF r = ring == 0 ? outer : inner;
    P.setPen(QPen(ring == 0 ? topLeft : MixColors(topLeft, face), 1));
    // Qt arc angles are in sixteenths of a degree, counted anticlockwise from 3 o'clock: 45 to 225
    // degrees is the top-left half, and 225 to 405 is the bottom-right half.
    P.drawArc(r, 45 * 16, 180 * 16);
    P.setPen(QPen(ring == 0 ? bottomRight : MixColors(bottomRight, face), 1));
    P.drawArc(r, 225 * 16, 180 * 16);
  }
}

} // namespace

// ---------------------------------------------------------------------------

TColorDrawGrid::TColorDrawGrid(int ColCount, int RowCount, QWidget* Parent)
  : QWidget(Parent), FCols(ColCount), FRows(RowCount)
{
  // The fixed size keeps the pixel-to-cell division in mousePressEvent exact; strong focus lets
  // arrow keys and Delete reach keyPressEvent.
  setFixedSize(ColCount * CellSize, RowCount * CellSize);
  setFocusPolicy(Qt::StrongFocus);
}

void TColorDrawGrid::SelectCell(int Col, int Row)
{
  // Clamping keeps the current cell on the grid, so an arrow at the edge re-selects the same cell
  // and OnSelectCell still fires: Left in column 0 reports column 0 again.
  FCol = std::clamp(Col, 0, FCols - 1);
  FRow = std::clamp(Row, 0, FRows - 1);
  update();
  if (OnSelectCell)
    OnSelectCell(FCol, FRow);
}

void TColorDrawGrid::paintEvent(QPaintEvent*)
{
  RunCommand([&] {
    QPainter p(this);
    for (int r = 0; r < FRows; ++r)
      for (int c = 0; c < FCols; ++c) {
        const QRect cell(c * CellSize, r * CellSize, CellSize, CellSize);
        // Cells are numbered row by row, so on an 8-column grid cell (3, 1) asks for index 11.
        // Without a CellColor callback every cell counts as empty.
        const int32_t color = CellColor ? CellColor(r * FCols + c) : -1;
        // An empty cell is drawn as a white box with a cross on the button face.
        if (color < 0) {
          p.fillRect(cell, SysColor::BtnFace());
          const QRect box = cell.adjusted(1, 1, -2, -2);
          p.setPen(SysColor::BtnFace());
          p.setBrush(Qt::white);
          p.drawRect(box);
          p.setPen(SysColor::BtnShadow());
          p.drawLine(box.topLeft(), box.bottomRight());
          p.drawLine(box.topRight(), box.bottomLeft());
        } else {
          p.fillRect(cell, ToQColor(TColor(color)));
          // Shadow on the top and left with highlight on the bottom and right gives the cell a
          // sunken look.
          p.setPen(SysColor::BtnShadow());
          p.drawLine(cell.topLeft(), cell.topRight());
          p.drawLine(cell.topLeft(), cell.bottomLeft());
          p.setPen(SysColor::BtnHighlight());
          p.drawLine(cell.bottomLeft(), cell.bottomRight());
          p.drawLine(cell.topRight(), cell.bottomRight());
        }
        if (c == FCol && r == FRow)
          DrawFocusRectIn(p, cell.adjusted(2, 2, -2, -2));
      }
  });
}

void TColorDrawGrid::mousePressEvent(QMouseEvent* Event)
{
  RunCommand([&] {
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = Event->position().toPoint();
    // Integer division by CellSize maps a pixel to its cell; for example, x = 37 falls in column
    // 2.
    if (rect().contains(pos))
      SelectCell(pos.x() / CellSize, pos.y() / CellSize);
  });
}

void TColorDrawGrid::keyPressEvent(QKeyEvent* Event)
{
  RunCommand([&] {
    switch (Event->key()) {
    case Qt::Key_Left: SelectCell(FCol - 1, FRow); break;
    case Qt::Key_Right: SelectCell(FCol + 1, FRow); break;
    case Qt::Key_Up: SelectCell(FCol, FRow - 1); break;
    case Qt::Key_Down: SelectCell(FCol, FRow + 1); break;
    // Keys other than arrows go to OnKeyDown when it is set; otherwise the base class passes them
    // on to the parent.
    default:
      if (OnKeyDown)
        OnKeyDown(Event->key());
      else
        QWidget::keyPressEvent(Event);
    }
  });
}

void TColorDrawGrid::focusInEvent(QFocusEvent* Event)
{
  QWidget::focusInEvent(Event);
  // Repaint so the grid's look follows the focus change.
  update();
}

void TColorDrawGrid::focusOutEvent(QFocusEvent* Event)
{
  QWidget::focusOutEvent(Event);
  update();
}

// ---------------------------------------------------------------------------

TColorImage::TColorImage(TTabFrameColor* Page, QWidget* Parent) : QWidget(Parent), FPage(Page)
{
  // Same size as Picture, and the coordinate space of Centre, the radii and the page's hit tests.
  setFixedSize(200, 200);
}

void TColorImage::paintEvent(QPaintEvent*)
{
  RunCommand([&] {
    QPainter p(this);
    p.drawImage(0, 0, Picture);
    if (!ShowMarkers)
      return;
    // Markers are an overlay: the picture underneath stays as drawn.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::blue, 1));
    p.setBrush(Qt::NoBrush);
    // Both markers are 8-pixel circles centred on the points the page computes from the current
    // colour.
    for (const QPoint c : {FPage->HueMarker(), FPage->SLMarker()})
      p.drawEllipse(QRect(c.x() - 4, c.y() - 4, 8, 8));
  });
}

void TColorImage::mousePressEvent(QMouseEvent* Event)
{
  // Only the left button starts a drag; other buttons leave the drag mode as it was.
  if (Event->button() != Qt::LeftButton)
    return;
  const QPoint pos = Event->position().toPoint();
  RunCommand([&] { FPage->imColorMouseDown(pos.x(), pos.y()); });
}

void TColorImage::mouseMoveEvent(QMouseEvent* Event)
{
  const QPoint pos = Event->position().toPoint();
  // The page ignores moves unless a press on the ring or the square set a drag mode.
  RunCommand([&] { FPage->imColorMouseMove(pos.x(), pos.y()); });
}

void TColorImage::mouseReleaseEvent(QMouseEvent*)
{
  // Any release ends the drag, whichever button it was.
  RunCommand([&] { FPage->imColorMouseUp(); });
}

// ---------------------------------------------------------------------------

TTabFrameColor::TTabFrameColor(QWidget* Owner) : TTabFrame(Owner)
{
  setObjectName(QStringLiteral("TabFrameColor"));
  setFixedSize(461, 400);

  // Wide enough for the translations too.
  auto label = [this](const char* Name, const QString& Caption, int X, int Y, int W) {
    auto* l = new QLabel(Caption, this);
    l->setObjectName(QString::fromLatin1(Name));
    l->setGeometry(X, Y, W, 16);
    return l;
  };

  imColor = new TColorImage(this, this);
  imColor->setObjectName(QStringLiteral("imColor"));
  imColor->move(8, 8);

  lblDefaultColors = label("lblDefaultColors", QStringLiteral("Standardfarben"), 232, 8, 220);
  // 8 x 5 = 40 cells, matching the 40-entry bound in CellColor and the R * 8 + C index in
  // OnSelectCell.
  dgStandardFarben = new TColorDrawGrid(8, 5, this);
  dgStandardFarben->setObjectName(QStringLiteral("dgStandardFarben"));
  dgStandardFarben->move(232, 26);
  dgStandardFarben->CellColor = [](int I) { return I >= 0 && I < 40 ? int32_t(StandardColors[I]) : -1; };
  dgStandardFarben->OnSelectCell = [this](int C, int R) { SetCurrent(StandardColors[R * 8 + C]); };

  lblCustomColors = label("lblCustomColors", QStringLiteral("Benutzerfarben"), 232, 114, 220);
  // 8 x 4 = 32 cells, one per entry of CustomColors{32}.
  dgBenutzerfarben = new TColorDrawGrid(8, 4, this);
  dgBenutzerfarben->setObjectName(QStringLiteral("dgBenutzerfarben"));
  dgBenutzerfarben->move(232, 132);
  dgBenutzerfarben->CellColor = [this](int I) { return CustomColors.GetColor(I); };
  dgBenutzerfarben->OnSelectCell = [this](int C, int R) {
    const int32_t color = CustomColors.GetColor(R * 8 + C);
    // Clicking an empty user cell (-1) only moves the selection; the current colour stays.
    if (color >= 0)
      SetCurrent(TColor(color));
  };
  dgBenutzerfarben->OnKeyDown = [this](int Key) {
    if (Key != Qt::Key_Delete)
      return;
    // Delete empties the current user cell by storing -1, so the cell then draws as empty.
    CustomColors.SetColor(dgBenutzerfarben->Row() * 8 + dgBenutzerfarben->Col(), -1);
    dgBenutzerfarben->update();
  };

  BtnColorAdd = new QPushButton(QStringLiteral("<< Farbe hinzufügen"), this);
  BtnColorAdd->setObjectName(QStringLiteral("BtnColorAdd"));
  BtnColorAdd->setGeometry(232, 204, 140, 25);
  connect(BtnColorAdd, &QPushButton::clicked, this, [this] { RunCommand([this] { BtnColorAddClick(); }); });

  struct TEditDef
  {
    TKVSpinEdit** Edit;
    QLabel** Label;
    const char* Name;
    const char* LabelName;
    const char* Caption;
    int X;
    int Y;
  };
  const TEditDef defs[6] = {
    {&edR, &lblR, "edR", "lblR", "Rot", 8, 232},     {&edG, &lblG, "edG", "lblG", "Grün", 8, 262},
    {&edB, &lblB, "edB", "lblB", "Blau", 8, 292},    {&edH, &lblH, "edH", "lblH", "Farbe", 120, 232},
    {&edS, &lblS, "edS", "lblS", "Sätt.", 120, 262}, {&edL, &lblL, "edL", "lblL", "Hell.", 120, 292},
  };
  // Tags 1 to 6 follow the defs order R, G, B, H, S, L and are what edChange switches on, so both
  // lists must change together.
  int tag = 1;
  for (const TEditDef& d : defs) {
    *d.Label = label(d.LabelName, QString::fromUtf8(d.Caption), d.X, d.Y + 3, 44);
    auto* e = new TKVSpinEdit(this);
    e->setObjectName(QString::fromLatin1(d.Name));
    e->setProperty("Tag", tag++);
    e->MinValue = 0;
    e->MaxValue = 255;
    e->setGeometry(d.X + 46, d.Y, 52, 21);
    e->OnChange = [this](QObject* Sender) { RunCommand([&] { edChange(Sender); }); };
    (*d.Label)->setBuddy(e);
    *d.Edit = e;
  }

  lblAlt = label("lblAlt", QStringLiteral("Alt"), 232, 240, 70);
  panAlt = new QFrame(this);
  panAlt->setObjectName(QStringLiteral("panAlt"));
  panAlt->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panAlt->setGeometry(232, 256, 64, 48);
  lblNeu = label("lblNeu", QStringLiteral("Neu"), 308, 240, 70);
  panNeu = new QFrame(this);
  panNeu->setObjectName(QStringLiteral("panNeu"));
  panNeu->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panNeu->setGeometry(308, 256, 64, 48);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  // Typing restarts this 200 ms timer, so the square is rebuilt only once the user pauses.
  Timer1->setInterval(200);
  connect(Timer1, &QTimer::timeout, this, [this] { RunCommand([this] { Timer1Timer(); }); });

  kEnterAsTab1 = new TkEnterAsTab(this);
  kEnterAsTab1->setObjectName(QStringLiteral("kEnterAsTab1"));

  // FRing must exist before SetColor, because DrawSLSquare starts from a copy of it.
  DrawHueRing();
  SetColor(0x008000);
  Loaded();
}

void TTabFrameColor::SetPanelColor(QFrame* Panel, TColor Color)
{
  // The selector names the frame by object name so the style reaches only this panel, not its
  // children; name() gives the #rrggbb form.
  Panel->setStyleSheet(QStringLiteral("QFrame#%1 { background-color: %2; border: 2px inset gray; }")
                         .arg(Panel->objectName(), ToQColor(Color).name()));
  Panel->setProperty("Color", uint(Color));
}

void TTabFrameColor::SetColor(TColor Color)
{
  // panAlt keeps the colour the page was given; only SetCurrent and the edits change panNeu.
  SetPanelColor(panAlt, Color);
  SetCurrent(Color);
}

void TTabFrameColor::SetCurrent(TColor Color)
{
  FColor.SetColor(Color);
  DrawSLSquare();
  ShowValues();
}

void TTabFrameColor::DrawHueRing()
{
  // Drawn once, because the ring never depends on the current colour.
  FRing = QImage(200, 200, QImage::Format_RGB32);
  FRing.fill(SysColor::BtnFace());
  QPainter p(&FRing);
  QPainterPath clip;
  // Clipping to the outer circle rounds off the straight outer edges of the one-degree quads.
  clip.addEllipse(QPointF(100, 100), OuterRadius, OuterRadius);
  p.setClipPath(clip);
  p.setPen(Qt::NoPen);
  const double deg = std::numbers::pi / 180;
  // Each degree i gets a quad between the two radii with hue i / 360 at full saturation and half
  // lightness; i = 90 is painted straight below the centre.
  for (int i = 0; i < 360; ++i) {
    const QPoint pts[4] = {RotatePoint({100 + InnerRadius, 100}, Centre, i * deg),
                           RotatePoint({100 + OuterRadius, 100}, Centre, i * deg),
                           RotatePoint({100 + OuterRadius, 100}, Centre, (i + 1) * deg),
                           RotatePoint({100 + InnerRadius, 100}, Centre, (i + 1) * deg)};
    p.setBrush(ToQColor(HSLToRGB(i / 360.0, 1, 0.5)));
    p.drawPolygon(pts, 4);
  }
  p.setClipping(false);
  p.setBrush(SysColor::BtnFace());
  // A face-coloured disc of radius 74 covers the jagged inner edges of the quads (inner radius 73)
  // and the hole where the square goes.
  p.drawEllipse(QRect(26, 26, 148, 148));
  p.setRenderHint(QPainter::Antialiasing, true);
  // The edges line up with the radii: the box at 5 with size 190 has radius 95, and the inner one
  // has radius 74.
  DrawCircleEdge(p, QRect(5, 5, 190, 190), true);
  DrawCircleEdge(p, QRect(26, 26, 148, 148), false);
}

void TTabFrameColor::DrawSLSquare()
{
  QImage square(100, 100, QImage::Format_RGB32);
  // Colour is computed for 50 x 50 blocks of 2 x 2 pixels, a quarter of the HSL conversions a full
  // 100 x 100 pass would need. Saturation runs along x and lightness along y, both from 0 to 0.98.
  for (int i = 0; i < 50; ++i)
    for (int j = 0; j < 50; ++j) {
      const QRgb c = ToQColor(HSLToRGB(FColor.Hue, 2 * j / 100.0, 2 * i / 100.0)).rgb();
      for (int y = 0; y < 2; ++y) {
        auto* line = reinterpret_cast<QRgb*>(square.scanLine(2 * i + y));
        line[2 * j] = c;
        line[2 * j + 1] = c;
      }
    }
  // Starting from the ring replaces the previous square; QImage detaches on write, so painting
  // onto Picture leaves FRing untouched.
  imColor->Picture = FRing;
  QPainter p(&imColor->Picture);
  // Placed at (50, 50), the square covers pixels 50 to 149, the region imColorMouseDown tests for.
  p.drawImage(50, 50, square);
  imColor->update();
}

QPoint TTabFrameColor::HueMarker() const
{
  // Radius 84 is midway between InnerRadius and OuterRadius; hue 0.25 turns by pi/2 and lands at
  // (100, 184).
  return RotatePoint({100 + 84, 100}, Centre, FColor.Hue * 2 * std::numbers::pi);
}

QPoint TTabFrameColor::SLMarker() const
{
  // Uses the same mapping as the square: saturation 0.5 and lightness 0.25 give (100, 75).
  return {int(std::lround(FColor.Saturation * 100)) + 50, int(std::lround(FColor.Luminance * 100)) + 50};
}

void TTabFrameColor::ShowValues()
{
  SetPanelColor(panNeu, FColor.GetColor());
  // FUpdating makes edChange ignore the change events these setText calls raise; the catch clears
  // it again if a call throws.
  FUpdating = true;
  try {
    // HSL is shown on a 0 to 255 scale, so hue 0.5 becomes lround(127.5) = 128.
    edH->setText(QString::number(std::lround(FColor.Hue * 255)));
    edS->setText(QString::number(std::lround(FColor.Saturation * 255)));
    edL->setText(QString::number(std::lround(FColor.Luminance * 255)));
    edR->setText(QString::number(FColor.Red));
    edG->setText(QString::number(FColor.Green));
    edB->setText(QString::number(FColor.Blue));
  } catch (...) {
    FUpdating = false;
    throw;
  }
  FUpdating = false;
  imColor->update();
}

void TTabFrameColor::imColorMouseDown(int X, int Y)
{
  FDragMode = 0;
  // The square is tested first. Its corners lie about 70.7 pixels from the centre, inside
  // InnerRadius, so square and ring never overlap. X = 150 gives saturation 1.0.
  if (X >= 50 && X <= 150 && Y >= 50 && Y <= 150) {
    FDragMode = 2;
    FColor.SetSaturation((X - 50) / 100.0);
    FColor.SetLuminance((Y - 50) / 100.0);
  } else {
    const int d = IntPointDistance(100, 100, X, Y);
    // A ring hit is a rounded distance of 73 to 95 inclusive. A hue change alters the square's
    // colours, so the square is redrawn; saturation and lightness changes only move the marker.
    if (d >= InnerRadius && d <= OuterRadius) {
      FDragMode = 1;
      FColor.SetHue(PointAngle(X - 100, Y - 100) / (2 * std::numbers::pi));
      DrawSLSquare();
    }
  }
  // Runs for misses too, refreshing the edits and markers.
  ShowValues();
}

void TTabFrameColor::imColorMouseMove(int X, int Y)
{
  if (FDragMode == 2) {
    // Clamping lets a drag leave the square while pinning the values at its edge; a hue drag works
    // anywhere, since only the angle counts.
    X = std::clamp(X, 50, 150);
    Y = std::clamp(Y, 50, 150);
    FColor.SetSaturation((X - 50) / 100.0);
    FColor.SetLuminance((Y - 50) / 100.0);
  } else if (FDragMode == 1) {
    FColor.SetHue(PointAngle(X - 100, Y - 100) / (2 * std::numbers::pi));
    DrawSLSquare();
  } else {
    return;
  }
  ShowValues();
}

void TTabFrameColor::imColorMouseUp() { FDragMode = 0; }

void TTabFrameColor::edChange(QObject* Sender)
{
  if (FUpdating)
    return;
  auto* e = qobject_cast<TKVSpinEdit*>(Sender);
  if (!e)
    return;
  // The timer is stopped here and restarted below, so each keystroke pushes the deferred square
  // redraw another 200 ms out.
  Timer1->stop();
  // Values outside 0 to 255 are clamped before they reach FColor.
  const int v = std::clamp(e->GetValue(), 0, 255);
  switch (e->property("Tag").toInt()) {
  case 1: FColor.SetRed(uint8_t(v)); break;
  case 2: FColor.SetGreen(uint8_t(v)); break;
  case 3: FColor.SetBlue(uint8_t(v)); break;
  case 4: FColor.SetHue(v / 255.0); break;
  case 5: FColor.SetSaturation(v / 255.0); break;
  case 6: FColor.SetLuminance(v / 255.0); break;
  default: break;
  }
  Timer1->start();
  // The edit being typed in keeps its text; the others follow.
  FUpdating = true;
  SetPanelColor(panNeu, FColor.GetColor());
  const long vals[6] = {FColor.Red,
                        FColor.Green,
                        FColor.Blue,
                        std::lround(FColor.Hue * 255),
                        std::lround(FColor.Saturation * 255),
                        std::lround(FColor.Luminance * 255)};
  TKVSpinEdit* edits[6] = {edR, edG, edB, edH, edS, edL};
  // The Sender is skipped so its text, and the user's typing in it, is not overwritten; FUpdating
  // keeps these setText calls from re-entering.
  for (int i = 0; i < 6; ++i)
    if (edits[i] != e)
      edits[i]->setText(QString::number(vals[i]));
  FUpdating = false;
  // The repaint moves the markers now, even though the square waits for Timer1.
  imColor->update();
}

void TTabFrameColor::Timer1Timer()
{
  Timer1->stop();
  // Rebuilds the square for the hue that the typed values produced.
  DrawSLSquare();
}

void TTabFrameColor::BtnColorAddClick()
{
  // AddColor is given the selected cell and returns the index it used. Index i maps back to column
  // i % 8, row i / 8, so 11 gives column 3, row 1.
  const int i =
    CustomColors.AddColor(int32_t(GetColor()), dgBenutzerfarben->Row() * 8 + dgBenutzerfarben->Col());
  // Moving the cell selects the colour it holds: the current one.
  dgBenutzerfarben->SelectCell(i % 8, i / 8);
  dgBenutzerfarben->update();
}
