/*
 * Builds and wires the formatting bar of the rich-text dialogs. CreateFormatBar places the font
 * and size boxes, three style toggles and a colour button. ConnectFormatBar then records the text
 * view and its RichEdit and routes each control's action through RunCommand into a handler that
 * merges a QTextCharFormat at the caret. Changes run both ways: when the caret's format changes,
 * rtfCharacterAttrChange sets the controls to it, with FFormatUpdating up so the handlers do not
 * write it back into the text. CreateFormatBar must run before ConnectFormatBar, whose view the
 * handlers use.
 */
#include "editor/ui/RTFFormatBar.h"

#include "core/Localizer.h"
#include "core/ui/CharGrid.h"
#include "core/ui/CharMapDlg.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/PropertyPageContainer.h"
#include "core/ui/SpeedButton.h"
#include "core/ui/VXColorPopupButton.h"
#include "core/ui/ZRTTBComboBox.h"
#include "platform/RichEdit.h"

#include <QAbstractItemView>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTextEdit>

using platform::RichEdit;

namespace {

// Enter in a box of the bar is the box's own: it applies what was typed or
// picked, so the dialog neither moves on nor closes.
class TFormatBarEnterKey : public QObject
{
public:
  TFormatBarEnterKey(QObject* Parent, std::function<void()> Apply) : QObject(Parent), FApply(std::move(Apply))
  {}

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override
  {
    if (Event->type() != QEvent::KeyPress)
      return QObject::eventFilter(Watched, Event);
    auto* key = static_cast<QKeyEvent*>(Event);
    // Only plain Enter or Return is taken; any other key, or Enter with Shift, Ctrl or Alt, goes
    // on unchanged.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
      return false;
    auto* box = qobject_cast<QComboBox*>(Watched);
    if (box && box->view()->isVisible())
      return false; // the open list takes its Enter
    // Returning true consumes the key, so the dialog's default button never sees it.
    FApply();
    return true;
  }

private:
  std::function<void()> FApply;
};

} // namespace

void TRTFFormatBar::CreateFormatBar(QWidget* Parent)
{
  cbFont = new TZRTTBFontComboBox(Parent);
  cbFont->setObjectName(QStringLiteral("cbFont"));
  cbFont->setGeometry(8, 8, 170, 22);
  cbSize = new TZRTTBComboBox(Parent);
  cbSize->setObjectName(QStringLiteral("cbSize"));
  cbSize->setEditable(true);
  cbSize->setGeometry(182, 8, 50, 22);
  QStringList sizes;
  // The size list runs 2 to 12 by one, 14 to 36 by two, 40 to 64 by four, then 72, 80, 88 and 96:
  // 34 entries in all.
  for (int s = 2; s <= 12; ++s)
    sizes << QString::number(s);
  for (int s = 14; s <= 36; s += 2)
    sizes << QString::number(s);
  for (int s = 40; s <= 64; s += 4)
    sizes << QString::number(s);
  for (int s : {72, 80, 88, 96})
    sizes << QString::number(s);
  cbSize->addItems(sizes);
  // Each style button is a toggle; its X position doubles as group index, so the three groups
  // differ (240, 265, 290), and AllowAllUp lets a button be clicked up again.
  auto toggle = [Parent](const char* Name, const QString& Hint, int X) {
    auto* b = new TSpeedButton(Parent);
    b->setObjectName(QString::fromLatin1(Name));
    b->SetFlat(true);
    b->SetGroupIndex(X); // a group of its own
    b->SetAllowAllUp(true);
    b->setToolTip(Hint);
    b->setGeometry(X, 7, 24, 24);
    return b;
  };
  BtnFett = toggle("BtnFett", QStringLiteral("Fett"), 240);
  BtnKursiv = toggle("BtnKursiv", QStringLiteral("Kursiv"), 265);
  BtnUnderline = toggle("BtnUnderline", QStringLiteral("Unterstrichen"), 290);
  colpopFont = new TVXColorPopupButton(Parent);
  colpopFont->setObjectName(QStringLiteral("colpopFont"));
  colpopFont->SetColorButtonStyle(cbsFont);
  colpopFont->setToolTip(QStringLiteral("Textfarbe"));
  colpopFont->move(320, 8);
}

