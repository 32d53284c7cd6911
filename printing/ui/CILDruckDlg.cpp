#include "printing/ui/CILDruckDlg.h"

#include "core/FillData.h"
#include "core/Localizer.h"
#include "core/RegIniFile.h"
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
  rbMarkierung->setEnabled(Mask & 1);
}

int TCILDruckDlg::GetDruckstil() const
{
  if (rbSeiteAlsBitmap->isChecked())
    return 1;
  if (rbNormal->isChecked())
    return 0;
  return 2;
}

void TCILDruckDlg::SetDruckstil(int Value)
{
  if (Value == 0)
    rbNormal->setChecked(true);
  else if (Value == 1)
    rbSeiteAlsBitmap->setChecked(true);
}

bool TCILDruckDlg::GetSelectionOnly() const { return rbMarkierung->isChecked(); }

void TCILDruckDlg::UpdatePrinterInfo()
{
  TPrinterDialogBase::UpdatePrinterInfo();
  const QString Section = PrinterOptionSection();
  int Style = FAnswers.value(Section, ReadDruckstil());
  if (Style != 0 && Style != 1) {
    // Not asked yet for this printer; a printer without a driver name is
    // named by itself.
    const QString Name = lblTyp->text().isEmpty() ? cbDrucker->currentText() : lblTyp->text();
    Style = platform::Confirm(FormatLangText(QStringLiteral("IDS_DRUCKDLG1"), {Name})) ? 0 : 1;
    FAnswers.insert(Section, Style);
  }
  SetDruckstil(Style);
  cbUseScanlines->setChecked(ReadUseScanlines());
  UseScanlines = cbUseScanlines->isChecked();
}

void TCILDruckDlg::Confirmed()
{
  // The answers about other printers tried in the dialog hold too.
  for (auto It = FAnswers.cbegin(); It != FAnswers.cend(); ++It)
    GetRegIniFile().WriteInteger(It.key(), QStringLiteral("Druckstil"), It.value());
  WriteDruckstil(GetDruckstil());
  TPrinterDialogBase::Confirmed();
}
