#include "core/ZRTRotate90DIB.h"

#include "core/CodePage.h"
#include "core/Debug.h"
#include "core/DibSampling.h"
#include "core/DrawnPictureCache.h"
#include "core/Exception.h"
#include "core/FileUtils.h"
#include "core/HeldPicture.h"
#include "core/LoadPNG.h"
#include "core/Localizer.h"
#include "core/Numerics.h"
#include "core/PictureBudget.h"
#include "core/PrinterSupport.h"
#include "core/ScaleCanvas.h"
#include "core/StreamHelp.h"
#include "core/Transform.h"
#include "platform/RegularFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTransform>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>

using platform::Dib;

namespace {

[[noreturn]] void CannotReadRotated() { throw Exception(GetLangText(QStringLiteral("IDS_CANNOTREADPICT"))); }

qint64 HeldBytes(const Dib& D)
{
  return D.IsNull() ? 0 : platform::DibBytes(D.Width(), D.Height(), D.BitCount());
}

// How a picture file is read: with its alpha (KeepsAlpha), and turned as
// the file says or left as its pixels lie. Pixels are shared only between
// stores that read their file alike.
struct TReadAs
{
  bool Alpha = false;
  bool Upright = true;
  bool operator==(const TReadAs&) const = default;
};

// Decoded pixels with their room in one budget. The stores of that budget
// that show them all hold this one charge. Pixels made from a picture file
// (or given the PNG form they were first written in) are findable by that
// file's bytes while any store holds them: a store of another budget takes
// the pixels (and a charge of its own), so a picture file is decoded once
// however often it is pasted, duplicated, placed again or read from a
// document, and its bytes are held once.
class TDecodedFile : public TPictureCharge, public std::enable_shared_from_this<TDecodedFile>
{
public:
  TDecodedFile(std::shared_ptr<TPictureBudget> Budget, const Dib& Pixels, uint8_t Transparent);
  ~TDecodedFile() override;
  TDecodedFile(const TDecodedFile&) = delete;
  TDecodedFile& operator=(const TDecodedFile&) = delete;

  // The pixels are those File decodes to (read as As says): findable by
  // it from now on. Once only.
  void Register(const QByteArray& File, TReadAs As);
  // The file registered; empty before.
  QByteArray RegisteredFile() const;

