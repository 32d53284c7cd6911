#include "PicFileList.h"

#include "ThumbManager.h"
#include "core/HeldPicture.h"
#include "core/Numerics.h"
#include "core/PictureHelpers.h"
#include "core/PictureLoad.h"
#include "platform/Dib.h"
#include "platform/RegularFile.h"

#include <QCollator>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>

#include <algorithm>

namespace {
const char* const Extensions[] = {"bmp", "jpg", "jpeg", "tif", "gif", "png", "wmf", "emf"};
}

bool IsListedPictureName(const QString& Name)
{
  if (Name.startsWith(QLatin1Char('.')))
    return false;
  for (const char* ext : Extensions)
    if (PictureNameMatches(Name, QLatin1String(ext)))
      return true;
  return false;
}

void FitIntoBox(int& W, int& H, int MaxW, int MaxH)
{
  if (W <= 0 || H <= 0)
    return;
  int w = MaxW;
  int h = MulDiv(MaxW, H, W);
  if (h > MaxH) {
    w = MulDiv(MaxH, W, H);
    h = MaxH;
  }
  W = w;
  H = h;
}

platform::Dib GdiPlusThumbnail(const QString& FileName, int Size)
{
  const QString ext = QFileInfo(FileName).suffix().toLower();
  if (ext == QLatin1String("wmf") || ext == QLatin1String("emf")) {
    try {
      return LoadMetafileThumbDIB(FileName, Size, Size);
    } catch (...) {
      return {};
    }
  }
  // A pipe or device named like a picture would stop the thread for good.
  const std::unique_ptr<QIODevice> file = platform::OpenRegularFile(FileName);
  if (!file)
    return {};
  // Decoded as every picture is (shown as its file says, a PNG cut short
  // after its image data shows, damaged chunk lengths are refused at once),
  // for the box it is shown in: a large picture costs the thumbnail, not
  // its own pixels. On white as the label shows it.
  const QImage source = OnWhiteAsLabel(ReadPictureForBox(*file, Size, Size), NamedAsPng(FileName));
  if (source.isNull())
    return {};
  // A small picture grows to the box.
  int w = source.width();
  int h = source.height();
  FitIntoBox(w, h, Size, Size);
  w = std::max(w, 1);
  h = std::max(h, 1);
  QImage target(w, h, QImage::Format_RGB888);
  target.fill(Qt::white);
  {
    QPainter p(&target);
    p.setRenderHint(QPainter::SmoothPixmapTransform); // bilinear
    p.drawImage(QRect(0, 0, w, h), source);
  }
  return platform::Dib::FromImage(target, 24);
}

void TPicLoadThread::run()
{
  struct Done
  {
    std::atomic<bool>& Flag;
    ~Done() { Flag.store(true, std::memory_order_release); }
  } done{FDone};
  // Thumbnails made here go to the cache in batches: one commit of the
  // container (one sync of its journal and one of the file) per batch, not
  // per picture. A batch is stored when it is full or old enough, and
  // before the thread ends.
  constexpr size_t BatchSize = 64;
  constexpr qint64 BatchAge = 1000; // ms
  std::vector<TThumbManager::TDIBEntry> batch;
  QElapsedTimer age;
  auto store = [&] {
    if (TThumbManager* cache = FList->Cache(); cache && !batch.empty())
      cache->StoreThumbnailsDIB(batch);
    batch.clear();
  };
  for (;;) {
    TPicEntry* entry = FList->PopPending();
    if (!entry)
      break;
    if (!entry->Loaded()) {
      const bool waiting = !batch.empty();
      FList->MakeThumbnail(entry, batch);
      if (!waiting && !batch.empty())
        age.start();
      // Queued: the worker never waits for the main thread.
      emit FList->ThumbReady(entry->Index, FList->FGeneration);
    }
    if (batch.size() >= BatchSize || (!batch.empty() && age.elapsed() >= BatchAge))
      store();
    if (isInterruptionRequested())
      break;
  }
  store();
}

TPicFileList::TPicFileList(QObject* Parent) : QObject(Parent), Decoder(&GdiPlusThumbnail)
{
  connect(this, &TPicFileList::ThumbReady, this, &TPicFileList::DeliverThumb, Qt::QueuedConnection);
}

TPicFileList::~TPicFileList() { StopLoading(); }

