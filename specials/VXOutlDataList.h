#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// One folder line of an outline.
class TVXOutlData
{
public:
  QString Path;       // full path of the folder
  QString SecondText; // carried and stored, not set by the scan
  int32_t Level = 0;  // 0 for the folders in the drive's root
  bool Visible = false;
  bool HasSubfolders = false;
  bool Expanded = false;
  bool IsLast = false;
  uint8_t Selection = 2; // 0 not selected, 2 selected, 1 drawn with its own mark
  bool IsLastShown = false;
  bool ExtraFlag = false;

  bool operator==(const TVXOutlData&) const = default;
};

// The last part of a path split at "/" or "\" (documents of older versions
// hold paths with drive letters).
QString OutlineFolderName(const QString& Path);

// The folders of a drive as a flat list in tree order (pre-order), each
// folder's subfolders sorted, with the display flags of every line.
class TVXOutlDataList
{
public:
  // A list never holds more lines than this; further folders are counted
  // but not added.
  static constexpr int MaxLines = 16001;
  // Folders of this level are listed but not read.
  static constexpr int MaxScanLevel = 8;

  TVXOutlDataList() = default;
  TVXOutlDataList(const TVXOutlDataList&) = delete;
  TVXOutlDataList& operator=(const TVXOutlDataList&) = delete;

  int Add(std::unique_ptr<TVXOutlData> Item);
  void Clear();
  int GetCount() const { return int(FItems.size()); }
  TVXOutlData& GetItem(int Index) const;
  // The nearest preceding line with a lower level; -1 for level 0 or none.
  int GetParent(int Index) const;
  // Deep copy of every line.
  void Assign(const TVXOutlDataList& Source);
  bool operator==(const TVXOutlDataList& Other) const;

  // Rebuilds the list from the folder tree of Drive: a mount point or
  // folder path, or the old drive letter "C" for "/". Links to folders are
  // listed but never read; folders that cannot be read give no lines.
  // Returns false (list emptied) when Cancel was raised during the scan.
  bool ReadFolders(const QString& Drive, const std::atomic<bool>* Cancel = nullptr);

  // Called for every folder found with the count so far.
  std::function<void(TVXOutlDataList* Sender, uint32_t Count)> OnProgress;
  // Folders found in the last scan (also those past the cap).
  uint32_t FolderCount = 0;
  bool Scanned = false;
  // The last scan found more folders than the list may hold.
  bool CapReached = false;

private:
  struct ScanNode;
  void CountFolder();
  void ReadTopFolders(const QString& Root, std::vector<std::unique_ptr<ScanNode>>& Top);
  bool ReadBelow(ScanNode& Node, const std::atomic<bool>* Cancel, int& Lines);
  std::vector<std::unique_ptr<TVXOutlData>> FItems;
};

// A subfolder as the outline scan sees it.
struct TOutlFolderEntry
{
  QString Name;
  bool IsLink = false;
};
// The folders (and links to folders) in Path, "." and ".." left out, in
// any order. Tests put a tree of their own in place; an empty function puts
// the file system back.
using TOutlFolderSource = std::function<std::vector<TOutlFolderEntry>(const QString& Path)>;
void SetOutlineFolderSource(TOutlFolderSource Source);

// "%d Verzeichnisse geladen", or, once the cap is reached, the text that
// says only the first lines are kept.
QString OutlineProgressText(uint32_t Count, bool CapReached);
