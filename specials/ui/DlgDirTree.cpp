/*
 * Runs a three-page wizard: pick a drive, tick the branches of its folder tree, then choose how
 * the tree is drawn, with a live preview. Folders are read only when a node is expanded:
 * TreeItemExpanded starts the asynchronous TFolderScanner, FolderRead fills the node when the
 * listing arrives, and collapsing a node throws its children away. Entering the layout page turns
 * the Qt tree into TVXTreeData lines in pre-order (BuildTreeData, MarkLastShown), while SetData
 * goes the other way (FillTreeFromData). The flags FTicking, SuppressExpand and UpdatingLayout
 * mark changes the dialog makes itself, so the signal handlers do not react to them. EditDirTree
 * runs the dialog and copies the data back on OK.
 */
#include "specials/ui/DlgDirTree.h"

#include "core/Localizer.h"
#include "core/ScaleCanvas.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/FormUtils.h"
#include "core/ui/STDrivesList.h"
#include "platform/CanvasPainter.h"
#include "platform/DateFormat.h"
#include "platform/Services.h"
#include "specials/FolderScanner.h"
#include "specials/VXTreeData.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Item data roles in the name column: the image index, whether the node shows an expander even
// without children, and the file system path (set on top nodes only).
constexpr int DirTreeRoleImage = Qt::UserRole;
constexpr int DirTreeRoleForced = Qt::UserRole + 1;
constexpr int DirTreeRolePath = Qt::UserRole + 2;
// Deepest level read or rebuilt; it also sizes the per-depth vectors in BuildTreeData and
// FillTreeFromData.
constexpr int DirTreeMaxDepth = 64;

// The preview's paint box.
class TDirTreePaintBox : public QWidget
{
public:
  using QWidget::QWidget;
  // Called on each paint; empty does nothing.
  std::function<void()> OnPaint;

protected:
  // The paint goes through RunCommand like every other handler of the dialog.
  void paintEvent(QPaintEvent*) override
  {
    RunCommand([&] {
      if (OnPaint)
        OnPaint();
    });
  }
};

// Makes a word-wrapping label with an object name, bold on request.
QLabel* DirTreeLabel(QWidget* Parent, const char* Name, const QString& Text, bool Bold)
{
  auto* l = new QLabel(Text, Parent);
  l->setObjectName(QString::fromLatin1(Name));
  l->setWordWrap(true);
  if (Bold) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  return l;
}

// Not auto-default, so a button does not become the default button just by taking focus.
QPushButton* DirTreeButton(QWidget* Parent, const char* Name, const QString& Text)
{
  auto* b = new QPushButton(Text, Parent);
  b->setObjectName(QString::fromLatin1(Name));
  b->setAutoDefault(false);
  return b;
}

// Counts the ancestors: 0 for a top node, 1 for its children, and so on.
int DirTreeDepth(const QTreeWidgetItem* Node)
{
  int d = 0;
  for (const QTreeWidgetItem* p = Node->parent(); p; p = p->parent())
    ++d;
  return d;
}

// Appends Node and then its subtree depth first, so each parent comes before its children and a
// subtree is one contiguous run.
void DirTreePreOrder(QTreeWidgetItem* Node, std::vector<QTreeWidgetItem*>& Out)
{
  Out.push_back(Node);
  for (int i = 0; i < Node->childCount(); ++i)
    DirTreePreOrder(Node->child(i), Out);
}

bool DirTreeTicked(const QTreeWidgetItem* Node)
{
  // The top node has no box and is always printed.
  return !Node->parent() || Node->checkState(TDlgDirTree::colName) == Qt::Checked;
}

void DirTreeSetBit(uint32_t& Mask, int Depth)
{
  // The mask holds 32 depths; deeper ones have no bit.
  if (Depth >= 0 && Depth < 32)
    Mask |= uint32_t(1) << Depth;
}

// The system's long time format without 't', the time zone field, e.g. "HH:mm:ss t" gives
// "HH:mm:ss".
QString DirTreeTimeFormat()
{
  QString f = QLocale::system().timeFormat(QLocale::LongFormat);
  f.remove(QLatin1Char('t'));
  return f.trimmed();
}

} // namespace

