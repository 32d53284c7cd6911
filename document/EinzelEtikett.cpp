/*
 * Holds one design's figures, which FigureList owns in drawing order, and a Selection list that
 * only points into FigureList. SelectedKindCount is kept in step with Selection on every join and
 * leave, so the command predicates read counters instead of walking the selection. Selection
 * changes end with RefreshCommands, which tells the host, and DoChange, which fires OnChange.
 * Batch operations (SelectAll, SelectInRect, ShowTrackers) show or hide trackers quietly and
 * invalidate one united rectangle. Geometry, painting, printing, merge and save passes walk
 * FigureList or Selection in list order.
 */
#include "document/EinzelEtikett.h"

#include "core/MemIniFile.h"
#include "core/ScaleCanvas.h"
#include "document/DocumentContext.h"
#include "document/EinzelEtikettHost.h"
#include "document/Figure.h"
#include "document/FigureRegistry.h"
#include "document/LabelPrintJob.h"
#include "platform/CanvasPainter.h"
#include "platform/PrintedPage.h"
#include "platform/Services.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace {

// The window system's rectangle union: empty rectangles add nothing.
TRect UnionOfRects(const TRect& A, const TRect& B)
{
  // For example, A (0,0,5,5) with B (3,3,10,8) gives (0,0,10,8); an empty side returns the other
  // side unchanged.
  if (B.IsEmpty())
    return A.IsEmpty() ? TRect() : A;
  if (A.IsEmpty())
    return B;
  return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
          std::max(A.Bottom, B.Bottom)};
}

// One static host serves every design built without a host, so FHost is never null and later calls
// through it need no check.
TEinzelEtikettHost& QuietHost()
{
  static TEinzelEtikettHost host;
  return host;
}

} // namespace

TEinzelEtikett::TEinzelEtikett(TDocumentContext* AChild, TEinzelEtikettHost* AHost)
  : Child(AChild), SuchTabelle(CreateSuchTabelle()), FHost(AHost ? AHost : &QuietHost())
{}

// Only FigureList deletes its figures; Selection just points into it, so it is cleared, not
// deleted from, or each selected figure would be freed twice.
TEinzelEtikett::~TEinzelEtikett()
{
  for (TFigure* f : FigureList)
    delete f;
  FigureList.Clear();
  Selection.Clear();
  // Items still holding removed figures or a dissolved group free them.
  UndoList.Clear();
}

TSelectionState TEinzelEtikett::GetSelectionState() const
{
  const int n = Selection.Count();
  // For example, 0 selected gives ssNone, 1 gives ssOne, and 5 gives ssMany.
  return n == 0 ? ssNone : n == 1 ? ssOne : ssMany;
}

void TEinzelEtikett::AddFigure(std::unique_ptr<TFigure> Figure, bool Select)
{
  SaveUndoCreate(QStringLiteral("IDS_UNDONEWELEMENT"));
  FigureList.Add(Figure.release());
  if (Select) {
    DeselectAll();
    // The figure just appended has index Count() - 1; DeselectAll first makes it the only selected
    // figure. Without Select the design is not marked modified here.
    SelectFigure(FigureList.Count() - 1);
    SetModified(true);
  }
}

void TEinzelEtikett::AddLoadedFigure(std::unique_ptr<TFigure> Figure)
{
  FigureList.Add(Figure.release());
  SetModified(true);
}

// --- selection -------------------------------------------------------------

// Kind 0, the abstract base, has no counter.
void TEinzelEtikett::IncKindCount(const TFigure* Figure)
{
  // Skipping fkFigure keeps KindCount and SelectionOffers, which both start above it, consistent.
  if (Figure->Kind != fkFigure)
    ++SelectedKindCount[Figure->Kind];
}

void TEinzelEtikett::DecKindCount(const TFigure* Figure)
{
  if (Figure->Kind != fkFigure)
    --SelectedKindCount[Figure->Kind];
}

int TEinzelEtikett::KindCount(int Kind) const
{
  // Kinds at or below fkFigure, or past the array, give 0 instead of reading outside
  // SelectedKindCount.
  return Kind > fkFigure && size_t(Kind) < SelectedKindCount.size() ? SelectedKindCount[size_t(Kind)] : 0;
}

void TEinzelEtikett::RefreshCommands() { FHost->RefreshCommands(); }

