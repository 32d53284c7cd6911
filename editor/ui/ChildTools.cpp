// The document window's tools: what a press, a drag and a release on the
// drawing surface do for each tool, the select tool, the trackers, the
// rich-text table editor, the keys and the field drop.
#include "editor/ui/Child.h"

#include "autoshapes/AbstractAutoShape.h"
#include "autoshapes/AutoShapeFactory.h"
#include "core/FillData.h"
#include "core/Localizer.h"
#include "core/ScaleCanvas.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/KVLineal.h"
#include "core/ui/ScreenCursors.h"
#include "core/ui/SpeedButton.h"
#include "document/EinzelEtikett.h"
#include "document/EtikettFiler.h"
#include "document/FieldText.h"
#include "document/Figure.h"
#include "document/RTFTabelle.h"
#include "editor/SnapGrid.h"
#include "editor/ui/CreationModes.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/MMWindowManipulatorArea.h"
#include "editor/ui/Master.h"
#include "editor/ui/ProgramCursors.h"
#include "editor/ui/ToolTable.h"
#include "platform/Canvas.h"
#include "platform/Services.h"
#include "richtext/RTFTabelleDataManipulator.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

// A Ctrl click with the zoom box zooms out by this factor and a click zooms in by its inverse: at
// zoom 1.0, that gives 0.7 or about 1.43.
constexpr double ZoomBoxFactor = 0.7;

// -1, 0 or 1, so that the square band keeps the drag's direction.
int Sign(int V) { return V > 0 ? 1 : (V < 0 ? -1 : 0); }

// Corners in any order; e.g. (10,40) and (30,20) give the rectangle from (10,20) to (30,40).
TRect Normalized(TPoint A, TPoint B)
{
  return TRect(std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X), std::max(A.Y, B.Y));
}

TRect GrowBy(const TRect& R, int D) { return TRect(R.Left - D, R.Top - D, R.Right + D, R.Bottom + D); }

// An empty rectangle adds nothing, so a union started from an empty RefreshRect holds only real
// bounds.
TRect UnionOf(const TRect& A, const TRect& B)
{
  if (A.IsEmpty())
    return B;
  if (B.IsEmpty())
    return A;
  return TRect(std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
               std::max(A.Bottom, B.Bottom));
}

// Loads the tracker cursors once: when crRotate is already registered, the whole list is skipped.
void LoadTrackerCursors()
{
  if (HasScreenCursor(crRotate))
    return;
  for (int id : {200, 201, 202, 203, 204, 205, 210, 211, 212, 213, 214})
    SetScreenCursor(id, LoadProgramCursor(id));
}

} // namespace

// --- trackers --------------------------------------------------------------------------

std::unique_ptr<TRectTracker> TChild::CreateRectTracker()
{
  // The cursors are ensured before any tracker can ask for them.
  LoadTrackerCursors();
  return std::make_unique<TWorkAreaRectTracker>(*this);
}

std::unique_ptr<TLineTracker> TChild::CreateLineTracker()
{
  LoadTrackerCursors();
  return std::make_unique<TWorkAreaLineTracker>(*this);
}

int TChild::TrackerScreenWidth() { return platform::Screen().ScreenSize().width(); }

// ModifierSource, when set, takes the place of the live keyboard state.
Qt::KeyboardModifiers TChild::TrackerModifiers()
{
  return ModifierSource ? ModifierSource() : QGuiApplication::queryKeyboardModifiers();
}

// While set, moves, releases and modifier keys go to this tracker instead of the tool.
void TChild::TrackerStarted(TCustomTracker& Tracker) { FDragTracker = &Tracker; }

// Ignores a tracker other than the current one. The end of the current drag rebuilds the table
// editor, marks the document changed and shows the trackers again.
void TChild::TrackerEnded(TCustomTracker& Tracker)
{
  if (FDragTracker != &Tracker)
    return;
  FDragTracker = nullptr;
  UpdateTableManipulator();
  if (FTableManipulator)
    FTableManipulator->Invalidate();
  SetModified(true);
  SelectMode = 4;
  Dragging = false;
  if (ActiveDesign())
    ActiveDesign()->ShowTrackers(true);
  RefreshCommands();
}

// 0 or an unregistered id gives the arrow; the id is kept in FCursor either way.
void TChild::SetWorkAreaCursor(int Cursor)
{
  FCursor = Cursor;
  MMWin->viewport()->setCursor(Cursor > 0 && HasScreenCursor(Cursor) ? ScreenCursor(Cursor)
                                                                     : QCursor(Qt::ArrowCursor));
}

// --- tool state ------------------------------------------------------------------------

void TChild::SetDrawState(TDrawState State)
{
  // Choosing the current tool again does not run its Enter a second time.
  if (State == DrawState)
    return;
  DrawState = State;
  Tool().Mode->Enter(*this);
  InvalidateWorkArea();
}

const TTool& TChild::Tool() const { return ToolOf(DrawState); }

// A tool's Ctrl cursor replaces its normal one while Ctrl is held; a tool without one keeps its
// normal cursor.
int TChild::StateCursor(Qt::KeyboardModifiers Shift) const
{
  const TTool& t = Tool();
  return (Shift & Qt::ControlModifier) && t.CtrlCursor ? t.CtrlCursor : t.Cursor;
}

