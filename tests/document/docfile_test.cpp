// Whole documents: the file layout byte by byte, loading with its failure
// messages, legacy records, and saving that never loses the previous file.
#include "DocFileWindow.h"
#include "ProbeFigure.h"
#include "RecordBytes.h"

#include "common/DamagedFile.h"
#include "common/FakeServices.h"
#include "core/Exception.h"
#include "core/FillData.h"
#include "core/Localizer.h"
#include "core/StreamHelp.h"
#include "document/Ellipse.h"
#include "document/EtikettFiler.h"
#include "document/FieldText.h"
#include "document/FigureGroup.h"
#include "document/Linie.h"
#include "document/RTFText.h"
#include "document/Rechteck.h"
#include "document/Text.h"
#include "platform/RichEdit.h"
#include "richtext/RTFDrawer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace document_docfile_test_cases {

namespace {

QByteArray ReadFile(const QString& Path)
{
  QFile F(Path);
  EXPECT_TRUE(F.open(QIODevice::ReadOnly)) << Path.toStdString();
  return F.readAll();
}

void WriteFile(const QString& Path, const QByteArray& Bytes)
{
  QFile F(Path);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(Bytes);
}

RecordBytes& String(RecordBytes& R, const QByteArray& S) { return R.Byte(6).Raw32(uint32_t(S.size())).Append(S); }
RecordBytes& OldString(RecordBytes& R, const QByteArray& S) { return R.Byte(6).Byte(uint8_t(S.size())).Append(S); }
RecordBytes& Single(RecordBytes& R, float V)
{
  uint32_t Bits;
  std::memcpy(&Bits, &V, 4);
  return R.Byte(4).Raw32(Bits);
}

QByteArray Header(const char* Magic = "DUVO_0101", double Version = 2.0)
{
  return RecordBytes().Append(Magic).Double(Version).B;
}

// The label-stock record of the default geometry.
QByteArray DefaultStockRecord()
{
  TMemoryStream S;
  TEtikettFiler F(nullptr, &S);
  TEtikett E;
  E.SaveToFiler(F);
  return S.Bytes();
}

// A whole file of one design holding the given figure records.
QByteArray OneDesignFile(const QByteArray& Figures, const QByteArray& Caption = "Design 1")
{
  RecordBytes R;
  R.Append(Header()).Append(DefaultStockRecord()).Longint(1).Byte(1);
  String(R, Caption).Append(Figures).Byte(0);
  return R.B;
}

class DocFile : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    ResetLocalizer();
  }
  QString Path(const QString& Name) const { return Dir.filePath(Name); }

  // Loads Bytes from a file into a new window; the error message, if any.
  QString Load(TestDocumentWindow& W, const QByteArray& Bytes, const QString& Name = QStringLiteral("Kunde.lzq"))
  {
    WriteFile(Path(Name), Bytes);
    TEtikettFiler F(W);
    try {
      EXPECT_TRUE(F.Load(Path(Name)));
    } catch (const Exception& E) {
      return E.Message();
    }
    return QString();
  }

  QByteArray SaveBytes(TestDocumentWindow& W, const QString& Name = QStringLiteral("Save.lzq"))
  {
    TEtikettFiler F(W);
    EXPECT_TRUE(F.Save(Path(Name)));
    return ReadFile(Path(Name));
  }

  FakeServices Fakes;
  QTemporaryDir Dir;
};

TEST_F(DocFile, EmptyDocumentLayout)
{
  TestDocumentWindow W;
  ASSERT_EQ(W.Captions[0], QStringLiteral("Design 1"));
  const QByteArray B = SaveBytes(W);
  // Header 18, marker 1, label stock 123, design count 5, design 7 + caption.
  EXPECT_EQ(B.size(), 154 + 8);
  EXPECT_EQ(B.left(18).toHex(' ').toStdString(),
            QByteArray("DUVO_0101\x05\x00\x00\x00\x00\x00\x00\x00\x40", 18).toHex(' ').toStdString());
  EXPECT_EQ(B.mid(18, 1), QByteArray("\x03"));
  EXPECT_EQ(B.mid(18, 124), DefaultStockRecord());
  EXPECT_EQ(B.mid(142).toHex(' ').toStdString(),
            RecordBytes().Longint(1).Byte(1).Byte(6).Raw32(8).Append("Design 1").Byte(0).B.toHex(' ').toStdString());
  // No data source: no section.
  EXPECT_FALSE(B.contains(char(24)));
}

