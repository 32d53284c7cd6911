#pragma once

#include <QImage>
#include <QString>

// The pictures of the tool palette's and the toolbar's buttons, drawn in
// code, 16 x 16 pixels on a transparent ground; a null image for a name
// that has none (bold, italic and underline come from the language).
QImage ToolbarGlyph(const QString& ButtonName);
