// Commands that no edition shows or binds, run once each: the main window's
// picture command, order-form notice, order assistant, design layout file
// button and Window-menu enabling, the document
// window's grid colour, the alignment dialog's cross-tab button groups and
// the text dialog's snippet and audio-CD buttons.
#include "EditorEnv.h"

#include "core/RegIniFile.h"
#include "core/ui/SpeedButton.h"
#include "core/ui/VXFolderTree.h"
#include "document/Bild32.h"
#include "document/EinzelEtikett.h"
#include "document/Etikett.h"
#include "document/Linie.h"
#include "document/RTFText.h"
#include "editor/ui/Child.h"
#include "editor/ui/DlgRTFText.h"
#include "editor/ui/ElementAusrichtenDlg.h"
#include "pictures/PicFileList.h"
#include "pictures/ui/DlgSelGrafik.h"
#include "platform/CdRom.h"
#include "richtext/ui/TextbausteinDlg.h"
#include "specials/CDInfo.h"
#include "specials/FreeDBCache.h"
#include "specials/ui/DlgTrackEinlesen.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace editor_unwired_commands_test_cases {

namespace {

void SettleUnwired()
{
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::sendPostedEvents();
}

// Runs Script on the next modal window of class D once it is open.
template <class D>
void AnswerUnwired(std::function<void(D&)> Script)
{
  QTimer::singleShot(0, [Script] {
    D* d = nullptr;
    for (int i = 0; i < 200 && !d; ++i) {
      d = qobject_cast<D*>(QApplication::activeModalWidget());
      if (!d)
        QTest::qWait(10);
    }
    ASSERT_NE(d, nullptr);
    Script(*d);
  });
}

class UnwiredMaster : public ::testing::Test
{
protected:
  void SetUp() override
  {
    M = Env.MakeMaster();
    M->resize(1000, 800);
    M->show();
    ASSERT_TRUE(Dir.isValid());
  }
  void TearDown() override
  {
    for (TChild* c : M->Children()) {
      c->SetModified(false);
      c->mnuSchliessenClick();
    }
    SettleUnwired();
    M.reset();
  }

  TEditorEnv Env;
  std::unique_ptr<TMaster> M;
  QTemporaryDir Dir;
};

} // namespace

// The picture lies in the middle of the label at 90 % of its size, in its
// own proportions (160 x 100 pixels); a landscape sheet swaps the label's
// sides first.
TEST_F(UnwiredMaster, PictureCommandCentresThePictureOnTheLabel)
{
  const QString folder = Dir.filePath(QStringLiteral("bilder"));
  QDir().mkpath(folder);
  ASSERT_TRUE(QFile::copy(QStringLiteral(QUIRA_TEST_DATA "/pictures/png_palette_8bit.png"),
                          folder + QStringLiteral("/p.png")));
  const struct
  {
    bool Landscape;
    double X, Y, W, H;
  } cases[] = {
    // 90 x 45 mm box: the height gives the size, 45 x 1.6 = 72 wide.
    {false, 50, 25, 72, 45},
    // 45 x 90 mm box: the width gives it, 45 / 1.6 = 28.125 high.
    {true, 25, 50, 45, 28.125},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Landscape ? "landscape" : "portrait");
    TChild* c = M->NewChild();
    SettleUnwired();
    c->Etikett().SetBreite(100);
    c->Etikett().SetHoehe(50);
    c->Etikett().Quer = k.Landscape;
    c->SetDrawState(TDrawState(7));
    TEinzelEtikett& d = *c->ActiveDesign();
    AnswerUnwired<TDlgSelGrafik>([&](TDlgSelGrafik& g) {
      for (int i = 0; i < 50 && !g.tv->Active(); ++i)
        QApplication::processEvents();
      g.FlushTreeChange();
      g.SetFolder(folder);
      g.PicList->WaitUntilIdle();
      QTest::mouseClick(g.BtnOK, Qt::LeftButton);
    });
    M->cmdLumareClick();
    ASSERT_EQ(d.GetFigureCount(), 1);
    auto* p = dynamic_cast<TBild32*>(d.GetFigure(0));
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->CenterX, k.X, 1e-4);
    EXPECT_NEAR(p->CenterY, k.Y, 1e-4);
    EXPECT_NEAR(p->Width, k.W, 1e-4);
    EXPECT_NEAR(p->Height, k.H, 1e-4);
    EXPECT_TRUE(d.IsSelected(p));
    EXPECT_EQ(d.UndoList.Count(), 1);
    EXPECT_TRUE(c->Session().Modified);
    EXPECT_EQ(c->DrawState, TDrawState::Select);
    EXPECT_TRUE(M->SpeedButton(QStringLiteral("cmdPfeil"))->Down());
    c->SetModified(false);
    c->mnuSchliessenClick();
    SettleUnwired();
  }
  // Without a document window it does nothing, not even the chooser.
  M->cmdLumareClick();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(UnwiredMaster, OrderFormNoticeAndWindowItems)
{
  M->mnuVordruckeClick();
  ASSERT_FALSE(Env.Fakes.Messages->Shown.isEmpty());
  EXPECT_EQ(Env.Fakes.Messages->Shown.last().Text, QStringLiteral("Bestellschein laden"));

  const char* const items[] = {"mnuUebereinander", "mnuNebeneinander", "mnuUeberlappend",
                               "mnuSymboleanordnen"};
  auto enabled = [&](bool Expected) {
    for (const char* n : items)
      EXPECT_EQ(M->Action(QString::fromLatin1(n))->isEnabled(), Expected) << n;
  };
  M->mnuFensterClick();
  enabled(false);
  TChild* c = M->NewChild();
  SettleUnwired();
  M->mnuFensterClick();
  enabled(true);
  c->mnuSchliessenClick();
  SettleUnwired();
  M->mnuFensterClick();
  enabled(false);
}

