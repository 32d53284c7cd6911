#include "pictures/DIBFilter.h"
#include "pictures/PicFileList.h"
#include "pictures/VXDib.h"
#include "pictures/ui/DlgFilter.h"
#include "pictures/ui/FilterPic.h"
#include "pictures/ui/FilterSlider.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

#include "core/DefaultTexts.h"
#include "core/Localizer.h"
#include <QTemporaryDir>

namespace pictures_filter_dialog_test_cases {

using platform::Dib;

namespace {

// Restores the default locale.
struct LocaleGuard
{
  QLocale Old;
  explicit LocaleGuard(const QLocale& L) { QLocale::setDefault(L); }
  ~LocaleGuard() { QLocale::setDefault(Old); }
};

Dib Colourful(int W, int H, int Bits = 24)
{
  QImage img(W, H, QImage::Format_RGB32);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      img.setPixel(x, y, qRgb((x * 255) / std::max(1, W - 1), (y * 255) / std::max(1, H - 1), (x + y) % 256));
  return Dib::FromImage(img, Bits);
}

void SavePng(QWidget& W, const char* Name)
{
  W.grab().save(QStringLiteral(QUIRA_TEST_OUT "/%1.png").arg(QLatin1String(Name)));
}

} // namespace

TEST(FitIntoBox, EnlargesAndShrinksKeepingTheRatio)
{
  struct Case
  {
    int W, H, MaxW, MaxH, OutW, OutH;
  };
  for (const Case& c :
       {Case{40, 20, 80, 80, 80, 40}, Case{800, 200, 80, 80, 80, 20}, Case{100, 400, 80, 80, 20, 80},
        Case{4000, 3000, 300, 225, 300, 225}, Case{0, 5, 80, 80, 0, 5}}) {
    int w = c.W, h = c.H;
    FitIntoBox(w, h, c.MaxW, c.MaxH);
    EXPECT_EQ(w, c.OutW) << c.W << "x" << c.H;
    EXPECT_EQ(h, c.OutH) << c.W << "x" << c.H;
  }
}

TEST(VXDib, ReducesOnlyAboveTheLimitAndFiresOnChange)
{
  TVXDib d;
  int changes = 0;
  d.OnChange = [&](TVXDib*) { ++changes; };
  // 40 + 4 x 185 x 20554 = 15,210,000 bytes: kept.
  d.SetDIB(platform::CreateDIB(185, 20554, 32));
  EXPECT_EQ(TVXDib::MemorySize(d.DIB), TVXDib::MaxDibBytes);
  EXPECT_EQ(d.Width(), 185);
  EXPECT_EQ(d.Height(), 20554);
  // The next size a DIB can have is resampled to about the limit again.
  d.SetDIB(platform::CreateDIB(177, 21483, 32));
  EXPECT_LE(TVXDib::MemorySize(d.DIB), 15210004);
  // 4 : 3 at 24 bits: 3900 x sqrt(4/3 x 1/3) = 2600.
  d.SetDIB(Colourful(4000, 3000));
  EXPECT_EQ(d.Width(), 2600);
  EXPECT_EQ(d.Height(), 1950);
  d.SetDIB(Dib());
  EXPECT_TRUE(d.DIB.IsNull());
  EXPECT_EQ(changes, 4);
}

TEST(FilterSlider, TypedValuesAreClampedAndLettersRefused)
{
  TFilterSlider s;
  s.resize(510, s.height());
  int changes = 0;
  s.OnChange = [&](TFilterSlider*) { ++changes; };
  QLineEdit* e = s.Edit();
  e->selectAll();
  QTest::keyClicks(e, QStringLiteral("250"));
  EXPECT_FLOAT_EQ(s.Position(), 100);
  EXPECT_EQ(e->text(), QStringLiteral("100"));
  e->clear();
  QTest::keyClicks(e, QStringLiteral("1a2b"));
  EXPECT_EQ(e->text(), QStringLiteral("12"));
  EXPECT_FLOAT_EQ(s.Position(), 12);
  QTest::keyClicks(e, QStringLiteral("x"));
  EXPECT_EQ(e->text(), QStringLiteral("12"));
  e->clear();
  QTest::keyClicks(e, QStringLiteral("-300"));
  EXPECT_FLOAT_EQ(s.Position(), -100);
  EXPECT_EQ(e->text(), QStringLiteral("-100"));
  // No delay set: every accepted change fires at once.
  EXPECT_GT(changes, 0);
}

TEST(FilterSlider, ExpoEndsShowTwoDecimalsInTheLocalesNotation)
{
  LocaleGuard g(QLocale(QLocale::German, QLocale::Germany));
  TFilterSlider s;
  s.resize(510, s.height());
  s.SetSliderMode(TSliderMode::smExpo);
  s.SetPosition(1);
  s.setFocus();
  QTest::keyClick(&s, Qt::Key_Home);
  EXPECT_FLOAT_EQ(s.Position(), 0.1f);
  EXPECT_EQ(s.Edit()->text(), QStringLiteral("0,10"));
  QTest::keyClick(&s, Qt::Key_End);
  EXPECT_EQ(s.Edit()->text(), QStringLiteral("10,00"));
  QTest::keyClick(&s, Qt::Key_R);
  EXPECT_FLOAT_EQ(s.Position(), 1);
  // The track's ends and middle stand for 0.1, 10 and 1.
  const QRect t = s.TrackRect();
  EXPECT_NEAR(s.PositionFromX(t.left()), 0.1f, 1e-6);
  EXPECT_NEAR(s.PositionFromX(t.left() + (t.width() + 1) / 2), 1.0f, 0.02f);
  EXPECT_FLOAT_EQ(s.PositionFromX(t.right() + 50), 10);
  // Typing with the German separator.
  s.Edit()->clear();
  QTest::keyClicks(s.Edit(), QStringLiteral("2,5"));
  EXPECT_FLOAT_EQ(s.Position(), 2.5f);
}

TEST(FilterSlider, KeysStepAndRResets)
{
  TFilterSlider s;
  s.resize(510, s.height());
  s.show();
  s.setFocus();
  struct Step
  {
    Qt::Key Key;
    float Expected;
  };
  const Step steps[] = {{Qt::Key_Right, 1},   {Qt::Key_Down, 2},   {Qt::Key_PageDown, 12}, {Qt::Key_Left, 11},
                        {Qt::Key_Up, 10},     {Qt::Key_PageUp, 0}, {Qt::Key_End, 100},     {Qt::Key_R, 0},
                        {Qt::Key_Home, -100}, {Qt::Key_R, 0}};
  for (const Step& st : steps) {
    QTest::keyClick(&s, st.Key);
    EXPECT_FLOAT_EQ(s.Position(), st.Expected) << st.Key;
  }
  // A click on the track jumps there.
  const QRect t = s.TrackRect();
  QTest::mouseClick(&s, Qt::LeftButton, {}, QPoint(t.left() + t.width() / 4, t.center().y()));
  EXPECT_NEAR(s.Position(), -50, 1.5);
  EXPECT_EQ(s.Edit()->text(), QString::number(qRound(s.Position())));
}

TEST(FilterDialogs, MovesWithinTheDelayComputeOnePreview)
{
  TDlgFilterHSL dlg;
  dlg.SetDIB(Colourful(64, 48));
  EXPECT_EQ(dlg.PreviewCount, 0);
  TFilterSlider* s = dlg.Sliders[0];
  EXPECT_EQ(s->GetChangeDelay(), 40);
  s->SetPosition(10);
  s->SetPosition(20);
  s->SetPosition(30);
  EXPECT_TRUE(s->DelayTimer().isActive());
  EXPECT_TRUE(s->FlushChange());
  EXPECT_FALSE(s->FlushChange());
  EXPECT_EQ(dlg.PreviewCount, 1);
  // The preview is the panel-sized copy, the picture itself unchanged.
  EXPECT_EQ(dlg.PicNew->Dib().Width(), dlg.PicOld->PictureRect().width());
  EXPECT_EQ(dlg.GetDIB().ToPackedDib(), Colourful(64, 48).ToPackedDib());
}

TEST(FilterDialogs, InitialSettingsStartTheDelayTimers)
{
  TDlgFilterHKIG hkig;
  EXPECT_TRUE(hkig.Sliders[3]->DelayTimer().isActive());
  EXPECT_FLOAT_EQ(hkig.Sliders[3]->Position(), 1);
  EXPECT_EQ(hkig.Sliders[3]->SliderMode(), TSliderMode::smExpo);
  TDlgFilterHSL hsl;
  for (auto* s : hsl.Sliders)
    EXPECT_FALSE(s->DelayTimer().isActive());
  TDlgFilterSWCol sw;
  EXPECT_FLOAT_EQ(sw.Sliders[0]->Position(), -80);
  EXPECT_FLOAT_EQ(sw.Sliders[1]->Position(), -40);
  EXPECT_EQ(sw.size(), QSize(625, 445));
  EXPECT_EQ(sw.windowTitle(), QStringLiteral("Bildnachbearbeitung"));
  EXPECT_EQ(sw.panAlt->size(), QSize(300, 225));
  // The tint dialog's preview starts tinted.
  sw.SetDIB(Colourful(40, 30));
  EXPECT_EQ(sw.PreviewCount, 1);
}

TEST(FilterDialogs, OkAtOnceKeepsThePictureButMakesIt24Bits)
{
  Dib grey = Colourful(30, 20, 8);
  ASSERT_EQ(grey.BitCount(), 8);
  Dib expected = platform::CopyHandle(grey);
  platform::ConvertDIB(expected, 24);
  TDlgFilterHKIG dlg;
  dlg.SetDIB(platform::CopyHandle(grey));
  dlg.BtnOK->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.GetDIB().BitCount(), 24);
  EXPECT_EQ(dlg.GetDIB().ToPackedDib(), expected.ToPackedDib());
  EXPECT_EQ(dlg.ProgressBar1->value(), 100);
}

