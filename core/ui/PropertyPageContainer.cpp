/*
 * Builds the fixed-size "Farbe und Füllung" dialog, in which a tab bar switches between pages
 * placed in one framed container, plus three entry functions that open it for a colour, a pen
 * colour or a full fill. SetPages must run before exec: it creates the pages, and exec then hands
 * the fill in FFill and the shared custom colours to them through PreparePages. OK reads the fill
 * back from whichever page is current, while the no-colour button only sets the fill kind to none.
 * Each entry function copies its input into Fill(), runs the dialog modally and copies the result
 * out only when it is accepted.
 */
#include "core/ui/PropertyPageContainer.h"

#include "core/ColorList.h"
#include "core/Exception.h"
#include "core/Localizer.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/FormUtils.h"
#include "core/ui/TabFrameColor.h"
#include "core/ui/TabFrameGradient.h"

#include <QApplication>
#include <QFrame>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>

namespace {

// The pages' client size. The tab bar and the frame are 4 pixels wider and taller than this, and
// the window adds margins around them.
constexpr int PageWidth = 461;
constexpr int PageHeight = 400;

} // namespace

TPropertyPageContainer::TPropertyPageContainer(QWidget* Parent) : TLocalizerForm(Parent)
{
  setObjectName(QStringLiteral("PropertyPageContainer"));
  setWindowTitle(QStringLiteral("Farbe und Füllung"));
  QFont f = font();
  AssignStatusFont(f);
  setFont(f);

  tab = new QTabBar(this);
  tab->setObjectName(QStringLiteral("tab"));
  tab->setDrawBase(true);
  tab->setExpanding(false);
  tab->setGeometry(8, 8, PageWidth + 4, 24);
  panContainer = new QFrame(this);
  panContainer->setObjectName(QStringLiteral("panContainer"));
  auto* frame = static_cast<QFrame*>(panContainer);
  frame->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
  frame->setGeometry(8, 32, PageWidth + 4, PageHeight + 4);
  connect(tab, &QTabBar::currentChanged, this, [this] { RunCommand([this] { tabChange(); }); });

  // The button row sits 10 pixels below the frame, at 32 + 400 + 4 + 10 = 446. OK then starts at
  // 461 + 12 − 160 − 6 = 307 and Abbrechen at 393, so the row ends at 473 inside the fixed width
  // of 481.
  const int y = 32 + PageHeight + 4 + 10;
  BtnOhneFarbe = new QPushButton(QStringLiteral("ohne Füllfarbe"), this);
  BtnOhneFarbe->setObjectName(QStringLiteral("BtnOhneFarbe"));
  BtnOhneFarbe->setGeometry(8, y, 120, 25);
  BtnOhneFarbe->hide();
  BtnOK = new QPushButton(QStringLiteral("OK"), this);
  BtnOK->setObjectName(QStringLiteral("BtnOK"));
  BtnOK->setDefault(true);
  BtnOK->setGeometry(PageWidth + 12 - 2 * 80 - 6, y, 80, 25);
  BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
  BtnAbbrechen->setGeometry(PageWidth + 12 - 80, y, 80, 25);
  connect(BtnOK, &QPushButton::clicked, this, [this] { RunCommand([this] { BtnOKClick(); }); });
  connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  connect(BtnOhneFarbe, &QPushButton::clicked, this, [this] { RunCommand([this] { BtnOhneFarbeClick(); }); });
  setFixedSize(PageWidth + 20, y + 25 + 10);

  Loaded();
  // The window is centred on the primary screen; without one it keeps its position.
  if (QScreen* s = QGuiApplication::primaryScreen())
    move(s->geometry().center() - rect().center());
}

TPropertyPageContainer::~TPropertyPageContainer() = default;

void TPropertyPageContainer::SetPages(uint8_t Flags)
{
  if (Flags == 0)
    throw Exception(QStringLiteral("Eine Fülloption muß mindestens angegeben werden"));
  FFlags = Flags;
  BtnOhneFarbe->setVisible(Flags & ppNoColorButton);
  if (Flags & ppColorPage)
    AddPage(GetLangText(QStringLiteral("IDS_PROPPAGEDLG2")), new TTabFrameColor(panContainer));
  if (Flags & ppGradientPage)
    AddPage(GetLangText(QStringLiteral("IDS_PROPPAGEDLG3")), new TTabFrameGradient(panContainer));
  SelectPage(0);
  tabChange();
}

