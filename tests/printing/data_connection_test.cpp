#include "DataSourceSupport.h"
#include "ProbeSource.h"
#include "common/FakeServices.h"
#include "common/PeakMemory.h"
#include "document/DocFileWindow.h"

#include "core/Localizer.h"
#include "document/EtikettFiler.h"
#include "printing/FilterFelder.h"
#include "printing/IsolatedRead.h"
#include "printing/SourceReader.h"
#include "printing/ui/DataSourceUi.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <tuple>

#include <fcntl.h>
#include <unistd.h>

namespace printing_data_connection_test_cases {

namespace {

const QByteArray CustomersCsv = "Name,Ort,Betrag\r\n"
                                "Meier,Köln,\"12.5\"\r\n"
                                "Abel,Bonn,3\r\n"
                                "Zorn,,7.25\r\n";

class DataConnection : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    ResetLocalizer();
    Csv = Dir.filePath(QStringLiteral("kunden.csv"));
    // UTF-8 with a BOM: read as UTF-8 whatever the section says.
    WriteFile(Csv, "\xEF\xBB\xBF" + CustomersCsv);
    Ui.File = Csv;
    Ui.Kind = dskText;
  }

  QByteArray SaveBytes(TDocumentDataConnection* C, const QString& Name = QStringLiteral("doc.lzq"))
  {
    TestDocumentWindow W;
    W.Connection = C;
    TEtikettFiler F(W);
    EXPECT_TRUE(F.Save(Dir.filePath(Name)));
    return ReadFile(Dir.filePath(Name));
  }

  // Loads a document into a window with a fresh connector.
  void Load(TDataBaseConnector& C, const QByteArray& Bytes, const QString& Name = QStringLiteral("in.lzq"))
  {
    WriteFile(Dir.filePath(Name), Bytes);
    TestDocumentWindow W;
    W.Connection = &C;
    TEtikettFiler F(W);
    EXPECT_TRUE(F.Load(Dir.filePath(Name)));
  }

  QByteArray Block(const TRSCatcher& C)
  {
    TMemoryStream S;
    C.SaveToStream(S);
    return S.buffer();
  }

  QByteArray Section(const QByteArray& Block)
  {
    HandBytes H;
    H.Byte(24).Byte(2).Int(100).Byte(2).Int(int32_t(Block.size()));
    if (!Block.isEmpty())
      H.Byte(8).Raw(Block);
    return H.B;
  }

  FakeServices Fakes;
  FakeDataSourceUi Ui;
  QTemporaryDir Dir;
  QString Csv;
};

TEST_F(DataConnection, BlockMatchesBytesWrittenByHand)
{
  TRSCatcher C;
  C.SourcePath = QStringLiteral("C:\\Daten\\kunden.dbf");
  C.SourceKind = dskDBase4;
  C.ConnectionString = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\Daten\\;"
                                      "Extended Properties=dBASE IV;");
  C.SelectPart = QStringLiteral("SELECT * FROM [kunden]");
  C.WhereCondition = QStringLiteral("[Ort] = \"Köln\"");
  C.FilterCriteria = QStringLiteral("1,Ort");
  C.OrderByPart = QStringLiteral("[Name] DESC");
  C.SortColumn = -2;
  C.Table = QStringLiteral("kunden");
  C.ColFormats = {0, 3, 7};

  HandBytes H;
  H.Str("rsCatcher Stream").Int(1).Str("C:\\Daten\\kunden.dbf").Int(2);
  H.Str("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\Daten\\;Extended Properties=dBASE IV;");
  H.Str("SELECT * FROM [kunden]").Str("[Ort] = \"K\xF6ln\"").Str("1,Ort").Str("[Name] DESC").Int(-2);
  H.Str("kunden").Int(3).Int(0).Int(3).Int(7);
  EXPECT_EQ(Block(C), H.B);

  TRSCatcher Back;
  TMemoryStream S(H.B);
  Back.LoadFromStream(S);
  EXPECT_EQ(Back.SQL, QStringLiteral("SELECT * FROM [kunden] WHERE [Ort] = \"Köln\" ORDER BY [Name] DESC"));
  EXPECT_EQ(Back.Table, C.Table);
  EXPECT_EQ(Back.ColFormats, C.ColFormats);
  EXPECT_EQ(Back.SourceKind, dskDBase4);
  EXPECT_EQ(Block(Back), H.B);
}

// The names of the formats' columns follow the 13 items: a reader of the
// 13 items alone (an older version) reads the same definition as before;
// a definition without names gives its formats by position.
TEST_F(DataConnection, ColumnNamesFollowTheThirteenItems)
{
  TRSCatcher C;
  C.SourcePath = QStringLiteral("C:\\Daten\\kunden.csv");
  C.SourceKind = dskText;
  C.SelectPart = QStringLiteral("SELECT * FROM [kunden#csv]");
  C.Table = QStringLiteral("kunden#csv");
  C.ColFormats = {0, 7, 9};
  const QByteArray Older = Block(C);
  C.ColNames = {QStringLiteral("id"), QStringLiteral("Betrag €"), QStringLiteral("Straße")};

  HandBytes H;
  H.Raw(Older)
    .Str("ColumnNames")
    .Int(3)
    .Str("id")
    .Str("Betrag \xE2\x82\xAC")
    .Str("Stra\xC3\x9F"
         "e");
  EXPECT_EQ(Block(C), H.B);
  EXPECT_TRUE(Block(C).startsWith(Older));

  TRSCatcher Back;
  TMemoryStream S(H.B);
  Back.LoadFromStream(S);
  EXPECT_EQ(Back.ColFormats, C.ColFormats);
  EXPECT_EQ(Back.ColNames, C.ColNames);
  EXPECT_EQ(Block(Back), H.B);

  // Cut inside the names: damaged, nothing changes.
  for (qsizetype n = Older.size() + 20; n < H.B.size(); ++n) {
    TRSCatcher Cut;
    TMemoryStream T(H.B.left(n));
    EXPECT_THROW(Cut.LoadFromStream(T), Exception) << n;
    EXPECT_TRUE(Cut.Table.isEmpty());
  }
  // Bytes of an addition this version does not know are left alone.
  TRSCatcher Other;
  TMemoryStream O(Older + HandBytes().Str("Spaeter").Int(1).B);
  Other.LoadFromStream(O);
  EXPECT_EQ(Other.ColFormats, C.ColFormats);
  EXPECT_TRUE(Other.ColNames.isEmpty());
}

