// Merge fields in the text dialog's editor are units of the text, as a word
// processor's merge fields are: each editing step with fields at the start,
// in the middle and at the end of a paragraph and side by side, driven by
// keys, the mouse, the clipboard and the formatting bar. What the dialog
// saves comes back through the drawer exactly: the typed text with each
// field where it was, and merged with a record the text a label shows.
#include "EditorEnv.h"

#include "core/ui/SpeedButton.h"
#include "document/RTFTextCodePages.h"
#include "editor/ui/DlgRTFText.h"
#include "platform/RichEdit.h"
#include "richtext/RTFBasicDrawer.h"
#include "richtext/RTFMergeSource.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QImage>
#include <QPainter>
#include <QFontMetricsF>
#include <QAbstractTextDocumentLayout>
#include <QTextLayout>

#include <cmath>
#include <functional>
#include <map>

namespace editor_rtf_field_editing_test_cases {

using platform::RichEdit;

namespace {

// The record the letter is printed with.
struct Record : TRTFMergeSource
{
  std::map<QString, QString> Values{{QStringLiteral("Anrede"), QStringLiteral("Frau")},
                                    {QStringLiteral("Vorname"), QStringLiteral("Bärbel")},
                                    {QStringLiteral("Name"), QStringLiteral("Schäfer")},
                                    {QStringLiteral("PLZ"), QStringLiteral("50667")},
                                    {QStringLiteral("Ort"), QStringLiteral("Köln")}};
  bool IsOpen() const override { return true; }
  bool FieldText(const QString& Name, QString& Text) const override
  {
    const auto it = Values.find(Name);
    if (it == Values.end())
      return false;
    Text = it->second;
    return true;
  }
  bool FieldValue(const QString& Name, QString& Text) const override { return FieldText(Name, Text); }
};

// What a drawer draws of its tokens: words and breaks as they are, paragraph
// ends as line ends, a field that is not merged as [Name].
QString Drawn(const std::vector<TRTFToken>& Tokens)
{
  QString out;
  for (const TRTFToken& t : Tokens) {
    if (t.Kind == tkWord || t.Kind == tkBreak)
      out += t.Text;
    else if (t.Kind == tkParagraphEnd)
      out += QLatin1Char('\n');
    else if (t.Kind == tkField)
      out += QLatin1Char('[') + t.FieldName + QLatin1Char(']');
  }
  return out;
}

// The editor's text the same way: each field's character as [Name].
QString InEditor(const QTextDocument& Doc)
{
  QString out;
  for (QTextBlock b = Doc.begin(); b.isValid(); b = b.next()) {
    if (b != Doc.begin())
      out += QLatin1Char('\n');
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      for (QChar c : f.text())
        out += c == QChar::ObjectReplacementCharacter && RichEdit::IsFieldFormat(f.charFormat())
                 ? QLatin1Char('[') + RichEdit::FieldName(f.charFormat()) + QLatin1Char(']')
                 : QString(c);
    }
  }
  return out;
}

// Characters other than a field's own that carry a field's name or object
// type (text typed beside a field must not), as "position: character".
QStringList StrayFieldFormats(const QTextDocument& Doc)
{
  QStringList out;
  for (QTextBlock b = Doc.begin(); b.isValid(); b = b.next()) {
    if (b.charFormat().hasProperty(RichEdit::FieldNameProperty) ||
        b.charFormat().hasProperty(QTextFormat::ObjectType))
      out << QStringLiteral("paragraph %1").arg(b.blockNumber());
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      const QTextCharFormat cf = f.charFormat();
      const bool named = cf.hasProperty(RichEdit::FieldNameProperty) || cf.hasProperty(QTextFormat::ObjectType);
      for (qsizetype i = 0; i < f.text().size(); ++i)
        if (named && f.text()[i] != QChar::ObjectReplacementCharacter)
          out << QStringLiteral("%1: %2").arg(f.position() + i).arg(f.text()[i]);
    }
  }
  return out;
}

struct FieldEditing : ::testing::Test
{
  TEditorEnv Env;
  TDlgRTFText D;

  void SetUp() override
  {
    D.show();
    QApplication::clipboard()->clear();
  }

