#include "specials/ui/DlgTrackEinlesen.h"

#include "core/Exception.h"
#include "core/Localizer.h"
#include "core/ui/CommandWrapper.h"
#include "platform/Services.h"
#include "specials/CDInfo.h"
#include "specials/DynWinInet.h"
#include "specials/FreeDB.h"
#include "specials/FreeDBCache.h"
#include "specials/ui/DlgFreeDBMultiMatch.h"
#include "specials/ui/DlgFreeDBOptionen.h"
#include "specials/ui/FreeDBEmblem.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

TDlgTrackEinlesen::TDlgTrackEinlesen(QWidget* Parent) : TLocalizerForm(Parent)
{
  setObjectName(QStringLiteral("DlgTrackEinlesen"));
  setWindowTitle(QStringLiteral("Tracks einlesen"));
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setPixelSize(11);
  setFont(f);

  sg = new QTableWidget(0, 3, this);
  sg->setObjectName(QStringLiteral("sg"));
  sg->horizontalHeader()->hide();
  sg->verticalHeader()->hide();
  sg->verticalHeader()->setDefaultSectionSize(16);
  sg->verticalHeader()->setMinimumSectionSize(16);
  sg->setSelectionBehavior(QAbstractItemView::SelectRows);
  sg->setSelectionMode(QAbstractItemView::SingleSelection);
  sg->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  sg->setTextElideMode(Qt::ElideNone);

  GroupBox1 = new QGroupBox(QStringLiteral("Titel aus Internetdatenbank laden"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  BtnEinlesen = new QPushButton(QStringLiteral("Einlesen"), GroupBox1);
  BtnEinlesen->setObjectName(QStringLiteral("BtnEinlesen"));
  BtnOptionen = new QPushButton(QStringLiteral("Optionen..."), GroupBox1);
  BtnOptionen->setObjectName(QStringLiteral("BtnOptionen"));
  BtnfreedbHomepage = new QPushButton(QStringLiteral("gnudb.org Homepage"), GroupBox1);
  BtnfreedbHomepage->setObjectName(QStringLiteral("BtnfreedbHomepage"));
  Label1 =
    new QLabel(QStringLiteral("Es können nur Original Musik-CDs eingelesen werden. Selbstzusammengestellte "
                              "Sampler werden nicht erkannt. Sie können sich über den freien Service auf der "
                              "freedb Homepage imformieren."),
               GroupBox1);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setWordWrap(true);
  for (QPushButton* b : {BtnEinlesen, BtnOptionen, BtnfreedbHomepage})
    b->setAutoDefault(false);
  auto* gb = new QGridLayout(GroupBox1);
  gb->addWidget(BtnEinlesen, 0, 0);
  gb->addWidget(BtnOptionen, 0, 1);
  gb->addWidget(BtnfreedbHomepage, 0, 2);
  gb->addWidget(Label1, 1, 0, 1, 3);

  BtnOK = new QPushButton(QStringLiteral("OK"), this);
  BtnOK->setObjectName(QStringLiteral("BtnOK"));
  BtnOK->setAutoDefault(false);
  BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
  BtnAbbrechen->setAutoDefault(false);
  Image1 = CreateFreeDBEmblem(this);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Image1);
  buttons->addStretch();
  buttons->addWidget(BtnOK);
  buttons->addWidget(BtnAbbrechen);
  auto* main = new QVBoxLayout(this);
  main->addWidget(sg, 1);
  main->addWidget(GroupBox1);
  main->addLayout(buttons);
  resize(416, 447);

  // Widths from the grid's font; the title takes the rest.
  const QFontMetrics fm(sg->font());
  const int w0 = fm.horizontalAdvance(QStringLiteral(" 888 "));
  const int w2 = fm.horizontalAdvance(QStringLiteral("55:55    "));
  const int client = 416 - 22 - 2 * sg->frameWidth() - sg->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  sg->setColumnWidth(0, w0);
  sg->setColumnWidth(2, w2);
  sg->setColumnWidth(1, client - w0 - w2 - 2);

  CDInfo = std::make_unique<TCDInfo>();

  auto cmd = [](auto F) { return [F] { RunCommand(F); }; };
  connect(BtnEinlesen, &QPushButton::clicked, this, cmd([this] { BtnEinlesenClick(); }));
  connect(BtnOptionen, &QPushButton::clicked, this, cmd([this] { BtnOptionenClick(); }));
  connect(BtnfreedbHomepage, &QPushButton::clicked, this, cmd([this] { BtnfreedbHomepageClick(); }));
  connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  Loaded();
}

TDlgTrackEinlesen::~TDlgTrackEinlesen() = default;

QString TDlgTrackEinlesen::HomePage() { return QStringLiteral("https://gnudb.org/"); }

void TDlgTrackEinlesen::BeforeLocalize()
{
  AddDefaultText(QStringLiteral("msgNoBrowser"),
                 QStringLiteral("Der Internet-Browser konnte nicht geöffnet werden"));
}

void TDlgTrackEinlesen::showEvent(QShowEvent* Event)
{
  TLocalizerForm::showEvent(Event);
  if (!FShown) {
    FShown = true;
    RunCommand([this] { FormShow(); });
  }
}

QString TDlgTrackEinlesen::Cell(int Row, int Col) const
{
  const QTableWidgetItem* it = sg->item(Row, Col);
  return it ? it->text() : QString();
}

void TDlgTrackEinlesen::FormShow()
{
  const int n = CDInfo->GetTrackCount();
  sg->setRowCount(std::max(1, n));
  for (int i = 1; i <= n; ++i) {
    TCDMSF len;
    CDInfo->GetTrackLength(i, len);
    sg->setItem(i - 1, 0, new QTableWidgetItem(QString::number(i)));
    sg->setItem(i - 1, 1, new QTableWidgetItem(QStringLiteral("Track%1").arg(i)));
    sg->setItem(
      i - 1, 2,
      new QTableWidgetItem(QStringLiteral("%1:%2").arg(len.Minute).arg(len.Second, 2, 10, QLatin1Char('0'))));
  }
  if (n == 0)
    return;
  QStringList lines;
  QString id;
  try {
    id = CDInfo->GetDiscID();
  } catch (const Exception&) {
    return;
  }
  if (!FreeDBCache().Get(id, lines))
    return;
  TCDDBEntry e;
  e.Parse(lines, id);
  SetTitles(e.TrackTitles);
  DiscTitle = e.Title;
  DiscArtist = e.Artist;
}

void TDlgTrackEinlesen::SetTitles(const QStringList& Titles)
{
  // Titles past the disc's tracks have no row to go to.
  for (int r = 0; r < Titles.size() && r < sg->rowCount(); ++r) {
    if (!sg->item(r, 1))
      sg->setItem(r, 1, new QTableWidgetItem);
    sg->item(r, 1)->setText(Titles[r]);
  }
}

void TDlgTrackEinlesen::BtnEinlesenClick()
{
  platform::WaitCursor wait;
  if (!CDInfo->IsAudioCD())
    throw Exception(GetLangText(QStringLiteral("IDS_CDINFO2")));
  if (!InternetEnsureConnected(this))
    return;
  // Disabling the button with the keyboard hands it on to Abbrechen, the
  // one left enabled: it comes back afterwards.
  const QPointer<QWidget> focus = focusWidget();
  EnableControls(false);
  FLookup = true;
  FStopLookup = false;
  struct Enable
  {
    TDlgTrackEinlesen* D;
    QPointer<QWidget> Focus;
    ~Enable()
    {
      D->FLookup = false;
      D->EnableControls(true);
      if (Focus && Focus->isEnabled() && (!D->focusWidget() || D->focusWidget() == D->BtnAbbrechen))
        Focus->setFocus(Qt::OtherFocusReason);
    }
  } enable{this, focus};
  ReadFromServer();
}

void TDlgTrackEinlesen::ReadFromServer()
{
  if (!CDInfo->IsAudioCD())
    throw Exception(GetLangText(QStringLiteral("IDS_CDINFO2")));
  DiscTitle.clear();
  DiscArtist.clear();
  TCDDBEntry e;
  TCDDBConnect c;
  c.LoadSettings();
  c.OnChooseMatch = [this](const QStringList& Matches) {
    return TDlgFreeDBMultiMatch::Choose(Matches, this);
  };
  c.Cancelled = [this] { return FStopLookup; };
  // Rows the entry has no title for show their placeholder, not a title
  // of the disc read before.
  if (c.Lookup(e))
    for (int r = int(e.TrackTitles.size()); r < sg->rowCount(); ++r)
      if (QTableWidgetItem* it = sg->item(r, 1))
        it->setText(QStringLiteral("Track%1").arg(r + 1));
  SetTitles(e.TrackTitles);
  DiscTitle = e.Title;
  DiscArtist = e.Artist;
}

// Abbrechen stays: during a lookup it stops the wait for the server.
void TDlgTrackEinlesen::EnableControls(bool Enable)
{
  for (QPushButton* b : {BtnEinlesen, BtnOptionen, BtnfreedbHomepage, BtnOK})
    b->setEnabled(Enable);
}

void TDlgTrackEinlesen::BtnOptionenClick()
{
  TDlgFreeDBOptionen d(this);
  if (!SitesServer.isEmpty()) {
    d.SitesServer = SitesServer;
    d.SitesPath = SitesPath;
  }
  d.exec();
}

void TDlgTrackEinlesen::BtnfreedbHomepageClick()
{
  if (!platform::Desktop().OpenUrl(HomePage()))
    platform::ShowMessage(GetFormText(QStringLiteral("msgNoBrowser")));
}

// No closing while a lookup runs.
void TDlgTrackEinlesen::closeEvent(QCloseEvent* Event)
{
  if (FLookup)
    FStopLookup = true;
  if (!BtnOK->isEnabled()) {
    Event->ignore();
    return;
  }
  TLocalizerForm::closeEvent(Event);
}

void TDlgTrackEinlesen::reject()
{
  if (FLookup)
    FStopLookup = true;
  if (!BtnOK->isEnabled())
    return;
  TLocalizerForm::reject();
}

void TDlgTrackEinlesen::done(int Result)
{
  if (!BtnOK->isEnabled())
    return;
  TLocalizerForm::done(Result);
  if (!FClosed) {
    FClosed = true;
    try {
      InternetHangUp();
    } catch (...) {
    }
  }
}