TEST_F(DocFile, MagicAndVersion)
{
  const struct
  {
    const char* Magic;
    double Version;
    bool Loads;
    bool Old;
  } Cases[] = {
      {"DUVO_0101", 2.0, true, false}, {"duvo_0101", 2.0, true, false}, {"DuVo_0101", 3.5, true, false},
      {"DUVO_0196", 2.0, true, true},  {"dUvO_0196", 2.0, true, true},  {"DUVO_0102", 2.0, false, false},
      {"XXXXXXXXX", 2.0, false, false},
  };
  for (const auto& C : Cases) {
    TestDocumentWindow W;
    RecordBytes R;
    R.Append(Header(C.Magic, C.Version));
    if (C.Old) {
      // The old layout: Integers of 2 bytes, Strings with one length byte.
      R.Byte(3);
      OldString(R, "Standard");
      OldString(R, "DIN A4 Seite");
      for (float v : {210.f, 297.f, 0.f, 0.f, 0.f, 0.f})
        Single(R, v);
      R.OldInteger(1).OldInteger(1).OldInteger(0).Boolean(false).Longint(1).Byte(1);
      OldString(R, "Alt").Byte(0);
    } else {
      R.Append(DefaultStockRecord()).Longint(1).Byte(1);
      String(R, "Neu").Byte(0);
    }
    const QString Error = Load(W, R.B);
    if (C.Loads) {
      EXPECT_TRUE(Error.isEmpty()) << C.Magic << ": " << Error.toStdString();
      EXPECT_EQ(W.Captions[0], QString::fromLatin1(C.Old ? "Alt" : "Neu")) << C.Magic;
    } else {
      EXPECT_EQ(Error, FormatLangText(QStringLiteral("IDS_CANNOTREADFILE"), {Path("Kunde.lzq")}) +
                         QStringLiteral("\r\n\r\n") + GetLangText(QStringLiteral("IDS_INVALIDFILE")))
        << C.Magic;
    }
  }
  // A file shorter than the magic cannot be read.
  TestDocumentWindow W;
  EXPECT_FALSE(Load(W, "DUVO_01").isEmpty());
}

// The message names the byte where reading stops: the one that is no
// section marker (the last of each file here).
TEST_F(DocFile, MalformedBodies)
{
  const QByteArray Stock = DefaultStockRecord();
  const struct
  {
    const char* Name;
    QByteArray Bytes;
  } Cases[] = {
      {"first byte neither 24 nor 3", Header() + QByteArray("\x05")},
      {"design marker not 1", Header() + Stock + RecordBytes().Longint(1).Byte(2).B},
      {"no label stock after the data source",
       Header() + RecordBytes().Byte(24).Integer(100).Integer(0).Byte(1).B},
  };
  for (const auto& C : Cases) {
    TestDocumentWindow W;
    const QString Said = Load(W, C.Bytes);
    EXPECT_EQ(Said, DamagedAt(Path("Kunde.lzq"), C.Bytes.size() - 1, C.Bytes.size()))
      << C.Name << ": " << Said.toStdString();
  }
}

TEST_F(DocFile, InvalidFigureCodes)
{
  const QString CannotRead = FormatLangText(QStringLiteral("IDS_CANNOTREADFILE"), {Path("Kunde.lzq")});
  // The section markers, the code no class ever had, and the code above
  // every registered one.
  for (uint8_t Code : {uint8_t(1), uint8_t(3), uint8_t(13), uint8_t(24), UnregisteredFigureCode()}) {
    Fakes.Messages->Clear();
    TestDocumentWindow W;
    const QByteArray File = OneDesignFile(QByteArray(1, char(Code)));
    // One message: the failed load, the invalid element and its byte below it.
    EXPECT_EQ(Load(W, File), CannotRead + QStringLiteral("\r\n\r\n") +
                               GetLangText(QStringLiteral("IDS_INVALIDELEMENT")) + QStringLiteral("\r\n\r\n") +
                               FormatLangText(QStringLiteral("IDS_DAMAGEDAT"),
                                              {QString::number(File.size() - 2), QString::number(File.size())}))
      << int(Code);
    EXPECT_TRUE(Fakes.Messages->Shown.isEmpty()) << int(Code);
  }
}

TEST_F(DocFile, BaseCodeSkippedAndCounted)
{
  TestDocumentWindow W;
  const QByteArray Line =
      RecordBytes().Byte(4).Base(20, 15, 20, 10, 0, 0, 0).Line(true, 0.5, 0, 0xFF).B;
  ASSERT_TRUE(Load(W, OneDesignFile(QByteArray("\x02") + Line + QByteArray("\x02"))).isEmpty());
  EXPECT_EQ(W.Design(0).GetFigureCount(), 1);
  // Codes 2, 4, 2 and the closing 0: one figure. Within the same instant
  // the counter shows the count after the first code and the last.
  EXPECT_EQ(W.LoadingCaptions, (QStringList{FormatLangText(QStringLiteral("IDS_LOADFILE"), {0}),
                                            FormatLangText(QStringLiteral("IDS_LOADFILE"), {1})}));
  // Loaded: nothing selected, nothing to undo.
  EXPECT_EQ(W.Design(0).GetSelectedCount(), 0);
  EXPECT_TRUE(W.Design(0).UndoList.Empty());
}

