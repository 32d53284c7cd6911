#include "document/Clipboard.h"

#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/FileUtils.h"
#include "core/Localizer.h"
#include "core/PictureBudget.h"
#include "core/ScaleCanvas.h"
#include "core/StreamHelp.h"
#include "core/VXMetaFile.h"
#include "core/ZRTRotate90DIB.h"
#include "document/Bild32.h"
#include "document/ClipboardPicture.h"
#include "document/DocumentContext.h"
#include "document/EinzelEtikett.h"
#include "document/EinzelEtikettHost.h"
#include "document/EtikettFiler.h"
#include "platform/Dib.h"
#include "platform/Services.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QLocale>
#include <QMimeData>
#include <QMimeDatabase>

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

QClipboard* Clipboard() { return QGuiApplication::clipboard(); }

bool IsMetafileType(const QString& Type)
{
  return std::any_of(std::begin(MetafileMimeTypes), std::end(MetafileMimeTypes),
                     [&](const char* T) { return Type == QLatin1String(T); });
}

// Picture types we can decode, in the order offered.
QStringList PictureTypes(const QMimeData& Mime)
{
  QStringList Out;
  const QList<QByteArray> Readable = QImageReader::supportedMimeTypes();
  for (const QString& F : Mime.formats())
    if (F.startsWith(QLatin1String("image/")) && !IsMetafileType(F) && Readable.contains(F.toLatin1()))
      Out << F;
  return Out;
}

bool OffersMetafile(const QMimeData& Mime)
{
  return std::any_of(std::begin(MetafileMimeTypes), std::end(MetafileMimeTypes),
                     [&](const char* T) { return Mime.hasFormat(QLatin1String(T)); });
}

// The extension a pasted picture is kept under: its format as the bytes
// show it (a fax offered as "image/png" is a TIFF, and is read as one),
// else the offered type's.
QByteArray PastedPictureExtension(const QByteArray& Bytes, const QString& Type)
{
  QBuffer Buffer;
  Buffer.setData(Bytes);
  QByteArray Format;
  if (Buffer.open(QIODevice::ReadOnly))
    Format = QImageReader::imageFormat(&Buffer).toLower();
  if (Format.isEmpty())
    Format = QMimeDatabase().mimeTypeForName(Type).preferredSuffix().toLatin1();
  if (Format == "jpeg")
    return QByteArrayLiteral(".jpg");
  if (Format == "tiff")
    return QByteArrayLiteral(".tif");
  return '.' + Format;
}

void Warning(const QString& Key)
{
  platform::Messages().MessageBox(GetLangText(Key), QString(), platform::MsgType::Warning, platform::mbOK);
}

void Error(const QString& Text)
{
  platform::Messages().MessageBox(Text, QString(), platform::MsgType::Error, platform::mbOK);
}

void TooLargePicture(const QString& Text)
{
  platform::Messages().MessageBox(Text, QString(), platform::MsgType::Warning, platform::mbOK);
}

// A picture of more pixels than a picture may have ("IDS_PASTEPICTUREPIXELS").
QString PixelsRefusalText(QSize Size)
{
  const QLocale Locale;
  return FormatLangText(QStringLiteral("IDS_PASTEPICTUREPIXELS"),
                        {Locale.toString(Size.width()), Locale.toString(Size.height()),
                         Locale.toString(qint64(platform::kMaxPicturePixels))});
}

// Key's text with the data's size and the limit.
void TooLarge(const QString& Key, qint64 Bytes, qint64 Limit)
{
  platform::Messages().MessageBox(SizeAndLimitText(Key, Bytes, Limit), QString(), platform::MsgType::Warning,
                                  platform::mbOK);
}

} // namespace

bool ClipboardCanPaste()
{
  const QMimeData* Mime = Clipboard() ? Clipboard()->mimeData() : nullptr;
  if (!Mime)
    return false;
  return Mime->hasFormat(FigureMimeType) || OffersMetafile(*Mime) || Mime->hasImage() ||
         !PictureTypes(*Mime).isEmpty();
}

