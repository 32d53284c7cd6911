#pragma once

#include "core/Exception.h"
#include "core/StreamHelp.h"
#include "platform/FileStamp.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TDocumentContext;
class TFigure;
class TFigureMimeData;
class TEinzelEtikett;
class TDocumentWindow;
class TExportCanvas;
class TVXMetaFile;
class QImage;
class QMimeData;
namespace platform {
class FilePieces;
class ImageCanvas;
} // namespace platform

// Tags ahead of every typed value of a document record.
enum TFilerTag : uint8_t {
  ftBoolean = 0,
  ftInteger = 2,
  ftLongint = 3,
  ftSingle = 4,
  ftDouble = 5,
  ftString = 6,
  ftStream = 8,
};

// Untagged bytes between the records of a document.
enum TDocSectionMarker : uint8_t {
  dsDesign = 1,
  dsLabelStock = 3,
  dsDataSource = 24,
};

// Raised by a read of figures that are not from a file (the clipboard's)
// once they would make more figures than FigureRoom: its message says what
// a document may hold ("IDS_FIGURESTOOMANY").
class TFiguresBeyondRoom : public Exception
{
public:
  using Exception::Exception;
};

// Raised by Load when the user stopped reading the document (its progress
// window's Cancel): nothing of it is kept, nothing is to be said.
class TLoadStopped : public Exception
{
public:
  TLoadStopped() : Exception(QString()) {}
};

// Reader and writer of the tagged document format. One filer serves one
// operation (save, load, clipboard copy or paste) and is bound to one
// document window. Writers always produce the current layout; readers also
// take the old one (2-byte Integers, 1-byte String lengths).
//
// A damaged record never derails the reader: the first tag that does not
// match, a short read or an impossible length raises an Exception that
// names the file as damaged and where it stops being readable, so the whole
// operation stops with one clear message.
//
// What the reader refuses the writer does not write: a record beyond a
// bound of the reader (figures nested too deep, a text too long, more
// figures than a document may hold) raises an Exception with the reason
// while it is written or counted, before a file is replaced.
class TEtikettFiler
{
public:
  explicit TEtikettFiler(TDocumentContext* Child, QIODevice* Stream = nullptr);
  // A filer for saving or loading the whole document of a window.
  explicit TEtikettFiler(TDocumentWindow& Window);
  ~TEtikettFiler();
  TEtikettFiler(const TEtikettFiler&) = delete;
  TEtikettFiler& operator=(const TEtikettFiler&) = delete;

  bool OldLayout = false;
  int32_t InvalidElement = 0;
  // A reader for a quick look at a file (the open dialog's preview): a tag
  // that does not match gives the empty value of its type (false, 0, an
  // empty string, nothing copied) without a message and leaves the value's
  // bytes unread; an unknown figure code ends the list without a message.
  // Short reads and impossible lengths still raise the Exception.
  bool Silent = false;
  // Kept for the callers that set it: a tag that does not match never shows
  // a message of its own, the damaged-data Exception says it all.
  bool TagMessages = true;
  // The design being written (field texts take their field from it).
  TEinzelEtikett* CurrentDesign = nullptr;

  TDocumentContext* Child() const { return FChild; }
  // The stream is owned by the operation that set it.
  QIODevice& Stream() const;
  void SetStream(QIODevice* Stream)
  {
    FStream = Stream;
    FSpan = nullptr;
    FPieces = nullptr;
  }
  // Bytes from the read position to the end.
  qint64 BytesLeft() const;
  // The read position from the start of the data.
  qint64 ReadPosition() const;
  // Named in the message of a damaged file; empty for clipboard data.
  const QString& FileName() const { return FFileName; }
  void SetFileName(const QString& FileName) { FFileName = FileName; }

  void WriteByte(uint8_t Value);
  uint8_t ReadByte();
  void WriteTag(uint8_t Tag);
  uint8_t ReadTag();

