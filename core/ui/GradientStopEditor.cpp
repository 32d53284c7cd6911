/*
 * A fixed-size panel that edits the colour stops of a gradient palette. The palette's colour count
 * is set to the panel width, and PaintBuffer draws one column per colour into FBuffer, then a
 * marker under each inner stop, filling the selected one. A left press in the marker band selects
 * an inner stop and starts a drag, moves set its position in 1..99 and show it in the value tip, a
 * double click adds a stop and Delete removes the selected one. Palette changes reach listeners
 * through OnChange, selection changes through OnSelectionChange.
 */
#include "core/ui/GradientStopEditor.h"

#include "core/Localizer.h"
#include "core/Numerics.h"
#include "core/ui/ValueTip.h"
#include "platform/Services.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

#include <algorithm>

namespace {

// TColor keeps red in the low byte, then green, then blue, so the bytes are taken apart in that
// order: 0x0000FF gives red 255.
QColor ToQ(TColor C) { return QColor(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF); }

} // namespace

TDefGradientPanel::TDefGradientPanel(QWidget* Parent) : QWidget(Parent)
{
  setFixedSize(PanelWidth, PanelHeight);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  FPalette.SetColorCount(PanelWidth);
  // Every palette change is passed on as the panel's OnChange; the destructor clears this callback
  // so the palette cannot call into a panel being torn down.
  FPalette.OnChange = [this](TGradientpalette*) { emit OnChange(this); };
  FBuffer = QImage(PanelWidth, PanelHeight, QImage::Format_RGB32);
}

TDefGradientPanel::~TDefGradientPanel() { FPalette.OnChange = nullptr; }

// Maps 0..100 onto 0..width - 2; at width 255, position 100 lands at x 253.
int TDefGradientPanel::MarkerX(int Position) const { return MulDiv(Position, width() - 2, 100); }

void TDefGradientPanel::SetSelectedColor(TColor Color)
{
  if (FSelected)
    FSelected->SetColor(Color);
  update();
}

void TDefGradientPanel::DeleteSelected()
{
  if (!FSelected)
    return;
  FPalette.DeleteEntry(FSelected);
  FSelected = nullptr;
  emit OnSelectionChange(this);
  update();
}

void TDefGradientPanel::AddEntry(int Position, TColor Color)
{
  // Past MaxStops a warning is shown and nothing changes, the selection included.
  if (FPalette.Count() >= TGradientpalette::MaxStops) {
    platform::Messages().MessageBox(
      FormatLangText(QStringLiteral("IDS_GRADIENTTOOMANYSTOPS"), {TGradientpalette::MaxStops}), QString(),
      platform::MsgType::Warning, platform::mbOK);
    return;
  }
  // MidColor is replaced by the palette colour at index ColorCount * 50 / 100.
  if (Color == MidColor)
    Color = FPalette.GetColor(MulDiv(50, FPalette.ColorCount(), 100));
  // The new stop becomes the selected one.
  FSelected = FPalette.AddEntry(Position, Color);
  emit OnSelectionChange(this);
  update();
}

void TDefGradientPanel::SetPalette(const TGradientpalette& Palette)
{
  FPalette.Assign(Palette);
  // A newly assigned palette starts with no stop selected.
  FSelected = nullptr;
  update();
}

void TDefGradientPanel::ClearSelection()
{
  KVDataTip().HideTip();
  FSelected = nullptr;
  update();
}

// Both read the first and last stop, so the palette must hold at least one.
TColor TDefGradientPanel::GetStartColor() const { return FPalette.GetEntry(0)->Color(); }
TColor TDefGradientPanel::GetEndColor() const { return FPalette.GetEntry(FPalette.Count() - 1)->Color(); }

void TDefGradientPanel::SetStartColor(TColor Color)
{
  FPalette.GetEntry(0)->SetColor(Color);
  update();
}

void TDefGradientPanel::SetEndColor(TColor Color)
{
  FPalette.GetEntry(FPalette.Count() - 1)->SetColor(Color);
  update();
}

void TDefGradientPanel::resizeEvent(QResizeEvent*)
{
  // Any other size is forced back to the fixed one, and the buffer is made again at panel size.
  if (width() != PanelWidth || height() != PanelHeight)
    resize(PanelWidth, PanelHeight);
  FBuffer = QImage(PanelWidth, PanelHeight, QImage::Format_RGB32);
}

