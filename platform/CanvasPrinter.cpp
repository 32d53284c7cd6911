#include "platform/CanvasPrinter.h"

#include <QPrinter>

#include <cmath>

namespace platform {

PrinterCanvas::PrinterCanvas(QPrinter* Printer)
  : PainterCanvas(static_cast<QPaintDevice*>(Printer), DT_RASPRINTER, Printer->resolution(),
                  Printer->resolution()),
    FPrinter(Printer)
{
  const int Dpi = Printer->resolution();
  const QPageLayout Layout = Printer->pageLayout();
  const QRect Full = Layout.fullRectPixels(Dpi);
  const QRect Paint = Layout.paintRectPixels(Dpi);
  SetDeviceCap(PHYSICALWIDTH, Full.width());
  SetDeviceCap(PHYSICALHEIGHT, Full.height());
  SetDeviceCap(PHYSICALOFFSETX, Paint.left() - Full.left());
  SetDeviceCap(PHYSICALOFFSETY, Paint.top() - Full.top());
}

PrinterCanvas::~PrinterCanvas() { End(); }

bool PrinterCanvas::NewPage() { return FPrinter->newPage(); }

QString PdfPrinterName() { return QStringLiteral("PDF Datei"); }

int PdfPrinterDevice::GetDeviceCaps(int Index)
{
  // A4 at 600 dpi without unprintable margins.
  switch (Index) {
  case TECHNOLOGY: return DT_RASPRINTER;
  case LOGPIXELSX:
  case LOGPIXELSY: return 600;
  case HORZRES:
  case PHYSICALWIDTH: return 4961;
  case VERTRES:
  case PHYSICALHEIGHT: return 7016;
  case HORZSIZE: return 210;
  case VERTSIZE: return 297;
  default: return 0;
  }
}

namespace {

std::unique_ptr<PrinterDevice>& Current()
{
  static std::unique_ptr<PrinterDevice> Device;
  return Device;
}

} // namespace

PrinterDevice& ApplicationPrinter()
{
  auto& D = Current();
  if (!D)
    D = std::make_unique<PdfPrinterDevice>();
  return *D;
}

void SetApplicationPrinter(std::unique_ptr<PrinterDevice> Device) { Current() = std::move(Device); }

} // namespace platform
