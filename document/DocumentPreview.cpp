#include "document/DocumentPreview.h"

#include "core/Debug.h"

#include "core/CodePage.h"
#include "core/Colour.h"
#include "core/Exception.h"
#include "core/PictureLoad.h"
#include "core/ScaleCanvas.h"
#include "core/ZRTRotate90DIB.h"
#include "document/Bild32.h"
#include "document/DocumentFile.h"
#include "document/DrawOnlyContext.h"
#include "document/Etikett.h"
#include "document/Figure.h"
#include "document/FigureGroup.h"
#include "document/FigureRegistry.h"
#include "pictures/ThumbManager.h"
#include "platform/RegularFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

// ------------------------------------------------------------ the cache

TThumbManager& TThumbFileCache::Manager() const { return FManager ? *FManager : ThumbManager(); }

bool TThumbFileCache::Get(const QString& FileName, const TThumbFileVersion& Version, QImage& Picture)
{
  // A date of 0 would accept any entry: without a file date there is no
  // version to look up.
  if (Version.Date == 0)
    return false;
  return Manager().LoadThumbnail(FileName, Picture, Version);
}

void TThumbFileCache::Put(const QString& FileName, const TThumbFileVersion& Version, const QImage& Picture)
{
  if (Version.Date != 0)
    Manager().StoreThumbnail(FileName, Picture, Version);
}