void TPropertyPageContainer::AddPage(const QString& Caption, TTabFrame* Page)
{
  // Pages start hidden, and tabChange shows only the page of the current tab. FPages is kept in
  // tab order, so tab i shows FPages[i].
  Page->hide();
  Page->move(2, 2);
  FPages.push_back(Page);
  tab->addTab(Caption);
}

TTabFrame* TPropertyPageContainer::Page(int Index) const
{
  return Index >= 0 && Index < int(FPages.size()) ? FPages[size_t(Index)] : nullptr;
}

TTabFrameColor* TPropertyPageContainer::ColorPage() const
{
  for (TTabFrame* p : FPages)
    if (auto* c = qobject_cast<TTabFrameColor*>(p))
      return c;
  return nullptr;
}

TTabFrameGradient* TPropertyPageContainer::GradientPage() const
{
  for (TTabFrame* p : FPages)
    if (auto* g = qobject_cast<TTabFrameGradient*>(p))
      return g;
  return nullptr;
}

void TPropertyPageContainer::SelectPage(int Index)
{
  // setCurrentIndex emits currentChanged only when the index changes, so tabChange is called
  // directly to make sure a page is shown. An index outside the tabs keeps the current tab.
  if (Index >= 0 && Index < tab->count())
    tab->setCurrentIndex(Index);
  tabChange();
}

void TPropertyPageContainer::tabChange()
{
  const int current = tab->currentIndex();
  for (int i = 0; i < int(FPages.size()); ++i)
    FPages[size_t(i)]->setVisible(i == current);
}

void TPropertyPageContainer::PreparePages()
{
  if (TTabFrameColor* c = ColorPage()) {
    c->SetColor(FFill.Color());
    c->CustomColors.Assign(GetCustomColors());
    c->dgBenutzerfarben->update();
  }
  if (TTabFrameGradient* g = GradientPage())
    g->SetFill(FFill);
}

int TPropertyPageContainer::exec()
{
  PreparePages();
  return TLocalizerForm::exec();
}

void TPropertyPageContainer::BtnOKClick()
{
  TTabFrame* current = Page(tab->currentIndex());
  // Only the current page counts: picking a colour, then switching to the gradient tab and
  // pressing OK gives a gradient.
  if (auto* c = qobject_cast<TTabFrameColor*>(current)) {
    FFill.SetFillKind(fkSolid);
    FFill.SetColor(c->GetColor());
    // Deleted and added user colours count only when OK is pressed here.
    GetCustomColors().Assign(c->CustomColors);
  } else if (auto* g = qobject_cast<TTabFrameGradient*>(current)) {
    // The kind is set after Assign, so the result is a gradient whatever kind the page's fill
    // carries.
    FFill.Assign(g->GetFill());
    FFill.SetFillKind(fkGradient);
  }
  accept();
}

void TPropertyPageContainer::BtnOhneFarbeClick()
{
  // Only the kind changes; the colour stays in FFill.
  FFill.SetFillKind(fkNone);
  accept();
}

bool ExecuteColorDlg(TColor& Color)
{
  TPropertyPageContainer d(QApplication::activeWindow());
  d.SetPages(ppColorPage);
  d.Fill().SetFillKind(fkSolid);
  d.Fill().SetColor(Color);
  if (d.exec() != QDialog::Accepted)
    return false;
  Color = d.Fill().Color();
  return true;
}

bool ExecutePenColorDlg(TColor& Color)
{
  TPropertyPageContainer d(QApplication::activeWindow());
  d.SetPages(ppNoColorButton | ppColorPage);
  d.BtnOhneFarbe->setText(GetLangText(QStringLiteral("IDS_PROPPAGEDLG1")));
  d.Fill().SetFillKind(fkSolid);
  d.Fill().SetColor(Color);
  if (d.exec() != QDialog::Accepted)
    return false;
  // The colour page always sets fkSolid, so fkNone here can only come from the no-colour button.
  Color = d.Fill().Kind() != fkNone ? d.Fill().Color() : 1;
  return true;
}

bool ExecuteFillDlg(TFillData& Fill, int StartPage)
{
  TPropertyPageContainer d(QApplication::activeWindow());
  d.SetPages(ppNoColorButton | ppColorPage | ppGradientPage);
  // The fill goes in before exec, which hands it to the pages.
  d.Fill().Assign(Fill);
  // This runs after SetPages, so the tabs exist. An out-of-range StartPage leaves page 0 showing.
  d.SelectPage(StartPage);
  if (d.exec() != QDialog::Accepted)
    return false;
  Fill.Assign(d.Fill());
  return true;
}
