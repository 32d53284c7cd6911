/*
 * Reuses the inherited search unchanged. Only the catalogue, taken from GetBelvoArtikelList, and a
 * settings section of its own differ, so each search remembers its state separately.
 */
#include "newdoc/ui/BelvoDateiNeuSuche.h"

TBelvoDateiNeuSuche::TBelvoDateiNeuSuche(QWidget* Parent) : TQuiraSoftDateiNeuSuche(Parent)
{
  setObjectName(QStringLiteral("BelvoDateiNeuSuche"));
}

const TQuirasoftArtikelList& TBelvoDateiNeuSuche::Catalogue() const { return GetBelvoArtikelList(); }

QString TBelvoDateiNeuSuche::SettingsSection() const { return QStringLiteral("DateiNeu\\SucheBelvo"); }
