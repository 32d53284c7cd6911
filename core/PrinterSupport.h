#pragma once

#include "core/PrinterDpi.h"
#include "platform/CanvasPrinter.h"

#include <QString>

#include <vector>

// What the program needs of the current printer beyond drawing on it: its
// description and status, resolution, landscape turn, copies and colour,
// the printable-area cache, carrying paper and orientation over to another
// printer, and, above all, setting the paper to an exact size in
// millimetres. Everything goes through the program's printer
// (platform::ApplicationPrinter).

// One paper of the printer: name, size in tenths of a millimetre, code.
using TPaperInfo = platform::PaperInfo;

// The printer's description; Status is a text made by GetPrinterInfo.
struct TPrinterInfo
{
  QString ServerName;
  QString PrinterName;
  QString ShareName;
  QString PortName;
  QString DriverName;
  QString Comment;
  QString Location;
  QString SepFile;
  QString PrintProcessor;
  QString Datatype;
  QString Parameters;
  QString Status;
};

// Unprintable margins and physical page of the current printer, in device
// pixels of the portrait page and in millimetres.
struct TPrinterBorders
{
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width = 0;
  int Height = 0;
  float LeftMM = 0;
  float TopMM = 0;
  float RightMM = 0;
  float BottomMM = 0;
  float WidthMM = 0;
  float HeightMM = 0;
};

// Made on first use; from then on the printer resolution of
// core/PrinterDpi.h is the current printer's.
class TPrinterSupport
{
public:
  TPrinterSupport();

  // The paper list of the current printer as last read.
  std::vector<TPaperInfo> Papers;

  QString GetDeviceName();
  QString GetPortName();
  // The device name without backslashes; names per-printer settings
  // sections ("Druckoption\" + key).
  QString GetPrinterKey();
  // 90 or 270: the turn of a landscape page; 0 without landscape.
  int GetLandscapeAngle();
  int GetMaxCopies();
  // Info stays as it is when there is no printer.
  void GetPrinterInfo(TPrinterInfo& Info);
  // The printer's own settings dialog; true on OK. Raises "IDS_PRINTSUPP1"
  // when there is no printer.
  bool ShowProperties();
  // From "PrinterBorders.ini" in the per-user data folder, measured and
  // stored when the printer has no section there yet. Errors of the file
  // reach the caller.
  void GetPrinterBorders(TPrinterBorders& B);
  // Gives the printer just chosen the orientation and paper of the job
  // settings in force: a standard paper by its code, another one by its name,
  // or, without a name, by its size. False when the printer does not take
  // that paper.
  bool TakeOverPaper();
  // The paper of the printer within 2 mm of Width x Height (millimetres),
  // else a size of our own named CustomPaperName; when the printer takes
  // none, A4. False when the printer did not get the asked size.
  bool SetCustomPaperSize(float Width, float Height);
  // The printer's paper is Width x Height (millimetres) within the 2 mm
  // that SetCustomPaperSize allows.
  bool HasPaper(float Width, float Height);
  // Raises the printer error that names a print queue deleted meanwhile
  // (a printer that is gone takes no paper, which is no question of
  // paper); the printers are read again first, so that the next job and
  // dialog start on one that is there.
  void CheckInstalled();

  // "QX %.2f x %.2f" in the user's locale.
  static QString CustomPaperName(float Width, float Height);
  // The paper the printer uses now, as "210,00 x 297,00 mm".
  static QString PaperSizeText(float Width, float Height);

private:
  void ReadPapers();
  int FindPaper(int W, int H) const;
  bool SelectPaper(const TPaperInfo& P, int W, int H);
  bool SetCustomPaperSizeOnce(float Width, float Height, bool MayFallBack);
};

TPrinterSupport& GetPrinterSupport();
// Frees the instance and takes its resolution query back (tests); the next
// call makes a new one.
void FreePrinterSupport();

// The name the user sees for a printer: the PDF printer is named in the
// current language ("IDS_PDFPRINTER"); its device name, which keys its
// settings, stays the same in every language.
QString PrinterDisplayName(const QString& DeviceName);

// False when the next job is set to grey.
bool IsColorPrinting();

// What the user reads of a printer error, in the user's language: why the
// PDF file or the job's file in the temporary folder could not be written
// whole, that a print queue is no longer installed, why a queue did not
// take the job (the print service's own words below); else the message of
// the error (a fault of the program, in English).
QString PrinterErrorText(const platform::PrinterError& E);

// Why a page past its room (PrinterError::Refusal) was not printed, or not
// previewed (Preview: the number of the page): what the page holds that
// costs (a label of many elements, or many labels), and what helps; where
// the system had not the page's room free, that memory held elsewhere is
// the limit and what to close (the program's Others open documents among
// it).
QString PageRoomText(const platform::PrinterError& E, int Preview = 0, const QStringList& Others = {});
// Reads the installed printers again, for a dialog about to list them;
// when the printer of the next job was deleted meanwhile, the user is told
// which one and which printer takes its place ("IDS_PRINTERREPLACED").
void RefreshPrinterList();
// The question before a job goes to a stopped print queue: true to send
// it all the same (it waits there until the queue is started again).
bool ConfirmStoppedPrinter(const QString& DeviceName);
// The paper of a sheet of Width x Height (millimetres) on the printer a
// print dialog has just left in place: its own paper within 2 mm, else a
// size of the program's own; when it takes neither, the question whether
// to print on the paper it has ("IDS_ETIKETTPRINTER4"), false for "Nein".
// Raises the printer error that names a print queue deleted meanwhile.
bool TakeSheetPaper(float Width, float Height);
