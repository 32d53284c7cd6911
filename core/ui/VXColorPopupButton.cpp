/*
 * Draws a split colour button and the palette it drops down. The button keeps the current colour
 * and a style; the style picks both the picture on the main half and which bands the palette
 * shows, via StyleSections and SetSections. The arrow (or, in the plain colour style, the main
 * half) calls DropDown, which lays the palette out again and shows it below the button. The
 * palette hot-tracks the mouse through ChoiceAt and ItemRect, and a left release inside it hands
 * the choice back to CloseUp. CloseUp hides the palette, updates the colour and fires
 * OnColorChange or OnMenuButtonClick. Palette captions are one shared set for every palette.
 */
#include "core/ui/VXColorPopupButton.h"

#include "core/ColorList.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/Frame3D.h"
#include "core/ui/GlyphCanvas.h"
#include "core/ui/SpeedButton.h"
#include "platform/CanvasPainter.h"
#include "platform/Services.h"

#include <QMouseEvent>
#include <QPainter>

// The palette's fixed grid, five rows of eight; ChoiceAt and PaintGrid both index it by cell
// number, column plus eight times row.
const TColor StandardColors[40] = {
  0x000000, 0x003399, 0x003333, 0x003300, 0x663300, 0x800000, 0x993333, 0x333333, //
  0x000080, 0x0066FF, 0x008080, 0x008000, 0x808000, 0xFF0000, 0x996666, 0x808080, //
  0x0000FF, 0x0099FF, 0x00CC99, 0x669933, 0xCCCC33, 0xFF6633, 0x800080, 0x969696, //
  0xFF00FF, 0x00CCFF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFFCC00, 0x663399, 0xC0C0C0, //
  0xCC99FF, 0x99CCFF, 0x99FFFF, 0xCCFFCC, 0xFFFFCC, 0xFFCC99, 0xFF99CC, 0xFFFFFF, //
};

namespace {

// The button is always 36 x 22: the main half (24) and the arrow (12) together fill it exactly.
constexpr int ControlWidth = 36;
constexpr int ControlHeight = 22;
constexpr int MainWidth = 24;
constexpr int ArrowWidth = 12;
// Side of one palette cell; each swatch is 12 pixels, inset 3 within it.
constexpr int Slot = 18;

TColorPopupCaptions& Captions()
{
  // A function-local static, so every palette reads the same captions and SetColorPopupCaptions
  // changes them all at once.
  static TColorPopupCaptions c;
  return c;
}

void Line(platform::Canvas& C, int X1, int Y1, int X2, int Y2)
{
  C.MoveTo(X1, Y1);
  C.LineTo(X2, Y2);
}

void Pixels(platform::Canvas& C, TColor Color, std::initializer_list<std::pair<int, int>> Points)
{
  for (auto [x, y] : Points)
    C.SetPixel(x, y, Color);
}

} // namespace

const TColorPopupCaptions& ColorPopupCaptions() { return Captions(); }

void SetColorPopupCaptions(const TColorPopupCaptions& C) { Captions() = C; }

QImage DropDownArrowGlyph()
{
  // Three rows, each one pixel shorter at both ends than the one above, form a downward-pointing
  // arrow.
  return MakeGlyph(5, 3, [](platform::ImageCanvas& C) {
    Line(C, 0, 0, 5, 0);
    Line(C, 1, 1, 4, 1);
    Line(C, 2, 2, 3, 2);
  });
}

// The three 16 x 15 pictures; the lower right (6, 5)-(16, 15) is left for
// the colour swatch.
QImage ColorPopupStyleGlyph(TColorButtonStyle Style)
{
  return MakeOpaqueGlyph(16, 15, [Style](platform::ImageCanvas& C) {
    const TColor dark = RGB(64, 64, 64);
    switch (Style) {
    case cbsBrush:
      // A paint brush coming down from the upper right.
      C.GetPen().Color = RGB(128, 64, 0);
      Line(C, 14, 0, 9, 3);
      Line(C, 15, 0, 10, 3);
      C.GetPen().Color = RGB(128, 128, 128);
      Line(C, 7, 3, 9, 3);
      Line(C, 6, 4, 9, 4);
      C.GetPen().Color = dark;
      Line(C, 2, 5, 6, 5);
      Line(C, 1, 6, 6, 6);
      Line(C, 1, 7, 5, 7);
      Line(C, 0, 8, 4, 8);
      Line(C, 0, 9, 3, 9);
      Line(C, 0, 10, 2, 10);
      break;
    case cbsPen:
      // A pencil, its tip at the lower left.
      C.GetPen().Color = dark;
      Line(C, 13, 0, 4, 9);
      Line(C, 14, 1, 5, 10);
      C.GetPen().Color = RGB(230, 180, 40);
      Line(C, 14, 0, 5, 9);
      C.GetPen().Color = dark;
      Pixels(C, dark, {{3, 10}, {4, 11}, {2, 11}, {3, 12}, {2, 12}, {1, 13}});
      break;
    case cbsFont: {
      // A capital A.
      static const char* const A[] = {"..##..", "..##..", ".#..#.", ".#..#.", ".#..#.",
                                      "######", "#....#", "#....#", "#....#"};
      for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 6; ++x)
          if (A[y][x] == '#')
            C.SetPixel(x, y, clBlack);
      break;
    }
    case cbsColor: break;
    }
  });
}

