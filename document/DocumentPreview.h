#pragma once

#include "document/EtikettFiler.h"
#include "pictures/ThumbManager.h"

#include <QDateTime>
#include <QDeadlineTimer>

#include <QIODevice>
#include <QImage>
#include <QString>
#include <functional>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/CanvasRegion.h"
#include "platform/Dib.h"

class TBmpScaleCanvas;
class TDocumentContext;
class TFigure;
class TScaleCanvas;

// Pictures of documents kept by file name and version (its date, its size
// and what tells another file under the same date and size), so that an
// unchanged document is read once.
class TThumbCache
{
public:
  virtual ~TThumbCache() = default;
  // False when nothing is kept for exactly this name and version.
  virtual bool Get(const QString& FileName, const TThumbFileVersion& Version, QImage& Picture) = 0;
  virtual void Put(const QString& FileName, const TThumbFileVersion& Version, const QImage& Picture) = 0;
};

// The thumbnail store of the per-user data folder ("KVTHUMB.DAT"): a
// picture stays from one run to the next until its file changes. Every
// failure of the store is a miss or a picture not kept.
class TThumbFileCache : public TThumbCache
{
public:
  // Manager: the store to use (not owned); null is the program's.
  explicit TThumbFileCache(TThumbManager* Manager = nullptr) : FManager(Manager) {}
  bool Get(const QString& FileName, const TThumbFileVersion& Version, QImage& Picture) override;
  void Put(const QString& FileName, const TThumbFileVersion& Version, const QImage& Picture) override;

private:
  TThumbManager& Manager() const;
  TThumbManager* FManager;
};

// The cache the previews use (not owned); null puts the program's
// thumbnail store back.
void SetThumbCache(TThumbCache* Cache);
TThumbCache& GetThumbCache();

// One figure record of a previewed file: reads the record of its file code
// with the figure class's own reader and draws it the way the figure paints
// itself. Codes without a figure class give no preview object.
class TpvFigure
{
public:
  static std::unique_ptr<TpvFigure> Create(uint8_t Code, TDocumentContext* Child);
  virtual ~TpvFigure();
  TpvFigure(const TpvFigure&) = delete;
  TpvFigure& operator=(const TpvFigure&) = delete;

  virtual void ReadFromStream(TEtikettFiler& Filer);
  virtual void Draw(TScaleCanvas& Canvas);
  // The figure read; null for the base code, which has no record.
  TFigure* Figure() const { return FFigure.get(); }

protected:
  TpvFigure(uint8_t Code, TDocumentContext* Child);

private:
  uint8_t FCode;
  TDocumentContext* FChild;
  std::unique_ptr<TFigure> FFigure;
};

// The reader of one preview: the file, the silent filer over it, the
// scaled canvas and the label's clip regions. Made for one call of
// RenderDocumentPreview and gone after it.
class TPreviewReader
{
public:
  TPreviewReader(TBmpScaleCanvas& Canvas, TDocumentContext* Child);
  ~TPreviewReader();
  bool Open(const QString& FileName);
  // Reads from Stream (not owned) in place of a file.
  void Open(QIODevice& Stream);
  TEtikettFiler Filer;
  // The first design's figures are drawn until a code 0, an unknown code or
  // this many codes.
  static constexpr int MaxCodes = 32001;
  // Reads one code and draws its record: 0 at the end of the list or at a
  // code without a figure class, else the code. The record's raster
  // pictures are decoded at the size they are drawn, and past Deadline not
  // at all.
  int PreviewDrawNextFigure();
  std::vector<platform::Region> Regions;
  QDeadlineTimer Deadline{QDeadlineTimer::Forever};

  // A picture file decoded for this preview, for copies of it drawn no
  // larger.
  struct TDecoded
  {
    QByteArray File;
    bool Upright = true;
    int W = 0, H = 0;
    platform::Dib Pixels;
  };

private:
  TBmpScaleCanvas& FCanvas;
  TDocumentContext* FChild;
  std::unique_ptr<QIODevice> FFile;
  std::vector<TDecoded> FDecoded;
};

// Fits the bitmap to a label of W x H mm (turned when Landscape) inside its
// present size and sets the canvas's scale so that the label fills it.
// False for a size that cannot be drawn (zero, negative, not finite or
// beyond any sheet).
bool FitPreviewBitmap(TBmpScaleCanvas& Bitmap, float W, float H, bool Landscape);

// How long the open dialog's preview of one file may take (ms) before it
// gives up: the window waits for it.
constexpr int PreviewTimeLimit = 800;

// Tests: called before each read of a picture file that a preview decodes
// (on the decoding thread, where it has a time limit), to make it slow.
void SetPreviewDecodeReadHook(std::function<void()> Hook);

// Draws one label of the document's stock with the figures of its first
// design into Bitmap, which takes the label's proportions within its
// present size. False when FileName is no document; reading stops silently
// at the first damaged or unknown record, keeping what was drawn. Pictures
// are decoded at the size they are drawn. Past Deadline no further figure
// is drawn: the preview gives up, false with GaveUp set.
bool RenderDocumentPreview(QImage& Bitmap, const QString& FileName,
                           QDeadlineTimer Deadline = QDeadlineTimer(QDeadlineTimer::Forever),
                           bool* GaveUp = nullptr);
// The same from the bytes of a stream at its start.
bool RenderDocumentPreview(QImage& Bitmap, QIODevice& Stream,
                           QDeadlineTimer Deadline = QDeadlineTimer(QDeadlineTimer::Forever),
                           bool* GaveUp = nullptr);

// The same through the thumbnail cache: drawn four times larger and
// reduced smoothly, then fitted into Bitmap's size. A file that is no
// document gives (and caches) the empty white picture; false when FileName
// is no file, Bitmap has no size, or drawing took longer than TimeLimit ms
// (nothing is cached then).
bool DrawDocumentThumbnail(QImage& Bitmap, const QString& FileName, int TimeLimit = PreviewTimeLimit);
