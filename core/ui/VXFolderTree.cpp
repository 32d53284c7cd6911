#include "core/ui/VXFolderTree.h"

#include "core/Localizer.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/STDrivesList.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMouseEvent>

namespace {

enum { RolePath = Qt::UserRole, RoleKind, RoleName, RoleRead };

QString ChildPath(const QString& Parent, const QString& Name)
{
  return Parent.endsWith(QLatin1Char('/')) ? Parent + Name : Parent + QLatin1Char('/') + Name;
}

constexpr QDir::Filters FolderFilter = QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden;

bool HasSubfolders(const QString& Path)
{
  QDirIterator It(Path, FolderFilter);
  return It.hasNext();
}

// Whether Path is Base or lies below it.
bool Below(const QString& Path, const QString& Base)
{
  if (Base.isEmpty())
    return false;
  if (Base == QLatin1String("/"))
    return Path.startsWith(QLatin1Char('/'));
  return Path == Base || Path.startsWith(Base + QLatin1Char('/'));
}

QString FolderTreeComputerName() { return GetLangText(QStringLiteral("IDS_MYCOMPUTER")); }

} // namespace

TVXFolderTree::TVXFolderTree(QWidget* Parent) : QTreeWidget(Parent)
{
  setHeaderHidden(true);
  setColumnCount(1);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* Node) {
    RunCommand([&] {
      if (!Enumerate(Node))
        Node->setExpanded(false);
    });
  });
  connect(this, &QTreeWidget::currentItemChanged, this, [this] {
    RunCommand([&] {
      if (OnChange)
        OnChange();
    });
  });
}

TVXFolderTree::~TVXFolderTree() = default;

uint8_t TVXFolderTree::Kind(const QTreeWidgetItem* Node) { return uint8_t(Node->data(0, RoleKind).toUInt()); }

QString TVXFolderTree::NodePath(const QTreeWidgetItem* Node) { return Node->data(0, RolePath).toString(); }

QString TVXFolderTree::Shown(const QString& Name) const
{
  switch (FDisplayMode) {
  case dmUppercase: return Name.toUpper();
  case dmLowercase: return Name.toLower();
  default: return Name;
  }
}

QTreeWidgetItem* TVXFolderTree::AddNode(QTreeWidgetItem* Parent, const QString& Path, const QString& Name,
                                        uint8_t NodeKind)
{
  auto* Node = Parent ? new QTreeWidgetItem(Parent) : new QTreeWidgetItem(this);
  Node->setData(0, RolePath, Path);
  Node->setData(0, RoleKind, NodeKind);
  Node->setData(0, RoleName, Name);
  Node->setText(0, Shown(Name));
  QFileIconProvider Icons;
  Node->setIcon(0, NodeKind == nkComputer ? Icons.icon(QFileIconProvider::Computer)
                                          : Icons.icon(QFileIconProvider::Folder));
  return Node;
}

bool TVXFolderTree::Enumerate(QTreeWidgetItem* Node)
{
  if (Node->data(0, RoleRead).toBool())
    return Node->childCount() > 0;
  Node->setData(0, RoleRead, true);
  const QString Path = NodePath(Node);
  bool Added = false;
  if (!Path.isEmpty()) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore
    {
      ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    const QFileInfoList Entries = QDir(Path).entryInfoList(FolderFilter, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& E : Entries) {
      QTreeWidgetItem* Child = AddNode(Node, ChildPath(Path, E.fileName()), E.fileName(), nkItem);
      Child->setChildIndicatorPolicy(HasSubfolders(Child->data(0, RolePath).toString())
                                       ? QTreeWidgetItem::ShowIndicator
                                       : QTreeWidgetItem::DontShowIndicator);
      Added = true;
    }
  }
  Node->setChildIndicatorPolicy(Node->childCount() > 0 ? QTreeWidgetItem::ShowIndicator
                                                       : QTreeWidgetItem::DontShowIndicator);
  return Added || Node->childCount() > 0;
}

void TVXFolderTree::Fill()
{
  setUpdatesEnabled(false);
  const QString Home = QDir::homePath();
  FRoot = AddNode(nullptr, Home, QDir::home().dirName(), nkDesktop);
  FComputer = AddNode(FRoot, QString(), FolderTreeComputerName(), nkComputer);
  FComputer->setData(0, RoleRead, true);
  QFileIconProvider Icons;
  QStringList Seen;
  for (const TVolumeInfo& V : MountedVolumes()) {
    if (IsPseudoVolume(V) || Seen.contains(V.RootPath))
      continue;
    Seen << V.RootPath;
    const QString Name = V.Name.isEmpty() || V.RootPath == QLatin1String("/")
                           ? V.RootPath
                           : V.Name + QStringLiteral(" (") + V.RootPath + QLatin1Char(')');
    QTreeWidgetItem* Drive = AddNode(FComputer, V.RootPath, Name, nkItem);
    Drive->setIcon(0, Icons.icon(QFileIconProvider::Drive));
    Drive->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  }
  Enumerate(FRoot);
  FRoot->setExpanded(true);
  FComputer->setExpanded(true);
  setUpdatesEnabled(true);
}

