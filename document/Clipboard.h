#pragma once

#include <QString>

// The clipboard type of copied figures: their document records in the
// order they were selected, then one 0 byte.
inline const QString FigureMimeType = QStringLiteral("application/x-torvik-figur32");
// Beside them, the same records with every text in UTF-8: what this
// program pastes when it finds it (the document's code page would lose
// letters on the way).
inline const QString FigureFullTextMimeType = QStringLiteral("application/x-torvik-figur32-utf8");

// Metafile types offered by other programs, most wanted first.
inline const char* const MetafileMimeTypes[] = {"image/x-emf", "image/emf", "image/x-wmf", "image/wmf"};

// True when the clipboard offers figures, a metafile or a picture.
bool ClipboardCanPaste();
