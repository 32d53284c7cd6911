#pragma once

// Plain Latin spellings (ASCII) of letters and signs that an 8-bit code page
// may lack: the Greek and Cyrillic alphabets transliterated (Σ "S", χ "ch",
// Ж "Zh", Щ "Shch"), Latin letters without a decomposition (Ø "O", ł "l",
// ß "ss", Æ "AE") and typographic signs (– "-", „ "\"", … "..."). A letter
// with marks that decompose (é, Ő, ά) is left to its base letter; a few
// spell otherwise and are here (Й "Y", Ё "Yo", Ї "Yi").
//
// Null for a code point the table does not know.
const char* LatinFormOf(char32_t Code);
