#pragma once

#include <QByteArrayView>
#include <QString>

namespace platform {

// Whether a PDF file was written whole: it ends with its trailer, and its
// cross-reference table and every object the table lists stand at the
// offsets the writer counted. Qt's PDF writer goes on after a failed write
// (a full disk): the file then ends early, or what follows the gap stands
// short of where the table says.
bool IsWholePdf(QByteArrayView Bytes);
bool IsWholePdfFile(const QString& FileName);

} // namespace platform