namespace {

TThumbCache* GCache = nullptr;

TThumbCache& ProgramThumbCache()
{
  static TThumbFileCache Cache;
  return Cache;
}

// What the figures of a preview ask of a document window: the preview's
// canvas and nothing else. Clip rings are chosen by the reader, not by the
// figures. Its picture budget is spent from the start, so the picture
// figures read keep their files undecoded: the reader decodes each at the
// size it is drawn.
class TPreviewContext : public TDrawOnlyContext
{
public:
  explicit TPreviewContext(TScaleCanvas& Canvas)
    : TDrawOnlyContext(Canvas), FSpent(PictureBudget(), PictureBudget()->Limit())
  {}

private:
  TPictureCharge FSpent;
};

// Labels beyond this side (mm) are no label stock.
constexpr float MaxLabelSide = 100000;
constexpr float MinLabelSide = 0.01f;

void FillWhite(TBmpScaleCanvas& C)
{
  platform::Canvas& D = *C.Canvas;
  D.SelectClipRgn(nullptr);
  D.GetBrush().Style = platform::BrushStyle::Solid;
  D.GetBrush().Color = clWhite;
  D.FillRect(TRect(0, 0, C.Bitmap->Width(), C.Bitmap->Height()));
}

// A picture decoded for the preview as the picture store holds it: a PNG
// keeps its alpha, any other picture is laid on white.
platform::Dib PreviewDib(const QImage& Picture, const QByteArray& Extension)
{
  if (Picture.isNull())
    return platform::Dib();
  if (Picture.hasAlphaChannel() && AnsiToUnicode(Extension).toLower() == QLatin1String(".png"))
    return platform::Dib::FromImage(Picture, 32);
  if (!Picture.hasAlphaChannel())
    return platform::Dib::FromImage(Picture, 24);
  QImage OnWhite(Picture.size(), QImage::Format_RGB32);
  if (OnWhite.isNull())
    return platform::Dib();
  OnWhite.fill(Qt::white);
  QPainter P(&OnWhite);
  P.drawImage(0, 0, Picture);
  P.end();
  return platform::Dib::FromImage(OnWhite, 24);
}

std::function<void()>& PreviewDecodeReadHook()
{
  static std::function<void()> Hook;
  return Hook;
}

// The picture's bytes for a decode that the preview may give up: once it
// has, every read fails, so the decoder stops at its next read instead of
// running on (and holding the program's end) for a result nobody wants.
class TDroppableBytes : public QBuffer
{
public:
  explicit TDroppableBytes(const std::atomic<bool>& Dropped) : FDropped(Dropped) {}

protected:
  qint64 readData(char* Data, qint64 MaxSize) override
  {
    if (const std::function<void()>& Hook = PreviewDecodeReadHook())
      Hook();
    if (FDropped.load())
      return -1;
    return QBuffer::readData(Data, MaxSize);
  }

private:
  const std::atomic<bool>& FDropped;
};

// A picture file decoded for a box of W x H pixels, as ReadPictureForBox
// reads it (turned as its store shows it: Upright); with Dropped, stopped
// once it is set.
QImage PreviewDecode(const QByteArray& Bytes, int W, int H, bool Upright,
                     const std::atomic<bool>* Dropped = nullptr)
{
  const std::atomic<bool> Never{false};
  TDroppableBytes In(Dropped ? *Dropped : Never);
  In.setData(Bytes);
  if (!In.open(QIODevice::ReadOnly))
    return QImage();
  QImage Picture = ReadPictureForBox(In, W, H, false, Upright);
  return Dropped && Dropped->load() ? QImage() : Picture;
}

// One decode handed to another thread, and what it gave.
struct TPreviewDecode
{
  std::mutex Lock;
  std::condition_variable Done;
  bool Finished = false;
  // Given up by the preview: the result is not wanted, and the decode
  // stops.
  std::atomic<bool> Dropped{false};
  QImage Picture;
};

// PreviewDecode, waited for until Deadline at most: a decode that outlasts
// it (a page-sized picture of a format that reads only whole) is dropped,
// so the window waiting for the preview is never held past its time, and
// stops at its next read of the file, so the program's end (which waits
// for the thread pool) is not held either. One such decode runs at a
// time; one given up before it began is not made.
QImage PreviewDecodeBefore(const QByteArray& Bytes, int W, int H, bool Upright,
                           const QDeadlineTimer& Deadline)
{
  if (Deadline.isForever())
    return PreviewDecode(Bytes, W, H, Upright);
  auto State = std::make_shared<TPreviewDecode>();
  QThreadPool::globalInstance()->start([State, Bytes, W, H, Upright] {
    static std::mutex OneAtATime;
    const std::lock_guard<std::mutex> Slot(OneAtATime);
    if (State->Dropped.load())
      return;
    QImage Picture = PreviewDecode(Bytes, W, H, Upright, &State->Dropped);
    const std::lock_guard<std::mutex> Lock(State->Lock);
    if (!State->Dropped)
      State->Picture = std::move(Picture);
    State->Finished = true;
    State->Done.notify_all();
  });
  std::unique_lock<std::mutex> Lock(State->Lock);
  if (!State->Done.wait_for(Lock, Deadline.remainingTimeAsDuration(), [&] { return State->Finished; })) {
    State->Dropped = true;
    return QImage();
  }
  return std::move(State->Picture);
}

// The raster pictures of a figure (and of the figures of a group) decoded
// for the boxes the canvas draws them in, no side beyond MaxSide pixels, in
// place of their undecoded stores. Past the deadline, also while one is
// decoded, or when a picture cannot be read, the store is left empty:
// nothing is drawn for it.
// Copies of one picture file (Decoded: those of this preview so far) are
// decoded once.
void DecodePicturesAsDrawn(TFigure& Figure, TScaleCanvas& Canvas, int MaxSide, const QDeadlineTimer& Deadline,
                           std::vector<TPreviewReader::TDecoded>& Decoded)
{
  ForEachFigure(Figure, [&](TFigure& F) {
    auto* Picture = dynamic_cast<TBild32*>(&F);
    if (!Picture || !Picture->IsRaster() || !Picture->Picture->Withheld())
      return;
    auto Drawn = std::make_unique<TZRTRotate90DIB>();
    if (!Deadline.hasExpired()) {
      const int W = std::clamp(std::abs(Canvas.MMToPixels(float(Picture->Width))), 1, MaxSide);
      const int H = std::clamp(std::abs(Canvas.MMToPixels(float(Picture->Height))), 1, MaxSide);
      const QByteArray& File = Picture->Picture->FileBytes;
      const bool Upright = Picture->Picture->Upright;
      const auto Same = std::find_if(Decoded.begin(), Decoded.end(), [&](const TPreviewReader::TDecoded& D) {
        return D.W >= W && D.H >= H && D.Upright == Upright && D.File == File;
      });
      if (Same != Decoded.end()) {
        Drawn->SetDIB(Same->Pixels);
      } else {
        Drawn->SetDIB(
          PreviewDib(PreviewDecodeBefore(File, W, H, Upright, Deadline), Picture->Picture->Extension));
        if (!Drawn->DIB.IsNull()) {
          GetDebug().LogFmt(QStringLiteral("Bild für die Vorschau gelesen: %d x %d"),
                            {Drawn->DIB.Width(), Drawn->DIB.Height()});
          Decoded.push_back({File, Upright, W, H, Drawn->DIB});
        }
      }
    }
    Picture->Picture = std::move(Drawn);
  });
}

} // namespace

