#pragma once

#include "core/ui/SpeedButton.h"

#include <functional>

class QMenu;

// Shows the snap-grid width and offers six widths in a menu, in millimetres
// or, with ShowInch, in inches (stored in millimetres either way).
class TVXRastenButton2 : public TSpeedButton
{
  Q_OBJECT
public:
  explicit TVXRastenButton2(QWidget* Parent = nullptr);

  static const double MetricPresets[6];
  static const double InchPresets[6];

  // Millimetres.
  double GitterWeite() const { return FGitterWeite; }
  void SetGitterWeite(double Value);
  bool ShowInch() const { return FShowInch; }
  // Switched on at the width 1 mm, the width becomes 0.05 inch (no event).
  void SetShowInch(bool Value);

  std::function<void(QObject* Sender, double Value)> OnGWChange;
  // Asked for another width; Value stays -1 for none.
  std::function<void(QObject* Sender, double& Value)> OnGitterDlg;

  // What the button shows ("1.0 mm", "0.050"").
  QString GlyphText() const;
  // Rebuilds the menu and returns it (Tag in each action's data).
  QMenu* BuildMenu();
  void ItemChosen(int Tag);

private:
  void UpdateGlyph();

  double FGitterWeite = 1.0;
  bool FShowInch = false;
  QMenu* FMenu;
};
