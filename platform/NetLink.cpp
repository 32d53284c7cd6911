/*
 * Forwards the network state query and connection control to functions of the quira_netlink
 * module, resolved on each call from one library object built on first use. Every call passes the
 * bus settings last stored by SetNetworkBus. When resolving throws SharedLibraryError, the state
 * is unknown and actions report false.
 */
#include "platform/NetLink.h"

#include "platform/Modules.h"
#include "platform/SharedLibrary.h"

#include <type_traits>

namespace platform {

namespace {

struct TNetBus
{
  QString Address;
  bool UseNetworkInformation = true;
};

TNetBus& NetBus()
{
  // One setting shared by all calls: until SetNetworkBus, the empty address means the system bus,
  // with network information asked first.
  static TNetBus Bus;
  return Bus;
}

SharedLibrary& NetLinkModule()
{
  static SharedLibrary Module(ModuleFiles("quira_netlink"));
  return Module;
}

// Null when the module cannot be loaded.
template <class F>
F* NetLinkCall(const char* Symbol)
{
  F* Function = nullptr;
  try {
    // Resolve fills Function through its reference; a failure leaves it null.
    NetLinkModule().Resolve(Function, Symbol);
  } catch (const SharedLibraryError&) {
    return nullptr;
  }
  return Function;
}

} // namespace

NetState NetworkState()
{
  auto* F = NetLinkCall<std::remove_pointer_t<NetStateFunction>>(NetStateSymbol);
  if (!F)
    return NetState::Unknown;
  // The module's codes 1 and 2 map to online and offline; any other value is unknown.
  switch (F(NetBus().Address, NetBus().UseNetworkInformation)) {
  case 1: return NetState::Online;
  case 2: return NetState::Offline;
  default: return NetState::Unknown;
  }
}

bool BringNetworkUp(QString& ActiveConnection, int TimeoutMs)
{
  auto* F = NetLinkCall<std::remove_pointer_t<NetConnectFunction>>(NetConnectSymbol);
  return F && F(NetBus().Address, TimeoutMs, ActiveConnection);
}

bool TakeNetworkDown(const QString& ActiveConnection)
{
  auto* F = NetLinkCall<std::remove_pointer_t<NetHangUpFunction>>(NetHangUpSymbol);
  // An empty path means nothing was brought up, so the module is not called.
  return F && !ActiveConnection.isEmpty() && F(NetBus().Address, ActiveConnection);
}

void SetNetworkBus(const QString& Address, bool UseNetworkInformation)
{
  NetBus() = {Address, UseNetworkInformation};
}

} // namespace platform
