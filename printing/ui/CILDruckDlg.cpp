/*
 * Adds a print-style choice to the base printer dialog. The constructor inserts a group of two
 * radio buttons and moves the buttons and scan-line controls below it. UpdatePrinterInfo loads the
 * stored style for the printer, and leaves both buttons unchecked when none is known. In that case
 * accept asks the user, mapping Yes to inkjet (0) and No to laser (1), before the base accept
 * runs. Confirmed writes whatever style is then checked.
 */
#include "printing/ui/CILDruckDlg.h"

#include "core/FillData.h"
#include "core/Localizer.h"
#include "platform/CanvasPrinter.h"
#include "platform/Services.h"
#include "printing/PrinterChoice.h"
#include "printing/ui/FormBuild.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

TCILDruckDlg::TCILDruckDlg(QWidget* Parent) : TPrinterDialogBase(Parent)
{
  setObjectName(QStringLiteral("CILDruckDlg"));
  gbDruckstil = Place(new QGroupBox(QStringLiteral("Druckstil"), this), "gbDruckstil", 8, 242, 414, 70);
  rbNormal = PlaceText<QRadioButton>(gbDruckstil, "rbNormal", "Tintenstrahldrucker", 12, 20, 390, 20);
  rbSeiteAlsBitmap = PlaceText<QRadioButton>(gbDruckstil, "rbSeiteAlsBitmap",
                                             "Laserdrucker (und bei Druckproblemen)", 12, 42, 390, 20);
  // The group is 70 high, so every control below it moves down 78 pixels, and the fixed size grows
  // by the same 78.
  const int Grow = gbDruckstil->height() + 8;
  for (QWidget* W : {static_cast<QWidget*>(BtnOK), static_cast<QWidget*>(BtnAbbrechen),
                     static_cast<QWidget*>(cbUseScanlines), static_cast<QWidget*>(lblUseScanlines)})
    W->move(W->x(), W->y() + Grow);
  setFixedSize(width(), height() + Grow);
  Loaded();
  FormCreate();
}

TCILDruckDlg::~TCILDruckDlg() = default;

void TCILDruckDlg::SetOptions(int Mask)
{
  FOptions = Mask;
  // Only the value 1 bit of Mask is read here; with it clear, the selection-only choice cannot be
  // picked.
  rbMarkierung->setEnabled(Mask & 1);
}

int TCILDruckDlg::GetDruckstil() const
{
  // Laser is tested first; 2 means neither button is checked, which accept turns into a question
  // to the user.
  if (rbSeiteAlsBitmap->isChecked())
    return 1;
  if (rbNormal->isChecked())
    return 0;
  return 2;
}

void TCILDruckDlg::SetDruckstil(int Value)
{
  // Any other value leaves both buttons as they are, so SetDruckstil(2) does not clear an existing
  // choice.
  if (Value == 0)
    rbNormal->setChecked(true);
  else if (Value == 1)
    rbSeiteAlsBitmap->setChecked(true);
}

bool TCILDruckDlg::GetSelectionOnly() const { return rbMarkierung->isChecked(); }

bool TCILDruckDlg::PrintsToPdf() const
{
  return platform::ApplicationPrinter().DeviceName() == platform::PdfPrinterName();
}

void TCILDruckDlg::UpdatePrinterInfo()
{
  TPrinterDialogBase::UpdatePrinterInfo();
  int Style = ReadDruckstil();
  // The PDF file takes the regions as they are drawn; it is no printer to
  // ask about.
  if (Style != 0 && Style != 1 && PrintsToPdf())
    Style = 0;
  if (Style == 0 || Style == 1) {
    SetDruckstil(Style);
  } else {
    // Not known for this printer: asked once the printer is chosen (OK),
    // unless the user picks a style first.
    for (QRadioButton* B : {rbNormal, rbSeiteAlsBitmap})
      B->setAutoExclusive(false);
    // A checked auto-exclusive radio button cannot be unchecked directly, so exclusivity is lifted
    // around these two calls and restored afterwards.
    rbNormal->setChecked(false);
    rbSeiteAlsBitmap->setChecked(false);
    for (QRadioButton* B : {rbNormal, rbSeiteAlsBitmap})
      B->setAutoExclusive(true);
  }
  cbUseScanlines->setChecked(ReadUseScanlines());
  // UseScanlines takes the box's state as it was just loaded from storage.
  UseScanlines = cbUseScanlines->isChecked();
}

void TCILDruckDlg::accept()
{
  if (GetDruckstil() == 2) {
    // A printer without a driver name is named by itself.
    const QString Name = lblTyp->text().isEmpty() ? cbDrucker->currentText() : lblTyp->text();
    const int Answer = platform::Messages().MessageBox(
      FormatLangText(QStringLiteral("IDS_DRUCKDLG1"), {Name}), QString(), platform::MsgType::Confirmation,
      platform::mbYes | platform::mbNo | platform::mbCancel);
    // Cancel (Escape) is no answer: back in the dialog, nothing stored,
    // nothing printed.
    if (Answer != platform::mbYes && Answer != platform::mbNo)
      return;
    // Yes picks inkjet (0) and No picks laser (1), so a definite style is checked before the base
    // accept runs.
    SetDruckstil(Answer == platform::mbYes ? 0 : 1);
  }
  TPrinterDialogBase::accept();
}

void TCILDruckDlg::Confirmed()
{
  // The style is written only here, so leaving the dialog any other way stores nothing.
  WriteDruckstil(GetDruckstil());
  TPrinterDialogBase::Confirmed();
}
