// The HTTP client of the program (the quira_http module) against servers
// this test runs on 127.0.0.1 in a thread of its own, each answering with
// bytes written by hand: replies that never end, lie about their size, send
// endless headers, redirect, close at once or stop halfway. Every server
// loop ends by itself (a byte cap, a time cap, the client gone).
#include "platform/HttpPost.h"
#include "platform/Isolated.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QString>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace platform_http_post_test_cases {

using platform::HttpError;
using platform::HttpFailure;
using platform::HttpPostRequest;

namespace {

using Clock = std::chrono::steady_clock;

// One connection of the server: the request as it came, and a way to
// answer that counts what it sent.
class HttpPeer
{
public:
  HttpPeer(int Fd, std::atomic<qint64>& Sent) : FFd(Fd), FSent(Sent) {}
  QByteArray Request;
  // False once the client is gone (or stalls for seconds).
  bool Send(const QByteArray& Data)
  {
    qsizetype at = 0;
    while (at < Data.size()) {
      const ssize_t n = ::send(FFd, Data.constData() + at, size_t(Data.size() - at), MSG_NOSIGNAL);
      if (n <= 0)
        return false;
      at += n;
      FSent += n;
    }
    return true;
  }
  // Sends Piece again and again until the client is gone, MaxBytes went
  // out or 60 seconds passed; true when the client went first.
  bool SendUntilGone(const QByteArray& Piece, qint64 MaxBytes)
  {
    const auto until = Clock::now() + std::chrono::seconds(60);
    for (qint64 sent = 0; sent < MaxBytes && Clock::now() < until; sent += Piece.size())
      if (!Send(Piece))
        return true;
    return false;
  }

private:
  int FFd;
  std::atomic<qint64>& FSent;
};

// Accepts connections until it is destroyed and runs Answer for each,
// after the request (head and body) has been read.
class ScriptedServer
{
public:
  explicit ScriptedServer(std::function<void(HttpPeer&)> Answer) : FAnswer(std::move(Answer))
  {
    FListen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(FListen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(FListen, 8) != 0 ||
        ::getsockname(FListen, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      ADD_FAILURE() << "no server socket";
    Port = ntohs(a.sin_port);
    FThread = std::thread([this] { Run(); });
  }
  ~ScriptedServer()
  {
    FStop = true;
    FThread.join();
    ::close(FListen);
  }

  QString Url() const { return QStringLiteral("http://127.0.0.1:%1/~cddb/cddb.cgi").arg(Port); }
  QList<QByteArray> Requests() const
  {
    std::lock_guard<std::mutex> l(FMutex);
    return FRequests;
  }
  int Port = 0;
  std::atomic<int> Connections{0};
  std::atomic<qint64> Sent{0};

private:
  void Run()
  {
    while (!FStop) {
      pollfd p{FListen, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0)
        continue;
      const int fd = ::accept(FListen, nullptr, nullptr);
      if (fd < 0)
        continue;
      ++Connections;
      timeval t{5, 0};
      ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof t);
      ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
      HttpPeer peer(fd, Sent);
      peer.Request = ReadRequest(fd);
      {
        std::lock_guard<std::mutex> l(FMutex);
        FRequests << peer.Request;
      }
      FAnswer(peer);
      ::close(fd);
    }
  }

  static QByteArray ReadRequest(int Fd)
  {
    QByteArray in;
    char buf[4096];
    while (in.size() < 65536) {
      const qsizetype end = in.indexOf("\r\n\r\n");
      if (end >= 0) {
        const qsizetype at = in.toLower().indexOf("content-length:");
        const qsizetype length =
          at < 0 ? 0 : in.mid(at + 15, in.indexOf('\r', at) - at - 15).trimmed().toInt();
        if (in.size() >= end + 4 + length)
          break;
      }
      const ssize_t n = ::recv(Fd, buf, sizeof buf, 0);
      if (n <= 0)
        break;
      in.append(buf, n);
    }
    return in;
  }

  std::function<void(HttpPeer&)> FAnswer;
  int FListen = -1;
  std::thread FThread;
  std::atomic<bool> FStop{false};
  mutable std::mutex FMutex;
  QList<QByteArray> FRequests;
};

HttpPostRequest Request(const ScriptedServer& S)
{
  HttpPostRequest r;
  r.Url = S.Url();
  r.Body = "cmd=sites&hello=a+b+c+1.0&proto=4";
  r.TimeoutMs = 20000;
  return r;
}

// The failure of a request, or nothing when it succeeded.
std::optional<HttpError> Failure(const HttpPostRequest& R, QByteArray* Reply = nullptr)
{
  try {
    const QByteArray got = platform::HttpPost().Post(R);
    if (Reply)
      *Reply = got;
  } catch (const HttpError& E) {
    return E;
  }
  return std::nullopt;
}

const QByteArray ChunkedHead =
  "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\n\r\n";

// 64 KB of chunk data with its size line.
QByteArray Chunk64k() { return "10000\r\n" + QByteArray(0x10000, 'a') + "\r\n"; }

} // namespace

// Replies that end as HTTP says give their body whole, however they say
// where the end is.
TEST(HttpPost, RepliesThatEndGiveTheirBody)
{
  const QByteArray body =
    "210 OK, site information follows\r\nfreedb.example http 80 /~cddb/cddb.cgi x\r\n.\r\n";
  const struct
  {
    const char* Name;
    QByteArray Reply;
  } Cases[] = {
    {"length", "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body},
    {"chunks with extensions and a trailer", ChunkedHead + "5;x=y\r\n" + body.left(5) + "\r\n" +
                                               QByteArray::number(body.size() - 5, 16) + "\r\n" +
                                               body.mid(5) + "\r\n0\r\nX-After: 1\r\n\r\n"},
    {"up to the close", "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body},
    {"after a 100 Continue", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: " +
                               QByteArray::number(body.size()) + "\r\n\r\n" + body},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    ScriptedServer server([&](HttpPeer& P) { P.Send(C.Reply); });
    QByteArray reply;
    const auto failure = Failure(Request(server), &reply);
    EXPECT_FALSE(failure) << (failure ? failure->Text.toStdString() : "");
    EXPECT_EQ(reply, body);
    // The request went out once, as a form POST.
    const QList<QByteArray> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests[0].startsWith("POST /~cddb/cddb.cgi HTTP/1.1\r\n"));
    EXPECT_TRUE(requests[0].contains("\r\nContent-Type: application/x-www-form-urlencoded\r\n"));
    EXPECT_TRUE(requests[0].endsWith("\r\n\r\ncmd=sites&hello=a+b+c+1.0&proto=4"));
  }
}

// A reply past its bound closes the connection where its bytes come in:
// the server cannot go on sending, whether the reply comes in endless
// chunks, declares a length or a chunk size past the bound, sends a chunk
// size line or the line after a chunk without end (zeros, blanks), or
// headers without end.
TEST(HttpPost, AReplyPastItsBoundClosesTheConnection)
{
  constexpr qint64 Endless = qint64(512) << 20;
  const struct
  {
    const char* Name;
    std::function<bool(HttpPeer&)> Answer; // true when the client went first
    HttpFailure Failure;
  } Cases[] = {
    {"endless chunks",
     [](HttpPeer& P) { return P.Send(ChunkedHead) && P.SendUntilGone(Chunk64k(), Endless); },
     HttpFailure::TooLarge},
    {"endless body up to the close",
     [](HttpPeer& P) {
       return P.Send("HTTP/1.0 200 OK\r\n\r\n") && P.SendUntilGone(QByteArray(0x10000, 'b'), Endless);
     },
     HttpFailure::TooLarge},
    {"a length past the bound",
     [](HttpPeer& P) {
       return P.Send("HTTP/1.1 200 OK\r\nContent-Length: 1099511627776\r\n\r\n") &&
              P.SendUntilGone(QByteArray(0x10000, 'c'), Endless);
     },
     HttpFailure::TooLarge},
    {"a chunk of 2^60 bytes",
     [](HttpPeer& P) {
       return P.Send(ChunkedHead + "1000000000000000\r\n") &&
              P.SendUntilGone(QByteArray(0x10000, 'd'), Endless);
     },
     HttpFailure::TooLarge},
    {"one endless chunk size line",
     [](HttpPeer& P) { return P.Send(ChunkedHead) && P.SendUntilGone(QByteArray(0x10000, '0'), Endless); },
     HttpFailure::Malformed},
    {"a line without end where a chunk ends",
     [](HttpPeer& P) {
       return P.Send(ChunkedHead + "5\r\nabcde") && P.SendUntilGone(QByteArray(0x10000, ' '), Endless);
     },
     HttpFailure::Malformed},
    {"a chunk size of 40 digits",
     [](HttpPeer& P) {
       return P.Send(ChunkedHead + QByteArray(40, 'f') + "\r\n") &&
              P.SendUntilGone(QByteArray(0x10000, 'e'), Endless);
     },
     HttpFailure::TooLarge},
    {"endless headers",
     [](HttpPeer& P) {
       return P.Send("HTTP/1.1 200 OK\r\n") &&
              P.SendUntilGone("X-Pad: " + QByteArray(1000, 'h') + "\r\n", Endless);
     },
     HttpFailure::HeadersTooLarge},
    {"one endless header line",
     [](HttpPeer& P) {
       return P.Send("HTTP/1.1 200 OK\r\nX-Pad: ") && P.SendUntilGone(QByteArray(0x10000, 'i'), Endless);
     },
     HttpFailure::HeadersTooLarge},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    std::atomic<bool> clientWentFirst{false};
    ScriptedServer server([&](HttpPeer& P) { clientWentFirst = C.Answer(P); });
    const auto failure = Failure(Request(server));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Failure, C.Failure) << failure->Text.toStdString();
    EXPECT_LE(failure->Partial.size(), 1024 * 1024);
    // Let the server find the connection closed.
    for (int i = 0; i < 200 && !clientWentFirst; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(clientWentFirst);
    // What the system's socket buffers took, not the 512 MB.
    EXPECT_LT(server.Sent, qint64(64) << 20);
    EXPECT_EQ(server.Connections, 1);
  }
}

// The same endless chunks in a child process whose memory is watched: it
// ends on its own with the bound's failure, far below the limit.
TEST(HttpPost, EndlessChunksStayWithinAMemoryLimit)
{
  ScriptedServer server(
    [](HttpPeer& P) { P.Send(ChunkedHead) && P.SendUntilGone(Chunk64k(), qint64(2) << 30); });
  HttpPostRequest r = Request(server);
  // Loaded here, so that the child has it.
  Failure([] {
    HttpPostRequest none;
    none.Url = QStringLiteral("ftp://127.0.0.1/");
    return none;
  }());
  QByteArray said;
  const platform::IsolatedEnd end = platform::RunIsolated(
    [&](platform::IsolatedPipe& Pipe) {
      const auto failure = Failure(r);
      Pipe.Send(failure ? QByteArray::number(int(failure->Failure)) : QByteArray("done"));
    },
    [&](const QByteArray& M) {
      said = M;
      return true;
    },
    nullptr, qint64(256) << 20);
  EXPECT_EQ(end, platform::IsolatedEnd::Done);
  EXPECT_EQ(said, QByteArray::number(int(HttpFailure::TooLarge)));
}

// Only a 2xx reply is the answer: a redirect is not followed and its body
// is not taken, nor an error page's.
TEST(HttpPost, OnlyA2xxReplyIsTheAnswer)
{
  const QByteArray cddb = "210 rock 12345678 CD database entry follows\r\nDTITLE=A / B\r\nTTITLE0=x\r\n.\r\n";
  for (const auto& [Status, Head] : std::initializer_list<std::pair<int, QByteArray>>{
         {301, "HTTP/1.1 301 Moved Permanently\r\nLocation: http://127.0.0.2/\r\n"},
         {302, "HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\n"},
         {307, "HTTP/1.1 307 Temporary Redirect\r\nLocation: http://elsewhere.invalid/cddb.cgi\r\n"},
         {308, "HTTP/1.1 308 Permanent Redirect\r\nLocation: /other\r\n"},
         {404, "HTTP/1.1 404 Not Found\r\n"},
         {500, "HTTP/1.0 500 Internal Server Error\r\n"}}) {
    SCOPED_TRACE(Status);
    ScriptedServer server([&, H = Head](HttpPeer& P) {
      P.Send(H + "Content-Length: " + QByteArray::number(cddb.size()) + "\r\n\r\n" + cddb);
    });
    const auto failure = Failure(Request(server));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Failure, HttpFailure::Status);
    EXPECT_EQ(failure->Status, Status);
    EXPECT_FALSE(failure->Partial.contains("DTITLE"));
    EXPECT_EQ(server.Connections, 1);
  }
}

// A reply cut short, or none at all, is a failure, and the request is not
// sent again.
TEST(HttpPost, AReplyCutShortFailsAndIsNotAskedAgain)
{
  const struct
  {
    const char* Name;
    QByteArray Reply;
    HttpFailure Failure;
  } Cases[] = {
    {"closed at once", "", HttpFailure::Malformed},
    {"closed in the headers", "HTTP/1.1 200 OK\r\nContent-Le", HttpFailure::Malformed},
    {"shorter than its length", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n210 x",
     HttpFailure::Malformed},
    {"no last chunk", ChunkedHead + "5\r\n210 x\r\n", HttpFailure::Malformed},
    {"a chunk longer than its size", ChunkedHead + "2\r\n210 x\r\n0\r\n\r\n", HttpFailure::Malformed},
    {"no HTTP", "210 rock 12345678\r\n.\r\n", HttpFailure::Malformed},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    ScriptedServer server([&](HttpPeer& P) { P.Send(C.Reply); });
    const auto failure = Failure(Request(server));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Failure, C.Failure) << failure->Text.toStdString();
    EXPECT_EQ(server.Connections, 1);
    EXPECT_EQ(server.Requests().size(), 1);
  }
}

