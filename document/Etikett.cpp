/*
 * Keeps one document's label stock: the sheet and label geometry, the orientation, the corner
 * radius and the article, made of a description and a template name. Changing the description or
 * template calls VorlageChanged, which looks up the watermark artwork, the named regions, the
 * wizard pieces and the option bits in the article tables. Most setters also end the multi-design
 * state. The stock is written to and read from the binary record, which has an older and a tagged
 * layout, and to and from a 14-item settings text. A stock that fails IsPossibleSheet is refused
 * or reported. Drawing places one label at the world origin, or every label of the sheet row by
 * row.
 */
#include "document/Etikett.h"

#include "core/Colour.h"
#include "core/CommaText.h"
#include "core/Exception.h"
#include "core/Localizer.h"
#include "core/Numerics.h"
#include "core/RegIniFile.h"
#include "core/ScaleCanvas.h"
#include "document/EtikettFiler.h"
#include "document/EtikettTables.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

using platform::Region;

namespace {

// This tag is written first. A record whose first string differs is read as the older layout, in
// which that string is the description.
const char* const VersionTag = "<EtiVersion2>";
// The marker joins the corner radius to the template name in the record. ParseEckradius skips its
// three characters.
const char* const EckradiusMarke = "@@@";

// FormatFloat("0.##") in the user's locale: at most two decimals.
QString FormatMM(float Value)
{
  // The value is rounded first, then printed with two decimals and trimmed. For example, 2.50
  // prints as 2.5, 3.00 prints as 3, and -0.001 prints as 0.
  const double V = RoundDecimals(static_cast<double>(Value), 2);
  QLocale L;
  L.setNumberOptions(QLocale::OmitGroupSeparator);
  QString S = L.toString(V, 'f', 2);
  const QString Sep = L.decimalPoint();
  if (S.contains(Sep)) {
    while (S.endsWith(QLatin1Char('0')))
      S.chop(1);
    if (S.endsWith(Sep))
      S.chop(Sep.size());
  }
  // A tiny negative value rounds to "-0", which is written as plain 0.
  if (S == QLatin1String("-0"))
    S = QStringLiteral("0");
  return S;
}

// A corner radius written under either decimal separator. Documents travel
// between systems, and a radius saved as "2,5" must not become 0 where the
// separator is a point (or the other way round).
bool ParseRadius(QString Text, float& Value)
{
  Text = Text.trimmed();
  // An empty radius means no rounding, that is 0.
  if (Text.isEmpty())
    Text = QStringLiteral("0");
  // Text with more than one separator, such as 1.234,5, is rejected rather than misread.
  if (Text.count(QLatin1Char('.')) + Text.count(QLatin1Char(',')) > 1)
    return false;
  // For example, "2,5" becomes "2.5", and the C locale reads it as 2.5.
  Text.replace(QLatin1Char(','), QLatin1Char('.'));
  bool Ok = false;
  const double V = QLocale::c().toDouble(Text, &Ok);
  // Infinite or NaN values are refused, so the caller falls back to 0.
  if (!Ok || !std::isfinite(V))
    return false;
  Value = static_cast<float>(V);
  return true;
}

bool ParseInt(const QString& Text, int& Value)
{
  bool Ok = false;
  const int V = Text.trimmed().toInt(&Ok);
  // On failure the caller's value is left untouched.
  if (Ok)
    Value = V;
  return Ok;
}

bool ParseFloat(const QString& Text, float& Value)
{
  double V = 0;
  if (!SettingsStrToFloat(Text.trimmed(), V))
    return false;
  // Here too the value is written only on success.
  Value = static_cast<float>(V);
  return true;
}

// A name-value list's value (names compared without regard to case).
QString ValueOf(const QStringList& Items, const QString& Name)
{
  for (const QString& S : Items) {
    const qsizetype Eq = S.indexOf(QLatin1Char('='));
    // Text is split at the first '='. The first matching name wins, and no match gives empty text.
    if (Eq >= 0 && S.left(Eq).compare(Name, Qt::CaseInsensitive) == 0)
      return S.mid(Eq + 1);
  }
  return QString();
}

} // namespace

