#pragma once

#include "document/Align.h"
#include "platform/CanvasTypes.h"
#include "platform/Dib.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class TFillData;

// The parts of a font, as bits.
enum TFontPart : int {
  fpName = 1,
  fpSize = 2,
  fpBold = 4,
  fpItalic = 8,
  fpUnderline = 16,
  fpColor = 32,
  fpAll = 63
};

// A font as the font command compares it (style: 1 bold, 2 italic, 4
// underline).
struct TFontParts
{
  QString Name;
  int Size = 0;
  int Style = 0;
  TColor Color = 0;
};

// The TFontPart bits in which A and B differ.
inline int DifferingFontParts(const TFontParts& A, const TFontParts& B)
{
  const int Style = A.Style ^ B.Style;
  return (A.Name != B.Name ? fpName : 0) | (A.Size != B.Size ? fpSize : 0) | (Style & 1 ? fpBold : 0) |
         (Style & 2 ? fpItalic : 0) | (Style & 4 ? fpUnderline : 0) | (A.Color != B.Color ? fpColor : 0);
}

// What the font dialog starts with and hands back.
struct TFontDlgValues
{
  QString Name = QStringLiteral("Arial");
  int Size = 10;
  // 1 bold, 2 italic, 4 underline; 8 strike-out, which the dialog keeps.
  int Style = 0;
  TColor Color = 0;
  // In: the parts the selected texts do not share; the dialog shows them
  // blank.
  int Mixed = 0;
  // Out: the parts the user set; only these are applied.
  int Changed = 0;
};

// What a design needs of the main window and its document window beyond the
// figures' document context: command refresh, tools, toolbar values, the
// editor's dialogs and the field panel. The editor implements it; the
// defaults do nothing and every dialog answers Cancel, so a design also runs
// without any window.
class TEinzelEtikettHost
{
public:
  virtual ~TEinzelEtikettHost() = default;

  // Asks for a deferred refresh of the tools and commands.
  virtual void RefreshCommands() {}
  // Puts the main window into the select tool (which shows the trackers).
  virtual void SelectArrowTool() {}
  // Repaints the whole drawing surface.
  virtual void InvalidateWorkArea() {}
  virtual void SetWorkAreaCursor(int /*Cursor*/) {}

  // Toolbar values: the start of the fill and pen colour dialogs. Null: a
  // fresh fill.
  virtual const TFillData* ToolbarFill() { return nullptr; }
  virtual TColor PenButtonColor() { return 0; }
  // The toolbar mirrors the first selected figure's text style.
  virtual void SetToolbarFontName(const QString& /*Name*/) {}
  virtual void SetToolbarFontSize(const QString& /*Size*/) {}
  virtual void SetToolbarFontStyle(bool /*Bold*/, bool /*Italic*/, bool /*Underline*/) {}
  // H 0 left, 1 centre, 2 right, 3 justified; V 0 top, 1 middle, 2 bottom;
  // -1 leaves that group alone.
  virtual void SetToolbarAlignment(int /*H*/, int /*V*/) {}

  // The label of the document's sheet, millimetres as stored, and whether
  // the sheet is landscape.
  virtual void GetLabelSize(double& Breite, double& Hoehe, bool& Quer)
  {
    Breite = 0;
    Hoehe = 0;
    Quer = false;
  }

  // Field side panel and the "Feldtyp wechseln" menu.
  virtual void UpdateFieldPanel() {}
  // Replaces the menu's items: one per name, the tag being its index.
  virtual void SetFeldtypMenu(const QStringList& /*Names*/, std::function<void(int Tag)> /*OnClick*/) {}

  // Context menu of the drawing surface: device pixels of the work area
  // and screen pixels, items shown or hidden by their names, the menu shown
  // at a screen point (returns when it closed).
  virtual TPoint WorkAreaToScreen(TPoint P) { return P; }
  virtual TPoint ScreenToWorkArea(TPoint P) { return P; }
  virtual void SetPopupItemVisible(const QString& /*Name*/, bool /*Visible*/) {}
  virtual void PopupMenuAt(int /*X*/, int /*Y*/) {}
  // The sheet's resolved article code and whether it is shown turned.
  virtual QString SheetArticleCode() { return QString(); }
  virtual bool SheetShownTurned() { return false; }

  // The editor's dialogs; true on OK with the value changed.
  virtual bool ExecuteTextInputDlg(QString& /*Text*/) { return false; }
  virtual bool ExecutePenWidthDlg(float& /*Width*/) { return false; }
  virtual bool ExecuteColorDlg(TColor& /*Color*/) { return false; }
  // StartPage 0 colour, 1 gradient.
  virtual bool ExecuteFillDlg(TFillData& /*Fill*/, int /*StartPage*/) { return false; }
  virtual bool ExecuteTextAlignDlg(uint8_t& /*H*/, uint8_t& /*V*/) { return false; }
  // TrueType fonts only.
  virtual bool ExecuteFontDlg(TFontDlgValues& /*Font*/) { return false; }
  virtual bool ExecuteAlignElementsDlg(TAlignFlags& /*Flags*/, int /*Count*/) { return false; }
  // Picture filter Kind (0 brightness/contrast, 1 hue/saturation/lightness,
  // 2 black-and-white and tint) on DIB; on OK DIB is the filtered picture.
  virtual bool ExecutePictureFilterDlg(int /*Kind*/, platform::Dib& /*DIB*/) { return false; }
};

// Figures that edit their own text in a dialog (plain, arc and rich text).
class TTextEditable
{
public:
  virtual ~TTextEditable() = default;
  // True on OK. Plain texts use the host's text input dialog.
  virtual bool EditText(TEinzelEtikettHost& Host) = 0;
};

// Figures with a properties dialog of their own.
class TPropertiesEditable
{
public:
  virtual ~TPropertiesEditable() = default;
  // True on OK.
  virtual bool EditProperties() = 0;
  // True: after OK the tracker is rebuilt for the new size.
  virtual bool PropertiesChangeSize() const { return false; }
};

// Figures showing one variable field of the design.
class TFieldTextFigure
{
public:
  virtual ~TFieldTextFigure() = default;
  virtual QString GetFieldId() const = 0;
  virtual void SetFieldId(const QString& Id) = 0;
  // The "Feld auswählen" dialog; true on OK.
  virtual bool SelectField() = 0;
};

// Text style the toolbar mirrors from the first selected figure.
struct TToolbarTextStyle
{
  QString FontName;
  // Shown as it stands ("10", " 8").
  QString FontSize;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  int HAlign = -1;
  int VAlign = -1;
};

class TToolbarStyleSource
{
public:
  virtual ~TToolbarStyleSource() = default;
  virtual void GetToolbarStyle(TToolbarTextStyle& Style) = 0;
};