  void Start()
  {
    TRTFTextDlgProperties p;
    D.SetProperties(p);
  }
  void Key(int K, Qt::KeyboardModifiers M = Qt::NoModifier) { QTest::keyClick(D.rtf, Qt::Key(K), M); }
  // Each character as a key of its own, as a keyboard sends it.
  void Type(const QString& Text)
  {
    for (QChar c : Text) {
      QKeyEvent press(QEvent::KeyPress, c == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key_unknown, Qt::NoModifier,
                      QString(c));
      QApplication::sendEvent(D.rtf, &press);
      QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(c));
      QApplication::sendEvent(D.rtf, &release);
    }
  }
  void Field(const QString& Name) { D.InsertField(Name); }
  // A click a quarter into the field that starts at Position.
  void ClickIntoField(int Position)
  {
    QTextCursor c(D.rtf->document());
    c.setPosition(Position);
    const QRect left = D.rtf->cursorRect(c);
    c.setPosition(Position + 1);
    const QRect right = D.rtf->cursorRect(c);
    ASSERT_GT(right.left() - left.left(), 8) << "the field is drawn as wide as its name";
    QTest::mouseClick(D.rtf->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(left.left() + (right.left() - left.left()) / 4, left.center().y()));
  }
  // A mouse drag from inside the field at Position (Quarter quarters into
  // it) to the paragraph's start (To 0) or end (To -1).
  void DragFromField(int Position, int Quarter, int To)
  {
    QTextCursor c(D.rtf->document());
    c.setPosition(Position);
    const QRect left = D.rtf->cursorRect(c);
    c.setPosition(Position + 1);
    const QRect right = D.rtf->cursorRect(c);
    ASSERT_GT(right.left() - left.left(), 8) << "the field is drawn as wide as its name";
    c.movePosition(To == 0 ? QTextCursor::StartOfBlock : QTextCursor::EndOfBlock);
    const QRect target = D.rtf->cursorRect(c);
    QWidget* v = D.rtf->viewport();
    const QPoint from(left.left() + (right.left() - left.left()) * Quarter / 4, left.center().y());
    const QPoint to(To == 0 ? target.left() : target.right() + 2, target.center().y());
    QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 4; ++i)
      QTest::mouseMove(v, from + (to - from) * i / 4);
    QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, to);
  }
};

struct Case
{
  const char* What;
  std::function<void(FieldEditing&)> Steps;
  QString Text;   // fields as [Name]
  QString Merged; // as the label prints it
};

} // namespace

