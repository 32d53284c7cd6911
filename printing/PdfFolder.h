#pragma once

#include <QString>

namespace platform {
class PrinterDevice;
} // namespace platform

// The PDF printer's file dialog shares the folder that the program's file
// dialogs remember ("Allgemein"/"SaveDir"): it starts there, and a PDF
// written elsewhere makes its folder the one the next dialog starts in.

// Before BeginDoc: the dialog's title, the document whose name it proposes
// (may be empty) and its folder.
void PreparePdfDialog(platform::PrinterDevice& Printer, const QString& DocumentPath);
// After a job that reached the printer: a PDF file's folder is kept.
void KeepPdfFolder(platform::PrinterDevice& Printer);
