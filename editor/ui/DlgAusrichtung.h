#pragma once

#include "core/ui/LocalizerForm.h"

#include <cstdint>

class QFrame;
class QPushButton;
class TSpeedButton;

// "Textausrichtung einstellen": horizontal and vertical alignment of a text
// with a preview of a wrapped sample.
class TDlgAusrichtung : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TDlgAusrichtung(QWidget* Parent = nullptr);

  TSpeedButton* cmdHLeft;
  TSpeedButton* cmdHCenter;
  TSpeedButton* cmdHRight;
  TSpeedButton* cmdHFull;
  TSpeedButton* cmdVTop;
  TSpeedButton* cmdVCenter;
  TSpeedButton* cmdVBottom;
  QFrame* pb;
  QPushButton* cmdOK;
  QPushButton* cmdAbbrechen;

  // Pushes the buttons of H (0..3) and V (0..2) down; other values leave
  // left and top.
  void SetAlignment(uint8_t H, uint8_t V);
  uint8_t HAlign() const;
  uint8_t VAlign() const;
  // The preview's wrapping flags of the buttons that are down.
  int PreviewFlags() const { return FFlags; }
  static QString SampleText();

protected:
  void showEvent(QShowEvent* Event) override;

private:
  void UpdatePreview();
  int FFlags = 0;
};

// True on OK with H and V taken from the buttons; Cancel leaves both.
bool ExecuteTextAlignDlg(uint8_t& HAlign, uint8_t& VAlign);
