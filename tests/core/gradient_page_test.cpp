// The gradient page and "Gradient.ini": key order and defaults, names the
// user types, the last gradient used, repairs and the save dialog's loop.
#include "common/FakeServices.h"
#include "core/UserIniFile.h"
#include "core/ui/DlgInputQuery.h"
#include "core/ui/GradientPreview.h"
#include "core/ui/GradientStopEditor.h"
#include "core/ui/KVSpinEdit.h"
#include "core/ui/SpeedButton.h"
#include "core/ui/TabFrameGradient.h"
#include "core/ui/VXColorPopupButton.h"

#include "SettingsEnv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace core_gradient_page_test_cases {

namespace {

// Each test gets its own settings environment and fake services, so the gradient file and the
// message answers start empty.
struct GradientPage : ::testing::Test
{
  TSettingsEnv Env;
  FakeServices Fakes;

  // A missing file reads as empty.
  static QByteArray FileText()
  {
    QFile f(TTabFrameGradient::GradientFileName());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static void WriteFile(const QByteArray& Text)
  {
    QFile f(TTabFrameGradient::GradientFileName());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Text);
  }
  // The combo box lists the names of the saved gradients.
  static QStringList Names(TTabFrameGradient& P)
  {
    QStringList l;
    for (int i = 0; i < P.cbVerlaeufe->count(); ++i)
      l << P.cbVerlaeufe->itemText(i);
    return l;
  }
  // A conical gradient red - white(30) - blue, 12 bands, offsets 10/-20,
  // angle 90.
  static void Shape(TTabFrameGradient& P)
  {
    TFillData f;
    f.SetTyp(gtKegel);
    TGradientpalette pal(0x0000FF, 0xFF0000);
    pal.AddEntry(30, 0xFFFFFF);
    pal.SetColorCount(12);
    f.SetPalette(pal);
    f.SetAbstandX(0.1f);
    f.SetAbstandY(-0.2f);
    f.SetWinkel(90);
    P.SetFill(f);
  }
};

TEST_F(GradientPage, KeyOrderAndDefaults)
{
  TTabFrameGradient p(nullptr);
  Shape(p);
  // Keys come out in a fixed order; offsets are written as whole percentages (0.1 as 10, -0.2 as
  // -20), and the two end stops at 0 and 100 sit around the added stop at 30.
  p.SaveGradient(QStringLiteral("Mein"));
  EXPECT_EQ(FileText(), QByteArray("[Mein]\nTyp=2\nAbstandX=10\nAbstandY=-20\nWinkel=90\nStreifen=12\n"
                                   "PalNumColor=3\nPalPos0=0\nPalColor0=255\nPalPos1=30\nPalColor1=16777215\n"
                                   "PalPos2=100\nPalColor2=16711680\n\n"));

  // Only "Typ" and two stops: offsets and angle 0, 255 bands.
  WriteFile("[Kurz]\nTyp=1\nPalNumColor=2\nPalPos1=100\nPalColor0=0\n");
  TTabFrameGradient q(nullptr);
  EXPECT_EQ(Names(q), QStringList{QStringLiteral("Kurz")});
  Shape(q);
  // Shape is called first so that the check shows the load replacing values that were already set.
  q.LoadGradient(QStringLiteral("Kurz"));
  EXPECT_EQ(q.gp->Typ(), gtRadial);
  EXPECT_EQ(q.edAbstandX->GetValue(), 0);
  EXPECT_EQ(q.edWinkel->GetValue(), 0);
  EXPECT_EQ(q.edStreifen->GetValue(), 255);
  EXPECT_EQ(q.gp->Palette().ColorCount(), 255);
  EXPECT_EQ(q.dgp->GetStartColor(), 0u);
  EXPECT_EQ(q.dgp->GetEndColor(), 0xFFFFFFu); // a stop without colour is white
  // A section without "Typ" changes nothing.
  WriteFile("[Leer]\nAbstandX=5\n");
  // A section without Typ is ignored, leaving the radial gradient in place.
  q.LoadGradient(QStringLiteral("Leer"));
  EXPECT_EQ(q.gp->Typ(), gtRadial);
}

TEST_F(GradientPage, UserNamesRoundTripAndLeaveTheLastGradient)
{
  // These names hold characters that are special in an ini file, plus spellings of the
  // last-gradient key, to show that each one saves and loads as its own entry.
  const QStringList names = {QStringLiteral("a/b"),          QStringLiteral("c\\d"),
                             QStringLiteral("[x]"),          QStringLiteral("k=v"),
                             QStringLiteral("e;f"),          QStringLiteral("Grün ä"),
                             QStringLiteral("LastGradient"), QStringLiteral("lastgradient x")};
  {
    TTabFrameGradient p(nullptr);
    TFillData plain;
    p.SetFill(plain);
    // GetFill stores the current fill as the last gradient.
    p.GetFill(); // the last gradient: linear black to white
    Shape(p);
    for (const QString& n : names)
      p.SaveGradient(n);
    EXPECT_EQ(p.cbVerlaeufe->currentText(), names.last());
  }
  TTabFrameGradient p(nullptr);
  QStringList expected = names;
  // Names are listed in case-insensitive order.
  std::sort(expected.begin(), expected.end(),
            [](const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) < 0; });
  EXPECT_EQ(Names(p), expected);
  for (const QString& n : names) {
    TFillData plain;
    p.SetFill(plain);
    p.cbVerlaeufe->setCurrentIndex(p.cbVerlaeufe->findText(n));
    // The fill is reset before each load so that every check sees only the loaded gradient.
    p.cbVerlaeufeClick();
    EXPECT_EQ(p.gp->Typ(), gtKegel) << n.toStdString();
    EXPECT_EQ(p.dgp->Palette().Count(), 3) << n.toStdString();
  }
  // "Letzter" still loads the linear gradient.
  p.BtnLetzterVerlaufClick();
  // Saving a user gradient named LastGradient did not overwrite the stored last gradient.
  EXPECT_EQ(p.gp->Typ(), gtLinear);
  EXPECT_EQ(p.dgp->Palette().Count(), 2);

