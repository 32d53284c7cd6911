// Journey 16, label edition, a PostgreSQL server as data source (a server
// of the journey's own, a password user): Database > Open, "andere
// Datenquelle", the link typed into the data link dialog, the password
// asked, the data choice showing no table before a view is chosen in it,
// whose decimal amounts show with two decimals; a rich text of two fields;
// the records printed to a PDF
// (pdftotext reads "1234,50" and "10,00"). The document saved, closed and
// opened again with a wrong password: the program says it could not
// reconnect, and Ctrl+P asks before the fields would print as their names;
// "Ja" asks the password again and prints the records. Then the server is
// stopped: Ctrl+P names the silent server and "Nein" prints nothing, and
// Database > Filter says that the server does not answer, without asking a
// password.
#include "Journey.h"

#include "../printing/PostgresServer.h"

#include "document/EinzelEtikett.h"
#include "editor/ui/Child.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/Master.h"
#include "platform/CanvasPrinter.h"
#include "printing/DataSet.h"
#include "printing/RSCatcher.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>

namespace journeys_journey16_data_server_cases {

using namespace journey;

namespace {

const QStringList Amounts = {
  "CREATE TABLE betraege (id INTEGER, nachname VARCHAR(20), betrag NUMERIC(10,2))",
  "INSERT INTO betraege VALUES (1, 'Abel', 1234.50), (2, 'Zorn', 10.00), (3, 'Meier', 0.00)",
  "CREATE VIEW grosse_betraege AS SELECT nachname, betrag FROM betraege WHERE betrag > 5",
};

// The password dialog: Text typed, Return.
WindowHandler Password(const QString& Text)
{
  return [Text](QWidget* dlg) {
    ExpectOnScreen(dlg, QStringLiteral("password dialog"));
    auto* edit = dlg->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    ASSERT_TRUE(WaitFor([&] { return edit->hasFocus(); })) << "the password field has no keyboard focus";
    Type(Text);
    EXPECT_EQ(edit->text(), Text) << "the password typed did not reach its field whole";
    Key(Qt::Key_Return);
  };
}

// The serial print dialog on the PDF printer through to "Drucken", then the
// PDF's name.
std::vector<WindowHandler> SerialPrintTo(const QString& Pdf)
{
  return {[](QWidget* dlg) {
            ExpectOnScreen(dlg, QStringLiteral("serial print dialog"));
            auto* printers = Find<QComboBox>(dlg, QStringLiteral("cbDrucker"));
            ASSERT_NE(printers, nullptr);
            if (printers->currentText() != platform::PdfPrinterName())
              ChooseInCombo(printers, platform::PdfPrinterName());
            auto* next = Find<QPushButton>(dlg, QStringLiteral("BtnWeiter"));
            ASSERT_NE(next, nullptr);
            for (int i = 0; i < 5 && dlg->isVisible(); ++i) {
              Click(next);
              Settle();
            }
          },
          [Pdf](QWidget* save) {
            ExpectOnScreen(save, QStringLiteral("PDF file dialog"));
            EnterFileName(save, Pdf);
          }};
}

// The question box: its text kept, answered with the button Caption.
WindowHandler Answer(QString* Text, const QString& Caption)
{
  return [Text, Caption](QWidget* box) {
    auto* message = qobject_cast<QMessageBox*>(box);
    ASSERT_NE(message, nullptr);
    ExpectOnScreen(message, QStringLiteral("question"));
    *Text = message->text();
    SaveScreen(Caption);
    ClickButtonCaptioned(message, Caption);
  };
}

} // namespace

TEST(Journey16DataServer, ViewAmountsAndALostServer)
{
  TestPostgresServer server;
  if (!server.Start(QStringLiteral("geheim")))
    SKIP_WITHOUT_POSTGRES(server);
  ASSERT_EQ(server.Exec(Amounts), QString());
  const QString where = server.User + u'@' + server.Host() + QStringLiteral("/postgres");
  const QString first = QDir(HomeFolder()).filePath(QStringLiteral("betraege.pdf"));
  const QString again = QDir(HomeFolder()).filePath(QStringLiteral("wieder.pdf"));
  const QString document = QDir(HomeFolder()).filePath(QStringLiteral("betraege.lzq"));
  QString reconnectQuestion, silentQuestion, reopenMessage, filterMessage;

  WithNewAddressLabels([&](TMaster* m, TChild* c) {
    WaitForDatabaseMenu(m);

    // Database > Open: the server through the data link dialog, the
    // password, the view in the data choice.
    InTurn(
      [] {
        ChooseMenu({QStringLiteral("mnuDatenbank"), QStringLiteral("mnuDatenbankOeffnen")});
      },
      {[&](QWidget* chooser) {
         ExpectOnScreen(chooser, QStringLiteral("source chooser"));
         WithModal([&] { ClickButton(chooser, QStringLiteral("BtnAndereQuelle")); },
                   [&](QWidget* link) {
                     ExpectOnScreen(link, QStringLiteral("data link dialog"));
                     ChooseInCombo(Find<QComboBox>(link, QStringLiteral("cbTreiber")),
                                   QStringLiteral("PostgreSQL-Server"));
                     Retype(Find(link, QStringLiteral("edServer")), server.Host());
                     Retype(Find(link, QStringLiteral("edDatenbank")), QStringLiteral("postgres"));
                     Retype(Find(link, QStringLiteral("edBenutzer")), server.User);
                     SaveScreen(QStringLiteral("data link"));
                     ClickButton(link, QStringLiteral("BtnOK"));
                   });
       },
       Password(QStringLiteral("geheim")),
       [](QWidget* choice) {
         ExpectOnScreen(choice, QStringLiteral("data choice"));
         auto* tables = Find<QListWidget>(choice, QStringLiteral("liTabellen"));
         ASSERT_NE(tables, nullptr);
         const QList<QListWidgetItem*> view =
           tables->findItems(QStringLiteral("grosse_betraege"), Qt::MatchExactly);
         ASSERT_EQ(view.size(), 1) << "the view is listed with the tables";
         auto* grid = Find<QTableView>(choice, QStringLiteral("grid"));
         ASSERT_NE(grid, nullptr);
         // No table is read before one is chosen.
         EXPECT_TRUE(tables->selectedItems().isEmpty());
         EXPECT_TRUE(!grid->model() || grid->model()->rowCount() == 0);
         auto* info = Find<QLabel>(choice, QStringLiteral("laInfotext"));
         ASSERT_NE(info, nullptr);
         EXPECT_EQ(info->text(), QStringLiteral("Bitte wählen Sie zuerst eine Tabelle aus."));
         SaveScreen(QStringLiteral("no table chosen"));
         Click(tables->viewport(), tables->visualItemRect(view[0]).center());
         ASSERT_TRUE(WaitFor([&] { return grid->model() && grid->model()->rowCount() == 2; }))
           << "the view's two records";
         EXPECT_EQ(grid->model()->index(0, 1).data().toString(), QStringLiteral("1234,50"));
         EXPECT_EQ(grid->model()->index(1, 1).data().toString(), QStringLiteral("10,00"));
         ExpectOnScreen(choice, QStringLiteral("data choice with the view"));
         SaveScreen(QStringLiteral("view chosen"));
         XClick(Find<QPushButton>(choice, QStringLiteral("BtnOK")));
         EXPECT_TRUE(WaitFor([&] { return !choice->isVisible(); }));
       },
       [](QWidget* note) {
         ExpectOnScreen(note, QStringLiteral("fields note"));
         XKeys(QStringLiteral("Return"));
         EXPECT_TRUE(WaitFor([&] { return !note->isVisible(); }));
       }});
    ASSERT_NE(c->Connector()->DataSet(), nullptr);
    ASSERT_EQ(c->Connector()->DataSet()->RecordCount(), 2);

    // "<nachname>: <betrag>" in a rich text.
    QWidget* area = c->MMWin->viewport();
    ClickButton(m, QStringLiteral("cmdRTF"));
    WithModal([&] { Drag(area, At(c, 2, 2), At(c, 68, 17)); },
              [](QWidget* dlg) {
                ExpectOnScreen(dlg, QStringLiteral("rich-text dialog"));
                InsertField(dlg, QStringLiteral("nachname"));
                Type(QStringLiteral(": "));
                InsertField(dlg, QStringLiteral("betrag"));
                ClickButton(dlg, QStringLiteral("BtnOK"));
              });
    Settle();
    ASSERT_EQ(c->ActiveDesign()->GetFigureCount(), 1);

    ASSERT_TRUE(WaitFor([&] { return XKeyboardWindow() == m->winId(); }));
    InTurn([] { XKeys(QStringLiteral("ctrl+p")); }, SerialPrintTo(first));
    ASSERT_TRUE(WaitFor([&] { return QFileInfo(first).size() > 0 && m->isEnabled(); }, 60000));
    Settle();

    // Saved, closed, and opened again with a wrong password.
    InTurn([] { XKeys(QStringLiteral("ctrl+s")); }, {[&](QWidget* save) {
             ExpectOnScreen(save, QStringLiteral("save dialog"));
             EnterFileName(save, document);
           }});
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(document) && !c->Session().Modified; }));
    ChooseMenu({QStringLiteral("mnuDatei"), QStringLiteral("mnuSchliessen")});
    ASSERT_TRUE(WaitFor([&] { return m->ChildCount() == 0; }));
    InTurn(
      [] {
        ChooseMenu({QStringLiteral("mnuDatei"), QStringLiteral("mnuOeffnen")});
      },
      {[&](QWidget* open) {
         ExpectOnScreen(open, QStringLiteral("open dialog"));
         EnterFileName(open, document);
       },
       Password(QStringLiteral("falsch")),
       [&](QWidget* box) {
         auto* message = qobject_cast<QMessageBox*>(box);
         ASSERT_NE(message, nullptr);
         ExpectOnScreen(message, QStringLiteral("reconnect message"));
         reopenMessage = message->text();
         SaveScreen(QStringLiteral("wrong password"));
         ClickButtonCaptioned(message, QStringLiteral("OK"));
       }});
    ASSERT_TRUE(WaitFor([&] { return m->ChildCount() == 1; }));
    c = ActiveDocument();
    ASSERT_EQ(c->Connector()->DataSet(), nullptr);

