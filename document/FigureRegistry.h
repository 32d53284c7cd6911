#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class TDocumentContext;
class TFigure;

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
  std::function<std::unique_ptr<TFigure>(TDocumentContext* Child)> Create;
  // Older classes are replaced by their newer form once their record is
  // read; null for the others.
  std::function<std::unique_ptr<TFigure>(std::unique_ptr<TFigure> Read, TDocumentContext* Child)> Convert;
};

// Null for a code no class is registered for.
const TFigureClass* FindFigureClass(uint8_t Code);
// Adds a class or replaces the one registered for its code.
void RegisterFigureClass(TFigureClass Class);
// Forgets a code (for tests that registered their own).
void UnregisterFigureClass(uint8_t Code);
// The file code a figure of the kind writes ahead of its record;
// FigureCodeBase for a kind no class is registered for.
uint8_t FigureFileCode(int Kind);
// The class name registered for the kind; "TFigure" for a kind no class is
// registered for.
QString FigureClassName(int Kind);

// Code 0 ends a list of figure records; code 2 stands for the abstract base
// and is skipped.
constexpr uint8_t FigureCodeEnd = 0;
constexpr uint8_t FigureCodeBase = 2;
