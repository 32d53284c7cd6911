/*
 * Holds a raster picture in a TZRTRotate90DIB store or a vector picture in a TVXMetaFile player,
 * chosen by PictureKind (1 for raster), and draws it stretched into the figure's box and turned
 * with it. A picture comes from LoadFromFile or from ReadData; either way only the store that
 * matches the kind is used for drawing, hit testing and saving. The raster store answers to the
 * document's picture budget: a withheld picture is readmitted when painted, decoded for output
 * between StartPrintJob and EndPrintJob, and PutAwayPictures and ReadmitPictures release or
 * restore pictures of figures leaving or entering the design. The record's kind Integer also
 * carries the raster turn flags.
 */
#include "document/Bild32.h"

#include "core/Debug.h"
#include "core/Exception.h"
#include "core/FileUtils.h"
#include "core/Localizer.h"
#include "core/MathUtils.h"
#include "core/Numerics.h"
#include "core/PictureBudget.h"
#include "core/ScaleCanvas.h"
#include "core/StreamHelp.h"
#include "core/Transform.h"
#include "core/VXMetaFile.h"
#include "core/ZRTRotate90DIB.h"
#include "document/DocumentContext.h"
#include "document/EtikettFiler.h"
#include "document/FigureDialogs.h"
#include "document/FigureGroup.h"
#include "document/LabelPrintJob.h"
#include "platform/RegularFile.h"
#include "platform/Services.h"

#include <cmath>
#include <exception>
#include <functional>

TBild32::TBild32(TDocumentContext* Child)
  : TRechteck(Child), Metafile(std::make_unique<TVXMetaFile>()), Picture(std::make_unique<TZRTRotate90DIB>())
{
  Kind = fkBild32;
  // Without a document context the store gets no budget.
  if (Child)
    Picture->SetBudget(Child->PictureBudget());
}

TBild32::~TBild32() = default;

void TBild32::CreateTracker()
{
  TRechteck::CreateTracker();
  static_cast<TRectTracker&>(*FTracker).HandleFlags = thCorners | thEdges | thRotation;
}

void TBild32::UpdateTracker()
{
  TRechteck::UpdateTracker();
  // The flags are set again after the base update, so the rotation handle stays offered.
  static_cast<TRectTracker&>(Tracker()).HandleFlags = thCorners | thEdges | thRotation;
}

int TBild32::PictureWidth() const { return IsRaster() ? Picture->GetWidth() : Metafile->GetWidth(); }

int TBild32::PictureHeight() const { return IsRaster() ? Picture->GetHeight() : Metafile->GetHeight(); }

// The absolute value makes mirrored boxes count the same: a 40 by -20 box gives 2.
double TBild32::PlacedAspect() const { return Height != 0 ? std::fabs(Width / Height) : 0; }

TStoredTurn TBild32::StoredTurn(int32_t Kind) const
{
  // A record with the stored flag is turned as stored, upright unless KindAsLying is set (0x301
  // gives a lying raster picture); an older record is turned by the box's proportions.
  if (Kind & KindTurnStored)
    return TStoredTurn::AsStored(!(Kind & KindAsLying));
  return TStoredTurn::ByBox(PlacedAspect());
}

bool TBild32::LoadFromFile(const QString& FileName)
{
  if (platform::CheckFile(FileName) == platform::FileState::NotAFile) {
    platform::Messages().MessageBox(NotAFileMessage(FileName), QString(), platform::MsgType::Warning,
                                    platform::mbOK);
    return false;
  }
  const QString ext = ExtractFileExt(FileName).toUpper();
  // The extension is compared in upper case, so ".wmf" and ".Emf" load as vector pictures.
  const uint8_t kind = ext == QLatin1String(".WMF") || ext == QLatin1String(".EMF") ? 0 : 1;
  bool ok = true;
  try {
    // Loaded apart first, so a file that cannot be read changes nothing.
    if (kind == 1) {
      Picture->ReplaceFromFile(FileName);
    } else {
      auto m = std::make_unique<TVXMetaFile>();
      m->LoadFromFile(FileName);
      Metafile = std::move(m);
    }
    // The kind changes only after the picture loaded without an exception.
    PictureKind = kind;
  } catch (const TPictureBudgetExceeded& E) {
    platform::Messages().MessageBox(E.Message(), QString(), platform::MsgType::Warning, platform::mbOK);
    ok = false;
  } catch (const std::exception&) {
    platform::Messages().MessageBox(GetLangText(QStringLiteral("IDS_CANNOTREADPICT")), QString(),
                                    platform::MsgType::Warning, platform::mbOK);
    ok = false;
  }
  // A document the program could not open again is not made by inserting.
  if (ok && Child()) {
    TEtikettFiler Filer(Child());
    // A trial save measures the document with the new picture; on refusal the picture stays loaded
    // and only the result is false.
    if (Filer.RefuseBeyondLimit(QStringLiteral("IDS_INSERTTOOLARGE"), [&] { SaveToFiler(Filer); }))
      ok = false;
  }
  // The handle flags are set whether or not the load succeeded.
  static_cast<TRectTracker&>(Tracker()).HandleFlags = thCorners | thEdges | thRotation;
  return ok;
}

