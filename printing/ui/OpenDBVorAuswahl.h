#pragma once

#include "core/ui/LocalizerForm.h"

#include <QStringList>

class QKeyEvent;
class QLabel;
class QPushButton;

// "Datenquelle öffnen": the kind of source and its file (or link).
class TOpenDBVorAuswahl : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TOpenDBVorAuswahl(QWidget* Parent = nullptr);

  QLabel* Label1;
  QPushButton* BtnMSAccess;
  QPushButton* BtnDBase;
  QPushButton* BtnMSExcel;
  QPushButton* BtnText;
  QPushButton* BtnAndereQuelle;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;
  QPushButton* cmdAbbrechen;

  // What the user chose (kept when the window closes with OK).
  QString FileName;
  int SourceKind = 0;
  QString ConnectionString;

  // The kind a file button yields for the filter entry chosen (0-based).
  static int KindOf(int ButtonTag, int FilterIndex);
  // Filters as "Text|pattern|Text|pattern"; the Qt dialog's entries.
  static QStringList QtFilters(const QString& Filter);

  void ButtonClick(int Tag);

  // Where the file dialogs start: the folder of the last source chosen in
  // this run, else the user's documents folder.
  static QString StartFolder();

protected:
  // A button's number pressed without Alt presses it, as in the dialogs of
  // the platform the window comes from: no control here takes typed text.
  void keyPressEvent(QKeyEvent* Event) override;
  // The file dialogs; false when cancelled. Tests answer here.
  virtual bool AskFile(const QString& Title, const QString& Filter, QString& File, int& FilterIndex);
  virtual bool AskTextFile(QString& File);
  virtual bool AskLink(QString& Link);
};