// ---------------------------------------------------------------------------

TVXColorPopupForm::TVXColorPopupForm(TVXColorPopupButton* Owner) : TOwnedPopup(Owner), FButton(Owner)
{
  setObjectName(QStringLiteral("VXColorPopupForm"));
  UpdateLayout();
}

void TVXColorPopupForm::SetSections(int Value)
{
  FSections = Value;
  UpdateLayout();
}

// Stacks the enabled bands from y = 5 downward, and a band whose bit is off gets an empty rect, so
// painting and hit tests skip it. The user band is sized from the custom colours in use: 9 colours
// need (9 - 1) / 8 + 1 = 2 rows, 36 pixels. It has to run again whenever that count may have
// changed, which is why DropDown calls it.
void TVXColorPopupForm::UpdateLayout()
{
  const int left = 5, right = PopupWidth - 5;
  int y = 5;
  auto band = [&](int Bit, int Height, QRect& R) {
    R = QRect();
    if (FSections & Bit) {
      R = QRect(left, y, right - left, Height);
      y += Height;
    }
  };
  FSeparators.clear();
  band(csNone, 22, FNone);
  band(csStandard, 90, FStandard);
  // The separator after the standard grid depends on the whole section mask, not on a single bit.
  if ((FSections & csStandard) && FSections >= 2) {
    FSeparators << y;
    y += 12;
  }
  FUser = QRect();
  const int used = GetCustomColors().UsedCount();
  if ((FSections & csUser) && used > 0) {
    band(csUser, ((used - 1) / 8 + 1) * Slot, FUser);
    if (FSections > 3) {
      FSeparators << y;
      y += 12;
    }
  }
  band(csOther, 22, FOther);
  band(csGradient, 22, FGradient);
  band(csTexture, 22, FTexture);
  // The popup's height is the bottom of the last band plus a 5-pixel margin.
  setFixedSize(PopupWidth, y + 5);
  // The old hot cell may lie outside the new bands, so hot-tracking starts over.
  FHotChoice = ccNothing;
  FHotRect = QRect();
  update();
}

QRect TVXColorPopupForm::SectionRect(int Section) const
{
  switch (Section) {
  case csNone: return FNone;
  case csStandard: return FStandard;
  case csUser: return FUser;
  case csOther: return FOther;
  case csGradient: return FGradient;
  case csTexture: return FTexture;
  default: return {};
  }
}

void TVXColorPopupForm::ShowBelow()
{
  const QRect owner(FButton->mapToGlobal(QPoint(0, 0)), FButton->size());
  ShowAt(PlaceBelowOwner(owner, size(), platform::Screen().ScreenSize()));
}

int TVXColorPopupForm::ChoiceAt(const QPoint& P, TColor& Color) const
{
  // Integer division maps a point to its cell: 20 pixels right and 40 down from the grid corner
  // gives column 1, row 2, cell 1 + 2 * 8 = 17.
  auto cell = [&](const QRect& Grid) {
    return (P.x() - Grid.left()) / Slot + (P.y() - Grid.top()) / Slot * 8;
  };
  if (FStandard.contains(P)) {
    const int i = cell(FStandard);
    if (i >= 0 && i < 40) {
      Color = StandardColors[i];
      return ccColor;
    }
  }
  if (FUser.contains(P)) {
    const int i = cell(FUser);
    const TColorList& user = GetCustomColors();
    // Only cells that hold a custom colour count; a point in the unused rest of the last row is no
    // choice.
    if (i >= 0 && i < user.UsedCount()) {
      Color = TColor(user.GetColor(i));
      return ccColor;
    }
  }
  if (FNone.contains(P))
    return ccNone;
  if (FOther.contains(P))
    return ccOther;
  if (FGradient.contains(P))
    return ccGradient;
  if (FTexture.contains(P))
    return ccTexture;
  return ccNothing;
}

