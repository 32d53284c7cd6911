#pragma once

#include "editions/EditionSettings.h"

#include <memory>

class TNewDocumentChooser;

// Runs one edition of the program: creates the application and its main
// window and returns when the last window is closed. Chooser is what the New
// command opens; null makes documents on the default stock.
int RunProgram(int argc, char** argv, const TEditionSettings& Edition,
               std::shared_ptr<TNewDocumentChooser> Chooser = nullptr);
