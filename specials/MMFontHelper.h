#pragma once

#include "platform/CanvasObjects.h"

#include <QString>

// Measures text in millimetres at a fixed 720 units per inch, whatever the
// table or listing is later drawn on: column widths and cut titles then do
// not change with the zoom of the view or the printer.
class TMMFontHelper
{
public:
  static constexpr int UnitsPerInch = 720;

  float TextWidthMM(const platform::Font& Font, const QString& Text);
  // The height of a text line of Font (the cell height; Text does not change it).
  float TextHeightMM(const platform::Font& Font, const QString& Text);
  // Text when it fits into WidthMM; else the longest prefix of at least two
  // characters that fits with "..." appended; else "".
  QString FitText(const platform::Font& Font, const QString& Text, float WidthMM);

private:
  // Font at Units per inch, upright.
  static platform::FontData MeasureFont(const platform::Font& Font, int Units);
};

// The one instance, made on first use.
TMMFontHelper& MMFontHelper();
