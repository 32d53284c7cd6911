/*
 * A fixed 58×22 split control for choosing a pen width. Its main button shows a glyph with a
 * sample line and the width as text. The arrow button beside it opens a menu of eleven preset
 * widths. Choosing a preset stores it, redraws the glyph and reports it through OnPenWidthChange;
 * clicking the main button reports the current width again unchanged. The control paints a raised
 * frame, with a divider between the two buttons, only while the mouse is over it and it is
 * enabled.
 */
#include "core/ui/VXPenWidthButton.h"

#include "core/NumberEntry.h"
#include "core/Numerics.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/Frame3D.h"
#include "core/ui/GlyphCanvas.h"
#include "core/ui/OwnedPopup.h"
#include "core/ui/SpeedButton.h"
#include "core/ui/VXColorPopupButton.h"
#include "platform/CanvasPainter.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>

namespace {

// The main part (46) and the arrow (12) together fill the control's 58 px width.
constexpr int PenControlWidth = 58;
constexpr int PenControlHeight = 22;
constexpr int PenMainWidth = 46;
constexpr int PenArrowWidth = 12;

void PenLine(platform::Canvas& C, int X1, int Y1, int X2, int Y2)
{
  C.MoveTo(X1, Y1);
  C.LineTo(X2, Y2);
}

} // namespace

// Each Id is stored as the action's data and matched again in ItemChosen.
const TVXPenWidthButton::TWidthItem TVXPenWidthButton::Widths[11] = {
  {101, "0,1 mm", 0.1}, {102, "0,18 mm", 0.18}, {103, "0,25 mm", 0.25}, {104, "0,35 mm", 0.35},
  {105, "0,5 mm", 0.5}, {106, "0,7 mm", 0.7},   {107, "1 mm", 1.0},     {108, "1,5 mm", 1.5},
  {109, "2 mm", 2.0},   {110, "3,5 mm", 3.5},   {111, "5 mm", 5.0},
};

QImage TVXPenWidthButton::PenWidthGlyph(double Width)
{
  // The glyph is 41×18, so mid is 9.
  const int w = PenMainWidth - 5, h = PenControlHeight - 4;
  const int mid = h / 2;
  QImage img = MakeOpaqueGlyph(w, h, [&](platform::ImageCanvas& C) {
    // Only a width of exactly zero gets the grey, crossed-out line. Otherwise the pen is Width*2.5
    // thick, so 2 mm gives a 5 px line.
    if (Width != 0) {
      C.GetPen() = platform::Pen{clBlack, Round(Width * 2.5), platform::PenStyle::Solid};
      PenLine(C, 2, mid, w - 3, mid);
    } else {
      // No line: grey, crossed out twice.
      C.GetPen() = platform::Pen{clGray, 1, platform::PenStyle::Solid};
      PenLine(C, 2, mid, w - 2, mid);
      C.GetPen() = platform::Pen{clNavy, 1, platform::PenStyle::Solid};
      // The crosses are 7 px wide, covering x 5–12 and 28–35 of the 41 px glyph.
      for (int x : {5, 28}) {
        PenLine(C, x, mid - 3, x + 7, mid + 4);
        PenLine(C, x, mid + 3, x + 7, mid - 4);
      }
    }
    // The left two columns and the right edge are painted over in the button face colour, so the
    // line never reaches the glyph's sides.
    const TColor face = FromQColor(SysColor::BtnFace());
    C.GetPen() = platform::Pen{face, 1, platform::PenStyle::Clear};
    C.GetBrush() = platform::Brush{face, platform::BrushStyle::Solid};
    C.FillRect(TRect(0, 0, 2, h));
    C.FillRect(TRect(w - 1, 0, w, h));
  });
  // The width as text on a face-coloured box.
  QPainter p(&img);
  p.setFont(QApplication::font());
  const QString text = FloatToText(Width);
  const QFontMetrics fm = p.fontMetrics();
  const QSize ts(fm.horizontalAdvance(text), fm.height());
  // Centres the text: for text 20 wide and 14 high, the box starts at (10, 2).
  const QRect tr((w - ts.width()) / 2, (h - ts.height()) / 2, ts.width(), ts.height());
  // The box is 2 px larger on each side, so the line does not touch the text.
  p.fillRect(tr.adjusted(-2, -2, 2, 2), SysColor::BtnFace());
  p.setPen(QColor(Qt::black));
  p.drawText(tr, Qt::AlignCenter | Qt::TextSingleLine, text);
  // The painter is ended before the image is passed on and returned.
  p.end();
  KeyOutBottomLeft(img);
  return img;
}

