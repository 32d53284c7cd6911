#pragma once

#include <QString>

// Text with the current language's word for labels replaced by its word for
// cards: every occurrence, exact case. Languages without a card word keep
// the text.
QString ReplaceCardWords(const QString& S);