void TRTFFormatBar::ConnectFormatBar(QWidget* Owner, QTextEdit* View, platform::RichEdit& Edit)
{
  FFormatView = View;
  FFormatEdit = &Edit;
  // Each change of the format at the caret refreshes the bar through rtfCharacterAttrChange.
  QObject::connect(View, &QTextEdit::currentCharFormatChanged, Owner,
                   [this] { RunCommand([this] { rtfCharacterAttrChange(); }); });
  // A font or size chosen in a box applies at once; the focus goes back to
  // the text when the list closes or on Enter, never while typing in a box
  // (a size of two digits is typed whole).
  QObject::connect(cbFont, &QComboBox::activated, Owner, [this] { RunCommand([this] { cbFontChange(); }); });
  QObject::connect(cbSize, &QComboBox::activated, Owner, [this] { RunCommand([this] { cbSizeChange(); }); });
  // Leaving the box takes a size typed there (one off the list too); a
  // visit without typing changes nothing.
  QObject::connect(cbSize->lineEdit(), &QLineEdit::editingFinished, Owner, [this] {
    // cbSizeChange clears the modified flag once it has applied the size, so a later
    // editingFinished from the same edit does not apply it again.
    if (cbSize->lineEdit()->isModified())
      RunCommand([this] { cbSizeChange(); });
  });
  // The font box is passed as a TZRTTBComboBox, so both boxes share the close-up refocus and the
  // Enter filter.
  for (TZRTTBComboBox* box : {static_cast<TZRTTBComboBox*>(cbFont), cbSize}) {
    box->OnCloseUp = [this](QObject*) { FocusFormatView(); };
    // The filter is parented to the box and goes with it; box is captured to choose which change
    // Enter applies.
    box->installEventFilter(new TFormatBarEnterKey(box, [this, box] {
      RunCommand([this, box] {
        if (box == cbSize)
          cbSizeChange();
        else
          cbFontChange();
        FocusFormatView();
      });
    }));
  }
  QObject::connect(BtnFett, &QAbstractButton::clicked, Owner,
                   [this] { RunCommand([this] { StyleButtonClick(RichEdit::Bold, BtnFett->Down()); }); });
  QObject::connect(BtnKursiv, &QAbstractButton::clicked, Owner,
                   [this] { RunCommand([this] { StyleButtonClick(RichEdit::Italic, BtnKursiv->Down()); }); });
  QObject::connect(BtnUnderline, &QAbstractButton::clicked, Owner, [this] {
    RunCommand([this] { StyleButtonClick(RichEdit::Underline, BtnUnderline->Down()); });
  });
  colpopFont->OnColorChange = [this](QObject*, TColor C) { RunCommand([&] { colpopFontColorChange(C); }); };
  // A colour picked in the popup applies through colpopFontColorChange; the menu button opens the
  // full colour dialog instead.
  colpopFont->OnMenuButtonClick = [this](QObject*, int) {
    RunCommand([this] { colpopFontMenuButtonClick(); });
  };
}

QMenu* TRTFFormatBar::CreateEditMenu(QWidget* Owner, QTextEdit* View)
{
  auto* menu = new QMenu(Owner);
  menu->setObjectName(QStringLiteral("pmRTFFeld"));
  // Each item's action runs through RunCommand; the undo item is kept so each popup can enable it.
  auto item = [menu, Owner](const char* Name, const QString& Caption, std::function<void()> Do) {
    QAction* a = menu->addAction(Caption);
    a->setObjectName(QString::fromLatin1(Name));
    QObject::connect(a, &QAction::triggered, Owner, [Do] { RunCommand(Do); });
    return a;
  };
  QAction* undo = item("mnuRueckgaengig", QStringLiteral("Rückgängig"), [View] { View->undo(); });
  menu->addSeparator();
  item("mnuAusschneiden", QStringLiteral("Ausschneiden"), [View] { View->cut(); });
  item("mnuKopieren", QStringLiteral("Kopieren"), [View] { View->copy(); });
  item("mnuEinfuegen", QStringLiteral("Einfügen"), [View] { View->paste(); });
  // textCursor returns a copy, but one working on the same document, so the selection is removed
  // from the view's text.
  item("mnuLoeschen", QStringLiteral("Löschen"), [View] { View->textCursor().removeSelectedText(); });
  menu->addSeparator();
  item("mnuAllesMarkieren", QStringLiteral("Alles markieren"), [View] { View->selectAll(); });
  View->setContextMenuPolicy(Qt::CustomContextMenu);
  // Undo is enabled at each popup from the document's current state; the position comes in
  // viewport coordinates, hence the mapping from the viewport.
  QObject::connect(View, &QWidget::customContextMenuRequested, Owner, [View, menu, undo](const QPoint& At) {
    undo->setEnabled(View->document()->isUndoAvailable());
    menu->popup(View->viewport()->mapToGlobal(At));
  });
  return menu;
}

void TRTFFormatBar::LocalizeFormatBar()
{
  BtnFett->SetGlyph(Localizer().GetBoldGlyph());
  BtnKursiv->SetGlyph(Localizer().GetItalicGlyph());
  BtnUnderline->SetGlyph(Localizer().GetUnderlineGlyph());
}

void TRTFFormatBar::ShowCharMap(QWidget* Owner, TCharMapDlg*& Map,
                                std::function<void(const QString&, int)> Insert)
{
  FocusFormatView();
  // The map is made once and kept in the caller's Map; Insert is taken only on that first call,
  // and later calls keep the handler set then.
  if (!Map) {
    Map = new TCharMapDlg(Owner);
    Map->OnInsertChar = [Insert = std::move(Insert)](QObject*, const QString& Font, int Code) {
      RunCommand([&] { Insert(Font, Code); });
    };
  }
  Map->show();
}

