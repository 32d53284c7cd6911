/*
 * Holds a factory-made auto-shape inside a rectangle figure and keeps the shape, its handle block
 * and the selection tracker in step. Most calls first sync the shape with the figure's scaler,
 * then end with CopyHandlesToTracker. That call hands the tracker the shape's handles, or none
 * when the plain box stands in for an unknown class. The document record holds the class name and
 * handle block after the rectangle data. The undo stream holds only the handle block. While a
 * handle is dragged, the shape's outline is shown as an overlay until the drop.
 */
#include "document/AutoForm.h"

#include "autoshapes/AbstractAutoShape.h"
#include "autoshapes/AutoShapeFactory.h"
#include "core/Exception.h"
#include "core/ScaleCanvas.h"
#include "document/DocumentContext.h"
#include "document/EtikettFiler.h"
#include "document/UndoStream.h"

#include <exception>

TAutoForm::TAutoForm(TDocumentContext* Child) : TShapeFigure(Child, nullptr)
{
  Kind = fkAutoForm;
  // Every new figure starts as this class; ReadData and Assign replace it afterwards.
  MakeShape(QStringLiteral("TBanderoleShape"));
  SyncShape(GetScaler());
}

TAutoForm::~TAutoForm() = default;

void TAutoForm::MakeShape(const QString& Name)
{
  try {
    Shape = AutoShapeFactory().CreateShape(Name);
  } catch (const std::exception&) {
    // When the factory throws, the arrow shape is used, and its class name goes into the record.
    Shape = AutoShapeFactory().CreateShape(QStringLiteral("TPfeilShape"));
  }
  // An unknown name keeps its place in the record.
  FShapeName = Shape->ClassName() == QLatin1String("TDefaultShape") ? Name : Shape->ClassName();
  Shape->OnChange = [this](TAbstractAutoShape*) { ShapeChanged(); };
  CopyHandlesToTracker();
}

bool TAutoForm::IsStandIn() const { return FShapeName != Shape->ClassName(); }

void TAutoForm::ShapeChanged() { CopyHandlesToTracker(); }

void TAutoForm::CopyHandlesToTracker()
{
  // No tracker exists during construction, so CreateTracker copies the handles again once it has
  // made one.
  auto* t = dynamic_cast<TRectTracker*>(FTracker.get());
  if (!t || !Shape)
    return;
  // The plain box standing in for an unknown class has no handles to drag;
  // the block it keeps is only written back.
  t->AdjustHandles = IsStandIn() ? THotTrackData{} : Shape->HotTrackData;
}

void TAutoForm::CreateTracker()
{
  TRechteck::CreateTracker();
  auto& t = static_cast<TRectTracker&>(*FTracker);
  t.OnAdjustHandleDrag = [this](int Index, const THotTrackHandle& H) { DragAdjustHandle(Index, H); };
  t.OnAdjustHandleChange = [this](int Index, const THotTrackHandle& H) { AdjustHandleMoved(Index, H); };
  CopyHandlesToTracker();
}

void TAutoForm::Recalc()
{
  TRechteck::Recalc();
  if (Shape)
    SyncShape(GetScaler());
}

void TAutoForm::Invalidate()
{
  TScaleCanvas& s = GetScaler();
  SyncShape(s);
  TRect r;
  Shape->GetRepaintRect(r);
  // The repaint area grows by twice the pen width in pixels plus 2: a 0.5 mm pen at 4 pixels per
  // millimetre gives 6 pixels.
  InvalidateDeviceRect(GrowRect(r, 2 * s.MMToPixels(PenWidth) + 2));
}

void TAutoForm::GetDeviceRect(TCustomScaler& Scaler, TRect& R)
{
  TRechteck::GetDeviceRect(Scaler, R);
  // The shape is laid out for the caller's scaler only to read its bounds. It is then synced back
  // to the figure's own scaler so later drawing stays in that scale.
  SyncShape(Scaler);
  TRect b;
  Shape->GetBounds(b);
  R = TAbstractAutoShape::UnionRect(R, b);
  SyncShape(GetScaler());
}

