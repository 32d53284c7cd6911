/*
 * Reads a layout in ini form into a group of plain and arc-shaped text elements. The layout has a
 * "Template" section with the group's size and figure count, and one "FigN" section per figure.
 * Every value goes through checked readers that fall back to defaults, so a damaged file still
 * gives a group, possibly an empty one. ApplyTexts fills "{name}" placeholders in the lines from
 * one language section of a second ini file. The group then either paints a preview or adds RTF
 * figures to the active design, in both cases scaling its own width and height to the target size.
 */
#include "newdoc/WizzardGroup.h"

#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/Localizer.h"
#include "core/MemIniFile.h"
#include "core/ScaleCanvas.h"
#include "document/DocumentContext.h"
#include "document/EinzelEtikett.h"
#include "document/RTFText.h"
#include "document/RTFTextCodePages.h"
#include "document/RotateRTFText.h"
#include "platform/RegularFile.h"
#include "platform/RichEdit.h"
#include "richtext/RTFDrawer.h"
#include "richtext/RTFEllipseDrawer.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cmath>

namespace {

// Coordinates, sizes and angles beyond this mean nothing on a label sheet.
constexpr double WizzardMaxNumber = 1e6;

// "[Adressen]" gives "Adressen" and "[]" gives the empty name; a line without both brackets also
// gives an empty string.
QString WizzardSectionName(const QString& Line)
{
  if (Line.size() >= 2 && Line.startsWith(QLatin1Char('[')) && Line.endsWith(QLatin1Char(']')))
    return Line.mid(1, Line.size() - 2);
  return QString();
}

// Reads a file of at most MaxFileSize bytes; false for anything else.
bool WizzardReadCapped(const QString& FileName, qint64 MaxSize, QByteArray& Bytes)
{
  return platform::ReadRegularFile(FileName, MaxSize, Bytes) == platform::ReadResult::Done;
}

} // namespace

// ---------------------------------------------------------------------------
// Layout file reading

bool WizzardStrToFloat(const QString& Text, double& Value)
{
  // Accepts only an optional sign, digits, an optional comma with digits and an optional exponent.
  // A point is no decimal separator, so "1.5" fails while "-1,5e3" becomes "-1.5e3", that is
  // -1500.
  const QString t = Text.trimmed();
  if (t.isEmpty() || t.size() > 64)
    return false;
  QByteArray c;
  c.reserve(t.size());
  int i = 0;
  auto digits = [&] {
    int n = 0;
    while (i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9')) {
      c.append(char(t[i].unicode()));
      ++i;
      ++n;
    }
    return n;
  };
  if (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))
    c.append(char(t[i++].unicode()));
  int n = digits();
  if (i < t.size() && t[i] == QLatin1Char(',')) {
    c.append('.');
    ++i;
    n += digits();
  }
  // At least one digit is needed before or after the comma: ",5" gives 0.5, while a lone "," or
  // "-" fails.
  if (n == 0)
    return false;
  if (i < t.size() && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
    c.append('e');
    ++i;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
      c.append(char(t[i++].unicode()));
    if (digits() == 0)
      return false;
  }
  // Any trailing character, including a point or an inner space, rejects the whole text.
  if (i != t.size())
    return false;
  bool ok = false;
  const double v = QString::fromLatin1(c).toDouble(&ok); // C locale: the comma became a point
  // An exponent out of range, such as "1e999", reads as infinite and is refused.
  if (!ok || !std::isfinite(v))
    return false;
  Value = v;
  return true;
}

bool TWizzardLayoutIni::LoadFromFile(const QString& FileName)
{
  // Cleared first, so a file that is missing, too large or unreadable leaves no sections from an
  // earlier load.
  Clear();
  QByteArray bytes;
  if (!WizzardReadCapped(FileName, MaxFileSize, bytes))
    return false;
  QBuffer b(&bytes);
  b.open(QIODevice::ReadOnly);
  return LoadFromStream(b);
}

