// The rich-text dialog driven by script: properties in and out, real RTF
// files through the editor, the formatting bar, the frame controls, pasting,
// fields and symbols.
#include "EditorEnv.h"

#include "core/CodePage.h"
#include "core/ScaleCanvas.h"
#include "core/ui/CharMapDlg.h"
#include "core/ui/SpeedButton.h"
#include "core/ui/VXColorPopupButton.h"
#include "core/ui/VXPenWidthButton.h"
#include "core/ui/ZRTTBComboBox.h"
#include "core/ui/ZRTValidateEdit.h"
#include "document/RTFTextCodePages.h"
#include "editor/ui/DlgRTFText.h"
#include "platform/CanvasPainter.h"
#include "richtext/RTFBasicDrawer.h"
#include "richtext/RTFDrawer.h"
#include "specials/RecordSource.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

namespace editor_rtf_text_dlg_test_cases {

using platform::RichEdit;

namespace {

QByteArray ReadData(const QString& Name)
{
  QFile f(QStringLiteral(QUIRA_TEST_DATA "/") + Name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::vector<TRTFToken> Tokens(const QByteArray& Rtf)
{
  TRTFBasicDrawer d;
  d.SetRTF(Rtf);
  return d.Tokens();
}

struct FakeRecords : TRecordSource
{
  QStringList Names;
  QList<TRecordField> Fields() const override
  {
    QList<TRecordField> l;
    for (const QString& n : Names)
      l << TRecordField{n, TRecordFieldKind::Other};
    return l;
  }
  void First() override {}
  bool FieldValue(const QString&, QString&) const override { return false; }
};

struct RTFTextDlg : ::testing::Test
{
  TEditorEnv Env;
  TDlgRTFText D;

  void Type(const QString& Text)
  {
    QTextCursor c = D.rtf->textCursor();
    c.insertText(Text);
    D.rtf->setTextCursor(c);
  }
};

TEST_F(RTFTextDlg, PropertiesRoundTrip)
{
  TRTFTextDlgProperties p;
  p.Text = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0\\fs24 Hallo\\par}";
  p.MarginLeft = 1.5;
  p.MarginTop = 2.5;
  p.MarginRight = 3.5;
  p.MarginBottom = 4.5;
  p.FrameStyle = 2;
  p.PenColor = 0x00FF00;
  p.PenWidth = 0.35f;
  p.CornerRadius = 4.25f;
  p.FrameVisible = true;
  p.TextProperties.FontName = "Arial";
  p.TextProperties.FontSize = 12;
  D.SetProperties(p);
  EXPECT_TRUE(D.BtnRund->Down());
  TRTFTextDlgProperties q;
  D.GetProperties(q);
  EXPECT_EQ(q.MarginLeft, 1.5);
  EXPECT_EQ(q.MarginTop, 2.5);
  EXPECT_EQ(q.MarginRight, 3.5);
  EXPECT_EQ(q.MarginBottom, 4.5);
  EXPECT_EQ(q.FrameStyle, 2);
  EXPECT_EQ(q.PenColor, 0x00FF00u);
  EXPECT_FLOAT_EQ(q.PenWidth, 0.35f);
  EXPECT_FLOAT_EQ(q.CornerRadius, 4.25f);
  EXPECT_TRUE(q.FrameVisible);
  EXPECT_EQ(q.TextProperties, p.TextProperties);
  EXPECT_EQ(D.Edit().PlainText(), QStringLiteral("Hallo\n"));
}

// What the dialog hands back is what the editing control writes of the
// file; that the control keeps the drawer's tokens is shown with the
// control itself.
TEST_F(RTFTextDlg, RealFilesThroughTheDialog)
{
  const QStringList files = QDir(QStringLiteral(QUIRA_TEST_DATA "/rtf")).entryList({"*.rtf"});
  ASSERT_GE(files.size(), 8);
  for (const QString& name : files) {
    const QByteArray original = ReadData("rtf/" + name);
    RichEdit control(&DocumentRichTextCodePages());
    control.LoadRTF(original);
    const QByteArray expected = control.SaveRTF();
    TRTFTextDlgProperties p;
    p.Text = original;
    D.SetProperties(p);
    D.BtnOKClick();
    TRTFTextDlgProperties q;
    D.GetProperties(q);
    EXPECT_EQ(q.Text, expected) << name.toStdString();
  }
}

TEST_F(RTFTextDlg, UnlistedCaretSizeIsAdded)
{
  TRTFTextDlgProperties p;
  p.Text = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0\\fs26 Dreizehn}";
  EXPECT_EQ(D.cbSize->findText("13"), -1);
  D.SetProperties(p);
  D.PrepareShow();
  EXPECT_GE(D.cbSize->findText("13"), 0);
  EXPECT_EQ(D.cbSize->currentText(), QStringLiteral("13"));
  // Another size typed into the box formats the caret.
  D.cbSize->lineEdit()->selectAll();
  QTest::keyClicks(D.cbSize, QStringLiteral("20"));
  QTest::keyClick(D.cbSize, Qt::Key_Return);
  D.BtnOKClick();
  TRTFTextDlgProperties q;
  D.GetProperties(q);
  EXPECT_EQ(q.TextProperties.FontSize, 20);
}

TEST_F(RTFTextDlg, CornerStyleAndFrame)
{
  EXPECT_TRUE(D.BtnEcke->Down());
  EXPECT_FALSE(D.edRadius->isEnabled());
  EXPECT_FALSE(D.lblRadius->isEnabled());
  EXPECT_EQ(D.edRadius->palette().color(QPalette::Base), D.palette().color(QPalette::Button));
  D.BtnRund->click();
  EXPECT_EQ(D.CornerStyle(), 2);
  EXPECT_TRUE(D.edRadius->isEnabled());
  EXPECT_EQ(D.edRadius->palette().color(QPalette::Base), D.palette().color(QPalette::Base));
  D.BtnFase->click();
  EXPECT_EQ(D.CornerStyle(), 1);
  EXPECT_TRUE(D.lblRadiusMM->isEnabled());

  TRTFTextDlgProperties p;
  p.FrameVisible = true;
  p.PenColor = 0x0000FF;
  p.PenWidth = 0.5f;
  D.SetProperties(p);
  EXPECT_TRUE(D.cpStift->isEnabled());
  D.cbRahmenAnzeigen->setChecked(false);
  EXPECT_FALSE(D.cpStift->isEnabled());
  EXPECT_FALSE(D.pwStift->isEnabled());
  TRTFTextDlgProperties q;
  D.GetProperties(q);
  EXPECT_FALSE(q.FrameVisible);
  EXPECT_EQ(q.PenColor, 0x0000FFu);
  EXPECT_FLOAT_EQ(q.PenWidth, 0.5f);
}

TEST_F(RTFTextDlg, PastedBlueUnderlinedTextLosesColourAndUnderline)
{
  auto* m = new QMimeData;
  m->setData("text/rtf",
             "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}}{\\colortbl;\\red0\\green0\\blue255;"
             "\\red255\\green0\\blue0;}\\f0\\fs24 \\cf1\\ul Link\\ul0\\cf0  \\cf2\\ul Rot\\par}");
  m->setImageData(QImage(4, 4, QImage::Format_RGB32));
  QApplication::clipboard()->setMimeData(m);
  D.rtf->paste();
  bool link = false, red = false;
  for (const TRTFToken& t : Tokens(D.GetRTF())) {
    if (t.Kind != tkWord)
      continue;
    if (t.Text == "Link") {
      link = true;
      EXPECT_EQ(t.Format.Style & 4, 0);
      EXPECT_EQ(t.Format.Color, 0u);
    } else if (t.Text == "Rot") {
      red = true;
      EXPECT_EQ(t.Format.Style & 4, 4); // only pure blue counts
      EXPECT_EQ(t.Format.Color, 0x0000FFu);
    }
  }
  EXPECT_TRUE(link);
  EXPECT_TRUE(red);
  // Plain text comes in as text; no picture ever.
  auto* plain = new QMimeData;
  plain->setText("eins\nzwei");
  QApplication::clipboard()->setMimeData(plain);
  D.rtf->paste();
  EXPECT_TRUE(D.Edit().PlainText().contains("eins\nzwei"));
  EXPECT_FALSE(D.GetRTF().contains("\\pict"));

  // Copy offers our RTF and plain text.
  D.rtf->selectAll();
  D.rtf->copy();
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  EXPECT_TRUE(copied->data("text/rtf").startsWith("{\\rtf1"));
  EXPECT_TRUE(copied->text().contains("Link"));
}

// Word processors write a blank and a hyphen that do not break as \\~ and
// \\_ (an optional hyphen as \\-, which shows only where a line breaks):
// pasted or loaded, they stay in the text, in the dialog, in what it hands
// back and on the label.
TEST_F(RTFTextDlg, NonBreakingBlanksAndHyphensStayInTheText)
{
  const QChar Nbsp(0x00A0), Nbhy(0x2011);
  auto* m = new QMimeData;
  m->setData("text/rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0\\fs24 "
                         "Zeilenumbruch\\~NBSP 12\\~\\'80 Binde\\_strich Trenn\\-strich\\par}");
  QApplication::clipboard()->setMimeData(m);
  D.rtf->paste();
  const QString Line = QStringLiteral("Zeilenumbruch") + Nbsp + "NBSP 12" + Nbsp +
                       QStringLiteral(u"€ Binde") + Nbhy + "strich Trennstrich";
  EXPECT_EQ(D.rtf->document()->begin().text(), Line);
  D.BtnOKClick();
  TRTFTextDlgProperties q;
  D.GetProperties(q);
  // The blank is the code page's; the hyphen, which no code page has, a
  // Unicode character with a hyphen for readers without Unicode.
  EXPECT_TRUE(q.Text.contains("Zeilenumbruch\\'a0NBSP")) << q.Text.constData();
  EXPECT_TRUE(q.Text.contains("Binde\\u8209-strich")) << q.Text.constData();
  QStringList Words;
  for (const TRTFToken& t : Tokens(q.Text))
    if (t.Kind == tkWord)
      Words << t.Text;
  EXPECT_EQ(Words, QStringList({QStringLiteral("Zeilenumbruch") + Nbsp + "NBSP",
                                QStringLiteral("12") + Nbsp + QStringLiteral(u"€"),
                                QStringLiteral("Binde") + Nbhy + "strich", "Trennstrich"}));
  // Opened again, the dialog shows the same text.
  D.SetProperties(q);
  EXPECT_EQ(D.rtf->document()->begin().text(), Line);

  // A letter of another program, as that program's own extract has it
  // (which keeps the optional hyphens as soft hyphens).
  TRTFTextDlgProperties p;
  p.Text = ReadData("rtf/lo_tabs_and_line_breaks.rtf");
  D.SetProperties(p);
  QString Extract = QString::fromUtf8(ReadData("rtf/lo_tabs_and_line_breaks.txt"));
  const QString Sentence = Extract.section(QLatin1Char('\n'), 8, 8).remove(QChar(0x00AD));
  ASSERT_TRUE(Sentence.contains(QStringLiteral("10") + Nbsp + "kg")) << Sentence.toStdString();
  ASSERT_TRUE(Sentence.contains(QStringLiteral("Binde") + Nbhy + "strich")) << Sentence.toStdString();
  EXPECT_TRUE(D.rtf->document()->toRawText().contains(Sentence))
    << D.rtf->document()->toRawText().toStdString();
}

// A table pasted from a word processor (LibreOffice's RTF of a 4 x 3 table
// with an empty cell): the dialog keeps no table, but each cell ends in a
// tab and each row in a paragraph, so no two cells' texts run together, in
// the dialog or on the label.
TEST_F(RTFTextDlg, APastedTableKeepsItsCellsApart)
{
  const QList<QStringList> Rows = {
    {QStringLiteral("Artikel"), QStringLiteral("Menge"), QStringLiteral("Preis")},
    {QStringLiteral("Müsli"), QStringLiteral("2 × 500 g"), QStringLiteral("5,98 €")},
    {QStringLiteral("Größe L"), QStringLiteral("1"), QStringLiteral("19,90 €")},
    {QStringLiteral("Summe"), QString(), QStringLiteral("25,88 €")}};
  auto* m = new QMimeData;
  m->setData("text/rtf", ReadData("rtf/lo_table_simple.rtf"));
  QApplication::clipboard()->setMimeData(m);
  D.rtf->paste();
  QStringList Blocks;
  for (QTextBlock B = D.rtf->document()->begin(); B.isValid(); B = B.next())
    Blocks << B.text();
  const qsizetype First = Blocks.indexOf(QStringLiteral("Tabelle / table"));
  ASSERT_GE(First, 0) << Blocks.join(" | ").toStdString();
  ASSERT_GE(Blocks.size(), First + 1 + Rows.size() + 1) << Blocks.join(" | ").toStdString();
  for (int r = 0; r < Rows.size(); ++r) {
    QStringList Cells = Blocks[First + 1 + r].split(u'\t');
    if (Cells.size() > Rows[r].size() && Cells.last().isEmpty())
      Cells.removeLast();
    EXPECT_EQ(Cells, Rows[r]) << r;
  }
  EXPECT_EQ(Blocks[First + 1 + Rows.size()], QStringLiteral("Text nach der Tabelle."));

  // The label shows the same lines, from what the dialog hands back and
  // from the table's RTF stored as it is.
  D.BtnOKClick();
  TRTFTextDlgProperties q;
  D.GetProperties(q);
  for (const QByteArray& Rtf : {q.Text, ReadData("rtf/lo_table_simple.rtf")}) {
    QStringList Lines{QString()};
    for (const TRTFToken& t : Tokens(Rtf)) {
      if (t.Kind == tkParagraphEnd)
        Lines << QString();
      else if (t.Kind == tkWord || t.Kind == tkBreak)
        Lines.last() += t.Kind == tkBreak ? QStringLiteral(" ") : t.Text;
    }
    const qsizetype At = Lines.indexOf(QStringLiteral("Tabelle / table"));
    ASSERT_GE(At, 0) << Lines.join(" | ").toStdString();
    ASSERT_GE(Lines.size(), At + 1 + Rows.size());
    for (int r = 0; r < Rows.size(); ++r)
      EXPECT_EQ(Lines[At + 1 + r].simplified(), Rows[r].join(u' ').simplified()) << r;
  }
}

// The left and right ink columns of Img.
std::pair<int, int> InkColumns(const QImage& Img)
{
  int Left = Img.width(), Right = -1;
  for (int y = 0; y < Img.height(); ++y)
    for (int x = 0; x < Img.width(); ++x)
      if (qGray(Img.pixel(x, y)) < 128) {
        Left = std::min(Left, x);
        Right = std::max(Right, x);
      }
  return {Left, Right};
}

// A text in a font the system lacks: the dialog shows it in the face the
// label draws instead, so it takes the same room in both (and breaks its
// lines alike), and the font box names the font the text asks for.
TEST_F(RTFTextDlg, AFontTheSystemLacksShowsAsOnTheLabel)
{
  const QByteArray Rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 NichtVorhandeneSchrift;}}\\f0\\fs56 "
                         "Handgep\\'e4ckwaage Wolkenkratzer}";
  TRTFTextDlgProperties p;
  p.Text = Rtf;
  D.SetProperties(p);
  D.PrepareShow();
  EXPECT_EQ(D.cbFont->GetFontName(), QString());
  EXPECT_EQ(D.cbFont->placeholderText(), QStringLiteral("NichtVorhandeneSchrift"));
  // The box shows the name, not the blank of a box that names no font.
  auto Ink = [](const QImage& Img) {
    int N = 0;
    for (int y = 0; y < Img.height(); ++y)
      for (int x = 0; x < Img.width(); ++x)
        N += qGray(Img.pixel(x, y)) < 100 ? 1 : 0;
    return N;
  };
  const int Named = Ink(D.cbFont->grab().toImage());
  D.cbFont->SetFontName(QString());
  const int Blank = Ink(D.cbFont->grab().toImage());
  D.cbFont->SetFontName(QStringLiteral("NichtVorhandeneSchrift"));
  EXPECT_GT(Named, Blank + 100) << Named << " " << Blank;

