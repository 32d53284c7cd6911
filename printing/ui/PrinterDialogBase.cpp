/*
 * Builds the shared print dialog at fixed pixel positions and ties it to the application's
 * printer. A derived form calls FormCreate once its own controls exist: it fills the printer box
 * and only then connects the box's change signal, so filling the box selects nothing. Choosing a
 * printer, the properties button and the scan-line box each act at once on the shared printer and
 * on the global UseScanlines flag. exec keeps a TPrinterChoice for the whole run and then either
 * calls Confirmed after OK or puts the printer and the flag back.
 */
#include "printing/ui/PrinterDialogBase.h"

#include "core/FillData.h"
#include "core/PrinterSupport.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/FormUtils.h"
#include "core/ui/KVSpinEdit.h"
#include "platform/CanvasPrinter.h"
#include "printing/PrinterChoice.h"
#include "printing/ui/FormBuild.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

TPrinterDialogBase::TPrinterDialogBase(QWidget* Parent) : TLocalizerForm(Parent)
{
  setWindowTitle(QStringLiteral("Drucken"));
  // The fills' flag as it was before the dialog read the printer's.
  FSavedScanlines = UseScanlines;
  // After AssignStatusFont, F becomes the form's font, and the children created below take it
  // over.
  QFont F = font();
  AssignStatusFont(F);
  setFont(F);

  gbDrucker = Place(new QGroupBox(QStringLiteral("Drucker"), this), "gbDrucker", 8, 6, 414, 122);
  Label1 = PlaceText<QLabel>(gbDrucker, "Label1", "&Name:", 12, 26, 76, 16);
  cbDrucker = Place(new QComboBox(gbDrucker), "cbDrucker", 90, 22, 206, 24);
  Label1->setBuddy(cbDrucker);
  BtnEigenschaften =
    PlaceText<QPushButton>(gbDrucker, "BtnEigenschaften", "&Eigenschaften", 302, 21, 102, 26);
  Label2 = PlaceText<QLabel>(gbDrucker, "Label2", "Typ:", 12, 56, 76, 16);
  lblTyp = PlaceText<QLabel>(gbDrucker, "lblTyp", "", 90, 56, 314, 16);
  Label3 = PlaceText<QLabel>(gbDrucker, "Label3", "Ort:", 12, 76, 76, 16);
  lblOrt = PlaceText<QLabel>(gbDrucker, "lblOrt", "", 90, 76, 314, 16);
  Label4 = PlaceText<QLabel>(gbDrucker, "Label4", "Kommentar:", 12, 96, 76, 16);
  lblKommentar = PlaceText<QLabel>(gbDrucker, "lblKommentar", "", 90, 96, 314, 16);

  gbDruckbereich =
    Place(new QGroupBox(QStringLiteral("Druckbereich"), this), "gbDruckbereich", 8, 136, 230, 98);
  rbAlle = PlaceText<QRadioButton>(gbDruckbereich, "rbAlle", "Alle", 12, 22, 200, 20);
  rbAlle->setChecked(true);
  rbMarkierung = PlaceText<QRadioButton>(gbDruckbereich, "rbMarkierung", "Markierung", 12, 44, 200, 20);
  // Nothing in this file enables Markierung, so the base offers only Alle.
  rbMarkierung->setEnabled(false);

  gbAnzahl = Place(new QGroupBox(QStringLiteral("Anzahl"), this), "gbAnzahl", 246, 136, 176, 98);
  Label5 = PlaceText<QLabel>(gbAnzahl, "Label5", "Anzahl", 12, 30, 60, 16);
  edAnzahl = Place(new TKVSpinEdit(gbAnzahl), "edAnzahl", 80, 26, 80, 22);
  // The copies range from 1 to 1000 and start at 1; GetCopies passes the entered value through
  // CheckValue before returning it.
  edAnzahl->MinValue = 1;
  edAnzahl->MaxValue = 1000;
  edAnzahl->SetValue(1);
  Label5->setBuddy(edAnzahl);

  cbUseScanlines =
    PlaceText<QCheckBox>(this, "cbUseScanlines", "Bitmaps zeilenweise ausgeben", 8, 244, 280, 20);
  lblUseScanlines = PlaceText<QLabel>(this, "lblUseScanlines", "(bei Druckproblemen)", 28, 264, 260, 16);
  BtnOK = PlaceText<QPushButton>(this, "BtnOK", "OK", 256, 290, 80, 26);
  BtnOK->setDefault(true);
  BtnAbbrechen = PlaceText<QPushButton>(this, "BtnAbbrechen", "Abbrechen", 342, 290, 80, 26);
  // With autoDefault off on the other buttons, Enter goes to OK even when Abbrechen or
  // Eigenschaften has focus.
  BtnAbbrechen->setAutoDefault(false);
  BtnEigenschaften->setAutoDefault(false);
  setFixedSize(430, 324);

  connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  connect(BtnEigenschaften, &QPushButton::clicked, this,
          [this] { RunCommand([&] { BtnEigenschaftenClick(); }); });
  connect(cbUseScanlines, &QCheckBox::clicked, this, [this] { RunCommand([&] { cbUseScanlinesClick(); }); });
}

