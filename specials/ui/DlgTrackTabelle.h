#pragma once

#include "core/ui/LocalizerForm.h"

#include <memory>

class QCheckBox;
class QPushButton;
class QTableWidget;
class TVXTrackTabelleData;

// "Titeltabelle": the tracks of a CD track table in a grid (number, title,
// time), the two column switches, and reading the tracks of an audio CD.
class TDlgTrackTabelle : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TDlgTrackTabelle(QWidget* Parent = nullptr);
  ~TDlgTrackTabelle() override;

  // Track rows the grid always has; a longer table gets a row per track.
  static constexpr int MinTrackRows = 99;

  QTableWidget* sgTracks;
  QCheckBox* chTracknummer;
  QCheckBox* chTrackLength;
  QPushButton* BtnAudioCD;
  QPushButton* BtnOK;
  QPushButton* BtnAbbrechen;

  TVXTrackTabelleData& Data() const { return *FData; }

  void SetData(const TVXTrackTabelleData& Source);
  // The grid into Data: rows up to the last one with a title or a time.
  void GetData();
  void ClearRows();
  void BtnOKClick();
  void BtnAudioCDClick();
  // Enter: to the next column, from the last one to the title of the next
  // row, from the last row back to the first.
  void MoveOnEnter();

  void AfterLocalize() override;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void showEvent(QShowEvent* Event) override;

private:
  void SetRowCount(int Tracks);
  void SetCell(int Row, int Col, const QString& Text);
  QString Cell(int Row, int Col) const;
  std::unique_ptr<TVXTrackTabelleData> FData;
  bool FShown = false;
};

// Edits Data in the dialog; true (and Data changed) on OK.
bool EditTrackTabelle(TVXTrackTabelleData& Data, QWidget* Parent = nullptr);