  // The dialog's text, unwrapped, on a 96 dpi picture.
  std::unique_ptr<QTextDocument> Shown(D.rtf->document()->clone());
  Shown->setDocumentMargin(0);
  Shown->setTextWidth(4000);
  QImage Dialog(1000, 60, QImage::Format_RGB32);
  Dialog.fill(Qt::white);
  {
    QPainter P(&Dialog);
    Shown->drawContents(&P);
  }
  // The label's, at the same resolution.
  platform::ImageCanvas Canvas(1000, 60);
  TScaleCanvas SC(&Canvas);
  SC.Reset(sdScreen);
  SC.SetZoom(1);
  ASSERT_EQ(Canvas.GetDeviceCaps(platform::LOGPIXELSX), 96);
  TRTFDrawer Label;
  Label.SetRTF(Rtf);
  TRect R;
  Label.Draw(SC, 0, 100, 8, 200, 16, 0, 0, R);
  const auto [DL, DR] = InkColumns(Dialog);
  const auto [LL, LR] = InkColumns(Canvas.Snapshot());
  ASSERT_GT(DR - DL, 300);
  EXPECT_NEAR(DR - DL, LR - LL, (LR - LL) / 100.0 + 2)
    << "dialog " << DR - DL << " px, label " << LR - LL << " px";