  const Dib Pixels;
  const uint8_t Transparent;
  // Set once, under GDecodedLock.
  QByteArray File;
  TReadAs As;
  size_t Key = 0;
  bool Registered = false;
};

std::mutex GDecodedLock;
std::unordered_multimap<size_t, TDecodedFile*> GDecodedFiles;

size_t DecodedKey(const QByteArray& File, TReadAs As)
{
  return qHash(File) ^ size_t(As.Alpha) ^ size_t(As.Upright) << 1;
}

TDecodedFile::TDecodedFile(std::shared_ptr<TPictureBudget> Budget, const Dib& Pixels, uint8_t Transparent)
  : TPictureCharge(std::move(Budget), HeldBytes(Pixels)), Pixels(Pixels), Transparent(Transparent)
{}

void TDecodedFile::Register(const QByteArray& Bytes, TReadAs ReadAs)
{
  const size_t key = DecodedKey(Bytes, ReadAs);
  const std::lock_guard<std::mutex> lock(GDecodedLock);
  if (Registered)
    return;
  File = Bytes;
  As = ReadAs;
  Key = key;
  Registered = true;
  GDecodedFiles.emplace(Key, this);
}

QByteArray TDecodedFile::RegisteredFile() const
{
  const std::lock_guard<std::mutex> lock(GDecodedLock);
  return File;
}

TDecodedFile::~TDecodedFile()
{
  const std::lock_guard<std::mutex> lock(GDecodedLock);
  if (!Registered)
    return;
  auto [at, end] = GDecodedFiles.equal_range(Key);
  for (; at != end; ++at)
    if (at->second == this) {
      GDecodedFiles.erase(at);
      break;
    }
}

// The withheld pictures decoded for the jobs and previews under way, so
// that copies of one picture file share one decode: each with the box it
// serves. The pictures belong to the stores that drew them; an entry goes
// with the last of those.
struct TOutputDecode
{
  std::weak_ptr<TZRTRotate90DIB> Picture;
  TReadAs As;
  QSize For;
};
std::mutex GOutputLock;
std::unordered_multimap<size_t, TOutputDecode> GOutputDecodes;
// The entries are looked over for those gone when the map has grown to
// this, then to twice what stays: a job of many pictures keeps each in
// constant time instead of reading every entry for each.
size_t GOutputCleanAt = 64;
// The pixels of the withheld pictures decoded for the jobs and previews
// under way (their own decodes, not pixels a document holds already).
std::atomic<qint64> GOutputBytes{0};

// A decode of File under way that serves a drawing of Drawn pixels, and
// the box it serves.
std::shared_ptr<TZRTRotate90DIB> FindOutputDecode(const QByteArray& File, TReadAs As, QSize Drawn, QSize& For)
{
  const std::lock_guard<std::mutex> lock(GOutputLock);
  auto [at, end] = GOutputDecodes.equal_range(DecodedKey(File, As));
  for (; at != end; ++at) {
    std::shared_ptr<TZRTRotate90DIB> p = at->second.Picture.lock();
    if (p && at->second.As == As && at->second.For.width() >= Drawn.width() &&
        at->second.For.height() >= Drawn.height() && p->FileBytes == File) {
      For = at->second.For;
      return p;
    }
  }
  return nullptr;
}

void KeepOutputDecode(const std::shared_ptr<TZRTRotate90DIB>& Picture, TReadAs As, QSize For)
{
  const std::lock_guard<std::mutex> lock(GOutputLock);
  if (GOutputDecodes.size() >= GOutputCleanAt) {
    std::erase_if(GOutputDecodes, [](const auto& Entry) { return Entry.second.Picture.expired(); });
    GOutputCleanAt = std::max<size_t>(64, 2 * GOutputDecodes.size());
  }
  GOutputDecodes.emplace(DecodedKey(Picture->FileBytes, As), TOutputDecode{Picture, As, For});
}

// The pixels of a picture file decoded already (read as As says), the
// file's bytes as they are held already, and their charge when it is
// Budget's.
struct TFoundDecode
{
  std::shared_ptr<TPictureCharge> Charge;
  Dib Pixels;
  uint8_t Transparent = 0;
  QByteArray File;
};

TFoundDecode FindDecoded(const QByteArray& File, TReadAs As, const std::shared_ptr<TPictureBudget>& Budget)
{
  TFoundDecode found;
  const size_t key = DecodedKey(File, As);
  const std::lock_guard<std::mutex> lock(GDecodedLock);
  auto [at, end] = GDecodedFiles.equal_range(key);
  for (; at != end; ++at) {
    TDecodedFile& d = *at->second;
    if (!(d.As == As) || d.File != File)
      continue;
    // One going away as it is found is passed over.
    std::shared_ptr<TDecodedFile> held = d.weak_from_this().lock();
    if (!held)
      continue;
    found.Pixels = d.Pixels;
    found.Transparent = d.Transparent;
    found.File = d.File;
    if (Budget && d.Budget() == Budget) {
      found.Charge = std::move(held);
      break;
    }
  }
  return found;
}

// Whether a picture of a document that stored no turn is turned as its
// file says. One that the turn lays on its side was placed before the
// program read orientation when its box has the shape of its pixels as they
// lie, not the turned one: it stays as it was placed and saved. A box of
// neither shape goes by the nearer one; a square picture, and one not laid
// on its side, are turned.
bool TurnedInBox(const QByteArray& Bytes, double PlacedAspect)
{
  if (!(PlacedAspect > 0) || !std::isfinite(PlacedAspect))
    return true;
  if (!platform::TurnSwapsSides(platform::ReadPictureTurn(Bytes)))
    return true;
  QSize lying;
  int bits = 0;
  if (!platform::ReadPictureHeader(Bytes, lying, bits, false) || lying.isEmpty())
    return true;
  const double box = std::log(PlacedAspect), asLying = std::log(double(lying.width()) / lying.height());
  return std::fabs(box + asLying) <= std::fabs(box - asLying);
}

QByteArray ReadFileBytes(const QString& FileName)
{
  QByteArray b;
  if (platform::ReadRegularFile(FileName, TZRTRotate90DIB::kMaxFileBytes, b) != platform::ReadResult::Done)
    CannotReadRotated();
  return b;
}

void WriteString(QIODevice& Stream, const QByteArray& S)
{
  const int32_t n = qToLittleEndian(int32_t(S.size()));
  if (Stream.write(reinterpret_cast<const char*>(&n), 4) != 4 || Stream.write(S) != S.size())
    throw Exception(Stream.errorString());
}

QByteArray ReadString(QIODevice& Stream)
{
  int32_t n = 0;
  if (Stream.read(reinterpret_cast<char*>(&n), 4) != 4)
    CannotReadRotated();
  n = qFromLittleEndian(n);
  if (n <= 0)
    return QByteArray();
  if (n > TZRTRotate90DIB::kMaxExtensionLength || n > StreamBytesLeft(Stream))
    CannotReadRotated();
  QByteArray s = Stream.read(n);
  if (s.size() != n)
    CannotReadRotated();
  return s;
}

// Device resolution above 360 dpi is drawn in n x n blocks.
int ResolutionDivisor(TScaleCanvas& Canvas)
{
  const int d = Canvas.Canvas->GetDeviceCaps(platform::LOGPIXELSY);
  int n = 1;
  while (d / n > 360)
    ++n;
  return n;
}

// Lowers the canvas's zoom by the divisor and puts it back on every way out.
class ReducedZoom
{
public:
  ReducedZoom(TScaleCanvas& Canvas, int N) : FCanvas(Canvas), FZoom(Canvas.Zoom), FActive(N != 1)
  {
    if (FActive)
      FCanvas.SetZoom(FZoom / N);
  }
  ~ReducedZoom() { Restore(); }
  void Restore()
  {
    if (FActive)
      FCanvas.SetZoom(FZoom);
    FActive = false;
  }

private:
  TScaleCanvas& FCanvas;
  float FZoom;
  bool FActive;
};

TRect Intersect(const TRect& A, const TRect& B)
{
  return TRect(std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
               std::min(A.Bottom, B.Bottom));
}

// Largest reduced image drawn at once; bigger areas go in bands.
constexpr int64_t kBandPixels = int64_t(1) << 24;

} // namespace

TZRTRotate90DIB::TZRTRotate90DIB() = default;

