#pragma once

#include "core/ui/LocalizerForm.h"

#include <QString>

#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTimer;
class TPicFileList;
class TVXDrawGrid;
class TVXFolderTree;
class TGrafikKatalog;

// "Grafik auswählen": a folder tree, a grid of the folder's picture
// thumbnails (made in the background) and the selected picture's name.
class TDlgSelGrafik : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TDlgSelGrafik(QWidget* Parent = nullptr);
  ~TDlgSelGrafik() override;

  // Makes Path the listed folder (before the window is shown too).
  void SetFolder(const QString& Path);
  // The picture of the grid's current cell; empty when the cell holds none.
  void GetSelectedFileName(QString& FileName) const;

  QFrame* panBottom;
  QPushButton* BtnOK;
  QPushButton* BtnAbbrechen;
  QFrame* Bevel1;
  QSplitter* Splitter1;
  TVXFolderTree* tv;
  QFrame* panGrid;
  // The selected picture's path; a path typed into it and Return insert
  // that picture or list that folder.
  QLineEdit* pStatus;
  QPushButton* BtnDrucken;

  TVXDrawGrid* Grid;
  QString CurrentFolder;
  int CellWidth = 100;
  int RowHeight = 0;
  TPicFileList* PicList;
  // Width of the system's vertical scroll bar.
  int ScrollBarWidth;

  // The grid's size from its client width and the number of pictures.
  void UpdateGridSize();
  // Runs a pending delayed folder change of the tree at once (tests).
  void FlushTreeChange();
  QLabel* GridCaption() const { return FGridCaption; }
  // The catalogue printing of the listed folder, with its settings.
  TGrafikKatalog& Katalog() { return *FKatalog; }

protected:
  void AfterLocalize() override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

private:
  void CreateGrid();
  void Deferred();
  void tvFolderChange();
  void ListFolder(const QString& Path);
  void RelistFolder();
  void ShowStatus(const QString& Text);
  void dgDrawCell(int ACol, int ARow, const QRect& Rect, unsigned State);
  void dgSelectCell(int ACol, int ARow, bool& CanSelect);
  void dgTopLeftChanged();
  void ThumbLoaded(int Index);
  void BtnOKClick();
  // Return in the path field.
  void PathEntered();
  void BtnDruckenClick();
  void panBottomResize();
  void Refresh();

  QLabel* FGridCaption;
  QTimer* FTreeChangeTimer;
  std::unique_ptr<TGrafikKatalog> FKatalog;
};

// The document window's picture command: one chooser for the program's run,
// opened on the last folder ("Lumare", "LastDir"); true with FileName on OK.
bool ExecuteSelectPictureDlg(QWidget* Parent, QString& FileName);

// The clip-art folder: settings "Clipart"/"Dir" when that folder exists,
// else a "Clipart" folder in the root of a mounted CD volume; while none is
// found the user is asked to insert the program CD (Cancel gives false).
bool FindClipartFolder(QString& Folder);
// The clip-art tool's chooser: a new picture chooser on the clip-art
// folder; true with FileName on OK.
bool ExecuteSelectClipartDlg(QWidget* Parent, QString& FileName);