TEinzelEtikett* TEtikettFiler::Design()
{
  if (!CurrentDesign && FChild)
    CurrentDesign = FChild->ActiveDesign();
  return CurrentDesign;
}

// --- copy -------------------------------------------------------------------

bool TEtikettFiler::CopyToClipboard()
{
  TEinzelEtikett* D = Design();
  if (!D || D->GetSelectedCount() == 0) {
    Warning(QStringLiteral("IDS_NOCOPYELEMENT"));
    return false;
  }
  const auto WriteSelection = [&] {
    D->SaveSelectionToFiler(*this);
    WriteByte(0);
  };
  // Counted before anything is made: a selection too large is refused
  // without its records ever being held. The records with every letter go
  // beside only when the document's form loses some: otherwise both read
  // back the same.
  qint64 PlainBytes = 0, FullBytes = 0;
  bool WithFull = false;
  // A record no document could take (beyond a bound of the reader) is not
  // offered either: the user is told why.
  try {
    {
      const TLostTexts Lost;
      PlainBytes = CountWritten(WriteSelection);
      WithFull = !Lost.Texts().isEmpty() || Lost.Reshaped();
    }
    if (WithFull) {
      const TFullTextRecords FullText;
      FullBytes = CountWritten(WriteSelection);
    }
  } catch (const Exception& E) {
    platform::Messages().MessageBox(E.Message(), QString(), platform::MsgType::Warning, platform::mbOK);
    return false;
  }
  // What no document could hold is not offered: it could not be pasted.
  if (const qint64 Largest = std::max(PlainBytes, FullBytes); Largest > DocumentLimit()) {
    TooLarge(QStringLiteral("IDS_COPYTOOLARGE"), Largest, DocumentLimit());
    return false;
  }
  const auto Records = [&](bool FullText, qint64 Bytes) {
    std::optional<TFullTextRecords> Scope;
    if (FullText)
      Scope.emplace();
    TMemoryStream S;
    S.buffer().reserve(Bytes);
    SetStream(&S);
    try {
      WriteSelection();
    } catch (...) {
      SetStream(nullptr);
      throw;
    }
    SetStream(nullptr);
    return S.buffer();
  };
  auto Mime = std::make_unique<TFigureMimeData>();
  Mime->setData(FigureMimeType, Records(false, PlainBytes));
  if (WithFull)
    Mime->setData(FigureFullTextMimeType, Records(true, FullBytes));
  try {
    CopyBitmapToClipboard(*Mime, WithFull);
  } catch (const std::exception&) {
    // The figures alone still paste here.
  }
  Clipboard()->setMimeData(Mime.release());
  return true;
}

// Other programs get a picture of the figures fit for print, drawn from the
// records (the ones with every letter) only when one asks for it: drawn
// here at once, a copy of 200,000 WordArts took two minutes.
void TEtikettFiler::CopyBitmapToClipboard(TFigureMimeData& Mime, bool FullText)
{
  Mime.OfferPicture(FullText ? FigureFullTextMimeType : FigureMimeType, FullText,
                    SelectionPaintOrder(*Design()));
}

// The selected figures' places in the selection, in drawing order.
std::vector<int> TEtikettFiler::SelectionPaintOrder(const TEinzelEtikett& D)
{
  std::unordered_map<const TFigure*, int> Place;
  Place.reserve(size_t(D.GetSelectedCount()));
  for (int i = 0; i < D.GetSelectedCount(); ++i)
    Place.emplace(D.GetSelected(i), i);
  std::vector<int> Order;
  Order.reserve(Place.size());
  for (int i = 0; i < D.GetFigureCount(); ++i)
    if (const auto P = Place.find(D.GetFigure(i)); P != Place.end())
      Order.push_back(P->second);
  return Order;
}

// --- paste ------------------------------------------------------------------

bool TEtikettFiler::PasteFromClipboard()
{
  platform::WaitCursor Wait;
  const QMimeData* Mime = Clipboard()->mimeData();
  if (!Mime)
    return false;
  if (Mime->hasFormat(FigureMimeType))
    return PasteFigures();
  if (OffersMetafile(*Mime))
    return PasteMetafile();
  if (Mime->hasImage() || !PictureTypes(*Mime).isEmpty())
    return PasteBitmap();
  return false;
}

