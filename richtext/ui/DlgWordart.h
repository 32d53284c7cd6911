#pragma once

#include "core/FillData.h"
#include "core/ui/LocalizerForm.h"
#include "richtext/PixelWordart.h"

#include <QImage>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TKVSpinEdit;
class TSpeedButton;
class TZRTTBFontComboBox;

// The grid of effect pictures: 8 x 4 cells of 32 x 32 pixels, one picture
// (a 26 x 26 tile of Tiles, in the grid's order) per cell, the current cell
// on a light background with a focus frame. Clicks and arrow keys move the
// current cell and fire OnClick.
class TEffectGrid : public QWidget
{
  Q_OBJECT
public:
  explicit TEffectGrid(QWidget* Parent = nullptr);

  static constexpr int ColCount = 8;
  static constexpr int RowCount = 4;
  static constexpr int CellSize = 32;
  static constexpr int TileSize = 26;

  int Col() const { return FCol; }
  int Row() const { return FRow; }
  // Makes (Col, Row) the current cell without firing OnClick.
  void SetCell(int Col, int Row);
  // The cell's rectangle in the grid.
  QRect CellRect(int Col, int Row) const;

  QImage Tiles;
  std::function<void()> OnClick;

  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;

private:
  void DrawCell(QPainter& P, int Col, int Row);
  void MoveTo(int Col, int Row);

  int FCol = 0;
  int FRow = 0;
};

// "Texteffekt anpassen": text, font, alignment, line spacing, vertical
// layout and the envelope of a WordArt, with a live preview. The dialog
// works on its own renderer; EditWordart copies the settings in and, on OK,
// back out.
class TDlgWordart : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TDlgWordart(QWidget* Parent = nullptr);
  ~TDlgWordart() override;

  QGroupBox* GroupBox1;
  TZRTTBFontComboBox* cbFont;
  TSpeedButton* BtnFett;
  TSpeedButton* BtnKursiv;
  TSpeedButton* BtnUnderline;
  TSpeedButton* cmdHLeft;
  TSpeedButton* cmdHCenter;
  TSpeedButton* cmdHRight;
  QLabel* Label1;
  TKVSpinEdit* seZeilenabstand;
  QCheckBox* chTextVertikal;
  QPlainTextEdit* meText;
  QWidget* Panel1;
  QWidget* pbWordart;
  TEffectGrid* dgEffekte;
  QLabel* Image1;
  QPushButton* BtnOK;
  QPushButton* BtnAbbrechen;
  QPushButton* BtnTextbaustein;

  // The preview's own renderer and fill.
  TPixelWordart& Preview() { return *FPreview; }
  TFillData& PreviewFill() { return *FPreviewFill; }
  // The effect class names in grid order (index = column + 8 * row).
  const QStringList& EffectNames() const { return FEffectNames; }
  bool Loading = false;

  void FillEffectNames();
  void UpdatePreview();
  void LoadControls();
  void SelectEffect(const QString& Name);
  QString GetEffectName(int Col, int Row) const;
  void BtnTextbausteinClick();
  // OK: the text within what a WordArt holds, else the reason and the
  // dialog stays open.
  void BtnOKClick();
  // The memo's lines.
  QStringList MemoLines() const;
  void pbWordartPaint(platform::Canvas& Canvas);

  void BeforeLocalize() override;
  void AfterLocalize() override;

private:
  std::unique_ptr<TPixelWordart> FPreview;
  std::unique_ptr<TFillData> FPreviewFill;
  QStringList FEffectNames;
};

// The dialog on Wordart's lines, line spacing, vertical flag, font,
// alignment and effect; true on OK with them taken over (the handles stay
// when the effect stays). Wordart is unchanged otherwise.
bool EditWordart(TPixelWordart& Wordart, QWidget* Parent = nullptr);

// The 8 x 4 effect pictures in grid order, drawn from the envelopes.
QImage RenderEffectTiles(const QStringList& Names);