void TAutoForm::WriteData(TEtikettFiler& Filer)
{
  TRechteck::WriteData(Filer);
  Filer.WriteString(FShapeName);
  Shape->HotTrackData.WriteToStream(Filer.Stream());
}

void TAutoForm::ReadData(TEtikettFiler& Filer)
{
  TRechteck::ReadData(Filer);
  MakeShape(Filer.ReadString());
  THotTrackData d;
  try {
    // A broken handle block is reported to the filer and replaced by a default-constructed one, so
    // loading goes on.
    d = THotTrackData::ReadFromStream(Filer.Stream());
  } catch (const Exception&) {
    Filer.Damaged();
  }
  Shape->SetHotTrackData(d);
  CopyHandlesToTracker();
  Recalc();
}

std::unique_ptr<TFigure> TAutoForm::Clone() const
{
  auto f = std::make_unique<TAutoForm>(Child());
  f->Assign(*this);
  return f;
}

void TAutoForm::Assign(const TFigure& Source)
{
  const TAutoForm& s = CheckClass<TAutoForm>(Source);
  TRechteck::Assign(Source);
  // Only a differing class name builds a new shape. An equal name keeps the current shape object
  // and just takes over the source's handles below.
  if (s.IsStandIn()) {
    // The plain box again, without asking the factory (and telling the
    // user) a second time.
    Shape = std::make_unique<TDefaultShape>();
    Shape->OnChange = [this](TAbstractAutoShape*) { ShapeChanged(); };
    FShapeName = s.FShapeName;
  } else if (FShapeName != s.FShapeName) {
    MakeShape(s.FShapeName);
  }
  Shape->SetHotTrackData(s.Shape->HotTrackData);
  CopyHandlesToTracker();
  SyncShape(GetScaler());
}

void TAutoForm::SaveToStream(QIODevice& Stream)
{
  TRechteck::SaveToStream(Stream);
  Shape->HotTrackData.WriteToStream(Stream);
}

// The class stays what it is: undo brings back geometry and handles only.
void TAutoForm::LoadFromStream(QIODevice& Stream)
{
  TRechteck::LoadFromStream(Stream);
  Shape->SetHotTrackData(THotTrackData::ReadFromStream(Stream));
  CopyHandlesToTracker();
  SyncShape(GetScaler());
}

void TAutoForm::SetShapeClass(const QString& Name)
{
  // The same name in another case keeps the current shape and its dragged handles.
  if (FShapeName.compare(Name, Qt::CaseInsensitive) != 0)
    MakeShape(Name);
  CopyHandlesToTracker();
  SyncShape(GetScaler());
}

void TAutoForm::TrackerChanged(const TTrackerRect& R)
{
  SetCenterX(R.CenterX);
  SetCenterY(R.CenterY);
  SetWidth(R.Width);
  SetHeight(R.Height);
  SetAngle(R.Angle);
  // The area before the drag is repainted first. The new area is repainted once the shape and the
  // tracker handles follow the new geometry.
  InvalidateDeviceRect(DragStartBounds);
  SyncShape(GetScaler());
  CopyHandlesToTracker();
  Tracker().InvalidateHandles();
  Invalidate();
}

// The shape takes the handle at once; its outline is shown over the work
// area until the handle is dropped.
void TAutoForm::DragAdjustHandle(int Index, const THotTrackHandle& Handle)
{
  // Syncing first applies the handle to the shape at the figure's current geometry and scale.
  SyncShape(GetScaler());
  Shape->SetHandle(Index, Handle);
  // Without a document context the shape still takes the handle, but no outline is shown.
  if (!Child())
    return;
  TDragOverlay overlay;
  overlay.Color = DragColor;
  Shape->EnumOutline(
    [&](std::span<const TPoint> Line) { overlay.Lines.emplace_back(Line.begin(), Line.end()); });
  Child()->SetDragOverlay(overlay);
}

void TAutoForm::AdjustHandleMoved(int Index, const THotTrackHandle& Handle)
{
  SyncShape(GetScaler());
  Shape->SetHandle(Index, Handle);
  // An empty overlay removes the drag outline.
  if (Child())
    Child()->SetDragOverlay(TDragOverlay{});
  CopyHandlesToTracker();
  InvalidateDeviceRect(DragStartBounds);
  Invalidate();
}