  // Deleting a name removes its section only.
  p.cbVerlaeufe->setCurrentIndex(p.cbVerlaeufe->findText(QStringLiteral("LastGradient")));
  // Deleting asks first, and the message names the entry.
  p.BtnVerlaufLoeschenClick();
  ASSERT_EQ(Fakes.Messages->Shown.size(), 1);
  EXPECT_TRUE(Fakes.Messages->Shown[0].Text.contains(QStringLiteral("LastGradient")));
  TTabFrameGradient again(nullptr);
  EXPECT_EQ(Names(again).size(), names.size() - 1);
  // A section of that name is still there after the user entry is deleted, so user names and the
  // last-gradient section do not collide.
  EXPECT_TRUE(
    TUserIniFile(TTabFrameGradient::GradientFileName()).SectionExists(QStringLiteral("LastGradient")));
}

TEST_F(GradientPage, ShortPaletteIsRepaired)
{
  // A palette with one stop at 40 is rebuilt as two stops at 0 and 100.
  WriteFile("[Eins]\nTyp=0\nPalNumColor=1\nPalPos0=40\nPalColor0=255\n");
  TTabFrameGradient p(nullptr);
  p.LoadGradient(QStringLiteral("Eins"));
  const TGradientpalette& pal = p.dgp->Palette();
  ASSERT_EQ(pal.Count(), 2);
  EXPECT_EQ(pal.GetEntry(0)->Position(), 0);
  EXPECT_EQ(pal.GetEntry(1)->Position(), 100);
  EXPECT_EQ(p.gp->Palette().Count(), 2);
}

TEST_F(GradientPage, OverwriteAnsweredNoAsksAgainWithTheName)
{
  TTabFrameGradient p(nullptr);
  p.SaveGradient(QStringLiteral("Blau"));
  QStringList shownValues;
  std::function<void()> answer;
  int round = 0;
  // Each round queues a zero-delay timer that runs inside the next modal dialog's event loop. It
  // re-arms before clicking OK because the following dialog opens from within that click. Round 1
  // enters a blank name, which the empty-name message rejects. Round 2 enters " blau ", which
  // matches the existing Blau, so the overwrite question comes up and is answered No. Round 3 sees
  // " blau " offered again and cancels.
  answer = [&] {
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<TDlgInputQuery*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      shownValues << d->edText->text();
      ++round;
      if (round == 1) {
        d->edText->setText(QStringLiteral("  "));
        answer();
        d->cmdOK->click();
      } else if (round == 2) {
        d->edText->setText(QStringLiteral(" blau "));
        answer();
        d->cmdOK->click();
      } else {
        d->cmdAbbrechen->click();
      }
    });
  };
  // The fake message box takes its answers in order, one for each message shown.
  Fakes.Messages->Answers = {platform::mbOK, platform::mbNo};
  answer();
  p.BtnVerlaufSpeichernClick();
  EXPECT_EQ(round, 3);
  ASSERT_EQ(shownValues.size(), 3);
  EXPECT_EQ(shownValues[0], QString());
  EXPECT_EQ(shownValues[2], QStringLiteral(" blau "));
  ASSERT_EQ(Fakes.Messages->Shown.size(), 2);
  EXPECT_EQ(Fakes.Messages->Shown[0].Text, QStringLiteral("Der Name muß mindestens ein Zeichen lang sein"));
  EXPECT_EQ(Fakes.Messages->Shown[1].Text,
            QStringLiteral("Der Eintrag blau ist bereits vorhanden. Soll er überschrieben werden?"));
  EXPECT_EQ(Names(p), QStringList{QStringLiteral("Blau")});
}

