// Documents keep their texts in the system's code page: a language switch
// writes nothing into a document, and a save that would lose letters says
// which texts and how they will read before anything is written.
#include "CsvSourceUi.h"
#include "EditorEnv.h"

#include <gtest/gtest.h>

#include "core/CodePage.h"
#include "document/Barcode.h"
#include "document/EinzelEtikett.h"
#include "document/EtikettFiler.h"
#include "document/Zaehlerfeld.h"
#include "editor/DocumentSession.h"
#include "printing/RSCatcher.h"
#include "printing/SourceConnection.h"
#include "specials/VXBarcode.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace editor_code_page_save_test_cases {
namespace {

QByteArray ReadAll(const QString& Path)
{
  QFile f(Path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// A String value as the file holds it: tag 6, length, bytes.
QByteArray StringValue(const QByteArray& Bytes)
{
  QByteArray b(1, char(6));
  const auto n = uint32_t(Bytes.size());
  for (int i = 0; i < 4; ++i)
    b.append(char((n >> (8 * i)) & 0xFF));
  return b + Bytes;
}

class CodePageSave : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    // A German system.
    SetDocumentCodePage(1252);
    SetDataConnectionFactory(&NewDataBaseConnector);
    SetDataSourceUi(&Ui);
  }
  void TearDown() override
  {
    SetDataSourceUi(nullptr);
    SetDataConnectionFactory(nullptr);
    SetDocumentCodePage(1252);
  }

  TEditorEnv Env;
  QTemporaryDir Dir;
  CsvSourceUi Ui;
};

struct TLossCase
{
  const char* Name;
  int CodePage;
  // Puts the text into the document; the text, and its bytes in the file.
  std::function<void(TDocumentSession&, const QString& Folder)> Fill;
  QString Text;
  QByteArray Bytes;
  // The text as the file gives it back ("" when nothing is lost).
  QString Read;
};

TEST_F(CodePageSave, ASaveThatLosesLettersSaysSoFirstAndNoLeavesTheFileAsItWas)
{
  const auto caption = [](TDocumentSession& S, const QString&) {
    S.SetDesignCaption(0, QStringLiteral("Дизайн 1"));
  };
  const auto counter = [](TDocumentSession& S, const QString&) {
    auto z = std::make_unique<TZaehlerfeld>(S.Context());
    z->SetValues({QStringLiteral("Счёт "), QString(), 1, 1, 2, false});
    S.ActiveDesign()->AddFigure(std::move(z), false);
  };
  const auto barcode = [](TDocumentSession& S, const QString&) {
    auto b = std::make_unique<TBarcode>(S.Context());
    b->Barcode().SetFieldName(QStringLiteral("Город"));
    S.ActiveDesign()->AddFigure(std::move(b), false);
  };
  const auto source = [this](TDocumentSession& S, const QString& Folder) {
    ASSERT_TRUE(QDir(Folder).mkpath(QStringLiteral("Данные Ä")));
    Ui.File = Folder + QStringLiteral("/Данные Ä/города.csv");
    QFile f(Ui.File);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Name,Ort\r\nAbel,Bonn\r\n");
    f.close();
    ASSERT_TRUE(S.Connector()->OpenDataSource());
  };
  const TLossCase cases[] = {
    {"design name", 1252, caption, QStringLiteral("Дизайн 1"), QByteArray("?????? 1"),
     QStringLiteral("?????? 1")},
    {"counter prefix", 1252, counter, QStringLiteral("Счёт "), QByteArray("???? "), QStringLiteral("???? ")},
    {"barcode field", 1252, barcode, QStringLiteral("Город"), QByteArray("?????"), QStringLiteral("?????")},
    {"data folder", 1252, source, QStringLiteral("/Данные Ä/города.csv"),
     QByteArray("/?????? \xC4/??????.csv"), QStringLiteral("/?????? Ä/??????.csv")},
    // The Cyrillic system's code page holds them all.
    {"design name, Cyrillic system", 1251, caption, QStringLiteral("Дизайн 1"),
     QByteArray("\xC4\xE8\xE7\xE0\xE9\xED 1"), QString()},
    {"barcode field, Cyrillic system", 1251, barcode, QStringLiteral("Город"),
     QByteArray("\xC3\xEE\xF0\xEE\xE4"), QString()},
  };
  int n = 0;
  for (const TLossCase& c : cases) {
    SCOPED_TRACE(c.Name);
    SetDocumentCodePage(c.CodePage);
    const QString folder = Dir.filePath(QString::number(++n));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/doc.lzq");
    const QByteArray before("the file as it was before the save");
    {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(before);
    }
    TDocumentSession s;
    c.Fill(s, folder);
    s.FileName = path;
    s.FileNamed = true;
    // The window read that file (else Save asks before it replaces it).
    s.FileVersion = platform::FileStamp::Of(path);
    s.SetModified(true);
    Env.Fakes.Messages->Shown.clear();

    if (c.Read.isEmpty()) {
      ASSERT_TRUE(s.Save(false));
      EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty()) << Env.Fakes.Messages->Texts().join('|').toStdString();
      EXPECT_TRUE(ReadAll(path).contains(StringValue(c.Bytes)) || ReadAll(path).contains(c.Bytes));
      continue;
    }

    // No: nothing is written, the document stays modified.
    Env.Fakes.Messages->Answers = {platform::mbNo};
    EXPECT_FALSE(s.Save(false));
    ASSERT_EQ(Env.Fakes.Messages->Shown.size(), 1);
    const ShownMessage& shown = Env.Fakes.Messages->Shown[0];
    EXPECT_EQ(shown.Type, platform::MsgType::Warning);
    EXPECT_EQ(shown.Buttons, platform::mbYes | platform::mbNo);
    EXPECT_TRUE(shown.Text.contains(c.Text)) << shown.Text.toStdString();
    EXPECT_TRUE(shown.Text.contains(c.Read)) << shown.Text.toStdString();
    EXPECT_TRUE(
      shown.Text.contains(QStringLiteral("\r\n\r\n") +
                          GetLangText(QStringLiteral("IDS_CHILDSAVE5")).section(QStringLiteral("%s "), 1)))
      << "the question in a line of its own";
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_TRUE(s.Modified);
    EXPECT_TRUE(s.SaveCancelled);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("doc.lzq")}) << "no other file";

    // Yes: written, and the file gives the texts back as the message said.
    Env.Fakes.Messages->Shown.clear();
    Env.Fakes.Messages->Answers = {platform::mbYes};
    ASSERT_TRUE(s.Save(false));
    EXPECT_EQ(Env.Fakes.Messages->Shown.size(), 1);
    EXPECT_FALSE(s.Modified);
    const QByteArray saved = ReadAll(path);
    EXPECT_TRUE(saved.contains(c.Bytes)) << saved.toHex().constData();
    EXPECT_FALSE(saved.contains(c.Text.toUtf8()));
  }
}

