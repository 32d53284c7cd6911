/*
 * Runs a four-page folder tree wizard on a stacked widget. Placeholder frames reserve room on each
 * page, and after the layouts are built the drive list and three outline controls take their
 * places. Reading a drive is started from page 0 and reports back through the tree outline's
 * callbacks; ReadDone re-enables the page and moves on to the tree. Next and Back copy the outline
 * data along the chain tree → selection → preview and back again. ExecuteDirOutlineDlg seeds the
 * options and an optional list, then on OK takes the preview's data and the options back.
 */
#include "editor/ui/DlgOutline.h"

#include "core/Localizer.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/FormUtils.h"
#include "editor/ui/DlgPosition.h"
#include "editor/ui/VXDriveListBox.h"
#include "specials/VXOutlDataList.h"
#include "specials/ui/VXBaseOutline.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Plain-text format shows the captions literally, even if a translation contains markup-like
// characters.
QLabel* OutlineDlgLabel(QWidget* Parent, const char* Name, const QString& Text, bool Wrap)
{
  auto* l = new QLabel(Text, Parent);
  l->setObjectName(QLatin1String(Name));
  l->setWordWrap(Wrap);
  l->setTextFormat(Qt::PlainText);
  return l;
}

// A hidden frame marking where a control made at run time goes.
QFrame* OutlineDlgPlaceholder(QWidget* Parent, const char* Name, QSize Size)
{
  auto* f = new QFrame(Parent);
  f->setObjectName(QLatin1String(Name));
  // The box shape shows only until OutlineDlgReplace hides the frame.
  f->setFrameShape(QFrame::Box);
  f->setMinimumSize(Size);
  return f;
}

// Puts Control where Placeholder sits in Layout (same parent, same room)
// and hides the placeholder.
void OutlineDlgReplace(QBoxLayout* Layout, QFrame* Placeholder, QWidget* Control)
{
  Control->setMinimumSize(Placeholder->minimumSize());
  // Cutting the first two characters turns a placeholder name into the control's name, e.g.
  // "shDriveList" becomes "DriveList".
  Control->setObjectName(Placeholder->objectName().mid(2));
  // replaceWidget hands back the old layout item, which is deleted here. The placeholder stays a
  // child of the page, so it must also be hidden, or it would still be drawn outside any layout.
  delete Layout->replaceWidget(Placeholder, Control);
  Placeholder->hide();
}

QString OutlineDlgNextText() { return GetLangText(QStringLiteral("IDS_DIROUTLINEBTNWEITER")); }

} // namespace

