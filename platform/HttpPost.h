#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

// One synchronous HTTP POST with a form body: the caller waits until the
// reply is complete, has failed, has grown past its limit or has timed out.
namespace platform {

struct HttpProxy
{
  QString Host; // empty: no proxy
  int Port = 80;
  QString User;
  QString Password;
};

struct HttpPostRequest
{
  QString Url;
  QByteArray Body;
  QByteArray ContentType = "application/x-www-form-urlencoded";
  HttpProxy Proxy;
  int TimeoutMs = 30000;
  // Bounds of the body and of the status line with the headers: a reply
  // past either is refused and its connection closed at once.
  qint64 MaxReplyBytes = 1024 * 1024;
  qint64 MaxHeaderBytes = 64 * 1024;
  // Asked about ten times a second while the reply is awaited; true stops
  // the request. Only a request that has it lets the user's clicks and keys
  // through while it waits (to the button that stops it).
  std::function<bool()> Cancelled;
};

enum class HttpFailure {
  Network,         // Text: the system's words for it
  InvalidAddress,  // not a plain http:// address
  Timeout,         // no complete reply within TimeoutMs
  TooLarge,        // the body passed MaxReplyBytes
  HeadersTooLarge, // the headers passed MaxHeaderBytes
  Status,          // a status other than 2xx (Status); redirects are not followed
  Malformed,       // no HTTP reply, or one cut short
  Cancelled,       // Cancelled said so
};

// What a request that failed left: the kind, the status of a Status
// failure, a text in English for traces and what arrived of the body.
struct HttpOutcome
{
  HttpFailure Failure = HttpFailure::Network;
  int Status = 0;
  QString Text;
  QByteArray Partial;
};

class HttpError : public std::runtime_error
{
public:
  explicit HttpError(const QString& Text) : std::runtime_error(Text.toStdString()), Text(Text) {}
  explicit HttpError(const HttpOutcome& O)
    : std::runtime_error(O.Text.toStdString()), Text(O.Text), Partial(O.Partial), Failure(O.Failure),
      Status(O.Status)
  {}
  QString Text;
  // What arrived before the failure.
  QByteArray Partial;
  HttpFailure Failure = HttpFailure::Network;
  int Status = 0;
};

class HttpPostService
{
public:
  virtual ~HttpPostService() = default;
  // The body of a 2xx reply; HttpError on a network or HTTP error, a
  // timeout, a reply over a bound or a cancel. The request is sent once.
  virtual QByteArray Post(const HttpPostRequest& Request) = 0;
};

// Over a socket of Qt's network library (no system proxy; only the
// request's), unless replaced.
HttpPostService& HttpPost();
void SetHttpPost(std::unique_ptr<HttpPostService> Service);

} // namespace platform