// ------------------------------------------------------------ life cycle

TEtikett::TEtikett()
{
  // SetDefaults sets an A4 page. SetOptionen(0) then turns off the turned-sheet and back-side
  // flags.
  SetDefaults();
  SetOptionen(0);
  ClearMehrfachDesign();
  SeitenBreite = 210;
  SeitenHoehe = 297;
}

TEtikett::~TEtikett() = default;

void TEtikett::Assign(const TEtikett& Source)
{
  Bezeichnung = Source.Bezeichnung;
  BezeichnungMadeByProgram = Source.BezeichnungMadeByProgram;
  Vorlage = Source.Vorlage;
  // SetLayout clears MehrfachDesign, so the copy of that flag has to follow it.
  SetLayout(Source.Layout());
  Quer = Source.Quer;
  ZusatzFlag = Source.ZusatzFlag;
  BogenRueckseite = Source.BogenRueckseite;
  BogenGedreht = Source.BogenGedreht;
  SeitenBreite = Source.SeitenBreite;
  SeitenHoehe = Source.SeitenHoehe;
  Eckradius = Source.Eckradius;
  MehrfachDesign = Source.MehrfachDesign;
  // The option bits are not copied. They come again from the article table here.
  VorlageChanged();
}

bool TEtikett::IsEqual(const TEtikett& Other) const
{
  // Only geometry and names are compared. Orientation, corner radius and the sheet flags do not
  // make two stocks differ.
  return Breite == Other.Breite && Hoehe == Other.Hoehe && RandLinks == Other.RandLinks &&
         RandOben == Other.RandOben && AbstandX == Other.AbstandX && AbstandY == Other.AbstandY &&
         AnzahlX == Other.AnzahlX && AnzahlY == Other.AnzahlY && SeitenBreite == Other.SeitenBreite &&
         SeitenHoehe == Other.SeitenHoehe && Bezeichnung == Other.Bezeichnung && Vorlage == Other.Vorlage;
}

bool TEtikett::IsPossibleSheet() const
{
  // Sides must be positive, while margins, gaps and the radius may be negative within the limit.
  // NaN fails both tests.
  auto Side = [](float V) { return std::isfinite(V) && V > 0 && V <= MaxLength; };
  auto Length = [](float V) { return std::isfinite(V) && std::fabs(V) <= MaxLength; };
  // The product is taken in 64 bits, so counts such as 100000 by 100000 cannot overflow an int
  // before the limit test.
  return AnzahlX >= 1 && AnzahlY >= 1 && int64_t(AnzahlX) * AnzahlY <= MaxPositions && Side(Breite) &&
         Side(Hoehe) && Side(SeitenBreite) && Side(SeitenHoehe) && Length(RandLinks) && Length(RandOben) &&
         Length(AbstandX) && Length(AbstandY) && Length(Eckradius);
}

int TEtikett::Positions() const
{
  if (AnzahlX <= 0 || AnzahlY <= 0)
    return 0;
  // For example, 40 by 40 gives 1600 labels, which is capped at 1024.
  return int(std::min<int64_t>(int64_t(AnzahlX) * AnzahlY, MaxPositions));
}

void TEtikett::SetDefaults()
{
  SetZusatzFlag(false);
  SetQuer(false);
  // The default article is marked as made by the program.
  SetBezeichnungMadeByProgram(QStringLiteral("Standard"));
  SetVorlage(QStringLiteral("DIN A4 Seite"));
  SetSeitenBreite(210);
  SetSeitenHoehe(297);
  SetBreite(210);
  SetHoehe(297);
  SetRandLinks(0);
  SetRandOben(0);
  SetAbstandX(0);
  SetAbstandY(0);
  SetAnzahlX(1);
  SetAnzahlY(1);
  VorlageChanged();
  ClearMehrfachDesign();
}

// --------------------------------------------------------------- setters

