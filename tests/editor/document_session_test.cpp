// The document session without any widget: its designs, saving and loading
// through it, a CSV data source attached to it, and what it asks of a view.
#include "CsvSourceUi.h"
#include "EditorEnv.h"

#include <gtest/gtest.h>

#include "core/Exception.h"
#include "document/EinzelEtikett.h"
#include "document/EtikettFiler.h"
#include "document/Rechteck.h"
#include "editor/DocumentSession.h"
#include "printing/RSCatcher.h"
#include "printing/SourceConnection.h"
#include "specials/RecordSource.h"

#include <QFile>
#include <QTemporaryDir>

namespace editor_document_session_test_cases {
namespace {

// A window as the session sees it: it logs the notices and answers the
// colour dialog.
class LoggingView : public TDocumentSessionView
{
public:
  QStringList Log;
  TColor Answer = 0x123456;
  void FileNameChanged() override { Log << QStringLiteral("file"); }
  void DesignListChanged() override { Log << QStringLiteral("list"); }
  void ActiveDesignChanged() override { Log << QStringLiteral("active"); }
  void DocumentSaved() override { Log << QStringLiteral("saved"); }
  bool ExecuteColorDlg(TColor& Color) override
  {
    Color = Answer;
    return true;
  }
};

class DocumentSession : public ::testing::Test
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

  QStringList Captions(TDocumentSession& S)
  {
    QStringList c;
    for (int i = 0; i < S.DesignCount(); ++i)
      c << S.DesignCaption(i);
    return c;
  }

  TEditorEnv Env;
  QTemporaryDir Dir;
  CsvSourceUi Ui;
};

} // namespace

TEST_F(DocumentSession, KeepsItsDesignsAndTheActiveOneWithoutAWindow)
{
  TDocumentSession S;
  ASSERT_EQ(S.DesignCount(), 1) << "a new document has one design";
  EXPECT_EQ(S.ActiveDesign(), &S.Design(0));
  EXPECT_FALSE(S.Modified);

  S.AddDesignTab();
  S.AddDesignTab();
  EXPECT_EQ(Captions(S), QStringList({"Design 1", "Design 2", "Design 3"}));
  EXPECT_EQ(S.ActiveIndex(), 2);
  EXPECT_TRUE(S.Modified);

  TEinzelEtikett* second = &S.Design(1);
  S.SetActiveDesign(1);
  ASSERT_TRUE(S.MoveDesign(1, -1));
  EXPECT_EQ(Captions(S), QStringList({"Design 2", "Design 1", "Design 3"}));
  EXPECT_EQ(S.ActiveDesign(), second) << "a moved design stays active";
  EXPECT_FALSE(S.MoveDesign(0, -1));

  S.RemoveDesign(0);
  EXPECT_EQ(Captions(S), QStringList({"Design 1", "Design 3"}));
  EXPECT_EQ(S.ActiveDesign(), &S.Design(0)) << "the design now in its place";
  // The first free number comes back.
  S.AddDesignTab();
  EXPECT_EQ(S.DesignCaption(2), QStringLiteral("Design 2"));
}

