/*
 * Lets the user pick the application printer from the installed queues and keeps that choice
 * provisional until the dialog closes. The constructor remembers the current index, paper and
 * orientation. ApplySelection switches to the selected printer, and the settings button calls it
 * early so the driver dialog concerns that printer. done applies the choice on OK, or restores the
 * remembered printer, orientation and paper on any other result.
 */
#include "editor/ui/DlgSelPrinter.h"

#include "core/PrinterSupport.h"
#include "core/ui/CommandWrapper.h"
#include "platform/CanvasPrinter.h"
#include "platform/Services.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TDlgSelPrinter::TDlgSelPrinter(QWidget* Parent) : TLocalizerForm(Parent)
{
  setObjectName(QStringLiteral("DlgSelPrinter"));
  setWindowTitle(QStringLiteral("Drucker auswählen"));
  auto* v = new QVBoxLayout(this);
  lbDrucker = new QListWidget(this);
  lbDrucker->setObjectName(QStringLiteral("lbDrucker"));
  lDrucker = new QLabel(QStringLiteral("&Drucker:"), this);
  lDrucker->setObjectName(QStringLiteral("lDrucker"));
  lDrucker->setBuddy(lbDrucker);
  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  cmdAbbrechen->setObjectName(QStringLiteral("cmdAbbrechen"));
  cmdEinstellung = new QPushButton(QStringLiteral("&Einstellungen..."), this);
  cmdEinstellung->setObjectName(QStringLiteral("cmdEinstellung"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdEinstellung);
  buttons->addStretch(1);
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdAbbrechen);
  v->addWidget(lDrucker);
  v->addWidget(lbDrucker, 1);
  v->addLayout(buttons);
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(cmdAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  connect(cmdEinstellung, &QPushButton::clicked, this,
          [this] { RunCommand([&] { cmdEinstellungClick(); }); });
  connect(lbDrucker, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  resize(340, 240);

  platform::PrinterDevice& p = platform::ApplicationPrinter();
  // Queues added or deleted since the program started.
  RefreshPrinterList();
  // List rows follow the order of InstalledPrinters, so a row number is used directly as a printer
  // index everywhere below.
  for (const QString& name : p.InstalledPrinters())
    lbDrucker->addItem(PrinterDisplayName(name));
  FOriginal = p.PrinterIndex();
  FPaper = p.Paper();
  FOrientation = p.Orientation();
  // A current index of -1, or one beyond the list, leaves no row selected; OK then changes
  // nothing.
  if (FOriginal >= 0 && FOriginal < lbDrucker->count())
    lbDrucker->setCurrentRow(FOriginal);
  Loaded();
}

void TDlgSelPrinter::ApplySelection()
{
  platform::PrinterDevice& p = platform::ApplicationPrinter();
  const int row = lbDrucker->currentRow();
  // Choosing the printer that is already current returns early, so its paper is not taken over
  // again.
  if (row < 0 || row == p.PrinterIndex())
    return;
  p.SetPrinterIndex(row);
  GetPrinterSupport().TakeOverPaper();
}

void TDlgSelPrinter::cmdEinstellungClick()
{
  // The settings belong to the printer chosen here: it becomes the
  // current one now, and goes back on Cancel.
  ApplySelection();
  platform::WaitCursor wait;
  GetPrinterSupport().ShowProperties();
}

void TDlgSelPrinter::done(int Result)
{
  RunCommand([&] {
    platform::PrinterDevice& p = platform::ApplicationPrinter();
    if (Result == QDialog::Accepted)
      ApplySelection();
    else if (FOriginal >= 0 && p.PrinterIndex() != FOriginal) {
      p.SetPrinterIndex(FOriginal);
      p.SetOrientation(FOrientation);
      p.SetPaper(FPaper);
    }
  });
  // The base done closes the dialog only after the printer has been applied or restored.
  TLocalizerForm::done(Result);
}
