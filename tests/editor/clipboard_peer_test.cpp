// Copy in one program, paste in another: run by scripts/clipboard-peers.sh
// under an X server, one process per side (CLIP_PEER=copy, then
// CLIP_PEER=paste, sharing the folder CLIP_PEER_DIR). Skipped otherwise.
#include "EditorEnv.h"
#include "core/StreamHelp.h"
#include "core/ZRTRotate90DIB.h"
#include "document/Bild32.h"
#include "document/Clipboard.h"
#include "document/EinzelEtikett.h"
#include "document/EtikettFiler.h"
#include "document/RTFText.h"
#include "document/Rechteck.h"
#include "editor/ui/Child.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTest>

namespace editor_clipboard_peer_test_cases {

namespace {

// Serialises the active design into bytes; the copy side writes them to a file and the paste side
// compares its own result against that file.
QByteArray Records(TChild& C)
{
  TMemoryStream S;
  TEtikettFiler F(C.Context(), &S);
  C.ActiveDesign()->SaveToFiler(F);
  return S.Bytes();
}

// Keeps the event loop running (the clipboard's owner answers the other
// side's requests) until the file appears.
bool WaitForFile(const QString& Name, int Seconds)
{
  QDeadlineTimer Deadline(Seconds * 1000);
  while (!QFile::exists(Name)) {
    if (Deadline.hasExpired())
      return false;
    // Polls every 50 ms while still handling events; it returns false once the deadline passes.
    QTest::qWait(50);
  }
  return true;
}

// Writes the bytes to a file, failing the test if the file cannot be opened. An empty byte array
// turns the file into a marker the other process waits for.
void Write(const QString& Name, const QByteArray& Bytes)
{
  QFile F(Name);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(Bytes);
}

// Role and folder come from the environment when the fixture is built; an empty role makes SetUp
// skip the test.
struct ClipboardPeer : ::testing::Test
{
  TEditorEnv Env;
  std::unique_ptr<TMaster> M;
  QString Role = qEnvironmentVariable("CLIP_PEER");
  QDir Dir{qEnvironmentVariable("CLIP_PEER_DIR")};

