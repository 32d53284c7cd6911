// Every bound the document reader applies holds where the user makes the
// thing: made through the editing commands at its bound, the document
// saves and opens again with it; one past it, the command refuses with a
// message and changes nothing. One table: groups nested in groups, a rich
// text typed into its dialog, the figures a document holds, the pixels of
// an inserted picture and the room of the document's pictures. And what a
// document may hold in bytes, for paste, insert and duplicate, at the
// bound and one byte past it.
#include "EditorEnv.h"
#include "common/GreyBmp.h"
#include "common/LoweredDocumentLimit.h"

#include <gtest/gtest.h>

#include "core/Exception.h"
#include "core/PictureBudget.h"
#include "core/ZRTRotate90DIB.h"
#include "document/Bild32.h"
#include "document/EinzelEtikett.h"
#include "document/EtikettFiler.h"
#include "document/FigureDialogs.h"
#include "document/FigureGroup.h"
#include "document/RTFText.h"
#include "document/Rechteck.h"
#include "editor/DocumentSession.h"
#include "editor/ui/DlgPosition.h"
#include "editor/ui/DlgRTFText.h"
#include "richtext/RTFDrawer.h"
#include "richtext/RichTextBound.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimer>

#include <functional>

namespace editor_document_bounds_test_cases {
namespace {

// A 1-bit BMP of W x H pixels, written out by hand (rows padded to 4 bytes).
QByteArray MonoBmp(int W, int H)
{
  const qint64 Row = (qint64(W) + 31) / 32 * 4;
  QByteArray B;
  const auto Put = [&](qint64 V, int Bytes) {
    for (int i = 0; i < Bytes; ++i)
      B.append(char((V >> (8 * i)) & 0xFF));
  };
  B.append("BM");
  Put(62 + Row * H, 4);
  Put(0, 4);
  Put(62, 4);
  Put(40, 4);
  Put(W, 4);
  Put(H, 4);
  Put(1, 2);
  Put(1, 2);
  Put(0, 4);
  Put(Row * H, 4);
  Put(2835, 4);
  Put(2835, 4);
  Put(2, 4);
  Put(0, 4);
  Put(0x000000, 4);
  Put(0xFFFFFF, 4);
  B.append(QByteArray(Row * H, char(0x55)));
  return B;
}

TRechteck* AddBox(TDocumentSession& S, double X)
{
  auto R = std::make_unique<TRechteck>(S.Context());
  R->SetCenterX(X);
  R->SetCenterY(20);
  R->SetWidth(10);
  R->SetHeight(10);
  TRechteck* Raw = R.get();
  S.ActiveDesign()->AddFigure(std::move(R), false);
  return Raw;
}

void SelectOnly(TEinzelEtikett& D, int Index)
{
  D.DeselectAll();
  D.SelectFigure(Index);
}

// Draws a box, selects all and groups: the user's Ctrl+A, Ctrl+G.
void GroupWithANewBox(TDocumentSession& S)
{
  AddBox(S, 30);
  S.ActiveDesign()->SelectAll();
  S.ActiveDesign()->GroupSelection();
}

// The rich text's dialog opened by its command, Text typed at its end,
// then OK; Cancel when OK leaves the dialog open.
void TypeIntoTheTextDialog(TEinzelEtikett& D, const QString& Text, bool& StayedOpen)
{
  StayedOpen = false;
  QTimer::singleShot(0, [&] {
    auto* Dlg = qobject_cast<TDlgRTFText*>(QApplication::activeModalWidget());
    ASSERT_NE(Dlg, nullptr);
    QTextCursor C = Dlg->rtf->textCursor();
    C.movePosition(QTextCursor::End);
    C.insertText(Text);
    // As a click on it would, OK takes the keyboard.
    Dlg->BtnOK->setFocus();
    Dlg->BtnOK->click();
    StayedOpen = Dlg->isVisible();
    if (StayedOpen) {
      // A refusal gives it back to the text to be shortened.
      // (The text is drawn through a view of its own, which then has it.)
      QWidget* Focus = Dlg->focusWidget();
      const QGraphicsProxyWidget* Proxy = Dlg->rtf->graphicsProxyWidget();
      const bool InText = Focus == Dlg->rtf || (Proxy && qobject_cast<QGraphicsView*>(Focus) &&
                                                 Proxy->scene()->views().contains(Focus));
      EXPECT_TRUE(InText) << "the keyboard is not in the text but in "
                          << (Focus ? Focus->metaObject()->className() : "nothing");
      Dlg->reject();
    }
  });
  D.EditText();
}

struct Bound
{
  const char* Name;
  // Brings the document to one step before its bound.
  std::function<void(TDocumentSession&)> Prepare;
  // The command at the bound and past it; true when it made the thing.
  std::function<bool(TDocumentSession&)> AtBound;
  std::function<bool(TDocumentSession&)> PastBound;
  // What the document opened again holds at the bound.
  std::function<void(TDocumentSession&)> CheckOpened;
  // The refusal's text.
  std::function<QString()> Refusal;
  // What the user does before the command past the bound (none: nothing).
  std::function<void(TDocumentSession&)> BeforePast = {};
  // What a document may hold in figures for this bound (0: the program's).
  qint64 FigureLimit = 0;
};

class DocumentBounds : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    SetFigureDialogs(std::make_unique<TEditorFigureDialogs>());
  }
  void TearDown() override { SetFigureDialogs(nullptr); }

