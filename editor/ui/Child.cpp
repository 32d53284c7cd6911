#include "editor/ui/Child.h"

#include "core/Debug.h"
#include "core/Exception.h"
#include "core/FileUtils.h"
#include "core/Localizer.h"
#include "core/Numerics.h"
#include "core/RegIniFile.h"
#include "core/ui/CommandWrapper.h"
#include "document/EinzelEtikett.h"
#include "document/EtikettFiler.h"
#include "editor/SnapGrid.h"
#include "editor/ui/Last4Files.h"
#include "editor/ui/Master.h"
#include "platform/Services.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

// The drawing surface: shows the window's bitmap, drawn on every paint.
class TChildWorkArea : public QWidget
{
public:
  explicit TChildWorkArea(TChild* Child) : QWidget(Child), FChild(Child)
  {
    setObjectName(QStringLiteral("MMWin"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(50, 50);
  }

protected:
  void paintEvent(QPaintEvent*) override
  {
    RunCommand([&] {
      FChild->PaintWorkArea();
      QPainter p(this);
      p.drawImage(0, 0, FChild->WorkAreaImage());
    });
  }
  void resizeEvent(QResizeEvent*) override
  {
    RunCommand([&] { FChild->ResizeWorkArea(width(), height()); });
  }

private:
  TChild* FChild;
};

TChild::TChild(TMaster* Master, QWidget* Parent) : QWidget(Parent), TLocalizerFormBase(this), FMaster(Master)
{
  setObjectName(QStringLiteral("Child"));
  setWindowTitle(QStringLiteral("Blatt1"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FWorkArea = new TChildWorkArea(this);
  layout->addWidget(FWorkArea);
  FScaler.Reset(sdScreen);
  FEtikett.LoadFromRegistry(QStringLiteral("Standard"), QStringLiteral("Default"));
  AddDesign();
  Loaded();
  resize(500, 400);
}

TChild::~TChild()
{
  // Designs first: their figures may still ask the window.
  FDesigns.clear();
  if (FMaster)
    FMaster->ActiveFormChange();
}

void TChild::SetFileName(const QString& Name)
{
  FileName = Name;
  setWindowTitle(QFileInfo(Name).fileName());
}

void TChild::SetEtikett(const TEtikett& Source)
{
  if (&Source != &FEtikett)
    FEtikett.Assign(Source);
  PlaceLabel();
  InvalidateWorkArea();
  RefreshCommands();
}

void TChild::AddDesign()
{
  const QString base = GetLangText(QStringLiteral("IDS_CHILDMSG1"));
  int n = 1;
  while (FCaptions.contains(base + QStringLiteral(" %1").arg(n)))
    ++n;
  FDesigns.push_back(std::make_unique<TEinzelEtikett>(this, this));
  FCaptions << base + QStringLiteral(" %1").arg(n);
  SetActiveDesign(int(FDesigns.size()) - 1);
}

TEinzelEtikett& TChild::Design(int Index) { return *FDesigns.at(size_t(Index)); }

void TChild::SetDesignCaption(int Index, const QString& Caption)
{
  if (Index >= 0 && Index < FCaptions.size())
    FCaptions[Index] = Caption;
}

void TChild::SetActiveDesign(int Index)
{
  if (Index < 0 || Index >= DesignCount())
    return;
  if (FActive >= 0 && FActive < DesignCount() && FActive != Index)
    FDesigns[size_t(FActive)]->DeselectAll();
  FActive = Index;
  InvalidateWorkArea();
  RefreshCommands();
}

void TChild::SetLoadingCaption(const QString& Caption) { GetDebug().Log(Caption); }

TEinzelEtikett* TChild::ActiveDesign()
{
  return FActive >= 0 && FActive < DesignCount() ? FDesigns[size_t(FActive)].get() : nullptr;
}

// --- work area ---------------------------------------------------------------

QWidget* TChild::WorkArea() const { return FWorkArea; }

void TChild::ShowWorkArea(bool Visible) { FWorkArea->setVisible(Visible); }

void TChild::PaintNow() { repaint(); }

void TChild::LabelSizeMM(float& W, float& H) const
{
  W = FEtikett.Breite;
  H = FEtikett.Hoehe;
  if (FEtikett.Quer)
    std::swap(W, H);
}

void TChild::ResizeWorkArea(int Width, int Height)
{
  FScaler.SetSize(qMax(1, Width), qMax(1, Height));
  PlaceLabel();
}

// Centres the label in the work area at the current zoom.
void TChild::PlaceLabel()
{
  float w = 0, h = 0;
  LabelSizeMM(w, h);
  FScaler.SetZoom(float(FZoom));
  const int cw = FScaler.Bitmap->Width();
  const int ch = FScaler.Bitmap->Height();
  FScaler.SetScrollX(-Div(cw - FScaler.MMToPixelsX(w), 2));
  FScaler.SetScrollY(-Div(ch - FScaler.MMToPixelsY(h), 2));
}

void TChild::SetZoom(double Value)
{
  if (!std::isfinite(Value))
    return;
  FZoom = std::clamp(Value, 0.2, 8.0);
  PlaceLabel();
  InvalidateWorkArea();
}

void TChild::PaintWorkArea()
{
  platform::Canvas& c = *FScaler.Canvas;
  c.GetBrush().Style = platform::BrushStyle::Solid;
  c.GetBrush().Color = EtikettHintergrund;
  c.FillRect(TRect(0, 0, FScaler.Bitmap->Width(), FScaler.Bitmap->Height()));
  FEtikett.DrawEtikett(FScaler, true);
  if (TEinzelEtikett* d = ActiveDesign())
    d->Paint();
}

const QImage& TChild::WorkAreaImage() const { return FScaler.Bitmap->Image(); }

TRect TChild::PaintRect() { return TRect(0, 0, FScaler.Bitmap->Width(), FScaler.Bitmap->Height()); }

void TChild::InvalidateDeviceRect(const TRect& R)
{
  FWorkArea->update(QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top));
}

void TChild::InvalidateWorkArea() { FWorkArea->update(); }

double TChild::SnapToGridX(double X) { return ::SnapToGridX(X); }

double TChild::SnapToGridY(double Y) { return ::SnapToGridY(Y); }

void TChild::GetLabelSize(double& Breite, double& Hoehe, bool& Quer)
{
  Breite = FEtikett.Breite;
  Hoehe = FEtikett.Hoehe;
  Quer = FEtikett.Quer;
}

const TFillData* TChild::ToolbarFill() { return FMaster ? FMaster->ToolbarFill.get() : nullptr; }

void TChild::SaveUndoProperty(const QString& Caption)
{
  if (TEinzelEtikett* d = ActiveDesign())
    d->SaveUndoProperty(Caption);
}

void TChild::SetModified(bool Value)
{
  Modified = Value;
  if (Value) {
    if (TEinzelEtikett* d = ActiveDesign())
      d->SetModified(true);
  } else {
    for (auto& d : FDesigns)
      d->SetModified(false);
  }
}

void TChild::RefreshCommands()
{
  if (FMaster)
    FMaster->ActiveFormChange();
}

void TChild::UpdateCommands() {}

void TChild::SetDrawState(uint8_t State)
{
  if (State == DrawState)
    return;
  DrawState = State;
  TEinzelEtikett* d = ActiveDesign();
  if (!d)
    return;
  if (State != 0 && State != 10)
    d->DeselectAll();
  else
    d->ShowTrackers(true);
  InvalidateWorkArea();
}

// --- the main window's toolbar for the designs ---------------------------------

void TChild::SelectArrowTool()
{
  if (FMaster)
    FMaster->SelectArrowTool();
}

TColor TChild::PenButtonColor() { return FMaster ? FMaster->PenButtonColor() : 0; }

void TChild::SetToolbarFontName(const QString& Name)
{
  if (FMaster)
    FMaster->SetToolbarFontName(Name);
}

void TChild::SetToolbarFontSize(const QString& Size)
{
  if (FMaster)
    FMaster->SetToolbarFontSize(Size);
}

void TChild::SetToolbarFontStyle(bool Bold, bool Italic, bool Underline)
{
  if (FMaster)
    FMaster->SetToolbarFontStyle(Bold, Italic, Underline);
}

void TChild::SetToolbarAlignment(int H, int V)
{
  if (FMaster)
    FMaster->SetToolbarAlignment(H, V);
}

// --- saving and closing ---------------------------------------------------------

bool TChild::Save(bool AskForName)
{
  if (AskForName || !FileNamed) {
    platform::FileDialogOptions o;
    o.Title = GetLangText(QStringLiteral("IDS_CHILDSAVE1"));
    o.DefaultExt = DocumentExtension;
    o.Filter = GetDocumentFileFilter();
    o.OverwritePrompt = true;
    const QFileInfo current(FileName);
    o.Folder = current.absolutePath();
    o.FileName = current.fileName();
    if (!platform::FileDialogs().SaveFile(o)) {
      SaveCancelled = true;
      return false;
    }
    SetFileName(o.FileName);
    FileNamed = true;
    GetRegIniFile().WriteString(QStringLiteral("Allgemein"), QStringLiteral("SaveDir"),
                                QFileInfo(o.FileName).absolutePath());
  }
  TEtikettFiler filer(*this);
  filer.Save(FileName);
  SetModified(false);
  if (FMaster && FMaster->RecentFiles)
    FMaster->RecentFiles->AddFile(FileName);
  // Undo steps end with a successful write.
  for (auto& d : FDesigns)
    d->UndoList.Clear();
  RefreshCommands();
  return true;
}

void TChild::mnuSpeichernClick() { Save(false); }

void TChild::mnuSpeichernUnterClick() { Save(true); }

bool TChild::CloseQuery()
{
  if (!Modified)
    return true;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    if (sub->mdiArea())
      sub->mdiArea()->setActiveSubWindow(sub);
  const int answer = platform::Messages().MessageBox(
    FormatLangText(QStringLiteral("IDS_CHILDSAVE3"), {FileName}), QString(), platform::MsgType::Confirmation,
    platform::mbYes | platform::mbNo | platform::mbCancel);
  if (answer == platform::mbCancel)
    return false;
  if (answer == platform::mbNo) {
    SetModified(false);
    return true;
  }
  // Yes: a failed write shows its error and keeps the window.
  bool saved = false;
  if (!RunCommand([&] { saved = Save(false); }))
    return false;
  if (!saved) {
    SaveCancelled = false;
    return false;
  }
  return true;
}

void TChild::closeEvent(QCloseEvent* Event)
{
  bool ok = false;
  RunCommand([&] { ok = (FMaster && FMaster->Closing) || CloseQuery(); });
  if (ok)
    Event->accept();
  else
    Event->ignore();
}

void TChild::mnuSchliessenClick()
{
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    sub->close();
  else
    close();
}

// --- commands on the active design ------------------------------------------------

void TChild::mnuRueckgaengigClick()
{
  if (TEinzelEtikett* d = ActiveDesign())
    d->Undo();
  InvalidateWorkArea();
}

void TChild::mnuElementeAusrichtenClick()
{
  if (TEinzelEtikett* d = ActiveDesign())
    d->ShowAlignDialog();
}

void TChild::mnuNeuZeichnenClick() { InvalidateWorkArea(); }

void TChild::mnuEinsNachVorneClick()
{
  if (TEinzelEtikett* d = ActiveDesign())
    d->BringForward();
}

void TChild::mnuNachVorneClick()
{
  if (TEinzelEtikett* d = ActiveDesign())
    d->BringToFront();
}

void TChild::mnuEinsNachHintenClick()
{
  if (TEinzelEtikett* d = ActiveDesign())
    d->SendBackward();
}

void TChild::mnuNachHintenClick()
{
  if (TEinzelEtikett* d = ActiveDesign())
    d->SendToBack();
}

void TChild::mnuGruppierenClick()
{
  if (TEinzelEtikett* d = ActiveDesign())
    d->GroupSelection();
}

void TChild::mnuUnGroupClick()
{
  if (TEinzelEtikett* d = ActiveDesign())
    d->UngroupSelection();
}

void TChild::mnuFelderBearbeitenClick()
{
  if (TEinzelEtikett* d = ActiveDesign())
    d->EditFelder();
}

// --- view --------------------------------------------------------------------------

void TChild::mnuZoom100Click() { SetZoom(1); }

void TChild::mnuGanzClick()
{
  float w = 0, h = 0;
  LabelSizeMM(w, h);
  const double cw = FWorkArea->width() - 20, ch = FWorkArea->height() - 20;
  if (w <= 0 || h <= 0 || cw <= 0 || ch <= 0)
    return;
  SetZoom(std::min(cw / (w * FScaler.PixelsPerMMX), ch / (h * FScaler.PixelsPerMMY)));
}

void TChild::mnuZoomBreiteClick()
{
  float w = 0, h = 0;
  LabelSizeMM(w, h);
  if (w > 0 && FWorkArea->width() > 20)
    SetZoom((FWorkArea->width() - 20) / (w * FScaler.PixelsPerMMX));
}

void TChild::mnuAnsichtEtikettenHoeheClick()
{
  float w = 0, h = 0;
  LabelSizeMM(w, h);
  if (h > 0 && FWorkArea->height() > 20)
    SetZoom((FWorkArea->height() - 20) / (h * FScaler.PixelsPerMMY));
}

void TChild::mnuAnsichtDruckrandClick()
{
  if (FMaster)
    FMaster->ToggleAction(QStringLiteral("cmdDruckerrand"));
}

void TChild::mnuAnsichtGitterClick()
{
  if (FMaster)
    FMaster->ToggleAction(QStringLiteral("cmdGitter"));
}