QRect TVXColorPopupForm::ItemRect(const QPoint& P) const
{
  TColor c = 0;
  const int choice = ChoiceAt(P, c);
  if (choice == ccNothing)
    return {};
  if (choice == ccColor) {
    // A colour choice lies in one of the two grids; the rect is snapped to the whole 18-pixel cell
    // under the point.
    const QRect& grid = FStandard.contains(P) ? FStandard : FUser;
    const int col = (P.x() - grid.left()) / Slot, row = (P.y() - grid.top()) / Slot;
    return QRect(grid.left() + col * Slot, grid.top() + row * Slot, Slot, Slot);
  }
  return SectionRect(choice == ccNone       ? csNone
                     : choice == ccOther    ? csOther
                     : choice == ccGradient ? csGradient
                                            : csTexture);
}

// Keeps the choice, its colour and its rect for painting; the rect is drawn sunken while the left
// button is held down.
void TVXColorPopupForm::HotTrack(const QPoint& P, bool LeftDown)
{
  FHotChoice = ChoiceAt(P, FHotColor);
  FHotRect = ItemRect(P);
  FHotSunken = LeftDown;
  update();
}

// Closing with no choice only hides the palette and restores the button's hints.
void TVXColorPopupForm::Cancel() { FButton->CloseUp(ccNothing, 0); }

void TVXColorPopupForm::mousePressEvent(QMouseEvent* Event)
{
  if (HandledOutside(Event))
    return;
  RunCommand([&] { HotTrack(Event->position().toPoint(), Event->buttons() & Qt::LeftButton); });
}

void TVXColorPopupForm::mouseMoveEvent(QMouseEvent* Event)
{
  RunCommand([&] { HotTrack(Event->position().toPoint(), Event->buttons() & Qt::LeftButton); });
}

void TVXColorPopupForm::mouseReleaseEvent(QMouseEvent* Event)
{
  RunCommand([&] {
    const QPoint p = Event->position().toPoint();
    // A release outside after a press inside leaves the palette open.
    if (Event->button() != Qt::LeftButton || !rect().contains(p))
      return;
    // Tracks once more at the release point so the choice handed back is whatever is under the
    // cursor now.
    HotTrack(p, false);
    FButton->CloseUp(FHotChoice, FHotColor);
  });
}

void TVXColorPopupForm::PaintGrid(QPainter& P, const QRect& Grid, const TColor* Colors, int Count)
{
  for (int k = 0; k < Count; ++k) {
    const int col = k % 8, row = k / 8;
    const QRect swatch(Grid.left() + 3 + Slot * col, Grid.top() + Slot * row + 3, 12, 12);
    P.fillRect(swatch, ToQColor(Colors[k]));
    FrameRectIn(P, swatch, SysColor::BtnShadow());
  }
}

void TVXColorPopupForm::paintEvent(QPaintEvent*)
{
  RunCommand([&] {
    QPainter p(this);
    p.fillRect(rect(), SysColor::BtnFace());
    QRect r = rect();
    Frame3D(p, r, SysColor::BtnFace(), SysColor::WindowFrame());
    Frame3D(p, r, SysColor::BtnHighlight(), SysColor::BtnShadow());
    const TColorPopupCaptions& cap = ColorPopupCaptions();
    p.setPen(SysColor::BtnText());
    if (!FNone.isEmpty()) {
      FrameRectIn(p, FNone.adjusted(4, 4, -4, -4), SysColor::BtnShadow());
      p.setPen(SysColor::BtnText());
      p.drawText(FNone, Qt::AlignCenter | Qt::TextSingleLine, cap.NoColor);
    }
    if (!FStandard.isEmpty())
      PaintGrid(p, FStandard, StandardColors, 40);
    if (!FUser.isEmpty()) {
      const TColorList& user = GetCustomColors();
      std::vector<TColor> colors;
      // Entries equal to -1 are skipped, and the remaining colours are packed into consecutive
      // cells in list order.
      for (int i = 0; i < user.Count(); ++i)
        if (user.GetColor(i) != -1)
          colors.push_back(TColor(user.GetColor(i)));
      PaintGrid(p, FUser, colors.data(), int(colors.size()));
    }
    for (int y : FSeparators) {
      p.setPen(SysColor::BtnShadow());
      // Each separator is a shadow line with a highlight line under it, drawn 5 pixels below the
      // recorded y inside the 12-pixel gap.
      p.drawLine(5, y + 5, PopupWidth - 6, y + 5);
      p.setPen(SysColor::BtnHighlight());
      p.drawLine(5, y + 6, PopupWidth - 6, y + 6);
    }
    p.setPen(SysColor::BtnText());
    if (!FOther.isEmpty())
      p.drawText(FOther, Qt::AlignCenter | Qt::TextSingleLine, cap.MoreColor);
    if (!FGradient.isEmpty())
      p.drawText(FGradient, Qt::AlignCenter | Qt::TextSingleLine, cap.Gradient);
    if (!FTexture.isEmpty())
      p.drawText(FTexture, Qt::AlignCenter | Qt::TextSingleLine, cap.Texture);
    if (!FHotRect.isEmpty()) {
      if (FHotSunken)
        DrawSunken(p, FHotRect);
      else
        DrawRaised(p, FHotRect);
    }
  });
}

