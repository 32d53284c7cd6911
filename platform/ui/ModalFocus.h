#pragma once

// When a modal window of the program closes, the window that was active when
// it opened (else its parent's window) becomes the active one again, so the
// next key, a shortcut as well, reaches it at once. A window manager usually
// does this itself; without one the X server leaves the keyboard focus on
// the root window, and the program would ignore every key until the user
// clicked into it. Only a modal window that had the keyboard focus hands it
// back: a window that closes while the user works in another program takes
// nothing from there.

class QWidget;

namespace platform {

// Watches every window of the application from now on; call it once after
// creating the application object.
void InstallModalFocusReturn();

// Gives the keyboard to Window's window (a window that is not modal hands
// it back as it goes, as the print progress window does). A modal window
// that opens before it has arrived gives it back there when it closes.
void HandKeyboardTo(QWidget* Window);

// Whether the keyboard is on its way to Window's window: a dialog opened
// over it has closed (or it was handed there) and no window has had the
// keyboard since.
bool KeyboardOnItsWayTo(const QWidget* Window);

} // namespace platform
