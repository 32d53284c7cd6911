// Journey 33, label edition: another user put two links into a folder that
// everybody writes and that is sticky (as /tmp): one at the name of a
// document of the user's, one to the user's own folder. Save as with either
// typed into its dialog says why in a message over the dialog, which stays
// open for another name; the name typed then is saved, and the user's file
// behind the links keeps its bytes. Once in German and once in English.
// The PDF output's file dialog does the same. The document opened through
// the other user's link says why on Ctrl+S
// before Save as opens. (Links of another user are made by root only.)
#include "Journey.h"

#include "core/Localizer.h"
#include "document/EinzelEtikett.h"
#include "editor/DocumentSession.h"
#include "editor/ui/Child.h"
#include "editor/ui/Master.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

#include <sys/stat.h>
#include <unistd.h>

namespace journeys_journey33_foreign_link_save_as_cases {

using namespace journey;

TEST(Journey33ForeignLinkSaveAs, SaveAsNamesTheLinkAndStaysOpen)
{
  const QString home = HomeFolder();
  const QString privat = home + QStringLiteral("/privat");
  ASSERT_TRUE(QDir().mkpath(privat));
  const QString important = privat + QStringLiteral("/bericht.lzq");
  ASSERT_TRUE(QFile::copy(DataFile(QStringLiteral("docfile/every_kind.lzq")), important));
  ASSERT_EQ(::chmod(QFile::encodeName(important).constData(), 0600), 0);
  const QString shared = home + QStringLiteral("/geteilt");
  ASSERT_TRUE(QDir().mkpath(shared));
  ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
  const QString fileLink = shared + QStringLiteral("/bericht.lzq");
  const QString folderLink = shared + QStringLiteral("/ablage");
  ASSERT_TRUE(QFile::link(QStringLiteral("../privat/bericht.lzq"), fileLink));
  ASSERT_TRUE(QFile::link(QStringLiteral("../privat"), folderLink));
  const uid_t other = ::geteuid() == 4242 ? 4243 : 4242;
  for (const QString& link : {fileLink, folderLink})
    if (::lchown(QFile::encodeName(link).constData(), other, other) != 0)
      GTEST_SKIP() << "links of another user are made by root only";
  const QByteArray before = FileBytes(important);
  // Where the system protects shared folders (fs.protected_symlinks), it
  // opens nothing through that link either, and the document is not opened
  // through it.
  QFile throughLink(fileLink);
  const bool opensThroughLink = throughLink.open(QIODevice::ReadOnly);
  throughLink.close();

  const struct
  {
    const char* Language; // its item in the Language menu
    const char* Name;
    QString FileLink, FolderLink;
  } languages[] = {
    {"mnuSpracheDeutsch", "deu",
     QStringLiteral("%1 ist eine Verknüpfung, die ein anderer Benutzer in einem gemeinsamen Ordner angelegt "
                    "hat. Das Programm schreibt nicht durch sie in die Datei, auf die sie zeigt. Bitte "
                    "wählen Sie einen anderen Namen."),
     QStringLiteral("%1 ist eine Verknüpfung auf einen Ordner, die ein anderer Benutzer in einem gemeinsamen "
                    "Ordner angelegt hat. Das Programm speichert nicht durch sie in den Ordner, auf den sie "
                    "zeigt. Bitte wählen Sie einen anderen Namen.")},
    {"mnuSpracheEnglisch", "eng",
     QStringLiteral("%1 is a link that another user made in a shared folder. The program does not write "
                    "through it into the file it points to. Please choose another name."),
     QStringLiteral("%1 is a link to a folder that another user made in a shared folder. The program does "
                    "not save through it into the folder it points to. Please choose another name.")},
  };

  WithNewAddressLabels([&](TMaster* m, TChild* c) {
    DrawWith(m, c, "cmdRechteck", QRectF(QPointF(3, 3), QPointF(15, 12)));
    ASSERT_EQ(c->ActiveDesign()->GetFigureCount(), 1);
    for (const auto& l : languages) {
      SCOPED_TRACE(l.Name);
      ChooseMenu({QStringLiteral("mnuSprache"), QString::fromLatin1(l.Language)});
      Settle();
      ASSERT_EQ(Localizer().GetLanguageCode(), QString::fromLatin1(l.Name));
      const QString saved = home + QStringLiteral("/Neu-%1.lzq").arg(QLatin1String(l.Name));
      QStringList told;
      QList<bool> stayedOpen;
      InTurn(
        [] {
          ChooseMenu({QStringLiteral("mnuDatei"), QStringLiteral("mnuSpeichernUnter")});
        },
        {[&](QWidget* dlg) {
          ExpectOnScreen(dlg, QStringLiteral("save as dialog"));
          for (const QString& typed : {fileLink, folderLink + QStringLiteral("/bericht.lzq")}) {
            // The name typed offers the file in a list; Return takes it.
            Retype(Find(dlg, QStringLiteral("fileNameEdit")), typed);
            WithMessage([] { Key(Qt::Key_Return); },
                        [&](const QString& Text) {
                          told << Text;
                          SaveScreen(
                            QStringLiteral("refused_%1_%2").arg(QLatin1String(l.Name)).arg(told.size()));
                        });
            stayedOpen << dlg->isVisible();
          }
          ExpectOnScreen(dlg, QStringLiteral("save as dialog after the messages"));
          EnterFileName(dlg, saved);
        }});
      Settle();
      EXPECT_EQ(told, QStringList({l.FileLink.arg(fileLink), l.FolderLink.arg(folderLink)}));
      EXPECT_EQ(stayedOpen, QList<bool>({true, true})) << "the dialog stays for another name";
      EXPECT_EQ(c->Session().FileName, saved);
      EXPECT_EQ(FiguresInFile(saved), 1);
      EXPECT_EQ(FileBytes(important), before);
      EXPECT_EQ(QDir(privat).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                QStringList{QStringLiteral("bericht.lzq")});
    }
    ChooseMenu({QStringLiteral("mnuSprache"), QStringLiteral("mnuSpracheDeutsch")});
    Settle();

    // Printed to a PDF file named through the folder link: the file dialog
    // says why over itself and stays open; the name typed then is written.
    const QString pdf = home + QStringLiteral("/Etiketten.pdf");
    QString pdfTold;
    bool pdfStayed = false;
    InTurn([] { Key(Qt::Key_P, Qt::ControlModifier); },
           {[](QWidget* dlg) {
              ExpectOnScreen(dlg, QStringLiteral("print wizard"));
              ChooseInCombo(Find<QComboBox>(dlg, QStringLiteral("cbDrucker")), QStringLiteral("PDF Datei"));
              ClickButton(dlg, QStringLiteral("cmdWeiter"));
              ClickButton(dlg, QStringLiteral("cmdWeiter"));
              ClickButton(dlg, QStringLiteral("cmdDrucken"));
            },
            [&](QWidget* files) {
              ExpectOnScreen(files, QStringLiteral("PDF file dialog"));
              Retype(Find(files, QStringLiteral("fileNameEdit")), folderLink + QStringLiteral("/bericht.pdf"));
              WithMessage([] { Key(Qt::Key_Return); },
                          [&](const QString& Text) {
                            pdfTold = Text;
                            SaveScreen(QStringLiteral("refused_pdf"));
                          });
              pdfStayed = files->isVisible();
              EnterFileName(files, pdf);
            }});
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(pdf); }, 20000));
    Settle();
    EXPECT_EQ(pdfTold, languages[0].FolderLink.arg(folderLink));
    EXPECT_TRUE(pdfStayed) << "the PDF file dialog stays for another name";
    EXPECT_EQ(QDir(privat).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("bericht.lzq")});

    // The user's document opened through the other user's link: Ctrl+S
    // says why, then Save as asks for another name (here: Escape).
    if (!opensThroughLink)
      return;
    WithModal([] { Key(Qt::Key_O, Qt::ControlModifier); },
              [&](QWidget* dlg) { EnterFileName(dlg, fileLink); });
    Settle();
    TChild* opened = ActiveDocument();
    ASSERT_NE(opened, nullptr);
    ASSERT_EQ(opened->Session().FileName, fileLink);
    DrawWith(m, opened, "cmdRechteck", QRectF(QPointF(3, 14), QPointF(15, 20)));
    ASSERT_TRUE(opened->Session().Modified);
    QString why;
    bool asked = false;
    InTurn([] { Key(Qt::Key_S, Qt::ControlModifier); },
           {[&](QWidget* w) {
              auto* box = qobject_cast<QMessageBox*>(w);
              ASSERT_NE(box, nullptr);
              ExpectOnScreen(box, QStringLiteral("link message on Save"));
              why = box->text().remove(QChar(0x200B));
              Key(Qt::Key_Return);
            },
            [&](QWidget* dlg) {
              asked = qobject_cast<QFileDialog*>(dlg) != nullptr;
              ExpectOnScreen(dlg, QStringLiteral("save as dialog after the link message"));
              Key(Qt::Key_Escape);
            }});
    Settle();
    EXPECT_EQ(why, languages[0].FileLink.arg(fileLink));
    EXPECT_TRUE(asked) << "Save as opens after the message";
    EXPECT_TRUE(opened->Session().Modified);
    EXPECT_EQ(FileBytes(important), before);
    // Closed without saving (the journey's end answers "Nein").
  });
  EXPECT_EQ(FileBytes(important), before);
  EXPECT_TRUE(QFileInfo(fileLink).isSymLink());
  EXPECT_TRUE(QFileInfo(folderLink).isSymLink());
}

} // namespace journeys_journey33_foreign_link_save_as_cases
