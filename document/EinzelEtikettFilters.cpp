// Picture filters on the design's one selected raster picture, and their
// undo.

#include "core/Debug.h"
#include "core/FileUtils.h"
#include "core/ZRTRotate90DIB.h"
#include "document/Bild32.h"
#include "document/EinzelEtikett.h"
#include "document/EinzelEtikettHost.h"
#include "platform/Services.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// The extension the filtered picture is written with: the picture's own
// when Qt writes that format, else ".png". The stored extension comes from
// a document, so only a plain one is ever put into a file name.
QString WritableExtension(const QByteArray& Ext)
{
  static const QRegularExpression plain(QStringLiteral("^\\.[A-Za-z0-9]{1,8}$"));
  const QString e = QString::fromLatin1(Ext);
  if (plain.match(e).hasMatch() && platform::CanExportFormat(e.mid(1).toLower().toLatin1()))
    return e.toLower();
  return QStringLiteral(".png");
}

TBild32* RasterPicture(TFigure* F)
{
  auto* b = dynamic_cast<TBild32*>(F);
  return b && b->IsRaster() && b->Picture ? b : nullptr;
}

} // namespace

bool TEinzelEtikett::IsBitmapSelected() const
{
  if (Selection.Count() != 1)
    return false;
  const TBild32* b = RasterPicture(Selection[0]);
  return b && !b->Picture->DIB.IsNull();
}

void TEinzelEtikett::FilterHKIG() { RunPictureFilter(0); }
void TEinzelEtikett::FilterHSL() { RunPictureFilter(1); }
void TEinzelEtikett::FilterSWCol() { RunPictureFilter(2); }

void TEinzelEtikett::RunPictureFilter(int Kind)
{
  if (!IsBitmapSelected())
    return;
  TBild32* b = RasterPicture(Selection[0]);
  platform::Dib dib = platform::CopyHandle(b->Picture->GetDIB());
  if (!FHost->ExecutePictureFilterDlg(Kind, dib))
    return;
  SaveUndoBitmapEffekt(QStringLiteral("Bildänderung"));
  ApplyBitmapEffekt(dib, *b);
  b->Invalidate();
  // Without this a filtered picture was lost on closing without a prompt.
  SetModified(true);
  RefreshCommands();
}

void TEinzelEtikett::ApplyBitmapEffekt(const platform::Dib& DIB, TBild32& Figure)
{
  TZRTRotate90DIB& store = *Figure.Picture;
  if (store.Extension.isEmpty()) {
    store.SetDIB(platform::CopyHandle(DIB));
    return;
  }
  platform::WaitCursor wait;
  const QString file = MakeTempFileName(WritableExtension(store.Extension));
  if (SaveDIBToFile(DIB, file)) {
    store.SetDIBAndFile(platform::CopyHandle(DIB), file);
  } else {
    QFile::remove(file);
    store.SetDIB(platform::CopyHandle(DIB));
  }
}

void TEinzelEtikett::SaveUndoBitmapEffekt(const QString& Caption)
{
  GetDebug().Log(QStringLiteral("TEinzelEtikett.SaveUndoBitmapEffekt"));
  if (UndoSuspended || Selection.Count() == 0)
    return;
  auto* b = dynamic_cast<TBild32*>(Selection[0]);
  if (!b || b->PictureKind != 1 || !b->Picture)
    return;
  auto item = std::make_unique<TVXUndoBitmapEffektItem>(Caption);
  item->Figure = b;
  b->Picture->SaveToStream(item->Stream);
  item->Upright = b->Picture->Upright;
  item->Stream.seek(0);
  GetDebug().Log(QStringLiteral("TEinzelEtikett.SaveUndoBitmapEffekt Ende"));
  UndoList.Add(std::move(item));
}

void TEinzelEtikett::UndoBitmapEffekt(TVXUndoBitmapEffektItem& Item)
{
  DeselectAll();
  Item.Stream.seek(0);
  Item.Figure->Picture->LoadFromStream(Item.Stream, TStoredTurn::AsStored(Item.Upright));
  Item.Figure->Invalidate();
  DropLastUndo();
}