    // Ctrl+P: the question, "Ja", the password, the serial print.
    ASSERT_TRUE(WaitFor([&] { return XKeyboardWindow() == m->winId(); }));
    std::vector<WindowHandler> reconnect{Answer(&reconnectQuestion, QStringLiteral("Ja")),
                                         Password(QStringLiteral("geheim"))};
    for (const WindowHandler& h : SerialPrintTo(again))
      reconnect.push_back(h);
    InTurn([] { XKeys(QStringLiteral("ctrl+p")); }, reconnect);
    ASSERT_TRUE(WaitFor([&] { return QFileInfo(again).size() > 0 && m->isEnabled(); }, 60000));
    Settle();
    ASSERT_NE(c->Connector()->DataSet(), nullptr);

    // The server stops: Ctrl+P names it, "Nein" prints nothing; the filter
    // cannot reach it and asks no password.
    server.Stop();
    ASSERT_TRUE(WaitFor([&] { return XKeyboardWindow() == m->winId(); }));
    InTurn([] { XKeys(QStringLiteral("ctrl+p")); }, {Answer(&silentQuestion, QStringLiteral("Nein"))});
    Settle();
    InTurn(
      [] {
        ChooseMenu({QStringLiteral("mnuDatenbank"), QStringLiteral("mnuDatenFiltern")});
      },
      {[&](QWidget* box) {
        auto* message = qobject_cast<QMessageBox*>(box);
        ASSERT_NE(message, nullptr) << "a message, no password dialog";
        ExpectOnScreen(message, QStringLiteral("server message"));
        filterMessage = message->text();
        SaveScreen(QStringLiteral("server gone"));
        ClickButtonCaptioned(message, QStringLiteral("OK"));
      }});
    Settle();
    EXPECT_NE(c->Connector()->DataSet(), nullptr) << "the records read before stay";
  });

  EXPECT_EQ(QDir(HomeFolder()).entryList({QStringLiteral("*.pdf")}),
            QStringList({QStringLiteral("betraege.pdf"), QStringLiteral("wieder.pdf")}))
    << "nothing printed after \"Nein\"";
  for (const QString& pdf : {first, again}) {
    const QString text = PdfText(pdf).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Abel: 1234,50"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Zorn: 10,00"))) << text.toStdString();
    EXPECT_FALSE(text.contains(u'<')) << "a field name on paper: " << text.toStdString();
  }
  EXPECT_TRUE(reopenMessage.startsWith(
    QStringLiteral(
      "Die Datenbankverbindung konnte nicht wiederhergestellt werden.\r\n\r\nDer Datenbankserver hat die "
      "Anmeldung für %1 abgelehnt.\r\n\r\n")
      .arg(where)))
    << reopenMessage.toStdString();
  EXPECT_FALSE(reopenMessage.contains(u'\t')) << reopenMessage.toStdString();
  EXPECT_EQ(
    reconnectQuestion,
    QStringLiteral("Die Datenquelle des Dokuments konnte nicht geöffnet werden. Ohne sie werden diese "
                   "Felder des Designs mit ihren Namen gedruckt: nachname, betrag. Soll die Datenquelle "
                   "erneut geöffnet werden? (Ja: erneut öffnen, Nein: trotzdem drucken)"));
  EXPECT_EQ(
    silentQuestion,
    QStringLiteral("Der Datenbankserver %1 antwortet nicht. Gedruckt werden die Datensätze, die beim "
                   "Öffnen der Datenquelle gelesen wurden (2); spätere Änderungen fehlen. Trotzdem drucken?")
      .arg(where));
  EXPECT_EQ(
    filterMessage,
    QStringLiteral("Der Datenbankserver %1 antwortet nicht. Ist er gestartet und erreichbar?").arg(where));
}

} // namespace journeys_journey16_data_server_cases
