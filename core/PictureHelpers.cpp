#include "core/PictureHelpers.h"

#include "platform/Canvas.h"
#include "platform/Dib.h"
#include "platform/Services.h"

const QString PictureFileMasks[8] = {
  QStringLiteral("*.bmp"), QStringLiteral("*.wmf"), QStringLiteral("*.tif"), QStringLiteral("*.jpg"),
  QStringLiteral("*.pcx"), QStringLiteral("*.emf"), QStringLiteral("*.gif"), QStringLiteral("*.png"),
};

bool PictureNameMatches(const QString& Name, const QString& Ext)
{
  if (Name.endsWith(QLatin1Char('.') + Ext, Qt::CaseInsensitive))
    return true;
  return Ext.compare(QLatin1String("tif"), Qt::CaseInsensitive) == 0 &&
         Name.endsWith(QLatin1String(".tiff"), Qt::CaseInsensitive);
}

void StretchDrawBitmap(platform::Canvas& Canvas, const QImage& Bitmap, int Left, int Top, int Right,
                       int Bottom)
{
  const platform::Dib dib = platform::DIBFromBitmap(Bitmap);
  if (dib.IsNull()) {
    platform::MessageBeep();
    return;
  }
  platform::StretchDIBBlt(Canvas, Left, Top, Right - Left, Bottom - Top, dib, 0, 0, dib.Width(), dib.Height(),
                          platform::SRCCOPY);
}
