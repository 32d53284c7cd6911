/*
 * Makes a group of figures act as one figure. Each geometry setter first carries every child along
 * (shifting it, scaling it about the group's centre or turning it about that centre) and then
 * updates the group's own value, so children keep absolute positions. Painting, hit testing, style
 * setters, print hooks and record merging are passed to each child in list order. File records and
 * undo streams hold the group's own fields, then the child count, then each child, and are read
 * back in that order. During a tracker drag, every step reloads the undo snapshot taken in
 * BeforeTrackerChange before applying the tracker rectangle.
 */
#include "document/FigureGroup.h"

#include "core/Exception.h"
#include "core/MathUtils.h"
#include "core/Numerics.h"
#include "core/ScaleCanvas.h"
#include "core/Transform.h"
#include "document/DocumentContext.h"
#include "document/EtikettFiler.h"
#include "document/FigureDialogs.h"
#include "platform/Canvas.h"

#include <QtEndian>

#include <algorithm>

#include <cmath>

TFigureGroup::TFigureGroup(TDocumentContext* Child) : TRechteck(Child) { Kind = fkFigureGroup; }

// The group owns its children, so it deletes them; clearing afterwards leaves no dangling pointers
// in the list.
TFigureGroup::~TFigureGroup()
{
  for (TFigure* f : Children)
    delete f;
  Children.Clear();
}

void TFigureGroup::AddChild(std::unique_ptr<TFigure> Figure)
{
  // A null figure is ignored, so the list never holds null.
  if (Figure)
    Children.Add(Figure.release());
}

std::vector<std::unique_ptr<TFigure>> TFigureGroup::ReleaseChildren()
{
  std::vector<std::unique_ptr<TFigure>> out;
  // Ownership moves to the returned pointers, and the list is cleared so the destructor will not
  // delete them a second time.
  for (TFigure* f : Children)
    out.emplace_back(f);
  Children.Clear();
  return out;
}

void TFigureGroup::CreateTracker()
{
  TRechteck::CreateTracker();
  // Only corner and rotation handles are offered, so the group is sized through its corners.
  static_cast<TRectTracker&>(*FTracker).HandleFlags = thCorners | thRotation;
}

void TFigureGroup::SetCenterX(double X)
{
  // Children move by the group's offset, and this runs before the group's own centre changes
  // because the offset needs the old CenterX. For example, with the group at 10, a child at 15 and
  // X = 20, the child goes to 25.
  for (TFigure* c : Children)
    c->SetCenterX(X - CenterX + c->CenterX);
  TFigure::SetCenterX(X);
}

void TFigureGroup::SetCenterY(double Y)
{
  for (TFigure* c : Children)
    c->SetCenterY(Y - CenterY + c->CenterY);
  TFigure::SetCenterY(Y);
}

// Children scale along the group's axes, whatever their own angle; their
// distances from the group's centre scale with them.
void TFigureGroup::SetWidth(double W)
{
  // The factor comes from the old width, so the loop must run before TFigure::SetWidth. A
  // zero-width group gives factor 0, which collapses every child to zero width at the group's
  // centre.
  const double f = Width != 0 ? W / Width : 0;
  // Each child's centre is made relative to the group, scaled, then made absolute again. For
  // example, with the group centre at 50, width 20 to 40 (f = 2) and a child at 55 with width 4,
  // the child goes to relative 5, then 10, width 8, and ends at centre 60.
  for (TFigure* c : Children) {
    c->SetCenterX(c->CenterX - CenterX);
    c->SetCenterX(f * c->CenterX);
    c->SetWidth(f * c->Width);
    c->SetCenterX(c->CenterX + CenterX);
  }
  TFigure::SetWidth(W);
}

void TFigureGroup::SetHeight(double H)
{
  const double f = Height != 0 ? H / Height : 0;
  for (TFigure* c : Children) {
    c->SetCenterY(c->CenterY - CenterY);
    c->SetCenterY(f * c->CenterY);
    c->SetHeight(f * c->Height);
    c->SetCenterY(c->CenterY + CenterY);
  }
  TFigure::SetHeight(H);
}

