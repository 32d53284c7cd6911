#pragma once

#include <QString>

// The clipboard type of copied figures: their document records in the
// order they were selected, then one 0 byte.
inline const QString FigureMimeType = QStringLiteral("application/x-torvik-figur32");

// Metafile types offered by other programs, most wanted first.
inline const char* const MetafileMimeTypes[] = {"image/x-emf", "image/emf", "image/x-wmf", "image/wmf"};

// True when the clipboard offers figures, a metafile or a picture.
bool ClipboardCanPaste();
