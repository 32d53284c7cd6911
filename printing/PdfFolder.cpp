#include "printing/PdfFolder.h"

#include "core/Localizer.h"
#include "core/RegIniFile.h"
#include "platform/CanvasPrinter.h"

#include <QFileInfo>

#include <exception>

namespace {

const QString PdfFolderSection = QStringLiteral("Allgemein");
const QString PdfFolderValue = QStringLiteral("SaveDir");

} // namespace

void PreparePdfDialog(platform::PrinterDevice& Printer, const QString& DocumentPath)
{
  QString Folder;
  try {
    Folder = GetRegIniFile().ReadString(PdfFolderSection, PdfFolderValue, QString());
  } catch (const std::exception&) {
    // Unreadable settings: the printer's own choice of folder.
  }
  Printer.SetPdfDialog(GetLangText(QStringLiteral("IDS_PDFPRINTER")), DocumentPath, Folder);
}

void KeepPdfFolder(platform::PrinterDevice& Printer)
{
  if (Printer.DeviceName() != platform::PdfPrinterName())
    return;
  const QString File = Printer.PdfFileName();
  if (File.isEmpty())
    return;
  try {
    GetRegIniFile().WriteString(PdfFolderSection, PdfFolderValue, QFileInfo(File).absolutePath());
  } catch (const std::exception&) {
    // The file is written; a folder that cannot be remembered takes
    // nothing from the print.
  }
}
