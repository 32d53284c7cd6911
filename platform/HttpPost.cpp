#include "platform/HttpPost.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace platform {

namespace {

class QtHttpPost : public HttpPostService
{
public:
  QByteArray Post(const HttpPostRequest& R) override
  {
    const QUrl url(R.Url, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
      throw HttpError(QStringLiteral("Invalid address: %1").arg(R.Url.left(200)));
    QNetworkAccessManager nam;
    if (R.Proxy.Host.isEmpty())
      nam.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    else
      nam.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, R.Proxy.Host, quint16(R.Proxy.Port), R.Proxy.User,
                                 R.Proxy.Password));
    QNetworkRequest req(url);
    req.setHeader(QNetworkRequest::ContentTypeHeader, R.ContentType);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    req.setTransferTimeout(R.TimeoutMs);
    QNetworkReply* reply = nam.post(req, R.Body);
    QByteArray data;
    QString failure;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
      failure = QStringLiteral("No reply within %1 seconds").arg(R.TimeoutMs / 1000);
      reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
      data += reply->readAll();
      if (data.size() > R.MaxReplyBytes) {
        failure = QStringLiteral("The reply is larger than %1 bytes").arg(R.MaxReplyBytes);
        reply->abort();
      }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(R.TimeoutMs);
    if (!reply->isFinished())
      loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();
    if (failure.isEmpty() && data.size() <= R.MaxReplyBytes)
      data += reply->readAll();
    if (failure.isEmpty() && data.size() > R.MaxReplyBytes)
      failure = QStringLiteral("The reply is larger than %1 bytes").arg(R.MaxReplyBytes);
    if (failure.isEmpty() && reply->error() != QNetworkReply::NoError)
      failure = reply->errorString();
    reply->deleteLater();
    if (!failure.isEmpty()) {
      HttpError e(failure);
      e.Partial = data.left(R.MaxReplyBytes);
      throw e;
    }
    return data;
  }
};

std::unique_ptr<HttpPostService>& InstalledHttpPost()
{
  static std::unique_ptr<HttpPostService> s;
  return s;
}

} // namespace

HttpPostService& HttpPost()
{
  auto& s = InstalledHttpPost();
  if (!s)
    s = std::make_unique<QtHttpPost>();
  return *s;
}

void SetHttpPost(std::unique_ptr<HttpPostService> Service) { InstalledHttpPost() = std::move(Service); }

} // namespace platform
