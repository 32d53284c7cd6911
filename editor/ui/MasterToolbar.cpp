// The main window's tool palette, formatting toolbar, colour toolbar and
// status bar: their controls at their designed places, the palette's part of
// the command refresh, and the handlers that format the selection of the
// active design.
#include "core/FillData.h"
#include "core/Localizer.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/FormUtils.h"
#include "core/ui/PropertyPageContainer.h"
#include "core/ui/SpeedButton.h"
#include "core/ui/VXColorPopupButton.h"
#include "core/ui/VXMenuSpacer.h"
#include "core/ui/VXPenWidthButton.h"
#include "core/ui/ZRTColorToolbar.h"
#include "core/ui/ZRTTBComboBox.h"
#include "document/Bild32.h"
#include "document/EinzelEtikett.h"
#include "document/Etikett.h"
#include "editor/SnapGrid.h"
#include "editor/ToolPalette.h"
#include "editor/ui/AutoFormPopupButton.h"
#include "editor/ui/Child.h"
#include "editor/ui/Master.h"
#include "editor/ui/ToolbarGlyphs.h"
#include "editor/ui/VXRastenButton2.h"
#include "editor/ui/VXStatusBar.h"
#include "pictures/ui/DlgSelGrafik.h"
#include "platform/Services.h"

#include <QAbstractItemView>
#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QStatusTipEvent>
#include <QTimer>

