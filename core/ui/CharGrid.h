#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

// What the character grids of the character map (core/ui/CharMapDlg.h) and
// of the symbol chooser (richtext/ui/CharSymbolDlg.h) share. The grids
// differ in size, blank cells and focus handling and keep those apart.

// The character standing for Code (32 to 255) in a grid's font: the
// private-use place U+F000 + Code of a symbol font, else the character of
// the system's code page (the documents' code page, core/CodePage.h);
// empty where that code page has no character for Code.
QString CharGridText(int Code, bool SymbolFont);

// The scalable font families by the names a user knows them by (without
// the foundries Qt adds, FontService::UserFamilyNames), each name once
// whatever its case, sorted without regard to case; Accept, when given,
// picks among them.
QStringList CharGridFamilies(const std::function<bool(const QString& Family)>& Accept = {});

// The base of both grids: the selected cell, the character of a code, the
// double click, and the arrow, Home and End keys that move the selection.
// Each grid decides where a move ends (at its edges, before blank cells).
class TCharGrid : public QWidget
{
public:
  int Col() const { return FCol; }
  int Row() const { return FRow; }
  std::function<QString(int Code)> CharOf;
  std::function<void()> OnDblClick;

protected:
  TCharGrid(QWidget* Parent, int ColCount) : QWidget(Parent), FColCount(ColCount) {}
  // The cell a key asks for, unchecked against the grid's bounds.
  virtual void KeySelect(int Col, int Row) = 0;
  void keyPressEvent(QKeyEvent* Event) override;

  int FCol = 0;
  int FRow = 0;

private:
  int FColCount;
};
