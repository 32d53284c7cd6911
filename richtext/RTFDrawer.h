#pragma once

#include "richtext/RTFBasicDrawer.h"

#include "platform/CanvasTypes.h"

#include <vector>

class TCustomScaler;
class TScaleCanvas;

// Rich text wrapped into a box of a given width, aligned, justified and
// drawn rotated about the box centre, character by character with the
// advances measured at 720 pixels per inch.
class TRTFDrawer : public TRTFBasicDrawer
{
public:
  TRTFDrawer() = default;

  void SetRTF(const QByteArray& Rtf) override;
  using TRTFBasicDrawer::SetRTF;
  void Clear() override;
  void AssignParsed(const TRTFBasicDrawer& Source) override;

  // Wraps the tokens into lines no wider than Width (mm); a word wider than
  // Width stays whole on a line of its own. Nothing for a negative width.
  void Layout(float Width);

  // Draws into the box of the given centre and size (mm) turned by Angle
  // degrees (clockwise on the page). HAlign 0 left, 1 centre, 2 right,
  // 3 justified; VAlign 0 top, 1 middle, 2 bottom. DrawnRect receives the
  // unrotated device rectangle of the text block.
  void Draw(TScaleCanvas& Canvas, uint8_t HAlign, float CenterX, float CenterY, float Width, float Height,
            float Angle, uint8_t VAlign, TRect& DrawnRect);
  // The table-cell form: top-aligned, each line in its paragraph's own
  // alignment, only lines that fit the box whole; words are cut at the
  // right edge as Draw cuts them.
  void DrawInCell(TScaleCanvas& Canvas, TRect& DrawnRect, float CenterX, float CenterY, float Width,
                  float Height, float Angle);
  // Device bounds of the rotated block, taken as top-aligned.
  void GetRotatedBounds(const TCustomScaler& Scaler, TRect& Rect, float CenterX, float CenterY, float Width,
                        float Height, float Angle);
  // (X, Y) turned by Angle degrees about (CenterX, CenterY), device pixels.
  static void RotatePoint(int X, int Y, int CenterX, int CenterY, float Angle, TPoint& P);

  // What the last Draw left out: the lines below the box and the ends of
  // words cut at its right edge, as the text has them (blanks where it has
  // blanks); empty when the whole text showed.
  const QString& CutText() const { return FCutText; }

  const std::vector<TRTFLine>& Lines() const { return FLines; }
  float TotalHeight() const { return FTotalHeight; }
  double LastLayoutWidth() const { return FLastWidth; }

protected:
  qint64 ParsedBytes() const override;
  void LetGo() override;

private:
  void EnsureLayout(float Width);
  // Applies the format of T to the canvas's design font, changing nothing
  // when it already matches.
  static void ApplyFormat(TScaleCanvas& Canvas, TRTFToken& T);
  // Device heights and ascents of the tokens of the lines that fit Height.
  void MeasureDevice(TScaleCanvas& Canvas, float Height, float Angle);
  // How many characters of T end within Width (mm) when T starts Offset mm
  // into the box, by its measured advances.
  static qsizetype KeptCharacters(const TRTFToken& T, double Offset, double Width);
  // Notes the text of lines First.. as left out.
  void NoteCutLines(size_t First);
  // Notes Piece, the text of tokens FirstToken..LastToken, as left out.
  void NoteCut(const QString& Piece, int FirstToken, int LastToken);

  std::vector<TRTFLine> FLines;
  double FLastWidth = -1.0;
  float FTotalHeight = 0;
  QString FCutText;
  int FCutLastToken = -1; // the last token noted in FCutText
};