TDlgOutline::TDlgOutline(QWidget* Parent) : TLocalizerForm(Parent)
{
  setObjectName(QStringLiteral("DlgOutline"));
  setWindowTitle(QStringLiteral("Verzeichnisbaum"));
  QFont f = font();
  AssignStatusFont(f);
  setFont(f);

  auto* v = new QVBoxLayout(this);
  nb = new QStackedWidget(this);
  nb->setObjectName(QStringLiteral("nb"));
  v->addWidget(nb, 1);
  // The names go only into a "Caption" property, because a stacked widget has no tabs to show
  // them.
  const char* pageNames[4] = {"Laufwerk", "Baum", "Drucken", "Darstellung"};
  QVBoxLayout* pl[4];
  for (int i = 0; i < 4; ++i) {
    nbPages[i] = new QWidget(nb);
    nbPages[i]->setObjectName(QStringLiteral("nbPage%1").arg(i));
    // The page's name; the notebook does not show it.
    nbPages[i]->setProperty("Caption", QString::fromUtf8(pageNames[i]));
    pl[i] = new QVBoxLayout(nbPages[i]);
    pl[i]->setContentsMargins(0, 0, 0, 0);
    nb->addWidget(nbPages[i]);
  }

  // Page 0: the drive.
  QWidget* p = nbPages[0];
  Label1 = OutlineDlgLabel(
    p, "Label1", QStringLiteral("Von welchem Laufwerk sollen die Verzeichnisse eingelesen werden? "), true);
  Label2 = OutlineDlgLabel(p, "Label2",
                           QStringLiteral("Das Einlesen kann eine Weile dauern: alle Verzeichnisse des "
                                          "Laufwerks werden auf einmal eingelesen."),
                           true);
  shDriveList = OutlineDlgPlaceholder(p, "shDriveList", QSize(260, 140));
  BtnLaufwerkEinlesen = new QPushButton(QStringLiteral("Laufwerk einlesen"), p);
  BtnLaufwerkEinlesen->setObjectName(QStringLiteral("BtnLaufwerkEinlesen"));
  lblDirRead = OutlineDlgLabel(p, "lblDirRead", QString(), false);
  pl[0]->addWidget(Label1);
  pl[0]->addWidget(Label2);
  pl[0]->addWidget(shDriveList, 1);
  auto* readRow = new QHBoxLayout;
  readRow->addWidget(BtnLaufwerkEinlesen);
  readRow->addWidget(lblDirRead, 1);
  pl[0]->addLayout(readRow);

  // Page 1: the branches to show.
  p = nbPages[1];
  Label3 =
    OutlineDlgLabel(p, "Label3", QStringLiteral("Welche Verzeichnisäste sollen dargestellt werden?"), true);
  Label4 = OutlineDlgLabel(p, "Label4",
                           QStringLiteral("Ein Klick auf ein Plus- oder Minuszeichen öffnet oder schließt "
                                          "einen Ast; dargestellt werden die geöffneten Äste."),
                           true);
  shOutline = OutlineDlgPlaceholder(p, "shOutline", QSize(420, 220));
  lblAnzahlDir = OutlineDlgLabel(p, "lblAnzahlDir", QString(), false);
  pl[1]->addWidget(Label3);
  pl[1]->addWidget(Label4);
  pl[1]->addWidget(shOutline, 1);
  pl[1]->addWidget(lblAnzahlDir);

  // Page 2: what not to print.
  p = nbPages[2];
  Label5 = OutlineDlgLabel(
    p, "Label5", QStringLiteral("Sollen aus der getroffenen Auswahl einige Einträge nicht gedruckt werden?"),
    true);
  Label6 = OutlineDlgLabel(p, "Label6",
                           QStringLiteral("Ein Klick auf die Markierung nimmt ein Verzeichnis vom Druck aus; "
                                          "seine Unterverzeichnisse werden dann ebenfalls nicht gedruckt."),
                           true);
  shSelOutline = OutlineDlgPlaceholder(p, "shSelOutline", QSize(420, 220));
  pl[2]->addWidget(Label5);
  pl[2]->addWidget(Label6);
  pl[2]->addWidget(shSelOutline, 1);

  // Page 3: how it is drawn.
  p = nbPages[3];
  Label7 = OutlineDlgLabel(p, "Label7",
                           QStringLiteral("Wählen Sie die Darstellungsart des Verzeichnisbaums."), true);
  shPreviewOutline = OutlineDlgPlaceholder(p, "shPreviewOutline", QSize(260, 220));
  cbPlusMinus = new QCheckBox(QStringLiteral("Plus Symbole drucken"), p);
  cbPlusMinus->setObjectName(QStringLiteral("cbPlusMinus"));
  cbFolder = new QCheckBox(QStringLiteral("Ordnersymbole drucken"), p);
  cbFolder->setObjectName(QStringLiteral("cbFolder"));
  cbLines = new QCheckBox(QStringLiteral("Astlinien drucken"), p);
  cbLines->setObjectName(QStringLiteral("cbLines"));
  // All three drawing options start on; ExecuteDirOutlineDlg then applies the caller's values.
  for (QCheckBox* c : {cbPlusMinus, cbFolder, cbLines})
    c->setChecked(true);
  rg = new QGroupBox(QStringLiteral("Spaltenanzahl (hier nicht dargestellt)"), p);
  rg->setObjectName(QStringLiteral("rg"));
  rgButtons = new QButtonGroup(rg);
  auto* rv = new QVBoxLayout(rg);
  // The button ids 0..2 stand for 1..3 columns, which is why the column count is read back as
  // checkedId() + 1.
  for (int i = 0; i < 3; ++i) {
    auto* b = new QRadioButton(QStringLiteral("   %1 - spaltig").arg(i + 1), rg);
    b->setObjectName(QStringLiteral("rg_%1").arg(i));
    rgButtons->addButton(b, i);
    rv->addWidget(b);
  }
  pl[3]->addWidget(Label7);
  auto* look = new QHBoxLayout;
  look->addWidget(shPreviewOutline, 1);
  auto* opts = new QVBoxLayout;
  opts->addWidget(cbPlusMinus);
  opts->addWidget(cbFolder);
  opts->addWidget(cbLines);
  opts->addWidget(rg);
  opts->addStretch(1);
  look->addLayout(opts);
  pl[3]->addLayout(look, 1);

  // The buttons under the pages.
  auto* buttons = new QHBoxLayout;
  BtnZurueck = new QPushButton(QStringLiteral("<< Zurück"), this);
  BtnZurueck->setObjectName(QStringLiteral("BtnZurueck"));
  // With autoDefault off, Enter keeps pressing Next even while Back or Cancel has the focus.
  BtnZurueck->setAutoDefault(false);
  BtnWeiter = new QPushButton(QStringLiteral("Weiter >>"), this);
  BtnWeiter->setObjectName(QStringLiteral("BtnWeiter"));
  BtnWeiter->setDefault(true);
  BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
  BtnAbbrechen->setAutoDefault(false);
  buttons->addStretch(1);
  buttons->addWidget(BtnZurueck);
  buttons->addWidget(BtnWeiter);
  buttons->addSpacing(12);
  buttons->addWidget(BtnAbbrechen);
  v->addLayout(buttons);

  // The run-time controls over their placeholders; the dialog owns them.
  DriveList = new TVXDriveListBox(nbPages[0]);
  OutlineDlgReplace(pl[0], shDriveList, DriveList);
  Outline = new TVXLayoutOutline(nbPages[1]);
  OutlineDlgReplace(pl[1], shOutline, Outline);
  SelOutline = new TVXSelectOutline(nbPages[2]);
  OutlineDlgReplace(pl[2], shSelOutline, SelOutline);
  PreviewOutline = new TVXPreviewOutline(nbPages[3]);
  OutlineDlgReplace(look, shPreviewOutline, PreviewOutline);
  // The preview starts out matching the check boxes; after that, the toggled connections keep it
  // in step.
  PreviewOutline->SetShowPlusMinus(cbPlusMinus->isChecked());
  PreviewOutline->SetShowFolders(cbFolder->isChecked());
  PreviewOutline->SetShowLines(cbLines->isChecked());

  // A double click on a drive starts the same read as the button.
  DriveList->OnDblClick = [this] { BtnLaufwerkEinlesenClick(); };
  // Reading reports a running folder count, and a finished read lands in ReadDone; opening or
  // closing a branch refreshes the count under the tree.
  Outline->OnProgress = [this](TVXLayoutOutline*, uint32_t Count) { ShowProgress(Count); };
  Outline->OnReadDone = [this] { ReadDone(); };
  Outline->OnExpand = [this] { UpdateCountLabel(); };
  Outline->OnCollapse = [this] { UpdateCountLabel(); };

  connect(BtnLaufwerkEinlesen, &QPushButton::clicked, this,
          [this] { RunCommand([&] { BtnLaufwerkEinlesenClick(); }); });
  connect(BtnWeiter, &QPushButton::clicked, this, [this] { RunCommand([&] { BtnWeiterClick(); }); });
  connect(BtnZurueck, &QPushButton::clicked, this, [this] { RunCommand([&] { BtnZurueckClick(); }); });
  connect(BtnAbbrechen, &QPushButton::clicked, this, [this] { RunCommand([&] { reject(); }); });
  connect(cbPlusMinus, &QCheckBox::toggled, this,
          [this](bool On) { RunCommand([&] { PreviewOutline->SetShowPlusMinus(On); }); });
  connect(cbFolder, &QCheckBox::toggled, this,
          [this](bool On) { RunCommand([&] { PreviewOutline->SetShowFolders(On); }); });
  connect(cbLines, &QCheckBox::toggled, this,
          [this](bool On) { RunCommand([&] { PreviewOutline->SetShowLines(On); }); });

  // The wizard starts on the drive page with Back and Next disabled. Next becomes usable only
  // after a finished read or after SetOutlineData.
  nb->setCurrentIndex(0);
  BtnZurueck->setEnabled(false);
  BtnWeiter->setEnabled(false);
  Loaded();
  adjustSize();
  if (QScreen* s = QGuiApplication::primaryScreen())
    move(s->geometry().center() - rect().center());
}