bool TEtikettFiler::PasteFigures()
{
  const QMimeData* Mime = Clipboard()->mimeData();
  if (!Mime || !Mime->hasFormat(FigureMimeType))
    return false;
  // Our own copy keeps every letter; another program's records are read
  // in the document code page.
  if (Mime->hasFormat(FigureFullTextMimeType)) {
    if (PasteFigures(Mime->data(FigureFullTextMimeType), false, true))
      return true;
    // An unknown figure was reported already, a refusal for the size told;
    // the other block has them too.
    if (InvalidElement || FRefusedForSize)
      return false;
  }
  return PasteFigures(Mime->data(FigureMimeType));
}

// Any program may offer our type: the whole block is read before anything
// is added, so damaged data adds nothing and leaves the design as it was.
bool TEtikettFiler::PasteFigures(const QByteArray& Block, bool Report, bool FullText)
{
  TEinzelEtikett* D = Design();
  if (!D)
    return false;
  SetFileName(QString());
  FRefusedForSize = false;
  // More than a document may hold is not even read (the block with full
  // texts may be longer than the other: that one is tried then).
  if (Block.size() > DocumentLimit()) {
    if (Report)
      TooLarge(QStringLiteral("IDS_PASTETOOLARGE"), ChildDocumentBytes() + Block.size(), DocumentLimit());
    return false;
  }
  QBuffer Buffer;
  Buffer.setData(Block);
  Buffer.open(QIODevice::ReadOnly);
  SetStream(&Buffer);
  const bool OldTagMessages = TagMessages;
  TagMessages = false;
  InvalidElement = 0;
  if (FChild) {
    FChild->PictureBudget()->TakeRefusals();
    FChild->PictureBudget()->TakeUnreadable();
  }
  std::vector<std::unique_ptr<TFigure>> Figures;
  bool Ok = true;
  QString TooMany;
  // Why the block could not be read: the damage, or a bound of the reader
  // it passes (a text of too many words, a WordArt too long) with its
  // reason.
  QString Damage;
  {
    std::optional<TFullTextRecords> Scope;
    if (FullText)
      Scope.emplace();
    // No more figures are made than the document has room for: each costs
    // its memory, whatever its record takes.
    FiguresRead = 0;
    FigureRoom = FChild ? std::max<qint64>(0, DocumentFigureLimit() - FChild->DocumentFigures()) : -1;
    try {
      std::unique_ptr<TFigure> F;
      while (ReadFigure(F))
        if (F)
          Figures.push_back(std::move(F));
    } catch (const TFiguresBeyondRoom& E) {
      TooMany = E.Message();
    } catch (const Exception& E) {
      Ok = false;
      Damage = E.Message();
    } catch (const std::exception&) {
      Ok = false;
    }
    FigureRoom = -1;
  }
  SetStream(nullptr);
  TagMessages = OldTagMessages;
  if (!TooMany.isEmpty()) {
    Figures.clear();
    FChild->PictureBudget()->TakeRefusals();
    FChild->PictureBudget()->TakeUnreadable();
    FRefusedForSize = true;
    platform::Messages().MessageBox(TooMany, QString(), platform::MsgType::Warning, platform::mbOK);
    return false;
  }
  // A picture the document's budget has no room for is refused as a
  // picture file inserted is, and the paste with it: nothing is added
  // that would not show. (Copies of a picture shown already share its
  // pixels and need no room.) So is a picture that cannot be read.
  if (FChild && Ok && !InvalidElement) {
    TPictureBudget& Budget = *FChild->PictureBudget();
    const qint64 Needed = Budget.RefusedBytes();
    const bool Refused = Budget.TakeRefusals() > 0;
    const bool Unreadable = Budget.TakeUnreadable() > 0;
    if (Refused || Unreadable) {
      Figures.clear();
      if (Report)
        platform::Messages().MessageBox(Unreadable ? GetLangText(QStringLiteral("IDS_CANNOTREADPICT"))
                                                   : PictureRefusalText(Budget, Needed),
                                        QString(), platform::MsgType::Warning, platform::mbOK);
      return false;
    }
  }
  if (!Ok) {
    Figures.clear();
    if (Report)
      Error(Damage.isEmpty() ? DamagedMessage() : Damage);
    return false;
  }
  // An unknown code was reported by the reader.
  if (InvalidElement || Figures.empty())
    return false;
  // The figures as the document will hold them, in its code page: from
  // either block the same, so the refusal is told at once.
  if (RefuseBeyondLimit(QStringLiteral("IDS_PASTETOOLARGE"), [&] {
        for (const std::unique_ptr<TFigure>& F : Figures)
          F->SaveToFiler(*this);
      })) {
    FRefusedForSize = true;
    return false;
  }
  D->DeselectAll();
  for (std::unique_ptr<TFigure>& F : Figures) {
    TFigure* Raw = F.get();
    D->AddFigure(std::move(F), false);
    Raw->Invalidate();
    D->SelectFigure(D->GetFigureCount() - 1);
  }
  D->ShowTrackers(true);
  D->SetModified(true);
  return true;
}