// The select tool again, its button down, the default cursor.
void TChild::EndTool()
{
  // Also puts the main window's arrow button down, so that the toolbar agrees with the tool.
  SetDrawState(TDrawState::Select);
  if (FMaster)
    FMaster->SelectArrowTool();
  SetWorkAreaCursor(0);
}

// --- wiring ----------------------------------------------------------------------------

void TChild::WireWorkArea()
{
  // A new press forgets any double click still waiting for its release.
  MMWin->OnMouseDown = [this](QObject*, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
    FDoubleClickButton = Qt::NoButton;
    pbMouseDown(Button, Shift, X, Y, false);
  };
  MMWin->OnMouseMove = [this](QObject*, Qt::MouseButtons, Qt::KeyboardModifiers Shift, int X, int Y) {
    // The marks show the pointer itself, not the snapped point of a drag.
    ShowRulerMarks(X, Y);
    pbMouseMove(Shift, X, Y);
  };
  MMWin->OnMouseUp = [this](QObject*, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
    pbMouseUp(Button, Shift, X, Y);
    // The second press of a double click came as a press of its own and has
    // now ended like a click; the double click edits the figure (a dialog
    // opened at the press would have taken the release from the work area).
    if (Button != Qt::NoButton && Button == FDoubleClickButton) {
      FDoubleClickButton = Qt::NoButton;
      pbMouseDown(Button, Shift, X, Y, true);
    }
  };
  // Keys the form handles (delete, zoom, arrows) stop here; the rest go to sbKeyDown.
  MMWin->OnKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers Shift) {
    if (FormKeyDown(Key, Shift))
      return;
    sbKeyDown(Key, Shift);
  };
  // Both handlers see every release; neither consumes it.
  MMWin->OnKeyUp = [this](QObject*, int& Key, Qt::KeyboardModifiers Shift) {
    FormKeyUp(Key, Shift);
    sbKeyUp(Key, Shift);
  };
  // The wheel is swallowed while dragging and left to the view otherwise.
  auto wheel = [this](QObject*, Qt::KeyboardModifiers, QPoint, bool& Handled) { Handled = Dragging; };
  MMWin->OnMouseWheelDown = wheel;
  MMWin->OnMouseWheelUp = wheel;
  MMWin->OnDragOver = [this](QObject*, QObject* Source, int, int, bool& Accept) {
    Accept = pbDragOver(Source);
  };
  // Field labels are named "LA" plus their index, e.g. "LA5" drops field 5; a name whose rest is
  // not a number drops nothing.
  MMWin->OnDragDrop = [this](QObject*, QObject* Source, int X, int Y) {
    if (Source && Source->objectName().startsWith(QLatin1String("LA"))) {
      bool ok = false;
      const int index = Source->objectName().mid(2).toInt(&ok);
      if (ok)
        pbDragDrop(index, X, Y);
    }
  };
  // The press handler shows the menu itself; the system's request is
  // consumed.
  MMWin->OnContextPopup = [](QObject*, QPoint, bool& Handled) { Handled = true; };
  // On the window for focus loss, on the viewport for double clicks.
  MMWin->installEventFilter(this);
  MMWin->viewport()->installEventFilter(this);
}

bool TChild::eventFilter(QObject* Watched, QEvent* Event)
{
  // The panel's double click is consumed here so it goes no further.
  if (Watched == Panel4 && Event->type() == QEvent::MouseButtonDblClick) {
    RunCommand([&] { Panel4DblClick(); });
    return true;
  }
  // The scroll area drops double clicks; the release of the second press
  // runs it (OnMouseUp).
  if (MMWin && Watched == MMWin->viewport() && Event->type() == QEvent::MouseButtonDblClick)
    FDoubleClickButton = static_cast<QMouseEvent*>(Event)->button();
  // Only a tracker drag is cancelled on focus loss; a tool drag stays as it is.
  if (MMWin && Watched == MMWin && Event->type() == QEvent::FocusOut && FDragTracker)
    RunCommand([&] {
      // Like a lost capture: the drag ends where it was.
      if (FDragTracker)
        FDragTracker->TrackCancel();
    });
  // All other events go on as usual.
  return QWidget::eventFilter(Watched, Event);
}

// --- press ----------------------------------------------------------------------------

void TChild::pbMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y, bool Double)
{
  // Collects areas to repaint during this press; pbMouseUp repaints them.
  RefreshRect = TRect();
  // The middle button does nothing here.
  if (Button == Qt::MiddleButton)
    return;
  TEinzelEtikett* d = ActiveDesign();
  if (!d)
    return;
  // A double click edits the one selected figure, its text if it has one, else its properties;
  // with several or none selected it only ends the drag.
  if (Double && (Button == Qt::LeftButton || Button == Qt::RightButton)) {
    if (d->GetSelectedCount() == 1) {
      if (d->CanEditText())
        d->EditText();
      else if (d->CanEditProperties()) {
        d->EditProperties();
        UpdateTableManipulator();
      }
    }
    Dragging = false;
    return;
  }
  // A right press during a drag is ignored, so the drag is not disturbed.
  if (Button == Qt::RightButton) {
    if (Dragging || FDragTracker)
      return;
    Tool().Mode->RightPress(*this, X, Y);
    return;
  }
  if (Button != Qt::LeftButton)
    return;
  // A left press starts a drag. The view's scaling is noted so that FollowView can map the drag's
  // points if the view moves under it.
  SelectMode = 0;
  Dragging = true;
  FDragView.AssignScaling(MMWin->GetScaler());
  FPointerReplayPending = false;
  Tool().Mode->Press(*this, Shift, X, Y);
}

