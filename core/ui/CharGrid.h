#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// What the character grids of the character map (core/ui/CharMapDlg.h) and
// of the symbol chooser (richtext/ui/CharSymbolDlg.h) share. The grids
// differ in size, blank cells and focus handling and keep those apart.

// The character standing for Code (32 to 255) in a grid's font: the
// private-use place U+F000 + Code of a symbol font, else the Windows-1252
// character.
QString CharGridText(int Code, bool SymbolFont);

// The scalable font families, each name once whatever its case, sorted
// without regard to case; Accept, when given, picks among them.
QStringList CharGridFamilies(const std::function<bool(const QString& Family)>& Accept = {});

// The cell the arrow, Home and End keys move the selection to in a grid of
// ColCount columns, unchecked against the grid's bounds; false for any
// other key.
bool CharGridKeyMove(int Key, int ColCount, int& Col, int& Row);
