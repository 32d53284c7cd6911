#pragma once

#include "core/ui/LocalizerForm.h"

#include <functional>
#include <memory>

class QFrame;
class QPushButton;
class QTabBar;
class TBelvoDateiNeuSuche;
class TEtikett;
class TQuiraSoftDateiNeuEtiketten;
class TQuiraSoftDateiNeuSuche;
class TQuirasoftDateiNeuForm;

// "Neue Datei anlegen": the label edition's New dialog. The user picks an
// article of the built-in catalogues on one of its pages; OK fills Etikett
// with that article's sheet.
class TQuiraSoftDateiNeu : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TQuiraSoftDateiNeu(QWidget* Parent = nullptr);
  ~TQuiraSoftDateiNeu() override;

  QTabBar* tab;
  QFrame* panContainer;
  QPushButton* BtnOK;
  QPushButton* BtnCancel;

  // The result.
  std::unique_ptr<TEtikett> Etikett;
  TQuiraSoftDateiNeuSuche* Suche = nullptr;
  TQuiraSoftDateiNeuEtiketten* Etiketten = nullptr;
  TBelvoDateiNeuSuche* BelvoSuche = nullptr; // only in English and French

  // Confirms the dialog as OK does.
  void CloseDialog();
  static bool HasBelvoTab();
  void CreatePages();
  void tabChange();
  void BtnOKClick();
  // The page of the current tab.
  TQuirasoftDateiNeuForm* CurrentPage() const;
  void AfterLocalize() override;
};

// The New command of the label edition: the dialog over MainForm; on OK,
// CreateDocument makes the document window on the chosen sheet while the
// main window does not repaint and the wait cursor shows. False when the
// dialog was cancelled. Exceptions of CreateDocument go on to the caller.
bool ExecuteDateiNeu(QWidget* MainForm, const std::function<void(const TEtikett&)>& CreateDocument);
