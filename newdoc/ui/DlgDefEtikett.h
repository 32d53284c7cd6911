#pragma once

#include "core/ui/LocalizerForm.h"

#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class TEtikett;
class TkEnterAsTab;
class TZRTFloatEdit;
class TZRTIntegerEdit;

// "Etikett definieren": a sheet of the user's own, entered on a sketch of
// four labels with their margins, gaps and sizes.
class TDlgDefEtikett : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TDlgDefEtikett(QWidget* Parent = nullptr);

  TZRTFloatEdit* edRX;
  TZRTFloatEdit* edRY;
  TZRTFloatEdit* edAX;
  TZRTFloatEdit* edAY;
  TZRTFloatEdit* edX;
  TZRTFloatEdit* edY;
  TZRTIntegerEdit* edNX;
  TZRTIntegerEdit* edNY;
  QLabel* lBezeichnung;
  QLineEdit* edBezeichnung;
  QWidget* Sketch;
  QPushButton* cmdOK;
  QPushButton* cmdAbbrechen;
  TkEnterAsTab* kEnterAsTab1;

  // The keys of the messages of every failing check, in order.
  QStringList FailedChecks() const;
  // The sheet's margins, gaps, sizes, counts and description.
  void SetValues(const TEtikett& E);
  void GetValues(TEtikett& E) const;

  // Shows every failing check; closes with OK only when none fails.
  void cmdOKClick();
};
