/*
 * Connects Qt windows to the localiser. A translated window mixes in TLocalizerFormBase, which
 * installs the widget text access if the localiser has none and, in Loaded, stores the window's
 * default texts, translates it, then lets it re-read its code texts; its section is its runtime
 * class name. TLocalizerForm adds a dialog that asks OnCloseQuery before closing with any result
 * but Rejected, sizes controls to their texts when shown, and does not open while the program is
 * ending. TWidgetTextAccess maps the localiser's property names onto Qt getters and setters. A
 * property of the same name on the object always wins and goes to the base class.
 */
#include "core/ui/LocalizerForm.h"

#include "core/ui/CommandWrapper.h"
#include "core/ui/FormUtils.h"
#include "core/ui/TextRoom.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

// The access is installed only while the localiser has none, so one that is already set stays in
// place.
TLocalizerFormBase::TLocalizerFormBase(QWidget* Self) : FSelf(Self)
{
  if (!Localizer().HasFormTextAccess())
    InstallWidgetTextAccess(Localizer());
}

void TLocalizerFormBase::Loaded()
{
  // BeforeLocalize runs first, so the defaults it stores are in the section when LocalizeForm
  // translates the window; AfterLocalize then sees the translated texts.
  BeforeLocalize();
  Localizer().LocalizeForm(FSelf);
  AfterLocalize();
}

QString TLocalizerFormBase::FormSection() const
{
  // This is the runtime class from the meta-object, so a subclass without Q_OBJECT reports the
  // name of its nearest Q_OBJECT base and shares that section.
  return QString::fromLatin1(FSelf->metaObject()->className());
}

// Defaults and lookups both go through FormSection, so each class stores and reads in the same
// section.
void TLocalizerFormBase::AddDefaultText(const QString& Key, const QString& Text)
{
  Localizer().StoreDefault(FormSection(), Key, Text);
}

QString TLocalizerFormBase::GetFormText(const QString& Key) const
{
  return Localizer().ReadText(FormSection(), Key);
}

TLocalizerForm::TLocalizerForm(QWidget* Parent) : QDialog(Parent), TLocalizerFormBase(this) {}

bool TLocalizerForm::CloseQuery()
{
  bool CanClose = true;
  // With no handler the dialog may close; when RunCommand reports that the handler failed,
  // CanClose is forced to false and the dialog stays open.
  if (OnCloseQuery && !RunCommand([&] { OnCloseQuery(this, CanClose); }))
    CanClose = false;
  return CanClose;
}

void TLocalizerForm::done(int Result)
{
  // Cancel always closes: nothing of the dialog is taken over then.
  if (Result != Rejected && !CloseQuery())
    return;
  QDialog::done(Result);
}

void TLocalizerForm::showEvent(QShowEvent* Event)
{
  // Texts the window set after its translation get their room too.
  FitControlsToTexts(this);
  QDialog::showEvent(Event);
}

int TLocalizerForm::exec()
{
  if (ApplicationTerminated()) {
    // The result is set as well, so result() agrees with the value returned when the dialog never
    // opened.
    setResult(QDialog::Rejected);
    return QDialog::Rejected;
  }
  return QDialog::exec();
}

// Replaces whatever text access the localiser held before.
void InstallWidgetTextAccess(TLocalizer& L) { L.SetFormTextAccess(std::make_unique<TWidgetTextAccess>()); }

// ---------------------------------------------------------------------------

