// Journey 22, label edition in German: a width typed with a point in "Größe
// und Position..." is 30,5 mm, not 305; the keys on a group: Shift+arrow,
// which a group does not take, leaves no undo step, Ctrl+arrow turns it by
// 15 degrees. The document is saved, closed and opened again.
#include "Journey.h"

#include "document/EinzelEtikett.h"
#include "document/FigureGroup.h"
#include "editor/ui/Child.h"
#include "editor/ui/Master.h"

#include <QFile>
#include <QLineEdit>

namespace journeys_journey22_decimal_sign_and_group_keys_cases {

using namespace journey;

TEST(Journey22DecimalSignAndGroupKeys, APointIsTheDecimalSignAndAGroupTakesOnlyWhatItCan)
{
  const QString saved = HomeFolder() + QStringLiteral("/Komma.lzq");
  WithNewLabels([&](TMaster* m, TChild* c) {
    TEinzelEtikett* d = c->ActiveDesign();

    DrawWith(m, c, "cmdRechteck", QRectF(QPointF(3, 3), QPointF(15, 12)));
    ASSERT_EQ(d->GetFigureCount(), 1);
    TFigure* box = d->GetFigure(0);
    WithModal(
      [] {
        ChooseMenu({QStringLiteral("mnuFormat"), QStringLiteral("mnuFormatGroesse")});
      },
      [](QWidget* dlg) {
        ExpectOnScreen(dlg, QStringLiteral("position dialog"));
        auto* width = Find<QLineEdit>(dlg, QStringLiteral("edWidth"));
        ASSERT_NE(width, nullptr);
        Retype(width, QStringLiteral("30.5"));
        EXPECT_EQ(width->text(), QStringLiteral("30,5"));
        ExpectOnScreen(dlg, QStringLiteral("position dialog, width typed"));
        ClickButton(dlg, QStringLiteral("cmdOK"));
      });
    Settle();
    EXPECT_DOUBLE_EQ(box->Width, 30.5);

    // A second box, both grouped.
    DrawWith(m, c, "cmdRechteck", QRectF(QPointF(5, 20), QPointF(15, 28)));
    ClickButton(m, QStringLiteral("cmdPfeil"));
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_G, Qt::ControlModifier);
    Settle();
    ASSERT_EQ(d->GetFigureCount(), 1);
    auto* group = dynamic_cast<TFigureGroup*>(d->GetFigure(0));
    ASSERT_NE(group, nullptr) << "Ctrl+G made no group";
    const int steps = d->UndoList.Count();
    const double width = group->Width;
    const QString caption = d->GetUndoCaption();

    Key(Qt::Key_Right, Qt::ShiftModifier);
    Settle();
    EXPECT_EQ(d->UndoList.Count(), steps) << "Shift+Right on a group left an undo step";
    EXPECT_EQ(d->GetUndoCaption(), caption);
    EXPECT_DOUBLE_EQ(group->Width, width);

    Key(Qt::Key_Right, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(d->UndoList.Count(), steps + 1);
    EXPECT_DOUBLE_EQ(group->Angle, 15);

    c = SaveCloseAndReopen(m, saved);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->ActiveDesign()->GetFigureCount(), 1);
    group = dynamic_cast<TFigureGroup*>(c->ActiveDesign()->GetFigure(0));
    ASSERT_NE(group, nullptr);
    EXPECT_NEAR(group->Angle, 15, 1e-3);
    ASSERT_EQ(group->Children.Count(), 2);
    EXPECT_NEAR(group->Children[0]->Width, 30.5, 1e-3);
  });
}

} // namespace journeys_journey22_decimal_sign_and_group_keys_cases
