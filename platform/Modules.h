#pragma once

#include "platform/HttpPost.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Features whose libraries the program loads when they are first used, not
// at start: each is a small module of ours (platform/modules/) linked to
// its library and opened through SharedLibrary. The HTTP client brings Qt's
// network library with Kerberos and the proxy resolver; the secret store
// brings the keychain library.
namespace platform {

// Where the module Name ("quira_http") may be, in the order to try: the
// modules folder beside the program's folder, then the one of the build
// that made the program.
QStringList ModuleFiles(const char* Name);

// quira_http: one POST. True with the reply; false with what failed.
using HttpPostFunction = bool (*)(const HttpPostRequest& Request, QByteArray& Reply, HttpOutcome& Failure);
inline constexpr const char* HttpPostSymbol = "QuiraHttpPost";

// quira_keychain: one job of the desktop's secret store for the service
// (the program's name) and key; Value is read or written.
enum class KeychainJob { Read, Write, Erase };
enum class KeychainResult { Done, NotFound, Failed };
using KeychainFunction = KeychainResult (*)(KeychainJob Job, const QString& Service, const QString& Key,
                                            QString& Value);
inline constexpr const char* KeychainSymbol = "QuiraKeychainJob";

// quira_netlink: the network connection (platform/NetLink.h). BusAddress
// empty means the system bus. The state is 0 unknown, 1 online, 2 offline.
using NetStateFunction = int (*)(const QString& BusAddress, bool UseNetworkInformation);
inline constexpr const char* NetStateSymbol = "QuiraNetState";
using NetConnectFunction = bool (*)(const QString& BusAddress, int TimeoutMs, QString& ActiveConnection);
inline constexpr const char* NetConnectSymbol = "QuiraNetConnect";
using NetHangUpFunction = bool (*)(const QString& BusAddress, const QString& ActiveConnection);
inline constexpr const char* NetHangUpSymbol = "QuiraNetHangUp";

} // namespace platform
