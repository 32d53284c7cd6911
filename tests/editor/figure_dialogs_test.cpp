// The counter, arc-text and field dialogs as a user meets them: typed into,
// clicked, through the figures and the document window's tools.
#include "EditorEnv.h"

#include "core/ui/SpeedButton.h"
#include "core/ui/VXColorPopupButton.h"
#include "core/ui/ZRTTBComboBox.h"
#include "core/ui/ZRTValidateEdit.h"
#include "document/EinzelEtikett.h"
#include "document/FieldText.h"
#include "document/RotateText.h"
#include "document/Zaehlerfeld.h"
#include "editor/ui/DlgPosition.h"
#include "editor/ui/DlgRotText.h"
#include "editor/ui/DlgTextField.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/VXDriveListBox.h"
#include "editor/ui/ZaehlerfeldDlg.h"
#include "richtext/RTFDrawer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace editor_figure_dialogs_test_cases {

namespace {

// This is the same queued-script helper: Script runs inside the modal loop of whichever launcher
// the caller starts next, so the call has to come first.
template <typename D>
void WhenShown(std::function<void(D&)> Script)
{
  QTimer::singleShot(0, [Script] {
    auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    Script(*d);
  });
}

// Deferred deletes are flushed first and then every other posted event, so closed windows and
// queued updates are settled before the next check.
void Settle()
{
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::sendPostedEvents();
}

// The old text is cleared with Backspace and the new one is typed key by key, so the dialog's
// per-keystroke handlers run as they would for a user.
void TypeInto(QLineEdit* E, const QString& Text)
{
  E->setFocus();
  E->selectAll();
  QTest::keyClick(E, Qt::Key_Backspace);
  QTest::keyClicks(E, Text);
}

// Joins the text of the drawer's word and line-break tokens, which gives the text the figure shows
// without its layout.
QString Shown(TRTFText& T)
{
  QString s;
  for (const TRTFToken& K : T.Drawer().Tokens())
    if (K.Kind == tkWord || K.Kind == tkBreak)
      s += K.Text;
  return s;
}

// Pictures go to the folder named by QUIRA_TEST_OUT, which is created if absent, under Name plus
// .png.
void SavePicture(QWidget& W, const char* Name)
{
  QDir().mkpath(QStringLiteral(QUIRA_TEST_OUT));
  W.grab().save(QStringLiteral(QUIRA_TEST_OUT "/%1.png").arg(QLatin1String(Name)));
}

class FigureDialogsTest : public ::testing::Test
{
protected:
  void SetUp() override { SetFigureDialogs(std::make_unique<TEditorFigureDialogs>()); }
  void TearDown() override
  {
    // Each child is marked unmodified before its close command runs, and deferred deletes are
    // processed before the master goes. The default locale is reset because the arc-text test
    // switches it to German.
    if (M) {
      for (TChild* c : M->Children()) {
        c->SetModified(false);
        c->mnuSchliessenClick();
      }
      Settle();
      M.reset();
    }
    SetFigureDialogs(nullptr);
    QLocale::setDefault(QLocale::c());
  }
  void OpenWindow()
  {
    M = Env.MakeMaster();
    M->resize(1200, 900);
    M->show();
    C = M->NewChild();
    ShowDocumentWindowNormal(C);
    Settle();
    // Zoom 1 is set after the window is shown normally, so the pixel positions given to Click land
    // where the tests expect figures.
    C->SetZoom(1);
    Settle();
  }
  TEinzelEtikett& D() const { return *C->ActiveDesign(); }
  void Click(QPoint P)
  {
    // A press and a release at P on the drawing viewport; with a draw tool set, this places a
    // figure there.
    QTest::mousePress(C->MMWin->viewport(), Qt::LeftButton, {}, P);
    QTest::mouseRelease(C->MMWin->viewport(), Qt::LeftButton, {}, P);
  }

  TEditorEnv Env;
  std::unique_ptr<TMaster> M;
  TChild* C = nullptr;
};

} // namespace