// ---------------------------------------------------------------------------

TVXColorPopupButton::TVXColorPopupButton(QWidget* Parent) : QWidget(Parent)
{
  setFixedSize(ControlWidth, ControlHeight);
  FMain = new TSpeedButton(this);
  FMain->setObjectName(QStringLiteral("MainButton"));
  FMain->SetFlat(true);
  FArrow = new TSpeedButton(this);
  FArrow->setObjectName(QStringLiteral("ArrowButton"));
  FArrow->SetFlat(true);
  const QImage arrow = DropDownArrowGlyph();
  FArrow->SetGlyph(arrow);
  // Centres the arrow glyph in the 12-pixel half: for a 5-pixel glyph the margin is (12 - 5) / 2 -
  // 1 = 2.
  FArrow->SetMargin((ArrowWidth - arrow.width()) / 2 - 1);
  connect(FMain, &QAbstractButton::clicked, this, [this] { RunCommand([&] { MainClick(); }); });
  connect(FArrow, &QAbstractButton::clicked, this, [this] { RunCommand([&] { DropDown(); }); });
  FPopup = new TVXColorPopupForm(this);
  // Setting the style here also gives the palette its sections and the main half its first
  // picture.
  SetColorButtonStyle(cbsBrush);
}

TVXColorPopupButton::~TVXColorPopupButton() = default;

int TVXColorPopupButton::StyleSections(TColorButtonStyle Style)
{
  // Only the brush style offers gradients, and both the brush and pen styles offer no colour; no
  // style shows the texture band.
  switch (Style) {
  case cbsColor: return csStandard | csUser | csOther;
  case cbsBrush: return csStandard | csUser | csNone | csOther | csGradient;
  case cbsPen: return csStandard | csUser | csNone | csOther;
  case cbsFont: return csStandard | csUser | csOther;
  }
  return 0;
}

void TVXColorPopupButton::SetColor(TColor Value)
{
  // Skipping an unchanged colour avoids rebuilding the glyph.
  if (Value == FColor)
    return;
  FColor = Value;
  UpdateGlyph();
}

void TVXColorPopupButton::SetColorButtonStyle(TColorButtonStyle Value)
{
  FStyle = Value;
  // The plain colour style has no separate arrow: the main half spans the whole control and draws
  // its own arrow in its glyph.
  if (Value == cbsColor) {
    FMain->setGeometry(0, 0, ControlWidth, ControlHeight);
    FArrow->hide();
  } else {
    FMain->setGeometry(0, 0, MainWidth, ControlHeight);
    FArrow->setGeometry(MainWidth, 0, ArrowWidth, ControlHeight);
    FArrow->show();
  }
  FPopup->SetSections(StyleSections(Value));
  UpdateGlyph();
}

