/*
 * Decides which device ApplicationPrinter hands out and keeps it in one function-local static: a
 * device set directly, else the one a pending maker makes once, else the default maker's, else a
 * device that lists no printers and refuses every job. Setting a device drops any pending maker.
 * Setting a maker drops the current device, so the maker runs on the next use.
 */
#include "platform/CanvasPrinter.h"

#include <cmath>
#include <utility>

namespace platform {

QString PdfPrinterName() { return QStringLiteral("PDF Datei"); }

namespace {

// The fallback of a program built without the printer library: no printer
// installed, an A4 page at 600 dots per inch without margins to measure on,
// and no job can start.
class NoPrinterDevice : public PrinterDevice
{
public:
  int GetDeviceCaps(int Index) override
  {
    constexpr int Dpi = 600;
    // 210 mm at 600 dpi is 4960.63 dots, rounded to 4961; the 297 mm height gives 7015.75, rounded
    // to 7016.
    const int W = int(std::lround(210 / 25.4 * Dpi));
    const int H = int(std::lround(297 / 25.4 * Dpi));
    switch (Index) {
    case TECHNOLOGY: return DT_RASPRINTER;
    case LOGPIXELSX:
    case LOGPIXELSY: return Dpi;
    case HORZRES:
    case PHYSICALWIDTH: return W;
    case VERTRES:
    case PHYSICALHEIGHT: return H;
    case HORZSIZE: return 210;
    case VERTSIZE: return 297;
    case BITSPIXEL: return 24;
    default: return 0;
    }
  }
  bool Printing() override { return false; }
  Canvas* GetCanvas() override { return nullptr; }
  QStringList InstalledPrinters() override { return {}; }
  QString DeviceName() override { return QString(); }
  void BeginDoc() override { throw PrinterError(QStringLiteral("No printer installed")); }
};

struct Installed
{
  std::unique_ptr<PrinterDevice> Device;
  PrinterMaker MakeInstalled;
  PrinterMaker MakeDefault;
};

Installed& Current()
{
  static Installed I;
  return I;
}

} // namespace

PrinterDevice& ApplicationPrinter()
{
  Installed& I = Current();
  if (!I.Device && I.MakeInstalled)
    I.Device = std::exchange(I.MakeInstalled, nullptr)();
  if (!I.Device && I.MakeDefault)
    I.Device = I.MakeDefault();
  if (!I.Device)
    I.Device = std::make_unique<NoPrinterDevice>();
  return *I.Device;
}

void SetApplicationPrinter(std::unique_ptr<PrinterDevice> Device)
{
  Current().MakeInstalled = nullptr;
  Current().Device = std::move(Device);
}

void SetApplicationPrinterMaker(PrinterMaker Make)
{
  Current().Device.reset();
  Current().MakeInstalled = std::move(Make);
}

bool ApplicationHasPrinter()
{
  const Installed& I = Current();
  // A maker not yet run counts as a printer without being called, so asking does not load the
  // print system.
  if (!I.Device && I.MakeInstalled)
    return true;
  return !ApplicationPrinter().InstalledPrinters().isEmpty();
}

void SetDefaultPrinterMaker(PrinterMaker Make) { Current().MakeDefault = std::move(Make); }

} // namespace platform
