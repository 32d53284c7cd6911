/*
 * Builds the business-card chooser in code and keeps the chosen sheet in FEtikett. The tab bar
 * picks a firm, and FillRows turns that firm's rows into list items, each pointing at a sheet
 * owned by FRows. Every selection or orientation change copies the selected sheet into FEtikett
 * and repaints the preview. OK hands FEtikett to the MakeDocument callback and closes the dialog.
 * A second panel is filled at start-up from folders on disk: its layout groups are owned by
 * FLayouts and take their texts from the placeholder file and the user's own data.
 */
#include "editions/card_extras/ui/VKDesignWizzard.h"

#include "core/Localizer.h"
#include "core/Numerics.h"
#include "core/ScaleCanvas.h"
#include "core/ui/CommandWrapper.h"
#include "document/Etikett.h"
#include "editions/card_extras/CardRows.h"
#include "editions/card_extras/MeineDaten.h"
#include "editions/card_extras/ui/QUIRAMeineDaten.h"
#include "newdoc/WizzardGroup.h"
#include "platform/CanvasPainter.h"
#include "platform/Services.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>

namespace {

// Item data roles that hold raw pointers: the sheet of a row, owned by FRows, and the layout group
// of an entry, owned by FLayouts. They stay valid only until the owning list is refilled.
const int CardRowSheetRole = Qt::UserRole + 1;
const int CardLayoutRole = Qt::UserRole + 2;
// More layout files than this in one folder are not read.
constexpr int MaxCardLayouts = 1000;

// A plain paint box: the owner paints it.
class TCardPaintBox : public QWidget
{
public:
  TCardPaintBox(QWidget* Parent, std::function<void(QPainter&)> Paint)
    : QWidget(Parent), FPaint(std::move(Paint))
  {}

protected:
  void paintEvent(QPaintEvent*) override
  {
    // The owner's paint code runs through RunCommand, the same wrapper as every other handler in
    // this file.
    RunCommand([&] {
      QPainter p(this);
      FPaint(p);
    });
  }

private:
  std::function<void(QPainter&)> FPaint;
};

QPushButton* CardButton(QWidget* Parent, const char* Name, const char* Caption, int X, int Y)
{
  auto* b = new QPushButton(QString::fromUtf8(Caption), Parent);
  b->setObjectName(QLatin1String(Name));
  // Every button is 90 by 25 pixels; callers give only the position, 96 pixels apart in the strip.
  b->setGeometry(X, Y, 90, 25);
  return b;
}

void SetCardPanelColor(QWidget* W, QPalette::ColorRole Role)
{
  QPalette pal = W->palette();
  // The chosen role's colour becomes the window colour, and auto-fill makes the widget paint it as
  // its background instead of showing its parent.
  pal.setColor(QPalette::Window, W->palette().color(Role));
  W->setPalette(pal);
  W->setAutoFillBackground(true);
}

} // namespace

struct TVKDesignWizzard::TLayouts
{
  std::vector<std::unique_ptr<TWizzardGroup>> Items;
};