TVXPenWidthButton::TVXPenWidthButton(QWidget* Parent) : QWidget(Parent)
{
  setFixedSize(PenControlWidth, PenControlHeight);
  FMain = new TSpeedButton(this);
  FMain->setObjectName(QStringLiteral("MainButton"));
  FMain->SetFlat(true);
  FMain->setGeometry(0, 0, PenMainWidth, PenControlHeight);
  FArrow = new TSpeedButton(this);
  FArrow->setObjectName(QStringLiteral("ArrowButton"));
  FArrow->SetFlat(true);
  FArrow->setGeometry(PenMainWidth, 0, PenArrowWidth, PenControlHeight);
  const QImage arrow = DropDownArrowGlyph();
  FArrow->SetGlyph(arrow);
  // Centres the arrow glyph in the 12 px button; a 6 px arrow gets a margin of 2.
  FArrow->SetMargin((PenArrowWidth - arrow.width()) / 2 - 1);

  FMenu = new QMenu(this);
  FMenu->setObjectName(QStringLiteral("PenWidthMenu"));
  PassMenuKeysOn(FMenu, this);
  for (const TWidthItem& item : Widths) {
    QAction* a = FMenu->addAction(QString::fromUtf8(item.Text));
    a->setData(item.Id);
    // The id is copied so that the lambda keeps its value and not a reference to the loop
    // variable.
    const int id = item.Id;
    connect(a, &QAction::triggered, this, [this, id] { RunCommand([&] { ItemChosen(id); }); });
  }
  connect(FMain, &QAbstractButton::clicked, this, [this] {
    RunCommand([&] {
      if (OnPenWidthChange)
        OnPenWidthChange(this, FPenWidth);
    });
  });
  connect(FArrow, &QAbstractButton::clicked, this,
          [this] { RunCommand([&] { FMenu->popup(mapToGlobal(QPoint(0, height()))); }); });
  FMain->SetGlyph(PenWidthGlyph(FPenWidth));
}

void TVXPenWidthButton::SetPenWidth(double Width)
{
  // Unlike ItemChosen, this rounds the width and does not call OnPenWidthChange.
  FPenWidth = Round2(Width);
  FMain->SetGlyph(PenWidthGlyph(FPenWidth));
}

void TVXPenWidthButton::ItemChosen(int Id)
{
  // An unknown Id changes nothing.
  for (const TWidthItem& item : Widths)
    if (item.Id == Id) {
      FPenWidth = item.Width;
      FMain->SetGlyph(PenWidthGlyph(FPenWidth));
      if (OnPenWidthChange)
        OnPenWidthChange(this, item.Width);
      return;
    }
}

void TVXPenWidthButton::paintEvent(QPaintEvent*)
{
  RunCommand([&] {
    // When the control is not hot or is disabled, it stays flat and draws nothing.
    if (!FHot || !isEnabled())
      return;
    QPainter p(this);
    DrawRaised(p, rect());
    p.setPen(SysColor::BtnShadow());
    // The shadow line at x 45 and the highlight line at x 46 mark the seam between the main button
    // and the arrow.
    p.drawLine(PenMainWidth - 1, 0, PenMainWidth - 1, height() - 1);
    p.setPen(SysColor::BtnHighlight());
    p.drawLine(PenMainWidth, 0, PenMainWidth, height() - 1);
  });
}

void TVXPenWidthButton::enterEvent(QEnterEvent* Event)
{
  FHot = true;
  update();
  QWidget::enterEvent(Event);
}

void TVXPenWidthButton::leaveEvent(QEvent* Event)
{
  FHot = false;
  update();
  QWidget::leaveEvent(Event);
}

void TVXPenWidthButton::resizeEvent(QResizeEvent* Event)
{
  // Any other size is undone, so layouts cannot stretch the control.
  if (size() != QSize(PenControlWidth, PenControlHeight))
    resize(PenControlWidth, PenControlHeight);
  QWidget::resizeEvent(Event);
}
