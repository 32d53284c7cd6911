/*
 * The New dialog: a fixed-size window with a tab bar above a framed container, one catalogue page
 * per tab stacked in the same grid cell, and OK and Cancel buttons. Construction loads both
 * article catalogues before the pages are built, and the destructor deletes the pages before
 * freeing the catalogues. tabChange enables and shows only the page of the current tab. OK asks
 * that page for its chosen article, saves the page's settings and copies the article into Etikett.
 * ExecuteDateiNeu runs the dialog modally and passes Etikett to the document callback.
 */
#include "newdoc/ui/QuiraSoftDateiNeu.h"

#include "core/Localizer.h"
#include "core/Numerics.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/FormUtils.h"
#include "document/Etikett.h"
#include "newdoc/QuirasoftArtikel.h"
#include "newdoc/ui/BelvoDateiNeuSuche.h"
#include "newdoc/ui/QuiraSoftDateiNeuEtiketten.h"
#include "newdoc/ui/QuiraSoftDateiNeuSuche.h"
#include "platform/Services.h"

#include <QFrame>
#include <QGridLayout>
#include <QPushButton>
#include <QTabBar>

namespace {

// Values of Localizer().LanguageIndex() for which the Belvo tab and page exist.
constexpr int LanguageEnglish = 1;
constexpr int LanguageFrench = 2;

} // namespace

