#pragma once

#include "platform/CanvasPainter.h"
#include "platform/PrintedPage.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace platform {

// The name of the printer that writes PDF files. It is always installed;
// the blank keeps it apart from every print queue's name, so it may key the
// printer's settings.
QString PdfPrinterName();

// What a printer error is about, for the layers above that tell the user
// in the user's language: the file the job could not write whole (the
// user's PDF file, or a file in the temporary folder), or the print queue
// that is no longer installed. Subject names it.
// What failed, for the text the user reads. The file faults name the file
// (FileNotWritten: the PDF file the user named) or the folder
// (TempNotWritten: the temporary folder of the job's file) in Subject; the
// others name the print queue, and of a queue that refused the job Message
// holds the print service's own words. PageTooLarge: what a page draws
// would take more memory than its room (PrintedPage.h), most of it the
// shapes of radial, conical and square gradients; PageFiguresTooLarge: the
// same, of whatever the figures draw; PageMemoryTaken: the page keeps
// within its room, but the system has not that much free. Subject is that
// room (or what was free) in bytes, and Refusal says what the page held.
enum class PrinterFault {
  Other,
  FileNotWritten,
  TempNotWritten,
  PrinterGone,
  QueueNotAccepting,
  QueueNotAllowed,
  NoPrintService,
  QueueRefused,
  PageTooLarge,
  PageFiguresTooLarge,
  PageMemoryTaken
};

// A failure of the printer or of its job (the job cannot start, a page
// cannot be sent). Print jobs end on it. Message says what failed for the
// developer's trace, in English (with the print service's own words where
// they say why); what the user reads is made from Fault and Subject in the
// user's language (PrinterErrorText, core/PrinterSupport.h). MediumFull
// says that the disk of a file not written was full when the write failed
// (the space is free again once the file is removed).
class PrinterError : public std::runtime_error
{
public:
  explicit PrinterError(const QString& Message) : std::runtime_error(Message.toStdString()), FMessage(Message)
  {}
  PrinterError(PrinterFault Fault, const QString& Subject, const QString& Message, bool MediumFull = false)
    : std::runtime_error(Message.toStdString()), FMessage(Message), FFault(Fault), FSubject(Subject),
      FMediumFull(MediumFull)
  {}
  PrinterError(PrinterFault Fault, const QString& Subject, const QString& Message, const PageRefusal& Refusal)
    : std::runtime_error(Message.toStdString()), FMessage(Message), FFault(Fault), FSubject(Subject),
      FRefusal(Refusal)
  {}
  const QString& Message() const { return FMessage; }
  PrinterFault Fault() const { return FFault; }
  const QString& Subject() const { return FSubject; }
  bool MediumFull() const { return FMediumFull; }
  // What the page held, of a page past its room.
  const std::optional<PageRefusal>& Refusal() const { return FRefusal; }

private:
  QString FMessage;
  PrinterFault FFault = PrinterFault::Other;
  QString FSubject;
  bool FMediumFull = false;
  std::optional<PageRefusal> FRefusal;
};

// Paper codes as printer drivers number them (QPageSize::windowsId).
enum PaperCode : int { DMPAPER_LETTER = 1, DMPAPER_A4 = 9, DMPAPER_LAST = 118, DMPAPER_USER = 256 };
enum PrinterOrientation : int { poPortrait = 1, poLandscape = 2 };

// One paper a printer offers: its name, its portrait size in tenths of a
// millimetre and its code (DMPAPER_USER for a size of its own).
struct PaperInfo
{
  QString Name;
  int Width = 0;
  int Height = 0;
  int Paper = 0;
  friend bool operator==(const PaperInfo&, const PaperInfo&) = default;
};

// What the program shows of an installed printer.
struct PrinterDescription
{
  QString Name;    // device name: the CUPS queue, or the PDF printer's fixed name
  QString Port;    // where its jobs go
  QString Driver;  // make and model
  QString Comment; // the queue's description
  QString Location;
  bool IsDefault = false;
  // 0 ready; else the bits of PrinterStatus.
  int Status = 0;
};
enum PrinterStatus : int { psPaused = 0x1, psError = 0x2, psPrinting = 0x400 };

// The physical page and printable area of the current paper in portrait,
// device pixels, whatever orientation the job uses.
struct PageMetrics
{
  int Width = 0; // physical page
  int Height = 0;
  int OffsetX = 0; // unprintable margin on the left and at the top
  int OffsetY = 0;
  int HorzRes = 0; // printable area
  int VertRes = 0;
};

// The program's printer: the installed printers, the one in use with the
// settings of the next job (paper, orientation, copies, colour), and the job
// itself. One instance serves the whole program (ApplicationPrinter). Job
// errors are raised as PrinterError.
//
// The defaults below describe a printer without choices; the real service
// (platform/print/QtPrinter.h) and the tests' fake override what they offer.
class PrinterDevice
{
public:
  virtual ~PrinterDevice() = default;

