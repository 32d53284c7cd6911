#pragma once

#include <QString>
#include <QStringList>

class QAction;
class TMaster;

// The four most recently saved documents, newest first, in the File menu
// (mnuSepLD, mnuLD1 to mnuLD4) and in the settings section "RecentFiles"
// as "File0" to "File3". Paths are kept as they were given and compared
// exactly; each item holds its path in its data, so any character shows.
class TLast4Files
{
public:
  // Loads the list and fills the menu.
  explicit TLast4Files(TMaster* Master);
  // Saves the list.
  ~TLast4Files();
  TLast4Files(const TLast4Files&) = delete;
  TLast4Files& operator=(const TLast4Files&) = delete;

  static constexpr int MaxFiles = 4;

  void Load();
  void Save();
  // A new path goes to the front (the fifth drops out); a known one moves there.
  void Insert(const QString& FileName);
  void UpdateMenus() { BuildMenu(); }
  void BuildMenu();
  // After a successful save.
  void AddFile(const QString& FileName);
  // A recent-file item was chosen.
  void MenuItemClick(QAction* Item);

  const QStringList& Files() const { return FList; }

private:
  TMaster* FMaster;
  QStringList FList;
};