void TRTFFormatBar::InsertCharMapChar(const QString& FontName, int CharCode)
{
  // Only the low byte of CharCode is used: 0x1F4 gives 0xF4.
  const uint8_t code = uint8_t(CharCode & 0xFF);
  QTextCursor c = FFormatView->textCursor();
  // Next to a field the caret has the field's format: the character is text.
  const QTextCharFormat before = RichEdit::TextFormat(FFormatView->currentCharFormat());
  // The character gets the caret's text format with only the font families changed.
  QTextCharFormat symbol = before;
  symbol.setFontFamilies(RichEdit::FontFamilies(FontName));
  const QString ch = CharGridText(code, TCharMapDlg::IsSymbolFont(FontName));
  c.insertText(ch, symbol);
  FFormatView->setTextCursor(c);
  // Setting the earlier format back after the insert keeps further typing in the font it had, not
  // the map's.
  FFormatView->setCurrentCharFormat(before);
  FocusFormatView();
}

void TRTFFormatBar::FocusFormatView()
{
  QGraphicsProxyWidget* proxy = FFormatView->graphicsProxyWidget();
  if (proxy && proxy->scene()) {
    // The widget lives in the scene's own window; focusing it alone leaves
    // the dialog's focus on its first control.
    const QList<QGraphicsView*> views = proxy->scene()->views();
    if (!views.isEmpty())
      views.first()->setFocus();
    proxy->setFocus();
  }
  // The text widget itself takes the focus in every case, inside a scene or not.
  FFormatView->setFocus();
}

void TRTFFormatBar::rtfCharacterAttrChange()
{
  const QTextCharFormat f = FFormatView->currentCharFormat();
  // While the flag is up, the change handlers return at once instead of merging the same format
  // back; the catch lowers it again if a call throws.
  FFormatUpdating = true;
  try {
    cbFont->SetFontName(RichEdit::FormatFontName(f));
    const QString size = QString::number(RichEdit::FormatSize(f));
    const int i = cbSize->findText(size);
    if (i < 0) {
      // A size off the list is added, not chosen.
      cbSize->addItem(size);
      // For text at 13 pt, "13" is not in the list, so it is appended, no entry is chosen and the
      // edit shows 13; the next time findText finds it.
      cbSize->setCurrentIndex(-1);
      cbSize->setEditText(size);
    } else {
      cbSize->setCurrentIndex(i);
    }
    colpopFont->SetColor(RichEdit::FormatColor(f));
    const int style = RichEdit::FormatStyle(f);
    // Each button shows its bit of the style mask.
    BtnFett->SetDown(style & RichEdit::Bold);
    BtnKursiv->SetDown(style & RichEdit::Italic);
    BtnUnderline->SetDown(style & RichEdit::Underline);
  } catch (...) {
    FFormatUpdating = false;
    throw;
  }
  FFormatUpdating = false;
}

void TRTFFormatBar::MergeFormat(const QTextCharFormat& Format)
{
  // The format applies to the selection, or to what is typed next at the caret; Edit then gets the
  // view's cursor.
  FFormatView->mergeCurrentCharFormat(Format);
  FFormatEdit->SetCursor(FFormatView->textCursor());
}

void TRTFFormatBar::cbFontChange()
{
  if (FFormatUpdating)
    return;
  QTextCharFormat f;
  f.setFontFamilies(RichEdit::FontFamilies(cbFont->GetFontName()));
  MergeFormat(f);
}

void TRTFFormatBar::cbSizeChange()
{
  if (FFormatUpdating)
    return;
  bool ok = false;
  // The typed text is trimmed and must be a whole number from 1 to MaxFontSize; "abc", "0" or
  // "12.5" change nothing.
  const int size = cbSize->currentText().trimmed().toInt(&ok);
  if (!ok || size < 1 || size > RichEdit::MaxFontSize)
    return;
  cbSize->lineEdit()->setModified(false);
  QTextCharFormat f;
  f.setFontPointSize(size);
  MergeFormat(f);
}

void TRTFFormatBar::StyleButtonClick(int Bit, bool Down)
{
  if (FFormatUpdating)
    return;
  QTextCharFormat f;
  // Only the attribute of Bit is set, so the merge leaves the others as they are; an unknown Bit
  // merges an empty format.
  if (Bit == RichEdit::Bold)
    f.setFontWeight(Down ? QFont::Bold : QFont::Normal);
  else if (Bit == RichEdit::Italic)
    f.setFontItalic(Down);
  else if (Bit == RichEdit::Underline)
    f.setFontUnderline(Down);
  MergeFormat(f);
}

void TRTFFormatBar::colpopFontColorChange(TColor Color)
{
  if (FFormatUpdating)
    return;
  QTextCharFormat f;
  f.setForeground(ToQColor(Color));
  MergeFormat(f);
}

void TRTFFormatBar::colpopFontMenuButtonClick()
{
  TColor c = colpopFont->Color();
  // Cancelling the dialog leaves the colour and the text unchanged.
  if (!ExecuteColorDlg(c))
    return;
  colpopFont->SetColor(c);
  colpopFontColorChange(c);
}
