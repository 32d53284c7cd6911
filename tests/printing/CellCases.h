#pragma once

// Cells of a data set as the grid shows them and as a label merges them,
// under German and English.

#include "printing/ColumnFormats.h"
#include "printing/DBValueFormatter.h"
#include "printing/DataSet.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <ctime>
#include <vector>

namespace cellcases {

// A cell: its row (0-based) and field, and how it shows.
struct Cell
{
  int Row;
  const char* Field;
  const char* German;
  const char* English;
};

// The system's clock in Berlin while the object lives.
class BerlinClock
{
public:
  BerlinClock() : FOld(qgetenv("TZ")), FHad(qEnvironmentVariableIsSet("TZ"))
  {
    qputenv("TZ", "Europe/Berlin");
    tzset();
  }
  ~BerlinClock()
  {
    if (FHad)
      qputenv("TZ", FOld);
    else
      qunsetenv("TZ");
    tzset();
  }

private:
  QByteArray FOld;
  bool FHad;
};

// Each cell of the set, in the grid and merged into a label, under German
// and English: Cases that do not show as expected are named.
inline void ExpectCells(TDataSet& D, const std::vector<Cell>& Cases)
{
  TColumnFormats{}.ApplyTo(D);
  const QLocale Saved;
  for (const bool German : {true, false}) {
    QLocale::setDefault(German ? QLocale(QLocale::German, QLocale::Germany)
                               : QLocale(QLocale::English, QLocale::UnitedStates));
    for (const Cell& C : Cases) {
      const int F = D.FindField(QLatin1String(C.Field));
      ASSERT_GE(F, 0) << C.Field;
      const QString Expected = QString::fromUtf8(German ? C.German : C.English);
      SCOPED_TRACE(testing::Message() << (German ? "de " : "en ") << C.Field << " row " << C.Row);
      EXPECT_EQ(D.DisplayText(C.Row, F), Expected);
      D.SetRecNo(C.Row + 1);
      TDBRecordValues V;
      D.CurrentValues(V);
      QString Merged;
      EXPECT_TRUE(V.FieldText(QLatin1String(C.Field), Merged));
      EXPECT_EQ(Merged, Expected);
    }
  }
  QLocale::setDefault(Saved);
}

} // namespace cellcases
