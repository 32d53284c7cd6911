#pragma once

#include "autoshapes/AbstractAutoShape.h"

#include <span>

// A shape of seven parts: a face (part 0), two darker folds (parts 1 and 2)
// and outline strokes. The banner and the scroll draw and hit-test alike and
// differ only in which parts carry an outline.
class TFoldedShape : public TAbstractAutoShape
{
public:
  void DrawOutline(platform::Canvas& Canvas) override;
  void Paint(platform::Canvas& Canvas, TFillData& Fill) override;
  bool HitTest(int X, int Y, bool OutlineOnly, int Tolerance) override;

  const TPointArray& Part(int Index) const { return FParts[Index]; }

protected:
  // Brings FParts up to date when the shape is dirty.
  void Update()
  {
    if (FDirty)
      Recalc();
  }
  virtual void Recalc() = 0;
  // The parts drawn as outline strokes.
  virtual std::span<const int> OutlineParts() const = 0;

  TPointArray FParts[7];
};
