#include "specials/DynWinInet.h"

#include "core/Localizer.h"
#include "platform/NetLink.h"
#include "platform/Services.h"

#include <utility>

namespace {

// The connection the program brought up itself; only that one is offered
// for hanging up.
QString& DialedConnection()
{
  static QString Path;
  return Path;
}

} // namespace

bool WinInetAvailable() { return platform::NetworkState() != platform::NetState::Unknown; }

bool InternetIsConnected() { return platform::NetworkState() != platform::NetState::Offline; }

bool InternetEnsureConnected(void* /*ParentWnd*/)
{
  if (InternetIsConnected())
    return true;
  if (!platform::Confirm(GetLangText(QStringLiteral("IDS_DYNINET1"))))
    return false;
  QString Active;
  if (platform::BringNetworkUp(Active)) {
    // NetworkManager reported the connection up; the desktop's network
    // information may learn of it only a moment later.
    DialedConnection() = Active;
    return true;
  }
  return InternetIsConnected();
}

bool InternetHangUp()
{
  const QString Active = std::exchange(DialedConnection(), QString());
  if (!Active.isEmpty() && InternetIsConnected() &&
      platform::Confirm(GetLangText(QStringLiteral("IDS_DYNINET2"))))
    platform::TakeNetworkDown(Active);
  return true;
}
