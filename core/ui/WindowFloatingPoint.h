#pragma once

// The platform's code that makes a window (themes, input methods, drivers
// of the graphics stack) may leave another floating-point mode behind; the
// mode is reset after every native window the program makes, its dialogs
// and the toolkit's own windows included. Installed once at start.
void InstallWindowFloatingPointReset();
