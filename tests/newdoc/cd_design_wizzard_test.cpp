// The CD design wizard on folders of its own, as a new user meets it: pages
// per region, choices kept and stored, placements switched on the sheet,
// and the document it builds.
#include "common/FakeServices.h"
#include "core/Localizer.h"
#include "core/RegIniFile.h"
#include "core/ScaleCanvas.h"
#include "core/SettingsEnv.h"
#include "document/Bild32.h"
#include "document/EinzelEtikett.h"
#include "document/Etikett.h"
#include "document/FakeDocumentContext.h"
#include "document/RTFText.h"
#include "document/WizDlgDaten.h"
#include "newdoc/WizzardGroup.h"
#include "newdoc/ui/QUIRACDDesignWizBgTxt.h"
#include "newdoc/ui/QUIRACDDesignWizLayout.h"
#include "newdoc/ui/QUIRACDDesignWizzard.h"
#include "newdoc/ui/WizzardPaintBox.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

namespace newdoc_cd_design_wizzard_test_cases {

namespace {

// A document window: one design on the fake context.
struct FakeChild
{
  FakeDocumentContext Ctx{800, 1200, 2};
  TEinzelEtikett Design{&Ctx};
  TEtikett Sheet;
  int Opened = 0;
  // Design becomes the context's active design, so figures the wizard adds land in Design.
  FakeChild() { Ctx.ActiveDesignValue = &Design; }
  // The callback counts each call in Opened, copies the sheet it gets into Sheet and always
  // returns the one context, so a test can see how often, and with which sheet, the wizard opened
  // a document.
  std::function<TDocumentContext*(const TEtikett&)> Factory()
  {
    return [this](const TEtikett& E) {
      ++Opened;
      Sheet.Assign(E);
      return &Ctx;
    };
  }
};

class WizzardTest : public ::testing::Test
{
protected:
  WizzardTest()
  {
    // A fixed locale and language 0 keep the captions and number forms that the tests expect
    // ("Weiter") the same on every machine.
    QLocale::setDefault(QLocale::c());
    ResetLocalizer();
    Localizer().SetLanguage(0);
    // The folders beside the program, as the installer lays them out.
    const QString w = Settings.Bin() + "Wizzard/";
    // "Morgen.JPG" has an upper-case extension and must still be listed. The label folder has two
    // pictures, the cover folder two and the inlay folder one.
    Picture(w + "Labels/JPG/Abend.jpg", QColor(200, 60, 40));
    Picture(w + "Labels/JPG/Morgen.JPG", QColor(40, 120, 220));
    Picture(w + "Cover/JPG/Blau.jpg", QColor(40, 60, 200));
    Picture(w + "Cover/JPG/Gruen.jpg", QColor(40, 180, 60));
    Picture(w + "Inlay/JPG/Grau.jpg", QColor(150, 150, 150));
    // Two label layouts, an arc text and a plain text, so the ring page has a choice between them.
    Layout(w + "Labels/Text/Bogen.ini", "TRotateRTFText", "Meine Lieder", 100, 100);
    Layout(w + "Labels/Text/Mitte.ini", "TRTFText", "Urlaub 2026", 60, 20);
    Layout(w + "Cover/Text/Titel.ini", "TRTFText", "Konzert", 100, 30);
    Layout(w + "Inlay/Text/Liste.ini", "TRTFText", "Titelliste", 120, 80);
    // A folder whose name only contains ".ini". The ring page test expects two layouts, so it must
    // not be listed.
    QDir().mkpath(w + "Labels/Text/Leer.ini.d");
  }
  ~WizzardTest() override { ResetLocalizer(); }

