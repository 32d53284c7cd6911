#include "printing/DataServer.h"

#include "core/Localizer.h"
#include "platform/Services.h"
#include "platform/SharedLibrary.h"

#include <QByteArray>
#include <QRegularExpression>

#include <libpq-fe.h>

#include <vector>

namespace {

// The server's client library, which the database driver loads anyway; it
// can ask a server whether it is there without logging in.
using TPingParams = decltype(&PQpingParams);

TPingParams PingFunction()
{
  static const TPingParams Ping = []() -> TPingParams {
    static platform::SharedLibrary Library{"libpq.so.5"};
    try {
      TPingParams F = nullptr;
      Library.Resolve(F, "PQpingParams");
      return F;
    } catch (const platform::SharedLibraryError&) {
      return nullptr;
    }
  }();
  return Ping;
}

// How long a host that does not answer is waited for.
constexpr const char* ServerWaitSeconds = "5";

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
  // The values the driver would connect with; an empty host is the local
  // server, as for the driver.
  std::vector<QByteArray> Keys, Values;
  const auto Add = [&](const char* Key, const QString& Value) {
    if (Value.isEmpty())
      return;
    Keys.emplace_back(Key);
    Values.push_back(Value.toUtf8());
  };
  Add("host", Link.Host);
  Add("port", Link.Port > 0 ? QString::number(Link.Port) : QString());
  Add("dbname", Link.Database);
  Add("user", Link.User);
  Add("connect_timeout", QString::fromLatin1(ServerWaitSeconds));
  std::vector<const char*> K, V;
  for (size_t i = 0; i < Keys.size(); ++i) {
    K.push_back(Keys[i].constData());
    V.push_back(Values[i].constData());
  }
  K.push_back(nullptr);
  V.push_back(nullptr);
  switch (Ping(K.data(), V.data(), 0)) {
  case PQPING_OK: return TServerAnswer::Answers;
  case PQPING_REJECT:
  case PQPING_NO_RESPONSE: return TServerAnswer::Silent;
  default: return TServerAnswer::Unknown;
  }
}

QString DriverText(const QString& Text)
{
  static const QRegularExpression Blanks(QStringLiteral("\\s+"));
  return QString(Text).replace(Blanks, QStringLiteral(" ")).trimmed();
}

QString ConnectionFailedText(const TSqlLink& Link, const QString& Reason)
{
  const QString Key = AskServer(Link) == TServerAnswer::Silent ? QStringLiteral("IDS_DQ_SERVERWEG")
                                                               : QStringLiteral("IDS_DQ_ABGELEHNT");
  QString Text = FormatLangText(Key, {Link.Where()});
  const QString Detail = DriverText(Reason);
  if (!Detail.isEmpty())
    Text += QStringLiteral("\r\n\r\n") + Detail;
  return Text;
}
