#include "printing/PdfFolder.h"

#include "core/Localizer.h"
#include "core/RegIniFile.h"
#include "platform/CanvasPrinter.h"

#include <QFileInfo>

void PreparePdfDialog(platform::PrinterDevice& Printer, const QString& DocumentPath)
{
  // None kept (or unreadable settings): the printer's own choice of folder.
  Printer.SetPdfDialog(GetLangText(QStringLiteral("IDS_PDFPRINTER")), DocumentPath, LastFileFolder());
}

void KeepPdfFolder(platform::PrinterDevice& Printer)
{
  if (Printer.DeviceName() != platform::PdfPrinterName())
    return;
  const QString File = Printer.PdfFileName();
  if (File.isEmpty())
    return;
  KeepLastFileFolder(QFileInfo(File).absolutePath());
}