// The three pages are frames in one vertical layout; UpdatePageControls keeps just one of them
// visible. The scanner is a child of the dialog.
TDlgDirTree::TDlgDirTree(QWidget* Parent)
  : TLocalizerForm(Parent), FTreeData(std::make_unique<TVXTreeData>()), FScanner(new TFolderScanner(this))
{
  setObjectName(QStringLiteral("DlgDirTree"));
  setWindowTitle(QStringLiteral("Verzeichnis- und Dateistruktur"));
  QFont f = font();
  AssignStatusFont(f);
  setFont(f);
  setFixedSize(592, 432);

  // Page 0: the drive.
  panLaufwerk = new QFrame(this);
  panLaufwerk->setObjectName(QStringLiteral("panLaufwerk"));
  Label1 =
    DirTreeLabel(panLaufwerk, "Label1",
                 QStringLiteral("Von welchem Laufwerk soll eine Verzeichnisstruktur erstellt werden?"), true);
  Label6 =
    DirTreeLabel(panLaufwerk, "Label6",
                 QStringLiteral("Wählen Sie das Laufwerk aus, von dem Sie eine Strukturdarstellung erzeugen "
                                "wollen und klicken Sie dann auf Weiter."),
                 false);
  lbDrives = new TSTDrivesList(panLaufwerk);
  lbDrives->setObjectName(QStringLiteral("lbDrives"));
  // Drive C is chosen until the user picks another.
  lbDrives->SetDrive(QStringLiteral("C"));
  // A double-click on a drive acts like Weiter.
  lbDrives->OnDblClick = [this] { RunCommand([this] { BtnWeiterClick(); }); };
  auto* l0 = new QVBoxLayout(panLaufwerk);
  l0->setContentsMargins(16, 12, 16, 8);
  l0->addWidget(Label1);
  l0->addWidget(Label6);
  l0->addWidget(lbDrives, 1);

  // Page 1: the tree.
  panTree = new QFrame(this);
  panTree->setObjectName(QStringLiteral("panTree"));
  Label2 = DirTreeLabel(panTree, "Label2",
                        QStringLiteral("Welche Verzeichnisäste sollen dargestellt werden?"), true);
  Label3 = DirTreeLabel(
    panTree, "Label3",
    QStringLiteral(
      "Klappen Sie die Äste auf, die dargestellt werden sollen. Es werden nur Einträge dargestellt, "
      "die angekreuzt sind. Einträge ohne Häckchen werden ausgeblendet. Die Spaltenbreiten werden "
      "später für die Darstellung optimiert."),
    false);
  Tree = new QTreeWidget(panTree);
  Tree->setObjectName(QStringLiteral("Tree"));
  Tree->setColumnCount(colCount);
  Tree->setRootIsDecorated(true);
  Tree->setUniformRowHeights(true);
  Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Tree->setIconSize(QSize(16, 16));
  // Every row is 17 pixels high, matching the uniform row height set above.
  Tree->setStyleSheet(QStringLiteral("QTreeView::item { height: 17px; }"));
  Tree->header()->setStretchLastSection(false);
  auto* l1 = new QVBoxLayout(panTree);
  l1->setContentsMargins(16, 12, 16, 8);
  l1->addWidget(Label2);
  l1->addWidget(Label3);
  l1->addWidget(Tree, 1);

  // Page 2: the layout.
  panLayout = new QFrame(this);
  panLayout->setObjectName(QStringLiteral("panLayout"));
  Label4 =
    DirTreeLabel(panLayout, "Label4",
                 QStringLiteral("Wie soll die Verzeichnis- und Dateistruktur dargestellt werden?"), true);
  Label5 =
    DirTreeLabel(panLayout, "Label5", QStringLiteral("Markieren Sie die gewünschten Optionen."), false);
  // Every layout option, box or radio button, calls cbLayoutClick, which rereads all options.
  auto check = [this](const char* Name, const QString& Text) {
    auto* c = new QCheckBox(Text, panLayout);
    c->setObjectName(QString::fromLatin1(Name));
    connect(c, &QCheckBox::clicked, this, [this] { RunCommand([this] { cbLayoutClick(); }); });
    return c;
  };
  cbAstlinien = check("cbAstlinien", QStringLiteral("Astlinien"));
  cbIcons = check("cbIcons", QStringLiteral("Icons"));
  cbPlusMinus = check("cbPlusMinus", QStringLiteral("Plus- und Minuszeichen"));
  cbDateigroesse = check("cbDateigroesse", QStringLiteral("Dateigröße"));
  cbDateityp = check("cbDateityp", QStringLiteral("Dateityp"));
  cbDateidatum = check("cbDateidatum", QStringLiteral("Dateidatum"));
  cbDateiUhrzeit = check("cbDateiUhrzeit", QStringLiteral("Dateiuhrzeit"));
  auto radio = [this](const char* Name, const QString& Text) {
    auto* r = new QRadioButton(Text, panLayout);
    r->setObjectName(QString::fromLatin1(Name));
    connect(r, &QRadioButton::clicked, this, [this] { RunCommand([this] { cbLayoutClick(); }); });
    return r;
  };
  rbSpalten1 = radio("rbSpalten1", QStringLiteral("1 Spalte"));
  rbSpalten2 = radio("rbSpalten2", QStringLiteral("2 Spalten"));
  rbSpalten3 = radio("rbSpalten3", QStringLiteral("3 Spalten"));
  // One column is preset; LayoutFromData replaces it from the data.
  rbSpalten1->setChecked(true);
  panPreview = new QFrame(panLayout);
  panPreview->setObjectName(QStringLiteral("panPreview"));
  panPreview->setFrameShape(QFrame::Box);
  panPreview->setAutoFillBackground(true);
  QPalette pp = panPreview->palette();
  pp.setColor(QPalette::Window, Qt::white);
  panPreview->setPalette(pp);
  auto* box = new TDirTreePaintBox(panPreview);
  box->setObjectName(QStringLiteral("pb"));
  box->OnPaint = [this] { pbPaint(); };
  pb = box;
  auto* lp = new QVBoxLayout(panPreview);
  lp->setContentsMargins(1, 1, 1, 1);
  lp->addWidget(pb);
  auto* opts = new QVBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{cbAstlinien, cbIcons, cbPlusMinus, cbDateigroesse,
                                                    cbDateityp, cbDateidatum, cbDateiUhrzeit})
    opts->addWidget(w);
  opts->addSpacing(12);
  opts->addWidget(rbSpalten1);
  opts->addWidget(rbSpalten2);
  opts->addWidget(rbSpalten3);
  opts->addStretch();
  auto* row = new QHBoxLayout;
  row->addLayout(opts);
  row->addWidget(panPreview, 1);
  auto* l2 = new QVBoxLayout(panLayout);
  l2->setContentsMargins(16, 12, 16, 8);
  l2->addWidget(Label4);
  l2->addWidget(Label5);
  l2->addLayout(row, 1);

  // The button bar.
  Panel2 = new QFrame(this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setFrameShape(QFrame::NoFrame);
  lblHaeckchen = DirTreeLabel(Panel2, "lblHaeckchen", QStringLiteral("Häkchen:"), false);
  lblHaeckchen->setWordWrap(false);
  BtnAlle = DirTreeButton(Panel2, "BtnAlle", QStringLiteral("Alle"));
  BtnKeiner = DirTreeButton(Panel2, "BtnKeiner", QStringLiteral("Keiner"));
  // The read counter and its cancel button are shown only while a folder is being read (see
  // SetReading).
  lblLesen = DirTreeLabel(Panel2, "lblLesen", QString(), false);
  lblLesen->setWordWrap(false);
  BtnLesenAbbrechen = DirTreeButton(Panel2, "BtnLesenAbbrechen", QStringLiteral("Abbrechen"));
  BtnZurueck = DirTreeButton(Panel2, "BtnZurueck", QStringLiteral("<< Zurück"));
  BtnWeiter = DirTreeButton(Panel2, "BtnWeiter", QStringLiteral("Weiter >>"));
  BtnAbbrechen = DirTreeButton(Panel2, "BtnAbbrechen", QStringLiteral("Abbrechen"));
  auto* lb = new QHBoxLayout(Panel2);
  lb->setContentsMargins(16, 6, 16, 8);
  lb->addWidget(lblHaeckchen);
  lb->addWidget(BtnAlle);
  lb->addWidget(BtnKeiner);
  lb->addWidget(lblLesen);
  lb->addWidget(BtnLesenAbbrechen);
  lb->addStretch();
  lb->addWidget(BtnZurueck);
  lb->addWidget(BtnWeiter);
  lb->addSpacing(8);
  lb->addWidget(BtnAbbrechen);
  lblLesen->hide();
  BtnLesenAbbrechen->hide();

  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(0, 0, 0, 0);
  main->setSpacing(0);
  main->addWidget(panLaufwerk, 1);
  main->addWidget(panTree, 1);
  main->addWidget(panLayout, 1);
  auto* rule = new QFrame(this);
  rule->setFrameShape(QFrame::HLine);
  rule->setFrameShadow(QFrame::Sunken);
  main->addWidget(rule);
  main->addWidget(Panel2);

  // Wraps a handler so the click runs it through RunCommand.
  auto cmd = [](auto F) { return [F] { RunCommand(F); }; };
  connect(BtnWeiter, &QPushButton::clicked, this, cmd([this] { BtnWeiterClick(); }));
  connect(BtnZurueck, &QPushButton::clicked, this, cmd([this] { BtnZurueckClick(); }));
  connect(BtnAlle, &QPushButton::clicked, this, cmd([this] { BtnAlleClick(); }));
  connect(BtnKeiner, &QPushButton::clicked, this, cmd([this] { BtnKeinerClick(); }));
  connect(BtnLesenAbbrechen, &QPushButton::clicked, this, cmd([this] { CancelReading(); }));
  // A read still under way is cancelled before the dialog is rejected.
  connect(BtnAbbrechen, &QPushButton::clicked, this, [this] {
    RunCommand([this] {
      CancelReading();
      reject();
    });
  });
  connect(Tree, &QTreeWidget::itemExpanded, this,
          [this](QTreeWidgetItem* N) { RunCommand([this, N] { TreeItemExpanded(N); }); });
  connect(Tree, &QTreeWidget::itemCollapsed, this,
          [this](QTreeWidgetItem* N) { RunCommand([this, N] { TreeItemCollapsed(N); }); });
  connect(Tree, &QTreeWidget::itemChanged, this,
          [this](QTreeWidgetItem* N, int C) { RunCommand([this, N, C] { TreeItemChanged(N, C); }); });
  // The listing is taken by reference; FolderRead uses it within this call only.
  connect(FScanner, &TFolderScanner::FolderRead, this,
          [this](const TFolderListing& L) { RunCommand([this, &L] { FolderRead(L); }); });
  connect(FScanner, &TFolderScanner::Progress, this,
          [this](uint32_t N) { RunCommand([this, N] { ScanProgress(N); }); });

  // Images are 16 x 16 pixels, the same as the tree's icon size.
  FImages.SetSize(16, 16);
  // Page 0 never triggers FillTreeForDrive; the tree is built when the drive page is left.
  ShowPage(0);
  Loaded();
}