TEST_F(FigureDialogsTest, CounterPreviewFollowsEveryTypedChange)
{
  TZaehlerfeldDlg d;
  d.show();
  // Prefix A, start 98, step 1 and 3 digits give five preview lines, A098 to A102, with each
  // number padded to three digits.
  TypeInto(d.edPrefix, "A");
  TypeInto(d.edStartwert, "98");
  TypeInto(d.edInkrement, "1");
  TypeInto(d.edStellenzahl, "3");
  EXPECT_EQ(d.meVorschau->toPlainText(), QStringLiteral("A098\nA099\nA100\nA101\nA102"));
  SavePicture(d, "counter_dialog");
  TypeInto(d.edPostfix, "/b");
  EXPECT_EQ(d.meVorschau->toPlainText().split('\n').last(), QStringLiteral("A102/b"));
  // No number in the increment: its lower limit, 0.
  TypeInto(d.edInkrement, "x");
  EXPECT_EQ(d.edInkrement->GetValue(), 0);
  // With increment 0 all five lines repeat the start value, followed by the postfix.
  EXPECT_EQ(d.meVorschau->toPlainText(), QStringLiteral("A098/b\nA098/b\nA098/b\nA098/b\nA098/b"));
  TZaehlerfeldValues V;
  d.GetValues(V);
  EXPECT_EQ(V.Increment, 0);
  EXPECT_EQ(V.Digits, 3);
}

TEST_F(FigureDialogsTest, CounterToolMakesTheFigureThroughItsDialog)
{
  OpenWindow();
  // Cancel: nothing is made.
  C->SetDrawState(TDrawState::Zaehlerfeld);
  // A new counter starts at 1 with two digits, previewed as 01, with the start-value update box
  // checked; Cancel leaves the design empty.
  WhenShown<TZaehlerfeldDlg>([](TZaehlerfeldDlg& d) {
    EXPECT_EQ(d.edStartwert->text(), QStringLiteral("1"));
    EXPECT_EQ(d.edStellenzahl->text(), QStringLiteral("2"));
    EXPECT_TRUE(d.cbStartwertAktualisieren->isChecked());
    EXPECT_EQ(d.meVorschau->toPlainText().split('\n').first(), QStringLiteral("01"));
    d.BtnAbbrechen->click();
  });
  Click(QPoint(200, 200));
  EXPECT_EQ(D().GetFigureCount(), 0);
  // OK: the typed values.
  C->SetDrawState(TDrawState::Zaehlerfeld);
  WhenShown<TZaehlerfeldDlg>([](TZaehlerfeldDlg& d) {
    TypeInto(d.edPrefix, "Nr. ");
    TypeInto(d.edStartwert, "10");
    TypeInto(d.edInkrement, "5");
    TypeInto(d.edStellenzahl, "0");
    d.cbStartwertAktualisieren->setChecked(false);
    d.BtnOK->click();
  });
  Click(QPoint(200, 200));
  ASSERT_EQ(D().GetFigureCount(), 1);
  auto* z = dynamic_cast<TZaehlerfeld*>(D().GetFigure(0));
  ASSERT_NE(z, nullptr);
  // The figure takes prefix "Nr. ", an empty postfix, start 10, step 5, 0 digits and the unchecked
  // box; 0 digits means no padding, so it shows "Nr. 10".
  EXPECT_EQ(z->Values(), (TZaehlerfeldValues{"Nr. ", "", 10, 5, 0, false}));
  EXPECT_EQ(Shown(*z), QStringLiteral("Nr. 10"));
  EXPECT_TRUE(C->Session().Modified);

  // The edit-properties command: Cancel leaves it, OK writes back.
  const int undo = D().UndoList.Count();
  D().DeselectAll();
  D().SelectFigure(0);
  WhenShown<TZaehlerfeldDlg>([](TZaehlerfeldDlg& d) {
    TypeInto(d.edStartwert, "77");
    d.BtnAbbrechen->click();
  });
  D().EditProperties();
  EXPECT_EQ(z->Value, 10);
  EXPECT_EQ(D().UndoList.Count(), undo);
  WhenShown<TZaehlerfeldDlg>([](TZaehlerfeldDlg& d) {
    TypeInto(d.edStartwert, "77");
    d.BtnOK->click();
  });
  D().EditProperties();
  EXPECT_EQ(z->Value, 77);
  EXPECT_EQ(Shown(*z), QStringLiteral("Nr. 77"));
  EXPECT_EQ(D().UndoList.Count(), undo + 1);
}

