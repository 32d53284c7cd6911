/*
 * Builds the three picture filter dialogs on a shared base that lays out the two preview panels,
 * one labelled slider per SliderDef, the buttons and a progress bar at fixed positions. SetDIB
 * keeps the full picture and gives PicOld a copy. Each slider change recomputes the preview from
 * PicOld's preview DIB into PicNew, and OK filters a copy of the full picture with progress before
 * accepting. The subclasses only map slider positions to their filter's arguments, and
 * ExecuteFilterDlg hands the dialog a copy and takes the result back.
 */
#include "pictures/ui/DlgFilter.h"

#include "core/ui/CommandWrapper.h"
#include "pictures/DIBFilter.h"
#include "pictures/ui/FilterPic.h"
#include "pictures/ui/FilterSlider.h"
#include "platform/Services.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <memory>
#include <optional>

namespace {

// Adds a sunken 300 x 225 frame at Left, 8 and puts a TFilterPic on black filling the frame's
// contents rect; the picture widget is returned through Pic.
QFrame* MakePanel(QWidget* Parent, const char* Name, int Left, TFilterPic*& Pic)
{
  auto* f = new QFrame(Parent);
  f->setObjectName(QString::fromLatin1(Name));
  f->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  f->setLineWidth(1);
  f->setGeometry(Left, 8, 300, 225);
  Pic = new TFilterPic(f);
  QPalette pal = Pic->palette();
  pal.setColor(QPalette::Window, Qt::black);
  Pic->setPalette(pal);
  Pic->setGeometry(f->contentsRect());
  return f;
}

QPushButton* MakeButton(QWidget* Parent, const char* Name, const QString& Caption, int Left, int Width)
{
  auto* b = new QPushButton(Caption, Parent);
  b->setObjectName(QString::fromLatin1(Name));
  b->setGeometry(Left, 398, Width, 25);
  // With autoDefault off, Enter goes to the default button, OK, rather than to whichever button
  // has the focus.
  b->setAutoDefault(false);
  return b;
}

} // namespace

TDlgFilterBase::TDlgFilterBase(QWidget* Parent, const std::vector<SliderDef>& Defs)
  : TLocalizerForm(Parent), FDefs(Defs)
{
  setWindowTitle(QStringLiteral("Bildnachbearbeitung"));
  setFixedSize(625, 445);
  panAlt = MakePanel(this, "panAlt", 8, PicOld);
  panNeu = MakePanel(this, "panNeu", 317, PicNew);
  // Sliders[i] is built from Defs[i], so Pos, StartSliders and the reset can index sliders and
  // definitions alike.
  for (size_t i = 0; i < Defs.size(); ++i) {
    auto* l = new QLabel(QString::fromUtf8(Defs[i].Label), this);
    l->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    l->setGeometry(8, Defs[i].Top, 80, 20);
    auto* s = new TFilterSlider(this);
    s->setGeometry(90, Defs[i].Top, 510, s->height());
    l->setBuddy(s);
    // Changes reach SliderChange only after the slider has rested 40 ms.
    s->OnChange = [this](TFilterSlider*) { SliderChange(); };
    s->SetChangeDelay(40);
    if (Defs[i].Expo)
      s->SetSliderMode(TSliderMode::smExpo);
    Sliders.push_back(s);
  }
  BtnZuruecksetzen = MakeButton(this, "BtnZuruecksetzen", QStringLiteral("Zurücksetzen"), 8, 100);
  BtnOK = MakeButton(this, "BtnOK", QStringLiteral("OK"), 430, 85);
  BtnOK->setDefault(true);
  Button2 = MakeButton(this, "Button2", QStringLiteral("Abbrechen"), 525, 85);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setGeometry(0, 435, 625, 10);
  // OK and reset run through RunCommand, while cancel rejects directly.
  connect(BtnOK, &QPushButton::clicked, this, [this] { RunCommand([this] { BtnOKClick(); }); });
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  connect(BtnZuruecksetzen, &QPushButton::clicked, this,
          [this] { RunCommand([this] { BtnZuruecksetzenClick(); }); });
}

float TDlgFilterBase::Pos(int I) const { return Sliders.at(size_t(I))->Position(); }

void TDlgFilterBase::StartSliders(bool Always)
{
  for (size_t i = 0; i < Sliders.size(); ++i)
    if (Always || Sliders[i]->Position() != FDefs[i].Initial)
      Sliders[i]->SetPosition(FDefs[i].Initial);
}

void TDlgFilterBase::SetDIB(platform::Dib DIB)
{
  FDIB = std::move(DIB);
  // The holder reduces a very large picture; that copy serves the previews
  // only, OK filters the picture itself.
  PicOld->Dib().SetDIB(platform::CopyHandle(FDIB));
  if (PreviewFilteredAtStart())
    SliderChange();
  else
    PicNew->Dib().SetDIB(PicOld->GetPreviewDIB());
}

