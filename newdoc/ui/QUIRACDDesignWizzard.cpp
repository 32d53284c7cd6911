/*
 * Runs the design wizard on its own copy of a sheet. There is one background/text page per region
 * of the sheet, followed by the layout page, and one page is shown at a time inside panContainer.
 * Back and Next move PageIndex. Moving past the last page stores each region page's choices and
 * accepts. ExecuteCDDesignWizzard then asks the caller for a new document. CreateDocument adds to
 * it, for each placement not switched off on the layout page, the chosen picture and text layout.
 * The layout page paints region content by calling back into the region page with the same index.
 */
#include "newdoc/ui/QUIRACDDesignWizzard.h"

#include "core/RegIniFile.h"
#include "core/ScaleCanvas.h"
#include "core/ui/CommandWrapper.h"
#include "document/Bild32.h"
#include "document/DocumentContext.h"
#include "document/EinzelEtikett.h"
#include "document/Etikett.h"
#include "document/WizDlgDaten.h"
#include "newdoc/WizzardGroup.h"
#include "newdoc/ui/QUIRACDDesignWizBgTxt.h"
#include "newdoc/ui/QUIRACDDesignWizLayout.h"
#include "platform/Services.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TQUIRACDDesignWizzard::TQUIRACDDesignWizzard(QWidget* Parent) : TLocalizerForm(Parent)
{
  setObjectName(QStringLiteral("QUIRACDDesignWizzard"));
  setWindowTitle(QStringLiteral("Design Wizzard"));
  setFixedSize(588, 450);
  panContainer = new QWidget(this);
  panContainer->setObjectName(QStringLiteral("panContainer"));
  panContainer->setGeometry(0, 0, 588, 409);
  panBottom = new QWidget(this);
  panBottom->setObjectName(QStringLiteral("panBottom"));
  panBottom->setGeometry(0, 409, 588, 41);
  panBottom->setAutoFillBackground(true);
  QPalette pal = panBottom->palette();
  pal.setColor(QPalette::Window, pal.color(QPalette::Button)); // the button face
  panBottom->setPalette(pal);
  BtnZurueck = new QPushButton(QStringLiteral("Zurück"), panBottom);
  BtnZurueck->setObjectName(QStringLiteral("BtnZurueck"));
  BtnZurueck->setGeometry(322, 8, 80, 25);
  BtnWeiter = new QPushButton(QStringLiteral("Weiter"), panBottom);
  BtnWeiter->setObjectName(QStringLiteral("BtnWeiter"));
  BtnWeiter->setDefault(true);
  BtnWeiter->setGeometry(408, 8, 80, 25);
  BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), panBottom);
  BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
  BtnAbbrechen->setGeometry(500, 8, 80, 25);
  // Back from page 0 asks for page −1, which ShowPage ignores. Next from the last page finishes
  // the wizard.
  connect(BtnZurueck, &QPushButton::clicked, this, [this] { RunCommand([&] { ShowPage(PageIndex - 1); }); });
  connect(BtnWeiter, &QPushButton::clicked, this, [this] { RunCommand([&] { ShowPage(PageIndex + 1); }); });
  connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);

  // A sheet of its own until the caller gives one.
  Etikett = std::make_unique<TEtikett>();
  Etikett->SetBezeichnung(QStringLiteral("Testetikett"));
  Etikett->SetVorlage(QStringLiteral("QUIRA58611"));
  Etikett->SetBreite(210);
  Etikett->SetHoehe(297);
  Etikett->SetRandLinks(0);
  Etikett->SetRandOben(0);
  Etikett->SetAbstandX(0);
  Etikett->SetAbstandY(0);
  Etikett->SetAnzahlX(1);
  Etikett->SetAnzahlY(1);
  Loaded();
  // Pages are built for the default sheet. SetEtikett deletes them and builds them again.
  BuildPages();
}

TQUIRACDDesignWizzard::~TQUIRACDDesignWizzard()
{
  // The pages refer to the sheet's regions: they go first.
  for (QWidget* p : Pages)
    delete p;
  Pages.clear();
}

void TQUIRACDDesignWizzard::BeforeLocalize()
{
  AddDefaultKey(QStringLiteral("Weiter"));
  AddDefaultKey(QStringLiteral("OK"));
}

void TQUIRACDDesignWizzard::AfterLocalize()
{
  // The button text is read again after localization. With 2 regions there are 3 pages: indices 0
  // and 1 show "Weiter", and index 2 shows "OK".
  if (!Pages.empty())
    BtnWeiter->setText(
      GetFormText(PageIndex < int(Pages.size()) - 1 ? QStringLiteral("Weiter") : QStringLiteral("OK")));
}

void TQUIRACDDesignWizzard::SetEtikett(const TEtikett& E)
{
  // The pages are deleted before Assign changes the regions they point to.
  for (QWidget* p : Pages)
    delete p;
  Pages.clear();
  Etikett->Assign(E);
  BuildPages();
}

void TQUIRACDDesignWizzard::BuildPages()
{
  for (QWidget* p : Pages)
    delete p;
  Pages.clear();
  PageIndex = 0;
  const auto place = [this](QWidget* Page) {
    // Each page fills the container and starts hidden and disabled. ShowPage(0) then shows exactly
    // one.
    Page->setGeometry(panContainer->rect());
    Page->setEnabled(false);
    Page->hide();
    Pages.push_back(Page);
  };
  // Region pages are added in the order of WizDlgDaten, so page i belongs to region i. RegionPage
  // and PaintRegion rely on this.
  for (int i = 0; i < Etikett->WizDlgDaten.Count(); ++i) {
    auto* page = new TQUIRACDDesignWizBgTxt(panContainer);
    page->SetRegion(Etikett->WizDlgDaten.GetItem(i));
    place(page);
  }
  auto* last = new TQUIRACDDesignWizLayout(panContainer);
  last->SetEtikett(Etikett.get());
  last->OnPaintRegion = [this](QObject* Sender, TScaleCanvas& Canvas, int Index) {
    PaintRegion(Sender, Canvas, Index);
  };
  place(last);
  BtnWeiter->show();
  // Back is hidden when the layout page is the only page, that is, for a sheet without regions.
  BtnZurueck->setVisible(Pages.size() > 1);
  ShowPage(0);
}