// The order assistant is the program "bestell.exe" beside this one: it is
// started, and only when it cannot be started does the box appear.
TEST_F(UnwiredMaster, OrderAssistantStartsTheProgramBesideThisOne)
{
  const QString program = Env.Settings.Bin() + QStringLiteral("bestell.exe");
  const QString marker = Env.Settings.Bin() + QStringLiteral("gestartet");
  const QString box = QStringLiteral("Bestellassistent konnte nicht ausgeführt werden");
  auto write = [&](QFileDevice::Permissions Permissions) {
    QFile f(program);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\ntouch \"$(dirname \"$0\")/gestartet\"\n");
    f.close();
    ASSERT_TRUE(f.setPermissions(Permissions));
  };
  write(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  M->mnuEZA2Click();
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty());
  EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, 10000)) << "not started";

  // A file that cannot be run, and no file at all.
  write(QFile::ReadOwner | QFile::WriteOwner);
  M->mnuEZA2Click();
  ASSERT_EQ(Env.Fakes.Messages->Shown.size(), 1);
  EXPECT_EQ(Env.Fakes.Messages->Shown.last().Text, box);
  ASSERT_TRUE(QFile::remove(program));
  M->mnuEZA2Click();
  ASSERT_EQ(Env.Fakes.Messages->Shown.size(), 2);
  EXPECT_EQ(Env.Fakes.Messages->Shown.last().Text, box);
}

// The status bar's hidden "Save Visi": the file the user names gets the
// label's size and orientation with a decimal comma whatever the locale, then
// the active design's rich texts only. Without a document window nothing is
// asked.
TEST_F(UnwiredMaster, SaveVisiWritesTheDesignWizardLayout)
{
  auto* button = M->findChild<QPushButton*>(QStringLiteral("BtnVisiVorlage"));
  ASSERT_NE(button, nullptr);
  button->click();
  EXPECT_TRUE(Env.Fakes.FileDialogs->SaveShown.isEmpty());

  TChild* c = M->NewChild();
  SettleUnwired();
  c->Etikett().SetBreite(62.1f);
  c->Etikett().SetHoehe(29);
  c->Etikett().Quer = true;
  auto line = std::make_unique<TLinie>(c->Context());
  c->ActiveDesign()->AddFigure(std::move(line), false);
  auto text = std::make_unique<TRTFText>(c->Context());
  text->SetCenterX(20);
  text->SetCenterY(10);
  text->SetWidth(30);
  text->SetHeight(12.5);
  text->SetPlainText(QStringLiteral("Muster"));
  c->ActiveDesign()->AddFigure(std::move(text), false);

  const QString file = Dir.filePath(QStringLiteral("layout.ini"));
  {
    // A longer earlier layout leaves nothing behind.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Fig5]\r\nClassName=TRTFText\r\n");
  }
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  Env.Fakes.FileDialogs->SaveAnswers = {file};
  button->click();
  ASSERT_EQ(Env.Fakes.FileDialogs->SaveShown.size(), 1);
  const platform::FileDialogOptions& o = Env.Fakes.FileDialogs->SaveShown[0];
  EXPECT_EQ(o.DefaultExt, QStringLiteral("ini"));
  EXPECT_EQ(o.Filter, QStringLiteral("*.ini|*.ini|*.*|*.*"));
  EXPECT_TRUE(o.OverwritePrompt);
  EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral("."));

  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = f.readAll().split('\n');
  ASSERT_GE(lines.size(), 8);
  const char* const head[] = {"[Template]\r", "Width=62,1\r", "Height=29\r", "Landscape=1\r",
                              "FigCount=1\r", "\r",           "[Fig0]\r",    "ClassName=TRTFText\r"};
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(lines[i], QByteArray(head[i])) << i;
  EXPECT_TRUE(lines.contains("CenterX=20\r"));
  EXPECT_TRUE(lines.contains("Height=12,5\r"));
  EXPECT_FALSE(lines.contains("[Fig1]\r"));
  EXPECT_FALSE(lines.contains("[Fig5]\r"));

  // Cancel writes nothing.
  ASSERT_TRUE(QFile::remove(file));
  button->click();
  EXPECT_EQ(Env.Fakes.FileDialogs->SaveShown.size(), 2);
  EXPECT_FALSE(QFile::exists(file));
  QLocale::setDefault(QLocale::c());
}

