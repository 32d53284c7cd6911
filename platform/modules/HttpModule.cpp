// The HTTP client over a socket of Qt's network library (with what it
// brings: Kerberos, the proxy resolver): loaded by the program when it
// first posts (platform/Modules.h).
//
// The reply is read here, not by Qt's network access: there a reply over
// its bound was only aborted, and Qt 6.4 went on reading an aborted
// chunked download into memory without end; headers had no bound; and a
// connection the server closed at once was tried again up to three times.
// Here each bound closes the connection where the bytes come in, and the
// request goes out once.
#include "platform/HttpPost.h"
#include "platform/Modules.h"

#include <QEventLoop>
#include <QNetworkProxy>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <type_traits>

namespace {

using platform::HttpFailure;
using platform::HttpOutcome;

struct HttpRefusal
{
  HttpFailure Failure;
  QString Text;
  int Status = 0;
};

// A chunk-size line with its extensions.
constexpr qsizetype MaxChunkLine = 1024;

// The reply of one request as its bytes come in: status line, headers,
// then a body of a given length, in chunks or up to the close. Throws
// HttpRefusal as soon as the bytes break a bound or the protocol.
class HttpReplyReader
{
public:
  HttpReplyReader(qint64 MaxBody, qint64 MaxHead) : FMaxBody(MaxBody), FMaxHead(MaxHead) {}

  bool Done() const { return FState == State::Done; }
  const QByteArray& Body() const { return FBody; }

  void Feed(const char* P, qint64 N)
  {
    while (N > 0 && FState != State::Done) {
      if (FState == State::Data || FState == State::ChunkData || FState == State::ToClose) {
        qint64 take = N;
        if (FState != State::ToClose)
          take = std::min(take, FLeft);
        Append(P, take);
        P += take;
        N -= take;
        if (FState == State::ToClose)
          continue;
        FLeft -= take;
        if (FLeft == 0)
          FState = FState == State::Data ? State::Done : State::ChunkEnd;
        continue;
      }
      // A line: the head, a chunk size, the line break after a chunk, the trailer.
      const char* nl = static_cast<const char*>(memchr(P, '\n', size_t(N)));
      const qint64 take = nl ? nl - P + 1 : N;
      CountLine(take);
      FLine.append(P, take);
      P += take;
      N -= take;
      if (!nl)
        continue;
      QByteArray line = FLine;
      FLine.clear();
      line.chop(1);
      if (line.endsWith('\r'))
        line.chop(1);
      Line(line);
    }
  }

  // The connection closed: a body up to the close is complete, any other
  // reply was cut short.
  void Closed()
  {
    if (FState == State::ToClose)
      FState = State::Done;
    if (FState != State::Done)
      throw HttpRefusal{HttpFailure::Malformed, QStringLiteral("The reply was cut short")};
  }

private:
  enum class State { Status, Headers, Data, ToClose, ChunkSize, ChunkData, ChunkEnd, Trailer, Done };

  void CountLine(qint64 N)
  {
    if (FState == State::Status || FState == State::Headers || FState == State::Trailer) {
      FHeadBytes += N;
      if (FHeadBytes > FMaxHead)
        throw HttpRefusal{HttpFailure::HeadersTooLarge,
                          QStringLiteral("The reply's headers are larger than %1 bytes").arg(FMaxHead)};
    } else if (FLine.size() + N > MaxChunkLine) {
      throw HttpRefusal{HttpFailure::Malformed, QStringLiteral("A chunk size line is too long")};
    }
  }

  void Append(const char* P, qint64 N)
  {
    if (FBody.size() + N > FMaxBody)
      throw TooLarge();
    FBody.append(P, N);
  }

  HttpRefusal TooLarge() const
  {
    return {HttpFailure::TooLarge, QStringLiteral("The reply is larger than %1 bytes").arg(FMaxBody)};
  }

  static HttpRefusal Malformed(const char* What)
  {
    return {HttpFailure::Malformed, QString::fromLatin1(What)};
  }

  void Line(const QByteArray& L)
  {
    switch (FState) {
    case State::Status: StatusLine(L); break;
    case State::Headers: HeaderLine(L); break;
    case State::ChunkSize: ChunkSizeLine(L); break;
    case State::ChunkEnd:
      if (!L.isEmpty())
        throw Malformed("A chunk does not end where its size says");
      FState = State::ChunkSize;
      break;
    case State::Trailer:
      if (L.isEmpty())
        FState = State::Done;
      break;
    default: break;
    }
  }

