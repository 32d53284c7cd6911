// What a user sees when a damaged document is loaded, in German and in
// English: one message, every paragraph of it a text of the language (no
// fixed English text of the filer's), saying that the file could not be
// loaded and, below, why.
#include "DocFileWindow.h"
#include "RecordBytes.h"

#include "common/FakeServices.h"
#include "core/Exception.h"
#include "core/Localizer.h"
#include "core/MemIniFile.h"
#include "core/StreamHelp.h"
#include "document/EtikettFiler.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

namespace document_docfile_messages_test_cases {

namespace {

// Every text of the current language as a pattern: its placeholders match
// anything.
QList<QRegularExpression> LanguagePatterns()
{
  static const QRegularExpression Placeholder(QStringLiteral("%(\\d+:)?-?\\d*(\\.\\d+)?[dusxefgnmp]"));
  QList<QRegularExpression> Out;
  const TMyMemIniFile& Defaults = Localizer().DefaultTexts();
  QStringList Sections, Keys;
  Defaults.ReadSections(Sections);
  for (const QString& Section : Sections) {
    Defaults.ReadSection(Section, Keys);
    for (const QString& Key : Keys) {
      const QString Text = Localizer().ReadText(Section, Key);
      QString Re;
      qsizetype From = 0;
      for (auto It = Placeholder.globalMatch(Text); It.hasNext();) {
        const auto M = It.next();
        Re += QRegularExpression::escape(Text.mid(From, M.capturedStart() - From)) + QStringLiteral(".*");
        From = M.capturedEnd();
      }
      Re += QRegularExpression::escape(Text.mid(From));
      // Texts that are little more than placeholders would match anything.
      QString Literal = Text;
      Literal.remove(Placeholder);
      if (std::count_if(Literal.begin(), Literal.end(), [](QChar C) { return C.isLetter(); }) < 4)
        continue;
      Out << QRegularExpression(QRegularExpression::anchoredPattern(Re),
                                QRegularExpression::DotMatchesEverythingOption);
    }
  }
  return Out;
}

// Each paragraph of Message is a text of the language.
bool IsLanguageText(const QString& Message, const QList<QRegularExpression>& Patterns)
{
  for (const QString& Part : Message.split(QStringLiteral("\r\n\r\n"))) {
    bool Found = false;
    for (qsizetype i = 0; i < Patterns.size() && !Found; ++i)
      Found = Patterns[i].match(Part).hasMatch();
    if (!Found)
      return false;
  }
  return true;
}

QByteArray DefaultStockRecord()
{
  TMemoryStream S;
  TEtikettFiler F(nullptr, &S);
  TEtikett E;
  E.SaveToFiler(F);
  return S.Bytes();
}

QByteArray Header() { return RecordBytes().Append("DUVO_0101").Double(2.0).B; }

QByteArray OneDesignFile(const QByteArray& Figures)
{
  RecordBytes R;
  R.Append(Header()).Append(DefaultStockRecord()).Longint(1).Byte(1).Byte(6).Raw32(3).Append("Eti");
  return R.Append(Figures).Byte(0).B;
}

QByteArray LineRecord()
{
  return RecordBytes().Byte(4).Base(20, 15, 20, 10, 0, 0, 0).Line(true, 0.5, 0, 0xFF).B;
}

// A rich-text record whose frame text is Text.
QByteArray TextRecord(const QByteArray& Text)
{
  return RecordBytes()
    .Byte(14)
    .Base(20, 15, 20, 10, 0, 0, 0)
    .Line(false, 0.1, 5, 0)
    .Longint(-100)
    .FillNone()
    .Margins(1, 1, 1, 1)
    .Integer(1)
    .Integer(1)
    .Byte(6)
    .Raw32(uint32_t(Text.size()))
    .Append(Text)
    .B;
}

struct DamagedCase
{
  const char* Name;
  QByteArray Bytes;
  const char* Unused = nullptr;
};

QByteArray Designs(int32_t Count, int Written)
{
  RecordBytes R;
  R.Append(Header()).Append(DefaultStockRecord()).Longint(Count);
  for (int i = 0; i < Written; ++i)
    R.Byte(1).Byte(6).Raw32(3).Append("Eti").Append(LineRecord()).Byte(0);
  return R.B;
}

// A line inside Depth groups, one inside the other.
QByteArray Nested(int Depth)
{
  QByteArray Groups;
  for (int i = 0; i < Depth; ++i)
    Groups += RecordBytes()
                .Byte(9)
                .Base(20, 15, 20, 10, 0, 0, 0)
                .Line(false, 0.1, 0, 0)
                .Longint(-100)
                .FillNone()
                .Margins(0, 0, 0, 0)
                .Boolean(true)
                .Boolean(false)
                .Integer(1)
                .B;
  return Groups + LineRecord();
}

std::vector<DamagedCase> DamagedCases()
{
  QByteArray WrongTag = LineRecord();
  WrongTag[1 + 7 * 9 + 2] = 4; // the pen width tagged as a Single
  QByteArray VersionTag = Header();
  VersionTag[9] = 4;
  std::vector<DamagedCase> Cases = {
    {"wrong tag in a figure", OneDesignFile(WrongTag), "no Double found"},
    {"wrong tag of the version", VersionTag + DefaultStockRecord(), "no Double found"},
    {"figure cut short", OneDesignFile(LineRecord().left(30)), nullptr},
    {"fill of 2^31 colours",
     OneDesignFile(RecordBytes()
                     .Byte(5)
                     .Base(1, 1, 1, 1, 0, 0, 0)
                     .Line(false, 0.1, 0, 0)
                     .Longint(-100)
                     .Raw32(101)
                     .Raw32(2)
                     .Raw32(0)
                     .Raw32(0x7FFFFFFF)
                     .B),
     nullptr},
    {"invalid element", OneDesignFile(QByteArray(1, char(13))), nullptr},
    {"rich text too long", OneDesignFile(TextRecord(QByteArray(2000001, 'x'))), nullptr},
    {"design marker not 1", Header() + DefaultStockRecord() + RecordBytes().Longint(1).Byte(2).B, nullptr},
    {"data source cut short",
     Header() + RecordBytes().Byte(24).Integer(100).Integer(50).Byte(8).Append("ab").B, nullptr},
    {"label stock cut short", Header() + DefaultStockRecord().left(40), nullptr},
    {"nothing after the header", Header(), nullptr},
    {"a design count below 0", Designs(-5, 1), nullptr},
    {"more designs than the count", Designs(1, 3), nullptr},
    {"no design counted, one there", Designs(0, 1), nullptr},
    {"groups nested deeper than the reader takes", OneDesignFile(Nested(64)), nullptr},
  };
  // The damaged documents the fuzzer found.
  for (const QString& Name : QDir(QStringLiteral(QUIRA_TEST_DATA "/docfile")).entryList({"*.lzq"})) {
    QFile F(QStringLiteral(QUIRA_TEST_DATA "/docfile/") + Name);
    if (F.open(QIODevice::ReadOnly) && Name != QLatin1String("every_kind.lzq") &&
        Name != QLatin1String("old_layout.lzq") && Name != QLatin1String("wordart.lzq") &&
        Name != QLatin1String("counter.lzq") && Name != QLatin1String("arc_symbol.lzq"))
      Cases.push_back({"fixture", F.readAll(), nullptr});
  }
  return Cases;
}

class DamagedDocumentMessages : public ::testing::TestWithParam<int>
{
protected:
  void SetUp() override { ResetLocalizer(); }
  void TearDown() override { ResetLocalizer(); }
};

TEST_P(DamagedDocumentMessages, AreTextsOfTheLanguage)
{
  const int Language = GetParam();
  if (Language != 0)
    Localizer().SetLanguage(Language);
  ASSERT_EQ(Localizer().LanguageIndex() == Language || Language == 0, true);
  const QList<QRegularExpression> Patterns = LanguagePatterns();
  // The test's own oracle knows English from German.
  ASSERT_EQ(IsLanguageText(QStringLiteral("The file x could not be loaded."), Patterns), Language == 1);

  QTemporaryDir Dir;
  const QString Path = Dir.filePath(QStringLiteral("Kunde.lzq"));
  int Loaded = 0;
  for (const DamagedCase& C : DamagedCases()) {
    SCOPED_TRACE(C.Name);
    QFile F(Path);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(C.Bytes);
    F.close();
    FakeServices Fakes;
    TestDocumentWindow W;
    TEtikettFiler Filer(W);
    QStringList Shown;
    try {
      Filer.Load(Path);
      ++Loaded;
      continue; // a fixture that loads after all
    } catch (const Exception& E) {
      Shown = Fakes.Messages->Texts() << E.Message();
    }
    ASSERT_EQ(Shown.size(), 1) << Shown.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(IsLanguageText(Shown[0], Patterns)) << Shown[0].toStdString();
    const QStringList Parts = Shown[0].split(QStringLiteral("\r\n\r\n"));
    EXPECT_EQ(Parts[0], FormatLangText(QStringLiteral("IDS_CANNOTREADFILE"), {Path}));
    EXPECT_GE(Parts.size(), 2) << "the reason below it: " << Shown[0].toStdString();
  }
  EXPECT_LE(Loaded, 2);
}

INSTANTIATE_TEST_SUITE_P(GermanAndEnglish, DamagedDocumentMessages, ::testing::Values(0, 1));

// Clipboard data has no file to name.
TEST(DamagedClipboardData, IsNamedInTheLanguage)
{
  for (int Language : {0, 1}) {
    ResetLocalizer();
    if (Language != 0)
      Localizer().SetLanguage(Language);
    FakeServices Fakes;
    TMemoryStream S(QByteArray("\x05\x00", 2));
    TEtikettFiler F(nullptr, &S);
    try {
      F.ReadDouble();
      ADD_FAILURE() << "no error";
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(), Language == 0
                               ? QStringLiteral("Die Daten sind beschädigt und konnten nicht gelesen werden.")
                               : QStringLiteral("The data is damaged and could not be read."));
    }
  }
  ResetLocalizer();
}

} // namespace
} // namespace document_docfile_messages_test_cases
