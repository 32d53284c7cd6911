#pragma once

#include "common/FakeServices.h"
#include "core/PrinterDpi.h"
#include "core/ScaleCanvas.h"
#include "specials/VXBarcode.h"

#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

// Barcodes rendered into bitmaps at a printer's resolution, and the two
// independent decoders that read them back.

// The printer resolution and a screen of the same resolution (so that text
// has its printed size) for the lifetime of the object.
class PrinterResolution
{
public:
  PrinterResolution(FakeServices& Fakes, int Dpi);
  ~PrinterResolution();
};

// A scaled bitmap canvas of Dpi pixels per inch at zoom 1.
void SetupBitmapCanvas(TBmpScaleCanvas& C, int Dpi);

// The barcode drawn on a white bitmap with Margin pixels around its bounds.
QImage RenderBarcode(TVXBarcode& B, int Dpi, int Margin = 60);

// Whether a pixel is dark.
inline bool IsDark(QRgb P) { return qGray(P) < 128; }

// The decoders, run on files in one call each. A missing decoder fails the
// calling test with the package to install.
class BarcodeDecoders
{
public:
  // Decoded texts per file ("<GS>" of ZXing and the raw 29 of zbar both
  // become the character 29).
  static QMap<QString, QStringList> ZXing(const QStringList& Files, const QString& Formats);
  static QMap<QString, QStringList> Zbar(const QStringList& Files);
  // zbarimg -q --raw on one file: its output lines; Exit gets the exit code
  // (4: no symbol found).
  // Both decoders over the files at once, in a few processes side by side.
  static void DecodeBoth(const QStringList& Files, const QString& Formats,
                         QMap<QString, QStringList>& ZXingOut, QMap<QString, QStringList>& ZbarOut);
  static QStringList ZbarRaw(const QString& File, int& Exit);
  static QString Tool(const QString& Name, const QString& Package);
};

// What a barcode drew on a recording canvas, in device pixels.
struct RecordedBarcode
{
  // Filled polygons by brush colour (their bounding boxes, right and bottom
  // as the largest coordinates).
  std::vector<TRect> Black;
  std::vector<TRect> White;
  std::vector<TRect> Red; // polygons outlined in red (error boxes)
  struct Text
  {
    QString S;
    TPoint P;
    int FontHeight; // device pixels, negative: em height
    int Escapement;
  };
  std::vector<Text> Texts;
  int Calls = 0;
};

// Draws B (or only lays it out with DoDraw false) on a recording canvas of
// Dpi pixels per inch and sorts what was drawn.
RecordedBarcode RecordBarcode(TVXBarcode& B, int Dpi, bool DoDraw = true, TRect* Bounds = nullptr);

// Element widths of the runs of an image row between the first and the last
// dark pixel.
QList<int> RowRuns(const QImage& Img, int Row);