  void StatusLine(const QByteArray& L)
  {
    // "HTTP/1.1 200 OK"
    if (!L.startsWith("HTTP/1.") || L.size() < 12 || L[8] != ' ' || !isdigit(uchar(L[9])) ||
        !isdigit(uchar(L[10])) || !isdigit(uchar(L[11])) || (L.size() > 12 && L[12] != ' '))
      throw Malformed("The server's reply is no HTTP reply");
    FStatus = L.mid(9, 3).toInt();
    FReason = QString::fromLatin1(L.mid(13, 100));
    FState = State::Headers;
    FLength = -1;
    FChunked = false;
  }

  void HeaderLine(const QByteArray& L)
  {
    if (!L.isEmpty()) {
      const qsizetype colon = L.indexOf(':');
      if (colon <= 0)
        return; // folded or broken lines say nothing we use
      const QByteArray name = L.left(colon).trimmed().toLower();
      const QByteArray value = L.mid(colon + 1).trimmed();
      if (name == "content-length") {
        bool ok = value.size() <= 18;
        const qint64 n = ok ? value.toLongLong(&ok) : -1;
        if (!ok || n < 0 || (FLength >= 0 && FLength != n))
          throw Malformed("The reply's length is no number");
        FLength = n;
      } else if (name == "transfer-encoding") {
        const QByteArray last = value.split(',').last().trimmed().toLower();
        if (last != "chunked" && last != "identity")
          throw Malformed("The reply's transfer encoding is unknown");
        FChunked = last == "chunked";
      }
      return;
    }
    // The end of the head.
    if (FStatus >= 100 && FStatus < 200) {
      FState = State::Status;
      return;
    }
    if (FStatus < 200 || FStatus > 299)
      throw HttpRefusal{HttpFailure::Status,
                        QStringLiteral("The server answered %1 %2").arg(FStatus).arg(FReason), FStatus};
    if (FStatus == 204) {
      FState = State::Done;
    } else if (FChunked) {
      FState = State::ChunkSize;
    } else if (FLength >= 0) {
      if (FLength > FMaxBody)
        throw TooLarge();
      FLeft = FLength;
      FState = FLength == 0 ? State::Done : State::Data;
    } else {
      FState = State::ToClose;
    }
  }

  void ChunkSizeLine(const QByteArray& L)
  {
    QByteArray digits = L;
    const qsizetype ext = digits.indexOf(';');
    if (ext >= 0)
      digits.truncate(ext);
    digits = digits.trimmed();
    if (digits.isEmpty())
      throw Malformed("A chunk has no size");
    // Leading zeros say nothing; more than 15 digits is past any bound.
    while (digits.size() > 1 && digits[0] == '0')
      digits.remove(0, 1);
    bool ok = digits.size() <= 15;
    const qint64 n = ok ? digits.toLongLong(&ok, 16) : 0;
    if (!ok && digits.size() > 15)
      throw TooLarge();
    if (!ok || n < 0)
      throw Malformed("A chunk's size is no number");
    if (n > FMaxBody - FBody.size())
      throw TooLarge();
    FLeft = n;
    FState = n == 0 ? State::Trailer : State::ChunkData;
  }

