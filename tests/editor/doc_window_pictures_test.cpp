// Pictures of the document window and the small editor dialogs, German and
// English, written under the build folder for a look.
#include "EditorEnv.h"

#include "core/ui/DlgInputQuery.h"
#include "document/EinzelEtikett.h"
#include "document/Ellipse.h"
#include "document/Rechteck.h"
#include "editor/ui/Child.h"
#include "editor/ui/DlgAusrichtung.h"
#include "editor/ui/DlgPosition.h"
#include "editor/ui/DlgSelPrinter.h"
#include "editor/ui/DlgStift.h"
#include "editor/ui/DlgTextNeu.h"
#include "editor/ui/ElementAusrichtenDlg.h"
#include "editor/ui/MMWindow.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMdiSubWindow>
#include <QTabBar>

namespace editor_doc_window_pictures_test_cases {

namespace {

// Out joins the name to the QUIRA_TEST_OUT folder with a slash, so "dlg_stift_de.png" becomes that
// folder followed by "/dlg_stift_de.png".
QString Out(const QString& Name) { return QStringLiteral(QUIRA_TEST_OUT "/") + Name; }

// The widget is shown and its posted events are delivered before grab, so the picture holds the
// laid-out widget; a failed save only fails the expectation and the test goes on.
void Save(QWidget& W, const QString& Name)
{
  W.show();
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(W.grab().save(Out(Name)));
}

TEST(DocWindowPictures, Windows)
{
  // Language 0 gives the tag "_de" and 1 gives "_en"; each pass builds its own environment and
  // master window, so nothing carries over between the two languages.
  for (int language : {0, 1}) {
    const QString tag = language ? "_en" : "_de";
    TEditorEnv env(language);
    auto m = env.MakeMaster();
    m->resize(1000, 800);
    m->show();
    TChild* c = m->NewChild();
    auto* sub = qobject_cast<QMdiSubWindow*>(c->parentWidget());
    // The sub window is shown normal, not maximized, before it is sized to 760 x 560.
    sub->showNormal();
    sub->resize(760, 560);
    // A 3 x 8 sheet with some figures, at 100 and 200 %.
    TEtikett e;
    // The label is copied out of the child, changed, and handed back whole through SetEtikett.
    e.Assign(c->Etikett());
    e.AnzahlX = 3;
    e.AnzahlY = 8;
    e.Breite = 70;
    e.Hoehe = 37;
    e.Bezeichnung = "Adressetiketten 70 x 37";
    c->SetEtikett(e);
    auto r = std::make_unique<TRechteck>(c->Context());
    r->SetWidth(30);
    r->SetHeight(12);
    r->SetCenterX(20);
    r->SetCenterY(12);
    c->ActiveDesign()->AddFigure(std::move(r), false);
    auto el = std::make_unique<TEllipse>(c->Context());
    el->SetWidth(15);
    el->SetHeight(15);
    el->SetCenterX(55);
    el->SetCenterY(22);
    c->ActiveDesign()->AddFigure(std::move(el), true);
    c->cmdEtiPlusClick(nullptr);
    // Design 0, the one that got the rectangle and the ellipse, is made active for the pictures.
    c->SetActiveDesign(0);
    c->ForceGrid = 1;
    c->mnuZoom100Click();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(c->grab().save(Out("child_3x8_100" + tag + ".png")));
    c->mnuZoom200Click();
    EXPECT_TRUE(c->grab().save(Out("child_3x8_200" + tag + ".png")));
    // A CD sheet with its zoom bar.
    e.AnzahlX = e.AnzahlY = 1;
    e.Breite = 210;
    e.Hoehe = 297;
    e.Bezeichnung = "CD-Etiketten";
    e.SetVorlage("KV-5527");
    c->SetEtikett(e);
    c->ForceGrid = 0;
    c->mnuGanzClick();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(c->grab().save(Out("child_cd" + tag + ".png")));
    // A landscape single label with printer strips.
    TEtikett s;
    s.Assign(c->Etikett());
    // s starts from the CD label now in the child, so its template and regions are cleared to keep
    // them off the single label.
    s.SetVorlage("");
    s.Regionen.Clear();
    s.AnzahlX = s.AnzahlY = 1;
    s.Breite = 100;
    s.Hoehe = 150;
    s.Quer = true;
    s.Bezeichnung = "Einzeletikett quer";
    c->SetEtikett(s);
    c->PrinterMargins = {4, 3, -5, -2};
    c->ForcePrinterMargins = 1;
    c->mnuGanzClick();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(c->grab().save(Out("child_single_margins" + tag + ".png")));
    // The document is marked unchanged before m and env go out of scope at the end of the pass.
    c->SetModified(false);
  }
}

TEST(DocWindowPictures, Dialogs)
{
  for (int language : {0, 1}) {
    const QString tag = language ? "_en" : "_de";
    TEditorEnv env(language);
    // The Localizer is switched to this pass's language explicitly, as well as through env.
    Localizer().SetLanguage(language);
    {
      // Each dialog lives in its own block, so it is destroyed before the next one is made.
      TDlgTextNeu d;
      Save(d, "dlg_textneu" + tag + ".png");
    }
    {
      TDlgStift d;
      Save(d, "dlg_stift" + tag + ".png");
    }
    {
      TDlgAusrichtung d;
      d.SetAlignment(1, 1);
      Save(d, "dlg_ausrichtung" + tag + ".png");
    }
    {
      TDlgInputQuery d;
      d.setWindowTitle(GetLangText("IDS_CHILDMSG4"));
      d.lPrompt->setText(GetLangText("IDS_CHILDMSG5"));
      Save(d, "dlg_inputquery" + tag + ".png");
    }
    {
      TElementAusrichtenDlg d;
      d.Prepare(3, true);
      Save(d, "dlg_elementausrichten" + tag + ".png");
      // The same dialog is grabbed a second time with its second tab page in front.
      d.tab->setCurrentIndex(1);
      Save(d, "dlg_elementverteilen" + tag + ".png");
    }
    {
      TDlgPosition d;
      // The mask 1 | 4 | 8 is 13, with the bit 2 left out.
      d.SetEnabledParts(1 | 4 | 8);
      Save(d, "dlg_position" + tag + ".png");
    }
    {
      // printer is declared before d, so the faked list of three printers is in place before the
      // dialog is built and outlives it.
      FakePrinterList printer;
      printer->Printers = {"Laserdrucker", "Etikettendrucker", "PDF"};
      TDlgSelPrinter d;
      Save(d, "dlg_selprinter" + tag + ".png");
    }
  }
}

} // namespace
} // namespace editor_doc_window_pictures_test_cases
