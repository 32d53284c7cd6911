#pragma once

#include "printing/RSCatcher.h"

class QWidget;

// The dialogs of the data connection over Qt widgets.
class TQtDataSourceUi : public TDataSourceUi
{
public:
  bool ChooseSource(int& Kind, QString& File, QString& ConnectionString) override;
  bool ChooseData(TChooseDataRequest& Request) override;
  bool AskPassword(const QString& Prompt, QString& Password) override;
  std::unique_ptr<TReadProgress> Progress() override;
  void ShowError(const QString& Text) override;
  void ShowWarning(const QString& Text) override;
  void ShowMessage(const QString& Text) override;
};

// The label edition's data connection: new document windows get a
// TDataBaseConnector and its dialogs are the ones above; record filters
// and the filter and column-format dialogs of the data choice come with it.
void InstallLabelDataConnection();