bool TWizzardLayoutIni::LoadFromStream(QIODevice& Stream)
{
  Clear();
  QStringList lines;
  try {
    lines = ReadIniTextLines(Stream);
  } catch (const Exception&) {
    return false;
  }
  // Same reading as the language files: empty and ';' lines skipped, a
  // section named twice continues the first, text before any section ignored.
  QHash<QString, QString>* current = nullptr;
  for (const QString& line : lines) {
    if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
      continue;
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')) && line.size() >= 2) {
      // Section and key names are stored in lower case; ReadString lowers its arguments too, so
      // lookups ignore case.
      current = &FSections[WizzardSectionName(line).toLower()];
      continue;
    }
    if (!current)
      continue;
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
      continue;
    const QString name = line.left(eq).toLower();
    // Of two lines with the same name in a section, the first one wins.
    if (!current->contains(name))
      current->insert(name, line.mid(eq + 1));
  }
  return true;
}

QString TWizzardLayoutIni::ReadString(const QString& Section, const QString& Name,
                                      const QString& Default) const
{
  const auto s = FSections.constFind(Section.toLower());
  if (s == FSections.cend())
    return Default;
  const auto v = s->constFind(Name.toLower());
  return v == s->cend() ? Default : *v;
}

double TWizzardLayoutIni::ReadFloat(const QString& Section, const QString& Name, double Default) const
{
  double v = 0;
  // An unparsable value, or one beyond a million in either direction, falls back to Default just
  // like a missing key.
  if (!WizzardStrToFloat(ReadString(Section, Name, QString()), v) || std::fabs(v) > WizzardMaxNumber)
    return Default;
  return v;
}

int TWizzardLayoutIni::ReadInteger(const QString& Section, const QString& Name, int Default) const
{
  bool ok = false;
  // Base 10 only, so "1,5" or "0x10" give Default.
  const int v = ReadString(Section, Name, QString()).trimmed().toInt(&ok, 10);
  return ok ? v : Default;
}

bool TWizzardLayoutIni::ReadBool(const QString& Section, const QString& Name, bool Default) const
{
  // Any non-zero integer counts as true; text that is not an integer gives Default.
  return ReadInteger(Section, Name, Default ? 1 : 0) != 0;
}

// ---------------------------------------------------------------------------
// Elements

void TWizzardElement::LoadFromIni(const TWizzardLayoutIni& Ini, const QString& Section)
{
  CenterX = float(Ini.ReadFloat(Section, QStringLiteral("CenterX"), 0));
  CenterY = float(Ini.ReadFloat(Section, QStringLiteral("CenterY"), 0));
  Width = float(Ini.ReadFloat(Section, QStringLiteral("Width"), 0));
  Height = float(Ini.ReadFloat(Section, QStringLiteral("Height"), 0));
  Angle = float(Ini.ReadFloat(Section, QStringLiteral("Angle"), 0));
}

void TWizzardText::LoadFromIni(const TWizzardLayoutIni& Ini, const QString& Section)
{
  TWizzardElement::LoadFromIni(Ini, Section);
  // TextCount is capped at MaxLines, and a negative or missing count gives no lines. Missing TextN
  // keys give empty lines.
  const int m = std::min(Ini.ReadInteger(Section, QStringLiteral("TextCount"), 0), MaxLines);
  for (int i = 0; i < m; ++i)
    Lines.append(Ini.ReadString(Section, QStringLiteral("Text") + QString::number(i), QString()));
  FontName = Ini.ReadString(Section, QStringLiteral("Fontname"), QStringLiteral("Arial"));
  // Sizes a font can be made at; others give the default.
  FontSize = Ini.ReadInteger(Section, QStringLiteral("Fontsize"), 8);
  if (FontSize < 1 || FontSize > platform::RichEdit::MaxFontSize)
    FontSize = 8;
  FontBold = Ini.ReadBool(Section, QStringLiteral("FontBold"), false);
  FontItalic = Ini.ReadBool(Section, QStringLiteral("FontItalic"), false);
  // Codes the text block knows (0..3 and 0..2); others give the default.
  const int h = Ini.ReadInteger(Section, QStringLiteral("HAlign"), 1);
  const int v = Ini.ReadInteger(Section, QStringLiteral("VAlign"), 1);
  HAlign = uint8_t(h >= 0 && h <= 3 ? h : 1);
  VAlign = uint8_t(v >= 0 && v <= 2 ? v : 1);
  IsRTF = Ini.ReadBool(Section, QStringLiteral("IsRTF"), false);
}

