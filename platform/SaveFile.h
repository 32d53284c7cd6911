#pragma once

#include <QSaveFile>

namespace platform {

// Commits a QSaveFile only when every byte reached the disk. QSaveFile
// keeps small writes in its buffer and, when writing that buffer out fails
// at the commit (a full disk), still renames the short file over the
// target. The buffer goes out first here; when that fails, nothing is
// committed (the temporary file goes with the object) and the target stays
// as it was.
bool CommitSaveFile(QSaveFile& File);

// Whether the medium holding Folder has no room for Needed bytes (nor for
// a megabyte): a write there that came up short ran out of room.
bool MediumIsFull(const QString& Folder, qint64 Needed = 0);

} // namespace platform
