#pragma once

#include "core/ScaleCanvas.h"
#include "document/LabelPrintJob.h"
#include "platform/CanvasTypes.h"

#include <QByteArray>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>

#include <climits>
#include <functional>
#include <memory>
#include <vector>

class TEinzelEtikett;
class TEtikett;
class TMMRgn;
class TPrintCancelWindow;
class TPrintChild;
class TRTFMergeSource;
namespace platform {
class ImageCanvas;
class PrinterDevice;
} // namespace platform

// One design of the job: its tab caption and the design (not owned).
struct TPrintDesign
{
  QString Caption;
  TEinzelEtikett* Design = nullptr;
};

// What was printed where, reported after every label (tests, preview).
struct TPrintedLabel
{
  int Sheet = 0;
  int Position = 0;
  // Index into the job's Designs.
  int Design = 0;
  // The canvas origin of the label and its clip rectangle on the sheet,
  // millimetres (the print offset included).
  double OriginX = 0;
  double OriginY = 0;
  QRectF Clip;
  // The design's placeholders as the label printed them.
  QString LfdNr;
  QString GesNr;
};

// The print job of one document window: decides the path (serial
// printing, one label per sheet, CD regions, sheets of several labels),
// lays the labels out on the sheet (position, origin, clip), walks the
// positions and sheets with the start mask, copies and keep-together, tells
// the designs when the job, each label and the job's end happen, keeps the
// placeholders "lfdNr" and "GesNr" up to date, and shows the cancel window.
// It prints on platform::ApplicationPrinter() and asks its questions
// through PrintAnswers() (printing/PrintAnswers.h).
//
// Made for one print command: create, Print, free.
class TEtikettPrinter : public TLabelPrintJob
{
public:
  explicit TEtikettPrinter(TPrintChild* Child);
  ~TEtikettPrinter() override;
  TEtikettPrinter(const TEtikettPrinter&) = delete;
  TEtikettPrinter& operator=(const TEtikettPrinter&) = delete;

  // The one entry point. A printer error ends the job with a message; errors
  // of the figures' job hooks are shown once afterwards; any other error is
  // passed on after the clean-up.
  void Print();

  // TLabelPrintJob
  TEinzelEtikett* GetCurrentDesign() override { return CurrentDesign; }
  bool Cancelled() override;

  TPrintChild* Child;
  int ResolutionX = 0;
  int ResolutionY = 0;
  int PhysOffsetX = 0;
  int PhysOffsetY = 0;
  // The user's print offset, millimetres.
  double OffsetX = 0;
  double OffsetY = 0;
  // Top-left corner of the current label on the sheet, millimetres.
  double LabelX = 0;
  double LabelY = 0;
  TEtikett* Etikett = nullptr;
  std::vector<TPrintDesign> Designs;
  int SheetNo = 1;
  // 1 .. columns x rows, row by row; 0 before the first label.
  int Position = 1;
  int SheetCount = 0;
  int LabelCount = 0;
  bool CountIsSheets = false;
  bool KeepTogether = false;
  // Start mask of the first sheet: '1' free, '0' used.
  QString Pattern;
  bool AsBitmap = false;
  // What "GesNr" shows while the job prints.
  int Total = 0;
  // The scaled canvas of the job: over the printer's page while the job
  // runs (before: over an empty bitmap).
  std::unique_ptr<TRegionScaleCanvas> Canvas;
  bool SelectedOnly = false;
  TEinzelEtikett* CurrentDesign = nullptr;

  // Reported after every label.
  std::function<void(const TPrintedLabel&)> OnLabelPrinted;

  // The steps the paths are made of.
  void ReadResolution();
  void ReadPrintOffsets();
  void ReadPhysicalOffsets();
  void TakeSheet();
  void TakeDesigns();
  void SetPosition(int Pos);
  // The next position of the start mask; Wrapped() tells whether the step
  // went on to the following sheet.
  int NextPosition();
  bool Wrapped() const { return FWrapped; }
  void PrintLabel(int Index, bool WithCounters);
  void PrintDesign(int Index) { PrintLabel(Index, true); }
  void NewSheet();
  void ApplyOrigin();
  void StartPrintJob();
  // Delivered: the printer took the job (else it was cancelled or failed).
  void EndPrintJob(bool Delivered);
  bool RunSelectionDialog();
  int CountFreePositions() const;
  void ResetPens();

  // The paths.
  void PrintSingleLabels();
  void PrintSheets();
  void PrintCDRegions();
  void PrintCDRegionsAsBitmap();
  void RenderRegionBitmap(float Left, float Top, float Right, float Bottom);
  // One design once or several times per record of the document's data
  // source, asked through the serial print dialog.
  void PrintDataRecords();
  // The questions before a job: a data source that could not be opened
  // (print the fields' names, or open it again), a server that no longer
  // answers (print the records read before). False: nothing is printed.
  bool AskAboutUnopenedSource();
  bool AskAboutSilentServer();
  // Barcodes whose bars with the quiet zones of their standard reach past
  // the label (ByRegion: the CD region each figure prints in), at the unit
  // the printer's resolution gives them, wherever their box is, would print
  // cut or unreadable: they are named, each with the width it needs, before
  // the job (Record: the record the run starts with, for barcodes fed from
  // a field; the later records' are named after the run). False: the user
  // stops the job.
  bool AskAboutWideBarcodes(const std::vector<TPrintDesign>& Printed, const TRTFMergeSource* Record,
                            bool ByRegion = false);