// The outline shape comes from the tool's own class name or from AutoShapeClass; if the factory
// gives none, the band draws nothing.
void TChild::PrepareRubberShape()
{
  FRubberShape.reset();
  const char* rubber = Tool().Rubber;
  FRubberShape = AutoShapeFactory().CreateShape(rubber ? QString::fromLatin1(rubber) : AutoShapeClass);
  if (FRubberShape) {
    FRubberShape->SetFlatness(TFloatKontur::ScreenFlatness);
    FRubberHandles = FRubberShape->HotTrackData;
  }
}

// SelectMode records the press's outcome: 0 nothing, 1 rubber band, 2 moving the selection.
void TChild::SelectPress(Qt::KeyboardModifiers Shift, int X, int Y)
{
  TEinzelEtikett* d = ActiveDesign();
  // The table editor gets the press first. When it declines, its area is marked for repaint and
  // the editor is dropped.
  if (FTableManipulator) {
    FTableManipulator->Step = float(GetGridStep());
    if (FTableManipulator->MouseDown(Qt::LeftButton, Shift, X, Y))
      return;
    TRect b;
    FTableManipulator->GetBounds(b);
    RefreshRect = UnionOf(RefreshRect, b);
    FTableManipulator.reset();
  }
  OutlineDrawn = false;
  MovedBeyondThreshold = false;
  SelectMode = 0;
  // A press on a tracker handle leaves SelectMode at 0.
  if (d->TrackerHitTest(X, Y))
    return; // the tracker runs the drag; TrackerEnded finishes it
  // Notes where the selection lay, so the move outline and the grid snap work relative to it.
  auto prepareMove = [&] {
    d->GetSelectionBounds(FSelectionBounds);
    d->GetSelectionInvalidRect(FSelectionInvalid);
    CurrentPoint = TPoint(X, Y);
    FFirstMove = true;
    SelectMode = 2;
  };
  // With nothing selected, a hit selects that figure and starts a move; a miss starts a rubber
  // band.
  if (d->GetSelectionState() == ssNone) {
    const int i = d->HitTestFigure(X, Y);
    if (i < 0) {
      SelectMode = 1;
    } else {
      d->SelectFigure(i);
      d->ShowTrackers(true);
      prepareMove();
    }
    return;
  }
  // Shift toggles the hit figure in or out of the selection but never starts a move.
  if (Shift & Qt::ShiftModifier) {
    const int i = d->HitTestFigure(X, Y);
    if (i < 0) {
      SelectMode = 1;
    } else {
      d->ShowTrackers(false);
      d->ToggleFigure(i);
      d->ShowTrackers(true);
    }
    return;
  }
  // A hit on a selected figure moves the whole selection; a hit elsewhere replaces the selection
  // with that figure; a miss clears it and starts a band.
  bool selected = false;
  const int i = d->HitTestFigureEx(X, Y, selected);
  if (i < 0) {
    d->DeselectAll();
    SelectMode = 1;
  } else if (selected) {
    prepareMove();
  } else {
    d->DeselectAll();
    d->SelectFigure(i);
    d->ShowTrackers(true);
    prepareMove();
  }
}

// --- move -----------------------------------------------------------------------------

void TChild::BandCorners(Qt::KeyboardModifiers Shift)
{
  // The band runs from the press to the current point unless a modifier changes it.
  RubberFrom = PressPoint;
  RubberTo = CurrentPoint;
  // Ctrl makes it square along the larger side: dx = 30 and dy = -10 give e = 30 and an end at the
  // press plus (30, -30).
  if (Shift & Qt::ControlModifier) {
    const int dx = CurrentPoint.X - PressPoint.X, dy = CurrentPoint.Y - PressPoint.Y;
    const int e = std::max(std::abs(dx), std::abs(dy));
    RubberTo = TPoint(PressPoint.X + e * Sign(dx), PressPoint.Y + e * Sign(dy));
  }
  // Shift mirrors the far corner about the press, so the press becomes the centre: press (100,100)
  // and end (130,70) give a start of (70,130).
  if (Shift & Qt::ShiftModifier)
    RubberFrom = TPoint(2 * PressPoint.X - RubberTo.X, 2 * PressPoint.Y - RubberTo.Y);
}

void TChild::ShowBandStatus(bool On)
{
  if (FMaster)
    FMaster->SetStatusText(On ? GetLangText(QStringLiteral("IDS_CHILDMSG7")) : QString());
}

// The first applicable handler wins: a running tracker, then a tool drag, then the table editor's
// cursor, then the tool's hover.
void TChild::pbMouseMove(Qt::KeyboardModifiers Shift, int X, int Y)
{
  if (FDragTracker) {
    FDragTracker->TrackMove(X, Y, Shift);
    return;
  }
  if (!ActiveDesign())
    return;
  if (Dragging) {
    Tool().Mode->Drag(*this, Shift, X, Y);
    return;
  }
  int cursor = 0;
  if (FTableManipulator && FTableManipulator->GetCursor(X, Y, cursor)) {
    SetWorkAreaCursor(cursor);
    return;
  }
  Tool().Mode->Hover(*this, Shift, X, Y);
}