TEST_F(FieldEditing, EachStepKeepsFieldsWholeAndTheTextBesideThem)
{
  using F = FieldEditing;
  const std::vector<Case> cases{
    {"typing after a field at the end of a paragraph",
     [](F& t) {
       t.Field("Vorname");
       t.Type(" Test");
     },
     "[Vorname] Test", "Bärbel Test"},
    {"typing before a field at the start of a paragraph",
     [](F& t) {
       t.Field("Name");
       t.Key(Qt::Key_Home);
       t.Type("Frau ");
     },
     "Frau [Name]", "Frau Schäfer"},
    {"a blank typed between two fields",
     [](F& t) {
       t.Field("Vorname");
       t.Type(" ");
       t.Field("Name");
     },
     "[Vorname] [Name]", "Bärbel Schäfer"},
    {"two fields side by side, then a blank between them",
     [](F& t) {
       t.Field("Vorname");
       t.Field("Name");
       t.Key(Qt::Key_Left);
       t.Type(" ");
     },
     "[Vorname] [Name]", "Bärbel Schäfer"},
    {"a salutation with fields in the middle and a comma after the last",
     [](F& t) {
       t.Type("Sehr geehrte ");
       t.Field("Anrede");
       t.Type(" ");
       t.Field("Vorname");
       t.Type(" ");
       t.Field("Name");
       t.Type(",");
     },
     "Sehr geehrte [Anrede] [Vorname] [Name],", "Sehr geehrte Frau Bärbel Schäfer,"},
    {"Enter right after a field starts a paragraph without it",
     [](F& t) {
       t.Field("Vorname");
       t.Type(" ");
       t.Field("Name");
       t.Key(Qt::Key_Return);
       t.Field("PLZ");
       t.Type(" ");
       t.Field("Ort");
     },
     "[Vorname] [Name]\n[PLZ] [Ort]", "Bärbel Schäfer\n50667 Köln"},
    {"text typed on the paragraph after Enter right after a field",
     [](F& t) {
       t.Field("Vorname");
       t.Key(Qt::Key_Return);
       t.Type("Gruß");
     },
     "[Vorname]\nGruß", "Bärbel\nGruß"},
    {"Enter on an empty paragraph of a centred text, then a field",
     [](F& t) {
       t.D.SetRTF("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}}\\qc\\f0\\fs24 Hallo}");
       t.Key(Qt::Key_End, Qt::ControlModifier);
       t.Key(Qt::Key_Return);
       t.Key(Qt::Key_Return);
       t.Field("Name");
     },
     "Hallo\n\n[Name]", "Hallo\n\nSchäfer"},
    {"Backspace at a field's end takes it whole",
     [](F& t) {
       t.Type("A ");
       t.Field("Name");
       t.Key(Qt::Key_Backspace);
       t.Type("B");
     },
     "A B", "A B"},
    {"Delete at a field's start takes it whole",
     [](F& t) {
       t.Field("Vorname");
       t.Type(" Test");
       t.Key(Qt::Key_Home);
       t.Key(Qt::Key_Delete);
     },
     " Test", " Test"},
    {"Ctrl+Backspace after a field takes the field whole",
     [](F& t) {
       t.Type("Hallo ");
       t.Field("Name");
       t.Key(Qt::Key_Backspace, Qt::ControlModifier);
     },
     "Hallo ", "Hallo "},
    {"the caret steps over a field in one step",
     [](F& t) {
       t.Type("x");
       t.Field("Name");
       t.Type("z");
       t.Key(Qt::Key_Home);
       t.Key(Qt::Key_Right);
       t.Key(Qt::Key_Right);
       t.Type("y");
     },
     "x[Name]yz", "xSchäferyz"},
    {"a selection reaching into a field holds all of it",
     [](F& t) {
       t.Type("ab");
       t.Field("Name");
       t.Type("cd");
       t.Key(Qt::Key_Home);
       t.Key(Qt::Key_Right);
       t.Key(Qt::Key_Right, Qt::ShiftModifier);
       t.Key(Qt::Key_Right, Qt::ShiftModifier);
       t.Type("Q");
     },
     "aQcd", "aQcd"},
    {"typing over a selected field",
     [](F& t) {
       t.Type("A ");
       t.Field("Name");
       t.Key(Qt::Key_Left, Qt::ShiftModifier);
       t.Type("Z");
     },
     "A Z", "A Z"},
    {"a click into a field puts the caret at its edge",
     [](F& t) {
       t.Type("x");
       t.Field("Vorname");
       t.Type("z");
       t.ClickIntoField(1);
       t.Type("|");
     },
     "x|[Vorname]z", "x|Bärbelz"},
    {"undo brings a deleted field back as that field",
     [](F& t) {
       t.Field("Vorname");
       t.Type(" ");
       t.Field("Name");
       t.Key(Qt::Key_Backspace);
       t.Key(Qt::Key_Z, Qt::ControlModifier);
     },
     "[Vorname] [Name]", "Bärbel Schäfer"},
    {"redo deletes it again",
     [](F& t) {
       t.Field("Vorname");
       t.Type(" ");
       t.Field("Name");
       t.Key(Qt::Key_Backspace);
       t.Key(Qt::Key_Z, Qt::ControlModifier);
       t.Key(Qt::Key_Y, Qt::ControlModifier);
     },
     "[Vorname] ", "Bärbel "},
    {"undo takes an inserted field back",
     [](F& t) {
       t.Type("A");
       t.Field("Name");
       t.Key(Qt::Key_Z, Qt::ControlModifier);
     },
     "A", "A"},
    {"copy and paste keep fields fields",
     [](F& t) {
       t.Type("Hallo ");
       t.Field("Vorname");
       t.Key(Qt::Key_A, Qt::ControlModifier);
       t.Key(Qt::Key_C, Qt::ControlModifier);
       t.Key(Qt::Key_End, Qt::ControlModifier);
       t.Type(" / ");
       t.Key(Qt::Key_V, Qt::ControlModifier);
     },
     "Hallo [Vorname] / Hallo [Vorname]", "Hallo Bärbel / Hallo Bärbel"},
    {"a field cut and pasted twice is two fields side by side",
     [](F& t) {
       t.Field("Vorname");
       t.Key(Qt::Key_A, Qt::ControlModifier);
       t.Key(Qt::Key_X, Qt::ControlModifier);
       t.Key(Qt::Key_V, Qt::ControlModifier);
       t.Key(Qt::Key_V, Qt::ControlModifier);
     },
     "[Vorname][Vorname]", "BärbelBärbel"},
    {"text of another program that reads like a field stays text",
     [](F& t) {
       auto* m = new QMimeData;
       m->setText(QStringLiteral("<Vorname> und "));
       QApplication::clipboard()->setMimeData(m);
       t.Key(Qt::Key_V, Qt::ControlModifier);
       t.Field("Vorname");
     },
     "<Vorname> und [Vorname]", "<Vorname> und Bärbel"},
    {"bold over the whole text keeps the field one field",
     [](F& t) {
       t.Type("A ");
       t.Field("Name");
       t.Type(" B");
       t.Key(Qt::Key_A, Qt::ControlModifier);
       t.D.BtnFett->click();
     },
     "A [Name] B", "A Schäfer B"},
    {"a colour given to the field alone, then typing after it",
     [](F& t) {
       t.Type("A ");
       t.Field("Name");
       t.Key(Qt::Key_Left, Qt::ShiftModifier);
       t.D.colpopFontColorChange(0x0000FF);
       t.Key(Qt::Key_End);
       t.Type("x");
     },
     "A [Name]x", "A Schäferx"},
    {"a special character right after a field is text",
     [](F& t) {
       t.Field("Name");
       t.Key(Qt::Key_Left);
       t.Key(Qt::Key_Right);
       t.D.InsertSymbolChar(QStringLiteral("DejaVu Sans"), '!');
     },
     "[Name]!", "Schäfer!"},
    {"an object character in another program's text is left out",
     [](F& t) {
       auto* m = new QMimeData;
       m->setText(QStringLiteral("a") + QChar::ObjectReplacementCharacter + QStringLiteral("b "));
       QApplication::clipboard()->setMimeData(m);
       t.Key(Qt::Key_V, Qt::ControlModifier);
       t.Field("Ort");
     },
     "ab [Ort]", "ab Köln"},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Start();
    c.Steps(*this);
    EXPECT_EQ(InEditor(*D.rtf->document()), c.Text);
    EXPECT_EQ(StrayFieldFormats(*D.rtf->document()), QStringList());

    const QByteArray saved = D.GetRTF();
    TRTFBasicDrawer asSaved;
    asSaved.SetRTF(saved);
    EXPECT_EQ(Drawn(asSaved.Tokens()), c.Text) << saved.constData();
    TRTFBasicDrawer merged;
    merged.SetRTF(saved);
    merged.MergeFields(Record());
    EXPECT_EQ(Drawn(merged.Tokens()), c.Merged);

    // Read back by the editor, the same text with the same fields.
    RichEdit back(&DocumentRichTextCodePages());
    back.LoadRTF(saved);
    EXPECT_EQ(InEditor(back.Document()), c.Text);
    EXPECT_EQ(back.SaveRTF(), saved);
  }
}

