/*
 * Shows a folder tree whose top node is the home folder (nkDesktop). Below it sit a Computer node
 * listing the mounted volumes and, as the options say, recycle bin and network nodes. Each item
 * keeps its path, kind, unconverted name and a read flag in data roles. Folders are listed lazily
 * by Enumerate on expansion. ReReadFolder later merges disk changes into a read folder without
 * rebuilding it. A file-system watcher on the expanded, read folders and the selected folder feeds
 * a 100 ms batch into ShellChangeNotify, and the mount table's descriptor triggers MountsChanged.
 * While the tree is hidden nothing is watched; on showing, the modification times stored by
 * NoteRead decide which folders to read again. SetActive(true) builds the tree; most calls do
 * nothing before that.
 */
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
#include <QGuiApplication>
#include <QHideEvent>
#include <QMouseEvent>
#include <QSessionManager>
#include <QShowEvent>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <utility>

namespace {

// RolePath holds the full path (empty for Computer and the option nodes); RoleName holds the name
// before display casing; RoleRead records whether the children were listed.
enum { RolePath = Qt::UserRole, RoleKind, RoleName, RoleRead };

QString ChildPath(const QString& Parent, const QString& Name)
{
  // ChildPath("/", "usr") gives "/usr"; ChildPath("/home", "a") gives "/home/a".
  return Parent.endsWith(QLatin1Char('/')) ? Parent + Name : Parent + QLatin1Char('/') + Name;
}

// Hidden folders are included; files and the "." and ".." entries are not.
constexpr QDir::Filters FolderFilter = QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden;

bool HasSubfolders(const QString& Path)
{
  // Only a first entry is looked for; the folder is not listed in full.
  QDirIterator It(Path, FolderFilter);
  return It.hasNext();
}

// Whether Path is Base or lies below it.
bool Below(const QString& Path, const QString& Base)
{
  // An empty base (Computer, option nodes) contains nothing, so StartNode and FindNodes pass over
  // those nodes.
  if (Base.isEmpty())
    return false;
  if (Base == QLatin1String("/"))
    return Path.startsWith(QLatin1Char('/'));
  // Testing Base plus '/' keeps "/home/ab" from counting as below "/home/a".
  return Path == Base || Path.startsWith(Base + QLatin1Char('/'));
}

// The folder Path lies in ("/" for a folder of the root).
QString FolderTreeParentOf(const QString& Path)
{
  // "/home/a" gives "/home" and "/home" gives "/". A path without a slash gives an empty string,
  // which FindNodes matches to no node.
  const qsizetype slash = Path.lastIndexOf(QLatin1Char('/'));
  if (slash < 0)
    return QString();
  return slash == 0 ? QStringLiteral("/") : Path.left(slash);
}

QString FolderTreeComputerName() { return GetLangText(QStringLiteral("IDS_MYCOMPUTER")); }

// The nodes the options add, with their option and the desktop's name.
struct TFolderTreeVirtual
{
  uint8_t Kind;
  TFolderOption Option;
  const char* Text;
};
constexpr TFolderTreeVirtual FolderTreeVirtuals[] = {
  {TVXFolderTree::nkRecycleBin, foRecycleBin, "IDS_RECYCLEBIN"},
  {TVXFolderTree::nkNetwork, foNetworkNeighborhood, "IDS_NETWORK"},
};

// A kind that is not in the table gets an empty name.
QString FolderTreeVirtualName(uint8_t Kind)
{
  for (const TFolderTreeVirtual& V : FolderTreeVirtuals)
    if (V.Kind == Kind)
      return GetLangText(QString::fromLatin1(V.Text));
  return QString();
}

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
  // A set gathers the paths, so a burst yields one re-read per folder. Each notice restarts the
  // timer, extending the quiet window.
  connect(FWatcher, &QFileSystemWatcher::directoryChanged, this, [this](const QString& Path) {
    // A notice still on its way when the tree went off the screen.
    if (!isVisible())
      return;
    FChangedFolders.insert(Path);
    FChangeTimer->start();
  });
  connect(FChangeTimer, &QTimer::timeout, this, [this] {
    RunCommand([&] {
      // The set is emptied before the re-reads, so notices arriving during them start a new batch.
      const QSet<QString> changed = std::exchange(FChangedFolders, {});
      for (const QString& p : changed)
        ShellChangeNotify(scUpdateDir, p);
    });
  });
  connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* Node) {
    RunCommand([&] {
      // A folder read before and changed since (while it was not watched)
      // is read anew.
      const QString path = NodePath(Node);
      // A node never read before needs no check: Enumerate lists it fresh.
      if (Node->data(0, RoleRead).toBool() && !path.isEmpty() && ChangedSinceRead(path))
        ReReadFolder(Node);
      // A folder that turns out to have no subfolders folds shut again; Enumerate has already
      // hidden its expander.
      if (!Enumerate(Node))
        Node->setExpanded(false);
      SyncWatches();
    });
  });
  connect(this, &QTreeWidget::itemCollapsed, this, [this] { RunCommand([&] { SyncWatches(); }); });
  connect(this, &QTreeWidget::currentItemChanged, this, [this] {
    RunCommand([&] {
      SyncWatches();
      if (OnChange)
        OnChange();
    });
  });
