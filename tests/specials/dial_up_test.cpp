// Dial-up before a lookup and hang-up after it, against a NetworkManager
// of the test's own on a private bus: the questions asked, and the calls
// that bring a connection up and take it down.
#include "common/FakeServices.h"
#include "core/Localizer.h"
#include "platform/NetLink.h"
#include "specials/DynWinInet.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

namespace specials_dial_up_test_cases {

namespace {

const QString NmService = QStringLiteral("org.freedesktop.NetworkManager");
const QString NmPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString NmInterface = QStringLiteral("org.freedesktop.NetworkManager");
const QString WiredDevice = NmPath + QStringLiteral("/Devices/1");    // unplugged: nothing to bring up
const QString WirelessDevice = NmPath + QStringLiteral("/Devices/2"); // down, with a known network
const QString Active = NmPath + QStringLiteral("/ActiveConnection/7");

// NetworkManager as far as the program uses it. The connection comes up
// on the second look at its state (or fails, with FailActivation).
class FakeNetworkManager : public QDBusVirtualObject
{
public:
  QMutex Lock;
  uint State = 20; // disconnected; 70: connected to the world
  bool FailActivation = false;
  QStringList Calls;

  QString introspect(const QString&) const override { return QString(); }

  bool handleMessage(const QDBusMessage& M, const QDBusConnection& Connection) override
  {
    QMutexLocker L(&Lock);
    QDBusConnection C(Connection);
    const QList<QVariant> A = M.arguments();
    if (M.interface() == QLatin1String("org.freedesktop.DBus.Properties") &&
        M.member() == QLatin1String("Get") && A.size() == 2) {
      const QString Name = A[1].toString();
      QVariant V;
      if (M.path() == NmPath && Name == QLatin1String("State"))
        V = State;
      else if (M.path() == WiredDevice && Name == QLatin1String("State"))
        V = uint(20); // unavailable
      else if (M.path() == WirelessDevice && Name == QLatin1String("State"))
        V = uint(ActiveUp ? 100 : 30);
      else if (M.path() == WiredDevice && Name == QLatin1String("AvailableConnections"))
        V = QVariant::fromValue(QList<QDBusObjectPath>());
      else if (M.path() == WirelessDevice && Name == QLatin1String("AvailableConnections"))
        V = QVariant::fromValue(
          QList<QDBusObjectPath>{QDBusObjectPath(NmPath + QStringLiteral("/Settings/3"))});
      else if (M.path() == Active && ActiveExists && Name == QLatin1String("State")) {
        ++Looks;
        if (Looks >= 2) {
          ActiveUp = !FailActivation;
          ActiveExists = !FailActivation;
          State = FailActivation ? 20 : 70;
          V = uint(FailActivation ? 4 : 2);
        } else
          V = uint(1); // activating
      } else {
        C.send(M.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("no such property")));
        return true;
      }
      C.send(M.createReply(QVariantList{QVariant::fromValue(QDBusVariant(V))}));
      return true;
    }
    if (M.path() != NmPath || M.interface() != NmInterface)
      return false;
    if (M.member() == QLatin1String("GetDevices")) {
      C.send(M.createReply(QVariantList{QVariant::fromValue(
        QList<QDBusObjectPath>{QDBusObjectPath(WiredDevice), QDBusObjectPath(WirelessDevice)})}));
      return true;
    }
    QStringList Call{M.member()};
    for (const QVariant& V : A)
      Call << V.value<QDBusObjectPath>().path();
    Calls << Call.join(QLatin1Char(' '));
    if (M.member() == QLatin1String("ActivateConnection")) {
      ActiveExists = true;
      Looks = 0;
      C.send(M.createReply(QVariantList{QVariant::fromValue(QDBusObjectPath(Active))}));
    } else if (M.member() == QLatin1String("DeactivateConnection")) {
      ActiveExists = ActiveUp = false;
      State = 20;
      C.send(M.createReply());
    } else
      C.send(M.createErrorReply(QDBusError::UnknownMethod, M.member()));
    return true;
  }

private:
  bool ActiveExists = false;
  bool ActiveUp = false;
  int Looks = 0;
};

// A bus of the test's own, with the fake answering on its own thread (the
// program's calls block until the answer comes).
class DialUp : public ::testing::Test
{
protected:
  FakeServices Services;
  QProcess Daemon;
  QThread Thread;
  FakeNetworkManager* Nm = nullptr;
  QString Address;
  const QString Name = QStringLiteral("fake NetworkManager");