  // Writes a 200 x 200 JPEG filled with Colour and crossed by a white vertical stripe from x 80 to
  // 119.
  static void Picture(const QString& Path, const QColor& Colour)
  {
    QDir().mkpath(QFileInfo(Path).absolutePath());
    QImage img(200, 200, QImage::Format_RGB32);
    img.fill(Colour);
    QPainter p(&img);
    p.fillRect(80, 0, 40, 200, Qt::white);
    p.end();
    ASSERT_TRUE(img.save(Path, "JPG"));
  }
  // Writes a one-figure template on a 117 x 117 area centred at 58,5, with a comma as decimal
  // point, CRLF line ends and Latin-1 bytes. The first arg fills %1 and %2 with Class and Text;
  // the next two fill %3 and %4 with W and H.
  static void Layout(const QString& Path, const char* Class, const char* Text, int W, int H)
  {
    QDir().mkpath(QFileInfo(Path).absolutePath());
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
      QStringLiteral("[Template]\r\nWidth=117\r\nHeight=117\r\nFigCount=1\r\n[Fig0]\r\nClassName=%1\r\n"
                     "CenterX=58,5\r\nCenterY=58,5\r\nWidth=%3\r\nHeight=%4\r\nTextCount=1\r\nText0=%2\r\n"
                     "Fontsize=14\r\nFontBold=1\r\n")
        .arg(QLatin1String(Class), QLatin1String(Text))
        .arg(W)
        .arg(H)
        .toLatin1());
  }
  // The template code decides which regions the wizard offers: "QUIRA58625" gives one ring,
  // "QUIRA58645" a cover and an inlay, and "KV-5527" none.
  static void Sheet(TEtikett& E, const char* Code)
  {
    E.SetVorlage(QString::fromLatin1(Code));
    E.SetBezeichnung(QStringLiteral("CD-Etiketten"));
  }

  // Members are built before the constructor body runs, so Settings.Bin() is usable there. Fakes
  // records the messages the wizard shows.
  FakeServices Fakes;
  TSettingsEnv Settings;
};

} // namespace

TEST_F(WizzardTest, RingPageListsAndPreviewsTheFolders)
{
  TEtikett e;
  // Two pages: the ring's region page, then the placement page.
  Sheet(e, "QUIRA58625"); // one ring of 117 mm, two placements
  TQUIRACDDesignWizzard w;
  w.SetEtikett(e);
  ASSERT_EQ(w.Pages.size(), 2u);
  TQUIRACDDesignWizBgTxt* p = w.RegionPage(0);
  ASSERT_NE(p, nullptr);
  // The page only needs to be visible once the wizard itself is shown.
  EXPECT_TRUE(p->isVisible() || !w.isVisible());
  EXPECT_TRUE(p->isEnabled());
  EXPECT_FALSE(w.LayoutPage()->isEnabled());
  // Case ignored for the pattern, sorted, the first chosen.
  ASSERT_EQ(p->lbHintergrund->count(), 2);
  EXPECT_EQ(p->lbHintergrund->item(0)->text(), "Abend.jpg");
  EXPECT_EQ(p->lbHintergrund->item(1)->text(), "Morgen.JPG");
  EXPECT_EQ(p->SelectedBackground(), "Abend.jpg");
  EXPECT_FALSE(p->Background.IsNull());
  ASSERT_EQ(p->lbTextlayout->count(), 2);
  EXPECT_EQ(p->SelectedLayout(), "Bogen.ini");
  ASSERT_NE(p->Layout, nullptr);
  EXPECT_EQ(p->Layout->Elements.size(), 1u);
  EXPECT_EQ(w.BtnWeiter->text(), "Weiter");
  EXPECT_FALSE(w.BtnZurueck->isEnabled());
  EXPECT_FALSE(w.BtnZurueck->isHidden());

  w.show();
  const QImage shot = w.grab().toImage();
  shot.save(QStringLiteral(QUIRA_TEST_OUT "/cd_wizzard_ring_page.png"));
  // The preview shows the picture inside the ring only: red inside, white
  // in the hole and outside.
  const QImage prev = p->pbVorschau->grab().toImage();
  // The centre lies in the hole and (2, 2) outside the ring. The point a quarter width left of the
  // centre is on the ring, away from the picture's white stripe, and must be red from "Abend.jpg"
  // (200, 60, 40).
  const QPoint c(prev.width() / 2, prev.height() / 2);
  EXPECT_EQ(prev.pixelColor(c).rgb(), QColor(Qt::white).rgb()); // the hole
  EXPECT_EQ(prev.pixelColor(2, 2).rgb(), QColor(Qt::white).rgb());
  const QColor ring = prev.pixelColor(c.x() - prev.width() / 4, c.y() + 5);
  EXPECT_GT(ring.red(), 150);
  EXPECT_LT(ring.blue(), 100);
}