  // The box of a font the system has shows it as its choice again.
  D.cbFont->SetFontName(QStringLiteral("Arial"));
  EXPECT_EQ(D.cbFont->GetFontName(), QStringLiteral("Arial"));
  EXPECT_EQ(D.cbFont->placeholderText(), QString());
}

TEST_F(RTFTextDlg, FieldButtonNeedsFieldsAndInsertsTokens)
{
  D.show();
  EXPECT_FALSE(D.BtnDBFeldEinfuegen->isVisible());
  FakeRecords none;
  D.SetDataSet(&none);
  D.PrepareShow();
  EXPECT_FALSE(D.BtnDBFeldEinfuegen->isVisible());
  FakeRecords some;
  some.Names = {"Name", "Ort"};
  D.SetDataSet(&some);
  D.PrepareShow();
  EXPECT_TRUE(D.BtnDBFeldEinfuegen->isVisible());
  ASSERT_EQ(D.pmDBFelder->actions().size(), 2);
  D.pmDBFelder->actions()[1]->trigger();
  bool found = false;
  for (const TRTFToken& t : Tokens(D.GetRTF()))
    if (t.Kind == tkField) {
      found = true;
      EXPECT_EQ(t.FieldName.trimmed(), QStringLiteral("Ort"));
    }
  EXPECT_TRUE(found);
  D.hide();
  // The snippet and audio-CD buttons are never offered.
  EXPECT_TRUE(D.BtnTextbaustein->isHidden());
  EXPECT_TRUE(D.BtnAudioCD->isHidden());
}