TQuiraSoftDateiNeu::TQuiraSoftDateiNeu(QWidget* Parent) : TLocalizerForm(Parent)
{
  setObjectName(QStringLiteral("QuiraSoftDateiNeu"));
  setWindowTitle(QStringLiteral("Neue Datei anlegen"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(760, 526);
  QFont f = font();
  f.setPointSize(8);
  setFont(f);
  // The container starts below the tab bar's own height and is 469 minus that height tall, so its
  // bottom stays at 481 in any style; a tab height of 24 gives y 36 and height 445.
  tab = new QTabBar(this);
  tab->setObjectName(QStringLiteral("tab"));
  tab->addTab(QStringLiteral("Suche"));
  tab->addTab(QStringLiteral("Etikettengrößen"));
  tab->addTab(QStringLiteral("Belvo Labels"));
  tab->setDrawBase(false);
  tab->setExpanding(false);
  const int tabHeight = tab->sizeHint().height();
  tab->setGeometry(8, 12, 741, tabHeight);
  panContainer = new QFrame(this);
  panContainer->setObjectName(QStringLiteral("panContainer"));
  panContainer->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
  panContainer->setGeometry(8, 12 + tabHeight, 741, 469 - tabHeight);
  // Every page is added to cell (0,0) of this grid, so each fills the container and they overlap;
  // tabChange makes one of them visible.
  auto* grid = new QGridLayout(panContainer);
  grid->setContentsMargins(2, 2, 2, 2);
  BtnOK = new QPushButton(QStringLiteral("OK"), this);
  BtnOK->setObjectName(QStringLiteral("BtnOK"));
  BtnOK->setGeometry(579, 492, 80, 25);
  // Neither button becomes the default on focus, so Return is left to the pages; the search field
  // confirms through CloseDialog.
  BtnOK->setAutoDefault(false);
  BtnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
  BtnCancel->setGeometry(665, 492, 80, 25);
  BtnCancel->setAutoDefault(false);
  // Cancel rejects directly, but OK goes through BtnOKClick, which leaves the dialog open when no
  // article is chosen.
  connect(BtnOK, &QPushButton::clicked, this, [this] { RunCommand([&] { BtnOKClick(); }); });
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  Loaded();

  // FormCreate
  Etikett = std::make_unique<TEtikett>();
  // The catalogues must exist before CreatePages, because the page constructors fill their lists
  // from them; Etiketten runs FillSizes at once.
  GetQuiraArtikelList();
  GetBelvoArtikelList();
  CreatePages();
  connect(tab, &QTabBar::currentChanged, this, [this] { RunCommand([&] { tabChange(); }); });
  // Called once directly because currentChanged does not fire for the initial tab, and place() has
  // hidden every page.
  tabChange();
}

TQuiraSoftDateiNeu::~TQuiraSoftDateiNeu()
{
  // the pages show articles of the catalogues: they go first
  delete Suche;
  delete Etiketten;
  delete BelvoSuche;
  FreeQuiraArtikelList();
  FreeBelvoArtikelList();
}

bool TQuiraSoftDateiNeu::HasBelvoTab()
{
  const int l = Localizer().LanguageIndex();
  return l == LanguageEnglish || l == LanguageFrench;
}

void TQuiraSoftDateiNeu::CreatePages()
{
  // Makes a page a plain child of the container without a caption, gives it DateiNeu for
  // CloseDialog on double-click or Return, and stacks it hidden in the shared grid cell.
  auto place = [this](TQuirasoftDateiNeuForm* Page) {
    Page->setWindowTitle(QString());
    Page->setParent(panContainer);
    Page->setWindowFlags(Qt::Widget);
    Page->DateiNeu = this;
    Page->hide();
    static_cast<QGridLayout*>(panContainer->layout())->addWidget(Page, 0, 0);
  };
  Etiketten = new TQuiraSoftDateiNeuEtiketten(panContainer);
  place(Etiketten);
  Suche = new TQuiraSoftDateiNeuSuche(panContainer);
  place(Suche);
  // Without the Belvo tab the third tab is removed and BelvoSuche stays null; the rest of the
  // dialog checks it for null.
  if (!HasBelvoTab()) {
    tab->removeTab(2);
    return;
  }
  BelvoSuche = new TBelvoDateiNeuSuche(panContainer);
  place(BelvoSuche);
  // In French the third tab gets a French caption; in English it keeps the one given in the
  // constructor.
  if (Localizer().LanguageIndex() == LanguageFrench)
    tab->setTabText(2, QStringLiteral("Etiquettes Belvo"));
}

void TQuiraSoftDateiNeu::AfterLocalize()
{
  // Pages are parts of this window, without captions of their own; the
  // Belvo tab is there only with its page (made in English and French).
  for (QWidget* page :
       {static_cast<QWidget*>(Suche), static_cast<QWidget*>(Etiketten), static_cast<QWidget*>(BelvoSuche)})
    if (page)
      page->setWindowTitle(QString());
  // The Suche check skips this while the pages do not exist yet; removing from the end keeps tabs
  // 0 and 1 matched to CurrentPage.
  if (Suche && !BelvoSuche)
    while (tab->count() > 2)
      tab->removeTab(tab->count() - 1);
}

// Tab 2 yields null when there is no Belvo page, and so does -1, when there is no current tab.
TQuirasoftDateiNeuForm* TQuiraSoftDateiNeu::CurrentPage() const
{
  switch (tab->currentIndex()) {
  case 0: return Suche;
  case 1: return Etiketten;
  case 2: return BelvoSuche;
  default: return nullptr;
  }
}

void TQuiraSoftDateiNeu::tabChange()
{
  const int i = tab->currentIndex();
  // Each page is enabled only on its own tab and visible only when enabled, so just the current
  // tab's page shows and takes the focus.
  Suche->setEnabled(i == 0);
  Etiketten->setEnabled(i == 1);
  if (BelvoSuche)
    BelvoSuche->setEnabled(i == 2);
  for (QWidget* page :
       {static_cast<QWidget*>(Suche), static_cast<QWidget*>(Etiketten), static_cast<QWidget*>(BelvoSuche)})
    if (page)
      page->setVisible(page->isEnabled());
  if (QWidget* page = CurrentPage())
    page->setFocus();
}

void TQuiraSoftDateiNeu::CloseDialog() { BtnOKClick(); }

// The current page's chosen article is required; without a page or an article nothing is saved or
// copied.
void TQuiraSoftDateiNeu::BtnOKClick()
{
  TQuirasoftDateiNeuForm* page = CurrentPage();
  TQuirasoftArtikel* A = page ? page->GetArtikel() : nullptr;
  if (!A)
    return; // the dialog stays open
  page->SaveSettings();
  TEtikett& E = *Etikett;
  // The caption reads, for Nummer "123", width 70 and height 37, "Ref. 123 - 70.00 x 37.00 mm".
  A->CopyToEtikett(
    E, Format(QStringLiteral("Ref. %s - %.2f x %.2f mm"), {A->Nummer, double(A->Breite), double(A->Hoehe)}));
  E.SetZusatzFlag(false);
  E.SetEckradius(A->Eckradius);
  // after the article is known: its stock may refuse landscape
  E.SetQuer(A->Quer);
  accept();
}

bool ExecuteDateiNeu(QWidget* MainForm, const std::function<void(const TEtikett&)>& CreateDocument)
{
  TQuiraSoftDateiNeu dialog(MainForm);
  CenterFormOnMain(&dialog, MainForm);
  // The dialog lives on the stack, so its Etikett is valid only until this function returns.
  if (dialog.exec() != QDialog::Accepted)
    return false;
  platform::WaitCursor wait;
  // The main window does not repaint while the document window is made,
  // maximised and zoomed.
  struct Updates
  {
    QWidget* W;
    // The destructor turns repainting back on even when CreateDocument throws.
    explicit Updates(QWidget* Main) : W(Main)
    {
      if (W)
        W->setUpdatesEnabled(false);
    }
    ~Updates()
    {
      if (W)
        W->setUpdatesEnabled(true);
    }
  } updates(MainForm);
  CreateDocument(*dialog.Etikett);
  return true;
}
