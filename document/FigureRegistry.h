#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class TDocumentContext;
class TFigure;

// What the design offers for a selection that holds a figure of a kind
// (TEinzelEtikett::CanSetPen and its neighbours).
enum TFigureOffer : unsigned {
  foPen = 1 << 0,       // pen colour and width
  foFill = 1 << 1,      // fill
  foFont = 1 << 2,      // font name, size, style and colour
  foEditText = 1 << 3,  // its text dialog
  foAlignText = 1 << 4, // text alignment
  // Its properties dialog, when it is the one figure selected.
  foProperties = 1 << 5,
  // Its properties dialog, also among other selected figures.
  foPropertiesAmongOthers = 1 << 6,
};

// Figure classes by the file code written ahead of their records. The
// built-in classes are registered in FigureClasses.cpp, one line per figure
// kind; later classes join there.
struct TFigureClass
{
  uint8_t Code = 0;
  // The figure kind (TFigureKind) whose records carry Code; -1 for a class
  // that only reads.
  int Kind = -1;
  QString ClassName;
  // TFigureOffer flags.
  unsigned Offers = 0;
  std::function<std::unique_ptr<TFigure>(TDocumentContext* Child)> Create;
  // Older classes are replaced by their newer form once their record is
  // read; null for the others.
  std::function<std::unique_ptr<TFigure>(std::unique_ptr<TFigure> Read, TDocumentContext* Child)> Convert;
};

using TFigureConvert = decltype(TFigureClass::Convert);

// The registration of the figure class T: its kind, the code its records
// carry in files, its class name and what the design offers for it.
template <class T>
TFigureClass FigureClassEntry(int Kind, uint8_t Code, const char* ClassName, unsigned Offers,
                              TFigureConvert Convert = nullptr)
{
  TFigureClass c;
  c.Code = Code;
  c.Kind = Kind;
  c.ClassName = QString::fromLatin1(ClassName);
  c.Offers = Offers;
  c.Create = [](TDocumentContext* Child) -> std::unique_ptr<TFigure> { return std::make_unique<T>(Child); };
  c.Convert = std::move(Convert);
  return c;
}

// Null for a code no class is registered for.
const TFigureClass* FindFigureClass(uint8_t Code);
// Adds a class or replaces the one registered for its code.
void RegisterFigureClass(TFigureClass Class);
// The one line that registers the figure class T (FigureClassEntry).
template <class T>
void RegisterFigureClass(int Kind, uint8_t Code, const char* ClassName, unsigned Offers,
                         TFigureConvert Convert = nullptr)
{
  RegisterFigureClass(FigureClassEntry<T>(Kind, Code, ClassName, Offers, std::move(Convert)));
}
// Forgets a code (for tests that registered their own).
void UnregisterFigureClass(uint8_t Code);
// The file code a figure of the kind writes ahead of its record;
// FigureCodeBase for a kind no class is registered for.
uint8_t FigureFileCode(int Kind);
// The class name registered for the kind; "TFigure" for a kind no class is
// registered for.
QString FigureClassName(int Kind);
// The TFigureOffer flags registered for the kind; 0 for a kind no class is
// registered for.
unsigned FigureOffers(int Kind);

// Code 0 ends a list of figure records; code 2 stands for the abstract base
// and is skipped.
constexpr uint8_t FigureCodeEnd = 0;
constexpr uint8_t FigureCodeBase = 2;
