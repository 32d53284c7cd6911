#pragma once

#include <QString>

// The language text of a key used by the figures and the filer.
QString FigureText(const char* Key);
