#pragma once

#include <QString>

#include <functional>

// Every command slot, paint and mouse handler runs its body through
// RunCommand: an exception stops there and the user sees the text of
// "IDS_ERROR", a line break and the message in an error box, as the main
// window's exception handler shows it. The program goes on.
//
//   connect(action, &QAction::triggered, this, [this] { RunCommand([&] { DoIt(); }); });
//
// Returns false when the body threw.
bool RunCommand(const std::function<void()>& Body);

// The text shown for a failure with message Message.
QString CommandErrorText(const QString& Message);

// Shows a failure the way RunCommand does (for code that catches itself).
void ShowCommandError(const QString& Message);