  void SetUp() override
  {
    if (Role.isEmpty())
      GTEST_SKIP() << "run by scripts/clipboard-peers.sh";
    M = Env.MakeMaster(TEdition::Label);
    M->resize(1000, 700);
    M->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(M.get()));
  }
  void TearDown() override
  {
    // M is null when SetUp skipped, so there are no windows to close.
    if (!M)
      return;
    for (TChild* c : M->Children()) {
      c->SetModified(false);
      c->mnuSchliessenClick();
    }
    QApplication::processEvents();
  }
  // Round 1 copies figures, round 2 a picture figure.
  void Copy(int Round)
  {
    TChild* C = M->NewChild();
    QApplication::processEvents();
    TEinzelEtikett& D = *C->ActiveDesign();
    if (Round == 1) {
      auto Box = std::make_unique<TRechteck>(C->Context());
      Box->SetCenterX(30);
      Box->SetCenterY(20);
      Box->SetWidth(40);
      Box->SetHeight(20);
      Box->SetFillColor(clRed);
      // The box and text are added unselected; SelectAll below selects both for the copy.
      D.AddFigure(std::move(Box), false);
      auto Text = std::make_unique<TRTFText>(C->Context());
      Text->SetCenterX(45);
      Text->SetCenterY(40);
      Text->SetWidth(50);
      Text->SetHeight(12);
      Text->SetPlainText(QStringLiteral("Hallo Etikett"));
      D.AddFigure(std::move(Text), false);
    } else {
      auto P = std::make_unique<TBild32>(C->Context());
      QImage Img(90, 60, QImage::Format_RGB32);
      Img.fill(Qt::darkGreen);
      for (int y = 10; y < 50; ++y)
        for (int x = 20; x < 70; ++x)
          Img.setPixelColor(x, y, Qt::yellow);
      // A green 90 by 60 image with a 50 by 40 yellow block, stored as a 24-bit DIB; the paste
      // side checks the width of 90.
      P->Picture->SetDIB(platform::Dib::FromImage(Img, 24));
      P->PictureKind = 1;
      P->SetCenterX(30);
      P->SetCenterY(25);
      P->SetWidth(36);
      P->SetHeight(24);
      D.AddFigure(std::move(P), false);
    }
    D.SelectAll();
    // The commands are refreshed now, so the enabled check sees the new selection.
    C->UpdateCommands();
    ASSERT_TRUE(M->Action(QStringLiteral("mnuKopieren"))->isEnabled());
    M->Action(QStringLiteral("mnuKopieren"))->trigger();
    QApplication::processEvents();
    // The reference records are written before the copied marker, so the paste side always finds
    // them once the marker exists.
    Write(Dir.filePath(QStringLiteral("records-%1").arg(Round)), Records(*C));
    Write(Dir.filePath(QStringLiteral("copied-%1").arg(Round)), QByteArray());
    // Waiting here keeps this process running and owning the clipboard until the paste side has
    // finished.
    ASSERT_TRUE(WaitForFile(Dir.filePath(QStringLiteral("pasted-%1").arg(Round)), 60));
  }
  void Paste(int Round)
  {
    // Waits for the copy side's marker for this round before touching the clipboard.
    ASSERT_TRUE(WaitForFile(Dir.filePath(QStringLiteral("copied-%1").arg(Round)), 60));
    // One window at a time, as the picture shows it.
    for (TChild* Old : M->Children()) {
      Old->SetModified(false);
      Old->mnuSchliessenClick();
    }
    QApplication::processEvents();
    TChild* C = M->NewChild();
    QApplication::processEvents();
    // The other process owns the clipboard now.
    QDeadlineTimer Deadline(10000);
    // The loop gives up after 10 seconds; the checks below then report the missing data.
    while (!ClipboardCanPaste() && !Deadline.hasExpired())
      QTest::qWait(50);
    // The copy must offer both the figure format and a plain image for other programs.
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(FigureMimeType));
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasImage());
    C->UpdateCommands();
    EXPECT_TRUE(M->Action(QStringLiteral("cmdEinfuegen"))->isEnabled());
    M->Action(QStringLiteral("cmdEinfuegen"))->trigger();
    QApplication::processEvents();
    QFile R(Dir.filePath(QStringLiteral("records-%1").arg(Round)));
    ASSERT_TRUE(R.open(QIODevice::ReadOnly));
    EXPECT_EQ(Records(*C), R.readAll());
    if (Round == 2) {
      auto* P = dynamic_cast<TBild32*>(C->ActiveDesign()->GetFigure(0));
      ASSERT_NE(P, nullptr);
      EXPECT_EQ(P->PictureKind, 1);
      EXPECT_EQ(P->PictureWidth(), 90);
    }
    // Gives the window time to paint before the screenshot.
    QTest::qWait(300);
    M->grab().save(Dir.filePath(QStringLiteral("pasted-%1.png").arg(Round)));
    // The bitmap that came along, as other programs get it.
    qvariant_cast<QImage>(QGuiApplication::clipboard()->mimeData()->imageData())
      .save(Dir.filePath(QStringLiteral("clipboard-image-%1.png").arg(Round)));
    // Written last, so the copy side keeps the clipboard until both pictures are saved.
    Write(Dir.filePath(QStringLiteral("pasted-%1").arg(Round)), QByteArray());
  }
};

TEST_F(ClipboardPeer, FiguresAndPictureTravelBetweenPrograms)
{
  // Both processes run the rounds in the same order; the per-round marker files keep them in step.
  for (int Round : {1, 2}) {
    SCOPED_TRACE(Round);
    if (Role == QLatin1String("copy"))
      Copy(Round);
    else
      Paste(Round);
  }
}

} // namespace
} // namespace editor_clipboard_peer_test_cases
