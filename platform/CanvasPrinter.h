#pragma once

#include "platform/CanvasPainter.h"

#include <QStringList>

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

// The name of the printer that writes PDF files. It is always installed;
// the blank keeps it apart from every print queue's name.
QString PdfPrinterName();

// The program's current printer as the scaled canvas sees it: its
// resolution and physical offsets, and its page canvas while a job runs;
// and the printers installed on the machine.
class PrinterDevice
{
public:
  virtual ~PrinterDevice() = default;
  virtual int GetDeviceCaps(int Index) = 0;
  virtual bool Printing() = 0;
  // The page canvas while printing, else null.
  virtual Canvas* GetCanvas() = 0;
  // Names of the installed printers; the PDF printer is always among them.
  virtual QStringList InstalledPrinters() { return {PdfPrinterName()}; }
};

// The PDF printer at 600 dots per inch on A4, without unprintable margins.
class PdfPrinterDevice : public PrinterDevice
{
public:
  int GetDeviceCaps(int Index) override;
  bool Printing() override { return false; }
  Canvas* GetCanvas() override { return nullptr; }
};

// The PDF printer until something else is set.
PrinterDevice& ApplicationPrinter();
// Takes ownership; nullptr restores the default.
void SetApplicationPrinter(std::unique_ptr<PrinterDevice> Device);

} // namespace platform