  QString Write(const QString& Name, const QByteArray& Bytes)
  {
    const QString Path = Dir.filePath(Name);
    QFile F(Path);
    EXPECT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Bytes);
    return Path;
  }
  // Inserts the picture file as the picture tool does.
  bool Insert(TDocumentSession& S, const QString& Path)
  {
    auto P = std::make_unique<TBild32>(S.Context());
    P->SetCenterX(40);
    P->SetCenterY(30);
    P->SetWidth(40);
    P->SetHeight(40);
    if (!P->LoadFromFile(Path))
      return false;
    S.ActiveDesign()->AddFigure(std::move(P), true);
    return true;
  }

  TEditorEnv Env;
  QTemporaryDir Dir;
};

} // namespace

TEST_F(DocumentBounds, EachBoundMadeAtItSavesAndOpensAndOnePastItIsRefusedWhereItIsMade)
{
  // The rich text: its formatted form grows by a byte a letter typed at its
  // end, so it is brought to one letter before the bound.
  const auto FillText = [](TDocumentSession& S) {
    auto T = std::make_unique<TRTFText>(S.Context());
    T->SetCenterX(50);
    T->SetCenterY(30);
    T->SetWidth(80);
    T->SetHeight(40);
    TRTFText* Raw = T.get();
    S.ActiveDesign()->AddFigure(std::move(T), true);
    bool Open = false;
    QString Lines;
    for (int i = 0; i < 1900; ++i)
      Lines += QString(999, QLatin1Char('x')) + QChar(QChar::ParagraphSeparator);
    TypeIntoTheTextDialog(*S.ActiveDesign(), Lines, Open);
    ASSERT_FALSE(Open);
    const qsizetype Missing = TRTFText::MaxRTFLength - Raw->RTFText().size();
    ASSERT_GT(Missing, 1);
    TypeIntoTheTextDialog(*S.ActiveDesign(), QString(Missing - 1, QLatin1Char('y')), Open);
    ASSERT_FALSE(Open);
    ASSERT_EQ(Raw->RTFText().size(), TRTFText::MaxRTFLength - 1);
  };
  const auto TypeOne = [](TDocumentSession& S) {
    bool Open = false;
    S.ActiveDesign()->SelectAll();
    TypeIntoTheTextDialog(*S.ActiveDesign(), QStringLiteral("z"), Open);
    return !Open;
  };
  static constexpr int Pixels = 1 << 13; // 8192 x 8192: the most a picture may have
  const QString AtCap = Write(QStringLiteral("bound.bmp"), MonoBmp(Pixels, Pixels));
  const QString PastCap = Write(QStringLiteral("past.bmp"), MonoBmp(Pixels + 1, Pixels));
  const QByteArray Photo = GreyBmp(400, 300, 0x40);
  const qint64 PhotoBytes = platform::DibBytes(400, 300, 8);
  const QString PhotoFile = Write(QStringLiteral("foto.bmp"), Photo);
  const QString OtherFile = Write(QStringLiteral("foto2.bmp"), GreyBmp(400, 300, 0x41));

  const Bound Bounds[] = {
    {"groups nested in groups (Ctrl+A, Ctrl+G)",
     [](TDocumentSession& S) {
       AddBox(S, 10);
       for (int i = 0; i < TEtikettFiler::MaxGroupDepth - 1; ++i)
         GroupWithANewBox(S);
     },
     [](TDocumentSession& S) {
       GroupWithANewBox(S);
       return S.ActiveDesign()->GetFigureCount() == 1;
     },
     [](TDocumentSession& S) {
       S.ActiveDesign()->GroupSelection();
       return S.ActiveDesign()->GetFigureCount() == 1;
     },
     [](TDocumentSession& S) {
       ASSERT_EQ(S.ActiveDesign()->GetFigureCount(), 1);
       EXPECT_EQ(FigureLevels(*S.ActiveDesign()->GetFigure(0)), TEtikettFiler::MaxNesting);
     },
     [] { return FormatLangText(QStringLiteral("IDS_GROUPTOODEEP"), {TEtikettFiler::MaxGroupDepth}); },
     [](TDocumentSession& S) {
       AddBox(S, 30);
       S.ActiveDesign()->SelectAll();
     }},
    {"a rich text typed into its dialog", FillText, TypeOne, TypeOne,
     [](TDocumentSession& S) {
       auto* T = dynamic_cast<TRTFText*>(S.ActiveDesign()->GetFigure(0));
       ASSERT_NE(T, nullptr);
       EXPECT_EQ(T->RTFText().size(), TRTFText::MaxRTFLength);
     },
     [] { return TRTFText::RefusedLength(TRTFText::MaxRTFLength + 1); }},
    {"the words of a rich text typed into its dialog",
     [](TDocumentSession& S) {
       auto T = std::make_unique<TRTFText>(S.Context());
       T->SetCenterX(50);
       T->SetCenterY(30);
       T->SetWidth(80);
       T->SetHeight(40);
       TRTFText* Raw = T.get();
       S.ActiveDesign()->AddFigure(std::move(T), true);
       // Words and the blanks between them, and the alignment the control
       // sets: two tokens short of the bound.
       QString Words;
       for (int i = 1; i < TRTFBasicDrawer::MaxTokens / 2 - 1; ++i)
         Words += QStringLiteral("a ");
       Words += QLatin1Char('a');
       bool Open = false;
       TypeIntoTheTextDialog(*S.ActiveDesign(), Words, Open);
       ASSERT_FALSE(Open);
       ASSERT_EQ(Raw->Drawer().Tokens().size(), size_t(TRTFBasicDrawer::MaxTokens - 2));
     },
     [](TDocumentSession& S) {
       bool Open = false;
       S.ActiveDesign()->SelectAll();
       TypeIntoTheTextDialog(*S.ActiveDesign(), QStringLiteral(" b"), Open);
       return !Open;
     },
     [](TDocumentSession& S) {
       bool Open = false;
       S.ActiveDesign()->SelectAll();
       TypeIntoTheTextDialog(*S.ActiveDesign(), QStringLiteral(" c"), Open);
       return !Open;
     },
     [](TDocumentSession& S) {
       auto* T = dynamic_cast<TRTFText*>(S.ActiveDesign()->GetFigure(0));
       ASSERT_NE(T, nullptr);
       ASSERT_EQ(T->Drawer().Tokens().size(), size_t(TRTFBasicDrawer::MaxTokens));
       EXPECT_EQ(T->Drawer().Tokens().back().Text, QStringLiteral("b"));
     },
     [] { return RichTextTokensRefusal(); }},
    {"the figures of a document (duplicate)",
     [](TDocumentSession& S) {
       // Two designs on a sheet of two labels: the bound is the whole
       // document's.
       S.Etikett().AnzahlX = 2;
       S.Etikett().AnzahlY = 1;
       for (int i = 0; i < 4; ++i)
         AddBox(S, 10 + i);
       S.AddDesignTab();
       for (int i = 0; i < 4; ++i)
         AddBox(S, 20 + i);
       SelectOnly(*S.ActiveDesign(), 0);
     },
     [](TDocumentSession& S) { return S.ActiveDesign()->DuplicateSelection(); },
     [](TDocumentSession& S) { return S.ActiveDesign()->DuplicateSelection(); },
     [](TDocumentSession& S) {
       EXPECT_EQ(S.DesignCount(), 2);
       EXPECT_EQ(S.DocumentFigures(), DocumentFigureLimit());
     },
     [] {
       return FormatLangText(QStringLiteral("IDS_FIGURESTOOMANY"), {QLocale().toString(DocumentFigureLimit())});
     },
     {},
     9},
    {"the figures of a document (paste)",
     [](TDocumentSession& S) {
       for (int i = 0; i < 8; ++i)
         AddBox(S, 10 + i);
       SelectOnly(*S.ActiveDesign(), 0);
       S.ActiveDesign()->CopyToClipboard();
     },
     [](TDocumentSession& S) {
       const int Before = S.ActiveDesign()->GetFigureCount();
       S.ActiveDesign()->PasteFromClipboard();
       return S.ActiveDesign()->GetFigureCount() > Before;
     },
     [](TDocumentSession& S) {
       const int Before = S.ActiveDesign()->GetFigureCount();
       S.ActiveDesign()->PasteFromClipboard();
       return S.ActiveDesign()->GetFigureCount() > Before;
     },
     [](TDocumentSession& S) { EXPECT_EQ(S.DocumentFigures(), DocumentFigureLimit()); },
     [] {
       return FormatLangText(QStringLiteral("IDS_FIGURESTOOMANY"), {QLocale().toString(DocumentFigureLimit())});
     },
     {},
     9},
    {"the pixels of an inserted picture", [](TDocumentSession&) {},
     [&](TDocumentSession& S) { return Insert(S, AtCap); }, [&](TDocumentSession& S) { return Insert(S, PastCap); },
     [](TDocumentSession& S) {
       auto* P = dynamic_cast<TBild32*>(S.ActiveDesign()->GetFigure(0));
       ASSERT_NE(P, nullptr);
       EXPECT_FALSE(P->Picture->Withheld());
       EXPECT_EQ(P->PictureWidth(), Pixels);
     },
     [] { return GetLangText(QStringLiteral("IDS_CANNOTREADPICT")); }},
    {"the room of the document's pictures",
     [&](TDocumentSession& S) { *S.PictureBudget() = TPictureBudget(2 * PhotoBytes); Insert(S, PhotoFile); },
     [&](TDocumentSession& S) { return Insert(S, OtherFile); },
     [&](TDocumentSession& S) { return Insert(S, Write(QStringLiteral("foto3.bmp"), GreyBmp(400, 300, 0x42))); },
     [](TDocumentSession& S) {
       ASSERT_EQ(S.ActiveDesign()->GetFigureCount(), 2);
       for (int i = 0; i < 2; ++i)
         EXPECT_FALSE(static_cast<TBild32*>(S.ActiveDesign()->GetFigure(i))->Picture->Withheld()) << i;
     },
     [&] {
       // What the third needs, what the two hold, the bound.
       return FormatLangText(QStringLiteral("IDS_PICTURETOOLARGE"),
                             {FileSizeText(PhotoBytes), FileSizeText(2 * PhotoBytes), FileSizeText(2 * PhotoBytes)});
     }},
  };
  for (const Bound& B : Bounds) {
    SCOPED_TRACE(B.Name);
    LoweredFigureLimit Figures(B.FigureLimit);
    Env.Fakes.Messages->Clear();
    TDocumentSession S;
    B.Prepare(S);
    ASSERT_TRUE(Env.Fakes.Messages->Shown.isEmpty()) << Env.Fakes.Messages->Texts().join('\n').toStdString();

    // At the bound: made without a word, saved, and opened again with it.
    ASSERT_TRUE(B.AtBound(S));
    EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty()) << Env.Fakes.Messages->Texts().join('\n').toStdString();
    const QString File = Dir.filePath(QStringLiteral("Grenze.lzq"));
    {
      TEtikettFiler Filer(S);
      ASSERT_NO_THROW(ASSERT_TRUE(Filer.Save(File)));
    }
    const qint64 Bytes = S.DocumentBytes();
    EXPECT_EQ(QFileInfo(File).size(), Bytes);
    TDocumentSession Back;
    *Back.PictureBudget() = TPictureBudget(S.PictureBudget()->Limit());
    try {
      TEtikettFiler(Back).Load(File);
    } catch (const Exception& E) {
      ADD_FAILURE() << "not opened: " << E.Message().toStdString();
      continue;
    }
    EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty()) << Env.Fakes.Messages->Texts().join('\n').toStdString();
    Back.SetActiveDesign(S.ActiveIndex());
    B.CheckOpened(Back);

    // One past it: refused where it is made, with the bound named, and
    // nothing changed.
    if (B.BeforePast)
      B.BeforePast(S);
    const int Undo = S.ActiveDesign()->UndoList.Count();
    const qint64 FiguresBefore = S.DocumentFigures();
    const qint64 BytesBefore = S.DocumentBytes();
    EXPECT_FALSE(B.PastBound(S));
    EXPECT_EQ(Env.Fakes.Messages->Texts(), QStringList{B.Refusal()});
    EXPECT_EQ(S.DocumentFigures(), FiguresBefore);
    EXPECT_EQ(S.DocumentBytes(), BytesBefore);
    EXPECT_EQ(S.ActiveDesign()->UndoList.Count(), Undo);
  }
}

