#include "printing/ui/DataSourceUi.h"

#include "core/Localizer.h"
#include "platform/Services.h"
#include "printing/FilterFelder.h"
#include "printing/ui/CatchFilterDlg.h"
#include "printing/ui/ChooseDataDlg.h"
#include "printing/ui/ColFormatDlg.h"
#include "printing/ui/OpenDBVorAuswahl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QProgressDialog>

#include <limits>

namespace {

QWidget* Owner() { return QApplication::activeWindow(); }

// Shown only when a read takes longer than a moment, and only by the read
// itself: Qt's own timer would bring it up later too, over a message about
// the read (a damaged file) that then lost the keyboard to it.
class TProgressDialog : public TReadProgress
{
public:
  TProgressDialog()
    : FDialog(GetLangText(QStringLiteral("IDS_DQ_LESEN")), GetLangText(QStringLiteral("IDS_mbCancel")), 0,
              1000, Owner()),
      FOuter(GCurrent)
  {
    FDialog.setWindowModality(Qt::WindowModal);
    // Qt's timer runs from the dialog's making and is set again only at
    // the value's minimum: without it the window came up over a message
    // left open for four seconds and kept the message's button from the
    // user.
    FDialog.setValue(0);
    FDialog.setMinimumDuration(std::numeric_limits<int>::max());
    FDialog.setAutoClose(false);
    FDialog.setAutoReset(false);
    FStarted.start();
    GCurrent = this;
  }
  ~TProgressDialog() override { GCurrent = FOuter; }
  TProgressDialog(const TProgressDialog&) = delete;
  TProgressDialog& operator=(const TProgressDialog&) = delete;

  // A message about the read (columns it cannot read, a damaged file) comes
  // while the read runs: the window-modal display would keep the mouse and
  // the keyboard from it. It steps aside, and comes back a moment later
  // when the read goes on.
  static void StepAside()
  {
    for (TProgressDialog* P = GCurrent; P; P = P->FOuter)
      if (P->FDialog.isVisible()) {
        P->FDialog.hide();
        P->FStarted.restart();
      }
  }
  bool Step(qint64 Done, qint64 Total) override
  {
    if (Total > 0)
      FDialog.setValue(int(qBound(qint64(0), Done * 1000 / Total, qint64(999))));
    else
      FDialog.setRange(0, 0);
    if (!FDialog.isVisible() && FStarted.elapsed() >= ShowAfterMs)
      FDialog.show();
    // The user's clicks and keys wait for the read until this window is up
    // and keeps them from the window below: a click that chose a table
    // would else choose it again in the middle of its own read.
    QCoreApplication::processEvents(FDialog.isVisible() ? QEventLoop::AllEvents
                                                        : QEventLoop::ExcludeUserInputEvents);
    return !FDialog.wasCanceled();
  }

private:
  static constexpr qint64 ShowAfterMs = 700;
  static inline TProgressDialog* GCurrent = nullptr;
  QProgressDialog FDialog;
  QElapsedTimer FStarted;
  TProgressDialog* FOuter;
};

} // namespace

bool TQtDataSourceUi::ChooseSource(int& Kind, QString& File, QString& ConnectionString)
{
  TOpenDBVorAuswahl d(Owner());
  if (d.exec() != QDialog::Accepted)
    return false;
  Kind = d.SourceKind;
  File = d.FileName;
  ConnectionString = d.ConnectionString;
  return true;
}

bool TQtDataSourceUi::ChooseData(TChooseDataRequest& Request)
{
  TChooseDataDlg d(Request, Owner());
  return d.exec() == QDialog::Accepted;
}

bool TQtDataSourceUi::AskPassword(const QString& Prompt, QString& Password)
{
  bool ok = false;
  Password =
    QInputDialog::getText(Owner(), platform::ApplicationTitle(), Prompt, QLineEdit::Password, QString(), &ok);
  return ok;
}

std::unique_ptr<TReadProgress> TQtDataSourceUi::Progress() { return std::make_unique<TProgressDialog>(); }

void TQtDataSourceUi::ShowError(const QString& Text)
{
  TProgressDialog::StepAside();
  platform::ShowError(Text);
}

void TQtDataSourceUi::ShowWarning(const QString& Text)
{
  TProgressDialog::StepAside();
  platform::Messages().MessageBox(Text, QString(), platform::MsgType::Warning, platform::mbOK);
}

void TQtDataSourceUi::ShowMessage(const QString& Text)
{
  TProgressDialog::StepAside();
  platform::ShowMessage(Text);
}

void InstallLabelDataConnection()
{
  static TQtDataSourceUi Ui;
  SetDataSourceUi(&Ui);
  SetDataConnectionFactory(&NewDataBaseConnector);
  RegisterFilterModel();
  ChooseDataHooks().Filter = &ExecuteCatchFilterDlg;
  ChooseDataHooks().ColFormat = [](QWidget* Owner, int Kind, int& Format) {
    return ExecuteColFormatDlg(Kind, Format, Owner);
  };
}
