#pragma once

#include "core/ui/LocalizerForm.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TkEnterAsTab;
class TRecordSource;
class TScaleCanvas;
class TVXBarcode;
class TVXCtrlFocus;

namespace platform {
class Canvas;
}

// "Barcode bearbeiten": type, text (or a data field), add-on and options of
// one barcode with a live preview. The dialog works on a barcode of its own;
// EditBarcode copies the settings in and, on OK, back out.
class TBarcodeDlg : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TBarcodeDlg(QWidget* Parent = nullptr);
  ~TBarcodeDlg() override;

  // The dialog's own barcode (70 x 20 mm about the origin).
  TVXBarcode& Barcode() const { return *FBarcode; }
  // The records to choose a field from; null for none. Not owned.
  TRecordSource* DataSet = nullptr;

  QGroupBox* GroupBox1;
  QComboBox* cbTyp;
  QGroupBox* GroupBox2;
  QFrame* panDBFeld;
  QLabel* Label1;
  QComboBox* cbDatenbankfelder;
  QFrame* Panel1;
  QLabel* lblText;
  QLineEdit* edText;
  QLabel* lblZusatz;
  QLineEdit* edZusatz;
  QLabel* lblPruefzifferB;
  QLabel* lblPruefziffer;
  QLabel* lblValidEntriesB;
  QLabel* lblValidEntries;
  QGroupBox* GroupBox3;
  QCheckBox* chPruefziffer;
  QCheckBox* chTextAnzeigen;
  QCheckBox* chAECOCcompatible;
  QLabel* lblAECOC;
  QFrame* panPreview;
  QWidget* pbPreview;
  QPushButton* BtnOK;
  QPushButton* BtnAbbrechen;
  TkEnterAsTab* kEnterAsTab1;
  TVXCtrlFocus* VXCtrlFocus1;

  // The handlers, as the controls call them.
  void FormShow();
  void cbTypChange();
  void edTextChange();
  void edZusatzChange();
  void chPruefzifferClick();
  void chTextAnzeigenClick();
  void chAECOCcompatibleClick();
  void cbDatenbankfelderChange();
  void pbPreviewPaint(platform::Canvas& Canvas);
  // Key presses of both text boxes; false when the key was refused.
  bool FilterKey(QLineEdit* Edit, QChar& Key);

  void UpdateControls();
  // Typing limits of the two boxes (0: none). Unlike QLineEdit's maximum
  // they never cut a text that is already there.
  int TextLimit = 0;
  int AddOnLimit = 0;
  void EnableTextEntry(bool Value);
  // The preview's scaled canvas (for a look at its zoom).
  TScaleCanvas& PreviewCanvas() const { return *FPreviewCanvas; }

protected:
  void showEvent(QShowEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void LoadFieldValue(const QString& Name);

  std::unique_ptr<TVXBarcode> FBarcode;
  std::unique_ptr<platform::Canvas> FScratch;
  std::unique_ptr<TScaleCanvas> FPreviewCanvas;
  bool FShown = false;
  // The boxes' lengths before the change being made: a limit never cuts
  // what a box held already (a stored text longer than the limit).
  int FTextBefore = 0;
  int FAddOnBefore = 0;
};

// Edits Barcode's type, text, add-on, check digit, text line, AECOC and
// field name in the dialog; DataSet offers its fields (null: none). True on
// OK; Barcode is unchanged otherwise.
bool EditBarcode(TVXBarcode& Barcode, TRecordSource* DataSet, QWidget* Parent = nullptr);
