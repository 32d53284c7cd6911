// The Database menu of the label edition: its items work on the active
// document's data connection and open the data-source dialogs.
#include "EditorEnv.h"

#include <gtest/gtest.h>

#include "core/PrinterSupport.h"
#include "core/ui/ZRTValidateEdit.h"
#include "printing/PrintAnswers.h"
#include "printing/RSCatcher.h"
#include "printing/ui/DataSourceUi.h"
#include "printing/ui/DatasetDruckDlg.h"
#include "printing/ui/PrintDialogsUi.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

namespace editor_database_menu_test_cases {

namespace {

// The user of the data-source dialogs, scripted: the chooser yields a text
// file, the data choice takes its table.
class ScriptedDataSourceUi : public TDataSourceUi
{
public:
  QString File;
  int ChooserCalls = 0;
  int DataCalls = 0;
  bool DataOk = true;
  QStringList Errors;
  QStringList Warnings;

  bool ChooseSource(int& Kind, QString& F, QString& Link) override
  {
    ++ChooserCalls;
    Kind = dskText;
    F = File;
    Link.clear();
    return true;
  }
  bool ChooseData(TChooseDataRequest& R) override
  {
    ++DataCalls;
    R.Table = R.Source->Tables().value(0);
    R.Source->Run(TQuerySpec{R.Table, R.Criteria, R.SortColumn}, *R.DataSet, nullptr);
    return DataOk;
  }
  bool AskPassword(const QString&, QString&) override { return false; }
  std::unique_ptr<TReadProgress> Progress() override { return nullptr; }
  void ShowError(const QString& Text) override { Errors << Text; }
  void ShowWarning(const QString& Text) override { Warnings << Text; }
  void ShowMessage(const QString&) override {}
};

class DatabaseMenu : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    Ui.File = Dir.filePath(QStringLiteral("adressen.csv"));
    QFile f(Ui.File);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Name,Ort\r\nAbel,Bonn\r\nMeier,Köln\r\nZorn,Ulm\r\n");
    f.close();
    // What the label edition installs at start.
    SetDataConnectionFactory(&NewDataBaseConnector);
    SetDataSourceUi(&Ui);
  }
  void TearDown() override
  {
    SetDataSourceUi(nullptr);
    SetDataConnectionFactory(nullptr);
  }

  QAction* Item(TMaster& M, const char* Name) { return M.Action(QString::fromLatin1(Name)); }
  // Opening the menu refreshes its items.
  void OpenMenu(TMaster& M) { emit M.Menu(QStringLiteral("mnuDatenbank"))->aboutToShow(); }
  // Which of open, close and filter are enabled.
  std::vector<bool> Enabled(TMaster& M)
  {
    OpenMenu(M);
    return {Item(M, "mnuDatenbankOeffnen")->isEnabled(), Item(M, "mnuDatenbankSchliessen")->isEnabled(),
            Item(M, "mnuDatenFiltern")->isEnabled()};
  }

  TEditorEnv Env;
  QTemporaryDir Dir;
  ScriptedDataSourceUi Ui;
};

using Flags = std::vector<bool>;

// Runs Command and cancels the modal dialog it opens; the dialog's object
// name, empty when none came up.
QString CancelledDialog(const std::function<void()>& Command)
{
  QString seen;
  QTimer::singleShot(0, [&seen] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      seen = d->objectName();
      d->reject();
    }
  });
  Command();
  return seen;
}

} // namespace

TEST_F(DatabaseMenu, OpenAttachesRecordsThenFilterAndCloseWorkOnThem)
{
  auto m = Env.MakeMaster(TEdition::Label);
  TChild* c = m->NewChild();
  QCoreApplication::sendPostedEvents();
  ASSERT_NE(c->Connector(), nullptr);
  EXPECT_TRUE(m->Menu(QStringLiteral("mnuDatenbank"))->menuAction()->isVisible());
  EXPECT_EQ(Enabled(*m), (Flags{true, false, false}));

  Item(*m, "mnuDatenbankOeffnen")->trigger();
  EXPECT_TRUE(Ui.Errors.isEmpty()) << Ui.Errors.join('\n').toStdString();
  EXPECT_EQ(Ui.ChooserCalls, 1);
  ASSERT_NE(c->Connector()->DataSet(), nullptr);
  EXPECT_EQ(c->Connector()->DataSet()->RecordCount(), 3);
  EXPECT_EQ(c->Connector()->SourceName(), Ui.File);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(Enabled(*m), (Flags{false, true, true}));

  Item(*m, "mnuDatenFiltern")->trigger();
  EXPECT_EQ(Ui.ChooserCalls, 1) << "filtering asks for no new source";
  EXPECT_EQ(Ui.DataCalls, 2);
  ASSERT_NE(c->Connector()->DataSet(), nullptr);

  Item(*m, "mnuDatenbankSchliessen")->trigger();
  EXPECT_EQ(c->Connector()->DataSet(), nullptr);
  EXPECT_EQ(Enabled(*m), (Flags{true, false, false}));
}