// The scanner is cancelled before the dialog's members go away.
TDlgDirTree::~TDlgDirTree() { FScanner->Cancel(); }

void TDlgDirTree::BeforeLocalize()
{
  // ScanProgress replaces %d in this text by the entry count.
  AddDefaultText(QStringLiteral("msgLesen"), QStringLiteral("%d Einträge gelesen ..."));
}

void TDlgDirTree::AfterLocalize()
{
  // Column titles come from the language texts; widths are fixed here, as the preview sizes its
  // columns itself. The Weiter text is also language dependent, so the page controls are
  // refreshed.
  Tree->setHeaderLabels(
    {GetLangText(QStringLiteral("IDS_DIRTREEDLG3")), GetLangText(QStringLiteral("IDS_DIRTREEDLG4")),
     GetLangText(QStringLiteral("IDS_DIRTREEDLG5")), GetLangText(QStringLiteral("IDS_DIRTREEDLG6")),
     GetLangText(QStringLiteral("IDS_DIRTREEDLG7"))});
  Tree->setColumnWidth(colName, 220);
  Tree->setColumnWidth(colSize, 80);
  Tree->setColumnWidth(colType, 110);
  Tree->setColumnWidth(colDate, 72);
  Tree->setColumnWidth(colTime, 60);
  UpdatePageControls();
}

