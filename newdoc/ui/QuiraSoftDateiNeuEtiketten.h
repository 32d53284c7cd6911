#pragma once

#include "newdoc/ui/QuirasoftDateiNeuForm.h"

#include <vector>

class QLabel;
class QListWidget;

// "Etikettengrößen": the distinct label sizes of the first catalogue and,
// for the chosen size, its articles.
class TQuiraSoftDateiNeuEtiketten : public TQuirasoftDateiNeuForm
{
  Q_OBJECT
public:
  explicit TQuiraSoftDateiNeuEtiketten(QWidget* Parent = nullptr);

  QListWidget* lbSize;
  QLabel* Label1;
  // The articles of the chosen size, in catalogue order (not owned).
  std::vector<TQuirasoftArtikel*> ArtikelListe;

  void FillSizes();
  void CollectArtikel();
  void FillArtikel();
  void lbSizeClick();
};

// Continuous forms ("endlos" in the feature) after sheets, then by width,
// then by height. Negative, zero or positive.
int CompareSizes(const TQuirasoftArtikel& A, const TQuirasoftArtikel& B);
