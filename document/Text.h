#pragma once

#include "core/TextLayout.h"
#include "document/EinzelEtikettHost.h"
#include "document/FontBoxFigure.h"

#include <QString>

class TSuchTabelle;

// The plain text figure of older documents: one string in one font,
// word-wrapped into its turned box. Documents read replace it by a
// rich-text figure; the field text keeps its drawing.
class TText : public TFontBoxFigure, public TTextEditable, public TToolbarStyleSource
{
public:
  explicit TText(TDocumentContext* Child);
  ~TText() override;

  void Paint() override;
  void PaintTo(TScaleCanvas& Canvas) override;
  bool HitTest(const TPoint& P) override;
  bool SetPenColor(TColor) override { return false; }
  bool SetPenWidth(float) override { return false; }
  bool SetPenStyle(uint8_t) override { return false; }
  // Any size the user gives; only reading limits it.
  bool SetFontSize(int Size) override;
  bool SetAlignment(uint8_t H, uint8_t V) override;
  void WriteData(TEtikettFiler& Filer) override;
  void ReadData(TEtikettFiler& Filer) override;
  void SaveToStream(QIODevice& Stream) override;
  void LoadFromStream(QIODevice& Stream) override;
  std::unique_ptr<TFigure> Clone() const override;
  void Assign(const TFigure& Source) override;

  // The host's text input dialog on the plain text.
  bool EditText(TEinzelEtikettHost& Host) override;
  void GetToolbarStyle(TToolbarTextStyle& Style) override;

  // DrawWrappedText's alignment bits of HAlign and VAlign.
  int WrapFlags() const;

  // The window area the text covered at its last paint and whether it fitted.
  TWrapTextBox TextBox;
  QString Text;
  // The text as last painted.
  QString DrawText;
  uint8_t HAlign = 1;
  uint8_t VAlign = 1;

protected:
  // The window paint. InGroup: a group has clipped the canvas to the ring
  // of its centre, and the text keeps that clip.
  void PaintOnWindow(bool InGroup);
  // Where the placeholders come from: the design a print job on Canvas
  // prints, else the window's active design.
  const TSuchTabelle* PlaceholderTable(TScaleCanvas* Canvas) const;
  // The text into the unrotated device box of Canvas.
  void DrawTextTo(TScaleCanvas& Canvas, const QString& Value);
  TRect DeviceBox(TCustomScaler& Scaler) const;
  void DrawContent(TScaleCanvas& Canvas) override { DrawTextTo(Canvas, Text); }
};

// A legacy text read from a file becomes a rich-text figure with the same
// centre, size, angle, alignment, text and font, and no margins. Other
// figures are handed back as they are.
std::unique_ptr<TFigure> ConvertLegacyText(std::unique_ptr<TFigure> Read, TDocumentContext* Child);
