/*
 * Builds the dialog for aligning and distributing figures, with a tab bar over two framed panels
 * of flat toggle buttons, the reference radio buttons and the spread check box.
 * ExecuteAlignElementsDlg reads a setting, calls Prepare to trim the tabs and references to the
 * figure count, runs the dialog and, on OK, returns GetFlags. GetFlags turns the buttons that are
 * down into one TAlignFlags word and reads every button, whichever tab is shown. The constructor,
 * then Prepare, then exec is the order the code needs.
 */
#include "editor/ui/ElementAusrichtenDlg.h"

#include "core/RegIniFile.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/SpeedButton.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// One group of flat buttons: at most one down, all may be up.
QGroupBox* ButtonGroup(QWidget* Parent, const QString& Title, int Group,
                       std::initializer_list<std::pair<const char*, const char*>> Buttons,
                       std::vector<TSpeedButton*>& Out)
{
  // Out is appended to and never cleared, so a second call continues the numbering: Horizontal
  // fills 0 to 2 and Vertical fills 3 to 5.
  auto* g = new QGroupBox(Title, Parent);
  auto* h = new QHBoxLayout(g);
  for (const auto& [name, caption] : Buttons) {
    auto* b = new TSpeedButton(g);
    b->setObjectName(QLatin1String(name));
    b->setText(QString::fromUtf8(caption));
    b->SetGroupIndex(Group);
    b->SetAllowAllUp(true);
    b->setMinimumSize(60, 24);
    h->addWidget(b);
    Out.push_back(b);
  }
  return g;
}

} // namespace

