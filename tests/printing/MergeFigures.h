#pragma once

// What the serial-printing tests build their designs of: a document context
// that prints data as the document window switches it and passes refused
// and cut values on to the job, and the merged figures users place most, a
// rich text of two fields and an EAN-13 fed from a column.

#include "PrintFixture.h"

#include "document/Barcode.h"
#include "document/RTFText.h"
#include "platform/RichEdit.h"
#include "specials/VXBarcode.h"

#include <memory>

class JobContext : public FakeDocumentContext
{
public:
  FakePrintChild* Child = nullptr;
  TEtikettPrinter* Job = nullptr;
  bool DataPrinting() override { return Child && Child->DataPrinting; }
  void RecordRejected(const QString& Field, const QString& Value) override
  {
    if (Job)
      Job->RecordRejected(Field, Value);
  }
  void RecordCut(const QString& Field, const QString& Value) override
  {
    if (Job)
      Job->RecordCut(Field, Value);
  }
};

// "Kunde: «Name» in «Ort»" in 10 pt Liberation Sans.
inline std::unique_ptr<TRTFText> NewCustomerText(TDocumentContext* Ctx, double CX, double CY, double W,
                                                 double H)
{
  auto T = std::make_unique<TRTFText>(Ctx);
  platform::RichEdit E;
  E.SetFontName(QStringLiteral("Liberation Sans"));
  E.SetFontSize(10);
  E.InsertText(QStringLiteral("Kunde: "));
  E.InsertField(QStringLiteral("Name"));
  E.InsertText(QStringLiteral(" in "));
  E.InsertField(QStringLiteral("Ort"));
  T->SetRTFText(E.SaveRTF());
  T->SetCenterX(CX);
  T->SetCenterY(CY);
  T->SetWidth(W);
  T->SetHeight(H);
  return T;
}

// An EAN-13 fed from the column "EAN"; its own text is another number.
inline std::unique_ptr<TBarcode> NewFieldEan(TDocumentContext* Ctx, double CX, double CY, double W, double H)
{
  auto B = std::make_unique<TBarcode>(Ctx);
  B->Barcode().SetBarcodeType(btEAN13);
  B->Barcode().SetText(QStringLiteral("400638133393"));
  B->Barcode().SetFieldName(QStringLiteral("EAN"));
  B->SetCenterX(CX);
  B->SetCenterY(CY);
  B->SetWidth(W);
  B->SetHeight(H);
  B->Recalc();
  return B;
}
