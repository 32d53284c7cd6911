#include "platform/CanvasPicture.h"

#include "platform/PrintedPage.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

#include <QFile>

#include <algorithm>

namespace platform {

PictureCanvas::PictureCanvas(int Width, int Height, int DpiX, int DpiY)
  : PainterCanvas(static_cast<QPaintDevice*>(nullptr), DT_METAFILE, DpiX, DpiY),
    FPicture(std::make_unique<QPicture>())
{
  // The page's size, not the bounds of what happens to be drawn.
  FPicture->setBoundingRect(QRect(0, 0, std::max(1, Width), std::max(1, Height)));
  Attach(FPicture.get());
}

PictureCanvas::~PictureCanvas() { End(); }

void PictureCanvas::ReservePageBytes(qint64 Bytes)
{
  // The recording takes more than a PDF page for some calls (a path's each
  // point, a run of text's font), and twice itself when it ends (Qt's
  // picture writer completes its header in a copy of it): what that comes
  // to beyond what the page has reserved is reserved now, with the call to
  // come.
  const qint64 Beyond = std::max<qint64>(0, 2 * qint64(FPicture->size()) - PrintedPageReserved());
  ReservePrintedBytes(Beyond + Bytes);
}

const QPicture& PictureCanvas::Picture()
{
  End();
  return *FPicture;
}

bool PictureCanvas::Save(const QString& FileName)
{
  End();
  SaveFile F(FileName);
  if (!F.open(QIODevice::WriteOnly))
    return false;
  if (!FPicture->save(&F))
    return false;
  return CommitSaveFile(F);
}

bool LoadPicture(const QString& FileName, QPicture& Picture)
{
  const std::unique_ptr<QIODevice> F = OpenRegularFile(FileName);
  if (!F || !Picture.load(F.get())) {
    Picture = QPicture();
    return false;
  }
  return true;
}

} // namespace platform