  void WriteBoolean(bool Value);
  bool ReadBoolean();
  void WriteInteger(int32_t Value);
  int32_t ReadInteger();
  void WriteLongint(int32_t Value);
  int32_t ReadLongint();
  void WriteSingle(float Value);
  float ReadSingle();
  void WriteDouble(double Value);
  double ReadDouble();
  // A value of a figure's geometry (a position or size in mm, an angle, a
  // pen width, a margin, a spacing factor). One that is not finite or lies
  // beyond MaxGeometry is damaged data and stops the read as a short one
  // does (the quick look too): drawing it could only hang the program.
  double ReadGeometry();
  float ReadGeometrySingle();
  static constexpr double MaxGeometry = 1e6;
  // The same values written: one the reader would refuse raises the reason
  // ("IDS_GEOMETRYBEYOND") instead.
  void WriteGeometry(double Value);
  void WriteGeometrySingle(float Value);
  void WriteString(const QString& Value);
  // A text the program gave by itself (a stock name of a catalogue, a
  // default name): in the closest form the code page has, not asked about.
  void WriteOwnString(const QString& Value);
  QString ReadString();
  // A String value whose bytes are no text of the code page (records that
  // carry binary values in a String).
  void WriteAnsiString(const QByteArray& Value);
  QByteArray ReadAnsiString();
  // Count bytes from Source's position; Count 0 writes the tag alone.
  void WriteStream(QIODevice& Source, qint64 Count);
  // The same value with its count ahead as a Longint, from what Write puts
  // into a stream, written straight into the filer's stream: a picture's
  // hundreds of megabytes are not copied on the way. Write runs twice,
  // first into a counter that keeps nothing, and must write the same bytes
  // both times; a value that grew in between is refused.
  void WriteCountedStream(const std::function<void(QIODevice&)>& Write);
  // The bytes that Write puts into the filer's stream, counted by a stream
  // that keeps nothing: what the records would take, without their copy.
  qint64 CountWritten(const std::function<void()>& Write);
  // The size the document of Child would have with the records that
  // WriteAdded writes (CountWritten), when that passes what a document may
  // hold (DocumentLimit); else 0.
  qint64 SizeBeyondLimit(const std::function<void()>& WriteAdded);
  // True, the user told why, when what WriteAdded writes would pass what a
  // document may hold: its bytes (SizeBeyondLimit; the size the document
  // would have in Key's text) or its figures (DocumentFigureLimit,
  // "IDS_FIGURESTOOMANY"), or when a record is beyond a bound of the
  // reader (the reason it raises). Whatever adds figures asks it before it
  // changes anything: drawing, paste, an inserted picture, duplicates, a
  // group, a design's copy.
  bool RefuseBeyondLimit(const QString& Key, const std::function<void()>& WriteAdded);
  // True, the user told the bound, when Added more figures would make the
  // document of Child hold more than DocumentFigureLimit.
  bool RefuseFigures(qint64 Added);
  // Dest gets exactly Count bytes and is left at its start.
  void ReadStream(TMemoryStream& Dest, qint64 Count);

  // The message of the Exception that stops a damaged read, and the raise
  // itself (records that read untagged parts through other readers turn
  // their failures into it). For a file, the raise names where reading
  // stopped ("IDS_DAMAGEDAT").
  QString DamagedMessage() const;
  [[noreturn]] void Damaged() const;
  // The same message with what is damaged below it.
  [[noreturn]] void Damaged(const QString& Reason) const;

  // One code byte and, for a figure code, the figure's record. False for
  // the end of a list (code 0) and for an unknown code (InvalidElement is
  // then set and the user told; a file's reader raises the damaged-file
  // Exception with the reason instead). Figure is null for codes 0 and 2
  // and for unknown codes. Groups read their children through it; their
  // nesting is limited to MaxNesting: a figure lies in at most
  // MaxNesting - 1 groups.
  bool ReadFigure(std::unique_ptr<TFigure>& Figure);
  // The same for a code byte already read.
  bool ReadFigureRecord(uint8_t Code, std::unique_ptr<TFigure>& Figure);
  static constexpr int MaxNesting = 64;
  // The most groups a figure may lie in, one inside the other.
  static constexpr int MaxGroupDepth = MaxNesting - 1;
  // Figures made by the reads since the filer was made (a group and each
  // figure in it count). Reading stops, with "IDS_FILEFIGURESTOOMANY" as
  // the reason, once more than FigureRoom would be made (-1: no bound).
  qint64 FiguresRead = 0;
  qint64 FigureRoom = -1;
  // Count more figures that one record makes (a table's cells) before they
  // are made, raising as a figure beyond FigureRoom does.
  void CountFiguresRead(qint64 Count);
  // Whether Count more figures would pass FigureRoom.
  bool FiguresBeyondRoom(qint64 Count) const { return FigureRoom >= 0 && Count > FigureRoom - FiguresRead; }
  // The caption of the design whose figures are being read (a document's).
  QString ReadingDesignCaption;

