/*
 * The older picture figure keeps the picture's bytes as its record holds them in PictureData, and
 * TakePictureData makes a bitmap (kind 1) or a metafile (kind 0) from them. It draws that picture
 * stretched into its box from centre and size, with the angle left out. A bitmap figure whose
 * bytes give no bitmap is drawn in the window as a crossed box, and on paper not at all. ReadData
 * takes the rectangle's data, the kind, a length and the bytes in the order WriteData writes them,
 * then builds the picture. ConvertLegacyPicture hands the geometry and the picture on to a
 * TBild32.
 */
#include "document/Bild.h"

#include "core/MathUtils.h"
#include "core/Numerics.h"
#include "core/PictureHelpers.h"
#include "core/ScaleCanvas.h"
#include "core/StreamHelp.h"
#include "core/VXMetaFile.h"
#include "core/ZRTRotate90DIB.h"
#include "document/Bild32.h"
#include "document/DocumentContext.h"
#include "document/EtikettFiler.h"
#include "platform/Canvas.h"
#include "platform/PackedDib.h"

#include <cmath>
#include <span>

TBild::TBild(TDocumentContext* Child) : TRechteck(Child), Metafile(std::make_unique<TVXMetaFile>())
{
  Kind = fkBild;
}

TBild::~TBild() = default;

void TBild::CreateTracker()
{
  TRechteck::CreateTracker();
  // The tracker gets corner and edge handles; the rotation flag is not among them.
  static_cast<TRectTracker&>(*FTracker).HandleFlags = thCorners | thEdges;
}

void TBild::TrackerDragging(TTrackerRect& R, bool& Handled)
{
  // Snaps a rotation drag to the nearest quarter turn: 130° gives 130/90 = 1.44, rounded to 1, so
  // 90°; 136° gives 1.51, rounded to 2, so 180°.
  if (R.Handle == RotationHandle)
    R.Angle = float(std::nearbyint(R.Angle / 90.0f) * 90.0f);
  Handled = false;
}

// Makes the picture of PictureData: a bitmap file (kind 1) or a metafile
// (kind 0). False for data that is no bitmap file.
bool TBild::TakePictureData()
{
  // Both pictures are cleared first, so data that fails leaves no picture made from earlier data.
  Bitmap = QImage();
  Metafile->Clear();
  // No bytes counts as success: the figure simply holds no picture.
  if (PictureData.isEmpty())
    return true;
  if (PictureKind == 1) {
    // A bitmap file: the 14-byte file header, then the packed bitmap.
    const auto* p = reinterpret_cast<const uint8_t*>(PictureData.constData());
    // Needs more than the 14 header bytes and the "BM" signature; otherwise Bitmap stays null and
    // the result is false.
    if (PictureData.size() > 14 && p[0] == 'B' && p[1] == 'M')
      Bitmap = platform::ReadPackedDib(std::span<const uint8_t>(p + 14, size_t(PictureData.size() - 14)));
    return !Bitmap.isNull();
  }
  // Kinds other than 0 and 1 make no picture and still return true.
  if (PictureKind == 0) {
    TMemoryStream m(PictureData);
    Metafile->LoadFromStream(m, PictureData.size());
  }
  return true;
}

TRect TBild::DeviceBox(TScaleCanvas& Canvas) const
{
  return Canvas.RectToDevice(float(CenterX - Width / 2), float(CenterY - Height / 2),
                             float(CenterX + Width / 2), float(CenterY + Height / 2));
}

