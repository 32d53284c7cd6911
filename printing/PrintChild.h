#pragma once

#include <QString>
#include <QStringList>

class TDataSet;
class TEinzelEtikett;
class TEtikett;

// What the label printer needs of the document window it prints (the
// editor's TChild implements it; tests use a fake).
class TPrintChild
{
public:
  virtual ~TPrintChild() = default;

  // The document's sheet.
  virtual TEtikett& GetEtikett() = 0;
  // The design tabs in their order: caption and design.
  virtual int DesignCount() = 0;
  virtual QString DesignCaption(int Index) = 0;
  virtual TEinzelEtikett* Design(int Index) = 0;
  // The active tab; -1 without one.
  virtual int ActiveTabIndex() = 0;
  // The main window's "Etiketten abgrenzen" item is shown and checked.
  virtual bool ClipRingChecked() = 0;

  // The records of the document's data connection; null without an open
  // data set.
  virtual TDataSet* DataSet() { return nullptr; }
  // The document's data connection holds an open data set: one label set
  // is printed per record.
  virtual bool DataSetOpen() { return DataSet() != nullptr; }
  // The document names a data source that could not be opened: its fields
  // have no records to take their values from.
  virtual bool DataSourceUnopened() { return false; }
  // Opens that source again, asking what it must; false when it still
  // cannot be opened (the user was told why) or the user cancelled.
  virtual bool ReopenDataSource() { return false; }
  // The server the records came from no longer answers: how the user
  // knows it ("user@host/database"); empty while it answers, and for
  // records of a file.
  virtual QString SilentDataServer() { return QString(); }
  // Set around every label of a record, so that rich texts draw through
  // their data-merge drawer.
  virtual void SetDataPrinting(bool /*Value*/) {}
  // The main window is switched off while a job runs.
  virtual void EnableMainWindow(bool /*Enabled*/) {}
  // The document's file (also the name proposed for a new document); a PDF
  // of it is proposed under its name.
  virtual QString DocumentFileName() { return QString(); }
  // The program's other open documents, as their windows are named: what
  // may be closed where memory held elsewhere leaves a page no room.
  virtual QStringList OtherDocuments() { return {}; }
};
