#pragma once

#include "core/ui/LocalizerForm.h"
#include "document/RTFText.h"
#include "editor/ui/RTFFormatBar.h"
#include "platform/RichEdit.h"

#include <QSpinBox>

class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class TCharMapDlg;
class TRTFEditView;
class TSpeedButton;
class TkEnterAsTab;
struct TRTFRotTextDlgValues;

// Two arrows without a number field: the panel beside it shows the value.
class TRotTextUpDown : public QSpinBox
{
  Q_OBJECT
public:
  explicit TRotTextUpDown(QWidget* Parent);
};

// "Rundtext bearbeiten": the rich text of an arc text with its kerning and
// one of six placements, three along the upper arc and three along the
// lower one (read upright), each left, centred or right.
class TDlgRTFRotText : public TLocalizerForm, public TRTFFormatBar
{
  Q_OBJECT
public:
  explicit TDlgRTFRotText(QWidget* Parent = nullptr);
  ~TDlgRTFRotText() override;

  TRTFEditView* rtf;
  QMenu* pmRTFFeld;
  QGroupBox* gbKerning;
  TRotTextUpDown* udKerning;
  QLabel* panKerning;
  QGroupBox* gbAusrichtung;
  TSpeedButton* aus[6];
  QPushButton* BtnSonderzeichen;
  QPushButton* BtnOK;
  QPushButton* BtnAbbrechen;
  TkEnterAsTab* kEnterAsTab1;

  float Kerning = 1.0f;
  TRTFProperty CharFormat;
  // The figures the text may cost beside the document's others (-1: no
  // bound).
  qint64 FigureRoom = -1;

  QByteArray GetRTFText();
  void SetRTFText(const QByteArray& Rtf);
  void SetKerning(float Value);
  bool GetInverted() const;
  void SetInverted(uint8_t Value);
  void SetAlignment(uint8_t Value);
  uint8_t GetAlignment() const;
  int GetSelectedButton() const;
  void SelectButton(int Index);

  platform::RichEdit& Edit() { return FEdit; }
  TCharMapDlg* CharMap() const { return FCharMap; }

  void udKerningClick();
  void BtnSonderzeichenClick();
  void CharMapInsert(const QString& FontName, int CharCode);
  void BtnOKClick();

  void AfterLocalize() override;

protected:
  void showEvent(QShowEvent* Event) override;

private:
  void ShowKerning();

  platform::RichEdit FEdit;
  TCharMapDlg* FCharMap = nullptr;
  bool FUpdating = false;
};

// Opens the dialog on V; true on OK with V changed.
bool ExecuteRTFRotTextDlg(TRTFRotTextDlgValues& V);
