/*
 * The search page: as the text in the field changes, the first catalogue's articles that match it
 * fill the shared article list. Arrow, page, Home and End keys in the field move the list, and
 * Return confirms the dialog. Showing the page reruns the search and restores the saved row;
 * hiding it stores the row. Catalogue and SettingsSection are virtual, so a subclass searches
 * another catalogue under its own settings section.
 */
#include "newdoc/ui/QuiraSoftDateiNeuSuche.h"

#include "core/RegIniFile.h"
#include "core/ui/CommandWrapper.h"
#include "newdoc/ui/QuiraSoftDateiNeu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

TQuiraSoftDateiNeuSuche::TQuiraSoftDateiNeuSuche(QWidget* Parent) : TQuirasoftDateiNeuForm(Parent)
{
  setObjectName(QStringLiteral("QuiraSoftDateiNeuSuche"));
  setWindowTitle(QStringLiteral("Suche"));
  resize(730, 419);
  Label1 = new QLabel(QStringLiteral("Suchtext:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setAlignment(Qt::AlignRight | Qt::AlignTop);
  Label1->setGeometry(5, 16, 100, 16);
  edSuchtext = new QLineEdit(this);
  edSuchtext->setObjectName(QStringLiteral("edSuchtext"));
  edSuchtext->setGeometry(108, 12, 365, 21);
  edSuchtext->installEventFilter(this);
  BuildArtikelList(QRect(16, 48, 537, 365), "Panel1", "Panel2");
  BuildPreview(QRect(572, 48, 145, 189), "Panel3", true);
  BuildAusrichtung(QRect(572, 252, 145, 77));
  BuildLegende(QRect(572, 344, 145, 69));
  setFocusProxy(edSuchtext);
  connect(edSuchtext, &QLineEdit::textChanged, this, [this] { RunCommand([&] { Search(); }); });
  Loaded();
}

const TQuirasoftArtikelList& TQuiraSoftDateiNeuSuche::Catalogue() const { return GetQuiraArtikelList(); }

QString TQuiraSoftDateiNeuSuche::SettingsSection() const { return QStringLiteral("DateiNeu\\Suche"); }

// Only ASCII letters are folded, so "ä" and "Ä" stay different, and the search ignores case only
// for a to z.
QString TQuiraSoftDateiNeuSuche::UpperAscii(const QString& Text)
{
  QString s = Text;
  for (QChar& c : s)
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
      c = QChar(c.unicode() - 'a' + 'A');
  return s;
}

bool TQuiraSoftDateiNeuSuche::Matches(const QString& Needle, const TQuirasoftArtikel& A)
{
  // "|" is removed from the needle so it cannot span two fields; "a|b" becomes "AB", and a needle
  // of "|" alone matches nothing.
  QString needle = UpperAscii(Needle);
  needle.remove(QLatin1Char('|'));
  if (needle.isEmpty())
    return false;
  // Number, size text, sheet count and feature are joined by "|", so a needle like "100" finds an
  // article with 100 sheets as well as one whose number contains 100.
  const QString hay = UpperAscii(A.Nummer + QLatin1Char('|') + A.GetSizeText() + QLatin1Char('|') +
                                 QString::number(A.Blattzahl) + QLatin1Char('|') + A.Besonderheit);
  return hay.contains(needle);
}

void TQuiraSoftDateiNeuSuche::Search()
{
  {
    const QSignalBlocker block(lbArtikel);
    lbArtikel->setUpdatesEnabled(false);
    lbArtikel->clear();
    const QString text = edSuchtext->text();
    // An empty text lists the whole catalogue.
    for (const auto& A : Catalogue())
      if (text.isEmpty() || Matches(text, *A))
        AddArtikelItem(A.get());
    lbArtikel->setUpdatesEnabled(true);
    if (lbArtikel->count() > 0)
      lbArtikel->setCurrentRow(0);
  }
  lbArtikelClick();
}

void TQuiraSoftDateiNeuSuche::SaveSettings()
{
  // The current row is stored, -1 when there is none.
  GetRegIniFile().WriteInteger(SettingsSection(), QStringLiteral("ListIndex"), lbArtikel->currentRow());
}

void TQuiraSoftDateiNeuSuche::LoadSettings()
{
  const int i = GetRegIniFile().ReadInteger(SettingsSection(), QStringLiteral("ListIndex"), -1);
  // The stored row is only an index into the list just built, checked against its count, not an
  // identity of an article.
  if (i >= 0 && i < lbArtikel->count()) {
    // set directly: the orientation box keeps its state until the next click
    const QSignalBlocker block(lbArtikel);
    lbArtikel->setCurrentRow(i);
    pb->update();
  }
}

void TQuiraSoftDateiNeuSuche::showEvent(QShowEvent* Event)
{
  TQuirasoftDateiNeuForm::showEvent(Event);
  // Only shows and hides that the application causes, such as a tab change, save or restore the
  // row; those from the window system, such as minimising, do not.
  if (!Event->spontaneous())
    RunCommand([&] {
      Search();
      LoadSettings();
    });
}

void TQuiraSoftDateiNeuSuche::hideEvent(QHideEvent* Event)
{
  TQuirasoftDateiNeuForm::hideEvent(Event);
  if (!Event->spontaneous())
    RunCommand([&] { SaveSettings(); });
}

bool TQuiraSoftDateiNeuSuche::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == edSuchtext && Event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(Event);
    switch (k->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (lbArtikel->count() > 0) {
        // the list moves, the focus stays in the field
        QKeyEvent press(QEvent::KeyPress, k->key(), Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, k->key(), Qt::NoModifier);
        QApplication::sendEvent(lbArtikel, &press);
        QApplication::sendEvent(lbArtikel, &release);
        return true;
      }
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Return confirms the dialog like OK; returning true keeps the key from reaching the field
      // or the dialog.
      RunCommand([&] {
        if (DateiNeu)
          DateiNeu->CloseDialog();
      });
      return true;
    default: break;
    }
  }
  return TQuirasoftDateiNeuForm::eventFilter(Watched, Event);
}
