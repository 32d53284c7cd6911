// A save that fails says why in the user's language, and the reason is the
// true one: a folder of the system that takes no file is no missing file.
#include "EditorEnv.h"
#include "common/FullDisk.h"

#include <gtest/gtest.h>

#include "core/Exception.h"
#include "core/Localizer.h"
#include "core/PrinterSupport.h"
#include "core/ZRTRotate90DIB.h"
#include "document/Bild32.h"
#include "document/EinzelEtikett.h"
#include "document/Rechteck.h"
#include "editor/DocumentSession.h"
#include "platform/print/QtPrinter.h"
#include "printing/ui/PrintDialogsUi.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace editor_save_failure_test_cases {
namespace {

struct TReasonCase
{
  const char* What;
  // The target below the test's folder ("/proc/..." as it stands), and the
  // reason in German, English, Greek and Russian; "%1" is the test's folder.
  QString Target;
  QString German, English, Greek, Russian;
};

class SaveFailure : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    Localizer().SetLanguageFolder(QStringLiteral(":/lang/"));
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("Ordner")));
    QFile plain(Dir.filePath(QStringLiteral("Datei.txt")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  }
  void TearDown() override { Localizer().SetLanguage(0); }

  TEditorEnv Env;
  QTemporaryDir Dir;
};

TEST_F(SaveFailure, TheReasonIsTrueAndInTheUsersLanguage)
{
  const TReasonCase cases[] = {
    {"a folder of the system that takes no file", QStringLiteral("/proc/test.lzq"),
     QStringLiteral("In den Ordner /proc kann keine Datei geschrieben werden."),
     QStringLiteral("No file can be written into the folder /proc."),
     QStringLiteral("Δεν μπορεί να γραφτεί κανένα αρχείο στον φάκελο /proc."),
     QStringLiteral("В папку /proc нельзя записать файл.")},
    {"a missing folder", QStringLiteral("%1/fehlt/Adressen.lzq"),
     QStringLiteral("Den Ordner %1/fehlt gibt es nicht."),
     QStringLiteral("The folder %1/fehlt does not exist."), QStringLiteral("Ο φάκελος %1/fehlt δεν υπάρχει."),
     QStringLiteral("Папка %1/fehlt не существует.")},
    {"a file where a folder should be", QStringLiteral("%1/Datei.txt/Adressen.lzq"),
     QStringLiteral("%1/Datei.txt ist kein Ordner."), QStringLiteral("%1/Datei.txt is not a folder."),
     QStringLiteral("Το %1/Datei.txt δεν είναι φάκελος."),
     QStringLiteral("%1/Datei.txt не является папкой.")},
    {"a folder of the target's name", QStringLiteral("%1/Ordner"),
     QStringLiteral("%1/Ordner ist ein Ordner."), QStringLiteral("%1/Ordner is a folder."),
     QStringLiteral("Το %1/Ordner είναι φάκελος."), QStringLiteral("%1/Ordner является папкой.")},
  };
  for (const TReasonCase& c : cases) {
    const QString target = QString(c.Target).replace(QStringLiteral("%1"), Dir.path());
    const struct
    {
      int Language;
      QString Reason;
    } languages[] = {{0, c.German}, {1, c.English}, {14, c.Greek}, {15, c.Russian}};
    for (const auto& l : languages) {
      SCOPED_TRACE(QStringLiteral("%1, %2").arg(QLatin1String(c.What)).arg(l.Language).toStdString());
      Localizer().SetLanguage(l.Language);
      TDocumentSession s;
      s.SetModified(true);
      Env.Fakes.FileDialogs->SaveAnswers.push_back(target);
      QString message;
      try {
        s.Save(true);
      } catch (const Exception& E) {
        message = E.Message();
      }
      const QString reason = QString(l.Reason).replace(QStringLiteral("%1"), Dir.path());
      EXPECT_EQ(message, FormatLangText(QStringLiteral("IDS_CANNOTSAVEFILE"), {target}) +
                           QStringLiteral("\r\n\r\n") + reason);
      EXPECT_TRUE(s.Modified);
      EXPECT_FALSE(QFileInfo(target).isFile());
    }
  }
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            (QStringList{QStringLiteral("Datei.txt"), QStringLiteral("Ordner")}))
    << "nothing left behind";
}

