#include "document/Barcode.h"

#include "core/Exception.h"
#include "core/ScaleCanvas.h"
#include "core/Transform.h"
#include "document/DocumentContext.h"
#include "document/EtikettFiler.h"
#include "document/FigureDialogs.h"
#include "document/LabelPrintJob.h"
#include "document/UndoStream.h"
#include "richtext/RTFMergeSource.h"
#include "specials/VXBarcode.h"

#include <algorithm>

namespace {

// Windows' UnionRect: an empty rectangle adds nothing.
TRect UnionRect(const TRect& A, const TRect& B)
{
  const bool emptyA = A.Right <= A.Left || A.Bottom <= A.Top;
  const bool emptyB = B.Right <= B.Left || B.Bottom <= B.Top;
  if (emptyB)
    return A;
  if (emptyA)
    return B;
  return TRect(std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
               std::max(A.Bottom, B.Bottom));
}

// A record's value for the symbologies of digits alone: a code that its
// source shows with dashes or blanks between its digits (a spreadsheet's
// "0-42272-00558-1") is its digits, and a UPC-A of twelve digits whose last
// is its check digit is the eleven the symbology takes (it adds the check
// digit again); any other value stays as it is.
QString DigitCode(const QString& Value, int Type)
{
  if (Type != btEAN8 && Type != btEAN13 && Type != btUPC_A && Type != btUPC_E && Type != btITF14)
    return Value;
  const QString T = Value.trimmed();
  QString Digits;
  for (const QChar C : T)
    if (C >= u'0' && C <= u'9')
      Digits += C;
    else if (C != u'-' && C != u' ')
      return Value;
  if (T.isEmpty() || !T.front().isDigit() || !T.back().isDigit())
    return Value;
  if (Type == btUPC_A && Digits.size() == 12) {
    int Sum = 0;
    for (int i = 0; i < 11; ++i)
      Sum += Digits[i].digitValue() * (i % 2 == 0 ? 3 : 1);
    if ((10 - Sum % 10) % 10 == Digits[11].digitValue())
      Digits.chop(1);
  }
  return Digits;
}

// The types whose AECOC form has fixed proportions.
bool AecocProportional(uint8_t Type)
{
  return Type == btEAN8 || Type == btEAN13 || Type == btITF14 || Type == btUPC_A || Type == btUPC_E;
}

void CopyBarcode(TVXBarcode& To, const TVXBarcode& From)
{
  To.SetBarcodeType(From.BarcodeType());
  To.SetText(From.Text());
  To.SetAddOn(From.AddOn());
  To.SetCheckDigit(From.CheckDigit());
  To.SetShowText(From.ShowText());
  To.SetAECOC(From.AECOC());
  To.SetFieldName(From.FieldName());
}

} // namespace

void ReadBarcodeRecord(TEtikettFiler& Filer, TVXBarcode& Barcode)
{
  const int32_t first = Filer.ReadInteger();
  const bool current = first < 0;
  Barcode.SetBarcodeType(uint8_t(current ? Filer.ReadInteger() : first));
  Barcode.SetText(Filer.ReadString());
  Barcode.SetAddOn(Filer.ReadString());
  Barcode.SetCheckDigit(Filer.ReadBoolean());
  Barcode.SetShowText(Filer.ReadBoolean());
  if (current) {
    Barcode.SetAECOC(Filer.ReadBoolean());
    Barcode.SetFieldName(Filer.ReadString());
  }
}

TBarcode::TBarcode(TDocumentContext* Child) : TRechteck(Child), FBarcode(std::make_unique<TVXBarcode>())
{
  Kind = fkBarcode;
}

TBarcode::~TBarcode() = default;

void TBarcode::Recalc()
{
  TRechteck::Recalc();
  FBarcode->SetCenterX(float(CenterX));
  FBarcode->SetCenterY(float(CenterY));
  FBarcode->SetWidth(float(Width));
  FBarcode->SetHeight(float(Height));
  FBarcode->SetAngle(float(Angle));
}

void TBarcode::Invalidate()
{
  TRect r;
  GetBoundsRect(r);
  InvalidateDeviceRect(GrowRect(r, 15));
}

// The screen shows a field-fed barcode as its box with "<Field>"; paper
// gets the record's value (PaintTo).
void TBarcode::Paint()
{
  Recalc();
  SelectClipRing();
  FBarcode->DrawOnScreen(GetScaler());
}

void TBarcode::PaintClipped(TScaleCanvas& Canvas)
{
  Recalc();
  FBarcode->Draw(Canvas);
}

void TBarcode::PaintTo(TScaleCanvas& Canvas)
{
  Recalc();
  if (!InPrintClipRing(Canvas))
    return;
  if (!(Child() && Child()->DataPrinting() && !FBarcode->FieldName().isEmpty())) {
    FBarcode->Draw(Canvas);
    return;
  }
  // The record's value in place of the own text for this label only.
  const QString own = FBarcode->Text();
  try {
    FBarcode->SetText(MergedText);
    if (FBarcode->IsValid()) {
      FBarcode->Draw(Canvas);
      // Each record's value is a symbol of its own width.
      if (Canvas.LabelPrinter)
        Canvas.LabelPrinter->RecordBarcodePrinted(Canvas, *FBarcode);
    } else
      Child()->RecordRejected(FBarcode->FieldName(), MergedText);
  } catch (...) {
  }
  FBarcode->SetText(own);
}

