#include "platform/CanvasPrinter.h"

#include "platform/QtPrinter.h"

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
    D = std::make_unique<QtPrinterDevice>(false);
  return *D;
}

void SetApplicationPrinter(std::unique_ptr<PrinterDevice> Device) { Current() = std::move(Device); }

} // namespace platform