void TWizzardRotateText::LoadFromIni(const TWizzardLayoutIni& Ini, const QString& Section)
{
  TWizzardText::LoadFromIni(Ini, Section);
  // Only 1 selects the other style; every other value gives 0.
  RotTextStyle = Ini.ReadInteger(Section, QStringLiteral("RotTextStyle"), 0) == 1 ? 1 : 0;
  const double k = Ini.ReadFloat(Section, QStringLiteral("Kerning"), 1.0);
  Kerning = float(k > 0 && k <= 100 ? k : 1.0);
}

namespace {

QByteArray WizzardEscapeRTF(const QString& Text)
{
  QString s;
  s.reserve(Text.size() + 8);
  for (const QChar ch : Text) {
    // Backslash and braces are RTF syntax and get a backslash in front. The result is converted to
    // code page 1252, which GetRTF has checked can hold it.
    if (ch == QLatin1Char('\\') || ch == QLatin1Char('{') || ch == QLatin1Char('}'))
      s.append(QLatin1Char('\\'));
    s.append(ch);
  }
  return UnicodeToAnsi(s, 1252);
}

} // namespace

QByteArray TWizzardText::GetRTF() const
{
  QString joined;
  // Each line ends with a line break, so the last line also ends in a paragraph mark.
  for (const QString& l : Lines)
    joined += l + QStringLiteral("\r\n");
  // Lines marked as RTF are used as they stand, without escaping.
  if (IsRTF)
    return UnicodeToAnsi(joined);

  if (!CodePageHolds(joined, 1252) || !CodePageHolds(FontName, 1252)) {
    // Polish, Russian, Greek ...: the editing control writes them with the
    // charsets that hold them.
    platform::RichEdit edit(&DocumentRichTextCodePages());
    edit.SetFontName(FontName);
    edit.SetFontSize(FontSize);
    edit.SetFontStyle((FontBold ? platform::RichEdit::Bold : 0) |
                      (FontItalic ? platform::RichEdit::Italic : 0));
    edit.InsertText(Lines.join(QStringLiteral("\r\n")));
    return edit.SaveRTF();
  }

  QByteArray text = WizzardEscapeRTF(joined);
  // Runs after escaping, so only the line breaks added above become paragraph marks.
  text.replace("\r\n", "\\par ");
  QByteArray styles;
  if (FontBold)
    styles += "\\b";
  if (FontItalic)
    styles += "\\i";
  // A font name cannot end the font-table entry early.
  QString font = FontName;
  font.remove(QLatin1Char(';'));
  // RTF sizes are in half points, so FontSize 8 gives "\fs16". The bold and italic words follow
  // the size, and the space ends the last control word before the text.
  return QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fswiss\\fcharset0 ") +
         WizzardEscapeRTF(font) + ";}}{\\colortbl ;\\red0\\green0\\blue0;}\\uc1\\pard\\f0\\fs" +
         QByteArray::number(2 * FontSize) + styles + ' ' + text + '}';
}

void TWizzardText::PaintScaled(TScaleCanvas& Canvas, float SX, float SY)
{
  // A clear brush means no background is filled behind the text.
  Canvas.GetBrush().Style = platform::BrushStyle::Clear;
  TRTFDrawer drawer;
  try {
    drawer.SetRTF(GetRTF());
  } catch (const Exception&) {
    return; // a text the drawer refuses shows nothing in the preview
  }
  TRect drawn;
  // Position and size are scaled by the group's factors; the angle is not.
  drawer.Draw(Canvas, HAlign, CenterX * SX, CenterY * SY, Width * SX, Height * SY, Angle, VAlign, drawn);
}