void TEtikett::SetBezeichnung(const QString& Value)
{
  Bezeichnung = Value;
  // A description set here counts as the user's until SetBezeichnungMadeByProgram marks it again.
  BezeichnungMadeByProgram = false;
  VorlageChanged();
  ClearMehrfachDesign();
}

void TEtikett::SetBezeichnungMadeByProgram(const QString& Value)
{
  SetBezeichnung(Value);
  // The flag must be set after SetBezeichnung, which clears it.
  BezeichnungMadeByProgram = true;
}

void TEtikett::SetVorlage(const QString& Value)
{
  Vorlage = Value;
  VorlageChanged();
  ClearMehrfachDesign();
}

void TEtikett::SetBreite(float Value)
{
  Breite = Value;
  ClearMehrfachDesign();
}

void TEtikett::SetHoehe(float Value)
{
  Hoehe = Value;
  ClearMehrfachDesign();
}

void TEtikett::SetRandLinks(float Value)
{
  RandLinks = Value;
  ClearMehrfachDesign();
}

void TEtikett::SetRandOben(float Value)
{
  RandOben = Value;
  ClearMehrfachDesign();
}

void TEtikett::SetAbstandX(float Value)
{
  AbstandX = Value;
  ClearMehrfachDesign();
}

void TEtikett::SetAbstandY(float Value)
{
  AbstandY = Value;
  ClearMehrfachDesign();
}

void TEtikett::SetAnzahlX(int Value)
{
  AnzahlX = Value;
  ClearMehrfachDesign();
}

void TEtikett::SetAnzahlY(int Value)
{
  AnzahlY = Value;
  ClearMehrfachDesign();
}

void TEtikett::SetZusatzFlag(bool Value)
{
  ZusatzFlag = Value;
  ClearMehrfachDesign();
}

// When the article forbids landscape, any request gives portrait.
void TEtikett::SetQuer(bool Value) { Quer = (Optionen & eoKeinQuer) ? false : Value; }

void TEtikett::SetBogenGedreht(bool Value)
{
  // The turned sheet is kept only where the article allows it. The regions are rebuilt because
  // their corners turn with the sheet.
  BogenGedreht = (Optionen & eoBogenGedreht) ? Value : false;
  VorlageChanged();
}

void TEtikett::SetBogenRueckseite(bool Value)
{
  BogenRueckseite = (Optionen & eoBogenRueckseite) ? Value : false;
}

// Page sizes leave the multi-design state as it is.
void TEtikett::SetSeitenBreite(float Value) { SeitenBreite = Value; }
void TEtikett::SetSeitenHoehe(float Value) { SeitenHoehe = Value; }

void TEtikett::SetLayout(const SheetLayout& L)
{
  // The fields are assigned directly, with one ClearMehrfachDesign for all eight.
  Breite = L.Breite;
  Hoehe = L.Hoehe;
  RandLinks = L.RandLinks;
  RandOben = L.RandOben;
  AbstandX = L.AbstandX;
  AbstandY = L.AbstandY;
  AnzahlX = L.AnzahlX;
  AnzahlY = L.AnzahlY;
  ClearMehrfachDesign();
}

SheetLayout TEtikett::Layout() const
{
  return {Breite, Hoehe, RandLinks, RandOben, AbstandX, AbstandY, AnzahlX, AnzahlY};
}

void TEtikett::SetEckradius(float Value)
{
  Eckradius = Value;
  ClearMehrfachDesign();
}

void TEtikett::SetOptionen(uint8_t Value)
{
  Optionen = Value;
  // After the bits are stored, every flag the article no longer allows is switched off.
  if (Optionen & eoKeinQuer)
    SetQuer(false);
  if (!(Optionen & eoBogenGedreht))
    SetBogenGedreht(false);
  if (!(Optionen & eoBogenRueckseite))
    SetBogenRueckseite(false);
}

// ------------------------------------------------------------- the article