// The loading counter follows the elements at most every few milliseconds.
TEST_F(DocFile, LoadingCounterShownEveryFewMilliseconds)
{
  const QByteArray Line = RecordBytes().Byte(4).Base(20, 15, 20, 10, 0, 0, 0).Line(true, 0.5, 0, 0xFF).B;
  QByteArray Figures;
  for (int i = 0; i < 9; ++i)
    Figures += Line;
  const struct
  {
    qint64 Step;
    QList<int> Shown;
  } Cases[] = {
      // Nine figures: the closing code adds none.
      {0, {1, 9}},
      {TEtikettFiler::LoadingCaptionInterval, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {TEtikettFiler::LoadingCaptionInterval / 2, {1, 3, 5, 7, 9}},
  };
  for (const auto& C : Cases) {
    Fakes.Clock->AutoAdvance = C.Step;
    TestDocumentWindow W;
    ASSERT_TRUE(Load(W, OneDesignFile(Figures)).isEmpty());
    QStringList Expected;
    for (int n : C.Shown)
      Expected << FormatLangText(QStringLiteral("IDS_LOADFILE"), {n});
    EXPECT_EQ(W.LoadingCaptions, Expected) << C.Step;
    EXPECT_EQ(W.Design(0).GetFigureCount(), 9);
  }
  Fakes.Clock->AutoAdvance = 0;
}

TEST_F(DocFile, DesignCountZeroKeepsTheEmptyDesign)
{
  TestDocumentWindow W;
  RecordBytes R;
  R.Append(Header()).Append(DefaultStockRecord()).Longint(0);
  ASSERT_TRUE(Load(W, R.B).isEmpty());
  EXPECT_EQ(W.DesignCount(), 1);
  // A count beyond what the file can hold is damage, not a loop.
  TestDocumentWindow W2;
  RecordBytes R2;
  R2.Append(Header()).Append(DefaultStockRecord()).Longint(0x7FFFFFFF).Byte(1);
  EXPECT_FALSE(Load(W2, R2.B).isEmpty());
  EXPECT_LE(W2.DesignCount(), 1);
}

// A design count that does not match what the file holds loses designs:
// the file is damaged, and the message says how. Designs after the count
// (1 counted, 3 there; none counted, one there) are named as the bytes
// left over; a count below 0 as the count. Nothing counted and nothing
// there is the one empty design.
TEST_F(DocFile, DesignCountsThatDoNotMatchTheFileAreNamed)
{
  const auto Design = [](const char* Caption) {
    RecordBytes R;
    R.Byte(1);
    String(R, Caption).Append(RecordBytes().Byte(4).Base(20, 15, 20, 10, 0, 0, 0).Line(true, 0.5, 0, 0xFF).B);
    return R.Byte(0).B;
  };
  const QByteArray Start = RecordBytes().Append(Header()).Append(DefaultStockRecord()).B;
  const QByteArray Designs = Design("Eins") + Design("Zwei") + Design("Drei");
  const QString CannotRead = FormatLangText(QStringLiteral("IDS_CANNOTREADFILE"), {Path("Kunde.lzq")}) +
                             QStringLiteral("\r\n\r\n");
  // The stock is one label: more than one design is more than it takes.
  const struct
  {
    const char* Name;
    int32_t Count;
    QByteArray Body;
    QString Message;
  } Cases[] = {
    {"1 counted, 3 there", 1, Designs,
     CannotRead + FormatLangText(QStringLiteral("IDS_DAMAGEDTRAILING"),
                                 {1, QString::number(2 * Design("Zwei").size()),
                                  QString::number(Start.size() + 5 + Design("Eins").size())})},
    {"none counted, one there", 0, Design("Eins"),
     CannotRead + FormatLangText(QStringLiteral("IDS_DAMAGEDTRAILING"),
                                 {0, QString::number(Design("Eins").size()), QString::number(Start.size() + 5)})},
    {"-5 counted", -5, Designs, CannotRead + FormatLangText(QStringLiteral("IDS_DAMAGEDDESIGNCOUNT"), {-5, 1})},
    {"3 counted on a sheet of one label", 3, Designs,
     CannotRead + FormatLangText(QStringLiteral("IDS_DAMAGEDDESIGNCOUNT"), {3, 1})},
  };
  for (const auto& C : Cases) {
    TestDocumentWindow W;
    EXPECT_EQ(Load(W, Start + RecordBytes().Longint(C.Count).B + C.Body), C.Message) << C.Name;
    EXPECT_TRUE(Fakes.Messages->Shown.isEmpty()) << C.Name;
  }
  // Counted right, all three open.
  TestDocumentWindow W;
  W.Stock.AnzahlX = 3;
  RecordBytes Stock3;
  {
    TMemoryStream S;
    TEtikettFiler F(nullptr, &S);
    W.Stock.SaveToFiler(F);
    Stock3.Append(S.Bytes());
  }
  ASSERT_EQ(Load(W, RecordBytes().Append(Header()).Append(Stock3.B).Longint(3).Append(Designs).B), QString());
  EXPECT_EQ(W.DesignCount(), 3);
  EXPECT_EQ(W.Captions, (QStringList{"Eins", "Zwei", "Drei"}));
}

TEST_F(DocFile, DataSourceSectionKeptAsBytes)
{
  for (const QByteArray& Def : {QByteArray(), QByteArray("Provider=x;\x00\x01\xff", 15)}) {
    TestDocumentWindow W;
    W.Data.Present = true;
    W.Data.Definition = Def;
    const QByteArray B = SaveBytes(W);
    RecordBytes Expected;
    Expected.Byte(24).Integer(100).Integer(int32_t(Def.size()));
    if (!Def.isEmpty())
      Expected.Byte(8).Append(Def);
    EXPECT_EQ(B.mid(18, Expected.B.size()).toHex(' ').toStdString(), Expected.B.toHex(' ').toStdString());
    TestDocumentWindow Back;
    ASSERT_TRUE(Load(Back, B).isEmpty());
    EXPECT_TRUE(Back.Data.Present);
    EXPECT_EQ(Back.Data.Definition, Def);
    EXPECT_EQ(SaveBytes(Back, "Again.lzq"), B);
  }
}

// Every figure kind there is, in two designs on a sheet of 3 x 8 labels.
void BuildEveryKind(TestDocumentWindow& W)
{
  W.Stock.SetBezeichnung(QStringLiteral("Adressetiketten 70 x 37"));
  W.Stock.SetBreite(70);
  W.Stock.SetHoehe(37);
  W.Stock.SetAnzahlX(3);
  W.Stock.SetAnzahlY(8);
  W.Stock.SetRandOben(0.5f);
  TDocumentContext* C = &W.Ctx;
  auto Place = [](TFigure& F, double CX, double CY, double Wd, double H, double A) {
    F.SetCenterX(CX);
    F.SetCenterY(CY);
    F.SetWidth(Wd);
    F.SetHeight(H);
    F.SetAngle(A);
  };
  TEinzelEtikett& D1 = W.Design(0);
  W.SetDesignCaption(0, QStringLiteral("Vorderseite"));

  auto Line = std::make_unique<TLinie>(C);
  Place(*Line, 35, 33, 60, 0, 0);
  Line->PenWidth = 0.4f;
  Line->PenColor = clNavy;
  D1.AddFigure(std::move(Line), false);

  auto Frame = std::make_unique<TRechteck>(C);
  Place(*Frame, 35, 18.5, 68, 35, 0);
  Frame->SetFillColor(RGB(255, 248, 220));
  Frame->PenColor = clMaroon;
  Frame->PenWidth = 0.3f;
  D1.AddFigure(std::move(Frame), false);

  auto Dot = std::make_unique<TEllipse>(C);
  Place(*Dot, 60, 9, 12, 12, 0);
  Dot->SetFillColor(clRed);
  D1.AddFigure(std::move(Dot), false);

  auto Text = std::make_unique<TRTFText>(C);
  Place(*Text, 28, 14, 44, 18, 0);
  Text->HAlign = 0;
  Text->VAlign = 0;
  {
    platform::RichEdit E;
    E.SetFontName(QStringLiteral("Times New Roman"));
    E.SetFontSize(12);
    E.SetFontStyle(platform::RichEdit::Bold);
    E.InsertText(QStringLiteral("Frau\r\n"));
    E.SetFontStyle(0);
    E.SetFontColor(RGB(0, 64, 160));
    E.InsertField(QStringLiteral("Name"));
    E.InsertText(QStringLiteral("\r\nHauptstra\u00dfe 5 \u2013 M\u00fcnchen"));
    Text->SetRTFText(E.SaveRTF());
  }
  D1.AddFigure(std::move(Text), false);

  auto Price = std::make_unique<TRTFText>(C);
  Place(*Price, 58, 27, 18, 8, 350);
  Price->FrameStyle = TRTFText::fsRounded;
  Price->CornerRadius = 2.5f;
  Price->PenStyle = psSolid;
  Price->PenWidth = 0.2f;
  Price->SetFillColor(clYellow);
  Price->TextProperties = {QStringLiteral("Arial"), 11, platform::RichEdit::Bold, clRed};
  Price->SetPlainText(QStringLiteral("9,99 \u20ac"));
  D1.AddFigure(std::move(Price), false);

  TEinzelEtikett& D2 = (W.AddDesignTab(), W.Design(1));
  W.SetDesignCaption(1, QStringLiteral("R\u00fcckseite"));
  auto Group = std::make_unique<TFigureGroup>(C);
  // The group's box holds its children.
  Group->CenterX = 30;
  Group->CenterY = 17.5;
  Group->Width = 40;
  Group->Height = 15;
  {
    auto A = std::make_unique<TRechteck>(C);
    Place(*A, 20, 15, 20, 10, 0);
    auto B = std::make_unique<TEllipse>(C);
    Place(*B, 40, 20, 10, 10, 0);
    B->SetFillColor(clGreen);
    Group->AddChild(std::move(A));
    Group->AddChild(std::move(B));
  }
  D2.AddFigure(std::move(Group), false);

  auto Field = std::make_unique<TFieldText>(C);
  Place(*Field, 35, 30, 50, 8, 0);
  Field->FieldId = D2.FeldListe.Ids.value(0);
  D2.AddFigure(std::move(Field), false);

  auto Turned = std::make_unique<TRTFText>(C);
  Place(*Turned, 10, 18, 30, 8, 90);
  Turned->FrameStyle = TRTFText::fsChamfered;
  Turned->PenStyle = psDash;
  Turned->SetPlainText(QStringLiteral("Gedreht"));
  D2.AddFigure(std::move(Turned), false);
  W.SetActiveDesign(0);
}

// A data connection whose data source has gone away.
class LostDataSource : public TDataSourcePlaceholder
{
public:
  void Reopen() override { throw Exception(QStringLiteral("Datei kunden.dbf nicht gefunden")); }
};

TEST_F(DocFile, DataSourceThatCannotBeOpenedIsReportedAndLoadingGoesOn)
{
  TestDocumentWindow W;
  W.Data.Present = true;
  W.Data.Definition = "kunden.dbf";
  BuildEveryKind(W);
  const QByteArray B = SaveBytes(W);
  TestDocumentWindow Back;
  LostDataSource Lost;
  Back.Connection = &Lost;
  ASSERT_TRUE(Load(Back, B).isEmpty());
  ASSERT_EQ(Fakes.Messages->Shown.size(), 1);
  EXPECT_EQ(Fakes.Messages->Shown[0].Text, GetLangText(QStringLiteral("IDS_CANNOTOPENDATABASE")) +
                                               QStringLiteral("\r\n\r\nDatei kunden.dbf nicht gefunden"));
  EXPECT_EQ(Back.DesignCount(), 2);
  EXPECT_EQ(Lost.Definition, QByteArray("kunden.dbf"));
}

TEST_F(DocFile, EveryKindSavedLoadedAndSavedToTheSameBytes)
{
  TestDocumentWindow W;
  BuildEveryKind(W);
  const QByteArray First = SaveBytes(W, "First.lzq");
  // Kept for a look (and as a fuzzing seed).
  QFile::remove(QStringLiteral(QUIRA_TEST_OUT "/docfile_every_kind.lzq"));
  QFile::copy(Path("First.lzq"), QStringLiteral(QUIRA_TEST_OUT "/docfile_every_kind.lzq"));
  TestDocumentWindow Back;
  ASSERT_TRUE(Load(Back, First).isEmpty());
  ASSERT_EQ(Back.DesignCount(), 2);
  EXPECT_EQ(Back.Captions, QStringList({QStringLiteral("Vorderseite"), QStringLiteral("R\u00fcckseite")}));
  EXPECT_EQ(Back.Design(0).GetFigureCount(), 5);
  EXPECT_EQ(Back.Design(1).GetFigureCount(), 3);
  EXPECT_EQ(Back.Stock.AnzahlX, 3);
  EXPECT_EQ(Back.Stock.AnzahlY, 8);
  EXPECT_EQ(Back.Active, 0);
  EXPECT_EQ(Back.Design(1).GetFigure(1)->Kind, fkFieldText);
  const QByteArray Second = SaveBytes(Back, "Second.lzq");
  EXPECT_EQ(Second.size(), First.size());
  EXPECT_TRUE(Second == First) << "first difference at "
                               << std::mismatch(First.begin(), First.end(), Second.begin()).first - First.begin();
}

TEST_F(DocFile, LegacyPlainTextBecomesRichText)
{
  RecordBytes Rec;
  Rec.Byte(7).Base(40, 25, 30, 12, 0, 0, 15).Line(false, 0.1, 0, 0).Longint(-100).FillNone().Margins(1, 1, 1, 1);
  String(Rec, "Courier New").Integer(14).Longint(int32_t(clBlue)).Boolean(true).Boolean(false).Boolean(true)
      .Boolean(false).Integer(2).Integer(0);
  String(Rec, "Zeile 1\r\nZeile 2");
  TestDocumentWindow W;
  ASSERT_TRUE(Load(W, OneDesignFile(Rec.B)).isEmpty());
  ASSERT_EQ(W.Design(0).GetFigureCount(), 1);
  auto* T = dynamic_cast<TRTFText*>(W.Design(0).GetFigure(0));
  ASSERT_NE(T, nullptr);
  EXPECT_EQ(T->Kind, fkRTFText);
  EXPECT_DOUBLE_EQ(T->CenterX, 40);
  EXPECT_DOUBLE_EQ(T->CenterY, 25);
  EXPECT_DOUBLE_EQ(T->Width, 30);
  EXPECT_DOUBLE_EQ(T->Height, 12);
  EXPECT_DOUBLE_EQ(T->Angle, 15);
  for (double M : {T->MarginLeft, T->MarginTop, T->MarginRight, T->MarginBottom})
    EXPECT_DOUBLE_EQ(M, 0.0);
  EXPECT_EQ(T->HAlign, 2);
  EXPECT_EQ(T->VAlign, 0);
  EXPECT_EQ(T->PenStyle, psClear);
  EXPECT_EQ(T->TextProperties,
            (TRTFProperty{QStringLiteral("Courier New"), 14, platform::RichEdit::Bold | platform::RichEdit::Underline, clBlue}));
  int Pars = 0;
  for (const auto& Tok : T->Drawer().Tokens())
    Pars += Tok.Kind == tkParagraphEnd;
  EXPECT_EQ(Pars, 1);
  // Saved again, it is a rich-text record.
  const QByteArray B = SaveBytes(W);
  EXPECT_EQ(uchar(B[18 + 124 + 5 + 1 + 5 + 8]), 14);
}

// An old-layout file written by hand from the tables: 2-byte Integers,
// Strings with one length byte, the old label-stock record, an old
// rectangle part (colour and no-fill flag) and an old text record whose
// text is a length, a skipped byte and the characters up to a zero byte.
TEST_F(DocFile, OldLayoutFileWrittenByHand)
{
  RecordBytes R;
  R.Append(Header("DUVO_0196"));
  R.Byte(3);
  OldString(R, "Alt-Etikett");
  OldString(R, "RINGETI|S");
  for (float v : {40.f, 20.f, 5.f, 10.f, 2.f, 1.f})
    Single(R, v);
  R.OldInteger(4).OldInteger(12).OldInteger(0).Boolean(false);
  R.Longint(1).Byte(1);
  OldString(R, "Seite 1");
  // A line, then a text.
  R.Byte(4).Base(20, 10, 30, 0, 1.5, -2, 0).Boolean(false).Double(0.5).OldInteger(0).Longint(0xFF);
  R.Byte(7).Base(20, 10, 36, 16, 0, 0, 0).Boolean(false).Double(0.1).OldInteger(5).Longint(0);
  R.Longint(int32_t(clWhite)).OldInteger(1);  // old rectangle: colour, no fill
  OldString(R, "Arial");
  R.OldInteger(12).Longint(0).Boolean(true).Boolean(true).Boolean(false).Boolean(false).OldInteger(1).OldInteger(1);
  R.Longint(5).Byte(0x20).Append(QByteArray("Hi\0xx", 5));
  R.Byte(0);

  TestDocumentWindow W;
  ASSERT_TRUE(Load(W, R.B, QStringLiteral("Alt.lzq")).isEmpty()) << Fakes.Messages->Texts().join("|").toStdString();
  QFile::remove(QStringLiteral(QUIRA_TEST_OUT "/docfile_old_layout.lzq"));
  QFile::copy(Path("Alt.lzq"), QStringLiteral(QUIRA_TEST_OUT "/docfile_old_layout.lzq"));
  EXPECT_EQ(W.Captions[0], QStringLiteral("Seite 1"));
  EXPECT_EQ(W.Stock.Vorlage, QStringLiteral("KV-7316"));
  EXPECT_TRUE(W.Stock.BogenGedreht);
  EXPECT_EQ(W.Stock.AnzahlY, 12);
  ASSERT_EQ(W.Design(0).GetFigureCount(), 2);
  EXPECT_DOUBLE_EQ(W.Design(0).GetFigure(0)->Reserved1, 1.5);
  auto* T = dynamic_cast<TRTFText*>(W.Design(0).GetFigure(1));
  ASSERT_NE(T, nullptr);
  QString Words;
  for (const auto& Tok : T->Drawer().Tokens())
    if (Tok.Kind == tkWord)
      Words += Tok.Text;
  EXPECT_EQ(Words, QStringLiteral("Hi"));
  EXPECT_EQ(T->TextProperties.FontStyle, platform::RichEdit::Bold | platform::RichEdit::Italic);
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
}

// The document fuzz target's seeds of the old layout, written by hand in the
// same way (rectangles, ellipses, lines and texts, one or two designs), load
// whole: a seed that failed to load would only fuzz the header.
TEST_F(DocFile, OldLayoutSeedsLoadWhole)
{
  const struct
  {
    const char* Name;
    QList<int> Figures; // per design
  } Cases[] = {{"old_two_designs.lzq", {5, 2}}, {"old_empty_page.lzq", {0}}, {"old_shapes.lzq", {9}}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    QFile F(QStringLiteral(QUIRA_TEST_DATA "/../fuzz/seeds/fuzz_docfile/") + QLatin1String(C.Name));
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    TestDocumentWindow W;
    ASSERT_TRUE(Load(W, F.readAll(), QString::fromLatin1(C.Name)).isEmpty());
    ASSERT_EQ(W.DesignCount(), C.Figures.size());
    for (int i = 0; i < W.DesignCount(); ++i)
      EXPECT_EQ(W.Design(i).GetFigureCount(), C.Figures[i]) << i;
  }
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
}

// Files the fuzzer found: each loads or fails with a message, quickly.
TEST_F(DocFile, DamagedFilesFinish)
{
  for (const char* Name : {"zero_in_template.lzq", "far_off_text.lzq", "damaged_circle_text.lzq"}) {
    TestDocumentWindow W;
    Load(W, ReadFile(QStringLiteral(QUIRA_TEST_DATA "/docfile/") + QLatin1String(Name)));
  }
}

// A figure whose record cannot be written, for failed saves.
class BrokenFigure : public TRechteck
{
public:
  using TRechteck::TRechteck;
  void WriteData(TEtikettFiler& Filer) override
  {
    TRechteck::WriteData(Filer);
    throw Exception(QStringLiteral("Kein Platz auf dem Datentr\u00e4ger"));
  }
};

TEST_F(DocFile, FailedSaveKeepsThePreviousFileAndEveryOtherFile)
{
  TestDocumentWindow W;
  BuildEveryKind(W);
  const QByteArray Previous = SaveBytes(W, "Kunde.lzq");
  WriteFile(Path("Kunde.BAK"), "someone else's backup");
  W.Design(0).AddFigure(std::make_unique<BrokenFigure>(&W.Ctx), false);
  TEtikettFiler F(W);
  try {
    F.Save(Path("Kunde.lzq"));
    ADD_FAILURE() << "no exception";
  } catch (const Exception& E) {
    EXPECT_TRUE(E.Message().startsWith(FormatLangText(QStringLiteral("IDS_CANNOTSAVEFILE"), {Path("Kunde.lzq")})));
    EXPECT_TRUE(E.Message().contains(QStringLiteral("Kein Platz auf dem Datentr\u00e4ger"))) << E.Message().toStdString();
  }
  EXPECT_EQ(ReadFile(Path("Kunde.lzq")), Previous);
  EXPECT_EQ(ReadFile(Path("Kunde.BAK")), QByteArray("someone else's backup"));
  // Nothing else is left behind.
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files).size(), 2);

  // A good save over the file keeps the unrelated backup too.
  W.Design(0).FigureList.Delete(W.Design(0).GetFigureCount() - 1);
  SaveBytes(W, "Kunde.lzq");
  EXPECT_EQ(ReadFile(Path("Kunde.BAK")), QByteArray("someone else's backup"));
  EXPECT_EQ(Fakes.Cursors->MaxDepth, 1);
}