TEST_F(DataConnection, ForeignSignatureLeavesTheCatcherAsItWas)
{
  const QByteArray Signatures[] = {"rsCatcher stream", "RSCATCHER STREAM", "rsCatcher Strea",
                                   "rsCatcher Stream!", ""};
  for (const QByteArray& Sig : Signatures) {
    HandBytes H;
    H.Str(Sig).Int(1).Str("x.csv").Int(9);
    TRSCatcher C;
    C.Table = QStringLiteral("bleibt");
    TMemoryStream S(H.B);
    EXPECT_NO_THROW(C.LoadFromStream(S)) << Sig.constData();
    EXPECT_EQ(C.Table, QStringLiteral("bleibt"));
    EXPECT_TRUE(C.SourcePath.isEmpty());
  }
}

TEST_F(DataConnection, CutOrOversizedBlocksRaiseAndChangeNothing)
{
  TRSCatcher C;
  C.SourcePath = Csv;
  C.SourceKind = dskText;
  C.Table = QStringLiteral("kunden#csv");
  C.ColFormats = {1, 2};
  const QByteArray Full = Block(C);
  for (qsizetype n = 20; n < Full.size(); ++n) {
    TRSCatcher Back;
    TMemoryStream S(Full.left(n));
    EXPECT_THROW(Back.LoadFromStream(S), Exception) << n;
    EXPECT_TRUE(Back.Table.isEmpty());
  }
  // A format count far beyond the bytes left.
  QByteArray Big = Full;
  const qsizetype at = Full.size() - 12;
  Big[at + 3] = char(0x7F);
  TRSCatcher Back;
  TMemoryStream S(Big);
  EXPECT_THROW(Back.LoadFromStream(S), Exception);
}

TEST_F(DataConnection, SectionIsWrittenBeforeTheStockOnlyWhileRecordsAreAttached)
{
  TDataBaseConnector C;
  const QByteArray Without = SaveBytes(&C, QStringLiteral("none.lzq"));
  ASSERT_TRUE(C.OpenDataSource());
  ASSERT_NE(C.DataSet(), nullptr);
  EXPECT_EQ(Ui.Messages, QStringList{GetLangText(QStringLiteral("IDS_DBFELDEREINFÜGEN"))});
  EXPECT_EQ(C.SourceName(), Csv);

  const QByteArray With = SaveBytes(&C);
  const QByteArray Sect = Section(C.Definition());
  const qsizetype k = With.indexOf(Sect);
  ASSERT_GT(k, 0);
  EXPECT_EQ(With.left(k) + With.mid(k + Sect.size()), Without);
  EXPECT_EQ(Without[k], char(3)) << "the label stock follows the section";

  // The definition names the text file's table and folder.
  TRSCatcher Back;
  TMemoryStream S(C.Definition());
  Back.LoadFromStream(S);
  EXPECT_EQ(Back.Table, QStringLiteral("kunden#csv"));
  EXPECT_EQ(Back.SelectPart, QStringLiteral("SELECT * FROM [kunden#csv]"));
  EXPECT_EQ(Back.ConnectionString,
            QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1/;Extended Properties=\"text\";")
              .arg(QDir::toNativeSeparators(Dir.path())));

  C.CloseDataSet();
  EXPECT_EQ(C.DataSet(), nullptr);
  EXPECT_FALSE(C.Definition().isEmpty());
  EXPECT_EQ(SaveBytes(&C, QStringLiteral("closed.lzq")), Without);
}

TEST_F(DataConnection, ReopenedDocumentHasTheSameRecordsSortAndFormats)
{
  Ui.PickSort = -1; // name, descending
  Ui.PickFormats = {0, 0, 7};
  TDataBaseConnector C;
  ASSERT_TRUE(C.OpenDataSource());
  const QByteArray Doc = SaveBytes(&C);

  TDataBaseConnector Back;
  Load(Back, Doc);
  ASSERT_NE(Back.DataSet(), nullptr);
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
  const TDataSet& D = *Back.DataSet();
  EXPECT_EQ(ColumnTexts(D, 0), QStringList({"Zorn", "Meier", "Abel"}));
  EXPECT_EQ(ColumnTexts(D, 1), QStringList({"<null>", "Köln", "Bonn"}));
  EXPECT_EQ(D.Fields[2].DataType, TFieldType::Float);
  EXPECT_EQ(D.Fields[2].Tag, 7);
  EXPECT_EQ(D.RecNo(), 1);
  EXPECT_EQ(Back.Definition(), C.Definition());
  EXPECT_EQ(Ui.ChooserCalls, 1) << "reopening asks nothing";
}

