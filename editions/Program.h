#pragma once

#include "editions/EditionSettings.h"

// Runs one edition of the program: creates the application and its main
// window and returns when the last window is closed.
int RunProgram(int argc, char** argv, const TEditionSettings& Edition);
