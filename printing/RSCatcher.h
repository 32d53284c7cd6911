#pragma once

#include "document/DocumentFile.h"
#include "printing/DataSet.h"
#include "printing/SourceConnection.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QIODevice;

// What the data-choice dialog works on and hands back.
struct TChooseDataRequest
{
  TSourceConnection* Source = nullptr;
  bool SingleTable = false;
  QString Table;
  QString Where; // the stored condition shown as "Filter (aktiv)"
  QString Criteria;
  int SortColumn = 0;
  // The name of the column the stored sort is on; the dialog sorts by that
  // column wherever it now stands, and tells when it is gone.
  QString SortName;
  // The stored column formats and the names of their columns (ColNames
  // empty: the formats follow the columns' order).
  QList<int> ColFormats;
  QStringList ColNames;
  // The records shown when the dialog closed with OK.
  TDataSet* DataSet = nullptr;
};

// The dialogs and questions of the data connection. The label edition's
// user interface installs them (printing/ui); without them nothing is asked
// and every choice counts as cancelled.
class TDataSourceUi
{
public:
  virtual ~TDataSourceUi() = default;
  // The source chooser: kind, file (or link text for the other kind).
  virtual bool ChooseSource(int& Kind, QString& File, QString& ConnectionString) = 0;
  virtual bool ChooseData(TChooseDataRequest& Request) = 0;
  virtual bool AskPassword(const QString& Prompt, QString& Password) = 0;
  // A cancellable progress display for a long read; may be null.
  virtual std::unique_ptr<TReadProgress> Progress() = 0;
  virtual void ShowError(const QString& Text) = 0;
  // What does not stop the source (a memo file missing, columns left out):
  // a warning, the table opens.
  virtual void ShowWarning(const QString& Text) = 0;
  virtual void ShowMessage(const QString& Text) = 0;
};

void SetDataSourceUi(TDataSourceUi* Ui);

// The sort column (1-based, negative descending, the direction of Stored)
// of the field called Name, also written in other letters; 0 when Fields
// has none of that name.
int SortColumnOf(const QList<TDataField>& Fields, const QString& Name, int Stored);
TDataSourceUi* DataSourceUi();

// The definition of a data source and its replay: the block that starts
// with "rsCatcher Stream".
class TRSCatcher
{
public:
  static const QByteArray Signature;
  // Begins the names of the formats' columns after the 13 items.
  static const QByteArray ColumnNamesMarker;

  QString SourcePath;
  QString ConnectionString;
  int SourceKind = dskAccess;
  QString SQL;
  QString SelectPart;
  QString WhereCondition;
  QString FilterCriteria;
  // The criteria as the queries and the filter dialog take them: with the
  // kind of values each row compared, which criteria saved before they
  // kept it leave to the stored condition to tell (StoredKindsNamed). The
  // stored criteria stay as they were read.
  QString QueryCriteria() const;
  QString OrderByPart;
  int SortColumn = 0;
  QString Table;
  QList<int> ColFormats;
  // The name of the column of each format; empty in a definition of an
  // older version, whose formats follow the columns' order. Stored after
  // the block's 13 items, where older readers do not look.
  QStringList ColNames;
  // Where the notes on the source go (a memo file missing, values kept as
  // text); empty: to the user. No part of the definition.
  TSourceWarning Warn;

  // Chooses the source when none is stored, then opens it. Raises
  // Exception with the cause when it cannot be opened (EAbort when the user
  // cancelled a question); false when the chooser was cancelled.
  bool Connect();
  // Fills DataSet from the open source: through the data-choice dialog or,
  // without it, from the stored definition. The source closes afterwards;
  // the records stay.
  bool Choose(TDataSet& DataSet, bool WithDialog);

  // The name of the column the stored sort is on: as the formats name it,
  // else as the ORDER BY part does; empty for no sort.
  QString SortName() const;
  // The stored sort on Fields: the column it names, wherever it stands (a
  // definition that names none: the place it had). Raises Exception naming
  // the column when Fields does not have it.
  int SortOn(const QList<TDataField>& Fields) const;

  void SaveToStream(QIODevice& S) const;
  // A block with another signature leaves the catcher as it was.
  void LoadFromStream(QIODevice& S);
  void RebuildSQL();

  // The open source between Connect and Choose.
  TSourceConnection* Source() const { return FSource.get(); }
  void CloseSource() { FSource.reset(); }

private:
  void Query(TDataSet& DataSet);
  std::unique_ptr<TSourceConnection> FSource;
};

// The data connection of a document in the label edition.
class TDataBaseConnector : public TDocumentDataConnection
{
public:
  TDataBaseConnector();
  ~TDataBaseConnector() override;

  // Database menu: attach a source through the dialogs; change its filter,
  // sort and formats; close it.
  bool OpenDataSource();
  bool ChangeFilter();
  void CloseDataSet();
  // Reopens the stored definition without dialogs; raises Exception with
  // the cause when it cannot.
  void Reconnect();
  // The definition read from the document could not be opened: no records.
  bool Unopened() const { return !FDataSet && FKeptDefinition && !FDefinition.isEmpty(); }
  // Reconnect for the user: the reason is shown when it fails; true when
  // records are attached afterwards.
  bool ReconnectShown();
  // The server of the attached records, when it no longer answers: as the
  // user knows it; empty while it answers and for files.
  QString SilentServer() const;

  TDataSet* DataSet() const { return FDataSet.get(); }
  const QString& SourceName() const { return FSourceName; }
  const QByteArray& Definition() const { return FDefinition; }

  // The file section.
  bool HasOpenDataSet() const override;
  void SaveToFiler(TEtikettFiler& Filer) override;
  void LoadFromFiler(TEtikettFiler& Filer) override;
  void Reopen() override;
  void WriteData(TEtikettFiler& Filer);

private:
  void Take(TRSCatcher& Catcher, std::unique_ptr<TDataSet> Set);
  // Reconnect, with EAbort when the user cancelled a question.
  void OpenDefinition();
  // The definition with every letter when the source was chosen here, else
  // as it was read.
  void LoadDefinition(TRSCatcher& Catcher) const;

  // The document's bytes of the definition (texts in the code page).
  QByteArray FDefinition;
  // The same with the texts in full, and the texts that the code page lost;
  // empty for a definition read from a document.
  QByteArray FFullDefinition;
  QStringList FLostTexts;
  std::unique_ptr<TDataSet> FDataSet;
  // The notes on the attached source the user was told: each once while it
  // is attached, not again at every filtering.
  QStringList FToldNotes;
  // A warning for the catcher of an operation: shown and added to Told,
  // unless Told holds it.
  static TSourceWarning TellOnce(QStringList& Told);
  QString FSourceName;
  // A definition read from a document whose source could not be opened: it
  // is saved again unchanged until the user closes it.
  bool FKeptDefinition = false;
};

// The label edition's connection for new document windows.
std::unique_ptr<TDocumentDataConnection> NewDataBaseConnector();