void TWizzardRotateText::PaintScaled(TScaleCanvas& Canvas, float SX, float SY)
{
  Canvas.GetBrush().Style = platform::BrushStyle::Clear;
  TRTFEllipseDrawer drawer;
  try {
    drawer.SetRTF(GetRTF());
  } catch (const Exception&) {
    return;
  }
  TTextArc arc;
  // The arc's radius is half the element's width, scaled like the x coordinates.
  drawer.Draw(Canvas, RotTextStyle != 0, CenterX * SX, CenterY * SY, (Width / 2) * SX, Angle, Kerning, HAlign,
              arc);
}

namespace {

void WizzardPlaceFigure(TRTFText& F, const TWizzardElement& E, float SX, float SY, float DX, float DY)
{
  // Only the centre is moved by DX and DY; width and height are only scaled.
  F.SetCenterX(E.CenterX * SX + DX);
  F.SetCenterY(E.CenterY * SY + DY);
  F.SetWidth(SX * E.Width);
  F.SetHeight(SY * E.Height);
  F.SetAngle(E.Angle);
}

} // namespace

void TWizzardText::AddToDocument(TDocumentContext* Child, float SX, float SY, float DX, float DY)
{
  TEinzelEtikett* design = Child ? Child->ActiveDesign() : nullptr;
  if (!design)
    return;
  auto f = std::make_unique<TRTFText>(Child);
  WizzardPlaceFigure(*f, *this, SX, SY, DX, DY);
  f->HAlign = HAlign;
  f->VAlign = VAlign;
  f->SetRTFText(GetRTF());
  // With no margins, the text gets the whole box the layout gives it.
  f->MarginLeft = f->MarginTop = f->MarginRight = f->MarginBottom = 0;
  design->AddFigure(std::move(f), false);
}

void TWizzardRotateText::AddToDocument(TDocumentContext* Child, float SX, float SY, float DX, float DY)
{
  TEinzelEtikett* design = Child ? Child->ActiveDesign() : nullptr;
  if (!design)
    return;
  auto f = std::make_unique<TRotateRTFText>(Child);
  WizzardPlaceFigure(*f, *this, SX, SY, DX, DY);
  f->HAlign = HAlign;
  f->SetRTFText(GetRTF());
  f->MarginLeft = f->MarginTop = f->MarginRight = f->MarginBottom = 0;
  // RotTextStyle is 0 or 1 after loading and becomes Inverted.
  f->Inverted = RotTextStyle;
  f->Kerning = Kerning;
  design->AddFigure(std::move(f), false);
}

void TWizzardText::ReplacePlaceholders(const TWizzardTemplateTexts& Texts)
{
  for (QString& l : Lines)
    l = ReplaceTemplateTexts(Texts, l);
}

// ---------------------------------------------------------------------------
// Group

void TWizzardGroup::LoadFromFile(const QString& FileName)
{
  TWizzardLayoutIni ini;
  ini.LoadFromFile(FileName); // a file that cannot be read gives the empty layout
  LoadFromIni(ini);
}

void TWizzardGroup::LoadFromIni(const TWizzardLayoutIni& Ini)
{
  // Loading replaces the elements. Width and Height fall back to 1 even when the Template section
  // is missing.
  Elements.clear();
  const QString t = QStringLiteral("Template");
  // The group divides by its size: nothing or less counts as 1.
  const double w = Ini.ReadFloat(t, QStringLiteral("Width"), 1);
  const double h = Ini.ReadFloat(t, QStringLiteral("Height"), 1);
  // A positive value too small for float, such as 1e-50, would become 0 and then divide the target
  // size, so it also counts as 1.
  Width = float(w > 0 && float(w) > 0 ? w : 1);
  Height = float(h > 0 && float(h) > 0 ? h : 1);
  Landscape = Ini.ReadBool(t, QStringLiteral("Landscape"), false);
  // Figure sections are Fig0 up to FigCount - 1, at most MaxFigures of them.
  const int n = std::min(Ini.ReadInteger(t, QStringLiteral("FigCount"), 0), MaxFigures);
  for (int i = 0; i < n; ++i) {
    const QString section = QStringLiteral("Fig") + QString::number(i);
    const QString cls = Ini.ReadString(section, QStringLiteral("ClassName"), QString());
    std::unique_ptr<TWizzardElement> e;
    // An unknown or missing ClassName skips the section but still uses up its number, so Fig2 is
    // read even when Fig1 is skipped.
    if (cls.compare(QLatin1String("TRTFText"), Qt::CaseInsensitive) == 0)
      e = std::make_unique<TWizzardText>();
    else if (cls.compare(QLatin1String("TRotateRTFText"), Qt::CaseInsensitive) == 0)
      e = std::make_unique<TWizzardRotateText>();
    else
      continue;
    e->LoadFromIni(Ini, section);
    Elements.push_back(std::move(e));
  }
}