// Each editing step at each place a field can have in a paragraph: at its
// start, in its middle, at its end, and the first and the second of two
// fields side by side (where a step at the field's edge meets the other
// field). The caret is put by keys, a partial selection by a mouse drag
// that starts inside the field.
TEST_F(FieldEditing, EachStepAtEachPlaceOfAField)
{
  struct Place
  {
    const char* What;
    std::function<void(FieldEditing&)> Write;
    int Field; // the field's position in the paragraph
  };
  const Place places[] = {
    {"at the start",
     [](FieldEditing& t) {
       t.Field("Vorname");
       t.Type(" Test");
     },
     0},
    {"in the middle",
     [](FieldEditing& t) {
       t.Type("Hallo ");
       t.Field("Vorname");
       t.Type(" Test");
     },
     6},
    {"at the end",
     [](FieldEditing& t) {
       t.Type("Hallo ");
       t.Field("Vorname");
     },
     6},
    {"the first of two side by side",
     [](FieldEditing& t) {
       t.Field("Vorname");
       t.Field("Name");
     },
     0},
    {"the second of two side by side",
     [](FieldEditing& t) {
       t.Field("Vorname");
       t.Field("Name");
     },
     1},
  };
  struct Step
  {
    const char* What;
    std::function<void(FieldEditing&, int)> Do; // given the field's position
    QString Text[std::size(places)];            // by place, fields as [Name]
  };
  auto at = [](FieldEditing& t, int Position) {
    t.Key(Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < Position; ++i)
      t.Key(Qt::Key_Right);
  };
  const Step steps[] = {
    {"typing right after it",
     [&](FieldEditing& t, int f) {
       at(t, f + 1);
       t.Type("x");
     },
     {"[Vorname]x Test", "Hallo [Vorname]x Test", "Hallo [Vorname]x", "[Vorname]x[Name]", "[Vorname][Name]x"}},
    {"typing right before it",
     [&](FieldEditing& t, int f) {
       at(t, f);
       t.Type("x");
     },
     {"x[Vorname] Test", "Hallo x[Vorname] Test", "Hallo x[Vorname]", "x[Vorname][Name]", "[Vorname]x[Name]"}},
    {"Backspace at its end",
     [&](FieldEditing& t, int f) {
       at(t, f + 1);
       t.Key(Qt::Key_Backspace);
     },
     {" Test", "Hallo  Test", "Hallo ", "[Name]", "[Vorname]"}},
    {"Delete at its start",
     [&](FieldEditing& t, int f) {
       at(t, f);
       t.Key(Qt::Key_Delete);
     },
     {" Test", "Hallo  Test", "Hallo ", "[Name]", "[Vorname]"}},
    {"a selection dragged from inside it to the paragraph's start, typed over",
     [&](FieldEditing& t, int f) {
       t.DragFromField(f, 3, 0);
       t.Type("Q");
     },
     {"Q Test", "Q Test", "Q", "Q[Name]", "Q"}},
    {"a selection dragged from inside it to the paragraph's end, typed over",
     [&](FieldEditing& t, int f) {
       t.DragFromField(f, 1, -1);
       t.Type("Q");
     },
     {"Q", "Hallo Q", "Hallo Q", "Q", "[Vorname]Q"}},
    {"Backspace at its end, then undo",
     [&](FieldEditing& t, int f) {
       at(t, f + 1);
       t.Key(Qt::Key_Backspace);
       t.Key(Qt::Key_Z, Qt::ControlModifier);
     },
     {"[Vorname] Test", "Hallo [Vorname] Test", "Hallo [Vorname]", "[Vorname][Name]", "[Vorname][Name]"}},
    {"Backspace at its end, undo, redo",
     [&](FieldEditing& t, int f) {
       at(t, f + 1);
       t.Key(Qt::Key_Backspace);
       t.Key(Qt::Key_Z, Qt::ControlModifier);
       t.Key(Qt::Key_Y, Qt::ControlModifier);
     },
     {" Test", "Hallo  Test", "Hallo ", "[Name]", "[Vorname]"}},
    {"copied with the character after it, pasted at the end",
     [&](FieldEditing& t, int f) {
       at(t, f);
       t.Key(Qt::Key_Right, Qt::ShiftModifier);
       t.Key(Qt::Key_Right, Qt::ShiftModifier);
       t.Key(Qt::Key_C, Qt::ControlModifier);
       t.Key(Qt::Key_End, Qt::ControlModifier);
       t.Key(Qt::Key_V, Qt::ControlModifier);
     },
     {"[Vorname] Test[Vorname] ", "Hallo [Vorname] Test[Vorname] ", "Hallo [Vorname][Vorname]",
      "[Vorname][Name][Vorname][Name]", "[Vorname][Name][Name]"}},
    {"made bold with the character before it, then typing after it",
     [&](FieldEditing& t, int f) {
       at(t, f + 1);
       t.Key(Qt::Key_Left, Qt::ShiftModifier);
       t.Key(Qt::Key_Left, Qt::ShiftModifier);
       t.D.BtnFett->click();
       at(t, f + 1);
       t.Type("x");
     },
     {"[Vorname]x Test", "Hallo [Vorname]x Test", "Hallo [Vorname]x", "[Vorname]x[Name]", "[Vorname][Name]x"}},
    {"Enter right after it, then typing",
     [&](FieldEditing& t, int f) {
       at(t, f + 1);
       t.Key(Qt::Key_Return);
       t.Type("y");
     },
     {"[Vorname]\ny Test", "Hallo [Vorname]\ny Test", "Hallo [Vorname]\ny", "[Vorname]\ny[Name]",
      "[Vorname][Name]\ny"}},
  };

  const Record record;
  for (const Step& s : steps)
    for (size_t p = 0; p < std::size(places); ++p) {
      SCOPED_TRACE(std::string(s.What) + ", the field " + places[p].What);
      Start();
      places[p].Write(*this);
      s.Do(*this, places[p].Field);
      const QString& text = s.Text[p];
      EXPECT_EQ(InEditor(*D.rtf->document()), text);
      EXPECT_EQ(StrayFieldFormats(*D.rtf->document()), QStringList());
      // The label shows the text with each field's value in its place.
      QString merged = text;
      for (const auto& [name, value] : record.Values)
        merged.replace(QLatin1Char('[') + name + QLatin1Char(']'), value);
      const QByteArray saved = D.GetRTF();
      TRTFBasicDrawer drawer;
      drawer.SetRTF(saved);
      EXPECT_EQ(Drawn(drawer.Tokens()), text) << saved.constData();
      drawer.MergeFields(record);
      EXPECT_EQ(Drawn(drawer.Tokens()), merged) << saved.constData();
      RichEdit back(&DocumentRichTextCodePages());
      back.LoadRTF(saved);
      EXPECT_EQ(InEditor(back.Document()), text);
    }
}

