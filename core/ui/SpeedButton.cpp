/*
 * Paints and drives a toolbar button built on QAbstractButton. Grouping uses the checked state,
 * which is checkable only for a nonzero group index, and each switch to on clears the other
 * checked buttons with that index under the same parent. A bound action takes over the checked
 * state: clicks trigger the action, and its changed and toggled signals copy its state back.
 * Painting draws the face, a flat or raised frame, then the glyph and caption side by side. Both
 * shift by a pixel while pressed, and both are drawn as embossed copies when disabled.
 */
#include "core/ui/SpeedButton.h"

#include "core/ui/CommandWrapper.h"
#include "core/ui/Frame3D.h"

#include <QEvent>
#include <QPainter>

namespace {

// The glyph as the desktop shows disabled buttons: its dark lines embossed
// in the highlight and shadow colours. Light areas (a white page, a pale
// fill) are left out, as they are on Windows, so that a glyph with a filled
// box does not turn into a solid block; a glyph that is light all over keeps
// its whole shape.
void DrawDisabledGlyph(QPainter& P, const QPoint& At, const QImage& Glyph)
{
  const QImage src = Glyph.convertToFormat(QImage::Format_ARGB32);
  QImage shape(src.size(), QImage::Format_ARGB32);
  auto makeShape = [&](bool DarkOnly) {
    bool any = false;
    shape.fill(Qt::transparent);
    for (int y = 0; y < src.height(); ++y)
      for (int x = 0; x < src.width(); ++x) {
        const QRgb c = src.pixel(x, y);
        // A pixel counts as opaque when its alpha is above 127, and as dark when its gray value is
        // below 0xC0.
        if (qAlpha(c) > 127 && (!DarkOnly || qGray(c) < 0xC0)) {
          shape.setPixel(x, y, 0xFF000000);
          any = true;
        }
      }
    return any;
  };
  // When no pixel is dark, the pass is repeated using every opaque pixel.
  if (!makeShape(true))
    makeShape(false);
  auto tinted = [&](const QColor& C) {
    QImage out = shape;
    QPainter p(&out);
    // SourceIn keeps the shape's coverage and replaces its colour, which gives a one-colour
    // silhouette.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(out.rect(), C);
    return out;
  };
  // The highlight copy is drawn one pixel down and right, and the shadow copy on top of it gives
  // the embossed look.
  P.drawImage(At + QPoint(1, 1), tinted(SysColor::BtnHighlight()));
  P.drawImage(At, tinted(SysColor::BtnShadow()));
}

} // namespace

TSpeedButton::TSpeedButton(QWidget* Parent) : QAbstractButton(Parent)
{
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_Hover, true);
  // Any switch to on, whether by a click, by SetDown or by a bound action, puts the other buttons
  // of the group up.
  connect(this, &QAbstractButton::toggled, this, [this](bool On) {
    if (On)
      ReleaseOthers();
    update();
  });
}

void TSpeedButton::SetGroupIndex(int Value)
{
  FGroupIndex = Value;
  // A group-0 button is not checkable, so it shows as down only while the mouse holds it.
  setCheckable(Value != 0);
  if (Value == 0)
    setChecked(false);
}

void TSpeedButton::SetDown(bool Value)
{
  if (FGroupIndex == 0)
    return;
  setChecked(Value);
}

void TSpeedButton::SetFlat(bool Value)
{
  FFlat = Value;
  update();
}

void TSpeedButton::SetTransparent(bool Value)
{
  FTransparent = Value;
  update();
}

void TSpeedButton::SetGlyph(const QImage& Value)
{
  FGlyph = Value;
  // The size hint depends on the glyph, so the layout is told to ask again.
  updateGeometry();
  update();
}

void TSpeedButton::SetMargin(int Value)
{
  FMargin = Value;
  update();
}

QSize TSpeedButton::sizeHint() const
{
  QSize s = FGlyph.isNull() ? QSize(0, 0) : FGlyph.size();
  if (!text().isEmpty())
    s.rwidth() += fontMetrics().horizontalAdvance(text()) + (FGlyph.isNull() ? 0 : 4);
  s.setHeight(std::max(s.height(), fontMetrics().height()));
  return s + QSize(8, 6);
}

void TSpeedButton::ReleaseOthers()
{
  if (FGroupIndex == 0 || !parentWidget())
    return;
  // Only direct children of the same parent are searched.
  for (TSpeedButton* b : parentWidget()->findChildren<TSpeedButton*>(Qt::FindDirectChildrenOnly))
    if (b != this && b->FGroupIndex == FGroupIndex && b->isChecked())
      b->setChecked(false);
}

