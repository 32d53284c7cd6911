#pragma once

#include "platform/CanvasTypes.h"

#include <QString>

#include <cstdint>
#include <span>

// Drawing programs of the die-cut artwork: per article code, how its face is
// drawn (shadow and face share it) and which lines go over the design.
// Arguments are millimetres unless the step says otherwise.
enum class TZeichenOp : uint8_t {
  // shapes
  MoveTo,        // x y
  LineTo,        // x y
  Line,          // x1 y1 x2 y2
  Rect,          // x1 y1 x2 y2
  Circle,        // cx cy d
  Ring,          // cx cy outer inner
  Ellipse,       // cx cy w h
  EllipseBox,    // the ellipse filling the box
  RoundRectPath, // x1 y1 x2 y2 r
  FillRoundRect, // x1 y1 x2 y2 r
  RoundRectBox,  // r: the box as a rounded rectangle outline
  FillRoundBox,  // r: the box filled as a rounded rectangle
  BezierTo2,     // three points: one cubic segment from the current position
  BezierTo5,     // six points: two cubic segments
  RoundedCorner, // x1 y1 x2 y2 x3 y3 r
  Star,          // n outer inner r2 corner, centred in the box
  StarAtPair,    // n cx cy outer inner r2 corner, at (cx, cy) and (B - cx, H - cy)
  Text,          // x y angle; Text
  Metafile,      // x1 y1 x2 y2 angle: the stock's picture into the rectangle
  Metafile2,     // the same with its second picture
  MetafileBox,   // the stock's picture over the whole box
  // repeated shapes
  RingGrid,      // columns rows x0 y0 dx dy outer inner
  CircleGrid,    // columns rows x0 y0 dx dy d
  RoundRectGrid, // columns rows x0 y0 dx dy w h r
  FoldBands,     // axis (0 across, 1 down) parts half-width (design units): bands at each fraction
  Streifen,      // the outline's strip in silver, then the outline again in black
  // the face program again inside DrawLines
  FacePath,     // as a path, stroked
  FaceOutlines, // its rounded rectangles as outlines
  // paths
  BeginPath,
  EndPath,
  FillPath,
  StrokePath,
  StrokeAndFillPath,
  // pens and brushes
  PenCut,      // grey, black on the printer; brush clear
  PenGuide,    // grey, width 1 everywhere; brush clear
  PenTransfer, // green dotted; brush clear
  PenColor,    // colour
  PenWidth,    // pixels
  PenDot,
  PenSolid,
  PenClear,
  BrushClear,
  BrushColor,      // colour (a clear brush becomes solid)
  BrushFarbe,      // the stock's colour
  FoldStyle,       // silver pen and brush
  FoldEnd,         // black pen, white brush
  SilverMarks,     // no outline, silver brush
  FontPageNumbers, // Arial 12 pt bold, light grey
  FontNormal,      // Arial 10 pt, black
  // control
  IfStreifen, // n: the next n steps only when the stock has strip labels
  Ende,       // ends the program without the closing reset
};

struct TZeichenSchritt
{
  TZeichenOp Op;
  double A[12] = {};
  const char* Text = nullptr;
  TColor Color = 0;
};

enum class TFlaechenArt : uint8_t {
  Umriss,             // the outline polygons
  RundeBox,           // the box as a rounded rectangle of the stock's radius
  RundeBoxNurFlaeche, // the same, but the shadow has no case for it
  Schritte,           // the face steps drawn as they stand
  Pfad,               // the face steps as one path
};

struct TZeichenProgramm
{
  std::span<const char* const> Codes;
  TFlaechenArt Flaeche = TFlaechenArt::Umriss;
  std::span<const TZeichenSchritt> FlaecheSchritte = {};
  std::span<const TZeichenSchritt> FuellExtras = {}; // face only, after the shape
  std::span<const TZeichenSchritt> Linien = {};
};

std::span<const TZeichenProgramm> ZeichenProgramme();
// The program of Code, or nullptr (outline only).
const TZeichenProgramm* FindZeichenProgramm(const QString& Code);