void TBild32::AdjustToPicture()
{
  const int pw = PictureWidth(), ph = PictureHeight();
  // A picture of no height or a box without width or height is left as it is.
  if (ph == 0 || Width == 0 || Height == 0)
    return;
  const double aspect = double(pw) / ph;
  // Compares pixels per millimetre: a 400x200 picture in a 50x50 box gives 8 against 4, so the
  // width stays and the height becomes 50/2 = 25.
  if (pw / Width > ph / Height)
    SetHeight(Width / aspect);
  else
    SetWidth(Height * aspect);
}

void TBild32::DrawPicture(TScaleCanvas& Canvas, bool Output)
{
  Canvas.GetBrush().Style = platform::BrushStyle::Clear;
  if (IsRaster() && Output) {
    // Raster output reports a picture it could not draw to the label printer; raster angles are
    // rounded to whole degrees, while the metafile gets device centre, pixel size and the exact
    // angle.
    if (!Picture->DrawForOutput(Canvas, Round(Angle), float(CenterX), float(CenterY), float(Width),
                                float(Height)) &&
        Canvas.LabelPrinter)
      Canvas.LabelPrinter->PictureUnreadable();
  } else if (IsRaster())
    Picture->Draw(Canvas, Round(Angle), float(CenterX), float(CenterY), float(Width), float(Height));
  else
    Metafile->Draw(*Canvas.Canvas, Canvas.XToDevice(float(CenterX)), Canvas.YToDevice(float(CenterY)),
                   Canvas.MMToPixels(float(Width)), Canvas.MMToPixels(float(Height)), float(Angle));
}

void TBild32::Paint()
{
  SelectClipRing();
  TRect bounds;
  GetBoundsRect(bounds);
  if (Child() && !RectsMeet(bounds, Child()->PaintRect()))
    return;
  // A picture withheld for the budget shows once there is room for it.
  if (IsRaster() && Picture->Withheld())
    Picture->Readmit();
  DrawPicture(GetScaler(), false);
}

void TBild32::PaintTo(TScaleCanvas& Canvas)
{
  if (!InPrintClipRing(Canvas))
    return;
  DrawPicture(Canvas, true);
}

void TBild32::PaintClipped(TScaleCanvas& Canvas)
{
  TRect r;
  GetDeviceRect(Canvas, r);
  if (!RectsMeet(r, Canvas.ClipBox))
    return;
  SelectPrintClipRing(Canvas);
  DrawPicture(Canvas, true);
}

bool TBild32::HitTest(const TPoint& P)
{
  TScaleCanvas& s = GetScaler();
  // The point is turned back about the device centre into the unturned box, then the transform's
  // origin is set to the centre in millimetres again.
  Transform->Reset();
  Transform->Rotate(Angle);
  Transform->SetOrigin(s.XToDevice(float(CenterX)), s.YToDevice(float(CenterY)));
  TPoint q;
  Transform->InverseTransformPoint(P, q);
  Transform->SetOrigin(CenterX, CenterY);
  const TRect box(s.XToDevice(float(CenterX - Width / 2)) - 1, s.YToDevice(float(CenterY - Height / 2)) - 1,
                  s.XToDevice(float(CenterX + Width / 2)), s.YToDevice(float(CenterY + Height / 2)));
  if (q.X < box.Left || q.X >= box.Right || q.Y < box.Top || q.Y >= box.Bottom)
    return false;
  // A vector picture is hit anywhere in its box.
  if (!IsRaster())
    return true;
  const int w = box.Width(), h = box.Height();
  // Scales the box position to a picture pixel: in a 101-pixel box over a 201-pixel picture,
  // offset 50 gives MulDiv(50, 200, 100) = 100; the store decides from that pixel.
  const int x = MulDiv(q.X - box.Left, Picture->GetWidth() - 1, w - 1);
  const int y = MulDiv(q.Y - box.Top, Picture->GetHeight() - 1, h - 1);
  return Picture->HitTest(TPoint(x, y));
}

