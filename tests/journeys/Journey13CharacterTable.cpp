// Journey 13, label edition: in a rich text's dialog "Sonderzeichen
// einfügen" opens the character table; clicks with the real mouse (through
// the X server) pick cells, the one above the magnified cell among them,
// and "Einfügen" puts each picked character into the text.
#include "Journey.h"

#include "core/ui/CharMapDlg.h"
#include "editor/ui/Child.h"
#include "editor/ui/DlgRTFText.h"
#include "editor/ui/Master.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPushButton>

namespace journeys_journey13_character_table_cases {

using namespace journey;

namespace {

TCharMapDlg* OpenCharMap()
{
  TCharMapDlg* found = nullptr;
  WaitFor([&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<TCharMapDlg*>(w); d && d->isVisible())
        found = d;
    return found != nullptr;
  });
  return found;
}

} // namespace

TEST(Journey13CharacterTable, ClicksPickTheCellUnderThePointer)
{
  WithNewAddressLabels([&](TMaster* m, TChild* c) {
    QString typed;
    WithModal(
      [&] { DrawWith(m, c, "cmdRTF", QRectF(QPointF(3, 4), QPointF(60, 20))); },
      [&](QWidget* dlg) {
        auto* view = Find<QAbstractScrollArea>(dlg, QStringLiteral("ZoomView"));
        ASSERT_NE(view, nullptr);
        Click(view->viewport(), QPoint(30, 20));
        Type(QStringLiteral("Preis "));
        ClickButton(dlg, QStringLiteral("BtnSonderzeichen"));
        TCharMapDlg* map = OpenCharMap();
        ASSERT_NE(map, nullptr) << "the character table did not open";
        ExpectOnScreen(map, QStringLiteral("character table"));
        ClickButton(map, QStringLiteral("cbFensterSchliessen"));
        TCharMapGrid* grid = map->grZeichen;
        // "A" (65: column 1, row 1); then, at points the magnifier
        // of the cell before covers, the cell above ("!", 33), the
        // one to its right and the one below that.
        const struct
        {
          int Col, Row;
          QPoint Offset; // from the cell's centre
          QString Char;
        } Picks[] = {{1, 1, {0, 0}, "A"}, {1, 0, {0, 7}, "!"}, {2, 0, {-6, 0}, "\""}, {2, 1, {0, -7}, "B"}};
        for (const auto& P : Picks) {
          SCOPED_TRACE(P.Char.toStdString());
          XClick(grid, grid->CellRect(P.Col, P.Row).center() + P.Offset);
          EXPECT_TRUE(WaitFor([&] { return grid->Col() == P.Col && grid->Row() == P.Row; }, 2000))
            << "the click chose column " << grid->Col() << ", row " << grid->Row();
          EXPECT_TRUE(WaitFor([&] { return map->Magnifier()->isVisible(); }, 2000));
          EXPECT_EQ(map->Magnifier()->Text(), P.Char);
          XClick(map->BtnEinfuegen);
          Settle();
          typed += P.Char;
        }
        SaveScreen(QStringLiteral("character_table"));
        auto* text = qobject_cast<TDlgRTFText*>(dlg);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->rtf->toPlainText(), QStringLiteral("Preis ") + typed);
        map->close();
        ClickButton(dlg, QStringLiteral("BtnOK"));
      });
  });
}

} // namespace journeys_journey13_character_table_cases
