#include "document/ClipboardPicture.h"

#include "core/CodePage.h"
#include "core/ScaleCanvas.h"
#include "document/DocumentContext.h"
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

// What the figures drawn for another program ask of a document window: the
// picture's canvas and nothing else. They are not the document's figures,
// so their pictures count against a budget of their own.
class TClipboardPictureContext : public TDocumentContext
{
public:
  explicit TClipboardPictureContext(TScaleCanvas& Canvas) : FCanvas(Canvas) {}
  TScaleCanvas& GetScaler() override { return FCanvas; }
  double SnapToGridX(double X) override { return X; }
  double SnapToGridY(double Y) override { return Y; }
  void InvalidateDeviceRect(const TRect&) override {}
  TEinzelEtikett* ActiveDesign() override { return nullptr; }
  void SaveUndoProperty(const QString&) override {}
  void SetModified(bool) override {}
  TRect PaintRect() override { return TRect(-2000000, -2000000, 2000000, 2000000); }
  bool ClipRingVisible() override { return false; }
  bool ClipRingOn() override { return false; }
  const std::vector<platform::Region>& ClipRegions() override { return FNone; }
  std::unique_ptr<TRectTracker> CreateRectTracker() override { return std::make_unique<TRectTracker>(); }
  std::unique_ptr<TLineTracker> CreateLineTracker() override { return std::make_unique<TLineTracker>(); }

private:
  TScaleCanvas& FCanvas;
  std::vector<platform::Region> FNone;
};

// The window system draws no side longer than this.
constexpr qint64 ClipboardPictureMaxSide = 30000;

TRect UnionOfDeviceRects(const TRect& A, const TRect& B)
{
  if (B.IsEmpty())
    return A;
  if (A.IsEmpty())
    return B;
  return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
          std::max(A.Bottom, B.Bottom)};
}

} // namespace

QImage DrawClipboardRecords(const QByteArray& Records, bool FullText, const std::vector<int>& PaintOrder,
                            int Dpi, qint64 MaxPixels)
{
  platform::ImageCanvas Bitmap;
  TExportBMPCanvas Export(Bitmap);
  TScaleCanvas& S = *Export.Canvas;
  TClipboardPictureContext Context(S);
  std::vector<std::unique_ptr<TFigure>> Figures;
  {
    QBuffer In;
    In.setData(Records);
    In.open(QIODevice::ReadOnly);
    TEtikettFiler Filer(&Context, &In);
    Filer.TagMessages = false;
    std::optional<TFullTextRecords> Scope;
    if (FullText)
      Scope.emplace();
    try {
      std::unique_ptr<TFigure> F;
      while (Filer.ReadFigure(F))
        if (F)
          Figures.push_back(std::move(F));
    } catch (const std::exception&) {
      return QImage();
    }
    if (Filer.InvalidElement)
      return QImage();
  }
  if (Figures.empty())
    return QImage();
  std::vector<TFigure*> Order;
  Order.reserve(Figures.size());
  if (PaintOrder.size() == Figures.size()) {
    for (int i : PaintOrder)
      if (i >= 0 && size_t(i) < Figures.size())
        Order.push_back(Figures[size_t(i)].get());
  }
  if (Order.size() != Figures.size()) {
    Order.clear();
    for (const std::unique_ptr<TFigure>& F : Figures)
      Order.push_back(F.get());
  }
  // The figures' box as the screen's export measures it, at the wanted
  // resolution: a zoom over the screen's.
  const double ScreenDpi = double(S.PixelsPerMMY) * 25.4;
  if (!(ScreenDpi > 0))
    return QImage();
  double Zoom = Dpi / ScreenDpi;
  S.SetZoom(float(Zoom));
  auto Box = [&] {
    TRect R;
    for (TFigure* F : Order) {
      TRect r;
      F->GetDeviceRect(S, r);
      R = UnionOfDeviceRects(R, r);
    }
    return R;
  };
  TRect R = Box();
  auto Extent = [](int A, int B) { return qint64(B) - A + 2; };
  qint64 W = Extent(R.Left, R.Right), H = Extent(R.Top, R.Bottom);
  if (W <= 2 || H <= 2)
    return QImage();
  // Fewer dots for a box that would pass the bound, measured anew there.
  if (W * H > MaxPixels || W > ClipboardPictureMaxSide || H > ClipboardPictureMaxSide) {
    const double F =
      std::min({std::sqrt(double(MaxPixels) / (double(W) * double(H))),
                double(ClipboardPictureMaxSide) / double(W), double(ClipboardPictureMaxSide) / double(H)}) *
      0.98;
    Zoom *= F;
    S.SetZoom(float(Zoom));
    R = Box();
    W = Extent(R.Left, R.Right);
    H = Extent(R.Top, R.Bottom);
    if (W * H > MaxPixels || W > ClipboardPictureMaxSide || H > ClipboardPictureMaxSide || W <= 0 || H <= 0)
      return QImage();
  }
  Export.SetSize(int(W), int(H));
  S.SetPhysOffsetX(R.Left);
  S.SetPhysOffsetY(R.Top);
  S.ClipBox = TRect(0, 0, int(W), int(H));
  for (TFigure* F : Order)
    F->PaintToExport(Export);
  QImage Picture = Bitmap.TakeImage();
  const int DotsPerMetre = int(std::lround(Zoom * ScreenDpi / 0.0254));
  Picture.setDotsPerMeterX(DotsPerMetre);
  Picture.setDotsPerMeterY(DotsPerMetre);
  return Picture;
}

TFigureMimeData::TFigureMimeData(QString RecordsType, bool FullText, std::vector<int> PaintOrder)
  : FRecordsType(std::move(RecordsType)), FFullText(FullText), FPaintOrder(std::move(PaintOrder))
{}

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
  F << QtImageType();
  return F;
}

bool TFigureMimeData::hasFormat(const QString& Type) const
{
  return Type == QtImageType() || QMimeData::hasFormat(Type);
}

QVariant TFigureMimeData::retrieveData(const QString& Type, QMetaType Wanted) const
{
  if (Type != QtImageType())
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