// The pointer position at which the moved selection's deciding edges lie
// on the grid; with Ctrl the move keeps to the axis of the larger movement.
TPoint TChild::MoveTarget(Qt::KeyboardModifiers Shift, TPoint P) const
{
  // Ctrl locks the move to the larger axis: dx = 20 and dy = 5 keep Y at the press.
  if (Shift & Qt::ControlModifier) {
    if (std::abs(P.X - PressPoint.X) >= std::abs(P.Y - PressPoint.Y))
      P.Y = PressPoint.Y;
    else
      P.X = PressPoint.X;
  }
  // GetScaler is not const, hence the cast; the scaler is only read.
  const TCustomScaler& s = const_cast<TChild*>(this)->GetScaler();
  const int dx = P.X - PressPoint.X, dy = P.Y - PressPoint.Y;
  // Returns the shift that puts one edge on the grid. The far edge is used only if it needs a
  // smaller shift and the two shifts differ by more than one pixel. Lo 103 to 100 (-3) and hi 148
  // to 150 (+2) give +2.
  auto decide = [](int Lo, int Hi, int SnappedLo, int SnappedHi) {
    const int cLo = SnappedLo - Lo, cHi = SnappedHi - Hi;
    if (std::abs(cHi) < std::abs(cLo) && std::abs(cLo - cHi) > 1)
      return cHi;
    return cLo;
  };
  const int l = FSelectionBounds.Left + dx, r = FSelectionBounds.Right + dx;
  const int t = FSelectionBounds.Top + dy, b = FSelectionBounds.Bottom + dy;
  P.X += decide(l, r, SnapDeviceX(l, s), SnapDeviceX(r, s));
  P.Y += decide(t, b, SnapDeviceY(t, s), SnapDeviceY(b, s));
  return P;
}

void TChild::SelectMove(Qt::KeyboardModifiers Shift, int X, int Y)
{
  if (FTableManipulator && FTableManipulator->MouseMove(Shift, X, Y))
    return;
  if (SelectMode == 1) {
    CurrentPoint = TPoint(X, Y);
    ShowBand(3);
    OutlineDrawn = true;
    return;
  }
  if (SelectMode != 2)
    return;
  // Movements up to 3 pixels from the press count as a click, not a move.
  if (!MovedBeyondThreshold) {
    if (std::abs(X - PressPoint.X) <= 3 && std::abs(Y - PressPoint.Y) <= 3)
      return;
    MovedBeyondThreshold = true;
  }
  FFirstMove = false;
  CurrentPoint = MoveTarget(Shift, TPoint(X, Y));
  ShowBand(4);
  OutlineDrawn = true;
}

// --- release --------------------------------------------------------------------------

void TChild::pbMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
  // Catches the drag up with the pointer before ending it, so that the release lands where the
  // pointer is.
  if (FPointerReplayPending && Button == Qt::LeftButton) {
    // The view moved since the last move: the drag first catches up with
    // the pointer, so that it ends under it.
    FPointerReplayPending = false;
    pbMouseMove(Shift, X, Y);
  }
  // A tracker ends only on the left button; other releases during its drag are swallowed.
  if (FDragTracker) {
    if (Button == Qt::LeftButton)
      FDragTracker->TrackRelease(X, Y, Shift);
    return;
  }
  if (Button == Qt::LeftButton && Dragging && ActiveDesign()) {
    ShowBandStatus(false);
    Dragging = false;
    Tool().Mode->Release(*this, Shift, X, Y);
  }
  // The main window is told after every release, whatever it did.
  if (FMaster)
    FMaster->ActiveFormChange();
  if (!RefreshRect.IsEmpty())
    InvalidateDeviceRect(RefreshRect);
}

void TChild::ZoomBoxRelease(Qt::KeyboardModifiers Shift)
{
  if (Shift & Qt::ControlModifier) {
    SetZoom(MMWin->GetZoom() * ZoomBoxFactor);
  } else {
    // A box smaller than 2 pixels in either direction counts as a click and zooms in.
    const TRect r = Normalized(PressPoint, CurrentPoint);
    if (r.Width() < 2 || r.Height() < 2)
      SetZoom(MMWin->GetZoom() / ZoomBoxFactor);
    else
      MMWin->ZoomToDeviceRect(r.Left, r.Top, r.Right, r.Bottom);
  }
  UpdateRulers();
  RepaintRulers();
}

