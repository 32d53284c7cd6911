#pragma once

#include "editions/EditionSettings.h"

#include <functional>
#include <memory>

class TNewDocumentChooser;

// Runs one edition of the program: creates the application and its main
// window and returns when the last window is closed. Chooser is what the New
// command opens; null makes documents on the default stock. MessageLoop
// replaces the application's event loop (the journeys drive the program
// from it); null runs QApplication::exec.
int RunProgram(int argc, char** argv, const TEditionSettings& Edition,
               std::shared_ptr<TNewDocumentChooser> Chooser = nullptr,
               const std::function<int()>& MessageLoop = nullptr);