// A double click as the window system delivers it (press, release, press,
// double click, release) opens the figure's dialog right away, not at the
// next press.
TEST_F(FigureDialogsTest, DoubleClickOpensTheFigureDialogAtOnce)
{
  OpenWindow();
  C->SetDrawState(TDrawState::Zaehlerfeld);
  WhenShown<TZaehlerfeldDlg>([](TZaehlerfeldDlg& d) { d.BtnOK->click(); });
  Click(QPoint(200, 200));
  ASSERT_EQ(D().GetFigureCount(), 1);
  C->SetDrawState(TDrawState::Select);
  // Scans a 2-pixel grid for a point where the hit test returns figure index 0, so the double
  // click lands on the counter wherever it was drawn.
  QPoint inside;
  for (int y = 150; y < 260 && inside.isNull(); y += 2)
    for (int x = 150; x < 300 && inside.isNull(); x += 2)
      if (D().HitTestFigure(x, y) == 0)
        inside = QPoint(x, y);
  ASSERT_FALSE(inside.isNull());
  // The counter is shared with the queued lambda, and it counts only when a counter dialog is
  // really modal, which it then cancels.
  auto opened = std::make_shared<int>(0);
  auto expectDialog = [opened] {
    QTimer::singleShot(0, [opened] {
      if (auto* d = qobject_cast<TZaehlerfeldDlg*>(QApplication::activeModalWidget())) {
        ++*opened;
        d->BtnAbbrechen->click();
      }
    });
  };
  QWidget* area = C->MMWin->viewport();
  expectDialog();
  // The double click is sent to the top-level window handle, so Qt itself builds the full press,
  // release, press, double-click, release sequence; the point is mapped from viewport to master
  // coordinates.
  QTest::mouseDClick(M->windowHandle(), Qt::LeftButton, {}, area->mapTo(M.get(), inside));
  EXPECT_EQ(*opened, 1);
  // The next press is a press like any other.
  expectDialog();
  // A later click at (5, 5) must open no dialog and add no figure.
  QTest::mouseClick(M->windowHandle(), Qt::LeftButton, {}, area->mapTo(M.get(), QPoint(5, 5)));
  Settle();
  EXPECT_EQ(*opened, 1);
  EXPECT_EQ(D().GetFigureCount(), 1);
}

