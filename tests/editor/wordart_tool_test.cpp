// The WordArt tool as a new user meets it: the dialog's preview and the
// figure it makes, on the work area at two zooms and on a PDF page read
// back with pdftoppm, show the same letters.
#include "EditorEnv.h"

#include "core/ScaleCanvas.h"
#include "core/ui/VXColorPopupButton.h"
#include "document/EinzelEtikett.h"
#include "document/Wordart.h"
#include "editor/ui/DlgPosition.h"
#include "editor/ui/MMWindow.h"
#include "platform/CanvasPrinter.h"
#include "platform/print/PrinterCanvas.h"
#include "richtext/ui/DlgWordart.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

namespace editor_wordart_tool_test_cases {

namespace {

void Settle()
{
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::sendPostedEvents();
}

// Letters: the yellow of the fill or the dark of the pen; not the white
// ground, the grid or the light envelope of the preview.
bool Ink(QRgb C)
{
  const bool yellow = qRed(C) > 180 && qGreen(C) > 180 && qBlue(C) < 120;
  const bool dark = qRed(C) < 110 && qGreen(C) < 110 && qBlue(C) < 110;
  return yellow || dark;
}

// The ink of Image within Box, cut to its own bounds and stretched to
// Size x Size cells (nearest pixel).
QImage InkMask(const QImage& Image, QRect Box, int Size = 200)
{
  Box &= Image.rect();
  QRect bounds;
  for (int y = Box.top(); y <= Box.bottom(); ++y)
    for (int x = Box.left(); x <= Box.right(); ++x)
      if (Ink(Image.pixel(x, y)))
        bounds |= QRect(x, y, 1, 1);
  QImage mask(Size, Size, QImage::Format_Grayscale8);
  mask.fill(0);
  if (bounds.isEmpty())
    return mask;
  for (int v = 0; v < Size; ++v)
    for (int u = 0; u < Size; ++u) {
      const int x = bounds.left() + (2 * u + 1) * bounds.width() / (2 * Size);
      const int y = bounds.top() + (2 * v + 1) * bounds.height() / (2 * Size);
      if (Ink(Image.pixel(x, y)))
        mask.setPixel(u, v, 255);
    }
  return mask;
}

// The share of A's ink that B inks too, give or take one cell (the two
// pictures are rasterised at different sizes).
double Covered(const QImage& A, const QImage& B)
{
  auto inked = [](const QImage& M, int X, int Y) {
    return X >= 0 && Y >= 0 && X < M.width() && Y < M.height() && qGray(M.pixel(X, Y)) != 0;
  };
  int ink = 0, covered = 0;
  for (int y = 0; y < A.height(); ++y)
    for (int x = 0; x < A.width(); ++x) {
      if (!inked(A, x, y))
        continue;
      ++ink;
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx)
          near = inked(B, x + dx, y + dy);
      covered += near;
    }
  return ink ? double(covered) / ink : 0;
}

// The ink both ways: the smaller share.
double Overlap(const QImage& A, const QImage& B) { return std::min(Covered(A, B), Covered(B, A)); }

class WordartToolTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    SetFigureDialogs(std::make_unique<TEditorFigureDialogs>());
    M = Env.MakeMaster();
    M->resize(1200, 900);
    M->show();
    C = M->NewChild();
    ShowDocumentWindowNormal(C);
    Settle();
    C->SetZoom(1);
    Settle();
  }
  void TearDown() override
  {
    for (TChild* c : M->Children()) {
      c->SetModified(false);
      c->mnuSchliessenClick();
    }
    Settle();
    M.reset();
    SetFigureDialogs(nullptr);
  }
  QWidget* Surface() const { return C->MMWin->viewport(); }
  TEinzelEtikett& D() const { return *C->ActiveDesign(); }

  TEditorEnv Env;
  std::unique_ptr<TMaster> M;
  TChild* C = nullptr;
};

} // namespace

