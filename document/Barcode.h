#pragma once

#include "document/EinzelEtikettHost.h"
#include "document/Rechteck.h"

#include <QString>

#include <memory>

class TEtikettFiler;
class TVXBarcode;

// A barcode on the label. The barcode object does the encoding and drawing
// and follows the figure's box; in serial printing the symbol can take its
// text from a field of the current record. The rectangle's pen, fill and
// margins are kept and saved but not drawn.
class TBarcode : public TRechteck, public TPropertiesEditable
{
public:
  explicit TBarcode(TDocumentContext* Child);
  ~TBarcode() override;

  void Recalc() override;
  void Invalidate() override;
  void Paint() override;
  void PaintTo(TScaleCanvas& Canvas) override;
  void PaintClipped(TScaleCanvas& Canvas) override;
  bool HitTest(const TPoint& P) override;
  void WriteData(TEtikettFiler& Filer) override;
  void ReadData(TEtikettFiler& Filer) override;
  std::unique_ptr<TFigure> Clone() const override;
  void Assign(const TFigure& Source) override;
  void SaveToStream(QIODevice& Stream) override;
  void LoadFromStream(QIODevice& Stream) override;
  void GetDeviceRect(TCustomScaler& Scaler, TRect& R) override;
  void MergeRecord(const TRTFMergeSource& Source) override;
  void RecordFields(QStringList& Names) const override;
  void TrackerDragging(TTrackerRect& R, bool& Handled) override;

  // The barcode dialog; after OK the figure takes the symbol's size.
  bool EditProperties() override;

  TVXBarcode& Barcode() const { return *FBarcode; }
  // The field's value in the record being printed; empty when none.
  QString MergedText;

  // Marks the current form of the barcode part of the record (an older one
  // starts with the type).
  static constexpr int32_t CurrentBarcodeRecord = -1;

private:
  std::unique_ptr<TVXBarcode> FBarcode;
};

// The barcode part of a figure record (after the rectangle's), both forms,
// into Barcode through its setters; the preview reader shares it.
void ReadBarcodeRecord(TEtikettFiler& Filer, TVXBarcode& Barcode);
