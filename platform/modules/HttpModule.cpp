// The HTTP client, with Qt's network library and what it brings (Kerberos,
// the proxy resolver): loaded by the program when it first posts
// (platform/Modules.h).
#include "platform/HttpPost.h"
#include "platform/Modules.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <type_traits>

namespace {

QByteArray PostHere(const platform::HttpPostRequest& R)
{
  using platform::HttpError;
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

} // namespace

// No exception crosses into the program.
extern "C" Q_DECL_EXPORT bool QuiraHttpPost(const platform::HttpPostRequest& Request, QByteArray& Reply,
                                            QString& Error, QByteArray& Partial)
{
  static_assert(std::is_same_v<decltype(&QuiraHttpPost), platform::HttpPostFunction>);
  try {
    Reply = PostHere(Request);
    return true;
  } catch (const platform::HttpError& E) {
    Error = E.Text;
    Partial = E.Partial;
  } catch (const std::exception& E) {
    Error = QString::fromLocal8Bit(E.what());
  }
  return false;
}
