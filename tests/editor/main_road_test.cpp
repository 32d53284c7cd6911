// The way a new user goes first: a new label document, a rectangle, a line
// and a rich text drawn with the tools, two of them banded and moved with
// the arrow keys, the view zoomed, the document saved, closed and opened
// again with the same figures.
#include "EditorEnv.h"

#include "core/ScaleCanvas.h"
#include "core/ui/SpeedButton.h"
#include "document/EinzelEtikett.h"
#include "document/Figure.h"
#include "document/FigureDialogs.h"
#include "document/RTFText.h"
#include "editor/SnapGrid.h"
#include "editor/ui/Child.h"
#include "editor/ui/DlgPosition.h"
#include "editor/ui/DlgRTFText.h"
#include "editor/ui/DlgTextNeu.h"
#include "editor/ui/MMWindow.h"
#include "platform/RichEdit.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace editor_main_road_test_cases {

namespace {

// Deferred deletes are delivered first, so windows closed with deleteLater are really gone
// (ChildCount 0 relies on this). Any other posted events follow.
void Settle()
{
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::sendPostedEvents();
}

// A copy by value of what is compared, so it stays usable after the document is closed.
struct FigureRecord
{
  QString Class;
  double CX, CY, W, H, A;
};

std::vector<FigureRecord> Records(TEinzelEtikett& D)
{
  std::vector<FigureRecord> out;
  for (TFigure* f : D.FigureList)
    out.push_back({f->ClassName(), f->CenterX, f->CenterY, f->Width, f->Height, f->Angle});
  return out;
}

TEST(MainRoad, DrawMoveZoomSaveAndOpenAgain)
{
  TEditorEnv env;
  SetFigureDialogs(std::make_unique<TEditorFigureDialogs>());
  auto m = env.MakeMaster(TEdition::Label);
  m->resize(1200, 900);
  m->show();
  m->mnuNeuClick();
  Settle();
  TChild* c = m->ActiveChild();
  ASSERT_NE(c, nullptr);
  // The first new document gets this default file name.
  EXPECT_EQ(QFileInfo(c->Session().FileName).fileName(), QStringLiteral("Datei1.lzq"));
  ShowDocumentWindowNormal(c);
  // Zoom and grid step are fixed before drawing, so the pixel points from at() land on the
  // millimetre values expected below.
  c->SetZoom(1);
  SetGridStep(1);
  Settle();
  QWidget* surface = c->MMWin->viewport();
  // Converts document coordinates to viewport pixels through the child's current scaler, so the
  // points follow the zoom.
  auto at = [&](double X, double Y) {
    return QPoint(c->GetScaler().XToDevice(float(X)), c->GetScaler().YToDevice(float(Y)));
  };
  auto drag = [&](QPoint A, QPoint B) {
    QTest::mousePress(surface, Qt::LeftButton, {}, A);
    // The move is sent directly, with the left button held, so the tool sees a drag and not a
    // plain click.
    QMouseEvent move(QEvent::MouseMove, B, surface->mapToGlobal(B), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(surface, &move);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, B);
  };
  auto tool = [&](const char* Button) {
    m->SpeedButton(QString::fromLatin1(Button))->click();
    Settle();
  };

  tool("cmdRechteck");
  EXPECT_EQ(c->DrawState, TDrawState::Rechteck);
  drag(at(20, 20), at(30, 30));
  tool("cmdLinie");
  drag(at(40, 20), at(60, 25));
  tool("cmdRTF");
  EXPECT_EQ(c->DrawState, TDrawState::RTFText);
  // The click opens a modal dialog whose event loop blocks the test. This zero-time timer fires
  // inside that loop, types the text and presses OK. Its ASSERT can only end the lambda.
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<TDlgRTFText*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->rtf->textCursor().insertText(QStringLiteral("Grüße"));
    d->BtnOK->click();
  });
  QTest::mouseClick(surface, Qt::LeftButton, {}, at(20, 50));
  TEinzelEtikett& d = *c->ActiveDesign();
  ASSERT_EQ(d.GetFigureCount(), 3);

  // Band round the rectangle and the line, then five steps right.
  drag(at(15, 15), at(65, 35));
  ASSERT_EQ(d.GetSelectedCount(), 2);
  c->MMWin->setFocus();
  // Each arrow step moves the selection by 1 mm: the rectangle's centre goes from 25 to 30 and the
  // line's from 50 to 55, while CY stays 25.
  for (int i = 0; i < 5; ++i)
    QTest::keyClick(c->MMWin, Qt::Key_Right);
  // The zoom comes after the moves, so it must leave the figures' positions unchanged.
  m->Action(QStringLiteral("mnuAnsicht200"))->trigger();
  Settle();
  EXPECT_NEAR(c->Zoom(), 2, 1e-6);

  const std::vector<FigureRecord> before = Records(d);
  ASSERT_EQ(before.size(), 3u);
  EXPECT_EQ(before[0].Class, QStringLiteral("TRechteck"));
  EXPECT_NEAR(before[0].CX, 30, 1e-4);
  EXPECT_NEAR(before[0].CY, 25, 1e-4);
  EXPECT_NEAR(before[0].W, 10, 1e-4);
  EXPECT_NEAR(before[0].H, 10, 1e-4);
  EXPECT_EQ(before[1].Class, QStringLiteral("TLinie"));
  EXPECT_NEAR(before[1].CX, 55, 1e-4);
  // The line was drawn from (40,20) to (60,25), which gives width 20 and height 5.
  EXPECT_NEAR(before[1].W, 20, 1e-4);
  EXPECT_NEAR(before[1].H, 5, 1e-4);
  EXPECT_EQ(before[2].Class, QStringLiteral("TRTFText"));
  auto* rtf = dynamic_cast<TRTFText*>(d.GetFigure(2));
  ASSERT_NE(rtf, nullptr);
  // The stored RTF is parsed back, so the typed text and its font are checked as saved, not as
  // shown.
  platform::RichEdit edit;
  edit.LoadRTF(rtf->RTFText());
  EXPECT_EQ(edit.PlainText(), QStringLiteral("Grüße"));
  edit.SelectAll();
  EXPECT_EQ(edit.FontName(), QStringLiteral("Arial"));
  EXPECT_EQ(rtf->TextProperties.FontName, QStringLiteral("Arial"));
  EXPECT_EQ(rtf->TextProperties.FontSize, 10);

  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/Datei1.lzq");
  // The fake file dialog gets its answer ahead of time, so saving a document that has no folder
  // yet goes to path.
  env.Fakes.FileDialogs->SaveAnswers.push_back(path);
  c->mnuSpeichernClick();
  ASSERT_TRUE(QFile::exists(path));
  c->mnuSchliessenClick();
  Settle();
  EXPECT_EQ(m->ChildCount(), 0);

  TChild* again = m->OpenDocument(path);
  ASSERT_NE(again, nullptr);
  const std::vector<FigureRecord> after = Records(*again->ActiveDesign());
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].Class, before[i].Class);
    EXPECT_NEAR(after[i].CX, before[i].CX, 1e-4) << i;
    EXPECT_NEAR(after[i].CY, before[i].CY, 1e-4) << i;
    EXPECT_NEAR(after[i].W, before[i].W, 1e-4) << i;
    EXPECT_NEAR(after[i].H, before[i].H, 1e-4) << i;
    EXPECT_NEAR(after[i].A, before[i].A, 1e-4) << i;
  }
  // The document is marked unmodified so closing it asks nothing.
  again->SetModified(false);
  again->mnuSchliessenClick();
  Settle();
  // The main window is destroyed while the figure dialogs are still set; only then are they
  // removed.
  m.reset();
  SetFigureDialogs(nullptr);
}

} // namespace

namespace {

// Prints each figure of the document named by QUIRA_CHECK_FILE: its class
// and its centre, size and angle in millimetres. Run by hand
// (scripts/main-road-xvfb.sh) to look into a file saved by the program.
TEST(MainRoad, DISABLED_PrintSavedFigures)
{
  const QString path = qEnvironmentVariable("QUIRA_CHECK_FILE");
  ASSERT_FALSE(path.isEmpty()) << "QUIRA_CHECK_FILE names the document";
  TEditorEnv env;
  auto m = env.MakeMaster(TEdition::Label);
  TChild* c = m->OpenDocument(path);
  ASSERT_NE(c, nullptr);
  // Designs are numbered from 1 in the output.
  for (int d = 0; d < c->DesignCount(); ++d)
    for (TFigure* f : c->Design(d).FigureList)
      printf("design %d: %s centre (%.2f, %.2f) mm, %.2f x %.2f mm, angle %.1f\n", d + 1,
             qPrintable(f->ClassName()), f->CenterX, f->CenterY, f->Width, f->Height, f->Angle);
  c->SetModified(false);
  c->mnuSchliessenClick();
  Settle();
}

} // namespace
} // namespace editor_main_road_test_cases
