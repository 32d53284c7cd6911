#pragma once

// Whether the caller runs on the program's own thread, the one its windows
// and documents live on (also before the application object exists). The
// program-wide caches of drawing data belong to that thread: drawings on
// other threads make what they draw for themselves.
bool OnProgramThread();