TZRTRotate90DIB::~TZRTRotate90DIB()
{
  GOutputBytes -= FOutputBytes;
  // A store gone within a job leaves the job's images to the others.
  if (FOutputs > 0)
    TDrawnPictureCache::End();
  Clear();
}

void TZRTRotate90DIB::Clear()
{
  FOutput.reset();
  Release();
  DIB.Free();
  FileBytes.clear();
  HasFile = false;
  Extension.clear();
  Upright = true;
}

void TZRTRotate90DIB::RefreshInfo()
{
  if (!DIB.IsNull())
    Info = DIB.Header();
}

void TZRTRotate90DIB::SetBudget(std::shared_ptr<TPictureBudget> Budget)
{
  // A charge shared with copies stays shared.
  if (Budget == FBudget)
    return;
  Release();
  FBudget = std::move(Budget);
  Charge();
}

void TZRTRotate90DIB::Charge()
{
  Release();
  if (FBudget && !DIB.IsNull())
    FCharge = std::make_shared<TDecodedFile>(FBudget, DIB, Transparent);
}

void TZRTRotate90DIB::Release() { FCharge.reset(); }

void TZRTRotate90DIB::Exchange(TZRTRotate90DIB& Other)
{
  std::swap(Transparent, Other.Transparent);
  std::swap(Info, Other.Info);
  std::swap(DIB, Other.DIB);
  FileBytes.swap(Other.FileBytes);
  std::swap(HasFile, Other.HasFile);
  Extension.swap(Other.Extension);
  std::swap(Upright, Other.Upright);
  FCharge.swap(Other.FCharge);
  std::swap(FUnreadable, Other.FUnreadable);
  FOutput.swap(Other.FOutput);
  std::swap(FOutputFor, Other.FOutputFor);
}

void TZRTRotate90DIB::Assign(const TZRTRotate90DIB& Source)
{
  if (&Source == this)
    return;
  Clear();
  // The file goes along (its bytes shared): a copy is saved as the picture
  // was, and read again it shares the picture's pixels.
  if (Source.HasFile) {
    FileBytes = Source.FileBytes;
    HasFile = true;
    Extension = Source.Extension;
    Upright = Source.Upright;
  }
  if (Source.DIB.IsNull())
    return;
  // Shared until one side changes them, which then gets pixels (and a
  // charge) of its own.
  DIB = Source.DIB;
  Transparent = Source.Transparent;
  RefreshInfo();
  if (Source.FCharge && Source.FCharge->Budget() == FBudget)
    FCharge = Source.FCharge;
  else
    Charge();
}

bool TZRTRotate90DIB::Decode(const QByteArray& Bytes, const QByteArray& Ext, qint64* Needed)
{
  const TReadAs as{KeepsAlpha(Bytes, Ext), Upright};
  TFoundDecode found = FindDecoded(Bytes, as, FBudget);
  Dib dib = found.Pixels;
  uint8_t transparent = found.Transparent;
  bool fits = true;
  if (!found.Charge) {
    // Refused from the header, before anything is decoded.
    const qint64 need = dib.IsNull() ? HeldBytesAhead(Bytes, as.Alpha, as.Upright) : HeldBytes(dib);
    if (Needed)
      *Needed = need;
    fits = !FBudget || FBudget->Admits(need);
    if (fits && dib.IsNull()) {
      dib = DecodeHeld(Bytes, as.Alpha, QSize(), transparent, as.Upright);
      if (dib.IsNull())
        CannotReadRotated();
      GetDebug().LogFmt(QStringLiteral("Bild gelesen: %d x %d"), {dib.Width(), dib.Height()});
    }
  }
  Extension = Ext;
  // Bytes held already for another store are held once.
  FileBytes = found.File.isNull() ? Bytes : found.File;
  HasFile = true;
  if (fits && !dib.IsNull() && Needed)
    *Needed = HeldBytes(dib);
  if (!fits || (!found.Charge && FBudget && !FBudget->Admits(HeldBytes(dib))))
    return false;
  DIB = std::move(dib);
  Transparent = transparent;
  RefreshInfo();
  if (found.Charge) {
    FCharge = std::move(found.Charge);
  } else if (FBudget) {
    auto decoded = std::make_shared<TDecodedFile>(FBudget, DIB, Transparent);
    decoded->Register(FileBytes, as);
    FCharge = std::move(decoded);
  }
  return true;
}

void TZRTRotate90DIB::LoadFromFile(const QString& FileName)
{
  Clear();
  const QByteArray bytes = ReadFileBytes(FileName);
  qint64 needed = 0;
  if (!Decode(bytes, UnicodeToAnsi(ExtractFileExt(FileName)), &needed)) {
    Clear();
    throw TPictureBudgetExceeded(PictureRefusalText(*FBudget, needed));
  }
}

void TZRTRotate90DIB::ReplaceFromFile(const QString& FileName)
{
  TZRTRotate90DIB next;
  next.SetBudget(FBudget);
  // The room goes back first, unless a copy shares the pixels; a failure
  // takes it again.
  std::weak_ptr<TPictureCharge> held = FCharge;
  Release();
  try {
    next.LoadFromFile(FileName);
  } catch (...) {
    FCharge = held.lock();
    if (!FCharge)
      Charge();
    throw;
  }
  Exchange(next);
}

