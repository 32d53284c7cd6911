#pragma once

#include "editor/EditionSettings.h"

#include <QPixmap>

// The editions' pictures, drawn by the program: the splash picture
// (400 x 240) and the about box's logos (358 x 60; the second one is the
// business-card and CD-label editions' own).
QPixmap EditionSplash(const TEditionSettings& Edition);
QPixmap EditionLogo(const TEditionSettings& Edition, bool Second);