void TChild::SelectRelease(Qt::KeyboardModifiers Shift, int X, int Y)
{
  TEinzelEtikett* d = ActiveDesign();
  // When the table editor took the release, its size and centre go to the single selected figure.
  // The figure is invalidated before and after, so both the old and the new area repaint.
  if (FTableManipulator && FTableManipulator->MouseUp(Qt::LeftButton, Shift, X, Y)) {
    d->ShowTrackers(false);
    if (d->GetSelectedCount() == 1) {
      TFigure* f = d->GetSelected(0);
      f->Invalidate();
      f->SetWidth(FTableManipulator->Width);
      f->SetHeight(FTableManipulator->Height);
      f->SetCenterX(FTableManipulator->CenterX);
      f->SetCenterY(FTableManipulator->CenterY);
      f->Invalidate();
      FTableManipulator->Invalidate();
      SetModified(true);
    }
    d->ShowTrackers(true);
    return;
  }
  // The same 3-pixel threshold as SelectMove, so a click never moves the selection; the target is
  // taken again at the release point.
  if (SelectMode == 2 && d->GetSelectedCount() > 0) {
    if (std::abs(X - PressPoint.X) > 3 || std::abs(Y - PressPoint.Y) > 3) {
      const TPoint target = MoveTarget(Shift, TPoint(X, Y));
      ShowBand(0);
      // The old area is repainted with a 2-pixel margin before the selection moves.
      InvalidateDeviceRect(GrowBy(FSelectionInvalid, 2));
      d->ShowTrackers(false);
      d->MoveSelectionByDevice(PressPoint, target);
      SetModified(true);
    } else {
      ShowBand(0);
    }
    d->ShowTrackers(true);
    UpdateTableManipulator();
  } else if (SelectMode == 1) {
    ShowBand(0);
    // The band selects by the rectangle between press and current point, corners in any order.
    d->SelectInRect(Normalized(PressPoint, CurrentPoint));
    d->ShowTrackers(true);
  } else {
    d->ShowTrackers(true);
  }
}

// --- the view moving under a drag ----------------------------------------------------

// A zoom or a scroll while the button is held (Ctrl+wheel, a zoom key, a
// resize that fits the label again): the drag's points, kept in device
// pixels, follow the content, and once the view has settled a move at the
// pointer, which stayed where it was, takes the drag there.
void TChild::FollowView()
{
  // Each stored point goes through the old scaling back to label units and then to pixels under
  // the new one.
  const TCustomScaler& now = MMWin->GetScaler();
  if (Dragging || FDragTracker) {
    const TCustomScaler& was = FDragView;
    auto point = [&](TPoint& P) {
      P = TPoint(now.XToDevice(was.DeviceToX(P.X)), now.YToDevice(was.DeviceToY(P.Y)));
    };
    // Empty rectangles stay empty instead of being mapped.
    auto rect = [&](TRect& R) {
      if (R.IsEmpty())
        return;
      TPoint a(R.Left, R.Top), b(R.Right, R.Bottom);
      point(a);
      point(b);
      R = TRect(a.X, a.Y, b.X, b.Y);
    };
    for (TPoint* p : {&PressPoint, &CurrentPoint, &RubberFrom, &RubberTo})
      point(*p);
    for (TRect* r : {&FSelectionBounds, &FSelectionInvalid, &FBandRect, &RefreshRect})
      rect(*r);
    if (FTableManipulator)
      FTableManipulator->ViewMoved(was);
    // Outlines shown before are stale wherever the scroll carried them.
    InvalidateWorkArea();
    // One queued replay at most; queued so that it runs once the view has settled.
    if (!FPointerReplayPending) {
      FPointerReplayPending = true;
      QMetaObject::invokeMethod(
        this, [this] { RunCommand([&] { ReplayPointer(); }); }, Qt::QueuedConnection);
    }
  }
  // Kept up to date even without a drag, so the next drag starts from the current view.
  FDragView.AssignScaling(now);
}

void TChild::ReplayPointer()
{
  // Nothing to do when pbMouseUp already caught up and cleared the flag.
  if (!FPointerReplayPending)
    return;
  FPointerReplayPending = false;
  // The drag may have ended before the queued call ran.
  if (!Dragging && !FDragTracker)
    return;
  const QPoint p = MMWin->LastMousePos();
  pbMouseMove(TrackerModifiers(), p.x(), p.y());
}

// --- creating figures -----------------------------------------------------------------

// The figure of the tool for the band from From to To, added to the design
// and selected; false when the tool makes none or its dialog was cancelled.
bool TChild::CreateFigure(TPoint From, TPoint To)
{
  // The tool's maker decides what figure the band makes; a tool without one makes nothing.
  TEinzelEtikett* d = ActiveDesign();
  const TFigureMaker make = Tool().Make;
  if (!d || !make)
    return false;
  // A figure more than a document may hold is not made (nor its dialog
  // opened).
  if (TEtikettFiler(Context()).RefuseFigures(1))
    return false;
  // The maker may open a dialog and return null when it is cancelled.
  std::unique_ptr<TFigure> f = make(*this, From, To);
  if (!f)
    return false;
  // A table counts its cells too.
  if (f->FigureCost() > 1 && TEtikettFiler(Context()).RefuseFigures(f->FigureCost()))
    return false;
  TFigure* added = f.get();
  d->AddFigure(std::move(f), false);
  added->Invalidate();
  SetModified(true);
  d->DeselectAll();
  // The new figure is the last one, and it becomes the only selection.
  d->SelectFigure(d->GetFigureCount() - 1);
  d->ShowTrackers(true);
  // A new field text may change what the field panel shows.
  if (added->Kind == fkFieldText)
    UpdateFieldPanel();
  return true;
}

// --- rubber band and outlines ---------------------------------------------------------