bool TZRTRotate90DIB::Readmit()
{
  if (!Withheld() || FUnreadable)
    return false;
  TZRTRotate90DIB next;
  next.SetBudget(FBudget);
  next.Upright = Upright;
  try {
    if (!next.Decode(FileBytes, Extension))
      return false;
  } catch (const Exception&) {
    FUnreadable = true;
    return false;
  }
  Exchange(next);
  return true;
}

bool TZRTRotate90DIB::PutAway()
{
  if (!HasFile || DIB.IsNull())
    return false;
  Release();
  DIB.Free();
  return true;
}

void TZRTRotate90DIB::BeginOutput()
{
  if (FOutputs++ == 0)
    TDrawnPictureCache::Begin();
}

void TZRTRotate90DIB::EndOutput()
{
  if (FOutputs == 0)
    return;
  if (--FOutputs == 0) {
    FOutput.reset();
    TDrawnPictureCache::End();
  }
}

TZRTRotate90DIB* TZRTRotate90DIB::OutputPicture(QSize Drawn)
{
  if (FOutput && FOutputFor.width() >= Drawn.width() && FOutputFor.height() >= Drawn.height())
    return FOutput.get();
  FOutput.reset();
  const TReadAs as{KeepsAlpha(FileBytes, Extension), Upright};
  const bool alpha = as.Alpha;
  // Decoded for a copy of this picture in the job: the same pixels.
  if ((FOutput = FindOutputDecode(FileBytes, as, Drawn, FOutputFor)))
    return FOutput.get();
  // Not made_shared: the pictures go with the last store, not with the
  // last weak entry.
  std::shared_ptr<TZRTRotate90DIB> out(new TZRTRotate90DIB);
  out->FileBytes = FileBytes;
  out->Upright = Upright;
  // Decoded already for another figure (or document): those pixels.
  const TFoundDecode found = FindDecoded(FileBytes, as, nullptr);
  QSize kept(INT_MAX, INT_MAX);
  if (!found.Pixels.IsNull()) {
    out->DIB = found.Pixels;
    out->Transparent = found.Transparent;
  } else {
    QSize size;
    int bits = 0;
    const bool known = platform::ReadPictureHeader(FileBytes, size, bits, Upright);
    const QSize target = known ? Drawn.boundedTo(size) : QSize();
    const bool smaller = known && target != size;
    // A format's own smaller read averages colours without their alpha:
    // a picture with transparent parts is reduced here instead.
    const bool scaled = smaller && !alpha && ReadsScaled(FileBytes);
    out->DIB = DecodeHeld(FileBytes, alpha, scaled ? target : QSize(), out->Transparent, Upright);
    if (out->DIB.IsNull())
      return nullptr;
    GetDebug().LogFmt(QStringLiteral("Bild für die Ausgabe gelesen: %d x %d"),
                      {out->DIB.Width(), out->DIB.Height()});
    if (scaled) {
      kept = target;
    } else if (smaller && target.isValid()) {
      // Reduced to the box where that takes less memory than the picture
      // in its own depth (a fax page stays at 1 bit).
      const int reducedBits = out->Transparent ? 32 : 24;
      if (platform::DibBytes(target.width(), target.height(), reducedBits) < HeldBytes(out->DIB)) {
        Dib reduced =
          Dib::FromImage(ReduceImage(out->DIB.Image(), target.width(), target.height()), reducedBits);
        if (!reduced.IsNull()) {
          out->DIB = std::move(reduced);
          kept = target;
        }
      }
    }
  }
  out->RefreshInfo();
  if (found.Pixels.IsNull()) {
    out->FOutputBytes = HeldBytes(out->DIB);
    GOutputBytes += out->FOutputBytes;
  }
  KeepOutputDecode(out, as, kept);
  FOutput = std::move(out);
  FOutputFor = kept;
  return FOutput.get();
}

bool TZRTRotate90DIB::DrawForOutput(TScaleCanvas& Canvas, int Angle, float CX, float CY, float Width,
                                    float Height)
{
  if (!Withheld()) {
    Draw(Canvas, Angle, CX, CY, Width, Height);
    return true;
  }
  if (Width == 0 || Height == 0)
    return true;
  // Nothing is decoded for a picture the canvas does not show.
  const float reach = std::hypot(Width, Height) / 2;
  TRect shown;
  Canvas.Canvas->GetClipBox(shown);
  const int x0 = Canvas.XToDevice(CX - reach), x1 = Canvas.XToDevice(CX + reach);
  const int y0 = Canvas.YToDevice(CY - reach), y1 = Canvas.YToDevice(CY + reach);
  const TRect box(std::min(x0, x1) - 1, std::min(y0, y1) - 1, std::max(x0, x1) + 1, std::max(y0, y1) + 1);
  if (Intersect(shown, box).IsEmpty())
    return true;
  if (FUnreadable)
    return false;
  // The drawing reduces the picture to the box's pixels (at no more than
  // 360 dpi on a device): the picture is decoded at that size where its
  // format reads smaller, else reduced to it, and kept for the rest of
  // the job or preview.
  QSize drawn;
  {
    ReducedZoom zoom(Canvas, dynamic_cast<TBmpScaleCanvas*>(&Canvas) ? 1 : ResolutionDivisor(Canvas));
    drawn = QSize(std::max(1, std::abs(Canvas.MMToPixels(Width))),
                  std::max(1, std::abs(Canvas.MMToPixels(Height))));
  }
  TZRTRotate90DIB* out = OutputPicture(drawn);
  if (!out) {
    FUnreadable = true;
    return false;
  }
  out->DrawOn(Canvas, Angle, CX, CY, Width, Height, FOutputs > 0);
  // Kept for the job's next labels while it fits beside those kept; the
  // ones kept stay, as every label draws its pictures in the same order.
  if (FOutputs == 0 || (FOutput->FOutputBytes > 0 && (GOutputBytes.load() > kMaxJobOutputBytes ||
                                                      !TDrawnPictureCache::JobsHaveRoomFor(0))))
    FOutput.reset();
  return true;
}

