#pragma once

#include "core/ui/LocalizerForm.h"
#include "printing/PrintAnswers.h"

#include <QPointer>

class QLabel;
class QPushButton;

// The cancel window of a print job ("Drucken"): what is being printed, and
// a button that aborts the printer's job. It stays on top, centred on the
// screen, without blocking; every new text lets waiting events through, so
// a click on the button arrives while the job prints. It takes the
// keyboard when it opens (and back from the program's other windows, such
// as the main window the PDF file dialog returns it to): Return, Space and
// Escape cancel, as does closing the window. When it goes, the keyboard
// goes back to the window it was opened over (Owner: not its parent,
// which the job disables while it prints), as after a dialog.
class TDlgDruckAbbrechen : public TLocalizerForm, public TPrintCancelWindow
{
  Q_OBJECT
public:
  explicit TDlgDruckAbbrechen(QWidget* Owner = nullptr);
  ~TDlgDruckAbbrechen() override;

  void SetText(const QString& Text) override;
  void AfterLocalize() override;

  QLabel* lText;
  QPushButton* cmdAbbrechen;

protected:
  // Escape and closing the window cancel the job; neither hides it.
  void reject() override;
  void closeEvent(QCloseEvent* Event) override;

private:
  void cmdAbbrechenClick();
  void TakeKeyboard();

  QPointer<QWidget> FOwner;
  bool FKeyboardAsked = false;
};

// The answers of the program's print dialogs: the cancel window is this
// one; the questions are answered by the print dialogs where they exist.
class TPrintAnswersUi : public TPrintAnswers
{
public:
  std::unique_ptr<TPrintCancelWindow> CreateCancelWindow() override;
};
