#pragma once

#include "platform/CanvasPainter.h"
#include "platform/CanvasTypes.h"

#include <QImage>
#include <QString>
#include <QTemporaryFile>

#include <memory>

// The raster buffer of CD regions printed as pictures: 2000 x 2000 pixels
// of 24 bits (300 dots per inch over 169.33 mm), held in a temporary file
// of the process's private temp folder that is mapped into memory, with a
// canvas to draw on it. Pixels in the memory order blue, green, red, rows
// top-down. One buffer serves every job of the program, one at a time.
class TMemMapDIBSection
{
public:
  static constexpr int Width = 2000;
  static constexpr int Height = 2000;
  static constexpr int RowBytes = 6000;
  static constexpr int MapSize = 12000000;

  // Raises Exception when the file, its mapping or the bitmap cannot be
  // made: "IDS_DIBFILEERROR" with why the temp folder took no file of
  // MapSize bytes, or "IDS_DIBERROR".
  TMemMapDIBSection();
  ~TMemMapDIBSection();
  TMemMapDIBSection(const TMemMapDIBSection&) = delete;
  TMemMapDIBSection& operator=(const TMemMapDIBSection&) = delete;

  QString FileName() const { return FFile.fileName(); }
  platform::PainterCanvas& Canvas() { return *FCanvas; }
  // The pixels as painted so far (a view of the mapping).
  const QImage& Image() const { return FImage; }
  // Everything white.
  void Clear();
  // Src (bitmap pixels) into Dest (pixels of Target): onto the printer's
  // page through StretchDIBToPrinter, grey when the printer is set to grey;
  // onto any other canvas as it is. False when nothing was drawn.
  bool DrawTo(platform::Canvas& Target, const TRect& Dest, const TRect& Src);

private:
  QTemporaryFile FFile;
  uchar* FBits = nullptr;
  QImage FImage;
  std::unique_ptr<platform::PainterCanvas> FCanvas;
};

// The buffer, made on first use.
TMemMapDIBSection& GetMemMapDIB();
// Frees it (program end, tests); the next call makes a new one.
void FreeMemMapDIB();

// Src of Dib stretched into Dest on the printer's page. A destination
// wholly off the page draws nothing (result 0); one partly off is cut to the
// page and the source loses the same share. Grey: one grey level per pixel,
// 0.3 red + 0.59 green + 0.11 blue. Result: the rows drawn.
int StretchDIBToPrinter(platform::Canvas& Printer, TRect Dest, TRect Src, const QImage& Dib, bool Grey);
int StretchGrayscale(platform::Canvas& Printer, const TRect& Dest, const TRect& Src, const QImage& Dib);
int StretchColor(platform::Canvas& Printer, const TRect& Dest, const TRect& Src, const QImage& Dib);
// The writer for printers that take a page in bands: the rows of Src go
// out in strips of BandRows rows, each as a picture of its own (24 bits, or
// one grey level per pixel when Grey) stretched onto its share of Dest, the
// strips meeting without gap or overlap. Src is cut to the bitmap as above.
// A strip that cannot be drawn is traced and left out. Result: the rows of
// Src within the bitmap, drawn or left out.
constexpr int BandRows = 200;
int StretchDIBBanded(platform::Canvas& Printer, const TRect& Dest, const TRect& Src, const QImage& Dib,
                     bool Grey);
// The grey picture of Src: round(0.3 R + 0.59 G + 0.11 B) per pixel.
QImage GreyOf(const QImage& Dib, const TRect& Src);