TEST_F(DocFile, ReadOnlyFileIsNotTouched)
{
  TestDocumentWindow W;
  WriteFile(Path("Fest.lzq"), "old");
  QFile::setPermissions(Path("Fest.lzq"), QFileDevice::ReadOwner | QFileDevice::ReadUser);
  TEtikettFiler F(W);
  try {
    F.Save(Path("Fest.lzq"));
    ADD_FAILURE() << "no exception";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), FormatLangText(QStringLiteral("IDS_CANNOTSAVEFILE2"), {Path("Fest.lzq")}));
  }
  EXPECT_EQ(ReadFile(Path("Fest.lzq")), QByteArray("old"));
}

// A figure whose record stops the process half-way through the file.
class KillingFigure : public TRechteck
{
public:
  using TRechteck::TRechteck;
  int Pipe = -1;
  void WriteData(TEtikettFiler& Filer) override
  {
    // Enough bytes that part of the new file has reached the disk.
    for (int i = 0; i < 20000; ++i)
      TRechteck::WriteData(Filer);
    // Killed while the file is written, not while the document is counted.
    if (!qobject_cast<QFileDevice*>(&Filer.Stream()))
      return;
    Filer.Stream().waitForBytesWritten(0);
    const char C = 'x';
    if (::write(Pipe, &C, 1) != 1)
      ::_exit(3);
    for (;;)
      ::pause();
  }
};