// A file made at a lower bound that holds more figures than a document
// may: refused with the bound named, not read past it. So are groups one
// deeper than the reader takes.
TEST_F(DocumentBounds, AFileBeyondABoundIsRefusedWithIt)
{
  const QString File = Dir.filePath(QStringLiteral("Viele.lzq"));
  {
    TDocumentSession S;
    for (int i = 0; i < 10; ++i)
      AddBox(S, 10 + i);
    TEtikettFiler(S).Save(File);
  }
  LoweredFigureLimit Figures(9);
  TDocumentSession Back;
  try {
    TEtikettFiler(Back).Load(File);
    ADD_FAILURE() << "opened";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), FormatLangText(QStringLiteral("IDS_CANNOTREADFILE"), {File}) +
                             QStringLiteral("\r\n\r\n") +
                             FormatLangText(QStringLiteral("IDS_FILEFIGURESTOOMANY"), {QStringLiteral("9")}));
  }
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty());
}

// What a document may hold in bytes: a paste, an inserted picture and a
// duplicate that make the document exactly as large as the bound are made,
// and the document saves at that size; with the bound one byte lower they
// are refused, and nothing changes.
TEST_F(DocumentBounds, PasteInsertAndDuplicateHoldTheByteBound)
{
  const QString Photo = Write(QStringLiteral("foto.bmp"), GreyBmp(256, 256, 0x30));
  const struct
  {
    const char* Name;
    std::function<bool(TDocumentSession&)> Run;
  } Commands[] = {
    {"paste",
     [](TDocumentSession& S) {
       const int Before = S.ActiveDesign()->GetFigureCount();
       S.ActiveDesign()->PasteFromClipboard();
       return S.ActiveDesign()->GetFigureCount() > Before;
     }},
    {"insert", [&](TDocumentSession& S) { return Insert(S, Photo); }},
    {"duplicate", [](TDocumentSession& S) { return S.ActiveDesign()->DuplicateSelection(); }},
  };
  const auto Start = [&](TDocumentSession& S) {
    ASSERT_TRUE(Insert(S, Photo));
    SelectOnly(*S.ActiveDesign(), 0);
    ASSERT_TRUE(S.ActiveDesign()->CopyToClipboard());
  };
  for (const auto& C : Commands) {
    SCOPED_TRACE(C.Name);
    // The size the command makes, found without a bound.
    qint64 After = 0;
    {
      TDocumentSession S;
      Start(S);
      ASSERT_TRUE(C.Run(S));
      After = S.DocumentBytes();
    }
    for (const qint64 Limit : {After, After - 1}) {
      SCOPED_TRACE(Limit - After);
      Env.Fakes.Messages->Clear();
      TDocumentSession S;
      Start(S);
      const qint64 Before = S.DocumentBytes();
      LoweredDocumentLimit Bound(Limit);
      const bool Made = C.Run(S);
      EXPECT_EQ(Made, Limit == After);
      if (Made) {
        EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty());
        const QString File = Dir.filePath(QStringLiteral("Bytes.lzq"));
        ASSERT_NO_THROW(ASSERT_TRUE(TEtikettFiler(S).Save(File)));
        EXPECT_EQ(QFileInfo(File).size(), Limit);
      } else {
        ASSERT_EQ(Env.Fakes.Messages->Shown.size(), 1);
        EXPECT_TRUE(Env.Fakes.Messages->Shown[0].Text.contains(FileSizeText(Limit)))
          << Env.Fakes.Messages->Shown[0].Text.toStdString();
        EXPECT_EQ(S.DocumentBytes(), Before);
      }
    }
  }
}

} // namespace editor_document_bounds_test_cases
