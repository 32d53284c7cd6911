#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class TDataSet;
class TEinzelEtikett;
class TEtikett;
class TPrintChild;
class TRegionScaleCanvas;
namespace platform {
class PictureCanvas;
}

// What the serial print dialog answered: which records (0 all, 1 a record
// range, 2 a page range), how many labels of each record, and the start mask
// of the first sheet.
struct TSerialPrintAnswers
{
  int RecordMode = 0;
  int RecordFrom = 1;
  int RecordTo = 1;
  int PageFrom = 1;
  int PageTo = 1;
  int Copies = 1;
  QString Pattern;
};

// The records a serial run takes: from record Start (1-based) Count records.
struct TSerialRecords
{
  int Start = 1;
  int Count = 0;
};

// The records of a serial run over RecordCount records on a sheet of
// Positions labels. A record range is clamped to the records. A page range
// counts labels, copies included: it starts with the first record whose
// labels begin on the first page asked for (at most the last record) and
// takes the records whose copies fill the pages asked for, less the used
// positions of the mask. Count is never negative.
TSerialRecords SerialRecordRange(const TSerialPrintAnswers& A, int RecordCount, int Positions);

// Why the answers name no record of RecordCount records on a sheet of
// Positions labels, in the user's words (a range whose end lies before its
// start, pages too few for one record's copies, a range past the records);
// empty when they name one or more, or when there are no records.
QString SerialRangeRefusal(const TSerialPrintAnswers& A, int RecordCount, int Positions);

// The sheets Labels labels fill when the first sheet's used positions are
// skipped (a first sheet with every position used is a fresh one). At least
// one.
int SerialPageCount(long long Labels, int Positions, const QString& Pattern);

// The page files of one preview run, in a private temporary folder that is
// removed, files and all, with the object.
class TPreviewPageFiles
{
public:
  TPreviewPageFiles();
  ~TPreviewPageFiles();
  TPreviewPageFiles(const TPreviewPageFiles&) = delete;
  TPreviewPageFiles& operator=(const TPreviewPageFiles&) = delete;

  // False when the folder could not be made.
  bool IsValid() const { return FDir.isValid(); }
  QString Folder() const { return FDir.path(); }
  // Where the next page goes (not yet listed).
  QString NextFileName() const;
  void Add(const QString& FileName) { FFiles << FileName; }
  const QStringList& Files() const { return FFiles; }

private:
  QTemporaryDir FDir;
  QStringList FFiles;
};

// What the preview generators share: their copy of the sheet, the page
// picture being drawn on the screen's scale, its canvas with the current
// origin, and the saving of finished pages. A page counts what it records
// against the page's room as a printed page does: a page past it ends the
// run with platform::PrinterError (PageNo names it).
class TPreviewPageMaker
{
public:
  TPreviewPageMaker(const TPreviewPageMaker&) = delete;
  TPreviewPageMaker& operator=(const TPreviewPageMaker&) = delete;

  bool Failed() const { return FFailed; }
  // The page being made, from 1.
  int PageNo() const { return FPageNo; }

protected:
  // The sheet is copied.
  explicit TPreviewPageMaker(const TEtikett& Sheet);
  ~TPreviewPageMaker();

  // A new white page of the sheet's size, the origin at its corner, with a
  // black frame round the whole picture (FrameWhole) or round the sheet.
  void StartPage(bool FrameWhole);
  // Saves the page into Pages; a page that cannot be saved sets Failed.
  void FinishPage(TPreviewPageFiles& Pages);
  // Puts FOriginX, FOriginY (millimetres) into the canvas.
  void ApplyOrigin();

  std::unique_ptr<TEtikett> FSheet;
  std::unique_ptr<platform::PictureCanvas> FPage;
  std::unique_ptr<TRegionScaleCanvas> FCanvas;
  double FOriginX = 0;
  double FOriginY = 0;
  bool FFailed = false;
  int FPageNo = 1;
};

// Draws what a serial run would print, one picture file per sheet on the
// screen's scale: the design once or several times per record of the data
// set, with the start mask, the stock look of every label and the record's
// values merged in. Bitmaps are drawn row by row meanwhile, as on paper; the
// data set is back on its first record afterwards.
//
//   TSerialPreviewGenerator G(Sheet, Design, Records, Child);
//   G.Answers = ...;              // the serial dialog's answers
//   G.OnStatus = ...;             // "Seite 1 von 2"
//   G.Run(Pages);
class TSerialPreviewGenerator : public TPreviewPageMaker
{
public:
  // Nothing is owned; the sheet is copied. Child may be null.
  TSerialPreviewGenerator(const TEtikett& Sheet, TEinzelEtikett& Design, TDataSet& Records,
                          TPrintChild* Child);
  ~TSerialPreviewGenerator();

  TSerialPrintAnswers Answers;
  // The progress text after every page.
  std::function<void(const QString&)> OnStatus;
  // Asked after every finished page (waiting events have run) and after
  // every record: true ends the run, the pages so far are kept.
  std::function<bool()> StopRequested;

  // Makes the pages. A page that cannot be saved ends the run (Failed).
  void Run(TPreviewPageFiles& Pages);
  // Ends a running generation after the current record (the serial dialog
  // is being closed).
  void Stop() { FStopPreview = true; }
  bool Generating() const { return FGenerating; }
  int TotalPages() const { return FTotal; }
  // The program's other open documents (TPrintChild::OtherDocuments).
  QStringList OtherDocuments() const;

private:
  bool Stopped() const;
  void Status();

  TEinzelEtikett& FDesign;
  TDataSet& FRecords;
  TPrintChild* FChild;
  int FTotal = 1;
  bool FGenerating = false;
  bool FStopPreview = false;
};
