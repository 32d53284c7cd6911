#pragma once

#include <QStringList>

// The shapes the auto-shape flyout offers, row by row in its 8-column sheet
// (index = column + row * 8). Two names differ from the class names in
// letter case only; the factory finds them all the same.
const QStringList& AutoShapeClassNames();

// Registered classes the flyout does not offer.
const QStringList& UnofferedShapeClassNames();
