/*
 * Builds one wizard page for a single region. It has two lists filled from the region's background
 * folder (*.jpg) and text folder (*.Ini), and a preview that paints the region with the chosen
 * picture and layout. SetRegion fills both lists. Each fill selects and loads row 0, and then the
 * names stored in the region's registry section override that choice where the lists contain them.
 * A click or a keyboard move in either list reloads Background or Layout and repaints. PaintRegion
 * serves both this page's preview and the wizard's layout page, which calls it for each placement
 * of the region.
 */
#include "newdoc/ui/QUIRACDDesignWizBgTxt.h"

#include "core/PictureLoad.h"
#include "core/RegIniFile.h"
#include "core/ScaleCanvas.h"
#include "core/ui/CommandWrapper.h"
#include "document/WizDlgDaten.h"
#include "newdoc/WizzardGroup.h"
#include "newdoc/ui/WizzardPaintBox.h"
#include "platform/Canvas.h"
#include "platform/CanvasRegion.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>

#include <algorithm>

namespace {

// Names no file has: nothing is selected.
const QString WizBgTxtNoChoice = QStringLiteral("xysdeffertttfddfvhh");

// File names (no folder) matching Pattern in Folder, without regard to case.
QStringList WizBgTxtFiles(const QString& Folder, const QString& Pattern)
{
  // Without a folder the list stays empty, instead of QDir listing the current directory.
  if (Folder.isEmpty())
    return {};
  QDir d(Folder);
  d.setNameFilters({Pattern});
  // Hidden files are listed too. Folders never are.
  d.setFilter(QDir::Files | QDir::Readable | QDir::Hidden);
  QStringList names = d.entryList();
  // Sorting ignores case, so "b.jpg" falls between "A.jpg" and "C.jpg" instead of after both.
  std::sort(names.begin(), names.end(),
            [](const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) < 0; });
  return names;
}

void WizBgTxtFill(QListWidget* List, const QStringList& Names)
{
  List->clear();
  List->addItems(Names);
}

// Selects Name when the list holds it; true when it did.
bool WizBgTxtSelect(QListWidget* List, const QString& Name)
{
  // Case is ignored, so a stored "Blue.JPG" selects "blue.jpg". The first match wins.
  for (int i = 0; i < List->count(); ++i)
    if (List->item(i)->text().compare(Name, Qt::CaseInsensitive) == 0) {
      // setCurrentRow fires currentRowChanged, but the connected handler only acts while the list
      // has focus. Callers of this helper therefore run the click handler themselves.
      List->setCurrentRow(i);
      return true;
    }
  return false;
}

QString WizBgTxtSelected(const QListWidget* List)
{
  const QListWidgetItem* it = List->currentItem();
  // The result is empty when no row is current, for example when the folder held no files.
  return it ? it->text() : QString();
}

} // namespace