namespace {

// The names the localiser uses for texts; each is tried first as a property of the object itself.
const QString Caption = QStringLiteral("Caption");
const QString Hint = QStringLiteral("Hint");
const QString Text = QStringLiteral("Text");
const QString Items = QStringLiteral("Items");
const QString Tabs = QStringLiteral("Tabs");
const QString Lines = QStringLiteral("Lines");

// The tab widget that shows Page as one of its tabs.
QTabWidget* TabWidgetOf(QObject* Page)
{
  auto* w = qobject_cast<QWidget*>(Page);
  if (!w)
    return nullptr;
  // A tab page's parent is the tab widget's stacked widget, whose parent is the tab widget;
  // indexOf confirms the page really is one of its tabs.
  auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
  if (!stack)
    return nullptr;
  auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
  return tabs && tabs->indexOf(w) >= 0 ? tabs : nullptr;
}

bool HasCaption(QObject* Obj, bool IsForm)
{
  // A form always has a caption (its window title); any other object only when it is one of these
  // kinds or a tab page.
  return IsForm || qobject_cast<QAbstractButton*>(Obj) || qobject_cast<QLabel*>(Obj) ||
         qobject_cast<QGroupBox*>(Obj) || qobject_cast<QMenu*>(Obj) || qobject_cast<QAction*>(Obj) ||
         qobject_cast<QDockWidget*>(Obj) || TabWidgetOf(Obj);
}

QComboBox* EditableCombo(QObject* Obj)
{
  auto* c = qobject_cast<QComboBox*>(Obj);
  // A combo box that cannot be edited has no free text, only its items.
  return c && c->isEditable() ? c : nullptr;
}

// What QAction::toolTip() answers when no tip was set.
QString DefaultActionTip(QString T)
{
  // Escaped ampersands are parked as \x01 while mnemonic ampersands go: "Save &&&As..." becomes
  // "Save &As...", then "Save &As" once the dots are chopped.
  T.replace(QLatin1String("&&"), QLatin1String("\x01"));
  T.remove(QLatin1Char('&'));
  T.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  if (T.endsWith(QLatin1String("...")))
    T.chop(3);
  else if (T.endsWith(QChar(0x2026)))
    T.chop(1);
  // Qt trims it too: "Speichern als &Vorlage ..." has the tip "Speichern als Vorlage".
  return T.trimmed();
}

QStringList TextLines(QObject* Obj)
{
  QString t;
  if (auto* p = qobject_cast<QPlainTextEdit*>(Obj))
    t = p->toPlainText();
  else if (auto* e = qobject_cast<QTextEdit*>(Obj))
    t = e->toPlainText();
  // An empty editor gives no lines rather than one empty line.
  if (t.isEmpty())
    return {};
  return t.split(QLatin1Char('\n'));
}

void SetTextLines(QObject* Obj, const QStringList& L)
{
  // setPlainText replaces the whole document, so formatting in a rich text edit is lost.
  const QString t = L.join(QLatin1Char('\n'));
  if (auto* p = qobject_cast<QPlainTextEdit*>(Obj))
    p->setPlainText(t);
  else if (auto* e = qobject_cast<QTextEdit*>(Obj))
    e->setPlainText(t);
}

} // namespace

QList<QObject*> TWidgetTextAccess::ApplicationForms()
{
  QList<QObject*> forms;
  // Top-level widgets that are not forms are skipped.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (IsForm(w))
      forms.append(w);
  return forms;
}

bool TWidgetTextAccess::IsForm(QObject* Obj)
{
  // dynamic_cast finds TLocalizerFormBase windows whatever their Qt base; the casts add plain
  // dialogs and main windows.
  return dynamic_cast<TLocalizerFormBase*>(Obj) || qobject_cast<QDialog*>(Obj) ||
         qobject_cast<QMainWindow*>(Obj);
}

QStringList TWidgetTextAccess::StringProperties(QObject* Obj)
{
  // The final pass keeps only Caption, Hint, Text and Title, in that order, so a name from the
  // base class outside these four is dropped.
  QStringList own;
  if (HasCaption(Obj, IsForm(Obj)))
    own.append(Caption);
  if (Obj->isWidgetType() || qobject_cast<QAction*>(Obj))
    own.append(Hint);
  if (qobject_cast<QLineEdit*>(Obj) || EditableCombo(Obj))
    own.append(Text);
  // Dynamic properties fill in what the class does not have.
  for (const QString& p : TFormTextAccess::StringProperties(Obj))
    if (!own.contains(p))
      own.append(p);
  QStringList ordered;
  for (const QString& p : {Caption, Hint, Text, QStringLiteral("Title")})
    if (own.contains(p))
      ordered.append(p);
  return ordered;
}

