/*
 * Paints the whole sheet and, at every placement of every region, that region's content through
 * OnPaintRegion plus its outline, unless the placement is flagged in Excluded. SetEtikett sizes
 * Excluded to one false flag per placement. A single TScaleCanvas is kept between calls. A paint
 * sets its zoom and scroll, draws on the given canvas, and then points it at a 1×1 scratch image,
 * so a later mouse press can hit-test in the same scaling. A press toggles flags and repaints, and
 * the wizard reads Excluded when it builds the document.
 */
#include "newdoc/ui/QUIRACDDesignWizLayout.h"

#include "core/ScaleCanvas.h"
#include "document/Etikett.h"
#include "document/WizDlgDaten.h"
#include "newdoc/ui/WizzardPaintBox.h"
#include "platform/CanvasPainter.h"
#include "platform/CanvasRegion.h"

#include <QLabel>

#include <algorithm>

TQUIRACDDesignWizLayout::TQUIRACDDesignWizLayout(QWidget* Parent)
  : QWidget(Parent), TLocalizerFormBase(this), FScratch(std::make_unique<platform::ImageCanvas>(1, 1)),
    FCanvas(std::make_unique<TScaleCanvas>(FScratch.get()))
{
  setObjectName(QStringLiteral("QUIRACDDesignWizLayout"));
  lblTitel = new QLabel(QStringLiteral("Design Wizzard"), this);
  lblTitel->setObjectName(QStringLiteral("lblTitel"));
  QFont big = lblTitel->font();
  big.setPointSize(16);
  big.setBold(true);
  lblTitel->setFont(big);
  lblTitel->setGeometry(16, 10, 560, 32);
  Label1 = new QLabel(QStringLiteral("Durch Anklicken der einzelnen Vorlagen können Sie bestimmen, welche "
                                     "Vorlagen auf dem Bogen eingefügt werden sollen."),
                      this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setWordWrap(true);
  Label1->setGeometry(16, 46, 200, 140);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  panVorschau = new QWidget(this);
  panVorschau->setObjectName(QStringLiteral("panVorschau"));
  panVorschau->setGeometry(232, 46, 340, 342);
  pbVorschau = new TWizzardPaintBox(panVorschau);
  pbVorschau->setObjectName(QStringLiteral("pbVorschau"));
  pbVorschau->setGeometry(0, 0, 340, 342);
  pbVorschau->OnPaint = [this](platform::Canvas& C) { pbVorschauPaint(C); };
  pbVorschau->OnLeftMouseDown = [this](int X, int Y) { pbVorschauMouseDown(X, Y); };
  // The canvas gets a defined scaling before the first paint.
  FCanvas->Reset(sdScreen);
  Loaded();
}

TQUIRACDDesignWizLayout::~TQUIRACDDesignWizLayout() = default;

void TQUIRACDDesignWizLayout::SetEtikett(TEtikett* E)
{
  Etikett = E;
  // The flags are cleared before the null check, so a null sheet leaves no flags, and both
  // painting and hit testing do nothing.
  Excluded.clear();
  if (!E)
    return;
  for (int i = 0; i < E->WizDlgDaten.Count(); ++i)
    Excluded.emplace_back(E->WizDlgDaten.GetItem(i)->Positions.size(), false);
  pbVorschau->update();
}

void TQUIRACDDesignWizLayout::pbVorschauPaint(platform::Canvas& C)
{
  const int w = pbVorschau->width(), h = pbVorschau->height();
  C.GetBrush().Color = clWhite;
  C.GetBrush().Style = platform::BrushStyle::Solid;
  C.FillRect(TRect(0, 0, w, h));
  if (!Etikett)
    return;
  TScaleCanvas& s = *FCanvas;
  s.Canvas = &C;
  s.Reset(sdScreen);
  // The zoom and centring work as in the region page's preview, but use the page's longer side.
  const int size = s.MMToPixels(std::max(Etikett->SeitenHoehe, Etikett->SeitenBreite));
  if (size > 0)
    s.SetZoom(float(w - 30) / float(size));
  s.SetScrollX((s.MMToPixels(Etikett->SeitenBreite) - w) / 2);
  s.SetScrollY((s.MMToPixels(Etikett->SeitenHoehe) - h) / 2);
  s.FontChanged();
  Etikett->DrawBogen(s);
  // The origin is saved. Each placement moves the origin by its position, so region code draws at
  // its own (0, 0). The origin is restored after each placement so the offsets do not add up.
  const float ox = s.OriginX, oy = s.OriginY;
  // Both bounds are checked, so the loop stops at the shorter count if regions or placements no
  // longer match the flags.
  for (int i = 0; i < Etikett->WizDlgDaten.Count() && i < int(Excluded.size()); ++i) {
    const TWizDlgData* r = Etikett->WizDlgDaten.GetItem(i);
    for (size_t j = 0; j < r->Positions.size() && j < Excluded[i].size(); ++j) {
      s.SetOriginX(ox + r->Positions[j].X);
      s.SetOriginY(oy + r->Positions[j].Y);
      C.GetPen().Color = clBlack;
      // An excluded placement is left blank, with no outline either.
      if (!Excluded[i][j]) {
        if (OnPaintRegion)
          OnPaintRegion(this, s, i);
        // The pen is set to black again after the callback, whatever pen the callback left.
        C.GetPen().Color = clBlack;
        r->DrawOutline(s);
      }
      s.SetOriginX(ox);
      s.SetOriginY(oy);
    }
  }
  C.GetPen().Color = clBlack;
  // The hit test keeps this scaling on a canvas of its own.
  s.Canvas = FScratch.get();
  s.FontChanged();
}

void TQUIRACDDesignWizLayout::pbVorschauMouseDown(int X, int Y)
{
  if (!Etikett)
    return;
  TScaleCanvas& s = *FCanvas;
  // The same origin shifts as in painting make the tested shapes match what is on screen.
  const float ox = s.OriginX, oy = s.OriginY;
  bool changed = false;
  for (int i = 0; i < Etikett->WizDlgDaten.Count() && i < int(Excluded.size()); ++i) {
    const TWizDlgData* r = Etikett->WizDlgDaten.GetItem(i);
    for (size_t j = 0; j < r->Positions.size() && j < Excluded[i].size(); ++j) {
      s.SetOriginX(ox + r->Positions[j].X);
      s.SetOriginY(oy + r->Positions[j].Y);
      // The region comes out in device pixels of the last paint's scaling, so the press point is
      // compared with it directly.
      const platform::Region rgn = r->GetRegion(s);
      // Every placement under the point: overlapping ones toggle together.
      if (rgn.PtInRegion(X, Y)) {
        Excluded[i][j] = !Excluded[i][j];
        changed = true;
      }
      s.SetOriginX(ox);
      s.SetOriginY(oy);
    }
  }
  // The page repaints only if a placement flipped. A press outside every placement changes
  // nothing.
  if (changed)
    pbVorschau->update();
}
