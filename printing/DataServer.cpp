#include "printing/DataServer.h"

#include "core/Exception.h"
#include "core/Localizer.h"
#include "platform/Services.h"
#include "platform/SharedLibrary.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTimeZone>

#include <libpq-fe.h>

#include <cerrno>
#include <optional>
#include <vector>

#include <poll.h>

namespace {

// The server's client library, opened with the first server; it can ask a
// server whether it is there without logging in, and tell why a login
// failed by the server's code rather than by its words, which come in the
// server's language.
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

} // namespace

// The functions of a session: a login that runs step by step (the codes of
// its errors are switched on before it starts), and queries whose rows come
// one by one while the program stays able to end them.
struct TServerFunctions
{
  decltype(&PQconnectStartParams) Start = nullptr;
  decltype(&PQconnectPoll) Poll = nullptr;
  decltype(&PQsocket) Socket = nullptr;
  decltype(&PQsetErrorVerbosity) Verbosity = nullptr;
  decltype(&PQerrorMessage) Message = nullptr;
  decltype(&PQfinish) Finish = nullptr;
  decltype(&PQsendQueryParams) Send = nullptr;
  decltype(&PQsetSingleRowMode) SingleRows = nullptr;
  decltype(&PQconsumeInput) Consume = nullptr;
  decltype(&PQisBusy) Busy = nullptr;
  decltype(&PQgetResult) Result = nullptr;
  decltype(&PQresultStatus) Status = nullptr;
  decltype(&PQresultErrorField) ErrorField = nullptr;
  decltype(&PQresultErrorMessage) ResultMessage = nullptr;
  decltype(&PQclear) Clear = nullptr;
  decltype(&PQnfields) Fields = nullptr;
  decltype(&PQfname) FieldName = nullptr;
  decltype(&PQftype) FieldType = nullptr;
  decltype(&PQfmod) FieldModifier = nullptr;
  decltype(&PQgetvalue) Value = nullptr;
  decltype(&PQgetlength) Length = nullptr;
  decltype(&PQgetisnull) Null = nullptr;
  decltype(&PQgetCancel) GetCancel = nullptr;
  decltype(&PQcancel) Cancel = nullptr;
  decltype(&PQfreeCancel) FreeCancel = nullptr;
};