TEST_F(WordartToolTest, TheFigureShowsWhatThePreviewShowed)
{
  // A new user's brush: no colour.
  M->colpopBrush->SetColor(NoColor1);
  C->SetDrawState(15);
  QImage preview;
  QSize paintBox;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<TDlgWordart*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->meText->setFocus();
    d->meText->selectAll();
    QTest::keyClicks(d->meText, QStringLiteral("Etikett"));
    // The upper arc of the grid's second row.
    QTest::mouseClick(d->dgEffekte, Qt::LeftButton, {}, d->dgEffekte->CellRect(6, 1).center());
    ASSERT_EQ(d->Preview().Effect(), QStringLiteral("TWAKreisRingOben"));
    preview = d->pbWordart->grab().toImage().convertToFormat(QImage::Format_RGB32);
    paintBox = d->pbWordart->size();
    QTest::mouseClick(d->BtnOK, Qt::LeftButton);
  });
  // Drawn inside the label's top-left corner.
  const QPoint from(C->GetScaler().XToDevice(10), C->GetScaler().YToDevice(10));
  const QPoint to = from + QPoint(240, 166);
  QTest::mousePress(Surface(), Qt::LeftButton, {}, from);
  for (const QPoint p : {(from + to) / 2, to}) {
    QMouseEvent move(QEvent::MouseMove, p, Surface()->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(Surface(), &move);
  }
  QTest::mouseRelease(Surface(), Qt::LeftButton, {}, to);
  Settle();
  ASSERT_EQ(D().GetFigureCount(), 1);
  auto* f = dynamic_cast<TWordart*>(D().GetFigure(0));
  ASSERT_NE(f, nullptr);
  ASSERT_FALSE(preview.isNull());
  // The preview box's proportions (three quarters of the paint box each
  // way).
  f->SetHeight(f->Width * paintBox.height() / paintBox.width());
  f->Recalc();
  const QRect previewBox(paintBox.width() / 8, paintBox.height() / 8, paintBox.width() * 3 / 4,
                         paintBox.height() * 3 / 4);
  const QImage expected = InkMask(preview, previewBox.adjusted(-4, -4, 4, 4));
  D().DeselectAll();

  QDir().mkpath(QStringLiteral(QUIRA_TEST_OUT));
  preview.save(QStringLiteral(QUIRA_TEST_OUT "/wordart_tool_preview.png"));
  for (const float zoom : {1.0f, 2.0f}) {
    SCOPED_TRACE(zoom);
    C->SetZoom(zoom);
    Settle();
    TRect r;
    f->GetDeviceRect(C->GetScaler(), r);
    const QImage screen = Surface()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    screen.save(QStringLiteral(QUIRA_TEST_OUT "/wordart_tool_screen_%1.png").arg(zoom));
    ASSERT_TRUE(screen.rect().contains(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top)));
    const double o = Overlap(expected, InkMask(screen, QRect(r.Left - 4, r.Top - 4, r.Right - r.Left + 8,
                                                             r.Bottom - r.Top + 8)));
    EXPECT_GE(o, 0.9);
  }

  // On paper.
  const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  if (pdftoppm.isEmpty())
    GTEST_SKIP() << "pdftoppm is not installed";
  const QString pdf = QStringLiteral(QUIRA_TEST_OUT "/wordart_tool.pdf");
  QFile::remove(pdf);
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setResolution(600);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    platform::PrinterCanvas page(&printer);
    TScaleCanvas s(&page);
    s.Reset(sdPrinter);
    f->PaintTo(s);
  }
  const int dpi = 150;
  const QString base = QStringLiteral(QUIRA_TEST_OUT "/wordart_tool_pdf");
  QProcess p;
  p.start(pdftoppm, {"-r", QString::number(dpi), "-png", "-singlefile", pdf, base});
  ASSERT_TRUE(p.waitForFinished(60000));
  ASSERT_EQ(p.exitCode(), 0);
  const QImage paper = QImage(base + ".png").convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(paper.isNull());
  const double px = dpi / 25.4;
  const QRect box(int((f->CenterX - f->Width / 2) * px) - 4, int((f->CenterY - f->Height / 2) * px) - 4,
                  int(f->Width * px) + 8, int(f->Height * px) + 8);
  EXPECT_GE(Overlap(expected, InkMask(paper, box)), 0.9);
}

} // namespace editor_wordart_tool_test_cases
