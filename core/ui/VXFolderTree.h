#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QTreeWidget>

#include <cstdint>
#include <functional>

enum TDisplayMode { dmAsis, dmUppercase, dmLowercase };
class QFileSystemWatcher;
class QSocketNotifier;
class QTimer;

// What the desktop reports about the folders on disk.
enum TShellChange {
  scMkDir,         // Path was made
  scRmDir,         // Path was removed
  scRenameFolder,  // Path became NewPath
  scUpdateDir,     // the folders in Path changed
  scMediaInserted, // a medium came into the drive of Path
  scMediaRemoved,  // and went
};
enum TFolderOption : unsigned { foNetworkNeighborhood = 1, foRecycleBin = 2, foVirtualFirst = 4 };
using SFolderOption = unsigned;

// The folders of the computer as a tree: the home folder at the root,
// "Computer" below it with the root volume and the mounted volumes, and the
// folders (hidden ones too) read when a node is first expanded. Paths use
// "/" and are compared exactly. The options add the desktop's trash
// (trash:///) and network (network:///) under the root as nodes without a
// folder path.
//
// The folders shown expanded, and the selected folder, are watched on
// disk: a folder made, removed or renamed there (in a file manager, say)
// shows in the tree at once, as it does in the desktop's own trees (the
// selected folder opens to show the first folder made in it); a folder
// that changed while it was closed is read again when it opens. The mount table is followed too: a
// medium mounted or unmounted adds or removes its volume's node. A tree off
// the screen follows nothing; shown again, it reads the folders that
// changed meanwhile.
class TVXFolderTree : public QTreeWidget
{
public:
  // Node kinds.
  enum : uint8_t {
    nkItem = 0,
    nkNetwork = 1,
    nkRecycleBin = 2,
    nkComputer = 3,
    nkDesktop = 4,
    nkNetChild = 5
  };

  explicit TVXFolderTree(QWidget* Parent = nullptr);
  ~TVXFolderTree() override;

  bool Active() const { return FActive; }
  // True fills the tree once; False empties it.
  void SetActive(bool Value);
  SFolderOption FolderOptions() const { return FOptions; }
  // foRecycleBin and foNetworkNeighborhood add their node under the root
  // when missing and remove it when left out; foVirtualFirst puts a node
  // added then first among the root's children instead of last.
  void SetFolderOptions(SFolderOption Value);
  TDisplayMode DisplayMode() const { return FDisplayMode; }
  void SetDisplayMode(TDisplayMode Value);

  // The folder of the selected node; empty for the Computer node and
  // without a selection.
  void GetSelectedPath(QString& Path) const;
  // Expands down to the folder of Path and selects it (the deepest folder
  // found when the rest is missing). Null for an empty path and for a
  // folder that vanished from disk (its volume is then read anew).
  QTreeWidgetItem* SelectPath(const QString& Path);

  // Names the Computer node in the current language again; the window that
  // holds the tree calls it after each translation (a language switch).
  void LocalizeNodes();

  // The desktop's change notices: a folder made, removed or renamed reads
  // its parent's node again, a changed folder its own (the nodes that stay
  // keep their expansion and selection); a medium inserted or removed reads
  // its volume's node again. Folders the tree has not read are left alone.
  void ShellChangeNotify(TShellChange Kind, const QString& Path, const QString& NewPath = QString());
  // The folders being watched (the expanded ones and the selected one,
  // while the tree shows).
  QStringList WatchedFolders() const;

  // Reads the mounted volumes again: a new one gets its node under
  // Computer, a vanished one loses it (the selection moving up to Computer
  // when it was inside), one whose label changed is read anew. Called when
  // the system's mount table changes.
  void MountsChanged();
  // Whether the mount table is being followed.
  bool FollowsMounts() const { return FMountNotifier != nullptr; }

  // Asked when the desktop session is about to end; CanEndSession comes
  // preset to true, false keeps the session going.
  std::function<void(bool& CanEndSession)> OnEndSessionQuery;
  // What the session's end gets answered: OnEndSessionQuery's verdict.
  bool EndSessionQuery();

  static uint8_t Kind(const QTreeWidgetItem* Node);
  static QString NodePath(const QTreeWidgetItem* Node);
  QTreeWidgetItem* ComputerNode() const { return FComputer; }
  // The node of a kind among the root's children (nkRecycleBin, nkNetwork).
  QTreeWidgetItem* VirtualNode(uint8_t NodeKind) const;

  std::function<void()> OnChange;

protected:
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;

private:
  QTreeWidgetItem* AddNode(QTreeWidgetItem* Parent, const QString& Path, const QString& Name, uint8_t Kind);
  // Reads a node's folders once; false when nothing was added.
  bool Enumerate(QTreeWidgetItem* Node);
  void Fill();
  void ApplyDisplayMode(QTreeWidgetItem* Node);
  // The volume node (or the root) a path lies on.
  QTreeWidgetItem* StartNode(const QString& Path) const;
  void RefreshNode(QTreeWidgetItem* Node);
  QString Shown(const QString& Name) const;
  // The nodes of Path among the nodes read so far.
  QList<QTreeWidgetItem*> FindNodes(const QString& Path) const;
  // Reads the folders of a node that was read before anew: vanished ones go,
  // new ones come in their sorted places, the others stay as they are.
  void ReReadFolder(QTreeWidgetItem* Node);
  // Removes the children of Node that Keep refuses; a selection inside one
  // of them moves up to Node.
  void RemoveChildren(QTreeWidgetItem* Node, const std::function<bool(QTreeWidgetItem*)>& Keep);
  // Watches exactly the folders of the expanded nodes and of the selected
  // one, none while hidden.
  void SyncWatches();
  // The paths of the expanded nodes that were read, parents first.
  QStringList ExpandedReadFolders() const;
  // The folder's time of change when its node was last read.
  void NoteRead(const QString& Path);
  // Whether the folder changed since NoteRead took its time of change.
  bool ChangedSinceRead(const QString& Path) const;
  void ApplyFolderOptions();
  // The volumes shown under Computer, in their order, with their texts.
  static QList<QPair<QString, QString>> ShownVolumes();
  QTreeWidgetItem* AddVolumeNode(const QString& RootPath, const QString& Name, int At);

  bool FActive = false;
  SFolderOption FOptions = 0;
  TDisplayMode FDisplayMode = dmAsis;
  QTreeWidgetItem* FRoot = nullptr;
  QTreeWidgetItem* FComputer = nullptr;
  QFileSystemWatcher* FWatcher = nullptr;
  QTimer* FChangeTimer = nullptr;
  QSet<QString> FChangedFolders;
  QHash<QString, qint64> FReadAt; // ms since the epoch
  QSocketNotifier* FMountNotifier = nullptr;
  int FMountsFd = -1;
};