TEST_F(FigureDialogsTest, ArcTextSpacingIsClampedAndShownInTheLocale)
{
  TDlgRotText d;
  d.show();
  // Spacing starts at 1. 7 is cut to the upper limit of 5, while 0.1 is kept, and a step down from
  // 0.1 stays at 0.1.
  EXPECT_EQ(d.panKerning->text(), QStringLiteral("1"));
  d.SetKerning(7);
  EXPECT_EQ(d.panKerning->text(), QStringLiteral("5"));
  EXPECT_DOUBLE_EQ(d.Kerning(), 5);
  d.SetKerning(0.1);
  d.Spin1Down->click();
  EXPECT_EQ(d.panKerning->text(), QStringLiteral("0.1"));
  EXPECT_DOUBLE_EQ(d.Kerning(), 0.1);
  // Eleven steps up from 0.1: 1.2 without the binary rounding.
  for (int i = 0; i < 11; ++i)
    d.Spin1Up->click();
  EXPECT_EQ(d.panKerning->text(), QStringLiteral("1.2"));
  // Under the German locale the same value shows as 1,2.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  d.SetKerning(d.Kerning());
  EXPECT_EQ(d.panKerning->text(), QStringLiteral("1,2"));

  d.SetTextStyle(1);
  EXPECT_TRUE(d.findChild<QRadioButton*>("rgStyle_1")->isChecked());
  EXPECT_EQ(d.TextStyle(), 1);
  // Style 5 is out of range and ignored, so style 1 stays checked.
  d.SetTextStyle(5);
  EXPECT_TRUE(d.findChild<QRadioButton*>("rgStyle_1")->isChecked());
  EXPECT_EQ(d.TextStyle(), 1);
  QTest::mouseClick(d.findChild<QRadioButton*>("rgStyle_0"), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(d.TextStyle(), 0);
  SavePicture(d, "arc_text_dialog");
}

TEST_F(FigureDialogsTest, ArcTextDialogThroughTheFigureDialogs)
{
  QString text = QStringLiteral("Rund");
  double kerning = 2.5;
  uint8_t style = 1;
  WhenShown<TDlgRotText>([](TDlgRotText& d) {
    EXPECT_EQ(d.edText->text(), QStringLiteral("Rund"));
    EXPECT_EQ(d.panKerning->text(), QStringLiteral("2.5"));
    EXPECT_TRUE(d.findChild<QRadioButton*>("rgStyle_1")->isChecked());
    d.BtnAbbrechen->click();
  });
  // Cancel returns false and leaves the spacing at 2.5.
  EXPECT_FALSE(FigureDialogs().ExecuteRotTextDlg(text, kerning, style));
  EXPECT_EQ(kerning, 2.5);
  WhenShown<TDlgRotText>([](TDlgRotText& d) {
    // 300 typed characters are cut to 255, one step up takes 2.5 to 2.6, and radio 0 gives style
    // 0.
    TypeInto(d.edText, QString(300, 'x'));
    d.Spin1Up->click();
    QTest::mouseClick(d.findChild<QRadioButton*>("rgStyle_0"), Qt::LeftButton, {}, QPoint(5, 5));
    d.BtnOK->click();
  });
  EXPECT_TRUE(FigureDialogs().ExecuteRotTextDlg(text, kerning, style));
  EXPECT_EQ(text, QString(255, 'x'));
  EXPECT_NEAR(kerning, 2.6, 1e-12);
  EXPECT_EQ(style, 0);
}

// The circle-text tool (no button reaches it): a release opens the figure's
// own dialog; OK adds the text in the toolbar's font, Cancel adds nothing.
TEST_F(FigureDialogsTest, CircleTextToolTakesTheToolbarFontAndTheDialogsAnswers)
{
  OpenWindow();
  // The second font is taken when there is more than one; the toolbar is set to size 20, italic
  // and underline without bold, and colour 0x0000FF, all of which the new figure must carry.
  const int name = M->cbFontName->count() > 1 ? 1 : 0;
  ASSERT_GE(M->cbFontName->count(), 1);
  M->cbFontName->setCurrentIndex(name);
  M->cbFontSize->setCurrentIndex(M->cbFontSize->findText(QStringLiteral("20")));
  ASSERT_GE(M->cbFontSize->currentIndex(), 0);
  M->SpeedButton(QStringLiteral("cmdFett"))->SetDown(false);
  M->SpeedButton(QStringLiteral("cmdKursiv"))->SetDown(true);
  M->SpeedButton(QStringLiteral("cmdUnderline"))->SetDown(true);
  M->colpopFont->SetColor(0x0000FF);
  QWidget* area = C->MMWin->viewport();
  auto drag = [&] {
    C->SetDrawState(TDrawState::RotateText);
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(200, 200));
    // The move is built by hand with the left button held, so the tool sees a drag between the
    // press and the release.
    QMouseEvent move(QEvent::MouseMove, QPoint(330, 260), area->mapToGlobal(QPoint(330, 260)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(area, &move);
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(330, 260));
    Settle();
  };

  WhenShown<TDlgRotText>([](TDlgRotText& d) { d.BtnAbbrechen->click(); });
  drag();
  // Cancel adds neither a figure nor an undo step.
  EXPECT_EQ(D().GetFigureCount(), 0);
  EXPECT_EQ(D().UndoList.Count(), 0);

  WhenShown<TDlgRotText>([](TDlgRotText& d) {
    // A new circle text starts at its own spacing, above the circle.
    EXPECT_EQ(d.edText->text(), QString());
    EXPECT_EQ(d.panKerning->text(), QStringLiteral("1.2"));
    EXPECT_TRUE(d.findChild<QRadioButton*>("rgStyle_0")->isChecked());
    TypeInto(d.edText, QStringLiteral("Rund herum"));
    d.Spin1Up->click();
    QTest::mouseClick(d.findChild<QRadioButton*>("rgStyle_1"), Qt::LeftButton, {}, QPoint(5, 5));
    d.BtnOK->click();
  });
  drag();
  ASSERT_EQ(D().GetFigureCount(), 1);
  auto* t = dynamic_cast<TRotateText*>(D().GetFigure(0));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Text, QStringLiteral("Rund herum"));
  // A new text starts at 1.2, so one step up gives 1.3; radio 1 gives style 1.
  EXPECT_NEAR(t->Kerning, 1.3, 1e-12);
  EXPECT_EQ(t->Style, 1);
  EXPECT_EQ(t->Font.Name(), M->cbFontName->itemText(name));
  EXPECT_EQ(t->Font.Size(), 20);
  EXPECT_EQ(t->Font.Style(), int(platform::fsItalic | platform::fsUnderline));
  EXPECT_EQ(t->Font.Color(), TColor(0x0000FF));
  // Its box is the square of the band's shorter side.
  EXPECT_GT(t->Width, 0);
  // The drag spans 130 by 60 pixels, and the box comes out positive with equal width and height.
  EXPECT_DOUBLE_EQ(t->Width, t->Height);
  EXPECT_EQ(D().UndoList.Count(), 1);
  // After OK the tool goes back to selection, with a single undo step recorded.
  EXPECT_EQ(C->DrawState, TDrawState::Select);
}

