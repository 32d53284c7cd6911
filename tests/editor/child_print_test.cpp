// Printing from the main window: the print command runs the label printer
// over the active document, the print-position command shows its sheet.
#include "EditorEnv.h"

#include "core/PrinterSupport.h"
#include "editor/ui/MMWindow.h"
#include "platform/CanvasTypes.h"
#include "printing/PrintAnswers.h"
#include "printing/ui/DlgDruckPosition2.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPixmapCache>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <memory>

namespace editor_child_print_test_cases {

namespace {

// The print wizard answered with two labels of every design.
class TwoLabels : public TPrintAnswers
{
public:
  QStringList* Designs;
  bool ExecuteDruckauswahl(TDruckauswahlAnswers& A) override
  {
    *Designs = A.Designs;
    A.LabelCount = 2;
    A.Pattern = QString(4, '1');
    return true;
  }
};

// Two new document windows of one main window, let go unsaved at the end.
struct TwoDocumentWindows
{
  TEditorEnv Env;
  std::unique_ptr<TMaster> M = Env.MakeMaster();
  TChild* First = nullptr;
  TChild* Second = nullptr;
  TwoDocumentWindows()
  {
    M->NewChild();
    First = M->ActiveChild();
    M->NewChild();
    Second = M->ActiveChild();
  }
  ~TwoDocumentWindows()
  {
    for (TChild* C : {First, Second})
      if (C)
        C->SetModified(false);
  }
};

} // namespace

TEST(ChildPrint, PrintCommandPrintsTheActiveDocument)
{
  TEditorEnv Env;
  FakePrinterList Printer;
  QStringList Designs;
  auto Answers = std::make_unique<TwoLabels>();
  Answers->Designs = &Designs;
  SetPrintAnswers(std::move(Answers));
  {
    auto M = Env.MakeMaster();
    M->NewChild();
    TChild* C = M->ActiveChild();
    ASSERT_NE(C, nullptr);
    TEtikett Sheet;
    Sheet.AnzahlX = 2;
    Sheet.AnzahlY = 2;
    Sheet.Breite = 90;
    Sheet.Hoehe = 130;
    Sheet.RandLinks = 10;
    Sheet.RandOben = 10;
    C->SetEtikett(Sheet);
    QCoreApplication::sendPostedEvents();
    M->Action(QStringLiteral("mnuDrucken"))->trigger();
    EXPECT_EQ(Designs.size(), C->DesignCount());
    EXPECT_EQ(Printer->LogOf("BeginDoc").size(), 1);
    EXPECT_EQ(Printer->LogOf("EndDoc").size(), 1);
    EXPECT_TRUE(M->isEnabled());
    EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty());

    QString Shown;
    QTimer::singleShot(0, [&] {
      auto* D = qobject_cast<TDlgDruckPosition2*>(QApplication::activeModalWidget());
      ASSERT_NE(D, nullptr);
      Shown = QStringLiteral("%1x%2 %3")
                .arg(D->GetEtikett().AnzahlX)
                .arg(D->GetEtikett().AnzahlY)
                .arg(double(D->GetEtikett().Hoehe));
      EXPECT_EQ(D->parentWidget(), M.get());
      D->reject();
    });
    M->Action(QStringLiteral("mnuDruckposition"))->trigger();
    EXPECT_EQ(Shown, "2x2 130");
  }
  SetPrintAnswers(nullptr);
  FreePrinterSupport();
}

