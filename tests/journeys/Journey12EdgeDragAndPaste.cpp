// Journey 12, label edition, a 3 x 8 sheet (article 58420, 63.5 x 33.9 mm):
// with another program's text on the clipboard a rectangle is copied with
// Ctrl+C and pasted at once with Ctrl+V; text copied in a dialog reaches
// another program; zoomed in about 7 times, a
// rectangle is dragged past the window's right edge and held there; at the
// whole label, a rectangle is drawn from the label's corner past the bottom
// edge and held. The view stays where it was and every figure lands under
// the pointer.
#include "Journey.h"
#include "XClipboard.h"

#include "core/ScaleCanvas.h"
#include "document/EinzelEtikett.h"
#include "document/Figure.h"
#include "editor/ui/Child.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/Master.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <cmath>

namespace journeys_journey12_edge_drag_and_paste_cases {

using namespace journey;

namespace {

// How long the button is held at the edge: many ticks of a scroll that
// runs while the pointer rests there.
constexpr int HoldAtEdgeMs = 600;

struct ViewPosition
{
  int H, V;
  float Zoom;
};

ViewPosition ViewOf(TChild* C)
{
  return {C->MMWin->horizontalScrollBar()->value(), C->MMWin->verticalScrollBar()->value(),
          C->MMWin->GetZoom()};
}

void ExpectSameView(const ViewPosition& A, const ViewPosition& B)
{
  EXPECT_EQ(A.H, B.H) << "the view scrolled sideways";
  EXPECT_EQ(A.V, B.V) << "the view scrolled up or down";
  EXPECT_EQ(A.Zoom, B.Zoom);
}

} // namespace

TEST(Journey12EdgeDragAndPaste, PasteAfterCopyAndDragsHeldAtTheEdge)
{
  const std::vector<WindowHandler> start{
    [](QWidget* dlg) { ChooseArticleInNew(dlg, QStringLiteral("58420")); }};
  RunEdition(Edition::Label, {}, start, [&] {
    TMaster* m = MainWindow();
    ASSERT_NE(m, nullptr);
    TChild* c = ActiveDocument();
    ASSERT_NE(c, nullptr);
    QWidget* area = c->MMWin->viewport();
    TEinzelEtikett* d = c->ActiveDesign();
    ASSERT_NE(d, nullptr);

    // Text of another program: nothing the program pastes.
    QGuiApplication::clipboard()->setText(QStringLiteral("Notiz aus dem Texteditor"));
    DrawWith(m, c, "cmdRechteck", QRectF(QPointF(26, 12), QPointF(36, 20)));
    ASSERT_EQ(d->GetFigureCount(), 1);
    ASSERT_TRUE(WaitFor([&] { return m->Action(QStringLiteral("mnuKopieren"))->isEnabled(); }));
    EXPECT_FALSE(m->Action(QStringLiteral("mnuEinfuegen"))->isEnabled());

    // Ctrl+C, then Ctrl+V right away.
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(m->Action(QStringLiteral("mnuEinfuegen"))->isEnabled()) << "Paste stays grey after a copy";
    EXPECT_EQ(m->Action(QStringLiteral("mnuEinfuegen"))->isEnabled(),
              m->Action(QStringLiteral("cmdEinfuegen"))->isEnabled());
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(WaitFor([&] { return d->GetFigureCount() == 2; }, 2000))
      << "Ctrl+V after Ctrl+C pasted nothing";
    Settle();

    // Another program reading the copy: a picture of the rectangle, and an
    // answer at once to a reader that asks for text (a copy of figures has
    // none): a refusal, not a promise of data that never comes.
    const ClipboardAnswer Png = AskClipboard("image/png");
    EXPECT_TRUE(Png.Answered);
    EXPECT_EQ(Png.Type, QByteArray("image/png"));
    EXPECT_TRUE(Png.Data.startsWith("\x89PNG")) << Png.Data.left(16).toHex().toStdString();
    const ClipboardAnswer Targets = AskClipboard("TARGETS");
    EXPECT_EQ(Targets.Type, QByteArray("ATOM"));
    for (const QByteArray& Text : {QByteArray("UTF8_STRING"), QByteArray("STRING"), QByteArray("TEXT"),
                                   QByteArray("text/plain;charset=utf-8"), QByteArray("text/html")}) {
      SCOPED_TRACE(Text.toStdString());
      const ClipboardAnswer Answer = AskClipboard(Text);
      EXPECT_TRUE(Answer.Answered) << "no answer";
      EXPECT_TRUE(Answer.Refused) << "answered as " << Answer.Type.toStdString() << " with "
                                  << Answer.Data.size() << " bytes";
    }

    // Text copied from a text field of the program reaches another
    // program: the WordArt dialog's text, marked and copied with Ctrl+C,
    // is read back as UTF-8 with every letter; the dialog is cancelled.
    const int figures = d->GetFigureCount();
    WithModal([&] { DrawWith(m, c, "cmdWordart", QRectF(QPointF(3, 22), QPointF(20, 30))); },
              [](QWidget* dlg) {
                auto* memo = Find<QPlainTextEdit>(dlg, QStringLiteral("meText"));
                ASSERT_NE(memo, nullptr);
                Type(QStringLiteral("Sommerfest am Ölberg"));
                Key(Qt::Key_A, Qt::ControlModifier);
                Key(Qt::Key_C, Qt::ControlModifier);
                const ClipboardAnswer Text = AskClipboard("UTF8_STRING");
                EXPECT_TRUE(Text.Answered);
                EXPECT_FALSE(Text.Refused) << "copied text refused to another program";
                EXPECT_EQ(QString::fromUtf8(Text.Data), QStringLiteral("Sommerfest am Ölberg"));
                ClickButton(dlg, QStringLiteral("BtnAbbrechen"));
              });
    Settle();
    EXPECT_EQ(d->GetFigureCount(), figures) << "the cancelled WordArt stayed";

    // About seven times: Ctrl+"." adds a quarter each time.
    while (c->Zoom() < 6.9)
      Key(Qt::Key_Period, Qt::ControlModifier);
    Settle();
    ASSERT_LE(c->Zoom(), 8);
    // A 10 mm rectangle in the middle of the view, moved past the right edge.
    TScaleCanvas& s = c->GetScaler();
    const double midX = s.DeviceToX(area->width() / 2), midY = s.DeviceToY(area->height() / 2);
    const int before = d->GetFigureCount();
    DrawWith(m, c, "cmdRechteck", QRectF(QPointF(std::round(midX) - 5, std::round(midY) - 3), QSizeF(10, 6)));
    ASSERT_EQ(d->GetFigureCount(), before + 1);
    TFigure* moved = d->GetFigure(before);
    const double left = moved->GetLeft(), top = moved->GetTop();
    const ViewPosition zoomed = ViewOf(c);
    // On its left edge: an unfilled rectangle is taken by its outline.
    const QPoint from = At(c, left, moved->CenterY);
    const QPoint to(area->width() + 15, from.y());
    const double pressedAt = s.DeviceToX(from.x());
    Drag(area, from, to, {}, HoldAtEdgeMs);
    Settle();
    ExpectSameView(zoomed, ViewOf(c));
    // It moved as far as the pointer did over the label; the grid (1 mm)
    // catches its left edge.
    const double releasedAt = s.DeviceToX(to.x());
    EXPECT_NEAR(moved->GetLeft(), left + releasedAt - pressedAt, 0.51) << "it landed away from the pointer";
    EXPECT_NEAR(moved->GetTop(), top, 1e-3);

    // The whole label; a rectangle from its corner past the bottom edge.
    Key(Qt::Key_F4, Qt::ShiftModifier);
    Settle();
    const ViewPosition whole = ViewOf(c);
    ASSERT_LT(whole.Zoom, zoomed.Zoom);
    ClickButton(m, QStringLiteral("cmdRechteck"));
    const QPoint corner = At(c, 0, 0);
    const QPoint below(At(c, 20, 0).x(), area->height() + 15);
    Drag(area, corner, below, {}, HoldAtEdgeMs);
    Settle();
    ExpectSameView(whole, ViewOf(c));
    ASSERT_EQ(d->GetFigureCount(), before + 2);
    const TFigure* drawn = d->GetFigure(before + 1);
    EXPECT_NEAR(drawn->GetLeft(), 0, 1e-3);
    EXPECT_NEAR(drawn->GetTop(), 0, 1e-3) << "the rectangle does not start at the label's corner";
    EXPECT_NEAR(drawn->GetRight(), 20, 0.51);
    EXPECT_NEAR(drawn->GetBottom(), s.DeviceToY(below.y()), 0.51);
    SaveScreen(QStringLiteral("edge_drags"));
  });
}

} // namespace journeys_journey12_edge_drag_and_paste_cases
