#pragma once

#include "platform/CanvasTypes.h"
#include "platform/Dib.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <memory>

class QIODevice;
class TBmpScaleCanvas;
class TPictureBudget;
class TPictureCharge;
class TScaleCanvas;
class TTransformation;

// How a picture read from a document is turned. Since the program reads
// orientation, what was decided when the picture was placed is stored with
// it (AsStored). A figure of an older document stored nothing: a picture
// whose orientation lays it on its side stays as its pixels lie when the
// box it was placed in (PlacedAspect, its width over its height; 0 not
// known) has their shape rather than the turned one, for it was placed
// before the program read orientation and shows as it did then (ByBox).
struct TStoredTurn
{
  bool Stored = false;
  bool Upright = true;
  double PlacedAspect = 0;
  static TStoredTurn AsStored(bool Upright) { return {true, Upright, 0}; }
  static TStoredTurn ByBox(double PlacedAspect) { return {false, true, PlacedAspect}; }
};

// The raster picture of a picture figure: a DIB in the picture's own depth
// (a fax stays 1 bit, a photo 24; only a PNG whose alpha makes parts of it
// transparent has 32), a flag whether it does, and the
// picture file's own bytes, which the document stores rather than a
// re-encoding. The bytes stay in memory; the file's extension is kept as
// it was spelled and written back unchanged, but never used in a path, and
// the format is always found from the bytes.
//
// Draws into a box of a scaled canvas (centre, width and height in mm,
// turned by any whole angle): straight into the scanlines of a bitmap
// canvas; on screens and printers by reducing and turning at right angles,
// else sample by sample, at no more than 360 dpi and only what the canvas
// shows.
//
// With a budget, the decoded pictures of one document are bounded
// together: a picture file that would pass it is kept as bytes, undecoded
// (Withheld), saved as it came, drawn as nothing on the screen until the
// budget has room for it again (Readmit), and decoded once for each print
// job and preview (DrawForOutput). A picture file is decoded once and its
// bytes held once: every store that holds the same bytes shares its pixels
// and the bytes, and the stores of one budget their charge.
class TZRTRotate90DIB
{
public:
  TZRTRotate90DIB();
  ~TZRTRotate90DIB();
  TZRTRotate90DIB(const TZRTRotate90DIB&) = delete;
  TZRTRotate90DIB& operator=(const TZRTRotate90DIB&) = delete;

  // 1 when the alpha values are not all equal.
  uint8_t Transparent = 0;
  // The DIB's header, refreshed whenever the DIB changes.
  platform::BITMAPINFOHEADER Info;
  platform::Dib DIB;
  // The picture file's bytes; HasFile false while the picture has none (a
  // picture made in memory): its PNG form, made when it is first counted or
  // written, becomes its file.
  QByteArray FileBytes;
  bool HasFile = false;
  // The file name's extension with its dot, 8-bit, as spelled.
  QByteArray Extension;
  // The picture is turned as its file says (a photo's orientation); false
  // leaves it as its pixels lie in the file, for a figure placed so before
  // the program read orientation (TStoredTurn). Stored with the figure.
  bool Upright = true;

  // Frees the picture and the file bytes; Transparent and Info stay, and
  // the picture is upright again.
  void Clear();
  // A copy of Source's picture with its file: the pixels and the file's
  // bytes are shared until one side changes them, and counted once in a
  // budget they share.
  void Assign(const TZRTRotate90DIB& Source);
  // Raises Exception "IDS_CANNOTREADPICT" when the file cannot be read as
  // a picture, "IDS_PICTURETOOLARGE" when the budget has no room for it;
  // the store is empty then.
  void LoadFromFile(const QString& FileName);
  // LoadFromFile in place of the picture held: its room counts as free
  // while the new one is read, and on any failure (raised as there) the
  // store keeps the picture it had.
  void ReplaceFromFile(const QString& FileName);
  // The same for the bytes of a picture file named with Ext (its dot
  // included), as another program offers them on the clipboard.
  void LoadFromData(const QByteArray& Bytes, const QByteArray& Ext);
  // The stream form: a 4-byte length and the extension, then the picture
  // file's bytes to the end of the stream. A picture beyond the budget is
  // withheld and noted in the budget's refusals; one that cannot be
  // decoded (damaged, more pixels than a picture may have) is held back
  // the same way, noted as unreadable, and never decoded again. Turned as
  // Turn says.
  void LoadFromStream(QIODevice& Stream, const TStoredTurn& Turn = TStoredTurn());
  // The same from the stream form's bytes, whose memory becomes the file's.
  void LoadFromStream(QByteArray Stream, const TStoredTurn& Turn = TStoredTurn());
  void SaveToStream(QIODevice& Stream);
  int GetWidth() const;
  int GetHeight() const;
  // The held DIB itself.
  platform::Dib& GetDIB() { return DIB; }
  void SetDIB(platform::Dib NewDIB);
  // The picture with the file it was written to; the store takes the
  // file's bytes and deletes the file.
  void SetDIBAndFile(platform::Dib NewDIB, const QString& FileName);
  // The picture with the bytes of its file and the file's extension.
  void SetDIBAndData(platform::Dib NewDIB, const QByteArray& Bytes, const QByteArray& Ext);
  // Centred at (CX, CY) mm, Width x Height mm before turning, turned by
  // Angle degrees clockwise on the page.
  void Draw(TScaleCanvas& Canvas, int Angle, float CX, float CY, float Width, float Height);
  // P in picture pixels from the top-left: false outside the picture and
  // on a fully transparent pixel of a transparent picture.
  bool HitTest(TPoint P);
  void DetectTransparency();