TVKDesignWizzard::TVKDesignWizzard(QWidget* Parent, TMakeDocument MakeDocument)
  : TLocalizerForm(Parent), FMakeDocument(std::move(MakeDocument)), FLayouts(std::make_unique<TLayouts>())
{
  setObjectName(QStringLiteral("VKDesignWizzard"));
  setWindowTitle(QStringLiteral("Design-Wizzard"));
  setFixedSize(621, 330);

  // First page: the card sheets.
  panVorlage = new QWidget(this);
  panVorlage->setObjectName(QStringLiteral("panVorlage"));
  // Both pages take the same 621 by 289 area above the 41-pixel button strip; ShowPage0 shows the
  // first and hides the second.
  panVorlage->setGeometry(0, 0, 621, 289);
  tbArtikel = new QTabBar(panVorlage);
  tbArtikel->setObjectName(QStringLiteral("tbArtikel"));
  tbArtikel->setDrawBase(false);
  tbArtikel->addTab(QStringLiteral("QUIRA Visitenkarten"));
  tbArtikel->addTab(QStringLiteral("Belvo Visitenkarten"));
  tbArtikel->setGeometry(8, 8, 421, 24);
  lbEtikett = new QListWidget(panVorlage);
  lbEtikett->setObjectName(QStringLiteral("lbEtikett"));
  lbEtikett->setGeometry(8, 32, 421, 249);
  rgAusrichtung = new QGroupBox(QStringLiteral("Ausrichtung"), panVorlage);
  rgAusrichtung->setObjectName(QStringLiteral("rgAusrichtung"));
  rgAusrichtung->setGeometry(440, 4, 173, 69);
  rbHochformat = new QRadioButton(QStringLiteral("&Hochformat"), rgAusrichtung);
  rbHochformat->setObjectName(QStringLiteral("rbHochformat"));
  rbHochformat->setGeometry(10, 20, 153, 20);
  rbQuerformat = new QRadioButton(QStringLiteral("&Querformat"), rgAusrichtung);
  rbQuerformat->setObjectName(QStringLiteral("rbQuerformat"));
  rbQuerformat->setGeometry(10, 42, 153, 20);
  // Ids 0 and 1 match AusrichtungIndex: 0 is portrait, 1 is landscape.
  auto* ausrichtung = new QButtonGroup(rgAusrichtung);
  ausrichtung->addButton(rbHochformat, 0);
  ausrichtung->addButton(rbQuerformat, 1);
  rbHochformat->setChecked(true);
  GroupBox2 = new QGroupBox(QStringLiteral("Vorschau"), panVorlage);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  GroupBox2->setGeometry(440, 78, 173, 203);
  pbVorschau = new TCardPaintBox(GroupBox2, [this](QPainter& P) { pbVorschauPaint(P); });
  pbVorschau->setObjectName(QStringLiteral("pbVorschau"));
  pbVorschau->setGeometry(20, 32, 133, 158);

  // Second page: text layouts and backgrounds.
  panWizzard = new QWidget(this);
  panWizzard->setObjectName(QStringLiteral("panWizzard"));
  panWizzard->setGeometry(0, 0, 621, 289);
  lbLayout = new QListWidget(panWizzard);
  lbLayout->setObjectName(QStringLiteral("lbLayout"));
  lbLayout->setGeometry(8, 8, 200, 273);
  lbBackground = new QListWidget(panWizzard);
  lbBackground->setObjectName(QStringLiteral("lbBackground"));
  lbBackground->setGeometry(216, 8, 200, 273);
  Panel3 = new QFrame(panWizzard);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  Panel3->setFrameShape(QFrame::Panel);
  Panel3->setFrameShadow(QFrame::Sunken);
  Panel3->setGeometry(424, 8, 189, 273);
  // The second page's preview only fills its area with white.
  pb = new TCardPaintBox(Panel3, [](QPainter& P) { P.fillRect(P.viewport(), Qt::white); });
  pb->setObjectName(QStringLiteral("pb"));
  pb->setGeometry(Panel3->contentsRect());

  // Button strip.
  panButtons = new QWidget(this);
  panButtons->setObjectName(QStringLiteral("panButtons"));
  panButtons->setGeometry(0, 289, 621, 41);
  BtnZurueck = CardButton(panButtons, "BtnZurueck", "<< Zurück", 8, 8);
  BtnLeereKarte = CardButton(panButtons, "BtnLeereKarte", "Leere Karte", 104, 8);
  BtnMeineDaten = CardButton(panButtons, "BtnMeineDaten", "Meine Daten", 200, 8);
  BtnOK = CardButton(panButtons, "BtnOK", "Weiter >>", 427, 8);
  BtnOK->setDefault(true);
  BtnAbbrechen = CardButton(panButtons, "BtnAbbrechen", "Abbrechen", 523, 8);

  // Each handler runs through RunCommand. A change of the list's current row drives the copy into
  // FEtikett, and a double-click confirms like OK.
  connect(tbArtikel, &QTabBar::currentChanged, this, [this] { RunCommand([&] { tbArtikelChange(); }); });
  connect(lbEtikett, &QListWidget::currentRowChanged, this,
          [this] { RunCommand([&] { lbEtikettClick(); }); });
  connect(lbEtikett, &QListWidget::itemDoubleClicked, this, [this] { RunCommand([&] { BtnOKClick(); }); });
  connect(ausrichtung, &QButtonGroup::idClicked, this, [this] { RunCommand([&] { rgAusrichtungClick(); }); });
  connect(BtnOK, &QPushButton::clicked, this, [this] { RunCommand([&] { BtnOKClick(); }); });
  connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  connect(BtnMeineDaten, &QPushButton::clicked, this, [this] { RunCommand([&] { BtnMeineDatenClick(); }); });

  // These are two captions for one button: "Weiter >>" for a page that leads on and "OK" for the
  // last step. ShowPage0 and lbEtikettClick pick between them through GetFormText.
  AddDefaultText(QStringLiteral("BtnOK.Caption"), QStringLiteral("Weiter >>"));
  AddDefaultText(QStringLiteral("BtnOK2.Caption"), QStringLiteral("OK"));
  RegisterCardRowTexts();
  Loaded();

  // What the form does when it is made.
  for (QWidget* w : {panVorlage, panWizzard, panButtons})
    SetCardPanelColor(w, QPalette::Button);
  SetCardPanelColor(Panel3, QPalette::Light);
  // FEtikett must exist before FillRows, whose final lbEtikettClick copies into it; AfterLocalize
  // also waits for it.
  FEtikett = std::make_unique<TEtikett>();
  ShowPage0();
  FillRows();
  // Orientation stays -1 until PrepareWizzard has filled the second page; that call sets it to 0.
  Orientation = -1;
  PrepareWizzard(0);
  BtnMeineDaten->hide();
  BtnLeereKarte->hide();
  BtnZurueck->hide();
  // ShowPage0 set "Weiter >>"; because the chooser ends on this page, "OK" replaces it.
  BtnOK->setText(GetFormText(QStringLiteral("BtnOK2.Caption")));
  const int language = Localizer().LanguageIndex();
  // Only language indexes 1 and 2 list the second firm's tab.
  FSecondFirm = language == 1 || language == 2;
  if (!FSecondFirm) {
    // Signals are blocked so that removing the tab does not run tbArtikelChange and refill the
    // rows.
    const QSignalBlocker block(tbArtikel);
    tbArtikel->removeTab(1);
  }
  // The keys choose the stock from the start: the arrows move in the list,
  // Enter takes the stock marked.
  lbEtikett->setFocus(Qt::OtherFocusReason);
}