TEST(FilterDialogs, BlackAndWhiteThenOkGivesGreyPixels)
{
  TDlgFilterSWCol dlg;
  dlg.SetDIB(Colourful(50, 40, 32));
  dlg.BtnSchwarzWeiss->click();
  EXPECT_FLOAT_EQ(dlg.Sliders[1]->Position(), -100);
  dlg.BtnOK->click();
  const QImage img = dlg.GetDIB().Image();
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QRgb c = img.pixel(x, y);
      ASSERT_EQ(qRed(c), qGreen(c));
      ASSERT_EQ(qGreen(c), qBlue(c));
    }
}

TEST(FilterDialogs, ResetPutsTheSlidersBack)
{
  TDlgFilterSWCol dlg;
  dlg.SetDIB(Colourful(20, 20));
  dlg.Sliders[0]->SetPosition(33);
  dlg.BtnSchwarzWeiss->click();
  const int before = dlg.PreviewCount;
  dlg.BtnZuruecksetzen->click();
  EXPECT_FLOAT_EQ(dlg.Sliders[0]->Position(), -80);
  EXPECT_FLOAT_EQ(dlg.Sliders[1]->Position(), -40);
  EXPECT_EQ(dlg.PreviewCount, before + 1);
}

TEST(FilterDialogs, CancelLeavesThePictureAndOkFiltersItAtFullSize)
{
  Dib pic = Colourful(80, 60);
  const QByteArray before = pic.ToPackedDib();
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<TDlgFilterBase*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->Sliders[0]->SetPosition(50);
    d->Button2->click();
  });
  EXPECT_FALSE(ExecuteFilterDlg(TPictureFilter::HKIG, pic));
  EXPECT_EQ(pic.ToPackedDib(), before);

  // A picture above the holder's limit is filtered whole, not reduced.
  Dib big = Colourful(4000, 3000);
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<TDlgFilterBase*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->PicOld->Dib().Width(), 2600);
    d->Sliders[0]->SetPosition(100); // brightness +1: white
    d->BtnOK->click();
  });
  ASSERT_TRUE(ExecuteFilterDlg(TPictureFilter::HKIG, big));
  EXPECT_EQ(big.Width(), 4000);
  EXPECT_EQ(big.Height(), 3000);
  EXPECT_EQ(big.Image().pixel(1234, 2345), qRgb(255, 255, 255));
}