  // Written around every figure record (TFigure::SaveToFiler): counts the
  // figures written (FiguresWritten) and refuses, with the reason
  // ("IDS_GROUPSTOODEEP"), a record nested deeper than the reader takes.
  class TFigureRecord
  {
  public:
    explicit TFigureRecord(TEtikettFiler& Filer);
    ~TFigureRecord();
    TFigureRecord(const TFigureRecord&) = delete;
    TFigureRecord& operator=(const TFigureRecord&) = delete;

  private:
    TEtikettFiler& FFiler;
  };
  qint64 FiguresWritten = 0;
  // The reason a file with figures nested deeper than the reader takes is
  // refused, on reading and on writing alike.
  static QString GroupsTooDeepText();

  // Longest String value a reader accepts; a longer one is not written.
  static constexpr qint64 MaxStringLength = 64 * 1024 * 1024;

  // Whole documents (DocumentFile.cpp). Save writes through a temporary
  // file that replaces FileName only when everything was written; failures
  // raise Exception with the reason. Known: the version of FileName that
  // the caller last read or wrote; when another lies there now (changed,
  // replaced, deleted and made again), the user is asked whether to
  // replace it, before writing and again before replacing when it changed
  // meanwhile; No writes nothing and gives false. The document is written
  // once: a record beyond a bound of the reader raises its reason as it is
  // written, and the file stops growing at DocumentLimit, so nothing the
  // program would not open replaces a file. Load reads into the window's
  // (new, empty) document; failures raise Exception.
  bool Save(const QString& FileName, const platform::FileStamp* Known = nullptr);
  // The size MeasureDocument gave right before Save (the bar of a long
  // save goes by it); 0: not known.
  qint64 MeasuredBytes = 0;
  bool Load(const QString& FileName);
  // True when FileName is a file that can be read and does not begin as a
  // document does (a picture, a table): a file of another kind, not a
  // damaged document. An empty or cut-short document, and what cannot be
  // read, give false; Load names those.
  static bool IsOtherKindOfFile(const QString& FileName);
  // The version of the file the last Load read or the last Save wrote.
  const platform::FileStamp& Stamp() const { return FStamp; }
  void WriteHeader();
  bool ReadHeader();
  // False when the body is malformed.
  bool ReadBody();
  // Tells the user once when pictures just read were left undecoded for the
  // document's budget (they stay in the document).
  void ReportWithheldPictures(bool Report);
  // The n designs after the design count.
  bool ReadDesigns(int32_t n);
  // Header and body of the window's document from the stream's position.
  void WriteDocument();
  // The window's document as its file would hold it, counted without being
  // kept (CountWritten): its size, and the texts the code page cannot hold,
  // each once in the order of the file.
  struct TMeasure
  {
    qint64 Bytes = 0;
    QStringList LostTexts;
  };
  TMeasure MeasureDocument();
  QStringList LostTexts() { return MeasureDocument().LostTexts; }
  // Raises the save's message for FileName when a document of Bytes is
  // more than the program opens (DocumentLimit).
  static void CheckDocumentSize(const QString& FileName, qint64 Bytes);
  // What the document window's save does first, for the texts its code
  // page lacks: the document measured (MeasureDocument), its records
  // checked against every bound the reader applies as they are counted,
  // and its size (CheckDocumentSize). Raises the save's message for
  // FileName with the reason.
  TMeasure MeasureForSave(const QString& FileName);
  TDocumentWindow& Window() const;

