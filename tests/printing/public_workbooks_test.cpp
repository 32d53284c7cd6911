// Workbooks of other readers' test collections that bend the format (cell
// records of older versions in a newer sheet, strings continued across an
// empty CONTINUE record, LABELs without their flags, storages with a wrong
// byte order or mini-table count): each sheet reads every cell that the
// independent reader SheetJS reads in it (tests/data/workbooks/
// expected-display.jsonl), where the table puts it (its first used row
// names the fields), of its kind and value.
#include "DataSourceSupport.h"
#include "common/FakeServices.h"

#include "core/Exception.h"
#include "core/Localizer.h"
#include "printing/DataSources.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <climits>

namespace printing_public_workbooks_test_cases {

namespace {

const QString Folder = QStringLiteral(QUIRA_TEST_DATA "/workbooks/");

// Cells the program reads otherwise than SheetJS, rightly: a text whose
// characters go on after a byte left over at the end of a CONTINUE record
// (SheetJS reads that byte and the next record's flags as a character and
// loses the text's last one).
const struct
{
  const char* File;
  int Row, Col;
  const char* SheetJs;
  const char* Program;
} Differences[] = {
  {"edr_Test_git_issue_467_empty_continue_leftoverbytes.xls", 96, 0, "theLCĀsion", "theLCsion"},
  {"edr_Test_git_issue_467_empty_continue_leftoverbytes.xls", 96, 0, "européennes,201", "européennes,2016"},
};

// The one sheet of a worksheet file (a stream of records without a storage
// around it) is the program's "Worksheet".
QString ProgramSheetName(const QString& File, const QString& Sheet)
{
  return File == QStringLiteral("edr_Test_git_issue_368_header.xls") ? QStringLiteral("Worksheet") : Sheet;
}

// A spreadsheet's day number as a date: 1900 counts from 30 December 1899
// (after its 29 February 1900), 1904 from 1 January 1904.
QDate SheetDay(double V, bool Date1904)
{
  return Date1904 ? QDate(1904, 1, 1).addDays(qint64(V)) : QDate(1899, 12, 30).addDays(qint64(V));
}

class PublicWorkbooks : public ::testing::Test
{
protected:
  void SetUp() override { ResetLocalizer(); }
  FakeServices Fakes;
};

} // namespace

TEST_F(PublicWorkbooks, EveryCellOtherReadersReadIsInItsPlace)
{
  QFile Expected(Folder + QStringLiteral("expected-display.jsonl"));
  ASSERT_TRUE(Expected.open(QIODevice::ReadOnly));
  int Files = 0, Cells = 0;
  for (const QByteArray& Line : Expected.readAll().split('\n')) {
    if (Line.trimmed().isEmpty())
      continue;
    const QJsonObject Book = QJsonDocument::fromJson(Line).object();
    const QString Name = Book[QStringLiteral("file")].toString();
    const bool Date1904 = Book[QStringLiteral("date1904")].toBool();
    SCOPED_TRACE(Name.toStdString());
    ++Files;
    const QString File = Folder + Name;
    QStringList Sheets;
    for (const QJsonValue S : Book[QStringLiteral("sheets")].toArray())
      Sheets << ProgramSheetName(Name, S.toObject()[QStringLiteral("name")].toString()) + u'$';
    QStringList Tables;
    try {
      Tables = datasource::XlsTables(File);
    } catch (const Exception& E) {
      ADD_FAILURE() << E.Message().toStdString();
      continue;
    }
    EXPECT_EQ(Tables, Sheets);
    for (const QJsonValue SheetValue : Book[QStringLiteral("sheets")].toArray()) {
      const QJsonObject Sheet = SheetValue.toObject();
      const QString Table = ProgramSheetName(Name, Sheet[QStringLiteral("name")].toString()) + u'$';
      SCOPED_TRACE(Table.toStdString());
      TDataSet D;
      try {
        datasource::ReadXlsTable(File, Table, D);
      } catch (const Exception& E) {
        ADD_FAILURE() << E.Message().toStdString();
        continue;
      }
      // The table: from the first row and column that hold a value (an
      // empty text holds none) to the last.
      const QJsonArray All = Sheet[QStringLiteral("cells")].toArray();
      int Top = INT_MAX, Left = INT_MAX, Bottom = -1, Right = -1;
      for (const QJsonValue V : All) {
        const QJsonObject C = V.toObject();
        if (C[QStringLiteral("v")].toVariant() == QVariant(QString()))
          continue;
        const int R = C[QStringLiteral("r")].toInt(), Col = C[QStringLiteral("c")].toInt();
        Top = std::min(Top, R), Bottom = std::max(Bottom, R);
        Left = std::min(Left, Col), Right = std::max(Right, Col);
      }
      // A table of another size is one failure; the other sheets go on.
      EXPECT_GE(Bottom, 0);
      EXPECT_EQ(D.FieldCount(), Right - Left + 1);
      EXPECT_EQ(D.RecordCount(), Bottom - Top);
      if (Bottom < 0 || D.FieldCount() != Right - Left + 1 || D.RecordCount() != Bottom - Top)
        continue;
      for (const QJsonValue V : All) {
        const QJsonObject C = V.toObject();
        const int R = C[QStringLiteral("r")].toInt(), Col = C[QStringLiteral("c")].toInt();
        const QString Type = C[QStringLiteral("t")].toString();
        QString Text = C[QStringLiteral("v")].toString();
        for (const auto& Dif : Differences)
          if (Name == QLatin1String(Dif.File) && R == Dif.Row && Col == Dif.Col)
            Text.replace(QString::fromUtf8(Dif.SheetJs), QString::fromUtf8(Dif.Program));
        SCOPED_TRACE(testing::Message() << "row " << R << ", column " << Col);
        ++Cells;
        const int Field = Col - Left;
        if (R == Top) {
          // Texts name their fields; the program's names of numbers follow
          // the sheet's formats.
          if (Type == QStringLiteral("s") && !Text.trimmed().isEmpty()) {
            EXPECT_EQ(D.Fields[Field].Name, Text.trimmed());
          }
          continue;
        }
        const QVariant Got = D.Cell(R - Top - 1, Field);
        if (Type == QStringLiteral("s")) {
          if (Text.isEmpty())
            EXPECT_FALSE(Got.isValid()) << "an empty text is an empty value";
          else {
            EXPECT_EQ(Got.typeId(), QMetaType::QString);
            EXPECT_EQ(Got.toString().toStdString(), Text.toStdString());
          }
        } else if (Type == QStringLiteral("n")) {
          const double N = C[QStringLiteral("v")].toDouble();
          switch (Got.typeId()) {
          case QMetaType::QDate: EXPECT_EQ(Got.toDate(), SheetDay(N, Date1904)); break;
          case QMetaType::QDateTime: EXPECT_EQ(Got.toDateTime().date(), SheetDay(N, Date1904)); break;
          case QMetaType::LongLong:
          case QMetaType::Double: EXPECT_EQ(Got.toDouble(), N); break;
          // A column of texts and numbers holds each number as its text.
          case QMetaType::QString: EXPECT_FALSE(Got.toString().isEmpty()); break;
          default: ADD_FAILURE() << "a number read as " << Got.typeName();
          }
        } else
          EXPECT_TRUE(Got.isValid()) << Type.toStdString();
      }
    }
  }
  EXPECT_EQ(Files, 8);
  EXPECT_GT(Cells, 1500);
}

} // namespace printing_public_workbooks_test_cases
