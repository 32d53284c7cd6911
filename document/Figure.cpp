/*
 * Implements the shared behaviour of every figure on a design. Geometry setters normalise their
 * input and then call Recalc, and Move, Rotate, Resize and the position dialog invalidate the old
 * and the new area around those setters. A figure is stored three ways: file records, undo streams
 * and ini sections, and each way writes centre, size and angle in a fixed order. The tracker is
 * made on first use. Clip-ring selection picks the region that holds the figure's centre. Printing
 * on a turned sheet turns the figure for the call and restores it from an undo snapshot. Two flags
 * are shared: the global ClipRingSuppressed and a thread-local flag that stops rebinding while
 * figures are restored.
 */
#include "document/Figure.h"

#include "core/Exception.h"
#include "core/MathUtils.h"
#include "core/MemIniFile.h"
#include "core/Numerics.h"
#include "core/ScaleCanvas.h"
#include "core/Transform.h"
#include "document/DocumentContext.h"
#include "document/EtikettFiler.h"
#include "document/ExportCanvas.h"
#include "document/FigureDialogs.h"
#include "document/FigureRegistry.h"
#include "document/UndoStream.h"

#include <algorithm>
#include <climits>
#include <cmath>

bool ClipRingSuppressed = false;

namespace {
// Thread-local, so a restore running on one thread does not stop field binding on another.
thread_local bool GRestoreWithoutBinding = false;
} // namespace

// Keeps the outer value, so when an inner scope ends inside an outer one the flag stays true.
TRestoreWithoutBinding::TRestoreWithoutBinding() : FPrevious(GRestoreWithoutBinding)
{
  GRestoreWithoutBinding = true;
}

TRestoreWithoutBinding::~TRestoreWithoutBinding() { GRestoreWithoutBinding = FPrevious; }

bool TRestoreWithoutBinding::Active() { return GRestoreWithoutBinding; }