void SetThumbCache(TThumbCache* Cache) { GCache = Cache; }

void SetPreviewDecodeReadHook(std::function<void()> Hook) { PreviewDecodeReadHook() = std::move(Hook); }

TThumbCache& GetThumbCache() { return GCache ? *GCache : ProgramThumbCache(); }

// ------------------------------------------------------------ preview objects

TpvFigure::TpvFigure(uint8_t Code, TDocumentContext* Child) : FCode(Code), FChild(Child) {}

TpvFigure::~TpvFigure() = default;

std::unique_ptr<TpvFigure> TpvFigure::Create(uint8_t Code, TDocumentContext* Child)
{
  if (Code != FigureCodeBase && !FindFigureClass(Code))
    return nullptr;
  return std::unique_ptr<TpvFigure>(new TpvFigure(Code, Child));
}

void TpvFigure::ReadFromStream(TEtikettFiler& Filer)
{
  (void)FChild;
  Filer.ReadFigureRecord(FCode, FFigure);
}

void TpvFigure::Draw(TScaleCanvas& Canvas)
{
  if (FFigure)
    FFigure->PaintTo(Canvas);
}

// ------------------------------------------------------------ the reader

TPreviewReader::TPreviewReader(TBmpScaleCanvas& Canvas, TDocumentContext* Child)
  : Filer(Child), FCanvas(Canvas), FChild(Child)
{
  Filer.Silent = true;
}

TPreviewReader::~TPreviewReader() { Filer.SetStream(nullptr); }

void TPreviewReader::Open(QIODevice& Stream) { Filer.SetStream(&Stream); }

bool TPreviewReader::Open(const QString& FileName)
{
  FFile = platform::OpenRegularFile(FileName);
  if (!FFile)
    return false;
  Filer.SetStream(FFile.get());
  Filer.SetFileName(FileName);
  return true;
}

int TPreviewReader::PreviewDrawNextFigure()
{
  const uint8_t Code = Filer.ReadByte();
  if (Code == FigureCodeEnd)
    return 0;
  std::unique_ptr<TpvFigure> F = TpvFigure::Create(Code, FChild);
  if (!F)
    return 0;
  F->ReadFromStream(Filer);
  // A figure whose centre lies in a clip region (a CD ring) is cut to it;
  // one outside every region is drawn whole.
  platform::Canvas& C = *FCanvas.Canvas;
  if (TFigure* Fig = F->Figure()) {
    const int X = FCanvas.XToDevice(float(Fig->CenterX));
    const int Y = FCanvas.YToDevice(float(Fig->CenterY));
    const platform::Region* Clip = nullptr;
    for (const platform::Region& R : Regions)
      if (FCanvas.PointInRegion(R, X, Y)) {
        Clip = &R;
        break;
      }
    C.SelectClipRgn(Clip);
    const int MaxSide = 2 * std::max(FCanvas.Bitmap->Width(), FCanvas.Bitmap->Height());
    DecodePicturesAsDrawn(*Fig, FCanvas, std::max(MaxSide, 1), Deadline, FDecoded);
  }
  struct Unclip
  {
    platform::Canvas& C;
    ~Unclip() { C.SelectClipRgn(nullptr); }
  } unclip{C};
  F->Draw(FCanvas);
  // A group child of an unknown code: what follows cannot be read in step.
  if (Filer.InvalidElement)
    return 0;
  return Code;
}

