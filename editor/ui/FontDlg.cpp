#include "editor/ui/FontDlg.h"

#include "core/Localizer.h"
#include "core/ui/VXColorPopupButton.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// The font files name their styles in English; the chooser lists them by
// these names and finds the font by them, so only what is drawn changes.
class TFontStyleDelegate : public QStyledItemDelegate
{
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QString displayText(const QVariant& Value, const QLocale&) const override
  {
    return TranslatedFontStyle(Value.toString());
  }
};

// Qt's font chooser: its style list (the buddy of the second label that
// names a list: family, style) and the read-only field above it (the
// second: family, style).
QListView* FontStyleList(QFontDialog* Dialog)
{
  int lists = 0;
  for (QLabel* l : Dialog->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
    if (auto* v = qobject_cast<QListView*>(l->buddy()); v && ++lists == 2)
      return v;
  return nullptr;
}

QLineEdit* FontStyleEdit(QFontDialog* Dialog)
{
  int edits = 0;
  for (QLineEdit* e : Dialog->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
    if (e->isReadOnly() && ++edits == 2)
      return e;
  return nullptr;
}

void TranslateFontStyles(QFontDialog* Dialog)
{
  QListView* list = FontStyleList(Dialog);
  QLineEdit* edit = FontStyleEdit(Dialog);
  if (!list || !edit)
    return;
  list->setItemDelegate(new TFontStyleDelegate(list));
  QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& Text) {
    const QString shown = TranslatedFontStyle(Text);
    if (shown != Text) {
      const QSignalBlocker block(edit);
      edit->setText(shown);
    }
  });
}

} // namespace

QString TranslatedFontStyle(const QString& Style)
{
  // Spellings of the font files for the words Qt has translations of.
  static const struct
  {
    const char* Font;
    const char* Qt;
  } Spellings[] = {
    {"Regular", "Normal"},
    {"Roman", "Normal"},
    {"Book", "Normal"},
    {"ExtraLight", "Extra Light"},
    {"UltraLight", "Extra Light"},
    {"Ultra Light", "Extra Light"},
    {"SemiBold", "Demi Bold"},
    {"Semibold", "Demi Bold"},
    {"DemiBold", "Demi Bold"},
    {"Semi Bold", "Demi Bold"},
    {"ExtraBold", "Extra Bold"},
    {"UltraBold", "Extra Bold"},
    {"Ultra Bold", "Extra Bold"},
    {"Heavy", "Black"},
  };
  static const char* const Phrases[] = {"Extra Light", "Demi Bold", "Extra Bold"};
  QStringList words = Style.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  QStringList out;
  for (int i = 0; i < words.size(); ++i) {
    QString original = words[i];
    QString word = words[i];
    // Two words that are one style ("Semi Bold", "Extra Light").
    if (i + 1 < words.size()) {
      const QString two = words[i] + QLatin1Char(' ') + words[i + 1];
      bool joined = false;
      for (const auto& s : Spellings)
        if (two.compare(QLatin1String(s.Font), Qt::CaseInsensitive) == 0) {
          word = QLatin1String(s.Qt);
          joined = true;
        }
      for (const char* p : Phrases)
        if (two.compare(QLatin1String(p), Qt::CaseInsensitive) == 0) {
          word = QLatin1String(p);
          joined = true;
        }
      if (joined) {
        original = two;
        ++i;
      }
    }
    for (const auto& s : Spellings)
      if (word.compare(QLatin1String(s.Font), Qt::CaseInsensitive) == 0)
        word = QLatin1String(s.Qt);
    // Without a word of the language's own (English) the font's spelling.
    const QString shown = Localizer().QtText("QFontDatabase", word.toUtf8().constData());
    out << (shown.isEmpty() ? original : shown);
  }
  return out.join(QLatin1Char(' '));
}

QString FontStyleFor(const QString& Family, bool Bold, bool Italic)
{
  const int wanted = Bold ? QFont::Bold : QFont::Normal;
  QString best;
  int bestDistance = 0;
  for (const QString& style : QFontDatabase::styles(Family)) {
    if (QFontDatabase::italic(Family, style) != Italic)
      continue;
    const int distance = qAbs(QFontDatabase::weight(Family, style) - wanted);
    if (best.isEmpty() || distance < bestDistance ||
        (distance == bestDistance && style.size() < best.size())) {
      best = style;
      bestDistance = distance;
    }
  }
  return best;
}

