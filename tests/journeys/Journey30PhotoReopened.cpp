// Journey 30, label edition: two photos another program offers as PNG are
// pasted with Ctrl+V, the second is duplicated three times with the keypad's
// plus, and the document is saved, closed and opened again from the recent
// files. Opened, it shows every picture it showed when it was saved, in the
// memory it took then: the duplicates share the second photo's pixels and
// file, the picture budget holds what it held, and reading the file never
// holds it beside what is made of it.
#include "Journey.h"

#include "tests/common/PeakMemory.h"

#include "core/PictureBudget.h"
#include "core/ZRTRotate90DIB.h"
#include "document/Bild32.h"
#include "document/DocumentContext.h"
#include "document/EinzelEtikett.h"
#include "editor/ui/Child.h"
#include "editor/ui/Master.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>
#include <QRandomGenerator>
#include <QSet>

#include <cstdio>

namespace journeys_journey30_photo_reopened_cases {

using namespace journey;

namespace {

// A photo of noise as PNG, which packs nothing: its file is about its
// pixels (5.8 MB). Another program's, packed harder than the program packs
// a PNG: no encoding of its pixels here gives its bytes again.
QByteArray NoisePhoto(quint32 Seed)
{
  QImage photo(1600, 1200, QImage::Format_RGB32);
  QRandomGenerator random(Seed);
  for (int y = 0; y < photo.height(); ++y) {
    auto* line = reinterpret_cast<quint32*>(photo.scanLine(y));
    for (int x = 0; x < photo.width(); ++x)
      line[x] = random.generate() | 0xFF000000u;
  }
  QByteArray png;
  QBuffer out(&png);
  out.open(QIODevice::WriteOnly);
  QImageWriter writer(&out, "png");
  writer.setQuality(0);
  writer.write(photo);
  return png;
}

TZRTRotate90DIB& Picture(TChild* C, int Index)
{
  return *static_cast<TBild32*>(C->ActiveDesign()->GetFigure(Index))->Picture;
}

// The files and pixels the document's pictures hold, each once.
qint64 HeldBytes(TChild* C)
{
  QSet<const void*> seen;
  qint64 bytes = 0;
  for (int i = 0; i < C->ActiveDesign()->GetFigureCount(); ++i) {
    const TZRTRotate90DIB& p = Picture(C, i);
    if (!seen.contains(p.FileBytes.constData())) {
      seen.insert(p.FileBytes.constData());
      bytes += p.FileBytes.size();
    }
    if (!p.DIB.IsNull() && !seen.contains(p.DIB.Image().constBits())) {
      seen.insert(p.DIB.Image().constBits());
      bytes += p.DIB.Image().sizeInBytes();
    }
  }
  return bytes;
}

} // namespace

TEST(Journey30PhotoReopened, APhotoDuplicatedShowsAgainInTheMemoryItTook)
{
  const QString saved = HomeFolder() + QStringLiteral("/Fotos.lzq");
  const QByteArray photos[2] = {NoisePhoto(27), NoisePhoto(28)};
  WithNewLabels([&](TMaster* m, TChild* c) {
    for (const QByteArray& photo : photos) {
      auto* offered = new QMimeData;
      offered->setData(QStringLiteral("image/png"), photo);
      QGuiApplication::clipboard()->setMimeData(offered);
      Key(Qt::Key_V, Qt::ControlModifier);
      Settle();
    }
    ASSERT_EQ(c->ActiveDesign()->GetFigureCount(), 2) << "the photos were not pasted";
    for (int i = 0; i < 3; ++i) {
      Key(Qt::Key_Plus, Qt::KeypadModifier);
      Settle();
    }
    ASSERT_EQ(c->ActiveDesign()->GetFigureCount(), 5) << "the second photo was not duplicated";
    const qint64 used = c->Context()->PictureBudget()->Used();
    const qint64 held = HeldBytes(c);
    EXPECT_EQ(used, 2 * platform::DibBytes(1600, 1200, 24));
    SaveScreen(QStringLiteral("session"));

    WithModal([] { Key(Qt::Key_S, Qt::ControlModifier); },
              [&](QWidget* dlg) {
                ExpectOnScreen(dlg, QStringLiteral("save dialog"));
                EnterFileName(dlg, saved);
              });
    ASSERT_TRUE(WaitFor([&] { return !c->Session().Modified; })) << "the photos were not saved";
    EXPECT_EQ(FileBytes(saved).count(photos[1]), 4) << "the duplicates are saved as the photo is";
    ChooseMenu({QStringLiteral("mnuDatei"), QStringLiteral("mnuSchliessen")});
    Settle();
    ASSERT_EQ(m->ChildCount(), 0);

    const peak_memory::TPeakGrowth open;
    const long before = peak_memory::StatusKb("VmRSS");
    ChooseMenu({QStringLiteral("mnuDatei"), QStringLiteral("mnuLD1")});
    Settle();
    TChild* back = ActiveDocument();
    ASSERT_NE(back, nullptr) << "the document did not open again";
    ASSERT_EQ(back->ActiveDesign()->GetFigureCount(), 5);
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(i);
      EXPECT_FALSE(Picture(back, i).Withheld()) << "a picture is not shown";
      if (i > 1) {
        EXPECT_EQ(Picture(back, i).DIB.Image().constBits(), Picture(back, 1).DIB.Image().constBits());
        EXPECT_EQ(Picture(back, i).FileBytes.constData(), Picture(back, 1).FileBytes.constData());
      }
    }
    EXPECT_EQ(back->Context()->PictureBudget()->Used(), used);
    EXPECT_EQ(HeldBytes(back), held);
    SaveScreen(QStringLiteral("reopened"));
    // Read a piece at a time: no more than a photo's file beside what the
    // document holds (and a window's own memory: its pixels on the screen,
    // its caches), and no more than that once read.
    const qint64 photo = photos[1].size();
    const qint64 window = qint64(12) << 20;
    if (open.Measured()) {
      const qint64 peak = qint64(open.Kb()) << 10;
      // The program keeps freed blocks in its heap for reuse (up to 64 MiB,
      // see platform/HeapPolicy.h): what it holds is what stays once they
      // are handed back.
      malloc_trim(0);
      const qint64 after = qint64(peak_memory::StatusKb("VmRSS") - before) << 10;
      std::fprintf(stderr, "held %lld, open's peak %lld, after it %lld bytes\n", (long long)held,
                   (long long)peak, (long long)after);
      EXPECT_LE(peak, held + photo + window) << "peak of the open";
      EXPECT_LE(after, held + window) << "held after the open";
    }
  });
}

} // namespace journeys_journey30_photo_reopened_cases