  const qint64 FMaxBody;
  const qint64 FMaxHead;
  State FState = State::Status;
  qint64 FHeadBytes = 0;
  QByteArray FLine;
  QByteArray FBody;
  int FStatus = 0;
  QString FReason;
  qint64 FLength = -1;
  bool FChunked = false;
  qint64 FLeft = 0;
};

QByteArray PostHere(const platform::HttpPostRequest& R, QByteArray& Partial)
{
  const QUrl url(R.Url, QUrl::StrictMode);
  if (!url.isValid() || url.scheme() != QLatin1String("http") || url.host().isEmpty())
    throw HttpRefusal{HttpFailure::InvalidAddress,
                      QStringLiteral("Invalid address: %1").arg(R.Url.left(200))};
  const QString host = url.host(QUrl::FullyEncoded);
  const int port = url.port(80);
  QByteArray hostHeader =
    (host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host).toLatin1();
  if (port != 80)
    hostHeader += ':' + QByteArray::number(port);
  QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
  if (target.isEmpty())
    target = "/";
  if (url.hasQuery())
    target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
  const bool viaProxy = !R.Proxy.Host.isEmpty();
  QByteArray head;
  if (viaProxy) {
    // A proxy takes the whole address in the request line.
    target = "http://" + hostHeader + target;
  }
  head += "POST " + target + " HTTP/1.1\r\n";
  head += "Host: " + hostHeader + "\r\n";
  head += "Content-Type: " + R.ContentType + "\r\n";
  head += "Content-Length: " + QByteArray::number(R.Body.size()) + "\r\n";
  head += "Connection: close\r\n";
  if (viaProxy && !R.Proxy.User.isEmpty())
    head += "Proxy-Authorization: Basic " +
            (R.Proxy.User + QLatin1Char(':') + R.Proxy.Password).toUtf8().toBase64() + "\r\n";
  head += "\r\n";

  HttpReplyReader reader(R.MaxReplyBytes, R.MaxHeaderBytes);
  std::optional<HttpRefusal> failure;
  bool finished = false;
  QEventLoop loop;
  QTimer timeout;
  QTimer poll;
  QTcpSocket socket;
  socket.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
  // Qt reads no more from the system than this ahead of us.
  socket.setReadBufferSize(64 * 1024);

  auto stop = [&](std::optional<HttpRefusal> Why) {
    if (finished || failure)
      return;
    if (Why)
      failure = Why;
    else
      finished = true;
    socket.abort();
    loop.quit();
  };
  auto pump = [&] {
    char buffer[16 * 1024];
    try {
      while (!finished && !failure && !reader.Done()) {
        const qint64 n = socket.read(buffer, sizeof buffer);
        if (n <= 0)
          break;
        reader.Feed(buffer, n);
      }
      if (reader.Done())
        stop(std::nullopt);
    } catch (const HttpRefusal& E) {
      stop(E);
    }
  };
  auto closed = [&] {
    pump();
    if (finished || failure)
      return;
    try {
      reader.Closed();
      stop(std::nullopt);
    } catch (const HttpRefusal& E) {
      stop(E);
    }
  };
  QObject::connect(&socket, &QTcpSocket::connected, &loop, [&] { socket.write(head + R.Body); });
  QObject::connect(&socket, &QTcpSocket::readyRead, &loop, pump);
  QObject::connect(&socket, &QTcpSocket::disconnected, &loop, closed);
  QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, [&](QAbstractSocket::SocketError E) {
    if (E == QAbstractSocket::RemoteHostClosedError)
      closed();
    else
      stop(HttpRefusal{HttpFailure::Network, socket.errorString()});
  });
  timeout.setSingleShot(true);
  QObject::connect(&timeout, &QTimer::timeout, &loop, [&] {
    stop(HttpRefusal{HttpFailure::Timeout,
                     QStringLiteral("No reply within %1 seconds").arg(R.TimeoutMs / 1000)});
  });
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (R.Cancelled && R.Cancelled())
      stop(HttpRefusal{HttpFailure::Cancelled, QStringLiteral("Cancelled")});
  });

  timeout.start(R.TimeoutMs);
  if (R.Cancelled)
    poll.start(100);
  if (viaProxy)
    socket.connectToHost(R.Proxy.Host, quint16(R.Proxy.Port));
  else
    socket.connectToHost(url.host(), quint16(port));
  if (!finished && !failure)
    loop.exec(R.Cancelled ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
  timeout.stop();
  poll.stop();
  socket.disconnect();
  socket.abort();
  if (failure) {
    Partial = reader.Body();
    throw *failure;
  }
  return reader.Body();
}

} // namespace

// No exception crosses into the program.
extern "C" Q_DECL_EXPORT bool QuiraHttpPost(const platform::HttpPostRequest& Request, QByteArray& Reply,
                                            platform::HttpOutcome& Failure)
{
  static_assert(std::is_same_v<decltype(&QuiraHttpPost), platform::HttpPostFunction>);
  QByteArray Partial;
  try {
    Reply = PostHere(Request, Partial);
    return true;
  } catch (const HttpRefusal& E) {
    Failure.Failure = E.Failure;
    Failure.Text = E.Text;
    Failure.Status = E.Status;
  } catch (const std::exception& E) {
    Failure.Failure = HttpFailure::Network;
    Failure.Text = QString::fromLocal8Bit(E.what());
  }
  Failure.Partial = Partial;
  return false;
}
