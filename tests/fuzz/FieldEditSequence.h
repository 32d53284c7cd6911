#pragma once

// Edit sequences in the rich-text editor of the text dialogs, with merge
// fields among the text: typing, fields inserted, Enter, Backspace and
// Delete, caret moves and selections across fields, formats, undo and redo,
// copy, cut and paste (the program's own and plain text of other
// programs). Bytes choose the steps. A model of the text as a list of units
// (a character, a field, a paragraph end) says what each step must leave;
// after each step the editor's text must be the model's, and no character
// but a field's own may carry a field's name; after the sequence the saved
// text must read back, in the editor and through the drawer (merged with a
// record too), with every typed character and every field in its place.
//
// The steps, by the first byte of each modulo 16 (a step's further bytes
// follow it): 0-3 type the character Alphabet()[next byte]; 4 insert the
// field FieldNames()[next byte]; 5 Enter; 6 Backspace; 7 Delete; 8 Left and
// 9 Right (Shift when the next byte is odd); 10 Ctrl+Home or Ctrl+End (next
// byte: bit 0 End, bit 1 Shift); 11 Ctrl+A; 12 a format of the formatting
// bar (next byte modulo 4: bold, italic, colour, or the size 8 + a further
// byte modulo 30); 13 Ctrl+Z, or Ctrl+Y when the next byte is odd; 14 Ctrl+C,
// or Ctrl+X when odd; 15 Ctrl+V (odd next byte: first the plain text
// ForeignTexts()[byte / 2] of another program on the clipboard).
//
// Shared by the test of fixed seeds (tests/editor) and the fuzz target
// fuzz_field_edits.

#include "document/RTFTextCodePages.h"
#include "editor/ui/DlgRTFText.h"
#include "platform/RichEdit.h"
#include "richtext/RTFBasicDrawer.h"
#include "richtext/RTFMergeSource.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace field_edit_sequence {

// One unit of the text: a character, a field (Char U+FFFC and its name) or
// a paragraph end ('\n').
struct Unit
{
  QChar Char;
  QString Field;
  bool operator==(const Unit& O) const { return Char == O.Char && Field == O.Field; }
};
using Units = std::vector<Unit>;

// Typed characters: letters, umlauts, characters of other code pages, what
// RTF escapes, and the angle brackets a field shows in.
inline const QString& Alphabet()
{
  static const QString A = QStringLiteral("aBz ä€ßΩж-,<>{}\\0");
  return A;
}

inline const QStringList& FieldNames()
{
  static const QStringList N{QStringLiteral("Anrede"), QStringLiteral("Vorname"), QStringLiteral("Name"),
                             QStringLiteral("PLZ"), QStringLiteral("Straße")};
  return N;
}

// Plain text of other programs.
inline const QStringList& ForeignTexts()
{
  static const QStringList T{QStringLiteral("<Vorname>"), QStringLiteral("a b"), QStringLiteral("x\ny"),
                             QStringLiteral("{\\rtf1 x}")};
  return T;
}

struct Values : TRTFMergeSource
{
  bool IsOpen() const override { return true; }
  bool FieldText(const QString& Name, QString& Text) const override
  {
    Text = Value(Name);
    return true;
  }
  bool FieldValue(const QString& Name, QString& Text) const override { return FieldText(Name, Text); }
  // Values with blanks and hyphens, as addresses have them.
  static QString Value(const QString& Name) { return QStringLiteral("%1-wert %2").arg(Name).arg(Name.size()); }
};

inline QString Describe(const Units& U)
{
  QString S;
  for (const Unit& u : U)
    S += u.Field.isNull() ? QString(u.Char) : QLatin1Char('[') + u.Field + QLatin1Char(']');
  return S;
}

inline Units UnitsOf(const QTextDocument& Doc)
{
  Units U;
  for (QTextBlock b = Doc.begin(); b.isValid(); b = b.next()) {
    if (b != Doc.begin())
      U.push_back({QLatin1Char('\n'), QString()});
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      const bool field = platform::RichEdit::IsFieldFormat(f.charFormat());
      for (QChar c : f.text())
        U.push_back({c, field && c == QChar::ObjectReplacementCharacter
                          ? platform::RichEdit::FieldName(f.charFormat())
                          : QString()});
    }
  }
  return U;
}