void TEtikett::VorlageChanged()
{
  // The article code used for the table lookups below is read back from the watermark after this
  // call.
  Wasserzeichen.SetArtikel(Bezeichnung + QLatin1Char(' ') + Vorlage);
  BuildRegionen();
  BuildWizardShapes();
  // An article with no row in the options table ends with no options.
  Optionen = 0;
  const QByteArray Code = GetWasserzeichenCode().toLatin1();
  for (const TArtikelOptionen& Row : ArtikelOptionenListe())
    if (std::strcmp(Row.Code, Code.constData()) == 0) {
      Optionen = Row.Optionen;
      break;
    }
}

void TEtikett::BuildRegionen()
{
  Regionen.Clear();
  const QByteArray Code = GetWasserzeichenCode().toLatin1();
  for (const TRegionEintrag& E : RegionTabelle()) {
    if (std::strcmp(E.Code, Code.constData()) != 0)
      continue;
    // Turned names and coordinates apply only when the table has turned names for the row. Rows
    // beyond that list keep their upright values.
    const bool Turn = BogenGedreht && !E.GedrehteNamen.empty();
    for (size_t I = 0; I < E.Zeilen.size(); ++I) {
      const TRegionZeile& Z = E.Zeilen[I];
      QString Name = QString::fromUtf8(Z.Prefix);
      if (Z.Key)
        Name += GetLangText(QString::fromLatin1(Z.Key));
      Name += QString::fromUtf8(Z.Suffix);
      float A = float(Z.A), B = float(Z.B), C = float(Z.C), D = float(Z.D);
      const float Bleed = float(Z.Bleed);
      if (Turn && I < E.GedrehteNamen.size()) {
        // The sheet fed turned: every corner turned about the page centre,
        // and the numbers follow the turned sheet.
        Name = QString::fromUtf8(E.GedrehteNamen[I]);
        // For example, on a 210 mm page a corner at A = 20 moves to 190.
        A = SeitenBreite - A;
        B = SeitenHoehe - B;
        C = SeitenBreite - C;
        D = SeitenHoehe - D;
      }
      switch (Z.Form) {
      case TRegionForm::Rect: Regionen.AddRect(Name, Z.Flags, A, B, C, D, Bleed); break;
      case TRegionForm::Ellipse: Regionen.AddEllipse(Name, Z.Flags, A, B, C, D, Bleed); break;
      case TRegionForm::EllipseAt: Regionen.AddEllipseAt(Name, Z.Flags, A, B, C, D, Bleed); break;
      }
    }
    if (const TRegionRaster* R = E.Raster) {
      const QString Word = GetLangText(QString::fromLatin1(R->Key));
      // Raster regions are numbered row by row from 1. With 3 columns, row 1 and column 0 give
      // number 4, placed at X0 and Y0 plus DY.
      for (int Row = 0; Row < R->Rows; ++Row)
        for (int Col = 0; Col < R->Columns; ++Col)
          Regionen.AddEllipseAt(Word + QLatin1Char(' ') + QString::number(R->Columns * Row + Col + 1),
                                R->Flags, float(R->X0 + R->DX * Col), float(R->Y0 + R->DY * Row),
                                float(R->Durchmesser), float(R->Durchmesser), float(R->Bleed));
    }
    // Only the first entry with a matching code is used.
    break;
  }
}

namespace {

// Captions of the wizard pieces, for languages whose texts lack them.
void RegisterWizardCaptions()
{
  const QString Section = QStringLiteral("TemplateQUIRA");
  RegisterSectionText(Section, QStringLiteral("ID_ZODAZAR"), QStringLiteral("CD Label"));
  RegisterSectionText(Section, QStringLiteral("ID_COVERCARD"), QStringLiteral("Covercard"));
  RegisterSectionText(Section, QStringLiteral("ID_INLAYCARD"), QStringLiteral("Inlaycard"));
}

} // namespace

