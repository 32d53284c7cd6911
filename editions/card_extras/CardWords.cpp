/*
 * Replaces the current language's word for labels with its word for cards, choosing by language
 * index; any other index returns the text unchanged. Example: in index 1, "Print labels" becomes
 * "Print cards".
 */
#include "editions/card_extras/CardWords.h"

#include "core/Localizer.h"

QString ReplaceCardWords(const QString& S)
{
  QString r = S;
  // QString::replace matches case by default, so "Labels" with a capital stays as it is in index
  // 1.
  switch (Localizer().LanguageIndex()) {
  case 0: r.replace(QStringLiteral("Etiketten"), QStringLiteral("Visitenkarten")); break;
  case 1: r.replace(QStringLiteral("labels"), QStringLiteral("cards")); break;
  case 2: r.replace(QStringLiteral("étiquettes"), QStringLiteral("cartes")); break;
  case 4: r.replace(QStringLiteral("etiquetas"), QStringLiteral("tarjetas")); break;
  case 5:
    // The plural first, or it would become "cartãos".
    r.replace(QStringLiteral("etiquetas"), QStringLiteral("cartões"));
    r.replace(QStringLiteral("etiqueta"), QStringLiteral("cartão"));
    break;
  default: break;
  }
  return r;
}