TPrinterDialogBase::~TPrinterDialogBase() = default;

void TPrinterDialogBase::FormCreate()
{
  platform::PrinterDevice& P = platform::ApplicationPrinter();
  // Queues added or deleted since the program started.
  RefreshPrinterList();
  {
    // The blocker keeps clear and setCurrentIndex from emitting while the box is refilled.
    const QSignalBlocker Block(cbDrucker);
    cbDrucker->clear();
    for (const QString& Name : P.InstalledPrinters())
      cbDrucker->addItem(PrinterDisplayName(Name), Name);
    // The box is filled in the device's own list order, so the device's index is also the box's
    // index.
    cbDrucker->setCurrentIndex(P.PrinterIndex());
  }
  connect(cbDrucker, &QComboBox::currentIndexChanged, this,
          [this] { RunCommand([&] { cbDruckerChange(); }); });
  UpdatePrinterInfo();
}

int TPrinterDialogBase::GetCopies() const { return edAnzahl->CheckValue(edAnzahl->GetValue()); }

void TPrinterDialogBase::SetCopies(int Value) { edAnzahl->SetValue(Value); }

void TPrinterDialogBase::UpdatePrinterInfo()
{
  TPrinterInfo Info;
  GetPrinterSupport().GetPrinterInfo(Info);
  lblTyp->setText(Info.DriverName);
  lblOrt->setText(Info.PortName);
  lblKommentar->setText(Info.Comment);
}

void TPrinterDialogBase::cbDruckerChange()
{
  // By name: the list may have been read again since the box was filled.
  platform::PrinterDevice& P = platform::ApplicationPrinter();
  // This is -1 when the chosen name is no longer installed, and the current printer then stays as
  // it is.
  const int Index = int(P.InstalledPrinters().indexOf(cbDrucker->currentData().toString()));
  if (Index < 0)
    return;
  P.SetPrinterIndex(Index);
  // The paper is taken over only after the new printer is selected, and the labels are refreshed
  // last so they describe the new printer.
  GetPrinterSupport().TakeOverPaper();
  UpdatePrinterInfo();
}

void TPrinterDialogBase::BtnEigenschaftenClick() { GetPrinterSupport().ShowProperties(); }

// The flag changes while the dialog is still open; exec puts FSavedScanlines back unless the
// dialog ends with OK.
void TPrinterDialogBase::cbUseScanlinesClick() { UseScanlines = cbUseScanlines->isChecked(); }

// The choice is written through WriteUseScanlines only here, that is, only after OK.
void TPrinterDialogBase::Confirmed() { WriteUseScanlines(cbUseScanlines->isChecked()); }

int TPrinterDialogBase::exec()
{
  // Kept is taken before the dialog runs, so it holds the printer as it was before any change made
  // in the box.
  const TPrinterChoice Kept;
  const int Result = TLocalizerForm::exec();
  if (Result == QDialog::Accepted) {
    Confirmed();
  } else {
    // Nothing chosen here stays: printer, its settings and the fills.
    Kept.Restore();
    UseScanlines = FSavedScanlines;
  }
  return Result;
}