void TQUIRACDDesignWizzard::ShowPage(int Index)
{
  if (Index < 0)
    return;
  PageIndex = Index;
  BtnZurueck->setEnabled(Index > 0);
  BtnWeiter->setText(
    GetFormText(Index < int(Pages.size()) - 1 ? QStringLiteral("Weiter") : QStringLiteral("OK")));
  // One step past the last page finishes. With 3 pages, Next on index 2 calls ShowPage(3), which
  // stores the choices and accepts.
  if (Index >= int(Pages.size())) {
    StoreChoices();
    accept();
    return;
  }
  for (int i = 0; i < int(Pages.size()); ++i) {
    Pages[i]->setEnabled(i == Index);
    Pages[i]->setVisible(i == Index);
  }
}

void TQUIRACDDesignWizzard::StoreChoices()
{
  TVXRegIniFile& reg = GetRegIniFile();
  // Only non-empty names are written, so a region whose folders are empty keeps its earlier stored
  // names.
  for (int i = 0; i < RegionPageCount(); ++i) {
    const TQUIRACDDesignWizBgTxt* p = RegionPage(i);
    if (!p->Region)
      continue;
    const QString section = p->Region->GetRegistrySection();
    if (!p->SelectedBackground().isEmpty())
      reg.WriteString(section, QStringLiteral("LastBackground"), p->SelectedBackground());
    if (!p->SelectedLayout().isEmpty())
      reg.WriteString(section, QStringLiteral("LastText"), p->SelectedLayout());
  }
}

TQUIRACDDesignWizBgTxt* TQUIRACDDesignWizzard::RegionPage(int Index) const
{
  // Every page before the last is a region page. The static_cast relies on the order BuildPages
  // creates them in.
  return Index >= 0 && Index < RegionPageCount() ? static_cast<TQUIRACDDesignWizBgTxt*>(Pages[Index])
                                                 : nullptr;
}

TQUIRACDDesignWizLayout* TQUIRACDDesignWizzard::LayoutPage() const
{
  return Pages.empty() ? nullptr : static_cast<TQUIRACDDesignWizLayout*>(Pages.back());
}

void TQUIRACDDesignWizzard::PaintRegion(QObject*, TScaleCanvas& Canvas, int RegionIndex)
{
  // An index without a region page paints nothing.
  if (TQUIRACDDesignWizBgTxt* p = RegionPage(RegionIndex))
    p->PaintRegion(Canvas);
}

void TQUIRACDDesignWizzard::CreateDocument(const std::function<TDocumentContext*(const TEtikett&)>& NewChild)
{
  platform::WaitCursor wait;
  // The caller creates the document for the sheet. A null result means nothing is added.
  TDocumentContext* child = NewChild(*Etikett);
  if (!child)
    return;
  const TQUIRACDDesignWizLayout* layout = LayoutPage();
  for (int i = 0; i < RegionPageCount(); ++i) {
    TQUIRACDDesignWizBgTxt* page = RegionPage(i);
    const TWizDlgData* r = page->Region;
    if (!r)
      continue;
    for (size_t j = 0; j < r->Positions.size(); ++j) {
      // Placements switched off on the layout page are skipped. A placement with no flag counts as
      // included.
      if (layout && i < int(layout->Excluded.size()) && j < layout->Excluded[i].size() &&
          layout->Excluded[i][j])
        continue;
      const float px = r->Positions[j].X, py = r->Positions[j].Y;
      if (page->lbHintergrund->count() > 0 && !page->SelectedBackground().isEmpty()) {
        auto pic = std::make_unique<TBild32>(child);
        // A picture that cannot be read has been reported; it is left out.
        if (pic->LoadFromFile(r->GetBackgroundDir() + page->SelectedBackground())) {
          // The picture is centred on the placement's region and made 4 larger in each direction.
          // For example, a 120 × 120 region at (10, 20) gives centre (70, 80) and size 124 × 124.
          pic->SetCenterX(r->Width / 2 + px);
          pic->SetCenterY(r->Height / 2 + py);
          pic->SetWidth(r->Width + 4);
          pic->SetHeight(r->Height + 4);
          // Without an active design the picture is not added, and it is freed when it goes out of
          // scope.
          if (TEinzelEtikett* design = child->ActiveDesign())
            design->AddFigure(std::move(pic), false);
        }
      }
      if (page->Layout)
        page->Layout->AddToDocument(child, r->Width, r->Height, px, py);
      // The document is marked modified for each included placement, even if neither a picture nor
      // a layout was added.
      child->SetModified(true);
    }
  }
}

bool ExecuteCDDesignWizzard(QWidget* Owner, const TEtikett& Sheet,
                            const std::function<TDocumentContext*(const TEtikett&)>& NewChild)
{
  TQUIRACDDesignWizzard w(Owner);
  w.SetEtikett(Sheet);
  if (w.exec() != QDialog::Accepted)
    return false;
  // The owner is repainted after the dialog closes and before the document is built.
  if (Owner)
    Owner->repaint();
  // The document is built only after the dialog is accepted. true is returned even if NewChild
  // gave no document.
  w.CreateDocument(NewChild);
  return true;
}
