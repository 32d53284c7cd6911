#pragma once

#include "platform/CanvasPrinter.h"
#include "platform/print/CupsQueue.h"
#include "platform/print/PrinterCanvas.h"

#include <QPageSize>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QPrinter;
class QTemporaryDir;

namespace platform {

// The printers of the desktop: every CUPS queue, and the PDF printer that is
// always there. The PDF printer asks for its file through the file-dialog
// service when a job begins (no file: the job is cancelled).
//
// Every job is drawn into a PDF file first, at the resolution of the queue's
// driver (the PDF printer's: 600 dpi); a CUPS queue gets that file when the
// job ends and the file proved whole, so a cancelled or failed job never
// reaches the printer.
//
// This library registers the PDF printer alone as ApplicationPrinter's
// default (platform/CanvasPrinter.h).
class QtPrinterDevice : public PrinterDevice
{
public:
  // WithCups false: the PDF printer alone.
  explicit QtPrinterDevice(bool WithCups = true);
  ~QtPrinterDevice() override;

  int GetDeviceCaps(int Index) override;
  bool Printing() override { return FPrinting; }
  Canvas* GetCanvas() override;

  QStringList InstalledPrinters() override;
  QString RefreshPrinters() override;
  bool Installed() override;
  int PrinterIndex() override { return FIndex; }
  void SetPrinterIndex(int Index) override;
  QString DeviceName() override;
  PrinterDescription Description() override;

  std::vector<PaperInfo> Papers() override;
  PaperInfo Paper() override { return FPaper; }
  bool SetPaper(const PaperInfo& P) override;
  bool AddForm(const PaperInfo& P) override;
  void DeleteForm(const QString& Name) override;
  void ResetToDefaults() override;

  int Orientation() override { return FOrientation; }
  void SetOrientation(int Value) override;
  int Copies() override { return FCopies; }
  void SetCopies(int Value) override;
  int MaxCopies() override;
  int LandscapeAngle() override;
  bool Color() override { return FColor; }
  void SetColor(bool Value) override;
  PageMetrics PortraitMetrics() override;
  bool ShowProperties() override;

  QString Title() override { return FTitle; }
  void SetTitle(const QString& Value) override { FTitle = Value; }
  void SetPdfDialog(const QString& Title, const QString& DocumentPath,
                    const QString& Folder = QString()) override;
  void BeginDoc() override;
  void NewPage() override;
  void EndDoc() override;
  void Abort() override;
  bool Aborted() override { return FAborted; }

  QString PdfFileName() override { return FPdfFile; }

  // The dialog ShowProperties opens on the printer of the next job; the
  // widgets layer installs it (platform/ui/QtServices.h). Without one,
  // ShowProperties answers false.
  static void SetPageSetupDialog(std::function<bool(QPrinter&)> Dialog);
  // The question BeginDoc asks before a job goes to a stopped queue, with
  // the queue's name: false cancels the job (Aborted). Without one the job
  // goes to the queue and waits there.
  static void SetStoppedQueueQuestion(std::function<bool(const QString&)> Question);
  // Why the PDF file chosen in BeginDoc's dialog may not be written (empty:
  // it may): the dialog says so and stays open for another name, as Save
  // as does. Without one every name is taken, and the write refuses it.
  static void SetPdfFileRefusal(std::function<QString(const QString&)> Refusal);

private:
  struct Entry
  {
    QString Name;
    bool Pdf = false;
  };
  void ReadPrinterList();
  bool IsPdf() const;
  bool TakesOwnSizes();
  QPageSize PageSizeOf(const PaperInfo& P);
  std::vector<PaperInfo> DevicePapers();
  // The printer of the settings, for the capabilities between jobs.
  void MakeSettingsPrinter();
  void ApplySettings(QPrinter& Printer);
  std::unique_ptr<QPrinter> MakeJobPrinter(const QString& FileName);
  void CopyToPdfFile();
  void SubmitToCups();

  bool FWithCups;
  std::vector<Entry> FList;
  int FIndex = 0;
  // The driver's setup of the current queue.
  QueueSetup FSetup;
  std::unique_ptr<QPrinter> FSettings;
  PaperInfo FPaper;
  int FOrientation = poPortrait;
  int FCopies = 1;
  bool FColor = true;
  QString FTitle;
  // Sizes of our own, per device name.
  std::map<QString, std::vector<PaperInfo>> FForms;

  // The job: its printer, canvas and file live until the next job.
  std::unique_ptr<QPrinter> FJobPrinter;
  std::unique_ptr<PrinterCanvas> FCanvas;
  std::unique_ptr<QTemporaryDir> FSpool;
  QString FJobFile;
  QString FPdfFile;
  QString FPdfFolder;
  QString FPdfStartFolder;
  QString FPdfDialogTitle;
  QString FPdfDocument;
  bool FJobPdf = false;
  QString FJobQueue;
  QByteArray FJobResolution;
  bool FPrinting = false;
  bool FAborted = false;
};

} // namespace platform
