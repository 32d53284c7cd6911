#pragma once

#include "core/ui/LocalizerForm.h"

#include <QStringList>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class TFeldListe;

// "Feld auswählen": the design's variable fields; the chosen one's content
// is edited on a copy of the values.
class TDlgTextField : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TDlgTextField(QWidget* Parent = nullptr);

  static constexpr int MaxDataLength = 250;

  // Lists the names, copies the values, selects the first field.
  void SetFeldListe(const TFeldListe& Liste);
  // Shows the copied value of the selected field; none selected disables
  // the edit.
  void lbFieldsClick();
  // The edit's text becomes the copied value of the selected field.
  void StoreData();
  // The copied values, in the order of the list.
  const QStringList& Values() const { return FValues; }

  QLabel* Label1;
  QListWidget* lbFields;
  QLabel* Label2;
  QPlainTextEdit* edData;
  QPushButton* BtnOK;
  QPushButton* BtnAbbrechen;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  QStringList FValues;
  int FShownRow = -1;
};

// The dialog over List with Name selected when it is one of the names; on
// OK with a field selected, its name and edited value. False on Cancel and
// when no field is selected (an empty list).
bool ExecuteFieldSelectDlg(const TFeldListe& List, QString& Name, QString& Value, QWidget* Owner = nullptr);
