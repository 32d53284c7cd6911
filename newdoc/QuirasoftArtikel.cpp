/*
 * Builds and hands out two label-stock catalogues. Each is made once, on first request, by running
 * its row function while Building points at the new list, so every AddArtikel call during that run
 * appends there. An article copies its geometry into a TEtikett, either for a new document or to
 * draw a thumbnail; the thumbnail is drawn eight times larger, reduced to grey, and its header
 * ThumbInfo is kept in step. Freeing a list lets the next request rebuild it.
 */
#include "newdoc/QuirasoftArtikel.h"

#include "core/Localizer.h"
#include "core/Numerics.h"
#include "core/ScaleCanvas.h"
#include "document/Etikett.h"
#include "platform/CanvasPainter.h"

#include <algorithm>

namespace {

// Owners of the two catalogues: empty until the first Get call, and empty again after the matching
// Free call.
std::unique_ptr<TQuirasoftArtikelList> QuiraList;
std::unique_ptr<TQuirasoftArtikelList> BelvoList;
// The list AddArtikel appends to while a catalogue is built.
TQuirasoftArtikelList* Building = nullptr;

const TQuirasoftArtikelList& Build(std::unique_ptr<TQuirasoftArtikelList>& List, void (*Rows)())
{
  if (List)
    return *List;
  List = std::make_unique<TQuirasoftArtikelList>();
  // Resets Building on every way out of the function, including a throwing Rows, so later
  // AddArtikel calls do not append to this list.
  struct Guard
  {
    ~Guard() { Building = nullptr; }
  } guard;
  Building = List.get();
  Rows();
  return *List;
}

// A header with every field zero: no thumbnail.
platform::BITMAPINFOHEADER NoThumbInfo()
{
  platform::BITMAPINFOHEADER H;
  H.biSize = 0;
  H.biPlanes = 0;
  return H;
}

// Zoom factor of the drawing behind a thumbnail.
constexpr int Supersampling = 8;

} // namespace

TQuirasoftArtikel::TQuirasoftArtikel() : ThumbInfo(NoThumbInfo()) {}

TQuirasoftArtikel::~TQuirasoftArtikel() = default;

QString TQuirasoftArtikel::GetSizeText() const
{
  return Format(QStringLiteral("%.2f x %.2f"), {double(Breite), double(Hoehe)});
}

void TQuirasoftArtikel::CopyToEtikett(TEtikett& E, const QString& Bezeichnung) const
{
  E.SetLayout({Breite, Hoehe, RandLinks, RandOben, AbstandX, AbstandY, AnzahlX, AnzahlY});
  E.SetSeitenBreite(SeitenBreite);
  E.SetSeitenHoehe(SeitenHoehe);
  E.SetBezeichnungMadeByProgram(Bezeichnung);
  E.SetVorlage(Vorlage);
}

void TQuirasoftArtikel::CreateThumbnail(int W, int H)
{
  // A zero page size would make the zoom below divide by zero; such an article keeps its previous
  // thumbnail.
  if (W <= 0 || H <= 0 || SeitenBreite <= 0 || SeitenHoehe <= 0)
    return;
  const int F = Supersampling;
  platform::ImageCanvas Bitmap(F * W, F * H);
  if (Bitmap.Image().isNull())
    return;
  {
    TScaleCanvas Canvas(&Bitmap);
    // The smaller ratio lets the whole page fit. For W = 100, H = 141 and a 210 x 297 page, the
    // ratios are 799 / 210 ≈ 3.80 and 1127 / 297 ≈ 3.79, so 3.79 is used.
    Canvas.SetZoom(std::min((F * W - 1) / SeitenBreite, (F * H - 1) / SeitenHoehe));
    // Centred: the offsets are zero or negative and move the page right
    // and down by half the spare pixels.
    Canvas.SetPhysOffsetX((Canvas.XToDevice(SeitenBreite) - F * W) / 2);
    Canvas.SetPhysOffsetY((Canvas.YToDevice(SeitenHoehe) - F * H) / 2);
    // Four pixels at eight times the size shrink to about half a pixel in the thumbnail.
    Canvas.GetPen().Width = F / 2;
    {
      TEtikett E;
      CopyToEtikett(E);
      E.DrawBogen(Canvas);
    }
    Canvas.GetPen().Width = 1;
  }
  // The inner block has ended, so the canvas is gone before the image is taken out of the bitmap.
  SetThumbnail(platform::DIBFromBitmap(Bitmap.TakeImage()));
  if (Thumbnail)
    SetThumbnail(platform::ScaleToGray(Thumbnail, W, H));
}

void TQuirasoftArtikel::SetThumbnail(platform::Dib DIB)
{
  Thumbnail = std::move(DIB);
  if (Thumbnail)
    platform::DIBInfo(Thumbnail, ThumbInfo);
  else
    ThumbInfo = NoThumbInfo();
}

const TQuirasoftArtikelList& GetQuiraArtikelList() { return Build(QuiraList, BuildQuiraArtikel); }
const TQuirasoftArtikelList& GetBelvoArtikelList() { return Build(BelvoList, BuildBelvoArtikel); }
void FreeQuiraArtikelList() { QuiraList.reset(); }
void FreeBelvoArtikelList() { BelvoList.reset(); }

TQuirasoftArtikel* AddArtikel(const QString& Nummer, int AnzahlX, int AnzahlY, float Breite, float Hoehe,
                              float RandLinks, float RandOben, float AbstandX, float AbstandY,
                              float Eckradius, float SeitenBreite, float SeitenHoehe, const QString& Pack,
                              const QString& Druckeignung, const QString& Ecke, const QString& Besonderheit,
                              const QString& Farbe, const QString& Kategorie, const QString& Vorlage)
{
  auto A = std::make_unique<TQuirasoftArtikel>();
  A->Nummer = Nummer;
  A->AnzahlX = AnzahlX;
  A->AnzahlY = AnzahlY;
  A->Breite = Breite;
  A->Hoehe = Hoehe;
  A->RandLinks = RandLinks;
  A->RandOben = RandOben;
  A->AbstandX = AbstandX;
  A->AbstandY = AbstandY;
  A->Eckradius = Eckradius;
  A->SeitenBreite = SeitenBreite;
  A->SeitenHoehe = SeitenHoehe;
  bool ok = false;
  // " 12 " gives 12; "12 sheets" or an empty text give 0.
  const int N = Pack.trimmed().toInt(&ok);
  A->Blattzahl = ok ? N : 0;
  A->Druckeignung = Druckeignung;
  A->Ecke = Ecke;
  A->Besonderheit = Besonderheit;
  A->Farbe = Farbe;
  A->Kategorie = Kategorie;
  A->Vorlage = Vorlage;
  TQuirasoftArtikel* Result = A.get();
  if (Building)
    Building->push_back(std::move(A));
  else
    A.release(); // no list being built: the caller owns it
  return Result;
}

QString GetTemplateText(const QString& Key)
{
  return Localizer().ReadText(QStringLiteral("TemplateQuira"), Key);
}