bool RectsMeet(const TRect& A, const TRect& B)
{
  // Strict comparisons: rectangles that only share an edge do not meet, for example A.Right 10 and
  // B.Left 10. An empty rectangle meets nothing.
  return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

// Saturating: a damaged figure far off the page must not overflow.
TRect GrowRect(const TRect& R, int D)
{
  // The sum is taken in long long and clamped, so a Left of INT_MIN + 5 grown by 20 stays at
  // INT_MIN instead of wrapping.
  auto Add = [](int V, long long By) { return int(std::clamp<long long>(V + By, INT_MIN, INT_MAX)); };
  return TRect(Add(R.Left, -D), Add(R.Top, -D), Add(R.Right, D), Add(R.Bottom, D));
}

TFigure::TFigure(TDocumentContext* Child) : FChild(Child) { ClipRingSuppressed = false; }

TFigure::~TFigure() = default;

void TFigure::ClassMismatch() { throw Exception(QStringLiteral("Invalid class typecast")); }

TCustomTracker& TFigure::Tracker()
{
  // Made here rather than in the constructor, because CreateTracker is pure virtual and a call
  // from the base constructor would not reach the derived override.
  if (!FTracker)
    CreateTracker();
  return *FTracker;
}

void TFigure::SetCenterX(double X)
{
  CenterX = X;
  Recalc();
}

void TFigure::SetCenterY(double Y)
{
  CenterY = Y;
  Recalc();
}

void TFigure::SetHeight(double H)
{
  // NaN fails H > 0 and so also becomes 0, just as SetWidth handles it explicitly.
  Height = H > 0 ? H : 0.0;
  Recalc();
}

void TFigure::SetWidth(double W)
{
  Width = W < 0 || std::isnan(W) ? 0.0 : W;
  Recalc();
}

// Into [0, 360). A remainder instead of stepping by 360, so that a huge or
// infinite stored angle cannot hang the program.
void TFigure::SetAngle(double A)
{
  if (!std::isfinite(A))
    A = 0;
  A = std::fmod(A, 360.0);
  if (A < 0)
    A += 360;
  // Catches rounding at the top end: -1e-20 plus 360 rounds to 360.0, which becomes 0. As another
  // example, -30 becomes 330 and 720 becomes 0.
  if (A >= 360)
    A = 0;
  Angle = A;
  Recalc();
}

void TFigure::BeforeTrackerChange()
{
  const auto* rt = dynamic_cast<const TRectTracker*>(FTracker.get());
  // During a drag the dragged handle decides; otherwise the tracker rectangle's handle does. The
  // rotation handle gives the angle undo entry, and any other handle gives the size entry.
  const bool turning = rt && (rt->Tracking() ? rt->DragHandle : rt->Rect().Handle) == RotationHandle;
  if (FChild)
    FChild->SaveUndoProperty(turning ? QStringLiteral("IDS_UNDOANGLE") : QStringLiteral("IDS_UNDOSIZE"));
  // Kept as floats, so the drag start is less precise than the double fields.
  DragStart[0] = float(CenterX);
  DragStart[1] = float(CenterY);
  DragStart[2] = float(Width);
  DragStart[3] = float(Height);
  DragStart[4] = float(Angle);
  GetInvalidRect(DragStartBounds);
}

void TFigure::GetBoundsRect(TRect& R) { GetDeviceRect(GetScaler(), R); }

void TFigure::Invalidate()
{
  TRect r;
  GetInvalidRect(r);
  InvalidateDeviceRect(GrowRect(r, 20));
}

void TFigure::SetSelected(bool Value)
{
  Selected = Value;
  // Unlike Select, the tracker's visibility is left unchanged.
  if (Value)
    UpdateTracker();
}

void TFigure::Select()
{
  Selected = true;
  UpdateTracker();
  Tracker().SetVisible(true);
}

void TFigure::Deselect()
{
  Selected = false;
  Tracker().SetVisible(false);
}

TRect TFigure::ShowTrackerQuietly(bool Show)
{
  Selected = Show;
  if (Show)
    UpdateTracker();
  TCustomTracker& T = Tracker();
  if (T.Visible() == Show)
    return TRect();
  // Hiding reports the handles' area taken before they go; showing reports the area after
  // UpdateTracker has placed them.
  const TRect Was = T.HandleBounds();
  T.SetVisibleQuietly(Show);
  return Show ? T.HandleBounds() : Was;
}

void TFigure::PaintTracker()
{
  if (Selected)
    Tracker().PaintHandles();
}

QString TFigure::ClassName() const { return FigureClassName(Kind); }

// The record starts with the file code registered for the kind.
void TFigure::SaveToFiler(TEtikettFiler& Filer)
{
  const TEtikettFiler::TFigureRecord Record(Filer);
  Filer.WriteByte(FigureFileCode(Kind));
  WriteData(Filer);
}

void TFigure::WriteData(TEtikettFiler& Filer)
{
  // The order CenterX, CenterY, Width, Height, Reserved1, Reserved2, Angle must match ReadData;
  // the reserved pair goes through WriteDouble, not WriteGeometry.
  for (double v : {CenterX, CenterY, Width, Height})
    Filer.WriteGeometry(v);
  Filer.WriteDouble(Reserved1);
  Filer.WriteDouble(Reserved2);
  Filer.WriteGeometry(Angle);
}

void TFigure::ReadData(TEtikettFiler& Filer)
{
  for (double* v : {&CenterX, &CenterY, &Width, &Height})
    *v = Filer.ReadGeometry();
  Reserved1 = Filer.ReadDouble();
  Reserved2 = Filer.ReadDouble();
  // Taken raw, not through SetAngle, so a stored angle is not normalised; Recalc runs once after
  // all fields are read.
  Angle = Filer.ReadGeometry();
  Recalc();
}

void TFigure::SaveToStream(QIODevice& Stream)
{
  // The same seven values in the order LoadFromStream reads them; subclasses append their own
  // after these.
  for (double v : {CenterX, CenterY, Width, Height, Reserved1, Reserved2, Angle})
    UndoWriteDouble(Stream, v);
}

void TFigure::LoadFromStream(QIODevice& Stream)
{
  for (double* v : {&CenterX, &CenterY, &Width, &Height, &Reserved1, &Reserved2, &Angle})
    *v = UndoReadDouble(Stream);
  Recalc();
}

// Singles rounded to two decimals.
void TFigure::SaveToIni(TMyMemIniFile& Ini, const QString& Section)
{
  Ini.WriteString(Section, QStringLiteral("ClassName"), ClassName());
  const struct
  {
    const char* Key;
    double Value;
  } keys[] = {
    {"CenterX", CenterX}, {"CenterY", CenterY}, {"Width", Width}, {"Height", Height}, {"Angle", Angle}};
  for (const auto& k : keys)
    Ini.WriteString(Section, QString::fromLatin1(k.Key),
                    LayoutFloatToStr(double(Round(float(k.Value) * 100.0L)) / 100.0));
}

bool TFigure::EditPosition() { return EditPositionClamped(1000); }

bool TFigure::EditPositionClamped(double Limit, uint8_t EnabledParts)
{
  TPositionDlgValues v;
  v.EnabledParts = EnabledParts;
  // The dialog gets values rounded to one decimal, so a field left as shown comes back rounded,
  // for example 12.34 as 12.3.
  v.CenterX = RoundDecimals(CenterX, 1);
  v.CenterY = RoundDecimals(CenterY, 1);
  v.Width = RoundDecimals(Width, 1);
  v.Height = RoundDecimals(Height, 1);
  v.Angle = RoundDecimals(Angle, 1);
  if (!FigureDialogs().ExecutePositionDlg(v))
    return false;
  // The old area is invalidated before the change, the new area after it, and Select shows the
  // tracker at the new place.
  Deselect();
  Invalidate();
  SetCenterX(ClampFloat(-Limit, v.CenterX, Limit));
  SetCenterY(ClampFloat(-Limit, v.CenterY, Limit));
  // With a Limit of 1000, a width of 1500 becomes 1000 and -5 becomes -5, which SetWidth then
  // turns into 0.
  SetWidth(ClampFloat(-Limit, v.Width, Limit));
  SetHeight(ClampFloat(-Limit, v.Height, Limit));
  // A dialog without its angle part leaves the angle alone.
  if (EnabledParts & 8)
    SetAngle(NormalizeAngle(float(v.Angle)));
  Recalc();
  Invalidate();
  Select();
  return true;
}

void TFigure::MoveBy(double DX, double DY)
{
  Invalidate();
  SetCenterX(CenterX + DX);
  SetCenterY(CenterY + DY);
  Invalidate();
}

void TFigure::RotateBy(double DAngle)
{
  Invalidate();
  SetAngle(Angle + DAngle);
  Invalidate();
}

void TFigure::ResizeBy(double DW, double DH)
{
  Invalidate();
  SetWidth(std::max(Width + DW, 0.0));
  SetHeight(std::max(Height + DH, 0.0));
  Invalidate();
}

void TFigure::Assign(const TFigure& Source)
{
  // Goes through the setters so that overrides derive their own state; the reserved pair is copied
  // raw.
  SetCenterX(Source.CenterX);
  SetCenterY(Source.CenterY);
  SetWidth(Source.Width);
  SetHeight(Source.Height);
  Reserved1 = Source.Reserved1;
  Reserved2 = Source.Reserved2;
  SetAngle(Source.Angle);
  Recalc();
}

// The base has no area, so GetVisualWidth and GetVisualHeight give 0 unless a subclass overrides
// this.
void TFigure::GetDeviceRect(TCustomScaler&, TRect& R) { R = TRect(0, 0, 0, 0); }

// A turned sheet: the figure is painted a quarter turn back about the
// origin. Afterwards it is turned back through its setters (so that what
// they derive, such as a fill's gradient angle, follows) and then takes its
// exact values from its undo state, so that printing never changes what is
// saved.
void TFigure::PrintTo(TScaleCanvas& Canvas)
{
  auto* rc = dynamic_cast<TRegionScaleCanvas*>(&Canvas);
  if (!rc || !rc->Turned) {
    PaintTo(Canvas);
    return;
  }
  // Snapshot taken before any turning, so the exact stored values can come back.
  TVXUndoStream saved;
  SaveToStream(saved);
  const double x = CenterX, y = CenterY;
  // The destructor restores the figure both on return and when PaintTo raises.
  struct Restore
  {
    TFigure* F;
    TVXUndoStream* S;
    double X, Y;
    ~Restore()
    {
      try {
        F->SetCenterX(X);
        F->SetCenterY(Y);
        F->SetAngle(F->Angle + 90);
        S->seek(0);
        const TRestoreWithoutBinding NoBinding;
        F->LoadFromStream(*S);
      } catch (...) {
        // Our own snapshot: nothing to report while another error unwinds.
      }
    }
  } restore{this, &saved, x, y};
  // A quarter turn maps the centre (x, y) to (y, -x): a centre at (30, 10) paints at (10, -30),
  // and an angle of 0 becomes 270.
  SetCenterX(y);
  SetCenterY(-x);
  SetAngle(Angle - 90);
  PaintTo(Canvas);
}

TScaleCanvas& TFigure::GetScaler() const
{
  if (FChild)
    return FChild->GetScaler();
  // Without a window the calc canvas serves as the scaler.
  return GetCalcScaleCanvas();
}

void TFigure::InvalidateDeviceRect(const TRect& R)
{
  if (FChild)
    FChild->InvalidateDeviceRect(R);
}

bool TFigure::TrackMouse(int X, int Y) { return Tracker().TrackMouse(X, Y); }

int TFigure::GetHandleCursor(int X, int Y) { return Tracker().GetHandleCursor(X, Y); }

int TFigure::GetHitCursor(int X, int Y) { return HitTest(TPoint(X, Y)) ? crFigure : 0; }

double TFigure::GetVisualWidth()
{
  TScaleCanvas& c = GetCalcScaleCanvas();
  TRect r;
  GetDeviceRect(c, r);
  // The device edges are converted back to model units on the calc canvas, not on the window's
  // scaler.
  return double(c.DeviceToX(r.Right)) - double(c.DeviceToX(r.Left));
}

double TFigure::GetVisualHeight()
{
  TScaleCanvas& c = GetCalcScaleCanvas();
  TRect r;
  GetDeviceRect(c, r);
  return double(c.DeviceToY(r.Bottom)) - double(c.DeviceToY(r.Top));
}

void TFigure::PaintToExport(TExportCanvas& Canvas) { PaintClipped(*Canvas.Canvas); }

bool TFigure::ClipRingActive() const
{
  // All four conditions are needed; any group paint in progress turns the ring off.
  return FChild && !ClipRingSuppressed && FChild->ClipRingVisible() && FChild->ClipRingOn();
}

void TFigure::SelectClipRing()
{
  if (!ClipRingActive())
    return;
  TScaleCanvas& s = GetScaler();
  const int x = s.XToDevice(CenterX);
  const int y = s.YToDevice(CenterY);
  // Only the centre decides: a figure that crosses regions is clipped to the one holding its
  // centre, and with none the clip is cleared.
  for (const platform::Region& r : FChild->ClipRegions())
    if (r.PtInRegion(x, y)) {
      s.Canvas->SelectClipRgn(&r);
      return;
    }
  s.Canvas->SelectClipRgn(nullptr);
}

bool TFigure::InPrintClipRing(TScaleCanvas& Canvas)
{
  auto* rc = dynamic_cast<TRegionScaleCanvas*>(&Canvas);
  // On a canvas without regions, or with the ring off, every figure counts as inside.
  if (!rc || !ClipRingActive())
    return true;
  const int x = Canvas.XToDevice(CenterX);
  const int y = Canvas.YToDevice(CenterY);
  for (const platform::Region& r : rc->Regions)
    if (Canvas.PointInRegion(r, x, y))
      return true;
  return false;
}

void TFigure::SelectPrintClipRing(TScaleCanvas& Canvas)
{
  auto* rc = dynamic_cast<TRegionScaleCanvas*>(&Canvas);
  if (!rc || !ClipRingActive())
    return;
  const int x = Canvas.XToDevice(CenterX);
  const int y = Canvas.YToDevice(CenterY);
  // Works like SelectClipRing but uses the print canvas's regions and its PointInRegion test.
  for (const platform::Region& r : rc->Regions)
    if (Canvas.PointInRegion(r, x, y)) {
      Canvas.Canvas->SelectClipRgn(&r);
      return;
    }
  Canvas.Canvas->SelectClipRgn(nullptr);
}
