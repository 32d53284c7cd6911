#pragma once

#include "platform/CanvasPainter.h"

#include <memory>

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

// The program's current printer as the scaled canvas sees it: its
// resolution and physical offsets, and its page canvas while a job runs.
class PrinterDevice
{
public:
  virtual ~PrinterDevice() = default;
  virtual int GetDeviceCaps(int Index) = 0;
  virtual bool Printing() = 0;
  // The page canvas while printing, else null.
  virtual Canvas* GetCanvas() = 0;
};

// A PDF printer at 600 dots per inch on A4 until something else is set.
PrinterDevice& ApplicationPrinter();
// Takes ownership; nullptr restores the default.
void SetApplicationPrinter(std::unique_ptr<PrinterDevice> Device);

} // namespace platform