// Precondition: the figure must not be selected yet, since nothing here checks membership and a
// second call would list it twice and count its kind twice.
void TEinzelEtikett::SelectFigure(int Index)
{
  TFigure* f = FigureList[Index];
  Selection.Add(f);
  f->SetSelected(true);
  IncKindCount(f);
  RefreshCommands();
  DoChange();
}

// SelIndex indexes Selection, not FigureList; trackers are hidden once the last selected figure
// leaves.
void TEinzelEtikett::DeselectAt(int SelIndex)
{
  TFigure* f = Selection[SelIndex];
  f->SetSelected(false);
  f->Deselect();
  DecKindCount(f);
  Selection.Delete(SelIndex);
  if (Selection.Count() == 0)
    ShowTrackers(false);
  RefreshCommands();
  DoChange();
}

void TEinzelEtikett::ToggleFigure(int Index)
{
  const int s = Selection.IndexOf(FigureList[Index]);
  if (s >= 0)
    DeselectAt(s);
  else
    SelectFigure(Index);
  RefreshCommands();
  DoChange();
}

void TEinzelEtikett::DeselectAll()
{
  // Trackers go before Selection is cleared, because ShowTrackers finds the handles to hide by
  // walking Selection.
  ShowTrackers(false);
  for (TFigure* f : Selection)
    f->SetSelected(false);
  Selection.Clear();
  // Counters are zeroed in one step, matching the cleared list, instead of decremented figure by
  // figure.
  SelectedKindCount.fill(0);
  RefreshCommands();
  DoChange();
}

// Every figure joins as SelectFigure adds one, and the window hears of the
// change once: told of each, a label of 200,000 figures took seconds.
void TEinzelEtikett::SelectAll()
{
  FHost->SelectArrowTool();
  DeselectAll();
  for (TFigure* f : FigureList) {
    Selection.Add(f);
    IncKindCount(f);
  }
  // Flags and trackers as SelectFigure and then ShowTrackers set them.
  ShowTrackers(true);
  RefreshCommands();
  DoChange();
}

void TEinzelEtikett::SelectInRect(TRect Rect)
{
  // A band dragged in any direction is normalized, e.g. from (50,40) to (10,20) becomes Left 10,
  // Top 20, Right 50, Bottom 40.
  if (Rect.Left > Rect.Right)
    std::swap(Rect.Left, Rect.Right);
  if (Rect.Top > Rect.Bottom)
    std::swap(Rect.Top, Rect.Bottom);
  // Each figure the band holds is toggled: the selected ones leave the
  // selection, the others join it after the rest, in drawing order. By
  // membership rather than the figure's flag, which is clear while the
  // trackers are hidden: a figure must never enter the selection twice.
  // All at once, the window told once: toggled one by one, each a search of
  // the selection and a message to the window, a band around 200,000
  // figures took minutes.
  std::unordered_set<const TFigure*> InSelection(Selection.begin(), Selection.end());
  std::unordered_set<const TFigure*> Leaving;
  std::vector<TFigure*> Joining;
  for (TFigure* f : FigureList) {
    TRect r;
    f->GetBoundsRect(r);
    // Only figures wholly inside count; a bound lying exactly on the band's edge still qualifies.
    if (r.Left < Rect.Left || r.Top < Rect.Top || r.Right > Rect.Right || r.Bottom > Rect.Bottom)
      continue;
    if (InSelection.count(f) > 0)
      Leaving.insert(f);
    else
      Joining.push_back(f);
  }
  if (!Leaving.empty() || !Joining.empty()) {
    TRect Area;
    if (!Leaving.empty()) {
      TFigureList Kept;
      for (TFigure* f : Selection) {
        if (Leaving.count(f) == 0) {
          Kept.Add(f);
          continue;
        }
        // Leaving figures lose their handles without their own repaint; the areas add up for a
        // single invalidation.
        Area = UnionOfRects(Area, f->ShowTrackerQuietly(false));
        DecKindCount(f);
      }
      // Kept preserves the order of the figures that stay, so the oldest-first rule of Selection
      // holds.
      Selection.Assign(Kept);
    }
    for (TFigure* f : Joining) {
      Selection.Add(f);
      f->SetSelected(true);
      IncKindCount(f);
    }
    if (!Area.IsEmpty() && Child)
      Child->InvalidateDeviceRect(Area);
    // A band that emptied the selection also resets TrackersShown through ShowTrackers.
    if (Selection.Count() == 0)
      ShowTrackers(false);
    DoChange();
  }
  // Commands are refreshed even when the band changed nothing.
  RefreshCommands();
}

