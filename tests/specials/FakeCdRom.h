#pragma once

#include "platform/CdRom.h"

#include <map>
#include <memory>

// CD-ROM drives with discs of our making, installed for the fixture's
// lifetime; counts opens and closes.
class FakeCdRom : public platform::CdRomService
{
public:
  struct Drive
  {
    bool Present = true;
    bool Busy = false;
    QString Error; // opening fails with this text
    platform::CdToc Toc;
  };
  struct State
  {
    std::map<QString, Drive> Drives;
    int Opened = 0;
    int Closed = 0;
    QString LastOpened;
  };

  explicit FakeCdRom(std::shared_ptr<State> S) : FState(std::move(S)) {}

  QStringList Drives() override
  {
    QStringList r;
    for (const auto& [name, d] : FState->Drives)
      r << name;
    return r;
  }

  std::unique_ptr<platform::CdDevice> Open(const QString& Name) override;

  // Tracks starting at 150 frames (2 s lead-in), lengths in frames; the
  // lead-out follows the last one.
  static platform::CdToc MakeToc(const std::vector<int>& Lengths, bool FirstIsData = false);

  // Installs drives for the lifetime of the object.
  class Install
  {
  public:
    Install();
    ~Install();
    std::shared_ptr<State> S = std::make_shared<State>();
  };

private:
  std::shared_ptr<State> FState;
};
