// Journey 26, label edition in German, with what a document may hold
// lowered to 8 MiB: a photo of about 2.4 MB placed with the picture tool is
// copied with Ctrl+C and pasted with Ctrl+V until the paste is refused with
// the size the document would have; placing the photo once more is refused
// the same way. Ctrl+S saves the three pictures. With the bound then
// lowered below the document, Ctrl+S after a new rectangle says why it
// cannot save and leaves the file as it was, and File > Open of a copy of
// the file names its size.
#include "Journey.h"

#include "tests/common/LoweredDocumentLimit.h"

#include "core/FileUtils.h"
#include "document/EinzelEtikett.h"
#include "editor/ui/Child.h"
#include "editor/ui/Master.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace journeys_journey26_document_limit_cases {

using namespace journey;

namespace {

constexpr qint64 MiB = qint64(1) << 20;

// A photo of noise, which no format packs: its file is about its pixels.
QString NoisePhoto(const QString& Folder)
{
  QImage photo(1000, 830, QImage::Format_RGB32);
  QRandomGenerator random(26);
  for (int y = 0; y < photo.height(); ++y) {
    auto* line = reinterpret_cast<quint32*>(photo.scanLine(y));
    for (int x = 0; x < photo.width(); ++x)
      line[x] = random.generate() | 0xFF000000u;
  }
  const QString path = Folder + QStringLiteral("/rauschen.png");
  return photo.save(path, "PNG") ? path : QString();
}

// The picture tool on the label, the photo picked in the chooser.
void PlacePhoto(TMaster* M, TChild* C, const std::vector<WindowHandler>& After = {})
{
  std::vector<WindowHandler> windows{[](QWidget* dlg) { ChooseFirstPicture(dlg); }};
  windows.insert(windows.end(), After.begin(), After.end());
  WithModals([&] { DrawWith(M, C, "cmdLumare", QRectF(QPointF(10, 5), QPointF(40, 30))); }, windows);
  Settle();
}

} // namespace

TEST(Journey26DocumentLimit, NothingPassesWhatADocumentHoldsAndSaveAndOpenSayWhy)
{
  const QString pictures = HomeFolder() + QStringLiteral("/Bilder");
  ASSERT_TRUE(QDir().mkpath(pictures));
  const QString photo = NoisePhoto(pictures);
  ASSERT_FALSE(photo.isEmpty());
  // Three in a document stay within 8 MiB, a fourth would make it 10 MB.
  const qint64 photoBytes = QFileInfo(photo).size();
  ASSERT_GT(photoBytes, 9 * MiB / 4);
  ASSERT_LT(photoBytes, 39 * MiB / 16);
  const QString saved = HomeFolder() + QStringLiteral("/Gross.lzq");
  const QString copy = HomeFolder() + QStringLiteral("/Kopie.lzq");
  LoweredDocumentLimit limit(8 * MiB);

  WithNewLabels([&](TMaster* m, TChild* c) {
    TEinzelEtikett* d = c->ActiveDesign();

    PlacePhoto(m, c);
    ASSERT_EQ(d->GetFigureCount(), 1) << "the photo was not placed";
    Key(Qt::Key_C, Qt::ControlModifier);
    for (int i = 0; i < 2; ++i) {
      Key(Qt::Key_V, Qt::ControlModifier);
      Settle();
    }
    ASSERT_EQ(d->GetFigureCount(), 3);

    // The fourth copy is refused for the size the document would have.
    WithMessage([] { Key(Qt::Key_V, Qt::ControlModifier); },
                [](const QString& Text) {
                  EXPECT_EQ(Text,
                            QStringLiteral("Der Inhalt der Zwischenablage wird nicht eingefügt: Mit ihm "
                                           "wäre das Dokument 10,0\u00a0MB groß, mehr, als ein Dokument "
                                           "aufnehmen kann (8,4\u00a0MB)."));
                  SaveScreen(QStringLiteral("paste_refused"));
                });
    Settle();
    EXPECT_EQ(d->GetFigureCount(), 3);

    // So is the photo placed once more.
    PlacePhoto(m, c, {[](QWidget* box) {
                 ExpectOnScreen(box, QStringLiteral("message"));
                 EXPECT_EQ(
                   box->property("text").toString(),
                   QStringLiteral("Das Bild wird nicht eingefügt: Mit ihm wäre das Dokument 10,0\u00a0MB "
                                  "groß, mehr, als ein Dokument aufnehmen kann (8,4\u00a0MB)."));
                 SaveScreen(QStringLiteral("insert_refused"));
                 Key(Qt::Key_Return);
               }});
    EXPECT_EQ(d->GetFigureCount(), 3);

    WithModal([] { Key(Qt::Key_S, Qt::ControlModifier); },
              [&](QWidget* dlg) {
                ExpectOnScreen(dlg, QStringLiteral("save dialog"));
                EnterFileName(dlg, saved);
              });
    ASSERT_TRUE(WaitFor([&] { return !c->Session().Modified; })) << "the three photos were not saved";
    EXPECT_EQ(FiguresInFile(saved), 3);
    const QByteArray before = FileBytes(saved);
    ASSERT_GT(before.size(), 7 * MiB);
    ASSERT_TRUE(QFile::copy(saved, copy));

    // Below the document now: Ctrl+S after a change says why it cannot
    // write it, and the file stays as it was.
    limit.Set(4 * MiB);
    DrawWith(m, c, "cmdRechteck", QRectF(QPointF(3, 3), QPointF(15, 12)));
    ASSERT_TRUE(c->Session().Modified);
    WithMessage(
      [] { Key(Qt::Key_S, Qt::ControlModifier); },
      [&](const QString& Text) {
        EXPECT_TRUE(Text.contains(QStringLiteral("Die Datei %1 konnte nicht gespeichert werden.").arg(saved)))
          << Text.toStdString();
        // The size as the file manager names it, about the file's.
        EXPECT_TRUE(Text.contains(QRegularExpression(QStringLiteral(
          "\\r\\n\\r\\nMit [78],\\d\u00a0MB ist das Dokument größer, als das Programm öffnen kann "
          "\\(4,2\u00a0MB\\)\\. Entfernen Sie Bilder oder verteilen Sie die Designs auf mehrere "
          "Dokumente\\.$"))))
          << Text.toStdString();
        SaveScreen(QStringLiteral("save_refused"));
      });
    Settle();
    EXPECT_EQ(FileBytes(saved), before);
    EXPECT_TRUE(c->Session().Modified);
    EXPECT_EQ(d->GetFigureCount(), 4);

    // Opening the file names its size.
    WithModals(
      [] { Key(Qt::Key_O, Qt::ControlModifier); },
      {[&](QWidget* dlg) {
         ExpectOnScreen(dlg, QStringLiteral("open dialog"));
         EnterFileName(dlg, copy);
       },
       [&](QWidget* box) {
         ExpectOnScreen(box, QStringLiteral("message"));
         const QString text = box->property("text").toString();
         EXPECT_TRUE(text.contains(QStringLiteral("Die Datei %1 konnte nicht geladen werden.").arg(copy)))
           << text.toStdString();
         EXPECT_TRUE(text.endsWith(QStringLiteral("Mit %1 ist die Datei größer, als das Programm lesen kann "
                                                  "(4,2\u00a0MB).")
                                     .arg(FileSizeText(before.size()))))
           << text.toStdString();
         SaveScreen(QStringLiteral("open_refused"));
         Key(Qt::Key_Return);
       }});
    Settle();
    EXPECT_EQ(m->ChildCount(), 1);
  });
}

} // namespace journeys_journey26_document_limit_cases
