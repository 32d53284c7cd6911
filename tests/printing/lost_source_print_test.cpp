// A document whose PostgreSQL source is not at hand when it prints: opened
// with a wrong password, or its server stopped after the records were read.
// The print asks before anything reaches paper, and the user reads why in
// the program's language, not the driver's lines.
#include "DataSourceSupport.h"
#include "MergeFigures.h"
#include "PostgresServer.h"
#include "document/DocFileWindow.h"

#include "core/Localizer.h"
#include "document/EtikettFiler.h"

namespace printing_lost_source_print_test_cases {

namespace {

const QStringList CustomerTable = {
  "CREATE TABLE kunden (id INTEGER, nachname VARCHAR(20))",
  "INSERT INTO kunden VALUES (1, 'Abel'), (2, 'Zorn'), (3, 'Meier')",
};

// The document window as the print sees it, over a real data connection.
class ConnectorChild : public FakePrintChild
{
public:
  TDataBaseConnector Connector;
  TDataSet* DataSet() override { return Connector.DataSet(); }
  bool DataSourceUnopened() override { return Connector.Unopened(); }
  bool ReopenDataSource() override { return Connector.ReconnectShown(); }
  QString SilentDataServer() override { return Connector.SilentServer(); }
};

class LostSourcePrint : public PrintJobTest
{
protected:
  LostSourcePrint()
  {
    ResetLocalizer();
    Job.Child = &Doc;
    Doc.SetSheet(2, 4, 100, 30, 5, 8, 0, 0);
    // "<id> <nachname>" on every label.
    TEinzelEtikett* D = Doc.AddDesign(&Job, QStringLiteral("Kunde"));
    auto T = std::make_unique<TRTFText>(&Job);
    platform::RichEdit E;
    E.InsertField(QStringLiteral("id"));
    E.InsertText(QStringLiteral(" "));
    E.InsertField(QStringLiteral("nachname"));
    T->SetRTFText(E.SaveRTF());
    T->SetCenterX(50);
    T->SetCenterY(15);
    T->SetWidth(90);
    T->SetHeight(20);
    D->AddFigure(std::move(T), false);
    Answers->Dataset.Serial.Pattern = QString(8, '1');
    Ui.Kind = dskOther;
  }

  bool StartServer(const QString& Password)
  {
    if (!Server.Start(Password))
      return false;
    EXPECT_EQ(Server.Exec(CustomerTable), QString());
    Ui.Link = Server.Link();
    Ui.Password = Password;
    return true;
  }

  // Ctrl+P on the document: the labels printed.
  int PrintDocument()
  {
    Labels.clear();
    TEtikettPrinter P(&Doc);
    P.OnLabelPrinted = [this](const TPrintedLabel& L) { Labels.push_back(L); };
    Job.Job = &P;
    P.Print();
    Job.Job = nullptr;
    return int(Labels.size());
  }

  // The document saved with its source and read again into Into.
  void SaveAndOpen(TDataBaseConnector& From, TDataBaseConnector& Into)
  {
    {
      TestDocumentWindow W;
      W.Connection = &From;
      TEtikettFiler F(W);
      ASSERT_TRUE(F.Save(Dir.filePath(QStringLiteral("kunden.lzq"))));
    }
    TestDocumentWindow W;
    W.Connection = &Into;
    TEtikettFiler F(W);
    ASSERT_TRUE(F.Load(Dir.filePath(QStringLiteral("kunden.lzq"))));
  }

  QString Where() const { return Server.User + u'@' + Server.Host() + QStringLiteral("/postgres"); }

