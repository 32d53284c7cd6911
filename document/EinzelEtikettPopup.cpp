// The context menu of the drawing surface and the CD-ring commands.
#include "document/EinzelEtikett.h"

#include "core/ScaleCanvas.h"
#include "document/DocumentContext.h"
#include "document/EinzelEtikettHost.h"
#include "document/FieldText.h"
#include "document/Figure.h"
#include "document/RingLayouts.h"

#include <cmath>

namespace {

// The items hidden when the right-click hit no figure (mode 0).
const char* const FigureItems[] = {
  "mnuGroesse",
  "mnuStiftdicke",
  "mnuStiftfarbe",
  "mnuPinsel",
  "mnuText",
  "mnuFont",
  "mnuAusrichtung",
  "mnuEigenschaften",
  "mnuSep",
  "mnuSepRotate",
  "mnu90Clockwise",
  "mnu90CounterClockwise",
  "mnu180drehen",
  "mnuZentrierenHaupt",
  "mnuFeld",
  "mnuFeldtyp",
  "mnuAuswahlkopieren",
  "mnuAuswahlverschieben",
  "mnuAuswahlTrenn",
};

// Every item is made visible first, so each popup starts from the same state before the current
// case hides items.
const char* const AllItems[] = {
  "mnuGroesse",
  "mnuStiftdicke",
  "mnuStiftfarbe",
  "mnuPinsel",
  "mnuText",
  "mnuFont",
  "mnuAusrichtung",
  "mnuEigenschaften",
  "mnuFeld",
  "mnuFeldtyp",
  "mnuSep",
  "mnuHKIG",
  "mnuHSL",
  "mnuSWCol",
  "mnuAuswahlTrenn",
  "mnuAuswahlkopieren",
  "mnuAuswahlkopieren1",
  "mnuAuswahlkopieren2",
  "mnuAuswahlkopieren3",
  "mnuAuswahlverschieben",
  "mnuAuswahlverschieben1",
  "mnuAuswahlverschieben2",
  "mnuAuswahlverschieben3",
  "mnuZentrierenHaupt",
  "mnuZentrierenOben",
  "mnuZentrierenMitte",
  "mnuZentrierenUnten",
  "mnuZwZentrieren",
  "mnuSepRotate",
  "mnu90Clockwise",
  "mnu90CounterClockwise",
  "mnu180drehen",
  "mnuSepZoom",
  "mnuZoom",
  "mnuGitterfarbe",
};

} // namespace

void TEinzelEtikett::RightClick(int X, int Y)
{
  // Mode 0: empty space; 1: an unselected figure, which becomes the only selection; 2: inside the
  // current selection, which is kept as it is.
  int mode = 0;
  if (HitTestSelection(X, Y) >= 0) {
    mode = 2;
  } else {
    const int i = HitTestFigure(X, Y);
    if (i >= 0) {
      DeselectAll();
      SelectFigure(i);
      ShowTrackers(true);
      mode = 1;
    }
  }
  // The menu is placed in screen pixels, while the hit tests use work-area device pixels.
  const TPoint p = FHost->WorkAreaToScreen(TPoint(X, Y));
  ShowPopupMenu(p.X, p.Y, mode);
}

void TEinzelEtikett::ShowPopupMenu(int ScreenX, int ScreenY, int Mode)
{
  TEinzelEtikettHost& h = *FHost;
  auto show = [&](const char* Name, bool Visible) {
    h.SetPopupItemVisible(QString::fromLatin1(Name), Visible);
  };
  for (const char* n : AllItems)
    show(n, true);
  // Grid colour and the picture filters stay hidden here; mnuZwZentrieren can be shown again
  // further down for a selection.
  for (const char* n : {"mnuGitterfarbe", "mnuZwZentrieren", "mnuHKIG", "mnuHSL", "mnuSWCol"})
    show(n, false);
  const QString code = h.SheetArticleCode();
  // Null when the sheet has no ring layout; the ring commands below are then hidden.
  const TRingLayout* rings = FindRingLayout(code, h.SheetShownTurned());
  if (Mode == 0) {
    for (const char* n : FigureItems)
      show(n, false);
  } else {
    const int s = Selection.Count();
    show("mnuGroesse", s == 1);
    show("mnuStiftdicke", CanSetPen());
    show("mnuStiftfarbe", CanSetPen());
    show("mnuPinsel", CanFill());
    show("mnuText", s == 1 && CanEditText());
    show("mnuFont", CanSetFont());
    show("mnuAusrichtung", CanAlignText());
    show("mnuEigenschaften", CanEditProperties());
    // The field items appear only for one selected TFieldText, and the type menu is refilled then
    // so its tags match the current field list.
    const bool field = s == 1 && dynamic_cast<TFieldText*>(Selection[0]);
    show("mnuFeld", field);
    show("mnuFeldtyp", field);
    if (field)
      FillFeldtypMenu();
    for (const char* n : {"mnu90Clockwise", "mnu90CounterClockwise", "mnu180drehen"})
      show(n, s == 1);
    show("mnuZentrierenHaupt", rings);
    show("mnuAuswahlkopieren", rings);
    show("mnuAuswahlverschieben", rings);
    if (rings) {
      // The middle-ring centring item appears only on layouts with three rings.
      show("mnuZentrierenMitte", rings->Rings == 3);
      UpdateRingMenus();
    }
    show("mnuZwZentrieren", CentresOnLabel(code));
    show("mnuAuswahlTrenn", false);
  }
  // Returns only when the menu has closed, so the chosen command has already run before the select
  // tool and cursor are reset.
  h.PopupMenuAt(ScreenX, ScreenY);
  h.SelectArrowTool();
  const TPoint p = h.ScreenToWorkArea(TPoint(ScreenX, ScreenY));
  UpdateCursor(p.X, p.Y);
}

