#pragma once

// The frames of the document windows (and the system menus the toolkit
// builds for them) ask the style for their title-bar buttons' icons on
// every paint, and the style makes a new icon each time. The toolkit's
// picture cache keeps a name for every picture scaled from an icon, even
// after the cache is cleared, so each document window opened and closed
// left its names behind for good. With this style every title-bar icon is
// made once and the same icon is handed out after that.

namespace platform {

// Puts the shared title-bar icons in front of the application's style (the
// one chosen on the command line as well); call it once after creating the
// application object. A second call changes nothing.
void InstallSharedTitleBarIcons();

} // namespace platform