  FakeDataSourceUi Ui;
  TestPostgresServer Server;
  ConnectorChild Doc;
  JobContext Job;
  QTemporaryDir Dir;
};

// A message of the program: its own words first, the driver's on one line
// after them.
void ExpectOwnWords(const QString& Text, const QString& Own)
{
  EXPECT_TRUE(Text.startsWith(Own + QStringLiteral("\r\n\r\n"))) << Text.toStdString();
  const QString Driver = Text.mid(Own.size() + 4);
  EXPECT_FALSE(Driver.isEmpty());
  EXPECT_FALSE(Driver.contains(u'\t')) << Text.toStdString();
  EXPECT_FALSE(Driver.contains(u'\n')) << Text.toStdString();
}

} // namespace

// Opened with a wrong password: the document has no records. Ctrl+P asks
// before the fields print as their names: Cancel prints nothing, Yes asks
// the password again and prints the records, No prints the design as it
// stands.
TEST_F(LostSourcePrint, ASourceThatCouldNotBeOpenedIsOfferedBeforeItsFieldsPrint)
{
  if (!StartServer(QStringLiteral("geheim")))
    SKIP_WITHOUT_POSTGRES(Server);
  TDataBaseConnector First;
  ASSERT_TRUE(First.OpenDataSource());
  Ui.Password = QStringLiteral("falsch");
  Env.Fakes.Messages->Clear();
  SaveAndOpen(First, Doc.Connector);
  ASSERT_EQ(Doc.Connector.DataSet(), nullptr);
  EXPECT_TRUE(Doc.Connector.Unopened());
  ASSERT_EQ(Env.Fakes.Messages->Shown.size(), 1);
  ExpectOwnWords(Env.Fakes.Messages->Shown[0].Text,
                 GetLangText(QStringLiteral("IDS_CANNOTOPENDATABASE")) + QStringLiteral("\r\n\r\n") +
                   FormatLangText(QStringLiteral("IDS_DQ_ABGELEHNT"), {Where()}));

  const QString Question =
    FormatLangText(QStringLiteral("IDS_ETIKETTPRINTER14"), {QStringLiteral("id, nachname")});
  struct Case
  {
    const char* Name;
    int Answer;
    const char* Password; // null: the password dialog cancelled
    int Labels;
    int Errors; // the reason the source still cannot be opened
  };
  const Case Cases[] = {
    {"cancel", platform::mbCancel, "geheim", 0, 0},
    {"yes, the wrong password again", platform::mbYes, "falsch", 0, 1},
    {"yes, the password cancelled", platform::mbYes, nullptr, 0, 0},
    {"no: the design as it stands", platform::mbNo, "geheim", 1, 0},
    {"yes, the right password", platform::mbYes, "geheim", 3, 0},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Name);
    Env.Fakes.Messages->Clear();
    Env.Fakes.Messages->Answers.push_back(K.Answer);
    Ui.PasswordOk = K.Password != nullptr;
    Ui.Password = QString::fromLatin1(K.Password);
    Ui.Errors.clear();
    Answers->DatasetShown.clear();
    EXPECT_EQ(PrintDocument(), K.Labels);
    ASSERT_GE(Env.Fakes.Messages->Shown.size(), 1);
    EXPECT_EQ(Env.Fakes.Messages->Shown[0].Text, Question);
    EXPECT_EQ(Env.Fakes.Messages->Shown[0].Buttons, platform::mbYes | platform::mbNo | platform::mbCancel);
    ASSERT_EQ(Ui.Errors.size(), K.Errors);
    if (K.Errors)
      ExpectOwnWords(Ui.Errors[0], GetLangText(QStringLiteral("IDS_CANNOTOPENDATABASE")) +
                                     QStringLiteral("\r\n\r\n") +
                                     FormatLangText(QStringLiteral("IDS_DQ_ABGELEHNT"), {Where()}));
  }
  // Reopened: the serial print ran over the records, and the next Ctrl+P
  // asks nothing more.
  ASSERT_NE(Doc.Connector.DataSet(), nullptr);
  EXPECT_EQ(Answers->DatasetShown.size(), 1u);
  EXPECT_FALSE(Doc.Connector.Unopened());
  Env.Fakes.Messages->Clear();
  EXPECT_EQ(PrintDocument(), 3);
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty()) << Env.Fakes.Messages->Texts().join('\n').toStdString();
}

// The server stopped after the records were read: Ctrl+P says so and
// prints the records read before only when the user wants them. Opening
// the source again names the silent server without asking a password.
TEST_F(LostSourcePrint, AStoppedServerIsNamedBeforeItsOldRecordsPrint)
{
  if (!StartServer(QStringLiteral("geheim")))
    SKIP_WITHOUT_POSTGRES(Server);
  ASSERT_TRUE(Doc.Connector.OpenDataSource());
  ASSERT_NE(Doc.Connector.DataSet(), nullptr);
  Env.Fakes.Messages->Clear();
  EXPECT_EQ(PrintDocument(), 3) << "a server that answers asks nothing";
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty());

  // A data choice left open while the server stops: the next read names
  // the server before the driver's lines.
  auto Open = OpenSourceConnection(dskOther, QString(), Server.Link(), [](const QString&, QString& P) {
    P = QStringLiteral("geheim");
    return true;
  });
  Server.Stop();
  try {
    TDataSet D;
    Open->Run(TQuerySpec{QStringLiteral("kunden"), QString(), 1}, D, nullptr);
    ADD_FAILURE() << "read from a stopped server";
  } catch (const Exception& E) {
    ExpectOwnWords(E.Message(), FormatLangText(QStringLiteral("IDS_DQ_SERVERWEG"), {Where()}));
  }

  const QString Question = FormatLangText(QStringLiteral("IDS_ETIKETTPRINTER15"), {Where(), 3});
  for (const int Answer : {int(platform::mbNo), int(platform::mbYes)}) {
    Env.Fakes.Messages->Clear();
    Env.Fakes.Messages->Answers.push_back(Answer);
    EXPECT_EQ(PrintDocument(), Answer == platform::mbYes ? 3 : 0);
    ASSERT_GE(Env.Fakes.Messages->Shown.size(), 1);
    EXPECT_EQ(Env.Fakes.Messages->Shown[0].Text, Question);
    EXPECT_EQ(Env.Fakes.Messages->Shown[0].Type, platform::MsgType::Confirmation);
  }

  const int Prompts = Ui.Prompts.size();
  Ui.Errors.clear();
  EXPECT_FALSE(Doc.Connector.ChangeFilter());
  ASSERT_EQ(Ui.Errors.size(), 1);
  EXPECT_EQ(Ui.Errors[0], FormatLangText(QStringLiteral("IDS_DQ_SERVERWEG"), {Where()}));
  EXPECT_EQ(Ui.Prompts.size(), Prompts) << "no password for a server that is not there";
  EXPECT_NE(Doc.Connector.DataSet(), nullptr) << "the records read before stay";
}

} // namespace printing_lost_source_print_test_cases