// The children turn about the group's centre and by the same amount about
// their own.
void TFigureGroup::SetAngle(double A)
{
  // Only the difference from the current angle is applied to the children, because they already
  // carry the old turn.
  const float d = float(A - Angle);
  TFloatMatrix m;
  MatrixIdentity(m);
  // Translate, rotate and translate back turn each child centre about the group's centre. The
  // children's centres pass through float here.
  MatrixTranslate(m, float(-CenterX), float(-CenterY));
  MatrixRotate(m, d);
  MatrixTranslate(m, float(CenterX), float(CenterY));
  for (TFigure* c : Children) {
    float x, y;
    MatrixTransformPoint(m, float(c->CenterX), float(c->CenterY), x, y);
    c->SetCenterX(x);
    c->SetCenterY(y);
    c->SetAngle(d + c->Angle);
  }
  TRechteck::SetAngle(A);
}

void TFigureGroup::RotateBy(double DAngle)
{
  if (FreeRotation) {
    TFigure::RotateBy(DAngle);
    return;
  }
  // A zero turn changes nothing and must not go through the quarter snapping below, which would
  // still move the group by a quarter.
  if (DAngle == 0)
    return;
  // Any turn moves it by at least a quarter, in the turn's sense (a key's 15
  // degrees, too); a group standing between two quarters goes to the next
  // one in that sense.
  int Quarters = Round(DAngle / 90.0L);
  // Round gives 0 for turns under 45 degrees, so such a turn is forced to one quarter in its own
  // sense. For example, DAngle = 15 gives Quarters = 1.
  if (Quarters == 0)
    Quarters = DAngle > 0 ? 1 : -1;
  const long double At = Angle / 90.0L;
  // The epsilon lets an angle already on a quarter count as on it despite float error. For
  // example, Angle 30 with +1 gives floor(0.33) = 0 and lands on 90. Angle 90 with +1 gives 1 and
  // lands on 180. Angle 30 with -1 gives ceil(0.33) = 1 and lands on 0.
  const long double From = Quarters > 0 ? std::floor(At + 1e-6L) : std::ceil(At - 1e-6L);
  const double A = NormalizeAngle(float((From + Quarters) * 90));
  // Turning the children by nothing would still round their centres.
  if (A == Angle)
    return;
  // Invalidating before and after repaints both the old and the new area.
  Invalidate();
  SetAngle(A);
  Invalidate();
}

void TFigureGroup::BeforeTrackerChange()
{
  TRechteck::BeforeTrackerChange();
  // The snapshot is emptied before saving, so it holds only the state at this drag's start.
  DragSnapshot.SetSize(0);
  SaveToStream(DragSnapshot);
}

void TFigureGroup::RestoreSnapshot()
{
  // With no snapshot taken there is nothing to restore, and the figure is left as it is.
  if (DragSnapshot.size() == 0)
    return;
  // The stream position stands at its end after saving, so it must go back to the start before
  // reading.
  DragSnapshot.seek(0);
  LoadFromStream(DragSnapshot);
}

void TFigureGroup::TrackerChanged(const TTrackerRect& R)
{
  // The final rectangle is applied to the drag-start state, not on top of the last dragging step,
  // so changes are not compounded.
  RestoreSnapshot();
  TRechteck::TrackerChanged(R);
}

// Every step starts again from the state at the drag start; the children
// follow live and show their outlines.
void TFigureGroup::TrackerDragging(TTrackerRect& R, bool& Handled)
{
  // Handled tells the caller the group has drawn its own feedback.
  Handled = true;
  // Without free rotation, the rotation handle snaps to the nearest quarter. For example, 50
  // degrees becomes 0 and 50 gives Round(0.56) = 1, so 90.
  if (!FreeRotation && R.Handle == RotationHandle)
    R.Angle = float(Round(R.Angle / 90.0L) * 90);
  // Every step restores first; without this, each step's scaling would multiply onto the previous
  // one.
  RestoreSnapshot();
  SetAngle(R.Angle);
  SetCenterX(R.CenterX);
  SetCenterY(R.CenterY);
  SetWidth(R.Width);
  SetHeight(R.Height);
  TScaleCanvas& s = GetScaler();
  // The NOTXOR pen lets drawing the same outline again restore the pixels under it. The copy pen
  // is set back afterwards so later drawing is normal.
  s.Canvas->SetROP2(platform::R2_NOTXORPEN);
  s.GetPen().Width = 1;
  s.GetPen().Color = clBlue;
  for (TFigure* c : Children)
    c->DrawOutline(s);
  s.Canvas->SetROP2(platform::R2_COPYPEN);
}

