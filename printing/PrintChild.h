#pragma once

#include <QString>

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
  // Set around every label of a record, so that rich texts draw through
  // their data-merge drawer.
  virtual void SetDataPrinting(bool /*Value*/) {}
  // The main window is switched off while a job runs.
  virtual void EnableMainWindow(bool /*Enabled*/) {}
  // The document's file (also the name proposed for a new document); a PDF
  // of it is proposed under its name.
  virtual QString DocumentFileName() { return QString(); }
};