// Where a character other than a field's own carries a field's name or
// object type; empty when none does.
inline QString StrayFieldFormat(const QTextDocument& Doc)
{
  auto marked = [](const QTextCharFormat& F) {
    return F.hasProperty(platform::RichEdit::FieldNameProperty) || F.hasProperty(QTextFormat::ObjectType);
  };
  for (QTextBlock b = Doc.begin(); b.isValid(); b = b.next()) {
    if (marked(b.charFormat()))
      return QStringLiteral("the paragraph end before paragraph %1").arg(b.blockNumber());
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (!marked(f.charFormat()))
        continue;
      for (qsizetype i = 0; i < f.text().size(); ++i)
        if (f.text()[i] != QChar::ObjectReplacementCharacter || !platform::RichEdit::IsFieldFormat(f.charFormat()))
          return QStringLiteral("the character at %1").arg(f.position() + i);
    }
  }
  return {};
}

// The text a drawer draws: fields as [Name] until merged, paragraph ends as
// line ends.
inline QString Drawn(const std::vector<TRTFToken>& Tokens)
{
  QString S;
  for (const TRTFToken& t : Tokens) {
    if (t.Kind == tkWord || t.Kind == tkBreak)
      S += t.Text;
    else if (t.Kind == tkParagraphEnd)
      S += QLatin1Char('\n');
    else if (t.Kind == tkField)
      S += QLatin1Char('[') + t.FieldName + QLatin1Char(']');
  }
  return S;
}

class Runner
{
public:
  // Steps at most; a longer input is cut.
  static constexpr int MaxSteps = 400;

  Runner(const uint8_t* Data, size_t Size) : FData(Data), FSize(Size), FView(FEdit, nullptr)
  {
    FView.resize(400, 300);
    FEdit.SetUndoEnabled(true);
    QApplication::clipboard()->setMimeData(new QMimeData);
    FHistory.push_back(FModel);
  }

  // Empty when every check held, else what failed and the steps before it.
  std::string Run()
  {
    for (int step = 0; step < MaxSteps && FAt < FSize; ++step) {
      const uint8_t op = Next();
      Step(op);
      if (!FProblem.isEmpty())
        break;
      Check();
      if (!FProblem.isEmpty())
        break;
    }
    if (FProblem.isEmpty())
      CheckSaved();
    if (FProblem.isEmpty())
      return {};
    return (FProblem + QStringLiteral("\nsteps: ") + FLog.join(QStringLiteral(", "))).toStdString();
  }

private:
  uint8_t Next() { return FAt < FSize ? FData[FAt++] : 0; }

  int Low() const { return std::min(FAnchor, FCaret); }
  int High() const { return std::max(FAnchor, FCaret); }
  int Size() const { return int(FModel.size()); }

  void Replace(const Units& With)
  {
    FModel.erase(FModel.begin() + Low(), FModel.begin() + High());
    FModel.insert(FModel.begin() + Low(), With.begin(), With.end());
    FCaret = FAnchor = Low() + int(With.size());
    Changed();
  }
  void Remove(int From, int To)
  {
    if (From >= To)
      return;
    FModel.erase(FModel.begin() + From, FModel.begin() + To);
    FCaret = FAnchor = From;
    Changed();
  }
  // A new step to undo; what was undone before is gone.
  void Changed()
  {
    FHistory.resize(FNow + 1);
    FHistory.push_back(FModel);
    ++FNow;
  }

  void Key(int K, Qt::KeyboardModifiers M = Qt::NoModifier, const QString& Text = QString())
  {
    QKeyEvent press(QEvent::KeyPress, K, M, Text);
    QApplication::sendEvent(&FView, &press);
    QKeyEvent release(QEvent::KeyRelease, K, M, Text);
    QApplication::sendEvent(&FView, &release);
  }

  static Units TextUnits(const QString& Text)
  {
    Units U;
    for (QChar c : Text)
      U.push_back({c, QString()});
    return U;
  }