TEST_F(DataConnection, TwelveStoredFormatsOnTenFieldsKeepTen)
{
  QByteArray Ten = "a,b,c,d,e,f,g,h,i,j\r\n1,2,3,4,5,6,7,8,9,10\r\n";
  WriteFile(Csv, Ten);
  TRSCatcher C;
  C.SourcePath = Csv;
  C.SourceKind = dskText;
  C.ConnectionString = MakeConnectionString(dskText, Csv);
  C.ColFormats = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  // The block goes into a section by hand.
  const QByteArray Doc = SaveBytes(nullptr);
  const qsizetype stock = Doc.indexOf(char(3), 17);
  ASSERT_GT(stock, 0);
  const QByteArray Crafted = Doc.left(stock) + Section(Block(C)) + Doc.mid(stock);
  TDataBaseConnector Back;
  Load(Back, Crafted);
  ASSERT_NE(Back.DataSet(), nullptr);
  ASSERT_EQ(Back.DataSet()->FieldCount(), 10);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(Back.DataSet()->Fields[i].Tag, i + 1);
  TRSCatcher After;
  TMemoryStream S(Back.Definition());
  After.LoadFromStream(S);
  EXPECT_EQ(After.ColFormats, QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// The source has gone, the block is damaged or asks for what we refuse: the
// document opens with a message, and its definition is saved unchanged.
TEST_F(DataConnection, DefinitionThatCannotBeOpenedIsReportedAndKept)
{
  TDataBaseConnector C;
  ASSERT_TRUE(C.OpenDataSource());
  const QByteArray Doc = SaveBytes(&C);
  const QByteArray Good = C.Definition();
  const qsizetype at = Doc.indexOf(Section(Good));
  ASSERT_GT(at, 0);

  auto fromGood = [&](TRSCatcher& C) {
    TMemoryStream S(Good);
    C.LoadFromStream(S);
  };
  // A program without the filter code (another test may have left it in).
  SetRecordFilterFactory(nullptr);
  TRSCatcher Criteria, BadKind, Missing, Loop;
  fromGood(Criteria);
  Criteria.FilterCriteria = QStringLiteral("0,Ort,1,Köln");
  fromGood(BadKind);
  BadKind.SourceKind = UnknownSourceKind();
  fromGood(Missing);
  Missing.SourcePath = Dir.filePath(QStringLiteral("verschoben.csv"));
  // Two links that name each other: there, but no file at their end.
  fromGood(Loop);
  Loop.SourcePath = Dir.filePath(QStringLiteral("kreis.csv"));
  ASSERT_TRUE(QFile::link(Dir.filePath(QStringLiteral("zurueck.csv")), Loop.SourcePath));
  ASSERT_TRUE(QFile::link(Loop.SourcePath, Dir.filePath(QStringLiteral("zurueck.csv"))));

  struct Case
  {
    const char* Name;
    QByteArray Block;
    QString Cause; // part of the message
  };
  const Case Cases[] = {
    {"missing file", Block(Missing), GetLangText(QStringLiteral("IDS_DQ_FEHLT"))},
    {"loop of links", Block(Loop), GetLangText(QStringLiteral("IDS_DQ_LINKLOOP"))},
    {"unknown kind", Block(BadKind),
     FormatLangText(QStringLiteral("IDS_DQ_ARTUNBEKANNT"), {UnknownSourceKind()})},
    {"criteria", Block(Criteria), GetLangText(QStringLiteral("IDS_DQ_FILTERFEHLT"))},
    {"cut block", Good.left(Good.size() - 9), GetLangText(QStringLiteral("IDS_DQ_BESCHAEDIGT"))},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Name);
    Fakes.Messages->Clear();
    const QByteArray In = Doc.left(at) + Section(K.Block) + Doc.mid(at + Section(Good).size());
    TDataBaseConnector Back;
    Load(Back, In);
    EXPECT_EQ(Back.DataSet(), nullptr);
    ASSERT_EQ(Fakes.Messages->Shown.size(), 1);
    const QString Text = Fakes.Messages->Shown[0].Text;
    EXPECT_TRUE(
      Text.startsWith(GetLangText(QStringLiteral("IDS_CANNOTOPENDATABASE")) + QStringLiteral("\r\n\r\n")));
    EXPECT_TRUE(Text.contains(K.Cause)) << Text.toStdString();
    if (K.Block == Block(Loop)) {
      EXPECT_FALSE(Text.contains(GetLangText(QStringLiteral("IDS_DQ_FEHLT")))) << Text.toStdString();
    }
    EXPECT_EQ(SaveBytes(&Back, QStringLiteral("again.lzq")), In) << "saved as read";
    Back.CloseDataSet();
    EXPECT_EQ(SaveBytes(&Back, QStringLiteral("closed.lzq")).size(), Doc.size() - Section(Good).size());
  }
}

// A filter chosen in the dialog: the records it keeps, the stored WHERE
// text in the original engine's form, and the same records after the
// document was saved and opened again.
TEST_F(DataConnection, DocumentWithAFilterReopensWithTheFilteredRecords)
{
  RegisterFilterModel();
  struct Unregister
  {
    ~Unregister() { SetRecordFilterFactory(nullptr); }
  } unregister;
  Ui.PickCriteria =
    MakeCriteriaText(false, QStringLiteral("Ort|beginnt mit|K|Betrag|kleiner|5") + QString(18, u'|'));
  TDataBaseConnector C;
  ASSERT_TRUE(C.OpenDataSource());
  ASSERT_NE(C.DataSet(), nullptr);
  EXPECT_EQ(ColumnTexts(*C.DataSet(), 0), QStringList({"Meier", "Abel"}));
  const QString Where = QStringLiteral("[Ort] like \"K%\" OR [Betrag]<5");
  auto Catcher = [](const QByteArray& Definition) {
    TRSCatcher R;
    TMemoryStream S(Definition);
    R.LoadFromStream(S);
    return R;
  };
  EXPECT_EQ(Catcher(C.Definition()).WhereCondition, Where);
  EXPECT_EQ(Catcher(C.Definition()).FilterCriteria, Ui.PickCriteria);

  const QByteArray Doc = SaveBytes(&C);
  EXPECT_GT(Doc.indexOf(Where.toLatin1()), 0);
  TDataBaseConnector Back;
  Load(Back, Doc);
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty()) << Fakes.Messages->Texts().join("\n").toStdString();
  ASSERT_NE(Back.DataSet(), nullptr);
  EXPECT_EQ(ColumnTexts(*Back.DataSet(), 0), QStringList({"Meier", "Abel"}));
  EXPECT_EQ(Catcher(Back.Definition()).WhereCondition, Where);
  EXPECT_EQ(SaveBytes(&Back, QStringLiteral("again.lzq")), Doc);

  // The file's header now writes "ORT": the filter finds its column.
  WriteFile(Csv, "\xEF\xBB\xBF" + QByteArray(CustomersCsv).replace("Name,Ort,", "Name,ORT,"));
  TDataBaseConnector Upper;
  Load(Upper, Doc, QStringLiteral("upper.lzq"));
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty()) << Fakes.Messages->Texts().join("\n").toStdString();
  ASSERT_NE(Upper.DataSet(), nullptr);
  EXPECT_EQ(ColumnTexts(*Upper.DataSet(), 0), QStringList({"Meier", "Abel"}));

  // A column the filter names is gone: the user is told, no records are
  // attached (all of them would print), and the document keeps its filter.
  WriteFile(Csv, "\xEF\xBB\xBF" + QByteArray(CustomersCsv).replace("Name,Ort,", "Name,Stadt,"));
  TDataBaseConnector Gone;
  Load(Gone, Doc, QStringLiteral("gone.lzq"));
  ASSERT_EQ(Fakes.Messages->Shown.size(), 1);
  EXPECT_TRUE(
    Fakes.Messages->Shown[0].Text.contains(FormatLangText(QStringLiteral("IDS_DQ_FILTERFELD"), {"Ort"})))
    << Fakes.Messages->Shown[0].Text.toStdString();
  EXPECT_TRUE(Gone.DataSet() == nullptr || Gone.DataSet()->RecordCount() == 0);
  EXPECT_EQ(Catcher(Gone.Definition()).FilterCriteria, Ui.PickCriteria);

  // A comparison in a word no language of the program has: the same. The
  // document keeps its filter and is saved as it was read.
  WriteFile(Csv, "\xEF\xBB\xBF" + CustomersCsv);
  Fakes.Messages->Clear();
  QByteArray Unknown = Doc;
  ASSERT_EQ(Unknown.count("beginnt mit"), 1);
  Unknown.replace("beginnt mit", "beginnt xyz");
  TDataBaseConnector Foreign;
  Load(Foreign, Unknown, QStringLiteral("foreign.lzq"));
  ASSERT_EQ(Fakes.Messages->Shown.size(), 1);
  EXPECT_TRUE(Fakes.Messages->Shown[0].Text.contains(
    FormatLangText(QStringLiteral("IDS_DQ_FILTERVERGLEICH"), {"Ort \"beginnt xyz\""})))
    << Fakes.Messages->Shown[0].Text.toStdString();
  EXPECT_TRUE(Foreign.DataSet() == nullptr || Foreign.DataSet()->RecordCount() == 0);
  EXPECT_TRUE(Catcher(Foreign.Definition()).FilterCriteria.contains(QStringLiteral("beginnt xyz")));
  EXPECT_EQ(SaveBytes(&Foreign, QStringLiteral("foreign-again.lzq")), Unknown);

  // A value the filter cannot read: named with its row, not as a value to
  // type; no records, and the document keeps its filter.
  Fakes.Messages->Clear();
  QByteArray Unread = Doc;
  ASSERT_EQ(Unread.count("kleiner|5"), 1);
  Unread.replace("kleiner|5", "kleiner|x");
  TDataBaseConnector Kept;
  Load(Kept, Unread, QStringLiteral("unread.lzq"));
  ASSERT_EQ(Fakes.Messages->Shown.size(), 1);
  EXPECT_TRUE(Fakes.Messages->Shown[0].Text.contains(
    FormatLangText(QStringLiteral("IDS_DQ_FILTERWERT"), {2, QStringLiteral("Betrag kleiner \"x\"")})))
    << Fakes.Messages->Shown[0].Text.toStdString();
  EXPECT_FALSE(
    Fakes.Messages->Shown[0].Text.contains(GetLangText(QStringLiteral("IDS_BittegebenSieeineZahlein"))));
  EXPECT_TRUE(Kept.DataSet() == nullptr || Kept.DataSet()->RecordCount() == 0);
  EXPECT_EQ(SaveBytes(&Kept, QStringLiteral("unread-again.lzq")), Unread);
}