bool FitPreviewBitmap(TBmpScaleCanvas& Bitmap, float W, float H, bool Landscape)
{
  if (!std::isfinite(W) || !std::isfinite(H) || W < MinLabelSide || H < MinLabelSide || W > MaxLabelSide ||
      H > MaxLabelSide)
    return false;
  if (Landscape)
    std::swap(W, H);
  const int BW = Bitmap.Bitmap->Width();
  const int BH = Bitmap.Bitmap->Height();
  if (BW < 2 || BH < 2)
    return false;
  if (double(W) / BW > double(H) / BH)
    Bitmap.SetSize(BW, std::max(2, int(std::lround(double(BW) * H / W))));
  else
    Bitmap.SetSize(std::max(2, int(std::lround(double(BH) * W / H))), BH);
  Bitmap.Reset(sdScreen);
  // The longer side spans the bitmap less one pixel.
  if (W > H)
    Bitmap.SetZoom((Bitmap.Bitmap->Width() - 1) / Bitmap.PixelsPerMMX / W);
  else
    Bitmap.SetZoom((Bitmap.Bitmap->Height() - 1) / Bitmap.PixelsPerMMY / H);
  Bitmap.SetSize(Bitmap.XToDevice(W) + 1, Bitmap.YToDevice(H) + 1);
  return true;
}

namespace {

// Version, size and the definition of the data source, passed over.
void SkipDataSource(TEtikettFiler& Filer)
{
  Filer.ReadInteger();
  const int32_t N = Filer.ReadInteger();
  if (N <= 0)
    return;
  if (Filer.ReadTag() != ftStream)
    return;
  if (N > Filer.BytesLeft())
    Filer.Damaged();
  QIODevice& S = Filer.Stream();
  S.seek(S.pos() + N);
}

// A byte 13 after a design's caption starts a list of string triples that
// the preview does not need; any other byte belongs to the figures.
constexpr uint8_t DesignStringTriples = 13;

void SkipDesignStringTriples(TEtikettFiler& Filer)
{
  QIODevice& S = Filer.Stream();
  if (Filer.ReadByte() != DesignStringTriples) {
    S.seek(S.pos() - 1);
    return;
  }
  const int32_t N = Filer.ReadInteger();
  // Three strings of at least two bytes each (tag and length).
  if (N > 0 && qint64(N) * 6 > Filer.BytesLeft())
    Filer.Damaged();
  for (qint64 I = 0; I < qint64(N) * 3; ++I)
    Filer.ReadString();
}

} // namespace