// Attaching, filtering anew and closing the source change the document, so
// closing its window asks before the connection is dropped; a choice the
// user cancelled changes nothing.
TEST_F(DatabaseMenu, SourceChangesMarkTheDocumentModified)
{
  auto m = Env.MakeMaster(TEdition::Label);
  TChild* c = m->NewChild();
  QCoreApplication::sendPostedEvents();
  const struct
  {
    const char* Item;
    bool DataOk;
    bool Modified;
  } Steps[] = {{"mnuDatenbankOeffnen", false, false},
               {"mnuDatenbankOeffnen", true, true},
               {"mnuDatenFiltern", false, false},
               {"mnuDatenFiltern", true, true},
               {"mnuDatenbankSchliessen", true, true}};
  for (const auto& S : Steps) {
    c->SetModified(false);
    Ui.DataOk = S.DataOk;
    OpenMenu(*m);
    Item(*m, S.Item)->trigger();
    EXPECT_EQ(c->Session().Modified, S.Modified) << S.Item << (S.DataOk ? " OK" : " cancelled");
  }
  c->SetModified(false);
}

// The commands reach the program's own dialogs: the source chooser, and
// the data choice for a document with records.
TEST_F(DatabaseMenu, CommandsOpenTheDataSourceDialogs)
{
  auto m = Env.MakeMaster(TEdition::Label);
  TChild* c = m->NewChild();
  QCoreApplication::sendPostedEvents();
  TQtDataSourceUi Dialogs;
  SetDataSourceUi(&Dialogs);
  OpenMenu(*m);
  EXPECT_EQ(CancelledDialog([&] { Item(*m, "mnuDatenbankOeffnen")->trigger(); }),
            QStringLiteral("OpenDBVorAuswahl"));
  EXPECT_EQ(c->Connector()->DataSet(), nullptr) << "cancelled: nothing attached";

  SetDataSourceUi(&Ui);
  Item(*m, "mnuDatenbankOeffnen")->trigger();
  ASSERT_NE(c->Connector()->DataSet(), nullptr);
  SetDataSourceUi(&Dialogs);
  OpenMenu(*m);
  EXPECT_EQ(CancelledDialog([&] { Item(*m, "mnuDatenFiltern")->trigger(); }),
            QStringLiteral("ChooseDataDlg"));
  ASSERT_NE(c->Connector()->DataSet(), nullptr) << "cancel keeps the records";
  EXPECT_EQ(c->Connector()->DataSet()->RecordCount(), 3);
}

// Without a document nothing can be opened, closed or filtered; the
// editions without a data connection never enable the items.
TEST_F(DatabaseMenu, ItemsAreDisabledWithoutADocument)
{
  auto m = Env.MakeMaster(TEdition::Label);
  EXPECT_FALSE(m->Menu(QStringLiteral("mnuDatenbank"))->menuAction()->isVisible());
  for (const char* n : {"mnuDatenbankOeffnen", "mnuDatenbankSchliessen", "mnuDatenFiltern"})
    EXPECT_FALSE(Item(*m, n)->isEnabled()) << n;
  EXPECT_EQ(Enabled(*m), (Flags{false, false, false}));
  Item(*m, "mnuDatenbankOeffnen")->trigger();
  EXPECT_EQ(Ui.ChooserCalls, 0);

  // The last document closed: disabled again.
  m->NewChild();
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(Item(*m, "mnuDatenbankOeffnen")->isEnabled());
  m->ActiveChild()->mnuSchliessenClick();
  QCoreApplication::sendPostedEvents();
  EXPECT_FALSE(Item(*m, "mnuDatenbankOeffnen")->isEnabled());

  m.reset();
  SetDataConnectionFactory(nullptr);
  auto card = Env.MakeMaster(TEdition::BusinessCard);
  TChild* c = card->NewChild();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(c->Connector(), nullptr);
  EXPECT_EQ(Enabled(*card), (Flags{false, false, false}));
}

// Printing a document with records attached asks through the serial print
// dialog, for all of its records; without records the print wizard asks.
TEST_F(DatabaseMenu, PrintWithRecordsOpensTheSerialPrintDialog)
{
  FakePrinterList Printer;
  InstallPrintDialogs();
  {
    auto m = Env.MakeMaster(TEdition::Label);
    TChild* c = m->NewChild();
    TEtikett Sheet;
    Sheet.AnzahlX = 2;
    Sheet.AnzahlY = 2;
    Sheet.Breite = 90;
    Sheet.Hoehe = 130;
    c->SetEtikett(Sheet);
    QCoreApplication::sendPostedEvents();
    auto print = [&] { m->Action(QStringLiteral("mnuDrucken"))->trigger(); };
    EXPECT_EQ(CancelledDialog(print), QStringLiteral("DlgDruckauswahl"));

    OpenMenu(*m);
    Item(*m, "mnuDatenbankOeffnen")->trigger();
    ASSERT_NE(c->Connector()->DataSet(), nullptr);
    QString seen, last;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!d)
        return;
      seen = d->objectName();
      if (auto* s = qobject_cast<TDatasetDruckDlg*>(d))
        last = s->edDSBis->text();
      d->reject();
    });
    print();
    EXPECT_EQ(seen, QStringLiteral("DatasetDruckDlg"));
    EXPECT_EQ(last, QStringLiteral("3")) << "the dialog offers the document's three records";
    EXPECT_TRUE(Printer->LogOf("BeginDoc").isEmpty()) << "cancelled: nothing printed";
    EXPECT_TRUE(m->isEnabled());
  }
  SetPrintAnswers(nullptr);
  FreePrinterSupport();
}
} // namespace editor_database_menu_test_cases
