#include "platform/print/PrinterCanvas.h"

#include <QPainter>
#include <QPrinter>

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
  // Pictures go to paper as they are: the PDF writer would otherwise store a
  // colour picture as a JPEG, and a logo or a barcode picture would print
  // with its artefacts.
  if (Painter())
    Painter()->setRenderHint(QPainter::LosslessImageRendering);
  // What the page's writer keeps of each drawing counts against its room.
  SetPrintedPage(true);
}

PrinterCanvas::~PrinterCanvas() { End(); }

bool PrinterCanvas::NewPage() { return FPrinter->newPage(); }

} // namespace platform
