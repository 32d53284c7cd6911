#pragma once

// The print position dialog as the print dialogs' "Ändern..." opens it.

#include "DialogDriver.h"
#include "core/ui/SpeedButton.h"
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

// Moves the offset of the open position dialog by Right and Down steps of
// half a millimetre with its arrow buttons, then OK.
inline void MoveThePositionAndConfirm(TDlgDruckPosition2& P, int Right, int Down)
{
  for (int i = 0; i < Right; ++i)
    QTest::mouseClick(P.sbRight, Qt::LeftButton);
  for (int i = 0; i < Down; ++i)
    QTest::mouseClick(P.sbDown, Qt::LeftButton);
  QTest::mouseClick(P.BtnOK, Qt::LeftButton);
}
