// A data-source kind that only the test build registers, by one line and
// with a number above every kind the program stores: the kind table answers
// for it, a connection reads its files, and a document keeps it through the
// data connection, saved and opened again.
#include "DataSourceSupport.h"
#include "ProbeSource.h"
#include "common/FakeServices.h"
#include "document/DocFileWindow.h"

#include "core/Localizer.h"
#include "document/EtikettFiler.h"
#include "printing/SourceReader.h"

#include <QDir>
#include <QTemporaryDir>

namespace printing_probe_source_test_cases {

namespace {

// The names stand in file order Meier, Abel, Zorn, so every expected order below comes from
// sorting. Each Ort must stay on its own row.
const QByteArray Customers = "Name|Ort\nMeier|Köln\nAbel|Bonn\nZorn|Ulm\n";

class ProbeSource : public ::testing::Test
{
protected:
  // The fake source UI returns the probe kind and this file whenever the connector asks which
  // source to use.
  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    File = Dir.filePath(QStringLiteral("kunden.probe"));
    WriteFile(File, Customers);
    Ui.Kind = ProbeSourceKind;
    Ui.File = File;
  }

  // Returns the saved bytes so that a save, load and save again can be compared byte for byte.
  QByteArray Save(TDocumentDataConnection* C, const QString& Name)
  {
    TestDocumentWindow W;
    W.Connection = C;
    EXPECT_TRUE(TEtikettFiler(W).Save(Dir.filePath(Name)));
    return ReadFile(Dir.filePath(Name));
  }

  FakeServices Fakes;
  FakeDataSourceUi Ui;
  QTemporaryDir Dir;
  QString File;
};

TEST_F(ProbeSource, RegisteredByOneLineAboveEveryKindOfTheProgram)
{
  const QList<int> kinds = SourceKindNumbers();
  // The program's kinds come first, numbered 0 to DataSourceKindCount - 1 in order. The probe kind
  // comes after them.
  ASSERT_EQ(kinds.size(), DataSourceKindCount + 1);
  for (int k = 0; k < DataSourceKindCount; ++k)
    EXPECT_EQ(kinds[k], k);
  EXPECT_EQ(kinds.last(), ProbeSourceKind);
  // The unknown kind is one past the highest registered number and has no table entry.
  EXPECT_EQ(UnknownSourceKind(), ProbeSourceKind + 1);
  EXPECT_EQ(SourceKindInfo(UnknownSourceKind()), nullptr);
  // A number of the table keeps its entry.
  RegisterSourceKind({dskText, nullptr, false, nullptr});
  EXPECT_TRUE(IsSingleTableKind(dskText));

  EXPECT_TRUE(IsSingleTableKind(ProbeSourceKind));
  // The connection string takes the file's folder as Data Source. The table name is the file name
  // without its suffix.
  EXPECT_EQ(MakeConnectionString(ProbeSourceKind, QStringLiteral("/d/kunden.probe")),
            QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/;Extended Properties=probe;"));
  EXPECT_EQ(SingleTableName(ProbeSourceKind, QStringLiteral("/d/kunden.probe")), QStringLiteral("kunden"));
}

TEST_F(ProbeSource, ConnectionReadsAndSortsItsFiles)
{
  auto C = OpenSourceConnection(ProbeSourceKind, File, QString(), nullptr);
  EXPECT_EQ(C->Tables(), QStringList{QStringLiteral("kunden")});
  TDataSet D;
  // A sort value of -1 gives the names in descending order, Zorn, Meier, Abel. Ulm, Köln, Bonn
  // follow with their rows.
  C->Run(TQuerySpec{QStringLiteral("kunden"), QString(), -1}, D, nullptr);
  ASSERT_EQ(D.FieldCount(), 2);
  EXPECT_EQ(D.Fields[1].Name, QStringLiteral("Ort"));
  EXPECT_EQ(ColumnTexts(D, 0), QStringList({"Zorn", "Meier", "Abel"}));
  EXPECT_EQ(ColumnTexts(D, 1), QStringList({"Ulm", "Köln", "Bonn"}));
}

TEST_F(ProbeSource, DocumentKeepsTheKindThroughTheDataConnection)
{
  // With sort 1 the connector's data set comes out ascending.
  Ui.PickSort = 1;
  TDataBaseConnector C;
  ASSERT_TRUE(C.OpenDataSource()) << Ui.Errors.join(u'\n').toStdString();
  ASSERT_NE(C.DataSet(), nullptr);
  EXPECT_EQ(ColumnTexts(*C.DataSet(), 0), QStringList({"Abel", "Meier", "Zorn"}));
  // Decoding the connector's definition shows that both the kind number and the table were stored.
  TRSCatcher stored;
  TMemoryStream S(C.Definition());
  stored.LoadFromStream(S);
  EXPECT_EQ(stored.SourceKind, ProbeSourceKind);
  EXPECT_EQ(stored.Table, QStringLiteral("kunden"));

  const QByteArray doc = Save(&C, QStringLiteral("doc.lzq"));
  WriteFile(Dir.filePath(QStringLiteral("in.lzq")), doc);
  TDataBaseConnector back;
  TestDocumentWindow W;
  W.Connection = &back;
  ASSERT_TRUE(TEtikettFiler(W).Load(Dir.filePath(QStringLiteral("in.lzq"))));
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty()) << Fakes.Messages->Texts().join("\n").toStdString();
  ASSERT_NE(back.DataSet(), nullptr);
  EXPECT_EQ(ColumnTexts(*back.DataSet(), 0), QStringList({"Abel", "Meier", "Zorn"}));
  EXPECT_EQ(ColumnTexts(*back.DataSet(), 1), QStringList({"Bonn", "Köln", "Ulm"}));
  // The only chooser call is the first open. Loading rebuilt the source from the saved definition.
  EXPECT_EQ(Ui.ChooserCalls, 1) << "reopening asks nothing";
  EXPECT_EQ(Save(&back, QStringLiteral("again.lzq")), doc);

  // The file damaged since: the document opens with the reader's message.
  WriteFile(File, Customers + "Kurz\n");
  TDataBaseConnector damaged;
  TestDocumentWindow W2;
  W2.Connection = &damaged;
  ASSERT_TRUE(TEtikettFiler(W2).Load(Dir.filePath(QStringLiteral("in.lzq"))));
  EXPECT_EQ(damaged.DataSet(), nullptr);
  ASSERT_EQ(Fakes.Messages->Shown.size(), 1);
  EXPECT_TRUE(Fakes.Messages->Shown[0].Text.contains(GetLangText(QStringLiteral("IDS_DQ_BESCHAEDIGT"))));
}

} // namespace

} // namespace printing_probe_source_test_cases