qint64 TZRTRotate90DIB::JobOutputBytes() { return GOutputBytes.load(); }

void TZRTRotate90DIB::LoadFromData(const QByteArray& Bytes, const QByteArray& Ext)
{
  Clear();
  if (Bytes.size() > kMaxFileBytes)
    CannotReadRotated();
  qint64 needed = 0;
  if (!Decode(Bytes, Ext, &needed)) {
    Clear();
    throw TPictureBudgetExceeded(PictureRefusalText(*FBudget, needed));
  }
}

void TZRTRotate90DIB::LoadFromStream(QIODevice& Stream, const TStoredTurn& Turn)
{
  Clear();
  const QByteArray ext = ReadString(Stream);
  if (StreamBytesLeft(Stream) > kMaxFileBytes)
    CannotReadRotated();
  LoadStoredFile(Stream.readAll(), ext, Turn);
}

void TZRTRotate90DIB::LoadFromStream(QByteArray Stream, const TStoredTurn& Turn)
{
  Clear();
  int32_t n = 0;
  if (Stream.size() < 4)
    CannotReadRotated();
  n = qFromLittleEndian<int32_t>(Stream.constData());
  n = std::max(n, 0);
  if (n > kMaxExtensionLength || n > Stream.size() - 4 || Stream.size() - 4 - n > kMaxFileBytes)
    CannotReadRotated();
  const QByteArray ext = Stream.mid(4, n);
  // The file's bytes are the stream's, in the same memory: what comes
  // before them is dropped from its front.
  Stream.remove(0, 4 + n);
  LoadStoredFile(Stream, ext, Turn);
}

void TZRTRotate90DIB::LoadStoredFile(const QByteArray& Bytes, const QByteArray& Ext, const TStoredTurn& Turn)
{
  Upright = Turn.Stored ? Turn.Upright : TurnedInBox(Bytes, Turn.PlacedAspect);
  qint64 needed = 0;
  try {
    if (!Decode(Bytes, Ext, &needed) && FBudget)
      FBudget->NoteRefusal(needed);
  } catch (const Exception&) {
    // A picture that cannot be shown (damaged, more pixels than a picture
    // may have) is held back as its bytes, as one beyond the budget is:
    // the rest of the document opens, and a save keeps what it holds.
    const bool upright = Upright;
    Clear();
    Extension = Ext;
    FileBytes = Bytes;
    HasFile = true;
    Upright = upright;
    FUnreadable = true;
    if (FBudget)
      FBudget->NoteUnreadable();
  }
}

void TZRTRotate90DIB::SaveToStream(QIODevice& Stream)
{
  if (!HasFile && !DIB.IsNull())
    TakeEncoding();
  if (!HasFile)
    return;
  WriteString(Stream, Extension);
  if (Stream.write(FileBytes) != FileBytes.size())
    throw Exception(Stream.errorString());
}

void TZRTRotate90DIB::TakeEncoding()
{
  // The copies that share these pixels share their charge: encoded by one
  // of them already, the form is theirs.
  auto* decoded = dynamic_cast<TDecodedFile*>(FCharge.get());
  QByteArray png = decoded ? decoded->RegisteredFile() : QByteArray();
  if (png.isEmpty()) {
    // In its own depth (a fax need not pass through 32 bits).
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    if (DIB.BitCount() == 32)
      SaveDIBAsPNG(out, DIB, Transparent != 0);
    else if (!platform::ExportDIB(DIB, out, "png"))
      throw Exception(out.errorString());
    out.close();
    GetDebug().LogFmt(QStringLiteral("Bild als PNG geschrieben: %d x %d"), {DIB.Width(), DIB.Height()});
    if (decoded)
      decoded->Register(png, {KeepsAlpha(png, QByteArrayLiteral(".png")), true});
  }
  FileBytes = png;
  HasFile = true;
  Extension = QByteArrayLiteral(".png");
}

int TZRTRotate90DIB::GetWidth() const { return DIB.IsNull() ? 0 : Info.biWidth; }

int TZRTRotate90DIB::GetHeight() const { return DIB.IsNull() ? 0 : Info.biHeight; }

void TZRTRotate90DIB::SetDIB(Dib NewDIB)
{
  Clear();
  DIB = std::move(NewDIB);
  RefreshInfo();
  DetectTransparency();
  Charge();
}

void TZRTRotate90DIB::SetDIBAndFile(Dib NewDIB, const QString& FileName)
{
  const QByteArray bytes = ReadFileBytes(FileName);
  SetDIBAndData(std::move(NewDIB), bytes, UnicodeToAnsi(ExtractFileExt(FileName)));
  QFile::remove(FileName);
}