TElementAusrichtenDlg::TElementAusrichtenDlg(QWidget* Parent) : TLocalizerForm(Parent)
{
  setObjectName(QStringLiteral("ElementAusrichtenDlg"));
  setWindowTitle(QStringLiteral("Elemente ausrichten"));
  auto* v = new QVBoxLayout(this);
  tab = new QTabBar(this);
  tab->setObjectName(QStringLiteral("tab"));
  tab->addTab(QStringLiteral("Ausrichten"));
  tab->addTab(QStringLiteral("Verteilen"));
  tab->setDrawBase(false);

  // One vector collects the buttons of both groups, which are later read back by position.
  std::vector<TSpeedButton*> b;
  panAusrichten = new QFrame(this);
  panAusrichten->setObjectName(QStringLiteral("panAusrichten"));
  panAusrichten->setFrameShape(QFrame::StyledPanel);
  auto* pa = new QVBoxLayout(panAusrichten);
  auto* rowA = new QHBoxLayout;
  rowA->addWidget(ButtonGroup(
    panAusrichten, QStringLiteral("Horizontal"), 1,
    {{"BtnAusrichtenLinks", "Links"}, {"BtnAusrichtenMitte", "Mitte"}, {"BtnAusrichtenRechts", "Rechts"}},
    b));
  rowA->addWidget(ButtonGroup(
    panAusrichten, QStringLiteral("Vertikal"), 2,
    {{"BtnAusrichtenOben", "Oben"}, {"BtnAusrichtenVMitte", "Mitte"}, {"BtnAusrichtenUnten", "Unten"}}, b));
  pa->addLayout(rowA);
  rbRelAuswahl = new QRadioButton(QStringLiteral("Relativ zur Auswahl"), panAusrichten);
  rbRelAuswahl->setObjectName(QStringLiteral("rbRelAuswahl"));
  // The selection is the default reference, and Prepare overrides it only when there are too few
  // figures.
  rbRelAuswahl->setChecked(true);
  rbRelVorlage = new QRadioButton(QStringLiteral("Relativ zur Vorlage"), panAusrichten);
  rbRelVorlage->setObjectName(QStringLiteral("rbRelVorlage"));
  rbRelLastElement =
    new QRadioButton(QStringLiteral("Relativ zum zuletzt markierten Element"), panAusrichten);
  rbRelLastElement->setObjectName(QStringLiteral("rbRelLastElement"));
  pa->addWidget(rbRelAuswahl);
  pa->addWidget(rbRelVorlage);
  pa->addWidget(rbRelLastElement);
  // These indices follow the initializer lists above, so reordering a list there gives the wrong
  // button to these members.
  BtnAusrichtenLinks = b[0];
  BtnAusrichtenMitte = b[1];
  BtnAusrichtenRechts = b[2];
  BtnAusrichtenOben = b[3];
  BtnAusrichtenVMitte = b[4];
  BtnAusrichtenUnten = b[5];

  // The vector is cleared so that the Verteilen buttons start again at index 0.
  b.clear();
  panVerteilen = new QFrame(this);
  panVerteilen->setObjectName(QStringLiteral("panVerteilen"));
  panVerteilen->setFrameShape(QFrame::StyledPanel);
  auto* pv = new QVBoxLayout(panVerteilen);
  // Group numbers 3 and 4 differ from 1 and 2, so a button down on one tab does not put up a
  // button on the other tab.
  pv->addWidget(ButtonGroup(panVerteilen, QStringLiteral("Horizontal"), 3,
                            {{"BtnVerteilenLinks", "Links"},
                             {"BtnVerteilenMitte", "Mitte"},
                             {"BtnVerteilenRechts", "Rechts"},
                             {"BtnVerteilenAbstand", "Abstand"}},
                            b));
  pv->addWidget(ButtonGroup(panVerteilen, QStringLiteral("Vertikal"), 4,
                            {{"BtnVerteilenOben", "Oben"},
                             {"BtnVerteilenVMitte", "Mitte"},
                             {"BtnVerteilenUnten", "Unten"},
                             {"BtnVerteilenVAbstand", "Abstand"}},
                            b));
  cbVerteilenGesamt = new QCheckBox(QStringLiteral("Verteilen auf gesamter Vorlage"), panVerteilen);
  cbVerteilenGesamt->setObjectName(QStringLiteral("cbVerteilenGesamt"));
  pv->addWidget(cbVerteilenGesamt);
  // Indices 0 to 3 are the horizontal distribution buttons and 4 to 7 the vertical ones, in the
  // order of the two lists above.
  BtnVerteilenLinks = b[0];
  BtnVerteilenMitte = b[1];
  BtnVerteilenRechts = b[2];
  BtnVerteilenAbstand = b[3];
  BtnVerteilenOben = b[4];
  BtnVerteilenVMitte = b[5];
  BtnVerteilenUnten = b[6];
  BtnVerteilenVAbstand = b[7];

  // The comma joins both calls under the loop, so each panel fills its background with the Button
  // colour.
  for (QFrame* p : {panAusrichten, panVerteilen})
    p->setBackgroundRole(QPalette::Button), p->setAutoFillBackground(true);

  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  cmdAbbrechen->setObjectName(QStringLiteral("cmdAbbrechen"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdAbbrechen);
  v->addWidget(tab);
  v->addWidget(panAusrichten);
  v->addWidget(panVerteilen);
  v->addLayout(buttons);
  // Switching tabs only hides and disables a panel, so a button left down on the hidden tab still
  // counts in GetFlags.
  connect(tab, &QTabBar::currentChanged, this, [this] { RunCommand([&] { ShowPanel(); }); });
  // A reference or spread bit alone is no choice, and ExecuteAlignElementsDlg then returns false.
  connect(cmdOK, &QPushButton::clicked, this, [this] {
    // Nothing to do: OK acts as Cancel.
    if ((GetFlags() & (afAlignMask | afDistributeMask)) == 0)
      reject();
    else
      accept();
  });
  connect(cmdAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  Loaded();
  // The tab index is 0 here, so the Ausrichten panel starts as the visible one.
  ShowPanel();
}

void TElementAusrichtenDlg::Prepare(int Count, bool DistributeOn)
{
  // The count check keeps a repeated call from removing tab 0. For example, Count 2 with
  // DistributeOn removes the Verteilen tab but keeps every reference, while Count 1 also forces
  // the Vorlage reference and disables all three.
  if ((Count < 3 || !DistributeOn) && tab->count() > 1)
    tab->removeTab(1);
  if (Count < 2) {
    rbRelVorlage->setChecked(true);
    rbRelVorlage->setEnabled(false);
    rbRelAuswahl->setEnabled(false);
    rbRelLastElement->setEnabled(false);
  }
  // This keeps the panels in step with whatever tab remains current after a removal.
  ShowPanel();
}

void TElementAusrichtenDlg::ShowPanel()
{
  // Index 1 is Verteilen, so once that tab is removed only the Ausrichten panel can show.
  const bool distribute = tab->currentIndex() == 1;
  panAusrichten->setVisible(!distribute);
  panAusrichten->setEnabled(!distribute);
  panVerteilen->setVisible(distribute);
  panVerteilen->setEnabled(distribute);
}

void TElementAusrichtenDlg::OneDownAmong(TSpeedButton* Sender, std::initializer_list<TSpeedButton*> Buttons)
{
  // Only a button that went down affects the others, while putting one up or a null Sender changes
  // nothing.
  if (!Sender || !Sender->Down())
    return;
  for (TSpeedButton* b : Buttons)
    if (b != Sender)
      b->SetDown(false);
}

void TElementAusrichtenDlg::BtnHorizontalClick(TSpeedButton* Sender)
{
  OneDownAmong(Sender, {BtnAusrichtenLinks, BtnAusrichtenMitte, BtnAusrichtenRechts, BtnVerteilenLinks,
                        BtnVerteilenMitte, BtnVerteilenRechts, BtnVerteilenAbstand});
}

void TElementAusrichtenDlg::BtnVerticalClick(TSpeedButton* Sender)
{
  OneDownAmong(Sender, {BtnAusrichtenOben, BtnAusrichtenVMitte, BtnAusrichtenUnten, BtnVerteilenOben,
                        BtnVerteilenVMitte, BtnVerteilenUnten, BtnVerteilenVAbstand});
}

TAlignFlags TElementAusrichtenDlg::GetFlags() const
{
  // Each table pairs a button with its bit, alignment before distribution, and the first button
  // down per axis wins. With Links and Abstand both down only afLeft is set.
  TAlignFlags f = 0;
  const std::pair<TSpeedButton*, TAlignFlags> horizontal[] = {
    {BtnAusrichtenLinks, afLeft},     {BtnAusrichtenMitte, afCenterH},    {BtnAusrichtenRechts, afRight},
    {BtnVerteilenLinks, afDistLeft},  {BtnVerteilenMitte, afDistCenterH}, {BtnVerteilenRechts, afDistRight},
    {BtnVerteilenAbstand, afDistGapH}};
  const std::pair<TSpeedButton*, TAlignFlags> vertical[] = {
    {BtnAusrichtenOben, afTop},        {BtnAusrichtenVMitte, afCenterV},    {BtnAusrichtenUnten, afBottom},
    {BtnVerteilenOben, afDistTop},     {BtnVerteilenVMitte, afDistCenterV}, {BtnVerteilenUnten, afDistBottom},
    {BtnVerteilenVAbstand, afDistGapV}};
  for (const auto& [button, bit] : horizontal)
    if (button->Down()) {
      f |= bit;
      break;
    }
  for (const auto& [button, bit] : vertical)
    if (button->Down()) {
      f |= bit;
      break;
    }
  // Vorlage is tested first, and if no radio button is checked no reference bit is set.
  if (rbRelVorlage->isChecked())
    f |= afRelLabel;
  else if (rbRelAuswahl->isChecked())
    f |= afRelSelection;
  else if (rbRelLastElement->isChecked())
    f |= afRelLastElement;
  // The spread bit is added whether or not the Verteilen tab is shown or present.
  if (cbVerteilenGesamt->isChecked())
    f |= afSpreadOverLabel;
  return f;
}

bool ExecuteAlignElementsDlg(TAlignFlags& Flags, int Count)
{
  TElementAusrichtenDlg d;
  // A missing value reads as 0, which removes the Verteilen tab in Prepare.
  const int distribute =
    GetRegIniFile().ReadInteger(QStringLiteral("Ausrichten"), QStringLiteral("Verteilen"), 0);
  d.Prepare(Count, distribute != 0);
  // On Cancel, Flags keeps its value.
  if (d.exec() != QDialog::Accepted)
    return false;
  Flags = d.GetFlags();
  return true;
}
