// An arc text draws each of its letters alone, and a page printed to a PDF
// file holds every one: it counts against what a document may hold in
// figures by its letters, one figure and one more for every ten letters
// begun, wherever figures come in: a file (arc texts and the older circle
// texts read as arc texts), paste, duplicate, the arc-text tool and the
// arc-text dialog. Each at its bound and one figure past it.
#include "EditorEnv.h"
#include "common/LoweredDocumentLimit.h"

#include "core/Exception.h"
#include "core/Localizer.h"
#include "document/EinzelEtikett.h"
#include "document/EtikettFiler.h"
#include "document/FigureDialogs.h"
#include "document/Rechteck.h"
#include "document/RotateRTFText.h"
#include "document/RotateText.h"
#include "editor/DocumentSession.h"
#include "editor/ui/Child.h"
#include "editor/ui/DlgPosition.h"
#include "editor/ui/DlgRTFRotText.h"
#include "editor/ui/DlgRTFText.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/Master.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

namespace editor_arc_text_bounds_test_cases {
namespace {

void SettleArcWindow()
{
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::sendPostedEvents();
}

QString ArcLetters(int Count) { return QString(Count, QLatin1Char('o')); }

// The next arc-text dialog gets Text in place of its own, then OK; Cancel
// when OK leaves it open (StayedOpen).
void TypeIntoTheArcDialog(const QString& Text, bool& StayedOpen)
{
  StayedOpen = false;
  QTimer::singleShot(0, [&StayedOpen, Text] {
    auto* D = qobject_cast<TDlgRTFRotText*>(QApplication::activeModalWidget());
    ASSERT_NE(D, nullptr);
    D->rtf->selectAll();
    D->rtf->textCursor().insertText(Text);
    // As a click on it would, OK takes the keyboard.
    D->BtnOK->setFocus();
    D->BtnOK->click();
    StayedOpen = D->isVisible();
    if (StayedOpen) {
      // A refusal gives it back to the text to be shortened.
      EXPECT_EQ(D->focusWidget(), D->rtf) << "the keyboard is not in the text";
      D->BtnAbbrechen->click();
    }
  });
}

class ArcTextBounds : public ::testing::Test
{
public:
  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    SetFigureDialogs(std::make_unique<TEditorFigureDialogs>());
    M = Env.MakeMaster();
    M->resize(1200, 900);
    M->show();
    C = M->NewChild();
    ShowDocumentWindowNormal(C);
    SettleArcWindow();
    C->SetZoom(1);
    SettleArcWindow();
    SetFigureDialogs(std::make_unique<TEditorFigureDialogs>());
  }
  void TearDown() override
  {
    for (TChild* c : M->Children()) {
      c->SetModified(false);
      c->mnuSchliessenClick();
    }
    SettleArcWindow();
    M.reset();
    SetFigureDialogs(nullptr);
  }
  TEinzelEtikett& D() const { return *C->ActiveDesign(); }
  TDocumentSession& S() const { return C->Session(); }
  QWidget* Surface() const { return C->MMWin->viewport(); }
  // The arc-text tool's band from (200, 200) to (300, 260).
  void DrawArcText()
  {
    C->SetDrawState(TDrawState::RotateRTFText);
    const QPoint From(200, 200), To(300, 260);
    QTest::mousePress(Surface(), Qt::LeftButton, {}, From);
    QMouseEvent E(QEvent::MouseMove, To, Surface()->mapToGlobal(To), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(Surface(), &E);
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, To);
    SettleArcWindow();
  }
  // An arc text of Letters letters as the tool makes it.
  TRotateRTFText* AddArcText(int Letters)
  {
    bool Open = false;
    TypeIntoTheArcDialog(ArcLetters(Letters), Open);
    DrawArcText();
    EXPECT_FALSE(Open);
    auto* A = dynamic_cast<TRotateRTFText*>(D().GetFigure(D().GetFigureCount() - 1));
    EXPECT_NE(A, nullptr);
    if (A) {
      EXPECT_EQ(A->Letters(), Letters);
    }
    return A;
  }
  // The reason the file is refused with; none when it opened.
  std::optional<QString> Refusal(const QString& Path)
  {
    TDocumentSession Back;
    try {
      TEtikettFiler(Back).Load(Path);
    } catch (const Exception& E) {
      return E.Message();
    }
    EXPECT_EQ(Back.DocumentFigures(), DocumentFigureLimit());
    return std::nullopt;
  }

  TEditorEnv Env;
  QTemporaryDir Dir;
  std::unique_ptr<TMaster> M;
  TChild* C = nullptr;
};

// What each way in does with the document of a rectangle and an arc text
// of 90 letters (1 + 1 + 9 = 11 figures): each adds ten figures more, so
// that the document holds 21. At a bound of 21 that is taken without a
// word; at 20 it is refused with the reason and the document stays as it
// was.
struct ArcWay
{
  const char* Name;
  // Adds the ten figures; true when they were added (for a file: opened).
  std::function<bool(ArcTextBounds&, std::optional<QString>& Said)> Add;
  // The reason past the bound.
  std::function<QString()> Refusal;
};

} // namespace