  void Step(uint8_t Op)
  {
    switch (Op % 16) {
    case 0:
    case 1:
    case 2:
    case 3: {
      const QChar c = Alphabet()[Next() % Alphabet().size()];
      FLog << QStringLiteral("type '%1'").arg(c);
      Key(c == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key_unknown, Qt::NoModifier, QString(c));
      Replace({{c, QString()}});
      break;
    }
    case 4: {
      const QString name = FieldNames()[Next() % FieldNames().size()];
      FLog << QStringLiteral("field %1").arg(name);
      FView.InsertField(name);
      Replace({{QChar::ObjectReplacementCharacter, name}});
      break;
    }
    case 5:
      FLog << QStringLiteral("Enter");
      Key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
      Replace({{QLatin1Char('\n'), QString()}});
      break;
    case 6:
      FLog << QStringLiteral("Backspace");
      Key(Qt::Key_Backspace);
      if (Low() < High())
        Remove(Low(), High());
      else if (FCaret > 0)
        Remove(FCaret - 1, FCaret);
      break;
    case 7:
      FLog << QStringLiteral("Delete");
      Key(Qt::Key_Delete);
      if (Low() < High())
        Remove(Low(), High());
      else if (FCaret < Size())
        Remove(FCaret, FCaret + 1);
      break;
    case 8:
    case 9: {
      const bool right = Op % 16 == 9;
      const bool shift = Next() & 1;
      FLog << QStringLiteral("%1%2").arg(shift ? "Shift+" : "", right ? "Right" : "Left");
      Key(right ? Qt::Key_Right : Qt::Key_Left, shift ? Qt::ShiftModifier : Qt::NoModifier);
      if (shift)
        FCaret = std::clamp(FCaret + (right ? 1 : -1), 0, Size());
      else if (Low() < High())
        FCaret = FAnchor = right ? High() : Low();
      else
        FCaret = FAnchor = std::clamp(FCaret + (right ? 1 : -1), 0, Size());
      break;
    }
    case 10: {
      const uint8_t b = Next();
      const bool end = b & 1, shift = b & 2;
      FLog << QStringLiteral("%1Ctrl+%2").arg(shift ? "Shift+" : "", end ? "End" : "Home");
      Key(end ? Qt::Key_End : Qt::Key_Home, Qt::ControlModifier | (shift ? Qt::ShiftModifier : Qt::NoModifier));
      FCaret = end ? Size() : 0;
      if (!shift)
        FAnchor = FCaret;
      break;
    }
    case 11:
      FLog << QStringLiteral("Ctrl+A");
      Key(Qt::Key_A, Qt::ControlModifier);
      FAnchor = 0;
      FCaret = Size();
      break;
    case 12: {
      // What the formatting bar does.
      const uint8_t b = Next() % 4;
      QTextCharFormat f;
      if (b == 0)
        f.setFontWeight(FView.currentCharFormat().fontWeight() >= QFont::Bold ? QFont::Normal : QFont::Bold);
      else if (b == 1)
        f.setFontItalic(!FView.currentCharFormat().fontItalic());
      else if (b == 2)
        f.setForeground(QColor(200, 0, 40));
      else
        f.setFontPointSize(8 + Next() % 30);
      FLog << QStringLiteral("format %1").arg(b);
      FView.mergeCurrentCharFormat(f);
      if (Low() < High())
        Changed(); // a step to undo, the text unchanged
      break;
    }
    case 13: {
      const bool redo = Next() & 1;
      FLog << (redo ? QStringLiteral("Ctrl+Y") : QStringLiteral("Ctrl+Z"));
      Key(redo ? Qt::Key_Y : Qt::Key_Z, Qt::ControlModifier);
      Recall(redo);
      break;
    }
    case 14: {
      const bool cut = Next() & 1;
      FLog << (cut ? QStringLiteral("Ctrl+X") : QStringLiteral("Ctrl+C"));
      Key(cut ? Qt::Key_X : Qt::Key_C, Qt::ControlModifier);
      if (Low() < High()) {
        FClipboard.assign(FModel.begin() + Low(), FModel.begin() + High());
        if (cut)
          Remove(Low(), High());
      }
      break;
    }
    case 15: {
      const uint8_t b = Next();
      if (b & 1) {
        const QString text = ForeignTexts()[(b >> 1) % ForeignTexts().size()];
        FLog << QStringLiteral("paste \"%1\" of another program").arg(text);
        auto* m = new QMimeData;
        m->setText(text);
        QApplication::clipboard()->setMimeData(m);
        FClipboard = TextUnits(text);
      } else {
        FLog << QStringLiteral("Ctrl+V");
      }
      Key(Qt::Key_V, Qt::ControlModifier);
      if (!FClipboard.empty())
        Replace(FClipboard);
      break;
    }
    }
  }

