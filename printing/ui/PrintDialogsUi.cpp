/*
 * Each Execute method opens its dialog over the active window and fills it from the answer struct.
 * Only after OK does it write the choices back into the struct and return true; on cancel it
 * returns false and leaves the struct untouched. InstallPrintDialogs makes this class the
 * program's source of print answers and hooks the printer device's questions.
 */
#include "printing/ui/PrintDialogsUi.h"

#include "core/FileUtils.h"
#include "core/PrinterSupport.h"
#include "core/ui/ZRTValidateEdit.h"
#include "document/Etikett.h"
#include "platform/print/QtPrinter.h"
#include "printing/ui/CILDruckDlg.h"
#include "printing/ui/DatasetDruckDlg.h"
#include "printing/ui/DlgDruckauswahl.h"
#include "printing/ui/VXDruckDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>

bool TPrintDialogsUi::ExecuteDruckDlg(TDruckDlgAnswers& A)
{
  TVXDruckDlg D(QApplication::activeWindow());
  // The selection and page range choices are offered only when the struct enables them.
  D.SetOptions((A.SelectionEnabled ? TVXDruckDlg::opSelection : 0) |
               (A.PagesEnabled ? TVXDruckDlg::opPages : 0));
  D.SetPageFrom(A.From);
  D.SetPageTo(A.To);
  D.SetCopies(A.Copies);
  if (D.exec() != QDialog::Accepted)
    return false;
  A.Range = TPrintRange(D.GetRange());
  A.From = D.GetPageFrom();
  A.To = D.GetPageTo();
  A.Copies = D.GetCopies();
  return true;
}

bool TPrintDialogsUi::ExecuteCILDruckDlg(TCILDruckDlgAnswers& A)
{
  TCILDruckDlg D(QApplication::activeWindow());
  D.SetOptions(A.SelectionEnabled ? 1 : 0);
  D.SetCopies(A.Copies);
  if (D.exec() != QDialog::Accepted)
    return false;
  // Any print style other than 1 becomes 0.
  A.PrintStyle = D.GetDruckstil() == 1 ? 1 : 0;
  A.Range = D.GetSelectionOnly() ? prSelection : prAll;
  A.Copies = D.GetCopies();
  return true;
}

bool TPrintDialogsUi::ExecuteDruckauswahl(TDruckauswahlAnswers& A)
{
  TDlgDruckauswahl D(QApplication::activeWindow());
  if (A.Etikett)
    D.SetEtikett(*A.Etikett);
  for (int i = 0; i < A.Designs.size(); ++i) {
    D.lbEtikett->addItem(A.Designs[i]);
    // DesignObjects may be shorter than Designs; items beyond its end get no design.
    if (size_t(i) < A.DesignObjects.size())
      D.SetItemDesign(i, A.DesignObjects[size_t(i)]);
    // Items without an entry in Selected start selected: with 3 designs and Selected {false}, item
    // 0 starts clear and items 1 and 2 start selected.
    D.lbEtikett->item(i)->setSelected(size_t(i) >= A.Selected.size() || A.Selected[size_t(i)]);
  }
  if (D.exec() != QDialog::Accepted)
    return false;
  // Selected is rebuilt to the list's length, one flag per item.
  A.Selected.assign(size_t(D.lbEtikett->count()), false);
  for (int i = 0; i < D.lbEtikett->count(); ++i)
    A.Selected[size_t(i)] = D.lbEtikett->item(i)->isSelected();
  // Both counts are returned whichever one the radio button picks; CountIsSheets tells which one
  // applies.
  A.CountIsSheets = D.rbNrBoegen->isChecked();
  A.LabelCount = D.edNrLabel->GetValue();
  A.SheetCount = D.edNrBoegen->GetValue();
  A.Pattern = D.Pattern;
  A.KeepTogether = D.cbZusammenhalten->isChecked();
  return true;
}

bool TPrintDialogsUi::ExecuteDatasetDruckDlg(TDatasetDruckAnswers& A)
{
  TDatasetDruckDlg D(QApplication::activeWindow());
  D.Child = A.Child;
  D.Pages = A.Pages;
  if (A.Etikett)
    D.SetEtikett(*A.Etikett);
  D.SetRecordCount(A.RecordCount);
  D.SetRecordMode(0);
  D.lbDesign->addItems(A.Designs);
  D.lbDesign->setCurrentRow(0);
  if (D.exec() != QDialog::Accepted)
    return false;
  // currentRow is -1 when no item is current; that becomes the first design.
  A.Design = std::max(0, D.lbDesign->currentRow());
  A.Serial = D.Answers();
  return true;
}

void InstallPrintDialogs()
{
  SetPrintAnswers(std::make_unique<TPrintDialogsUi>());
  // A job for a stopped queue would wait there without a word.
  platform::QtPrinterDevice::SetStoppedQueueQuestion(ConfirmStoppedPrinter);
  // A PDF file behind another user's link is refused in its dialog, which
  // stays open for another name.
  platform::QtPrinterDevice::SetPdfFileRefusal(ForeignLinkReason);
}