void TEtikett::BuildWizardShapes()
{
  WizDlgDaten.Clear();
  const QByteArray Code = GetWasserzeichenCode().toLatin1();
  for (const TWizardEintrag& E : WizardTabelle()) {
    if (std::strcmp(E.Code, Code.constData()) != 0)
      continue;
    // The captions are registered before they are looked up, so GetLangSectionText finds a text
    // for them.
    RegisterWizardCaptions();
    for (const TWizardStueck& S : E.Stuecke) {
      std::unique_ptr<TWizDlgData> D;
      const QString Section = QStringLiteral("TemplateQUIRA");
      switch (S.Teil) {
      case TWizardTeil::Ring:
        D = std::make_unique<TWizDlgRingData>(S.A, S.B);
        D->Caption = GetLangSectionText(Section, QStringLiteral("ID_ZODAZAR"));
        break;
      case TWizardTeil::Covercard:
        D = std::make_unique<TWizDlgCovercardData>(S.A, S.B);
        D->Caption = GetLangSectionText(Section, QStringLiteral("ID_COVERCARD"));
        break;
      case TWizardTeil::Inlaycard:
        D = std::make_unique<TWizDlgInlaycardData>(S.A, S.B, S.C);
        D->Caption = GetLangSectionText(Section, QStringLiteral("ID_INLAYCARD"));
        break;
      }
      // The positions come only from the table's list for this piece.
      D->Positions.clear();
      for (const TWizardPos& P : S.Positionen)
        D->Positions.push_back(TFloatPoint{P.X, P.Y});
      WizDlgDaten.Add(std::move(D));
    }
    break;
  }
}

// ------------------------------------------------------------- the record

QString TEtikett::GetEckradiusSuffix() const
{
  // Zero is written as a plain 0, and other values in the settings number format. The result looks
  // like @@@ followed by the list item Eckradius=2.5.
  const QString Value =
    Eckradius == 0 ? QStringLiteral("0") : SettingsFloatToStr(static_cast<double>(Eckradius));
  return QLatin1String(EckradiusMarke) + CommaText({QStringLiteral("Eckradius=") + Value});
}

void TEtikett::ParseEckradius()
{
  const qsizetype At = Vorlage.indexOf(QLatin1String(EckradiusMarke));
  // A template name without the marker leaves the radius unchanged.
  if (At < 0)
    return;
  const QString Rest = Vorlage.mid(At + 3);
  // The template is set without the suffix, so the article is resolved under its plain name.
  SetVorlage(Vorlage.left(At));
  float R = 0;
  if (!ParseRadius(ValueOf(ReadCommaText(Rest), QStringLiteral("Eckradius")), R))
    R = 0;
  Eckradius = R;
}

void TEtikett::SaveToFiler(TEtikettFiler& Filer) const
{
  // What the reader refuses is not written.
  if (!IsPossibleSheet()) {
    // Sizes are shown in the system locale with up to six significant digits.
    const auto mm = [](float V) { return QLocale::system().toString(double(V), 'g', 6); };
    throw Exception(FormatLangText(QStringLiteral("IDS_SAVESTOCKIMPOSSIBLE"),
                                   {AnzahlX, AnzahlY, mm(Breite), mm(Hoehe), mm(SeitenBreite), mm(SeitenHoehe)}));
  }
  // The stock's type byte comes first. WriteData writes the fields alone, without it.
  Filer.WriteByte(dsLabelStock);
  WriteData(Filer);
}

void TEtikett::WriteData(TEtikettFiler& Filer) const
{
  Filer.WriteString(QLatin1String(VersionTag));
  if (BezeichnungMadeByProgram)
    Filer.WriteOwnString(Bezeichnung);
  else
    Filer.WriteString(Bezeichnung);
  // The stock's code and corner radius are made by the program.
  Filer.WriteOwnString(Vorlage + GetEckradiusSuffix());
  Filer.WriteSingle(Breite);
  Filer.WriteSingle(Hoehe);
  Filer.WriteSingle(RandLinks);
  Filer.WriteSingle(RandOben);
  Filer.WriteSingle(AbstandX);
  Filer.WriteSingle(AbstandY);
  Filer.WriteInteger(AnzahlX);
  Filer.WriteInteger(AnzahlY);
  // Landscape is stored as the integer 1 or 0, and read back as any non-zero value.
  Filer.WriteInteger(Quer ? 1 : 0);
  Filer.WriteBoolean(ZusatzFlag);
  Filer.WriteBoolean(BogenRueckseite);
  Filer.WriteBoolean(BogenGedreht);
  Filer.WriteSingle(SeitenBreite);
  Filer.WriteSingle(SeitenHoehe);
}