// Editing a circle text opens its own dialog with its text, spacing and side,
// and takes them back on OK only.
TEST_F(FigureDialogsTest, CircleTextEditsThroughItsOwnDialog)
{
  OpenWindow();
  auto f = std::make_unique<TRotateText>(C->Context());
  f->SetCenterX(40);
  f->SetCenterY(40);
  f->SetWidth(30);
  f->SetHeight(30);
  f->Text = QStringLiteral("Alt");
  f->Kerning = 2.5;
  f->Style = 1;
  // Recalc runs after every property is set and before the figure is added.
  f->Recalc();
  TRotateText* t = f.get();
  D().AddFigure(std::move(f), true);
  ASSERT_TRUE(D().CanEditText());

  WhenShown<TDlgRotText>([](TDlgRotText& d) {
    EXPECT_EQ(d.edText->text(), QStringLiteral("Alt"));
    EXPECT_EQ(d.panKerning->text(), QStringLiteral("2.5"));
    EXPECT_TRUE(d.findChild<QRadioButton*>("rgStyle_1")->isChecked());
    TypeInto(d.edText, QStringLiteral("Verworfen"));
    d.BtnAbbrechen->click();
  });
  const int undo = D().UndoList.Count();
  // Cancel keeps the text, the spacing and the undo count.
  D().EditText();
  EXPECT_EQ(t->Text, QStringLiteral("Alt"));
  EXPECT_DOUBLE_EQ(t->Kerning, 2.5);
  EXPECT_EQ(D().UndoList.Count(), undo);

  WhenShown<TDlgRotText>([](TDlgRotText& d) {
    TypeInto(d.edText, QStringLiteral("Neu"));
    d.Spin1Down->click();
    QTest::mouseClick(d.findChild<QRadioButton*>("rgStyle_0"), Qt::LeftButton, {}, QPoint(5, 5));
    d.BtnOK->click();
  });
  D().EditText();
  EXPECT_EQ(t->Text, QStringLiteral("Neu"));
  // One step down from 2.5 gives 2.4, and OK adds exactly one undo step.
  EXPECT_NEAR(t->Kerning, 2.4, 1e-12);
  EXPECT_EQ(t->Style, 0);
  EXPECT_EQ(D().UndoList.Count(), undo + 1);
}

