#pragma once

#include "core/ui/LocalizerForm.h"

#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class TVXDriveListBox;
class TVXLayoutOutline;
class TVXOutlDataList;
class TVXPreviewOutline;
class TVXSelectOutline;

// "Verzeichnisbaum": a four-page wizard that reads the folder tree of a
// drive (page 0), lets the user open the branches to show (1), untick
// folders not to print (2) and choose how the listing is drawn (3).
class TDlgOutline : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TDlgOutline(QWidget* Parent = nullptr);
  ~TDlgOutline() override;

  // The three outlines take copies of List; the tree page is shown with
  // Back and Next enabled.
  void SetOutlineData(const TVXOutlDataList& List);

  // The wizard's steps as the buttons take them.
  void BtnWeiterClick();
  void BtnZurueckClick();
  // Reads the folder tree of the drive list's drive (asynchronously).
  void BtnLaufwerkEinlesenClick();
  // "%d von %d Verzeichnissen dargestellt" under the tree.
  void UpdateCountLabel();

  int Page() const;
  // The folders counted by the last read (or the lines of a handed-in list).
  uint32_t FoldersRead() const { return FFoldersRead; }

  QStackedWidget* nb;
  QWidget* nbPages[4];
  // Page 0 "Laufwerk"
  QLabel* Label1;
  QLabel* Label2;
  QFrame* shDriveList;
  TVXDriveListBox* DriveList;
  QPushButton* BtnLaufwerkEinlesen;
  QLabel* lblDirRead;
  // Page 1 "Baum"
  QLabel* Label3;
  QLabel* Label4;
  QFrame* shOutline;
  TVXLayoutOutline* Outline;
  QLabel* lblAnzahlDir;
  // Page 2 "Drucken"
  QLabel* Label5;
  QLabel* Label6;
  QFrame* shSelOutline;
  TVXSelectOutline* SelOutline;
  // Page 3 "Darstellung"
  QLabel* Label7;
  QFrame* shPreviewOutline;
  TVXPreviewOutline* PreviewOutline;
  QCheckBox* cbPlusMinus;
  QCheckBox* cbFolder;
  QCheckBox* cbLines;
  QGroupBox* rg;
  QButtonGroup* rgButtons;

  QPushButton* BtnZurueck;
  QPushButton* BtnWeiter;
  QPushButton* BtnAbbrechen;

public slots:
  void reject() override;

private:
  void ShowProgress(uint32_t Count);
  void ReadDone();
  uint32_t FFoldersRead = 0;
};

// The wizard over a folder listing's tree and options: opens on the tree
// page when Folders holds lines. On OK Folders becomes the preview's list
// and the options are read back; Columns changes only when one of the
// three column buttons is chosen.
bool ExecuteDirOutlineDlg(TVXOutlDataList& Folders, bool& ShowPlus, bool& ShowFolders, bool& ShowLines,
                          int32_t& Columns, QWidget* Owner = nullptr);