TEST_F(DocFile, KilledSaveLeavesThePreviousFileReadable)
{
  TestDocumentWindow W;
  BuildEveryKind(W);
  const QByteArray Previous = SaveBytes(W, "Kunde.lzq");
  int Fds[2];
  ASSERT_EQ(::pipe(Fds), 0);
  auto Killer = std::make_unique<KillingFigure>(&W.Ctx);
  Killer->Pipe = Fds[1];
  W.Design(1).AddFigure(std::move(Killer), false);
  const pid_t Child = ::fork();
  ASSERT_GE(Child, 0);
  if (Child == 0) {
    TEtikettFiler F(W);
    try {
      F.Save(Path("Kunde.lzq"));
    } catch (...) {
    }
    ::_exit(2);
  }
  char C = 0;
  ASSERT_EQ(::read(Fds[0], &C, 1), 1);
  // The save is half done: the child holds a file in the folder with part
  // of the new document in it (the temporary file may have no name yet).
  bool Partial = false;
  const QString Fd = QStringLiteral("/proc/%1/fd").arg(Child);
  for (const QString& N : QDir(Fd).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
    const QString Link = QFile::symLinkTarget(Fd + "/" + N);
    struct stat St;
    if (Link.startsWith(Dir.path()) && !Link.endsWith(QStringLiteral("/Kunde.lzq")) &&
        ::stat(QFile::encodeName(Fd + "/" + N).constData(), &St) == 0 && St.st_size > 100000)
      Partial = true;
  }
  ::kill(Child, SIGKILL);
  int Status = 0;
  ::waitpid(Child, &Status, 0);
  ::close(Fds[0]);
  ::close(Fds[1]);
  EXPECT_TRUE(WIFSIGNALED(Status));
  EXPECT_TRUE(Partial);
  EXPECT_EQ(ReadFile(Path("Kunde.lzq")), Previous);
  TestDocumentWindow Back;
  TEtikettFiler F(Back);
  EXPECT_TRUE(F.Load(Path("Kunde.lzq")));
  EXPECT_EQ(Back.Design(0).GetFigureCount(), 5);
}