TEST_F(FigureDialogsTest, FieldDialogPreselectsEditsAndUpdatesEveryTextOfTheField)
{
  OpenWindow();
  TFeldListe& L = D().FeldListe;
  // Two fields, Name = Meier and Ort = Bonn; texts 0 and 1 refer to Ort, and text 2 refers to
  // Name.
  L.Clear();
  QString idA, idB;
  L.Add("Name", "Meier", idA);
  L.Add("Ort", "Bonn", idB);
  TFieldText* texts[3];
  for (int i = 0; i < 3; ++i) {
    auto t = std::make_unique<TFieldText>(C->Context());
    t->SetFieldId(i < 2 ? idB : idA);
    texts[i] = t.get();
    D().AddLoadedFigure(std::move(t));
  }
  // The dialog preselects the text's own field, Ort, with its value. Switching rows shows each
  // field's value, typing edits the selected field, and Return acts as OK.
  WhenShown<TDlgTextField>([](TDlgTextField& d) {
    EXPECT_EQ(d.lbFields->count(), 2);
    EXPECT_EQ(d.lbFields->currentItem()->text(), QStringLiteral("Ort"));
    EXPECT_EQ(d.edData->toPlainText(), QStringLiteral("Bonn"));
    // Another field's value is edited on the copy, then the first again.
    d.lbFields->setCurrentRow(0);
    EXPECT_EQ(d.edData->toPlainText(), QStringLiteral("Meier"));
    d.lbFields->setCurrentRow(1);
    d.edData->setFocus();
    d.edData->selectAll();
    QTest::keyClicks(d.edData, "Kiel");
    SavePicture(d, "field_dialog");
    // Enter adds no line: it is OK.
    QTest::keyClick(d.edData, Qt::Key_Return);
  });
  ASSERT_TRUE(texts[0]->SelectField());
  EXPECT_EQ(texts[0]->GetFieldId(), idB);
  // Kiel went into the field list itself, so both texts on Ort read it, while the text on Name
  // keeps Meier.
  EXPECT_EQ(L.GetValue(texts[0]->GetFieldId()), QStringLiteral("Kiel"));
  EXPECT_EQ(L.GetValue(texts[1]->GetFieldId()), QStringLiteral("Kiel"));
  EXPECT_EQ(L.GetValue(texts[2]->GetFieldId()), QStringLiteral("Meier"));

  // A double click chooses another field.
  WhenShown<TDlgTextField>([](TDlgTextField& d) {
    d.lbFields->setCurrentRow(0);
    // The double-click signal alone closes the dialog with row 0, so text 1 moves to Name.
    emit d.lbFields->itemDoubleClicked(d.lbFields->item(0));
  });
  ASSERT_TRUE(texts[1]->SelectField());
  EXPECT_EQ(texts[1]->GetFieldId(), idA);

  // An empty list: the edit is off and OK changes nothing.
  L.Clear();
  // With the list cleared, OK reports false and the text keeps its field id.
  WhenShown<TDlgTextField>([](TDlgTextField& d) {
    EXPECT_EQ(d.lbFields->count(), 0);
    EXPECT_FALSE(d.edData->isEnabled());
    d.BtnOK->click();
  });
  EXPECT_FALSE(texts[2]->SelectField());
  EXPECT_EQ(texts[2]->GetFieldId(), idA);
}

TEST_F(FigureDialogsTest, FieldToolAddsATextOfTheChosenField)
{
  OpenWindow();
  TFeldListe& L = D().FeldListe;
  // The new design's list needs at least two fields; the dialog picks row 1, and the added field
  // text refers to L.Ids[1].
  ASSERT_GT(L.Count(), 1);
  C->SetDrawState(TDrawState::FieldText);
  WhenShown<TDlgTextField>([](TDlgTextField& d) {
    d.lbFields->setCurrentRow(1);
    d.BtnOK->click();
  });
  Click(QPoint(200, 200));
  ASSERT_EQ(D().GetFigureCount(), 1);
  auto* t = dynamic_cast<TFieldText*>(D().GetFigure(0));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetFieldId(), L.Ids[1]);
}