TFontDlg::TFontDlg(QWidget* Parent) : TLocalizerForm(Parent)
{
  setObjectName(QStringLiteral("FontDlg"));
  setWindowTitle(QStringLiteral("Schriftart"));
  auto* v = new QVBoxLayout(this);
  fdSchrift = new QFontDialog(this);
  fdSchrift->setObjectName(QStringLiteral("fdSchrift"));
  fdSchrift->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog |
                        QFontDialog::ScalableFonts);
  // Shown inside this window, not as a window of its own.
  fdSchrift->setWindowFlags(Qt::Widget);
  fdSchrift->setSizeGripEnabled(false);
  TranslateFontStyles(fdSchrift);
  laFarbe = new QLabel(QStringLiteral("Farbe"), this);
  laFarbe->setObjectName(QStringLiteral("laFarbe"));
  cpFarbe = new TVXColorPopupButton(this);
  cpFarbe->setObjectName(QStringLiteral("cpFarbe"));
  cpFarbe->SetColorButtonStyle(cbsColor);
  laFarbe->setBuddy(cpFarbe);
  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  cmdAbbrechen->setObjectName(QStringLiteral("cmdAbbrechen"));
  auto* row = new QHBoxLayout;
  row->addWidget(laFarbe);
  row->addWidget(cpFarbe);
  row->addStretch(1);
  row->addWidget(cmdOK);
  row->addWidget(cmdAbbrechen);
  v->addWidget(fdSchrift, 1);
  v->addLayout(row);
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(cmdAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  // The embedded chooser is a dialog of its own: its keys (Escape, Enter,
  // Enter in its lists) would close only it and leave this window empty.
  // They answer for the whole window.
  fdSchrift->installEventFilter(this);
  WatchChooser();
  connect(fdSchrift, &QDialog::finished, this, [this](int Result) {
    if (!isVisible())
      return;
    if (Result == QDialog::Accepted)
      accept();
    else
      reject();
  });
  Loaded();
}

void TFontDlg::WatchChooser()
{
  // Qt's chooser names none of its parts: the lists and fields are found
  // by their labels (family, style, size) and their order.
  QList<QListView*> named;
  for (QLabel* l : fdSchrift->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    if (auto* v = qobject_cast<QListView*>(l->buddy()))
      named << v;
  }
  FFamilyList = named.value(0);
  FStyleList = named.value(1);
  for (QListView* v : fdSchrift->findChildren<QListView*>(Qt::FindDirectChildrenOnly))
    if (!named.contains(v))
      FSizeList = v;
  int edits = 0;
  for (QLineEdit* e : fdSchrift->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
    if (!e->isReadOnly()) {
      FSizeEdit = e;
      continue;
    }
    (++edits == 1 ? FFamilyEdit : FStyleEdit) = e;
  }
  const QString underline = QCoreApplication::translate("QFontDialog", "&Underline");
  const QList<QCheckBox*> boxes = fdSchrift->findChildren<QCheckBox*>();
  for (QCheckBox* b : boxes)
    if (b->text() == underline)
      FUnderline = b;
  if (!FUnderline && boxes.size() == 2)
    FUnderline = boxes[1];

  // A click on a row, or a key in a list, is the user's choice of that part.
  // A blank part's field shows the row even when it was current already.
  const struct
  {
    QListView* List;
    QLineEdit* Edit;
    int Parts;
  } lists[] = {{FFamilyList, FFamilyEdit, fpName},
               {FStyleList, FStyleEdit, fpBold | fpItalic},
               {FSizeList, FSizeEdit, fpSize}};
  for (const auto& l : lists) {
    if (!l.List)
      continue;
    l.List->installEventFilter(this);
    connect(l.List, &QAbstractItemView::pressed, this, [this, l](const QModelIndex& Index) {
      FTouched |= l.Parts;
      if (l.Edit && l.Edit->text().isEmpty())
        l.Edit->setText(Index.data().toString());
    });
  }
  if (FSizeEdit)
    connect(FSizeEdit, &QLineEdit::textEdited, this, [this] { FTouched |= fpSize; });
  if (FUnderline)
    connect(FUnderline, &QCheckBox::clicked, this, [this] {
      FTouched |= fpUnderline;
      // Blank until chosen; then on or off only.
      FUnderline->setTristate(false);
    });
  cpFarbe->OnColorChange = [this](QObject*, TColor) { FTouched |= fpColor; };
}

