// Pictures of the shared colour, symbol and text dialogs in German and in
// English, written under the build folder for a look.
#include "EditorEnv.h"

#include "core/ui/CharMapDlg.h"
#include "core/ui/PropertyPageContainer.h"
#include "core/ui/SpeedButton.h"
#include "core/ui/TabFrameColor.h"
#include "core/ui/TabFrameGradient.h"
#include "core/ui/ZRTTBComboBox.h"
#include "editor/ui/DlgRTFText.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>

namespace editor_colour_dialog_pictures_test_cases {

namespace {

// Joins a name onto the QUIRA_TEST_OUT folder, which must be a string literal for QStringLiteral
// to accept the concatenation.
QString Out(const QString& Name) { return QStringLiteral(QUIRA_TEST_OUT "/") + Name; }

TEST(ColourDialogPictures, BothPagesInBothLanguages)
{
  // Language 0 gives the _de pictures and 1 the _en pictures; each pass builds its own environment
  // and sets the localizer before creating the dialog.
  for (int language : {0, 1}) {
    const QString tag = language ? "_en" : "_de";
    TEditorEnv env(language);
    Localizer().SetLanguage(language);
    TPropertyPageContainer d;
    d.SetPages(ppNoColorButton | ppColorPage | ppGradientPage);
    d.Fill().SetColor(0x2080E0);
    TGradientpalette pal(0x0000FF, 0xFF0000);
    pal.AddEntry(50, 0x00FFFF);
    d.Fill().SetPalette(pal);
    // The pages are prepared after the fill settings so they show that colour and palette.
    d.PreparePages();
    d.show();
    // Pending layout events are handled so the grab shows the finished dialog.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(d.grab().save(Out("dlg_colour_page" + tag + ".png")));
    // Page 1 is the gradient page; the colour page was grabbed before it.
    d.SelectPage(1);
    EXPECT_TRUE(d.grab().save(Out("dlg_gradient_page" + tag + ".png")));
    // The texts are checked only in the English pass; the German pass only writes its pictures.
    if (language == 1) {
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Colour and fill"));
      EXPECT_EQ(d.tab->tabText(0), QStringLiteral("Colour"));
      EXPECT_EQ(d.ColorPage()->lblR->text(), QStringLiteral("Red"));
      EXPECT_EQ(d.GradientPage()->BtnLetzterVerlauf->text(), QStringLiteral("Last"));
    }
    d.hide();
  }
}

} // namespace

namespace {

TEST(ColourDialogPictures, CharacterMapWithMagnifier)
{
  for (int language : {0, 1}) {
    const QString tag = language ? "_en" : "_de";
    TEditorEnv env(language);
    Localizer().SetLanguage(language);
    TCharMapDlg d;
    d.show();
    // The grid gets focus and a cell is selected so the magnifier is shown for that cell.
    d.grZeichen->setFocus();
    d.grZeichen->SelectCell(10, 2);
    QCoreApplication::sendPostedEvents();
    // The window with its magnifier laid over it, as the screen shows them.
    QImage shot = d.grab().toImage();
    {
      QPainter p(&shot);
      // The magnifier is drawn at its offset from the dialog's position, so the picture shows it
      // over the window.
      const QPoint at = d.Magnifier()->pos() - d.pos();
      p.drawPixmap(at, d.Magnifier()->grab());
    }
    EXPECT_TRUE(shot.save(Out("dlg_charmap" + tag + ".png")));
    if (language == 1) {
      EXPECT_EQ(d.BtnSchliessen->text(), QStringLiteral("Close"));
    }
  }
}

} // namespace

namespace {

TEST(ColourDialogPictures, RichTextDialog)
{
  for (int language : {0, 1}) {
    const QString tag = language ? "_en" : "_de";
    TEditorEnv env(language);
    Localizer().SetLanguage(language);
    // The properties carry RTF text with two fonts and a colour table, plus a visible frame,
    // corner radius, pen width and 1 unit margins on every side.
    TDlgRTFText d;
    TRTFTextDlgProperties p;
    p.Text = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset0 Times New Roman;}}"
             "{\\colortbl;\\red200\\green0\\blue0;}\\f0\\fs28\\b Anna Beispiel\\b0\\par"
             "\\f1\\fs24\\i Musterweg 12\\i0\\par\\cf1 12345 Musterstadt\\par}";
    p.FrameVisible = true;
    p.FrameStyle = 2;
    p.CornerRadius = 2;
    p.PenWidth = 0.25f;
    p.MarginLeft = p.MarginTop = p.MarginRight = p.MarginBottom = 1;
    d.SetProperties(p);
    if (language == 1)
      d.cbZoom->setCurrentText("150%");
    d.show();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(d.grab().save(Out("dlg_rtftext" + tag + ".png")));
    if (language == 1) {
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit text"));
    }
  }
}

} // namespace
} // namespace editor_colour_dialog_pictures_test_cases