void TVKDesignWizzard::AfterLocalize()
{
  if (!FEtikett)
    return; // still being made
  // The firms' tabs as made; the rows and the button in the language just
  // set, the chosen row kept.
  if (!FSecondFirm) {
    const QSignalBlocker block(tbArtikel);
    while (tbArtikel->count() > 1)
      tbArtikel->removeTab(tbArtikel->count() - 1);
  }
  const int row = lbEtikett->currentRow();
  FillRows();
  // Row 0 needs no restoring, because FillRows already selects it. A row beyond the new list's
  // end, as when the language lists fewer rows, is dropped and row 0 stays selected.
  if (row > 0 && row < lbEtikett->count()) {
    lbEtikett->setCurrentRow(row);
    lbEtikettClick();
  }
}

TVKDesignWizzard::~TVKDesignWizzard() = default;

void TVKDesignWizzard::ShowPage0()
{
  panVorlage->setEnabled(true);
  panVorlage->show();
  panWizzard->hide();
  panWizzard->setEnabled(false);
  BtnZurueck->setEnabled(false);
  BtnOK->setText(GetFormText(QStringLiteral("BtnOK.Caption")));
}

TEtikett* TVKDesignWizzard::AddCardRow(const QString& Description, const QString& Vorlage, float Breite,
                                       float Hoehe, float RandLinks, float RandOben, float AbstandX,
                                       float AbstandY, int AnzahlX, int AnzahlY, float Eckradius)
{
  auto e = std::make_unique<TEtikett>();
  e->SetBezeichnungMadeByProgram(Description);
  e->SetVorlage(Vorlage);
  e->SetLayout({Breite, Hoehe, RandLinks, RandOben, AbstandX, AbstandY, AnzahlX, AnzahlY});
  e->SetEckradius(Eckradius);
  TEtikett* sheet = e.get();
  FRows.push_back(std::move(e));
  // The list text is the description followed by the size; the item keeps only a pointer to the
  // sheet, which FRows owns.
  auto* item = new QListWidgetItem(
    Format(QStringLiteral("%s (%2f x %2f mm)"), {Description, double(Breite), double(Hoehe)}), lbEtikett);
  item->setData(CardRowSheetRole, QVariant::fromValue(static_cast<void*>(sheet)));
  return sheet;
}