void TBild32::WriteData(TEtikettFiler& Filer)
{
  TRechteck::WriteData(Filer);
  // A raster picture's turn is stored as it was decided when placed (or
  // when an older document was read), so that no later box decides it.
  int32_t kind = PictureKind;
  // The turn flags are added only for raster pictures; the low byte keeps the kind.
  if (IsRaster())
    kind |= KindTurnStored | (Picture->Upright ? 0 : KindAsLying);
  Filer.WriteInteger(kind);
  // A picture file's or a metafile's bytes go as they are held, straight
  // into the filer's stream (and only counted where the filer counts); a
  // picture without a file is encoded once, when it is first counted, and
  // keeps that form as its file (TZRTRotate90DIB).
  Filer.WriteCountedStream([&](QIODevice& S) {
    if (IsRaster())
      Picture->SaveToStream(S);
    else
      Metafile->SaveToStream(S);
  });
}

void TBild32::ReadData(TEtikettFiler& Filer)
{
  TRechteck::ReadData(Filer);
  const int32_t kind = Filer.ReadInteger();
  PictureKind = uint8_t(kind);
  // Logs the stream position before the picture's length is read.
  GetDebug().LogFmt(QStringLiteral("Streamposition vor ReadLong: %d"), {Filer.Stream().pos()});
  const int32_t n = Filer.ReadLongint();
  TMemoryStream data;
  Filer.ReadStream(data, n);
  // A length of zero leaves both stores as they were.
  if (n > 0) {
    // A picture file's bytes stay in the memory they were read into.
    if (IsRaster())
      Picture->LoadFromStream(std::move(data.buffer()), StoredTurn(kind));
    else
      Metafile->LoadFromStream(data, n);
  }
  Recalc();
}

bool TBild32::EditPosition()
{
  TPositionDlgValues v;
  v.EnabledParts = 3;
  v.CenterX = RoundDecimals(CenterX, 1);
  v.CenterY = RoundDecimals(CenterY, 1);
  v.Width = RoundDecimals(Width, 1);
  v.Height = RoundDecimals(Height, 1);
  v.Angle = RoundDecimals(Angle, 1);
  if (!FigureDialogs().ExecutePositionDlg(v))
    return false;
  Invalidate();
  // Each value is clamped to ±5000; invalidating before and after repaints both the old and the
  // new place.
  CenterX = ClampFloat(-5000, v.CenterX, 5000);
  CenterY = ClampFloat(-5000, v.CenterY, 5000);
  SetWidth(ClampFloat(-5000, v.Width, 5000));
  SetHeight(ClampFloat(-5000, v.Height, 5000));
  Recalc();
  Invalidate();
  return true;
}

void TBild32::RotateBy(double DAngle)
{
  // Vector pictures rotate as any figure does; raster ones by a normalised delta rounded to whole
  // degrees, so 12.6° turns by 13°.
  if (!IsRaster()) {
    TFigure::RotateBy(DAngle);
    return;
  }
  // Raster pictures turn by whole degrees.
  Invalidate();
  SetAngle(Angle + Round(NormalizeAngle(float(DAngle))));
  Recalc();
  Invalidate();
}

namespace {

// The raster picture stores of a figure and of the figures in a group.
void ForEachPictureStore(TFigure& Figure, const std::function<void(TZRTRotate90DIB&)>& Visit)
{
  // ForEachFigure visits the figure and any figures in a group; only raster picture figures reach
  // Visit.
  ForEachFigure(Figure, [&](TFigure& f) {
    if (auto* b = dynamic_cast<TBild32*>(&f); b && b->IsRaster())
      Visit(*b->Picture);
  });
}

} // namespace

bool TBild32::PutAwayPictures(TFigure& Figure)
{
  bool any = false;
  // PutAway is called before the || so that every store is put away, not only those until the
  // first success.
  ForEachPictureStore(Figure, [&](TZRTRotate90DIB& p) { any = p.PutAway() || any; });
  return any;
}

bool TBild32::ReadmitPictures(TFigure& Figure)
{
  bool all = true;
  ForEachPictureStore(Figure, [&](TZRTRotate90DIB& p) {
    // Only withheld stores are readmitted; one that fails makes the result false, and the others
    // are still tried.
    if (p.Withheld() && !p.Readmit())
      all = false;
  });
  return all;
}

// The store is told of the job whatever PictureKind is.
void TBild32::StartPrintJob() { Picture->BeginOutput(); }

void TBild32::EndPrintJob(bool) { Picture->EndOutput(); }

std::unique_ptr<TFigure> TBild32::Clone() const
{
  auto f = std::make_unique<TBild32>(Child());
  f->Assign(*this);
  return f;
}

void TBild32::Assign(const TFigure& Source)
{
  const TBild32& s = CheckClass<TBild32>(Source);
  TRechteck::Assign(Source);
  PictureKind = s.PictureKind;
  // Only the store matching the kind is copied; the other keeps its former picture.
  if (s.IsRaster())
    Picture->Assign(*s.Picture);
  else
    Metafile->Assign(*s.Metafile);
  Recalc();
}
