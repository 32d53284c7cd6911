#pragma once

#include <cstdint>
#include <memory>

struct TRTFTextDlgProperties;
struct TRTFRotTextDlgValues;
class TFeldListe;
class TRecordSource;
class TVXBarcode;
class TVXTrackTabelleData;
class TVXTreeData;
class TPixelWordart;
class TKonturList;
class QString;

// What the position dialog shows and hands back (millimetres, degrees).
struct TPositionDlgValues
{
  // Bit 0 centre, bit 1 size, bit 2 size with the aspect ratio kept, bit 3
  // angle.
  uint8_t EnabledParts = 0;
  double CenterX = 0;
  double CenterY = 0;
  double Width = 0;
  double Height = 0;
  double Angle = 0;
};

// The modal dialogs figures open. The editor installs the real ones; without
// an installed implementation every dialog answers Cancel.
class TFigureDialogs
{
public:
  virtual ~TFigureDialogs() = default;
  // True on OK, with the edited values in V.
  virtual bool ExecutePositionDlg(TPositionDlgValues& V) = 0;
  // The rich-text dialog "Text bearbeiten", with the fields of DataSet (none
  // when null) to insert; true on OK with P changed.
  virtual bool ExecuteRTFTextDlg(TRTFTextDlgProperties& /*P*/, TRecordSource* /*DataSet*/ = nullptr)
  {
    return false;
  }
  // "Feld auswählen": the list's fields with Name selected (when it is one
  // of them) and Value shown; on OK the chosen name and the edited value.
  virtual bool ExecuteFieldSelectDlg(const TFeldListe& /*List*/, QString& /*Name*/, QString& /*Value*/)
  {
    return false;
  }
  // "Barcode bearbeiten" on Barcode, with the fields of DataSet (none when
  // null) to choose from; true on OK with Barcode changed.
  virtual bool ExecuteBarcodeDlg(TVXBarcode& /*Barcode*/, TRecordSource* /*DataSet*/) { return false; }
  // "Texteffekt anpassen" on Wordart's text, font, layout and effect; true
  // on OK with Wordart changed.
  virtual bool ExecuteWordartDlg(TPixelWordart& /*Wordart*/) { return false; }
  // "Titeltabelle" on Tracks; true on OK with Tracks changed.
  virtual bool ExecuteTrackTabelleDlg(TVXTrackTabelleData& /*Tracks*/) { return false; }
  // "Verzeichnis- und Dateistruktur" on a folder listing; true on OK with
  // Tree changed.
  virtual bool ExecuteDirTreeDlg(TVXTreeData& /*Tree*/) { return false; }
  // "Rundtext bearbeiten" on an arc text's RTF, kerning, reading and
  // alignment; true on OK with V changed.
  virtual bool ExecuteRTFRotTextDlg(TRTFRotTextDlgValues& /*V*/) { return false; }
  // The symbol chooser "Symbol": on OK Contours hold the chosen glyph's
  // outline in the unit square and Aspect its width-to-height ratio.
  virtual bool ExecuteCharSymbolDlg(TKonturList& /*Contours*/, float& /*Aspect*/) { return false; }
};

TFigureDialogs& FigureDialogs();
// Takes ownership; nullptr restores the default.
void SetFigureDialogs(std::unique_ptr<TFigureDialogs> Dialogs);
