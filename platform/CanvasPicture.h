#pragma once

#include "platform/CanvasPainter.h"

#include <QPicture>
#include <QString>

#include <memory>

namespace platform {

// A page kept as drawing commands (a QPicture) rather than pixels: Width x
// Height device pixels at the given resolution, technology DT_METAFILE, so
// fills and pictures take the paths they take on paper. Save ends the
// recording and writes the commands to a file; LoadPicture reads one back.
//
// As a printed page (a print preview's page, SetPrintedPage, begun with
// BeginPrintedPage) it counts against the page's room what its recording
// takes: each call reserves what a PDF page would keep of it, and what the
// recording takes beyond the page's reservations (twice what it holds, as
// it is copied when it ends) is reserved with the next call.
class PictureCanvas : public PainterCanvas
{
public:
  PictureCanvas(int Width, int Height, int DpiX, int DpiY);
  ~PictureCanvas() override;
  PictureCanvas(const PictureCanvas&) = delete;
  PictureCanvas& operator=(const PictureCanvas&) = delete;

  // Ends the recording (the canvas draws nothing afterwards); false when the
  // file cannot be written.
  bool Save(const QString& FileName);
  // The recording so far ends; the picture as drawn.
  const QPicture& Picture();

protected:
  void ReservePageBytes(qint64 Bytes) override;

private:
  std::unique_ptr<QPicture> FPicture;
};

// The picture of a file Save wrote; false (and an empty picture) when the
// file is missing or no such picture.
bool LoadPicture(const QString& FileName, QPicture& Picture);

} // namespace platform