bool TEtikettFiler::PasteMetafile()
{
  auto Picture = std::make_unique<TBild32>(FChild);
  Picture->PictureKind = 0;
  try {
    Picture->Metafile->PasteFromClipboard();
    if (Picture->Metafile->IsEmpty())
      throw Exception(GetLangText(QStringLiteral("IDS_CANNOTPASTE")));
  } catch (const ETooLargeToPaste& E) {
    TooLarge(QStringLiteral("IDS_PASTETOOLARGE"), ChildDocumentBytes() + E.Bytes, E.Bound);
    return false;
  } catch (const std::exception&) {
    Error(GetLangText(QStringLiteral("IDS_CANNOTPASTE")));
    return false;
  }
  const int W = Picture->Metafile->GetWidth();
  const int H = Picture->Metafile->GetHeight();
  return AddPastedPicture(std::move(Picture), W, H);
}

bool TEtikettFiler::PasteBitmap()
{
  const QMimeData* Mime = Clipboard()->mimeData();
  if (!Mime)
    return false;
  const QStringList Types = PictureTypes(*Mime);
  // A picture of this program's own, already in memory.
  if (Types.isEmpty())
    return Mime->hasImage() && PasteBitmap(qvariant_cast<QImage>(Mime->imageData()));
  // Another program's bytes are read as a picture file is, never through
  // the clipboard's own conversion to an image: the size their header
  // claims is checked first, the picture keeps its depth and counts
  // against the document's budget.
  qint64 TooLargeBytes = 0;
  QSize TooManyPixels;
  for (const QString& T : Types) {
    const QByteArray Bytes = Mime->data(T);
    if (Bytes.size() > DocumentLimit()) {
      TooLargeBytes = std::max<qint64>(TooLargeBytes, Bytes.size());
      continue;
    }
    if (Bytes.isEmpty())
      continue;
    // More pixels than a picture may have, as its header tells: named with
    // its size, as a picture of this program's is.
    QSize Size;
    int Bits = 0;
    if (platform::ReadPictureHeader(Bytes, Size, Bits) &&
        qint64(Size.width()) * Size.height() > platform::kMaxPicturePixels) {
      TooManyPixels = Size;
      continue;
    }
    auto Picture = std::make_unique<TBild32>(FChild);
    try {
      Picture->Picture->LoadFromData(Bytes, PastedPictureExtension(Bytes, T));
    } catch (const TPictureBudgetExceeded& E) {
      platform::Messages().MessageBox(E.Message(), QString(), platform::MsgType::Warning, platform::mbOK);
      return false;
    } catch (const std::exception&) {
      continue;
    }
    Picture->PictureKind = 1;
    const int W = Picture->PictureWidth(), H = Picture->PictureHeight();
    return AddPastedPicture(std::move(Picture), W, H);
  }
  // Refused for its size, not as something that cannot be pasted.
  if (TooLargeBytes > 0)
    TooLarge(QStringLiteral("IDS_PASTETOOLARGE"), ChildDocumentBytes() + TooLargeBytes, DocumentLimit());
  else if (!TooManyPixels.isEmpty())
    TooLargePicture(PixelsRefusalText(TooManyPixels));
  else
    Error(GetLangText(QStringLiteral("IDS_CANNOTPASTE")));
  return false;
}