void TVXFolderTree::SetActive(bool Value)
{
  if (Value == FActive)
    return;
  FActive = Value;
  if (Value) {
    Fill();
  } else {
    clear();
    FRoot = FComputer = nullptr;
  }
}

void TVXFolderTree::LocalizeNodes()
{
  if (!FComputer)
    return;
  FComputer->setData(0, RoleName, FolderTreeComputerName());
  FComputer->setText(0, Shown(FolderTreeComputerName()));
}

void TVXFolderTree::ApplyDisplayMode(QTreeWidgetItem* Node)
{
  Node->setText(0, Shown(Node->data(0, RoleName).toString()));
  for (int I = 0; I < Node->childCount(); ++I)
    ApplyDisplayMode(Node->child(I));
}

void TVXFolderTree::SetDisplayMode(TDisplayMode Value)
{
  FDisplayMode = Value;
  for (int I = 0; I < topLevelItemCount(); ++I)
    ApplyDisplayMode(topLevelItem(I));
}

void TVXFolderTree::GetSelectedPath(QString& Path) const
{
  Path.clear();
  const QTreeWidgetItem* Node = currentItem();
  if (Node && (Kind(Node) == nkItem || Kind(Node) == nkDesktop))
    Path = NodePath(Node);
}

QTreeWidgetItem* TVXFolderTree::StartNode(const QString& Path) const
{
  QTreeWidgetItem* Best = nullptr;
  qsizetype BestLength = -1;
  auto Try = [&](QTreeWidgetItem* Node) {
    const QString P = NodePath(Node);
    if (Below(Path, P) && P.size() > BestLength) {
      Best = Node;
      BestLength = P.size();
    }
  };
  if (FRoot)
    Try(FRoot);
  if (FComputer)
    for (int I = 0; I < FComputer->childCount(); ++I)
      Try(FComputer->child(I));
  return Best;
}

void TVXFolderTree::RefreshNode(QTreeWidgetItem* Node)
{
  setUpdatesEnabled(false);
  for (int I = Node->childCount() - 1; I >= 0; --I)
    if (Node->child(I) != FComputer)
      delete Node->takeChild(I);
  Node->setData(0, RoleRead, false);
  if (Node != FRoot)
    Node->setExpanded(false);
  else
    Enumerate(Node);
  Node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  setUpdatesEnabled(true);
}

QTreeWidgetItem* TVXFolderTree::SelectPath(const QString& Value)
{
  if (Value.isEmpty() || !FActive)
    return nullptr;
  QString Path = Value;
  while (Path.size() > 1 && Path.endsWith(QLatin1Char('/')))
    Path.chop(1);
  QTreeWidgetItem* Start = StartNode(Path);
  if (!Start)
    return nullptr;
  QTreeWidgetItem* Node = Start;
  QString Acc = NodePath(Start);
  const QStringList Parts = Path.mid(Acc.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
  for (const QString& Part : Parts) {
    Enumerate(Node);
    Acc = ChildPath(Acc, Part);
    QTreeWidgetItem* Next = nullptr;
    for (int I = 0; I < Node->childCount() && !Next; ++I)
      if (NodePath(Node->child(I)) == Acc)
        Next = Node->child(I);
    if (!Next)
      break;
    Node->setExpanded(true);
    Node = Next;
  }
  for (QTreeWidgetItem* P = Node->parent(); P; P = P->parent())
    P->setExpanded(true);
  setCurrentItem(Node);
  scrollToItem(Node);
  if (!QFileInfo(NodePath(Node)).isDir()) {
    RefreshNode(Start);
    return nullptr;
  }
  return Node;
}

// A double click reads the volume of a vanished folder anew.
void TVXFolderTree::mouseDoubleClickEvent(QMouseEvent* Event)
{
  RunCommand([&] {
    QTreeWidgetItem* Node = currentItem();
    if (Node && Kind(Node) == nkItem && !QFileInfo(NodePath(Node)).isDir())
      if (QTreeWidgetItem* Start = StartNode(NodePath(Node))) {
        RefreshNode(Start);
        return;
      }
    QTreeWidget::mouseDoubleClickEvent(Event);
  });
}
