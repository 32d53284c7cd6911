#pragma once

#include "core/ui/LocalizerForm.h"
#include "document/FigureDialogs.h"

#include <cstdint>

class QGroupBox;
class QLabel;
class QPushButton;
class TkEnterAsTab;
class TZRTFloatEdit;

// "Element Position": centre, size and angle of one figure.
class TDlgPosition : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TDlgPosition(QWidget* Parent = nullptr);

  QGroupBox* gbPosition;
  QLabel* lHori;
  QLabel* lVert;
  TZRTFloatEdit* edHori;
  TZRTFloatEdit* edVert;
  QGroupBox* gbSize;
  QLabel* lWidth;
  QLabel* lHeight;
  TZRTFloatEdit* edWidth;
  TZRTFloatEdit* edHeight;
  QGroupBox* gbWinkel;
  QLabel* lWinkel;
  TZRTFloatEdit* edWinkel;
  QPushButton* cmdOK;
  QPushButton* cmdAbbrechen;
  TkEnterAsTab* kEnterAsTab1;

  // Bit 0 centre, bit 1 size, bit 2 size with the aspect ratio kept, bit 3
  // angle: the parts whose bit is clear are disabled.
  void SetEnabledParts(uint8_t Flags);
  uint8_t EnabledParts() const { return FFlags; }
  // Width over height as the dialog was shown (99999999999 at height 0).
  double Ratio() const { return FRatio; }
  // The ratio from the edits' values.
  void TakeRatio();

protected:
  void showEvent(QShowEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  uint8_t FFlags = 0;
  double FRatio = 1;
};

// The editor's dialogs for the figures.
class TEditorFigureDialogs : public TFigureDialogs
{
public:
  bool ExecutePositionDlg(TPositionDlgValues& V) override;
  bool ExecuteTrackTabelleDlg(TVXTrackTabelleData& Tracks) override;
  bool ExecuteDirTreeDlg(TVXTreeData& Tree) override;
  // A new text starts in the font of the toolbar (SetNewTextFont).
  bool ExecuteRTFTextDlg(TRTFTextDlgProperties& P, TRecordSource* DataSet) override;
  bool ExecuteBarcodeDlg(TVXBarcode& Barcode, TRecordSource* DataSet) override;
  bool ExecuteWordartDlg(TPixelWordart& Wordart) override;
  bool ExecuteZaehlerfeldDlg(TZaehlerfeldValues& V) override;
  bool ExecuteRotTextDlg(QString& Text, double& Kerning, uint8_t& Style) override;
  bool ExecuteFieldSelectDlg(const TFeldListe& List, QString& Name, QString& Value) override;
  bool ExecuteRTFRotTextDlg(TRTFRotTextDlgValues& V) override;
  bool ExecuteCharSymbolDlg(TKonturList& Contours, float& Aspect) override;
  bool ExecuteDirOutlineDlg(TVXOutlDataList& Folders, bool& ShowPlus, bool& ShowFolders, bool& ShowLines,
                            int32_t& Columns) override;
};

// The font new rich texts are written in (the toolbar's when the tool is
// used).
void SetNewTextFont(const QString& Name, int Size);