// The first design of a loaded document on every label of its sheet.
TEST_F(DocFile, RendersTheFirstDesignOnItsSheet)
{
  TestDocumentWindow W;
  BuildEveryKind(W);
  const QByteArray B = SaveBytes(W, "Bild.lzq");
  TestDocumentWindow Back;
  ASSERT_TRUE(Load(Back, B).isEmpty());

  const float Scale = 4;  // pixels per millimetre
  TBmpScaleCanvas S;
  S.SetSize(int(210 * Scale) + 1, int(297 * Scale) + 1);
  S.SetPixelsPerMMX(Scale);
  S.SetPixelsPerMMY(Scale);
  S.GetBrush().Color = clSilver;
  S.Canvas->FillRect(TRect(0, 0, int(210 * Scale) + 1, int(297 * Scale) + 1));
  Back.Stock.DrawBogen(S);
  const TEtikett& E = Back.Stock;
  for (int Row = 0; Row < E.AnzahlY; ++Row)
    for (int Col = 0; Col < E.AnzahlX; ++Col) {
      S.SetOriginX(E.RandLinks + Col * (E.Breite + E.AbstandX));
      S.SetOriginY(E.RandOben + Row * (E.Hoehe + E.AbstandY));
      Back.Design(0).PrintAll(S);
    }
  const QImage& Img = S.Bitmap->Image();
  Img.save(QStringLiteral(QUIRA_TEST_OUT "/docfile_first_design.png"));

  // Each label shows the frame's fill, the red dot and dark text; the gaps
  // between labels stay as the sheet draws them.
  auto At = [&](int Col, int Row, double X, double Y) {
    return Img.pixelColor(int((E.RandLinks + Col * E.Breite + X) * Scale),
                          int((E.RandOben + Row * E.Hoehe + Y) * Scale));
  };
  for (int Row : {0, 7})
    for (int Col : {0, 2}) {
      EXPECT_EQ(At(Col, Row, 60, 9), QColor(Qt::red)) << Col << "," << Row;
      EXPECT_EQ(At(Col, Row, 3, 32), QColor(255, 248, 220)) << Col << "," << Row;
    }
  int Dark = 0;
  for (int y = int(7 * Scale); y < int(20 * Scale); ++y)
    for (int x = int(7 * Scale); x < int(45 * Scale); ++x)
      Dark += Img.pixelColor(x, y + int(E.RandOben * Scale)).lightness() < 128;
  EXPECT_GT(Dark, 100);
}

} // namespace
} // namespace document_docfile_test_cases