// A document sorted by a column that the source no longer has (renamed or
// left out): the user is told which, no records are attached (they would
// print in the file's order), and the document keeps its sort. Where the
// column only moved, the records follow it. An older document, whose
// formats name no columns, is sorted by the column its ORDER BY part names.
TEST_F(DataConnection, ADocumentWhoseSortColumnIsGoneNamesItAndKeepsItsSort)
{
  Ui.PickSort = 2; // Ort, from A
  TDataBaseConnector C;
  ASSERT_TRUE(C.OpenDataSource());
  ASSERT_NE(C.DataSet(), nullptr);
  EXPECT_EQ(ColumnTexts(*C.DataSet(), 0), QStringList({"Zorn", "Abel", "Meier"}));
  const QByteArray Doc = SaveBytes(&C);
  TRSCatcher Older;
  {
    TMemoryStream S(C.Definition());
    Older.LoadFromStream(S);
  }
  ASSERT_EQ(Older.OrderByPart, QStringLiteral("[Ort]"));
  Older.ColNames.clear();
  const QByteArray Plain = SaveBytes(nullptr, QStringLiteral("plain.lzq"));
  const qsizetype Stock = Plain.indexOf(char(3), 17);
  ASSERT_GT(Stock, 0);
  const QByteArray OlderDoc = Plain.left(Stock) + Section(Block(Older)) + Plain.mid(Stock);

  const QByteArray Renamed = QByteArray(CustomersCsv).replace("Name,Ort,", "Name,Stadt,");
  const QByteArray Removed = "Name,Betrag\r\nMeier,\"12.5\"\r\nAbel,3\r\nZorn,7.25\r\n";
  const QByteArray Moved = "Ort,Name,Betrag\r\nKöln,Meier,\"12.5\"\r\nBonn,Abel,3\r\n,Zorn,7.25\r\n";
  for (const bool ByName : {true, false}) {
    SCOPED_TRACE(ByName ? "formats by name" : "older document");
    const QByteArray& Document = ByName ? Doc : OlderDoc;
    for (const QByteArray& File : {Renamed, Removed}) {
      WriteFile(Csv, "\xEF\xBB\xBF" + File);
      Fakes.Messages->Shown.clear();
      TDataBaseConnector Back;
      Load(Back, Document);
      EXPECT_EQ(Back.DataSet(), nullptr);
      ASSERT_EQ(Fakes.Messages->Shown.size(), 1);
      const QString Text = Fakes.Messages->Shown[0].Text;
      EXPECT_TRUE(Text.startsWith(GetLangText(QStringLiteral("IDS_CANNOTOPENDATABASE"))))
        << Text.toStdString();
      EXPECT_TRUE(Text.contains(FormatLangText(QStringLiteral("IDS_DQ_SORTFELD"), {"Ort"})))
        << Text.toStdString();
      EXPECT_EQ(SaveBytes(&Back, QStringLiteral("again.lzq")), Document) << "the sort is kept";
    }
    WriteFile(Csv, "\xEF\xBB\xBF" + Moved);
    Fakes.Messages->Shown.clear();
    TDataBaseConnector Back;
    Load(Back, Document);
    EXPECT_TRUE(Fakes.Messages->Shown.isEmpty()) << Fakes.Messages->Texts().join("\n").toStdString();
    ASSERT_NE(Back.DataSet(), nullptr);
    EXPECT_EQ(ColumnTexts(*Back.DataSet(), 1), QStringList({"Zorn", "Abel", "Meier"}));
  }
}

// A column format the user chose stays in the document through readings
// that cannot show it: a price on request makes the column one of texts,
// or the column is left out of the file for a while. Saved after such a
// reading, the document shows the format again once the file is mended.
TEST_F(DataConnection, AChosenFormatOutlivesReadingsThatCannotShowIt)
{
  struct RestoreLocale
  {
    QLocale L;
    ~RestoreLocale() { QLocale::setDefault(L); }
  } restore;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  Ui.PickFormats = {0, 0, 8}; // "1,000.000" for Betrag
  TDataBaseConnector C;
  ASSERT_TRUE(C.OpenDataSource());
  ASSERT_EQ(C.DataSet()->Fields[2].Tag, 8);
  EXPECT_EQ(C.DataSet()->DisplayText(0, 2), QStringLiteral("12.500"));
  const QByteArray Doc = SaveBytes(&C);
  const struct
  {
    const char* What;
    QByteArray File;
  } Readings[] = {
    {"a price on request", QByteArray(CustomersCsv).replace("Abel,Bonn,3", "Abel,Bonn,auf Anfrage")},
    {"the column left out", "Name,Ort\r\nMeier,Köln\r\nAbel,Bonn\r\nZorn,\r\n"},
  };
  for (const auto& R : Readings) {
    SCOPED_TRACE(R.What);
    WriteFile(Csv, "\xEF\xBB\xBF" + R.File);
    TDataBaseConnector Back;
    Load(Back, Doc);
    ASSERT_NE(Back.DataSet(), nullptr);
    if (Back.DataSet()->FieldCount() == 3) {
      // Texts: the amount format is not applied to them.
      EXPECT_EQ(Back.DataSet()->Fields[2].DataType, TFieldType::String);
      EXPECT_EQ(Back.DataSet()->DisplayText(0, 2), QStringLiteral("12.5"));
      EXPECT_EQ(Back.DataSet()->DisplayText(1, 2), QStringLiteral("auf Anfrage"));
    }
    const QByteArray Saved = SaveBytes(&Back, QStringLiteral("saved.lzq"));
    WriteFile(Csv, "\xEF\xBB\xBF" + CustomersCsv);
    TDataBaseConnector Mended;
    Load(Mended, Saved, QStringLiteral("mended.lzq"));
    ASSERT_NE(Mended.DataSet(), nullptr);
    EXPECT_EQ(Mended.DataSet()->Fields[2].Tag, 8);
    EXPECT_EQ(Mended.DataSet()->DisplayText(0, 2), QStringLiteral("12.500"));
  }
}

