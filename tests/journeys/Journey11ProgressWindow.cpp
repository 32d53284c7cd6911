// Journey 11, label edition: the serial print dialog's preview shows a
// progress window while it makes the pages, and the making holds the
// program's message loop. The window must be on the screen whole, over the
// print dialog, from the first page on: no piece of the dialog under it
// shows through.
#include "Journey.h"

#include "editor/ui/Child.h"
#include "editor/ui/Master.h"
#include "printing/ui/DatasetDruckDlg.h"
#include "printing/ui/PreviewProgressDlg.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace journeys_journey11_progress_window_cases {

using namespace journey;

namespace {

// Pixels of Window's area of the screen that differ from the window's own
// rendering, taken at once (no event is processed: the owner of the loop
// is busy).
int ProgressPixelsOff(QWidget* Window, QImage& Shown, QImage& Drawn)
{
  const QRect r(Window->mapToGlobal(QPoint(0, 0)), Window->size());
  Drawn = Window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  Shown = Window->screen()
            ->grabWindow(0, r.x(), r.y(), r.width(), r.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
  if (Shown.size() != Drawn.size())
    return Drawn.width() * Drawn.height();
  int n = 0;
  for (int y = 0; y < Drawn.height(); ++y)
    for (int x = 0; x < Drawn.width(); ++x) {
      const QRgb a = Shown.pixel(x, y);
      const QRgb b = Drawn.pixel(x, y);
      if (std::abs(qRed(a) - qRed(b)) > 24 || std::abs(qGreen(a) - qGreen(b)) > 24 ||
          std::abs(qBlue(a) - qBlue(b)) > 24)
        ++n;
    }
  return n;
}

} // namespace

TEST(Journey11ProgressWindow, TheProgressWindowIsWholeOverThePrintDialog)
{
  WithNewAddressLabels([&](TMaster* m, TChild* c) {
    // The print dialog on its printer page, as the preview button finds it.
    auto* print = new TDatasetDruckDlg(m);
    print->setAttribute(Qt::WA_DeleteOnClose);
    print->SetEtikett(c->Etikett());
    print->show();
    ExpectOnScreen(print, QStringLiteral("serial print dialog"));

    int pages = 0;
    TPreviewProgressDlg progress(print);
    const bool made = progress.Run([&](TPreviewProgressDlg& p) {
      // What a generator does for each page: a status, work, a look at the
      // messages between pages.
      for (int page = 1; page <= 3; ++page) {
        p.SetStatus(QStringLiteral("Seite %1 von 3").arg(page));
        QImage shown, drawn;
        const int off = ProgressPixelsOff(&p, shown, drawn);
        if (off > std::max(40, drawn.width() * drawn.height() / 500)) {
          const QString base = QStringLiteral("progress-page%1-").arg(page);
          SaveScreen(base + QStringLiteral("screen"));
          ADD_FAILURE() << "page " << page << ": " << off << " of " << drawn.width() * drawn.height()
                        << " pixels of the progress window show something else";
        }
        if (page == 1)
          SaveScreen(QStringLiteral("progress-window"));
        ++pages;
        QCoreApplication::processEvents();
      }
    });
    EXPECT_TRUE(made);
    EXPECT_EQ(pages, 3);
    // Its own window, above the print dialog.
    EXPECT_TRUE(progress.isWindow());
    print->close();
  });
}

} // namespace journeys_journey11_progress_window_cases
