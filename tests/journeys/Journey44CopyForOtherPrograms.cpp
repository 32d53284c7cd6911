// Journey 44, label edition: two rectangles are drawn, selected with
// Ctrl+A and copied with Ctrl+C. Another program on the display finds the
// copy offered as a picture and as the program's own figures; the picture
// it reads as PNG is at 300 dpi, as large as the rectangles at that
// resolution, and shows them. Ctrl+V pastes the figures back.
#include "Journey.h"
#include "XClipboard.h"

#include "document/Clipboard.h"
#include "document/EinzelEtikett.h"
#include "editor/ui/Child.h"
#include "editor/ui/Master.h"

#include <QImage>

namespace journeys_journey44_copy_for_other_programs_cases {

using namespace journey;

TEST(Journey44CopyForOtherPrograms, SelectAllAndCopyGiveOtherProgramsAPrintablePicture)
{
  WithNewLabels([&](TMaster* m, TChild* c) {
    DrawWith(m, c, "cmdRechteck", QRectF(QPointF(5, 5), QSizeF(20, 10)));
    DrawWith(m, c, "cmdRechteck", QRectF(QPointF(30, 8), QSizeF(10, 10)));
    Settle();
    TEinzelEtikett* d = c->ActiveDesign();
    ASSERT_EQ(d->GetFigureCount(), 2);
    ClickButton(m, QStringLiteral("cmdPfeil"));
    Key(Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return d->GetSelectedCount() == 2; })) << "Ctrl+A selected nothing";
    Key(Qt::Key_C, Qt::ControlModifier);
    Settle();

    const ClipboardAnswer Targets = AskClipboard("TARGETS");
    ASSERT_TRUE(Targets.Answered);
    EXPECT_EQ(Targets.Type, QByteArray("ATOM"));
    const ClipboardAnswer Own = AskClipboard(FigureMimeType.toLatin1());
    EXPECT_FALSE(Own.Refused);
    EXPECT_TRUE(Own.Data.endsWith('\0'));

    const ClipboardAnswer Png = AskClipboard("image/png", 10000);
    ASSERT_TRUE(Png.Answered);
    ASSERT_EQ(Png.Type, QByteArray("image/png"));
    const QImage Picture = QImage::fromData(Png.Data, "PNG");
    ASSERT_FALSE(Picture.isNull());
    EXPECT_NEAR(Picture.dotsPerMeterX() * 0.0254, 300, 0.5);
    // From 5 to 40 mm across, 5 to 18 mm down, at 300 dpi.
    EXPECT_NEAR(Picture.width(), 35 / 25.4 * 300, 8);
    EXPECT_NEAR(Picture.height(), 13 / 25.4 * 300, 8);
    // The rectangles' outlines are drawn in it.
    int Dark = 0;
    for (int x = 0; x < Picture.width(); ++x)
      Dark += qGray(Picture.pixel(x, Picture.height() / 2)) < 128;
    EXPECT_GE(Dark, 3) << "no outline across the middle of the picture";

    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(WaitFor([&] { return d->GetFigureCount() == 4; })) << "Ctrl+V pasted nothing";
  });
}

} // namespace journeys_journey44_copy_for_other_programs_cases
