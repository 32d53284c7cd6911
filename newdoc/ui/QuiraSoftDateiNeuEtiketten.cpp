/*
 * The sizes page: a left list of the distinct size texts of the first catalogue, sorted by
 * CompareSizes, and the shared article list of the base form. Choosing a size collects that size's
 * articles into ArtikelListe and refills the article list from it, which in turn updates the
 * preview and orientation. FillSizes runs at construction and selects the first size.
 */
#include "newdoc/ui/QuiraSoftDateiNeuEtiketten.h"

#include "core/ui/CommandWrapper.h"
#include "newdoc/QuirasoftArtikel.h"

#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>

#include <algorithm>
#include <map>

namespace {

// Item data role holding a pointer to the first article found with the size.
const int SizeArtikelRole = Qt::UserRole + 1;

bool IsEndlos(const TQuirasoftArtikel& A) { return A.Besonderheit.contains(QLatin1String("endlos")); }

} // namespace

// Continuous forms sort last; two sheets compare by width, then height. A 70 mm wide sheet against
// a 105 mm one gives -1; a continuous form against any sheet gives 1.
int CompareSizes(const TQuirasoftArtikel& A, const TQuirasoftArtikel& B)
{
  const bool a = IsEndlos(A), b = IsEndlos(B);
  if (a && !b)
    return 1;
  if (b && !a)
    return -1;
  if (A.Breite != B.Breite)
    return A.Breite < B.Breite ? -1 : 1;
  if (A.Hoehe != B.Hoehe)
    return A.Hoehe < B.Hoehe ? -1 : 1;
  return 0;
}

TQuiraSoftDateiNeuEtiketten::TQuiraSoftDateiNeuEtiketten(QWidget* Parent) : TQuirasoftDateiNeuForm(Parent)
{
  setObjectName(QStringLiteral("QuiraSoftDateiNeuEtiketten"));
  setWindowTitle(QStringLiteral("Etikettengrößen"));
  resize(730, 419);
  lbSize = new QListWidget(this);
  lbSize->setObjectName(QStringLiteral("lbSize"));
  lbSize->setGeometry(8, 12, 165, 397);
  BuildArtikelList(QRect(183, 12, 537, 189), "Panel2", "Panel3");
  Label1 = new QLabel(QStringLiteral("Vorschau"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->move(183, 204);
  BuildPreview(QRect(183, 220, 145, 189), "Panel1", false);
  BuildAusrichtung(QRect(347, 220, 145, 85));
  BuildLegende(QRect(347, 324, 145, 69));
  setFocusProxy(lbSize);
  connect(lbSize, &QListWidget::currentRowChanged, this, [this] { RunCommand([&] { lbSizeClick(); }); });
  Loaded();
  FillSizes();
}

void TQuiraSoftDateiNeuEtiketten::FillSizes()
{
  // Clearing and refilling would fire lbSizeClick for each row change; it is called once
  // explicitly below instead.
  const QSignalBlocker block(lbSize);
  lbSize->clear();
  // each size keeps the first article that has it
  std::map<QString, TQuirasoftArtikel*> first;
  for (const auto& A : GetQuiraArtikelList())
    first.emplace(A->GetSizeText(), A.get());
  // The map yields the sizes in text order; the stable sort keeps that order among sizes that
  // compare equal.
  std::vector<std::pair<QString, TQuirasoftArtikel*>> sizes(first.begin(), first.end());
  std::stable_sort(sizes.begin(), sizes.end(),
                   [](const auto& X, const auto& Y) { return CompareSizes(*X.second, *Y.second) < 0; });
  for (const auto& [text, artikel] : sizes) {
    auto* item = new QListWidgetItem(text, lbSize);
    item->setData(SizeArtikelRole, QVariant::fromValue(static_cast<void*>(artikel)));
  }
  if (lbSize->count() > 0) {
    lbSize->setCurrentRow(0);
    lbSizeClick();
  } else {
    // With no sizes the article list is emptied and lbArtikelClick disables the orientation box.
    CollectArtikel();
    FillArtikel();
  }
}

void TQuiraSoftDateiNeuEtiketten::lbSizeClick()
{
  CollectArtikel();
  FillArtikel();
  pb->update();
}

// Articles are matched by size text, so every article of that size is collected in catalogue
// order, not only the one stored in the item.
void TQuiraSoftDateiNeuEtiketten::CollectArtikel()
{
  ArtikelListe.clear();
  const QListWidgetItem* sel = lbSize->currentItem();
  if (!sel)
    return;
  const QString text = sel->text();
  for (const auto& A : GetQuiraArtikelList())
    if (A->GetSizeText() == text)
      ArtikelListe.push_back(A.get());
}

void TQuiraSoftDateiNeuEtiketten::FillArtikel()
{
  {
    // The first row is set while signals are blocked, so lbArtikelClick runs once afterwards, also
    // for an empty list.
    const QSignalBlocker block(lbArtikel);
    lbArtikel->setUpdatesEnabled(false);
    lbArtikel->clear();
    for (TQuirasoftArtikel* A : ArtikelListe)
      AddArtikelItem(A);
    lbArtikel->setUpdatesEnabled(true);
    if (lbArtikel->count() > 0)
      lbArtikel->setCurrentRow(0);
  }
  lbArtikelClick();
}