QString TWidgetTextAccess::ReadString(QObject* Obj, const QString& Property)
{
  // A property of this name on the object overrides the widget mapping, for reading as for
  // writing.
  if (Obj->property(Property.toLatin1().constData()).isValid())
    return TFormTextAccess::ReadString(Obj, Property);
  // Forms come first and tab pages before buttons and group boxes, so a group box used as a tab
  // page reads its tab text, not its title.
  if (Property == Caption) {
    if (IsForm(Obj))
      return static_cast<QWidget*>(Obj)->windowTitle();
    if (QTabWidget* tabs = TabWidgetOf(Obj))
      return tabs->tabText(tabs->indexOf(static_cast<QWidget*>(Obj)));
    if (auto* b = qobject_cast<QAbstractButton*>(Obj))
      return b->text();
    if (auto* l = qobject_cast<QLabel*>(Obj))
      return l->text();
    if (auto* g = qobject_cast<QGroupBox*>(Obj))
      return g->title();
    if (auto* m = qobject_cast<QMenu*>(Obj))
      return m->title();
    if (auto* a = qobject_cast<QAction*>(Obj))
      return a->text();
    if (auto* d = qobject_cast<QDockWidget*>(Obj))
      return d->windowTitle();
  } else if (Property == Hint) {
    // "short|long": the tip, and the status-bar text where that differs.
    QString tip, status;
    if (auto* a = qobject_cast<QAction*>(Obj)) {
      // An action with no tip reports its cleaned caption as tip; a tip equal to that counts as
      // none, so the caption is not kept twice.
      tip = a->toolTip() == DefaultActionTip(a->text()) ? QString() : a->toolTip();
      status = a->statusTip();
    } else if (auto* w = qobject_cast<QWidget*>(Obj)) {
      tip = w->toolTip();
      status = w->statusTip();
    }
    // Tip "Save" with no status gives "Save"; with status "Save the file" it gives "Save|Save the
    // file"; a status already containing a bar is returned whole.
    if (status.isEmpty() || status == tip)
      return tip;
    if (status.contains(QLatin1Char('|')))
      return status;
    return tip + QLatin1Char('|') + status;
  } else if (Property == Text) {
    if (auto* e = qobject_cast<QLineEdit*>(Obj))
      return e->text();
    if (QComboBox* c = EditableCombo(Obj))
      return c->currentText();
  }
  // Unknown names and widgets of other kinds read as empty.
  return {};
}

void TWidgetTextAccess::WriteString(QObject* Obj, const QString& Property, const QString& Value)
{
  if (Obj->property(Property.toLatin1().constData()).isValid()) {
    TFormTextAccess::WriteString(Obj, Property, Value);
    return;
  }
  if (Property == Caption) {
    if (IsForm(Obj))
      static_cast<QWidget*>(Obj)->setWindowTitle(Value);
    else if (QTabWidget* tabs = TabWidgetOf(Obj))
      tabs->setTabText(tabs->indexOf(static_cast<QWidget*>(Obj)), Value);
    else if (auto* b = qobject_cast<QAbstractButton*>(Obj))
      b->setText(Value);
    else if (auto* l = qobject_cast<QLabel*>(Obj))
      l->setText(Value);
    else if (auto* g = qobject_cast<QGroupBox*>(Obj))
      g->setTitle(Value);
    else if (auto* m = qobject_cast<QMenu*>(Obj))
      m->setTitle(Value);
    else if (auto* a = qobject_cast<QAction*>(Obj))
      a->setText(Value);
    else if (auto* d = qobject_cast<QDockWidget*>(Obj))
      d->setWindowTitle(Value);
  } else if (Property == Hint) {
    // The short part before a '|' is the tip, the long part after it the
    // status-bar text.
    const int bar = static_cast<int>(Value.indexOf(QLatin1Char('|')));
    // Without a bar both parts get the whole value: "Open" sets tip and status to "Open", which
    // ReadString gives back as "Open" since they are equal.
    const QString tip = bar < 0 ? Value : Value.left(bar);
    const QString status = bar < 0 ? Value : Value.mid(bar + 1);
    if (auto* a = qobject_cast<QAction*>(Obj)) {
      a->setToolTip(tip);
      a->setStatusTip(status);
    } else if (auto* w = qobject_cast<QWidget*>(Obj)) {
      w->setToolTip(tip);
      w->setStatusTip(status);
    }
  } else if (Property == Text) {
    if (auto* e = qobject_cast<QLineEdit*>(Obj))
      e->setText(Value);
    else if (QComboBox* c = EditableCombo(Obj))
      c->setEditText(Value);
  }
}

// A hint as its tip and status text: a control built with a tip only has no
// status text, and an action without a tip of its own takes its caption's.
QVariant TWidgetTextAccess::SaveString(QObject* Obj, const QString& Property)
{
  // Only a Hint with no overriding property is saved in two parts; everything else goes to the
  // base class.
  if (Property != Hint || Obj->property(Hint.toLatin1().constData()).isValid())
    return TFormTextAccess::SaveString(Obj, Property);
  if (auto* a = qobject_cast<QAction*>(Obj))
    return QStringList{a->toolTip() == DefaultActionTip(a->text()) ? QString() : a->toolTip(),
                       a->statusTip()};
  if (auto* w = qobject_cast<QWidget*>(Obj))
    return QStringList{w->toolTip(), w->statusTip()};
  return TFormTextAccess::SaveString(Obj, Property);
}