TEST_F(WizzardTest, LastChoicesSelectOnlyNamesOfTheList)
{
  // The stored background "morgen.jpg" differs only in case and selects "Morgen.JPG". The stored
  // text is a relative path and matches no list name, so the first layout stays chosen.
  GetRegIniFile().WriteString("Designwizzard\\ZODazar", "LastBackground", "morgen.jpg");
  GetRegIniFile().WriteString("Designwizzard\\ZODazar", "LastText", "../Cover/Text/Titel.ini");
  TEtikett e;
  Sheet(e, "QUIRA58625");
  TQUIRACDDesignWizzard w;
  w.SetEtikett(e);
  TQUIRACDDesignWizBgTxt* p = w.RegionPage(0);
  EXPECT_EQ(p->SelectedBackground(), "Morgen.JPG");
  EXPECT_EQ(p->SelectedLayout(), "Bogen.ini"); // a path is no name of the list
  // Cancel stores nothing; OK on the last page stores both names.
  p->lbTextlayout->setCurrentRow(1);
  p->lbTextlayoutClick();
  w.reject();
  EXPECT_EQ(GetRegIniFile().ReadString("Designwizzard\\ZODazar", "LastText", ""), "../Cover/Text/Titel.ini");
  w.BtnWeiter->click();
  EXPECT_EQ(w.BtnWeiter->text(), "OK");
  w.BtnWeiter->click();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(GetRegIniFile().ReadString("Designwizzard\\ZODazar", "LastText", ""), "Mitte.ini");
  EXPECT_EQ(GetRegIniFile().ReadString("Designwizzard\\ZODazar", "LastBackground", ""), "Morgen.JPG");
}

TEST_F(WizzardTest, PictureAndLayoutFillThePlacement)
{
  TEtikett e;
  Sheet(e, "QUIRA58625");
  TQUIRACDDesignWizzard w;
  w.SetEtikett(e);
  // The ring placed once, at (20, 30).
  w.Etikett->WizDlgDaten.GetItem(0)->Positions = {TFloatPoint{20, 30}};
  w.BuildPages();
  w.RegionPage(0)->lbTextlayout->setCurrentRow(1); // "Mitte.ini": 60 x 20 at the centre
  w.RegionPage(0)->lbTextlayoutClick();
  FakeChild child;
  w.CreateDocument(child.Factory());
  EXPECT_EQ(child.Opened, 1);
  EXPECT_EQ(child.Sheet.Vorlage, "QUIRA58625");
  ASSERT_EQ(child.Design.FigureList.Count(), 2);
  auto* pic = dynamic_cast<TBild32*>(child.Design.GetFigure(0));
  ASSERT_NE(pic, nullptr);
  // Centre 78.5 = 20 + 58.5 and 88.5 = 30 + 58.5, half of the 117 mm ring added to the placement.
  // The picture is 121 mm wide, 4 more than the ring.
  EXPECT_NEAR(pic->CenterX, 78.5, 1e-4);
  EXPECT_NEAR(pic->CenterY, 88.5, 1e-4);
  EXPECT_NEAR(pic->Width, 121, 1e-4);
  EXPECT_NEAR(pic->Height, 121, 1e-4);
  auto* text = dynamic_cast<TRTFText*>(child.Design.GetFigure(1));
  ASSERT_NE(text, nullptr);
  EXPECT_NEAR(text->CenterX, 78.5, 1e-4);
  EXPECT_NEAR(text->CenterY, 88.5, 1e-4);
  // 60 is the width written into "Mitte.ini"; the text keeps it and takes the same centre as the
  // picture.
  EXPECT_NEAR(text->Width, 60, 1e-4);
  EXPECT_TRUE(child.Design.Selection.Count() == 0);
  EXPECT_TRUE(child.Ctx.Modified);
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
}