// The formats the bar gives a field stay its own, and typing after it goes
// on in its look, as text.
TEST_F(FieldEditing, FormatsReachTheFieldAndTheTextTypedAfterIt)
{
  Start();
  Type("A ");
  Field("Name");
  Key(Qt::Key_Left, Qt::ShiftModifier);
  D.BtnFett->click();
  D.colpopFontColorChange(0x0000FF);
  Key(Qt::Key_End);
  Type("x");
  TRTFBasicDrawer d;
  d.SetRTF(D.GetRTF());
  d.MergeFields(Record());
  QStringList words;
  for (const TRTFToken& t : d.Tokens())
    if (t.Kind == tkWord)
      words << QStringLiteral("%1 s%2 #%3").arg(t.Text).arg(t.Format.Style).arg(t.Format.Color, 6, 16, QLatin1Char('0'));
  EXPECT_EQ(words, (QStringList{"A s0 #000000", QStringLiteral("Schäfer s1 #0000ff"), "x s1 #0000ff"}));
}

// Enter on an empty paragraph ends it like any other: the new paragraph
// keeps the alignment and the text its font.
TEST_F(FieldEditing, EnterOnAnEmptyParagraphKeepsItsLook)
{
  Start();
  D.SetRTF("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Times New Roman;}}\\qc\\f0\\fs28 Hallo}");
  Key(Qt::Key_End, Qt::ControlModifier);
  Key(Qt::Key_Return);
  Key(Qt::Key_Return);
  Type("x");
  ASSERT_EQ(D.rtf->document()->blockCount(), 3);
  EXPECT_TRUE(D.rtf->document()->lastBlock().blockFormat().alignment() & Qt::AlignHCenter);
  TRTFBasicDrawer d;
  d.SetRTF(D.GetRTF());
  ASSERT_FALSE(d.Tokens().empty());
  const TRTFToken& x = d.Tokens().back();
  EXPECT_EQ(x.Text, QStringLiteral("x"));
  EXPECT_EQ(x.Format.FontName, QStringLiteral("Times New Roman"));
  EXPECT_EQ(x.Format.Size, 14);
}

