// Design captions and rich text typed in Greek or Russian survive the
// document file, whose strings are 8-bit text of the language's code page.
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
#include <QTemporaryDir>

namespace document_docfile_language_test_cases {

namespace {

struct TCase
{
  int Language;
  const char* Caption;
  QByteArray CaptionBytes; // the caption in the language's code page
  const char* Text;
};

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
  Localizer().SetLanguage(C.Language);
  ASSERT_EQ(Localizer().LanguageIndex(), C.Language);
  TestDocumentWindow W;
  Fill(W, C);
  const QByteArray File = SaveAndRead(W, QStringLiteral("doc.lzq"));
  EXPECT_TRUE(File.contains(C.CaptionBytes)) << "the caption is stored in the language's code page";

  TestDocumentWindow Back;
  TEtikettFiler F(Back);
  ASSERT_TRUE(F.Load(Dir.filePath(QStringLiteral("doc.lzq"))));
  ASSERT_EQ(Back.DesignCount(), 1);
  EXPECT_EQ(Back.Captions[0], QString::fromUtf8(C.Caption));
  EXPECT_EQ(PlainTextOf(Back), QString::fromUtf8(C.Text));
}

// In German the Western code page cannot hold the caption: what the language
// switch is for.
TEST_P(DocFileLanguage, TheWesternCodePageWouldLoseTheCaption)
{
  const TCase& C = GetParam();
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

} // namespace
} // namespace document_docfile_language_test_cases