TEST_F(WizzardTest, DocumentOfBothPlacementsRendered)
{
  TEtikett e;
  Sheet(e, "QUIRA58625");
  // Two rings of 117 mm, as the placements lie.
  e.SetBreite(117);
  e.SetHoehe(117);
  e.SetRandLinks(46.5f);
  e.SetRandOben(20.9f);
  e.SetAbstandY(160.5f - 20.9f - 117);
  e.SetAnzahlX(1);
  e.SetAnzahlY(2);
  TQUIRACDDesignWizzard w;
  w.SetEtikett(e);
  FakeChild child;
  w.CreateDocument(child.Factory());
  ASSERT_EQ(child.Design.FigureList.Count(), 4); // picture and arc text, twice
  // The sheet and the document at 4 pixels per mm.
  TBmpScaleCanvas c;
  // 840 x 1188 pixels at 4 pixels per mm is a 210 x 297 mm sheet.
  c.SetSize(840, 1188);
  c.SetPixelsPerMMX(4);
  c.SetPixelsPerMMY(4);
  c.Canvas->GetBrush().Color = clWhite;
  c.Canvas->FillRect(TRect(0, 0, 840, 1188));
  child.Sheet.DrawBogen(c);
  child.Design.PrintAll(c);
  const QImage img = c.Bitmap->Snapshot();
  img.save(QStringLiteral(QUIRA_TEST_OUT "/cd_wizzard_document.png"));
  // Picture inside the first ring's box (46.5, 20.9) .. +117, not outside.
  const QColor in = img.pixelColor(int((46.5 + 15) * 4), int((20.9 + 58.5) * 4));
  EXPECT_GT(in.red(), 150);
  EXPECT_LT(in.blue(), 100);
  EXPECT_EQ(img.pixelColor(20, 600).rgb(), QColor(Qt::white).rgb());
}

TEST_F(WizzardTest, OverlappingPlacementsToggleTogether)
{
  TEtikett e;
  // Three pages: cover, inlay and the placement page. The inlay folder holds only "Grau.jpg".
  Sheet(e, "QUIRA58645"); // cover card and inlay card
  TQUIRACDDesignWizzard w;
  w.SetEtikett(e);
  ASSERT_EQ(w.Pages.size(), 3u);
  EXPECT_EQ(w.RegionPage(1)->SelectedBackground(), "Grau.jpg");
  // Lay the inlay card over the cover card.
  w.Etikett->WizDlgDaten.GetItem(1)->Positions = {TFloatPoint{59.5f, 24.7f}};
  w.LayoutPage()->SetEtikett(w.Etikett.get());
  w.show();
  w.ShowPage(2);
  TQUIRACDDesignWizLayout* l = w.LayoutPage();
  const QImage before = l->pbVorschau->grab().toImage();
  before.save(QStringLiteral(QUIRA_TEST_OUT "/cd_wizzard_placements.png"));
  TScaleCanvas& s = l->Canvas();
  // 60 mm into the inlay card, a point where both cards lie: one click excludes both, indexed
  // Excluded[region][placement].
  const int x = s.XToDevice(59.5f + 60), y = s.YToDevice(24.7f + 60);
  l->pbVorschauMouseDown(x, y);
  EXPECT_TRUE(l->Excluded[0][0]);
  EXPECT_TRUE(l->Excluded[1][0]);
  // A point on the inlay card only.
  const int x2 = s.XToDevice(59.5f + 140), y2 = s.YToDevice(24.7f + 60);
  l->pbVorschauMouseDown(x2, y2);
  EXPECT_TRUE(l->Excluded[0][0]);
  EXPECT_FALSE(l->Excluded[1][0]);
  l->pbVorschau->grab().toImage().save(QStringLiteral(QUIRA_TEST_OUT "/cd_wizzard_placements_one_off.png"));
}