namespace {

// Designed places of the toolbar's controls: two rows, the dividers 8 wide.
struct TPlace
{
  // Object name that PlaceOf compares against, followed by the control's geometry in toolbar
  // pixels.
  const char* Name;
  int X, Y, W, H;
};

// Every toolbar control placed through Place(*PlaceOf(...)) needs an entry here, because PlaceOf's
// result is dereferenced without a check; BtnHTMLHelp's X of 0 is overwritten by panToolbarResize.
const TPlace ToolbarPlaces[] = {
  // row 1
  {"cmdNeu", 4, 4, 24, 22},
  {"cmdOeffnen", 28, 4, 24, 22},
  {"cmdSpeichern", 52, 4, 24, 22},
  {"VXMenuSpacer1", 76, 4, 8, 22},
  {"cmdDrucken", 84, 4, 24, 22},
  {"VXMenuSpacer2", 108, 4, 8, 22},
  {"cmdAusschneiden", 116, 4, 24, 22},
  {"cmdKopieren", 140, 4, 24, 22},
  {"cmdEinfuegen", 164, 4, 24, 22},
  {"VXMenuSpacer3", 188, 4, 8, 22},
  {"cmdZurueck", 196, 4, 24, 22},
  {"VXMenuSpacer4", 220, 4, 8, 22},
  {"cmdZoomIn", 228, 4, 24, 22},
  {"cmdZoomOut", 252, 4, 24, 22},
  {"VXMenuSpacer5", 276, 4, 8, 22},
  {"cmdDruckerrand", 284, 4, 24, 22},
  {"cmdGitter", 308, 4, 24, 22},
  {"VXMenuSpacer6", 332, 4, 8, 22},
  {"RastenBtn", 340, 4, 68, 22},
  {"VXMenuSpacer7", 408, 4, 8, 22},
  {"colpopPen", 416, 4, 36, 22},
  {"VXPenWidthButton1", 452, 4, 58, 22},
  {"VXMenuSpacer8", 511, 4, 8, 22},
  {"colpopBrush", 520, 4, 36, 22},
  {"VXMenuSpacer9", 556, 4, 8, 22},
  {"cmdClipRing", 564, 4, 24, 22},
  {"cmdFeldliste", 588, 4, 24, 22},
  {"cmdDacelHomepage", 612, 4, 62, 22},
  {"cmdZurmaHomepage", 656, 4, 64, 48},
  {"BtnHTMLHelp", 0, 4, 22, 22}, // right end, placed by panToolbarResize
  // row 2
  {"cbFontName", 4, 34, 152, 20},
  {"cbFontSize", 163, 34, 44, 20},
  {"colpopFont", 216, 33, 36, 22},
  {"VXMenuSpacer10", 252, 33, 8, 22},
  {"cmdFett", 260, 33, 24, 22},
  {"cmdKursiv", 284, 33, 24, 22},
  {"cmdUnderline", 308, 33, 24, 22},
  {"VXMenuSpacer11", 332, 33, 8, 22},
  {"cmdHLeft", 340, 33, 24, 22},
  {"cmdHCenter", 364, 33, 24, 22},
  {"cmdHRight", 388, 33, 24, 22},
  {"cmdHFull", 412, 33, 24, 22},
  {"VXMenuSpacer12", 436, 33, 8, 22},
  {"cmdVTop", 444, 33, 24, 22},
  {"cmdVCenter", 468, 33, 24, 22},
  {"cmdVBottom", 492, 33, 24, 22},
  {"VXMenuSpacer13", 516, 33, 8, 22},
  {"cmdEinsNachHinten", 524, 33, 24, 22},
  {"cmdGanzNachHinten", 548, 33, 24, 22},
  {"cmdGanzNachVorn", 572, 33, 24, 22},
  {"cmdEinsNachVorn", 596, 33, 24, 22},
  {"VXMenuSpacer14", 620, 33, 8, 22},
};

// Covers both rows: the second row starts at y 33 with 22-high controls, so it ends at 55.
constexpr int ToolbarHeight = 57;
// Palette buttons are 24 wide and LayoutToolPalette moves them to x 2, which leaves a margin on
// both sides.
constexpr int PaletteWidth = 29;
constexpr int StatusBarHeight = 20;

// Style and alignment buttons: hint, group, whether the group may be all up.
struct TFormatButton
{
  const char* Name;
  const char* Hint;
  // Buttons with the same index act together; indices 1 and 2 are the horizontal and vertical
  // alignment sets, while 3, 4 and 5 each hold a single style button. BuildFormatToolbar sends
  // groups 3 and above to FontStyleClick.
  int Group;
  // True only for the style buttons, so they can be switched off. In each alignment set, one
  // button stays down.
  bool AllowAllUp;
};

// The order inside each alignment set runs left to right and matches the indices that
// SetToolbarAlignment and TextAlignClick use (0 left/top, and so on).
const TFormatButton FormatButtons[] = {
  {"cmdFett", "Fett", 3, true},
  {"cmdKursiv", "Kursiv", 4, true},
  {"cmdUnderline", "Unterstrichen", 5, true},
  {"cmdHLeft", "linksbündig", 1, false},
  {"cmdHCenter", "zentriert", 1, false},
  {"cmdHRight", "rechtsbündig", 1, false},
  {"cmdHFull", "Blocksatz", 1, false},
  {"cmdVTop", "vertikal oben", 2, false},
  {"cmdVCenter", "vertikal zentriert", 2, false},
  {"cmdVBottom", "vertikal unten", 2, false},
};

// Toggle groups of the document commands on the toolbar (all may be up).
const struct
{
  const char* Name;
  // Each command has its own index from 6 to 10, and BuildFormatToolbar sets AllowAllUp on it, so
  // each behaves as an independent on/off toggle.
  int Group;
} CommandGroups[] = {
  {"cmdDruckerrand", 6}, {"cmdGitter", 7}, {"cmdFeldliste", 8}, {"cmdClipRing", 9}, {"BtnHTMLHelp", 10},
};

// The document commands of the toolbar, bound to the window's commands.
const char* const CommandButtons[] = {
  "cmdNeu",           "cmdOeffnen",   "cmdSpeichern",      "cmdDrucken",        "cmdAusschneiden",
  "cmdKopieren",      "cmdEinfuegen", "cmdZurueck",        "cmdZoomIn",         "cmdZoomOut",
  "cmdDruckerrand",   "cmdGitter",    "cmdClipRing",       "cmdFeldliste",      "cmdDacelHomepage",
  "cmdZurmaHomepage", "BtnHTMLHelp",  "cmdEinsNachHinten", "cmdGanzNachHinten", "cmdGanzNachVorn",
  "cmdEinsNachVorn",
};

// Controls that the refresh enables whenever a document window is open.
const char* const AlwaysEnabledControls[] = {
  "RastenBtn",  "colpopPen", "VXPenWidthButton1", "colpopBrush",  "cbFontName", "cbFontSize",
  "colpopFont", "cmdFett",   "cmdKursiv",         "cmdUnderline", "cmdHLeft",   "cmdHCenter",
  "cmdHRight",  "cmdHFull",  "cmdVTop",           "cmdVCenter",   "cmdVBottom",
};

// Builds 34 sizes: 2 to 12 in steps of 1 (11), 14 to 36 in steps of 2 (12), 40 to 64 in steps of 4
// (7), then four fixed larger sizes.
QStringList FontSizeItems()
{
  QStringList out;
  for (int s = 2; s <= 12; ++s)
    out << QString::number(s);
  for (int s = 14; s <= 36; s += 2)
    out << QString::number(s);
  for (int s = 40; s <= 64; s += 4)
    out << QString::number(s);
  out << QStringLiteral("72") << QStringLiteral("80") << QStringLiteral("88") << QStringLiteral("96");
  return out;
}

// Uses the table geometry exactly, so the table's height wins over the widget's own size hint.
void Place(QWidget* W, const TPlace& P) { W->setGeometry(P.X, P.Y, P.W, P.H); }

// Linear search by object name; returns nullptr for a name that is not in ToolbarPlaces.
const TPlace* PlaceOf(const QString& Name)
{
  for (const TPlace& p : ToolbarPlaces)
    if (Name == QLatin1String(p.Name))
      return &p;
  return nullptr;
}

// Sunken one-pixel horizontal line. A null Name leaves the frame unnamed, so panToolbarResize
// cannot find it; the palette's bevel is unnamed for this reason.
QFrame* Bevel(QWidget* Parent, const char* Name)
{
  auto* b = new QFrame(Parent);
  if (Name)
    b->setObjectName(QString::fromLatin1(Name));
  b->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  b->setLineWidth(1);
  return b;
}

} // namespace