namespace {

std::vector<TVolumeInfo> FakeVolumes()
{
  auto V = [](const char* Root, const char* Name, const char* Fs, const char* Dev, bool Removable) {
    TVolumeInfo I;
    I.RootPath = QString::fromLatin1(Root);
    I.Name = QString::fromUtf8(Name);
    I.FileSystemType = QString::fromLatin1(Fs);
    I.Device = QString::fromLatin1(Dev);
    I.Removable = Removable;
    return I;
  };
  // Eight volumes: a system disk, a removable stick, an nfs and a cifs mount, an optical disc, an
  // unnamed home partition, a tmpfs and /proc.
  return {V("/", "System", "ext4", "/dev/sda1", false),
          V("/media/stick", "Urlaub", "vfat", "/dev/sdb1", true),
          V("/mnt/nas", "", "nfs", "nas:/export/fotos", false),
          V("/mnt/share", "Ablage", "cifs", "", false),
          V("/media/cd", "Musik", "iso9660", "/dev/sr0", false),
          V("/home", "", "ext4", "/dev/sda2", false),
          V("/ramdisk", "", "tmpfs", "tmpfs", false),
          V("/proc", "", "proc", "proc", false)};
}

class DriveListTest : public ::testing::Test
{
protected:
  // The fake volume list is installed for each test, and the source is reset afterwards.
  DriveListTest() { SetVolumeSource(FakeVolumes); }
  ~DriveListTest() override { SetVolumeSource({}); }
  TEditorEnv Env;
};

} // namespace

TEST_F(DriveListTest, ItemsNameTheirVolumesLikeTheClassification)
{
  TVXDriveListBox b;
  b.resize(260, 180);
  b.show();
  QStringList texts;
  for (int i = 0; i < b.count(); ++i)
    texts << b.item(i)->text();
  // /proc is not listed. Named volumes show their name upper-cased in brackets and unnamed local
  // ones show empty brackets; the stick shows its path only, and the nfs mount shows its device
  // upper-cased after a space.
  EXPECT_EQ(texts, QStringList({"/[SYSTEM]", "/media/stick", "/mnt/nas NAS:/EXPORT/FOTOS",
                                "/mnt/share[ABLAGE]", "/media/cd[MUSIK]", "/home[]", "/ramdisk[]"}));
  EXPECT_GE(b.ItemHeight(), 16);
  EXPECT_EQ(b.visualItemRect(b.item(1)).height(), b.ItemHeight());
  // Icons: 16 x 16 with the bottom-left colour see-through.
  for (int id : {9811, 9812, 9813, 9814}) {
    const QImage i = DriveListIcon(id).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(i.size(), QSize(16, 16)) << id;
    EXPECT_EQ(qAlpha(i.pixel(0, 15)), 0) << id;
    EXPECT_EQ(qAlpha(i.pixel(7, 9)), 255) << id;
  }
  EXPECT_EQ(DriveListIconId(dtCDROM), 9814);
  EXPECT_EQ(DriveListIconId(dtRemovable), 9811);
  SavePicture(b, "drive_list");
}

TEST_F(DriveListTest, SettingTheDriveSelectsAndFiresOnceClickSetsIt)
{
  TVXDriveListBox b;
  b.resize(260, 180);
  b.show();
  // The current folder lies on one of the listed volumes or on none.
  int changes = 0;
  b.OnChange = [&] { ++changes; };
  // Setting a listed drive selects its item and fires OnChange once. Setting it again fires
  // nothing, and an unlisted path keeps the current drive without firing.
  b.SetDrive(QStringLiteral("/media/cd"));
  EXPECT_EQ(b.Drive(), QStringLiteral("/media/cd"));
  EXPECT_EQ(b.currentItem()->text(), QStringLiteral("/media/cd[MUSIK]"));
  EXPECT_EQ(changes, 1);
  b.SetDrive(QStringLiteral("/media/cd"));
  EXPECT_EQ(changes, 1);
  b.SetDrive(QStringLiteral("/nirgends"));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(b.Drive(), QStringLiteral("/media/cd"));
  // A click on the second item sets the stick and fires once more.
  QTest::mouseClick(b.viewport(), Qt::LeftButton, {}, b.visualItemRect(b.item(1)).center());
  EXPECT_EQ(b.Drive(), QStringLiteral("/media/stick"));
  EXPECT_EQ(changes, 2);
}

TEST_F(DriveListTest, StartsOnTheVolumeOfTheCurrentFolder)
{
  const QString old = QDir::currentPath();
  // The box reads the current folder when it is constructed, so the folder is switched to / only
  // around the construction; / is row 0.
  QDir::setCurrent(QStringLiteral("/"));
  TVXDriveListBox b;
  QDir::setCurrent(old);
  EXPECT_EQ(b.Drive(), QStringLiteral("/"));
  EXPECT_EQ(b.currentRow(), 0);
}

} // namespace editor_figure_dialogs_test_cases
