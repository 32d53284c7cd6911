// The texts the program writes into a document by itself (the stock names of
// the three programs' catalogues, the names it gives designs in every
// language, the default field names, the kinds and sizes of a folder
// listing) are saved under every system code page without a question, in
// the closest form the code page has, and read back as words; what the
// user wrote is still asked about, also a program's name the user edited.
#include "FormCatalogue.h"

#include "core/CodePage.h"
#include "core/StreamHelp.h"
#include "document/Barcode.h"
#include "document/EinzelEtikett.h"
#include "document/EtikettFiler.h"
#include "document/FieldText.h"
#include "document/Zaehlerfeld.h"
#include "editions/card_extras/ui/VKDesignWizzard.h"
#include "editor/DocumentSession.h"
#include "newdoc/ui/DlgDefEtikett.h"
#include "newdoc/ui/DlgSelEtikett.h"
#include "newdoc/ui/QuiraSoftDateiNeu.h"
#include "specials/VXTreeData.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTemporaryDir>

namespace editions_own_texts_test_cases {
namespace {

const int SystemCodePages[] = {1250, 1251, 1252, 1253};

// Whether Read keeps what the user reads of Text: no letter became '?', and
// every plain ASCII character stands in its order.
bool Readable(const QString& Text, const QString& Read)
{
  if (Read.count(QLatin1Char('?')) != Text.count(QLatin1Char('?')) || Read.trimmed().isEmpty())
    return false;
  qsizetype at = 0;
  for (const QChar c : Text) {
    if (c.unicode() >= 0x80)
      continue;
    at = Read.indexOf(c, at);
    if (at < 0)
      return false;
    ++at;
  }
  return true;
}

// The document saved under the current code page and read back.
class TSavedDocument
{
public:
  TSavedDocument(TDocumentSession& Session, const QString& Path)
  {
    Session.FileName = Path;
    Session.FileNamed = true;
    Saved = Session.Save(false);
    if (Saved) {
      TEtikettFiler filer(Read);
      filer.Load(Path);
    }
  }
  bool Saved = false;
  TDocumentSession Read;
};

class OwnTexts : public ::testing::Test
{
protected:
  void TearDown() override
  {
    SetDocumentCodePage(1252);
    Localizer().SetLanguage(0);
  }

  // Every catalogue stock name of the three programs in every language, as
  // their choosers hand the sheet to a new document.
  std::vector<std::shared_ptr<TEtikett>> CatalogueSheets()
  {
    std::vector<std::shared_ptr<TEtikett>> out;
    QSet<QString> seen;
    const auto take = [&](const TEtikett& E) {
      if (seen.contains(E.Bezeichnung))
        return;
      seen.insert(E.Bezeichnung);
      auto copy = std::make_shared<TEtikett>();
      copy->Assign(E);
      out.push_back(copy);
    };
    for (const TOfferedLanguage& l : OfferedLanguages()) {
      Localizer().SetLanguage(l.Index);
      // The CD program's chooser, every tab.
      TDlgSelEtikett cd;
      for (int t = 0; t < cd.tab->count(); ++t) {
        cd.tab->setCurrentIndex(t);
        for (int i = 0; i < cd.lbEtikett->count(); ++i)
          take(*cd.EtikettAt(i));
      }
      // The business-card program's wizard, every tab.
      TVKDesignWizzard cards(nullptr, [](const TEtikett&) {});
      for (int t = 0; t < cards.tbArtikel->count(); ++t) {
        cards.tbArtikel->setCurrentIndex(t);
        for (int i = 0; i < cards.lbEtikett->count(); ++i)
          take(*cards.RowEtikett(i));
      }
      // The label program's New dialog, each page's article.
      TQuiraSoftDateiNeu labels;
      for (int t = 0; t < labels.tab->count(); ++t) {
        labels.tab->setCurrentIndex(t);
        labels.BtnOKClick();
        take(*labels.Etikett);
      }
    }
    Localizer().SetLanguage(0);
    return out;
  }

