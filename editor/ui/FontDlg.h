#pragma once

#include "core/ui/LocalizerForm.h"
#include "document/EinzelEtikettHost.h"

class QCheckBox;
class QFontDialog;
class QLabel;
class QLineEdit;
class QListView;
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

  // The parts in V.Mixed are shown blank.
  void SetValues(const TFontDlgValues& V);
  // Changed holds the parts the user set: those chosen in the chooser (even
  // at the value a blank part had) and those that differ from the start.
  TFontDlgValues Values() const;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void WatchChooser();
  void ShowBlank(int Parts);

  QString FStartName;
  QString FStartFamily;
  // Style bits the chooser does not set (strike-out): kept as they came.
  int FKeptStyle = 0;
  TFontDlgValues FStart;
  // The parts the user chose something in.
  int FTouched = 0;
  // The chooser's parts: lists take clicks and keys, the size field typing.
  QListView* FFamilyList = nullptr;
  QListView* FStyleList = nullptr;
  QListView* FSizeList = nullptr;
  QLineEdit* FFamilyEdit = nullptr;
  QLineEdit* FStyleEdit = nullptr;
  QLineEdit* FSizeEdit = nullptr;
  QCheckBox* FUnderline = nullptr;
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
