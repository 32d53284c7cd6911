/*
 * Opens fake CD devices whose answers come from a State shared with the test. Each device looks
 * its drive up by name on every call, so a test can remove a disc or change its table of contents
 * after opening. The State counts successful opens and device destructions.
 */
#include "FakeCdRom.h"

namespace {

class FakeDevice : public platform::CdDevice
{
public:
  FakeDevice(std::shared_ptr<FakeCdRom::State> S, QString Name) : FState(std::move(S)), FName(std::move(Name))
  {}
  ~FakeDevice() override { ++FState->Closed; }
  bool MediaPresent() override { return FState->Drives[FName].Present; }
  bool ReadToc(platform::CdToc& Toc) override
  {
    // operator[] on the map inserts a default drive (disc present, empty table) if the name is no
    // longer there.
    const auto& d = FState->Drives[FName];
    if (!d.Present)
      return false;
    Toc = d.Toc;
    return true;
  }

private:
  std::shared_ptr<FakeCdRom::State> FState;
  QString FName;
};

} // namespace

// An unknown name gives null; Busy is checked before Error, and only a successful open is counted.
std::unique_ptr<platform::CdDevice> FakeCdRom::Open(const QString& Name)
{
  auto it = FState->Drives.find(Name);
  if (it == FState->Drives.end())
    return nullptr;
  if (it->second.Busy)
    throw platform::CdRomError(true, QStringLiteral("Device or resource busy"));
  if (!it->second.Error.isEmpty())
    throw platform::CdRomError(false, it->second.Error);
  ++FState->Opened;
  FState->LastOpened = Name;
  return std::make_unique<FakeDevice>(FState, Name);
}

// For example, lengths {1000, 2000} give tracks starting at frames 150 and 1150 and a lead-out at
// 3150.
platform::CdToc FakeCdRom::MakeToc(const std::vector<int>& Lengths, bool FirstIsData)
{
  platform::CdToc t;
  int pos = 150;
  for (size_t i = 0; i < Lengths.size(); ++i) {
    t.Tracks.push_back({int(i + 1), !(FirstIsData && i == 0), pos});
    pos += Lengths[i];
  }
  t.LeadOutFrames = pos;
  return t;
}

FakeCdRom::Install::Install() { platform::SetCdRom(std::make_unique<FakeCdRom>(S)); }

FakeCdRom::Install::~Install() { platform::SetCdRom(nullptr); }
