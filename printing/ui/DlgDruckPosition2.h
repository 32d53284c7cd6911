#pragma once

#include "core/ui/LocalizerForm.h"

#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QPainter;
class QPushButton;
class TDruckPositionData;
class TEtikett;
class TPaintBox;
class TSpeedButton;

// The sheet of the active document, for the print-position dialog; null
// when no document window is active. The editor installs the query.
using TActiveSheetQuery = std::function<const TEtikett*()>;
void SetActiveSheetQuery(TActiveSheetQuery Query);

// "Druckposition": the user's print offset in steps of half a millimetre,
// shown as red arrows over the sheet, with a test print of the sheet's
// outline at the offset being edited, on a printer chosen for it alone (the
// printer of the document's jobs stays as it was). OK stores the offset;
// Cancel keeps the stored one.
class TDlgDruckPosition2 : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TDlgDruckPosition2(QWidget* Parent = nullptr);
  ~TDlgDruckPosition2() override;

  TPaintBox* pbBogen;
  TSpeedButton* sbLeft;
  TSpeedButton* sbRight;
  TSpeedButton* sbUp;
  TSpeedButton* sbDown;
  QPushButton* BtnTestdruck;
  QGroupBox* GroupBox1;
  QLabel* labHori;
  QGroupBox* GroupBox2;
  QLabel* labVert;
  QPushButton* BtnOK;
  QPushButton* BtnAbbrechen;

  // The sheet shown and test-printed (upright).
  const TEtikett& GetEtikett() const { return *Etikett; }
  // The offset being edited, millimetres.
  double OffsetX() const;
  double OffsetY() const;

  void UpdateView();
  void sbLeftClick();
  void sbRightClick();
  void sbUpClick();
  void sbDownClick();
  void BtnTestdruckClick();
  void cmdOKClick();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void pbBogenPaint(QPainter& P);
  void DrawArrows(QPainter& P);

  std::unique_ptr<TEtikett> Etikett;
  std::unique_ptr<TDruckPositionData> PositionData;
};