// Folders get three leading spaces so they sort before files, and lower case makes the order case
// blind: folder "Zeta" gives "   zeta", which sorts before file "alpha" since a space is below
// 'a'.
QString TDlgDirTree::SortKey(const QString& Name, bool IsFolder)
{
  return (IsFolder ? QStringLiteral("   ") + Name : Name).toLower();
}

// Rounds down to whole kilobytes but shows at least 1: 0 bytes and 1500 bytes both give "1 KB",
// 2048 bytes gives "2 KB". The number uses the system locale's grouping.
QString TDlgDirTree::SizeText(qint64 Bytes)
{
  const qint64 kb = std::max<qint64>(Bytes, 1024) / 1024;
  return QLocale::system().toString(kb) + QStringLiteral(" KB");
}

// Last path component, with backslashes counted as slashes: "C:/" and "C:\\" give "C:". A path
// with no component, such as "/", comes back unchanged.
QString TDlgDirTree::ShownName(const QString& Path)
{
  const QStringList parts =
    QString(Path).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'), Qt::SkipEmptyParts);
  return parts.isEmpty() ? Path : parts.last();
}

// Starts from the path stored on the top node and appends each descendant's name with one '/'
// between them: top "C:/", then "Windows", then "System" gives "C:/Windows/System".
QString TDlgDirTree::NodePath(QTreeWidgetItem* Node) const
{
  QStringList names;
  QTreeWidgetItem* n = Node;
  for (; n->parent(); n = n->parent())
    names.prepend(n->text(colName));
  QString path = n->data(colName, DirTreeRolePath).toString();
  for (const QString& s : names) {
    if (!path.endsWith(QLatin1Char('/')))
      path += QLatin1Char('/');
    path += s;
  }
  return path;
}

// Data with lines opens straight on the layout page with Zurück locked (FLayoutOnly). FPage is set
// directly instead of through ShowPage, so BuildTreeData does not run and the given lines stay as
// they are. Empty data starts the wizard at the drive page.
void TDlgDirTree::SetData(const TVXTreeData& Data)
{
  FTreeData->Assign(Data);
  FillTreeFromData();
  if (FTreeData->GetCount() > 0) {
    FLayoutOnly = true;
    FPage = 2;
    LayoutFromData();
    UpdatePageControls();
  } else {
    FLayoutOnly = false;
    ShowPage(0);
  }
}

// Also called after reading starts or ends, so the buttons follow Reading().
void TDlgDirTree::UpdatePageControls()
{
  panLaufwerk->setVisible(FPage == 0);
  panTree->setVisible(FPage == 1);
  panLayout->setVisible(FPage == 2);
  lblHaeckchen->setVisible(FPage == 1);
  BtnAlle->setVisible(FPage == 1);
  BtnKeiner->setVisible(FPage == 1);
  const bool reading = Reading();
  // Zurück is off while reading, on the first page and in layout-only mode.
  BtnZurueck->setEnabled(!reading && FPage > 0 && !FLayoutOnly);
  BtnWeiter->setEnabled(!reading);
  // On the last page Weiter takes the finishing text; on the others it gets " >>" appended.
  BtnWeiter->setText(FPage == 2 ? GetLangText(QStringLiteral("IDS_DIRTREEDLG2"))
                                : GetLangText(QStringLiteral("IDS_DIRTREEDLG1")) + QStringLiteral(" >>"));
}

// Leaving the drive page, forward to any page, builds a fresh tree for the chosen drive, dropping
// the earlier ticks. Going back from page 2 to page 1 keeps the tree. Entering page 2 turns the
// tree into data lines and updates the options from the data.
void TDlgDirTree::ShowPage(int N)
{
  N = std::clamp(N, 0, 2);
  if (FPage == 0 && N != 0)
    FillTreeForDrive(lbDrives->Drive());
  FPage = N;
  if (N == 2) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
      BuildTreeData();
      LayoutFromData();
    } catch (...) {
      QApplication::restoreOverrideCursor();
      throw;
    }
    QApplication::restoreOverrideCursor();
  }
  UpdatePageControls();
}

void TDlgDirTree::BtnWeiterClick()
{
  // No page change while a folder is read; on the last page Weiter closes the dialog with OK.
  if (Reading())
    return;
  if (FPage == 2)
    accept();
  else
    ShowPage(FPage + 1);
}