void TFigureGroup::GetInvalidRect(TRect& R)
{
  // The result is the union of the group's own rectangle and every child's.
  TRechteck::GetInvalidRect(R);
  for (TFigure* c : Children) {
    TRect r;
    c->GetInvalidRect(r);
    R = TRect(std::min(R.Left, r.Left), std::min(R.Top, r.Top), std::max(R.Right, r.Right),
              std::max(R.Bottom, r.Bottom));
  }
}

void TFigureGroup::Invalidate()
{
  TRechteck::Invalidate();
  for (TFigure* c : Children)
    c->Invalidate();
}

// Every child is clipped to the region that holds the group's centre.
void TFigureGroup::Paint()
{
  SelectClipRing();
  TPoint pts[5];
  TRect bounds;
  GetCorners(GetScaler(), pts, bounds);
  // Nothing is painted when the group's corners lie outside the area being painted.
  if (Child() && !RectsMeet(bounds, Child()->PaintRect()))
    return;
  TClipRingSuppression suppress;
  for (TFigure* c : Children)
    c->Paint();
}

void TFigureGroup::PaintTo(TScaleCanvas& Canvas)
{
  // The group draws nothing outside its print clip ring.
  if (!InPrintClipRing(Canvas))
    return;
  TClipRingSuppression suppress;
  for (TFigure* c : Children)
    c->PaintTo(Canvas);
}

void TFigureGroup::PaintClipped(TScaleCanvas& Canvas)
{
  TRect r;
  GetDeviceRect(Canvas, r);
  // Children are skipped when the group's device rectangle misses the canvas clip box.
  if (!RectsMeet(r, Canvas.ClipBox))
    return;
  SelectPrintClipRing(Canvas);
  for (TFigure* c : Children)
    c->PaintClipped(Canvas);
}

void TFigureGroup::DrawOutline(TScaleCanvas& Canvas)
{
  for (TFigure* c : Children)
    c->DrawOutline(Canvas);
}

bool TFigureGroup::HitTest(const TPoint& P)
{
  // Only children are tested, so empty space between them is not a hit, and an empty group is
  // never hit.
  for (TFigure* c : Children)
    if (c->HitTest(P))
      return true;
  return false;
}

void TFigureGroup::WriteData(TEtikettFiler& Filer)
{
  // ReadData reads these fields in exactly this order.
  TRechteck::WriteData(Filer);
  Filer.WriteBoolean(FreeRotation);
  Filer.WriteBoolean(Reserved);
  Filer.WriteInteger(Children.Count());
  for (TFigure* c : Children)
    c->SaveToFiler(Filer);
}

// A child of an unknown code stops the children: what follows it cannot be
// read, and the reader stops the document on the flag it set.
void TFigureGroup::ReadData(TEtikettFiler& Filer)
{
  TRechteck::ReadData(Filer);
  FreeRotation = Filer.ReadBoolean();
  Reserved = Filer.ReadBoolean();
  const int32_t n = Filer.ReadInteger();
  // Every child takes at least its code byte.
  if (n > StreamBytesLeft(Filer.Stream()))
    Filer.Damaged();
  for (int32_t i = 0; i < n; ++i) {
    std::unique_ptr<TFigure> f;
    Filer.ReadFigure(f);
    // A null figure from ReadFigure is dropped by AddChild. The flag is checked after the child is
    // added, so reading stops at the first unknown code.
    AddChild(std::move(f));
    if (Filer.InvalidElement)
      break;
  }
}