#ifndef QT_NO_SESSIONMANAGER
  if (auto* App = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    connect(App, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& Manager) {
      RunCommand([&] {
        // The logout is cancelled only when the handler refuses and the session manager allows
        // interaction.
        if (!EndSessionQuery() && Manager.allowsInteraction())
          Manager.cancel();
      });
    });
#endif
  // The kernel marks the mount table as changed (an exceptional condition
  // on the open file) whenever something is mounted or unmounted.
  FMountsFd = ::open("/proc/self/mounts", O_RDONLY | O_CLOEXEC);
  // If the mount table cannot be opened, mounts are followed only through the scMediaInserted and
  // scMediaRemoved notices.
  if (FMountsFd >= 0) {
    FMountNotifier = new QSocketNotifier(FMountsFd, QSocketNotifier::Exception, this);
    connect(FMountNotifier, &QSocketNotifier::activated, this,
            [this] { RunCommand([&] { MountsChanged(); }); });
  }
}

TVXFolderTree::~TVXFolderTree()
{
  // The notifier goes before its descriptor is closed, so it never watches a closed descriptor.
  delete FMountNotifier;
  if (FMountsFd >= 0)
    ::close(FMountsFd);
}

bool TVXFolderTree::EndSessionQuery()
{
  bool CanEnd = true;
  // Ending the session is allowed unless the handler sets CanEnd to false.
  if (OnEndSessionQuery)
    OnEndSessionQuery(CanEnd);
  return CanEnd;
}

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
  // The visible text carries the display casing; RoleName keeps the name as found, for re-casing
  // and comparisons.
  Node->setText(0, Shown(Name));
  QFileIconProvider Icons;
  switch (NodeKind) {
  case nkComputer: Node->setIcon(0, Icons.icon(QFileIconProvider::Computer)); break;
  case nkRecycleBin: Node->setIcon(0, Icons.icon(QFileIconProvider::Trashcan)); break;
  case nkNetwork: Node->setIcon(0, Icons.icon(QFileIconProvider::Network)); break;
  default: Node->setIcon(0, Icons.icon(QFileIconProvider::Folder)); break;
  }
  return Node;
}