TEST_F(ArcTextBounds, LettersCountAsFiguresWhereverAnArcTextComesIn)
{
  // The document's 11 figures, saved with a second arc text (or an older
  // circle text) of 90 letters.
  const auto SaveWith = [](ArcTextBounds& T,
                           const std::function<std::unique_ptr<TFigure>(TDocumentContext*)>& Second) {
    // Written at a bound that takes it; the bound is the case's again after.
    const qint64 Was = DocumentFigureLimit();
    struct TBack
    {
      qint64 L;
      ~TBack() { SetDocumentFigureLimit(L); }
    } Back{Was};
    SetDocumentFigureLimit(1000);
    TDocumentSession Other;
    TEinzelEtikett& O = *Other.ActiveDesign();
    O.AddFigure(std::make_unique<TRechteck>(Other.Context()), false);
    auto A = std::make_unique<TRotateRTFText>(Other.Context());
    A->Assign(*T.D().GetFigure(1));
    EXPECT_EQ(A->Letters(), 90);
    O.AddFigure(std::move(A), false);
    O.AddFigure(Second(Other.Context()), false);
    EXPECT_EQ(Other.DocumentFigures(), 21);
    const QString Path = T.Dir.filePath(QStringLiteral("Rund.lzq"));
    EXPECT_TRUE(TEtikettFiler(Other).Save(Path));
    return Path;
  };
  const auto ReadBack = [](ArcTextBounds& T, const QString& Path, std::optional<QString>& Said) {
    Said = T.Refusal(Path);
    if (!Said)
      Said = QString();
    return Said->isEmpty();
  };
  const QString NoRoom =
    FormatLangText(QStringLiteral("IDS_FIGURESTOOMANY"), {QLocale().toString(qint64(20))});
  const ArcWay Ways[] = {
    {"a file's arc text",
     [&](ArcTextBounds& T, std::optional<QString>& Said) {
       const QString Path = SaveWith(T, [&](TDocumentContext* Ctx) -> std::unique_ptr<TFigure> {
         auto A = std::make_unique<TRotateRTFText>(Ctx);
         A->Assign(*T.D().GetFigure(1));
         return A;
       });
       return ReadBack(T, Path, Said);
     },
     [] { return ArcTextLettersRefusal(90, 9); }},
    {"a file's older circle text",
     [&](ArcTextBounds& T, std::optional<QString>& Said) {
       const QString Path = SaveWith(T, [](TDocumentContext* Ctx) -> std::unique_ptr<TFigure> {
         auto R = std::make_unique<TRotateText>(Ctx);
         R->Text = ArcLetters(90);
         R->SetWidth(30);
         R->SetHeight(30);
         return R;
       });
       return ReadBack(T, Path, Said);
     },
     [] { return ArcTextLettersRefusal(90, 9); }},
    {"paste",
     [](ArcTextBounds& T, std::optional<QString>&) {
       T.D().DeselectAll();
       T.D().SelectFigure(1);
       EXPECT_TRUE(T.D().CopyToClipboard());
       T.D().PasteFromClipboard();
       return T.D().GetFigureCount() == 3;
     },
     [&] { return NoRoom; }},
    {"duplicate",
     [](ArcTextBounds& T, std::optional<QString>&) {
       T.D().DeselectAll();
       T.D().SelectFigure(1);
       return T.D().DuplicateSelection();
     },
     [&] { return NoRoom; }},
    {"the arc-text tool",
     [](ArcTextBounds& T, std::optional<QString>&) {
       bool Open = false;
       TypeIntoTheArcDialog(ArcLetters(90), Open);
       T.DrawArcText();
       return !Open && T.D().GetFigureCount() == 3;
     },
     [] { return ArcTextLettersRefusal(90, 9); }},
    {"the arc-text dialog (190 letters in place of 90)",
     [](ArcTextBounds& T, std::optional<QString>&) {
       T.D().DeselectAll();
       T.D().SelectFigure(1);
       bool Open = false;
       TypeIntoTheArcDialog(ArcLetters(190), Open);
       T.D().EditText();
       return !Open && static_cast<TRotateRTFText*>(T.D().GetFigure(1))->Letters() == 190;
     },
     [] { return ArcTextLettersRefusal(190, 19); }},
  };
  for (const ArcWay& W : Ways) {
    SCOPED_TRACE(W.Name);
    for (const qint64 Limit : {qint64(21), qint64(20)}) {
      SCOPED_TRACE(Limit);
      // A fresh document of 11 figures.
      C->SetModified(false);
      D().SelectAll();
      D().DeleteSelection();
      D().AddFigure(std::make_unique<TRechteck>(S().Context()), false);
      ASSERT_NE(AddArcText(90), nullptr);
      EXPECT_EQ(S().DocumentFigures(), 11);
      Env.Fakes.Messages->Clear();

      LoweredFigureLimit Bound(Limit);
      const int Undo = D().UndoList.Count();
      const QByteArray Text = static_cast<TRotateRTFText*>(D().GetFigure(1))->RTFText();
      std::optional<QString> Said;
      const bool Added = W.Add(*this, Said);
      EXPECT_EQ(Added, Limit == 21);
      if (Limit == 21) {
        EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty())
          << Env.Fakes.Messages->Texts().join('\n').toStdString();
        // A file read holds them in its own window (Refusal).
        EXPECT_EQ(S().DocumentFigures(), Said ? 11 : 21);
        continue;
      }
      // Refused: a file with the reason, the rest said in a message.
      if (Said && !Said->isEmpty())
        EXPECT_TRUE(Said->endsWith(W.Refusal())) << Said->toStdString();
      else
        EXPECT_EQ(Env.Fakes.Messages->Texts(), QStringList{W.Refusal()});
      EXPECT_EQ(D().GetFigureCount(), 2);
      EXPECT_EQ(S().DocumentFigures(), 11);
      EXPECT_EQ(static_cast<TRotateRTFText*>(D().GetFigure(1))->RTFText(), Text);
      EXPECT_EQ(D().UndoList.Count(), Undo);
    }
  }
}

} // namespace editor_arc_text_bounds_test_cases
