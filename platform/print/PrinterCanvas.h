#pragma once

#include "platform/CanvasPainter.h"
#include "platform/CanvasPrinter.h"

class QPrinter;

namespace platform {

// The canvas of a printer page or PDF file. Origin at the printable area's
// top-left corner; the physical page and offsets are reported as device
// capabilities. NewPage starts the next sheet.
class PrinterCanvas : public PainterCanvas
{
public:
  explicit PrinterCanvas(QPrinter* Printer);
  ~PrinterCanvas() override;
  bool NewPage();
  QPrinter* Printer() const { return FPrinter; }

private:
  QPrinter* FPrinter;
};

} // namespace platform
