// The splash's minimum time by the clock, the about box, the cursors, and
// pictures of each edition's window to look at.
#include "EditorEnv.h"

#include "core/ui/ScreenCursors.h"
#include "editor/ui/Child.h"
#include "editor/ui/DlgInfo.h"
#include "editor/ui/Startbild.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace editor_splash_about_test_cases {

namespace {

// Out joins a file name onto the directory given by QUIRA_TEST_OUT, so every picture saved here
// lands in that one output directory.
QString Out(const QString& Name) { return QStringLiteral(QUIRA_TEST_OUT "/") + Name; }

} // namespace

// The fake clock alone drives the time. 500 ms pass before HideSplash, so the timer is set to 2000
// − 500 + 1 = 1501 ms. At exactly 2000 ms CheckTime still refuses, and it hides only at 2001 ms.
TEST(Splash, StaysTwoSecondsFromItsShowing)
{
  TEditorEnv env;
  QWidget main;
  TSplash s;
  s.ShowSplash(TestEdition(TEdition::Label));
  ASSERT_TRUE(s.Visible());
  EXPECT_EQ(s.Window()->size(), QSize(400, 240));
  env.Fakes.Clock->Advance(500); // creating the main window
  bool done = false;
  s.HideSplash(&main, [&] { done = true; });
  EXPECT_TRUE(s.Visible());
  // While the splash waits out its time, the main window is held disabled. It is enabled again
  // only when the splash goes.
  EXPECT_FALSE(main.isEnabled());
  EXPECT_TRUE(s.Timer().isActive());
  EXPECT_EQ(s.Timer().interval(), 1501);
  env.Fakes.Clock->Advance(1500); // exactly 2000: not yet
  // CheckTime is called by hand instead of waiting for the timer, so the result depends on the
  // fake clock, not on real time.
  EXPECT_FALSE(s.CheckTime());
  EXPECT_FALSE(done);
  env.Fakes.Clock->Advance(1);
  EXPECT_TRUE(s.CheckTime());
  EXPECT_TRUE(done);
  EXPECT_FALSE(s.Visible());
  EXPECT_TRUE(main.isEnabled());
}