void TPicFileList::ReadFolder(const QString& Folder)
{
  QDir dir(Folder);
  const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
  for (const char* ext : Extensions) {
    const QString suffix = QLatin1String(ext);
    for (const QString& name : names) {
      if (name.startsWith(QLatin1Char('.')) || !PictureNameMatches(name, suffix))
        continue;
      auto e = std::make_unique<TPicEntry>();
      e->FileName = dir.filePath(name);
      e->Version = TThumbFileVersion::Stat(e->FileName);
      FItems.push_back(std::move(e));
    }
  }
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::stable_sort(FItems.begin(), FItems.end(), [&](const auto& A, const auto& B) {
    return collator.compare(A->FileName, B->FileName) < 0;
  });
  for (size_t i = 0; i < FItems.size(); ++i)
    FItems[i]->Index = int(i);
}

void TPicFileList::Relist(const QString& Folder)
{
  StopLoading();
  std::vector<std::unique_ptr<TPicEntry>> old = std::move(FItems);
  Clear();
  ReadFolder(Folder);
  QHash<QString, TPicEntry*> made;
  for (const auto& e : old)
    if (e->Loaded())
      made.insert(e->FileName, e.get());
  for (const auto& e : FItems) {
    const auto it = made.constFind(e->FileName);
    if (it == made.constEnd() || !((*it)->Version == e->Version) || !e->Version.ChangeTimeKept)
      continue;
    e->DIB = std::move((*it)->DIB);
    e->SetLoaded();
  }
  StartLoading();
}

void TPicFileList::Clear()
{
  StopLoading();
  FPending.clear();
  FItems.clear();
  ++FGeneration; // hand-backs still queued belong to the old entries
}

void TPicFileList::StartLoading()
{
  if (FThread)
    StopLoading();
  if (FItems.empty())
    return;
  for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
    FPending.push_back(it->get());
  FThread = std::make_unique<TPicLoadThread>(this);
  FThread->start();
}

void TPicFileList::StopLoading()
{
  if (!FThread)
    return;
  FThread->requestInterruption();
  FThread->wait();
  FThread->Joined();
  FThread.reset();
}

void TPicFileList::WaitUntilIdle()
{
  if (FThread) {
    FThread->wait();
    FThread->Joined();
  }
}

void TPicFileList::Prioritize(int Index)
{
  if (Index < 0 || Index >= Count())
    return;
  QMutexLocker lock(&FLock);
  TPicEntry* e = FItems[size_t(Index)].get();
  if (!e->Loaded())
    FPending.push_back(e);
}

TPicEntry* TPicFileList::PopPending()
{
  QMutexLocker lock(&FLock);
  if (FPending.empty())
    return nullptr;
  TPicEntry* e = FPending.back();
  FPending.pop_back();
  return e;
}

TThumbManager* TPicFileList::Cache() const { return FCacheSet ? FCache : &ThumbManager(); }

void TPicFileList::MakeThumbnail(TPicEntry* Entry)
{
  std::vector<TThumbManager::TDIBEntry> batch;
  MakeThumbnail(Entry, batch);
  if (TThumbManager* cache = Cache(); cache && !batch.empty())
    cache->StoreThumbnailsDIB(batch);
}

void TPicFileList::MakeThumbnail(TPicEntry* Entry, std::vector<TThumbManager::TDIBEntry>& Batch)
{
  if (Entry->Loaded())
    return;
  TThumbManager* cache = Cache();
  platform::Dib dib;
  TThumbFileVersion version = Entry->Version;
  if (cache)
    version.AddDigest(Entry->FileName);
  if (cache && cache->LoadThumbnailDIB(Entry->FileName, dib, version)) {
    Entry->DIB = std::move(dib);
    Entry->SetLoaded();
    return;
  }
  try {
    if (Decoder)
      dib = Decoder(Entry->FileName, PicThumbSize);
  } catch (...) {
    dib = platform::Dib();
  }
  if (dib && cache)
    Batch.push_back({Entry->FileName, dib, version});
  Entry->DIB = std::move(dib);
  Entry->SetLoaded();
}

void TPicFileList::DeliverThumb(int Index, int Generation)
{
  if (Generation == FGeneration && Index >= 0 && Index < Count() && OnThumbLoaded)
    OnThumbLoaded(this, Index);
}