// Searches the palette before the toolbar, and recursively within each, so the first match wins. A
// panel that is not built yet is skipped. Returns nullptr when no panel has the name.
QWidget* TMaster::Control(const QString& Name) const
{
  for (QWidget* panel : {FPalette, FToolbar})
    if (panel)
      if (auto* w = panel->findChild<QWidget*>(Name))
        return w;
  return nullptr;
}

// Returns nullptr both for unknown names and for controls that are not speed buttons; the callers
// in this file dereference the result directly.
TSpeedButton* TMaster::SpeedButton(const QString& Name) const
{
  return qobject_cast<TSpeedButton*>(Control(Name));
}

// --- building ----------------------------------------------------------------------------

void TMaster::BuildToolPalette(QWidget* Parent)
{
  // Must be set before LayoutToolPalette, RefreshPalette or any SpeedButton lookup of a palette
  // name.
  FPalette = Parent;
  FPalette->setFixedWidth(PaletteWidth);
  // Presses on the buttons stay with them; the background's come here.
  FPalette->installEventFilter(this);
  Bevel(FPalette, nullptr)->setGeometry(0, 0, PaletteWidth, 2);
  const TEditionSettings& e = Edition();
  for (const TPaletteButton& p : PaletteButtons) {
    const QString name = QString::fromLatin1(p.Name);
    TSpeedButton* b = nullptr;
    // The auto-shape button does not select a tool on click: it reports a chosen shape class or a
    // cancel through its own callbacks.
    if (name == QLatin1String("cmdAutoForm")) {
      cmdAutoForm = new TAutoFormPopupButton(FPalette);
      cmdAutoForm->OnAutoFormSelect = [this](QObject*, const QString& N) { cmdAutoFormAutoFormSelect(N); };
      cmdAutoForm->OnCancelSelect = [this](QObject*) { cmdAutoFormCancelSelect(); };
      b = cmdAutoForm;
    } else {
      b = new TSpeedButton(FPalette);
      // Ordinary tool buttons convert their tag into a draw state of the active document through
      // UpdateDrawState.
      QObject::connect(b, &QAbstractButton::clicked, this,
                       [this, b] { RunCommand([&] { UpdateDrawState(b); }); });
    }
    b->setObjectName(name);
    b->SetTag(p.Tag);
    // All tool buttons share group index 1, which sets them apart from the toolbar's groups.
    b->SetGroupIndex(1);
    b->SetFlat(true);
    b->SetGlyph(ToolbarGlyph(name));
    b->resize(24, 24);
    SetHint(b, QString::fromUtf8(p.Hint));
    // Visibility depends on the edition: All always shows, None always hides, and the tool entries
    // follow their edition flags. LayoutToolPalette skips hidden buttons, and so does
    // RefreshPalette's mirroring unless the entry's mirror mode is Always.
    bool shown = false;
    switch (p.Shown) {
    case TToolShown::All: shown = true; break;
    case TToolShown::None: shown = false; break;
    case TToolShown::CounterTool: shown = e.ShowCounterTool; break;
    case TToolShown::BarcodeTool: shown = e.ShowBarcodeTool; break;
    case TToolShown::RotateTextTool: shown = e.ShowRotateTextTool; break;
    }
    b->setVisible(shown);
  }
  // Three spacers, 8 high; PaletteStackOrder decides where they go between the buttons.
  for (const char* n : {"msVert1", "msVert2", "msVert3"}) {
    auto* s = new TVXMenuSpacer(FPalette);
    s->setObjectName(QString::fromLatin1(n));
    s->SetOrientation(soHorz);
    s->resize(24, 8);
  }
  // Starts with the arrow tool down. This needs cmdPfeil among PaletteButtons, since the lookup is
  // dereferenced.
  SpeedButton(QStringLiteral("cmdPfeil"))->SetDown(true);
}

void TMaster::LayoutToolPalette()
{
  // Stacks each visible named widget at x 2, going downward from y 4. For example, two 24-high
  // buttons followed by an 8-high spacer land at 4, 28 and 52, and the next widget lands at 60.
  // Names that are missing or hidden take no space.
  int y = 4;
  for (const char* n : PaletteStackOrder) {
    QWidget* w = FPalette->findChild<QWidget*>(QString::fromLatin1(n));
    if (!w || w->isHidden())
      continue;
    w->move(2, y);
    y += w->height();
  }
}

