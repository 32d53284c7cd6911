#pragma once

#include "printing/FilterFelder.h"

#include <QTableWidget>

class QLineEdit;

// The conditions of the filter dialog: 8 rows of field, comparison and
// value. Field and comparison are chosen from drop-down lists (the fields of
// the data source; the comparisons of the field's kind); the value is typed,
// checked key by key and when the cell is left. In a date row "H" puts in
// today's date and "+" / "-" move the date by a day.
class TFiltergrid : public QTableWidget
{
  Q_OBJECT
public:
  explicit TFiltergrid(QWidget* Parent = nullptr);

  TFilterRows Rows;
  TFilterFelder& Felder() { return Rows.Felder; }

  void GetConditions(QStringList& Conditions) const { Rows.GetConditions(Conditions); }
  QString GetCriteria() const { return Rows.GetCriteria(); }
  // False (nothing changed) unless the text has 24 parts; Kinds and Signs
  // as TFilterRows::SetCriteria takes them.
  bool SetCriteria(const QString& Text, const QString& Kinds = QString(), const QString& Signs = QString());

  // The cells show the rows again.
  void Refresh();
  // The first row becomes the current one.
  void GotoFirstRow();
  // A cell's text as if the user had chosen or typed it.
  void SetCellText(int Row, int Column, const QString& Text);

  // What a key does in the value editor of Row: false when it is used up
  // (today's date, a day on or back, a decimal sign put in as the locale's,
  // or a refused key: a beep, in a number the row's error text).
  bool ValueKey(int Row, QLineEdit* Editor, QChar Key);
  // Whether a value may leave its cell; shows the row's message when not.
  // A number's decimal sign becomes the locale's.
  bool AcceptValue(int Row, QString& Text);
  // Whether the last value that left its cell was refused and its cell is
  // not yet open again with it.
  bool ValueRefused() const { return FValueRefused; }
  // Opens the value editor of a cell again with a refused text.
  void EditAgain(const QModelIndex& Index, const QString& Text);
  // Closes the open editor without taking or checking its text.
  void DiscardEdit();

protected:
  void resizeEvent(QResizeEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  // Enter in a cell's editor is the dialog's: it moves on like Tab, and the
  // cell takes its text as the editor loses the focus.
  void keyPressEvent(QKeyEvent* Event) override;

private:
  void RefreshRow(int Row);
  bool FRefreshing = false;
  bool FValueRefused = false;
};
