#pragma once

#include "platform/CanvasTypes.h"
#include "platform/Dib.h"

#include <QByteArray>
#include <QString>

class QIODevice;
class TBmpScaleCanvas;
class TScaleCanvas;
class TTransformation;

// The raster picture of a picture figure: a 32-bit DIB (once drawn), a
// flag whether its alpha channel makes parts of it transparent, and the
// picture file's own bytes, which the document stores rather than a
// re-encoding. The bytes stay in memory; the file's extension is kept as
// it was spelled and written back unchanged, but never used in a path, and
// the format is always found from the bytes.
//
// Draws into a box of a scaled canvas (centre, width and height in mm,
// turned by any whole angle): straight into the scanlines of a bitmap
// canvas; on screens and printers by turning and stretching at right
// angles, else sample by sample at no more than 360 dpi.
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
  // The picture file's bytes; HasFile false when the picture has none (it
  // is then stored as PNG).
  QByteArray FileBytes;
  bool HasFile = false;
  // The file name's extension with its dot, 8-bit, as spelled.
  QByteArray Extension;

  // Frees the picture and the file bytes; Transparent and Info stay.
  void Clear();
  // A copy of Source's picture without its file.
  void Assign(const TZRTRotate90DIB& Source);
  // Raises Exception "IDS_CANNOTREADPICT" when the file cannot be read as
  // a picture; the store is empty then.
  void LoadFromFile(const QString& FileName);
  // The stream form: a 4-byte length and the extension, then the picture
  // file's bytes to the end of the stream.
  void LoadFromStream(QIODevice& Stream);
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

  // The longest extension a stream may carry, and the largest picture file.
  static constexpr int kMaxExtensionLength = 65536;
  static constexpr qint64 kMaxFileBytes = qint64(1) << 30;

private:
  void RefreshInfo();
  // Decodes Bytes as the picture file named with Ext into the (empty) store.
  void Decode(const QByteArray& Bytes, const QByteArray& Ext);
  void BuildTransformation(TTransformation& T, TScaleCanvas& Canvas, int Angle, float CX, float CY,
                           float Width, float Height) const;
  TRect TransformedBounds(TTransformation& T) const;
  void DrawOnBitmap(TBmpScaleCanvas& Canvas, int Angle, float CX, float CY, float Width, float Height);
  void DrawOnDevice(TScaleCanvas& Canvas, int Angle, float CX, float CY, float Width, float Height);
  void DrawSampledOnDevice(TScaleCanvas& Canvas, int Angle, float CX, float CY, float Width, float Height,
                           bool WithAlpha);
};

// Writes the DIB in the format its extension names; false when that format
// cannot be written or the file not saved.
bool SaveDIBToFile(const platform::Dib& DIB, const QString& FileName);
