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

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  QString FStartName;
  QString FStartFamily;
  // Style bits the chooser does not set (strike-out): kept as they came.
  int FKeptStyle = 0;
};

// The style of Family that a text of that weight and slant is shown in: of
// the font's own style names ("Book", "Bold Oblique") the nearest in weight,
// upright or slanted as asked, and of those the plainest (shortest) name;
// empty when the desktop lists no styles for it.
QString FontStyleFor(const QString& Family, bool Bold, bool Italic);

// A font's style name ("Bold Italic", "Book", "ExtraLight") in the words of
// the current language, as the font chooser shows it; words it has none for
// stay as the font names them.
QString TranslatedFontStyle(const QString& Style);

// True on OK with Font taken from the dialog; Cancel leaves it.
bool ExecuteFontDlg(TFontDlgValues& Font, QWidget* Parent = nullptr);
