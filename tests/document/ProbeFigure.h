#pragma once

#include "document/FontBoxFigure.h"

#include <cstdint>
#include <memory>

// A figure kind only the test build knows, registered by one line as a new
// kind would be (ProbeFigure.cpp), with a kind number and a file code above
// every one the program registers: a box with a fill, a frame, its two
// diagonals and a letter in its font. It shows that the design, the
// document file, undo and painting take a registered kind as it stands.
class TProbeFigure : public TFontBoxFigure
{
public:
  explicit TProbeFigure(TDocumentContext* Child);

  void WriteData(TEtikettFiler& Filer) override;
  void ReadData(TEtikettFiler& Filer) override;
  void SaveToStream(QIODevice& Stream) override;
  void LoadFromStream(QIODevice& Stream) override;
  std::unique_ptr<TFigure> Clone() const override;
  void Assign(const TFigure& Source) override;

  // Drawn in the middle of the box in the figure's font.
  QString Letter = QStringLiteral("P");
  // Calls of SaveToStream, by every probe figure.
  static inline int Saves = 0;
  // Calls of WriteData (the file's form, written or counted), by every
  // probe figure.
  static inline int Writes = 0;

protected:
  void DrawContent(TScaleCanvas& Canvas) override;
  bool ShowsScreenGuide() const override { return false; }
};

constexpr uint8_t ProbeFigureKind = 250;
constexpr uint8_t ProbeFigureCode = 250;

// A file code no class is registered for, above every registered one: it
// stays invalid whatever kinds join later.
uint8_t UnregisteredFigureCode();