void TMaster::BuildFormatToolbar()
{
  // FToolbar is not assigned here, so it must already exist; the filter lets eventFilter react to
  // its resizes.
  FToolbar->setFixedHeight(ToolbarHeight);
  FToolbar->installEventFilter(this);
  // The 800 widths are only initial values; panToolbarResize stretches both bevels to the
  // toolbar's real width.
  Bevel(FToolbar, "bvToolbar1")->setGeometry(0, 0, 800, 2);
  Bevel(FToolbar, "bvToolbar2")->setGeometry(0, 28, 800, 2);

  // The document commands.
  for (const char* n : CommandButtons) {
    const QString name = QString::fromLatin1(n);
    auto* b = new TSpeedButton(FToolbar);
    b->setObjectName(name);
    b->SetFlat(true);
    for (const auto& g : CommandGroups)
      if (name == QLatin1String(g.Name)) {
        b->SetGroupIndex(g.Group);
        b->SetAllowAllUp(true);
      }
    b->SetGlyph(ToolbarGlyph(name));
    // Without a glyph, the button shows the bound action's icon text instead.
    if (b->Glyph().isNull())
      b->setText(Action(name)->iconText());
    else
      // The language files name these buttons too; a button with a picture
      // keeps that caption as a property instead of squeezing it beside the
      // picture.
      b->setProperty("Caption", QString());
    // Because the button is bound to the window action, RefreshPalette disables such buttons
    // through the action rather than through the widget.
    b->BindAction(Action(name));
    Place(b, *PlaceOf(name));
  }

  // Fonts.
  cbFontName = new TZRTTBFontComboBox(FToolbar);
  cbFontName->setObjectName(QStringLiteral("cbFontName"));
  cbFontName->SetItemHeight(14);
  cbFontSize = new TZRTTBComboBox(FToolbar);
  cbFontSize->setObjectName(QStringLiteral("cbFontSize"));
  cbFontSize->SetOwnerDraw(true);
  cbFontSize->SetItemHeight(14);
  cbFontSize->addItems(FontSizeItems());
  cbFontName->SetFontName(QStringLiteral("Arial"));
  // findText("10") finds index 8 in FontSizeItems (2 through 10 are its first nine entries).
  cbFontSize->setCurrentIndex(cbFontSize->findText(QStringLiteral("10")));
  // Keeps each combo's own height and takes only the position and width from the table.
  for (QComboBox* c : std::initializer_list<QComboBox*>{cbFontName, cbFontSize}) {
    const TPlace* p = PlaceOf(c->objectName());
    // The height follows the font.
    c->setGeometry(p->X, p->Y, p->W, c->height());
  }
  // activated fires on user choices only, so the programmatic updates in SetToolbarFontName and
  // SetToolbarFontSize do not write back to the design.
  connect(cbFontName, &QComboBox::activated, this, [this] { RunCommand([&] { cbFontNameChange(); }); });
  connect(cbFontSize, &QComboBox::activated, this, [this] { RunCommand([&] { cbFontSizeClick(); }); });
  // Closing either list returns the keyboard to the document window.
  cbFontName->OnCloseUp = [this](QObject*) { FocusActiveChild(); };
  cbFontSize->OnCloseUp = [this](QObject*) { FocusActiveChild(); };

  for (const TFormatButton& f : FormatButtons) {
    const QString name = QString::fromLatin1(f.Name);
    auto* b = new TSpeedButton(FToolbar);
    b->setObjectName(name);
    b->SetFlat(true);
    b->SetGroupIndex(f.Group);
    b->SetAllowAllUp(f.AllowAllUp);
    b->SetGlyph(ToolbarGlyph(name));
    SetHint(b, QString::fromUtf8(f.Hint));
    Place(b, *PlaceOf(name));
    // Style buttons pass themselves so FontStyleClick knows which style changed; alignment buttons
    // all go to TextAlignClick, which reads the whole set.
    if (f.Group >= 3)
      connect(b, &QAbstractButton::clicked, this, [this, b] { RunCommand([&] { FontStyleClick(b); }); });
    else
      connect(b, &QAbstractButton::clicked, this, [this] { RunCommand([&] { TextAlignClick(); }); });
  }
  // The initial state of left and top matches the 0,0 that TextAlignClick derives when nothing
  // else is down.
  SpeedButton(QStringLiteral("cmdHLeft"))->SetDown(true);
  SpeedButton(QStringLiteral("cmdVTop"))->SetDown(true);

  // Colours, pen width and grid.
  auto colour = [this](const char* Name, TColorButtonStyle Style, const char* Hint) {
    auto* c = new TVXColorPopupButton(FToolbar);
    c->setObjectName(QString::fromLatin1(Name));
    c->SetColorButtonStyle(Style);
    SetHint(c, QString::fromUtf8(Hint));
    Place(c, *PlaceOf(c->objectName()));
    return c;
  };
  colpopPen = colour("colpopPen", cbsPen, "Stiftfarbe");
  colpopBrush = colour("colpopBrush", cbsBrush, "Füllung");
  // Colour 1 is the same value that ccNone assigns as a fill in colpopBrushMenuButtonClick.
  colpopBrush->SetColor(1);
  colpopFont = colour("colpopFont", cbsFont, "Textfarbe");
  colpopPen->OnColorChange = [this](QObject*, TColor C) { ccbStiftColorChange(C); };
  colpopBrush->OnColorChange = [this](QObject*, TColor C) { ccbBrushColorChange(C); };
  colpopFont->OnColorChange = [this](QObject*, TColor C) { ccbFontColorChange(C); };
  colpopPen->OnMenuButtonClick = [this](QObject*, int I) { colpopPenMenuButtonClick(I); };
  colpopBrush->OnMenuButtonClick = [this](QObject*, int I) { colpopBrushMenuButtonClick(I); };
  colpopFont->OnMenuButtonClick = [this](QObject*, int I) { colpopFontMenuButtonClick(I); };

  VXPenWidthButton1 = new TVXPenWidthButton(FToolbar);
  VXPenWidthButton1->setObjectName(QStringLiteral("VXPenWidthButton1"));
  VXPenWidthButton1->SetPenWidth(0.1);
  SetHint(VXPenWidthButton1, QStringLiteral("Stiftdicke"));
  Place(VXPenWidthButton1, *PlaceOf(VXPenWidthButton1->objectName()));
  VXPenWidthButton1->OnPenWidthChange = [this](QObject*, double W) { VXPenWidthButton1PenWidthChange(W); };

  RastenBtn = new TVXRastenButton2(FToolbar);
  RastenBtn->setObjectName(QStringLiteral("RastenBtn"));
  RastenBtn->SetFlat(true);
  RastenBtn->SetGitterWeite(1);
  SetHint(RastenBtn, QStringLiteral("Rasterweite"));
  Place(RastenBtn, *PlaceOf(RastenBtn->objectName()));
  RastenBtn->OnGWChange = [this](QObject*, double V) { GitterweiteChange(V); };

  // Creates VXMenuSpacer1 to VXMenuSpacer14, each of which must have a table entry.
  for (int i = 1; i <= 14; ++i) {
    auto* s = new TVXMenuSpacer(FToolbar);
    s->setObjectName(QStringLiteral("VXMenuSpacer%1").arg(i));
    Place(s, *PlaceOf(s->objectName()));
  }
  // Runs once here so the bevels and the help button match the width the toolbar already has.
  panToolbarResize();
}

