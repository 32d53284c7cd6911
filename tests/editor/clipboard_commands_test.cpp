// The Edit menu's clipboard commands between two document windows.
#include "EditorEnv.h"
#include "core/RegIniFile.h"
#include "core/VXMetaFile.h"
#include "document/Bild32.h"
#include "document/Clipboard.h"
#include "document/EinzelEtikett.h"
#include "document/EtikettFiler.h"
#include "document/Rechteck.h"
#include "editor/ui/Child.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTest>

namespace editor_clipboard_commands_test_cases {

namespace {

// Sends the objects queued by deleteLater to deletion first, which plain processEvents would leave
// pending, then handles the other queued events. Windows closed or opened before the call are then
// fully gone or set up when the test reads the main window's state.
void Pump()
{
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}

// Writes the active design through a TEtikettFiler into memory and returns the bytes. Two windows
// with the same figures give the same bytes, so comparing them checks that a paste matches its
// source.
QByteArray Records(TChild& C)
{
  TMemoryStream S;
  TEtikettFiler F(C.Context(), &S);
  C.ActiveDesign()->SaveToFiler(F);
  return S.Bytes();
}

// Each test gets a fresh environment and main window. The clipboard is cleared first so data left
// by an earlier test cannot enable Paste.
struct ClipboardCommands : ::testing::Test
{
  TEditorEnv Env;
  std::unique_ptr<TMaster> M;

  void SetUp() override
  {
    QGuiApplication::clipboard()->clear();
    M = Env.MakeMaster(TEdition::Label);
    M->resize(1000, 700);
    M->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(M.get()));
  }
  void TearDown() override
  {
    // The modified flag is cleared before closing so the close asks no save question that would
    // wait for an answer.
    for (TChild* c : M->Children()) {
      c->SetModified(false);
      c->mnuSchliessenClick();
    }
    Pump();
  }
  // Fails the test on a disabled command instead of letting trigger() do nothing.
  void Trigger(const char* Name)
  {
    // The deferred refresh of the commands, now.
    if (TChild* C = M->ActiveChild())
      C->UpdateCommands();
    QAction* a = M->Action(QString::fromLatin1(Name));
    ASSERT_TRUE(a->isEnabled()) << Name;
    a->trigger();
    Pump();
  }
  // Adds a 20 by 12 box centred at (X, 20) and returns a pointer to it, which the design now owns.
  // With X of 25 and 60 the boxes span 15 to 35 and 50 to 70, so they do not overlap.
  static TRechteck* AddBox(TChild& C, double X, TColor Color)
  {
    auto box = std::make_unique<TRechteck>(C.Context());
    box->SetCenterX(X);
    box->SetCenterY(20);
    box->SetWidth(20);
    box->SetHeight(12);
    box->SetFillColor(Color);
    TRechteck* b = box.get();
    C.ActiveDesign()->AddFigure(std::move(box), true);
    return b;
  }
};

TEST_F(ClipboardCommands, CopyInOneWindowPastesInTheOther)
{
  TChild* A = M->NewChild();
  Pump();
  AddBox(*A, 25, clRed);
  AddBox(*A, 60, clLime);
  A->ActiveDesign()->SelectAll();
  Trigger("mnuKopieren");
  EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(FigureMimeType));
  // Taken after the copy, so these bytes are the reference the paste into the second window must
  // reproduce.
  const QByteArray Copied = Records(*A);

  TChild* B = M->NewChild();
  Pump();
  // The paste goes to the active window, so the new window must be the active one.
  ASSERT_EQ(M->ActiveChild(), B);
  EXPECT_TRUE(M->Action(QStringLiteral("cmdEinfuegen"))->isEnabled());
  Trigger("cmdEinfuegen");
  // Equal bytes mean both figures arrive with the same positions, colours and order.
  EXPECT_EQ(Records(*B), Copied);
  EXPECT_EQ(B->ActiveDesign()->GetSelectedCount(), 2);
  EXPECT_TRUE(B->Session().Modified);

  // Cut takes the selection away; Undo brings it back.
  Trigger("mnuAusschneiden");
  EXPECT_EQ(B->ActiveDesign()->GetFigureCount(), 0);
  Trigger("mnuRueckgaengig");
  EXPECT_EQ(B->ActiveDesign()->GetFigureCount(), 2);
}

// Cut and copy without a selection beep and leave the clipboard alone.
TEST_F(ClipboardCommands, CutAndCopyWithoutASelectionBeep)
{
  TChild* A = M->NewChild();
  Pump();
  AddBox(*A, 25, clRed);
  A->ActiveDesign()->DeselectAll();
  QGuiApplication::clipboard()->setText(QStringLiteral("Text"));
  // The handlers are called directly because Trigger would stop the test on a command disabled for
  // lack of a selection.
  A->mnuKopierenClick();
  A->mnuAusschneidenClick();
  // One beep for each of the two handlers, and nothing is removed or copied.
  EXPECT_EQ(Env.Fakes.Messages->Beeps, 2);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Text"));
  EXPECT_EQ(A->ActiveDesign()->GetFigureCount(), 1);
}

// Text on the clipboard disables the Paste button and the Edit menu's
// Paste item (and so its Ctrl+V); a picture enables both and pastes as a
// picture figure.
TEST_F(ClipboardCommands, PasteButtonFollowsTheClipboard)
{
  TChild* A = M->NewChild();
  Pump();
  QGuiApplication::clipboard()->setText(QStringLiteral("Text"));
  Pump();
  for (const char* paste : {"cmdEinfuegen", "mnuEinfuegen"})
    EXPECT_FALSE(M->Action(QString::fromLatin1(paste))->isEnabled()) << paste;
  // A 120 by 60 pixel image; the pasted picture figure must report the same 120 pixel width.
  QImage Img(120, 60, QImage::Format_RGB32);
  Img.fill(Qt::blue);
  QGuiApplication::clipboard()->setImage(Img);
  for (const char* paste : {"cmdEinfuegen", "mnuEinfuegen"})
    ASSERT_TRUE(M->Action(QString::fromLatin1(paste))->isEnabled()) << paste;
  Trigger("mnuEinfuegen");
  ASSERT_EQ(A->ActiveDesign()->GetFigureCount(), 1);
  auto* P = dynamic_cast<TBild32*>(A->ActiveDesign()->GetFigure(0));
  ASSERT_NE(P, nullptr);
  EXPECT_EQ(P->PictureWidth(), 120);
}

// The hidden Export command writes the selection into the user's data
// folder.
TEST_F(ClipboardCommands, ExportWritesIntoTheUserDataFolder)
{
  TChild* A = M->NewChild();
  Pump();
  // The old file is removed first, so the existence checks below reflect only this test's exports.
  const QString Name = GetUserDataFolder() + QStringLiteral("export.wmf");
  QFile::remove(Name);
  // With no figures in the design, the export writes no file.
  A->mnuExportClick();
  EXPECT_FALSE(QFile::exists(Name));
  AddBox(*A, 25, clRed);
  A->mnuExportClick();
  ASSERT_TRUE(QFile::exists(Name));
  TVXMetaFile W;
  W.LoadFromFile(Name);
  // The file must load as a WMF metafile rather than an EMF, and it must hold drawing records.
  EXPECT_FALSE(W.IsEmf());
  EXPECT_FALSE(W.IsEmpty());
}

} // namespace
} // namespace editor_clipboard_commands_test_cases