bool TEtikettFiler::PasteBitmap(const QImage& Image)
{
  // Refused with its size before it is converted: more pixels than a
  // picture may have, or more than the document's pictures have room for.
  if (!Image.isNull()) {
    if (qint64(Image.width()) * Image.height() > platform::kMaxPicturePixels) {
      TooLargePicture(PixelsRefusalText(Image.size()));
      return false;
    }
    const qint64 Needed = platform::DibBytes(Image.width(), Image.height(), 24);
    if (FChild && !FChild->PictureBudget()->Admits(Needed)) {
      TooLargePicture(PictureRefusalText(*FChild->PictureBudget(), Needed));
      return false;
    }
  }
  auto Picture = std::make_unique<TBild32>(FChild);
  try {
    if (Image.isNull())
      throw Exception(GetLangText(QStringLiteral("IDS_CANNOTPASTE")));
    Picture->Picture->SetDIB(platform::Dib::FromImage(Image, 24));
    // No picture made is no picture pasted: never an empty figure.
    if (Picture->Picture->DIB.IsNull())
      throw Exception(GetLangText(QStringLiteral("IDS_CANNOTPASTE")));
    Picture->PictureKind = 1;
  } catch (const std::exception&) {
    Error(GetLangText(QStringLiteral("IDS_CANNOTPASTE")));
    return false;
  }
  return AddPastedPicture(std::move(Picture), Image.width(), Image.height());
}

// Centred on the label as shown, fitted into it, added on top and selected.
bool TEtikettFiler::AddPastedPicture(std::unique_ptr<TFigure> Picture, int PixelWidth, int PixelHeight)
{
  TEinzelEtikett* D = Design();
  if (!D)
    return false;
  try {
    if (PixelWidth <= 0 || PixelHeight <= 0)
      throw Exception(GetLangText(QStringLiteral("IDS_CANNOTPASTE")));
    double Breite = 0, Hoehe = 0;
    bool Quer = false;
    D->Host().GetLabelSize(Breite, Hoehe, Quer);
    double W = PixelWidth, H = PixelHeight;
    FitToLabel(W, H);
    Picture->SetWidth(W);
    Picture->SetHeight(H);
    Picture->SetCenterX(Quer ? Hoehe / 2 : Breite / 2);
    Picture->SetCenterY(Quer ? Breite / 2 : Hoehe / 2);
    if (RefuseBeyondLimit(QStringLiteral("IDS_PASTETOOLARGE"), [&] { Picture->SaveToFiler(*this); }))
      return false;
    TFigure* Raw = Picture.get();
    D->AddFigure(std::move(Picture), true);
    Raw->Invalidate();
    D->ShowTrackers(true);
    D->SetModified(true);
  } catch (const std::exception&) {
    Error(GetLangText(QStringLiteral("IDS_CANNOTPASTE")));
    return false;
  }
  return true;
}

void TEtikettFiler::FitToLabel(double& W, double& H)
{
  if (FChild) {
    const TScaleCanvas& S = FChild->GetScaler();
    const double PerMM = double(S.PixelsPerMMY) * S.Zoom;
    if (PerMM > 0) {
      W /= PerMM;
      H /= PerMM;
    }
  }
  TEinzelEtikett* D = Design();
  if (!D)
    return;
  double Breite = 0, Hoehe = 0;
  bool Quer = false;
  D->Host().GetLabelSize(Breite, Hoehe, Quer);
  if (Quer)
    std::swap(Breite, Hoehe);
  const double MaxW = 0.9 * Breite;
  const double MaxH = 0.9 * Hoehe;
  if (MaxW <= 0 || MaxH <= 0)
    return;
  const double F = std::max(W / MaxW, H / MaxH);
  if (!(F > 0) || !std::isfinite(F))
    return;
  W /= F;
  H /= F;
}
