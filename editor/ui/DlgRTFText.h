#pragma once

#include "core/ui/LocalizerForm.h"
#include "document/RTFText.h"
#include "editor/ui/RTFFormatBar.h"
#include "platform/RichEdit.h"

#include <QStringList>
#include <QTextEdit>

#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class TCharMapDlg;
class TRecordSource;
class TSpeedButton;
class TVXColorPopupButton;
class TVXMenuSpacer;
class TVXPenWidthButton;
class TZRTFloatEdit;
class TZRTTBComboBox;
class TkEnterAsTab;

// The editing view of the text dialog: pastes rich text through our reader
// (never pictures), copies our RTF with plain text, and ends a paragraph
// with Shift+Enter too. Merge fields are units of the text (see
// platform::RichEdit); what is typed next to one is text.
class TRTFEditView : public QTextEdit
{
  Q_OBJECT
public:
  TRTFEditView(platform::RichEdit& Edit, QWidget* Parent);
  // Runs on every pasted document before it is inserted.
  std::function<void(QTextDocument& Pasted)> OnBeforePaste;
  // A merge field at the caret, replacing the selection.
  void InsertField(const QString& Name);
  // Text at the caret in the caret's look, replacing the selection; CR LF,
  // CR and LF each end a paragraph.
  void InsertText(const QString& Text);

protected:
  bool canInsertFromMimeData(const QMimeData* Source) const override;
  void insertFromMimeData(const QMimeData* Source) override;
  QMimeData* createMimeDataFromSelection() const override;
  void keyPressEvent(QKeyEvent* Event) override;
  void inputMethodEvent(QInputMethodEvent* Event) override;

private:
  static bool TypesText(const QKeyEvent* Event);
  void TypeAsText(const std::function<void()>& Type);

  platform::RichEdit& FEdit;
};

// "Text bearbeiten": the rich text of a text figure with its margins and
// frame.
class TDlgRTFText : public TLocalizerForm, public TRTFFormatBar
{
  Q_OBJECT
public:
  explicit TDlgRTFText(QWidget* Parent = nullptr);
  ~TDlgRTFText() override;

  TRTFEditView* rtf;
  QLabel* Label10;
  TZRTTBComboBox* cbZoom;
  TVXMenuSpacer* VXMenuSpacer8;
  QGroupBox* GroupBox1;
  QLabel* lblRandLinks;
  QLabel* lblRandRechts;
  QLabel* lblRandOben;
  QLabel* lblRandUnten;
  TZRTFloatEdit* edRandLinks;
  TZRTFloatEdit* edRandRechts;
  TZRTFloatEdit* edRandOben;
  TZRTFloatEdit* edRandUnten;
  QCheckBox* cbRahmenAnzeigen;
  QGroupBox* GroupBox2;
  TSpeedButton* BtnEcke;
  TSpeedButton* BtnFase;
  TSpeedButton* BtnRund;
  QLabel* lblRadius;
  QLabel* lblRadiusMM;
  TZRTFloatEdit* edRadius;
  TVXPenWidthButton* pwStift;
  TVXColorPopupButton* cpStift;
  QPushButton* BtnSonderzeichen;
  QPushButton* BtnDBFeldEinfuegen;
  QMenu* pmDBFelder;
  QPushButton* BtnTextbaustein;
  QPushButton* BtnAudioCD;
  QMenu* pmRTFFeld;
  QPushButton* BtnOK;
  QPushButton* BtnAbbrechen;
  TkEnterAsTab* kEnterAsTab1;

  void SetProperties(const TRTFTextDlgProperties& P);
  void GetProperties(TRTFTextDlgProperties& P);
  // Null: no data source (the field button stays hidden).
  void SetDataSet(TRecordSource* DataSet) { FDataSet = DataSet; }

  void SetRTF(const QByteArray& Rtf);
  QByteArray GetRTF();
  platform::RichEdit& Edit() { return FEdit; }
  uint8_t CornerStyle() const { return FCornerStyle; }
  void SetCornerStyle(uint8_t Style);
  TCharMapDlg* CharMap() const { return FCharMap; }
  int Zoom() const { return FZoom; }

  // What showing does: the bar follows the caret, the field button its data.
  void PrepareShow();
  void rtfBeforePasteEvent(QTextDocument& Pasted);
  void cbZoomChange();
  void sbRahmenClick(int Tag);
  void cbRahmenAnzeigenClick();
  void cpStiftMenuButtonClick();
  void BtnSonderzeichenClick();
  void InsertSymbolChar(const QString& FontName, int CharCode);
  void InsertField(const QString& Name);
  void BuildFieldMenu();
  // The audio CD's artist, title and track list at the caret.
  void BtnAudioCDClick();
  // A text snippet from the chooser at the caret.
  void BtnTextbausteinClick();
  void BtnOKClick();

  void AfterLocalize() override;

protected:
  void showEvent(QShowEvent* Event) override;

private:
  platform::RichEdit FEdit;
  class QGraphicsView* FZoomView = nullptr;
  uint8_t FCornerStyle = 0;
  TRTFProperty FProperty;
  TRecordSource* FDataSet = nullptr;
  TCharMapDlg* FCharMap = nullptr;
  int FZoom = 100;
};

// Opens the dialog on P; true on OK with P changed.
bool ExecuteRTFTextDlg(TRTFTextDlgProperties& P, TRecordSource* DataSet = nullptr);