  // After undo or redo the text is one it had before: an earlier one for
  // undo, a later one of those undone for redo (typing in a row is one
  // step to the control). The caret is where the control put it.
  void Recall(bool Redo)
  {
    const Units now = UnitsOf(FEdit.Document());
    bool found = false;
    if (Redo) {
      for (size_t k = FNow; k < FHistory.size() && !found; ++k)
        if (FHistory[k] == now) {
          FNow = k;
          found = true;
        }
    } else {
      for (size_t k = FNow + 1; k-- > 0 && !found;)
        if (FHistory[k] == now) {
          FNow = k;
          found = true;
        }
    }
    if (!found) {
      FProblem = QStringLiteral("after %1 the text is %2, which it never was before")
                   .arg(Redo ? "redo" : "undo", Describe(now));
      return;
    }
    FModel = now;
    FCaret = FView.textCursor().position();
    FAnchor = FView.textCursor().anchor();
  }

  void Check()
  {
    const Units now = UnitsOf(FEdit.Document());
    if (now != FModel) {
      FProblem = QStringLiteral("the text is %1, expected %2").arg(Describe(now), Describe(FModel));
      return;
    }
    const QString stray = StrayFieldFormat(FEdit.Document());
    if (!stray.isEmpty()) {
      FProblem = QStringLiteral("%1 carries a field's format in %2").arg(stray, Describe(now));
      return;
    }
    const QTextCursor c = FView.textCursor();
    if (c.position() != FCaret || c.anchor() != FAnchor)
      FProblem = QStringLiteral("the selection is %1..%2, expected %3..%4 in %5")
                   .arg(c.anchor())
                   .arg(c.position())
                   .arg(FAnchor)
                   .arg(FCaret)
                   .arg(Describe(now));
  }

  void CheckSaved()
  {
    const QByteArray saved = FEdit.SaveRTF();
    platform::RichEdit back(&DocumentRichTextCodePages());
    back.LoadRTF(saved);
    if (UnitsOf(back.Document()) != FModel) {
      FProblem = QStringLiteral("read back the text is %1, expected %2\n%3")
                   .arg(Describe(UnitsOf(back.Document())), Describe(FModel), QString::fromLatin1(saved));
      return;
    }
    // The drawer leaves out paragraph ends at the end of the text.
    QString expected = Describe(FModel), merged;
    while (expected.endsWith(QLatin1Char('\n')))
      expected.chop(1);
    for (const Unit& u : FModel)
      merged += u.Field.isNull() ? QString(u.Char) : Values::Value(u.Field);
    while (merged.endsWith(QLatin1Char('\n')))
      merged.chop(1);
    TRTFBasicDrawer d;
    d.SetRTF(saved);
    if (Drawn(d.Tokens()) != expected) {
      FProblem = QStringLiteral("the drawer reads %1, expected %2\n%3")
                   .arg(Drawn(d.Tokens()), expected, QString::fromLatin1(saved));
      return;
    }
    d.MergeFields(Values());
    if (Drawn(d.Tokens()) != merged)
      FProblem = QStringLiteral("merged the drawer reads %1, expected %2\n%3")
                   .arg(Drawn(d.Tokens()), merged, QString::fromLatin1(saved));
  }

  const uint8_t* FData;
  size_t FSize;
  size_t FAt = 0;
  platform::RichEdit FEdit{&DocumentRichTextCodePages()};
  TRTFEditView FView;
  Units FModel;
  int FAnchor = 0;
  int FCaret = 0;
  Units FClipboard;
  std::vector<Units> FHistory;
  size_t FNow = 0;
  QString FProblem;
  QStringList FLog;
};

// Runs the sequence Data encodes on a fresh editor.
inline std::string RunEdits(const uint8_t* Data, size_t Size)
{
  Runner R(Data, Size);
  return R.Run();
}

} // namespace field_edit_sequence
