// Journey 21, label edition: a scan is placed through the picture chooser,
// copied with Ctrl+C and pasted five times with Ctrl+V. While the chooser
// lists the documents folder, a folder made there by another program shows
// in its tree at once. The six pictures show on the label, hold the scan's
// pixels once and count once in the document's pictures; the saved
// document holds the scan's file six times.
#include "Journey.h"

#include "core/PictureBudget.h"
#include "core/ZRTRotate90DIB.h"
#include "core/ui/VXFolderTree.h"
#include "document/Bild32.h"
#include "document/DocumentContext.h"
#include "document/EinzelEtikett.h"
#include "editor/ui/Child.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/Master.h"
#include "pictures/ui/DlgSelGrafik.h"
#include "pictures/ui/VXDrawGrid.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

namespace journeys_journey21_picture_pastes_cases {

using namespace journey;

TEST(Journey21PicturePastes, AScanPastedFiveTimesShowsEverywhereAndIsHeldOnce)
{
  const QString saved = HomeFolder() + QStringLiteral("/Scans.lzq");
  const QRgb colour = qRgb(30, 90, 200);
  WithNewLabels([&](TMaster* m, TChild* c) {
    const double w = c->Etikett().Breite, h = c->Etikett().Hoehe;

    // A page scanned at 300 dpi in a folder of its own in the home folder.
    const QString folder = HomeFolder() + QStringLiteral("/Scans");
    ASSERT_TRUE(QDir().mkpath(folder));
    QImage page(2480, 3508, QImage::Format_RGB32);
    page.fill(colour);
    const QString scan = folder + QStringLiteral("/scan.jpg");
    ASSERT_TRUE(page.save(scan, "JPEG", 90));
    const QByteArray scanBytes = FileBytes(scan);

    WithModal(
      [&] { DrawWith(m, c, "cmdLumare", QRectF(QPointF(w / 4, h / 8), QPointF(3 * w / 4, 7 * h / 8))); },
      [&](QWidget* dlg) {
        auto* chooser = qobject_cast<TDlgSelGrafik*>(dlg);
        ASSERT_NE(chooser, nullptr);
        ExpectOnScreen(dlg, QStringLiteral("picture chooser"));
        // The folder picked in the tree.
        TVXFolderTree* tree = chooser->tv;
        QTreeWidgetItem* listed = nullptr;
        ASSERT_TRUE(WaitFor([&] {
          const auto found = tree->findItems(QStringLiteral("Scans"), Qt::MatchExactly | Qt::MatchRecursive);
          listed = found.isEmpty() ? nullptr : found.first();
          return listed != nullptr;
        }));
        tree->scrollToItem(listed);
        Click(tree->viewport(), tree->visualItemRect(listed).center());
        ASSERT_TRUE(WaitFor([&] { return chooser->Grid->isVisible(); })) << "the scan is not listed";
        ASSERT_EQ(tree->currentItem(), listed);
        ASSERT_EQ(listed->childCount(), 0);
        // Another program makes a folder there.
        ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("Belege")));
        EXPECT_TRUE(WaitFor([&] {
          for (int i = 0; i < listed->childCount(); ++i)
            if (TVXFolderTree::NodePath(listed->child(i)) == folder + QStringLiteral("/Belege"))
              return tree->visualItemRect(listed->child(i)).isValid();
          return false;
        }))
          << "the new folder is not shown in the tree";
        ExpectOnScreen(dlg, QStringLiteral("picture chooser with the new folder"));
        SaveScreen(QStringLiteral("chooser_new_folder"));
        Click(chooser->Grid->viewport(), chooser->Grid->CellRect(0, 0).center());
        ClickButton(dlg, QStringLiteral("BtnOK"));
      });
    Settle();
    TEinzelEtikett* d = c->ActiveDesign();
    ASSERT_EQ(d->GetFigureCount(), 1);
    const qint64 held = c->Context()->PictureBudget()->Used();
    ASSERT_GE(held, platform::DibBytes(2480, 3508, 24));

    Key(Qt::Key_C, Qt::ControlModifier);
    for (int i = 0; i < 5; ++i) {
      Key(Qt::Key_V, Qt::ControlModifier);
      Settle();
    }
    ASSERT_EQ(d->GetFigureCount(), 6);
    EXPECT_EQ(c->Context()->PictureBudget()->Used(), held);
    const uchar* pixels = static_cast<TBild32*>(d->GetFigure(0))->Picture->DIB.Image().constBits();
    for (int i = 0; i < 6; ++i) {
      auto* p = dynamic_cast<TBild32*>(d->GetFigure(i));
      ASSERT_NE(p, nullptr);
      EXPECT_FALSE(p->Picture->Withheld()) << i;
      EXPECT_EQ(p->Picture->DIB.Image().constBits(), pixels) << i;
    }

    // Each pasted copy lies on the first: the label shows the scan.
    ClickButton(m, QStringLiteral("cmdPfeil"));
    Click(c->MMWin->viewport(), At(c, w / 8, h / 2));
    Settle();
    QWidget* area = c->MMWin->viewport();
    const QPoint middle = area->mapToGlobal(At(c, w / 2, h / 2));
    EXPECT_TRUE(WaitFor([&] {
      const QImage shot = area->screen()->grabWindow(0).toImage();
      const QRgb p = shot.pixel(middle - area->screen()->geometry().topLeft());
      return std::abs(qRed(p) - qRed(colour)) + std::abs(qGreen(p) - qGreen(colour)) +
               std::abs(qBlue(p) - qBlue(colour)) <=
             30;
    }))
      << "the label does not show the scan";
    SaveScreen(QStringLiteral("six_pictures"));

    WithModal([] { Key(Qt::Key_S, Qt::ControlModifier); },
              [&](QWidget* dlg) {
                ExpectOnScreen(dlg, QStringLiteral("save dialog"));
                EnterFileName(dlg, saved);
              });
    Settle();
    EXPECT_EQ(FileBytes(saved).count(scanBytes), 6);
  });
}

} // namespace journeys_journey21_picture_pastes_cases