void TSpeedButton::BindAction(QAction* Action)
{
  FAction = Action;
  auto sync = [this] {
    if (!FAction)
      return;
    setEnabled(FAction->isEnabled());
    setVisible(FAction->isVisible());
    setToolTip(FAction->toolTip());
    setStatusTip(FAction->statusTip());
    // The checked state is copied only when the action is checkable and the button is grouped.
    if (FAction->isCheckable() && FGroupIndex != 0)
      SetDown(FAction->isChecked());
  };
  connect(Action, &QAction::changed, this, sync);
  connect(Action, &QAction::toggled, this, sync);
  connect(this, &QAbstractButton::clicked, Action, [this] {
    if (FAction)
      FAction->trigger();
  });
  // The action's current state is copied at once rather than waiting for its first change.
  sync();
}

void TSpeedButton::nextCheckState()
{
  // A bound button shows its action's state.
  if (FGroupIndex == 0 || FAction)
    return;
  // A group without "all up" keeps its down button down.
  if (isChecked())
    setChecked(!FAllowAllUp);
  else
    setChecked(true);
}

bool TSpeedButton::event(QEvent* Event)
{
  // Returning true with the event ignored keeps the base class from showing the tip.
  if (!FShowHint && (Event->type() == QEvent::ToolTip || Event->type() == QEvent::StatusTip)) {
    Event->ignore();
    return true;
  }
  return QAbstractButton::event(Event);
}

void TSpeedButton::enterEvent(QEnterEvent* Event)
{
  FHot = true;
  update();
  QAbstractButton::enterEvent(Event);
}

void TSpeedButton::leaveEvent(QEvent* Event)
{
  FHot = false;
  update();
  QAbstractButton::leaveEvent(Event);
}

void TSpeedButton::changeEvent(QEvent* Event)
{
  if (Event->type() == QEvent::EnabledChange)
    update();
  QAbstractButton::changeEvent(Event);
}

void TSpeedButton::paintEvent(QPaintEvent*)
{
  RunCommand([&] {
    QPainter p(this);
    QRect r = rect();
    if (!FTransparent)
      p.fillRect(r, SysColor::BtnFace());
    const bool pressed = isDown() || Down();
    // While the mouse holds the button, the pressed frame is enough. The pattern marks a button
    // that is kept down by its group.
    if (Down() && !isDown()) {
      // A button held down by its group shows a checkered face.
      p.fillRect(r.adjusted(1, 1, -1, -1), SysColor::BtnFace());
      p.fillRect(r.adjusted(1, 1, -1, -1), QBrush(SysColor::BtnHighlight(), Qt::Dense4Pattern));
    }
    if (FFlat) {
      // A flat button has no frame at rest, and a raised frame only while it is hot and enabled.
      if (pressed)
        DrawSunken(p, r);
      else if (FHot && isEnabled())
        DrawRaised(p, r);
    } else {
      QRect f = r;
      if (pressed) {
        // The two rings use the raised case's light and dark colours the other way round.
        Frame3D(p, f, SysColor::WindowFrame(), SysColor::BtnHighlight());
        Frame3D(p, f, SysColor::BtnShadow(), SysColor::BtnFace());
      } else {
        Frame3D(p, f, SysColor::BtnHighlight(), SysColor::WindowFrame());
        Frame3D(p, f, SysColor::BtnFace(), SysColor::BtnShadow());
      }
    }
    const QPoint shift = pressed ? QPoint(1, 1) : QPoint(0, 0);
    const QString caption = text();
    const int textW = caption.isEmpty() ? 0 : fontMetrics().horizontalAdvance(caption);
    const int glyphW = FGlyph.isNull() ? 0 : FGlyph.width();
    const int gap = glyphW && textW ? 4 : 0;
    // A negative margin centres the glyph and caption together. In a 58-pixel button with the
    // sizes above, x = (58 − 16 − 4 − 30) / 2 = 4.
    int x = FMargin >= 0 ? FMargin : (width() - glyphW - gap - textW) / 2;
    if (!FGlyph.isNull()) {
      const QPoint at = QPoint(x, (height() - FGlyph.height()) / 2) + shift;
      if (isEnabled())
        p.drawImage(at, FGlyph);
      else
        DrawDisabledGlyph(p, at, FGlyph);
      x += glyphW + gap;
    }
    if (!caption.isEmpty()) {
      const QRect tr(QPoint(x, 0) + shift, QSize(textW + 1, height()));
      if (!isEnabled()) {
        // A disabled caption, like a disabled glyph, is a highlight copy offset by one pixel with
        // the shadow-coloured text drawn over it.
        p.setPen(SysColor::BtnHighlight());
        p.drawText(tr.translated(1, 1), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, caption);
        p.setPen(SysColor::BtnShadow());
      } else {
        p.setPen(SysColor::BtnText());
      }
      p.drawText(tr, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, caption);
    }
    // A button that takes the keyboard (the owner decides) shows that it has it.
    if (hasFocus()) {
      p.setPen(QPen(SysColor::BtnText(), 1, Qt::DotLine));
      p.setBrush(Qt::NoBrush);
      p.drawRect(r.adjusted(3, 3, -4, -4));
    }
  });
}
