// Drawing programs of the known label stock (millimetres in the design box
// of each code, see WasserzeichenArtikel.cpp). A code without a program
// shows its outline only.
#include "document/WasserzeichenProgramme.h"

#include <cstring>

namespace {

using O = TZeichenOp;
using F = TFlaechenArt;

// Fixed-size list of code strings for one table row. N must equal the number of strings given,
// because any slot left over would hold a null pointer, and FindZeichenProgramm hands every slot
// to strcmp.
template <size_t N>
using Codes = const char* const[N];

// ------------------------------------------------- faces drawn step by step

const TZeichenSchritt SechserSatz[] = {
  {O::FillRoundRect, {0, 0, 184, 21, 3}},   {O::FillRoundRect, {0, 23, 148, 42, 3}},
  {O::FillRoundRect, {0, 44, 78, 90, 3}},   {O::FillRoundRect, {80, 44, 148, 64, 3}},
  {O::FillRoundRect, {80, 69, 178, 90, 3}}, {O::FillRoundRect, {150, 22, 184, 64, 3}},
};
// One rounded rectangle spanning 0..40 in both directions, the size of the 40 mm box; the last
// value, 3, is the same corner value used by the other step-drawn faces.
const TZeichenSchritt Quadrat40[] = {{O::FillRoundRect, {0, 0, 40, 40, 3}}};
// Takes no coordinates, only the value 2, so the shape follows whatever design box the code has
// instead of fixed millimetres.
const TZeichenSchritt RundeBox2[] = {{O::FillRoundBox, {2}}};
// Spans 0..70 by 0..52, matching the 70x52 box of its code.
const TZeichenSchritt Karte70x52[] = {{O::FillRoundRect, {0, 0, 70, 52, 3}}};
const TZeichenSchritt KarteMitStreifen[] = {
  {O::FillRoundRect, {0, 0, 35.6, 52, 2}},
  {O::FillRoundRect, {35.6, 0, 39.1, 52, 2}},
};
// Sets, tags and cards end their lines here, leaving pen and brush as the
// outline left them.
const TZeichenSchritt NurUmrisse[] = {{O::FaceOutlines}, {O::Ende}};

// ------------------------------------------------------------ path faces

const TZeichenSchritt CD117Loch18[] = {{O::Ring, {58.5, 58.5, 117, 18}}};
// Same centre as CD117Loch18, half of 117 in each direction, so the ring fills the 117 mm box;
// only the last value differs, 41 instead of 18.
const TZeichenSchritt CD117Loch41[] = {{O::Ring, {58.5, 58.5, 117, 41}}};
// Centre 20,20 is half of 40, so the ring fills its 40 mm box, as the 117 rings do with 58.5.
const TZeichenSchritt CD40Loch17[] = {{O::Ring, {20, 20, 40, 17}}};
// Four L-shaped corner marks, each arm 6 long (for example -1..5 and 112..118), set 1 mm outside
// the 0..117 ring box. The last four steps put brush white, pen black and pen width 1 back, so
// steps drawn after these marks do not inherit the clear brush or the mark colour.
const TZeichenSchritt Passermarken[] = {
  {O::BrushClear},
  {O::PenColor, {}, nullptr, 0x00FF8461},
  {O::MoveTo, {-1, 5}},
  {O::LineTo, {-1, -1}},
  {O::LineTo, {5, -1}},
  {O::MoveTo, {112, -1}},
  {O::LineTo, {118, -1}},
  {O::LineTo, {118, 5}},
  {O::MoveTo, {118, 112}},
  {O::LineTo, {118, 118}},
  {O::LineTo, {112, 118}},
  {O::MoveTo, {5, 118}},
  {O::LineTo, {-1, 118}},
  {O::LineTo, {-1, 112}},
  {O::BrushColor, {}, nullptr, clWhite},
  {O::PenColor, {}, nullptr, clBlack},
  {O::PenWidth, {1}},
};

// The circle centre 41.5,28 is exactly half of the 83 by 56 card, so the hole sits in the middle;
// moving or resizing the card means updating this centre too.
const TZeichenSchritt KarteLoch22[] = {{O::RoundRectPath, {0, 0, 83, 56, 3}}, {O::Circle, {41.5, 28, 22}}};
// Hole centre x 18 is half of the 36 mm width, placed 5 mm below the top edge.
const TZeichenSchritt Anhaenger[] = {{O::RoundRectPath, {0, 0, 36, 53, 3}}, {O::Circle, {18, 5, 4}}};
// Circle centre y 49.5 is half of the 99 mm height; x 180.8 puts it near the right end of the 210
// mm piece.
const TZeichenSchritt Tuerhaenger[] = {{O::Rect, {0, 0, 210, 99}}, {O::Circle, {180.8, 49.5, 32}}};
// Closed outline with both left corners cut off by 11 mm (0,11 to 11,0 and 0,46 to 11,57); the
// path ends back at its start point 11,0. The circle at 9.5,28.5 is centred on half of the 57 mm
// height.
const TZeichenSchritt Koffer[] = {
  {O::MoveTo, {11, 0}}, {O::LineTo, {98, 0}}, {O::LineTo, {98, 57}}, {O::LineTo, {11, 57}},
  {O::LineTo, {0, 46}}, {O::LineTo, {0, 11}}, {O::LineTo, {11, 0}},  {O::Circle, {9.5, 28.5, 5}},
};
// Inner rounded rectangle 13.5..75.5 leaves 13.5 mm on both sides of the 89 mm card, so it is
// centred across but not down (15.5 above, 10.5 below).
const TZeichenSchritt Fensterkarte[] = {
  {O::RoundRectPath, {0, 0, 89, 42, 3}},
  {O::RoundRectPath, {13.5, 15.5, 75.5, 31.5, 8}},
};
// Outline symmetric about x 39 (half of 78) and close to symmetric about y 27.2 (54.5 / 2 =
// 27.25). Each end is two Bezier pieces meeting at the middle height, and the last one returns to
// the start point 0,27.2. The circle is centred on the same 39,27.2.
const TZeichenSchritt RundeEnden[] = {
  {O::MoveTo, {0, 27.2}},
  {O::BezierTo2, {0, 17, 5, 4, 11, 0}},
  {O::LineTo, {67, 0}},
  {O::BezierTo2, {73, 4, 78, 17, 78, 27.2}},
  {O::BezierTo2, {78, 37.5, 73, 50.5, 67, 54.5}},
  {O::LineTo, {11, 54.5}},
  {O::BezierTo2, {5, 50.5, 0, 37.5, 0, 27.2}},
  {O::Circle, {39, 27.2, 22}},
};
// Bar 70 wide between y 4 and 16, with a rounded bulge from x 25 to 45 that reaches y 0 on top and
// y 20 below. The bulge is centred on x 35, half the bar width, and each BezierTo5 supplies five
// points, ten values.
const TZeichenSchritt Balken[] = {
  {O::MoveTo, {0, 4}},
  {O::LineTo, {25, 4}},
  {O::BezierTo5, {25, 0, 29, 0, 35, 0, 41, 0, 45, 0, 45, 4}},
  {O::LineTo, {70, 4}},
  {O::LineTo, {70, 16}},
  {O::LineTo, {45, 16}},
  {O::BezierTo5, {45, 20, 41, 20, 35, 20, 29, 20, 25, 20, 25, 16}},
  {O::LineTo, {0, 16}},
  {O::LineTo, {0, 4}},
};
// Shield 5.25..76.25 wide with 10 mm chamfers at the top; its lower curve passes through 40.75,56,
// the middle of that width. The separate rounded bar below runs 0..81.5, whose middle is also
// 40.75, so both parts share one centre line.
const TZeichenSchritt Wappen[] = {
  {O::MoveTo, {15.25, 0}},
  {O::LineTo, {66.25, 0}},
  {O::LineTo, {76.25, 10}},
  {O::LineTo, {76.25, 35}},
  {O::BezierTo5, {76.25, 47, 55, 56, 40.75, 56, 26.5, 56, 5.25, 47, 5.25, 35}},
  {O::LineTo, {5.25, 10}},
  {O::LineTo, {15.25, 0}},
  {O::RoundRectPath, {0, 66, 81.5, 74, 1}},
};
// One star step; its five values are passed to the Star operation as they are.
const TZeichenSchritt Stern8[] = {{O::Star, {8, 27.5, 17, 2.5, 2.5}}};
// Arrow whose shaft runs from y 6 to 20 and whose head ends in the tip 57,13. The tip is at the
// middle of the 0..26 height, and the start point 0,13 is the same middle height on the left. Each
// RoundedCorner takes three points plus corner value 2, and each one starts at the point the
// previous one ended on.
const TZeichenSchritt Pfeil[] = {
  {O::MoveTo, {0, 13}},
  {O::RoundedCorner, {0, 13, 0, 6, 15, 6, 2}},
  {O::RoundedCorner, {15, 6, 30, 6, 30, 0, 2}},
  {O::RoundedCorner, {30, 0, 57, 13, 30, 26, 2}},
  {O::RoundedCorner, {30, 26, 30, 20, 15, 20, 2}},
  {O::RoundedCorner, {15, 20, 0, 20, 0, 13, 2}},
};
// Takes no values, so the ellipse follows the design box of whichever of the many oval codes is in
// use.
const TZeichenSchritt Oval[] = {{O::EllipseBox}};
// Whole 210 x 297 mm page, the A4 size, as the face.
const TZeichenSchritt A4Dreifach[] = {{O::Rect, {0, 0, 210, 297}}};

// -------------------------------------------------------- face extras

// The printable CD labels of coloured sheets, in the stock's colour.
const TZeichenSchritt Farbig114a[] = {
  {O::BrushFarbe},
  {O::PenClear},
  {O::BeginPath},
  {O::Ring, {103, 79.2, 114, 41}},
  {O::Ring, {103, 219.2, 114, 41}},
  {O::EndPath},
  {O::FillPath},
  {O::PenSolid},
};
// Same as Farbig114a but with both rings 1 mm higher (78.2 and 218.2), matching ZweiCD114b. Each
// Farbig array must keep its ring centres equal to those of the line array in the same table row.
const TZeichenSchritt Farbig114b[] = {
  {O::BrushFarbe},
  {O::PenClear},
  {O::BeginPath},
  {O::Ring, {103, 78.2, 114, 41}},
  {O::Ring, {103, 218.2, 114, 41}},
  {O::EndPath},
  {O::FillPath},
  {O::PenSolid},
};
// Ring centres 79.4 and 219 match ZweiCD117Streifen in the QUIRA58625 row. The pen is cleared
// while filling and set solid again at the end.
const TZeichenSchritt Farbig117[] = {
  {O::BrushFarbe},
  {O::PenClear},
  {O::BeginPath},
  {O::Ring, {105, 79.4, 117, 18}},
  {O::Ring, {105, 219, 117, 18}},
  {O::EndPath},
  {O::FillPath},
  {O::PenSolid},
};
// Rings 127 mm apart (76.2 to 203.2) at x 107.9, matching ZweiCDLetter.
const TZeichenSchritt FarbigLetter[] = {
  {O::BrushFarbe},
  {O::PenClear},
  {O::BeginPath},
  {O::Ring, {107.9, 76.2, 117, 18}},
  {O::Ring, {107.9, 203.2, 117, 18}},
  {O::EndPath},
  {O::FillPath},
  {O::PenSolid},
};
// Single ring at 74.6,105, matching EinCDA5.
const TZeichenSchritt FarbigA5[] = {
  {O::BrushFarbe}, {O::PenClear}, {O::BeginPath}, {O::Ring, {74.6, 105, 117, 18}},
  {O::EndPath},    {O::FillPath}, {O::PenSolid},
};

// Page numbers of an eight-page booklet printed two pages per panel; the
// upper panels are folded over, so their numbers stand on their heads.
const TZeichenSchritt SeitenVorn[] = {
  {O::FontPageNumbers},
  {O::Text, {101, 144.5, 180}, "Page 5"},
  {O::Text, {206, 144.5, 180}, "Page 4"},
  {O::Text, {4, 152.5, 0}, "Page 8"},
  {O::Text, {109, 152.5, 0}, "Page 1"},
  {O::FontNormal},
};
// Positions are those of SeitenVorn except "Page 7" at x 117 instead of 109. BookletHinten's lower
// right panel starts at 116, after the 108..116 strip, and each label sits 1 mm inside its panel.
// The same 1 mm holds for the others: 101 and 206 against right edges 102 and 207, 144.5 above
// bottom 145.5, 152.5 below top 151.5. FontNormal at the end sets the font back for later drawing.
const TZeichenSchritt SeitenHinten[] = {
  {O::FontPageNumbers},
  {O::Text, {101, 144.5, 180}, "Page 3"},
  {O::Text, {206, 144.5, 180}, "Page 6"},
  {O::Text, {4, 152.5, 0}, "Page 2"},
  {O::Text, {117, 152.5, 0}, "Page 7"},
  {O::FontNormal},
};

// ------------------------------------------------------------------ lines

const TZeichenSchritt LinienSchnittPfad[] = {{O::PenCut}, {O::FacePath}};
// Strokes the face path without the PenCut step that LinienSchnittPfad puts first.
const TZeichenSchritt LinienPfad[] = {{O::FacePath}};
// Strokes the face path and then runs Ende, like NurUmrisse does after the outlines.
const TZeichenSchritt LinienPfadEnde[] = {{O::FacePath}, {O::Ende}};
// Adds one straight line from 173,63.5 to the bottom edge at 155,99 of the 210 x 99 door hanger.
const TZeichenSchritt LinienTuerhaenger[] = {{O::FacePath}, {O::Line, {173, 63.5, 155, 99}}};
// Adds a second circle around the face's hole, same centre 9.5,28.5 but with 14 instead of 5.
const TZeichenSchritt LinienKoffer[] = {{O::FacePath}, {O::Circle, {9.5, 28.5, 14}}, {O::Ende}};

// Knick1H and Knick1V differ only in their first value, 0 against 1; the same 0/1 split separates
// Knick2H from Knick2V.
const TZeichenSchritt Knick1H[] = {{O::FoldBands, {0, 2, 5}}};
const TZeichenSchritt Knick1V[] = {{O::FoldBands, {1, 2, 5}}};
const TZeichenSchritt Knick2H[] = {{O::FoldBands, {0, 3, 5}}};
// Unlike Knick2H, this one also ends in 1 rather than 5.
const TZeichenSchritt Knick2V[] = {{O::FoldBands, {1, 3, 1}}};
// Same as Knick2V except the second value, 4 instead of 3.
const TZeichenSchritt Knick3V[] = {{O::FoldBands, {1, 4, 1}}};
// Two 0.2 mm high rectangles across the full 182 mm width, 17 mm apart (127.4 and 144.4), drawn
// between FoldStyle and FoldEnd.
const TZeichenSchritt Cover182[] = {
  {O::FoldStyle},
  {O::Rect, {0, 127.4, 182, 127.6}},
  {O::Rect, {0, 144.4, 182, 144.6}},
  {O::FoldEnd},
};
// Same page rectangle as the A4Dreifach face, then fold bands with the values of Knick2H. The
// brush is cleared before the last rectangle, the 90 x 51.1 area at 101..191, 224.4..275.5.
const TZeichenSchritt LinienA4Dreifach[] = {
  {O::Rect, {0, 0, 210, 297}},
  {O::FoldBands, {0, 3, 5}},
  {O::BrushClear},
  {O::Rect, {101, 224.4, 191, 275.5}},
};
// One step that takes no values; the Streifen operation works out the whole drawing.
const TZeichenSchritt LinienStreifen[] = {{O::Streifen}};

// CD label sheets.
const TZeichenSchritt KV7316Linien[] = {
  {O::PenCut},
  {O::Ring, {62, 67, 113, 37}},
  {O::Ring, {146, 148.5, 113, 37}},
  {O::Ring, {62, 230, 113, 37}},
  {O::Rect, {132.5, 10.5, 202.5, 62.5}},
  {O::Rect, {5.5, 136, 75.5, 161}},
  {O::Rect, {132.5, 234.5, 202.5, 286.5}},
};
// Three 115 mm rings, alternating left (x 62.5) and right (x 147.5), then seven 40 mm rings with
// value 15 placed in the space left between them.
const TZeichenSchritt MiniRinge[] = {
  {O::PenCut},
  {O::Ring, {62.5, 62.5, 115, 37}},
  {O::Ring, {147.5, 142, 115, 37}},
  {O::Ring, {62.5, 221.5, 115, 37}},
  {O::Ring, {140, 25, 40, 15}},
  {O::Ring, {185, 25, 40, 15}},
  {O::Ring, {185, 70, 40, 15}},
  {O::Ring, {62.5, 142, 40, 15}},
  {O::Ring, {185, 214, 40, 15}},
  {O::Ring, {140, 259, 40, 15}},
  {O::Ring, {185, 259, 40, 15}},
};
// The last two values, 40 and 17, are those of the CD40Loch17 face ring; the first six set out the
// grid.
const TZeichenSchritt Raster40[] = {{O::PenCut}, {O::RingGrid, {4, 5, 30, 38.5, 50, 55, 40, 17}}};
// Ends in 76,18; the same pair as Raster76b.
const TZeichenSchritt Raster76[] = {{O::PenCut}, {O::RingGrid, {2, 3, 62, 58, 86, 86, 76, 18}}};
// Differs from Raster76 only in the four middle values (60, 55, 88, 90 against 62, 58, 86, 86).
const TZeichenSchritt Raster76b[] = {{O::PenCut}, {O::RingGrid, {2, 3, 60, 55, 88, 90, 76, 18}}};

// Two CD rings, each with a strip label marked by a bracket beside it.
const TZeichenSchritt ZweiCD114a[] = {
  {O::PenCut},
  {O::Ring, {103, 79.2, 114, 41}},
  {O::Ring, {103, 219.2, 114, 41}},
  {O::Line, {90, 22, 90, 24}},
  {O::Line, {40, 22, 90, 22}},
  {O::Line, {40, 22, 40, 137}},
  {O::Line, {40, 137, 90, 137}},
  {O::Line, {90, 137, 90, 135}},
  {O::Line, {90, 162, 90, 164}},
  {O::Line, {40, 162, 90, 162}},
  {O::Line, {40, 162, 40, 277}},
  {O::Line, {40, 277, 90, 277}},
  {O::Line, {90, 277, 90, 275}},
};
// Everything in ZweiCD114a moved up by 1 mm: rings at 78.2 and 218.2, brackets 21..136 and
// 161..276.
const TZeichenSchritt ZweiCD114b[] = {
  {O::PenCut},
  {O::Ring, {103, 78.2, 114, 41}},
  {O::Ring, {103, 218.2, 114, 41}},
  {O::Line, {90, 21, 90, 23}},
  {O::Line, {40, 21, 90, 21}},
  {O::Line, {40, 21, 40, 136}},
  {O::Line, {40, 136, 90, 136}},
  {O::Line, {90, 136, 90, 134}},
  {O::Line, {90, 161, 90, 163}},
  {O::Line, {40, 161, 90, 161}},
  {O::Line, {40, 161, 40, 276}},
  {O::Line, {40, 276, 90, 276}},
  {O::Line, {90, 276, 90, 274}},
};
// The upper bracket spans 21..138 at x 38 with 2 mm ticks at x 90; the lower one is the same shape
// 139 mm further down. IfStreifen's value, 10, equals the number of Line steps that follow it, so
// adding or removing bracket lines means changing it as well.
const TZeichenSchritt ZweiCD117Streifen[] = {
  {O::PenCut},
  {O::Ring, {105, 79.4, 117, 18}},
  {O::Ring, {105, 219, 117, 18}},
  {O::IfStreifen, {10}},
  {O::Line, {90, 21, 90, 23}},
  {O::Line, {38, 21, 90, 21}},
  {O::Line, {38, 21, 38, 138}},
  {O::Line, {38, 138, 90, 138}},
  {O::Line, {90, 138, 90, 136}},
  {O::Line, {90, 160, 90, 162}},
  {O::Line, {38, 160, 90, 160}},
  {O::Line, {38, 160, 38, 277}},
  {O::Line, {38, 277, 90, 277}},
  {O::Line, {90, 277, 90, 275}},
};
// Same rings as FarbigLetter: x 107.9, y 76.2 and 203.2.
const TZeichenSchritt ZweiCDLetter[] = {
  {O::PenCut}, {O::Ring, {107.9, 76.2, 117, 18}}, {O::Ring, {107.9, 203.2, 117, 18}}};
// Same ring as FarbigA5.
const TZeichenSchritt EinCDA5[] = {{O::PenCut}, {O::Ring, {74.6, 105, 117, 18}}};
// These and the following two-ring sheets differ only in centre, size and hole values. Many place
// their rings symmetrically about y 148.5, half of 297 (for example 72 + 225 = 297, 80 + 217 =
// 297); this one does not (77 + 217 = 294).
const TZeichenSchritt ZweiCD58613[] = {
  {O::PenCut}, {O::Ring, {103, 77, 114, 41}}, {O::Ring, {103, 217, 114, 41}}};
// Centres 73.5 and 225 add up to 298.5, so this pair is not mirrored about the page middle.
const TZeichenSchritt ZweiCD58630[] = {
  {O::PenCut}, {O::Ring, {105, 73.5, 117, 18}}, {O::Ring, {105, 225, 117, 18}}};
// 72 + 225 = 297, so the two rings mirror each other about y 148.5.
const TZeichenSchritt BelvoClassicZeichen[] = {
  {O::PenCut}, {O::Ring, {105, 72, 114, 41}}, {O::Ring, {105, 225, 114, 41}}};
// The only ring pair here with a 117.5 value.
const TZeichenSchritt BelvoMaxiZeichen[] = {
  {O::PenCut}, {O::Ring, {105, 80, 117.5, 18}}, {O::Ring, {105, 217, 117.5, 18}}};
// 74.5 + 222.5 = 297, mirrored about the page middle.
const TZeichenSchritt ZurmaRingZeichen[] = {
  {O::PenCut}, {O::Ring, {105, 74.5, 117, 41}}, {O::Ring, {105, 222.5, 117, 41}}};
// Same centres as ZurmaClassicZeichen and ZurmaDuoZeichen; the three differ only in ring size and
// hole.
const TZeichenSchritt ZurmaFullZeichen[] = {
  {O::PenCut}, {O::Ring, {105, 80, 117, 41}}, {O::Ring, {105, 217, 117, 41}}};
// 114/41 rings at the 80/217 centres also used by ZurmaFullZeichen.
const TZeichenSchritt ZurmaClassicZeichen[] = {
  {O::PenCut}, {O::Ring, {105, 80, 114, 41}}, {O::Ring, {105, 217, 114, 41}}};
// 117/18 rings at 80 and 217.
const TZeichenSchritt ZurmaDuoZeichen[] = {
  {O::PenCut}, {O::Ring, {105, 80, 117, 18}}, {O::Ring, {105, 217, 117, 18}}};
// 74.25 + 222.75 = 297, mirrored about y 148.5.
const TZeichenSchritt QX2601Zeichen[] = {
  {O::PenCut}, {O::Ring, {105, 74.25, 117, 18}}, {O::Ring, {105, 222.75, 117, 18}}};
// Tear lines from the side edges towards the rings.
const TZeichenSchritt QX2601EXZeichen[] = {
  {O::PenCut},
  {O::Ring, {105, 74.25, 117, 18}},
  {O::Ring, {105, 222.75, 117, 18}},
  {O::PenDot},
  {O::Line, {0, 69, 57.7, 108}},
  {O::Line, {210, 69, 152.3, 108}},
  {O::Line, {0, 228, 57.7, 189}},
  {O::Line, {210, 228, 152.3, 189}},
  {O::PenSolid},
};
// 76 + 221 = 297, mirrored about the page middle.
const TZeichenSchritt K1200Zeichen[] = {
  {O::PenCut}, {O::Ring, {105, 76, 114, 41}}, {O::Ring, {105, 221, 114, 41}}};
// Rings on the left at x 72; on the right a 60 x 255 mm rectangle split by two lines into three
// equal 85 mm parts (21..106, 106..191, 191..276).
const TZeichenSchritt Q58639Zeichen[] = {
  {O::PenCut},
  {O::Ring, {72, 78, 114, 41}},
  {O::Ring, {72, 219, 114, 41}},
  {O::Rect, {140, 21, 200, 276}},
  {O::Line, {140, 106, 200, 106}},
  {O::Line, {140, 191, 200, 191}},
};
// Eight 37 x 58.5 mm rectangles, two in each side column beside each ring. Each pair meets at the
// ring's centre height (78.5 or 218.5), so 20..78.5..137 splits 117 mm evenly.
const TZeichenSchritt KV5527Zeichen[] = {
  {O::PenCut},
  {O::Ring, {105, 78.5, 117, 18}},
  {O::Ring, {105, 218.5, 117, 18}},
  {O::Rect, {6, 20, 43, 78.5}},
  {O::Rect, {6, 78.5, 43, 137}},
  {O::Rect, {167, 20, 204, 78.5}},
  {O::Rect, {167, 78.5, 204, 137}},
  {O::Rect, {6, 160, 43, 218.5}},
  {O::Rect, {6, 218.5, 43, 277}},
  {O::Rect, {167, 160, 204, 218.5}},
  {O::Rect, {167, 218.5, 204, 277}},
};

// Three CD rings (with three strip labels on some sheets).
const TZeichenSchritt DreiCD58612[] = {
  {O::PenCut}, {O::Ring, {144, 63, 114, 18}}, {O::Ring, {67, 150, 114, 18}}, {O::Ring, {144, 236, 114, 18}}};
// Rings alternate left, right, left at x 62 and 148.
const TZeichenSchritt DreiCD58634[] = {
  {O::PenCut}, {O::Ring, {62, 62, 114, 18}}, {O::Ring, {148, 142, 114, 18}}, {O::Ring, {62, 224.5, 114, 18}}};
// Like DreiCD58634 but with the middle ring at 148.5 (half of 297) and the lower ring at 235.
const TZeichenSchritt DreiQX2603[] = {
  {O::PenCut}, {O::Ring, {62, 62, 114, 18}}, {O::Ring, {148, 148.5, 114, 18}}, {O::Ring, {62, 235, 114, 18}}};
// Three staggered rings plus three rectangles in the space beside them, the middle one on the left
// between the upper and lower rings.
const TZeichenSchritt Zurma3CDZeichen[] = {
  {O::PenCut},
  {O::Ring, {63.5, 63.5, 117, 18}},
  {O::Ring, {146.5, 148.5, 117, 18}},
  {O::Ring, {63.5, 233.5, 117, 18}},
  {O::Rect, {130, 8, 205, 80}},
  {O::Rect, {5, 128, 82, 170}},
  {O::Rect, {130, 215, 205, 290}},
};
// Same layout as Zurma3CDZeichen with 116 mm rings and slightly different rectangles.
const TZeichenSchritt K1300Zeichen[] = {
  {O::PenCut},
  {O::Ring, {63, 65, 116, 18}},
  {O::Ring, {147, 148.5, 116, 18}},
  {O::Ring, {63, 232, 116, 18}},
  {O::Rect, {128, 8, 204, 84}},
  {O::Rect, {5, 128, 84, 170}},
  {O::Rect, {128, 213, 204, 289}},
};

// CD and DVD inserts: booklet with a strip, inlay card with dotted spines.
const TZeichenSchritt KV815XZeichen[] = {
  {O::PenCut},
  {O::Rect, {29.5, 24, 180.5, 273}},
  {O::Line, {29.5, 145, 180.5, 145}},
  {O::Line, {29.5, 155, 180.5, 155}},
  {O::Line, {59.5, 24, 59.5, 145}},
  {O::PenDot},
  {O::Line, {36.5, 155, 36.5, 273}},
  {O::Line, {173.5, 155, 173.5, 273}},
};
const TZeichenSchritt Q58645Zeichen[] = {
  {O::PenCut}, {O::Rect, {59.5, 24.7, 180.5, 145.7}}, {O::Rect, {29.5, 155.7, 180.5, 273.7}},
  {O::PenDot}, {O::Line, {36.5, 155.7, 36.5, 273.7}}, {O::Line, {173.5, 155.7, 173.5, 273.7}},
};
const TZeichenSchritt Q58646Zeichen[] = {
  {O::PenCut}, {O::Rect, {60, 24, 181, 145}},     {O::Rect, {30, 155, 181, 273}},
  {O::PenDot}, {O::Line, {36.5, 155, 36.5, 273}}, {O::Line, {174.5, 155, 174.5, 273}},
};
// Two 121 x 121 squares centred across the sheet at x 105, 10 mm apart (144.2 to 154.2).
const TZeichenSchritt Q58647[] = {
  {O::PenCut}, {O::Rect, {44.5, 23.2, 165.5, 144.2}}, {O::Rect, {44.5, 154.2, 165.5, 275.2}}};
const TZeichenSchritt ZurmaInlayZeichen[] = {
  {O::PenCut}, {O::Rect, {44.5, 20, 165.5, 141}}, {O::Rect, {29.5, 152, 180.5, 270}},
  {O::PenDot}, {O::Line, {36.5, 152, 36.5, 270}}, {O::Line, {173.5, 152, 173.5, 270}},
};
const TZeichenSchritt KV6638Zeichen[] = {
  {O::PenCut}, {O::Rect, {44, 26, 166, 150}}, {O::Rect, {12, 151, 198, 276}},
  {O::PenDot}, {O::Line, {26, 151, 26, 276}}, {O::Line, {184, 151, 184, 276}},
};
// DVD case insert with trapezoid side flaps; the two fold lines are heavy.
const TZeichenSchritt KV3492[] = {
  {O::PenCut},
  {O::Rect, {40, 40, 170, 224}},
  {O::MoveTo, {40, 44}},
  {O::LineTo, {26, 54}},
  {O::LineTo, {26, 210}},
  {O::LineTo, {40, 220}},
  {O::MoveTo, {170, 44}},
  {O::LineTo, {184, 54}},
  {O::LineTo, {184, 210}},
  {O::LineTo, {170, 220}},
  {O::PenWidth, {2}},
  {O::Line, {40, 44, 40, 220}},
  {O::Line, {170, 44, 170, 220}},
  {O::PenWidth, {1}},
};

// Star sheets: the card with small stars in two corners.
const TZeichenSchritt Sterne[] = {
  {O::PenColor, {}, nullptr, clGray},
  {O::FillRoundBox, {1}},
  {O::StarAtPair, {5, 5, 5, 2.6, 1, 0, 0}},
  {O::StarAtPair, {5, 4, 15.5, 1.6, 0.7, 0, 0}},
  {O::StarAtPair, {5, 9.5, 10, 1.6, 0.7, 0, 0}},
  {O::StarAtPair, {5, 14, 3.5, 1, 0.4, 0, 0}},
  {O::StarAtPair, {5, 9.5, 17.5, 1, 0.4, 0, 0}},
  {O::StarAtPair, {5, 4, 23, 1, 0.4, 0, 0}},
  {O::PenColor, {}, nullptr, clBlack},
};
// Lever-arch file spines with their finger hole.
const TZeichenSchritt Ruecken38[] = {
  {O::PenColor, {}, nullptr, clBlack}, {O::RoundRectBox, {2}}, {O::PenCut}, {O::Circle, {19, 224, 32}}};
// Same as Ruecken38 with a 61 mm width; the hole centre 30.5 is half of 61, just as 19 is half of
// 38.
const TZeichenSchritt Ruecken61[] = {
  {O::PenColor, {}, nullptr, clBlack}, {O::RoundRectBox, {2}}, {O::PenCut}, {O::Circle, {30.5, 224, 32}}};

// A 45 x 90 mm rounded area drawn with the guide pen.
const TZeichenSchritt Fenster[] = {{O::PenGuide}, {O::RoundRectPath, {49, 110, 94, 200, 3}}};
// 69 x 41 mm dotted print area; PenSolid at the end sets the pen back for later steps.
const TZeichenSchritt DruckKarte[] = {{O::PenGuide}, {O::PenDot}, {O::Rect, {8, 7, 77, 48}}, {O::PenSolid}};
// Dotted area with 6.5 mm left and right (6.5 + 197 + 6.5 = 210) and 24 mm top and bottom (24 +
// 249 + 24 = 297).
const TZeichenSchritt DruckA4[] = {
  {O::PenGuide}, {O::PenDot}, {O::Rect, {6.5, 24, 203.5, 273}}, {O::PenSolid}};
// Rounded print area with 10 mm on each side and 31 mm top and bottom of the 210 x 297 page.
const TZeichenSchritt DruckA4Rund[] = {
  {O::PenGuide}, {O::PenDot}, {O::RoundRectPath, {10, 31, 200, 266, 10}}, {O::PenSolid}};
// Four circles at the corners of a 56 x 19 mm rectangle (x 100 and 156, y 10.5 and 29.5).
const TZeichenSchritt Register[] = {
  {O::PenGuide},
  {O::Circle, {100, 10.5, 7}},
  {O::Circle, {156, 10.5, 7}},
  {O::Circle, {100, 29.5, 7}},
  {O::Circle, {156, 29.5, 7}},
};
// One grid of rounded rectangles and one grid of circles, both drawn with the guide pen; their
// values go to the grid operations as they are.
const TZeichenSchritt Gemischt[] = {
  {O::PenGuide},
  {O::RoundRectGrid, {4, 3, 20, 17, 45, 55, 35, 45, 2}},
  {O::CircleGrid, {4, 2, 30, 202, 50, 50, 40}},
};
// Two marks, each a 7 x 8 rectangle with a 3 x 5 rectangle centred under it (43..46 inside
// 41..48). The pair is mirrored about x 63.5, half of 127.
const TZeichenSchritt Silber127a[] = {
  {O::SilverMarks},
  {O::Rect, {41, 63, 48, 71}},
  {O::Rect, {43, 71, 46, 76}},
  {O::Rect, {79, 63, 86, 71}},
  {O::Rect, {81, 71, 84, 76}},
};
// Same mark shapes as Silber127a at the top edge, also mirrored about x 63.5 (20..27 and
// 100..107).
const TZeichenSchritt Silber127b[] = {
  {O::SilverMarks},
  {O::Rect, {20, 5, 27, 13}},
  {O::Rect, {22, 13, 25, 18}},
  {O::Rect, {100, 5, 107, 13}},
  {O::Rect, {102, 13, 105, 18}},
};
// Same mark shapes mirrored about x 50.5, half of 101 (30..37 and 64..71).
const TZeichenSchritt Silber101[] = {
  {O::SilverMarks},
  {O::Rect, {30, 54, 37, 62}},
  {O::Rect, {32, 62, 35, 67}},
  {O::Rect, {64, 54, 71, 62}},
  {O::Rect, {66, 62, 69, 67}},
};

// T-shirt transfer sheets: where the motifs go.
const TZeichenSchritt TShirt2[] = {{O::PenTransfer},
                                   {O::Rect, {5, 5, 205, 225}},
                                   {O::Line, {5, 115, 205, 115}},
                                   {O::Line, {105, 5, 105, 225}}};
// One 150 x 237 mm frame.
const TZeichenSchritt TShirt34[] = {{O::PenTransfer}, {O::Rect, {30, 30, 180, 267}}};
// A 200 x 240 frame split into a 4 x 4 grid of 50 x 60 cells (x lines every 50, y lines every 60).
const TZeichenSchritt TShirt5[] = {
  {O::PenTransfer},
  {O::Rect, {5, 5, 205, 245}},
  {O::Line, {55, 5, 55, 245}},
  {O::Line, {105, 5, 105, 245}},
  {O::Line, {155, 5, 155, 245}},
  {O::Line, {5, 65, 205, 65}},
  {O::Line, {5, 125, 205, 125}},
  {O::Line, {5, 185, 205, 185}},
};
// A 110 x 200 frame split at y 105 into two 110 x 100 halves.
const TZeichenSchritt TShirt12[] = {
  {O::PenTransfer}, {O::Rect, {19.3, 5, 129.3, 205}}, {O::Line, {19.3, 105, 129.3, 105}}};
// A 120 x 200 frame split into four rows of 50 and two columns of 60, eight cells.
const TZeichenSchritt TShirt15[] = {
  {O::PenTransfer},
  {O::Rect, {14.3, 5, 134.3, 205}},
  {O::Line, {14.3, 55, 134.3, 55}},
  {O::Line, {14.3, 105, 134.3, 105}},
  {O::Line, {14.3, 155, 134.3, 155}},
  {O::Line, {74.3, 5, 74.3, 205}},
};

// Booklet sheets.
const TZeichenSchritt BookletVorn[] = {
  {O::PenColor, {}, nullptr, clGray}, {O::BrushClear},
  {O::Rect, {3, 3, 102, 145.5}},      {O::Rect, {108, 3, 207, 145.5}},
  {O::Rect, {3, 151.5, 102, 294}},    {O::Rect, {108, 151.5, 207, 294}},
};
// Panels as in BookletVorn, except the right column starts at 116, leaving an 8 mm strip at
// 108..116. The upper strip is drawn while the brush is still clear; the brush is set to silver
// only for the lower strip.
const TZeichenSchritt BookletHinten[] = {
  {O::PenColor, {}, nullptr, clGray}, {O::BrushClear},
  {O::Rect, {3, 3, 102, 145.5}},      {O::Rect, {116, 3, 207, 145.5}},
  {O::Rect, {108, 3, 116, 145.5}},    {O::Rect, {3, 151.5, 102, 294}},
  {O::Rect, {116, 151.5, 207, 294}},  {O::BrushColor, {}, nullptr, clSilver},
  {O::Rect, {108, 151.5, 116, 294}},
};

// Further inserts and cards.
const TZeichenSchritt ZweiKartenOben[] = {{O::RoundRectPath, {23, 36, 109, 90, 3}},
                                          {O::RoundRectPath, {101, 207, 187, 261, 3}}};
// Same 86 x 54 card size as ZweiKartenOben, both centred on x 105 (62..148).
const TZeichenSchritt ZweiKartenMitte[] = {{O::RoundRectPath, {62, 60, 148, 114, 3}},
                                           {O::RoundRectPath, {62, 183, 148, 237, 3}}};
// Two 178 x 127 rectangles, 7 mm apart (143 to 150).
const TZeichenSchritt Fotokarten[] = {{O::Rect, {16, 16, 194, 143}}, {O::Rect, {16, 150, 194, 277}}};
// Three 6.5 x 3 mm slots, 27.7 mm apart.
const TZeichenSchritt Schlitze[] = {
  {O::Rect, {20, 155, 26.5, 158}}, {O::Rect, {47.7, 155, 54.2, 158}}, {O::Rect, {75.4, 155, 81.9, 158}}};
const TZeichenSchritt DVDRundFront[] = {
  {O::RoundRectPath, {30, 20, 180, 150, 6}},
  {O::Rect, {30, 160, 180, 280}},
  {O::Line, {44, 160, 44, 280}},
  {O::Line, {166, 160, 166, 280}},
};
// Five arches of 34 mm each (20..54 up to 156..190, 5 x 34 = 170), whose control points rise to y
// 50. The path then runs down to y 200 and back to its start 20,60 to close.
const TZeichenSchritt Wellenkante[] = {
  {O::MoveTo, {20, 60}},
  {O::BezierTo2, {28, 50, 46, 50, 54, 60}},
  {O::BezierTo2, {62, 50, 80, 50, 88, 60}},
  {O::BezierTo2, {96, 50, 114, 50, 122, 60}},
  {O::BezierTo2, {130, 50, 148, 50, 156, 60}},
  {O::BezierTo2, {164, 50, 182, 50, 190, 60}},
  {O::LineTo, {190, 200}},
  {O::LineTo, {20, 200}},
  {O::LineTo, {20, 60}},
};
const TZeichenSchritt Kurvenschnitt[] = {
  {O::Rect, {10, 20, 200, 280}},
  {O::PenGuide},
  {O::MoveTo, {10, 150}},
  {O::BezierTo5, {40, 130, 70, 130, 105, 150, 140, 170, 170, 170, 200, 150}},
};
// Picture sheets: the stock's own drawing over the face or over the design.
const TZeichenSchritt BildSeite[] = {{O::Metafile, {0, 0, 210, 297, 0}}};
// Window for the second metafile; its last value is 180, where BildSeite uses 0.
const TZeichenSchritt BildFenster[] = {{O::Metafile2, {15.1, 20.1, 195, 244, 180}}};
// Takes no values, so the picture follows the design box of whichever code is in use.
const TZeichenSchritt BildBox[] = {{O::MetafileBox}};
// A hang card folded in the middle, with a hang slot in each half.
const TZeichenSchritt Haengekarte[] = {
  {O::Metafile, {30.5, 46, 59.5, 55, 180}},
  {O::Metafile, {30.5, 71, 59.5, 80, 0}},
  {O::FoldStyle},
  {O::Line, {0, 63, 90, 63}},
};

// ------------------------------------------------------------- the table

Codes<1> cSechser = {"QUIRA58667"};
Codes<1> cQuadrat = {"QUIRA58668"};
// Five codes sharing one program; a code is found by whichever list holds it.
Codes<5> cRund2 = {"QUIRA58669", "QUIRA58670", "QUIRA58671", "KELMARO2300", "KELMARO2301"};
Codes<1> c70x52 = {"QUIRA58622C"};
Codes<1> cStreifenKarte = {"QUIRA58672"};
Codes<1> cCD117_18 = {"BELVO736212"};
Codes<1> cCD117_41Marken = {"QUIRA58673"};
Codes<1> cCD117_41 = {"QUIRA58674"};
Codes<1> cCD40 = {"QUIRA58675"};
Codes<1> cKarteLoch = {"QUIRA58676"};
Codes<1> cAnhaenger = {"QUIRA58677"};
Codes<1> cTuer = {"QUIRA58678"};
Codes<1> cKoffer = {"QUIRA58679"};
Codes<1> cFenster = {"QUIRA58620"};
Codes<2> cRundeEnden = {"QUIRA58680", "QUIRA58681"};
Codes<1> cBalken = {"QUIRA58682"};
Codes<1> cWappen = {"QUIRA58683"};
Codes<1> cStern = {"QUIRA58684"};
Codes<1> cPfeil = {"QUIRA58685"};
// Several stock families share this one ellipse face.
Codes<10> cOval = {"Kreis",       "QUIRA58404",  "QUIRA58405",  "QUIRA58688",  "QUIRA58689",
                   "KELMARO2400", "KELMARO2401", "KELMARO2402", "ZURMARUND60", "ZURMAOVAL63"};
Codes<1> cA4Dreifach = {"QUIRA58690"};
Codes<3> cSterne = {"QUIRA58693", "QUIRA58694", "KELMARO2500"};
Codes<1> cRuecken38 = {"QUIRA58691"};
Codes<1> cRuecken61 = {"QUIRA58692"};

Codes<1> c1KH = {"1KNICKH"};
Codes<1> c1KV = {"1KNICKV"};
Codes<1> c2KH = {"2KNICKH"};
Codes<1> c2KV = {"2KNICKV"};
Codes<1> c3KV = {"3KNICKV"};
Codes<1> cCover = {"QUIRA58616"};
Codes<4> cStreifen = {"QUIRA58662", "QUIRA58663", "KELMARO2200", "QUIRA58664"};

Codes<1> cKV7316 = {"KV-7316"};
Codes<2> cMini = {"KV-9184", "QUIRA58636"};
Codes<1> cRaster40 = {"QUIRA58637"};
Codes<1> cRaster76 = {"QUIRA58638"};
Codes<1> cRaster76b = {"QX2606"};
Codes<1> c58640 = {"QUIRA58640"};
Codes<1> c58611 = {"QUIRA58611"};
Codes<1> c58625 = {"QUIRA58625"};
Codes<1> c58617 = {"QUIRA58617"};
Codes<1> c58615 = {"QUIRA58615"};
Codes<1> c58613 = {"QUIRA58613"};
Codes<1> c58630 = {"QUIRA58630"};
Codes<1> cBelvoClassic = {"BELVOCLASSIC"};
Codes<1> cBelvoMaxi = {"BELVOMAXI"};
Codes<1> cZurmaRing = {"ZURMARING"};
Codes<1> cZurmaFull = {"ZURMACDFULLSIZE"};
Codes<1> cZurmaClassic = {"ZURMACDCLASSICSIZE"};
Codes<1> cZurmaDuo = {"ZURMADUO"};
Codes<1> cQX2601 = {"QX2601"};
Codes<1> cQX2601EX = {"QX2601EX"};
Codes<1> cK1200 = {"KELMARO1200"};
Codes<1> c58639 = {"QUIRA58639"};
Codes<1> cKV5527 = {"KV-5527"};
Codes<1> c58612 = {"QUIRA58612"};
Codes<1> c58634 = {"QUIRA58634"};
Codes<1> cQX2603 = {"QX2603"};
Codes<1> cZurma3CD = {"ZURMA3CD"};
Codes<1> cK1300 = {"KELMARO1300"};
Codes<1> cKV815X = {"KV-815X"};
Codes<1> c58645 = {"QUIRA58645"};
Codes<1> c58646 = {"QUIRA58646"};
Codes<1> c58647 = {"QUIRA58647"};
Codes<1> cZurmaInlay = {"ZURMAINLAY"};
Codes<1> cKV6638 = {"KV-6638"};
Codes<1> cKV3492 = {"KV-3492"};
Codes<1> cFensterKuvert = {"DINLANGFENSTER"};
Codes<1> cDruckKarte = {"QUIRA58660"};
Codes<1> cDruckA4 = {"QUIRA58651"};
Codes<1> cDruckA4Rund = {"QUIRA58652"};
Codes<1> cRegister = {"QUIRA58653"};
Codes<1> cGemischt = {"QUIRA58654"};
Codes<1> cSilber127a = {"KELMARO2100"};
Codes<1> cSilber127b = {"KELMARO2101"};
Codes<1> cSilber101 = {"KELMARO2102"};
Codes<1> cTShirt2 = {"TShirtWZ2"};
Codes<2> cTShirt34 = {"TShirtWZ3", "TShirtWZ4"};
Codes<1> cTShirt5 = {"TShirtWZ5"};
Codes<1> cTShirt12 = {"TShirtWZ12"};
Codes<1> cTShirt15 = {"TShirtWZ15"};
Codes<1> cBookletVorn = {"ZindorBookletFront"};
Codes<1> cBookletHinten = {"ZindorBookletBack"};
Codes<1> cZweiKartenOben = {"QUIRA58655"};
Codes<1> cZweiKartenMitte = {"QUIRA58656"};
Codes<1> cFotokarten = {"QUIRA58657"};
Codes<1> cSchlitze = {"QUIRA58661"};
Codes<1> cDVDRund = {"KELMARO1400"};
Codes<1> cWelle = {"KELMARO1401"};
Codes<1> cKurve = {"KELMARO1402"};
Codes<1> cBildVorn = {"GORBENTA3301F"};
Codes<1> cBildHinten = {"GORBENTA3301B"};
Codes<1> cHaengekarte = {"QUIRA58701"};
// Six codes that all draw BildBox.
Codes<6> cBildBogen = {"QUIRA58699", "QUIRA58700", "KELMARO2700", "KELMARO2701", "KELMARO2702", "ZURMAFOTO4"};

// Each row gives its codes, a face kind, face steps, extra steps and line steps, in that order,
// and {} leaves a column empty. Only Schritte and Pfad rows carry face steps. cBildHinten is the
// only row with no line steps. FindZeichenProgramm walks this table in order and returns the first
// row listing a code, so a code put in two rows always resolves to the earlier one.
const TZeichenProgramm Programme[] = {
  // faces drawn step by step; their lines are the same outlines
  {cSechser, F::Schritte, SechserSatz, {}, NurUmrisse},
  {cQuadrat, F::Schritte, Quadrat40, {}, NurUmrisse},
  {cRund2, F::Schritte, RundeBox2, {}, NurUmrisse},
  {c70x52, F::Schritte, Karte70x52, {}, NurUmrisse},
  {cStreifenKarte, F::Schritte, KarteMitStreifen, {}, NurUmrisse},
  // faces drawn as one path; their lines stroke the same path
  {cCD117_18, F::Pfad, CD117Loch18, {}, LinienSchnittPfad},
  {cCD117_41Marken, F::Pfad, CD117Loch41, Passermarken, LinienSchnittPfad},
  {cCD117_41, F::Pfad, CD117Loch41, {}, LinienSchnittPfad},
  {cCD40, F::Pfad, CD40Loch17, {}, LinienPfad},
  {cKarteLoch, F::Pfad, KarteLoch22, {}, LinienPfadEnde},
  {cAnhaenger, F::Pfad, Anhaenger, {}, LinienPfadEnde},
  {cTuer, F::Pfad, Tuerhaenger, {}, LinienTuerhaenger},
  {cKoffer, F::Pfad, Koffer, {}, LinienKoffer},
  {cFenster, F::Pfad, Fensterkarte, {}, LinienPfadEnde},
  {cRundeEnden, F::Pfad, RundeEnden, {}, LinienPfadEnde},
  {cBalken, F::Pfad, Balken, {}, LinienPfad},
  {cWappen, F::Pfad, Wappen, {}, LinienPfad},
  {cStern, F::Pfad, Stern8, {}, LinienPfad},
  {cPfeil, F::Pfad, Pfeil, {}, LinienPfad},
  {cOval, F::Pfad, Oval, {}, LinienPfad},
  {cA4Dreifach, F::Pfad, A4Dreifach, {}, LinienA4Dreifach},
  // rounded boxes
  {cSterne, F::RundeBox, {}, {}, Sterne},
  {cRuecken38, F::RundeBoxNurFlaeche, {}, {}, Ruecken38},
  {cRuecken61, F::RundeBoxNurFlaeche, {}, {}, Ruecken61},
  // folded cards and strip cards
  {c1KH, F::Umriss, {}, {}, Knick1H},
  {c1KV, F::Umriss, {}, {}, Knick1V},
  {c2KH, F::Umriss, {}, {}, Knick2H},
  {c2KV, F::Umriss, {}, {}, Knick2V},
  {c3KV, F::Umriss, {}, {}, Knick3V},
  {cCover, F::Umriss, {}, {}, Cover182},
  {cStreifen, F::Umriss, {}, {}, LinienStreifen},
  // CD label sheets
  {cKV7316, F::Umriss, {}, {}, KV7316Linien},
  {cMini, F::Umriss, {}, {}, MiniRinge},
  {cRaster40, F::Umriss, {}, {}, Raster40},
  {cRaster76, F::Umriss, {}, {}, Raster76},
  {cRaster76b, F::Umriss, {}, {}, Raster76b},
  {c58640, F::Umriss, {}, Farbig114a, ZweiCD114a},
  {c58611, F::Umriss, {}, Farbig114b, ZweiCD114b},
  {c58625, F::Umriss, {}, Farbig117, ZweiCD117Streifen},
  {c58617, F::Umriss, {}, FarbigLetter, ZweiCDLetter},
  {c58615, F::Umriss, {}, FarbigA5, EinCDA5},
  {c58613, F::Umriss, {}, {}, ZweiCD58613},
  {c58630, F::Umriss, {}, {}, ZweiCD58630},
  {cBelvoClassic, F::Umriss, {}, {}, BelvoClassicZeichen},
  {cBelvoMaxi, F::Umriss, {}, {}, BelvoMaxiZeichen},
  {cZurmaRing, F::Umriss, {}, {}, ZurmaRingZeichen},
  {cZurmaFull, F::Umriss, {}, {}, ZurmaFullZeichen},
  {cZurmaClassic, F::Umriss, {}, {}, ZurmaClassicZeichen},
  {cZurmaDuo, F::Umriss, {}, {}, ZurmaDuoZeichen},
  {cQX2601, F::Umriss, {}, {}, QX2601Zeichen},
  {cQX2601EX, F::Umriss, {}, {}, QX2601EXZeichen},
  {cK1200, F::Umriss, {}, {}, K1200Zeichen},
  {c58639, F::Umriss, {}, {}, Q58639Zeichen},
  {cKV5527, F::Umriss, {}, {}, KV5527Zeichen},
  {c58612, F::Umriss, {}, {}, DreiCD58612},
  {c58634, F::Umriss, {}, {}, DreiCD58634},
  {cQX2603, F::Umriss, {}, {}, DreiQX2603},
  {cZurma3CD, F::Umriss, {}, {}, Zurma3CDZeichen},
  {cK1300, F::Umriss, {}, {}, K1300Zeichen},
  // inserts
  {cKV815X, F::Umriss, {}, {}, KV815XZeichen},
  {c58645, F::Umriss, {}, {}, Q58645Zeichen},
  {c58646, F::Umriss, {}, {}, Q58646Zeichen},
  {c58647, F::Umriss, {}, {}, Q58647},
  {cZurmaInlay, F::Umriss, {}, {}, ZurmaInlayZeichen},
  {cKV6638, F::Umriss, {}, {}, KV6638Zeichen},
  {cKV3492, F::Umriss, {}, {}, KV3492},
  // guides, marks and transfer frames
  {cFensterKuvert, F::Umriss, {}, {}, Fenster},
  {cDruckKarte, F::Umriss, {}, {}, DruckKarte},
  {cDruckA4, F::Umriss, {}, {}, DruckA4},
  {cDruckA4Rund, F::Umriss, {}, {}, DruckA4Rund},
  {cRegister, F::Umriss, {}, {}, Register},
  {cGemischt, F::Umriss, {}, {}, Gemischt},
  {cSilber127a, F::Umriss, {}, {}, Silber127a},
  {cSilber127b, F::Umriss, {}, {}, Silber127b},
  {cSilber101, F::Umriss, {}, {}, Silber101},
  {cTShirt2, F::Umriss, {}, {}, TShirt2},
  {cTShirt34, F::Umriss, {}, {}, TShirt34},
  {cTShirt5, F::Umriss, {}, {}, TShirt5},
  {cTShirt12, F::Umriss, {}, {}, TShirt12},
  {cTShirt15, F::Umriss, {}, {}, TShirt15},
  {cBookletVorn, F::Umriss, {}, SeitenVorn, BookletVorn},
  {cBookletHinten, F::Umriss, {}, SeitenHinten, BookletHinten},
  {cZweiKartenOben, F::Umriss, {}, {}, ZweiKartenOben},
  {cZweiKartenMitte, F::Umriss, {}, {}, ZweiKartenMitte},
  {cFotokarten, F::Umriss, {}, {}, Fotokarten},
  {cSchlitze, F::Umriss, {}, {}, Schlitze},
  {cDVDRund, F::Umriss, {}, {}, DVDRundFront},
  {cWelle, F::Umriss, {}, {}, Wellenkante},
  {cKurve, F::Umriss, {}, {}, Kurvenschnitt},
  {cBildVorn, F::Umriss, {}, BildSeite, BildFenster},
  {cBildHinten, F::Umriss, {}, BildSeite, {}},
  {cHaengekarte, F::Umriss, {}, {}, Haengekarte},
  {cBildBogen, F::Umriss, {}, {}, BildBox},
};

} // namespace

// A span over the whole static table in table order; the rows stay valid for the program's
// lifetime.
std::span<const TZeichenProgramm> ZeichenProgramme() { return Programme; }

// Linear search over every code of every row, comparing exact bytes, so case and spacing must
// match the table exactly. Returns a pointer into the static table, or nullptr when no row lists
// the code.
const TZeichenProgramm* FindZeichenProgramm(const QString& Code)
{
  // The codes in the table are plain char strings, so the QString is converted to Latin-1 bytes
  // once, before the loop, and C keeps those bytes alive while strcmp reads them.
  const QByteArray C = Code.toLatin1();
  // First match wins: the outer loop follows table order, the inner loop the order of codes in the
  // row.
  for (const TZeichenProgramm& P : Programme)
    for (const char* K : P.Codes)
      if (std::strcmp(K, C.constData()) == 0)
        return &P;
  // No row lists the code, and an empty code matches no row either, since every table string has
  // characters.
  return nullptr;
}