TQUIRACDDesignWizBgTxt::TQUIRACDDesignWizBgTxt(QWidget* Parent) : QWidget(Parent), TLocalizerFormBase(this)
{
  setObjectName(QStringLiteral("QUIRACDDesignWizBgTxt"));
  lblTitel = new QLabel(this);
  lblTitel->setObjectName(QStringLiteral("lblTitel"));
  QFont big = lblTitel->font();
  big.setPointSize(16);
  big.setBold(true);
  lblTitel->setFont(big);
  lblTitel->setGeometry(16, 10, 560, 32);
  lblHintergrund = new QLabel(QStringLiteral("Hintergrund"), this);
  lblHintergrund->setObjectName(QStringLiteral("lblHintergrund"));
  lblHintergrund->setGeometry(16, 52, 200, 16);
  lbHintergrund = new QListWidget(this);
  lbHintergrund->setObjectName(QStringLiteral("lbHintergrund"));
  lbHintergrund->setGeometry(16, 70, 200, 140);
  lblTextlayout = new QLabel(QStringLiteral("Textlayout"), this);
  lblTextlayout->setObjectName(QStringLiteral("lblTextlayout"));
  lblTextlayout->setGeometry(16, 220, 200, 16);
  lbTextlayout = new QListWidget(this);
  lbTextlayout->setObjectName(QStringLiteral("lbTextlayout"));
  lbTextlayout->setGeometry(16, 238, 200, 150);
  lblVorschau = new QLabel(QStringLiteral("Vorschau"), this);
  lblVorschau->setObjectName(QStringLiteral("lblVorschau"));
  lblVorschau->setGeometry(232, 52, 200, 16);
  panVorschau = new QWidget(this);
  panVorschau->setObjectName(QStringLiteral("panVorschau"));
  panVorschau->setGeometry(232, 70, 340, 318);
  pbVorschau = new TWizzardPaintBox(panVorschau);
  pbVorschau->setObjectName(QStringLiteral("pbVorschau"));
  pbVorschau->setGeometry(0, 0, 340, 318);
  pbVorschau->OnPaint = [this](platform::Canvas& C) { pbVorschauPaint(C); };
  lblHintergrund->setBuddy(lbHintergrund);
  lblTextlayout->setBuddy(lbTextlayout);

  connect(lbHintergrund, &QListWidget::itemClicked, this,
          [this] { RunCommand([&] { lbHintergrundClick(); }); });
  connect(lbTextlayout, &QListWidget::itemClicked, this,
          [this] { RunCommand([&] { lbTextlayoutClick(); }); });
  // Keyboard moves select as clicks do.
  connect(lbHintergrund, &QListWidget::currentRowChanged, this, [this] {
    // The focus check keeps row changes made by code (fills, SetRegion) from loading twice. Those
    // callers run the handler themselves.
    if (lbHintergrund->hasFocus())
      RunCommand([&] { lbHintergrundClick(); });
  });
  connect(lbTextlayout, &QListWidget::currentRowChanged, this, [this] {
    if (lbTextlayout->hasFocus())
      RunCommand([&] { lbTextlayoutClick(); });
  });
  Loaded();
}

TQUIRACDDesignWizBgTxt::~TQUIRACDDesignWizBgTxt() = default;

void TQUIRACDDesignWizBgTxt::SetRegion(TWizDlgData* R)
{
  Region = R;
  // A null region leaves the lists and any loaded picture as they are. The preview and PaintRegion
  // draw nothing while Region is null.
  if (!R)
    return;
  lblTitel->setText(R->Caption);
  // Each fill first selects row 0, so a stored name that is no longer in the folder leaves the
  // first file chosen.
  FillBackgroundList();
  FillLayoutList();
  TVXRegIniFile& reg = GetRegIniFile();
  const QString section = R->GetRegistrySection();
  // When no value is stored, the default name matches no file, so row 0 stays selected.
  if (WizBgTxtSelect(lbHintergrund,
                     reg.ReadString(section, QStringLiteral("LastBackground"), WizBgTxtNoChoice)))
    lbHintergrundClick();
  if (WizBgTxtSelect(lbTextlayout, reg.ReadString(section, QStringLiteral("LastText"), WizBgTxtNoChoice)))
    lbTextlayoutClick();
}

void TQUIRACDDesignWizBgTxt::FillBackgroundList()
{
  WizBgTxtFill(lbHintergrund,
               WizBgTxtFiles(Region ? Region->GetBackgroundDir() : QString(), QStringLiteral("*.jpg")));
  if (lbHintergrund->count() > 0) {
    lbHintergrund->setCurrentRow(0);
    lbHintergrundClick();
  }
  pbVorschau->update();
}

void TQUIRACDDesignWizBgTxt::FillLayoutList()
{
  WizBgTxtFill(lbTextlayout,
               WizBgTxtFiles(Region ? Region->GetTextDir() : QString(), QStringLiteral("*.Ini")));
  if (lbTextlayout->count() > 0) {
    lbTextlayout->setCurrentRow(0);
    lbTextlayoutClick();
  }
  pbVorschau->update();
}