void TBild::DrawPicture(TScaleCanvas& Canvas)
{
  const TRect box = DeviceBox(Canvas);
  // A bitmap figure with a null bitmap draws nothing here; a metafile is centred in the box and
  // drawn at angle 0.
  if (PictureKind == 1 && !Bitmap.isNull())
    StretchDrawBitmap(*Canvas.Canvas, Bitmap, box.Left, box.Top, box.Right, box.Bottom);
  else if (PictureKind == 0)
    Metafile->Draw(*Canvas.Canvas, (box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2, box.Width(),
                   box.Height(), 0);
}

void TBild::Paint()
{
  TRect bounds;
  GetBoundsRect(bounds);
  // Figures outside the area being repainted are skipped.
  if (Child() && !RectsMeet(bounds, Child()->PaintRect()))
    return;
  SelectClipRing();
  TScaleCanvas& s = GetScaler();
  if (PictureKind == 1 && Bitmap.isNull()) {
    // No bitmap to copy: the window shows where the picture would be.
    const TRect box = DeviceBox(s);
    platform::Canvas& C = *s.Canvas;
    // Pen and brush style are saved and restored, so the placeholder does not change how later
    // figures draw.
    const platform::Pen Pen = C.GetPen();
    const platform::BrushStyle Brush = C.GetBrush().Style;
    C.GetPen() = platform::Pen{clBlack, 1, platform::PenStyle::Solid};
    C.GetBrush().Style = platform::BrushStyle::Clear;
    C.Rectangle(box.Left, box.Top, box.Right, box.Bottom);
    C.MoveTo(box.Left, box.Top);
    C.LineTo(box.Right - 1, box.Bottom - 1);
    C.MoveTo(box.Left, box.Bottom - 1);
    C.LineTo(box.Right - 1, box.Top);
    C.GetPen() = Pen;
    C.GetBrush().Style = Brush;
    return;
  }
  DrawPicture(s);
}

void TBild::PaintTo(TScaleCanvas& Canvas)
{
  if (InPrintClipRing(Canvas))
    DrawPicture(Canvas);
}

void TBild::PaintClipped(TScaleCanvas& Canvas)
{
  TRect r;
  GetDeviceRect(Canvas, r);
  // Nothing is drawn unless the figure's device rectangle meets the canvas's clip box.
  if (!RectsMeet(r, Canvas.ClipBox))
    return;
  SelectPrintClipRing(Canvas);
  DrawPicture(Canvas);
}

bool TBild::HitTest(const TPoint& P)
{
  const TRect box = DeviceBox(GetScaler());
  // The left and top edges take one pixel more; the right and bottom edges are exclusive.
  return P.X >= box.Left - 1 && P.X < box.Right && P.Y >= box.Top - 1 && P.Y < box.Bottom;
}

bool TBild::EditPosition() { return EditPositionClamped(5000, 3); }

void TBild::WriteData(TEtikettFiler& Filer)
{
  TRechteck::WriteData(Filer);
  // The byte count goes before the bytes so that ReadData knows how many to read back.
  Filer.WriteInteger(PictureKind);
  Filer.WriteLongint(int32_t(PictureData.size()));
  TMemoryStream m(PictureData);
  Filer.WriteStream(m, PictureData.size());
}

void TBild::ReadData(TEtikettFiler& Filer)
{
  TRechteck::ReadData(Filer);
  PictureKind = uint8_t(Filer.ReadInteger());
  const int32_t n = Filer.ReadLongint();
  TMemoryStream m;
  Filer.ReadStream(m, n);
  PictureData = m.buffer();
  // Data that gives no bitmap marks the filer damaged; the figure keeps its bytes.
  if (!TakePictureData())
    Filer.Damaged();
  Recalc();
}

std::unique_ptr<TFigure> TBild::Clone() const
{
  auto f = std::make_unique<TBild>(Child());
  f->Assign(*this);
  return f;
}

void TBild::Assign(const TFigure& Source)
{
  const TBild& s = CheckClass<TBild>(Source);
  TRechteck::Assign(Source);
  PictureKind = s.PictureKind;
  PictureData = s.PictureData;
  // The made pictures are copied too, so a clone draws without rebuilding them from PictureData.
  Bitmap = s.Bitmap;
  Metafile->Assign(*s.Metafile);
  Recalc();
}

std::unique_ptr<TFigure> ConvertLegacyPicture(std::unique_ptr<TFigure> Read, TDocumentContext* Child)
{
  // A null result or any other kind of figure passes through unchanged.
  if (!Read || Read->Kind != fkBild)
    return Read;
  TBild& b = static_cast<TBild&>(*Read);
  auto p = std::make_unique<TBild32>(Child);
  p->SetCenterX(b.CenterX);
  p->SetCenterY(b.CenterY);
  p->SetWidth(b.Width);
  p->SetHeight(b.Height);
  p->SetAngle(b.Angle);
  p->SetCenterX(b.CenterX);
  // A bitmap is handed over as a DIB; a metafile player is moved, and the old figure gets an empty
  // one in its place so it still holds a player.
  if (b.PictureKind == 1) {
    p->Picture->SetDIB(platform::DIBFromBitmap(b.Bitmap));
    p->PictureKind = 1;
  } else {
    // The player takes the old figure's picture over.
    p->PictureKind = 0;
    p->Metafile = std::move(b.Metafile);
    b.Metafile = std::make_unique<TVXMetaFile>();
  }
  // The legacy figure is destroyed with Read when this returns.
  return p;
}
