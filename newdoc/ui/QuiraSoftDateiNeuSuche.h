#pragma once

#include "newdoc/QuirasoftArtikel.h"
#include "newdoc/ui/QuirasoftDateiNeuForm.h"

#include <vector>

class QLabel;
class QLineEdit;

// "Suche": finds articles of the first catalogue by part of their number,
// size, sheets per pack or feature. Keeps its list position in the settings.
class TQuiraSoftDateiNeuSuche : public TQuirasoftDateiNeuForm
{
  Q_OBJECT
public:
  explicit TQuiraSoftDateiNeuSuche(QWidget* Parent = nullptr);

  QLabel* Label1;
  QLineEdit* edSuchtext;

  void Search();
  void SaveSettings() override;
  void LoadSettings() override;

  // Letters a to z upper-cased, everything else kept.
  static QString UpperAscii(const QString& Text);
  // Whether the search text finds the article.
  static bool Matches(const QString& Needle, const TQuirasoftArtikel& Artikel);
  // The searched fields of the article joined by "|", upper-cased.
  static QString Haystack(const TQuirasoftArtikel& Artikel);

protected:
  // The searched catalogue and the settings section.
  virtual const TQuirasoftArtikelList& Catalogue() const;
  virtual QString SettingsSection() const;
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  // Haystacks of the catalogue's articles, made at the first search.
  std::vector<QString> FHaystacks;
  const TQuirasoftArtikel* FHaystacksOf = nullptr;
};