TEST_F(GradientPage, LastAfterRestartLoadsTheLastOk)
{
  {
    TTabFrameGradient p(nullptr);
    Shape(p);
    // GetFill stores this shape as the last gradient, which outlives the page.
    p.GetFill();
  }
  TTabFrameGradient p(nullptr);
  // No named gradient was saved, yet the last gradient is still there after the restart.
  EXPECT_TRUE(Names(p).isEmpty());
  p.BtnLetzterVerlaufClick();
  EXPECT_EQ(p.gp->Typ(), gtKegel);
  EXPECT_EQ(p.edAbstandX->GetValue(), 10);
  EXPECT_EQ(p.edAbstandY->GetValue(), -20);
  EXPECT_EQ(p.edWinkel->GetValue(), 90);
  EXPECT_EQ(p.gp->Palette().ColorCount(), 12);
  // The preview holds the offset as a fraction, while the edit shows percent.
  EXPECT_DOUBLE_EQ(p.gp->AbstandY(), -0.2);
  EXPECT_EQ(p.cpEnde->Color(), 0xFF0000u);
  // Reset: the default fill again.
  p.BtnVerlaufZurueckClick();
  // Reset brings back the default linear gradient with two stops.
  EXPECT_EQ(p.gp->Typ(), gtLinear);
  EXPECT_EQ(p.dgp->Palette().Count(), 2);
}

TEST_F(GradientPage, TypeEnablesItsControls)
{
  TTabFrameGradient p(nullptr);
  // The combo index is the gradient type. Radial disables the angle controls, linear disables the
  // offsets, and rect enables both.
  p.cbGradienttyp->setCurrentIndex(gtRadial);
  EXPECT_FALSE(p.edWinkel->isEnabled());
  EXPECT_FALSE(p.lblWinkel->isEnabled());
  EXPECT_TRUE(p.edAbstandX->isEnabled());
  EXPECT_EQ(p.gp->Typ(), gtRadial);
  p.cbGradienttyp->setCurrentIndex(gtLinear);
  EXPECT_TRUE(p.edWinkel->isEnabled());
  EXPECT_FALSE(p.edAbstandX->isEnabled());
  EXPECT_FALSE(p.lblAbstandY->isEnabled());
  p.cbGradienttyp->setCurrentIndex(gtRect);
  EXPECT_TRUE(p.edWinkel->isEnabled());
  EXPECT_TRUE(p.edAbstandY->isEnabled());

  // Stops: a new one at 50 is selected, the middle button follows it.
  EXPECT_FALSE(p.cpMitte->isEnabled());
  // A new stop at 50 becomes the selected stop, which enables the middle colour button and the
  // delete button.
  p.BtnNeueFarbeClick();
  EXPECT_TRUE(p.cpMitte->isEnabled());
  EXPECT_TRUE(p.BtnFarbeLoeschen->isEnabled());
  // The middle button's colour goes to the selected stop, entry 1.
  p.cpColorChange(p.cpMitte, 0x00FF00);
  EXPECT_EQ(p.gp->Palette().Count(), 3);
  EXPECT_EQ(p.gp->Palette().GetEntry(1)->Color(), 0x00FF00u);
  p.BtnFarbeLoeschenClick();
  EXPECT_EQ(p.gp->Palette().Count(), 2);
  EXPECT_FALSE(p.cpMitte->isEnabled());
  // Typed values reach the preview.
  p.edWinkel->setText(QStringLiteral("30"));
  // Typed values reach the preview straight away, without any confirming step.
  EXPECT_DOUBLE_EQ(p.gp->Winkel(), 30);
  p.edStreifen->setText(QStringLiteral("7"));
  EXPECT_EQ(p.gp->Palette().ColorCount(), 7);
}

} // namespace
} // namespace core_gradient_page_test_cases
