#include "document/AutoForm.h"
#include "document/Barcode.h"
#include "document/Bild.h"
#include "document/Bild32.h"
#include "document/CharSymbol.h"
#include "document/DirOutline2.h"
#include "document/DirOutline.h"
#include "document/Ellipse.h"
#include "document/FieldText.h"
#include "document/FigureGroup.h"
#include "document/FigureRegistry.h"
#include "document/Linie.h"
#include "document/RTFTabelle.h"
#include "document/RTFText.h"
#include "document/Rechteck.h"
#include "document/RotateRTFText.h"
#include "document/RotateText.h"
#include "document/Text.h"
#include "document/Tracktabelle.h"
#include "document/Wordart.h"
#include "document/Zaehlerfeld.h"

namespace {

using TFigureConvert = decltype(TFigureClass::Convert);

template <class T>
TFigureClass Entry(TFigureKind Kind, uint8_t Code, const char* ClassName, TFigureConvert Convert = nullptr)
{
  TFigureClass c;
  c.Code = Code;
  c.Kind = Kind;
  c.Create = [](TDocumentContext* Child) -> std::unique_ptr<TFigure> { return std::make_unique<T>(Child); };
  c.ClassName = QString::fromLatin1(ClassName);
  c.Convert = std::move(Convert);
  return c;
}

} // namespace

// One line per figure kind: the kind, the code its records carry in files
// (files rely on it: never change one) and its class. A figure writes the
// code of its kind (TFigure::SaveToFiler); a record's code creates its
// class (TEtikettFiler::ReadFigure). Older classes are replaced by their
// newer form once read.
void RegisterBuiltinFigureClasses()
{
  // clang-format off
  RegisterFigureClass(Entry<TLinie>(        fkLinie,         4,  "TLinie"));
  RegisterFigureClass(Entry<TRechteck>(     fkRechteck,      5,  "TRechteck"));
  RegisterFigureClass(Entry<TEllipse>(      fkEllipse,       6,  "TEllipse"));
  RegisterFigureClass(Entry<TText>(         fkText,          7,  "TText", ConvertLegacyText));
  RegisterFigureClass(Entry<TBild>(         fkBild,          8,  "TBild", ConvertLegacyPicture));
  RegisterFigureClass(Entry<TFigureGroup>(  fkFigureGroup,   9,  "TFigureGroup"));
  RegisterFigureClass(Entry<TRotateText>(   fkRotateText,    10, "TRotateText", ConvertLegacyRotateText));
  RegisterFigureClass(Entry<TDirOutline>(   fkDirOutline,    11, "TDirOutline"));
  RegisterFigureClass(Entry<TFieldText>(    fkFieldText,     12, "TFieldText"));
  RegisterFigureClass(Entry<TRTFText>(      fkRTFText,       14, "TRTFText"));
  RegisterFigureClass(Entry<TRotateRTFText>(fkRotateRTFText, 15, "TRotateRTFText"));
  RegisterFigureClass(Entry<TBild32>(       fkBild32,        16, "TBild32"));
  RegisterFigureClass(Entry<TAutoForm>(     fkAutoForm,      17, "TAutoForm"));
  RegisterFigureClass(Entry<TWordart>(      fkWordart,       18, "TWordart"));
  RegisterFigureClass(Entry<TBarcode>(      fkBarcode,       19, "TBarcode"));
  RegisterFigureClass(Entry<TDirOutline2>(  fkDirOutline2,   20, "TDirOutline2"));
  RegisterFigureClass(Entry<TCharSymbol>(   fkCharSymbol,    21, "TCharSymbol"));
  RegisterFigureClass(Entry<TTracktabelle>( fkTracktabelle,  22, "TTracktabelle"));
  RegisterFigureClass(Entry<TRTFTabelle>(   fkRTFTabelle,    23, "TRTFTabelle"));
  RegisterFigureClass(Entry<TZaehlerfeld>(  fkZaehlerfeld,   25, "TZaehlerfeld"));
  // clang-format on
}
