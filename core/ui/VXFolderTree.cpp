#include "core/ui/VXFolderTree.h"

#include "core/Localizer.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/STDrivesList.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMouseEvent>
#include <QTimer>

#include <functional>
#include <utility>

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

// The folder Path lies in ("/" for a folder of the root).
QString FolderTreeParentOf(const QString& Path)
{
  const qsizetype slash = Path.lastIndexOf(QLatin1Char('/'));
  if (slash < 0)
    return QString();
  return slash == 0 ? QStringLiteral("/") : Path.left(slash);
}

QString FolderTreeComputerName() { return GetLangText(QStringLiteral("IDS_MYCOMPUTER")); }

} // namespace

TVXFolderTree::TVXFolderTree(QWidget* Parent) : QTreeWidget(Parent)
{
  setHeaderHidden(true);
  setColumnCount(1);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  FWatcher = new QFileSystemWatcher(this);
  // A burst of changes (a folder copied in) is read once.
  FChangeTimer = new QTimer(this);
  FChangeTimer->setSingleShot(true);
  FChangeTimer->setInterval(100);
  connect(FWatcher, &QFileSystemWatcher::directoryChanged, this, [this](const QString& Path) {
    FChangedFolders.insert(Path);
    FChangeTimer->start();
  });
  connect(FChangeTimer, &QTimer::timeout, this, [this] {
    RunCommand([&] {
      const QSet<QString> changed = std::exchange(FChangedFolders, {});
      for (const QString& p : changed)
        ShellChangeNotify(scUpdateDir, p);
    });
  });
  connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* Node) {
    RunCommand([&] {
      if (!Enumerate(Node))
        Node->setExpanded(false);
      SyncWatches();
    });
  });
  connect(this, &QTreeWidget::itemCollapsed, this, [this] { RunCommand([&] { SyncWatches(); }); });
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
  SyncWatches();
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
  SyncWatches();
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
  SyncWatches();
}

QList<QTreeWidgetItem*> TVXFolderTree::FindNodes(const QString& Path) const
{
  // The same folder may be shown twice: below the home folder and below its
  // volume.
  QList<QTreeWidgetItem*> starts;
  if (FRoot)
    starts << FRoot;
  if (FComputer)
    for (int i = 0; i < FComputer->childCount(); ++i)
      starts << FComputer->child(i);
  QList<QTreeWidgetItem*> out;
  for (QTreeWidgetItem* node : starts) {
    if (!Below(Path, NodePath(node)))
      continue;
    while (node && NodePath(node) != Path) {
      QTreeWidgetItem* next = nullptr;
      for (int i = 0; i < node->childCount() && !next; ++i) {
        QTreeWidgetItem* c = node->child(i);
        if (c != FComputer && Below(Path, NodePath(c)))
          next = c;
      }
      node = next;
    }
    if (node && !out.contains(node))
      out << node;
  }
  return out;
}

void TVXFolderTree::ReReadFolder(QTreeWidgetItem* Node)
{
  const QString path = NodePath(Node);
  if (path.isEmpty())
    return;
  if (!Node->data(0, RoleRead).toBool()) {
    // Not read yet: only whether it has folders to show.
    Node->setChildIndicatorPolicy(HasSubfolders(path) ? QTreeWidgetItem::ShowIndicator
                                                      : QTreeWidgetItem::DontShowIndicator);
    return;
  }
  const QStringList names = QDir(path).entryList(FolderFilter, QDir::Name | QDir::IgnoreCase);
  setUpdatesEnabled(false);
  // Gone: removed, the selection moving up to this folder when it was inside.
  for (int i = Node->childCount() - 1; i >= 0; --i) {
    QTreeWidgetItem* c = Node->child(i);
    if (c == FComputer || names.contains(c->data(0, RoleName).toString()))
      continue;
    for (QTreeWidgetItem* p = currentItem(); p; p = p->parent())
      if (p == c) {
        setCurrentItem(Node);
        break;
      }
    delete Node->takeChild(i);
  }
  // New: in their places by name, after the Computer node.
  for (const QString& name : names) {
    int at = 0;
    bool known = false;
    for (int i = 0; i < Node->childCount(); ++i) {
      QTreeWidgetItem* c = Node->child(i);
      if (c == FComputer) {
        at = i + 1;
        continue;
      }
      const QString other = c->data(0, RoleName).toString();
      if (other == name) {
        known = true;
        break;
      }
      if (QString::compare(other, name, Qt::CaseInsensitive) < 0)
        at = i + 1;
    }
    if (known)
      continue;
    QTreeWidgetItem* c = AddNode(Node, ChildPath(path, name), name, nkItem);
    Node->insertChild(at, Node->takeChild(Node->childCount() - 1));
    c->setChildIndicatorPolicy(HasSubfolders(NodePath(c)) ? QTreeWidgetItem::ShowIndicator
                                                          : QTreeWidgetItem::DontShowIndicator);
  }
  Node->setChildIndicatorPolicy(Node->childCount() > 0 ? QTreeWidgetItem::ShowIndicator
                                                       : QTreeWidgetItem::DontShowIndicator);
  setUpdatesEnabled(true);
  SyncWatches();
}

void TVXFolderTree::ShellChangeNotify(TShellChange Kind, const QString& Path, const QString& NewPath)
{
  if (!FActive || Path.isEmpty())
    return;
  auto reRead = [this](const QString& Folder) {
    for (QTreeWidgetItem* n : FindNodes(Folder))
      ReReadFolder(n);
  };
  switch (Kind) {
  case scMkDir:
  case scRmDir: reRead(FolderTreeParentOf(Path)); break;
  case scRenameFolder:
    reRead(FolderTreeParentOf(Path));
    if (!NewPath.isEmpty() && FolderTreeParentOf(NewPath) != FolderTreeParentOf(Path))
      reRead(FolderTreeParentOf(NewPath));
    break;
  case scUpdateDir:
    // A watched folder that itself went away: its parent shows that.
    reRead(QFileInfo(Path).isDir() ? Path : FolderTreeParentOf(Path));
    break;
  case scMediaInserted:
  case scMediaRemoved:
    if (QTreeWidgetItem* volume = StartNode(Path))
      if (volume != FRoot)
        RefreshNode(volume);
    break;
  }
}

QStringList TVXFolderTree::WatchedFolders() const { return FWatcher->directories(); }

void TVXFolderTree::SyncWatches()
{
  QSet<QString> wanted;
  std::function<void(QTreeWidgetItem*)> collect = [&](QTreeWidgetItem* Node) {
    if (!Node->isExpanded())
      return;
    const QString p = NodePath(Node);
    if (!p.isEmpty() && Node->data(0, RoleRead).toBool())
      wanted.insert(p);
    for (int i = 0; i < Node->childCount(); ++i)
      collect(Node->child(i));
  };
  for (int i = 0; i < topLevelItemCount(); ++i)
    collect(topLevelItem(i));
  const QStringList now = FWatcher->directories();
  QStringList drop;
  for (const QString& p : now)
    if (!wanted.contains(p))
      drop << p;
  if (!drop.isEmpty())
    FWatcher->removePaths(drop);
  QStringList add;
  for (const QString& p : wanted)
    if (!now.contains(p) && QFileInfo(p).isDir())
      add << p;
  // Folders that cannot be watched (no rights, too many watches) are simply
  // not followed.
  if (!add.isEmpty())
    FWatcher->addPaths(add);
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