void TEtikett::ReadFromFiler(TEtikettFiler& Filer)
{
  const QString S = Filer.ReadString();
  // Both layouts share these ten values in this order.
  auto ReadTenValues = [&] {
    SetBreite(Filer.ReadSingle());
    SetHoehe(Filer.ReadSingle());
    SetRandLinks(Filer.ReadSingle());
    SetRandOben(Filer.ReadSingle());
    SetAbstandX(Filer.ReadSingle());
    SetAbstandY(Filer.ReadSingle());
    SetAnzahlX(Filer.ReadInteger());
    SetAnzahlY(Filer.ReadInteger());
    SetQuer(Filer.ReadInteger() != 0);
    SetZusatzFlag(Filer.ReadBoolean());
  };

  // In the older layout there is no corner radius and no sheet flags, and the page is always A4.
  if (S != QLatin1String(VersionTag)) {
    SetBezeichnung(S);
    SetVorlage(Filer.ReadString());
    ReadTenValues();
    // These values are assigned directly, past the option checks. VorlageChanged runs at the end
    // with them in place.
    BogenRueckseite = false;
    BogenGedreht = false;
    SeitenHoehe = 297;
    SeitenBreite = 210;
    // Templates of older versions under their current names.
    static const char* const Renamed[][2] = {
      {"CDEINLEG", "KV-815X"},
      {"CDEINLEG|S", "KV-815X|S"},
      {"RINGETI", "KV-7316"},
      {"RINGETI|S", "KV-7316|S"},
    };
    // Renaming happens before the "|S" split. For example, CDEINLEG|S becomes KV-815X|S, which
    // sets the back-side flag and leaves KV-815X.
    for (const auto& R : Renamed)
      if (Vorlage == QLatin1String(R[0])) {
        SetVorlage(QLatin1String(R[1]));
        break;
      }
    const qsizetype Bar = Vorlage.indexOf(QLatin1String("|S"));
    if (Bar >= 0) {
      if (Vorlage == QLatin1String("KV-815X|S"))
        BogenRueckseite = true;
      else if (Vorlage == QLatin1String("KV-7316|S"))
        BogenGedreht = true;
      SetVorlage(Vorlage.left(Bar));
    }
  } else {
    SetBezeichnung(Filer.ReadString());
    SetVorlage(Filer.ReadString());
    // The radius suffix is removed so that Vorlage holds only the template name.
    ParseEckradius();
    ReadTenValues();
    BogenRueckseite = Filer.ReadBoolean();
    BogenGedreht = Filer.ReadBoolean();
    SeitenBreite = Filer.ReadSingle();
    SeitenHoehe = Filer.ReadSingle();
  }
  // The damage is named: the sheet's counts and sizes as the file has them.
  if (!IsPossibleSheet()) {
    const auto mm = [](float V) { return QLocale::system().toString(double(V), 'g', 6); };
    Filer.Damaged(FormatLangText(QStringLiteral("IDS_DAMAGEDSTOCK"), {AnzahlX, AnzahlY, mm(Breite), mm(Hoehe),
                                                                      mm(SeitenBreite), mm(SeitenHoehe)}));
  }
  // Regions and artwork are rebuilt here using the sheet flags just read.
  VorlageChanged();
}

// ------------------------------------------------------------ the settings

QString TEtikett::GetRegistryText() const
{
  QStringList Items;
  // The items are, in order: page, label size, margins, gaps, counts, landscape, extra flag,
  // description and template. The corner radius and the sheet flags are not stored.
  Items << FormatMM(SeitenBreite) << FormatMM(SeitenHoehe) << FormatMM(Breite) << FormatMM(Hoehe)
        << FormatMM(RandLinks) << FormatMM(RandOben) << FormatMM(AbstandX) << FormatMM(AbstandY)
        << QString::number(AnzahlX) << QString::number(AnzahlY) << QString::number(Quer ? 1 : 0)
        << QString::number(ZusatzFlag ? 1 : 0) << Bezeichnung << Vorlage;
  return CommaText(Items);
}

