/*
 * Implements a tool button whose glyph shows the current grid width next to a small grid sign.
 * Clicking it rebuilds a menu of six preset widths, plus "weitere..." when OnGitterDlg is set, and
 * pops it up below the button. A choice goes through ItemChosen, which stores the width in
 * millimetres, redraws the glyph and reports the new width through OnGWChange.
 */
#include "editor/ui/VXRastenButton2.h"

#include "core/Numerics.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/GlyphCanvas.h"
#include "core/ui/OwnedPopup.h"
#include "platform/CanvasPainter.h"

#include <QMenu>
#include <QPainter>

// The millimetre presets, used as they are.
const double TVXRastenButton2::MetricPresets[6] = {0.1, 0.2, 0.5, 1.0, 2.0, 5.0};
// The inch presets. A chosen one is stored times 25.4, so 0.05 inch becomes 1.27 mm.
const double TVXRastenButton2::InchPresets[6] = {0.005, 0.01, 0.02, 0.05, 0.1, 0.2};

TVXRastenButton2::TVXRastenButton2(QWidget* Parent) : TSpeedButton(Parent)
{
  FMenu = new QMenu(this);
  FMenu->setObjectName(QStringLiteral("RastenMenu"));
  PassMenuKeysOn(FMenu, this);
  // The menu is rebuilt at every click, so its captions follow the unit and whether OnGitterDlg is
  // set.
  connect(this, &QAbstractButton::clicked, this,
          [this] { RunCommand([&] { BuildMenu()->popup(mapToGlobal(QPoint(0, height()))); }); });
  UpdateGlyph();
}

void TVXRastenButton2::SetGitterWeite(double Value)
{
  FGitterWeite = Value;
  UpdateGlyph();
}

void TVXRastenButton2::SetShowInch(bool Value)
{
  FShowInch = Value;
  // Only exactly 1.0 mm is moved, to 1.27 mm (0.05 inch), and OnGWChange is not called.
  if (Value && FGitterWeite == 1.0)
    FGitterWeite = 1.27;
  BuildMenu();
  UpdateGlyph();
}

QString TVXRastenButton2::GlyphText() const
{
  // Converts back from millimetres: 1.27 / 25.4 gives "0.050"".
  if (FShowInch)
    return Format(QStringLiteral("%.3f"), {FGitterWeite / 25.4}) + QLatin1Char('"');
  return Format(QStringLiteral("%.1f mm"), {FGitterWeite});
}

QMenu* TVXRastenButton2::BuildMenu()
{
  FMenu->clear();
  for (int tag = 0; tag < 6; ++tag) {
    const QString caption = FShowInch
                              ? Format(QStringLiteral("%.3f"), {InchPresets[tag]}) + QStringLiteral("\" ")
                              : Format(QStringLiteral("%.1f mm"), {MetricPresets[tag]});
    QAction* a = FMenu->addAction(caption);
    a->setData(tag);
    connect(a, &QAction::triggered, this, [this, tag] { RunCommand([&] { ItemChosen(tag); }); });
  }
  // The extra entry carries tag 6 and appears only when a dialog handler is set.
  if (OnGitterDlg) {
    QAction* a = FMenu->addAction(QStringLiteral("weitere..."));
    a->setData(6);
    connect(a, &QAction::triggered, this, [this] { RunCommand([&] { ItemChosen(6); }); });
  }
  return FMenu;
}

void TVXRastenButton2::ItemChosen(int Tag)
{
  if (Tag >= 0 && Tag <= 5) {
    SetGitterWeite(FShowInch ? InchPresets[Tag] * 25.4 : MetricPresets[Tag]);
    if (OnGWChange)
      OnGWChange(this, FGitterWeite);
  } else if (Tag == 6) {
    // -1 marks "no value". If the handler leaves it at -1, the width stays and no change is
    // reported.
    double value = -1.0;
    if (OnGitterDlg)
      OnGitterDlg(this, value);
    if (value != -1.0) {
      SetGitterWeite(value);
      if (OnGWChange)
        OnGWChange(this, FGitterWeite);
    }
  }
}

void TVXRastenButton2::UpdateGlyph()
{
  const QString text = GlyphText();
  const QFontMetrics fm(font());
  // Leaves 12 px on the left for the grid sign; the text is drawn after it.
  const int w = fm.horizontalAdvance(text) + 12, h = fm.height();
  QImage img = MakeOpaqueGlyph(w, h, [](platform::ImageCanvas& C) {
    // A small grid sign.
    const int lines[4][4] = {{1, 9, 1, 2}, {1, 2, 8, 2}, {3, 7, 8, 7}, {5, 5, 5, 10}};
    for (const auto& l : lines) {
      C.MoveTo(l[0], l[1]);
      C.LineTo(l[2], l[3]);
    }
  });
  QPainter p(&img);
  p.setFont(font());
  p.setPen(palette().color(QPalette::ButtonText));
  p.drawText(QRect(12, 0, w - 12, h), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
  p.end();
  KeyOutBottomLeft(img);
  SetGlyph(img);
}
