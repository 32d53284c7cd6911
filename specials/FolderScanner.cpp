#include "specials/FolderScanner.h"

#include "specials/VXOutlDataList.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sys/stat.h>

namespace {

// Progress goes out at most this often (ms), so a fast scan does not flood
// the window with events.
constexpr qint64 ScannerProgressPeriod = 40;

bool FolderHasVisibleEntry(const QString& Path)
{
  QDirIterator it(Path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  while (it.hasNext())
    if (!it.nextFileInfo().fileName().startsWith(QLatin1Char('.')))
      return true;
  return false;
}

} // namespace

TFolderListing ReadFolderListing(const QString& Path, const std::atomic<bool>* Cancel,
                                 const std::function<void(uint32_t)>& Progress)
{
  TFolderListing r;
  r.Path = Path;
  const QFileInfo self(Path);
  r.Readable = self.isDir() && self.isReadable() && self.isExecutable();
  if (!r.Readable)
    return r;
  QDirIterator it(Path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  uint32_t count = 0;
  while (it.hasNext()) {
    if (Cancel && Cancel->load(std::memory_order_relaxed))
      break;
    const QFileInfo fi = it.nextFileInfo();
    TFolderEntry e;
    e.Name = fi.fileName();
    e.IsLink = fi.isSymLink();
    e.IsFolder = fi.isDir();
    e.IsHidden = e.Name.startsWith(QLatin1Char('.'));
    // A link's own data: its target may be anywhere, or a loop.
    if (e.IsLink) {
      struct stat st;
      if (::lstat(QFile::encodeName(fi.absoluteFilePath()).constData(), &st) == 0) {
        e.Size = int64_t(st.st_size);
        e.LastWrite = QDateTime::fromSecsSinceEpoch(st.st_mtime);
      }
    } else {
      e.Size = e.IsFolder ? 0 : fi.size();
      e.LastWrite = fi.lastModified();
      if (e.IsFolder)
        e.HasVisibleEntries = FolderHasVisibleEntry(fi.absoluteFilePath());
    }
    r.Entries.push_back(std::move(e));
    ++count;
    if (Progress)
      Progress(count);
  }
  return r;
}

TFolderScanner::TFolderScanner(QObject* Parent) : QObject(Parent)
{
  FThread = new QThread(this);
  FThread->setObjectName(QStringLiteral("FolderScanner"));
  FWorker = new QObject;
  FWorker->moveToThread(FThread);
  connect(FThread, &QThread::finished, FWorker, &QObject::deleteLater);
  FThread->start();
}

TFolderScanner::~TFolderScanner()
{
  Cancel();
  FThread->quit();
  FThread->wait();
}

void TFolderScanner::Cancel()
{
  if (FCancel)
    FCancel->store(true);
  FCancel.reset();
  ++FTicket;
  FBusy = false;
}

bool TFolderScanner::Start(std::function<void(const std::shared_ptr<std::atomic<bool>>&, uint64_t)> Job)
{
  if (FBusy)
    return false;
  FBusy = true;
  FCount = 0;
  FCancel = std::make_shared<std::atomic<bool>>(false);
  const uint64_t ticket = ++FTicket;
  QMetaObject::invokeMethod(
    FWorker, [Job = std::move(Job), Cancel = FCancel, ticket] { Job(Cancel, ticket); }, Qt::QueuedConnection);
  return true;
}

void TFolderScanner::PostProgress(uint64_t Ticket, uint32_t Count)
{
  QMetaObject::invokeMethod(
    this,
    [this, Ticket, Count] {
      if (Ticket != FTicket || !FBusy)
        return;
      FCount = Count;
      emit Progress(Count);
    },
    Qt::QueuedConnection);
}

void TFolderScanner::PostResult(uint64_t Ticket, std::function<void()> Deliver)
{
  QMetaObject::invokeMethod(
    this,
    [this, Ticket, Deliver = std::move(Deliver)] {
      if (Ticket != FTicket || !FBusy)
        return;
      FBusy = false;
      FCancel.reset();
      Deliver();
    },
    Qt::QueuedConnection);
}

bool TFolderScanner::StartFolder(const QString& Path)
{
  return Start([this, Path](const std::shared_ptr<std::atomic<bool>>& Cancel, uint64_t Ticket) {
    QElapsedTimer clock;
    clock.start();
    auto listing = std::make_shared<TFolderListing>(ReadFolderListing(Path, Cancel.get(), [&](uint32_t N) {
      if (clock.elapsed() >= ScannerProgressPeriod) {
        clock.restart();
        PostProgress(Ticket, N);
      }
    }));
    if (Cancel->load())
      return;
    PostProgress(Ticket, uint32_t(listing->Entries.size()));
    PostResult(Ticket, [this, listing] { emit FolderRead(*listing); });
  });
}

bool TFolderScanner::StartOutline(const QString& Drive)
{
  return Start([this, Drive](const std::shared_ptr<std::atomic<bool>>& Cancel, uint64_t Ticket) {
    auto list = std::make_shared<TVXOutlDataList>();
    QElapsedTimer clock;
    clock.start();
    list->OnProgress = [&](TVXOutlDataList*, uint32_t N) {
      if (clock.elapsed() >= ScannerProgressPeriod) {
        clock.restart();
        PostProgress(Ticket, N);
      }
    };
    if (!list->ReadFolders(Drive, Cancel.get()) || Cancel->load())
      return;
    list->OnProgress = nullptr;
    PostProgress(Ticket, list->FolderCount);
    PostResult(Ticket, [this, list] { emit OutlineRead(list); });
  });
}