void TVXColorPopupButton::UpdateGlyph()
{
  const TColor color = FColor;
  if (FStyle == cbsColor) {
    // A swatch of the colour on the left and a small down arrow on the right, within a 30 x 16
    // picture.
    FMain->SetGlyph(MakeGlyph(30, 16, [color](platform::ImageCanvas& C) {
      C.GetPen().Color = clGray;
      C.GetBrush().Color = color;
      C.Rectangle(2, 2, 19, 14);
      C.GetPen().Color = clBlack;
      Line(C, 24, 7, 29, 7);
      Line(C, 25, 8, 28, 8);
      Line(C, 26, 9, 27, 9);
    }));
    return;
  }
  QImage glyph = ColorPopupStyleGlyph(FStyle);
  platform::ImageCanvas c(glyph.width(), glyph.height());
  c.Draw(0, 0, glyph);
  // The value 1 marks no colour here; CloseUp sets it when the no-colour band is chosen.
  if (color == 1) {
    // No colour: a white swatch crossed out.
    c.GetBrush().Color = clWhite;
    // The swatch fills the lower right of the style picture, the area ColorPopupStyleGlyph leaves
    // free.
    c.Rectangle(6, 5, 16, 15);
    Line(c, 6, 5, 17, 16);
    Line(c, 15, 5, 5, 15);
  } else {
    c.GetBrush().Color = color;
    c.Rectangle(6, 5, 16, 15);
  }
  // The button face around the picture shows the parent.
  QImage out = c.Snapshot();
  KeyOutBottomLeft(out);
  FMain->SetGlyph(out);
}

void TVXColorPopupButton::MainClick()
{
  // With no arrow the main half opens the palette; otherwise a click re-applies the current colour
  // through OnColorChange without opening anything.
  if (FStyle == cbsColor)
    DropDown();
  else if (OnColorChange)
    OnColorChange(this, FColor);
}

void TVXColorPopupButton::SetHintsShown(bool Shown)
{
  FMain->SetShowHint(Shown);
  FArrow->SetShowHint(Shown);
}

void TVXColorPopupButton::DropDown()
{
  FOpen = true;
  // Hints stay off while the palette is open so a tooltip does not cover it.
  SetHintsShown(false);
  FPopup->UpdateLayout();
  FPopup->ShowBelow();
}

void TVXColorPopupButton::CloseUp(int Choice, TColor Color)
{
  // Repeat calls after the palette is already closed do nothing, so a cancel arriving after a
  // release fires no second event.
  if (!FOpen)
    return;
  FOpen = false;
  FPopup->hide();
  SetHintsShown(true);
  if (Choice == ccNothing)
    return;
  if (Choice == ccColor) {
    // The colour is stored and the glyph redrawn before OnColorChange runs, so the handler sees
    // the new value.
    FColor = Color;
    UpdateGlyph();
    if (OnColorChange)
      OnColorChange(this, FColor);
    return;
  }
  // Handlers for the no-colour, more, gradient and texture bands run here; for no colour the
  // button switches to the marker value 1 only after the handler returns.
  if (OnMenuButtonClick)
    OnMenuButtonClick(this, Choice);
  if (Choice == ccNone) {
    FColor = 1;
    UpdateGlyph();
  }
}

void TVXColorPopupButton::paintEvent(QPaintEvent*)
{
  RunCommand([&] {
    // The flat button gets a frame only while the mouse is over it and it is enabled.
    if (!FHot || !isEnabled())
      return;
    QPainter p(this);
    DrawRaised(p, rect());
    if (FStyle != cbsColor) {
      p.setPen(SysColor::BtnShadow());
      // A shadow-and-highlight divider between the main half and the arrow, at MainWidth.
      p.drawLine(MainWidth - 1, 0, MainWidth - 1, height() - 1);
      p.setPen(SysColor::BtnHighlight());
      p.drawLine(MainWidth, 0, MainWidth, height() - 1);
    }
  });
}

void TVXColorPopupButton::enterEvent(QEnterEvent* Event)
{
  FHot = true;
  update();
  QWidget::enterEvent(Event);
}

void TVXColorPopupButton::leaveEvent(QEvent* Event)
{
  FHot = false;
  update();
  QWidget::leaveEvent(Event);
}

void TVXColorPopupButton::resizeEvent(QResizeEvent* Event)
{
  // The control keeps its size whatever a layout asks.
  if (size() != QSize(ControlWidth, ControlHeight))
    resize(ControlWidth, ControlHeight);
  QWidget::resizeEvent(Event);
}

void TVXColorPopupButton::changeEvent(QEvent* Event)
{
  if (Event->type() == QEvent::EnabledChange) {
    // The two halves are child buttons, so they are switched along with the control's own enabled
    // state.
    FMain->setEnabled(isEnabled());
    FArrow->setEnabled(isEnabled());
  }
  QWidget::changeEvent(Event);
}
