#pragma once

#include <QString>

class TLocalizer;

// Where the Help menu's links lead; no window involved.

// The manual for the current language: the language's file, else the one
// of FallbackLanguage (English for the manual, German for the business-card
// manual), else the program file's name with ".pdf". Raises Exception with
// "IDS_NOPDFFILE" when none exists.
QString FindManualFile(const TLocalizer& Localizer, int FallbackLanguage);

// The second firm's home page for a language: English, French and Italian
// sites for 1, 2 and 3, the German one for every other language.
QString ZurmaHomePage(int Language);
QString ZurmaLabelRangePage();
QString DacelHomePage();
QString OnlineShopPage();

// The tutorial page below the program folder for a language; BusinessCard
// selects the business-card edition's pages.
QString FlashTutorialPage(int Language, bool BusinessCard);

// A catalogue's file beside the program from its name in the language
// texts; empty when the language has no catalogue or the name would lead
// out of the program folder.
QString CatalogueFile(const QString& Name);

// Only web addresses go to the desktop from links.
bool IsWebAddress(const QString& Link);

// What a link of a help page asks for.
enum class THotSpotKind { None, Manual, WebPage, HelpPage };
struct THotSpotAction
{
  THotSpotKind Kind = THotSpotKind::None;
  QString Target; // the address or the help page's path
};
// "intern..." opens the manual, "http..." the web page, "redir.htm?n=..&dir=.."
// the help page n, stepped forwards or backwards through PageCount pages.
// HelpFolder is the language's help folder, ending with '/'.
THotSpotAction HotSpotAction(const QString& Link, const QString& HelpFolder, int PageCount);