void TZRTRotate90DIB::SetDIBAndData(Dib NewDIB, const QByteArray& Bytes, const QByteArray& Ext)
{
  SetDIB(std::move(NewDIB));
  if (DIB.IsNull())
    return;
  FileBytes = Bytes;
  HasFile = true;
  Extension = Ext;
}

void TZRTRotate90DIB::DetectTransparency()
{
  RefreshInfo();
  // Fewer bits carry no alpha: opaque, and kept in their depth.
  Transparent = AlphaVaries(DIB) ? 1 : 0;
}

bool TZRTRotate90DIB::HitTest(TPoint P)
{
  if (DIB.IsNull())
    return true;
  if (P.X < 0 || P.Y < 0 || P.X >= DIB.Width() || P.Y >= DIB.Height())
    return false;
  if (Transparent != 1 || DIB.BitCount() != 32)
    return true;
  const Dib& d = DIB;
  // Whatever shows is hit, a partly transparent pixel too.
  return d.Row(d.Height() - P.Y - 1)[4 * P.X + 3] != 0;
}

// Maps DIB pixels (column, row from the bottom) to device pixels of the
// canvas at its present scaling.
void TZRTRotate90DIB::BuildTransformation(TTransformation& T, TScaleCanvas& Canvas, int Angle, float CX,
                                          float CY, float Width, float Height, bool Placed) const
{
  const float w = float(DIB.Width()), h = float(DIB.Height());
  T.Reset();
  T.Translate((1 - w) / 2, (1 - h) / 2);
  T.Scale(1, -1);
  T.Scale(float(Canvas.MMToPixels(Width)) / w, float(Canvas.MMToPixels(Height)) / h);
  T.Rotate(0, 0, float(-Angle));
  if (Placed)
    T.Translate(float(Canvas.XToDevice(CX)), float(Canvas.YToDevice(CY)));
  T.Prepare();
}