void TMaster::panToolbarResize()
{
  // The help button is kept 2 pixels from the right edge: a width of 800 and a 22-wide button give
  // x 776.
  const int w = FToolbar->width();
  if (auto* b = FToolbar->findChild<QWidget*>(QStringLiteral("bvToolbar1")))
    b->setGeometry(0, 0, w, 2);
  if (auto* b = FToolbar->findChild<QWidget*>(QStringLiteral("bvToolbar2")))
    b->setGeometry(0, 28, w, 2);
  if (auto* help = FToolbar->findChild<TSpeedButton*>(QStringLiteral("BtnHTMLHelp")))
    help->move(w - help->width() - 2, 4);
}

bool TMaster::eventFilter(QObject* Watched, QEvent* Event)
{
  // Returns the base result, so neither resizes nor palette presses are consumed here; presses on
  // the palette's buttons go to the buttons, not to FPalette.
  if (Watched == FToolbar && Event->type() == QEvent::Resize)
    RunCommand([&] { panToolbarResize(); });
  if (Watched == FPalette && Event->type() == QEvent::MouseButtonPress) {
    // A MouseButtonPress event is always a QMouseEvent, so the cast matches the type checked
    // above.
    const auto* m = static_cast<QMouseEvent*>(Event);
    RunCommand([&] { panWerkzeugMouseDown(m->button(), m->modifiers()); });
  }
  return QMainWindow::eventFilter(Watched, Event);
}

// --- status bar, focus, moving --------------------------------------------------------------

void TMaster::SetStatusText(const QString& Text)
{
  // Does nothing until the status bar exists; the leading blank keeps the text off the bar's edge.
  if (VXStatusBar1)
    VXStatusBar1->SetSimpleText(QStringLiteral(" ") + Text);
}

// Activates the sub-window that holds the active child, enables and shows both, then gives the
// child focus. Any exception is swallowed.
void TMaster::FocusActiveChild()
{
  try {
    TChild* c = ActiveChild();
    if (!c)
      return;
    for (QMdiSubWindow* w : FMdiArea->subWindowList())
      if (w->widget() == c) {
        FMdiArea->setActiveSubWindow(w);
        w->setEnabled(true);
        w->show();
      }
    c->setEnabled(true);
    c->show();
    c->setFocus(Qt::OtherFocusReason);
  } catch (...) {
    // Only a convenience: the keyboard stays where it is.
  }
}

void TMaster::moveEvent(QMoveEvent* Event)
{
  QMainWindow::moveEvent(Event);
  // Ignores moves while the window is not visible, such as during setup, and restarts the timer on
  // every move event.
  if (isVisible() && FMoveSizeTimer) {
    MovingOrSizing = true;
    FMoveSizeTimer->start();
  }
}