TEST(FilterDialogs, Screenshots)
{
  TDlgFilterHKIG a;
  a.SetDIB(Colourful(400, 300));
  a.Sliders[0]->SetPosition(30);
  a.Sliders[0]->FlushChange();
  a.Sliders[3]->FlushChange();
  SavePng(a, "filter_hkig");
  TDlgFilterHSL b;
  b.SetDIB(Colourful(200, 300));
  b.Sliders[0]->SetPosition(60);
  b.Sliders[0]->FlushChange();
  SavePng(b, "filter_hsl");
  TDlgFilterSWCol c;
  c.SetDIB(Colourful(400, 200));
  SavePng(c, "filter_swcol");
  EXPECT_FALSE(a.grab().isNull());
}

TEST(FilterDialogs, EnglishScreenshots)
{
  QTemporaryDir lang;
  ASSERT_TRUE(QFile::copy(QStringLiteral(QUIRA_TEST_DATA "/../../resources/lang/101.ini"),
                          lang.filePath(QStringLiteral("101.ini"))));
  auto l = std::make_unique<TLocalizer>();
  RegisterGlobalDefaultTexts(*l);
  l->SetLanguageFolder(lang.path());
  ResetLocalizer(std::move(l));
  InstallWidgetTextAccess(Localizer());
  Localizer().SetLanguage(1);
  {
    TDlgFilterSWCol c;
    EXPECT_EQ(c.windowTitle(), QStringLiteral("Picture editing"));
    EXPECT_EQ(c.BtnSchwarzWeiss->text(), QStringLiteral("Black/White"));
    c.SetDIB(Colourful(400, 200));
    SavePng(c, "filter_swcol_en");
    TDlgFilterHKIG a;
    SavePng(a, "filter_hkig_en");
    TDlgFilterHSL b;
    SavePng(b, "filter_hsl_en");
  }
  ResetLocalizer();
}
} // namespace pictures_filter_dialog_test_cases
