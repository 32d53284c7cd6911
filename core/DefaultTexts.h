#pragma once

class TLocalizer;

// The program's German texts that code asks for (section "Default" and a few
// data sections), and the window texts the text dump leaves out. Registered
// once when the localiser is created; a language that lacks a key falls back
// to these.
void RegisterGlobalDefaultTexts(TLocalizer& Localizer);

// The table as registered, for tools and tests: one row per registration.
struct TDefaultTextRow
{
  const char* Section;
  const char* Key;
  const char* Text; // UTF-8
};
struct TDumpExclusion
{
  const char* Section;
  const char* Component;
  const char* Property;
};
extern const TDefaultTextRow GlobalDefaultTexts[];
extern const int GlobalDefaultTextCount;
extern const TDumpExclusion GlobalDumpExclusions[];
extern const int GlobalDumpExclusionCount;
