#pragma once

#include <QByteArray>
#include <QString>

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
  qint64 MaxReplyBytes = 1024 * 1024;
};

class HttpError : public std::runtime_error
{
public:
  explicit HttpError(const QString& Text) : std::runtime_error(Text.toStdString()), Text(Text) {}
  QString Text;
  // What arrived before the failure.
  QByteArray Partial;
};

class HttpPostService
{
public:
  virtual ~HttpPostService() = default;
  // The reply body; HttpError on a network or HTTP error, a timeout or a
  // reply over the limit.
  virtual QByteArray Post(const HttpPostRequest& Request) = 0;
};

// Over Qt's network access (no system proxy; only the request's), unless
// replaced.
HttpPostService& HttpPost();
void SetHttpPost(std::unique_ptr<HttpPostService> Service);

} // namespace platform