QByteArray Bytes(const QString& File)
{
  QFile f(File);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A picture of noise: about 3 MB in the document, whatever it is packed in.
std::unique_ptr<TBild32> NoisePicture(TDocumentContext* Context)
{
  QImage image(1000, 1000, QImage::Format_RGB32);
  QRandomGenerator random(90);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      line[x] = random.generate() | 0xFF000000u;
  }
  auto p = std::make_unique<TBild32>(Context);
  p->Picture->SetDIB(platform::Dib::FromImage(image, 24));
  p->PictureKind = 1;
  p->SetCenterX(30);
  p->SetCenterY(20);
  p->SetWidth(40);
  p->SetHeight(40);
  return p;
}

// Save and Save as onto a medium without room say that it is full, for a
// small document (written out only when it is closed) and a large one
// (which fails while it is written), and also when some room is left but
// less than the document takes. The file on disk stays as it was and
// nothing is left.
TEST_F(SaveFailure, AFullMediumIsTheReasonAndTheFileStaysAsItWas)
{
  const struct
  {
    const char* What;
    int DiskKiB;
    qint64 Room;
    bool Large;
  } cases[] = {
    {"a small document on a full disk", 1024, 0, false},
    {"a large document on a full disk", 1024, 0, true},
    {"less room than the document takes", 8192, 1536 * 1024, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    FullDisk disk(c.DiskKiB);
    ASSERT_FALSE(disk.Path().isEmpty());
    const QString target = disk.Path() + QStringLiteral("/Adressen.lzq");
    TDocumentSession s;
    s.ActiveDesign()->AddFigure(std::make_unique<TRechteck>(s.Context()), false);
    s.FileName = target;
    s.FileNamed = true;
    ASSERT_TRUE(s.Save(false));
    const QByteArray before = Bytes(target);
    ASSERT_FALSE(before.isEmpty());
    if (c.Large)
      s.ActiveDesign()->AddFigure(NoisePicture(s.Context()), false);
    else
      s.ActiveDesign()->AddFigure(std::make_unique<TRechteck>(s.Context()), false);
    s.SetModified(true);

    disk.Fill(c.Room);
    const QString reason =
      disk.IsReal()
        ? QStringLiteral("Auf dem Datenträger mit dem Ordner %1 ist kein Platz mehr frei.").arg(disk.Path())
        : QStringLiteral("Beim Schreiben in den Ordner %1 ist ein Fehler aufgetreten.").arg(disk.Path());
    const QString other = disk.Path() + QStringLiteral("/Neu.lzq");
    for (const QString& name : {target, other}) {
      SCOPED_TRACE(name.toStdString());
      Env.Fakes.FileDialogs->SaveAnswers = {name};
      QString message;
      try {
        s.Save(name != target);
      } catch (const Exception& E) {
        message = E.Message();
      }
      EXPECT_EQ(message,
                QStringLiteral("Die Datei %1 konnte nicht gespeichert werden.\r\n\r\n%2").arg(name, reason));
      EXPECT_TRUE(s.Modified);
      EXPECT_EQ(s.FileName, target);
    }
    disk.Free();
    EXPECT_EQ(Bytes(target), before);
    EXPECT_EQ(QDir(disk.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("Adressen.lzq")})
      << "nothing left behind";
  }
}

// A link that another user put into a shared sticky folder (as /tmp) and
// that names a file of the user's: Save as and the PDF output refuse to
// write through it and say so in the user's language; the file it names
// keeps its bytes, the link stays, nothing is left beside either. (The
// other user's link is made with lchown, which needs root.)
TEST_F(SaveFailure, ALinkOfAnotherUserInASharedFolderIsNotWrittenThrough)
{
  const QString important = Dir.filePath(QStringLiteral("wichtig.txt"));
  const QString shared = Dir.filePath(QStringLiteral("geteilt"));
  ASSERT_TRUE(QDir().mkpath(shared));
  ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
  {
    QFile f(important);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("geheim");
  }
  ASSERT_EQ(::chmod(QFile::encodeName(important).constData(), 0600), 0);
  const uid_t other = ::geteuid() == 4242 ? 4243 : 4242;
  const struct
  {
    const char* What;
    QString Name;
  } targets[] = {{"document", QStringLiteral("bericht.lzq")}, {"PDF", QStringLiteral("bericht.pdf")}};
  for (const auto& t : targets) {
    const QString link = shared + QLatin1Char('/') + t.Name;
    ASSERT_TRUE(QFile::link(important, link));
    if (::lchown(QFile::encodeName(link).constData(), other, other) != 0)
      GTEST_SKIP() << "links of another user are made by root only";
    const struct
    {
      int Language;
      QString Reason;
    } languages[] = {
      {0,
       QStringLiteral("%1 ist eine Verknüpfung, die ein anderer Benutzer in einem gemeinsamen Ordner "
                      "angelegt hat. Das Programm schreibt nicht durch sie in die Datei, auf die sie zeigt. "
                      "Bitte wählen Sie einen anderen Namen.")},
      {1, QStringLiteral("%1 is a link that another user made in a shared folder. The program does not write "
                         "through it into the file it points to. Please choose another name.")}};
    for (const auto& l : languages) {
      SCOPED_TRACE(QStringLiteral("%1, %2").arg(QLatin1String(t.What)).arg(l.Language).toStdString());
      Localizer().SetLanguage(l.Language);
      QString message;
      if (QLatin1String(t.What) == QLatin1String("document")) {
        TDocumentSession s;
        s.SetModified(true);
        Env.Fakes.FileDialogs->SaveAnswers.push_back(link);
        try {
          s.Save(true);
        } catch (const Exception& E) {
          message = E.Message();
        }
        EXPECT_TRUE(s.Modified);
      } else {
        platform::QtPrinterDevice p(false);
        Env.Fakes.FileDialogs->SaveAnswers.push_back(link);
        p.BeginDoc();
        ASSERT_FALSE(p.Aborted());
        try {
          p.EndDoc();
        } catch (const platform::PrinterError& E) {
          message = PrinterErrorText(E);
        }
      }
      EXPECT_EQ(message, FormatLangText(QStringLiteral("IDS_CANNOTSAVEFILE"), {link}) +
                           QStringLiteral("\r\n\r\n") + QString(l.Reason).arg(link));
      EXPECT_EQ(Bytes(important), QByteArray("geheim"));
      EXPECT_TRUE(QFileInfo(link).isSymLink());
    }
    ASSERT_TRUE(QFile::remove(link));
  }
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            (QStringList{QStringLiteral("Datei.txt"), QStringLiteral("geteilt"), QStringLiteral("Ordner"),
                         QStringLiteral("wichtig.txt")}))
    << "nothing left behind";
  EXPECT_TRUE(QDir(shared).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// Every shape of link on the way to the file, through Save, Save as and the
// PDF output: a link of another user in a shared sticky folder is not
// followed, whether it stands at the name, at a folder on the way, or at the
// end of the user's own links to it; Save says so before Save as opens,
// whose dialog refuses that name too, as the PDF output's does; Save as and
// the PDF output say so in their message where the name is taken anyway, and the file behind it keeps its bytes. The user's own
// links there, the folder owner's, and any link in a folder that is not
// sticky are followed. (Links of another user are made with lchown, which
// needs root.)
TEST_F(SaveFailure, EveryShapeOfLinkIsFollowedOnlyWhereTheSystemWould)
{
  const uid_t me = ::geteuid();
  const uid_t other = me == 4242 ? 4243 : 4242;
  const QString privat = Dir.filePath(QStringLiteral("privat"));
  ASSERT_TRUE(QDir().mkpath(privat));
  const QString shared = Dir.filePath(QStringLiteral("geteilt"));
  const QString fileLink =
    QStringLiteral("%1 ist eine Verknüpfung, die ein anderer Benutzer in einem gemeinsamen Ordner angelegt "
                   "hat. Das Programm schreibt nicht durch sie in die Datei, auf die sie zeigt. Bitte wählen "
                   "Sie einen anderen Namen.");
  const QString folderLink =
    QStringLiteral("%1 ist eine Verknüpfung auf einen Ordner, die ein anderer Benutzer in einem gemeinsamen "
                   "Ordner angelegt hat. Das Programm speichert nicht durch sie in den Ordner, auf den sie "
                   "zeigt. Bitte wählen Sie einen anderen Namen.");
  enum class Shape { AtTheName, AFolderOnTheWay, AChainToTheName, AChainThroughAFolder };
  const struct
  {
    const char* What;
    mode_t FolderMode;
    uid_t FolderOwner;
    uid_t LinkOwner;
    bool Followed;
  } owners[] = {
    {"another user's link in a sticky shared folder", 01777, me, other, false},
    {"the user's own link there", 01777, other, me, true},
    {"the folder owner's link there", 01777, other, other, true},
    {"another user's link in a shared folder that is not sticky", 0777, me, other, true},
  };
  const Shape shapes[] = {Shape::AtTheName, Shape::AFolderOnTheWay, Shape::AChainToTheName,
                          Shape::AChainThroughAFolder};
  enum class Way { Save, SaveAs, Pdf };
  for (const auto& o : owners) {
    for (const Shape shape : shapes) {
      for (const Way way : {Way::Save, Way::SaveAs, Way::Pdf}) {
        SCOPED_TRACE(QStringLiteral("%1, shape %2, way %3")
                       .arg(QLatin1String(o.What))
                       .arg(int(shape))
                       .arg(int(way))
                       .toStdString());
        const QString ext = way == Way::Pdf ? QStringLiteral(".pdf") : QStringLiteral(".lzq");
        const QString important = privat + QStringLiteral("/bericht") + ext;
        {
          QFile f(important);
          ASSERT_TRUE(f.open(QIODevice::WriteOnly));
          f.write("geheim");
        }
        ASSERT_EQ(::chmod(QFile::encodeName(important).constData(), 0600), 0);
        ASSERT_TRUE(QDir().mkpath(shared));
        // The other user's link (or the user's own), relative, in the shared folder.
        const bool toFolder = shape == Shape::AFolderOnTheWay || shape == Shape::AChainThroughAFolder;
        const QString link =
          toFolder ? shared + QStringLiteral("/ablage") : shared + QStringLiteral("/bericht") + ext;
        ASSERT_TRUE(QFile::link(
          toFolder ? QStringLiteral("../privat") : QStringLiteral("../privat/bericht") + ext, link));
        if (::lchown(QFile::encodeName(link).constData(), o.LinkOwner, o.LinkOwner) != 0)
          GTEST_SKIP() << "links of another user are made by root only";
        ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), o.FolderOwner, o.FolderOwner), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), o.FolderMode), 0);
        // The user's own link to it, beside the shared folder.
        QString target;
        QString own;
        switch (shape) {
        case Shape::AtTheName: target = link; break;
        case Shape::AFolderOnTheWay: target = link + QStringLiteral("/bericht") + ext; break;
        case Shape::AChainToTheName:
          own = Dir.filePath(QStringLiteral("meins") + ext);
          ASSERT_TRUE(QFile::link(QStringLiteral("geteilt/bericht") + ext, own));
          target = own;
          break;
        case Shape::AChainThroughAFolder:
          own = Dir.filePath(QStringLiteral("mein-ordner"));
          ASSERT_TRUE(QFile::link(QStringLiteral("geteilt/ablage"), own));
          target = own + QStringLiteral("/bericht") + ext;
          break;
        }
        const QString reason = (toFolder ? folderLink : fileLink).arg(link);
        Env.Fakes.Messages->Clear();
        Env.Fakes.FileDialogs->SaveShown.clear();
        Env.Fakes.FileDialogs->SaveAnswers.clear();
        QString message;
        bool saved = false;
        if (way == Way::Pdf) {
          // The program's own refusal in the PDF file dialog.
          InstallPrintDialogs();
          platform::QtPrinterDevice p(false);
          Env.Fakes.FileDialogs->SaveAnswers.push_back(target);
          p.BeginDoc();
          ASSERT_FALSE(p.Aborted());
          // The dialog refuses the name before it is taken, as Save as's does.
          ASSERT_EQ(Env.Fakes.FileDialogs->SaveShown.size(), 1);
          ASSERT_TRUE(bool(Env.Fakes.FileDialogs->SaveShown[0].RefuseFile));
          EXPECT_EQ(Env.Fakes.FileDialogs->SaveShown[0].RefuseFile(target), o.Followed ? QString() : reason);
          try {
            p.EndDoc();
            saved = true;
          } catch (const platform::PrinterError& E) {
            message = PrinterErrorText(E);
          }
        } else {
          TDocumentSession s;
          s.ActiveDesign()->AddFigure(std::make_unique<TRechteck>(s.Context()), false);
          s.SetModified(true);
          if (way == Way::Save) {
            s.FileName = target;
            s.FileNamed = true;
            s.FileVersion = platform::FileStamp::Of(target);
          } else {
            Env.Fakes.FileDialogs->SaveAnswers.push_back(target);
          }
          try {
            saved = s.Save(way == Way::SaveAs);
          } catch (const Exception& E) {
            message = E.Message();
          }
          EXPECT_EQ(s.Modified, !saved);
          // The dialog refuses the name before it is taken.
          if (way == Way::SaveAs) {
            ASSERT_EQ(Env.Fakes.FileDialogs->SaveShown.size(), 1);
            EXPECT_EQ(Env.Fakes.FileDialogs->SaveShown[0].RefuseFile(target),
                      o.Followed ? QString() : reason);
          }
        }
        EXPECT_EQ(saved, o.Followed) << message.toStdString();
        const QByteArray there = Bytes(important);
        if (o.Followed) {
          EXPECT_TRUE(there.startsWith(way == Way::Pdf ? QByteArray("%PDF") : QByteArray("DUVO_0101")))
            << there.left(20).toStdString();
          EXPECT_TRUE(message.isEmpty()) << message.toStdString();
          EXPECT_TRUE(Env.Fakes.Messages->Texts().isEmpty());
        } else {
          EXPECT_EQ(there, QByteArray("geheim"));
          if (way == Way::Save) {
            // Told before Save as opens for another name (here: cancelled).
            EXPECT_EQ(Env.Fakes.Messages->Texts(), QStringList{reason});
            EXPECT_EQ(Env.Fakes.FileDialogs->SaveShown.size(), 1);
            EXPECT_TRUE(message.isEmpty()) << message.toStdString();
          } else {
            EXPECT_EQ(message, FormatLangText(QStringLiteral("IDS_CANNOTSAVEFILE"), {target}) +
                                 QStringLiteral("\r\n\r\n") + reason);
          }
        }
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(QDir(privat).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{QStringLiteral("bericht") + ext})
          << "nothing left beside the file";
        if (!own.isEmpty()) {
          ASSERT_TRUE(QFile::remove(own));
        }
        ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0700), 0);
        ASSERT_TRUE(QDir(shared).removeRecursively());
        ASSERT_TRUE(QFile::remove(important));
      }
    }
  }
}

} // namespace
} // namespace editor_save_failure_test_cases
