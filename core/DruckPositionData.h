#pragma once

#include <QString>

// The user's print offset in millimetres, added to every label position:
// many printers place the page a little off. One offset serves every
// printer; it is stored in section "Drucker" ("OffsetX", "OffsetY") in the
// portrait frame of the paper. A holder made for landscape pages turns it
// by the printer's landscape angle.
class TDruckPositionData
{
public:
  // Loads at once.
  explicit TDruckPositionData(bool Rotated);

  const bool Rotated;
  // Positive to the right and downwards on the page as printed.
  double OffsetX = 0;
  double OffsetY = 0;

  void Load();
  void Save();
  // "1,5 mm nach rechts", "0,5 mm nach links" or "keine Verschiebung".
  QString GetOffsetXText() const;
  // "2 mm nach unten", "2 mm nach oben" or "keine Verschiebung".
  QString GetOffsetYText() const;
};