TRect TChild::BandBounds() const
{
  // Kinds: 1 line, 2 shape outline, 3 rubber band, 4 move outline; the margin covers the drawn
  // pen.
  switch (FBandKind) {
  case 1: return GrowBy(Normalized(RubberFrom, RubberTo), 2);
  case 2: {
    TRect r = Normalized(RubberFrom, RubberTo);
    // Auto shapes may reach out of their box (callouts).
    const int m = std::max(r.Width(), r.Height()) / 2 + 3;
    return GrowBy(r, Tool().Rubber ? 3 : m);
  }
  case 3: return GrowBy(Normalized(PressPoint, CurrentPoint), 2);
  // The selection's area shifted by the drag offset.
  case 4: {
    TRect r = FSelectionInvalid;
    const int dx = CurrentPoint.X - PressPoint.X, dy = CurrentPoint.Y - PressPoint.Y;
    r = TRect(r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy);
    return GrowBy(r, 3);
  }
  default: return TRect();
  }
}

// Repaints where the old band was and where the new one is; kind 0 only removes the old one.
void TChild::ShowBand(int Kind)
{
  if (FBandKind != 0)
    InvalidateDeviceRect(FBandRect);
  FBandKind = Kind;
  FBandRect = BandBounds();
  if (FBandKind != 0)
    InvalidateDeviceRect(FBandRect);
}

void TChild::PaintBand()
{
  TScaleCanvas& s = MMWin->GetScaler();
  platform::Canvas& c = *s.Canvas;
  // The raster mode is saved here and restored at the end, with pen and brush reset, so later
  // painting is unaffected.
  const int rop = c.GetROP2();
  switch (FBandKind) {
  case 1:
    c.SetROP2(platform::R2_NOTXORPEN);
    c.GetPen() = platform::Pen();
    c.GetPen().Color = clBlue;
    c.MoveTo(RubberFrom.X, RubberFrom.Y);
    c.LineTo(RubberTo.X, RubberTo.Y);
    break;
  case 2: {
    if (RubberFrom == RubberTo || !FRubberShape)
      break;
    FRubberShape->SetHotTrackData(FRubberHandles);
    TRect r = Normalized(RubberFrom, RubberTo);
    // Makes the coordinate sums even so the centre is a whole pixel: left 10 and right 15 become
    // 10 and 16, centre 13, width 6.
    if ((r.Left + r.Right) % 2 != 0)
      ++r.Right;
    if ((r.Top + r.Bottom) % 2 != 0)
      ++r.Bottom;
    FRubberShape->SetCenterX((r.Left + r.Right) / 2);
    FRubberShape->SetCenterY((r.Top + r.Bottom) / 2);
    FRubberShape->SetWidth(r.Width());
    FRubberShape->SetHeight(r.Height());
    FRubberShape->SetAngle(0);
    c.SetROP2(platform::R2_NOTXORPEN);
    c.GetPen() = platform::Pen();
    c.GetPen().Color = clBlue;
    if (Tool().Mode->DottedBand())
      c.GetPen().Style = platform::PenStyle::Dot;
    c.GetBrush().Style = platform::BrushStyle::Clear;
    FRubberShape->DrawOutline(c);
    break;
  }
  case 3: {
    const TRect r = Normalized(PressPoint, CurrentPoint);
    c.SetROP2(platform::R2_NOT);
    c.GetPen() = platform::Pen();
    c.GetPen().Style = platform::PenStyle::Dot;
    c.GetBrush().Style = platform::BrushStyle::Clear;
    // The extra pixel makes the frame include its right and bottom edges.
    c.Rectangle(r.Left, r.Top, r.Right + 1, r.Bottom + 1);
    break;
  }
  case 4: {
    if (!ActiveDesign())
      break;
    // A copy of the view's scaling with its origin shifted by the drag offset in mm, so the
    // selection's outline is drawn where it would land.
    TScaleCanvas moved(s.Canvas);
    moved.AssignScaling(s);
    moved.SetOriginX(s.OriginX + s.PixelsToMM(CurrentPoint.X - PressPoint.X));
    moved.SetOriginY(s.OriginY + s.PixelsToMM(CurrentPoint.Y - PressPoint.Y));
    c.SetROP2(platform::R2_NOTXORPEN);
    c.GetPen() = platform::Pen();
    c.GetPen().Color = clBlue;
    c.GetBrush().Style = platform::BrushStyle::Clear;
    ActiveDesign()->DrawSelectionOutline(moved);
    break;
  }
  default: break;
  }
  c.SetROP2(rop);
  c.GetPen() = platform::Pen();
  c.GetBrush() = platform::Brush();
}

// --- rich-text table editor -----------------------------------------------------------

void TChild::UpdateTableManipulator()
{
  // Any previous editor is dropped and its area repainted. A new one is made only for a single
  // selected rich-text table.
  if (FTableManipulator) {
    FTableManipulator->Invalidate();
    FTableManipulator.reset();
  }
  TEinzelEtikett* d = ActiveDesign();
  if (!d || d->GetSelectedCount() != 1)
    return;
  auto* table = dynamic_cast<TRTFTabelle*>(d->GetSelected(0));
  if (!table)
    return;
  // The area is made once and reused by each later editor.
  if (!FManipulatorArea)
    FManipulatorArea = std::make_unique<TMMWindowManipulatorArea>(*MMWin);
  auto m = std::make_unique<TRTFTabelleDataManipulator>(table->Table(), *FManipulatorArea);
  // Each change through the editor saves an undo step on the design.
  m->OnChange = [this](TElementManipulator*) {
    if (ActiveDesign())
      ActiveDesign()->SaveUndoProperty(QStringLiteral("IDS_UNDOPROPERTIES"));
  };
  // The editor starts from the table's geometry, and its transform is built from it.
  m->CenterX = float(table->CenterX);
  m->CenterY = float(table->CenterY);
  m->Width = float(table->Width);
  m->Height = float(table->Height);
  m->Angle = float(table->Angle);
  m->UpdateTransform();
  FTableManipulator = std::move(m);
  FTableManipulator->Invalidate();
}

