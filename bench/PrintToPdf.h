#pragma once

// What the benchmarks that print through the print command share: the PDF
// printer's file dialog answered with one file, OK clicked on the print
// dialogs (Yes on questions), the heap in use, and a document window
// closed with its deferred deletions done.

#include "editor/ui/Child.h"
#include "platform/Services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <malloc.h>

// The PDF printer's file dialog: always the same file.
class BenchPdfFileAnswer : public platform::FileDialogService
{
public:
  explicit BenchPdfFileAnswer(const QString& File) : FFile(File) {}
  bool OpenFile(platform::FileDialogOptions&) override { return false; }
  bool SaveFile(platform::FileDialogOptions& Options) override
  {
    Options.FileName = FFile;
    return true;
  }

private:
  QString FFile;
};

// OK on every print dialog that comes up, Yes on every question, OK on
// every message (its text added to Shown when given).
inline void ClickOkOnBenchDialogs(QTimer& Timer, QStringList* Shown = nullptr)
{
  Timer.setInterval(5);
  QObject::connect(&Timer, &QTimer::timeout, [Shown] {
    QWidget* W = QApplication::activeModalWidget();
    if (auto* Box = qobject_cast<QMessageBox*>(W)) {
      if (QAbstractButton* Yes = Box->button(QMessageBox::Yes)) {
        Yes->click();
      } else if (QAbstractButton* Ok = Box->button(QMessageBox::Ok)) {
        if (Shown)
          *Shown << Box->text();
        Ok->click();
      }
    } else if (W) {
      if (auto* Ok = W->findChild<QPushButton*>(QStringLiteral("BtnOK")); Ok && Ok->isVisible())
        Ok->click();
    }
  });
  Timer.start();
}

// The heap in use, what was freed given back first.
inline double BenchHeapInUse()
{
  ::malloc_trim(0);
  const struct mallinfo2 M = ::mallinfo2();
  return double(M.uordblks + M.hblkhd);
}

// Closes C unsaved and lets the window go.
inline void CloseBenchDocument(TChild* C)
{
  C->SetModified(false);
  C->mnuSchliessenClick();
  for (int k = 0; k < 3; ++k) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}