// The grid colour through its (hidden) context-menu item: the dialog offers
// the light grey and the current colour as custom colours and starts at the
// current one; the choice is drawn and kept in the settings.
TEST_F(UnwiredMaster, GridColourDialogKeepsTheChoice)
{
  TChild* c = M->NewChild();
  SettleUnwired();
  c->GridColor = 0x123456;
  QAction* item = c->findChild<QAction*>(QStringLiteral("mnuGitterfarbe"));
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->isVisible());
  AnswerUnwired<QColorDialog>([](QColorDialog& d) {
    EXPECT_EQ(QColorDialog::customColor(0), QColor(0xF0, 0xF0, 0xF0));
    EXPECT_EQ(QColorDialog::customColor(1), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(d.currentColor(), QColor(0x56, 0x34, 0x12));
    d.grab().save(QStringLiteral(QUIRA_TEST_OUT "/grid_colour_dialog.png"));
    d.setCurrentColor(QColor(10, 20, 30));
    d.accept();
  });
  item->trigger();
  EXPECT_EQ(c->GridColor, TColor(0x1E140A));
  EXPECT_EQ(GetRegIniFile().ReadInteger(QStringLiteral("Allgemein"), QStringLiteral("Gitterfarbe"), 0),
            0x1E140A);
  // Cancel changes nothing.
  AnswerUnwired<QColorDialog>([](QColorDialog& d) {
    d.setCurrentColor(QColor(200, 0, 0));
    d.reject();
  });
  item->trigger();
  EXPECT_EQ(c->GridColor, TColor(0x1E140A));
}

// Each routine makes the seven buttons of its direction on both tabs one
// group: the button clicked stays down, the others of its direction go up,
// the other direction is left alone.
TEST(UnwiredAlignDialog, CrossTabButtonGroups)
{
  TEditorEnv env;
  TElementAusrichtenDlg d;
  d.BtnAusrichtenLinks->SetDown(true);
  d.BtnAusrichtenOben->SetDown(true);
  d.BtnVerteilenRechts->SetDown(true);
  d.BtnVerteilenUnten->SetDown(true);
  d.BtnHorizontalClick(d.BtnVerteilenRechts);
  EXPECT_FALSE(d.BtnAusrichtenLinks->Down());
  EXPECT_TRUE(d.BtnVerteilenRechts->Down());
  EXPECT_TRUE(d.BtnAusrichtenOben->Down());
  EXPECT_TRUE(d.BtnVerteilenUnten->Down());
  EXPECT_TRUE(d.GetFlags() & afDistRight);
  EXPECT_FALSE(d.GetFlags() & afLeft);
  d.BtnVerticalClick(d.BtnAusrichtenOben);
  EXPECT_TRUE(d.BtnAusrichtenOben->Down());
  EXPECT_FALSE(d.BtnVerteilenUnten->Down());
  EXPECT_TRUE(d.BtnVerteilenRechts->Down());
  // A button that is up puts nobody up.
  d.BtnVerteilenMitte->SetDown(false);
  d.BtnHorizontalClick(d.BtnVerteilenMitte);
  EXPECT_TRUE(d.BtnVerteilenRechts->Down());
}