  // The document's budget this store counts its picture against; none
  // leaves only the pixel cap.
  void SetBudget(std::shared_ptr<TPictureBudget> Budget);
  const std::shared_ptr<TPictureBudget>& Budget() const { return FBudget; }
  // The picture file is held undecoded: the budget had no room for it.
  bool Withheld() const { return DIB.IsNull() && HasFile; }
  // A withheld picture is decoded and held when the budget has room for it
  // now; true when it was.
  bool Readmit();
  // The decoded pixels of a picture with a file are let go (with their
  // room, unless a copy shares them): it is withheld until Readmit. True
  // when pixels went.
  bool PutAway();
  // As Draw; a withheld picture is decoded at the size it is drawn (read
  // smaller where its format can, else reduced to it unless its own depth
  // takes less), for this drawing alone or, between BeginOutput and
  // EndOutput, once for the whole print job or preview while the pictures
  // so kept take no more than kMaxJobOutputBytes (a picture beyond it is
  // decoded again for each label).
  // False when the canvas shows the picture's place but its file could not
  // be read: the picture is missing there.
  bool DrawForOutput(TScaleCanvas& Canvas, int Angle, float CX, float CY, float Width, float Height);
  // A print job or preview begins, and ends: a withheld picture decoded
  // for it is freed at its end.
  void BeginOutput();
  void EndOutput();
  // The pixels decoded for the jobs and previews under way, and their bound.
  static qint64 JobOutputBytes();
  static constexpr qint64 kMaxJobOutputBytes = qint64(64) << 20;

  // The longest extension a stream may carry, and the largest picture file.
  static constexpr int kMaxExtensionLength = 65536;
  static constexpr qint64 kMaxFileBytes = qint64(1) << 30;

private:
  void RefreshInfo();
  // A picture without a file takes its PNG form as its file: encoded once,
  // by the first of the copies that share its pixels.
  void TakeEncoding();
  // Decodes Bytes as the picture file named with Ext into the (empty)
  // store; false when the budget withheld it. Needed: the bytes the
  // picture takes (or would take) decoded.
  bool Decode(const QByteArray& Bytes, const QByteArray& Ext, qint64* Needed = nullptr);
  // A picture file of a stored document (both stream forms): decoded, or
  // held back as its bytes, noted in the budget as beyond it (with what it
  // would need) or as unreadable.
  void LoadStoredFile(const QByteArray& Bytes, const QByteArray& Ext, const TStoredTurn& Turn);
  // The held DIB's bytes are counted against the budget, and given back.
  void Charge();
  void Release();
  // Placed: at the picture's place on the canvas, else about its centre.
  void BuildTransformation(TTransformation& T, TScaleCanvas& Canvas, int Angle, float CX, float CY,
                           float Width, float Height, bool Placed = true) const;
  TRect TransformedBounds(TTransformation& T) const;
  void DrawOnBitmap(TBmpScaleCanvas& Canvas, int Angle, float CX, float CY, float Width, float Height);
  // As Draw; ForOutput within a job or preview, whose reduced pictures are
  // kept for the job's other drawings alike.
  void DrawOn(TScaleCanvas& Canvas, int Angle, float CX, float CY, float Width, float Height, bool ForOutput);
  void DrawOnDevice(TScaleCanvas& Canvas, int Angle, float CX, float CY, float Width, float Height,
                    bool ForOutput);
  void DrawSampledOnDevice(TScaleCanvas& Canvas, int Angle, float CX, float CY, float Width, float Height,
                           bool WithAlpha, bool ForOutput);

  // Swaps pictures, files and charges with Other (of the same budget).
  void Exchange(TZRTRotate90DIB& Other);

  std::shared_ptr<TPictureBudget> FBudget;
  std::shared_ptr<TPictureCharge> FCharge;
  // A withheld picture's file was found unreadable: not tried again.
  bool FUnreadable = false;
  // The withheld picture decoded for the job or preview under way (none
  // outside one; copies of the picture file share it), the box it serves
  // (drawings no larger), and how many jobs and previews are under way.
  std::shared_ptr<TZRTRotate90DIB> FOutput;
  QSize FOutputFor;
  int FOutputs = 0;
  // Of a decode for a job: the bytes of its own pixels, counted in
  // JobOutputBytes while it lives.
  qint64 FOutputBytes = 0;
  // FOutput for a drawing of Drawn pixels, decoded when it has none that
  // serves; null when the file cannot be read.
  TZRTRotate90DIB* OutputPicture(QSize Drawn);
};

// Writes the DIB in the format its extension names; false when that format
// cannot be written or the file not saved.
bool SaveDIBToFile(const platform::Dib& DIB, const QString& FileName);