  // A figure could not show the value of the record being printed (a
  // barcode whose symbology refuses it). The document window passes its
  // figures' reports on to the job it runs; the records are listed for the
  // user after a serial job.
  // Fields the user was told the source lacks are not listed again.
  void RecordRejected(const QString& FieldName, const QString& Value);
  // A value too long to merge whole was printed cut short.
  void RecordCut(const QString& FieldName, const QString& Value);
  // TLabelPrintJob: a text outgrew its box on the label being printed. The
  // labels are listed for the user after the job (serial printing: the
  // records).
  void TextCut(const QString& Lost) override;
  // TLabelPrintJob: a picture of the label being printed could not be read;
  // listed like the cut texts.
  void PictureUnreadable() override;
  // TLabelPrintJob: the records of a serial job whose barcode reaches past
  // the label are listed after the job with the width each needs.
  void RecordBarcodePrinted(TScaleCanvas& Canvas, const TVXBarcode& Barcode) override;

private:
  platform::PrinterDevice& Printer() const;
  // Before the print dialogs: the printer is given the sheet's page, which a
  // printer chosen in them takes over when it can.
  void OfferPaper();
  // After the last dialog that can change the printer: the printer the job
  // goes to has the sheet's page, takes it, or the user accepts the paper
  // it has; false: no job.
  bool TakePaper();
  // The driver makes the copies when it can; Count is what the job repeats.
  void TakeCopies(int& Count);
  // BeginDoc .. EndDoc with the cancel window, the main window switched off
  // and the job hooks; Body prints the pages.
  void RunJob(const QString& FirstText, const std::function<void()>& Body);
  void FinishJob(bool Begun, bool Failed);
  void AttachPrinterCanvas();
  void SetCancelText(const QString& Text);
  // The next label: position, a new page when the mask wraps on to another
  // sheet (up to LastSheet), the clip.
  void NextLabel(int LastSheet = INT_MAX);
  void PrintAt(int Index);
  void RemoveClip();
  // Prints one CD region; a failure is noted with the region's name.
  void PrintRegion(const QString& Name, const std::function<void()>& Body);
  // The raster pass's running number for its label N (counted from 0).
  void SetRasterLabelNumber(int N);
  void RunFillMode();
  void ResetAllCounters();
  void ShowJobErrors();
  // The labels (or records) whose text outgrew its box, each once with the
  // texts it lacks (the first five); the first 20 are kept for the message.
  struct TCutTexts
  {
    int Count = 0;
    QStringList Shown;
    QString Last;
    QStringList LastTexts;
    QSet<QString> Seen;
    void Add(const QString& Place, const QString& Lost);
    void Clear() { *this = TCutTexts(); }
  };
  // Key formatted with their count and the first of them.
  static void ShowCutTexts(const QString& Key, TCutTexts& Cut);
  void NoteHookError(const char* Where, const QString& Message);

  std::unique_ptr<platform::ImageCanvas> FIdleCanvas;
  std::unique_ptr<TPrintCancelWindow> FCancelWindow;
  // The printer's canvas while the raster pass draws into the bitmap.
  TRegionScaleCanvas* FPrinterCanvas = nullptr;
  QRectF FClip;
  bool FWrapped = false;
  QStringList FHookErrors;
  QStringList FFailedRegions;
  QString FRegionName;
  // The running number the raster pass began with.
  QString FRasterFirstNumber;
  // The labels of a raster pass: each clip region with its figures' label
  // state (Ready: its label hooks ran).
  struct TRasterLabel
  {
    const TMMRgn* Region = nullptr;
    std::vector<QByteArray> State;
    bool Ready = false;
  };
  std::vector<TRasterLabel> FRasterLabels;
  // The record being printed (serial printing) and the records a figure
  // could not show.
  int FRecordNo = 0;
  QStringList FRejected;
  QStringList FCut;
  // Labels whose text outgrew its box, "page/position (lost text)", and
  // the records of a serial job, "record (lost text)".
  TCutTexts FCutLabels;
  TCutTexts FCutRecords;
  // Records whose barcode reached past the label, "record (field=value:
  // width needed)".
  TCutTexts FCutBarcodes;
  // Labels ("page/position") and records that lack a picture whose file
  // could not be read.
  QStringList FUnreadLabels;
  QStringList FUnreadRecords;
  // The last job reached the printer whole.
  bool FDelivered = false;
  // The page being printed, from 1, and the CD region being drawn.
  int FPageNo = 1;
  QString FPrintingRegion;
  // Fields the source lacks that the user chose to print empty.
  QStringList FAccepted;
  // "record (field=value)" of the record being printed.
  QString RecordEntry(const QString& FieldName, const QString& Value) const;
  // The records of one list, at most 20 of them.
  static void ShowRecords(const QString& Key, bool Error, QStringList& Records);
};
