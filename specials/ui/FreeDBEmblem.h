#pragma once

#include <QLabel>

// The 120 x 30 emblem the freedb dialogs show: a disc and the word freedb.
QLabel* CreateFreeDBEmblem(QWidget* Parent);
