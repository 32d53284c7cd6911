// Design captions and rich text survive the document file, whose strings are
// 8-bit text of the system's code page: taken from the system's locale at
// start, never from the Language menu, so that a switch of the menu between
// making, saving and opening a document changes none of its letters.
#include "DocFileWindow.h"

#include "common/FakeServices.h"
#include "core/CodePage.h"
#include "core/DefaultTexts.h"
#include "core/Localizer.h"
#include "document/EtikettFiler.h"
#include "document/RTFText.h"
#include "document/RTFTextCodePages.h"
#include "platform/RichEdit.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

namespace document_docfile_language_test_cases {

namespace {

struct TCase
{
  int Language;
  const char* Caption;
  QByteArray CaptionBytes; // the caption in the system's code page
  const char* Text;
};

// The locale the program starts in: the document code page it takes.
void StartUnder(const char* Locale) { SetDocumentCodePage(LocaleCodePage(QLocale(QLatin1String(Locale)))); }

class DocFileLanguage : public ::testing::TestWithParam<TCase>
{
protected:
  void SetUp() override
  {
    auto l = std::make_unique<TLocalizer>();
    RegisterGlobalDefaultTexts(*l);
    ResetLocalizer(std::move(l));
  }
  void TearDown() override
  {
    ResetLocalizer();
    SetDocumentCodePage(1252);
  }

