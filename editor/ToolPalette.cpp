#include "editor/ToolPalette.h"

int TagToDrawState(int Tag)
{
  switch (Tag) {
  case 1: return 0;
  case 2: return 1;
  case 3: return 2;
  case 4: return 3;
  case 5: return 4;
  case 6: return 5;
  case 7: return 6;
  case 8: return 7;
  case 9: return 13;
  case 10: return 9;
  case 11: return 10;
  case 12: return 11;
  case 14: return 12;
  case 15: return 14;
  case 16: return 15;
  case 17: return 16;
  case 18: return 7;
  case 19: return 17;
  case 20: return 18;
  case 21: return 19;
  case 22: return 20;
  case 23: return 21;
  case 24: return 22;
  default: return -1;
  }
}

const TPaletteButton PaletteButtons[22] = {
  {"cmdPfeil", 1, "Auswahl|Elemente auswählen", TToolShown::All},
  {"cmdZoomRect", 11, "Zoom auf Ausschnitt  (Strg drücken -> verkleinern)", TToolShown::All},
  {"cmdLinie", 2, "Linie|Linien erzeugen", TToolShown::All},
  {"cmdRechteck", 3, "Rechteck|Rechtecke und Quadrate erzeugen", TToolShown::All},
  {"cmdKreis", 4, "Ellipse|Ellipsen und Kreise erzeugen", TToolShown::All},
  {"cmdAutoForm", 0, "dynamische Formen", TToolShown::All},
  {"cmdRTF", 14, "Text|statisches Textfeld einfügen", TToolShown::All},
  {"cmdRTFTabelle", 22, "Tabelle einfügen", TToolShown::None},
  {"cmdWordart", 16, "Text mit Effekt", TToolShown::All},
  {"cmdRotateText", 9, "Rundtext|rundes Textfeld einfügen", TToolShown::RotateTextTool},
  {"cmdSymbol", 19, "Symbol", TToolShown::All},
  {"cmdZaehlerfeld", 23, "Zählerfeld", TToolShown::CounterTool},
  {"cmdLumare", 18, "Grafik", TToolShown::All},
  {"cmdBarcode", 17, "Barcode", TToolShown::BarcodeTool},
  {"cmdDirOutline", 10, "Verzeichnisstruktur|Verzeichnisstruktur einfügen", TToolShown::None},
  {"cmdTrackTabelle", 20, "Titeltabelle", TToolShown::None},
  {"cmdClipart", 21, "Clipart", TToolShown::None},
  {"cmdClipartMensorDesigner", 21, "Profiphotos einfügen", TToolShown::None},
  {"cmdIndexPrint", 24, "Indexprint", TToolShown::None},
  {"cmdPicture", 8, "Graphik|Bild (*.BMP oder *.WMF) einfügen", TToolShown::None},
  {"cmdText", 5, "Text|statisches Textfeld einfügen", TToolShown::None},
  {"cmdFieldText", 12, "Feld|variables Textfeld einfügen", TToolShown::None},
};

const char* const PaletteStackOrder[22] = {
  "cmdPfeil",        "cmdZoomRect",    "msVert1",
  "cmdLinie",        "cmdRechteck",    "cmdKreis",
  "cmdAutoForm",     "msVert2",        "cmdRTF",
  "cmdRTFTabelle",   "cmdWordart",     "cmdRotateText",
  "cmdSymbol",       "cmdZaehlerfeld", "msVert3",
  "cmdLumare",       "cmdBarcode",     "cmdDirOutline",
  "cmdTrackTabelle", "cmdClipart",     "cmdClipartMensorDesigner",
  "cmdIndexPrint",
};
