#pragma once

#include "core/ui/LocalizerForm.h"
#include "platform/ui/FittedFileDialog.h"
#include "printing/DataSources.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;

// The open dialog of text sources: the file and how it is delimited,
// written into the "schema.ini" beside it when confirmed.
class TTextFileOpenDlg : public platform::FittedFileDialog, public TLocalizerFormBase
{
  Q_OBJECT
public:
  explicit TTextFileOpenDlg(QWidget* Parent = nullptr);

  QWidget* paOptionen;
  QFrame* Bevel1;
  QCheckBox* cbErsteZeile;
  QLabel* laFeldtrenner;
  QComboBox* cbFeldtrenner;
  QLabel* laTexttrenner;
  QComboBox* cbTexttrenner;
  QLabel* laDezimal;
  QComboBox* cbDezimal;
  QFrame* Bevel2;

  // Shows the dialog; true when a file was confirmed and its section written.
  bool Execute();
  QString FileName() const { return FFileName; }

  // The entries of the field-delimiter list.
  static QString TabEntry() { return QStringLiteral("{Tab}"); }
  static QString SpaceEntry();
  static QString NoneEntry();
  // "Format" of a field-delimiter entry and back.
  static QString FormatOfEntry(const QString& Entry);
  static QString EntryOfFormat(const QString& Format);
  // The entry of a delimiter character.
  static QString EntryOfDelimiter(QChar Delimiter);

  // Shows the section of File's "schema.ini", if there is one, and the
  // delimiter a first line "sep=;" of the file names. Confirmed unchanged,
  // the section is not written again.
  void ReadSchema(const QString& File);
  // The same from its "schema.ini" as read once (datasource::ReadSchemaIni).
  void ReadSchema(const QString& File, const TMyMemIniFile& SchemaIni);
  // The choice as it would be written for File.
  datasource::TSchemaChoice Choice(const QString& File) const;
  datasource::TSchemaChoice Choice(const QString& File, const TMyMemIniFile& SchemaIni) const;

  void AfterLocalize() override;

public slots:
  void accept() override;

private:
  // False when File has no section.
  bool ReadSection(const QString& File, const TMyMemIniFile& SchemaIni);
  // What the controls show, to tell whether the user changed it.
  QStringList Shown() const;
  QString FFileName;
  // The file whose section the controls show, as they showed it.
  QString FSectionShown;
  QStringList FShown;
  // What the controls showed when the dialog last set them (on the screen,
  // or from a section): the user has changed nothing while they show it.
  QStringList FUntouched;

protected:
  void showEvent(QShowEvent* Event) override;
};
