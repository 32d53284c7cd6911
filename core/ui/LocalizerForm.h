#pragma once

#include "core/Localizer.h"

#include <QDialog>
#include <QString>

#include <functional>

class QWidget;

// What every translated window has: a section of its own (its class name;
// give the class Q_OBJECT), defaults for its code texts, and hooks around the
// translation. Mixed into a QWidget class next to its Qt base:
//
//   class TMaster : public QMainWindow, public TLocalizerFormBase { Q_OBJECT ... };
//
// The constructor builds the controls (objectName = component name, German
// texts), then calls Loaded(), which translates the window.
class TLocalizerFormBase
{
public:
  explicit TLocalizerFormBase(QWidget* Self);
  virtual ~TLocalizerFormBase() = default;
  TLocalizerFormBase(const TLocalizerFormBase&) = delete;
  TLocalizerFormBase& operator=(const TLocalizerFormBase&) = delete;

  // Registers the window's own code texts before it is translated.
  virtual void BeforeLocalize() {}
  // Re-reads code texts after every translation; runs several times and must
  // give the same result each time.
  virtual void AfterLocalize() {}

  // End of construction: BeforeLocalize, translation, AfterLocalize.
  void Loaded();

  void AddDefaultText(const QString& Key, const QString& Text);
  // The text is its own key.
  void AddDefaultKey(const QString& Text) { AddDefaultText(Text, Text); }
  QString GetFormText(const QString& Key) const;
  QString FormSection() const;
  QWidget* FormWidget() const { return FSelf; }

private:
  QWidget* FSelf;
};

// The common case: a dialog.
class TLocalizerForm : public QDialog, public TLocalizerFormBase
{
  Q_OBJECT
public:
  explicit TLocalizerForm(QWidget* Parent = nullptr);

  // Asked before the dialog closes with any result but Rejected. Components
  // that check their input chain themselves here: each keeps the handler it
  // found and calls it first. A handler that throws keeps the dialog open
  // (the message is shown).
  using TCloseQueryEvent = std::function<void(QObject* Sender, bool& CanClose)>;
  TCloseQueryEvent OnCloseQuery;
  bool CloseQuery();

  void done(int Result) override;
  // Cancelled at once while the program ends before it ran.
  int exec() override;

protected:
  void showEvent(QShowEvent* Event) override;
};

// Texts of Qt widgets for the localiser:
//   Caption  -> windowTitle of a window, text of buttons, labels and actions,
//               title of group boxes and menus, the tab text of a tab page
//   Hint     -> toolTip and statusTip ("short|long": the short part is the
//               tip, the long part the status-bar text)
//   Text     -> text of a line edit or an editable combo box
//   Title    -> a dynamic "Title" property (non-visual components)
//   Items    -> combo box and list widget entries
//   Tabs     -> tab bar tabs
//   Lines    -> lines of a plain or rich text edit
// Other components can offer these names as (dynamic) properties.
class TWidgetTextAccess : public TFormTextAccess
{
public:
  QList<QObject*> ApplicationForms() override;
  bool IsForm(QObject* Obj) override;
  QStringList StringProperties(QObject* Obj) override;
  QString ReadString(QObject* Obj, const QString& Property) override;
  void WriteString(QObject* Obj, const QString& Property, const QString& Value) override;
  QVariant SaveString(QObject* Obj, const QString& Property) override;
  void RestoreString(QObject* Obj, const QString& Property, const QVariant& Saved) override;
  QStringList ListProperties(QObject* Obj) override;
  QStringList ReadList(QObject* Obj, const QString& Property) override;
  void WriteListItem(QObject* Obj, const QString& Property, int Index, const QString& Value) override;
  void AfterLocalize(QObject* Form) override;
};

// Lets the localiser reach widgets (done by the first translated window).
void InstallWidgetTextAccess(TLocalizer& Localizer);
