// The document window's print commands.
#include "editor/ui/Child.h"

#include "document/EinzelEtikett.h"
#include "editor/ui/Master.h"
#include "printing/EtikettPrinter.h"
#include "printing/PrintChild.h"
#include "printing/RSCatcher.h"
#include "printing/ui/DlgDruckPosition2.h"

#include <QPointer>

namespace {

// The document window as the label printer sees it.
class TChildPrintWindow : public TPrintChild
{
public:
  explicit TChildPrintWindow(TChild& Child) : FChild(Child) {}

  TEtikett& GetEtikett() override { return FChild.Etikett(); }
  int DesignCount() override { return FChild.DesignCount(); }
  QString DesignCaption(int Index) override { return FChild.Session().DesignCaption(Index); }
  TEinzelEtikett* Design(int Index) override { return &FChild.Design(Index); }
  int ActiveTabIndex() override
  {
    for (int i = 0; i < FChild.DesignCount(); ++i)
      if (&FChild.Design(i) == FChild.ActiveDesign())
        return i;
    return -1;
  }
  bool ClipRingChecked() override
  {
    return FChild.Session().ClipRingVisible() && FChild.Session().ClipRingOn();
  }
  // With records attached the job prints one label set per record.
  TDataSet* DataSet() override
  {
    TDataBaseConnector* C = FChild.Connector();
    return C ? C->DataSet() : nullptr;
  }
  bool DataSourceUnopened() override
  {
    TDataBaseConnector* C = FChild.Connector();
    return C && C->Unopened();
  }
  // As when the document was opened; a definition written back in another
  // form is a change of the document.
  bool ReopenDataSource() override
  {
    TDataBaseConnector* C = FChild.Connector();
    if (!C)
      return false;
    const QByteArray Before = C->Definition();
    const bool Open = C->ReconnectShown();
    if (C->Definition() != Before)
      FChild.SetModified(true);
    return Open;
  }
  QString SilentDataServer() override
  {
    TDataBaseConnector* C = FChild.Connector();
    return C ? C->SilentServer() : QString();
  }
  void SetDataPrinting(bool Value) override { FChild.Session().SetDataPrinting(Value); }
  void EnableMainWindow(bool Enabled) override
  {
    TMaster* M = FChild.Master();
    if (!M)
      return;
    // A disabled window drops its keyboard focus, and enabled again it
    // would give it to its first control (the toolbar's font box): the
    // control that had it (the drawing area) gets it back.
    if (!Enabled)
      FFocus = M->focusWidget();
    M->setEnabled(Enabled);
    if (Enabled && FFocus && FFocus->isVisible() && FFocus->isEnabled())
      FFocus->setFocus(Qt::OtherFocusReason);
  }
  QString DocumentFileName() override { return FChild.Session().FileName; }
  QStringList OtherDocuments() override
  {
    QStringList Names;
    if (TMaster* M = FChild.Master())
      for (TChild* Other : M->Children())
        if (Other != &FChild)
          Names << Other->windowTitle().remove(QStringLiteral("[*]"));
    return Names;
  }

private:
  TChild& FChild;
  QPointer<QWidget> FFocus;
};

} // namespace

void TChild::mnuDruckenClick()
{
  {
    TChildPrintWindow Window(*this);
    TEtikettPrinter Job(&Window);
    // Barcodes that refuse a record's value report it to the job.
    FSession->SetPrintJob(&Job);
    try {
      Job.Print();
    } catch (...) {
      FSession->SetPrintJob(nullptr);
      throw;
    }
    FSession->SetPrintJob(nullptr);
  }
  ForgetClosedWindowsPictures();
  RefreshCommands();
  InvalidateWorkArea();
}

void TChild::mnuDruckpositionClick()
{
  TDlgDruckPosition2 D(FMaster);
  D.exec();
}
