#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// A window's state and bounds kept in the settings store between runs,
// under a section the caller names: "WindowState" (0 normal, 1 minimised,
// 2 maximised), "Left", "Top", "Width", "Height". The bounds are written
// only while the window is not maximised, so a window closed maximised
// keeps its last normal bounds.
void SaveFormPlacement(QWidget* Form, const QString& Section);
// Restores the state; in the normal state also the bounds, kept on the
// screen (FitPlacementToScreen). A window without a stored position, or
// whose stored bounds lie on none of the screens, is not moved.
void LoadFormPlacement(QWidget* Form, const QString& Section);

// Stored bounds limited to the screen: the size at most the screen's, moved
// left and up when the right or bottom edge would reach the screen's edge,
// left and top at least 0.
QRect FitPlacementToScreen(const QRect& Bounds, const QSize& Screen);
// True when Bounds share at least one pixel with one of the screens.
bool PlacementOnAScreen(const QRect& Bounds, const QList<QRect>& Screens);
