#pragma once

#include "core/ui/STDrivesList.h"

#include <QListWidget>
#include <QPixmap>
#include <QString>

#include <functional>

// The item text of a volume in the drive list: removable volumes by their
// mount point; fixed volumes, CDs and RAM disks with the label in upper
// case in brackets ("/data[ARCHIV]", empty brackets without a label);
// network volumes with their remote source in upper case, or the label in
// brackets when the source is no remote one.
QString DriveListItemText(const TVolumeInfo& Volume);
// Icons 9811 (removable) to 9814 (CD), 16 x 16; their bottom-left pixel is
// the transparent colour.
QPixmap DriveListIcon(int Id);
// The icon number of a kind of drive; 0 for kinds the list leaves out.
int DriveListIconId(TDriveType Type);

// The mounted volumes with their icons, each one line of fixed height.
// Drive is a mount point: the volume of the current folder at start;
// setting it selects that volume and fires OnChange, unless it is already
// the selected one. A click sets it.
class TVXDriveListBox : public QListWidget
{
  Q_OBJECT
public:
  explicit TVXDriveListBox(QWidget* Parent = nullptr);

  QString Drive() const { return FDrive; }
  void SetDrive(const QString& Value);
  // Reads the volumes again.
  void BuildList();
  // The larger of the text height and the removable icon's height.
  int ItemHeight() const { return FItemHeight; }

  std::function<void()> OnChange;
  std::function<void()> OnDblClick;

protected:
  void changeEvent(QEvent* Event) override;

private:
  void UpdateItemHeight();
  QString FDrive;
  int FItemHeight = 16;
};