// The wait ends when the caller says so, and only a request that can be
// stopped lets input through.
TEST(HttpPost, TheWaitCanBeStopped)
{
  std::atomic<bool> stopped{false};
  ScriptedServer server([&](HttpPeer&) {
    while (!stopped)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  });
  HttpPostRequest r = Request(server);
  int asked = 0;
  r.Cancelled = [&] { return ++asked == 3; };
  const auto failure = Failure(r);
  stopped = true;
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->Failure, HttpFailure::Cancelled);
  EXPECT_EQ(asked, 3);
}

// Through a proxy the request line carries the whole address, and the
// proxy's user and password go to the proxy only.
TEST(HttpPost, AProxyGetsTheWholeAddress)
{
  ScriptedServer proxy([](HttpPeer& P) { P.Send("HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\n210 OK"); });
  HttpPostRequest r;
  r.Url = QStringLiteral("http://freedb.example.org:8880/~cddb/cddb.cgi");
  r.Body = "cmd=sites";
  r.Proxy.Host = QStringLiteral("127.0.0.1");
  r.Proxy.Port = proxy.Port;
  r.Proxy.User = QStringLiteral("eva");
  r.Proxy.Password = QStringLiteral("gehe:im");
  QByteArray reply;
  EXPECT_FALSE(Failure(r, &reply));
  EXPECT_EQ(reply, QByteArray("210 OK"));
  const QList<QByteArray> requests = proxy.Requests();
  ASSERT_EQ(requests.size(), 1);
  EXPECT_TRUE(requests[0].startsWith("POST http://freedb.example.org:8880/~cddb/cddb.cgi HTTP/1.1\r\n"));
  EXPECT_TRUE(requests[0].contains("\r\nHost: freedb.example.org:8880\r\n"));
  // "eva:gehe:im" in Base64.
  EXPECT_TRUE(requests[0].contains("\r\nProxy-Authorization: Basic ZXZhOmdlaGU6aW0=\r\n"));
}

} // namespace platform_http_post_test_cases
