#include "editor/ui/MdiSystemMenu.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QMenu>

namespace {

// Qt's source texts of the system menu's items.
const char* const SystemMenuSources[] = {"&Restore",  "&Move",        "&Size", "Mi&nimize",
                                         "Ma&ximize", "Stay on &Top", "&Close"};
const char* const SystemMenuSourceProperty = "_quira_system_menu_source";

QString SystemMenuText(const char* Source) { return QCoreApplication::translate("QMdiSubWindow", Source); }

// Some translations give two items the same access key (German "M&inimieren"
// and "Schl&ießen"): a later item takes the first letter of its text that
// no item before it uses.
void SeparateAccessKeys(QMenu* Menu)
{
  QString used;
  for (QAction* a : Menu->actions()) {
    if (a->isSeparator())
      continue;
    QString t = a->text();
    const int amp = t.indexOf(QLatin1Char('&'));
    if (amp < 0 || amp + 1 >= t.size())
      continue;
    const QChar key = t.at(amp + 1).toLower();
    if (!used.contains(key)) {
      used += key;
      continue;
    }
    t.remove(amp, 1);
    for (int i = 0; i < t.size(); ++i)
      if (t.at(i).isLetterOrNumber() && !used.contains(t.at(i).toLower())) {
        used += t.at(i).toLower();
        t.insert(i, QLatin1Char('&'));
        break;
      }
    a->setText(t);
  }
}

class TSystemMenuTranslator : public QObject
{
public:
  explicit TSystemMenuTranslator(QMdiSubWindow* Window) : QObject(Window), FWindow(Window)
  {
    // Which item is which, told by its text in the language it was made in.
    if (QMenu* menu = Window->systemMenu())
      for (QAction* a : menu->actions())
        for (const char* s : SystemMenuSources)
          if (!a->isSeparator() && a->text() == SystemMenuText(s))
            a->setProperty(SystemMenuSourceProperty, QByteArray(s));
    if (QMenu* menu = Window->systemMenu())
      SeparateAccessKeys(menu);
    Window->installEventFilter(this);
  }

  bool eventFilter(QObject* Watched, QEvent* Event) override
  {
    if (Watched == FWindow && Event->type() == QEvent::LanguageChange)
      if (QMenu* menu = FWindow->systemMenu()) {
        for (QAction* a : menu->actions()) {
          const QByteArray source = a->property(SystemMenuSourceProperty).toByteArray();
          if (!source.isEmpty())
            a->setText(SystemMenuText(source.constData()));
        }
        SeparateAccessKeys(menu);
      }
    // Qt joins the main window's title and the document's ("%1 - [%2]")
    // when the window is maximised, in the language of that moment: the
    // document's title set again joins them anew.
    if (Watched == FWindow && Event->type() == QEvent::LanguageChange && FWindow->isMaximized()) {
      const QString title = FWindow->windowTitle();
      FWindow->setWindowTitle(QString());
      FWindow->setWindowTitle(title);
    }
    return QObject::eventFilter(Watched, Event);
  }

private:
  QMdiSubWindow* FWindow;
};

} // namespace

void KeepSystemMenuTranslated(QMdiSubWindow* Window)
{
  if (Window)
    new TSystemMenuTranslator(Window);
}