  void SetUp() override
  {
    const QString Program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    ASSERT_FALSE(Program.isEmpty()) << "dbus-daemon (package dbus) is needed";
    Daemon.start(Program, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                           QStringLiteral("--print-address=1")});
    ASSERT_TRUE(Daemon.waitForStarted());
    while (!Daemon.canReadLine() && Daemon.waitForReadyRead(10000)) {
    }
    Address = QString::fromUtf8(Daemon.readLine()).trimmed();
    ASSERT_FALSE(Address.isEmpty());
    Thread.start();
    Nm = new FakeNetworkManager;
    Nm->moveToThread(&Thread);
    QDBusConnection C = QDBusConnection::connectToBus(Address, Name);
    ASSERT_TRUE(C.isConnected());
    // Registered from the fake's own thread, where its calls arrive.
    bool Registered = false;
    QMetaObject::invokeMethod(
      Nm, [&] { Registered = C.registerVirtualObject(NmPath, Nm, QDBusConnection::SubPath); },
      Qt::BlockingQueuedConnection);
    ASSERT_TRUE(Registered);
    ASSERT_TRUE(C.registerService(NmService));
    platform::SetNetworkBus(Address, false);
  }
  void TearDown() override
  {
    platform::SetNetworkBus(QString(), true);
    QDBusConnection::disconnectFromBus(Name);
    Thread.quit();
    Thread.wait();
    delete Nm;
    Daemon.kill();
    Daemon.waitForFinished();
  }
  QStringList Asked()
  {
    QStringList R;
    for (const ShownMessage& M : Services.Messages->Shown) {
      EXPECT_EQ(M.Type, platform::MsgType::Confirmation);
      R << M.Text;
    }
    Services.Messages->Shown.clear();
    return R;
  }
  QStringList Calls()
  {
    QMutexLocker L(&Nm->Lock);
    return std::exchange(Nm->Calls, {});
  }
  void SetState(uint State)
  {
    QMutexLocker L(&Nm->Lock);
    Nm->State = State;
  }
};

} // namespace

TEST_F(DialUp, ConnectsOnTheUsersWordAndHangsUpOnlyItsOwnConnection)
{
  const QString Dial = GetLangText(QStringLiteral("IDS_DYNINET1"));
  const QString HangUp = GetLangText(QStringLiteral("IDS_DYNINET2"));
  const QString Activate = QStringLiteral("ActivateConnection / ") + WirelessDevice + QStringLiteral(" /");
  const QString Deactivate = QStringLiteral("DeactivateConnection ") + Active;
  EXPECT_TRUE(WinInetAvailable());

  // Online already: nothing asked, nothing dialled, nothing to hang up.
  SetState(70);
  EXPECT_TRUE(InternetIsConnected());
  EXPECT_TRUE(InternetEnsureConnected());
  EXPECT_TRUE(InternetHangUp());
  EXPECT_EQ(Asked(), QStringList());
  EXPECT_EQ(Calls(), QStringList());

  // Offline, and the user says no.
  SetState(20);
  EXPECT_FALSE(InternetIsConnected());
  Services.Messages->Answers = {platform::mbNo};
  EXPECT_FALSE(InternetEnsureConnected());
  EXPECT_EQ(Asked(), QStringList{Dial});
  EXPECT_EQ(Calls(), QStringList());
  EXPECT_TRUE(InternetHangUp());
  EXPECT_EQ(Asked(), QStringList());

  // Yes: the device that has a connection brings it up.
  for (int Answer : {platform::mbYes, platform::mbNo}) {
    SCOPED_TRACE(Answer);
    Services.Messages->Answers = {platform::mbYes};
    EXPECT_TRUE(InternetEnsureConnected());
    EXPECT_EQ(Asked(), QStringList{Dial});
    EXPECT_EQ(Calls(), QStringList{Activate});
    EXPECT_TRUE(InternetIsConnected());
    // Hanging up is offered for the connection the program made.
    Services.Messages->Answers = {Answer};
    EXPECT_TRUE(InternetHangUp());
    EXPECT_EQ(Asked(), QStringList{HangUp});
    EXPECT_EQ(Calls(), Answer == platform::mbYes ? QStringList{Deactivate} : QStringList());
    EXPECT_TRUE(InternetHangUp()); // once only
    EXPECT_EQ(Asked(), QStringList());
    SetState(20);
  }
}

TEST_F(DialUp, FailedConnectionIsNotOfferedForHangingUp)
{
  SetState(20);
  {
    QMutexLocker L(&Nm->Lock);
    Nm->FailActivation = true;
  }
  Services.Messages->Answers = {platform::mbYes};
  EXPECT_FALSE(InternetEnsureConnected());
  EXPECT_EQ(Asked().size(), 1);
  EXPECT_EQ(Calls().size(), 1);
  SetState(70); // connected some other way meanwhile
  EXPECT_TRUE(InternetHangUp());
  EXPECT_EQ(Asked(), QStringList());
  EXPECT_EQ(Calls(), QStringList());
}

// Without a NetworkManager (and without the desktop's network information)
// the connection counts as there, as before: nothing asked.
TEST_F(DialUp, WithoutNetworkManagerNothingIsAsked)
{
  QDBusConnection(Name).unregisterService(NmService);
  EXPECT_FALSE(WinInetAvailable());
  EXPECT_TRUE(InternetIsConnected());
  EXPECT_TRUE(InternetEnsureConnected());
  EXPECT_TRUE(InternetHangUp());
  EXPECT_EQ(Asked(), QStringList());
}

} // namespace specials_dial_up_test_cases
