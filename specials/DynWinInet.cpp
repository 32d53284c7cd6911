#include "specials/DynWinInet.h"

bool WinInetAvailable() { return true; }

bool InternetIsConnected() { return true; }

bool InternetEnsureConnected(void* /*ParentWnd*/) { return true; }

bool InternetHangUp() { return true; }