void TDlgFilterBase::SliderChange()
{
  // The preview may be null. A smaller depth is raised to 24 bits as OK does, and the empty
  // callback means no progress is shown.
  platform::Dib p = PicOld->GetPreviewDIB();
  if (!p.IsNull() && p.BitCount() < 24)
    platform::ConvertDIB(p, 24, 0);
  if (!p.IsNull())
    ApplyFilter(p, {});
  // A null preview is counted too and clears PicNew.
  ++PreviewCount;
  PicNew->Dib().SetDIB(std::move(p));
  PicNew->repaint();
}

void TDlgFilterBase::BtnOKClick()
{
  if (!FDIB.IsNull() && FDIB.BitCount() < 24)
    platform::ConvertDIB(FDIB, 24, 0);
  {
    // The wait cursor lives only for slow filters and is gone before accept.
    std::optional<platform::WaitCursor> wait;
    if (SlowFilter())
      wait.emplace();
    // Filtered on a copy, so an error leaves the picture as it was.
    platform::Dib work = platform::CopyHandle(FDIB);
    ApplyFilter(work, [this](int P) {
      if (P >= 0)
        ProgressBar1->setValue(P);
    });
    FDIB = std::move(work);
  }
  accept();
}

void TDlgFilterBase::BtnZuruecksetzenClick()
{
  // Unlike StartSliders, this sets every slider and recomputes the preview at once.
  for (size_t i = 0; i < Sliders.size(); ++i)
    Sliders[i]->SetPosition(FDefs[i].Initial);
  SliderChange();
}

// ---------------------------------------------------------------------------

TDlgFilterHKIG::TDlgFilterHKIG(QWidget* Parent)
  : TDlgFilterBase(Parent, {{"Helligkeit", 250, false, 0},
                            {"Kontrast", 280, false, 0},
                            {"Intensität", 310, false, 0},
                            {"Gamma", 340, true, 1}})
{
  setObjectName(QStringLiteral("DlgFilterHKIG"));
  StartSliders(false);
  Loaded();
}

void TDlgFilterHKIG::ApplyFilter(platform::Dib& DIB, const std::function<void(int)>& OnProgress)
{
  // Gamma is passed unscaled and starts at 1 on an exponential slider; the other three are divided
  // by 100.
  DIBFilterHKIG(DIB, Pos(0) / 100, Pos(1) / 100, Pos(2) / 100, Pos(3), OnProgress);
}

TDlgFilterHSL::TDlgFilterHSL(QWidget* Parent)
  : TDlgFilterBase(Parent,
                   {{"Farbton", 250, false, 0}, {"Sättigung", 280, false, 0}, {"Helligkeit", 310, false, 0}})
{
  setObjectName(QStringLiteral("DlgFilterHSL"));
  Loaded();
}

void TDlgFilterHSL::ApplyFilter(platform::Dib& DIB, const std::function<void(int)>& OnProgress)
{
  // Hue is divided by 200, saturation and lightness by 100.
  DIBFilterHSL(DIB, Pos(0) / 200, Pos(1) / 100, Pos(2) / 100, OnProgress);
}

TDlgFilterSWCol::TDlgFilterSWCol(QWidget* Parent)
  : TDlgFilterBase(Parent, {{"Farbton", 250, false, -80}, {"Sättigung", 280, false, -40}})
{
  setObjectName(QStringLiteral("DlgFilterSWCol"));
  BtnSchwarzWeiss = new QPushButton(QStringLiteral("Schwarz/Weiß"), this);
  BtnSchwarzWeiss->setObjectName(QStringLiteral("BtnSchwarzWeiss"));
  BtnSchwarzWeiss->setGeometry(116, 398, 100, 25);
  BtnSchwarzWeiss->setAutoDefault(false);
  connect(BtnSchwarzWeiss, &QPushButton::clicked, this,
          [this] { RunCommand([this] { BtnSchwarzWeissClick(); }); });
  StartSliders(false);
  Loaded();
}

void TDlgFilterSWCol::BtnSchwarzWeissClick()
{
  // A saturation of -100 maps to (−100 + 100) / 200 = 0 in ApplyFilter.
  Sliders.at(1)->SetPosition(-100);
  SliderChange();
}

void TDlgFilterSWCol::ApplyFilter(platform::Dib& DIB, const std::function<void(int)>& OnProgress)
{
  // The positions are shifted and halved: the initial -80 gives 0.1 and -40 gives 0.3.
  DIBFilterSWCol(DIB, (Pos(0) + 100) / 200, (Pos(1) + 100) / 200, OnProgress);
}

// ---------------------------------------------------------------------------

bool ExecuteFilterDlg(TPictureFilter Kind, platform::Dib& DIB, QWidget* Owner)
{
  std::unique_ptr<TDlgFilterBase> dlg;
  switch (Kind) {
  case TPictureFilter::HKIG: dlg = std::make_unique<TDlgFilterHKIG>(Owner); break;
  case TPictureFilter::HSL: dlg = std::make_unique<TDlgFilterHSL>(Owner); break;
  case TPictureFilter::SWCol: dlg = std::make_unique<TDlgFilterSWCol>(Owner); break;
  }
  // The caller's DIB stays untouched on cancel; on OK it receives the dialog's filtered picture.
  dlg->SetDIB(platform::CopyHandle(DIB));
  if (dlg->exec() != QDialog::Accepted)
    return false;
  DIB = std::move(dlg->GetDIB());
  return true;
}