// The lowest row with ink in columns [X0, X1) of the rows [Top, Bottom) of
// Image, or -1: where letters without descenders stand.
int FieldLineInkBottom(const QImage& Image, int X0, int X1, int Top, int Bottom)
{
  for (int y = std::min(Bottom, Image.height()) - 1; y >= std::max(Top, 0); --y)
    for (int x = std::max(X0, 0); x < std::min(X1, Image.width()); ++x)
      if (qGray(Image.pixel(x, y)) < 128)
        return y;
  return -1;
}

// A line that holds only a field is as high as a line of text in the same
// font, and a field stands on the text's baseline: descenders keep clear of
// the next line, and a field beside text moves nothing.
TEST_F(FieldEditing, ALineOfOnlyAFieldIsAsHighAsALineOfText)
{
  Start();
  for (const int Points : {10, 24, 40}) {
    SCOPED_TRACE(Points);
    // Fields whose names have no descenders, as "Ta" of the text has none.
    D.SetRTF(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 DejaVu Sans;}}\\f0\\fs%1 Tag\\par "
                            "{\\field{\\*\\fldinst Name}}\\par Tag {\\field{\\*\\fldinst Ort}}\\par Tag}")
               .arg(Points * 2)
               .toLatin1());
    QTextDocument* doc = D.rtf->document();
    ASSERT_EQ(doc->blockCount(), 4);
    const QSizeF size = doc->documentLayout()->documentSize(); // lays the text out
    const QTextBlock text = doc->firstBlock();
    const QTextBlock field = text.next();
    const QTextBlock both = field.next();
    ASSERT_EQ(field.text(), QString(QChar::ObjectReplacementCharacter));
    const QTextLine t = text.layout()->lineAt(0);
    const QTextLine f = field.layout()->lineAt(0);
    const QTextLine b = both.layout()->lineAt(0);
    // The font's own full height, measured apart from the editor.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(Points);
    const QFontMetricsF m(font, D.rtf->viewport());
    EXPECT_NEAR(t.height(), m.ascent() + m.descent(), 1.0);
    EXPECT_NEAR(f.height(), t.height(), 0.5);
    EXPECT_NEAR(b.height(), t.height(), 0.5);
    const auto top = [&](const QTextBlock& B) { return doc->documentLayout()->blockBoundingRect(B).top(); };
    EXPECT_NEAR(top(both) - top(field), top(field) - top(text), 0.5);

    // Drawn: each line's letters stand as far below its top.
    QImage image(size.toSize() + QSize(4, 4), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter p(&image);
      doc->drawContents(&p);
    }
    const auto standing = [&](const QTextBlock& B, int From, int To) {
      const QTextLine L = B.layout()->lineAt(0);
      const qreal y = top(B) + L.y();
      const int x0 = int(B.layout()->position().x() + L.cursorToX(From));
      const int x1 = int(B.layout()->position().x() + L.cursorToX(To));
      const int ink = FieldLineInkBottom(image, x0, x1, int(y), int(y + L.height()));
      return ink < 0 ? -1000 : ink - int(std::lround(y));
    };
    const int onText = standing(text, 0, 2);       // "Ta"
    EXPECT_GT(onText, 0);
    EXPECT_NEAR(standing(field, 0, 1), onText, 1); // "<Name>"
    EXPECT_NEAR(standing(both, 0, 2), onText, 1);  // "Ta" beside a field
    EXPECT_NEAR(standing(both, 4, 5), onText, 1);  // "<Ort>"
  }
}

// Plain text copied out of the editor shows each field as "<Name>".
TEST_F(FieldEditing, OtherProgramsGetFieldsAsTheirNames)
{
  Start();
  Type("Hallo ");
  Field("Vorname");
  Key(Qt::Key_Return);
  Field("Ort");
  Key(Qt::Key_A, Qt::ControlModifier);
  Key(Qt::Key_C, Qt::ControlModifier);
  const QMimeData* m = QApplication::clipboard()->mimeData();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->text(), QStringLiteral("Hallo <Vorname>\n<Ort>"));
  EXPECT_TRUE(m->data(QStringLiteral("text/rtf")).contains("{\\field{\\*\\fldinst Vorname}"));
}

} // namespace editor_rtf_field_editing_test_cases
