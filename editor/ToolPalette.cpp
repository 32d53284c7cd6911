/*
 * Holds the drawing-tool palette's fixed tables: which palette Tag selects which tool, every
 * button's name, tag, German hint, visibility and mirroring rule, and the stacking order with its
 * divider names. The arrays stay private; the header exposes them only as read-only spans, and
 * TagToDrawState searches the tag table.
 */
#include "editor/ToolPalette.h"

namespace {

// Tag 13 has no entry and so selects nothing; tags 8 and 18 both select the picture tool, and tags
// 6 and 7 select the two unused states.
constexpr TPaletteTag TagTools[] = {
  {1, TDrawState::Select},        {2, TDrawState::Linie},       {3, TDrawState::Rechteck},
  {4, TDrawState::Ellipse},       {5, TDrawState::Text},        {6, TDrawState::Unused5},
  {7, TDrawState::Unused6},       {8, TDrawState::Picture},     {9, TDrawState::RotateRTFText},
  {10, TDrawState::DirOutline},   {11, TDrawState::ZoomBox},    {12, TDrawState::FieldText},
  {14, TDrawState::RTFText},      {15, TDrawState::AutoForm},   {16, TDrawState::Wordart},
  {17, TDrawState::Barcode},      {18, TDrawState::Picture},    {19, TDrawState::CharSymbol},
  {20, TDrawState::Tracktabelle}, {21, TDrawState::Clipart},    {22, TDrawState::RTFTabelle},
  {23, TDrawState::Zaehlerfeld},  {24, TDrawState::IndexPrint},
};

} // namespace

// The span's size comes from the array, 23 entries.
const std::span<const TPaletteTag> PaletteTags{TagTools};

int TagToDrawState(int Tag)
{
  // First match wins; the tool is returned as its enum's integer value.
  for (const auto& t : TagTools)
    if (t.Tag == Tag)
      return int(t.Tool);
  // Also returned for tag 0, the auto-shape button's tag, so that button selects no tool through
  // its tag.
  return -1;
}

namespace {
using PaletteShown = TToolShown;
using PaletteMirror = TToolMirror;
using PaletteTool = TDrawState;

// cmdPicture is never shown; while hidden it leaves the picture tool's
// down state to cmdLumare.
constexpr TPaletteButton PaletteButtonRows[] = {
  {"cmdPfeil", 1, "Auswahl|Elemente auswählen", PaletteShown::All, PaletteTool::Select,
   PaletteMirror::Always},
  {"cmdZoomRect", 11, "Zoom auf Ausschnitt  (Strg drücken -> verkleinern)", PaletteShown::All,
   PaletteTool::ZoomBox, PaletteMirror::Never},
  {"cmdLinie", 2, "Linie|Linien erzeugen", PaletteShown::All, PaletteTool::Linie, PaletteMirror::Always},
  {"cmdRechteck", 3, "Rechteck|Rechtecke und Quadrate erzeugen", PaletteShown::All, PaletteTool::Rechteck,
   PaletteMirror::Always},
  {"cmdKreis", 4, "Ellipse|Ellipsen und Kreise erzeugen", PaletteShown::All, PaletteTool::Ellipse,
   PaletteMirror::Always},
  {"cmdAutoForm", 0, "dynamische Formen", PaletteShown::All, PaletteTool::AutoForm, PaletteMirror::Always},
  {"cmdRTF", 14, "Text|statisches Textfeld einfügen", PaletteShown::All, PaletteTool::RTFText,
   PaletteMirror::Always},
  {"cmdRTFTabelle", 22, "Tabelle einfügen", PaletteShown::None, PaletteTool::RTFTabelle,
   PaletteMirror::Always},
  {"cmdWordart", 16, "Text mit Effekt", PaletteShown::All, PaletteTool::Wordart, PaletteMirror::Always},
  {"cmdRotateText", 9, "Rundtext|rundes Textfeld einfügen", PaletteShown::RotateTextTool,
   PaletteTool::RotateRTFText, PaletteMirror::Always},
  {"cmdSymbol", 19, "Symbol", PaletteShown::All, PaletteTool::CharSymbol, PaletteMirror::Never},
  {"cmdZaehlerfeld", 23, "Zählerfeld", PaletteShown::CounterTool, PaletteTool::Zaehlerfeld,
   PaletteMirror::Never},
  {"cmdLumare", 18, "Grafik", PaletteShown::All, PaletteTool::Picture, PaletteMirror::Always},
  {"cmdBarcode", 17, "Barcode", PaletteShown::BarcodeTool, PaletteTool::Barcode, PaletteMirror::Always},
  {"cmdDirOutline", 10, "Verzeichnisstruktur|Verzeichnisstruktur einfügen", PaletteShown::None,
   PaletteTool::DirOutline, PaletteMirror::Always},
  {"cmdTrackTabelle", 20, "Titeltabelle", PaletteShown::None, PaletteTool::Tracktabelle,
   PaletteMirror::Always},
  {"cmdClipart", 21, "Clipart", PaletteShown::None, PaletteTool::Clipart, PaletteMirror::WhenShown},
  {"cmdClipartMensorDesigner", 21, "Profiphotos einfügen", PaletteShown::None, PaletteTool::Clipart,
   PaletteMirror::WhenShown},
  {"cmdIndexPrint", 24, "Indexprint", PaletteShown::None, PaletteTool::IndexPrint, PaletteMirror::Always},
  {"cmdPicture", 8, "Graphik|Bild (*.BMP oder *.WMF) einfügen", PaletteShown::None, PaletteTool::Picture,
   PaletteMirror::WhenShown},
  {"cmdText", 5, "Text|statisches Textfeld einfügen", PaletteShown::None, PaletteTool::Text,
   PaletteMirror::Never},
  {"cmdFieldText", 12, "Feld|variables Textfeld einfügen", PaletteShown::None, PaletteTool::FieldText,
   PaletteMirror::Never},
};

// Twenty-two names: the nineteen stacked buttons in the same order as the button table, with a
// divider after the zoom button, after the auto-shape button and after the counter button. Buttons
// whose Shown rule hides them stay listed here; only shown controls take a place.
constexpr const char* PaletteStackRows[] = {
  "cmdPfeil",        "cmdZoomRect",    "msVert1",
  "cmdLinie",        "cmdRechteck",    "cmdKreis",
  "cmdAutoForm",     "msVert2",        "cmdRTF",
  "cmdRTFTabelle",   "cmdWordart",     "cmdRotateText",
  "cmdSymbol",       "cmdZaehlerfeld", "msVert3",
  "cmdLumare",       "cmdBarcode",     "cmdDirOutline",
  "cmdTrackTabelle", "cmdClipart",     "cmdClipartMensorDesigner",
  "cmdIndexPrint",
};

} // namespace

// 22 button rows.
const std::span<const TPaletteButton> PaletteButtons{PaletteButtonRows};
// Names are matched against the button table's Name fields; the three "msVert" names are dividers,
// not buttons.
const std::span<const char* const> PaletteStackOrder{PaletteStackRows};
