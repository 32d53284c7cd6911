#pragma once

#include <QFileDialog>

namespace platform {

// One of Qt's file dialogs that opens with its list's columns and the folder
// above the list whole in the dialog's language (FitFileDialogColumns): Qt's
// own cut "975 Bytes" and the type of a folder.
class FittedFileDialog : public QFileDialog
{
public:
  using QFileDialog::QFileDialog;

protected:
  void showEvent(QShowEvent* Event) override;
};

} // namespace platform
