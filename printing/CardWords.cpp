/*
 * Holds one process-wide word hook; CardWords applies it, or returns texts unchanged without one.
 */
#include "printing/CardWords.h"

namespace {
TCardWordsHook Installed = nullptr;
}

// Passing null removes the hook.
void SetCardWordsHook(TCardWordsHook Hook) { Installed = Hook; }

QString CardWords(const QString& Text) { return Installed ? Installed(Text) : Text; }

bool SpeaksOfCards() { return Installed != nullptr; }