  QByteArray SaveAndRead(TestDocumentWindow& W, const QString& Name)
  {
    TEtikettFiler F(W);
    EXPECT_TRUE(F.Save(Dir.filePath(Name)));
    QFile file(Dir.filePath(Name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }

  FakeServices Fakes;
  QTemporaryDir Dir;
};

void Fill(TestDocumentWindow& W, const TCase& C)
{
  W.SetDesignCaption(0, QString::fromUtf8(C.Caption));
  auto Text = std::make_unique<TRTFText>(&W.Ctx);
  Text->SetCenterX(30);
  Text->SetCenterY(20);
  Text->SetWidth(50);
  Text->SetHeight(15);
  platform::RichEdit E(&DocumentRichTextCodePages());
  E.SetFontName(QStringLiteral("Arial"));
  E.SetFontSize(12);
  E.InsertText(QString::fromUtf8(C.Text));
  Text->SetRTFText(E.SaveRTF());
  W.Design(0).AddFigure(std::move(Text), false);
}

QString PlainTextOf(TestDocumentWindow& W)
{
  auto* T = dynamic_cast<TRTFText*>(W.Design(0).GetFigure(0));
  if (!T)
    return QStringLiteral("(no text figure)");
  platform::RichEdit E(&DocumentRichTextCodePages());
  E.LoadRTF(T->RTFText());
  return E.PlainText();
}

TEST_P(DocFileLanguage, CaptionAndTextComeBackUnchanged)
{
  const TCase& C = GetParam();
  StartUnder(C.Language == 14 ? "el_GR" : "ru_RU");
  Localizer().SetLanguage(C.Language);
  ASSERT_EQ(Localizer().LanguageIndex(), C.Language);
  TestDocumentWindow W;
  Fill(W, C);
  const QByteArray File = SaveAndRead(W, QStringLiteral("doc.lzq"));
  EXPECT_TRUE(File.contains(C.CaptionBytes)) << "the caption is stored in the system's code page";

  TestDocumentWindow Back;
  TEtikettFiler F(Back);
  ASSERT_TRUE(F.Load(Dir.filePath(QStringLiteral("doc.lzq"))));
  ASSERT_EQ(Back.DesignCount(), 1);
  EXPECT_EQ(Back.Captions[0], QString::fromUtf8(C.Caption));
  EXPECT_EQ(PlainTextOf(Back), QString::fromUtf8(C.Text));
}

// A system of the Western code page cannot hold the caption, whatever the
// Language menu shows: the menu changes no document's letters.
TEST_P(DocFileLanguage, TheWesternCodePageWouldLoseTheCaption)
{
  const TCase& C = GetParam();
  StartUnder("de_DE");
  Localizer().SetLanguage(C.Language);
  ASSERT_EQ(Localizer().LanguageIndex(), C.Language);
  TestDocumentWindow W;
  Fill(W, C);
  ASSERT_EQ(DocumentCodePage(), 1252);
  SaveAndRead(W, QStringLiteral("west.lzq"));
  TestDocumentWindow Back;
  TEtikettFiler F(Back);
  ASSERT_TRUE(F.Load(Dir.filePath(QStringLiteral("west.lzq"))));
  EXPECT_NE(Back.Captions[0], QString::fromUtf8(C.Caption));
  // Rich text carries its own escapes and needs no code page.
  EXPECT_EQ(PlainTextOf(Back), QString::fromUtf8(C.Text));
}

INSTANTIATE_TEST_SUITE_P(
  Languages, DocFileLanguage,
  ::testing::Values(TCase{14, "Σχέδιο 1", QByteArray::fromHex("d3f7dde4e9ef2031"), "Καλημέρα κόσμε"},
                    TCase{15, "Эскиз 1", QByteArray::fromHex("ddf1eae8e72031"), "Съешь же ещё этих булок"}),
  [](const auto& Info) { return Info.param.Language == 14 ? "Greek" : "Russian"; });

// The languages of the Language menu.
constexpr int MenuLanguages[] = {0, 1, 2, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15};

struct TSwitchCase
{
  const char* Name;
  const char* Locale;
  int HomeLanguage;        // the menu's language while the document is made
  const char* Captions[2]; // the names of two designs
  QByteArray Bytes[2];     // the names in the system's code page
};

class DocFileLanguageSwitch : public ::testing::TestWithParam<TSwitchCase>
{
protected:
  void SetUp() override
  {
    auto l = std::make_unique<TLocalizer>();
    RegisterGlobalDefaultTexts(*l);
    ResetLocalizer(std::move(l));
  }
  void TearDown() override
  {
    ResetLocalizer();
    SetDocumentCodePage(1252);
  }

  FakeServices Fakes;
  QTemporaryDir Dir;
};

QStringList ReopenedCaptions(const QString& Path)
{
  TestDocumentWindow Back;
  TEtikettFiler F(Back);
  if (!F.Load(Path))
    return {QStringLiteral("(not loaded)")};
  return Back.Captions;
}

// Made in the home language, saved after a switch to each menu language,
// opened there and again after the switch back: the names stay as typed,
// stored in the system's code page.
TEST_P(DocFileLanguageSwitch, NamesSurviveEverySwitch)
{
  const TSwitchCase& C = GetParam();
  StartUnder(C.Locale);
  const QStringList Typed = {QString::fromUtf8(C.Captions[0]), QString::fromUtf8(C.Captions[1])};
  for (const int Lang : MenuLanguages) {
    SCOPED_TRACE(LangData[Lang].Code);
    Localizer().SetLanguage(C.HomeLanguage);
    TestDocumentWindow W;
    W.Stock.SetLayout({70, 37, 0, 0, 0, 0, 3, 8});
    W.AddDesignTab();
    W.SetDesignCaption(0, Typed[0]);
    W.SetDesignCaption(1, Typed[1]);
    Localizer().SetLanguage(Lang);
    ASSERT_EQ(Localizer().LanguageIndex(), Lang);
    const QString Path = Dir.filePath(QStringLiteral("%1.lzq").arg(Lang));
    {
      TEtikettFiler F(W);
      ASSERT_TRUE(F.Save(Path));
    }
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const QByteArray Saved = File.readAll();
    EXPECT_TRUE(Saved.contains(C.Bytes[0]));
    EXPECT_TRUE(Saved.contains(C.Bytes[1]));
    EXPECT_EQ(ReopenedCaptions(Path), Typed) << "opened while the menu shows the other language";
    Localizer().SetLanguage(C.HomeLanguage);
    EXPECT_EQ(ReopenedCaptions(Path), Typed) << "opened after the switch back";
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, DocFileLanguageSwitch,
                         ::testing::Values(TSwitchCase{"German",
                                                       "de_DE.UTF-8",
                                                       0,
                                                       {"Vorderseite Größe", "weiß"},
                                                       {QByteArray("Vorderseite Gr\xF6\xDF"
                                                                   "e"),
                                                        QByteArray("wei\xDF")}},
                                           TSwitchCase{
                                             "Russian",
                                             "ru_RU.UTF-8",
                                             15,
                                             {"Лицевая сторона", "Обратная сторона"},
                                             {QByteArray::fromHex("cbe8f6e5e2e0ff20f1f2eef0eeede0"),
                                              QByteArray::fromHex("cee1f0e0f2ede0ff20f1f2eef0eeede0")}}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
} // namespace document_docfile_language_test_cases