void TBarcode::MergeRecord(const TRTFMergeSource& Source)
{
  MergedText.clear();
  if (FBarcode->FieldName().isEmpty())
    return;
  try {
    QString v;
    // Accents kept as combining marks are composed, as for rich text.
    if (Source.FieldValue(FBarcode->FieldName(), v))
      MergedText = DigitCode(v.normalized(QString::NormalizationForm_C), FBarcode->BarcodeType() & 0x7F);
  } catch (...) {
    MergedText.clear();
  }
}

void TBarcode::RecordFields(QStringList& Names) const
{
  if (!FBarcode->FieldName().isEmpty())
    Names << FBarcode->FieldName();
}

// Anywhere in the box hits, as for a filled rectangle (without giving the
// figure a fill), else anywhere on the symbol.
bool TBarcode::HitTest(const TPoint& P)
{
  if (HitTestBox(P, true))
    return true;
  Recalc();
  const TBarcodeOutline* outline = FBarcode->GetRegion(GetScaler());
  return outline && outline->Contains(P.X, P.Y);
}

void TBarcode::GetDeviceRect(TCustomScaler& Scaler, TRect& R)
{
  Recalc();
  TRechteck::GetDeviceRect(Scaler, R);
  TRect symbol;
  if (auto* canvas = dynamic_cast<TScaleCanvas*>(&Scaler)) {
    FBarcode->GetBounds(*canvas, symbol);
  } else {
    // A bare scaler: lay out on the measuring canvas under its mapping.
    TScaleCanvas& calc = GetCalcScaleCanvas();
    TScaler saved;
    saved.AssignScaling(calc);
    calc.AssignScaling(Scaler);
    calc.Recalc();
    FBarcode->GetBounds(calc, symbol);
    calc.AssignScaling(saved);
    calc.Recalc();
  }
  R = UnionRect(R, symbol);
}

void TBarcode::TrackerDragging(TTrackerRect& R, bool& Handled)
{
  TRechteck::TrackerDragging(R, Handled);
  if (FBarcode->AECOC() && AecocProportional(FBarcode->BarcodeType()) && (R.Handle == 5 || R.Handle == 7) &&
      Width > 0)
    R.Height = float(R.Width * Height / Width);
}

bool TBarcode::EditProperties()
{
  TRect before;
  GetBoundsRect(before);
  if (!FigureDialogs().ExecuteBarcodeDlg(*FBarcode, Child() ? Child()->RecordSource() : nullptr))
    return false;
  InvalidateDeviceRect(GrowRect(before, 10));
  Tracker().InvalidateHandles();
  Recalc();
  TScaleCanvas& s = GetScaler();
  TRect r;
  FBarcode->GetBounds(s, r);
  Width = s.PixelsToMM(r.Right - r.Left + 1);
  Height = s.PixelsToMM(r.Bottom - r.Top + 1);
  Recalc();
  UpdateTracker();
  Invalidate();
  Tracker().PaintHandles();
  return true;
}

void TBarcode::WriteData(TEtikettFiler& Filer)
{
  TRechteck::WriteData(Filer);
  Filer.WriteInteger(CurrentBarcodeRecord);
  Filer.WriteInteger(FBarcode->BarcodeType());
  Filer.WriteString(FBarcode->Text());
  Filer.WriteString(FBarcode->AddOn());
  Filer.WriteBoolean(FBarcode->CheckDigit());
  Filer.WriteBoolean(FBarcode->ShowText());
  Filer.WriteBoolean(FBarcode->AECOC());
  Filer.WriteString(FBarcode->FieldName());
}

void TBarcode::ReadData(TEtikettFiler& Filer)
{
  TRechteck::ReadData(Filer);
  ReadBarcodeRecord(Filer, *FBarcode);
  Recalc();
}

void TBarcode::SaveToStream(QIODevice& Stream)
{
  TRechteck::SaveToStream(Stream);
  UndoWriteInteger(Stream, FBarcode->BarcodeType());
  UndoWriteString(Stream, FBarcode->Text());
  UndoWriteString(Stream, FBarcode->AddOn());
  UndoWriteBoolean(Stream, FBarcode->CheckDigit());
  UndoWriteBoolean(Stream, FBarcode->ShowText());
  UndoWriteBoolean(Stream, FBarcode->AECOC());
  UndoWriteString(Stream, FBarcode->FieldName());
}

void TBarcode::LoadFromStream(QIODevice& Stream)
{
  TRechteck::LoadFromStream(Stream);
  FBarcode->SetBarcodeType(uint8_t(UndoReadInteger(Stream)));
  FBarcode->SetText(UndoReadString(Stream));
  FBarcode->SetAddOn(UndoReadString(Stream));
  FBarcode->SetCheckDigit(UndoReadBoolean(Stream));
  FBarcode->SetShowText(UndoReadBoolean(Stream));
  FBarcode->SetAECOC(UndoReadBoolean(Stream));
  FBarcode->SetFieldName(UndoReadString(Stream));
  Recalc();
}

std::unique_ptr<TFigure> TBarcode::Clone() const
{
  auto f = std::make_unique<TBarcode>(Child());
  f->Assign(*this);
  return f;
}

void TBarcode::Assign(const TFigure& Source)
{
  const TBarcode& s = CheckClass<TBarcode>(Source);
  TRechteck::Assign(Source);
  CopyBarcode(*FBarcode, *s.FBarcode);
  Recalc();
}
