#pragma once

#include "platform/RichEdit.h"

#include <QByteArray>
#include <QRect>

#include <functional>

class QPainter;

// Paints one cell's rich text at a given width and measures its height;
// also rewrites a cell's text with a format change applied to all of it.
class TRTFCellRenderer
{
public:
  TRTFCellRenderer();

  // The text at the cell's top-left, wrapped to its width, clipped to it.
  void Paint(QPainter& P, const QRect& Cell, const QByteArray& Rtf);
  // Pixels the text needs at Width; 0 for an empty text.
  int MeasureHeight(const QByteArray& Rtf, int Width);
  // Rtf with Change applied to the whole text.
  QByteArray Apply(const QByteArray& Rtf, const std::function<void(platform::RichEdit&)>& Change);

  // Margin between a cell's edge and its text, in pixels.
  static constexpr int Margin = 2;

private:
  void Load(const QByteArray& Rtf);
  platform::RichEdit FEdit;
};
