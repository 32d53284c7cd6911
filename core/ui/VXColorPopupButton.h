#pragma once

#include "core/ui/OwnedPopup.h"
#include "platform/CanvasTypes.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>

class TSpeedButton;
class TVXColorPopupButton;

enum TColorButtonStyle { cbsColor, cbsBrush, cbsPen, cbsFont };

// Sections of the palette.
enum : int {
  csStandard = 1,
  csUser = 2,
  csNone = 4,
  csOther = 8,
  csGradient = 16,
  csTexture = 32,
};

// What the palette hands back (also the index of OnMenuButtonClick).
enum : int {
  ccColor = -1,
  ccNone = -2,
  ccOther = -3,
  ccGradient = -4,
  ccTexture = -5,
  ccNothing = -999,
};

// The 40 colours of the palette's standard grid (and of the colour page),
// row by row, eight a row.
extern const TColor StandardColors[40];

// The captions of the palette's text rows: German until the main window
// sets the ones of the current language. Shared by every colour button.
struct TColorPopupCaptions
{
  QString NoColor = QStringLiteral("- ohne -");
  QString MoreColor = QStringLiteral("andere Farbe...");
  QString Gradient = QStringLiteral("Farbverlauf...");
  QString Texture = QStringLiteral("Strukturfüllung...");
};
const TColorPopupCaptions& ColorPopupCaptions();
void SetColorPopupCaptions(const TColorPopupCaptions& Captions);

// The drop-down palette of a colour button: a row for no colour, the
// standard colours, the user's custom colours and rows for another colour,
// a gradient and a texture, as its sections say.
class TVXColorPopupForm : public TOwnedPopup
{
  Q_OBJECT
public:
  explicit TVXColorPopupForm(TVXColorPopupButton* Owner);

  static constexpr int PopupWidth = 154;

  int Sections() const { return FSections; }
  // Stores the sections and lays the palette out again.
  void SetSections(int Value);
  // Section rectangles and the height; run on every opening, because the
  // number of custom colours changes.
  void UpdateLayout();
  // Below the button (above it or right-aligned near the screen's edges).
  void ShowBelow();

  // The item at a point: a choice code and, for a colour cell, its colour.
  int ChoiceAt(const QPoint& P, TColor& Color) const;
  // The rectangle that is framed for the item at P (empty for none).
  QRect ItemRect(const QPoint& P) const;
  // Rectangle of one section (csNone ... csTexture), empty when not shown.
  QRect SectionRect(int Section) const;
  int HotChoice() const { return FHotChoice; }

protected:
  void Cancel() override;
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

private:
  void HotTrack(const QPoint& P, bool LeftDown);
  void PaintGrid(class QPainter& Painter, const QRect& Grid, const TColor* Colors, int Count);

  TVXColorPopupButton* FButton;
  int FSections = csStandard | csUser | csNone | csOther | csGradient;
  QRect FNone, FStandard, FUser, FOther, FGradient, FTexture;
  QList<int> FSeparators;
  int FHotChoice = ccNothing;
  TColor FHotColor = 0;
  QRect FHotRect;
  bool FHotSunken = false;
};

// A colour button of two parts: the main part shows the colour (and applies
// it again when clicked), the arrow opens the palette. The cbsColor style
// has one part that opens the palette. Always 36 x 22 pixels.
class TVXColorPopupButton : public QWidget
{
  Q_OBJECT
public:
  explicit TVXColorPopupButton(QWidget* Parent = nullptr);
  ~TVXColorPopupButton() override;

  // The colour; 1 means none. Setting it fires no event.
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TColorButtonStyle ColorButtonStyle() const { return FStyle; }
  void SetColorButtonStyle(TColorButtonStyle Value);

  // A colour was applied.
  std::function<void(QObject* Sender, TColor NewColor)> OnColorChange;
  // A text row was chosen (ccNone, ccOther, ccGradient, ccTexture).
  std::function<void(QObject* Sender, int BtnIndex)> OnMenuButtonClick;

  void DropDown();
  void CloseUp(int Choice, TColor Color);
  bool IsOpen() const { return FOpen; }
  bool Hot() const { return FHot; }

  TVXColorPopupForm* PopupForm() const { return FPopup; }
  TSpeedButton* MainButton() const { return FMain; }
  TSpeedButton* ArrowButton() const { return FArrow; }
  void UpdateGlyph();

  // The sections of each style.
  static int StyleSections(TColorButtonStyle Style);

  QSize sizeHint() const override { return {36, 22}; }

protected:
  void paintEvent(QPaintEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void changeEvent(QEvent* Event) override;

private:
  void MainClick();
  void SetHintsShown(bool Shown);

  TColor FColor = 0;
  TColorButtonStyle FStyle = cbsBrush;
  TSpeedButton* FMain;
  TSpeedButton* FArrow;
  TVXColorPopupForm* FPopup;
  bool FOpen = false;
  bool FHot = false;
};

// The small pictures of the colour buttons, drawn in code.
QImage ColorPopupStyleGlyph(TColorButtonStyle Style);
// The 5 x 3 arrow of the drop-down parts.
QImage DropDownArrowGlyph();