void TWizzardGroup::PaintScaled(TScaleCanvas& Canvas, float TargetWidth, float TargetHeight)
{
  for (auto& e : Elements)
    e->PaintScaled(Canvas, TargetWidth / Width, TargetHeight / Height);
}

void TWizzardGroup::AddToDocument(TDocumentContext* Child, float TargetWidth, float TargetHeight, float DX,
                                  float DY)
{
  for (auto& e : Elements)
    e->AddToDocument(Child, TargetWidth / Width, TargetHeight / Height, DX, DY);
}

void TWizzardGroup::ApplyTexts(const TWizzardTemplateTexts& Texts)
{
  for (auto& e : Elements)
    e->ReplacePlaceholders(Texts);
}

// ---------------------------------------------------------------------------
// Placeholder texts

TWizzardTemplateTexts::TWizzardTemplateTexts(const QString& FileName)
{
  // Uses the section named by the current language code; when that yields nothing, the "eng"
  // section is tried.
  LoadSection(FileName, Localizer().GetLanguageCode());
  if (Values.isEmpty())
    LoadSection(FileName, QStringLiteral("eng"));
}

void TWizzardTemplateTexts::LoadSection(const QString& FileName, const QString& Section)
{
  // Cleared first, so a failed read leaves Values empty and lets the constructor fall back.
  Values.clear();
  QByteArray bytes;
  if (!WizzardReadCapped(FileName, TWizzardLayoutIni::MaxFileSize, bytes))
    return;
  QBuffer b(&bytes);
  b.open(QIODevice::ReadOnly);
  QStringList lines;
  try {
    lines = ReadIniTextLines(b);
  } catch (const Exception&) {
    return;
  }
  // Names in file order (a section named twice continues); each name gets
  // the value of its first line, as the ini reader gives it.
  QStringList names;
  QHash<QString, QString> first;
  bool inside = false;
  for (const QString& line : lines) {
    if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
      continue;
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')) && line.size() >= 2) {
      inside = WizzardSectionName(line).compare(Section, Qt::CaseInsensitive) == 0;
      continue;
    }
    const int eq = line.indexOf(QLatin1Char('='));
    // Skips lines outside the wanted section, lines without '=', and lines that start with it.
    if (!inside || eq <= 0)
      continue;
    const QString name = line.left(eq);
    names.append(name);
    if (!first.contains(name.toLower()))
      first.insert(name.toLower(), line.mid(eq + 1));
  }
  // Each name appears as often as it occurs, always with its first value, in the "name=value" form
  // that ReplaceTemplateTexts splits again.
  for (const QString& n : names)
    Values.append(n + QLatin1Char('=') + first.value(n.toLower()));
}

QString ReplaceTemplateTexts(const TWizzardTemplateTexts& Texts, const QString& S)
{
  QString r = S;
  QSet<QString> done;
  for (const QString& line : Texts.Values) {
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq <= 0)
      continue;
    const QString name = line.left(eq);
    // A name given twice keeps the value of its first line.
    if (done.contains(name.toLower()))
      continue;
    done.insert(name.toLower());
    // Both "{Name}" and "{NAME}" match the name "name". Replacements run in Values order, so
    // braces in an inserted value can be filled by a later name.
    r.replace(QLatin1Char('{') + name + QLatin1Char('}'), line.mid(eq + 1), Qt::CaseInsensitive);
  }
  return r;
}
