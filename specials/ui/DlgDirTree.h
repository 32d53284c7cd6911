#pragma once

#include "core/ui/LocalizerForm.h"
#include "specials/VXImageList.h"

#include <QHash>
#include <QIcon>

#include <memory>
#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TFolderScanner;
class TSTDrivesList;
class TVXTreeData;
struct TFolderListing;

// "Verzeichnis- und Dateistruktur": builds a folder listing in three pages.
// 0: choose a drive; 1: open folders in a tree with check boxes and tick
// the lines to print; 2: the layout switches with a live preview. Folders
// are read on a worker thread when they are opened, one level at a time.
class TDlgDirTree : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TDlgDirTree(QWidget* Parent = nullptr);
  ~TDlgDirTree() override;

  // Tree columns.
  enum { colName, colSize, colType, colDate, colTime, colCount };

  QFrame* panLaufwerk;
  QLabel* Label1;
  QLabel* Label6;
  TSTDrivesList* lbDrives;
  QFrame* panTree;
  QLabel* Label2;
  QLabel* Label3;
  QTreeWidget* Tree;
  QFrame* panLayout;
  QLabel* Label4;
  QLabel* Label5;
  QCheckBox* cbAstlinien;
  QCheckBox* cbIcons;
  QCheckBox* cbPlusMinus;
  QCheckBox* cbDateigroesse;
  QCheckBox* cbDateityp;
  QCheckBox* cbDateidatum;
  QCheckBox* cbDateiUhrzeit;
  QRadioButton* rbSpalten1;
  QRadioButton* rbSpalten2;
  QRadioButton* rbSpalten3;
  QFrame* panPreview;
  QWidget* pb;
  QFrame* Panel2;
  QLabel* lblHaeckchen;
  QPushButton* BtnAlle;
  QPushButton* BtnKeiner;
  QLabel* lblLesen;
  QPushButton* BtnLesenAbbrechen;
  QPushButton* BtnZurueck;
  QPushButton* BtnWeiter;
  QPushButton* BtnAbbrechen;

  TVXTreeData& TreeData() const { return *FTreeData; }
  TVXImageList& Images() { return FImages; }
  int Page() const { return FPage; }
  TFolderScanner* Scanner() const { return FScanner; }
  // Whether a folder is being read (controls disabled, count and Cancel shown).
  bool Reading() const { return FReadingNode != nullptr; }

  // Copies Data and rebuilds the tree from it; a listing with lines opens
  // on the layout page, where Back is off (it can only be laid out anew).
  void SetData(const TVXTreeData& Data);
  void ShowPage(int N);
  void BtnWeiterClick();
  void BtnZurueckClick();
  void BtnAlleClick();
  void BtnKeinerClick();
  // One top node for Drive (a mount point or folder), read at once.
  void FillTreeForDrive(const QString& Drive);
  void FillTreeFromData();
  void BuildTreeData();
  void LayoutFromData();
  void cbLayoutClick();
  // The folder path of a node: the top node's path and the names below it.
  QString NodePath(QTreeWidgetItem* Node) const;
  // Stops reading; the folder stays as it was.
  void CancelReading();

  void BeforeLocalize() override;
  void AfterLocalize() override;

  // The key the children of a folder are sorted by: folders first (three
  // blanks before the name), without regard to case.
  static QString SortKey(const QString& Name, bool IsFolder);
  // Sizes in whole KB (at least 1), with thousands separators, " KB".
  static QString SizeText(qint64 Bytes);
  // The last part of a path split at "/" or "\" (the path itself for "/").
  static QString ShownName(const QString& Path);

private:
  void TreeItemExpanded(QTreeWidgetItem* Node);
  void TreeItemCollapsed(QTreeWidgetItem* Node);
  void TreeItemChanged(QTreeWidgetItem* Node, int Column);
  void FolderRead(const TFolderListing& Listing);
  void ScanProgress(uint32_t Count);
  void SetReading(QTreeWidgetItem* Node);
  void MarkLastShown(QTreeWidgetItem* Node, const QHash<QTreeWidgetItem*, int>& Index);
  void SetForced(QTreeWidgetItem* Node, bool Forced);
  void TickAll(Qt::CheckState State);
  int AddImage(const QImage& Picture);
  void SetNodeImage(QTreeWidgetItem* Node, int Index);
  void RebuildIcons();
  void pbPaint();
  void UpdatePageControls();

  std::unique_ptr<TVXTreeData> FTreeData;
  TVXImageList FImages;
  std::vector<QIcon> FIcons;
  QHash<QString, int> TypeIcons;
  int FPage = 0;
  bool UpdatingLayout = false;
  bool SuppressExpand = false;
  bool FTicking = false;
  bool FLayoutOnly = false;
  TFolderScanner* FScanner;
  QTreeWidgetItem* FReadingNode = nullptr;
};

// Edits Data in the dialog; true (and Data changed) on OK.
bool EditDirTree(TVXTreeData& Data, QWidget* Parent = nullptr);
