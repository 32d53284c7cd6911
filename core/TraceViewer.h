#pragma once

#include <QString>

#include <functional>

// The developer's trace viewer, a program of its own whose top-level window
// is titled kTraceViewerTitle. When the settings name it ("Pfad" under
// kTraceViewerKey) and its window is not open when the process trace is
// created (GetDebug, core/Debug.h), the trace starts it (no shell, no
// arguments) and looks for its window again, up to kTraceViewerTries times
// in a row. The trace hands it no lines.
inline constexpr const char* kTraceViewerKey = "Software\\Torvik\\VorevEde32";
inline constexpr const char* kTraceViewerTitle = "Torvik VorevEde";
inline constexpr int kTraceViewerTries = 10000;

// How the viewer's window is looked for (the X display's top-level
// windows); tests put their own in place, an empty function puts the
// display's back.
void SetTraceWindowFinder(std::function<bool(const QString& Title)> Finder);
// Whether the process trace found the viewer's window when it was created.
bool TraceViewerFound();