TEtikett* TVKDesignWizzard::RowEtikett(int Index) const
{
  const QListWidgetItem* item = lbEtikett->item(Index);
  // Returns null for an index outside the list, such as -1 when nothing is selected.
  return item ? static_cast<TEtikett*>(item->data(CardRowSheetRole).value<void*>()) : nullptr;
}

void TVKDesignWizzard::FillRows()
{
  {
    // With the list's signals blocked, clearing and refilling trigger no lbEtikettClick; it runs
    // once after the block ends.
    const QSignalBlocker block(lbEtikett);
    lbEtikett->clear();
    FRows.clear();
    for (const TCardRow* r : CardRows(tbArtikel->currentIndex(), Localizer().LanguageIndex())) {
      const QString text = GetLangSectionText(QStringLiteral("TemplateQUIRA"),
                                              QStringLiteral("ID_REF") + QLatin1String(r->Artikel));
      TEtikett* e = AddCardRow(text, QLatin1String(r->Vorlage), r->Breite, r->Hoehe, r->RandLinks,
                               r->RandOben, r->AbstandX, r->AbstandY, r->AnzahlX, r->AnzahlY, r->Eckradius);
      // The page height is taken only together with a positive width, so a width of 0 leaves both
      // at the sheet's defaults.
      if (r->SeitenBreite > 0) {
        e->SetSeitenBreite(r->SeitenBreite);
        e->SetSeitenHoehe(r->SeitenHoehe);
      }
    }
    if (lbEtikett->count() > 0)
      lbEtikett->setCurrentRow(0);
  }
  // This also runs when the list is empty: FEtikett then keeps its last sheet, and only the
  // orientation and the button caption are refreshed.
  lbEtikettClick();
}

void TVKDesignWizzard::tbArtikelChange() { FillRows(); }

int TVKDesignWizzard::AusrichtungIndex() const { return rbQuerformat->isChecked() ? 1 : 0; }

void TVKDesignWizzard::SetAusrichtungIndex(int Index)
{
  (Index == 1 ? rbQuerformat : rbHochformat)->setChecked(true);
}

void TVKDesignWizzard::lbEtikettClick()
{
  // Assign copies the row's sheet, so the orientation set below changes FEtikett only, never the
  // row in FRows.
  if (TEtikett* row = RowEtikett(lbEtikett->currentRow()))
    FEtikett->Assign(*row);
  // Stock that forbids landscape stays portrait.
  FEtikett->SetQuer(AusrichtungIndex() != 0);
  BtnOK->setText(GetFormText(QStringLiteral("BtnOK2.Caption")));
  pbVorschau->update();
}

void TVKDesignWizzard::rgAusrichtungClick() { lbEtikettClick(); }

void TVKDesignWizzard::pbVorschauPaint(QPainter& P)
{
  platform::PainterCanvas device(&P, platform::DT_RASDISPLAY, platform::Screen().PixelsPerInchX(),
                                 platform::Screen().PixelsPerInchY());
  TScaleCanvas canvas(&device);
  device.GetBrush().Color = clWhite;
  const TEtikett& e = *FEtikett;
  // The sheet as drawn: turned when landscape.
  const float w = e.Quer ? e.SeitenHoehe : e.SeitenBreite;
  const float h = e.Quer ? e.SeitenBreite : e.SeitenHoehe;
  // A sheet with a side of 0 draws nothing.
  if (w <= 0 || h <= 0)
    return;
  const int boxW = pbVorschau->width(), boxH = pbVorschau->height();
  // The longer side spans the box less one pixel; the shorter is centred.
  if (h >= w) {
    // Example: a 210 by 297 mm portrait page in the 133 by 158 box gives zoom 157 / 297, about
    // 0.53. The horizontal offset is half of the page's device width minus 133.
    canvas.SetZoom(float(boxH - 1) / h);
    canvas.SetPhysOffsetX((canvas.XToDevice(w) - boxW) / 2);
  } else {
    canvas.SetZoom(float(boxW - 1) / w);
    canvas.SetPhysOffsetY((canvas.YToDevice(h) - boxH) / 2);
  }
  FEtikett->DrawBogen(canvas);
}