  TFormWorld World;
  QTemporaryDir Dir;
};

// A user on a Russian, Greek, Polish or German system saves a new document
// on a catalogue's sheet: no question, and the stock name reads back as
// words. The first CD sheet of the Russian program as the file holds it,
// byte by byte.
TEST_F(OwnTexts, EveryCatalogueStockNameIsSavedWithoutAQuestionAndReadsBack)
{
  const auto sheets = CatalogueSheets();
  ASSERT_GT(sheets.size(), 400u);
  int reshaped = 0;
  for (const int cp : SystemCodePages) {
    SetDocumentCodePage(cp);
    for (const auto& sheet : sheets) {
      const QString name = sheet->Bezeichnung;
      SCOPED_TRACE(QStringLiteral("%1: %2").arg(cp).arg(name).toStdString());
      ASSERT_TRUE(sheet->BezeichnungMadeByProgram);
      TDocumentSession s;
      s.Etikett().Assign(*sheet);
      EXPECT_TRUE(s.LostTexts().isEmpty()) << s.LostTexts().join('|').toStdString();
      // The name as a file gives it back.
      TMemoryStream bytes;
      {
        TEtikettFiler out(nullptr, &bytes);
        s.Etikett().WriteData(out);
      }
      TMemoryStream in(bytes.buffer());
      TEtikettFiler back(nullptr, &in);
      TEtikett read;
      read.ReadFromFiler(back);
      if (CodePageHolds(name)) {
        EXPECT_EQ(read.Bezeichnung, name);
      } else {
        ++reshaped;
        EXPECT_TRUE(Readable(name, read.Bezeichnung)) << read.Bezeichnung.toStdString();
      }
    }
  }
  EXPECT_GT(reshaped, 100);

  // Saved and opened as the user does it.
  Localizer().SetLanguage(15);
  TDlgSelEtikett cd;
  const TEtikett& first = *cd.EtikettAt(0);
  ASSERT_EQ(first.Bezeichnung, QStringLiteral("Этикетки для CD - Ø114 mm"));
  struct TExpected
  {
    int CodePage;
    QByteArray Bytes;
  } const expected[] = {
    {1251, "\xdd\xf2\xe8\xea\xe5\xf2\xea\xe8 \xe4\xeb\xff CD - O114 mm"},
    {1252, "Etiketki dlya CD - \xd8"
           "114 mm"},
    {1253, "Etiketki dlya CD - O114 mm"},
    {1250, "Etiketki dlya CD - O114 mm"},
  };
  for (const TExpected& e : expected) {
    SCOPED_TRACE(e.CodePage);
    SetDocumentCodePage(e.CodePage);
    TDocumentSession s;
    s.Etikett().Assign(first);
    World.Env.Fakes.Messages->Clear();
    const QString path = Dir.filePath(QStringLiteral("cd%1.lab").arg(e.CodePage));
    TSavedDocument saved(s, path);
    ASSERT_TRUE(saved.Saved);
    EXPECT_TRUE(World.Env.Fakes.Messages->Shown.isEmpty())
      << World.Env.Fakes.Messages->Texts().join('|').toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains(e.Bytes));
    EXPECT_EQ(saved.Read.Etikett().Bezeichnung, AnsiToUnicode(e.Bytes));
  }
}

// The name the program gives a design, in each of its languages, under each
// system code page: in the first window and in one added after a switch of
// the Language menu ("Σχέδιο 2" on a Russian system).
TEST_F(OwnTexts, EveryDesignNameOfEveryLanguageIsSavedWithoutAQuestion)
{
  int n = 0;
  for (const int cp : SystemCodePages) {
    SetDocumentCodePage(cp);
    for (const TOfferedLanguage& l : OfferedLanguages()) {
      Localizer().SetLanguage(0);
      TDocumentSession s;
      // A sheet of 24 labels, so it may hold a second design.
      s.Etikett().SetLayout({70, 37, 0, 0, 0, 0, 3, 8});
      Localizer().SetLanguage(l.Index);
      s.AddDesignTab();
      const QString first = s.DesignCaption(0), second = s.DesignCaption(1);
      SCOPED_TRACE(QStringLiteral("%1: %2").arg(cp).arg(second).toStdString());
      World.Env.Fakes.Messages->Clear();
      TSavedDocument saved(s, Dir.filePath(QStringLiteral("%1.lzq").arg(++n)));
      ASSERT_TRUE(saved.Saved);
      EXPECT_TRUE(World.Env.Fakes.Messages->Shown.isEmpty())
        << World.Env.Fakes.Messages->Texts().join('|').toStdString();
      ASSERT_EQ(saved.Read.DesignCount(), 2);
      EXPECT_EQ(saved.Read.DesignCaption(0), first);
      if (CodePageHolds(second))
        EXPECT_EQ(saved.Read.DesignCaption(1), second);
      else
        EXPECT_TRUE(Readable(second, saved.Read.DesignCaption(1)))
          << saved.Read.DesignCaption(1).toStdString();
    }
  }
  // The Greek name on a Russian system, as the file gives it back.
  SetDocumentCodePage(1251);
  Localizer().SetLanguage(14);
  TDocumentSession s;
  ASSERT_EQ(s.DesignCaption(0), QStringLiteral("Σχέδιο 1"));
  TSavedDocument saved(s, Dir.filePath(QStringLiteral("greek.lzq")));
  ASSERT_TRUE(saved.Saved);
  EXPECT_EQ(saved.Read.DesignCaption(0), QStringLiteral("Schedio 1"));
}

// The figures' defaults: the twelve field names a new list has (a field
// text on each), a counter and a barcode as their tools make them.
TEST_F(OwnTexts, FieldCounterAndBarcodeDefaultsAreSavedWithoutAQuestion)
{
  for (const int cp : SystemCodePages) {
    SCOPED_TRACE(cp);
    SetDocumentCodePage(cp);
    TDocumentSession s;
    TEinzelEtikett& d = *s.ActiveDesign();
    ASSERT_EQ(d.FeldListe.Names, DefaultFieldNames());
    for (const QString& id : d.FeldListe.Ids) {
      auto f = std::make_unique<TFieldText>(s.Context());
      f->FieldId = id;
      d.AddFigure(std::move(f), false);
    }
    d.AddFigure(std::make_unique<TZaehlerfeld>(s.Context()), false);
    d.AddFigure(std::make_unique<TBarcode>(s.Context()), false);
    World.Env.Fakes.Messages->Clear();
    TSavedDocument saved(s, Dir.filePath(QStringLiteral("fields%1.lzq").arg(cp)));
    ASSERT_TRUE(saved.Saved);
    EXPECT_TRUE(World.Env.Fakes.Messages->Shown.isEmpty())
      << World.Env.Fakes.Messages->Texts().join('|').toStdString();
    // The field texts bring their names back into the list.
    const TFeldListe& read = saved.Read.ActiveDesign()->FeldListe;
    const QString length =
      cp == 1251 || cp == 1253 ? QStringLiteral("Kassettenlange") : QStringLiteral("Kassettenlänge");
    EXPECT_TRUE(read.Names.contains(length)) << read.Names.join('|').toStdString();
  }
}

// A folder listing's kinds and sizes are the program's words; the names of
// the files are the user's.
TEST_F(OwnTexts, AFolderListingsKindsAndSizesAreTheProgramsItsNamesTheUsers)
{
  SetDocumentCodePage(1252);
  TVXTreeItem item;
  item.Name = QStringLiteral("Город");
  item.FileType = QStringLiteral("Папка");
  item.FileSize = QStringLiteral(u"1\u202F234 KB");
  item.FileDate = QStringLiteral("05.03.2024");
  item.FileTime = QStringLiteral("14:30");
  QBuffer bytes;
  bytes.open(QIODevice::ReadWrite);
  {
    const TLostTexts lost;
    item.SaveToStream(bytes);
    EXPECT_EQ(lost.Texts(), QStringList{QStringLiteral("Город")});
  }
  bytes.seek(0);
  TVXTreeItem read;
  read.LoadFromStream(bytes);
  EXPECT_EQ(read.Name, QStringLiteral("?????"));
  EXPECT_EQ(read.FileType, QStringLiteral("Papka"));
  EXPECT_EQ(read.FileSize, QStringLiteral("1 234 KB"));
}

// What the user typed is asked about as before, and so is a name of the
// program's once the user changed it; one left as it was is not.
TEST_F(OwnTexts, TheUsersTextsAreStillAskedAbout)
{
  SetDocumentCodePage(1252);
  Localizer().SetLanguage(15);
  TDocumentSession s;
  ASSERT_EQ(s.DesignCaption(0), QStringLiteral("Дизайн 1"));
  TDlgSelEtikett cd;
  s.Etikett().Assign(*cd.EtikettAt(0));
  EXPECT_TRUE(s.LostTexts().isEmpty());

  // The rename dialog closed with the name as it was.
  s.SetDesignCaption(0, s.DesignCaption(0));
  // The stock's dialog likewise.
  {
    TDlgDefEtikett dlg;
    dlg.SetValues(s.Etikett());
    dlg.GetValues(s.Etikett());
  }
  EXPECT_TRUE(s.LostTexts().isEmpty());

  // Edited: the user's. (A second design needs a sheet of two labels.)
  s.SetDesignCaption(0, QStringLiteral("Дизайн 1а"));
  if (s.Etikett().Positions() < 2)
    s.Etikett().AnzahlY = 2;
  s.AddDesignTab();
  s.SetDesignCaption(1, QStringLiteral("Город"));
  {
    TDlgDefEtikett dlg;
    dlg.SetValues(s.Etikett());
    dlg.edBezeichnung->setText(QStringLiteral("Мой бланк"));
    dlg.GetValues(s.Etikett());
  }
  EXPECT_EQ(s.LostTexts(),
            (QStringList{QStringLiteral("Мой бланк"), QStringLiteral("Дизайн 1а"), QStringLiteral("Город")}));
  World.Env.Fakes.Messages->Answers = {platform::mbNo};
  s.FileName = Dir.filePath(QStringLiteral("user.lzq"));
  s.FileNamed = true;
  EXPECT_FALSE(s.Save(false));
  ASSERT_EQ(World.Env.Fakes.Messages->Shown.size(), 1);
  EXPECT_TRUE(World.Env.Fakes.Messages->Shown[0].Text.contains(QStringLiteral("\"Город\" \u2192 \"?????\"")))
    << World.Env.Fakes.Messages->Shown[0].Text.toStdString();
  EXPECT_FALSE(QFile::exists(s.FileName));
}

} // namespace
} // namespace editions_own_texts_test_cases
