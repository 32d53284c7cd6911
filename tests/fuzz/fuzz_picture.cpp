// libFuzzer target for picture files read the program's own way. The first
// byte chooses the path, the second the file name's extension and the
// thumbnail box; the rest is the file:
//   0 the picture import from memory (platform::ImportDIBFromData) at 24
//     bits, in the picture's own depth with its header read first, or as a
//     bare DIB (second byte modulo 3),
//   1 LoadPictureDIB, 2 LoadPictureThumbDIB, 3 LoadJPEGThumbDIB,
//   4 the rotatable picture store's stream form (extension, then the file),
//     drawn turned and saved and read again,
//   5 a picture figure loading the file (TBild32::LoadFromFile) and drawn.
// Nothing may crash, hang or run away with memory; a picture that loads
// keeps to the size cap, and a thumbnail to its box.
#include "tests/document/FakeDocumentContext.h"

#include "core/Exception.h"
#include "core/PictureLoad.h"
#include "core/ScaleCanvas.h"
#include "core/ZRTRotate90DIB.h"
#include "document/Bild32.h"
#include "platform/CanvasPainter.h"
#include "platform/Dib.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <unistd.h>

namespace {

const char* const Extensions[] = {".png", ".jpg", ".bmp", ".gif", ".tif", ".PNG", ".JPG", ".wmf", ".emf", ""};
constexpr int ExtensionCount = int(sizeof(Extensions) / sizeof(Extensions[0]));

// The input as a file named with the extension, in memory-backed storage,
// removed again at the end.
class TempFile
{
public:
  TempFile(const QByteArray& Bytes, const char* Ext)
    : Name(QStringLiteral("/dev/shm/fuzz_picture_%1%2").arg(::getpid()).arg(QLatin1String(Ext)))
  {
    QFile F(Name);
    if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate) || F.write(Bytes) != Bytes.size())
      std::abort();
  }
  ~TempFile() { QFile::remove(Name); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const QString Name;
};

void CheckCap(const platform::Dib& D)
{
  if (!D.IsNull() &&
      (D.Width() <= 0 || D.Height() <= 0 || int64_t(D.Width()) * D.Height() > platform::kMaxPicturePixels))
    __builtin_trap();
}

void ImportFromMemory(const QByteArray& Bytes, int Mode)
{
  if (Mode == 2) {
    QBuffer In;
    In.setData(Bytes);
    In.open(QIODevice::ReadOnly);
    CheckCap(platform::Dib::FromImage(platform::ReadPicture(In, "dib")));
    return;
  }
  QSize Size;
  int Bits = 0;
  const bool Header = platform::ReadPictureHeader(Bytes, Size, Bits);
  const platform::Dib D = platform::ImportDIBFromData(Bytes, Mode == 1 ? 0 : 24);
  CheckCap(D);
  // A picture that reads has the size its header gave.
  if (!D.IsNull() && Header && Size != QSize(D.Width(), D.Height()))
    __builtin_trap();
}

void CheckThumb(const platform::Dib& D, int Box)
{
  CheckCap(D);
  if (!D.IsNull() && (D.Width() > Box || D.Height() > Box))
    __builtin_trap();
}

void RotatableStore(const QByteArray& Bytes, int Angle)
{
  TZRTRotate90DIB P;
  QBuffer In;
  In.setData(Bytes);
  In.open(QIODevice::ReadOnly);
  try {
    P.LoadFromStream(In);
  } catch (const Exception&) {
    if (!P.DIB.IsNull())
      __builtin_trap();
    return;
  }
  CheckCap(P.DIB);
  platform::ImageCanvas C(64, 64);
  TScaleCanvas S(&C);
  S.Reset(sdScreen);
  P.Draw(S, Angle, 10, 10, 15, 12);
  (void)P.HitTest(TPoint{P.GetWidth() / 2, P.GetHeight() / 2});
  // Stored and read again, the same picture.
  QBuffer Out;
  Out.open(QIODevice::WriteOnly);
  P.SaveToStream(Out);
  Out.close();
  Out.open(QIODevice::ReadOnly);
  TZRTRotate90DIB Back;
  Back.LoadFromStream(Out);
  if (Back.GetWidth() != P.GetWidth() || Back.GetHeight() != P.GetHeight())
    __builtin_trap();
}

void PictureFigure(const QString& File, int Angle)
{
  FakeDocumentContext Ctx(64, 64, 1);
  TBild32 B(&Ctx);
  B.SetCenterX(30);
  B.SetCenterY(30);
  B.SetWidth(40);
  B.SetHeight(30);
  B.SetAngle(Angle);
  if (!B.LoadFromFile(File))
    return;
  if (B.IsRaster())
    CheckCap(B.Picture->DIB);
  B.AdjustToPicture();
  B.PaintTo(Ctx.Scaler);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication App(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  if (Size < 2 || Size > (size_t(1) << 20))
    return 0;
  const int Path = Data[0] % 6;
  const char* Ext = Extensions[Data[1] % ExtensionCount];
  const int Box = 1 + Data[1] / ExtensionCount * 8;
  const int Angle = Data[0] / 6 * 15;
  const QByteArray Bytes(reinterpret_cast<const char*>(Data + 2), qsizetype(Size - 2));
  switch (Path) {
  case 0: ImportFromMemory(Bytes, Data[1] % 3); break;
  case 1: CheckCap(LoadPictureDIB(TempFile(Bytes, Ext).Name)); break;
  case 2: CheckThumb(LoadPictureThumbDIB(TempFile(Bytes, Ext).Name, Box, Box), Box); break;
  case 3: try { CheckThumb(LoadJPEGThumbDIB(TempFile(Bytes, ".jpg").Name, Box, Box), Box);
    } catch (const Exception&) {
    }
    break;
  case 4: RotatableStore(Bytes, Angle); break;
  default: PictureFigure(TempFile(Bytes, Ext).Name, Angle); break;
  }
  return 0;
}
