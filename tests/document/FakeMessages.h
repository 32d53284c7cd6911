#pragma once

#include "platform/Services.h"

#include <QStringList>

#include <memory>

// Records every message box instead of showing it; installed for the
// lifetime of the guard.
class FakeMessages : public platform::MessageService
{
public:
  int MessageBox(const QString& Text, const QString&, platform::MsgType, int) override
  {
    Shown->append(Text);
    return platform::mbOK;
  }
  void Beep() override {}
  std::shared_ptr<QStringList> Shown = std::make_shared<QStringList>();
};

class MessageCapture
{
public:
  MessageCapture()
  {
    auto f = std::make_unique<FakeMessages>();
    FShown = f->Shown;
    platform::SetMessages(std::move(f));
  }
  ~MessageCapture() { platform::SetMessages(nullptr); }
  const QStringList& Shown() const { return *FShown; }

private:
  std::shared_ptr<QStringList> FShown;
};