void TDefGradientPanel::PaintBuffer()
{
  const int W = width();
  QPainter p(&FBuffer);
  p.fillRect(FBuffer.rect(), palette().color(QPalette::Button));
  const int n = FPalette.ColorCount();
  for (int i = 0; i < n; ++i) {
    // Column i covers x1..x2 - 1 inside the one-pixel border; 255 colours over 253 pixels leave
    // two columns empty, and the check below skips them.
    const int x1 = MulDiv(i, W - 2, n) + 1;
    const int x2 = MulDiv(i + 1, W - 2, n) + 1;
    if (x2 > x1)
      p.fillRect(QRect(x1, 0, x2 - x1, 30), ToQ(FPalette.GetColor(i)));
  }
  const QColor text = palette().color(QPalette::WindowText);
  const QColor window = palette().color(QPalette::Base);
  auto marker = [&](const TGradientEntry* E, bool Filled) {
    const int x = MarkerX(E->Position());
    // The tip sits at y 31, just under the colour strip, with a 12-pixel base at y 37.
    const QPoint tri[3] = {QPoint(x, 31), QPoint(x + 6, 37), QPoint(x - 6, 37)};
    p.setPen(text);
    p.setBrush(Filled ? text : window);
    p.drawPolygon(tri, 3);
  };
  // Only inner stops get markers, unfilled; the selected one is then drawn again, filled, on top.
  for (int i = 1; i + 1 < FPalette.Count(); ++i)
    marker(FPalette.GetEntry(i), false);
  if (FSelected)
    marker(FSelected, true);
  // The sunken edges go on last, so the colour columns and markers never cover the border.
  qDrawShadePanel(&p, QRect(0, 0, W, 30), palette(), true, 1);
  qDrawShadePanel(&p, QRect(0, 30, W, 10), palette(), true, 1);
}

void TDefGradientPanel::paintEvent(QPaintEvent*)
{
  PaintBuffer();
  QPainter p(this);
  p.drawImage(0, 0, FBuffer);
}

void TDefGradientPanel::ShowPosition(int X, int Position)
{
  const QPoint g = mapToGlobal(QPoint(X, 0));
  // The tip appears 20 pixels above the panel's top at the pointer's x, reading, for example,
  // "40%".
  KVDataTip().ShowTipFmt(g.x(), g.y() - 20, QStringLiteral("%d%%"), {Position});
}

void TDefGradientPanel::mousePressEvent(QMouseEvent* Event)
{
  setFocus(Qt::MouseFocusReason);
  // Swallows the press that mouseDoubleClickEvent passes on after adding a stop, so the new stop
  // AddEntry selected stays selected and no drag starts.
  if (FIgnoreNextMouseDown) {
    FIgnoreNextMouseDown = false;
    return;
  }
  if (Event->button() != Qt::LeftButton)
    return;
  const int X = Event->position().toPoint().x();
  const int Y = Event->position().toPoint().y();
  // Every left press clears the selection first; only a hit on a marker sets it again.
  TGradientEntry* old = FSelected;
  FSelected = nullptr;
  // The marker band is y 31..39, and only inner stops can be hit, so three stops are needed. A hit
  // is within 5 pixels of a marker's x; FGrabOffset keeps that distance so the marker does not
  // jump to the pointer.
  if (Y > 30 && Y < 40 && FPalette.Count() >= 3) {
    for (int i = 1; i + 1 < FPalette.Count(); ++i) {
      TGradientEntry* e = FPalette.GetEntry(i);
      const int x = MarkerX(e->Position());
      if (std::abs(x - X) < 6) {
        FSelected = e;
        FGrabOffset = X - x;
        FDragging = true;
        ShowPosition(X, e->Position());
        break;
      }
    }
  }
  if (FSelected != old)
    emit OnSelectionChange(this);
  update();
}

void TDefGradientPanel::mouseMoveEvent(QMouseEvent* Event)
{
  if (!FDragging || !FSelected)
    return;
  const int X = Event->position().toPoint().x();
  // The inverse of MarkerX, clamped to 1..99 so an inner stop never reaches an end: at width 255,
  // an x of 126 gives 126 * 100 / 253 = 49.8, rounded to 50.
  const int p = std::clamp(Round(static_cast<long double>(X - FGrabOffset) * 100 / (width() - 2)), 1, 99);
  FSelected->SetPosition(p);
  ShowPosition(X - FGrabOffset, p);
  repaint();
}

void TDefGradientPanel::mouseReleaseEvent(QMouseEvent*)
{
  FDragging = false;
  KVDataTip().HideTip();
}

void TDefGradientPanel::mouseDoubleClickEvent(QMouseEvent* Event)
{
  const QPoint pos = Event->position().toPoint();
  // A double click above y 40 adds a stop that takes the colour the run already shows at that
  // position.
  if (pos.y() < 40) {
    const int p = std::clamp(Round(static_cast<long double>(pos.x()) * 100 / (width() - 2)), 1, 99);
    AddEntry(p, FPalette.GetColor(MulDiv(p, FPalette.ColorCount(), 100)));
    FIgnoreNextMouseDown = true;
  }
  // The press that comes with the double click.
  mousePressEvent(Event);
}

void TDefGradientPanel::keyPressEvent(QKeyEvent* Event)
{
  // Delete removes the selected stop; the event still goes on to QWidget.
  if (Event->key() == Qt::Key_Delete)
    DeleteSelected();
  QWidget::keyPressEvent(Event);
}
