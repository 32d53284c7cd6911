#pragma once

#include "core/ui/CharGrid.h"
#include "core/ui/LocalizerForm.h"

#include <QFont>
#include <QPointer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;

// The magnifier of the character table: a frame with one large character,
// never activated and transparent to the mouse. It covers half of the
// cells around its own; where the window system hands it a click all the
// same, the click goes on to the widget beneath (Beneath), at the same
// place of the screen.
class TCharMapHintWindow : public QWidget
{
  Q_OBJECT
public:
  TCharMapHintWindow();
  QString Text() const { return FText; }
  // Centred on (X, Y) in screen coordinates; 32..64 wide, 36..72 high.
  void ShowAt(int X, int Y, const QString& Text);
  QPointer<QWidget> Beneath;

protected:
  bool event(QEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;

private:
  QString FText;
};

// The grid of the characters 32 to 255: 32 columns, 7 rows.
class TCharMapGrid : public TCharGrid
{
  Q_OBJECT
public:
  explicit TCharMapGrid(QWidget* Parent);
  static constexpr int ColCount = 32;
  static constexpr int RowCount = 7;
  static constexpr int CellWidth = 16;
  static constexpr int CellHeight = 18;

  // Clamped to the grid.
  void SelectCell(int Col, int Row);
  // Without the grid lines around it.
  QRect CellRect(int Col, int Row) const;
  std::function<void()> OnSelectCell;
  std::function<void(bool In)> OnFocus;

protected:
  void KeySelect(int Col, int Row) override { SelectCell(Col, Row); }
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
};

// "Zeichentabelle": the characters 32 to 255 of a font, handed with the
// font's name to the owner. A tool window that stays on top; closing hides.
class TCharMapDlg : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TCharMapDlg(QWidget* Owner = nullptr);
  ~TCharMapDlg() override;

  TCharMapGrid* grZeichen;
  QComboBox* cbFonts;
  QPushButton* BtnEinfuegen;
  QPushButton* BtnSchliessen;
  QCheckBox* cbFensterSchliessen;

  std::function<void(QObject* Sender, const QString& FontName, int CharCode)> OnInsertChar;

  TCharMapHintWindow* Magnifier() const { return FMagnifier; }
  QFont GridFont() const { return FGridFont; }
  // The code of a cell.
  static int CodeOf(int Col, int Row) { return Row * 32 + Col + 32; }
  // The character code Code stands for in the grid's font: the system's
  // code page, or the private-use place U+F000 + Code of a symbol font.
  QString CharOf(int Code) const;
  static bool IsSymbolFont(const QString& Family);

  void cbFontsChange();
  // Nothing for a cell without a character.
  void InsertChar();
  void ShowMagnifier(int Col, int Row);
  void HideMagnifier();

protected:
  void changeEvent(QEvent* Event) override;
  void moveEvent(QMoveEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;

private:
  void LoadPosition();
  void SavePosition();
  // Whether the current cell holds a character; "Einfügen" follows it.
  bool CurrentHasChar() const;
  void CellChanged();

  TCharMapHintWindow* FMagnifier;
  QFont FGridFont;
  bool FSymbol = false;
};