void TEinzelEtikett::SelectNext()
{
  const int n = FigureList.Count();
  if (n == 0)
    return;
  if (Selection.Count() > 0) {
    // Steps from the oldest selected figure and wraps: with 4 figures and i = 3, figure 0 is
    // selected. If that figure is not in FigureList, nothing changes.
    const int i = FigureList.IndexOf(Selection[0]);
    if (i < 0)
      return;
    DeselectAll();
    SelectFigure(i == n - 1 ? 0 : i + 1);
  } else {
    SelectFigure(0);
  }
  ShowTrackers(true);
}

void TEinzelEtikett::SelectPrevious()
{
  const int n = FigureList.Count();
  if (n == 0)
    return;
  if (Selection.Count() > 0) {
    int i = FigureList.IndexOf(Selection[0]);
    if (i < 0)
      return;
    // Wrapping backwards: with 4 figures and i = 0, i becomes 4 and figure 3 is selected.
    if (i == 0)
      i = n;
    DeselectAll();
    SelectFigure(i - 1);
  } else {
    SelectFigure(n - 1);
  }
  ShowTrackers(true);
}

// --- predicates --------------------------------------------------------------

// Whether a selected figure's kind offers the command: what each kind offers
// is registered with its class (FigureClasses.cpp).
bool TEinzelEtikett::SelectionOffers(unsigned Offer) const
{
  // The cost depends on the number of kinds, not the size of the selection. For example, a
  // selected kind whose registered offers hold the foFont bit makes CanSetFont true.
  for (size_t k = fkFigure + 1; k < SelectedKindCount.size(); ++k)
    if (SelectedKindCount[k] > 0 && (FigureOffers(int(k)) & Offer))
      return true;
  return false;
}

bool TEinzelEtikett::CanSetPen() const { return SelectionOffers(foPen); }

bool TEinzelEtikett::CanFill() const { return SelectionOffers(foFill); }

bool TEinzelEtikett::CanSetFont() const { return SelectionOffers(foFont); }

bool TEinzelEtikett::CanEditText() const { return SelectionOffers(foEditText); }

bool TEinzelEtikett::CanAlignText() const { return SelectionOffers(foAlignText); }

bool TEinzelEtikett::CanEditProperties() const
{
  // foProperties needs exactly one selected figure, while foPropertiesAmongOthers allows any
  // count.
  return (Selection.Count() == 1 && SelectionOffers(foProperties)) ||
         SelectionOffers(foPropertiesAmongOthers);
}

// --- hit tests ---------------------------------------------------------------

int TEinzelEtikett::HitTestSelection(int X, int Y)
{
  // Walks from the newest selected figure down, so the most recently selected figure under the
  // point wins.
  for (int i = Selection.Count() - 1; i >= 0; --i)
    if (Selection[i]->HitTest(TPoint(X, Y)))
      return i;
  return -1;
}

int TEinzelEtikett::HitTestFigure(int X, int Y)
{
  // Walks from the front of the drawing order, so the topmost figure under the point wins over
  // those beneath it.
  for (int i = FigureList.Count() - 1; i >= 0; --i)
    if (FigureList[i]->HitTest(TPoint(X, Y)))
      return i;
  return -1;
}

int TEinzelEtikett::HitTestFigureEx(int X, int Y, bool& IsSelectedOut)
{
  const int i = HitTestFigure(X, Y);
  IsSelectedOut = i >= 0 && IsSelected(FigureList[i]);
  return i;
}

// --- trackers ----------------------------------------------------------------

void TEinzelEtikett::ShowTrackers(bool Show)
{
  // Showing with nothing selected, or hiding when already hidden, does nothing. Showing again
  // while shown is not guarded and repaints once more.
  if (Show && Selection.Count() == 0)
    return;
  if (!Show && !TrackersShown)
    return;
  TrackersShown = Show;
  // The handles that appear or go are marked for repainting as one
  // rectangle: the window system keeps every rectangle marked apart, and
  // the nine handles of each of 200,000 figures took seconds to mark.
  TRect Area;
  for (TFigure* f : Selection)
    Area = UnionOfRects(Area, f->ShowTrackerQuietly(Show));
  if (!Area.IsEmpty() && Child)
    Child->InvalidateDeviceRect(Area);
}

bool TEinzelEtikett::TrackerHitTest(int X, int Y)
{
  // Stops at the first figure, newest first, whose TrackMouse takes the point.
  for (int i = Selection.Count() - 1; i >= 0; --i)
    if (Selection[i]->TrackMouse(X, Y))
      return true;
  return false;
}

