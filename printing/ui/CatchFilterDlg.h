#pragma once

#include "core/ui/LocalizerForm.h"

#include <QList>

class QPushButton;
class QRadioButton;
class QTabWidget;
struct TDataField;
class TFiltergrid;
class TkEnterAsTab;

// "Filter": up to eight conditions on the fields of the data source,
// joined by AND ("alle Kriterien") or OR ("beliebige Kriterien"). Results:
// 1 OK, 2 Cancel, 8 "Alle anzeigen" (no filter).
class TCatchFilterDlg : public TLocalizerForm
{
  Q_OBJECT
public:
  enum { mrOK = 1, mrCancel = 2, mrAll = 8 };

  explicit TCatchFilterDlg(QWidget* Parent = nullptr);

  // The WHERE text in the stored form; raises Exception for a value that
  // does not convert.
  QString GetWhere() const;
  QString GetCriteriaText() const;
  void SetCriteriaText(const QString& Text);

  QTabWidget* PageControl1;
  QWidget* tsFilter;
  QRadioButton* rbAlleKriterien;
  QRadioButton* rbBeliebigeKriterien;
  TFiltergrid* FGrid;
  QPushButton* BtnLeeren;
  QPushButton* BtnOK;
  QPushButton* BtnAbbrechen;
  TkEnterAsTab* kEnterAsTab1;

  void BtnOKClick();

  void AfterLocalize() override;
  void reject() override;
  // Any result but OK drops the value being typed unchecked.
  void done(int Result) override;
};

// The filter dialog over the fields of a data source; Criteria and Where in
// and out. Returns 1, 2 or 8 as the dialog closed.
int ExecuteCatchFilterDlg(QWidget* Owner, const QList<TDataField>& Fields, QString& Criteria, QString& Where);
