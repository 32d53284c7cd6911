#pragma once

#include <QString>

// Text with the current language's word for labels replaced by its word for
// cards: every occurrence, exact case. German, English, French, Spanish and
// Portuguese have a fixed pair (two in Portuguese); the other languages give
// theirs, in each form their texts use, as the language text
// "IDS_CARDWORDS" ("label word=card word;..."); without one the text stays.
QString ReplaceCardWords(const QString& S);