// An empty amount under an amount format is empty in the grid and on the
// label, as under the standard format.
TEST_F(DataConnection, AnEmptyAmountIsEmptyUnderItsFormat)
{
  struct RestoreLocale
  {
    QLocale L;
    ~RestoreLocale() { QLocale::setDefault(L); }
  } restore;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  WriteFile(Csv, "\xEF\xBB\xBFName,Preis\r\nMeier,1234.5\r\nAbel,\r\n");
  Ui.PickFormats = {0, 7}; // "1,000.00"
  TDataBaseConnector C;
  ASSERT_TRUE(C.OpenDataSource());
  const TDataSet& D = *C.DataSet();
  ASSERT_EQ(D.Fields[1].DataType, TFieldType::Float);
  EXPECT_EQ(D.DisplayText(0, 1), QStringLiteral("1,234.50"));
  EXPECT_EQ(D.DisplayText(1, 1), QString());
  TDataSet Records = D;
  Records.SetRecNo(2);
  TDBRecordValues Values;
  Records.CurrentValues(Values);
  QString Text = QStringLiteral("?");
  ASSERT_TRUE(Values.FieldText(QStringLiteral("Preis"), Text));
  EXPECT_EQ(Text, QString());
}

// The message of a document whose source did not open again, in English.
TEST_F(DataConnection, TheReconnectMessageIsSpeltRightInEnglish)
{
  Localizer().SetLanguage(1);
  EXPECT_EQ(GetLangText(QStringLiteral("IDS_CANNOTOPENDATABASE")),
            QStringLiteral("The database connection could not be opened."));
  Localizer().SetLanguage(0);
}

TEST_F(DataConnection, BlockOfAnotherKindIsIgnoredAndKept)
{
  const QByteArray Doc = SaveBytes(nullptr);
  const qsizetype stock = Doc.indexOf(char(3), 17);
  HandBytes Foreign;
  Foreign.Str("kein Catcher-Block").Int(1);
  const QByteArray In = Doc.left(stock) + Section(Foreign.B) + Doc.mid(stock);
  TDataBaseConnector Back;
  Load(Back, In);
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
  EXPECT_EQ(Back.DataSet(), nullptr);
  EXPECT_EQ(Ui.ChooserCalls, 0);
  EXPECT_EQ(SaveBytes(&Back, QStringLiteral("again.lzq")), In);
}

// A file source reads the file its path names: a connection string or
// table naming another file changes nothing.
TEST_F(DataConnection, FileKindReadsOnlyItsOwnFile)
{
  QTemporaryDir Other;
  WriteFile(Other.filePath(QStringLiteral("geheim.csv")), "Geheim\r\nx\r\n");
  TRSCatcher C;
  C.SourcePath = Csv;
  C.SourceKind = dskText;
  C.ConnectionString = MakeConnectionString(dskText, Other.filePath(QStringLiteral("geheim.csv")));
  C.Table = QStringLiteral("geheim#csv");
  C.SelectPart = QStringLiteral("SELECT * FROM [geheim#csv]");
  C.WhereCondition = QStringLiteral("1=1; DROP TABLE t");
  ASSERT_TRUE(C.Connect());
  TDataSet D;
  ASSERT_TRUE(C.Choose(D, false));
  ASSERT_EQ(D.FieldCount(), 3);
  EXPECT_EQ(D.Fields[0].Name, QStringLiteral("Name"));
  EXPECT_EQ(D.RecordCount(), 3);
  EXPECT_EQ(C.Table, QStringLiteral("kunden#csv"));
  EXPECT_EQ(C.ConnectionString, MakeConnectionString(dskText, Csv));
  EXPECT_TRUE(C.WhereCondition.isEmpty()) << "the stored condition is never run nor kept";
  EXPECT_EQ(C.SQL, QStringLiteral("SELECT * FROM [kunden#csv]"));
}

TEST_F(DataConnection, CancelKeepsTheRecordsAttached)
{
  TDataBaseConnector C;
  ASSERT_TRUE(C.OpenDataSource());
  TDataSet* Before = C.DataSet();
  const QByteArray Def = C.Definition();

  Ui.SourceOk = false; // chooser cancelled
  EXPECT_FALSE(C.OpenDataSource());
  Ui.SourceOk = true;
  Ui.DataOk = false; // data-choice dialog cancelled
  EXPECT_FALSE(C.OpenDataSource());
  EXPECT_EQ(C.DataSet(), Before);

  // Changing the filter and cancelling keeps the old records too.
  Ui.PickSort = 1;
  EXPECT_TRUE(C.ChangeFilter());
  EXPECT_EQ(C.DataSet(), Before);
  EXPECT_EQ(ColumnTexts(*C.DataSet(), 0), QStringList({"Meier", "Abel", "Zorn"}));
  EXPECT_EQ(C.Definition(), Def);
  EXPECT_TRUE(Ui.Errors.isEmpty());
  EXPECT_EQ(Ui.ChooserCalls, 3) << "change filter needs no chooser";

  Ui.DataOk = true;
  EXPECT_TRUE(C.ChangeFilter());
  EXPECT_EQ(ColumnTexts(*C.DataSet(), 0), QStringList({"Abel", "Meier", "Zorn"}));
}

TEST_F(DataConnection, SourceThatCannotBeOpenedShowsTheCauseAndKeepsTheState)
{
  TDataBaseConnector C;
  Ui.File = Dir.filePath(QStringLiteral("fehlt.csv"));
  EXPECT_FALSE(C.OpenDataSource());
  ASSERT_EQ(Ui.Errors.size(), 1);
  EXPECT_TRUE(Ui.Errors[0].contains(GetLangText(QStringLiteral("IDS_DQ_FEHLT"))));
  EXPECT_EQ(C.DataSet(), nullptr);
  EXPECT_TRUE(C.Definition().isEmpty());
}