TEST_F(WizzardTest, AllPlacementsOffAddNothing)
{
  TEtikett e;
  Sheet(e, "QUIRA58625");
  TQUIRACDDesignWizzard w;
  w.SetEtikett(e);
  w.show();
  w.ShowPage(1);
  TQUIRACDDesignWizLayout* l = w.LayoutPage();
  l->pbVorschau->grab();
  TScaleCanvas& s = l->Canvas();
  // Each click lands 20 mm in from a placement's left edge at its middle height: on the ring, not
  // in the hole.
  for (const TFloatPoint& p : w.Etikett->WizDlgDaten.GetItem(0)->Positions)
    l->pbVorschauMouseDown(s.XToDevice(p.X + 20), s.YToDevice(p.Y + 58.5f)); // on the ring, not the hole
  EXPECT_EQ(l->Excluded[0], (std::vector<bool>{true, true}));
  // The hole is no part of the ring: nothing toggles there.
  const TFloatPoint p0 = w.Etikett->WizDlgDaten.GetItem(0)->Positions[0];
  // The ring's centre is in the hole, so this click must not switch placement 0 back on.
  l->pbVorschauMouseDown(s.XToDevice(p0.X + 58.5f), s.YToDevice(p0.Y + 58.5f));
  EXPECT_TRUE(l->Excluded[0][0]);
  FakeChild child;
  // With every placement off, a document is still opened but gets no figures and is not marked
  // modified.
  w.CreateDocument(child.Factory());
  EXPECT_EQ(child.Opened, 1);
  EXPECT_TRUE(child.Design.FigureList.Count() == 0);
  EXPECT_FALSE(child.Ctx.Modified);
}

TEST_F(WizzardTest, BackAndNextKeepTheChoices)
{
  TEtikett e;
  Sheet(e, "QUIRA58645");
  TQUIRACDDesignWizzard w;
  w.SetEtikett(e);
  w.show();
  // Row 1 on the cover page is "Gruen.jpg", sorted after "Blau.jpg"; Back and Next must keep it.
  w.RegionPage(0)->lbHintergrund->setCurrentRow(1);
  w.RegionPage(0)->lbHintergrundClick();
  w.BtnWeiter->click();
  EXPECT_EQ(w.PageIndex, 1);
  EXPECT_TRUE(w.RegionPage(1)->isVisible());
  EXPECT_FALSE(w.RegionPage(0)->isVisible());
  EXPECT_TRUE(w.BtnZurueck->isEnabled());
  w.BtnZurueck->click();
  EXPECT_EQ(w.PageIndex, 0);
  w.BtnWeiter->click();
  w.BtnWeiter->click();
  EXPECT_EQ(w.PageIndex, 2);
  EXPECT_EQ(w.BtnWeiter->text(), "OK");
  EXPECT_EQ(w.RegionPage(0)->SelectedBackground(), "Gruen.jpg");
  EXPECT_EQ(w.RegionPage(1)->SelectedBackground(), "Grau.jpg");
  w.grab().save(QStringLiteral(QUIRA_TEST_OUT "/cd_wizzard_last_page.png"));
}

