// Journey 29, label edition in German: groups in groups up to what the
// program opens. A document whose rectangle lies in 62 groups, one inside
// the other (written beforehand by the program's own writer, as 62 times
// drawing a rectangle, Ctrl+A and Ctrl+G would leave it), is opened with
// File > Open. A rectangle drawn, Ctrl+A and Ctrl+G make the 63rd group;
// one more rectangle, Ctrl+A and Ctrl+G are refused with a message that
// names the 63 groups, and nothing changes. Ctrl+S saves the document, and
// closed and opened again from the recent files it opens with its groups.
#include "Journey.h"

#include "document/EinzelEtikett.h"
#include "document/EtikettFiler.h"
#include "document/FigureGroup.h"
#include "document/Rechteck.h"
#include "editor/DocumentSession.h"
#include "editor/ui/Child.h"
#include "editor/ui/Master.h"

#include <QFile>

namespace journeys_journey29_group_depth_cases {

using namespace journey;

namespace {

void AddBox(TDocumentSession& S, double X)
{
  auto R = std::make_unique<TRechteck>(S.Context());
  R->SetCenterX(X);
  R->SetCenterY(15);
  R->SetWidth(8);
  R->SetHeight(8);
  S.ActiveDesign()->AddFigure(std::move(R), false);
}

// The levels of figures the document's first figure spans.
int Levels(TChild* C) { return FigureLevels(*C->ActiveDesign()->GetFigure(0)); }

} // namespace

TEST(Journey29GroupDepth, GroupsNestUpToWhatOpensAndNoDeeper)
{
  const QString doc = HomeFolder() + QStringLiteral("/Gruppen.lzq");
  RunEdition(Edition::Label, {}, {TakeFirstLabel}, [&] {
    TMaster* m = MainWindow();
    ASSERT_NE(m, nullptr);
    {
      TDocumentSession s;
      AddBox(s, 10);
      for (int i = 0; i < TEtikettFiler::MaxGroupDepth - 1; ++i) {
        AddBox(s, 20);
        s.ActiveDesign()->SelectAll();
        s.ActiveDesign()->GroupSelection();
      }
      ASSERT_EQ(s.ActiveDesign()->GetFigureCount(), 1);
      ASSERT_TRUE(TEtikettFiler(s).Save(doc));
    }

    WithModal([] { Key(Qt::Key_O, Qt::ControlModifier); },
              [&](QWidget* dlg) {
                ExpectOnScreen(dlg, QStringLiteral("open dialog"));
                EnterFileName(dlg, doc);
              });
    ASSERT_TRUE(WaitFor([&] { return ActiveDocument() && ActiveDocument()->Session().FileName == doc; }));
    TChild* c = ActiveDocument();
    ASSERT_EQ(Levels(c), TEtikettFiler::MaxNesting - 1);

    // The 63rd group: a rectangle, Ctrl+A, Ctrl+G.
    DrawWith(m, c, "cmdRechteck", QRectF(QPointF(30, 5), QPointF(40, 12)));
    ClickButton(m, QStringLiteral("cmdPfeil"));
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_G, Qt::ControlModifier);
    Settle();
    ASSERT_EQ(c->ActiveDesign()->GetFigureCount(), 1) << "Ctrl+G made no group";
    EXPECT_EQ(Levels(c), TEtikettFiler::MaxNesting);

    // One more is refused, and nothing changes.
    DrawWith(m, c, "cmdRechteck", QRectF(QPointF(45, 5), QPointF(55, 12)));
    ClickButton(m, QStringLiteral("cmdPfeil"));
    Key(Qt::Key_A, Qt::ControlModifier);
    const int steps = c->ActiveDesign()->UndoList.Count();
    QString told;
    WithMessage([] { Key(Qt::Key_G, Qt::ControlModifier); }, [&](const QString& Text) { told = Text; });
    EXPECT_EQ(told, QStringLiteral("Die Auswahl wird nicht gruppiert: Ein Element läge dann in mehr als 63 "
                                   "Gruppen ineinander, und ein solches Dokument kann das Programm nicht "
                                   "öffnen."));
    EXPECT_EQ(c->ActiveDesign()->GetFigureCount(), 2);
    EXPECT_EQ(c->ActiveDesign()->UndoList.Count(), steps);
    EXPECT_EQ(Levels(c), TEtikettFiler::MaxNesting);

    // Saved at the bound, closed, and opened again from the recent files.
    Key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return !c->Session().Modified; })) << "Ctrl+S saved nothing";
    EXPECT_EQ(FiguresInFile(doc), 2);
    const int windows = m->ChildCount();
    ChooseMenu({QStringLiteral("mnuDatei"), QStringLiteral("mnuSchliessen")});
    Settle();
    ASSERT_EQ(m->ChildCount(), windows - 1);
    ChooseMenu({QStringLiteral("mnuDatei"), QStringLiteral("mnuLD1")});
    ASSERT_TRUE(WaitFor([&] { return ActiveDocument() && ActiveDocument()->Session().FileName == doc; }))
      << "the saved document did not open";
    TChild* back = ActiveDocument();
    ASSERT_EQ(back->ActiveDesign()->GetFigureCount(), 2);
    EXPECT_EQ(Levels(back), TEtikettFiler::MaxNesting);
  });
}

} // namespace journeys_journey29_group_depth_cases
