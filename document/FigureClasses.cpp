#include "document/AutoForm.h"
#include "document/Barcode.h"
#include "document/Bild.h"
#include "document/Bild32.h"
#include "document/CharSymbol.h"
#include "document/DirOutline2.h"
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

namespace {

template <class T>
TFigureClass Entry(uint8_t Code, const char* ClassName)
{
  TFigureClass c;
  c.Code = Code;
  c.Create = [](TDocumentContext* Child) -> std::unique_ptr<TFigure> { return std::make_unique<T>(Child); };
  c.ClassName = QString::fromLatin1(ClassName);
  return c;
}

} // namespace

// The figure classes by file code.
void RegisterBuiltinFigureClasses()
{
  RegisterFigureClass(Entry<TLinie>(4, "TLinie"));
  RegisterFigureClass(Entry<TRechteck>(5, "TRechteck"));
  RegisterFigureClass(Entry<TEllipse>(6, "TEllipse"));
  TFigureClass picture = Entry<TBild>(8, "TBild");
  picture.Convert = ConvertLegacyPicture;
  RegisterFigureClass(picture);
  RegisterFigureClass(Entry<TFigureGroup>(9, "TFigureGroup"));
  TFigureClass text = Entry<TText>(7, "TText");
  text.Convert = ConvertLegacyText;
  RegisterFigureClass(text);
  TFigureClass circleText = Entry<TRotateText>(10, "TRotateText");
  circleText.Convert = ConvertLegacyRotateText;
  RegisterFigureClass(circleText);
  RegisterFigureClass(Entry<TFieldText>(12, "TFieldText"));
  RegisterFigureClass(Entry<TRTFText>(14, "TRTFText"));
  RegisterFigureClass(Entry<TRotateRTFText>(15, "TRotateRTFText"));
  RegisterFigureClass(Entry<TBild32>(16, "TBild32"));
  RegisterFigureClass(Entry<TAutoForm>(17, "TAutoForm"));
  RegisterFigureClass(Entry<TWordart>(18, "TWordart"));
  RegisterFigureClass(Entry<TBarcode>(19, "TBarcode"));
  RegisterFigureClass(Entry<TDirOutline2>(20, "TDirOutline2"));
  RegisterFigureClass(Entry<TCharSymbol>(21, "TCharSymbol"));
  RegisterFigureClass(Entry<TTracktabelle>(22, "TTracktabelle"));
  RegisterFigureClass(Entry<TRTFTabelle>(23, "TRTFTabelle"));
}