TEST_F(RTFTextDlg, OkReportsTheCaretsFormat)
{
  TRTFTextDlgProperties p;
  p.Text = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset0 Courier New;}}"
           "\\f0\\fs24 Erst \\f1\\fs20\\b Zweit}";
  D.SetProperties(p);
  QTextCursor c = D.rtf->textCursor();
  c.movePosition(QTextCursor::End);
  D.rtf->setTextCursor(c);
  D.BtnOKClick();
  TRTFTextDlgProperties q;
  D.GetProperties(q);
  EXPECT_EQ(q.TextProperties.FontName, QStringLiteral("Courier New"));
  EXPECT_EQ(q.TextProperties.FontSize, 10);
  EXPECT_EQ(q.TextProperties.FontStyle & RichEdit::Bold, RichEdit::Bold);
  // The text's own first format does not count.
  c.movePosition(QTextCursor::Start);
  c.movePosition(QTextCursor::Right);
  D.rtf->setTextCursor(c);
  D.BtnOKClick();
  D.GetProperties(q);
  EXPECT_EQ(q.TextProperties.FontName, QStringLiteral("Arial"));
}

TEST_F(RTFTextDlg, SymbolsKeepTheCaretFontAndShiftEnterEndsAParagraph)
{
  TRTFTextDlgProperties p;
  p.Text = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0\\fs24 A}";
  D.SetProperties(p);
  QTextCursor c = D.rtf->textCursor();
  c.movePosition(QTextCursor::End);
  D.rtf->setTextCursor(c);
  const QString symbolFont = QStringLiteral("DejaVu Serif");
  D.InsertSymbolChar(symbolFont, 0xE4);
  EXPECT_EQ(RichEdit::FormatFontName(D.rtf->currentCharFormat()), QStringLiteral("Arial"));
  Type("B");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier);
  QApplication::sendEvent(D.rtf, &enter);
  Type("C");
  const QByteArray out = D.GetRTF();
  EXPECT_EQ(QString::fromLatin1(out).count(QRegularExpression("\\\\par(?![a-z])")), 1) << out.toStdString();
  QStringList words;
  for (const TRTFToken& t : Tokens(out))
    if (t.Kind == tkWord)
      words << t.Text + "/" + t.Format.FontName;
  EXPECT_EQ(words, (QStringList{"A/Arial", QStringLiteral("ä/") + symbolFont, "B/Arial", "C/Arial"}));

  // The character table is made once and kept.
  D.BtnSonderzeichenClick();
  TCharMapDlg* map = D.CharMap();
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->isVisible());
  D.BtnSonderzeichenClick();
  EXPECT_EQ(D.CharMap(), map);
  map->hide();
}

