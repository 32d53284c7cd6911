#pragma once

#include <QString>

#include <functional>

namespace platform {

// The name the file dialogs give a file type that the program knows better
// than the desktop (its own documents, in the program's language); empty
// for the desktop's name. Suffix without the dot. On another thread (a file
// dialog's model) it answers what the GUI thread last got for the suffix.
QString FileTypeName(const QString& Suffix);
void SetFileTypeNamer(std::function<QString(const QString& Suffix)> Namer);

} // namespace platform
