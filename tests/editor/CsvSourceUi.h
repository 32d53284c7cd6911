#pragma once

// The user of the data-source dialogs, scripted: the chooser yields a text
// file, the data choice takes its first table; errors are kept.

#include "printing/RSCatcher.h"
#include "printing/SourceConnection.h"

#include <QString>
#include <QStringList>

#include <memory>

class CsvSourceUi : public TDataSourceUi
{
public:
  QString File;
  QStringList Errors;
  QStringList Warnings;
  bool ChooseSource(int& Kind, QString& F, QString& Link) override
  {
    Kind = dskText;
    F = File;
    Link.clear();
    return true;
  }
  bool ChooseData(TChooseDataRequest& R) override
  {
    R.Table = R.Source->Tables().value(0);
    R.Source->Run(TQuerySpec{R.Table, R.Criteria, R.SortColumn}, *R.DataSet, nullptr);
    return true;
  }
  bool AskPassword(const QString&, QString&) override { return false; }
  std::unique_ptr<TReadProgress> Progress() override { return nullptr; }
  void ShowError(const QString& Text) override { Errors << Text; }
  void ShowWarning(const QString& Text) override { Warnings << Text; }
  void ShowMessage(const QString&) override {}
};
