#include "document/ClipboardPicture.h"

#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/Numerics.h"
#include "core/ScaleCanvas.h"
#include "document/DrawOnlyContext.h"
#include "document/EtikettFiler.h"
#include "document/ExportCanvas.h"
#include "document/Figure.h"
#include "platform/CanvasPainter.h"
#include "platform/Services.h"

#include <QBuffer>
#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {

// The window system draws no side longer than this.
constexpr qint64 ClipboardPictureMaxSide = 30000;

// The box of the figures drawn so far: a figure's rectangle counts when it
// reaches across in one direction at least (a line along an axis, a thin
// figure made smaller than a pixel high).
void AddToClipboardPictureBox(std::optional<TRect>& Box, const TRect& R)
{
  if (R.Right <= R.Left && R.Bottom <= R.Top)
    return;
  if (!Box) {
    Box = R;
    return;
  }
  Box = TRect(std::min(Box->Left, R.Left), std::min(Box->Top, R.Top), std::max(Box->Right, R.Right),
              std::max(Box->Bottom, R.Bottom));
}

// The copied records, read a figure at a time from where one starts.
class TClipboardRecordReader
{
public:
  TClipboardRecordReader(const QByteArray& Records, TDocumentContext& Context, bool FullText)
    : FFiler(&Context, &FIn)
  {
    FIn.setData(Records);
    FIn.open(QIODevice::ReadOnly);
    FFiler.TagMessages = false;
    FFiler.Silent = true;
    if (FullText)
      FScope.emplace();
  }
  void Rewind() { FIn.seek(0); }
  // Where the next record starts.
  qint64 Position() const { return FFiler.ReadPosition(); }
  // The figure of the record at the read position; false at the end. A
  // record that does not read throws.
  bool Next(std::unique_ptr<TFigure>& F)
  {
    const bool More = FFiler.ReadFigure(F);
    if (FFiler.InvalidElement)
      throw Exception(QStringLiteral("The copied figures do not read."));
    return More;
  }
  std::unique_ptr<TFigure> At(qint64 Start)
  {
    std::unique_ptr<TFigure> F;
    if (!FIn.seek(Start) || !Next(F) || !F)
      throw Exception(QStringLiteral("The copied figures do not read."));
    return F;
  }

private:
  QBuffer FIn;
  TEtikettFiler FFiler;
  std::optional<TFullTextRecords> FScope;
};

} // namespace

