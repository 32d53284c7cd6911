#pragma once

#include "core/ui/LocalizerForm.h"
#include "richtext/TextbausteinGruppe.h"

#include <QPoint>
#include <QString>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

// "Textbausteine": the snippet groups as a tree on the left, the snippets of
// the selected group on the right (four lines each, every second row
// tinted); a snippet's full text shows as a hint while the mouse rests on
// it. OK hands the selected snippet's text back.
class TTextbausteinDlg : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TTextbausteinDlg(QWidget* Parent = nullptr);
  ~TTextbausteinDlg() override;

  // The selected snippet's text; empty when none is selected.
  void GetSelectedText(QString& Text) const;
  QString SelectedText() const;

  QTreeWidget* tv;
  QFrame* Bevel1;
  QListWidget* ListBox1;
  QLabel* panInfo;
  QFrame* Panel1;
  QPushButton* BtnOK;
  QPushButton* BtnAbbrechen;

  // Reads the snippet file and fills the tree (raises on text outside a
  // snippet). Done once before the dialog shows.
  void FormShow();
  void tvChange();
  void ListBox1DblClick();
  void BtnOKClick();
  void UpdateOK();
  // The mouse over the list at P (list coordinates).
  void ListBox1MouseMove(const QPoint& P);
  // The hint timer: shows the hint after the first wait, hides it once the
  // mouse has left the list.
  void HintTimerTick();
  void HideHint();
  // The hint being shown (null when none).
  QLabel* HintWindow() const { return FHint; }
  QTimer* HintTimer() const { return FTimer; }
  const TTextbausteinGruppe& Root() const { return FRoot; }

  void BeforeLocalize() override;

protected:
  void showEvent(QShowEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void AddGroup(QTreeWidgetItem* Parent, TTextbausteinGruppe& Group);
  void PlaceInfo();
  void ShowHintAt(const QPoint& Global);

  TTextbausteinGruppe FRoot;
  bool FLoaded = false;
  QTimer* FTimer;
  QLabel* FHint = nullptr;
  QString FHintText;
};

// Opens the chooser owned by Parent; true on OK with the chosen text. A
// broken snippet file raises before the chooser shows.
bool ChooseTextbaustein(QWidget* Parent, QString& Text);