bool TEtikett::SetRegistryText(const QString& Text)
{
  const QStringList Items = ReadCommaText(Text);
  // Any count other than 14 items fails.
  bool Ok = Items.size() == 14;
  if (Ok) {
    float F[8];
    int I[4];
    // Parsing stops at the first number that cannot be read.
    for (int K = 0; K < 8 && Ok; ++K)
      Ok = ParseFloat(Items[K], F[K]);
    for (int K = 0; K < 4 && Ok; ++K)
      Ok = ParseInt(Items[8 + K], I[K]);
    if (Ok) {
      SetSeitenBreite(F[0]);
      SetSeitenHoehe(F[1]);
      SetBreite(F[2]);
      SetHoehe(F[3]);
      SetRandLinks(F[4]);
      SetRandOben(F[5]);
      SetAbstandX(F[6]);
      SetAbstandY(F[7]);
      SetAnzahlX(I[0]);
      SetAnzahlY(I[1]);
      SetQuer(I[2] != 0);
      SetZusatzFlag(I[3] != 0);
      SetBezeichnung(Items[12]);
      SetVorlage(Items[13]);
      VorlageChanged();
      // A sheet that parses but is not possible still fails.
      Ok = IsPossibleSheet();
    }
  }
  if (!Ok)
    SetDefaults();
  return Ok;
}

void TEtikett::SaveToRegistry(const QString& Section, const QString& Ident) const
{
  GetRegIniFile().WriteString(Section, Ident, GetRegistryText());
}

bool TEtikett::LoadFromRegistry(const QString& Section, const QString& Ident)
{
  return SetRegistryText(GetRegIniFile().ReadString(Section, Ident, QString()));
}

// ---------------------------------------------------------------- drawing

TRect TEtikett::GetEtikettRect(const TCustomScaler& Scaler, LabelTurn Turn) const
{
  // Width and height swap only for landscape drawn as the sheet is fed.
  const bool Turned = Quer && Turn == LabelTurn::AsSheet;
  const float W = Turned ? Hoehe : Breite;
  const float H = Turned ? Breite : Hoehe;
  return Scaler.RectToDevice(0, 0, W, H);
}

void TEtikett::PrepareWasserzeichen(LabelTurn Turn)
{
  // An article without artwork takes its outline from the label size and corner radius.
  if (GetWasserzeichenCode() == QLatin1String("none"))
    Wasserzeichen.SetCustomSize(Breite, Hoehe, Eckradius);
  Wasserzeichen.Quer = Quer && Turn == LabelTurn::AsSheet ? 1 : 0;
  Wasserzeichen.Gedreht = BogenGedreht;
  Wasserzeichen.Rueckseite = BogenRueckseite;
}

void TEtikett::DrawEtikett(TScaleCanvas& Canvas, bool Shadow, LabelTurn Turn)
{
  PrepareWasserzeichen(Turn);
  platform::Canvas& C = *Canvas.Canvas;
  TRect R = GetEtikettRect(Canvas, Turn);
  if (Shadow) {
    // The shadow is drawn 2 device pixels down and to the right, and the rectangle is then moved
    // back for the label itself.
    R = TRect(R.Left + 2, R.Top + 2, R.Right + 2, R.Bottom + 2);
    TRGBHSL Hsl(EtikettHintergrund);
    // Luminance and saturation are cut to 93 percent, which gives a slightly darker tone of the
    // label colour.
    Hsl.SetLuminance(Hsl.Luminance * 0.93);
    Hsl.SetSaturation(Hsl.Saturation * 0.93);
    const TColor Schatten = Hsl.GetColor();
    C.GetBrush().Color = Schatten;
    C.GetBrush().Style = platform::BrushStyle::Solid;
    C.GetPen().Color = Schatten;
    Wasserzeichen.DrawUmriss(C, R);
    R = TRect(R.Left - 2, R.Top - 2, R.Right - 2, R.Bottom - 2);
  }
  C.GetBrush().Style = platform::BrushStyle::Solid;
  C.GetBrush().Color = EtikettHintergrund;
  Wasserzeichen.FillShape(C, R);
  Wasserzeichen.DrawLines(C, R);
}