QImage DrawClipboardRecords(const QByteArray& Records, bool FullText, const std::vector<int>& PaintOrder,
                            int Dpi, qint64 MaxPixels)
{
  platform::ImageCanvas Bitmap;
  TExportBMPCanvas Export(Bitmap);
  TScaleCanvas& S = *Export.Canvas;
  // The copied figures are read and drawn outside any document window.
  TDrawOnlyContext Context(S);
  // The figures' box as the screen's export measures it, at the wanted
  // resolution: a zoom over the screen's.
  const double ScreenDpi = double(S.PixelsPerMMY) * 25.4;
  if (!(ScreenDpi > 0) || Dpi <= 0 || MaxPixels <= 0)
    return QImage();
  double Zoom = Dpi / ScreenDpi;
  try {
    TClipboardRecordReader In(Records, Context, FullText);
    // Each pass reads the figures anew and lets each go once it is
    // measured or drawn; the one before stays until the next is read, so
    // that copies of one picture in a row share its pixels.
    std::vector<qint64> Starts;
    const auto Box = [&] {
      std::optional<TRect> R;
      std::unique_ptr<TFigure> F, Before;
      const bool First = Starts.empty();
      for (qint64 At = In.Position(); In.Next(F); At = In.Position()) {
        if (!F)
          continue;
        if (First)
          Starts.push_back(At);
        TRect r;
        F->GetDeviceRect(S, r);
        AddToClipboardPictureBox(R, r);
        Before = std::move(F);
      }
      return R;
    };
    const auto Extent = [](int A, int B) { return qint64(B) - A + 2; };
    const auto Fits = [&](qint64 W, qint64 H) {
      return W * H <= MaxPixels && W <= ClipboardPictureMaxSide && H <= ClipboardPictureMaxSide;
    };
    S.SetZoom(float(Zoom));
    std::optional<TRect> R = Box();
    if (!R)
      return QImage();
    qint64 W = Extent(R->Left, R->Right), H = Extent(R->Top, R->Bottom);
    // Fewer dots for a box that would pass the bound, measured anew there.
    if (!Fits(W, H)) {
      Zoom *=
        std::min({std::sqrt(double(MaxPixels) / (double(W) * double(H))),
                  double(ClipboardPictureMaxSide) / double(W), double(ClipboardPictureMaxSide) / double(H)}) *
        0.98;
      S.SetZoom(float(Zoom));
      In.Rewind();
      R = Box();
      if (!R)
        return QImage();
      W = Extent(R->Left, R->Right);
      H = Extent(R->Top, R->Bottom);
      if (!Fits(W, H))
        return QImage();
    }
    Export.SetSize(int(W), int(H));
    S.SetPhysOffsetX(R->Left);
    S.SetPhysOffsetY(R->Top);
    S.ClipBox = TRect(0, 0, int(W), int(H));
    std::vector<size_t> Order;
    Order.reserve(Starts.size());
    if (PaintOrder.size() == Starts.size())
      for (int i : PaintOrder)
        if (i >= 0 && size_t(i) < Starts.size())
          Order.push_back(size_t(i));
    if (Order.size() != Starts.size()) {
      Order.clear();
      for (size_t i = 0; i < Starts.size(); ++i)
        Order.push_back(i);
    }
    std::unique_ptr<TFigure> Before;
    for (size_t i : Order) {
      std::unique_ptr<TFigure> F = In.At(Starts[i]);
      F->PaintToExport(Export);
      Before = std::move(F);
    }
  } catch (const std::exception&) {
    return QImage();
  }
  QImage Picture = Bitmap.TakeImage();
  const int DotsPerMetre = Round(Zoom * ScreenDpi / 0.0254);
  Picture.setDotsPerMeterX(DotsPerMetre);
  Picture.setDotsPerMeterY(DotsPerMetre);
  return Picture;
}

void TFigureMimeData::OfferPicture(QString RecordsType, bool FullText, std::vector<int> PaintOrder)
{
  FRecordsType = std::move(RecordsType);
  FFullText = FullText;
  FPaintOrder = std::move(PaintOrder);
  FOffered = true;
}

namespace {

const QString& QtImageType()
{
  static const QString T = QStringLiteral("application/x-qt-image");
  return T;
}

} // namespace

QStringList TFigureMimeData::formats() const
{
  QStringList F = QMimeData::formats();
  if (FOffered)
    F << QtImageType();
  return F;
}

bool TFigureMimeData::hasFormat(const QString& Type) const
{
  return (FOffered && Type == QtImageType()) || QMimeData::hasFormat(Type);
}

QVariant TFigureMimeData::retrieveData(const QString& Type, QMetaType Wanted) const
{
  if (!FOffered || Type != QtImageType())
    return QMimeData::retrieveData(Type, Wanted);
  // Not while the program ends (the system's clipboard keeper asks then,
  // after the windows are gone) nor from within the drawing itself.
  if (!FDrawn && !FDrawing && !QCoreApplication::closingDown()) {
    FDrawing = true;
    try {
      platform::WaitCursor Wait;
      FPicture = DrawClipboardRecords(QMimeData::data(FRecordsType), FFullText, FPaintOrder);
    } catch (const std::exception&) {
      FPicture = QImage();
    }
    FDrawing = false;
    FDrawn = true;
  }
  if (FPicture.isNull())
    return QVariant();
  return QVariant(FPicture);
}
