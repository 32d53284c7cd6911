/*
 * Draws the design's selected figures into a bitmap or a Windows metafile. Each derived canvas
 * must have its own picture canvas ready before calling Init, because Init wraps GetCanvas() in
 * the scaled canvas the figures draw on. RenderSelection sizes the picture to the selection's
 * device rectangle, passes the rectangle's origin as the physical offset, and then lets the design
 * paint. The metafile canvas records into a TWMFCanvas and hands the recorded bytes to the
 * caller's TVXMetaFile when recording ends, which happens on save and on destruction.
 */
#include "document/ExportCanvas.h"

#include "core/Exception.h"
#include "core/Localizer.h"
#include "core/StreamHelp.h"
#include "core/VXMetaFile.h"
#include "core/WMFCanvas.h"
#include "document/EinzelEtikett.h"
#include "document/EtikettFiler.h"
#include "platform/Services.h"

#include <algorithm>
#include <climits>

TExportCanvas::~TExportCanvas() = default;

void TExportCanvas::Init()
{
  // GetCanvas must already return the picture's canvas. For the metafile canvas, this is why the
  // constructor calls StartRecording before Init.
  Canvas = std::make_unique<TScaleCanvas>(GetCanvas());
  Canvas->Reset(sdScreen);
}

// --- bitmap ---------------------------------------------------------------

TExportBMPCanvas::TExportBMPCanvas(platform::ImageCanvas& Target) : Bitmap(&Target) { Init(); }

platform::Canvas* TExportBMPCanvas::GetCanvas() { return Bitmap; }

void TExportBMPCanvas::SaveToFile(const QString& FileName)
{
  if (!Bitmap->Image().save(FileName, "BMP"))
    throw Exception(QStringLiteral("Cannot write %1").arg(FileName));
}

void TExportBMPCanvas::SetSize(int AWidth, int AHeight)
{
  // The product is taken in 64 bits so it cannot overflow an int. MaxPixels is 64 << 20 =
  // 67,108,864, so 10000 x 10000 = 100,000,000 is refused.
  if (AWidth < 0 || AHeight < 0 || qint64(AWidth) * AHeight > MaxPixels)
    throw Exception(QStringLiteral("Invalid bitmap size %1 x %2").arg(AWidth).arg(AHeight));
  Width = AWidth;
  Height = AHeight;
  Bitmap->SetSize(AWidth, AHeight);
}

// --- metafile -------------------------------------------------------------

TExportWMFCanvas::TExportWMFCanvas(TVXMetaFile& Target) : Metafile(&Target)
{
  StartRecording();
  Init();
}

TExportWMFCanvas::~TExportWMFCanvas()
{
  try {
    // An exception leaving a destructor would end the program, so any failure is swallowed here.
    EndRecording();
  } catch (...) {
    // The metafile stays as it was.
  }
  // Releases the scaled canvas while the recorder it may still point to still exists, because
  // members of the derived class are destroyed before those of the base.
  Canvas.reset();
}

// One logical unit per screen pixel, so the metafile keeps the size the
// figures have on the screen.
void TExportWMFCanvas::StartRecording()
{
  MetafileCanvas =
    std::make_unique<TWMFCanvas>(TRect(0, 0, Width, Height), platform::Screen().PixelsPerInchX());
  // On the first call from the constructor, Canvas does not exist yet. After SaveToFile, this
  // repoints the existing scaled canvas at the fresh recorder.
  if (Canvas)
    Canvas->Canvas = MetafileCanvas.get();
}

void TExportWMFCanvas::EndRecording()
{
  if (!MetafileCanvas)
    return;
  // The bytes are taken before the recorder is destroyed. The scaled canvas is then cut loose so
  // nothing draws into a freed recorder.
  const QByteArray Bytes = MetafileCanvas->Bytes();
  MetafileCanvas.reset();
  if (Canvas)
    Canvas->Canvas = nullptr;
  TMemoryStream S(Bytes);
  Metafile->LoadFromStream(S, Bytes.size());
}

platform::Canvas* TExportWMFCanvas::GetCanvas() { return MetafileCanvas.get(); }

void TExportWMFCanvas::SaveToFile(const QString& FileName)
{
  // Saving ends the recording and starts a new, empty one of the current Width and Height, so what
  // was drawn before the save is not in the new recording.
  EndRecording();
  Metafile->SaveToFile(FileName);
  StartRecording();
}

void TExportWMFCanvas::SetSize(int AWidth, int AHeight)
{
  Width = AWidth;
  Height = AHeight;
  // The recorder exists at all times outside SaveToFile and the destructor, which is what lets
  // this dereference it.
  MetafileCanvas->SetBounds(TRect(0, 0, AWidth, AHeight));
}

// --- selection renderers ----------------------------------------------------

// Extra: the pixels added to the box's extent (2 for a bitmap, 1 for a
// metafile).
void TEtikettFiler::RenderSelection(TExportCanvas& Canvas, int Extra)
{
  TEinzelEtikett* D = Design();
  TRect R;
  D->GetSelectionDeviceRect(*Canvas.Canvas, R);
  // A figure far off the label may span more than an int; the bitmap
  // refuses what it cannot hold, the metafile keeps 16 bits anyway.
  auto Extent = [Extra](int A, int B) { return int(std::min<qint64>(qint64(B) - A + Extra, INT_MAX)); };
  Canvas.SetSize(Extent(R.Left, R.Right), Extent(R.Top, R.Bottom));
  Canvas.Canvas->SetPhysOffsetX(R.Left);
  Canvas.Canvas->SetPhysOffsetY(R.Top);
  D->PaintSelectionToExport(Canvas);
}

bool TEtikettFiler::RenderSelectionToBitmap(platform::ImageCanvas& Bitmap)
{
  TEinzelEtikett* D = Design();
  // With no design or nothing selected, the user is warned and nothing is drawn.
  if (!D || D->GetSelectedCount() == 0) {
    platform::Messages().MessageBox(GetLangText(QStringLiteral("IDS_NOCOPYELEMENT")), QString(),
                                    platform::MsgType::Warning, platform::mbOK);
    return false;
  }
  TExportBMPCanvas Canvas(Bitmap);
  RenderSelection(Canvas, 2);
  return true;
}

std::unique_ptr<TVXMetaFile> TEtikettFiler::RenderSelectionToMetafile()
{
  auto Metafile = std::make_unique<TVXMetaFile>();
  TEinzelEtikett* D = Design();
  if (!D || D->GetSelectedCount() == 0) {
    platform::Messages().MessageBox(GetLangText(QStringLiteral("IDS_NOCOPYELEMENT")), QString(),
                                    platform::MsgType::Warning, platform::mbOK);
    // An empty metafile is returned, never a null pointer.
    return Metafile;
  }
  {
    // The block ends the canvas here, so its destructor moves the recording into Metafile before
    // it is returned.
    TExportWMFCanvas Canvas(*Metafile);
    RenderSelection(Canvas, 1);
  }
  return Metafile;
}

bool TEtikettFiler::ExportWMF(const QString& FileName)
{
  TEinzelEtikett* D = Design();
  if (!D || D->GetSelectedCount() == 0) {
    platform::Messages().MessageBox(GetLangText(QStringLiteral("IDS_NOCOPYELEMENT")), QString(),
                                    platform::MsgType::Warning, platform::mbOK);
    return false;
  }
  // The selection is checked above, so this call always draws and never warns.
  std::unique_ptr<TVXMetaFile> M = RenderSelectionToMetafile();
  M->SaveToFile(FileName);
  return true;
}