void TWidgetTextAccess::RestoreString(QObject* Obj, const QString& Property, const QVariant& Saved)
{
  // A string list marks a snapshot from SaveString; anything else goes back to the base class, and
  // a list of any other length is ignored.
  if (Saved.typeId() != QMetaType::QStringList) {
    TFormTextAccess::RestoreString(Obj, Property, Saved);
    return;
  }
  const QStringList parts = Saved.toStringList();
  if (parts.size() != 2)
    return;
  if (auto* a = qobject_cast<QAction*>(Obj)) {
    a->setToolTip(parts[0]);
    a->setStatusTip(parts[1]);
  } else if (auto* w = qobject_cast<QWidget*>(Obj)) {
    w->setToolTip(parts[0]);
    w->setStatusTip(parts[1]);
  }
}

QStringList TWidgetTextAccess::ListProperties(QObject* Obj)
{
  QStringList out;
  if (qobject_cast<QComboBox*>(Obj) || qobject_cast<QListWidget*>(Obj))
    out.append(Items);
  if (qobject_cast<QTabBar*>(Obj))
    out.append(Tabs);
  if (qobject_cast<QPlainTextEdit*>(Obj) || qobject_cast<QTextEdit*>(Obj))
    out.append(Lines);
  // Names from the base class are appended after the widget's own, with no filter as in
  // StringProperties.
  for (const QString& p : TFormTextAccess::ListProperties(Obj))
    if (!out.contains(p))
      out.append(p);
  return out;
}

QStringList TWidgetTextAccess::ReadList(QObject* Obj, const QString& Property)
{
  if (Obj->property(Property.toLatin1().constData()).isValid())
    return TFormTextAccess::ReadList(Obj, Property);
  QStringList out;
  if (Property == Items) {
    if (auto* c = qobject_cast<QComboBox*>(Obj))
      for (int i = 0; i < c->count(); ++i)
        out.append(c->itemText(i));
    else if (auto* l = qobject_cast<QListWidget*>(Obj))
      for (int i = 0; i < l->count(); ++i)
        out.append(l->item(i)->text());
  } else if (Property == Tabs) {
    if (auto* t = qobject_cast<QTabBar*>(Obj))
      for (int i = 0; i < t->count(); ++i)
        out.append(t->tabText(i));
  } else if (Property == Lines) {
    out = TextLines(Obj);
  }
  return out;
}

void TWidgetTextAccess::WriteListItem(QObject* Obj, const QString& Property, int Index, const QString& Value)
{
  if (Obj->property(Property.toLatin1().constData()).isValid()) {
    TFormTextAccess::WriteListItem(Obj, Property, Index, Value);
    return;
  }
  if (Property == Items) {
    if (auto* c = qobject_cast<QComboBox*>(Obj)) {
      // An index past the end appends: writing index 3 to a two-entry combo adds a third entry at
      // index 2.
      if (Index < c->count())
        c->setItemText(Index, Value);
      else
        c->addItem(Value);
    } else if (auto* l = qobject_cast<QListWidget*>(Obj)) {
      if (Index < l->count())
        l->item(Index)->setText(Value);
      else
        l->addItem(Value);
    }
  } else if (Property == Tabs) {
    if (auto* t = qobject_cast<QTabBar*>(Obj)) {
      if (Index < t->count())
        t->setTabText(Index, Value);
      else
        t->addTab(Value);
    }
  } else if (Property == Lines) {
    // Each line written re-reads and rewrites the whole text.
    QStringList lines = TextLines(Obj);
    if (Index < lines.size())
      lines[Index] = Value;
    else
      lines.append(Value);
    SetTextLines(Obj, lines);
  }
}

void TWidgetTextAccess::AfterLocalize(QObject* Form)
{
  // The form's own hook runs first, so texts it sets from code are in place before the controls
  // are sized.
  if (auto* f = dynamic_cast<TLocalizerFormBase*>(Form))
    f->AfterLocalize();
  // Room for the new texts in windows laid out by hand (a main window is
  // laid out by its docks and layouts).
  auto* w = qobject_cast<QWidget*>(Form);
  if (w && w->isWindow() && !qobject_cast<QMainWindow*>(w))
    FitControlsToTexts(w);
}