// Files on which a spreadsheet library crashes (found by fuzzing): the
// user is told that the file is damaged, and no records are attached. A
// sound file of the same kind still attaches its records, and so do the
// databases whose catalogue's property blocks ran the database library
// without end (the program reads the catalogue without them).
TEST_F(DataConnection, FilesThatBreakTheirLibraryAreReportedDamaged)
{
  using namespace datasource;
  const TChildLimits Limits = ChildLimits();
  SetChildLimits({qint64(128) << 20, 1, 1});
  const QString Seeds = QStringLiteral(QUIRA_TEST_DATA "/../fuzz/seeds/");
  const struct
  {
    int Kind;
    QString File;
    bool Damaged;
  } Cases[] = {
    {dskExcel2000, Seeds + QStringLiteral("fuzz_xls/found-crash-library-reads-past-a-stack-buffer.xls"),
     true},
    {dskExcel2000, Seeds + QStringLiteral("fuzz_xls/found-crash-library-reads-unmapped-memory.xls"), true},
    {dskAccess, Seeds + QStringLiteral("fuzz_mdb/found-oom-library-reads-catalog-properties-without-end.mdb"),
     false},
    {dskAccess,
     Seeds + QStringLiteral("fuzz_mdb/found-timeout-library-warns-about-catalog-properties-without-end.mdb"),
     false},
    {dskExcel2000, Seeds + QStringLiteral("fuzz_xls/kunden.xls"), false},
    {dskAccess, QStringLiteral(QUIRA_TEST_DATA "/mdb/V1997_test.mdb"), false},
  };
  // The libraries' complaints stay in the child: nothing reaches the
  // program's stderr while the files are read.
  QTemporaryDir Out;
  const QString Captured = Out.filePath(QStringLiteral("stderr.txt"));
  std::fflush(stderr);
  const int Saved = ::dup(STDERR_FILENO);
  const int Capture = ::open(QFile::encodeName(Captured).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(Capture, 0);
  ::dup2(Capture, STDERR_FILENO);
  ::close(Capture);
  for (const auto& K : Cases) {
    SCOPED_TRACE(K.File.toStdString());
    TDataBaseConnector C;
    Ui.Kind = K.Kind;
    Ui.File = K.File;
    Ui.Errors.clear();
    EXPECT_EQ(C.OpenDataSource(), !K.Damaged);
    if (K.Damaged) {
      EXPECT_EQ(Ui.Errors.size(), 1);
      EXPECT_TRUE(Ui.Errors.value(0).contains(GetLangText(QStringLiteral("IDS_DQ_BESCHAEDIGT"))))
        << Ui.Errors.value(0).toStdString();
      EXPECT_EQ(C.DataSet(), nullptr);
    } else {
      EXPECT_TRUE(Ui.Errors.isEmpty());
      EXPECT_TRUE(C.DataSet() && C.DataSet()->RecordCount() > 0);
    }
  }
  std::fflush(stderr);
  ::dup2(Saved, STDERR_FILENO);
  ::close(Saved);
  QFile Written(Captured);
  ASSERT_TRUE(Written.open(QIODevice::ReadOnly));
  const QByteArray Text = Written.readAll();
  EXPECT_FALSE(Text.contains("mdb") || Text.contains("freexl")) << Text.left(2000).toStdString();
  SetChildLimits(Limits);
}

// A kind of database files whose library runs without end while it lists
// a file's tables, in the child process the readers of libraries list in.
class TRunawayListingReader final : public TSourceReader
{
public:
  QStringList Tables(const QString& File, TReadProgress* Progress) const override
  {
    return datasource::ListIsolated(
      File,
      []() -> QStringList {
        for (;;)
          QThread::msleep(10);
      },
      Progress);
  }
  void ReadTable(const QString&, const QString&, TDataSet&, TReadProgress*) const override {}
};

const TSourceReader& RunawayListingReader()
{
  static const TRunawayListingReader R{};
  return R;
}

// Listing the tables of a database on which its library runs without end:
// the program's progress window shows while the child process works, and
// its cancel button ends the child at once; a cancel is no error, and
// nothing is attached. Files without tables to list open without a
// progress window.
TEST_F(DataConnection, ARunawayTableListingShowsTheProgressWindowAndItsCancelEndsIt)
{
  TQtDataSourceUi Qt;
  Ui.MakeProgress = [&] { return Qt.Progress(); };
  const int Runaway = UnknownSourceKind();
  RegisterSourceKind({Runaway, nullptr, false, RunawayListingReader});
  const auto Unregister = qScopeGuard([&] { UnregisterSourceKind(Runaway); });
  Ui.Kind = Runaway;
  Ui.File = Dir.filePath(QStringLiteral("endlos.db"));
  WriteFile(Ui.File, QByteArray(4096, 'x'));
  QString Shown;
  QTimer Watch;
  QObject::connect(&Watch, &QTimer::timeout, [&] {
    for (QWidget* W : QApplication::topLevelWidgets()) {
      auto* P = qobject_cast<QProgressDialog*>(W);
      if (!P || !P->isVisible())
        continue;
      Shown = P->labelText();
      if (auto* Cancel = P->findChild<QPushButton*>())
        Cancel->click();
    }
  });
  Watch.start(50);
  TDataBaseConnector C;
  EXPECT_FALSE(C.OpenDataSource());
  Watch.stop();
  EXPECT_EQ(Shown, GetLangText(QStringLiteral("IDS_DQ_LESEN")));
  EXPECT_TRUE(Ui.Errors.isEmpty()) << Ui.Errors.join('\n').toStdString();
  EXPECT_EQ(C.DataSet(), nullptr);
  EXPECT_EQ(Ui.DataCalls, 0);

  // A text file has no tables to list: only the reading of its records
  // asks for the display.
  Ui.MakeProgress = nullptr;
  Ui.ProgressCalls = 0;
  Ui.Kind = dskText;
  Ui.File = Csv;
  TDataBaseConnector T;
  EXPECT_TRUE(T.OpenDataSource());
  EXPECT_EQ(Ui.ProgressCalls, 0);
}

// The progress display comes up only while a read goes on longer than a
// moment, never afterwards on its own: a message about the read (a damaged
// file) is open then and keeps the keyboard, so that Enter closes it.
TEST_F(DataConnection, ProgressWindowShowsOnlyWhileTheReadGoesOn)
{
  TQtDataSourceUi Qt;
  const auto shown = [] {
    for (QWidget* W : QApplication::topLevelWidgets())
      if (qobject_cast<QProgressDialog*>(W) && W->isVisible())
        return true;
    return false;
  };
  {
    // A read too short to report a step: no timer of the window's own
    // brings it up later, over the message about the read, whose button
    // it would then keep from the user.
    const auto Short = Qt.Progress();
    int Windows = 0;
    for (QWidget* W : QApplication::topLevelWidgets())
      if (auto* D = qobject_cast<QProgressDialog*>(W)) {
        ++Windows;
        for (const QTimer* T : D->findChildren<QTimer*>())
          EXPECT_TRUE(!T->isActive() || T->interval() > 3600 * 1000) << T->interval();
      }
    EXPECT_EQ(Windows, 1);
  }
  auto P = Qt.Progress();
  ASSERT_NE(P, nullptr);
  EXPECT_TRUE(P->Step(0, 100));
  EXPECT_TRUE(P->Step(40, 100));
  // The read is over; the user reads the message about it. Wait until the
  // moment the window would be due (700 ms) has passed, with room for the
  // slack of a coarse timer: Qt runs timers in the order they fall due, so
  // once this one has fired, any timer the window started for itself has run
  // too, however late the machine gets to it.
  QTimer Due;
  Due.setSingleShot(true);
  Due.setTimerType(Qt::PreciseTimer);
  QSignalSpy Fired(&Due, &QTimer::timeout);
  Due.start(800);
  ASSERT_TRUE(Fired.wait(60000));
  QCoreApplication::processEvents();
  EXPECT_FALSE(shown());
  // A read that is still going on after a moment shows it.
  EXPECT_TRUE(P->Step(60, 100));
  EXPECT_TRUE(shown());
  // A message about the read (a column it cannot read) while the window is
  // up: the window, modal to the dialog the message belongs to, would keep
  // every click and key from the message; it steps aside and comes back
  // when the read goes on after a moment.
  Qt.ShowError(QStringLiteral("Spalte b"));
  EXPECT_FALSE(shown());
  EXPECT_TRUE(P->Step(70, 100));
  EXPECT_FALSE(shown());
  Due.start(800);
  ASSERT_TRUE(Fired.wait(60000));
  EXPECT_TRUE(P->Step(80, 100));
  EXPECT_TRUE(shown());
  P.reset();
  EXPECT_FALSE(shown());
}

struct KindCase
{
  int Kind;
  const char* File;
  const char* Connection;
  const char* Table;
};

TEST_F(DataConnection, ConnectionStringsAndTablesOfTheKinds)
{
  const KindCase Cases[] = {
    {dskAccess, "/d/adr.mdb", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/adr.mdb;", ""},
    {dskDBase5, "/d/kunden.dbf",
     "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/;Extended Properties=dBASE 5.0;", "kunden"},
    {dskDBase4, "/d/kunden.dbf",
     "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/;Extended Properties=dBASE IV;", "kunden"},
    {dskDBase3, "/d/k.2.dbf",
     "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/;Extended Properties=dBASE III;", "k.2"},
    {dskExcel2000, "/d/a.xls",
     "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/a.xls;Extended Properties=Excel 8.0;", ""},
    {dskExcel3, "/d/a.xls",
     "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/a.xls;Extended Properties=Excel 3.0;", ""},
    {dskText, "/d/a.b.csv", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/;Extended Properties=\"text\";",
     "a#b#csv"},
    // Reached through a link, and a number no kind has.
    {dskOther, "/d/a.db", "", ""},
    {UnknownSourceKind(), "/d/a.csv", "", ""},
  };
  for (const KindCase& K : Cases) {
    EXPECT_EQ(MakeConnectionString(K.Kind, QString::fromUtf8(K.File)), QString::fromUtf8(K.Connection))
      << K.Kind;
    EXPECT_EQ(SingleTableName(K.Kind, QString::fromUtf8(K.File)), QString::fromUtf8(K.Table)) << K.Kind;
  }
}

TEST_F(DataConnection, LinkTextKeepsNoPasswordAndRefusesOtherDrivers)
{
  TSqlLink L;
  L.Driver = QStringLiteral("QPSQL");
  L.Host = QStringLiteral("db;Password=x");
  L.Port = 5433;
  L.Database = QStringLiteral("adressen");
  L.User = QStringLiteral("etikett");
  const QString S = L.ToString();
  EXPECT_EQ(S, QStringLiteral("Driver=QPSQL;Host=dbPasswordx;Port=5433;Database=adressen;User=etikett;"));
  const TSqlLink Back = TSqlLink::Parse(S);
  EXPECT_EQ(Back.Database, L.Database);
  EXPECT_EQ(Back.Port, 5433);
  EXPECT_THROW(TSqlLink::Parse(QStringLiteral("Driver=QODBC;Database=x;")), Exception);
  EXPECT_THROW(TSqlLink::Parse(QStringLiteral("Provider=SQLOLEDB;Data Source=x;")), Exception);
}

} // namespace
// What a table that opens lacks is told as a warning, not as an error: a
// dBase table whose memo file is missing attaches its records, and the
// user reads of the memo file in a warning box.
TEST_F(DataConnection, ANoteOnATableThatOpensIsAWarning)
{
  // dBase III, one record whose memo is in block 1 of a .dbt that is not
  // there.
  HandBytes H;
  H.Byte(0x83).Byte(124).Byte(1).Byte(1).Int(1);
  H.Byte(32 + 2 * 32 + 1).Byte(0).Byte(1 + 10 + 10).Byte(0);
  H.B.resize(32, '\0');
  for (const auto& [Name, Type] : {std::pair{"NAME", 'C'}, std::pair{"NOTIZ", 'M'}}) {
    QByteArray N(Name);
    N.resize(11, '\0');
    H.Raw(N).Byte(uint8_t(Type)).Int(0).Byte(10).Byte(0);
    H.B.append(QByteArray(14, '\0'));
  }
  H.Byte(0x0D).Raw(" Ida       0000000001").Byte(0x1A);
  Ui.File = Dir.filePath(QStringLiteral("adr.dbf"));
  Ui.Kind = dskDBase3;
  WriteFile(Ui.File, H.B);
  TDataBaseConnector C;
  ASSERT_TRUE(C.OpenDataSource());
  ASSERT_NE(C.DataSet(), nullptr);
  EXPECT_EQ(ColumnTexts(*C.DataSet(), 0), QStringList({"Ida"}));
  EXPECT_TRUE(Ui.Errors.isEmpty()) << Ui.Errors.join(u'\n').toStdString();
  ASSERT_EQ(Ui.Warnings.size(), 1);
  EXPECT_TRUE(Ui.Warnings[0].contains(QDir::toNativeSeparators(Dir.filePath(QStringLiteral("adr.dbt")))))
    << Ui.Warnings[0].toStdString();
  // On the screen: the warning's box, not the error's.
  TQtDataSourceUi Qt;
  Qt.ShowWarning(Ui.Warnings[0]);
  ASSERT_FALSE(Fakes.Messages->Shown.isEmpty());
  EXPECT_EQ(Fakes.Messages->Shown.back().Type, platform::MsgType::Warning);
  EXPECT_EQ(Fakes.Messages->Shown.back().Text, Ui.Warnings[0]);
}

// A document whose stored criteria end in a zero character (damage, or made
// so) names them as criteria that cannot be read; criteria of five million
// escaped separators are refused for their length before they are split.
// Neither attaches records. Read in a child under a memory and a time
// limit: the first once took memory until the program ended, the second a
// minute.
TEST_F(DataConnection, StoredCriteriaSpoiltByAZeroOrTheirLengthAreNamed)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  RegisterFilterModel();
  struct Unregister
  {
    ~Unregister() { SetRecordFilterFactory(nullptr); }
  } unregister;
  Ui.PickCriteria = MakeCriteriaText(true, QStringLiteral("Ort|beginnt mit|K") + QString(21, u'|'));
  TDataBaseConnector C;
  ASSERT_TRUE(C.OpenDataSource());
  const QByteArray Doc = SaveBytes(&C);
  const QByteArray Good = C.Definition();
  const qsizetype At = Doc.indexOf(Section(Good));
  ASSERT_GT(At, 0);
  auto With = [&](const QString& Criteria) {
    TRSCatcher R;
    TMemoryStream S(Good);
    R.LoadFromStream(S);
    R.FilterCriteria = Criteria;
    return Doc.left(At) + Section(Block(R)) + Doc.mid(At + Section(Good).size());
  };
  const QString Zero = Ui.PickCriteria + QChar(0);
  const QString Long = MakeCriteriaText(true, QStringLiteral("\\|").repeated(5000000));
  const QLocale L;
  const struct
  {
    const char* What;
    QByteArray In;
    QString Cause;
  } Cases[] = {
    {"a zero at the end", With(Zero), FormatLangText(QStringLiteral("IDS_DQ_FILTERUNLESBAR"), {Zero})},
    {"ten megabytes", With(Long),
     FormatLangText(QStringLiteral("IDS_DQ_FILTERZULANG"),
                    {L.toString(qint64(Long.size())), L.toString(qint64(MaxCriteriaLength))})},
  };
  for (const auto& K : Cases) {
    SCOPED_TRACE(K.What);
    EXPECT_EXIT(peak_memory::ExitWithinLimits(
                  [&] {
                    Fakes.Messages->Clear();
                    TDataBaseConnector Back;
                    Load(Back, K.In);
                    const QStringList Shown = Fakes.Messages->Texts();
                    std::fprintf(stderr, "%s\n", qPrintable(Shown.join(u'\n').left(1000)));
                    return Back.DataSet() == nullptr && Shown.size() == 1 &&
                           Shown[0] == GetLangText(QStringLiteral("IDS_CANNOTOPENDATABASE")) +
                                         QStringLiteral("\r\n\r\n") + K.Cause;
                  },
                  1024, 60),
                testing::ExitedWithCode(0), "");
  }
}

