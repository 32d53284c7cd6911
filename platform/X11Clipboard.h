#pragma once

// Another program on an X display that asks for our clipboard in a form we
// do not offer (text of copied figures, say) gets a refusal at once. Qt's
// X platform tells such a reader that the data has been given and gives
// none, and a reader waiting for the data (Tk, for one) waits until it
// gives up. Forms the clipboard data holds are left to Qt. Installed by the
// programs at start; nothing happens on other platforms.
namespace platform {

void InstallClipboardRefusals();

} // namespace platform
