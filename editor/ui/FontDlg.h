#pragma once

#include "core/ui/LocalizerForm.h"
#include "document/EinzelEtikettHost.h"

class QFontDialog;
class QLabel;
class QPushButton;
class TVXColorPopupButton;

// "Schriftart": the font command of the Format menu. The desktop's font
// chooser (scalable fonts only, as only those scale on the label) with the
// colour of the text beside it.
class TFontDlg : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TFontDlg(QWidget* Parent = nullptr);

  QFontDialog* fdSchrift;
  QLabel* laFarbe;
  TVXColorPopupButton* cpFarbe;
  QPushButton* cmdOK;
  QPushButton* cmdAbbrechen;

  void SetValues(const TFontDlgValues& V);
  TFontDlgValues Values() const;

private:
  QString FStartName;
  QString FStartFamily;
};

// A font's style name ("Bold Italic", "Book", "ExtraLight") in the words of
// the current language, as the font chooser shows it; words it has none for
// stay as the font names them.
QString TranslatedFontStyle(const QString& Style);

// True on OK with Font taken from the dialog; Cancel leaves it.
bool ExecuteFontDlg(TFontDlgValues& Font, QWidget* Parent = nullptr);