namespace {

// One drive with an audio CD of two tracks (3:07 and 2:06), or none.
class UnwiredCdDevice : public platform::CdDevice
{
public:
  bool MediaPresent() override { return true; }
  bool ReadToc(platform::CdToc& Toc) override
  {
    Toc.Tracks = {{1, true, 150}, {2, true, 150 + 14030}};
    Toc.LeadOutFrames = 150 + 14030 + 9450;
    return true;
  }
};

class UnwiredCdRom : public platform::CdRomService
{
public:
  explicit UnwiredCdRom(bool Disc) : FDisc(Disc) {}
  QStringList Drives() override { return FDisc ? QStringList{QStringLiteral("/dev/sr0")} : QStringList{}; }
  std::unique_ptr<platform::CdDevice> Open(const QString&) override
  {
    return std::make_unique<UnwiredCdDevice>();
  }

private:
  bool FDisc;
};

class UnwiredTextDialog : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    SetProgramFolder(Dir.path());
    FreeDBCache().FileName = Dir.filePath(QStringLiteral("FreeDBCache.dat"));
  }
  void TearDown() override
  {
    platform::SetCdRom(nullptr);
    SetProgramFolder(QString());
  }
  // "Hallo Welt" with the caret after "Hallo ".
  void Start(TDlgRTFText& D)
  {
    D.SetRTF(QByteArrayLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Hallo Welt}"));
    QTextCursor c = D.rtf->textCursor();
    c.setPosition(6);
    D.rtf->setTextCursor(c);
  }

  TEditorEnv Env;
  QTemporaryDir Dir;
};

} // namespace

TEST_F(UnwiredTextDialog, SnippetGoesToTheCaret)
{
  QFile f(Dir.filePath(QStringLiteral("Zurma Lumarel Darozerud Textbausteine.xml")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<textbausteine>\n  <group title=\"Gruss\">\n"
          "    <baustein><![CDATA[Mit besten Gr\xC3\xBC\xC3\x9F\x65n\r\nIhr Team]]></baustein>\n"
          "  </group>\n</textbausteine>\n");
  f.close();
  TDlgRTFText d;
  Start(d);
  AnswerUnwired<TTextbausteinDlg>([](TTextbausteinDlg& s) {
    const auto found = s.tv->findItems(QStringLiteral("Gruss"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    s.tv->setCurrentItem(found.first());
    QTest::mouseClick(s.BtnOK, Qt::LeftButton);
  });
  d.BtnTextbausteinClick();
  EXPECT_EQ(d.rtf->toPlainText(), QString::fromUtf8("Hallo Mit besten Grüßen\nIhr TeamWelt"));
  // Cancel inserts nothing.
  AnswerUnwired<TTextbausteinDlg>([](TTextbausteinDlg& s) { s.reject(); });
  d.BtnTextbausteinClick();
  EXPECT_EQ(d.rtf->toPlainText(), QString::fromUtf8("Hallo Mit besten Grüßen\nIhr TeamWelt"));
}

TEST_F(UnwiredTextDialog, AudioCdListGoesToTheCaret)
{
  platform::SetCdRom(std::make_unique<UnwiredCdRom>(true));
  {
    TCDInfo info;
    const QString id = info.GetDiscID();
    FreeDBCache().Put(
      id, {QStringLiteral("210 rock %1 follows").arg(id), QStringLiteral("DTITLE=Die Brise / Sommer am Meer"),
           QStringLiteral("TTITLE0=Eins"), QStringLiteral("TTITLE1=Zwei"), QStringLiteral(".")});
  }
  TDlgRTFText d;
  Start(d);
  AnswerUnwired<TDlgTrackEinlesen>([](TDlgTrackEinlesen& t) {
    for (int i = 0; i < 100 && t.sg->rowCount() != 2; ++i)
      QTest::qWait(10);
    QTest::mouseClick(t.BtnOK, Qt::LeftButton);
  });
  d.BtnAudioCDClick();
  d.grab().save(QStringLiteral(QUIRA_TEST_OUT "/rtf_dialog_audio_cd.png"));
  EXPECT_EQ(d.rtf->toPlainText(),
            QStringLiteral("Hallo Die Brise\nSommer am Meer\n\n1 Eins 3:07\n2 Zwei 2:06\nWelt"));
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty());
}

TEST_F(UnwiredTextDialog, NoAudioCdGivesItsMessage)
{
  platform::SetCdRom(std::make_unique<UnwiredCdRom>(false));
  TDlgRTFText d;
  Start(d);
  d.BtnAudioCDClick();
  ASSERT_EQ(Env.Fakes.Messages->Shown.size(), 1);
  EXPECT_EQ(Env.Fakes.Messages->Shown[0].Text, QStringLiteral("Es befindet sich keine Audio-CD im Laufwerk"));
  EXPECT_EQ(d.rtf->toPlainText(), QStringLiteral("Hallo Welt"));
}

} // namespace editor_unwired_commands_test_cases