TPoint TEinzelEtikett::SelectionCenterPoint()
{
  TRect r;
  GetSelectionBounds(r);
  // The middle of the selection's bounds; for example, Left 10 and Right 30 give X 20.
  return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

// Returns the 1-based ring whose centre lies nearest the device point, or 0 without a Child or a
// ring layout.
int TEinzelEtikett::GetRingAt(int X, int Y)
{
  if (!Child)
    return 0;
  const TRingLayout* l = FindRingLayout(FHost->SheetArticleCode(), FHost->SheetShownTurned());
  if (!l)
    return 0;
  TScaleCanvas& s = Child->GetScaler();
  double d[3];
  for (int i = 0; i < 3; ++i) {
    // The ring centres go through the scaler into device pixels, so they compare with X and Y.
    const double dx = double(X) - s.XToDevice(float(l->X[i]));
    const double dy = double(Y) - s.YToDevice(float(l->Y[i]));
    d[i] = std::sqrt(dx * dx + dy * dy);
  }
  // With three rings the nearest ring wins, and a tie goes to the higher number: distances 5, 5, 9
  // give ring 2. Otherwise only rings 1 and 3 are compared.
  if (l->Rings == 3) {
    if (d[0] >= d[1])
      return d[1] >= d[2] ? 3 : 2;
    return d[0] >= d[2] ? 3 : 1;
  }
  return d[0] >= d[2] ? 3 : 1;
}

void TEinzelEtikett::UpdateRingMenus()
{
  const TRingLayout* l = FindRingLayout(FHost->SheetArticleCode(), FHost->SheetShownTurned());
  const TPoint c = SelectionCenterPoint();
  const int r = GetRingAt(c.X, c.Y);
  for (int ring = 1; ring <= 3; ++ring) {
    // A ring is offered as a target unless the selection is already on it; with a layout, the ring
    // must also exist on that layout.
    const bool visible = ring != r && (!l || HasRing(*l, ring));
    FHost->SetPopupItemVisible(QStringLiteral("mnuAuswahlkopieren%1").arg(ring), visible);
    FHost->SetPopupItemVisible(QStringLiteral("mnuAuswahlverschieben%1").arg(ring), visible);
  }
}

void TEinzelEtikett::MoveSelectionToRing(int Target)
{
  const TRingLayout* l = FindRingLayout(FHost->SheetArticleCode(), FHost->SheetShownTurned());
  if (!l || Selection.Count() == 0)
    return;
  const TPoint c = SelectionCenterPoint();
  const int from = GetRingAt(c.X, c.Y);
  // Moves only between two different rings that the layout has.
  if (!HasRing(*l, from) || !HasRing(*l, Target) || from == Target)
    return;
  // The offset is the distance between the two ring centres in layout units; for example, ring 1
  // at X 40 to ring 3 at X 120 moves the selection 80 to the right.
  MoveSelection(l->X[Target - 1] - l->X[from - 1], l->Y[Target - 1] - l->Y[from - 1]);
}

void TEinzelEtikett::CopySelectionToRing(int Target)
{
  const TRingLayout* l = FindRingLayout(FHost->SheetArticleCode(), FHost->SheetShownTurned());
  if (!l || Selection.Count() == 0 || !HasRing(*l, Target))
    return;
  const TPoint c = SelectionCenterPoint();
  // The selection's ring is worked out before the copy; copying to the ring it is already on does
  // nothing.
  const int from = GetRingAt(c.X, c.Y);
  if (from == Target)
    return;
  // A refused copy moves nothing: the originals stay where they are.
  if (DuplicateSelection())
    MoveSelectionToRing(Target);
}