TDlgOutline::~TDlgOutline()
{
  // Nothing of a running read reaches a dialog on its way out.
  Outline->OnProgress = nullptr;
  Outline->OnReadDone = nullptr;
  Outline->CancelRead();
}

int TDlgOutline::Page() const { return nb->currentIndex(); }

void TDlgOutline::SetOutlineData(const TVXOutlDataList& List)
{
  Outline->SetData(List);
  SelOutline->SetData(List);
  PreviewOutline->SetData(List);
  // Here the count is the number of lines in the handed-in list. After a read, it is the outline's
  // FolderCount instead.
  FFoldersRead = uint32_t(List.GetCount());
  UpdateCountLabel();
  nb->setCurrentIndex(1);
  BtnZurueck->setEnabled(true);
  BtnWeiter->setEnabled(true);
}

// Page 0 only moves on. Page 1 copies the tree into the selection outline. Page 2 copies the
// selection into the preview and shows OK as the caption. Page 3 accepts. Within this dialog,
// accept is reached only this way.
void TDlgOutline::BtnWeiterClick()
{
  const int page = Page();
  if (page >= 3) {
    accept();
    return;
  }
  if (page == 1)
    SelOutline->SetData(Outline->Data());
  if (page == 2) {
    PreviewOutline->SetData(SelOutline->Data());
    BtnWeiter->setText(QStringLiteral("OK"));
  } else
    BtnWeiter->setText(OutlineDlgNextText());
  BtnZurueck->setEnabled(true);
  nb->setCurrentIndex(page + 1);
}