void TDlgDirTree::BtnZurueckClick()
{
  if (Reading() || FLayoutOnly)
    return;
  ShowPage(FPage - 1);
}

void TDlgDirTree::BtnAlleClick() { TickAll(Qt::Checked); }

void TDlgDirTree::BtnKeinerClick() { TickAll(Qt::Unchecked); }

// Every folder below the drive gets the same tick.
void TDlgDirTree::TickAll(Qt::CheckState State)
{
  // FTicking stops TreeItemChanged from spreading each single change up or down the tree.
  FTicking = true;
  std::vector<QTreeWidgetItem*> all;
  for (int i = 0; i < Tree->topLevelItemCount(); ++i)
    DirTreePreOrder(Tree->topLevelItem(i), all);
  for (QTreeWidgetItem* n : all)
    if (n->parent())
      n->setCheckState(colName, State);
  FTicking = false;
}

// A forced node shows an expander even with no children, so a folder not yet read can be opened;
// TreeItemExpanded reads only forced nodes.
void TDlgDirTree::SetForced(QTreeWidgetItem* Node, bool Forced)
{
  Node->setData(colName, DirTreeRoleForced, Forced);
  Node->setChildIndicatorPolicy(Forced ? QTreeWidgetItem::ShowIndicator
                                       : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

// Appends the image, makes its icon at once and returns its index, which indexes FIcons as well.
int TDlgDirTree::AddImage(const QImage& Picture)
{
  const int i = FImages.Add(Picture);
  RebuildIcons();
  return i;
}

void TDlgDirTree::RebuildIcons()
{
  // Icons made for the images not yet shown.
  for (int i = int(FIcons.size()); i < FImages.Count(); ++i) {
    const TVXImageList::Entry& e = FImages.Get(i);
    QImage img = e.Color.copy();
    for (int y = 0; y < img.height(); ++y) {
      // A pixel with a non-zero mask byte becomes fully transparent (0); any other pixel whose
      // alpha is 0 is made opaque.
      auto* px = reinterpret_cast<QRgb*>(img.scanLine(y));
      const uchar* m = e.Mask.constScanLine(y);
      for (int x = 0; x < img.width(); ++x)
        if (m[x] != 0)
          px[x] = 0;
        else if (qAlpha(px[x]) == 0)
          px[x] |= 0xFF000000u;
    }
    FIcons.push_back(QIcon(QPixmap::fromImage(img)));
  }
}

// The index is stored even when it has no icon; the icon is set only for an index within FIcons.
void TDlgDirTree::SetNodeImage(QTreeWidgetItem* Node, int Index)
{
  Node->setData(colName, DirTreeRoleImage, Index);
  if (Index >= 0 && Index < int(FIcons.size()))
    Node->setIcon(colName, FIcons[size_t(Index)]);
}

// Any read under way is cancelled first. The tree gets one forced top node, named by ShownName,
// that holds the drive path; expanding it once it is in the tree makes TreeItemExpanded start
// reading the drive's root.
void TDlgDirTree::FillTreeForDrive(const QString& Drive)
{
  CancelReading();
  Tree->clear();
  auto* top = new QTreeWidgetItem;
  top->setText(colName, ShownName(Drive));
  top->setData(colName, DirTreeRolePath, Drive);
  SetForced(top, true);
  QFileIconProvider icons;
  icons.setOptions(QFileIconProvider::DontUseCustomDirectoryIcons);
  SetNodeImage(top, AddImage(icons.icon(QFileInfo(Drive)).pixmap(16, 16).toImage()));
  Tree->addTopLevelItem(top);
  top->setExpanded(true);
}

void TDlgDirTree::TreeItemExpanded(QTreeWidgetItem* Node)
{
  // SuppressExpand marks expands and collapses the dialog makes itself.
  if (SuppressExpand)
    return;
  if (Reading() || Node->childCount() > 0) {
    // One folder at a time; a node read already stays as it is.
    if (Node->childCount() == 0) {
      SuppressExpand = true;
      Node->setExpanded(false);
      SuppressExpand = false;
    }
    return;
  }
  // Only folders with an expander are read (links are never followed).
  if (!Node->data(colName, DirTreeRoleForced).toBool() || DirTreeDepth(Node) >= DirTreeMaxDepth) {
    SuppressExpand = true;
    Node->setExpanded(false);
    SuppressExpand = false;
    return;
  }
  // Until FolderRead arrives the node stays open and empty, and the tree is locked by SetReading.
  if (FScanner->StartFolder(NodePath(Node)))
    SetReading(Node);
}

// A node starts reading mode and null ends it. While reading, the tree and the tick buttons are
// disabled and the counter starts at 0.
void TDlgDirTree::SetReading(QTreeWidgetItem* Node)
{
  FReadingNode = Node;
  const bool on = Node != nullptr;
  Tree->setEnabled(!on);
  BtnAlle->setEnabled(!on);
  BtnKeiner->setEnabled(!on);
  lblLesen->setVisible(on);
  BtnLesenAbbrechen->setVisible(on);
  if (on)
    ScanProgress(0);
  UpdatePageControls();
}

// Fills the localized message with the number of entries read so far.
void TDlgDirTree::ScanProgress(uint32_t Count)
{
  lblLesen->setText(
    GetFormText(QStringLiteral("msgLesen")).replace(QStringLiteral("%d"), QString::number(Count)));
}

// The node is saved before SetReading(nullptr) clears FReadingNode. It is then collapsed under
// SuppressExpand, so TreeItemCollapsed leaves it alone.
void TDlgDirTree::CancelReading()
{
  if (!Reading())
    return;
  FScanner->Cancel();
  QTreeWidgetItem* n = FReadingNode;
  SetReading(nullptr);
  SuppressExpand = true;
  n->setExpanded(false);
  SuppressExpand = false;
}

void TDlgDirTree::FolderRead(const TFolderListing& Listing)
{
  // A listing that arrives when no read is pending, for example after a cancel, is dropped.
  QTreeWidgetItem* node = FReadingNode;
  if (!node)
    return;
  SetReading(nullptr);
  std::vector<const TFolderEntry*> entries;
  // "." and "..", and any entry named "Recycled" in any case, are left out.
  for (const TFolderEntry& e : Listing.Entries)
    if (e.Name != QLatin1String(".") && e.Name != QLatin1String("..") &&
        e.Name.compare(QLatin1String("Recycled"), Qt::CaseInsensitive) != 0)
      entries.push_back(&e);
  // Unreadable or empty folders are closed again so no empty branch stays open.
  if (!Listing.Readable || entries.empty()) {
    // Nothing to open.
    SuppressExpand = true;
    node->setExpanded(false);
    SuppressExpand = false;
    return;
  }
  // Stable sort by SortKey: folders first, then files, each by name ignoring case. Links count as
  // files, so they are never opened as folders.
  std::stable_sort(entries.begin(), entries.end(), [](const TFolderEntry* A, const TFolderEntry* B) {
    return SortKey(A->Name, A->IsFolder && !A->IsLink) < SortKey(B->Name, B->IsFolder && !B->IsLink);
  });

  // Ticking the node and its ancestors must not start TreeItemChanged's propagation; the top node
  // has no box and is skipped.
  FTicking = true;
  if (node->parent()) {
    // The node itself and its ancestors are ticked.
    for (QTreeWidgetItem* p = node; p->parent(); p = p->parent())
      p->setCheckState(colName, Qt::Checked);
  }
  QFileIconProvider icons;
  icons.setOptions(QFileIconProvider::DontUseCustomDirectoryIcons);
  QMimeDatabase mime;
  // Every folder shows the same type text, the system's description of the directory MIME type.
  const QString folderType = mime.mimeTypeForName(QStringLiteral("inode/directory")).comment();
  const QLocale loc = QLocale::system();
  const QString timeFormat = DirTreeTimeFormat();
  const QString base = NodePath(node);
  QList<QTreeWidgetItem*> children;
  for (const TFolderEntry* e : entries) {
    auto* c = new QTreeWidgetItem;
    c->setText(colName, e->Name);
    c->setFlags(c->flags() | Qt::ItemIsUserCheckable);
    // Each new entry starts ticked. The children are not in the tree yet, so setting their ticks
    // sends no change signal.
    c->setCheckState(colName, Qt::Checked);
    // The full path is built without doubling a slash that the base path already ends with.
    const QFileInfo fi(base.endsWith(QLatin1Char('/')) ? base + e->Name : base + QLatin1Char('/') + e->Name);
    const bool folder = e->IsFolder && !e->IsLink;
    QString type;
    if (folder) {
      type = folderType;
      // A folder gets an expander only when the scanner found entries in it that can be shown.
      SetForced(c, e->HasVisibleEntries);
    } else {
      // File types come from the name's extension alone, so the file content is not read.
      type = mime.mimeTypeForFile(fi, QMimeDatabase::MatchExtension).comment();
      SetForced(c, false);
      c->setText(colSize, SizeText(e->Size));
      c->setText(colType, type);
      c->setText(colDate, platform::ShortDateText(e->LastWrite.date(), loc));
      c->setText(colTime, e->LastWrite.time().toString(timeFormat));
    }
    // One icon per type, but programs, icon files and shortcuts carry their own.
    const QString ext = fi.suffix().toLower();
    const bool own =
      !folder && (ext == QLatin1String("exe") || ext == QLatin1String("ico") || ext == QLatin1String("lnk"));
    int index;
    // The first icon made for a type is used again for every later entry of that type, except for
    // exe, ico and lnk files, which always get their own icon.
    if (!own && TypeIcons.contains(type)) {
      index = TypeIcons.value(type);
    } else {
      index = AddImage(icons.icon(fi).pixmap(16, 16).toImage());
      TypeIcons.insert(type, index);
    }
    SetNodeImage(c, index);
    children.append(c);
  }
  // All children are added in one call, then the node is reopened under SuppressExpand so no new
  // read starts.
  node->addChildren(children);
  FTicking = false;
  SuppressExpand = true;
  node->setExpanded(true);
  SuppressExpand = false;
}

void TDlgDirTree::TreeItemCollapsed(QTreeWidgetItem* Node)
{
  // Collapses the dialog makes itself keep the node's children.
  if (SuppressExpand)
    return;
  // Opening it again reads the folder afresh.
  qDeleteAll(Node->takeChildren());
}

void TDlgDirTree::TreeItemChanged(QTreeWidgetItem* Node, int Column)
{
  // Ignored during the dialog's own changes, for other columns and for top nodes, which have no
  // box.
  if (FTicking || Column != colName || !Node->parent())
    return;
  FTicking = true;
  // Ticking a node also ticks all its ancestors below the top; unticking clears the node and its
  // whole subtree. FTicking keeps these changes from coming back here.
  if (Node->checkState(colName) == Qt::Checked) {
    for (QTreeWidgetItem* p = Node->parent(); p && p->parent(); p = p->parent())
      p->setCheckState(colName, Qt::Checked);
  } else {
    std::vector<QTreeWidgetItem*> below;
    DirTreePreOrder(Node, below);
    for (QTreeWidgetItem* n : below)
      n->setCheckState(colName, Qt::Unchecked);
  }
  FTicking = false;
}

void TDlgDirTree::BuildTreeData()
{
  TVXTreeData& d = *FTreeData;
  // The layout stays; lines and images are made anew.
  d.Clear();
  std::vector<QTreeWidgetItem*> order;
  for (int i = 0; i < Tree->topLevelItemCount(); ++i)
    DirTreePreOrder(Tree->topLevelItem(i), order);
  QHash<QTreeWidgetItem*, int> index;
  index.reserve(qsizetype(order.size()));
  // The masks of the nodes on the way down: bit d for every node at depth
  // d that is the last child of its parent.
  std::vector<uint32_t> maskAt(size_t(DirTreeMaxDepth) + 2, 0);
  // Every node becomes a line, unticked ones too, with Shown false; index maps each node to its
  // line for MarkLastShown.
  for (QTreeWidgetItem* n : order) {
    index.insert(n, d.GetCount());
    TVXTreeItem* it = d.AddItem();
    // Deeper nodes are stored at DirTreeMaxDepth.
    const int depth = std::min(DirTreeDepth(n), DirTreeMaxDepth);
    it->Name = n->text(colName);
    it->FileSize = n->text(colSize);
    it->FileType = n->text(colType);
    it->FileDate = n->text(colDate);
    it->FileTime = n->text(colTime);
    it->Level = depth;
    // A forced node, a folder not yet read that has entries, counts as having children.
    it->HasChildren = n->childCount() > 0 || n->data(colName, DirTreeRoleForced).toBool();
    it->Expanded = n->isExpanded();
    it->Shown = DirTreeTicked(n);
    it->ImageIndex = n->data(colName, DirTreeRoleImage).toInt();
    // In pre-order the last node seen at depth - 1 is n's parent, so its mask is inherited.
    // Example: top, then A at depth 1 as its parent's last child, then B at depth 2, not last: A
    // gets 0b10, and B inherits 0b10 without adding bit 2.
    uint32_t mask = depth > 0 ? maskAt[size_t(depth - 1)] : 0;
    QTreeWidgetItem* p = n->parent();
    if (p && p->child(p->childCount() - 1) == n)
      DirTreeSetBit(mask, depth);
    maskAt[size_t(depth)] = mask;
    it->LineMask = mask;
  }
  for (int i = 0; i < Tree->topLevelItemCount(); ++i)
    MarkLastShown(Tree->topLevelItem(i), index);
  // The data gets a copy of the dialog's image list, and its icon pictures are made from it.
  d.Images() = FImages;
  d.RebuildIconPictures();
}

// Among Node's ticked children the last one is marked IsLast, even when unticked siblings follow
// it. Only ticked children are searched further, so a hidden branch never gets a mark.
void TDlgDirTree::MarkLastShown(QTreeWidgetItem* Node, const QHash<QTreeWidgetItem*, int>& Index)
{
  QTreeWidgetItem* last = nullptr;
  for (int i = 0; i < Node->childCount(); ++i)
    if (DirTreeTicked(Node->child(i)))
      last = Node->child(i);
  if (last) {
    TVXTreeData& d = *FTreeData;
    const int idx = Index.value(last);
    d.GetItem(idx)->IsLast = true;
    const int level = d.GetItem(idx)->Level;
    // Below the last shown child its branch line goes no further.
    for (int j = idx + 1; j < d.GetCount() && d.GetItem(j)->Level > level; ++j)
      DirTreeSetBit(d.GetItem(j)->LineMask, level);
  }
  for (int i = 0; i < Node->childCount(); ++i)
    if (DirTreeTicked(Node->child(i)))
      MarkLastShown(Node->child(i), Index);
}

void TDlgDirTree::FillTreeFromData()
{
  // Any read is cancelled first. FTicking is held because setting the ticks of nodes already in
  // the tree sends change signals.
  CancelReading();
  FTicking = true;
  Tree->clear();
  TypeIcons.clear();
  // The images come from the data and every icon is made again from index 0.
  FImages = FTreeData->Images();
  FIcons.clear();
  RebuildIcons();
  // lastAt[l] is the latest node at tree depth l; deeper slots are cleared whenever a node is
  // placed.
  std::vector<QTreeWidgetItem*> lastAt(size_t(DirTreeMaxDepth) + 1, nullptr);
  std::vector<std::pair<QTreeWidgetItem*, bool>> expand;
  for (int i = 0; i < FTreeData->GetCount(); ++i) {
    const TVXTreeItem& it = *FTreeData->GetItem(i);
    const int level = std::clamp(it.Level, 0, DirTreeMaxDepth);
    QTreeWidgetItem* parent = nullptr;
    // A line deeper than its predecessor allows goes under the nearest
    // shallower one.
    for (int l = level - 1; l >= 0 && !parent; --l)
      parent = lastAt[size_t(l)];
    auto* n = new QTreeWidgetItem;
    n->setText(colName, it.Name);
    n->setText(colSize, it.FileSize);
    n->setText(colType, it.FileType);
    n->setText(colDate, it.FileDate);
    n->setText(colTime, it.FileTime);
    if (parent) {
      parent->addChild(n);
      n->setFlags(n->flags() | Qt::ItemIsUserCheckable);
      n->setCheckState(colName, it.Shown ? Qt::Checked : Qt::Unchecked);
      SetForced(n, it.HasChildren);
    } else {
      // A line with no shallower node before it becomes a top node whose name is used as its path.
      Tree->addTopLevelItem(n);
      n->setData(colName, DirTreeRolePath, it.Name);
      SetForced(n, true);
    }
    SetNodeImage(n, it.ImageIndex);
    // The first non-zero image index seen for a file type becomes that type's icon for later
    // reads.
    if (it.ImageIndex != 0 && !TypeIcons.contains(it.FileType))
      TypeIcons.insert(it.FileType, it.ImageIndex);
    const int depth = parent ? DirTreeDepth(n) : 0;
    lastAt[size_t(depth)] = n;
    std::fill(lastAt.begin() + depth + 1, lastAt.end(), nullptr);
    expand.emplace_back(n, it.Expanded);
  }
  FTicking = false;
  // Expansion is applied after all nodes exist, and under SuppressExpand, so no folder is read or
  // cleared.
  SuppressExpand = true;
  for (auto& [n, open] : expand)
    n->setExpanded(open);
  SuppressExpand = false;
}

void TDlgDirTree::LayoutFromData()
{
  // UpdatingLayout keeps cbLayoutClick from writing to the data while the controls are being set.
  UpdatingLayout = true;
  const TVXTreeData& d = *FTreeData;
  cbAstlinien->setChecked(d.ShowBranchLines());
  cbIcons->setChecked(d.ShowIcons());
  cbPlusMinus->setChecked(d.ShowPlusMinus());
  cbDateigroesse->setChecked(d.ShowFileSize());
  cbDateityp->setChecked(d.ShowFileType());
  cbDateidatum->setChecked(d.ShowFileDate());
  cbDateiUhrzeit->setChecked(d.ShowFileTime());
  // The time can be chosen only while the date is shown.
  cbDateiUhrzeit->setEnabled(d.ShowFileDate());
  rbSpalten1->setChecked(d.ColumnCount() == 1);
  rbSpalten2->setChecked(d.ColumnCount() == 2);
  rbSpalten3->setChecked(d.ColumnCount() == 3);
  UpdatingLayout = false;
  pb->update();
}

void TDlgDirTree::cbLayoutClick()
{
  // Every option is read back into the data at each click, not just the one clicked.
  if (UpdatingLayout)
    return;
  TVXTreeData& d = *FTreeData;
  d.SetShowBranchLines(cbAstlinien->isChecked());
  d.SetShowIcons(cbIcons->isChecked());
  d.SetShowPlusMinus(cbPlusMinus->isChecked());
  d.SetShowFileSize(cbDateigroesse->isChecked());
  d.SetShowFileType(cbDateityp->isChecked());
  d.SetShowFileDate(cbDateidatum->isChecked());
  // Turning off the date also clears and disables the time.
  if (!cbDateidatum->isChecked())
    cbDateiUhrzeit->setChecked(false);
  cbDateiUhrzeit->setEnabled(cbDateidatum->isChecked());
  d.SetShowFileTime(cbDateiUhrzeit->isChecked());
  // A radio button picks the column count: three, two, or else one.
  d.SetColumnCount(rbSpalten3->isChecked() ? 3 : rbSpalten2->isChecked() ? 2 : 1);
  pb->update();
}

void TDlgDirTree::pbPaint()
{
  QPainter p(pb);
  // Paints on a screen-type canvas at the screen's resolution.
  platform::PainterCanvas c(&p, platform::DT_RASDISPLAY, platform::Screen().PixelsPerInchX(),
                            platform::Screen().PixelsPerInchY());
  TScaleCanvas s(&c);
  s.Reset(sdScreen);
  platform::Font f;
  f.SetPixelsPerInch(72);
  f.SetName(QStringLiteral("Arial"));
  f.SetSize(8);
  f.SetColor(clBlack);
  s.SetFont(f);
  s.GetPen().Width = 1;
  s.GetPen().Color = clGray;
  s.GetPen().Style = platform::PenStyle::Solid;
  FTreeData->Draw(s, 50, 50, 95, 95, 0);
}

bool EditDirTree(TVXTreeData& Data, QWidget* Parent)
{
  // With no parent the active window is used. SetData chooses the starting page.
  TDlgDirTree dlg(Parent ? Parent : QApplication::activeWindow());
  dlg.SetData(Data);
  if (dlg.exec() != QDialog::Accepted)
    return false;
  // Only on OK is the dialog's data copied back; otherwise Data keeps its state.
  Data.Assign(dlg.TreeData());
  return true;
}