// --- keys -----------------------------------------------------------------------------

bool TChild::FormKeyDown(int Key, Qt::KeyboardModifiers Shift)
{
  TEinzelEtikett* d = ActiveDesign();
  if (!d)
    return false;
  const bool ctrl = Shift & Qt::ControlModifier;
  const bool shift = Shift & Qt::ShiftModifier;
  const bool anyMod = Shift & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
  switch (Key) {
  case Qt::Key_Delete: mnuLoeschenClick(); return true;
  // Space ends the tool only when no drag is running; during a drag the key is left to others.
  case Qt::Key_Space:
    if (!Dragging) {
      EndTool();
      return true;
    }
    return false;
  // F2 chooses the zoom box and puts its toolbar button down to match.
  case Qt::Key_F2:
    SetDrawState(TDrawState::ZoomBox);
    if (FMaster)
      if (TSpeedButton* b = FMaster->SpeedButton(QStringLiteral("cmdZoomRect")))
        b->SetDown(true);
    return true;
  case Qt::Key_Period:
    if (ctrl) {
      // Ctrl+period and Ctrl+comma zoom in and out by 0.25.
      SetZoom(MMWin->GetZoom() + 0.25);
      return true;
    }
    return false;
  case Qt::Key_Comma:
    if (ctrl) {
      SetZoom(MMWin->GetZoom() - 0.25);
      return true;
    }
    return false;
  default: break;
  }
  if (Key != Qt::Key_Up && Key != Qt::Key_Down && Key != Qt::Key_Left && Key != Qt::Key_Right)
    return false;
  // Arrow keys stay with a line edit that has focus.
  if (qobject_cast<QLineEdit*>(QApplication::focusWidget()))
    return false;
  const double step = GetGridStep();
  // Ctrl rotates: up and down by the angle step, left and right by a fixed 15.
  if (ctrl) {
    const double a = GetAngleStep();
    d->RotateSelection(Key == Qt::Key_Up ? -a : Key == Qt::Key_Down ? a : Key == Qt::Key_Left ? -15 : 15);
  } else if (shift) {
    if (Key == Qt::Key_Up)
      d->ResizeSelection(0, step);
    else if (Key == Qt::Key_Down)
      d->ResizeSelection(0, -step);
    else if (Key == Qt::Key_Left)
      d->ResizeSelection(-step, 0);
    else
      d->ResizeSelection(step, 0);
  } else if (!anyMod) {
    if (Key == Qt::Key_Up)
      d->MoveSelection(0, -step);
    else if (Key == Qt::Key_Down)
      d->MoveSelection(0, step);
    else if (Key == Qt::Key_Left)
      d->MoveSelection(-step, 0);
    else
      d->MoveSelection(step, 0);
  } else {
    return false;
  }
  // An arrow change may alter a selected table, so its editor is rebuilt.
  UpdateTableManipulator();
  RefreshCommands();
  return true;
}

void TChild::FormKeyUp(int Key, Qt::KeyboardModifiers Shift)
{
  // Keypad plus duplicates the selection on release.
  if (Key == Qt::Key_Plus && (Shift & Qt::KeypadModifier) && ActiveDesign()) {
    ActiveDesign()->DuplicateSelection();
    RefreshCommands();
  }
}

namespace {

// The modifier set with the given modifier key added when pressed or removed when released; other
// keys leave it unchanged.
Qt::KeyboardModifiers WithKey(int Key, Qt::KeyboardModifiers Shift, bool Pressed)
{
  Qt::KeyboardModifier bit = Qt::NoModifier;
  if (Key == Qt::Key_Shift)
    bit = Qt::ShiftModifier;
  else if (Key == Qt::Key_Control)
    bit = Qt::ControlModifier;
  else if (Key == Qt::Key_Alt)
    bit = Qt::AltModifier;
  if (bit == Qt::NoModifier)
    return Shift;
  return Pressed ? (Shift | bit) : (Shift & ~bit);
}

bool IsModifierKey(int Key) { return Key == Qt::Key_Shift || Key == Qt::Key_Control || Key == Qt::Key_Alt; }

} // namespace

