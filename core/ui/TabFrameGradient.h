#pragma once

#include "core/FillData.h"
#include "core/ui/TabFrame.h"

class QComboBox;
class QGroupBox;
class QLabel;
class TDefGradientPanel;
class TGradientPreview;
class TKVSpinEdit;
class TSpeedButton;
class TUserIniFile;
class TVXColorPopupButton;

// The gradient page: type, centre, angle, bands and colour stops of a
// gradient fill, with named gradients kept in "Gradient.ini".
class TTabFrameGradient : public TTabFrame
{
  Q_OBJECT
public:
  explicit TTabFrameGradient(QWidget* Owner);
  ~TTabFrameGradient() override;

  TGradientPreview* gp;
  QComboBox* cbGradienttyp;
  QGroupBox* gbAbstand;
  QLabel* lblAbstandX;
  QLabel* lblAbstandY;
  TKVSpinEdit* edAbstandX;
  TKVSpinEdit* edAbstandY;
  QGroupBox* gbOptionen;
  QLabel* lblWinkel;
  QLabel* lblStreifen;
  TKVSpinEdit* edWinkel;
  TKVSpinEdit* edStreifen;
  QGroupBox* gbFarbAuswahl;
  TDefGradientPanel* dgp;
  TVXColorPopupButton* cpStart;
  TVXColorPopupButton* cpMitte;
  TVXColorPopupButton* cpEnde;
  TSpeedButton* BtnNeueFarbe;
  TSpeedButton* BtnFarbeLoeschen;
  QComboBox* cbVerlaeufe;
  TSpeedButton* BtnVerlaufSpeichern;
  TSpeedButton* BtnVerlaufLoeschen;
  TSpeedButton* BtnVerlaufZurueck;
  TSpeedButton* BtnLetzterVerlauf;

  void SetFill(const TFillData& Fill);
  // The edited gradient; also stored as the last one used.
  TFillData& GetFill();

  // Where the named gradients live (looked up on every access).
  static QString GradientFileName();
  // The section a name is stored under: escaped, and never the section of
  // the last gradient used.
  static QString SectionOf(const QString& Name);
  static const QString LastGradientSection;

  void FillGradientList();
  void LoadGradient(const QString& Section);
  void SaveGradient(const QString& Name);
  void SaveLastGradient();

  void cbGradienttypChange();
  void cpColorChange(QObject* Sender, TColor Color);
  void cpMenuButtonClick(QObject* Sender, int BtnIndex);
  void dgpChange();
  void dgpSelectionChange();
  void gpChange();
  void edChange(QObject* Sender);
  void cbVerlaeufeClick();
  void BtnNeueFarbeClick();
  void BtnFarbeLoeschenClick();
  void BtnVerlaufSpeichernClick();
  void BtnVerlaufLoeschenClick();
  void BtnVerlaufZurueckClick();
  void BtnLetzterVerlaufClick();

private:
  void WriteSection(TUserIniFile& Ini, const QString& Section);

  TFillData FFill;
  bool FUpdating = false;
};

// The glyphs of the save and delete buttons.
QImage GradientSaveGlyph();
QImage GradientDeleteGlyph();
