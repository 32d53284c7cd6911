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

// One line per figure kind: its class, its kind, the code its records carry
// in files (files rely on it: never change one), its class name and what the
// design offers for a selection holding it (TFigureOffer). A figure writes
// the code of its kind (TFigure::SaveToFiler); a record's code creates its
// class (TEtikettFiler::ReadFigure). Older classes are replaced by their
// newer form once read (the last argument).
void RegisterBuiltinFigureClasses()
{
  constexpr unsigned PenFill = foPen | foFill;
  constexpr unsigned PlainText = foFont | foEditText | foAlignText;
  // clang-format off
  RegisterFigureClass<TLinie>(        fkLinie,         4,  "TLinie",         foPen);
  RegisterFigureClass<TRechteck>(     fkRechteck,      5,  "TRechteck",      PenFill);
  RegisterFigureClass<TEllipse>(      fkEllipse,       6,  "TEllipse",       PenFill);
  RegisterFigureClass<TText>(         fkText,          7,  "TText",          PlainText, ConvertLegacyText);
  RegisterFigureClass<TBild>(         fkBild,          8,  "TBild",          0, ConvertLegacyPicture);
  RegisterFigureClass<TFigureGroup>(  fkFigureGroup,   9,  "TFigureGroup",   0);
  RegisterFigureClass<TRotateText>(   fkRotateText,    10, "TRotateText",    foFont | foEditText,
                                                                             ConvertLegacyRotateText);
  RegisterFigureClass<TDirOutline>(   fkDirOutline,    11, "TDirOutline",    foPen | foFont | foProperties);
  RegisterFigureClass<TFieldText>(    fkFieldText,     12, "TFieldText",     foFont | foAlignText);
  RegisterFigureClass<TRTFText>(      fkRTFText,       14, "TRTFText",       PenFill | PlainText);
  RegisterFigureClass<TRotateRTFText>(fkRotateRTFText, 15, "TRotateRTFText", foFont | foEditText);
  RegisterFigureClass<TBild32>(       fkBild32,        16, "TBild32",        0);
  RegisterFigureClass<TAutoForm>(     fkAutoForm,      17, "TAutoForm",      PenFill);
  RegisterFigureClass<TWordart>(      fkWordart,       18, "TWordart",       PenFill | foProperties);
  RegisterFigureClass<TBarcode>(      fkBarcode,       19, "TBarcode",       foProperties);
  RegisterFigureClass<TDirOutline2>(  fkDirOutline2,   20, "TDirOutline2",   foPen | foFont | foProperties);
  RegisterFigureClass<TCharSymbol>(   fkCharSymbol,    21, "TCharSymbol",    PenFill);
  RegisterFigureClass<TTracktabelle>( fkTracktabelle,  22, "TTracktabelle",  PenFill | foFont | foProperties);
  RegisterFigureClass<TRTFTabelle>(   fkRTFTabelle,    23, "TRTFTabelle",    PenFill | foProperties);
  RegisterFigureClass<TZaehlerfeld>(  fkZaehlerfeld,   25, "TZaehlerfeld",   PenFill | foFont | foAlignText
                                                                             | foPropertiesAmongOthers);
  // clang-format on
}
