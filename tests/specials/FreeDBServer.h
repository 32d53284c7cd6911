/*
 * Serves HTTP on the loopback address for tests. Each new connection's socket is parented to the
 * server, and its reads go to OnRead. OnRead gathers bytes per socket until the headers and
 * Content-Length body are complete. It then records the request and uses up one prepared answer
 * from the front of the queue.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

#include <deque>

// A tiny HTTP server on 127.0.0.1 (a port the system picks) that answers
// each request with the next prepared reply body, or with nothing at all.
class FreeDBServer : public QObject
{
public:
  struct Request
  {
    QByteArray Line; // "POST /~cddb/cddb.cgi HTTP/1.1"
    QByteArray ContentType;
    QByteArray Body;
  };
  struct Answer
  {
    QByteArray Body;
    bool Silent = false; // never answers
    bool Raw = false;    // Body is the whole HTTP reply
    bool Close = false;  // closes at once without a word
  };

  FreeDBServer()
  {
    // Port 0 lets the system pick a free port, which Port() then reports.
    FServer.listen(QHostAddress::LocalHost, 0);
    connect(&FServer, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = FServer.nextPendingConnection()) {
        s->setParent(this);
        connect(s, &QTcpSocket::readyRead, this, [this, s] { OnRead(s); });
      }
    });
  }

  quint16 Port() const { return FServer.serverPort(); }
  QString Site(const QString& Path = QStringLiteral("/~cddb/cddb.cgi")) const
  {
    return QStringLiteral("127.0.0.1 http %1 %2 N000.00 W000.00 Test server").arg(Port()).arg(Path);
  }

  std::deque<Answer> Answers;
  QList<Request> Requests;

  void Reply(const QByteArray& Body) { Answers.push_back({Body, false}); }
  void Silence() { Answers.push_back({QByteArray(), true}); }
  void ReplyRaw(const QByteArray& Http) { Answers.push_back({Http, false, true}); }
  void CloseAtOnce() { Answers.push_back({QByteArray(), false, false, true}); }

private:
  void OnRead(QTcpSocket* S)
  {
    QByteArray& buf = FBuffers[S];
    buf += S->readAll();
    // The body starts 4 bytes after this index, just past the blank line.
    const int end = buf.indexOf("\r\n\r\n");
    if (end < 0)
      return;
    Request r;
    // The request line has no colon, so the header loop skips it; trimming removes each line's
    // trailing '\r'.
    const QList<QByteArray> head = buf.left(end).split('\n');
    r.Line = head.value(0).trimmed();
    int length = 0;
    for (const QByteArray& h : head) {
      const int colon = h.indexOf(':');
      if (colon < 0)
        continue;
      const QByteArray name = h.left(colon).trimmed().toLower();
      const QByteArray value = h.mid(colon + 1).trimmed();
      if (name == "content-length")
        length = value.toInt();
      else if (name == "content-type")
        r.ContentType = value;
    }
    // For example, headers ending at 100 with Content-Length 20 wait for 124 buffered bytes.
    if (buf.size() < end + 4 + length)
      return;
    r.Body = buf.mid(end + 4, length);
    // Bytes beyond the body are dropped along with the handled request.
    buf.clear();
    Requests << r;
    // With no answer prepared, the fallback body is still sent with a 200 header.
    const Answer a =
      Answers.empty() ? Answer{QByteArray("500 no answer prepared\r\n"), false} : Answers.front();
    if (!Answers.empty())
      Answers.pop_front();
    // A silent answer leaves the connection open, so the client waits on its own timeout.
    if (a.Silent)
      return;
    if (a.Close) {
      S->abort();
      return;
    }
    if (a.Raw) {
      S->write(a.Body);
      S->disconnectFromHost();
      return;
    }
    // Connection: close with disconnectFromHost ends the reply once the written bytes are sent.
    S->write("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
             QByteArray::number(a.Body.size()) + "\r\nConnection: close\r\n\r\n" + a.Body);
    S->disconnectFromHost();
  }

  QTcpServer FServer;
  QHash<QTcpSocket*, QByteArray> FBuffers;
};
