// Public workbooks that no one here wrote, every number cell with a format
// of its own compared with the text an independent reader shows for it
// (SheetJS 0.18.5, tests/data/sheetformats/sheetjs-display.tsv), under
// English (US) and German separators: codes with literal dashes, zero
// sections, columns of several formats, shares, 18-digit numbers. Dates
// are left out (the program shows them in the user's short date).
#include "DataSourceSupport.h"
#include "common/FakeServices.h"

#include "core/Localizer.h"
#include "printing/BiffWorkbook.h"
#include "printing/DataSet.h"
#include "printing/DataSetRecords.h"
#include "printing/DataSources.h"
#include "printing/SourceConnection.h"

#include <QFile>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>

#include <optional>

namespace printing_sheet_workbooks_test_cases {

namespace {

const QString Folder = QStringLiteral(QUIRA_TEST_DATA "/sheetformats/");

struct TShown
{
  int Row, Col;
  QString Value, Format, Text;
};

struct TSheetCells
{
  QString File, Sheet;
  int Top = 0, Left = 0;
  QList<TShown> Cells;
};

QList<TSheetCells> Reference()
{
  QFile F(Folder + QStringLiteral("sheetjs-display.tsv"));
  EXPECT_TRUE(F.open(QIODevice::ReadOnly));
  QList<TSheetCells> Out;
  for (const QByteArray& Line : F.readAll().split('\n')) {
    const QStringList P = QString::fromUtf8(Line).split(u'\t');
    if (P.size() == 5 && P[0] == u'#')
      Out.append(TSheetCells{P[1], P[2], P[3].toInt(), P[4].toInt(), {}});
    else if (P.size() == 5 && !Out.isEmpty())
      Out.back().Cells.append(TShown{P[0].toInt(), P[1].toInt(), P[2], P[3], P[4]});
  }
  return Out;
}

// SheetJS's English text under German separators.
QString German(const QString& English)
{
  QString Out = English;
  for (QChar& C : Out)
    C = C == u'.' ? u',' : C == u',' ? u'.' : C;
  return Out;
}

// Where SheetJS's text is not the spreadsheet's: it rounds from the binary
// value (1.26805 shows 1.2680; the spreadsheet's 15 digits give 1.2681).
std::optional<QString> SpreadsheetText(const TShown& C)
{
  if (C.Format == u"0.0000" && C.Value == u"1.26805")
    return QStringLiteral("1.2681");
  return std::nullopt;
}

} // namespace

TEST(SheetWorkbooks, NumberCellsShowAsAnIndependentReaderShowsThem)
{
  FakeServices Fakes;
  const QLocale Saved;
  const QList<TSheetCells> Sheets = Reference();
  ASSERT_GE(Sheets.size(), 7);
  int Compared = 0;
  for (const bool InGerman : {false, true}) {
    QLocale::setDefault(InGerman ? QLocale(QLocale::German, QLocale::Germany)
                                 : QLocale(QLocale::English, QLocale::UnitedStates));
    for (const TSheetCells& S : Sheets) {
      SCOPED_TRACE((S.File + u' ' + S.Sheet).toStdString());
      TDataSet D;
      datasource::ReadXlsTable(Folder + S.File, S.Sheet + u'$', D);
      for (const TShown& C : S.Cells) {
        // Dates and times show in the user's short date.
        if (TBiffWorkbook::FormatKind(C.Format) != TBiffNumberFormat::Plain)
          continue;
        const QString English = SpreadsheetText(C).value_or(C.Text);
        const QString Expected = InGerman ? German(English) : English;
        // A heading names its field in one form in every language (a
        // second of the same name gets a number after it).
        const QString Shown = C.Row == S.Top ? D.Fields.value(C.Col - S.Left).Name
                                             : D.DisplayText(C.Row - S.Top - 1, C.Col - S.Left);
        if (C.Row == S.Top)
          EXPECT_TRUE(Shown.contains(QRegularExpression(u'^' + QRegularExpression::escape(English.trimmed()) +
                                                        QStringLiteral("[0-9]*$"))))
            << Shown.toStdString() << " " << English.toStdString();
        else
          EXPECT_EQ(Shown, Expected) << "row " << C.Row << " column " << C.Col << " "
                                     << C.Format.toStdString() << " " << C.Value.toStdString();
        ++Compared;
      }
    }
  }
  QLocale::setDefault(Saved);
  EXPECT_EQ(Compared, 2 * 7993);
}

} // namespace printing_sheet_workbooks_test_cases
