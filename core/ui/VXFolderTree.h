#pragma once

#include <QString>
#include <QTreeWidget>

#include <cstdint>
#include <functional>

enum TDisplayMode { dmAsis, dmUppercase, dmLowercase };
enum TFolderOption : unsigned { foNetworkNeighborhood = 1, foRecycleBin = 2, foVirtualFirst = 4 };
using SFolderOption = unsigned;

// The folders of the computer as a tree: the home folder at the root,
// "Computer" below it with the root volume and the mounted volumes, and the
// folders (hidden ones too) read when a node is first expanded. Paths use
// "/" and are compared exactly.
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
  // Kept for the callers; there is no network neighbourhood or recycle bin
  // among local folders.
  void SetFolderOptions(SFolderOption Value) { FOptions = Value; }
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

  static uint8_t Kind(const QTreeWidgetItem* Node);
  static QString NodePath(const QTreeWidgetItem* Node);
  QTreeWidgetItem* ComputerNode() const { return FComputer; }

  std::function<void()> OnChange;

protected:
  void mouseDoubleClickEvent(QMouseEvent* Event) override;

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

  bool FActive = false;
  SFolderOption FOptions = 0;
  TDisplayMode FDisplayMode = dmAsis;
  QTreeWidgetItem* FRoot = nullptr;
  QTreeWidgetItem* FComputer = nullptr;
};