namespace {

const TServerFunctions* ServerFunctions()
{
  static const std::optional<TServerFunctions> Functions = []() -> std::optional<TServerFunctions> {
    try {
      TServerFunctions F;
      platform::SharedLibrary& L = ClientLibrary();
      L.Resolve(F.Start, "PQconnectStartParams");
      L.Resolve(F.Poll, "PQconnectPoll");
      L.Resolve(F.Socket, "PQsocket");
      L.Resolve(F.Verbosity, "PQsetErrorVerbosity");
      L.Resolve(F.Message, "PQerrorMessage");
      L.Resolve(F.Finish, "PQfinish");
      L.Resolve(F.Send, "PQsendQueryParams");
      L.Resolve(F.SingleRows, "PQsetSingleRowMode");
      L.Resolve(F.Consume, "PQconsumeInput");
      L.Resolve(F.Busy, "PQisBusy");
      L.Resolve(F.Result, "PQgetResult");
      L.Resolve(F.Status, "PQresultStatus");
      L.Resolve(F.ErrorField, "PQresultErrorField");
      L.Resolve(F.ResultMessage, "PQresultErrorMessage");
      L.Resolve(F.Clear, "PQclear");
      L.Resolve(F.Fields, "PQnfields");
      L.Resolve(F.FieldName, "PQfname");
      L.Resolve(F.FieldType, "PQftype");
      L.Resolve(F.FieldModifier, "PQfmod");
      L.Resolve(F.Value, "PQgetvalue");
      L.Resolve(F.Length, "PQgetlength");
      L.Resolve(F.Null, "PQgetisnull");
      L.Resolve(F.GetCancel, "PQgetCancel");
      L.Resolve(F.Cancel, "PQcancel");
      L.Resolve(F.FreeCancel, "PQfreeCancel");
      return F;
    } catch (const platform::SharedLibraryError&) {
      return std::nullopt;
    }
  }();
  return Functions ? &*Functions : nullptr;
}

// How long a host that does not answer is waited for.
constexpr int ServerWaitSeconds = 5;

// The parameters of a login, as the client library takes them
// (null-terminated lists); an empty host is the local server.
class TServerParams
{
public:
  TServerParams(const TSqlLink& Link, const QString& Password = QString(), bool Session = false)
  {
    Add("host", Link.Host);
    Add("port", Link.Port > 0 ? QString::number(Link.Port) : QString());
    Add("dbname", Link.Database);
    Add("user", Link.User);
    Add("password", Password);
    Add("connect_timeout", QString::number(ServerWaitSeconds));
    if (Session)
      Add("client_encoding", QStringLiteral("UTF8"));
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

// The code of a server's error in the library's message ("FATAL:  28P01:
// password ..."): a code has a digit, a severity ("FATAL:") none.
const QRegularExpression& ServerCode()
{
  static const QRegularExpression Code(QStringLiteral("\\b(?=[A-Z]*[0-9])([0-9A-Z]{5}): "));
  return Code;
}

// The last code in a message (the library may have tried another address
// first); empty for none.
QString LastCode(const QString& Message)
{
  QString Code;
  QRegularExpressionMatchIterator It = ServerCode().globalMatch(Message);
  while (It.hasNext())
    Code = It.next().captured(1);
  return Code;
}

// The server's words without their code and without the place in the
// server's sources, which the library adds under a label in the user's
// language ("LOCATION:  auth_failed, auth.c:334", "ORT:  ...").
QString LoginWords(QString Message)
{
  static const QRegularExpression Location(
    QStringLiteral("(^|\\n)[^\\n:]*:\\s+[A-Za-z_][A-Za-z0-9_]*, [A-Za-z0-9_.-]+\\.c:[0-9]+[^\\n]*"));
  return Message.remove(Location).remove(ServerCode());
}

// A refusal after which the library would try once more (without
// encryption, where it tried with it first): only the server's refusal of
// the connection itself (28000, no rule of the server lets it in) may be
// met so; a password it refused is not tried again.
bool EndsTheLogin(const QString& Code) { return !Code.isEmpty() && Code != QStringLiteral("28000"); }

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

// --- The session ----------------------------------------------------------------

bool TServerRow::IsNull(int Column) const { return FF.Null(FResult, 0, Column) != 0; }

QByteArrayView TServerRow::Bytes(int Column) const
{
  if (IsNull(Column))
    return QByteArrayView();
  return QByteArrayView(FF.Value(FResult, 0, Column), FF.Length(FResult, 0, Column));
}

TServerSession::TServerSession(const TSqlLink& Link, const QString& Password)
  : FLink(Link), FF(Link.Driver == QStringLiteral("QPSQL") ? ServerFunctions() : nullptr)
{
  if (!FF) {
    FAnswer.Refused = true;
    return;
  }
  const platform::WaitCursor Wait;
  const TServerParams Params(Link, Password, true);
  PGconn* Conn = FF->Start(Params.Keys(), Params.Values(), 0);
  if (!Conn) {
    FAnswer.Refused = true;
    return;
  }
  // The server's message then reads "FATAL:  28P01: password ...".
  FF->Verbosity(Conn, PQERRORS_VERBOSE);
  const QDeadlineTimer Deadline(ServerWaitSeconds * 1000);
  PostgresPollingStatusType State = PGRES_POLLING_WRITING;
  bool Ended = false;
  while (State == PGRES_POLLING_READING || State == PGRES_POLLING_WRITING) {
    pollfd P{FF->Socket(Conn), short(State == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
    const qint64 Left = Deadline.remainingTime();
    if (P.fd < 0 || Left <= 0)
      break;
    const int Ready = poll(&P, 1, int(Left));
    if (Ready < 0 && errno == EINTR)
      continue;
    if (Ready <= 0)
      break;
    State = FF->Poll(Conn);
    // The server refused the attempt while the library goes on to the next
    // one: the refusal stands.
    if ((State == PGRES_POLLING_READING || State == PGRES_POLLING_WRITING) &&
        EndsTheLogin(LastCode(QString::fromUtf8(FF->Message(Conn))))) {
      State = PGRES_POLLING_FAILED;
      Ended = true;
    }
  }
  if (State != PGRES_POLLING_OK) {
    FAnswer.Refused = true;
    if (State == PGRES_POLLING_FAILED || Ended) {
      const QString Message = QString::fromUtf8(FF->Message(Conn));
      FAnswer.Code = LastCode(Message);
      FAnswer.Reason = LoginWords(Message);
    }
    FF->Finish(Conn);
    return;
  }
  FF->Verbosity(Conn, PQERRORS_DEFAULT);
  FConn = Conn;
  // Dates in the one form read here, whatever the server's settings say.
  try {
    Query(QStringLiteral("SET DateStyle TO ISO"), {}, nullptr, nullptr);
  } catch (const Exception& E) {
    FAnswer.Refused = true;
    FAnswer.Reason = E.Message();
    FF->Finish(FConn);
    FConn = nullptr;
    return;
  }
  // The day of a time with a zone on the user's clock, as the labels show
  // it, also where a filter or a sort names it; a zone the server does not
  // know leaves it its own.
  const QByteArray Zone = QTimeZone::systemTimeZoneId();
  if (!Zone.isEmpty())
    try {
      Query(QStringLiteral("SELECT set_config('TimeZone', $1, false)"), {QString::fromUtf8(Zone)}, nullptr,
            nullptr);
    } catch (const Exception&) {
    }
}

bool TServerSession::Available() { return ServerFunctions() != nullptr; }

TServerSession::~TServerSession()
{
  if (FConn)
    FF->Finish(FConn);
}

void TServerSession::Failed(const QString& Words) const
{
  const QString Text = DriverText(Words);
  if (AskServer(FLink) == TServerAnswer::Silent)
    throw Exception(FormatLangText(QStringLiteral("IDS_DQ_SERVERWEG"), {FLink.Where()}) +
                    (Text.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + Text));
  throw Exception(Text.isEmpty() ? GetLangText(QStringLiteral("IDS_DQ_BESCHAEDIGT")) : Text);
}

bool TServerSession::Query(const QString& Sql, const QStringList& Params, const TColumnsSeen& Columns,
                           const TRowSeen& Row, const std::function<bool()>& GoOn)
{
  FRefused = false;
  if (!FConn)
    Failed(FAnswer.Reason);
  std::vector<QByteArray> Texts;
  Texts.reserve(size_t(Params.size()));
  std::vector<const char*> Values;
  for (const QString& P : Params) {
    Texts.push_back(P.toUtf8());
    Values.push_back(P.isNull() ? nullptr : Texts.back().constData());
  }
  if (!FF->Send(FConn, Sql.toUtf8().constData(), int(Values.size()), nullptr, Values.data(), nullptr, nullptr,
                0))
    Failed(QString::fromUtf8(FF->Message(FConn)));
  FF->SingleRows(FConn);

  bool Told = false, Cancelled = false;
  QString Error;
  const auto Cancel = [&] {
    if (Cancelled)
      return;
    Cancelled = true;
    if (PGcancel* C = FF->GetCancel(FConn)) {
      char Buffer[256];
      FF->Cancel(C, Buffer, int(sizeof Buffer));
      FF->FreeCancel(C);
    }
  };
  // The rest of a query that is not read on: the session takes the next.
  const auto Drain = [&] {
    while (PGresult* R = FF->Result(FConn))
      FF->Clear(R);
  };
  const auto Tell = [&](PGresult* R) {
    if (Told || !Columns)
      return;
    Told = true;
    QList<TServerColumn> Cols;
    for (int c = 0; c < FF->Fields(R); ++c)
      Cols.append({QString::fromUtf8(FF->FieldName(R, c)), FF->FieldType(R, c), FF->FieldModifier(R, c)});
    Columns(Cols);
  };
  PGresult* R = nullptr;
  try {
    for (;;) {
      // The server works (a sorted query before its first row): the user
      // may end it meanwhile.
      while (FF->Busy(FConn)) {
        if (GoOn && !GoOn())
          Cancel();
        pollfd P{FF->Socket(FConn), POLLIN, 0};
        if (P.fd < 0)
          break;
        const int Ready = poll(&P, 1, 40);
        if (Ready < 0 && errno != EINTR)
          break;
        if (!FF->Consume(FConn))
          break;
      }
      R = FF->Result(FConn);
      if (!R)
        break;
      switch (FF->Status(R)) {
      case PGRES_SINGLE_TUPLE:
        if (!Cancelled) {
          Tell(R);
          if (Row)
            Row(TServerRow(*FF, R));
          if (GoOn && !GoOn())
            Cancel();
        }
        break;
      case PGRES_TUPLES_OK:
        if (!Cancelled)
          Tell(R);
        break;
      case PGRES_COMMAND_OK:
      case PGRES_EMPTY_QUERY: break;
      default:
        if (Error.isEmpty() && !Cancelled) {
          const char* Severity = FF->ErrorField(R, PG_DIAG_SEVERITY);
          const char* Primary = FF->ErrorField(R, PG_DIAG_MESSAGE_PRIMARY);
          const char* Detail = FF->ErrorField(R, PG_DIAG_MESSAGE_DETAIL);
          const char* State = FF->ErrorField(R, PG_DIAG_SQLSTATE);
          FRefused = State && (qstrncmp(State, "22", 2) == 0 || qstrncmp(State, "42", 2) == 0);
          if (Primary)
            Error = (Severity ? QString::fromUtf8(Severity) + QStringLiteral(":  ") : QString()) +
                    QString::fromUtf8(Primary) +
                    (Detail ? QStringLiteral("\n") + QString::fromUtf8(Detail) : QString());
          else
            Error = QString::fromUtf8(FF->ResultMessage(R));
          if (Error.trimmed().isEmpty())
            Error = QString::fromUtf8(FF->Message(FConn));
        }
        break;
      }
      FF->Clear(R);
      R = nullptr;
    }
  } catch (...) {
    if (R)
      FF->Clear(R);
    Cancel();
    Drain();
    throw;
  }
  if (Cancelled)
    return false;
  if (!Error.isEmpty())
    Failed(Error);
  return true;
}

TLoginAnswer TryLogin(const TSqlLink& Link, const QString& Password)
{
  if (Link.Driver != QStringLiteral("QPSQL") || !ServerFunctions())
    return TLoginAnswer();
  return TServerSession(Link, Password).Answer();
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