// The style pictures drawn for the print dialogs and for a document
// window are named after their palettes, which die with them: neither a
// print nor a closed window leaves them in the toolkit's cache.
TEST(ChildPrint, NeitherAPrintNorAClosedWindowLeavesStylePictures)
{
  TEditorEnv Env;
  FakePrinterList Printer;
  QStringList Designs;
  auto Answers = std::make_unique<TwoLabels>();
  Answers->Designs = &Designs;
  SetPrintAnswers(std::move(Answers));
  const auto Leave = [] {
    QPixmap P(16, 16);
    P.fill(Qt::red);
    ASSERT_TRUE(QPixmapCache::insert(QStringLiteral("closed window's picture"), P));
  };
  const auto Kept = [] {
    QPixmap P;
    return QPixmapCache::find(QStringLiteral("closed window's picture"), &P);
  };
  {
    auto M = Env.MakeMaster();
    M->NewChild();
    TChild* C = M->ActiveChild();
    ASSERT_NE(C, nullptr);
    TEtikett Sheet;
    Sheet.AnzahlX = 2;
    Sheet.AnzahlY = 2;
    C->SetEtikett(Sheet);
    QCoreApplication::sendPostedEvents();
    Leave();
    M->Action(QStringLiteral("mnuDrucken"))->trigger();
    ASSERT_EQ(Printer->LogOf("EndDoc").size(), 1);
    EXPECT_FALSE(Kept()) << "after the print";

    Leave();
    C->SetModified(false);
    C->mnuSchliessenClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(M->ActiveChild(), nullptr);
    EXPECT_FALSE(Kept()) << "after the window closed";
  }
  SetPrintAnswers(nullptr);
  FreePrinterSupport();
}
// Every document window shows the one document icon: the toolkit names
// the pictures it scales from an icon after the icon's picture and keeps
// the names, so an icon of its own for each window grew the heap with
// every window opened and closed.
TEST(ChildPrint, DocumentWindowsShareOneIconPicture)
{
  TwoDocumentWindows W;
  TChild* First = W.First;
  TChild* Second = W.Second;
  ASSERT_NE(First, nullptr);
  ASSERT_NE(Second, nullptr);
  ASSERT_NE(First, Second);
  ASSERT_FALSE(First->windowIcon().isNull());
  const QPixmap A = First->parentWidget()->windowIcon().pixmap(32, 32);
  const QPixmap B = Second->parentWidget()->windowIcon().pixmap(32, 32);
  EXPECT_EQ(A.cacheKey(), B.cacheKey());
  EXPECT_EQ(First->windowIcon().cacheKey(), Second->windowIcon().cacheKey());
}

// The scroll bars of every document window are drawn with one palette:
// the style names the pictures it keeps of their arrows after the palette,
// so a palette of their own for each window left new names behind with
// every window opened and closed. The window's panels keep their colours.
TEST(ChildPrint, DocumentWindowsDrawTheirScrollBarsWithOnePalette)
{
  TwoDocumentWindows W;
  TChild* First = W.First;
  TChild* Second = W.Second;
  ASSERT_NE(First, Second);
  for (Qt::Orientation Which : {Qt::Horizontal, Qt::Vertical}) {
    const QScrollBar* A = Which == Qt::Horizontal ? First->MMWin->horizontalScrollBar()
                                                  : First->MMWin->verticalScrollBar();
    const QScrollBar* B = Which == Qt::Horizontal ? Second->MMWin->horizontalScrollBar()
                                                  : Second->MMWin->verticalScrollBar();
    EXPECT_EQ(A->palette().cacheKey(), B->palette().cacheKey()) << "orientation " << int(Which);
  }
  // Each panel alone, without what lies on it.
  auto PanelColour = [](QWidget* Panel) {
    QImage Img(Panel->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    Img.fill(Qt::black);
    Panel->render(&Img, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return QColor(Img.pixel(Img.width() / 2, Img.height() / 2));
  };
  EXPECT_EQ(PanelColour(Second->Panel1), ToQColor(EtikettHintergrund));
  EXPECT_EQ(PanelColour(Second->Shape1), QColor(0x80, 0x80, 0x80));
  // The square between the scroll bars, as the window shows it.
  W.M->show();
  QApplication::processEvents();
  const QScrollBar* Vertical = Second->MMWin->verticalScrollBar();
  const QScrollBar* Horizontal = Second->MMWin->horizontalScrollBar();
  ASSERT_TRUE(Vertical->isVisible() && Horizontal->isVisible());
  const QImage Shown = Second->MMWin->grab().toImage();
  const QPoint Corner(Vertical->mapTo(Second->MMWin, Vertical->rect().center()).x(),
                      Horizontal->mapTo(Second->MMWin, Horizontal->rect().center()).y());
  EXPECT_EQ(QColor(Shown.pixel(Corner)), ToQColor(EtikettHintergrund));
}

} // namespace editor_child_print_test_cases
