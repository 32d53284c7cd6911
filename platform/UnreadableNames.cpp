#include "platform/UnreadableNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace platform {
namespace {

// Reads Folder's entries as bytes, as the system gives them; Take gets each
// name that does not come back from its text and says whether to go on.
template <class F>
void ForEachUnreadableEntry(const QString& Folder, F Take)
{
  const QByteArray Native = QFile::encodeName(Folder);
  DIR* Dir = ::opendir(Native.constData());
  if (!Dir)
    return;
  while (const dirent* Entry = ::readdir(Dir)) {
    const QByteArray Raw(Entry->d_name);
    const QString Text = QFile::decodeName(Raw);
    if (QFile::encodeName(Text) == Raw)
      continue;
    bool IsFolder = Entry->d_type == DT_DIR;
    if (Entry->d_type == DT_UNKNOWN || Entry->d_type == DT_LNK) {
      struct stat St;
      IsFolder = ::fstatat(::dirfd(Dir), Entry->d_name, &St, 0) == 0 && S_ISDIR(St.st_mode);
    }
    if (!Take(UnreadableName{Text, IsFolder}))
      break;
  }
  ::closedir(Dir);
}

} // namespace

QList<UnreadableName> UnreadableNames(const QString& Folder, int Max, int* Count)
{
  QList<UnreadableName> Names;
  int n = 0;
  ForEachUnreadableEntry(Folder, [&](const UnreadableName& Name) {
    if (Names.size() < Max)
      Names.append(Name);
    ++n;
    return true;
  });
  if (Count)
    *Count = n;
  return Names;
}

QString FolderOfUnreadableName(const QString& Path)
{
  if (Path.isEmpty())
    return {};
  // Only a name that was read with replacement characters can be one.
  const QChar Replacement(QChar::ReplacementCharacter);
  if (!Path.contains(Replacement))
    return {};
  QString Missing = QDir::cleanPath(QFileInfo(Path).absoluteFilePath());
  struct stat St;
  if (::lstat(QFile::encodeName(Missing).constData(), &St) == 0)
    return {};
  // The first part of the path that is not there, below the last that is.
  QString There = QFileInfo(Missing).absolutePath();
  while (::lstat(QFile::encodeName(There).constData(), &St) != 0) {
    const QString Up = QFileInfo(There).absolutePath();
    if (Up == There)
      return {};
    Missing = There;
    There = Up;
  }
  const QString Part = QFileInfo(Missing).fileName();
  if (!Part.contains(Replacement))
    return {};
  bool Found = false;
  ForEachUnreadableEntry(There, [&](const UnreadableName& Name) {
    Found = Name.Shown == Part;
    return !Found;
  });
  return Found ? There : QString();
}

} // namespace platform