TEST_F(DocumentSession, SavesAndLoadsADocumentWithItsRecordsWithoutAWindow)
{
  const QString path = Dir.filePath(QStringLiteral("serie.lzq"));
  {
    TDocumentSession S;
    auto box = std::make_unique<TRechteck>(S.Context());
    box->SetDeviceRect(10, 10, 90, 50);
    S.ActiveDesign()->AddFigure(std::move(box), false);
    S.Etikett().SetLayout({70, 37, 0, 0, 0, 0, 3, 8});
    S.AddDesignTab();
    S.SetDesignCaption(1, QStringLiteral("Rückseite"));
    ASSERT_NE(S.Connector(), nullptr);
    ASSERT_TRUE(S.Connector()->OpenDataSource());
    S.FileName = path;
    S.FileNamed = true;
    ASSERT_TRUE(S.Save(false)) << "a named document is written without asking";
    EXPECT_FALSE(S.Modified);
    EXPECT_TRUE(S.Design(0).UndoList.Count() == 0);
  }

  TDocumentSession Back;
  EXPECT_EQ(Back.RecordSource(), nullptr) << "no records before the load";
  TEtikettFiler filer(Back);
  filer.Load(path);
  EXPECT_EQ(Captions(Back), QStringList({"Design 1", "Rückseite"}));
  EXPECT_EQ(Back.Design(0).GetFigureCount(), 1);
  EXPECT_EQ(Back.Design(1).GetFigureCount(), 0);
  EXPECT_EQ(Back.ActiveIndex(), 0);

  // What the field choice of the dialogs asks.
  TRecordSource* records = Back.RecordSource();
  ASSERT_NE(records, nullptr);
  QStringList names;
  for (const TRecordField& f : records->Fields())
    names << f.Name;
  EXPECT_EQ(names, QStringList({"Name", "Ort"}));
  records->First();
  QString value;
  ASSERT_TRUE(records->FieldValue(QStringLiteral("Ort"), value));
  EXPECT_EQ(value, QStringLiteral("Bonn"));
}

TEST_F(DocumentSession, AsksItsViewForWhatNeedsAWidget)
{
  TDocumentSession S;
  TColor c = 0;
  EXPECT_FALSE(S.ExecuteColorDlg(c)) << "without a view every dialog is cancelled";
  TRect r{1, 2, 3, 4};
  EXPECT_NO_THROW(S.InvalidateDeviceRect(r));
  EXPECT_GT(S.GetScaler().XToDevice(10), S.GetScaler().XToDevice(0)) << "a scaler of its own";

  LoggingView view;
  S.SetView(&view);
  ASSERT_TRUE(S.ExecuteColorDlg(c));
  EXPECT_EQ(c, view.Answer);

  // A second design on a sheet of two labels.
  S.Etikett().SetLayout({100, 100, 5, 5, 0, 0, 2, 1});
  S.AddDesignTab();
  S.SetFileName(Dir.filePath(QStringLiteral("a.lzq")));
  S.FileNamed = true;
  ASSERT_TRUE(S.Save(false));
  EXPECT_EQ(view.Log, QStringList({"list", "active", "file", "saved"}));
  S.SetView(nullptr);
}

// A file of many designs reaches the view as one list and one active
// design, at the end of loading, also when reading stops half way: a
// window that laid its tabs out again for each design took minutes for
// 9,000 of them.
TEST_F(DocumentSession, LoadingTellsTheViewOfTheDesignsOnce)
{
  const QString path = Dir.filePath(QStringLiteral("viele.lzq"));
  {
    TDocumentSession S;
    // A sheet of 320 labels: a design for each of 300 of them.
    S.Etikett().SetLayout({10, 18, 5, 4, 0, 0, 20, 16});
    for (int i = 1; i < 300; ++i)
      S.AddDesignTab();
    S.SetDesignCaption(299, QStringLiteral("Letztes"));
    S.FileName = path;
    S.FileNamed = true;
    ASSERT_TRUE(S.Save(false));
  }
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray whole = f.readAll();
  f.close();
  const struct
  {
    const char* What;
    QByteArray Bytes;
    int Designs;
  } cases[] = {
    {"whole", whole, 300},
    // Cut inside the caption of the last design: 299 read, the window is dropped.
    {"cut short", whole.left(whole.indexOf("Letztes") + 3), 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const QString file = Dir.filePath(QStringLiteral("lesen.lzq"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(c.Bytes);
    out.close();
    TDocumentSession S;
    LoggingView view;
    S.SetView(&view);
    TEtikettFiler filer(S);
    try {
      filer.Load(file);
    } catch (const Exception&) {
    }
    EXPECT_EQ(view.Log, QStringList({"list", "active"}));
    EXPECT_EQ(S.DesignCount(), c.Designs);
    EXPECT_EQ(S.DesignCaption(1), QStringLiteral("Design 2"));
    S.SetView(nullptr);
  }
}

} // namespace editor_document_session_test_cases