void TFontDlg::ShowBlank(int Parts)
{
  // The chooser keeps the first text's value behind a blank field; only a
  // choice of the user's counts.
  const auto blank = [](QLineEdit* Edit, QListView* List) {
    if (Edit) {
      const QSignalBlocker block(Edit);
      Edit->clear();
    }
    if (List && List->selectionModel())
      List->selectionModel()->clearSelection();
  };
  if (Parts & fpName)
    blank(FFamilyEdit, FFamilyList);
  if (Parts & (fpBold | fpItalic))
    blank(FStyleEdit, FStyleList);
  if (Parts & fpSize)
    blank(FSizeEdit, FSizeList);
  if ((Parts & fpUnderline) && FUnderline) {
    const QSignalBlocker block(FUnderline);
    FUnderline->setTristate(true);
    FUnderline->setCheckState(Qt::PartiallyChecked);
  }
  if (Parts & fpColor)
    cpFarbe->SetColor(1);
}

bool TFontDlg::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Event->type() == QEvent::KeyPress) {
    // Moving in a list, or typing ahead in it, chooses its part; Enter and
    // Escape do not.
    const int parts = Watched == FFamilyList  ? fpName
                      : Watched == FStyleList ? fpBold | fpItalic
                      : Watched == FSizeList  ? fpSize
                                              : 0;
    const auto* key = static_cast<QKeyEvent*>(Event);
    const bool typed = !key->text().isEmpty() && key->text().at(0).isPrint();
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: FTouched |= parts; break;
    default:
      if (typed)
        FTouched |= parts;
      break;
    }
  }
  if (Watched == fdSchrift && Event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(Event);
    if (key->matches(QKeySequence::Cancel)) {
      cmdAbbrechen->click();
      return true;
    }
    const bool plain = key->modifiers() == Qt::NoModifier ||
                       (key->modifiers() == Qt::KeypadModifier && key->key() == Qt::Key_Enter);
    if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      cmdOK->click();
      return true;
    }
  }
  return TLocalizerForm::eventFilter(Watched, Event);
}

void TFontDlg::SetValues(const TFontDlgValues& V)
{
  // A name the desktop has no font of ("Arial") is shown as the font that
  // stands in for it; unless another font is chosen, the name stays.
  FStartName = V.Name;
  FStartFamily = QFontInfo(QFont(V.Name)).family();
  FKeptStyle = V.Style & ~7;
  QFont f(FStartFamily);
  f.setPointSize(qMax(1, V.Size));
  f.setBold((V.Style & 1) != 0);
  f.setItalic((V.Style & 2) != 0);
  f.setUnderline((V.Style & 4) != 0);
  // The chooser finds the style by the font's own name for it; the name Qt
  // makes of weight and slant is in the program's language or names a style
  // the font lacks ("Normal" for "Book"), and the list's first style is
  // taken instead.
  const QString style = FontStyleFor(FStartFamily, f.bold(), f.italic());
  if (!style.isEmpty())
    f.setStyleName(style);
  fdSchrift->setCurrentFont(f);
  cpFarbe->SetColor(V.Color);
  FStart = V;
  FStart.Name = FStartFamily;
  FStart.Size = qMax(1, V.Size);
  FTouched = 0;
  ShowBlank(V.Mixed);
}

TFontDlgValues TFontDlg::Values() const
{
  const QFont f = fdSchrift->currentFont();
  TFontDlgValues V;
  V.Name = f.family() == FStartFamily ? FStartName : f.family();
  V.Size = f.pointSize() > 0 ? f.pointSize() : 10;
  V.Style = (f.bold() ? 1 : 0) | (f.italic() ? 2 : 0) | (f.underline() ? 4 : 0) | FKeptStyle;
  // A blank underline box counts as checked to the chooser's sample.
  if (FUnderline && FUnderline->checkState() == Qt::PartiallyChecked)
    V.Style = (V.Style & ~4) | (FStart.Style & 4);
  V.Color = cpFarbe->Color();
  const int style = V.Style ^ FStart.Style;
  V.Changed = FTouched | (f.family() != FStart.Name ? fpName : 0) | (V.Size != FStart.Size ? fpSize : 0) |
              (style & 1 ? fpBold : 0) | (style & 2 ? fpItalic : 0) | (style & 4 ? fpUnderline : 0) |
              // A blank colour shows as none.
              (V.Color != FStart.Color && !((FStart.Mixed & fpColor) && V.Color == 1) ? fpColor : 0);
  return V;
}

bool ExecuteFontDlg(TFontDlgValues& Font, QWidget* Parent)
{
  TFontDlg D(Parent);
  D.SetValues(Font);
  if (D.exec() != QDialog::Accepted)
    return false;
  Font = D.Values();
  return true;
}