// Leaving page 2 copies the selection back into the tree outline, so the tree page shows what page
// 2 holds. Arriving at page 0 disables Back again.
void TDlgOutline::BtnZurueckClick()
{
  const int page = Page();
  if (page <= 0)
    return;
  if (page == 2)
    Outline->SetData(SelOutline->Data());
  BtnWeiter->setText(OutlineDlgNextText());
  if (page == 1)
    BtnZurueck->setEnabled(false);
  nb->setCurrentIndex(page - 1);
}

void TDlgOutline::BtnLaufwerkEinlesenClick()
{
  // A second click during a read, or a click with no drive chosen, does nothing. If ReadDrive
  // refuses, the page stays usable.
  if (Outline->Reading() || DriveList->Drive().isEmpty())
    return;
  if (!Outline->ReadDrive(DriveList->Drive()))
    return;
  // The wizard waits for the tree; Cancel still ends it (and the read).
  BtnLaufwerkEinlesen->setEnabled(false);
  DriveList->setEnabled(false);
  BtnWeiter->setEnabled(false);
  ShowProgress(0);
}

void TDlgOutline::ShowProgress(uint32_t Count)
{
  lblDirRead->setText(FormatLangText(QStringLiteral("IDS_DIROUTLINENUMREAD"), {Count}));
  // repaint rather than update draws the new count at once, while the read is still going.
  lblDirRead->repaint();
}

// Runs when the read has finished. It restores the drive page, takes the outline's FolderCount as
// the folders read and, if the user is still on page 0, steps on to the tree page by itself.
void TDlgOutline::ReadDone()
{
  lblDirRead->setText(Outline->ProgressText());
  FFoldersRead = Outline->Data().FolderCount;
  BtnLaufwerkEinlesen->setEnabled(true);
  DriveList->setEnabled(true);
  UpdateCountLabel();
  BtnWeiter->setEnabled(true);
  if (Page() == 0)
    BtnWeiterClick();
}

void TDlgOutline::UpdateCountLabel()
{
  // Two numbers fill the text: the lines the tree outline shows now and the folders read, e.g. 12
  // of 340.
  lblAnzahlDir->setText(
    FormatLangText(QStringLiteral("IDS_DIROUTLINEANZAHLDIR"), {Outline->count(), FFoldersRead}));
}

void TDlgOutline::reject()
{
  // Cancelling the read first means Cancel and Escape both stop a running read before the dialog
  // closes.
  Outline->CancelRead();
  TLocalizerForm::reject();
}

bool ExecuteDirOutlineDlg(TVXOutlDataList& Folders, bool& ShowPlus, bool& ShowFolders, bool& ShowLines,
                          int32_t& Columns, QWidget* Owner)
{
  // Without an owner, the active window becomes the parent.
  if (!Owner)
    Owner = QApplication::activeWindow();
  TDlgOutline d(Owner);
  d.cbPlusMinus->setChecked(ShowPlus);
  d.cbFolder->setChecked(ShowFolders);
  d.cbLines->setChecked(ShowLines);
  // A column count outside the three buttons (older files) stays as it is
  // unless one is chosen.
  if (QAbstractButton* b = d.rgButtons->button(Columns - 1))
    b->setChecked(true);
  // An empty list leaves the wizard on the drive page; a filled one opens it on the tree page.
  if (Folders.GetCount() > 0)
    d.SetOutlineData(Folders);
  if (d.exec() != QDialog::Accepted)
    return false;
  // The preview holds the data carried through pages 1 and 2, since OK is reached only from page
  // 3.
  Folders.Assign(d.PreviewOutline->Data());
  ShowPlus = d.cbPlusMinus->isChecked();
  ShowFolders = d.cbFolder->isChecked();
  ShowLines = d.cbLines->isChecked();
  if (d.rgButtons->checkedId() >= 0)
    Columns = d.rgButtons->checkedId() + 1;
  return true;
}

bool TEditorFigureDialogs::ExecuteDirOutlineDlg(TVXOutlDataList& Folders, bool& ShowPlus, bool& ShowFolders,
                                                bool& ShowLines, int32_t& Columns)
{
  // The owner is left out here, so the active window becomes the parent.
  return ::ExecuteDirOutlineDlg(Folders, ShowPlus, ShowFolders, ShowLines, Columns);
}
