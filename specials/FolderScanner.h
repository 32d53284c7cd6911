#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QThread;
class TVXOutlDataList;

// One entry of a folder as the listing dialog shows it.
struct TFolderEntry
{
  QString Name;
  bool IsFolder = false; // a folder, or a link to one
  bool IsLink = false;   // a symbolic link: listed, never followed
  bool IsHidden = false;
  int64_t Size = 0; // bytes; a link's own size
  QDateTime LastWrite;
  // A folder (not a link) holding an entry whose name does not begin with
  // ".": the one that can be opened further.
  bool HasVisibleEntries = false;
};

// The entries of one folder, in the order the system gives them.
struct TFolderListing
{
  QString Path;
  bool Readable = false; // false: the folder could not be read, no entries
  std::vector<TFolderEntry> Entries;
};

// Reads the entries of Path ("." and ".." left out, hidden ones included).
// Stops early, with what it has, when Cancel is raised; Progress gets the
// count of entries read so far.
TFolderListing ReadFolderListing(const QString& Path, const std::atomic<bool>* Cancel = nullptr,
                                 const std::function<void(uint32_t)>& Progress = {});

// Reads folders on a worker thread so the window stays painted and a
// Cancel button works. One scan at a time: a folder's entries (the folder
// listing dialog) or the folder tree of a drive (the folder outline).
// Results and progress arrive as queued calls in the scanner's thread; a
// cancelled scan delivers nothing and changes nothing.
class TFolderScanner : public QObject
{
  Q_OBJECT

public:
  explicit TFolderScanner(QObject* Parent = nullptr);
  ~TFolderScanner() override;

  // Starts reading the entries of Path; FolderRead follows. False, and
  // nothing started, while a scan runs.
  bool StartFolder(const QString& Path);
  // Starts reading the folder tree of Drive (see
  // TVXOutlDataList::ReadFolders); OutlineRead follows.
  bool StartOutline(const QString& Drive);
  // Stops the running scan; no signal of it follows. A new scan may start
  // at once.
  void Cancel();
  bool Busy() const { return FBusy; }
  // The last count reported by Progress.
  uint32_t Count() const { return FCount; }

signals:
  // Entries (folder) or folders (outline) found so far; at most a few
  // dozen times a second, and once with the final count.
  void Progress(uint32_t Count);
  void FolderRead(const TFolderListing& Listing);
  // The new list (its CapReached tells whether it was cut short).
  void OutlineRead(std::shared_ptr<TVXOutlDataList> List);

private:
  // Runs Job on the worker; Job reports through the posting helpers, which
  // drop everything of a scan that is no longer the current one.
  bool Start(std::function<void(const std::shared_ptr<std::atomic<bool>>&, uint64_t)> Job);
  void PostProgress(uint64_t Ticket, uint32_t Count);
  void PostResult(uint64_t Ticket, std::function<void()> Deliver);

  QThread* FThread = nullptr;
  QObject* FWorker = nullptr;
  std::shared_ptr<std::atomic<bool>> FCancel;
  uint64_t FTicket = 0;
  bool FBusy = false;
  uint32_t FCount = 0;
};

Q_DECLARE_METATYPE(TFolderListing)
Q_DECLARE_METATYPE(std::shared_ptr<TVXOutlDataList>)
