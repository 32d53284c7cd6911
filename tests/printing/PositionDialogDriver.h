#pragma once

// The print position dialog as the print dialogs' "Ändern..." opens it.

#include "DialogDriver.h"
#include "printing/ui/DlgDruckPosition2.h"
#include "printing/ui/VXDruckDlg.h"

#include <QComboBox>
#include <QPushButton>
#include <QString>

// A test print from the open position dialog, on the printer named Name.
inline void TestPrintOnThePrinter(TDlgDruckPosition2& P, const QString& Name)
{
  WhenModal<TVXDruckDlg>([Name](TVXDruckDlg& T) {
    T.cbDrucker->setCurrentIndex(T.cbDrucker->findText(Name));
    QTest::mouseClick(T.BtnOK, Qt::LeftButton);
  });
  QTest::mouseClick(P.BtnTestdruck, Qt::LeftButton);
}