// One pixel beyond the picture on every side; the right and bottom edges
// lie past the last corner (the sampling rounds a half down, which would
// otherwise lose the picture's last column or row).
TRect TZRTRotate90DIB::TransformedBounds(TTransformation& T) const
{
  const int w = DIB.Width(), h = DIB.Height();
  const TPoint corners[4] = {{-1, -1}, {-1, h}, {w, h}, {w, -1}};
  TRect r(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
  for (const TPoint& c : corners) {
    int x, y;
    T.TransformFixed(c.X, c.Y, x, y);
    r.Left = std::min(r.Left, x);
    r.Top = std::min(r.Top, y);
    r.Right = std::max(r.Right, x);
    r.Bottom = std::max(r.Bottom, y);
  }
  r.Right += 1;
  r.Bottom += 1;
  return r;
}

void TZRTRotate90DIB::Draw(TScaleCanvas& Canvas, int Angle, float CX, float CY, float Width, float Height)
{
  DrawOn(Canvas, Angle, CX, CY, Width, Height, FOutputs > 0);
}

void TZRTRotate90DIB::DrawOn(TScaleCanvas& Canvas, int Angle, float CX, float CY, float Width, float Height,
                             bool ForOutput)
{
  if (DIB.IsNull() || Width == 0 || Height == 0)
    return;
  RefreshInfo();
  if (auto* bmp = dynamic_cast<TBmpScaleCanvas*>(&Canvas))
    DrawOnBitmap(*bmp, Angle, CX, CY, Width, Height);
  else if (Transparent == 0)
    DrawOnDevice(Canvas, Angle, CX, CY, Width, Height, ForOutput);
  else
    DrawSampledOnDevice(Canvas, Angle, CX, CY, Width, Height, true, ForOutput);
}

void TZRTRotate90DIB::DrawOnBitmap(TBmpScaleCanvas& Canvas, int Angle, float CX, float CY, float Width,
                                   float Height)
{
  TTransformation T;
  BuildTransformation(T, Canvas, Angle, CX, CY, Width, Height);
  TRect r = Intersect(TransformedBounds(T), Canvas.ClipBox);
  r = Intersect(r, TRect(0, 0, Canvas.Bitmap->Width(), Canvas.Bitmap->Height()));
  if (r.IsEmpty())
    return;
  QRegion area(r.ToQRect());
  platform::Region clip;
  if (Canvas.Canvas->GetClipRgn(clip))
    area &= clip.ToQRegion();
  if (area.isEmpty())
    return;

  const TDibPixels d(DIB);
  const int w = d.Width(), h = d.Height();
  const bool blend = Transparent == 1;
  const std::array<int, 9>& I = T.FixedInverse;
  for (const QRect& q : area) {
    for (int y = q.top(); y <= q.bottom(); ++y) {
      uchar* line = Canvas.GetScanline(y);
      if (!line)
        continue;
      int64_t sx = int64_t(q.left()) * I[0] + int64_t(y) * I[3] + I[6] + 2047;
      int64_t sy = int64_t(q.left()) * I[1] + int64_t(y) * I[4] + I[7] + 2047;
      for (int x = q.left(); x <= q.right(); ++x, sx += I[0], sy += I[1]) {
        const int64_t px = sx >> 12, py = sy >> 12;
        if (px < 0 || px >= w || py < 0 || py >= h)
          continue;
        const uint32_t p = d.At(px, py);
        // The bitmap is opaque whatever the picture's alpha says; a partly
        // transparent pixel is laid over what the bitmap shows.
        uchar* t = line + 4 * x;
        const uint a = blend ? p >> 24 : 255;
        if (a == 0)
          continue;
        for (int k = 0; k < 3; ++k)
          t[k] = uchar((((p >> (8 * k)) & 0xFF) * a + t[k] * (255 - a) + 127) / 255);
        t[3] = 255;
      }
    }
  }
}

// The picture reduced to the box (at no more than 360 dpi, never enlarged)
// and turned by a right angle, then stretched by the device into the box.
// Only the part of the box that the canvas shows is reduced and turned, in
// bands, straight from the picture's own depth: a page-sized fax drawn on a
// screen costs the screen's pixels, not the fax's.
void TZRTRotate90DIB::DrawOnDevice(TScaleCanvas& Canvas, int Angle, float CX, float CY, float Width,
                                   float Height, bool ForOutput)
{
  const int a = ((Angle % 360) + 360) % 360;
  if (a % 90 != 0) {
    DrawSampledOnDevice(Canvas, Angle, CX, CY, Width, Height, false, ForOutput);
    return;
  }
  const int n = ResolutionDivisor(Canvas);
  const bool grey = !IsColorPrinting();
  const int w = DIB.Width(), h = DIB.Height();
  int tw, th; // the reduced picture, measured before turning
  {
    ReducedZoom zoom(Canvas, n);
    tw = std::clamp(std::abs(Canvas.MMToPixels(Width)), 1, w);
    th = std::clamp(std::abs(Canvas.MMToPixels(Height)), 1, h);
  }
  const bool across = a == 90 || a == 270;
  const float hw = (across ? Height : Width) / 2, hh = (across ? Width : Height) / 2;
  const TRect dest(Canvas.XToDevice(CX - hw), Canvas.YToDevice(CY - hh), Canvas.XToDevice(CX + hw),
                   Canvas.YToDevice(CY + hh));
  if (dest.Width() == 0 || dest.Height() == 0)
    return;
  const int TW = across ? th : tw, TH = across ? tw : th; // turned
  TRect shown;
  Canvas.Canvas->GetClipBox(shown);
  // The turned picture's columns [I0, I1) that cover device pixels
  // [VL, VR) of a box from DL to DR (either way round), a column spare.
  auto span = [](int DL, int DR, int VL, int VR, int T, int& I0, int& I1) {
    double p = double(VL - DL) * T / (DR - DL), q = double(VR - DL) * T / (DR - DL);
    if (p > q)
      std::swap(p, q);
    I0 = Trunc(std::clamp(std::floor(p) - 1, 0.0, double(T)));
    I1 = Trunc(std::clamp(std::ceil(q) + 1, 0.0, double(T)));
  };
  int ix0, ix1, iy0, iy1;
  span(dest.Left, dest.Right, shown.Left, shown.Right, TW, ix0, ix1);
  span(dest.Top, dest.Bottom, shown.Top, shown.Bottom, TH, iy0, iy1);
  if (ix0 >= ix1 || iy0 >= iy1)
    return;
  // The whole picture as it is held (not reduced, turned or made grey):
  // its own pixels go to the device, which takes them as opaque colours
  // (no alpha, more than one bit). No copy is made or kept, and every
  // label hands a page the same image.
  const QImage& Held = DIB.Image();
  if (a == 0 && !grey && tw == w && th == h && ix0 == 0 && iy0 == 0 && ix1 == TW && iy1 == TH &&
      Held.depth() > 1 && !Held.hasAlphaChannel()) {
    Canvas.Canvas->StretchBlt(dest, Held, QRect(0, 0, TW, TH), platform::SRCCOPY);
    return;
  }
  const TDibPixels pixels(DIB);
  const int bandRows = int(std::clamp<int64_t>(kBandPixels / (ix1 - ix0), 1, iy1 - iy0));
  for (int by0 = iy0; by0 < iy1; by0 += bandRows) {
    // A row more than the band, so that rounding leaves no gap between bands.
    const int by1 = std::min(by0 + bandRows + 1, iy1);
    // The band's pixels of the reduced picture before turning.
    QRect unturned;
    switch (a) {
    case 0: unturned = QRect(QPoint(ix0, by0), QPoint(ix1 - 1, by1 - 1)); break;
    case 90: unturned = QRect(QPoint(by0, th - ix1), QPoint(by1 - 1, th - ix0 - 1)); break;
    case 180: unturned = QRect(QPoint(tw - ix1, th - by1), QPoint(tw - ix0 - 1, th - by0 - 1)); break;
    default: unturned = QRect(QPoint(tw - by1, ix0), QPoint(tw - by0 - 1, ix1 - 1)); break;
    }
    // Within a job, every label that draws the picture alike hands the
    // page the same image: reduced once, and once in a PDF.
    const TDrawnPictureCache::TKey key{DIB.Image().cacheKey(), tw, th, a, grey, unturned, false, false};
    QImage band = ForOutput ? TDrawnPictureCache::Find(key) : QImage();
    if (band.isNull()) {
      band = ReduceDibPart(pixels, tw, th, unturned);
      if (band.isNull())
        return;
      if (a != 0)
        band = band.transformed(QTransform().rotate(a));
      if (grey)
        for (int y = 0; y < band.height(); ++y) {
          auto* p = reinterpret_cast<uint32_t*>(band.scanLine(y));
          for (int x = 0; x < band.width(); ++x) {
            const uint32_t g = (((p[x] >> 16) & 0xFF) + ((p[x] >> 8) & 0xFF) + (p[x] & 0xFF)) / 3;
            p[x] = 0xFF000000u | g << 16 | g << 8 | g;
          }
        }
      if (ForOutput)
        TDrawnPictureCache::Keep(key, band);
    }
    // Placed as the whole turned picture would be: the band's own pixels
    // stand at (ix0, by0) of it.
    Canvas.Canvas->StretchBlt(dest, band, QRect(-ix0, -by0, TW, TH), platform::SRCCOPY);
  }
}

// Samples the turned picture at the reduced resolution into one image of
// the covered area (pixels outside the picture stay clear; with WithAlpha
// each keeps its alpha, so the device lays it over what is there) and draws it enlarged by the divisor, so
// every sample becomes an n x n block of the device and a printed page gets
// one picture.
void TZRTRotate90DIB::DrawSampledOnDevice(TScaleCanvas& Canvas, int Angle, float CX, float CY, float Width,
                                          float Height, bool WithAlpha, bool ForOutput)
{
  const int n = ResolutionDivisor(Canvas);
  const bool grey = !IsColorPrinting();
  ReducedZoom zoom(Canvas, n);
  // Sampled about the picture's centre and placed at it: the same samples
  // wherever a label puts the picture, so a job's labels share them.
  TTransformation T;
  BuildTransformation(T, Canvas, Angle, CX, CY, Width, Height, false);
  const int px0 = Canvas.XToDevice(CX), py0 = Canvas.YToDevice(CY);
  TRect r = TransformedBounds(T);
  r = TRect(r.Left + px0, r.Top + py0, r.Right + px0, r.Bottom + py0);

  const int ox = Canvas.ScrollX + Canvas.PhysOffsetX, oy = Canvas.ScrollY + Canvas.PhysOffsetY;
  auto toReduced = [&](int X, int Y) { return TPoint(Div(ox + X, n) - ox, Div(oy + Y, n) - oy); };
  auto toDevice = [&](int X, int Y) { return TPoint(n * (ox + X) - ox, n * (oy + Y) - oy); };
  // The canvas's own page (in its logical units) and its clip, not another
  // device's page.
  TRect page;
  Canvas.Canvas->GetClipBox(page);
  if (page.IsEmpty())
    return;
  const TPoint p0 = toReduced(page.Left, page.Top), p1 = toReduced(page.Right - 1, page.Bottom - 1);
  r = Intersect(r, TRect(p0.X, p0.Y, p1.X + 1, p1.Y + 1));
  if (r.IsEmpty())
    return;

  const TDibPixels d(DIB);
  const int w = d.Width(), h = d.Height();
  const std::array<int, 9>& I = T.FixedInverse;
  const int sw = Canvas.MMToPixels(Width), sh = Canvas.MMToPixels(Height);
  const int bandRows = int(std::clamp<int64_t>(kBandPixels / r.Width(), 1, r.Height()));
  for (int top = r.Top; top < r.Bottom; top += bandRows) {
    const int rows = std::min(bandRows, r.Bottom - top);
    // The band about the picture's centre.
    const QRect part(r.Left - px0, top - py0, r.Width(), rows);
    const TDrawnPictureCache::TKey key{DIB.Image().cacheKey(), sw, sh, Angle, grey, part, WithAlpha, true};
    QImage band = ForOutput ? TDrawnPictureCache::Find(key) : QImage();
    if (band.isNull()) {
      band = QImage(r.Width(), rows, QImage::Format_ARGB32);
      if (band.isNull())
        return;
      band.fill(0);
      bool any = false;
      for (int y = part.top(); y < part.top() + rows; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(band.scanLine(y - part.top()));
        int64_t sx = int64_t(part.left()) * I[0] + int64_t(y) * I[3] + I[6] + 2047;
        int64_t sy = int64_t(part.left()) * I[1] + int64_t(y) * I[4] + I[7] + 2047;
        for (int x = 0; x < part.width(); ++x, sx += I[0], sy += I[1]) {
          const int64_t px = sx >> 12, py = sy >> 12;
          if (px < 0 || px >= w || py < 0 || py >= h)
            continue;
          const uint32_t s = d.At(px, py);
          const uint32_t a = WithAlpha ? s >> 24 : 255;
          if (a == 0)
            continue;
          uint32_t b = s & 0xFF, g = (s >> 8) & 0xFF, rd = (s >> 16) & 0xFF;
          if (grey)
            b = g = rd = (b + g + rd) / 3;
          out[x] = a << 24 | rd << 16 | g << 8 | b;
          any = true;
        }
      }
      if (!any)
        continue;
      if (ForOutput)
        TDrawnPictureCache::Keep(key, band);
    }
    const TPoint dev = toDevice(r.Left, top);
    Canvas.Canvas->StretchDraw(TRect(dev.X, dev.Y, dev.X + r.Width() * n, dev.Y + rows * n), band);
  }
}

bool SaveDIBToFile(const Dib& DIB, const QString& FileName)
{
  const QByteArray format = ExtractFileExt(FileName).mid(1).toLower().toLatin1();
  if (!platform::CanExportFormat(format))
    return false;
  return platform::ExportDIB(DIB, FileName, format);
}
