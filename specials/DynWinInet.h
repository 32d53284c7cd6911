#pragma once

// Dial-up before a lookup and hang-up after it. Desktops here keep their
// own network connection, so there is nothing to dial: the connection
// counts as there, and hanging up leaves it alone.
bool WinInetAvailable();
bool InternetIsConnected();
bool InternetEnsureConnected(void* ParentWnd = nullptr);
bool InternetHangUp();
