#include "platform/CanvasPicture.h"

#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

#include <QFile>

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