// The note on values kept as text (a dBase amount "*****") is told once
// while the table is attached, not again at every "Daten filtern..." of the
// same table; a new attach tells it again.
TEST_F(DataConnection, TheNoteOnAnAttachedTableIsToldOncePerAttach)
{
  RegisterFilterModel();
  struct Unregister
  {
    ~Unregister() { SetRecordFilterFactory(nullptr); }
  } unregister;
  // dBase III: NAME C(10), BETRAG N(8,2); the second amount is no number.
  HandBytes H;
  H.Byte(0x03).Byte(124).Byte(1).Byte(1).Int(2);
  H.Byte(32 + 2 * 32 + 1).Byte(0).Byte(1 + 10 + 8).Byte(0);
  H.B.resize(32, '\0');
  for (const auto& [Name, Type, Length, Decimals] :
       {std::tuple{"NAME", 'C', 10, 0}, std::tuple{"BETRAG", 'N', 8, 2}}) {
    QByteArray N(Name);
    N.resize(11, '\0');
    H.Raw(N).Byte(uint8_t(Type)).Int(0).Byte(uint8_t(Length)).Byte(uint8_t(Decimals));
    H.B.append(QByteArray(14, '\0'));
  }
  H.Byte(0x0D).Raw(" Ida          12.50").Raw(" Bob       ********").Byte(0x1A);
  Ui.File = Dir.filePath(QStringLiteral("betraege.dbf"));
  Ui.Kind = dskDBase3;
  WriteFile(Ui.File, H.B);

  TDataBaseConnector C;
  ASSERT_TRUE(C.OpenDataSource());
  ASSERT_EQ(Ui.Warnings.size(), 1);
  const QString Note = Ui.Warnings[0];
  EXPECT_TRUE(Note.startsWith(GetLangText(QStringLiteral("IDS_DQ_UNLESBAREWERTE")).section(u'%', 0, 0)))
    << Note.toStdString();
  EXPECT_TRUE(Note.contains(QStringLiteral("BETRAG"))) << Note.toStdString();
  // Four filters on the attached table, and one cancelled.
  for (const char* Filter :
       {"BETRAG|größer|10", "NAME|beginnt mit|B", "BETRAG|kleiner|20", "NAME|enthält|d"}) {
    SCOPED_TRACE(Filter);
    Ui.PickCriteria = MakeCriteriaText(true, QString::fromUtf8(Filter) + QString(21, u'|'));
    EXPECT_TRUE(C.ChangeFilter());
    ASSERT_NE(C.DataSet(), nullptr);
    EXPECT_EQ(C.DataSet()->RecordCount(), 1);
  }
  Ui.DataOk = false;
  EXPECT_TRUE(C.ChangeFilter());
  Ui.DataOk = true;
  EXPECT_EQ(Ui.Warnings, QStringList{Note});
  EXPECT_TRUE(Ui.Errors.isEmpty()) << Ui.Errors.join(u'\n').toStdString();

  // Closed and filtered again, attached again, and opened with the
  // document: each a new attach, told once.
  C.CloseDataSet();
  EXPECT_TRUE(C.ChangeFilter());
  EXPECT_TRUE(C.ChangeFilter());
  EXPECT_EQ(Ui.Warnings.size(), 2);
  ASSERT_TRUE(C.OpenDataSource());
  EXPECT_TRUE(C.ChangeFilter());
  EXPECT_EQ(Ui.Warnings.size(), 3);
  const QByteArray Doc = SaveBytes(&C);
  TDataBaseConnector Back;
  Load(Back, Doc);
  ASSERT_NE(Back.DataSet(), nullptr);
  EXPECT_TRUE(Back.ChangeFilter());
  EXPECT_EQ(Ui.Warnings, QStringList({Note, Note, Note, Note}));
}

} // namespace printing_data_connection_test_cases