void TChild::sbKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
  TEinzelEtikett* d = ActiveDesign();
  if (!d)
    return;
  // Tab steps to the next figure; Shift+Tab or Backtab steps back. Ignored while dragging.
  if ((Key == Qt::Key_Tab || Key == Qt::Key_Backtab) && !Dragging) {
    if (Key == Qt::Key_Backtab || (Shift & Qt::ShiftModifier))
      d->SelectPrevious();
    else
      d->SelectNext();
    RefreshCommands();
    return;
  }
  // A modifier change replays a move, so Ctrl and Shift constraints or the Ctrl cursor update
  // without the pointer moving. During a drag it replays at the last drag point, otherwise at the
  // pointer.
  if (IsModifierKey(Key)) {
    const Qt::KeyboardModifiers mods = WithKey(Key, Shift, true);
    if (FDragTracker)
      FDragTracker->TrackKeys(mods);
    else if (Dragging || Tool().CtrlCursor) {
      const QPoint p = MMWin->viewport()->mapFromGlobal(QCursor::pos());
      pbMouseMove(mods, Dragging ? CurrentPoint.X : p.x(), Dragging ? CurrentPoint.Y : p.y());
    }
    return;
  }
  // The menu key opens the design's menu at the selection's centre, or at the work area's origin
  // without a selection.
  if (Key == Qt::Key_Menu && !Dragging) {
    if (d->GetSelectedCount() > 0) {
      TRect r;
      d->GetSelectionBounds(r);
      const TPoint p = WorkAreaToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
      d->ShowPopupMenu(p.X, p.Y, 2);
    } else {
      const TPoint p = WorkAreaToScreen(TPoint(0, 0));
      d->ShowPopupMenu(p.X, p.Y, 0);
    }
  }
}

// Mirrors the modifier handling of sbKeyDown for releases.
void TChild::sbKeyUp(int& Key, Qt::KeyboardModifiers Shift)
{
  if (!IsModifierKey(Key))
    return;
  const Qt::KeyboardModifiers mods = WithKey(Key, Shift, false);
  if (FDragTracker)
    FDragTracker->TrackKeys(mods);
  else if (Dragging || Tool().CtrlCursor) {
    const QPoint p = MMWin->viewport()->mapFromGlobal(QCursor::pos());
    pbMouseMove(mods, Dragging ? CurrentPoint.X : p.x(), Dragging ? CurrentPoint.Y : p.y());
  }
}

// --- field drop -----------------------------------------------------------------------

bool TChild::pbDragOver(QObject* Source)
{
  // Accepts field labels and the splitter, though only a field label's drop makes a figure.
  return Source && (Source->objectName() == QLatin1String("pSplitter") ||
                    Source->objectName().startsWith(QLatin1String("LA")));
}

void TChild::pbDragDrop(int FieldIndex, int X, int Y)
{
  TEinzelEtikett* d = ActiveDesign();
  // The index must name an entry of the design's field list.
  if (!d || FieldIndex < 0 || FieldIndex >= d->FeldListe.Count())
    return;
  if (TEtikettFiler(Context()).RefuseFigures(1))
    return;
  auto f = std::make_unique<TFieldText>(Context());
  f->SetFieldId(d->FeldListe.Ids[FieldIndex]);
  // The new field text takes the toolbar's font and alignment.
  ApplyToolbarStyle(FMaster, *f, {.Font = true, .Align = true});
  // The size follows the zoom: at zoom 1, l = 15 and the field is 120 by 30 pixels around the drop
  // point.
  const int l = int(std::lround(MMWin->GetZoom() * 15));
  f->SetDeviceRect(X - 4 * l, Y - l, X + 4 * l, Y + l);
  TFigure* added = f.get();
  d->AddFigure(std::move(f), true);
  added->Invalidate();
  SetModified(true);
  d->ShowTrackers(true);
  // Focus goes to the work area, so keys act on the new figure.
  MMWin->setFocus(Qt::OtherFocusReason);
  RefreshCommands();
}

// --- context menu ---------------------------------------------------------------------

TPoint TChild::WorkAreaToScreen(TPoint P)
{
  const QPoint g = MMWin->viewport()->mapToGlobal(QPoint(P.X, P.Y));
  return TPoint(g.x(), g.y());
}

TPoint TChild::ScreenToWorkArea(TPoint P)
{
  const QPoint l = MMWin->viewport()->mapFromGlobal(QPoint(P.X, P.Y));
  return TPoint(l.x(), l.y());
}

// Hides or shows every matching item, and a submenu through its menu action.
void TChild::SetPopupItemVisible(const QString& Name, bool Visible)
{
  for (QAction* a : mnuPopUp->findChildren<QAction*>(Name))
    a->setVisible(Visible);
  for (QMenu* m : mnuPopUp->findChildren<QMenu*>(Name))
    m->menuAction()->setVisible(Visible);
}

void TChild::PopupMenuAt(int X, int Y)
{
  // PopupHook, when set, replaces showing the menu.
  if (PopupHook)
    PopupHook(mnuPopUp, QPoint(X, Y));
  else
    mnuPopUp->exec(QPoint(X, Y));
}

// Replaces the field-type entries; each entry passes its index in Names to OnClick. Does nothing
// if the submenu is missing.
void TChild::SetFeldtypMenu(const QStringList& Names, std::function<void(int Tag)> OnClick)
{
  QMenu* menu = mnuPopUp->findChild<QMenu*>(QStringLiteral("mnuFeldtyp"));
  if (!menu)
    return;
  menu->clear();
  for (int i = 0; i < Names.size(); ++i) {
    QAction* a = menu->addAction(Names[i]);
    connect(a, &QAction::triggered, this, [OnClick, i] { RunCommand([&] { OnClick(i); }); });
  }
}