// Here 2500 ms have passed, already beyond two seconds. HideSplash hides at once, calls the
// callback before it returns and starts no timer.
TEST(Splash, GoesAtOnceAfterALongCreation)
{
  TEditorEnv env;
  QWidget main;
  TSplash s;
  s.ShowSplash(TestEdition(TEdition::CDLabel));
  env.Fakes.Clock->Advance(2500);
  bool done = false;
  s.HideSplash(&main, [&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_FALSE(s.Visible());
  EXPECT_FALSE(s.Timer().isActive());
  EXPECT_TRUE(main.isEnabled());
}

TEST(AboutBox, ShowsTheEditionsVersionAndLinks)
{
  TEditorEnv env;
  for (TEdition e : {TEdition::Label, TEdition::BusinessCard, TEdition::CDLabel}) {
    TDlgInfo dlg(TestEdition(e));
    EXPECT_EQ(dlg.windowTitle(), "Infos");
    // The CD label edition's dialog is 10 pixels taller than the other two: 307 against 297.
    EXPECT_EQ(dlg.size(), QSize(378, e == TEdition::CDLabel ? 307 : 297));
    EXPECT_EQ(dlg.findChild<QLabel*>("lblVersion")->text(), "2.04.0004 Build 0115");
    // isVisibleTo(&dlg) judges visibility relative to the dialog, which is never shown itself.
    EXPECT_EQ(dlg.findChild<QLabel*>("lblProductName")->isVisibleTo(&dlg), e == TEdition::Label);
    EXPECT_EQ(dlg.findChild<QLabel*>("Label2")->text(),
              e == TEdition::Label ? QString("Internet:") : QString("Dirección en Internet:"));
    // names is indexed by int(e), which stays in range only while the three editions have the
    // values 0, 1 and 2 in this order.
    const char* names[] = {"about_label.png", "about_card.png", "about_cd.png"};
    EXPECT_TRUE(dlg.grab().save(Out(names[int(e)])));
  }
  TDlgInfo dlg(TestEdition(TEdition::Label));
  dlg.lblInternetLinkClick();
  dlg.lblEMailLinkClick();
  // The fake desktop records each URL it is asked to open, in call order: the internet link first,
  // then the mail link.
  EXPECT_EQ(env.Fakes.Desktop->OpenedUrls,
            QStringList({"https://www.quira.example.com", "mailto:info@quira.example.com"}));
  // With the fake set to fail, each link shows its own error message instead, one per click.
  env.Fakes.Desktop->Result = false;
  dlg.lblInternetLinkClick();
  dlg.lblEMailLinkClick();
  EXPECT_EQ(env.Fakes.Messages->Texts(),
            QStringList({"Der Internet-Browser konnte nicht geöffnet werden",
                         "Es wurde kein installiertes EMail Programm gefunden"}));
  // A plain click on the product name shows nothing, so the count stays at 2. Only a Shift-click
  // adds a message.
  dlg.lblProductNameMouseDown(Qt::NoModifier);
  EXPECT_EQ(env.Fakes.Messages->Shown.size(), 2);
  dlg.lblProductNameMouseDown(Qt::ShiftModifier);
  EXPECT_EQ(env.Fakes.Messages->Shown.size(), 3);
}

// A cursor with a maker is drawn when it is first asked for, and once.
TEST(Cursors, ACursorIsMadeWhenFirstAskedFor)
{
  int Made = 0;
  SetScreenCursorMaker(900, [&Made] {
    ++Made;
    return QCursor(Qt::CrossCursor);
  });
  // Registering a maker makes the id known at once, but the maker itself has not run yet.
  EXPECT_TRUE(HasScreenCursor(900));
  EXPECT_EQ(Made, 0);
  EXPECT_EQ(ScreenCursor(900).shape(), Qt::CrossCursor);
  EXPECT_EQ(ScreenCursor(900).shape(), Qt::CrossCursor);
  EXPECT_EQ(Made, 1);
  // A cursor set directly replaces the one the maker made.
  SetScreenCursor(900, QCursor(Qt::WaitCursor));
  EXPECT_EQ(ScreenCursor(900).shape(), Qt::WaitCursor);
}

TEST(Cursors, TheMainWindowRegistersItsCursorTable)
{
  TEditorEnv env;
  auto m = env.MakeMaster();
  // The main window registers cursor ids 1 to 24, and each of them must be known.
  for (int i = 1; i <= 24; ++i)
    EXPECT_TRUE(HasScreenCursor(i)) << i;
  EXPECT_EQ(ScreenCursor(1).shape(), Qt::PointingHandCursor);
  EXPECT_EQ(ScreenCursor(4).shape(), Qt::BitmapCursor);
  EXPECT_EQ(ScreenCursor(4).hotSpot(), QPoint(7, 7));
  // A contact sheet of the drawn cursors.
  QPixmap sheet(24 * 36, 40);
  sheet.fill(QColor(0xC0, 0xC0, 0xC0));
  QPainter p(&sheet);
  for (int i = 2; i <= 24; ++i)
    if (ScreenCursor(i).shape() == Qt::BitmapCursor)
      p.drawPixmap((i - 1) * 36, 4, ScreenCursor(i).pixmap());
  p.end();
  EXPECT_TRUE(sheet.save(Out("cursors.png")));
}

// Each edition's window with a document, its File menu, and the splash.
TEST(Pictures, EachEditionWithADocument)
{
  for (TEdition e : {TEdition::Label, TEdition::BusinessCard, TEdition::CDLabel}) {
    for (int language : {0, 1}) {
      // Each pass builds a new environment with the language index, 0 or 1, giving six windows in
      // all.
      TEditorEnv env(language);
      auto m = env.MakeMaster(e);
      m->show();
      m->mnuNeuClick();
      m->RecentFiles->AddFile("/home/anna/Etiketten/Adressen & Versand.lzq");
      // Queued events are delivered before the grab, so the new document and the recent-file entry
      // are there to be seen.
      QCoreApplication::sendPostedEvents();
      // The tag combines edition and language, e.g. "card_en" for the business card in language 1.
      const QString tag = QStringList({"label", "card", "cd"})[int(e)] + (language ? "_en" : "_de");
      EXPECT_TRUE(m->grab().save(Out("master_" + tag + ".png")));
      QMenu* file = m->Menu("mnuDatei");
      // The File menu is popped up at (0, 0) and grabbed on its own, then hidden again.
      file->popup(QPoint(0, 0));
      EXPECT_TRUE(file->grab().save(Out("master_" + tag + "_file_menu.png")));
      file->hide();
      // The splash is grabbed only in the language 0 pass, giving one splash picture per edition.
      if (language == 0) {
        TSplash s;
        s.ShowSplash(TestEdition(e));
        EXPECT_TRUE(s.Window()->grab().save(Out("splash_" + tag + ".png")));
      }
    }
  }
}
} // namespace editor_splash_about_test_cases