void TFigureGroup::SaveToStream(QIODevice& Stream)
{
  TRechteck::SaveToStream(Stream);
  UndoWriteBoolean(Stream, FreeRotation);
  UndoWriteBoolean(Stream, Reserved);
  UndoWriteInteger(Stream, Children.Count());
  for (TFigure* c : Children)
    c->SaveToStream(Stream);
}

// The stream must come from this group with the same children.
void TFigureGroup::LoadFromStream(QIODevice& Stream)
{
  TRechteck::LoadFromStream(Stream);
  FreeRotation = UndoReadBoolean(Stream);
  Reserved = UndoReadBoolean(Stream);
  const int32_t n = UndoReadInteger(Stream);
  // A differing child count means the stream's children cannot be matched, so loading throws
  // instead of reading past them.
  if (n != Children.Count())
    throw Exception(QStringLiteral("The undo state does not belong to this group."));
  for (TFigure* c : Children)
    c->LoadFromStream(Stream);
}

std::unique_ptr<TFigure> TFigureGroup::Clone() const
{
  auto f = std::make_unique<TFigureGroup>(Child());
  // The clone shares this group's context, and Assign gives it its own copies of the children.
  f->Assign(*this);
  return f;
}

void TFigureGroup::Assign(const TFigure& Source)
{
  const TFigureGroup& s = CheckClass<TFigureGroup>(Source);
  TRechteck::Assign(Source);
  FreeRotation = s.FreeRotation;
  Reserved = s.Reserved;
  // Copies are appended to any children already held; Clone calls this on an empty group.
  for (TFigure* c : s.Children)
    AddChild(c->Clone());
}

template <class F>
bool TFigureGroup::ForChildren(F&& Call)
{
  bool any = false;
  for (TFigure* c : Children)
    any = Call(*c) || any;
  return any;
}

bool TFigureGroup::SetPenColor(TColor Color)
{
  return ForChildren([&](TFigure& c) { return c.SetPenColor(Color); });
}

bool TFigureGroup::SetPenWidth(float Width)
{
  return ForChildren([&](TFigure& c) { return c.SetPenWidth(Width); });
}

bool TFigureGroup::SetPenStyle(uint8_t Style)
{
  return ForChildren([&](TFigure& c) { return c.SetPenStyle(Style); });
}

bool TFigureGroup::SetFillColor(TColor Color)
{
  return ForChildren([&](TFigure& c) { return c.SetFillColor(Color); });
}

bool TFigureGroup::SetFillStyle(uint8_t Style)
{
  return ForChildren([&](TFigure& c) { return c.SetFillStyle(Style); });
}

bool TFigureGroup::SetFillData(const TFillData& Fill)
{
  return ForChildren([&](TFigure& c) { return c.SetFillData(Fill); });
}

bool TFigureGroup::EditPosition()
{
  TPositionDlgValues v;
  // 5 is bit 0 (centre) plus bit 2 (size with the aspect ratio kept); 8 adds the angle.
  v.EnabledParts = FreeRotation ? 5 | 8 : 5;
  // Values are shown to one decimal.
  v.CenterX = RoundDecimals(CenterX, 1);
  v.CenterY = RoundDecimals(CenterY, 1);
  v.Width = RoundDecimals(Width, 1);
  v.Height = RoundDecimals(Height, 1);
  v.Angle = RoundDecimals(Angle, 1);
  if (!FigureDialogs().ExecutePositionDlg(v))
    return false;
  Deselect();
  Invalidate();
  // Each value is clamped to ±5000 mm. The angle is applied only with free rotation, matching the
  // parts offered.
  SetCenterX(ClampFloat(-5000, v.CenterX, 5000));
  SetCenterY(ClampFloat(-5000, v.CenterY, 5000));
  SetWidth(ClampFloat(-5000, v.Width, 5000));
  SetHeight(ClampFloat(-5000, v.Height, 5000));
  if (FreeRotation)
    SetAngle(NormalizeAngle(float(v.Angle)));
  Recalc();
  Invalidate();
  Select();
  return true;
}

