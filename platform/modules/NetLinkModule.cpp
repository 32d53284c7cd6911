// The network connection: the desktop's network information (Qt's network
// library) and NetworkManager over D-Bus. Loaded by the program when a
// lookup first asks for the connection (platform/NetLink.h).
#include "platform/Modules.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QEventLoop>
#include <QNetworkInformation>
#include <QTimer>

#include <type_traits>

namespace {

const QString NmService = QStringLiteral("org.freedesktop.NetworkManager");
const QString NmPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString NmInterface = QStringLiteral("org.freedesktop.NetworkManager");
const QString NmDevice = QStringLiteral("org.freedesktop.NetworkManager.Device");
const QString NmActive = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
// Values of NetworkManager's State property as StateHere compares them: 70 is at or above 50 and
// gives 1, 20 gives 2.
constexpr uint NmStateConnectedLocal = 50;
constexpr uint NmDeviceDisconnected = 30;
constexpr uint NmActiveActivated = 2;
constexpr uint NmActiveDeactivated = 4;
// A NetworkManager that does not answer within this is taken as absent.
constexpr int NmCallTimeoutMs = 5000;

// An empty address means the system bus; any other opens a named connection that later calls
// reuse, and a named connection that has gone is dropped and opened again.
QDBusConnection NmBus(const QString& Address)
{
  if (Address.isEmpty())
    return QDBusConnection::systemBus();
  const QString Name = QStringLiteral("quira_netlink ") + Address;
  QDBusConnection C(Name);
  if (C.isConnected())
    return C;
  // Dropping the dead name is what lets connectToBus register the same name again.
  QDBusConnection::disconnectFromBus(Name);
  return QDBusConnection::connectToBus(Address, Name);
}

QDBusMessage NmCall(QDBusConnection& Bus, const QString& Path, const QString& Interface,
                    const QString& Method, const QVariantList& Args)
{
  QDBusMessage M = QDBusMessage::createMethodCall(NmService, Path, Interface, Method);
  M.setArguments(Args);
  // A blocking call: a NetworkManager that stays silent yields an error reply after
  // NmCallTimeoutMs, which Answered rejects.
  return Bus.call(M, QDBus::Block, NmCallTimeoutMs);
}

bool Answered(const QDBusMessage& Reply)
{
  // Error replies and replies without arguments both count as no answer.
  return Reply.type() == QDBusMessage::ReplyMessage && !Reply.arguments().isEmpty();
}

bool NmProperty(QDBusConnection& Bus, const QString& Path, const QString& Interface, const QString& Name,
                QVariant& Value)
{
  const QDBusMessage R = NmCall(Bus, Path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                QStringLiteral("Get"), {Interface, Name});
  if (!Answered(R))
    return false;
  // Properties.Get returns its value wrapped in a D-Bus variant, unwrapped here.
  Value = R.arguments().at(0).value<QDBusVariant>().variant();
  return true;
}

bool NmUInt(QDBusConnection& Bus, const QString& Path, const QString& Interface, const QString& Name,
            uint& Value)
{
  QVariant V;
  if (!NmProperty(Bus, Path, Interface, Name, V) || !V.canConvert<uint>())
    return false;
  Value = V.toUInt();
  return true;
}

QList<QDBusObjectPath> Paths(const QVariant& V)
{
  // An array of object paths may still be marshalled as a QDBusArgument or may already be a list;
  // both cases are read.
  if (V.canConvert<QDBusArgument>())
    return qdbus_cast<QList<QDBusObjectPath>>(V.value<QDBusArgument>());
  return V.value<QList<QDBusObjectPath>>();
}

// Returns 0 for unknown, 1 for connected and 2 for disconnected, using the desktop's network
// information first and NetworkManager's State second.
int StateHere(const QString& Address, bool UseNetworkInformation)
{
  // One try at loading the desktop's backend.
  static const bool HaveInformation =
    QNetworkInformation::instance() || QNetworkInformation::loadDefaultBackend();
  if (UseNetworkInformation && HaveInformation) {
    const QNetworkInformation* Info = QNetworkInformation::instance();
    // A backend without reachability, or one that reports an unknown state, falls through to
    // NetworkManager.
    if (Info && Info->supports(QNetworkInformation::Feature::Reachability)) {
      switch (Info->reachability()) {
      // A network that reaches only its site (an office behind a proxy, a
      // portal) is a connection: offering to dial would find nothing to
      // bring up and stop the lookup that may well go through.
      case QNetworkInformation::Reachability::Online:
      case QNetworkInformation::Reachability::Local:
      case QNetworkInformation::Reachability::Site: return 1;
      case QNetworkInformation::Reachability::Disconnected: return 2;
      default: break;
      }
    }
  }
  QDBusConnection Bus = NmBus(Address);
  uint State = 0;
  // No bus, no answer, or State 0 (unknown) give 0.
  if (!Bus.isConnected() || !NmUInt(Bus, NmPath, NmInterface, QStringLiteral("State"), State) || State == 0)
    return 0;
  return State >= NmStateConnectedLocal ? 1 : 2;
}

bool ConnectHere(const QString& Address, int TimeoutMs, QString& ActiveConnection)
{
  QDBusConnection Bus = NmBus(Address);
  if (!Bus.isConnected())
    return false;
  const QDBusMessage Devices = NmCall(Bus, NmPath, NmInterface, QStringLiteral("GetDevices"), {});
  if (!Answered(Devices))
    return false;
  // The first device that is down but has a connection it could bring up;
  // NetworkManager picks the best of its connections.
  QDBusObjectPath Device;
  for (const QDBusObjectPath& D : Paths(Devices.arguments().at(0))) {
    uint State = 0;
    QVariant Available;
    if (NmUInt(Bus, D.path(), NmDevice, QStringLiteral("State"), State) && State == NmDeviceDisconnected &&
        NmProperty(Bus, D.path(), NmDevice, QStringLiteral("AvailableConnections"), Available) &&
        !Paths(Available).isEmpty()) {
      Device = D;
      break;
    }
  }
  if (Device.path().isEmpty())
    return false;
  // "/" for the connection and for the specific object lets NetworkManager choose both.
  const QDBusObjectPath None(QStringLiteral("/"));
  const QDBusMessage Started =
    NmCall(Bus, NmPath, NmInterface, QStringLiteral("ActivateConnection"),
           {QVariant::fromValue(None), QVariant::fromValue(Device), QVariant::fromValue(None)});
  if (!Answered(Started))
    return false;
  const QString Active = Started.arguments().at(0).value<QDBusObjectPath>().path();
  // An empty path or "/" means nothing was started.
  if (Active.isEmpty() || Active == None.path())
    return false;
  // Bringing it up takes a while; the windows keep painting meanwhile.
  QEventLoop Loop;
  QTimer Poll;
  QTimer Limit;
  Limit.setSingleShot(true);
  bool Up = false;
  // When the limit runs out, the loop ends with Up still false.
  QObject::connect(&Limit, &QTimer::timeout, &Loop, &QEventLoop::quit);
  QObject::connect(&Poll, &QTimer::timeout, &Loop, [&] {
    uint State = 0;
    // States of 4 and above mean the connection is going or gone, as does a property that can no
    // longer be read.
    if (!NmUInt(Bus, Active, NmActive, QStringLiteral("State"), State) || State >= NmActiveDeactivated) {
      Loop.quit(); // failed: the connection went away
      return;
    }
    if (State == NmActiveActivated) {
      Up = true;
      Loop.quit();
    }
  });
  Poll.start(100);
  Limit.start(TimeoutMs);
  // Each poll blocks in its D-Bus call for up to NmCallTimeoutMs, so the wait can run past
  // TimeoutMs.
  Loop.exec(QEventLoop::ExcludeUserInputEvents);
  if (Up)
    ActiveConnection = Active;
  return Up;
}

bool HangUpHere(const QString& Address, const QString& ActiveConnection)
{
  QDBusConnection Bus = NmBus(Address);
  if (!Bus.isConnected())
    return false;
  const QDBusMessage R = NmCall(Bus, NmPath, NmInterface, QStringLiteral("DeactivateConnection"),
                                {QVariant::fromValue(QDBusObjectPath(ActiveConnection))});
  // Any ordinary reply counts as success, whatever it holds.
  return R.type() == QDBusMessage::ReplyMessage;
}

} // namespace

// No exception crosses into the program.
extern "C" Q_DECL_EXPORT int QuiraNetState(const QString& BusAddress, bool UseNetworkInformation)
{
  static_assert(std::is_same_v<decltype(&QuiraNetState), platform::NetStateFunction>);
  try {
    return StateHere(BusAddress, UseNetworkInformation);
  } catch (...) {
    // Any exception counts as the unknown state.
    return 0;
  }
}

extern "C" Q_DECL_EXPORT bool QuiraNetConnect(const QString& BusAddress, int TimeoutMs,
                                              QString& ActiveConnection)
{
  static_assert(std::is_same_v<decltype(&QuiraNetConnect), platform::NetConnectFunction>);
  try {
    return ConnectHere(BusAddress, TimeoutMs, ActiveConnection);
  } catch (...) {
    return false;
  }
}

extern "C" Q_DECL_EXPORT bool QuiraNetHangUp(const QString& BusAddress, const QString& ActiveConnection)
{
  static_assert(std::is_same_v<decltype(&QuiraNetHangUp), platform::NetHangUpFunction>);
  try {
    return HangUpHere(BusAddress, ActiveConnection);
  } catch (...) {
    return false;
  }
}