void TEinzelEtikett::UpdateCursor(int X, int Y)
{
  int cursor = 0;
  // Handles take precedence over bodies; 0 means no handle matched. If no figure is hit either, 0
  // is passed to the host.
  for (int i = Selection.Count() - 1; i >= 0 && cursor == 0; --i)
    cursor = Selection[i]->GetHandleCursor(X, Y);
  if (cursor == 0 && HitTestFigure(X, Y) >= 0)
    cursor = crFigure;
  FHost->SetWorkAreaCursor(cursor);
}

void TEinzelEtikett::PaintTrackers()
{
  for (TFigure* f : Selection)
    f->PaintTracker();
}

// --- geometry ----------------------------------------------------------------

void TEinzelEtikett::GetSelectionInvalidRect(TRect& R)
{
  R = TRect();
  for (TFigure* f : Selection) {
    TRect r;
    f->GetInvalidRect(r);
    R = UnionOfRects(R, r);
  }
}

void TEinzelEtikett::GetSelectionBounds(TRect& R)
{
  R = TRect();
  for (TFigure* f : Selection) {
    TRect r;
    f->GetBoundsRect(r);
    R = UnionOfRects(R, r);
  }
}

void TEinzelEtikett::GetSelectionDeviceRect(TCustomScaler& Scaler, TRect& R)
{
  if (Selection.Count() == 0) {
    // An empty selection yields a 1×1 rectangle at the origin instead of an empty one.
    R = TRect(0, 0, 1, 1);
    return;
  }
  R = TRect();
  for (TFigure* f : Selection) {
    TRect r;
    f->GetDeviceRect(Scaler, r);
    R = UnionOfRects(R, r);
  }
}

void TEinzelEtikett::UnionMM(bool SelectedOnly, float& Left, float& Top, float& Right, float& Bottom)
{
  // Callers get all zeros when the chosen list is empty.
  Left = Top = Right = Bottom = 0;
  const TFigureList& list = SelectedOnly ? Selection : FigureList;
  if (list.Count() == 0)
    return;
  // A screen scaler zoomed to 100 device units per millimetre.
  platform::ImageCanvas surface(1, 1);
  TScaleCanvas scaler(&surface);
  scaler.Reset(sdScreen);
  // At 96 pixels per inch the zoom is 2540 / 96 ≈ 26.46; 2540 is 100 units times 25.4 millimetres
  // per inch.
  scaler.SetZoom(float(2540.0L / platform::Screen().PixelsPerInchY()));
  TRect u;
  for (TFigure* f : list) {
    TRect r;
    f->GetDeviceRect(scaler, r);
    u = UnionOfRects(u, r);
  }
  // The device union is mapped back through the same scaler, each axis on its own.
  Left = scaler.DeviceToX(u.Left);
  Right = scaler.DeviceToX(u.Right);
  Top = scaler.DeviceToY(u.Top);
  Bottom = scaler.DeviceToY(u.Bottom);
}

void TEinzelEtikett::GetSelectionRectMM(float& Left, float& Top, float& Right, float& Bottom)
{
  UnionMM(true, Left, Top, Right, Bottom);
}

void TEinzelEtikett::GetFiguresRectMM(float& Left, float& Top, float& Right, float& Bottom)
{
  UnionMM(false, Left, Top, Right, Bottom);
}

// --- painting ----------------------------------------------------------------

void TEinzelEtikett::Paint()
{
  for (TFigure* f : FigureList)
    f->Paint();
}

void TEinzelEtikett::DrawOutlines(TScaleCanvas& Canvas)
{
  // The pen is set back to black afterwards, not to whatever colour it held before.
  Canvas.GetPen().Color = clSilver;
  for (TFigure* f : FigureList)
    f->DrawOutline(Canvas);
  Canvas.GetPen().Color = clBlack;
}

void TEinzelEtikett::DrawSelectionOutline(TScaleCanvas& Canvas)
{
  for (TFigure* f : Selection)
    f->DrawOutline(Canvas);
}

// --- modified flag -----------------------------------------------------------

void TEinzelEtikett::SetModified(bool Value)
{
  // Only a change from false to true reaches Child; clearing the flag stays local, and a repeated
  // value returns at once.
  if (Value == Modified)
    return;
  Modified = Value;
  if (Value && Child)
    Child->SetModified(true);
}

void TEinzelEtikett::DoChange()
{
  // OnChange may be unset; then nothing is called.
  if (OnChange)
    OnChange(this);
}

