#pragma once

#include "core/ui/CharGrid.h"
#include "core/ui/LocalizerForm.h"
#include "richtext/KonturList.h"

#include <QFont>
#include <QStringList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QScrollArea;

// The chooser's grid: 8 columns by 32 rows of 60-pixel cells holding the
// characters 32 to 255 of one font; cells past 255 stay blank and cannot
// be chosen.
class TCharSymbolGrid : public TCharGrid
{
  Q_OBJECT
public:
  explicit TCharSymbolGrid(QWidget* Parent);
  static constexpr int ColCount = 8;
  static constexpr int RowCount = 32;
  static constexpr int CellSize = 60;

  // False (and nothing changes) for a blank cell or one outside the grid.
  bool SelectCell(int Col, int Row);
  QRect CellRect(int Col, int Row) const;

protected:
  void KeySelect(int Col, int Row) override { SelectCell(Col, Row); }
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;

private:
  void DrawCell(QPainter& P, int Col, int Row);
};

// "Symbol": one character of a font (usually a symbol font) taken as a
// vector outline. Offers the installed fonts and, while it is open, the
// TrueType fonts of the folder "Symbol" in the program's folder.
class TDlgCharSymbol : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TDlgCharSymbol(QWidget* Parent = nullptr);
  ~TDlgCharSymbol() override;

  QComboBox* cbFonts;
  QCheckBox* chOnlySymbols;
  QScrollArea* dgScroll;
  TCharSymbolGrid* dg;
  QPushButton* BtnOK;
  QPushButton* BtnAbbrechen;

  // The font files added for the dialog's life.
  QStringList PrivateFonts;
  TKonturList Contours;
  float Aspect = 1.0f;

  // The code of a cell: c + 8 r + 32; 256 and above count as 32.
  static int CharCode(int Col, int Row);
  // The character standing for Code in the grid's font: the private-use
  // place U+F000 + Code of a symbol-encoded TrueType font, Code itself in
  // a symbol font of its own encoding, else the Windows-1252 character.
  QString CharOf(int Code) const;
  QFont GridFont() const { return FGridFont; }

  void LoadPrivateFonts();
  void UnloadPrivateFonts();
  void FillFontList();
  void cbFontsChange();
  void chOnlySymbolsClick();
  void BtnOKClick();

private:
  // The grid's font and how its codes are reached.
  void SetGridFamily(const QString& Family);

  QFont FGridFont;
  bool FGridSymbol = false;
  bool FGridOwnEncoding = false;
  QList<int> FFontIds;
};

// The chooser, modal; on OK Contours hold the chosen outline (unit square)
// and Aspect its width-to-height ratio.
bool SelectCharSymbol(TKonturList& Contours, float& Aspect);
