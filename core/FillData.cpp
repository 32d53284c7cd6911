/*
 * Stores a fill's settings, copies them and reads and writes them as a versioned record; the
 * painting lives in FillDataPaint.cpp. Each setter that changes how the gradient looks sets
 * GradientDirty, which tells the painter to choose a new screen rendering form. Bitmap() and the
 * painter find the shared rendering in TGradientCache by a key built from FCacheForm and the
 * current settings, so Assign copies those fields too.
 */
#include "core/FillData.h"
#include "core/GradientCache.h"
#include "core/Localizer.h"

#include "core/Exception.h"
#include "core/Numerics.h"
#include "core/StreamHelp.h"

#include <QBuffer>

#include <cmath>

// Off by default: gradients are drawn through a clip region until the print dialogs turn this on.
bool UseScanlines = false;

namespace {

// A colour table larger than this is never needed; larger counts mean
// damaged data.
constexpr int32_t MaxColorCount = 65536;

// Turns NaN and infinity into 0.
float FiniteOrZero(float Value) { return std::isfinite(Value) ? Value : 0.0f; }

// One white pixel, shared (a copy detaches only when it is written to).
QImage EmptyBitmap()
{
  static const QImage Empty = [] {
    QImage img(1, 1, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
  }();
  return Empty;
}

} // namespace

TFillData::TFillData()
{
  // The callback holds this. Because TFillData cannot be copied, the callback never points at
  // another object.
  FPalette.OnChange = [this](TGradientpalette*) { GradientDirty = true; };
}

TFillData::~TFillData() = default;

QImage TFillData::Bitmap() const
{
  // With no box drawn yet there is nothing to look up. The key uses the current settings, so after
  // a change it only finds a rendering made with the new settings.
  const QImage Held =
    FCacheBox.isEmpty() ? QImage() : TGradientCache::Instance().Peek(RenderingKey(FCacheForm));
  return Held.isNull() ? EmptyBitmap() : Held;
}

void TFillData::SetFillKind(TFillKind Value)
{
  FKind = Value;
  // None and solid drop the cached box and the bitmap bytes. Switching between gradient and bitmap
  // keeps them.
  if (Value == fkNone || Value == fkSolid) {
    FCacheBox = QSize();
    FBitmapData.clear();
  }
  GradientDirty = true;
}

void TFillData::SetTyp(TGradienttyp Value)
{
  FTyp = Value;
  GradientDirty = true;
}

void TFillData::SetPalette(const TGradientpalette& Value)
{
  FPalette.Assign(Value);
  GradientDirty = true;
}

void TFillData::SetAbstandX(float Value)
{
  FAbstandX = Value;
  GradientDirty = true;
}

void TFillData::SetAbstandY(float Value)
{
  FAbstandY = Value;
  GradientDirty = true;
}

void TFillData::SetWinkel(float Value)
{
  if (!std::isfinite(Value))
    Value = 0;
  // Steps of 360 as the user expects (720 gives 360, -90 gives 270); huge
  // values go through fmod so that the loop always ends.
  if (std::fabs(Value) > 360.0f * 1000) {
    Value = std::fmod(Value, 360.0f);
    if (Value == 0)
      Value = 360;
  }
  while (Value > 360)
    Value -= 360;
  while (Value < 0)
    Value += 360;
  FWinkel = Value + 0.0f; // no negative zero
  GradientDirty = true;
}

void TFillData::SetRandabstand(float Value)
{
  FRandabstand = Value;
  GradientDirty = true;
}

void TFillData::Assign(const TFillData& Source)
{
  if (&Source == this)
    return;
  // These fields are copied directly and bypass the setters, so the angle is not normalised again.
  // GradientDirty is set at the end to make up for the skipped setters.
  FKind = Source.FKind;
  FColor = Source.FColor;
  FTyp = Source.FTyp;
  SetPalette(Source.FPalette);
  FAbstandX = Source.FAbstandX;
  FAbstandY = Source.FAbstandY;
  FWinkel = Source.FWinkel;
  FRandabstand = Source.FRandabstand;
  FBitmapMode = Source.FBitmapMode;
  // Copying the form and box lets the copy find the same shared rendering in the cache.
  FCacheForm = Source.FCacheForm;
  FCacheBox = Source.FCacheBox;
  FBitmapData = Source.FBitmapData;
  GradientDirty = true;
}

void TFillData::SaveToStream(QIODevice& Stream) const
{
  // The record is the version, then the kind, then the data for that kind. Kinds with no data
  // write nothing more.
  StreamWriteInt(Stream, RecordVersion);
  StreamWriteInt(Stream, FKind);
  switch (FKind) {
  case fkSolid: StreamWriteDWord(Stream, static_cast<uint32_t>(FColor)); break;
  case fkGradient:
    StreamWriteInt(Stream, FTyp);
    FPalette.SaveToStream(Stream);
    StreamWriteSingle(Stream, FAbstandX);
    StreamWriteSingle(Stream, FAbstandY);
    StreamWriteSingle(Stream, FWinkel);
    StreamWriteSingle(Stream, FRandabstand);
    StreamWriteInt(Stream, FPalette.ColorCount());
    break;
  case fkBitmap: {
    StreamWriteInt(Stream, FBitmapMode);
    TMemoryStream sub;
    if (!FBitmapData.isEmpty()) {
      sub.write(FBitmapData);
    } else {
      // No stored picture: a blank one.
      EmptyBitmap().save(&sub, "BMP");
    }
    StreamWriteSubStream(Stream, sub);
    break;
  }
  default: break;
  }
}

void TFillData::LoadFromStream(QIODevice& Stream)
{
  GradientDirty = true;
  const int32_t version = StreamReadInt(Stream);
  // Only the low byte is kept. An unknown kind reaches the default case and reads nothing more.
  FKind = static_cast<TFillKind>(StreamReadInt(Stream) & 0xFF);
  switch (FKind) {
  case fkSolid: FColor = static_cast<TColor>(StreamReadDWord(Stream)); break;
  case fkGradient:
    FTyp = static_cast<TGradienttyp>(StreamReadInt(Stream) & 0xFF);
    FPalette.LoadFromStream(Stream);
    // Kept as written, but a value that is no number reads as a new fill's
    // 0: the painters turn these into pixels.
    FAbstandX = FiniteOrZero(StreamReadSingle(Stream));
    FAbstandY = FiniteOrZero(StreamReadSingle(Stream));
    FWinkel = FiniteOrZero(StreamReadSingle(Stream));
    FRandabstand = FiniteOrZero(StreamReadSingle(Stream));
    // Records of version 100 or older have no colour count, so the palette keeps the count it just
    // loaded.
    if (version > 100) {
      const int32_t n = StreamReadInt(Stream);
      if (n < 0 || n > MaxColorCount)
        throw Exception(FormatLangText(QStringLiteral("IDS_FILLDAMAGED"), {n}));
      FPalette.SetColorCount(n);
    }
    break;
  case fkBitmap: {
    FBitmapMode = static_cast<uint8_t>(StreamReadInt(Stream) & 0xFF);
    TMemoryStream sub;
    StreamReadSubStream(Stream, sub);
    FBitmapData = sub.Bytes();
    break;
  }
  default: break;
  }
  GradientDirty = true;
}

QSize TFillData::GradientCacheSize(TGradienttyp Typ, int W, int H)
{
  // The longer side gets n pixels. Example: linear, 1000 x 250 gives 512 x 128. Radial, 100 x 400
  // gives 64 x 256. A square box takes the second branch and gives n x n.
  const int n = Typ == gtLinear ? 512 : 256;
  if (H < W)
    return QSize(n, MulDiv(H, n, W));
  return QSize(MulDiv(W, n, H), n);
}