void TMaster::resizeEvent(QResizeEvent* Event)
{
  QMainWindow::resizeEvent(Event);
  if (isVisible() && FMoveSizeTimer) {
    MovingOrSizing = true;
    FMoveSizeTimer->start();
  }
}

// Clears the flag set by moveEvent and resizeEvent, then redraws the work area of every child
// window.
void TMaster::EndMoveOrSize()
{
  if (FMoveSizeTimer)
    FMoveSizeTimer->stop();
  MovingOrSizing = false;
  for (TChild* c : Children())
    c->InvalidateWorkArea();
}

void TMaster::FormActivate() { UpdatePasteCommands(); }

void TMaster::UpdatePasteCommands()
{
  // With no document open, the paste commands keep whatever state they have.
  if (ChildCount() == 0)
    return;
  // An empty ClipboardCanPaste callback counts as nothing to paste. The toolbar action and the
  // menu action are switched together.
  const bool canPaste = ClipboardCanPaste && ClipboardCanPaste();
  for (const char* name : {"cmdEinfuegen", "mnuEinfuegen"})
    Action(QString::fromLatin1(name))->setEnabled(canPaste);
}

// --- refresh ----------------------------------------------------------------------------------

void TMaster::RefreshPalette()
{
  TChild* c = ActiveChild();
  // With no document, every palette and toolbar control goes off except New and Open. Bound
  // buttons are disabled through their action, so the menu entries follow as well.
  if (!c) {
    for (QWidget* w : FPalette->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      w->setEnabled(false);
    for (QWidget* w : FToolbar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      auto* b = qobject_cast<TSpeedButton*>(w);
      if (b && b->BoundAction())
        b->BoundAction()->setEnabled(false);
      else
        w->setEnabled(false);
    }
    Action(QStringLiteral("cmdNeu"))->setEnabled(true);
    Action(QStringLiteral("cmdOeffnen"))->setEnabled(true);
    return;
  }
  for (QWidget* w : FPalette->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    w->setEnabled(true);
  // Entries with Never are not touched. Always mirrors the draw state even onto a hidden button;
  // any other mode presses only a visible button.
  for (const TPaletteButton& p : PaletteButtons) {
    if (p.Mirror == TToolMirror::Never)
      continue;
    TSpeedButton* b = SpeedButton(QString::fromLatin1(p.Name));
    // For example, if the child is in the state of a hidden entry that is not Always, that button
    // stays up.
    b->SetDown(c->DrawState == p.Tool && (p.Mirror == TToolMirror::Always || !b->isHidden()));
  }
  // The document window's own enabling (UpdateCommands) follows; these are
  // enabled whenever a document is open.
  for (const char* n : AlwaysEnabledControls)
    Control(QString::fromLatin1(n))->setEnabled(true);
}

// --- palette ----------------------------------------------------------------------------------

void TMaster::UpdateDrawState(QObject* Sender)
{
  // Does nothing without an active child or when the sender is not a speed button; a negative
  // TagToDrawState result means the tag has no draw state.
  TChild* c = ActiveChild();
  auto* b = qobject_cast<TSpeedButton*>(Sender);
  if (!c || !b)
    return;
  const int state = TagToDrawState(b->Tag());
  if (state >= 0)
    c->SetDrawState(TDrawState(state));
}

void TMaster::panWerkzeugMouseDown(Qt::MouseButton, Qt::KeyboardModifiers Shift)
{
  // Only a Shift-press on the palette background resets the window to 800 by 600.
  if (!(Shift & Qt::ShiftModifier))
    return;
  // A maximised window would keep its size.
  showNormal();
  resize(800, 600);
}

void TMaster::cmdLumareClick()
{
  TChild* c = ActiveChild();
  if (!c)
    return;
  // Whatever happens, the chooser has covered the work area.
  struct RepaintAtEnd
  {
    TMaster* M;
    ~RepaintAtEnd()
    {
      if (TChild* a = M->ActiveChild())
        a->InvalidateWorkArea();
    }
  } repaint{this};
  QString fileName;
  if (!ExecuteSelectPictureDlg(this, fileName))
    return;
  // The arrow tool is selected once a file has been chosen, even if no picture is added in the
  // end.
  SelectArrowTool();
  TEinzelEtikett* d = c->ActiveDesign();
  if (!d)
    return;
  // Held by unique_ptr, so a picture that fails to load is discarded when this function returns.
  auto picture = std::make_unique<TBild32>(c->Context());
  {
    // The wait cursor lasts only for the load.
    platform::WaitCursor wait;
    if (!picture->LoadFromFile(fileName))
      return;
  }
  d->ShowTrackers(false);
  // A landscape label swaps the two sides. For a label with Breite 100 and Hoehe 50, w becomes 50
  // and h becomes 100, giving a centre of (25, 50) and a box of 45 by 90.
  double w = c->Etikett().Breite, h = c->Etikett().Hoehe;
  if (c->Etikett().Quer)
    std::swap(w, h);
  picture->SetCenterX(w / 2);
  picture->SetCenterY(h / 2);
  picture->SetWidth(w * 0.9);
  picture->SetHeight(h * 0.9);
  picture->AdjustToPicture();
  // Ownership passes to the design; the trackers stay hidden while the figure is added.
  d->AddFigure(std::move(picture), true);
  d->ShowTrackers(true);
  // Marks both the window and the design as modified before the commands are refreshed.
  c->SetModified(true);
  d->SetModified(true);
  c->RefreshCommands();
}

void TMaster::mnuVordruckeClick() { platform::ShowMessage(QStringLiteral("Bestellschein laden")); }

void TMaster::SelectArrowTool()
{
  // Presses the arrow and applies its draw state to the active document at the same time.
  TSpeedButton* arrow = SpeedButton(QStringLiteral("cmdPfeil"));
  arrow->SetDown(true);
  UpdateDrawState(arrow);
}

void TMaster::cmdAutoFormAutoFormSelect(const QString& ClassName)
{
  TChild* c = ActiveChild();
  if (!c)
    return;
  // The class name is stored before the state is switched to AutoForm.
  c->AutoShapeClass = ClassName;
  c->SetDrawState(TDrawState::AutoForm);
}

void TMaster::cmdAutoFormCancelSelect()
{
  TChild* c = ActiveChild();
  if (!c)
    return;
  // A cancelled shape choice returns to the select state with the arrow pressed.
  c->SetDrawState(TDrawState::Select);
  SpeedButton(QStringLiteral("cmdPfeil"))->SetDown(true);
}

// --- what the designs read and mirror ---------------------------------------------------------

TColor TMaster::PenButtonColor() const { return colpopPen ? colpopPen->Color() : 0; }

// Leaves cbFontName unchanged, and activated does not fire, so the design is not written back to.
void TMaster::SetToolbarFontName(const QString& Name) { cbFontName->SetFontName(Name); }

void TMaster::SetToolbarFontSize(const QString& Size)
{
  // The figures give one-digit sizes with a leading blank; the list holds
  // them without.
  const QString size = Size.trimmed();
  // An unknown size is added at the end: "13" would follow "96", so the list is then no longer in
  // order.
  int i = cbFontSize->findText(size);
  if (i < 0) {
    cbFontSize->addItem(size);
    i = cbFontSize->count() - 1;
  }
  cbFontSize->setCurrentIndex(i);
}

void TMaster::SetToolbarFontStyle(bool Bold, bool Italic, bool Underline)
{
  SpeedButton(QStringLiteral("cmdFett"))->SetDown(Bold);
  SpeedButton(QStringLiteral("cmdKursiv"))->SetDown(Italic);
  SpeedButton(QStringLiteral("cmdUnderline"))->SetDown(Underline);
}

void TMaster::SetToolbarAlignment(int H, int V)
{
  static const char* const hs[] = {"cmdHLeft", "cmdHCenter", "cmdHRight", "cmdHFull"};
  static const char* const vs[] = {"cmdVTop", "cmdVCenter", "cmdVBottom"};
  // An index outside the range leaves that set as it is.
  if (H >= 0 && H <= 3)
    SpeedButton(QString::fromLatin1(hs[H]))->SetDown(true);
  if (V >= 0 && V <= 2)
    SpeedButton(QString::fromLatin1(vs[V]))->SetDown(true);
}

// --- formatting handlers ----------------------------------------------------------------------

void TMaster::ForDesign(const std::function<void(TEinzelEtikett&)>& Op)
{
  // Does nothing without an active child or design; after the operation, the work area is redrawn.
  TChild* c = ActiveChild();
  if (!c)
    return;
  if (TEinzelEtikett* d = c->ActiveDesign()) {
    Op(*d);
    c->InvalidateWorkArea();
  }
}

void TMaster::cbFontNameChange()
{
  const QString name = cbFontName->GetFontName();
  ForDesign([&](TEinzelEtikett& D) { D.SetFontName(name); });
}

void TMaster::cbFontNameFontChange(const QString& Name)
{
  ForDesign([&](TEinzelEtikett& D) { D.SetFontName(Name); });
  // While the font list is open, focus stays with it; OnCloseUp hands focus back later.
  if (!cbFontName->view()->isVisible())
    FocusActiveChild();
}

void TMaster::cbFontSizeClick()
{
  bool ok = false;
  int size = cbFontSize->currentText().trimmed().toInt(&ok);
  // Text that is not a number, such as an empty field, falls back to size 8.
  if (!ok)
    size = 8;
  ForDesign([&](TEinzelEtikett& D) { D.SetFontSize(size); });
}

void TMaster::FontStyleClick(QObject* Sender)
{
  // Bits 1, 2 and 4 give the full bold, italic and underline state; changed gives 1, 2 or 3 for
  // the button that was clicked, and 0 otherwise. Bold and underline down after an underline click
  // give bits 5 and changed 3.
  int bits = 0;
  if (SpeedButton(QStringLiteral("cmdFett"))->Down())
    bits |= 1;
  if (SpeedButton(QStringLiteral("cmdKursiv"))->Down())
    bits |= 2;
  if (SpeedButton(QStringLiteral("cmdUnderline"))->Down())
    bits |= 4;
  int changed = 0;
  const QString name = Sender ? Sender->objectName() : QString();
  if (name == QLatin1String("cmdFett"))
    changed = 1;
  else if (name == QLatin1String("cmdKursiv"))
    changed = 2;
  else if (name == QLatin1String("cmdUnderline"))
    changed = 3;
  ForDesign([&](TEinzelEtikett& D) { D.SetFontStyle(bits, changed); });
}

void TMaster::TextAlignClick()
{
  auto down = [this](const char* N) { return SpeedButton(QString::fromLatin1(N))->Down(); };
  // If several buttons read down, the first one tested wins: Full, then Right, then Center,
  // otherwise 0.
  const uint8_t h = down("cmdHFull") ? 3 : down("cmdHRight") ? 2 : down("cmdHCenter") ? 1 : 0;
  const uint8_t v = down("cmdVBottom") ? 2 : down("cmdVCenter") ? 1 : 0;
  ForDesign([&](TEinzelEtikett& D) { D.SetAlignment(h, v); });
}

void TMaster::ccbStiftColorChange(TColor Color)
{
  ForDesign([&](TEinzelEtikett& D) { D.SetPenColor(Color); });
}

void TMaster::ccbBrushColorChange(TColor Color)
{
  ForDesign([&](TEinzelEtikett& D) { D.SetFillColor(Color); });
}

void TMaster::ccbFontColorChange(TColor Color)
{
  ForDesign([&](TEinzelEtikett& D) { D.SetFontColor(Color); });
}

void TMaster::colpopBrushMenuButtonClick(int BtnIndex)
{
  // Other opens the fill dialog in mode 0 and Gradient in mode 1. The dialog edits the shared
  // ToolbarFill, and the design gets it only when the dialog returns true.
  if (BtnIndex == ccOther || BtnIndex == ccGradient) {
    TChild* c = ActiveChild();
    if (!c)
      return;
    // The fill dialog edits the toolbar's fill.
    if (c->ExecuteFillDlg(*ToolbarFill, BtnIndex == ccOther ? 0 : 1))
      ForDesign([&](TEinzelEtikett& D) { D.SetFillData(*ToolbarFill); });
  } else if (BtnIndex == ccNone) {
    ForDesign([&](TEinzelEtikett& D) { D.SetFillColor(1); });
  }
}

void TMaster::colpopPenMenuButtonClick(int BtnIndex)
{
  if (BtnIndex == ccOther) {
    TColor color = colpopPen->Color();
    // The pen dialog also offers "no pen" (colour 1).
    if (ActiveChild() && ExecutePenColorDlg(color)) {
      colpopPen->SetColor(color);
      ccbStiftColorChange(color);
    }
  } else if (BtnIndex == ccNone) {
    ForDesign([&](TEinzelEtikett& D) { D.SetPenColor(1); });
  }
}

void TMaster::colpopFontMenuButtonClick(int BtnIndex)
{
  // Only the Other entry is handled for text colour; no "none" entry is acted on here.
  if (BtnIndex != ccOther)
    return;
  TChild* c = ActiveChild();
  TColor color = colpopFont->Color();
  if (c && c->ExecuteColorDlg(color)) {
    colpopFont->SetColor(color);
    ccbFontColorChange(color);
  }
}

void TMaster::VXPenWidthButton1PenWidthChange(double Width)
{
  // The design takes the width as float, so the double is narrowed.
  ForDesign([&](TEinzelEtikett& D) { D.SetPenWidth(float(Width)); });
}

void TMaster::ZRTColorToolbar1SelectColor(int Typ, TColor Color)
{
  // Typ selects which colour of the design changes; any other value is ignored.
  switch (Typ) {
  case sctPen: ForDesign([&](TEinzelEtikett& D) { D.SetPenColor(Color); }); break;
  case sctFill: ForDesign([&](TEinzelEtikett& D) { D.SetFillColor(Color); }); break;
  case sctFont: ForDesign([&](TEinzelEtikett& D) { D.SetFontColor(Color); }); break;
  default: break;
  }
}

void TMaster::GitterweiteChange(double Value)
{
  // Kept in GitterWeite as well as passed to SetGridStep.
  GitterWeite = Value;
  SetGridStep(Value);
}

void TMaster::VXRastenButton1WinkelChange(double Value) { SetAngleStep(Value); }

void TMaster::cbFuellungMusterMusterChange(uint8_t Style)
{
  // Applies the chosen fill style to the active design and redraws it.
  ForDesign([&](TEinzelEtikett& D) { D.SetFillStyle(Style); });
}