void TQUIRACDDesignWizBgTxt::lbHintergrundClick()
{
  // The old picture is freed first, so an empty selection or an unreadable file leaves Background
  // null. The preview then shows only the outline and layout.
  Background.Free();
  const QString name = SelectedBackground();
  if (Region && !name.isEmpty())
    Background = LoadPictureDIB(Region->GetBackgroundDir() + name); // null when unreadable
  pbVorschau->update();
}

void TQUIRACDDesignWizBgTxt::lbTextlayoutClick()
{
  // A new group is made for every selection. Without a region or a name, Layout stays empty and
  // nothing is drawn for it.
  Layout.reset();
  const QString name = SelectedLayout();
  if (Region && !name.isEmpty()) {
    Layout = std::make_unique<TWizzardGroup>();
    Layout->LoadFromFile(Region->GetTextDir() + name);
  }
  pbVorschau->update();
}

QString TQUIRACDDesignWizBgTxt::SelectedBackground() const { return WizBgTxtSelected(lbHintergrund); }

QString TQUIRACDDesignWizBgTxt::SelectedLayout() const { return WizBgTxtSelected(lbTextlayout); }

void TQUIRACDDesignWizBgTxt::PaintRegion(TScaleCanvas& Canvas)
{
  if (!Region)
    return;
  platform::Canvas& c = *Canvas.Canvas;
  // These are the device pixels of the region's box, from world (0, 0) to (Width, Height),
  // relative to the canvas's current origin.
  const int x0 = Canvas.XToDevice(0), y0 = Canvas.YToDevice(0);
  const int x1 = Canvas.XToDevice(Region->Width), y1 = Canvas.YToDevice(Region->Height);
  c.GetBrush().Color = clWhite;
  c.GetBrush().Style = platform::BrushStyle::Solid;
  if (!Background.IsNull()) {
    // The clip limits the stretched picture to the region's shape. It is removed afterwards so the
    // outline and layout are drawn unclipped.
    const platform::Region clip = Region->GetRegion(Canvas);
    c.SelectClipRgn(&clip);
    // The whole picture stretched 2 pixels beyond the box, proportions not kept.
    const QImage& img = Background.Image();
    c.StretchBlt(TRect(x0 - 2, y0 - 2, x1 + 2, y1 + 2), img, img.rect(), platform::SRCCOPY);
    c.SelectClipRgn(nullptr);
  }
  // The outline is drawn with a clear brush, over the picture.
  c.GetBrush().Style = platform::BrushStyle::Clear;
  Region->DrawOutline(Canvas);
  // The layout is drawn last, on top, scaled to the region's width and height.
  if (Layout)
    Layout->PaintScaled(Canvas, Region->Width, Region->Height);
}

void TQUIRACDDesignWizBgTxt::pbVorschauPaint(platform::Canvas& C)
{
  // The whole box is filled white first, so it is cleared even when there is no region.
  const int w = pbVorschau->width(), h = pbVorschau->height();
  C.GetBrush().Color = clWhite;
  C.GetBrush().Style = platform::BrushStyle::Solid;
  C.FillRect(TRect(0, 0, w, h));
  if (!Region)
    return;
  TScaleCanvas s(&C);
  s.Reset(sdScreen);
  // The zoom fits the region's longer side into the box width less 30 pixels. For example, if that
  // side measures 620 pixels, the zoom is 310 / 620 = 0.5. A size of 0 skips the zoom and avoids
  // dividing by zero.
  const int size = s.MMToPixels(std::max(Region->Width, Region->Height));
  if (size > 0)
    s.SetZoom(float(w - 30) / float(size));
  // The scroll splits the difference between the region's pixel size and the box evenly. For
  // example, 300 against 340 gives (300 − 340) / 2 = −20.
  s.SetScrollX((s.MMToPixels(Region->Width) - w) / 2);
  s.SetScrollY((s.MMToPixels(Region->Height) - h) / 2);
  PaintRegion(s);
}
