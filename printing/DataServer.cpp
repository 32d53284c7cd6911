#include "printing/DataServer.h"

#include "core/Localizer.h"
#include "platform/Services.h"
#include "platform/SharedLibrary.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QRegularExpression>

#include <libpq-fe.h>

#include <cerrno>
#include <optional>
#include <vector>

#include <poll.h>

namespace {

// The server's client library, which the database driver loads anyway; it
// can ask a server whether it is there without logging in, and tell why a
// login failed by the server's code rather than by its words, which come in
// the server's language.
platform::SharedLibrary& ClientLibrary()
{
  static platform::SharedLibrary Library{"libpq.so.5"};
  return Library;
}

using TPingParams = decltype(&PQpingParams);

TPingParams PingFunction()
{
  static const TPingParams Ping = []() -> TPingParams {
    try {
      TPingParams F = nullptr;
      ClientLibrary().Resolve(F, "PQpingParams");
      return F;
    } catch (const platform::SharedLibraryError&) {
      return nullptr;
    }
  }();
  return Ping;
}

// The functions of a login that runs step by step: the codes of its errors
// are switched on before it starts.
struct TLoginFunctions
{
  decltype(&PQconnectStartParams) Start = nullptr;
  decltype(&PQconnectPoll) Poll = nullptr;
  decltype(&PQsocket) Socket = nullptr;
  decltype(&PQsetErrorVerbosity) Verbosity = nullptr;
  decltype(&PQerrorMessage) Message = nullptr;
  decltype(&PQfinish) Finish = nullptr;
};

const TLoginFunctions* LoginFunctions()
{
  static const std::optional<TLoginFunctions> Functions = []() -> std::optional<TLoginFunctions> {
    try {
      TLoginFunctions F;
      platform::SharedLibrary& L = ClientLibrary();
      L.Resolve(F.Start, "PQconnectStartParams");
      L.Resolve(F.Poll, "PQconnectPoll");
      L.Resolve(F.Socket, "PQsocket");
      L.Resolve(F.Verbosity, "PQsetErrorVerbosity");
      L.Resolve(F.Message, "PQerrorMessage");
      L.Resolve(F.Finish, "PQfinish");
      return F;
    } catch (const platform::SharedLibraryError&) {
      return std::nullopt;
    }
  }();
  return Functions ? &*Functions : nullptr;
}

// How long a host that does not answer is waited for.
constexpr int ServerWaitSeconds = 5;

// The parameters the driver would connect with, as the client library takes
// them (null-terminated lists); an empty host is the local server, as for
// the driver.
class TServerParams
{
public:
  TServerParams(const TSqlLink& Link, const QString& Password = QString())
  {
    Add("host", Link.Host);
    Add("port", Link.Port > 0 ? QString::number(Link.Port) : QString());
    Add("dbname", Link.Database);
    Add("user", Link.User);
    Add("password", Password);
    Add("connect_timeout", QString::number(ServerWaitSeconds));
    for (size_t i = 0; i < FKeys.size(); ++i) {
      FK.push_back(FKeys[i].constData());
      FV.push_back(FValues[i].constData());
    }
    FK.push_back(nullptr);
    FV.push_back(nullptr);
  }
  const char* const* Keys() const { return FK.data(); }
  const char* const* Values() const { return FV.data(); }

private:
  void Add(const char* Key, const QString& Value)
  {
    if (Value.isEmpty())
      return;
    FKeys.emplace_back(Key);
    FValues.push_back(Value.toUtf8());
  }
  std::vector<QByteArray> FKeys, FValues;
  std::vector<const char*> FK, FV;
};

} // namespace

TServerAnswer AskServer(const TSqlLink& Link)
{
  if (Link.Driver != QStringLiteral("QPSQL"))
    return TServerAnswer::Unknown;
  const TPingParams Ping = PingFunction();
  if (!Ping)
    return TServerAnswer::Unknown;
  // A host that is down may keep the question waiting for seconds.
  const platform::WaitCursor Wait;
  const TServerParams Params(Link);
  switch (Ping(Params.Keys(), Params.Values(), 0)) {
  case PQPING_OK: return TServerAnswer::Answers;
  case PQPING_REJECT:
  case PQPING_NO_RESPONSE: return TServerAnswer::Silent;
  default: return TServerAnswer::Unknown;
  }
}

TLoginAnswer TryLogin(const TSqlLink& Link, const QString& Password)
{
  TLoginAnswer Answer;
  const TLoginFunctions* F = Link.Driver == QStringLiteral("QPSQL") ? LoginFunctions() : nullptr;
  if (!F)
    return Answer;
  const platform::WaitCursor Wait;
  const TServerParams Params(Link, Password);
  PGconn* Conn = F->Start(Params.Keys(), Params.Values(), 0);
  if (!Conn)
    return Answer;
  // The server's message then reads "FATAL:  28P01: password ...".
  F->Verbosity(Conn, PQERRORS_VERBOSE);
  const QDeadlineTimer Deadline(ServerWaitSeconds * 1000);
  PostgresPollingStatusType State = PGRES_POLLING_WRITING;
  while (State == PGRES_POLLING_READING || State == PGRES_POLLING_WRITING) {
    pollfd P{F->Socket(Conn), short(State == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
    const qint64 Left = Deadline.remainingTime();
    if (P.fd < 0 || Left <= 0)
      break;
    const int Ready = poll(&P, 1, int(Left));
    if (Ready < 0 && errno == EINTR)
      continue;
    if (Ready <= 0)
      break;
    State = F->Poll(Conn);
  }
  Answer.Refused = State != PGRES_POLLING_OK;
  if (State == PGRES_POLLING_FAILED) {
    // The last code of the message (the library may have tried another
    // address first); the server's words without it and without the place
    // in the server's sources. A code has a digit, a severity ("FATAL:")
    // none.
    static const QRegularExpression Code(QStringLiteral("\\b(?=[A-Z]*[0-9])([0-9A-Z]{5}): "));
    static const QRegularExpression Location(QStringLiteral("\\n\\s*LOCATION:[^\\n]*"));
    QString Message = QString::fromUtf8(F->Message(Conn));
    Message.remove(Location);
    QRegularExpressionMatchIterator It = Code.globalMatch(Message);
    while (It.hasNext())
      Answer.Code = It.next().captured(1);
    Answer.Reason = Message.remove(Code);
  }
  F->Finish(Conn);
  return Answer;
}

QString DriverText(const QString& Text)
{
  static const QRegularExpression Blanks(QStringLiteral("\\s+"));
  return QString(Text).replace(Blanks, QStringLiteral(" ")).trimmed();
}

QString ConnectionFailedText(const TSqlLink& Link, const QString& Code, const QString& Reason)
{
  QString Text;
  if (AskServer(Link) == TServerAnswer::Silent)
    Text = FormatLangText(QStringLiteral("IDS_DQ_SERVERWEG"), {Link.Where()});
  else if (Code == QStringLiteral("3D000"))
    // Said in full here; the server's words would only repeat it.
    return FormatLangText(QStringLiteral("IDS_DQ_DBFEHLT"), {Link.ServerName(), Link.Database});
  else
    Text = FormatLangText(QStringLiteral("IDS_DQ_ABGELEHNT"), {Link.Where()});
  const QString Detail = DriverText(Reason);
  if (!Detail.isEmpty())
    Text += QStringLiteral("\r\n\r\n") + Detail;
  return Text;
}
