// Journey 47, label edition on a German system: an Access 2010 database
// whose texts hold characters beyond 16 bits (tests/data/mdb/
// testEmoticonsV2010.accdb: "a", an emoji, "a"; its column "key" names each
// emoji's code point) is attached through the Database menu. The data
// choice shows each text whole, not "a??a"; a rich text takes the field and
// the 80 records print to a PDF, none as "a??a".
#include "Journey.h"

#include "document/EinzelEtikett.h"
#include "editor/ui/Child.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/Master.h"
#include "printing/DataSet.h"
#include "printing/RSCatcher.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>

namespace journeys_journey47_access_emoji_cases {

using namespace journey;

namespace {

// "a", the character of code point Key, "a".
QString EmojiText(qint64 Key)
{
  const char32_t C = char32_t(Key);
  return QStringLiteral("a") + QString::fromUcs4(&C, 1) + QStringLiteral("a");
}

} // namespace

TEST(Journey47AccessEmoji, TextsBeyondSixteenBitsShowAndPrintWhole)
{
  const QString file = QDir(HomeFolder()).filePath(QStringLiteral("emoji.accdb"));
  ASSERT_TRUE(QFile::copy(DataFile(QStringLiteral("mdb/testEmoticonsV2010.accdb")), file));
  const QString pdf = QDir(HomeFolder()).filePath(QStringLiteral("emoji.pdf"));
  QStringList shown;

  WithNewAddressLabels([&](TMaster* m, TChild* c) {
    WaitForDatabaseMenu(m);
    InTurn(
      [] {
        ChooseMenu({QStringLiteral("mnuDatenbank"), QStringLiteral("mnuDatenbankOeffnen")});
      },
      {FileSourceStep(QStringLiteral("BtnMSAccess"), file),
       [&](QWidget* choice) {
         ExpectOnScreen(choice, QStringLiteral("data choice"));
         auto* grid = Find<QTableView>(choice, QStringLiteral("grid"));
         ASSERT_NE(grid, nullptr);
         ASSERT_TRUE(WaitFor([&] { return grid->model() && grid->model()->rowCount() == 80; }))
           << "the grid shows the 80 records";
         const QAbstractItemModel* model = grid->model();
         ASSERT_EQ(model->columnCount(), 2);
         EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("data"));
         for (int r = 0; r < model->rowCount(); ++r) {
           const qint64 key = model->index(r, 0).data().toString().toLongLong();
           EXPECT_EQ(model->index(r, 1).data().toString(), EmojiText(key)) << "record " << r + 1;
           shown << EmojiText(key);
         }
         SaveScreen(QStringLiteral("data_choice"));
         XClick(Find<QPushButton>(choice, QStringLiteral("BtnOK")));
         EXPECT_TRUE(WaitFor([&] { return !choice->isVisible(); })) << "OK did not close the data choice";
       },
       CloseFieldsNote});
    ASSERT_NE(c->Connector(), nullptr);
    ASSERT_NE(c->Connector()->DataSet(), nullptr);
    ASSERT_EQ(c->Connector()->DataSet()->RecordCount(), 80);

    // A rich text of the field.
    QWidget* area = c->MMWin->viewport();
    ClickButton(m, QStringLiteral("cmdRTF"));
    WithModal([&] { Drag(area, At(c, 2, 2), At(c, 68, 20)); },
              [](QWidget* dlg) {
                ExpectOnScreen(dlg, QStringLiteral("rich-text dialog"));
                ChooseInCombo(Find<QComboBox>(dlg, QStringLiteral("cbSize")), QStringLiteral("12"));
                InsertField(dlg, QStringLiteral("data"));
                SaveScreen(QStringLiteral("text_with_field"));
                ClickButton(dlg, QStringLiteral("BtnOK"));
              });
    Settle();
    ASSERT_EQ(c->ActiveDesign()->GetFigureCount(), 1);

    PrintSerialToPdf(m, pdf);
  });

  // Every text on paper, none as "a??a". The PDF writer maps no glyph back
  // to a character beyond 16 bits: pdftotext reads each text as its two
  // "a" with the emoji's place between them.
  ASSERT_EQ(shown.size(), 80);
  const QString text =
    RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  EXPECT_FALSE(text.contains(QLatin1Char('?'))) << text.toStdString();
  static const QRegularExpression printed(QStringLiteral("(?<!\\S)a ?a(?!\\S)"));
  int labels = 0;
  for (auto it = printed.globalMatch(text); it.hasNext(); it.next())
    ++labels;
  EXPECT_EQ(labels, 80) << text.toStdString();
}

} // namespace journeys_journey47_access_emoji_cases
