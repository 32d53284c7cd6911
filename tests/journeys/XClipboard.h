#pragma once

#include <QByteArray>

// The clipboard as another program on the display reads it: a client of
// its own asks the owner for one form (a target), the way a text editor or
// a paint program does, while the program under test runs on.
namespace journey {

struct ClipboardAnswer
{
  // The owner sent its notice within the time.
  bool Answered = false;
  // The notice said the form cannot be given (no property).
  bool Refused = false;
  // The form's type and bytes ("UTF8_STRING", "image/png"); an empty type
  // after a notice that named a property: the owner said it gave the data
  // and gave none, which leaves many readers waiting.
  QByteArray Type;
  QByteArray Data;
};

// Asks for Target ("UTF8_STRING", "image/png", "TARGETS") of the CLIPBOARD
// selection; the program's events are processed while it waits.
ClipboardAnswer AskClipboard(const QByteArray& Target, int TimeoutMs = 3000);

} // namespace journey
