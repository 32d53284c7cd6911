#pragma once

#include "pictures/ThumbManager.h"
#include "platform/Dib.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class TPicFileList;

// Edge of the chooser's thumbnails in pixels.
constexpr int PicThumbSize = 80;

// Scales W x H into MaxW x MaxH keeping its proportions (small sizes grow).
void FitIntoBox(int& W, int& H, int MaxW, int MaxH);
// Whether the chooser lists a file of this name (no path) as a picture.
bool IsListedPictureName(const QString& Name);
// A 24-bit DIB of the picture fitted into Size x Size on white, scaled
// bilinearly; metafiles are drawn. Null when the file cannot be read.
platform::Dib GdiPlusThumbnail(const QString& FileName, int Size);

// One picture of the folder. DIB is set by the loader thread before Loaded
// (release); read it only after Loaded returned true (acquire).
class TPicEntry
{
public:
  platform::Dib DIB;
  QString FileName;
  // The version of the file the thumbnail shows, as the folder was listed
  // (without the digest some file systems need: the loader adds it).
  TThumbFileVersion Version;
  int Index = 0;

  bool Loaded() const { return FLoaded.load(std::memory_order_acquire); }
  void SetLoaded() { FLoaded.store(true, std::memory_order_release); }

private:
  std::atomic<bool> FLoaded{false};
};

class TPicLoadThread : public QThread
{
public:
  explicit TPicLoadThread(TPicFileList* List) : FList(List) {}
  // After wait(): makes the worker's last writes visible to the caller.
  void Joined() const { (void)FDone.load(std::memory_order_acquire); }

protected:
  void run() override;

private:
  TPicFileList* FList;
  std::atomic<bool> FDone{false};
};

// The pictures of one folder and their thumbnails, made one at a time by a
// worker thread; each finished one is handed to the main thread.
class TPicFileList : public QObject
{
  Q_OBJECT
public:
  using TDecoder = std::function<platform::Dib(const QString& FileName, int Size)>;

  explicit TPicFileList(QObject* Parent = nullptr);
  ~TPicFileList() override;

  void ReadFolder(const QString& Folder);
  // Lists Folder anew in place of the entries held and starts loading: a
  // picture that keeps its name and version keeps its thumbnail, a new or
  // changed one is made again (through the cache, which alone tells a
  // version where the file system keeps no change times).
  void Relist(const QString& Folder);
  int Count() const { return int(FItems.size()); }
  TPicEntry* Items(int Index) const { return FItems[size_t(Index)].get(); }
  void Clear();
  void StartLoading();
  void StopLoading();
  void Prioritize(int Index);
  // Makes one thumbnail (on the worker) and stores it in the cache.
  void MakeThumbnail(TPicEntry* Entry);

  // Called on the main thread once the entry at Index has been processed.
  std::function<void(TPicFileList* Sender, int Index)> OnThumbLoaded;
  // The decoder: GdiPlusThumbnail unless a test sets another.
  TDecoder Decoder;
  // The cache: ThumbManager() unless another is set; null means none.
  void SetCache(TThumbManager* Cache)
  {
    FCache = Cache;
    FCacheSet = true;
  }

  bool IsLoading() const { return FThread != nullptr; }
  // Waits until the worker ran out of pending entries (tests, benchmarks).
  void WaitUntilIdle();
  // True once StopLoading asked the worker to end.
  bool StopRequested() const { return FThread && FThread->isInterruptionRequested(); }

signals:
  void ThumbReady(int Index, int Generation);

private:
  friend class TPicLoadThread;
  TPicEntry* PopPending();
  // Makes one thumbnail; one that had to be decoded waits in Batch for
  // the cache (the loader thread stores its thumbnails in batches).
  void MakeThumbnail(TPicEntry* Entry, std::vector<TThumbManager::TDIBEntry>& Batch);
  TThumbManager* Cache() const;
  void DeliverThumb(int Index, int Generation);

  std::vector<std::unique_ptr<TPicEntry>> FItems;
  std::vector<TPicEntry*> FPending; // a stack: the back is on top
  QMutex FLock;
  std::unique_ptr<TPicLoadThread> FThread;
  int FGeneration = 0;
  TThumbManager* FCache = nullptr;
  bool FCacheSet = false;
};
