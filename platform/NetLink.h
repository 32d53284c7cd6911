#pragma once

#include <QString>

// The machine's network connection: whether it is online (the desktop's
// network information, else NetworkManager's state) and bringing one of
// NetworkManager's connections up and down. Both live in a module loaded
// on first use (platform/Modules.h). Where neither answers, the state is
// unknown and nothing can be brought up.
namespace platform {

enum class NetState { Unknown, Online, Offline };

NetState NetworkState();
// Activates a connection on a disconnected device that has one, and waits
// until it is up or has failed (up to TimeoutMs). True with the path of the
// active connection when it came up.
bool BringNetworkUp(QString& ActiveConnection, int TimeoutMs = 60000);
// Deactivates a connection BringNetworkUp brought up.
bool TakeNetworkDown(const QString& ActiveConnection);

// Tests: NetworkManager on the bus at Address (empty: the system bus), and
// whether the desktop's network information is asked first.
void SetNetworkBus(const QString& Address, bool UseNetworkInformation);

} // namespace platform
