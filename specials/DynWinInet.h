#pragma once

// Dial-up before a lookup and hang-up after it, through the desktop's
// network connection (platform/NetLink.h): when the machine is offline the
// user is asked whether to connect ("IDS_DYNINET1") and NetworkManager
// brings a connection up; after the lookup the user is asked whether to
// disconnect ("IDS_DYNINET2"), only for a connection the program brought
// up. Where the connection's state cannot be told, it counts as there and
// nothing is asked.

// Whether the connection's state can be told.
bool WinInetAvailable();
bool InternetIsConnected();
// True when connected, also after connecting on the user's word.
bool InternetEnsureConnected(void* ParentWnd = nullptr);
// Always true.
bool InternetHangUp();