namespace {

bool Render(QImage& Bitmap, const QString* FileName, QIODevice* Stream, QDeadlineTimer Deadline, bool* GaveUp)
{
  if (GaveUp)
    *GaveUp = false;
  TBmpScaleCanvas Canvas;
  Canvas.SetSize(Bitmap.width(), Bitmap.height());
  FillWhite(Canvas);
  TPreviewContext Ctx(Canvas);
  TPreviewReader Reader(Canvas, &Ctx);
  Reader.Deadline = Deadline;
  TEtikettFiler& F = Reader.Filer;
  bool Result = false;
  auto Done = [&] {
    Canvas.Canvas->SelectClipRgn(nullptr);
    Bitmap = Canvas.Bitmap->Snapshot().convertToFormat(QImage::Format_RGB32);
    return Result;
  };
  try {
    if (Stream)
      Reader.Open(*Stream);
    else if (!Reader.Open(*FileName))
      return Done();
    if (!F.ReadHeader())
      return Done();
  } catch (const std::exception&) {
    return Done();
  }
  // From here on the picture keeps whatever was drawn when reading stops.
  Result = true;
  try {
    uint8_t B = F.ReadByte();
    if (B == dsDataSource) {
      SkipDataSource(F);
      B = F.ReadByte();
    }
    if (B != dsLabelStock) {
      Result = false;
      return Done();
    }
    TEtikett Stock;
    Stock.ReadFromFiler(F);
    if (!FitPreviewBitmap(Canvas, Stock.Breite, Stock.Hoehe, Stock.Quer))
      return Done();
    FillWhite(Canvas);
    Canvas.Canvas->GetPen().Width = 1;
    Stock.DrawEtikett(Canvas, false);
    F.ReadLongint();
    if (F.ReadByte() != dsDesign) {
      Result = false;
      return Done();
    }
    F.ReadString();
    SkipDesignStringTriples(F);
    Stock.GetClipRegions(Canvas, Reader.Regions);
    for (int I = 0; I < TPreviewReader::MaxCodes; ++I) {
      // A document that takes long to draw is not shown, rather than
      // keeping the window that asks for it waiting.
      if (Deadline.hasExpired()) {
        Result = false;
        if (GaveUp)
          *GaveUp = true;
        return Done();
      }
      if (Reader.PreviewDrawNextFigure() == 0)
        break;
    }
    Reader.Regions.clear();
    Canvas.Canvas->SelectClipRgn(nullptr);
    Canvas.Canvas->GetPen().Width = 1;
    Stock.DrawWasserzeichen(Canvas);
  } catch (const std::exception&) {
  }
  return Done();
}

} // namespace

bool RenderDocumentPreview(QImage& Bitmap, const QString& FileName, QDeadlineTimer Deadline, bool* GaveUp)
{
  return Render(Bitmap, &FileName, nullptr, Deadline, GaveUp);
}

bool RenderDocumentPreview(QImage& Bitmap, QIODevice& Stream, QDeadlineTimer Deadline, bool* GaveUp)
{
  return Render(Bitmap, nullptr, &Stream, Deadline, GaveUp);
}

bool DrawDocumentThumbnail(QImage& Bitmap, const QString& FileName, int TimeLimit)
{
  const int BW = Bitmap.width(), BH = Bitmap.height();
  if (BW <= 0 || BH <= 0)
    return false;
  const QFileInfo Info(FileName);
  if (!Info.isFile())
    return false;
  const TThumbFileVersion Version = TThumbFileVersion::Of(FileName);
  QImage T;
  if (!GetThumbCache().Get(FileName, Version, T) || T.isNull()) {
    T = QImage(BW * 4, BH * 4, QImage::Format_RGB32);
    // A file that is no document keeps the empty picture, and so is read
    // only once while it stays as it is; one that took too long is not
    // kept, so that a later look may show it.
    bool GaveUp = false;
    RenderDocumentPreview(T, FileName, QDeadlineTimer(TimeLimit), &GaveUp);
    if (GaveUp)
      return false;
    T = T.scaled(std::max(1, T.width() / 4), std::max(1, T.height() / 4), Qt::IgnoreAspectRatio,
                 Qt::SmoothTransformation);
    GetThumbCache().Put(FileName, Version, T);
  }
  // Fitted into the bitmap's size, keeping the proportions.
  int W, H;
  if (double(T.width()) / BW > double(T.height()) / BH) {
    W = BW;
    H = std::max(1, int(std::lround(double(BW) * T.height() / T.width())));
  } else {
    H = BH;
    W = std::max(1, int(std::lround(double(BH) * T.width() / T.height())));
  }
  Bitmap =
    T.scaled(W, H, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
  return true;
}
