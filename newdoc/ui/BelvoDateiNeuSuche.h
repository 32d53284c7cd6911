#pragma once

#include "newdoc/ui/QuiraSoftDateiNeuSuche.h"

// The same search over the second firm's catalogue.
class TBelvoDateiNeuSuche : public TQuiraSoftDateiNeuSuche
{
  Q_OBJECT
public:
  explicit TBelvoDateiNeuSuche(QWidget* Parent = nullptr);

protected:
  const TQuirasoftArtikelList& Catalogue() const override;
  QString SettingsSection() const override;
};