bool TVXFolderTree::Enumerate(QTreeWidgetItem* Node)
{
  // A node already read answers from its present children without touching the disk.
  if (Node->data(0, RoleRead).toBool())
    return Node->childCount() > 0;
  // The flag is set first. A node with an empty path (Computer, option nodes) then counts as read
  // with the children it has.
  Node->setData(0, RoleRead, true);
  const QString Path = NodePath(Node);
  bool Added = false;
  if (!Path.isEmpty()) {
    NoteRead(Path);
    // The local Restore object puts the cursor back when the block is left, however it is left.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore
    {
      ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    // The listing is sorted by name ignoring case, the order ReReadFolder keeps when it inserts
    // new folders.
    const QFileInfoList Entries = QDir(Path).entryInfoList(FolderFilter, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& E : Entries) {
      QTreeWidgetItem* Child = AddNode(Node, ChildPath(Path, E.fileName()), E.fileName(), nkItem);
      // Each child is probed for subfolders so it shows an expander without being read.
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
  // The root is the home folder, named after its last path component.
  FRoot = AddNode(nullptr, Home, QDir::home().dirName(), nkDesktop);
  FComputer = AddNode(FRoot, QString(), FolderTreeComputerName(), nkComputer);
  // Computer counts as read so Enumerate never lists the disk for it; its children are the volume
  // nodes.
  FComputer->setData(0, RoleRead, true);
  for (const auto& [RootPath, Name] : ShownVolumes())
    AddVolumeNode(RootPath, Name, FComputer->childCount());
  // The home folder is read at once because the root is shown open.
  Enumerate(FRoot);
  FRoot->setExpanded(true);
  FComputer->setExpanded(true);
  // The option nodes are added after the home folders; foVirtualFirst moves them to the front.
  ApplyFolderOptions();
  setUpdatesEnabled(true);
  SyncWatches();
}

QList<QPair<QString, QString>> TVXFolderTree::ShownVolumes()
{
  QList<QPair<QString, QString>> Out;
  QStringList Seen;
  for (const TVolumeInfo& V : MountedVolumes()) {
    // Pseudo volumes and repeated mount points are skipped; the first entry for a mount point is
    // kept.
    if (IsPseudoVolume(V) || Seen.contains(V.RootPath))
      continue;
    Seen << V.RootPath;
    // "/" and unnamed volumes show their mount point; others show "name (mount point)".
    const QString Name = V.Name.isEmpty() || V.RootPath == QLatin1String("/")
                           ? V.RootPath
                           : V.Name + QStringLiteral(" (") + V.RootPath + QLatin1Char(')');
    Out.append({V.RootPath, Name});
  }
  return Out;
}

QTreeWidgetItem* TVXFolderTree::AddVolumeNode(const QString& RootPath, const QString& Name, int At)
{
  QTreeWidgetItem* Drive = AddNode(FComputer, RootPath, Name, nkItem);
  // Example: three volumes, At 1: the new node is taken from index 3 and inserted at 1.
  if (At < FComputer->childCount() - 1)
    FComputer->insertChild(At, FComputer->takeChild(FComputer->childCount() - 1));
  QFileIconProvider Icons;
  Drive->setIcon(0, Icons.icon(QFileIconProvider::Drive));
  // The expander is shown before reading; Enumerate hides it on the first expansion if the volume
  // has no folders.
  Drive->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  return Drive;
}

void TVXFolderTree::MountsChanged()
{
  if (!FActive || !FComputer)
    return;
  const QList<QPair<QString, QString>> Volumes = ShownVolumes();
  auto Listed = [&](const QString& Path) {
    for (const auto& V : Volumes)
      if (V.first == Path)
        return true;
    return false;
  };
  setUpdatesEnabled(false);
  // Volumes no longer mounted are removed; a selection inside one moves up to Computer.
  RemoveChildren(FComputer, [&](QTreeWidgetItem* Drive) { return Listed(NodePath(Drive)); });
  for (int K = 0; K < Volumes.size(); ++K) {
    const auto& [RootPath, Name] = Volumes[K];
    QTreeWidgetItem* Drive = nullptr;
    for (int I = 0; I < FComputer->childCount() && !Drive; ++I)
      if (NodePath(FComputer->child(I)) == RootPath)
        Drive = FComputer->child(I);
    if (!Drive) {
      // K follows the volume list's order, so a new volume goes to its listed position.
      AddVolumeNode(RootPath, Name, K);
    } else if (Drive->data(0, RoleName).toString() != Name) {
      // Another medium in the same place.
      Drive->setData(0, RoleName, Name);
      Drive->setText(0, Shown(Name));
      // A new medium at the same mount point drops the old medium's folders.
      RefreshNode(Drive);
    }
  }
  setUpdatesEnabled(true);
  SyncWatches();
}

QTreeWidgetItem* TVXFolderTree::VirtualNode(uint8_t NodeKind) const
{
  if (!FRoot)
    return nullptr;
  // Only the root's direct children are searched; the option nodes live there.
  for (int I = 0; I < FRoot->childCount(); ++I)
    if (Kind(FRoot->child(I)) == NodeKind)
      return FRoot->child(I);
  return nullptr;
}

void TVXFolderTree::SetFolderOptions(SFolderOption Value)
{
  FOptions = Value;
  if (FActive)
    ApplyFolderOptions();
}

void TVXFolderTree::ApplyFolderOptions()
{
  if (!FRoot)
    return;
  for (const TFolderTreeVirtual& V : FolderTreeVirtuals) {
    QTreeWidgetItem* Node = VirtualNode(V.Kind);
    if ((FOptions & V.Option) && !Node) {
      // Shown, not browsed: no folder path and nothing to expand.
      Node = AddNode(FRoot, QString(), FolderTreeVirtualName(V.Kind), V.Kind);
      Node->setData(0, RoleRead, true);
      Node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
      // The node is moved from the end to the front. With both options and foVirtualFirst, the
      // recycle bin goes to 0 first and the network node then goes before it.
      if (FOptions & foVirtualFirst)
        FRoot->insertChild(0, FRoot->takeChild(FRoot->childCount() - 1));
    } else if (!(FOptions & V.Option) && Node) {
      // The selection moves to the root before the node is deleted, so OnChange reports the root.
      if (currentItem() == Node)
        setCurrentItem(FRoot);
      delete Node;
    }
  }
}

void TVXFolderTree::SetActive(bool Value)
{
  if (Value == FActive)
    return;
  FActive = Value;
  if (Value) {
    Fill();
  } else {
    // clear() deletes every item, so the stored node pointers are reset with it.
    clear();
    FRoot = FComputer = nullptr;
  }
  // A cleared tree has no expanded or selected folders, so every watch is removed.
  SyncWatches();
}

void TVXFolderTree::LocalizeNodes()
{
  if (!FComputer)
    return;
  // Only the Computer and option node names come from language texts; folder names stay as they
  // are.
  FComputer->setData(0, RoleName, FolderTreeComputerName());
  FComputer->setText(0, Shown(FolderTreeComputerName()));
  for (const TFolderTreeVirtual& V : FolderTreeVirtuals)
    if (QTreeWidgetItem* Node = VirtualNode(V.Kind)) {
      Node->setData(0, RoleName, FolderTreeVirtualName(V.Kind));
      Node->setText(0, Shown(FolderTreeVirtualName(V.Kind)));
    }
}

void TVXFolderTree::ApplyDisplayMode(QTreeWidgetItem* Node)
{
  // The stored name is re-cased, so switching the mode back restores the original spelling.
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
  // Computer and the option nodes give an empty path.
  if (Node && (Kind(Node) == nkItem || Kind(Node) == nkDesktop))
    Path = NodePath(Node);
}

QTreeWidgetItem* TVXFolderTree::StartNode(const QString& Path) const
{
  // The longest start node containing Path wins. Example: for "/home/u/docs", the root "/home/u"
  // (7 characters) beats the volumes "/home" and "/".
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
  // Only folder children are removed; Computer and the option nodes under the root stay.
  for (int I = Node->childCount() - 1; I >= 0; --I)
    if (Kind(Node->child(I)) == nkItem)
      delete Node->takeChild(I);
  Node->setData(0, RoleRead, false);
  // A folded node is read again on its next expansion; the root is read again at once because it
  // is shown open.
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
    // The walk goes down one shown level at a time and stops with null when a level is not read or
    // the folder is not shown, so nothing is read from the disk.
    while (node && NodePath(node) != Path) {
      QTreeWidgetItem* next = nullptr;
      for (int i = 0; i < node->childCount() && !next; ++i) {
        QTreeWidgetItem* c = node->child(i);
        if (Kind(c) == nkItem && Below(Path, NodePath(c)))
          next = c;
      }
      node = next;
    }
    // A node reached from two start nodes is listed once.
    if (node && !out.contains(node))
      out << node;
  }
  return out;
}

void TVXFolderTree::RemoveChildren(QTreeWidgetItem* Node, const std::function<bool(QTreeWidgetItem*)>& Keep)
{
  // Going backwards keeps taking index i from shifting children not yet visited.
  for (int i = Node->childCount() - 1; i >= 0; --i) {
    QTreeWidgetItem* c = Node->child(i);
    if (Keep(c))
      continue;
    // If the removed child is the selection or one of its ancestors, the selection moves up to
    // Node first.
    for (QTreeWidgetItem* p = currentItem(); p; p = p->parent())
      if (p == c) {
        setCurrentItem(Node);
        break;
      }
    delete Node->takeChild(i);
  }
}

void TVXFolderTree::ReReadFolder(QTreeWidgetItem* Node)
{
  const QString path = NodePath(Node);
  if (path.isEmpty())
    return;
  // The selected folder opens to show a folder made in it where it had
  // none to show before.
  const bool selected = Node == currentItem();
  if (!Node->data(0, RoleRead).toBool()) {
    // Not read yet: only whether it has folders to show.
    const bool any = HasSubfolders(path);
    Node->setChildIndicatorPolicy(any ? QTreeWidgetItem::ShowIndicator : QTreeWidgetItem::DontShowIndicator);
    if (any && selected)
      Node->setExpanded(true);
    return;
  }
  bool hadNone = true;
  // hadNone is true when the node had no folder children before this read, only Computer or option
  // nodes.
  for (int i = 0; i < Node->childCount() && hadNone; ++i)
    hadNone = Kind(Node->child(i)) != nkItem;
  // The new modification time is recorded before listing, so later changes compare against this
  // read.
  NoteRead(path);
  const QStringList names = QDir(path).entryList(FolderFilter, QDir::Name | QDir::IgnoreCase);
  setUpdatesEnabled(false);
  // Gone: removed, the selection moving up to this folder when it was inside.
  // (Looked up in sets: a folder of thousands is read again in one pass.)
  const QSet<QString> onDisk(names.cbegin(), names.cend());
  RemoveChildren(Node, [&](QTreeWidgetItem* c) {
    // Nodes that are not folders are always kept.
    return Kind(c) != nkItem || onDisk.contains(c->data(0, RoleName).toString());
  });
  QSet<QString> shown;
  for (int i = 0; i < Node->childCount(); ++i)
    if (Kind(Node->child(i)) == nkItem)
      shown.insert(Node->child(i)->data(0, RoleName).toString());
  // New: in their places by name, after the Computer node and the
  // options' nodes put first, before those put last.
  for (const QString& name : names) {
    if (shown.contains(name))
      continue;
    // Example: children [Computer, a, c, RecycleBin] and new "b": Computer gives at 1, "a" sorts
    // before "b" and gives at 2, and the recycle bin after the folders is skipped. The result is
    // [Computer, a, b, c, RecycleBin].
    int at = 0;
    bool folderSeen = false;
    for (int i = 0; i < Node->childCount(); ++i) {
      QTreeWidgetItem* c = Node->child(i);
      if (Kind(c) != nkItem) {
        if (!folderSeen)
          at = i + 1;
        continue;
      }
      folderSeen = true;
      if (QString::compare(c->data(0, RoleName).toString(), name, Qt::CaseInsensitive) < 0)
        at = i + 1;
    }
    QTreeWidgetItem* c = AddNode(Node, ChildPath(path, name), name, nkItem);
    // AddNode appends; the new node is moved to its place.
    Node->insertChild(at, Node->takeChild(Node->childCount() - 1));
    c->setChildIndicatorPolicy(HasSubfolders(NodePath(c)) ? QTreeWidgetItem::ShowIndicator
                                                          : QTreeWidgetItem::DontShowIndicator);
  }
  Node->setChildIndicatorPolicy(Node->childCount() > 0 ? QTreeWidgetItem::ShowIndicator
                                                       : QTreeWidgetItem::DontShowIndicator);
  // The selected folder opens only when it gains its first folders.
  if (selected && hadNone && Node->childCount() > 0)
    Node->setExpanded(true);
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
  // Making or removing a folder changes the listing of its parent.
  case scRmDir: reRead(FolderTreeParentOf(Path)); break;
  case scRenameFolder:
    reRead(FolderTreeParentOf(Path));
    // A move to another folder re-reads both parents; a rename in place re-reads one.
    if (!NewPath.isEmpty() && FolderTreeParentOf(NewPath) != FolderTreeParentOf(Path))
      reRead(FolderTreeParentOf(NewPath));
    break;
  case scUpdateDir:
    // A watched folder that itself went away: its parent shows that.
    reRead(QFileInfo(Path).isDir() ? Path : FolderTreeParentOf(Path));
    break;
  case scMediaInserted:
  case scMediaRemoved:
    MountsChanged();
    // After the volume list is updated, the volume holding Path is re-read, unless the best match
    // for Path is the home root.
    if (QTreeWidgetItem* volume = StartNode(Path))
      if (volume != FRoot)
        RefreshNode(volume);
    break;
  }
}

QStringList TVXFolderTree::WatchedFolders() const { return FWatcher->directories(); }

QStringList TVXFolderTree::ExpandedReadFolders() const
{
  QStringList Out;
  std::function<void(QTreeWidgetItem*)> collect = [&](QTreeWidgetItem* Node) {
    // Recursion stops at a folded node, so folders open inside a folded branch are not collected.
    if (!Node->isExpanded())
      return;
    const QString p = NodePath(Node);
    if (!p.isEmpty() && Node->data(0, RoleRead).toBool())
      Out << p;
    for (int i = 0; i < Node->childCount(); ++i)
      collect(Node->child(i));
  };
  for (int i = 0; i < topLevelItemCount(); ++i)
    collect(topLevelItem(i));
  return Out;
}

void TVXFolderTree::NoteRead(const QString& Path)
{
  FReadAt.insert(Path, QFileInfo(Path).lastModified().toMSecsSinceEpoch());
}

bool TVXFolderTree::ChangedSinceRead(const QString& Path) const
{
  // A path never noted compares with 0.
  return QFileInfo(Path).lastModified().toMSecsSinceEpoch() != FReadAt.value(Path);
}

void TVXFolderTree::showEvent(QShowEvent* Event)
{
  QTreeWidget::showEvent(Event);
  // Only shows and hides by the program start and stop the following, not those coming from the
  // window system.
  if (Event->spontaneous())
    return;
  RunCommand([&] {
    // The notifier was off while hidden, so the mounts are checked once for what was missed.
    if (FMountNotifier && !FMountNotifier->isEnabled()) {
      FMountNotifier->setEnabled(true);
      MountsChanged();
    }
    // The folders that changed while the tree was off the screen, read
    // now: a folder whose time of change moved (a later read of a parent
    // may drop a child's node: each is looked up afresh).
    if (FActive)
      for (const QString& Path : ExpandedReadFolders())
        if (ChangedSinceRead(Path))
          for (QTreeWidgetItem* Node : FindNodes(Path))
            ReReadFolder(Node);
    SyncWatches();
  });
}

void TVXFolderTree::hideEvent(QHideEvent* Event)
{
  QTreeWidget::hideEvent(Event);
  if (Event->spontaneous())
    return;
  // Off the screen (the picture chooser between its uses) the tree follows
  // nothing: a busy folder would keep the program reading it.
  FChangeTimer->stop();
  FChangedFolders.clear();
  if (FMountNotifier)
    FMountNotifier->setEnabled(false);
  RunCommand([&] { SyncWatches(); });
}

void TVXFolderTree::SyncWatches()
{
  QSet<QString> wanted;
  // A hidden tree wants no watches, so all are removed.
  if (isVisible()) {
    for (const QString& p : ExpandedReadFolders())
      wanted.insert(p);
    // The selected folder too, open or not: a folder made in it shows.
    if (const QTreeWidgetItem* current = currentItem(); current && Kind(current) == nkItem)
      wanted.insert(NodePath(current));
  }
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
  // Trailing slashes are trimmed, but "/" itself is kept.
  while (Path.size() > 1 && Path.endsWith(QLatin1Char('/')))
    Path.chop(1);
  QTreeWidgetItem* Start = StartNode(Path);
  if (!Start)
    return nullptr;
  QTreeWidgetItem* Node = Start;
  QString Acc = NodePath(Start);
  // Example: start "/home/u", path "/home/u/a/b": the rest "/a/b" splits into "a" and "b".
  const QStringList Parts = Path.mid(Acc.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
  for (const QString& Part : Parts) {
    // Each level is read if needed before its child is looked for.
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
  // If the selected folder is gone from the disk, its volume or root is read anew and nothing is
  // returned.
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
    // Only a folder node whose folder is gone triggers the refresh; any other double click is
    // handled as usual.
    if (Node && Kind(Node) == nkItem && !QFileInfo(NodePath(Node)).isDir())
      if (QTreeWidgetItem* Start = StartNode(NodePath(Node))) {
        RefreshNode(Start);
        return;
      }
    QTreeWidget::mouseDoubleClickEvent(Event);
  });
}