  // Clipboard (Clipboard.cpp), on CurrentDesign or else the window's active
  // design. Copy puts the selected figures (records in selection order, one
  // 0 byte) under FigureMimeType, the same records with full texts under
  // FigureFullTextMimeType and, for other programs, a picture of them drawn
  // from the records when first asked for (ClipboardPicture.h) on the
  // clipboard. False, the clipboard as it was, when nothing is selected or
  // the records pass what a document may hold (DocumentLimit,
  // "IDS_COPYTOOLARGE"): they are counted before they are made.
  bool CopyToClipboard();
  // Offers Mime's picture for other programs, drawn from the records under
  // FigureFullTextMimeType when FullText, else FigureMimeType.
  void CopyBitmapToClipboard(TFigureMimeData& Mime, bool FullText);
  // The indexes into D's selection of its selected figures, in drawing
  // order (bottom first).
  static std::vector<int> SelectionPaintOrder(const TEinzelEtikett& D);
  // Figures, else a metafile, else a picture; true when something was
  // pasted. The hourglass is shown meanwhile. Nothing is pasted that would
  // make the document more than it may hold (DocumentLimit): the user is
  // told the size it would have ("IDS_PASTETOOLARGE").
  bool PasteFromClipboard();
  // A block of figure records: added, on top and selected, only when the
  // whole block reads cleanly and the document has room for it; otherwise
  // one message (when Report; the document's size whatever Report says,
  // as the figures of both blocks take the same room) and nothing added.
  // FullText: the block's texts are UTF-8 (FigureFullTextMimeType).
  bool PasteFigures(const QByteArray& Block, bool Report = true, bool FullText = false);
  bool PasteFigures();
  bool PasteMetafile();
  // The clipboard's picture: the first picture type offered whose bytes read
  // as a picture file (within the document's picture budget), else an image
  // of this program's own.
  bool PasteBitmap();
  bool PasteBitmap(const QImage& Image);
  // A picture of W x H device pixels scaled into 90 % of the label as it is
  // shown; millimetres come back.
  void FitToLabel(double& W, double& H);

  // The selected figures on their own, cropped to their box, at screen
  // resolution (ExportCanvas.cpp). Nothing selected: the warning
  // "IDS_NOCOPYELEMENT", nothing drawn, false back.
  bool RenderSelectionToBitmap(platform::ImageCanvas& Bitmap);
  std::unique_ptr<TVXMetaFile> RenderSelectionToMetafile();
  // Writes the metafile of the selection; nothing selected: the warning,
  // no file and false.
  bool ExportWMF(const QString& FileName);
  // Figures read while loading (the loading panel's count; a group and
  // each figure in it count).
  int ElementCount = 0;
  // Milliseconds between two captions of the loading panel.
  static constexpr qint64 LoadingCaptionInterval = 20;

private:
  // How far Load got, by the file's bytes read, in its progress window
  // (platform::CursorService::ShowStoppableProgress); notes the user's
  // wish to stop, which the reader acts on between figures. Now: the
  // clock's reading of the caller (-1: read it here). Last: the end of the
  // reading, shown however soon it follows the step before.
  void StepLoading(qint64 Read, qint64 Now, bool Last = false);
  qint64 FLoadTotal = 0;
  qint64 FLoadStepped = -1;
  qint64 FLoadDone = 0;
  bool FLoadStopAsked = false;
  // False (silent readers only) when the tag does not match.
  bool ExpectTag(uint8_t Tag, const char* Mismatch);
  void ReadRaw(void* Data, qint64 Count);
  void WriteRaw(const void* Data, qint64 Count);
  // Reading a whole file: the values come straight from its bytes in
  // memory; the stream is kept at the same position whenever a record asks
  // for it (Stream()) and read from again afterwards.
  void SetSpan(const QByteArray& Bytes);
  // The same for a file read a piece at a time (the stream): the values
  // come from the piece in memory, long runs of bytes straight from the
  // file.
  void SetSpan(platform::FilePieces& File);
  // Count bytes from the file read in pieces; false when it has fewer.
  bool ReadPieces(void* Data, qint64 Count);
  void TakeStreamPosition() const;
  TEinzelEtikett* Design();
  bool AddPastedPicture(std::unique_ptr<TFigure> Picture, int PixelWidth, int PixelHeight);
  // What Child's document takes written (0 without one).
  qint64 ChildDocumentBytes() const;
  void RenderSelection(TExportCanvas& Canvas, int Extra);

  TDocumentContext* FChild;
  QIODevice* FStream;
  // The span's bytes in memory are the stream's from FSpanBase to
  // FSpanSize (all of them unless read in pieces); positions are the
  // stream's.
  const char* FSpan = nullptr;
  mutable qint64 FSpanBase = 0;
  mutable qint64 FSpanSize = 0;
  qint64 FSpanTotal = 0;
  platform::FilePieces* FPieces = nullptr;
  mutable qint64 FSpanPos = 0;
  mutable bool FStreamOut = false; // the stream's position counts, not FSpanPos
  QString FFileName;
  int FNesting = 0;
  int FWriteNesting = 0;
  TDocumentWindow* FWindow = nullptr;
  // The last paste of figures was refused for the document's size (told).
  bool FRefusedForSize = false;
  platform::FileStamp FStamp;
};