  // Device capabilities of the current printer and paper in the
  // orientation in force (LOGPIXELSX, PHYSICALOFFSETX, HORZRES, ...).
  virtual int GetDeviceCaps(int Index) = 0;
  // A job runs: after BeginDoc, before EndDoc or Abort.
  virtual bool Printing() = 0;
  // The page canvas of the job; null before the first BeginDoc. It stays
  // valid (drawing nothing) after EndDoc and Abort, until the next job.
  virtual Canvas* GetCanvas() = 0;

  // Names of the installed printers, the current one by index. The PDF
  // printer is always among them.
  virtual QStringList InstalledPrinters() { return {PdfPrinterName()}; }
  // Asks the system again which printers are installed: for a dialog that
  // is about to list them, and when a job finds the current printer gone
  // (the list and the indexes stay as they are until then). The current
  // printer stays current while it is installed; when it is gone, the
  // system's default printer (else the PDF printer) takes its place with the
  // settings of the next job as they are, and the result is the name of the
  // printer that is gone (empty otherwise), for the user to be told.
  virtual QString RefreshPrinters() { return QString(); }
  // Whether the current printer is still installed, asked of the system
  // now (a print queue may be deleted while the program runs).
  virtual bool Installed() { return true; }
  virtual int PrinterIndex() { return 0; }
  // Another printer; the settings of the next job stay as they are until
  // ResetToDefaults.
  virtual void SetPrinterIndex(int /*Index*/) {}
  virtual QString DeviceName() { return PdfPrinterName(); }
  virtual PrinterDescription Description()
  {
    PrinterDescription D;
    D.Name = DeviceName();
    return D;
  }

  // Papers of the current printer, with the sizes added by AddForm when the
  // printer takes sizes of its own.
  virtual std::vector<PaperInfo> Papers() { return {}; }
  // The paper of the next job.
  virtual PaperInfo Paper() { return {}; }
  // False, and the paper unchanged, when the printer does not take it.
  virtual bool SetPaper(const PaperInfo& /*P*/) { return false; }
  // A size of the program's own under P.Name; false when the printer takes
  // only its own papers.
  virtual bool AddForm(const PaperInfo& /*P*/) { return false; }
  virtual void DeleteForm(const QString& /*Name*/) {}
  // The printer's default settings for the next job.
  virtual void ResetToDefaults() {}

  virtual int Orientation() { return poPortrait; }
  virtual void SetOrientation(int /*Value*/) {}
  // The turn of a landscape page against portrait: 90 or 270 degrees, 0
  // without landscape.
  virtual int LandscapeAngle() { return 90; }
  virtual int Copies() { return 1; }
  virtual void SetCopies(int /*Value*/) {}
  // The most copies the printer makes of a page by itself (1: the program
  // repeats the pages).
  virtual int MaxCopies() { return 1; }
  virtual bool Color() { return true; }
  virtual void SetColor(bool /*Value*/) {}
  virtual PageMetrics PortraitMetrics() { return {}; }
  // The printer's own settings for the next job (a page set-up dialog);
  // true on OK.
  virtual bool ShowProperties() { return false; }

  // The job. BeginDoc may leave the job cancelled without an error (the
  // user declined to name the PDF file): check Aborted afterwards.
  virtual QString Title() { return QString(); }
  virtual void SetTitle(const QString& /*Value*/) {}
  // The file dialog the PDF printer shows when the next job begins: its
  // title, the document whose name it proposes with ".pdf" (empty: the
  // job's title) and the folder it starts in (empty or gone: the folder of
  // the last PDF, else the documents folder). The next BeginDoc uses them
  // once.
  virtual void SetPdfDialog(const QString& /*Title*/, const QString& /*DocumentPath*/,
                            const QString& /*Folder*/ = QString())
  {}
  // The file the last job of the PDF printer was written to; empty before
  // one.
  virtual QString PdfFileName() { return QString(); }
  virtual void BeginDoc() {}
  virtual void NewPage() {}
  virtual void EndDoc() {}
  virtual void Abort() {}
  // The last job was cancelled.
  virtual bool Aborted() { return false; }
};

// The printer every part of the program prints on. Until the program
// installs the desktop's printers, the device of the default maker: the PDF
// printer alone, which the printer library registers
// (platform/print/QtPrinter.h); without it, a printer that prints nothing.
PrinterDevice& ApplicationPrinter();
// Takes ownership; nullptr restores the default.
void SetApplicationPrinter(std::unique_ptr<PrinterDevice> Device);
// What ApplicationPrinter falls back on while no device is set.
using PrinterMaker = std::function<std::unique_ptr<PrinterDevice>()>;
void SetDefaultPrinterMaker(PrinterMaker Make);
// The program's device, made by Make when first used: asking the print
// system for its queues (and loading its libraries) waits until something
// prints, previews or measures, instead of delaying the first window. The
// device Make makes lists the PDF printer, so the program knows it has a
// printer without making it. SetApplicationPrinter drops the maker.
void SetApplicationPrinterMaker(PrinterMaker Make);
// Whether ApplicationPrinter lists any printer; a device the maker above
// has still to make counts as one.
bool ApplicationHasPrinter();

} // namespace platform