TEST_F(WizzardTest, SheetWithoutRegionsHasThePlacementPageOnly)
{
  TEtikett e;
  Sheet(e, "KV-5527");
  // A sheet with no wizard regions: only the placement page, Back hidden and Weiter already
  // reading "OK".
  ASSERT_EQ(e.WizDlgDaten.Count(), 0);
  TQUIRACDDesignWizzard w;
  w.SetEtikett(e);
  ASSERT_EQ(w.Pages.size(), 1u);
  EXPECT_TRUE(w.BtnZurueck->isHidden());
  EXPECT_EQ(w.BtnWeiter->text(), "OK");
  w.BtnWeiter->click();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  FakeChild child;
  w.CreateDocument(child.Factory());
  EXPECT_EQ(child.Opened, 1);
  EXPECT_TRUE(child.Design.FigureList.Count() == 0);
  EXPECT_FALSE(child.Ctx.Modified);
}

TEST_F(WizzardTest, UnreadablePictureIsWarnedAndSkipped)
{
  // "Aaa kaputt.jpg" sorts first and so becomes the chosen background, although it cannot be read
  // as a picture.
  QFile bad(Settings.Bin() + "Wizzard/Labels/JPG/Aaa kaputt.jpg");
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("\xFF\xD8 not really a picture");
  bad.close();
  TEtikett e;
  Sheet(e, "QUIRA58625");
  TQUIRACDDesignWizzard w;
  w.SetEtikett(e);
  TQUIRACDDesignWizBgTxt* p = w.RegionPage(0);
  EXPECT_EQ(p->SelectedBackground(), "Aaa kaputt.jpg");
  EXPECT_TRUE(p->Background.IsNull());
  p->pbVorschau->grab(); // paints without it
  FakeChild child;
  w.CreateDocument(child.Factory());
  // Only the two layout texts are added, no picture. Two messages were shown, the first a warning.
  ASSERT_EQ(child.Design.FigureList.Count(), 2); // the layouts only
  EXPECT_EQ(dynamic_cast<TBild32*>(child.Design.GetFigure(0)), nullptr);
  ASSERT_EQ(Fakes.Messages->Shown.size(), 2);
  EXPECT_EQ(Fakes.Messages->Shown[0].Type, platform::MsgType::Warning);
  EXPECT_TRUE(child.Ctx.Modified);
}

TEST_F(WizzardTest, EmptyFoldersGiveEmptyLists)
{
  // With the Wizzard folder gone the lists are empty and no layout is loaded. The document still
  // opens and is marked modified, because the placements were on.
  QDir(Settings.Bin() + "Wizzard").removeRecursively();
  TEtikett e;
  Sheet(e, "QUIRA58625");
  TQUIRACDDesignWizzard w;
  w.SetEtikett(e);
  EXPECT_EQ(w.RegionPage(0)->lbHintergrund->count(), 0);
  EXPECT_EQ(w.RegionPage(0)->lbTextlayout->count(), 0);
  EXPECT_EQ(w.RegionPage(0)->Layout, nullptr);
  w.RegionPage(0)->pbVorschau->grab();
  FakeChild child;
  w.CreateDocument(child.Factory());
  EXPECT_TRUE(child.Design.FigureList.Count() == 0);
  EXPECT_TRUE(child.Ctx.Modified); // the placements were on
}

TEST_F(WizzardTest, EnglishCaptions)
{
  // Language 1 gives the English captions checked below.
  Localizer().SetLanguage(1);
  TEtikett e;
  Sheet(e, "QUIRA58645");
  TQUIRACDDesignWizzard w;
  w.SetEtikett(e);
  EXPECT_EQ(w.BtnWeiter->text(), "Next");
  EXPECT_EQ(w.BtnAbbrechen->text(), "Cancel");
  EXPECT_EQ(w.RegionPage(0)->lblHintergrund->text(), "Background");
  w.show();
  w.grab().save(QStringLiteral(QUIRA_TEST_OUT "/cd_wizzard_cover_page_en.png"));
  w.ShowPage(2);
  EXPECT_EQ(w.BtnWeiter->text(), "OK");
  w.grab().save(QStringLiteral(QUIRA_TEST_OUT "/cd_wizzard_last_page_en.png"));
}

} // namespace newdoc_cd_design_wizzard_test_cases
