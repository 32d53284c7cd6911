#include "printing/PrintAnswers.h"

namespace {

class SilentCancelWindow : public TPrintCancelWindow
{
public:
  void SetText(const QString&) override {}
};

std::unique_ptr<TPrintAnswers>& InstalledAnswers()
{
  static std::unique_ptr<TPrintAnswers> A;
  return A;
}

} // namespace

std::unique_ptr<TPrintCancelWindow> TPrintAnswers::CreateCancelWindow()
{
  return std::make_unique<SilentCancelWindow>();
}

TPrintAnswers& PrintAnswers()
{
  auto& A = InstalledAnswers();
  if (!A)
    A = std::make_unique<TPrintAnswers>();
  return *A;
}

void SetPrintAnswers(std::unique_ptr<TPrintAnswers> A) { InstalledAnswers() = std::move(A); }
