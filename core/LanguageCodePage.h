#pragma once

// The 8-bit code page of documents, clipboard records and streams while
// language Index (of the localiser's table) is shown: Greek 1253, Russian
// 1251, the Central European languages (Polish, Hungarian, Czech, Croatian,
// Serbian in Latin letters, Romanian) 1250, the rest 1252.
int LanguageCodePage(int Index);