void TEtikett::DrawWasserzeichen(TScaleCanvas& Canvas, LabelTurn Turn)
{
  PrepareWasserzeichen(Turn);
  platform::Canvas& C = *Canvas.Canvas;
  C.GetBrush().Style = platform::BrushStyle::Solid;
  C.GetBrush().Color = EtikettHintergrund;
  Wasserzeichen.DrawLines(C, GetEtikettRect(Canvas, Turn));
}

std::optional<Region> TEtikett::GetEtikettRegion(TScaleCanvas& Canvas)
{
  PrepareWasserzeichen(LabelTurn::AsSheet);
  return Wasserzeichen.GetRegion(GetEtikettRect(Canvas));
}

void TEtikett::DrawEtikettAt(platform::Canvas& Canvas, const TRect& Rect, LabelTurn Turn)
{
  PrepareWasserzeichen(Turn);
  Wasserzeichen.FillShape(Canvas, Rect);
  Wasserzeichen.DrawLines(Canvas, Rect);
}

std::vector<TRect> TEtikett::BogenEtikettRects(const TCustomScaler& Scaler) const
{
  // Positions accumulate in single precision, one step of size plus gap per
  // label; landscape mirrors the portrait layout at the diagonal.
  auto Step = [](float P, float Size, float Gap) {
    // Each step adds size plus gap in long double and rounds to float. For example, a margin of 5
    // with width 60 and gap 2.5 gives columns at 5, 67.5 and 130.
    return static_cast<float>(static_cast<long double>(P) + (static_cast<long double>(Size) + Gap));
  };
  // Never more labels than a sheet holds, however the counts were set.
  const size_t MaxLabels = size_t(Positions());
  std::vector<TRect> Rects;
  float RowPos = RandOben;
  // The Positions cap stops the loops even when the counts are very large.
  for (int Row = 0; Row < AnzahlY && Rects.size() < MaxLabels; ++Row) {
    float ColPos = RandLinks;
    for (int Col = 0; Col < AnzahlX && Rects.size() < MaxLabels; ++Col) {
      if (Quer)
        Rects.push_back(Scaler.RectToDevice(RowPos, ColPos, RowPos + Hoehe, ColPos + Breite));
      else
        Rects.push_back(Scaler.RectToDevice(ColPos, RowPos, ColPos + Breite, RowPos + Hoehe));
      ColPos = Step(ColPos, Breite, AbstandX);
    }
    RowPos = Step(RowPos, Hoehe, AbstandY);
  }
  return Rects;
}

void TEtikett::DrawBogen(TScaleCanvas& Canvas)
{
  platform::Canvas& C = *Canvas.Canvas;
  C.GetPen().Color = clBlack;
  C.GetPen().Style = platform::PenStyle::Solid;
  C.GetBrush().Color = clWhite;
  C.GetBrush().Style = platform::BrushStyle::Solid;
  // A landscape page is drawn with its sides swapped.
  if (Quer)
    Canvas.Rectangle(0, 0, SeitenHoehe, SeitenBreite);
  else
    Canvas.Rectangle(0, 0, SeitenBreite, SeitenHoehe);
  for (const TRect& R : BogenEtikettRects(Canvas))
    DrawEtikettAt(C, R);
}

void TEtikett::GetClipRegions(const TCustomScaler& Scaler, std::vector<Region>& List) const
{
  List.clear();
  if (!Regionen.HasClipRegions())
    return;
  for (int I = 0; I < Regionen.Count(); ++I) {
    const TMMRgn* R = Regionen.GetItem(I);
    if (R->Flags & rfClip)
      List.push_back(R->GetRgn(Scaler));
  }
}