TEST_F(RTFTextDlg, ZoomFallsBackToAHundred)
{
  TRTFTextDlgProperties p;
  p.Text = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0\\fs24 Gross}";
  D.SetProperties(p);
  const QByteArray before = D.GetRTF();
  const int width = D.rtf->width();
  D.cbZoom->setCurrentText("200%");
  EXPECT_EQ(D.Zoom(), 200);
  // The view is scaled: the editor is half as wide in the scene, the text
  // keeps its sizes.
  EXPECT_EQ(D.rtf->width(), width / 2);
  EXPECT_EQ(D.GetRTF(), before);
  D.cbZoom->setEditable(true);
  D.cbZoom->setEditText("viel");
  D.cbZoomChange();
  EXPECT_EQ(D.Zoom(), 100);
}

} // namespace

namespace {

TEST_F(RTFTextDlg, EmptyTextStartsInItsFont)
{
  RichEdit start(&DocumentRichTextCodePages());
  start.SetFontName(QStringLiteral("Courier New"));
  start.SetFontSize(20);
  TRTFTextDlgProperties p;
  p.Text = start.SaveRTF();
  D.SetProperties(p);
  D.PrepareShow();
  EXPECT_EQ(D.cbSize->currentText(), QStringLiteral("20"));
  Type("Neu");
  D.BtnOKClick();
  TRTFTextDlgProperties q;
  D.GetProperties(q);
  EXPECT_EQ(q.TextProperties.FontName, QStringLiteral("Courier New"));
  EXPECT_EQ(q.TextProperties.FontSize, 20);
  bool word = false;
  for (const TRTFToken& t : Tokens(q.Text))
    if (t.Kind == tkWord) {
      word = true;
      EXPECT_EQ(t.Text, QStringLiteral("Neu"));
      EXPECT_EQ(t.Format.FontName, QStringLiteral("Courier New"));
      EXPECT_EQ(t.Format.Size, 20);
    }
  EXPECT_TRUE(word);
}

// A letter of another program breaks lines inside a paragraph with \line:
// they stay line breaks (no paragraph ends, no paragraph spacing) through
// loading, typing in the paragraph and saving, and come back the same.
TEST_F(RTFTextDlg, LineBreaksInsideAParagraphSurviveEditing)
{
  TRTFTextDlgProperties p;
  p.Text = ReadData("rtf/lo_tabs_and_line_breaks.rtf");
  ASSERT_TRUE(p.Text.contains("Erste Zeile\\line zweite Zeile"));
  D.SetProperties(p);
  const QChar Sep = QChar::LineSeparator;
  const QString Lines = QStringLiteral("Erste Zeile") + Sep +
                        "zweite Zeile nach weichem Umbruch (Umschalt+Enter)" + Sep + "dritte Zeile";
  const QTextBlock Block = D.rtf->document()->find(QStringLiteral("dritte Zeile")).block();
  EXPECT_EQ(Block.text(), Lines);
  QTextCursor c(Block);
  c.movePosition(QTextCursor::EndOfBlock);
  D.rtf->setTextCursor(c);
  Type(QStringLiteral(" und mehr"));
  const int Blocks = D.rtf->document()->blockCount();
  D.BtnOKClick();
  TRTFTextDlgProperties q;
  D.GetProperties(q);
  EXPECT_TRUE(
    q.Text.contains("Erste Zeile\\line zweite Zeile nach weichem Umbruch (Umschalt+Enter)\\line dritte "
                    "Zeile und mehr"))
    << q.Text.constData();
  // Opened again, the dialog shows the same paragraphs.
  D.SetProperties(q);
  EXPECT_EQ(D.rtf->document()->blockCount(), Blocks);
  EXPECT_EQ(D.rtf->document()->find(QStringLiteral("dritte Zeile")).block().text(), Lines + " und mehr");
  // The label shows the three lines too.
  QStringList Line{QString()};
  for (const TRTFToken& t : Tokens(q.Text)) {
    if (t.Kind == tkParagraphEnd)
      Line << QString();
    else if (t.Kind == tkWord || t.Kind == tkBreak)
      Line.back() += t.Text;
  }
  EXPECT_TRUE(Line.contains(QStringLiteral("Erste Zeile"))) << Line.join('|').toStdString();
  EXPECT_TRUE(Line.contains(QStringLiteral("dritte Zeile und mehr"))) << Line.join('|').toStdString();
}

} // namespace
// The character table shows and inserts the letters of the system's code
// page, the one the program takes at start for its documents.
TEST_F(RTFTextDlg, TheCharacterTableHoldsTheLettersOfTheSystemsCodePage)
{
  const struct
  {
    const char* Locale;
    int Code;
    const char* Letter;
  } Cases[] = {
    {"pl_PL.UTF-8", 0xB3, "ł"}, {"ru_RU.UTF-8", 0xE4, "д"}, {"el_GR.UTF-8", 0xEB, "λ"},
    {"cs_CZ.UTF-8", 0x9A, "š"}, {"de_DE.UTF-8", 0xE4, "ä"}, {"C", 0x80, "€"},
  };
  const QByteArray Before = qgetenv("LC_ALL");
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Locale);
    qputenv("LC_ALL", C.Locale);
    SetDocumentCodePage(SystemCodePage());
    TDlgRTFText Dlg;
    TRTFTextDlgProperties p;
    p.Text = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0\\fs24 A}";
    Dlg.SetProperties(p);
    QTextCursor c = Dlg.rtf->textCursor();
    c.movePosition(QTextCursor::End);
    Dlg.rtf->setTextCursor(c);
    Dlg.BtnSonderzeichenClick();
    TCharMapDlg* Map = Dlg.CharMap();
    ASSERT_NE(Map, nullptr);
    const int Font = Map->cbFonts->findText(QStringLiteral("DejaVu Sans"));
    ASSERT_GE(Font, 0);
    Map->cbFonts->setCurrentIndex(Font);
    Map->grZeichen->SelectCell((C.Code - 32) % 32, (C.Code - 32) / 32);
    EXPECT_EQ(Map->CharOf(C.Code), QString::fromUtf8(C.Letter));
    EXPECT_EQ(Map->Magnifier()->Text(), QString::fromUtf8(C.Letter));
    Map->BtnEinfuegen->click();
    EXPECT_EQ(Dlg.rtf->toPlainText(), QStringLiteral("A") + QString::fromUtf8(C.Letter));
    // The letter stays through the text the figure keeps.
    QStringList Words;
    for (const TRTFToken& t : Tokens(Dlg.GetRTF()))
      if (t.Kind == tkWord)
        Words << t.Text;
    EXPECT_EQ(Words.join(QString()), QStringLiteral("A") + QString::fromUtf8(C.Letter));
    Map->hide();
  }
  if (Before.isNull())
    qunsetenv("LC_ALL");
  else
    qputenv("LC_ALL", Before);
  SetDocumentCodePage(1252);
}

} // namespace editor_rtf_text_dlg_test_cases