void TVKDesignWizzard::BtnOKClick()
{
  // The wait cursor covers the document creation in MakeDocument; accept() follows even without a
  // callback.
  platform::WaitCursor wait;
  if (FMakeDocument)
    FMakeDocument(*FEtikett);
  accept();
}

void TVKDesignWizzard::PrepareWizzard(int AOrientation)
{
  // Backgrounds and layouts lie in the subfolders "portrait/" and "landscape/"; any value other
  // than 1 gives portrait.
  const QString side = AOrientation == 1 ? QStringLiteral("landscape/") : QStringLiteral("portrait/");
  BackgroundDir = CardBackgroundFolder(true) + side;
  {
    const QSignalBlocker block(lbBackground);
    lbBackground->clear();
    const QStringList files =
      QDir(BackgroundDir).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    lbBackground->addItems(files);
    if (lbBackground->count() > 0)
      lbBackground->setCurrentRow(0);
  }
  FillLayouts(AOrientation);
  Orientation = AOrientation;
}

void TVKDesignWizzard::FillLayouts(int AOrientation)
{
  LayoutDir = CardLayoutFolder(true);
  // The placeholder file sits in the layout folder itself, so its path is taken before the
  // orientation subfolder is appended.
  const QString placeholders = LayoutDir + QStringLiteral("Namen.ini");
  LayoutDir += AOrientation == 1 ? QStringLiteral("landscape/") : QStringLiteral("portrait/");
  const QSignalBlocker block(lbLayout);
  lbLayout->clear();
  FLayouts->Items.clear();
  const QStringList files =
    QDir(LayoutDir).entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
  // Only the first MaxCardLayouts names in sorted order are loaded. Each group's Name is its file
  // name, which the list shows.
  for (const QString& file : files.mid(0, MaxCardLayouts)) {
    auto layout = std::make_unique<TWizzardGroup>();
    layout->LoadFromFile(LayoutDir + file);
    layout->Name = file;
    FLayouts->Items.push_back(std::move(layout));
  }
  // The user's own data replace the shipped sample texts.
  TWizzardTemplateTexts texts(placeholders);
  const QString own = MeineDatenFileName();
  // Without MeineDaten.ini, only the placeholder file's texts apply.
  if (QFile::exists(own))
    texts.LoadSection(own, QStringLiteral("MeineDaten"));
  for (const auto& layout : FLayouts->Items) {
    auto* item = new QListWidgetItem(layout->Name, lbLayout);
    item->setData(CardLayoutRole, QVariant::fromValue(static_cast<void*>(layout.get())));
    layout->ApplyTexts(texts);
  }
  // Sorting moves only the list items. Each item keeps its pointer, so Layout() still finds the
  // right group while FLayouts keeps file order.
  lbLayout->sortItems();
  if (lbLayout->count() > 0)
    lbLayout->setCurrentRow(0);
}

TWizzardGroup* TVKDesignWizzard::Layout(int Index) const
{
  const QListWidgetItem* item = lbLayout->item(Index);
  return item ? static_cast<TWizzardGroup*>(item->data(CardLayoutRole).value<void*>()) : nullptr;
}

void TVKDesignWizzard::BtnMeineDatenClick()
{
  // The data dialog is parented to the chooser's own parent when there is one.
  TQUIRAMeineDaten dlg(parentWidget() ? parentWidget() : this);
  if (dlg.exec() != QDialog::Accepted)
    return;
  const QListWidgetItem* sel = lbLayout->currentItem();
  const QString name = sel ? sel->text() : QString();
  // Reloading the layouts applies the texts just saved; the orientation follows the radio buttons,
  // not Orientation.
  FillLayouts(AusrichtungIndex() == 1 ? 1 : 0);
  {
    const QSignalBlocker block(lbLayout);
    // The previous layout is matched by its file name. When it is gone, or nothing was selected,
    // no row stays current.
    lbLayout->setCurrentRow(-1);
    for (int i = 0; i < lbLayout->count(); ++i)
      if (!name.isEmpty() && lbLayout->item(i)->text() == name) {
        lbLayout->setCurrentRow(i);
        break;
      }
  }
  // Repaints the second page's preview box.
  pb->update();
}