// A save of the whole document without lost letters asks nothing; the
// texts come back as they were.
TEST_F(CodePageSave, ASaveWithoutLostLettersAsksNothing)
{
  const QString path = Dir.filePath(QStringLiteral("west.lzq"));
  TDocumentSession s;
  s.SetDesignCaption(0, QStringLiteral("Öl Straße"));
  auto z = std::make_unique<TZaehlerfeld>(s.Context());
  z->SetValues({QStringLiteral("Nr. "), QStringLiteral(" €"), 1, 1, 2, false});
  s.ActiveDesign()->AddFigure(std::move(z), false);
  s.FileName = path;
  s.FileNamed = true;
  ASSERT_TRUE(s.Save(false));
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty());
  EXPECT_TRUE(s.LostTexts().isEmpty());
  EXPECT_TRUE(ReadAll(path).contains(StringValue(QByteArray::fromHex("d66c2053747261df65"))));
}

// The close query's Yes goes through the same question: No there keeps the
// window open and the file untouched.
TEST_F(CodePageSave, NoToTheLossKeepsTheClosingWindowOpen)
{
  auto m = Env.MakeMaster();
  TChild* c = m->NewChild();
  ASSERT_NE(c, nullptr);
  const QString path = Dir.filePath(QStringLiteral("offen.lzq"));
  c->Session().FileName = path;
  c->Session().FileNamed = true;
  c->Session().SetDesignCaption(0, QStringLiteral("Σχέδιο 1"));
  c->SetModified(true);
  // Yes to saving, No to the lost letters.
  Env.Fakes.Messages->Answers = {platform::mbYes, platform::mbNo};
  EXPECT_FALSE(c->CloseQuery());
  ASSERT_EQ(Env.Fakes.Messages->Shown.size(), 2);
  EXPECT_TRUE(Env.Fakes.Messages->Shown[1].Text.contains(QStringLiteral("Σχέδιο 1")));
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_TRUE(c->Session().Modified);
  c->SetModified(false);
}

// A switch of the Language menu renames nothing: the saved design name is
// the one the document had, for a new document and for one opened from
// disk, and the save asks nothing.
TEST_F(CodePageSave, TheSavedDesignNameAfterALanguageSwitchIsTheDocumentsOwn)
{
  Localizer().SetLanguageFolder(QStringLiteral(":/lang/"));
  auto m = Env.MakeMaster();
  TChild* c = m->NewChild();
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->Session().DesignCaption(0), QStringLiteral("Design 1"));
  m->Action(QStringLiteral("mnuSpracheRussisch"))->trigger();
  const QString path = Dir.filePath(QStringLiteral("neu.lzq"));
  c->Session().FileName = path;
  c->Session().FileNamed = true;
  ASSERT_TRUE(c->Session().Save(false));
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty()) << Env.Fakes.Messages->Texts().join('|').toStdString();
  EXPECT_TRUE(ReadAll(path).contains(StringValue("Design 1")));
  EXPECT_FALSE(ReadAll(path).contains("?"));

  // Opened from disk in Russian, saved after a switch to Greek.
  TChild* opened = m->OpenDocument(path);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->Session().DesignCaption(0), QStringLiteral("Design 1"));
  m->Action(QStringLiteral("mnuSpracheGriechisch"))->trigger();
  EXPECT_EQ(opened->Session().DesignCaption(0), QStringLiteral("Design 1"));
  EXPECT_FALSE(opened->Session().Modified) << "a switch changes nothing in a document";
  QFile::remove(path);
  ASSERT_TRUE(opened->Session().Save(false));
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty()) << Env.Fakes.Messages->Texts().join('|').toStdString();
  EXPECT_TRUE(ReadAll(path).contains(StringValue("Design 1")));
  m->Action(QStringLiteral("mnuSpracheDeutsch"))->trigger();
}

} // namespace
} // namespace editor_code_page_save_test_cases
