#pragma once

#include <QRect>
#include <QString>

class TCustomScaler;
class TEtikett;
class TScaleCanvas;

// The start mask of a sheet print: one character per label position, row by
// row from the top left; '1' prints, '0' is already used on the first sheet.
// The print dialogs show it as a small sheet in which a click toggles a
// position.

// A mask of Count free positions.
inline QString FreePositions(int Count) { return QString(Count < 0 ? 0 : Count, QLatin1Char('1')); }
// '0' becomes '1', anything else '0'; a position beyond the mask changes
// nothing.
void TogglePosition(QString& Pattern, int Position);
// Whether the mask leaves no position of the sheet's Positions free. Such a
// mask counts as none: the first sheet is a fresh one, printing starts at
// its position 1 and no page is left empty.
bool EveryPositionUsed(const QString& Pattern, int Positions);
// Used positions (not '1') among the sheet's Positions first characters;
// positions beyond the mask are free. 0 when every position is used (the
// mask counts as none).
int UsedPositions(const QString& Pattern, int Positions);

// The step of the start mask from position Position (0 before the first
// label) on sheet SheetNo: the next position, skipping used ones on the
// first sheet only. Wrapped tells whether the step went on to the next
// sheet. A mask with every position used is no mask: the steps go 1, 2, ...
// from the first sheet on.
int NextMaskPosition(int Position, int SheetNo, int Positions, const QString& Pattern, bool& Wrapped);

// The clip rectangle of the label at Column and Row (from 0), millimetres
// from the label's top-left corner, for the printer and the sheet preview
// alike. Towards a neighbouring label it reaches GapShare of the gap (the
// printer half, so that neighbouring clips meet in the middle; the preview
// all of it); at the sheet's outer edges half the margin, the left margin
// serving the right edge too and the top margin the bottom edge.
struct TLabelClip
{
  float Left = 0;
  float Top = 0;
  float Right = 0;
  float Bottom = 0;
};
TLabelClip LabelClip(const TEtikett& Sheet, int Column, int Row, float GapShare);

// The sheet preview on a screen canvas: the scaler made to show the whole
// page in a box of Width x Height pixels.
void FitPositionPreview(TCustomScaler& Scaler, const TEtikett& Sheet, int Width, int Height);
// Draws the page in light grey, free positions as the stock looks, used
// ones grey and crossed. Square labels stay square (only when painting).
void PaintPositionPreview(TScaleCanvas& Canvas, TEtikett& Sheet, const QString& Pattern);
// The position (from 1) whose label contains device point (X, Y); 0 between
// the labels.
int PositionPreviewHit(const TCustomScaler& Scaler, const TEtikett& Sheet, int X, int Y);
// The device rectangle of the label at Position (from 1); empty for a
// position the sheet does not have.
QRect PositionPreviewRect(const TCustomScaler& Scaler, const TEtikett& Sheet, int Position);
