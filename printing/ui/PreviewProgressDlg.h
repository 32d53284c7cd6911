#pragma once

#include "core/ui/LocalizerForm.h"

#include <functional>

class QLabel;
class QPushButton;
class TSerialPreviewGenerator;
class TSheetPreviewGenerator;

// "Druckvorschau" while the preview pages are made: it runs the generator
// once it is shown and closes when the generator returns. "Sofort anzeigen"
// (or closing the window) asks the generator to stop; the pages made so far
// are shown.
class TPreviewProgressDlg : public TLocalizerForm
{
  Q_OBJECT
public:
  using TCallback = std::function<void(TPreviewProgressDlg& Dialog)>;

  explicit TPreviewProgressDlg(QWidget* Parent = nullptr);
  ~TPreviewProgressDlg() override;

  // Shows the window modally and runs Callback once, after the window is
  // shown. False when the callback failed (its error has been shown).
  bool Run(TCallback Callback);
  void SetStatus(const QString& Text);

  QLabel* Label1;
  QLabel* lblSeiten;
  QPushButton* BtnSofort;

  // The user asked to see the pages now.
  bool Stop = false;

  void BtnSofortClick();

protected:
  void showEvent(QShowEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void reject() override;

private:
  void StartGeneration();
  void Generate();

  // A window that is never painted (no screen shows it) starts after this.
  static constexpr int StartAnywayMs = 2000;

  TCallback FCallback;
  bool FStarted = false;
  bool FPaintPending = false;
  bool FRunning = false;
  bool FOk = true;
};

// A whole preview of a serial run: the pages are made in a private folder
// under the progress window, shown in the preview window and removed
// afterwards, also after an error.
void RunSerialPreview(QWidget* Owner, TSerialPreviewGenerator& Generator);
// The same for a print of sheets of several labels.
void RunSheetPreview(QWidget* Owner, TSheetPreviewGenerator& Generator);
