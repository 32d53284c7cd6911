#include "platform/HttpPost.h"

#include "platform/Modules.h"
#include "platform/SharedLibrary.h"

namespace platform {

namespace {

// Through the HTTP module, loaded with the first request.
class QtHttpPost : public HttpPostService
{
public:
  QByteArray Post(const HttpPostRequest& R) override
  {
    static SharedLibrary Module(ModuleFiles("quira_http"));
    HttpPostFunction Post = nullptr;
    try {
      Module.Resolve(Post, HttpPostSymbol);
    } catch (const SharedLibraryError& E) {
      throw HttpError(E.Text);
    }
    QByteArray Reply;
    HttpOutcome Failure;
    if (Post(R, Reply, Failure))
      return Reply;
    throw HttpError(Failure);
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
