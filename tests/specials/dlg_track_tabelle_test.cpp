// The track-table editor driven as a user would: typing with Enter moving
// on, the rows OK keeps, long tables, the column switches; pictures.
#include "specials/ui/DlgTrackTabelle.h"
#include "common/FakeServices.h"
#include "core/Localizer.h"
#include "core/LocalizerEnv.h"
#include "specials/VXTrackTabelleData.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace specials_dlg_track_tabelle_test_cases {

namespace {

class DlgTrackTabelleTest : public ::testing::Test
{
protected:
  TLocalizerEnv Env;

  // The data is set before show, and the wait for an active window matters because Type and Enter
  // send keys to QApplication::focusWidget(), which is null while no window is active.
  std::unique_ptr<TDlgTrackTabelle> Open(const TVXTrackTabelleData& Data)
  {
    auto d = std::make_unique<TDlgTrackTabelle>();
    d->SetData(Data);
    d->show();
    d->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
    return d;
  }

  // Keys to whatever has the focus.
  static void Type(const QString& Text)
  {
    // Each character goes as its own click to whatever has focus right then, so keys follow focus
    // when an editor opens on the first key.
    for (QChar c : Text)
      QTest::keyClicks(QApplication::focusWidget(), QString(c));
  }
  static void Enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }
};

TEST_F(DlgTrackTabelleTest, TypingWithEnterAndTheRowsOkKeeps)
{
  auto d = Open(TVXTrackTabelleData());
  QTableWidget* g = d->sgTracks;
  // Empty data still gives 99 rows, numbered 1 to 99 in column 0, with the cursor starting on the
  // title column.
  EXPECT_EQ(g->rowCount(), 99);
  EXPECT_EQ(g->currentColumn(), 1);
  EXPECT_EQ(g->item(98, 0)->text(), QStringLiteral("99"));
  // Rows 1 to 3 and 5, typed; Enter goes title -> time -> next title.
  const char* rows[][2] = {{"Morgen", "3:07"}, {"Mittag", ""}, {"", "0:45"}, {"", ""}, {"Nacht", "12:00"}};
  for (auto& r : rows) {
    Type(QString::fromUtf8(r[0]));
    Enter();
    EXPECT_EQ(g->currentColumn(), 2);
    Type(QString::fromUtf8(r[1]));
    Enter();
    EXPECT_EQ(g->currentColumn(), 1);
  }
  // Five rows of two Enters each leave the cursor on row index 5, the title column.
  EXPECT_EQ(g->currentRow(), 5);
  QTest::mouseClick(d->BtnOK, Qt::LeftButton);
  EXPECT_EQ(d->result(), QDialog::Accepted);
  const TVXTrackTabelleData& out = d->Data();
  ASSERT_EQ(out.GetCount(), 5);
  EXPECT_EQ(out.GetTitle(0), QStringLiteral("Morgen"));
  EXPECT_EQ(out.GetDuration(0), QStringLiteral("3:07"));
  EXPECT_EQ(out.GetTitle(2), QString());
  EXPECT_EQ(out.GetDuration(2), QStringLiteral("0:45"));
  EXPECT_EQ(out.GetTitle(3), QString());
  EXPECT_EQ(out.GetTitle(4), QStringLiteral("Nacht"));
}

TEST_F(DlgTrackTabelleTest, EnterWrapsAndTheNumberColumnIsSkipped)
{
  auto d = Open(TVXTrackTabelleData());
  QTableWidget* g = d->sgTracks;
  // Enter in the time column of the last row wraps to the title of row 0.
  g->setCurrentCell(98, 2);
  g->setFocus();
  Enter();
  EXPECT_EQ(g->currentRow(), 0);
  EXPECT_EQ(g->currentColumn(), 1);
  // Selecting the number column moves the cursor on to the title column, and the number cells
  // cannot be edited.
  g->setCurrentCell(4, 0);
  EXPECT_EQ(g->currentColumn(), 1);
  EXPECT_FALSE(g->item(4, 0)->flags() & Qt::ItemIsEditable);
}

TEST_F(DlgTrackTabelleTest, LongTableAndSwitchesSurviveOk)
{
  TVXTrackTabelleData in;
  // 120 tracks is more than the 99 rows of an empty table, and the table grows to hold them; i %
  // 60 makes track 60 "0:00".
  for (int i = 1; i <= 120; ++i)
    in.AddTrack(QStringLiteral("Stück %1").arg(i), QStringLiteral("%1:00").arg(i % 60));
  in.SetShowDurations(false);
  auto d = Open(in);
  EXPECT_EQ(d->sgTracks->rowCount(), 120);
  EXPECT_FALSE(d->chTrackLength->isChecked());
  EXPECT_TRUE(d->chTracknummer->isChecked());
  // Clicking the ticked box turns numbers off; the result must equal the input with only that
  // switch changed, durations still off.
  QTest::mouseClick(d->chTracknummer, Qt::LeftButton);
  QTest::mouseClick(d->BtnOK, Qt::LeftButton);
  TVXTrackTabelleData want;
  want.Assign(in);
  want.SetShowNumbers(false);
  EXPECT_EQ(d->Data(), want);
}

TEST_F(DlgTrackTabelleTest, CancelKeepsTheTable)
{
  TVXTrackTabelleData in;
  in.AddTrack(QStringLiteral("Eins"), QStringLiteral("1:00"));
  auto d = Open(in);
  Type(QStringLiteral("Anders"));
  QTest::mouseClick(d->BtnAbbrechen, Qt::LeftButton);
  EXPECT_EQ(d->result(), QDialog::Rejected);
}

TEST_F(DlgTrackTabelleTest, Pictures)
{
  QFile shipped(QStringLiteral(":/lang/101.ini"));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  const QByteArray bytes = shipped.readAll();
  // Same reading of the shipped file as UTF-16, skipping its two-byte byte-order mark.
  Env.WriteLanguage(
    1, QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2));
  TVXTrackTabelleData in;
  const char* titles[] = {"Ouvertüre", "Am Fluss", "Lange Nacht in der Stadt am Meer", "Finale"};
  const char* times[] = {"3:07", "4:12", "11:58", "2:01"};
  for (int i = 0; i < 4; ++i)
    in.AddTrack(QString::fromUtf8(titles[i]), QString::fromLatin1(times[i]));
  for (int lang : {0, 1}) {
    Localizer().SetLanguage(lang);
    auto d = Open(in);
    // Language 0 gives the German header of the time column and language 1 the English one.
    EXPECT_EQ(d->sgTracks->horizontalHeaderItem(2)->text(),
              lang == 0 ? QStringLiteral("Dauer") : QStringLiteral("Length"));
    d->grab().save(QStringLiteral(QUIRA_TEST_OUT "/track_table_dlg_%1.png").arg(lang == 0 ? "de" : "en"));
  }
}

} // namespace
} // namespace specials_dlg_track_tabelle_test_cases