// --- passes ------------------------------------------------------------------

void TEinzelEtikett::SaveToFiler(TEtikettFiler& Filer)
{
  for (TFigure* f : FigureList)
    f->SaveToFiler(Filer);
}

void TEinzelEtikett::SaveSelectionToFiler(TEtikettFiler& Filer)
{
  for (TFigure* f : Selection)
    f->SaveToFiler(Filer);
}

namespace {

// A canvas of a print job stops drawing once the user cancelled the job
// (its printer reports the job aborted).
bool PrintCancelled(TScaleCanvas& Canvas) { return Canvas.LabelPrinter && Canvas.LabelPrinter->Cancelled(); }

// Whether the canvas is a page that counts what is drawn on it: the
// page's refusal then names the label and its elements.
bool CountedPage(TScaleCanvas& Canvas) { return Canvas.Canvas && Canvas.Canvas->PrintedPage(); }

} // namespace

void TEinzelEtikett::PrintAll(TScaleCanvas& Canvas)
{
  // The page is checked once; each drawn figure is announced before it is drawn.
  const bool Counted = CountedPage(Canvas);
  if (Counted)
    platform::BeginPrintedLabel(FigureList.Count());
  for (TFigure* f : FigureList) {
    // Cancellation is checked between figures, so a figure already started finishes drawing.
    if (PrintCancelled(Canvas))
      break;
    if (Counted)
      platform::NextPrintedElement();
    f->PrintTo(Canvas);
  }
}

void TEinzelEtikett::PrintSelected(TScaleCanvas& Canvas)
{
  const bool Counted = CountedPage(Canvas);
  if (Counted)
    platform::BeginPrintedLabel(
      int(std::count_if(FigureList.begin(), FigureList.end(), [](const TFigure* f) { return f->Selected; })));
  for (TFigure* f : FigureList) {
    if (PrintCancelled(Canvas))
      break;
    if (!f->Selected)
      continue;
    if (Counted)
      platform::NextPrintedElement();
    f->PrintTo(Canvas);
  }
}

void TEinzelEtikett::StartPrintJob(bool)
{
  for (TFigure* f : FigureList)
    f->StartPrintJob();
}

void TEinzelEtikett::EndPrintJob(bool IsPreview)
{
  for (TFigure* f : FigureList)
    f->EndPrintJob(IsPreview);
}

void TEinzelEtikett::BeforePrintLabel(bool)
{
  for (TFigure* f : FigureList)
    f->BeforePrintLabel();
}

void TEinzelEtikett::AfterPrintLabel(bool)
{
  for (TFigure* f : FigureList)
    f->AfterPrintLabel();
}

std::vector<QByteArray> TEinzelEtikett::LabelState() const
{
  std::vector<QByteArray> State;
  State.reserve(size_t(FigureList.Count()));
  for (const TFigure* f : FigureList)
    State.push_back(f->LabelState());
  return State;
}

void TEinzelEtikett::SetLabelState(const std::vector<QByteArray>& State)
{
  // States match figures by position; a list of a different length is ignored as a whole.
  if (State.size() != size_t(FigureList.Count()))
    return;
  size_t i = 0;
  for (TFigure* f : FigureList)
    f->SetLabelState(State[i++]);
}

void TEinzelEtikett::MergeRecord(const TRTFMergeSource& Source)
{
  for (TFigure* f : FigureList)
    f->MergeRecord(Source);
}

QStringList TEinzelEtikett::RecordFields() const
{
  QStringList Names, Unique;
  for (const TFigure* f : FigureList)
    f->RecordFields(Names);
  // The first spelling wins: "Name", "NAME", "Ort" become "Name", "Ort".
  for (const QString& N : Names)
    if (!Unique.contains(N, Qt::CaseInsensitive))
      Unique << N;
  return Unique;
}

void TEinzelEtikett::SaveTemplateIni(TMyMemIniFile& Ini)
{
  int n = 0;
  for (TFigure* f : FigureList) {
    // Only rich-text kinds are written, numbered without gaps: rect, rich text, line, rotated rich
    // text give Fig0, Fig1 and FigCount 2.
    if (f->Kind != fkRTFText && f->Kind != fkRotateRTFText)
      continue;
    f->SaveToIni(Ini, QStringLiteral("Fig") + QString::number(n));
    ++n;
  }
  Ini.WriteString(QStringLiteral("Template"), QStringLiteral("FigCount"), QString::number(n));
}