void TFigureGroup::StartPrintJob()
{
  for (TFigure* c : Children)
    c->StartPrintJob();
}

void TFigureGroup::EndPrintJob(bool IsPreview)
{
  for (TFigure* c : Children)
    c->EndPrintJob(IsPreview);
}

void TFigureGroup::BeforePrintLabel()
{
  for (TFigure* c : Children)
    c->BeforePrintLabel();
}

void TFigureGroup::AfterPrintLabel()
{
  for (TFigure* c : Children)
    c->AfterPrintLabel();
}

// Each child's state behind its length (4 bytes, little-endian); empty
// when no child changes from label to label, as for a plain figure.
QByteArray TFigureGroup::LabelState() const
{
  QByteArray State;
  bool Any = false;
  for (const TFigure* c : Children) {
    const QByteArray S = c->LabelState();
    // Every child gets a length even when its state is empty, so the parts stay matched to the
    // children by position. For example, states "" and "ab" give 0,0,0,0, 2,0,0,0, 'a', 'b'.
    Any = Any || !S.isEmpty();
    char Size[4];
    qToLittleEndian<quint32>(quint32(S.size()), Size);
    State.append(Size, 4);
    State.append(S);
  }
  return Any ? State : QByteArray();
}

// A state of other children changes nothing.
void TFigureGroup::SetLabelState(const QByteArray& State)
{
  if (State.isEmpty())
    return;
  std::vector<QByteArray> Parts;
  qsizetype At = 0;
  while (At < State.size()) {
    // A truncated length field or a length beyond the end stops parsing before any child changes.
    // All parts are split off first, so bad input leaves every child as it was.
    if (State.size() - At < 4)
      return;
    const quint32 Size = qFromLittleEndian<quint32>(State.constData() + At);
    At += 4;
    // The compare is done in 64 bits, so a large size read from the data cannot wrap.
    if (Size > quint64(State.size() - At))
      return;
    Parts.push_back(State.mid(At, qsizetype(Size)));
    At += qsizetype(Size);
  }
  if (Parts.size() != size_t(Children.Count()))
    return;
  size_t i = 0;
  for (TFigure* c : Children)
    c->SetLabelState(Parts[i++]);
}

void TFigureGroup::MergeRecord(const TRTFMergeSource& Source)
{
  for (TFigure* c : Children)
    c->MergeRecord(Source);
}

void TFigureGroup::RecordFields(QStringList& Names) const
{
  for (const TFigure* c : Children)
    c->RecordFields(Names);
}

void ForEachFigure(TFigure& Figure, const std::function<void(TFigure&)>& Visit)
{
  // The figure is visited before its children, which gives preorder, the drawing order.
  Visit(Figure);
  if (auto* g = dynamic_cast<TFigureGroup*>(&Figure))
    ForEachFigure(g->Children, Visit);
}

void ForEachFigure(const TFigureList& List, const std::function<void(TFigure&)>& Visit)
{
  for (TFigure* f : List)
    ForEachFigure(*f, Visit);
}

qint64 FigureCount(const TFigure& Figure)
{
  const auto* Group = dynamic_cast<const TFigureGroup*>(&Figure);
  // A group counts itself plus its contents. For example, a group holding two figures whose
  // FigureCost is 1 counts 3.
  return Group ? 1 + FigureCount(Group->Children) : Figure.FigureCost();
}

qint64 FigureCount(const TFigureList& Figures)
{
  qint64 n = 0;
  for (const TFigure* F : Figures)
    n += FigureCount(*F);
  return n;
}

int FigureLevels(const TFigure& Figure)
{
  const auto* Group = dynamic_cast<const TFigureGroup*>(&Figure);
  if (!Group)
    return 1;
  // An empty group gives 1; a group inside a group holding a plain figure gives 3.
  int Deepest = 0;
  for (const TFigure* C : Group->Children)
    Deepest = std::max(Deepest, FigureLevels(*C));
  return 1 + Deepest;
}
