#pragma once

#include <QString>

// The business-card edition speaks of cards where the others speak of
// labels. It installs the replacement; every other program keeps the texts
// as they are.
using TCardWordsHook = QString (*)(const QString& Text);
void SetCardWordsHook(TCardWordsHook Hook);
// The text with the edition's word for labels; the text itself without a
// hook.
QString CardWords(const QString& Text);
// Whether the program speaks of cards (a hook is installed): texts that
// name one label in the singular, which the word replacement leaves alone,
// have a text of their own for cards.
bool SpeaksOfCards();
