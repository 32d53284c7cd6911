#pragma once

#include "editor/ui/Master.h"

#include <QStringList>

#include <functional>

// The program's run after the application object exists: the splash, the
// main window, the first document (one existing file named by Arguments,
// else New) and MessageLoop until the main window closes. Without a
// printer the program ends after the start instead of running the loop.
// Returns the loop's result (0 when it did not run).
int RunEditor(const TMasterSetup& Setup, const QStringList& Arguments,
              const std::function<int()>& MessageLoop);
