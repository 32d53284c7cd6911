/*
 * Provides the rich-text view used by the text dialogs and the text-figure dialog built around it.
 * TRTFEditView shows a RichEdit's document directly and controls what enters it. Pastes come in as
 * RTF when the clipboard offers it, passing through the OnBeforePaste hook on a loaded copy, and
 * otherwise as plain text. Copies carry both RTF and plain text, and typing next to a field
 * becomes ordinary text in the field's look. TDlgRTFText puts that view into a graphics scene for
 * zooming and adds margin, frame and corner controls plus buttons that insert special characters,
 * database fields, snippets and audio-CD tracks. ExecuteRTFTextDlg loads the properties and the
 * data set, runs the dialog and copies the results back only on OK.
 */
#include "editor/ui/DlgRTFText.h"

#include "core/CodePage.h"
#include "core/Localizer.h"
#include "core/ui/CharMapDlg.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/FormUtils.h"
#include "core/ui/PropertyPageContainer.h"
#include "core/ui/SpeedButton.h"
#include "core/ui/VXColorPopupButton.h"
#include "core/ui/VXMenuSpacer.h"
#include "core/ui/VXPenWidthButton.h"
#include "core/ui/ZRTTBComboBox.h"
#include "core/ui/ZRTValidateEdit.h"
#include "core/ui/kEnterAsTab.h"
#include "document/RTFText.h"
#include "document/RTFTextCodePages.h"
#include "editor/ui/Master.h"
#include "platform/Services.h"
#include "richtext/ui/TextbausteinDlg.h"
#include "specials/CDInfo.h"
#include "specials/RecordSource.h"
#include "specials/ui/DlgTrackEinlesen.h"

#include <QApplication>
#include <QCheckBox>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextDocumentFragment>

using platform::RichEdit;

namespace {

// The MIME types are tried in this order, and the first one present is used.
const char* const RtfMimeTypes[] = {"text/rtf", "application/rtf", "text/richtext"};

QByteArray RtfOf(const QMimeData* Source)
{
  for (const char* t : RtfMimeTypes)
    if (Source->hasFormat(QString::fromLatin1(t)))
      return Source->data(QString::fromLatin1(t));
  // An empty result means no RTF, and callers fall back to plain text.
  return {};
}

// A frame corner (top left) for the corner buttons: square, bevelled or
// rounded.
QImage CornerGlyph(int Style)
{
  QImage img(16, 16, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  // Antialiasing is used only for the rounded corner, so the straight styles stay crisp.
  p.setRenderHint(QPainter::Antialiasing, Style == 2);
  p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  QPainterPath path;
  // Each path starts at the lower end of the left edge, (3,15), and ends at the right end of the
  // top edge, (15,3). Style 1 cuts the corner from (3,9) to (9,3), and any other style bends it
  // with a curve.
  path.moveTo(3, 15);
  if (Style == 0) {
    path.lineTo(3, 3);
  } else if (Style == 1) {
    path.lineTo(3, 9);
    path.lineTo(9, 3);
  } else {
    path.lineTo(3, 11);
    path.quadTo(3, 3, 11, 3);
  }
  path.lineTo(15, 3);
  p.drawPath(path);
  return img;
}

} // namespace

TRTFEditView::TRTFEditView(platform::RichEdit& Edit, QWidget* Parent) : QTextEdit(Parent), FEdit(Edit)
{
  // The view works on the editor's own document rather than a copy, which is why both dialogs'
  // destructors swap in a new document first.
  setDocument(&Edit.Document());
  RichEdit::ShowFields(Edit.Document());
  setAcceptRichText(true);
  // Tab is typed into the text instead of moving focus.
  setTabChangesFocus(false);
}

bool TRTFEditView::canInsertFromMimeData(const QMimeData* Source) const
{
  // Data is accepted if it has RTF under one of the known types or any plain text; anything else,
  // such as an image alone, is refused.
  return !RtfOf(Source).isEmpty() || Source->hasText();
}

void TRTFEditView::insertFromMimeData(const QMimeData* Source)
{
  RunCommand([&] {
    const QByteArray rtfText = RtfOf(Source);
    QTextCursor c = textCursor();
    if (rtfText.isEmpty()) {
      // Plain text takes the format at the caret and stays text, also where
      // it reads like a field; pictures never come in.
      if (Source->hasText()) {
        QString text = Source->text();
        text.remove(QChar::ObjectReplacementCharacter);
        c.insertText(text, RichEdit::TextFormat(c.charFormat()));
      }
      setTextCursor(c);
      return;
    }
    // The RTF is parsed into a separate RichEdit with the document's code pages, so the hook can
    // change it before anything reaches the edited document.
    RichEdit pasted(&DocumentRichTextCodePages());
    pasted.LoadRTF(rtfText);
    if (OnBeforePaste)
      OnBeforePaste(pasted.Document());
    c.insertFragment(QTextDocumentFragment(&pasted.Document()));
    setTextCursor(c);
  });
}

QMimeData* TRTFEditView::createMimeDataFromSelection() const
{
  auto* m = new QMimeData;
  // Copying the selection into a fresh RichEdit lets SaveRTF write only the selected part.
  const QTextDocumentFragment part = textCursor().selection();
  RichEdit copy(&DocumentRichTextCodePages());
  QTextCursor c(&copy.Document());
  c.insertFragment(part);
  // Our RTF keeps the fields fields; other programs get them as "<Name>".
  m->setData(QStringLiteral("text/rtf"), copy.SaveRTF());
  m->setText(copy.PlainText());
  return m;
}

void TRTFEditView::InsertField(const QString& Name)
{
  // In the look of the caret; typing goes on in it, as text.
  QTextCursor c = textCursor();
  // The format without the field part is used for both the field insertion and the current format
  // afterwards; the cursor is then handed to FEdit as well.
  const QTextCharFormat look = RichEdit::TextFormat(currentCharFormat());
  RichEdit::InsertField(c, Name, look);
  setTextCursor(c);
  setCurrentCharFormat(look);
  FEdit.SetCursor(c);
}

void TRTFEditView::InsertText(const QString& Text)
{
  QTextCursor c = textCursor();
  const QTextCharFormat look = RichEdit::TextFormat(currentCharFormat());
  // Removing the selection and inserting the paragraphs form one undo step.
  c.beginEditBlock();
  c.removeSelectedText();
  // CRLF is folded to CR first, so a Windows line break makes one paragraph instead of two. For
  // example, "a\r\nb\nc" gives three paragraphs, and empty pieces give empty paragraphs.
  const QStringList paragraphs = QString(Text)
                                   .replace(QStringLiteral("\r\n"), QStringLiteral("\r"))
                                   .split(QRegularExpression(QStringLiteral("[\r\n]")));
  for (qsizetype i = 0; i < paragraphs.size(); ++i) {
    if (i > 0)
      c.insertBlock(c.blockFormat(), look);
    if (!paragraphs[i].isEmpty())
      c.insertText(paragraphs[i], look);
  }
  c.endEditBlock();
  setTextCursor(c);
  setCurrentCharFormat(look);
  FEdit.SetCursor(c);
}

bool TRTFEditView::TypesText(const QKeyEvent* Event)
{
  // Return and Enter always count as typing, whatever the modifiers.
  if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter)
    return true;
  const QString t = Event->text();
  // The key types text only if its first character is printable or a tab and neither Ctrl nor Meta
  // is held, so shortcuts still reach QTextEdit.
  return !t.isEmpty() && (t.front().isPrint() || t.front() == QLatin1Char('\t')) &&
         !(Event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
}

void TRTFEditView::TypeAsText(const std::function<void()>& Type)
{
  // Right after a field (or before one at a paragraph's start) the caret
  // takes the field's format; what is typed there is text in its look. Over
  // a selection the text gets the look the control would give it, without
  // the field; selection and typing are one step to undo.
  QTextCursor c = textCursor();
  const QTextCharFormat f = c.charFormat();
  // Only a caret format carrying an object type or a field name needs special handling.
  if (!f.hasProperty(QTextFormat::ObjectType) && !f.hasProperty(RichEdit::FieldNameProperty)) {
    Type();
    return;
  }
  c.beginEditBlock();
  if (c.hasSelection()) {
    c.removeSelectedText();
    setTextCursor(c);
  }
  // The field's format, stripped to text, is the look for what is typed next.
  setCurrentCharFormat(RichEdit::TextFormat(f));
  Type();
  c.endEditBlock();
}

void TRTFEditView::keyPressEvent(QKeyEvent* Event)
{
  if (!TypesText(Event)) {
    QTextEdit::keyPressEvent(Event);
    return;
  }
  TypeAsText([&] {
    // Every line break is a paragraph end: the drawers know no other. The
    // control's own Enter on an empty paragraph would only drop its
    // alignment and font instead of ending it.
    if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) &&
        !(Event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
      QTextCursor c = textCursor();
      // The new paragraph takes the current paragraph and character formats, so alignment and font
      // carry over.
      c.insertBlock(c.blockFormat(), c.charFormat());
      setTextCursor(c);
      ensureCursorVisible();
      Event->accept();
      return;
    }
    QTextEdit::keyPressEvent(Event);
  });
}

void TRTFEditView::inputMethodEvent(QInputMethodEvent* Event)
{
  // Composition-only events pass straight through; only committed text is treated as typing.
  if (Event->commitString().isEmpty())
    QTextEdit::inputMethodEvent(Event);
  else
    TypeAsText([&] { QTextEdit::inputMethodEvent(Event); });
}

// ---------------------------------------------------------------------------

TDlgRTFText::TDlgRTFText(QWidget* Parent) : TLocalizerForm(Parent), FEdit(&DocumentRichTextCodePages())
{
  setObjectName(QStringLiteral("DlgRTFText"));
  setWindowTitle(QStringLiteral("Text bearbeiten"));
  QFont f = font();
  AssignStatusFont(f);
  setFont(f);

  // The formatting bar.
  CreateFormatBar(this);
  VXMenuSpacer8 = new TVXMenuSpacer(this);
  VXMenuSpacer8->setObjectName(QStringLiteral("VXMenuSpacer8"));
  VXMenuSpacer8->setGeometry(362, 7, 8, 24);
  Label10 = new QLabel(QStringLiteral("Zoom:"), this);
  Label10->setObjectName(QStringLiteral("Label10"));
  Label10->setGeometry(374, 11, 50, 16);
  cbZoom = new TZRTTBComboBox(this);
  cbZoom->setObjectName(QStringLiteral("cbZoom"));
  // The entries must end in "%", because cbZoomChange chops the last character.
  cbZoom->addItems({"50%", "75%", "100%", "125%", "150%", "175%", "200%", "300%", "400%"});
  cbZoom->setGeometry(426, 8, 70, 22);

  // The editor sits in a scene so that zooming scales the view, never the
  // sizes in the text.
  FZoomView = new QGraphicsView(this);
  FZoomView->setObjectName(QStringLiteral("ZoomView"));
  FZoomView->setGeometry(8, 36, 488, 220);
  FZoomView->setFrameStyle(QFrame::NoFrame);
  FZoomView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FZoomView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FZoomView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  FZoomView->setScene(new QGraphicsScene(FZoomView));
  // The view is created without a parent; the scene's proxy takes it over through addWidget.
  rtf = new TRTFEditView(FEdit, nullptr);
  rtf->setObjectName(QStringLiteral("rtf"));
  // The view first gets the full size; cbZoomChange later sizes it for the chosen zoom.
  rtf->resize(FZoomView->size());
  FZoomView->scene()->addWidget(rtf);
  pmRTFFeld = CreateEditMenu(this, rtf);

  // Margins.
  GroupBox1 = new QGroupBox(QStringLiteral("Ränder im Textfeld"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  GroupBox1->setGeometry(8, 264, 240, 84);
  // Each margin edit sits 52 pixels right of its label, allows up to 100 and starts at 1. Label is
  // filled in through the reference.
  auto margin = [this](const char* Name, const char* LabelName, const QString& Caption, int X, int Y,
                       QLabel*& Label) {
    Label = new QLabel(Caption, GroupBox1);
    Label->setObjectName(QString::fromLatin1(LabelName));
    Label->setGeometry(X, Y + 3, 50, 16);
    auto* e = new TZRTFloatEdit(GroupBox1);
    e->setObjectName(QString::fromLatin1(Name));
    e->UpperLimit = 100;
    SetFormChecks(*e);
    e->SetValue(1);
    e->setGeometry(X + 52, Y, 56, 21);
    return e;
  };
  edRandLinks = margin("edRandLinks", "lblRandLinks", QStringLiteral("links"), 8, 22, lblRandLinks);
  edRandRechts = margin("edRandRechts", "lblRandRechts", QStringLiteral("rechts"), 124, 22, lblRandRechts);
  edRandOben = margin("edRandOben", "lblRandOben", QStringLiteral("oben"), 8, 52, lblRandOben);
  edRandUnten = margin("edRandUnten", "lblRandUnten", QStringLiteral("unten"), 124, 52, lblRandUnten);

  // Frame.
  cbRahmenAnzeigen = new QCheckBox(QStringLiteral("Rahmen anzeigen"), this);
  cbRahmenAnzeigen->setObjectName(QStringLiteral("cbRahmenAnzeigen"));
  cbRahmenAnzeigen->setGeometry(256, 262, 240, 20);
  GroupBox2 = new QGroupBox(this);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  GroupBox2->setGeometry(256, 284, 240, 64);
  // Tags 1 to 3 select glyph styles 0 to 2 and pass to sbRahmenClick, which maps them back to
  // corner styles.
  auto corner = [this](const char* Name, int Tag, int X) {
    auto* b = new TSpeedButton(GroupBox2);
    b->setObjectName(QString::fromLatin1(Name));
    b->SetGroupIndex(1);
    b->SetTag(Tag);
    b->setGeometry(X, 6, 24, 24);
    b->SetGlyph(CornerGlyph(Tag - 1));
    connect(b, &QAbstractButton::clicked, this, [this, Tag] { RunCommand([&] { sbRahmenClick(Tag); }); });
    return b;
  };
  BtnEcke = corner("BtnEcke", 1, 8);
  BtnFase = corner("BtnFase", 2, 34);
  BtnRund = corner("BtnRund", 3, 60);
  lblRadius = new QLabel(QStringLiteral("Radius:"), GroupBox2);
  lblRadius->setObjectName(QStringLiteral("lblRadius"));
  lblRadius->setGeometry(92, 10, 50, 16);
  edRadius = new TZRTFloatEdit(GroupBox2);
  edRadius->setObjectName(QStringLiteral("edRadius"));
  edRadius->UpperLimit = 100;
  SetFormChecks(*edRadius);
  edRadius->SetValue(2);
  edRadius->setGeometry(144, 7, 56, 21);
  lblRadiusMM = new QLabel(QStringLiteral("mm"), GroupBox2);
  lblRadiusMM->setObjectName(QStringLiteral("lblRadiusMM"));
  lblRadiusMM->setGeometry(204, 10, 30, 16);
  pwStift = new TVXPenWidthButton(GroupBox2);
  pwStift->setObjectName(QStringLiteral("pwStift"));
  pwStift->SetPenWidth(0.1);
  pwStift->move(8, 36);
  cpStift = new TVXColorPopupButton(GroupBox2);
  cpStift->setObjectName(QStringLiteral("cpStift"));
  cpStift->SetColorButtonStyle(cbsColor);
  cpStift->move(72, 36);

  // Buttons.
  const int by = 358;
  BtnSonderzeichen = new QPushButton(QStringLiteral("Sonderzeichen einfügen"), this);
  BtnSonderzeichen->setObjectName(QStringLiteral("BtnSonderzeichen"));
  BtnSonderzeichen->setGeometry(8, by, 150, 25);
  BtnDBFeldEinfuegen = new QPushButton(QStringLiteral("Datenbankfeld einfügen"), this);
  BtnDBFeldEinfuegen->setObjectName(QStringLiteral("BtnDBFeldEinfuegen"));
  BtnDBFeldEinfuegen->setGeometry(164, by, 150, 25);
  // Stays hidden until PrepareShow finds a data set with fields.
  BtnDBFeldEinfuegen->hide();
  pmDBFelder = new QMenu(this);
  pmDBFelder->setObjectName(QStringLiteral("pmDBFelder"));
  BtnTextbaustein = new QPushButton(QStringLiteral("Textbausteine"), this);
  BtnTextbaustein->setObjectName(QStringLiteral("BtnTextbaustein"));
  BtnTextbaustein->setGeometry(8, by + 30, 150, 25);
  BtnTextbaustein->hide();
  BtnAudioCD = new QPushButton(QStringLiteral("Audio-CD einlesen"), this);
  BtnAudioCD->setObjectName(QStringLiteral("BtnAudioCD"));
  BtnAudioCD->setGeometry(164, by + 30, 150, 25);
  // Offered with the track-table tool only.
  const TSpeedButton* trackTool =
    ::Master ? ::Master->SpeedButton(QStringLiteral("cmdTrackTabelle")) : nullptr;
  BtnAudioCD->setVisible(trackTool && !trackTool->isHidden());
  BtnOK = new QPushButton(QStringLiteral("OK"), this);
  BtnOK->setObjectName(QStringLiteral("BtnOK"));
  BtnOK->setDefault(true);
  BtnOK->setGeometry(330, by, 80, 25);
  BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
  BtnAbbrechen->setGeometry(416, by, 80, 25);
  kEnterAsTab1 = new TkEnterAsTab(this);
  kEnterAsTab1->setObjectName(QStringLiteral("kEnterAsTab1"));
  // The height is the button row's top plus one button and an 8-pixel margin, 391 in all.
  setFixedSize(504, by + 25 + 8);

  // Handlers.
  ConnectFormatBar(this, rtf, FEdit);
  rtf->OnBeforePaste = [this](QTextDocument& D) { rtfBeforePasteEvent(D); };
  connect(cbZoom, &QComboBox::currentTextChanged, this, [this] { RunCommand([this] { cbZoomChange(); }); });
  connect(cbRahmenAnzeigen, &QCheckBox::toggled, this,
          [this] { RunCommand([this] { cbRahmenAnzeigenClick(); }); });
  cpStift->OnMenuButtonClick = [this](QObject*, int) { RunCommand([this] { cpStiftMenuButtonClick(); }); };
  connect(BtnSonderzeichen, &QPushButton::clicked, this,
          [this] { RunCommand([this] { BtnSonderzeichenClick(); }); });
  connect(BtnDBFeldEinfuegen, &QPushButton::clicked, this, [this] {
    RunCommand([this] { pmDBFelder->popup(BtnDBFeldEinfuegen->mapToGlobal(QPoint(0, 0))); });
  });
  connect(BtnTextbaustein, &QPushButton::clicked, this,
          [this] { RunCommand([this] { BtnTextbausteinClick(); }); });
  connect(BtnAudioCD, &QPushButton::clicked, this, [this] { RunCommand([this] { BtnAudioCDClick(); }); });
  connect(BtnOK, &QPushButton::clicked, this, [this] { RunCommand([this] { BtnOKClick(); }); });
  connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);

  // The text starts in Arial 12.
  QTextCharFormat start;
  // The view's current format and FEdit's font are both set, so the first typed text and FEdit
  // agree.
  start.setFontFamilies(RichEdit::FontFamilies(QStringLiteral("Arial")));
  start.setFontPointSize(12);
  rtf->setCurrentCharFormat(start);
  FEdit.SetFontName(QStringLiteral("Arial"));
  FEdit.SetFontSize(12);

  Loaded();
  // Starts with the square corner down and the radius controls disabled.
  SetCornerStyle(0);
  cbZoom->setCurrentText(QStringLiteral("100%"));
  // The direct call applies 100% even if setCurrentText emits no change.
  cbZoomChange();
  if (Localizer().LanguageIndex() == 2)
    Label10->setText(QStringLiteral("Zoom :"));
  if (QWidget* main = QApplication::activeWindow())
    CenterFormOnMain(this, main);
  else if (QScreen* s = QGuiApplication::primaryScreen())
    move(s->geometry().center() - rect().center());
}

TDlgRTFText::~TDlgRTFText()
{
  // The view shows the editor's document; it must not outlive it.
  rtf->setDocument(new QTextDocument(rtf));
  delete FCharMap;
}

void TDlgRTFText::AfterLocalize()
{
  LocalizeFormatBar();
  // The snippet dialog's own word, with its German default also before that
  // dialog was first made.
  Localizer().StoreDefault(QStringLiteral("TTextbausteinDlg"), QStringLiteral("Textbausteine"),
                           QStringLiteral("Textbausteine"));
  BtnTextbaustein->setText(
    Localizer().ReadText(QStringLiteral("TTextbausteinDlg"), QStringLiteral("Textbausteine")));
}

void TDlgRTFText::SetRTF(const QByteArray& Rtf)
{
  FEdit.Clear();
  FEdit.LoadRTF(Rtf);
  QTextCursor c(&FEdit.Document());
  c.setCharFormat(FEdit.InsertFormat());
  rtf->setTextCursor(c);
  // Undo goes back to the text as loaded, no further.
  FEdit.SetUndoEnabled(true);
}

QByteArray TDlgRTFText::GetRTF() { return FEdit.SaveRTF(); }

// The text is loaded first, then the frame settings.
void TDlgRTFText::SetProperties(const TRTFTextDlgProperties& P)
{
  SetRTF(P.Text);
  FProperty = P.TextProperties;
  SetCornerStyle(P.FrameStyle);
  cbRahmenAnzeigen->setChecked(P.FrameVisible);
  cpStift->SetColor(P.PenColor);
  pwStift->SetPenWidth(P.PenWidth);
  edRandLinks->SetValue(P.MarginLeft);
  edRandOben->SetValue(P.MarginTop);
  edRandRechts->SetValue(P.MarginRight);
  edRandUnten->SetValue(P.MarginBottom);
  edRadius->SetValue(P.CornerRadius);
  // setChecked emits toggled only on a change, so this call makes the pen controls' enabled state
  // match even when the box was already in the requested state.
  cbRahmenAnzeigenClick();
}

void TDlgRTFText::GetProperties(TRTFTextDlgProperties& P)
{
  P.Text = GetRTF();
  P.TextProperties = FProperty;
  P.FrameVisible = cbRahmenAnzeigen->isChecked();
  P.FrameStyle = FCornerStyle;
  P.PenColor = cpStift->Color();
  P.PenWidth = float(pwStift->PenWidth());
  P.MarginLeft = edRandLinks->GetValue();
  P.MarginTop = edRandOben->GetValue();
  P.MarginRight = edRandRechts->GetValue();
  P.MarginBottom = edRandUnten->GetValue();
  P.CornerRadius = float(edRadius->GetValue());
}

void TDlgRTFText::showEvent(QShowEvent* Event)
{
  TLocalizerForm::showEvent(Event);
  RunCommand([this] { PrepareShow(); });
}

void TDlgRTFText::PrepareShow()
{
  rtfCharacterAttrChange();
  FocusFormatView();
  // The field button and menu are refreshed on every show from the current data set.
  BtnDBFeldEinfuegen->setVisible(FDataSet != nullptr);
  if (FDataSet)
    BuildFieldMenu();
}

void TDlgRTFText::BuildFieldMenu()
{
  // Clearing first keeps repeated shows from duplicating entries.
  pmDBFelder->clear();
  QStringList names;
  if (FDataSet)
    for (const TRecordField& f : FDataSet->Fields())
      names << f.Name;
  for (int i = 0; i < names.size(); ++i) {
    QAction* a = pmDBFelder->addAction(names[i]);
    a->setData(i);
    const QString name = names[i];
    // The name is captured by value, so each action inserts its own field.
    connect(a, &QAction::triggered, this, [this, name] { RunCommand([&] { InsertField(name); }); });
  }
  // A data set without fields leaves the button hidden.
  if (names.isEmpty())
    BtnDBFeldEinfuegen->hide();
}

void TDlgRTFText::InsertField(const QString& Name)
{
  rtf->InsertField(Name);
  FocusFormatView();
}

void TDlgRTFText::BtnAudioCDClick()
{
  TCDInfo info;
  // Without an audio CD in the drive, only a message is shown.
  if (!(info.IsMediaPresent() && info.IsAudioCD())) {
    platform::ShowMessage(GetLangText(QStringLiteral("IDS_RTFDLGMSG1")));
    return;
  }
  TDlgTrackEinlesen tracks(this);
  if (tracks.exec() != QDialog::Accepted)
    return;
  // The result is artist, title, an empty line, then one line per track with its first three cells
  // separated by spaces. Two tracks give six paragraphs in InsertText, the last one empty.
  QString text = tracks.DiscArtist + QLatin1Char('\r') + tracks.DiscTitle + QStringLiteral("\r\r");
  for (int r = 0; r < tracks.sg->rowCount(); ++r)
    text += tracks.Cell(r, 0) + QLatin1Char(' ') + tracks.Cell(r, 1) + QLatin1Char(' ') + tracks.Cell(r, 2) +
            QLatin1Char('\r');
  rtf->InsertText(text);
  FocusFormatView();
}

void TDlgRTFText::BtnTextbausteinClick()
{
  QString text;
  // The main form owns the snippet chooser when it exists; otherwise this dialog does.
  QWidget* owner = ::Master ? static_cast<QWidget*>(::Master) : static_cast<QWidget*>(this);
  if (!ChooseTextbaustein(owner, text))
    return;
  rtf->InsertText(text);
  FocusFormatView();
}

void TDlgRTFText::rtfBeforePasteEvent(QTextDocument& Pasted)
{
  // Pure blue underlined text (a pasted link) becomes plain text in the
  // default colour.
  for (QTextBlock b = Pasted.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      const QTextCharFormat f = frag.charFormat();
      // Every fragment that is not underlined, or whose colour differs from the one tested, is
      // left alone.
      if (!f.fontUnderline() || RichEdit::FormatColor(f) != 0xFF0000)
        continue;
      // The selection spans exactly this fragment, so only its format changes.
      QTextCursor c(&Pasted);
      c.setPosition(frag.position());
      c.setPosition(frag.position() + frag.length(), QTextCursor::KeepAnchor);
      QTextCharFormat g = f;
      g.setFontUnderline(false);
      // Clearing the foreground leaves the default text colour.
      g.clearForeground();
      c.setCharFormat(g);
    }
}

void TDlgRTFText::cbZoomChange()
{
  QString t = cbZoom->currentText();
  // Chopping the "%" turns "150%" into 150. An unparsable value or one at or below zero falls back
  // to 100, and the result is clamped to 10 to 1000.
  t.chop(1);
  bool ok = false;
  int z = t.toInt(&ok);
  if (!ok || z <= 0)
    z = 100;
  FZoom = std::clamp(z, 10, 1000);
  const double f = FZoom / 100.0;
  FZoomView->resetTransform();
  FZoomView->scale(f, f);
  // The view is sized inversely to the scale so that it still fills the visible area. At 150%, 488
  // by 220 becomes 325 by 146, and the text wraps at that narrower width.
  rtf->resize(int(FZoomView->width() / f), int(FZoomView->height() / f));
  FZoomView->scene()->setSceneRect(0, 0, rtf->width(), rtf->height());
}

void TDlgRTFText::SetCornerStyle(uint8_t Style)
{
  // An unknown style falls back to the square corner.
  FCornerStyle = Style > 2 ? 0 : Style;
  TSpeedButton* buttons[3] = {BtnEcke, BtnFase, BtnRund};
  buttons[FCornerStyle]->SetDown(true);
  const bool radius = FCornerStyle != 0;
  lblRadius->setEnabled(radius);
  lblRadiusMM->setEnabled(radius);
  edRadius->setEnabled(radius);
  QPalette p = edRadius->palette();
  // A disabled radius edit takes the button colour as its background.
  p.setColor(QPalette::Base, radius ? palette().color(QPalette::Base) : palette().color(QPalette::Button));
  edRadius->setPalette(p);
}

// Maps button tags 1 to 3 to corner styles 0 to 2, clamping anything else.
void TDlgRTFText::sbRahmenClick(int Tag) { SetCornerStyle(uint8_t(std::clamp(Tag - 1, 0, 2))); }

void TDlgRTFText::cbRahmenAnzeigenClick()
{
  const bool on = cbRahmenAnzeigen->isChecked();
  cpStift->setEnabled(on);
  pwStift->setEnabled(on);
}

void TDlgRTFText::cpStiftMenuButtonClick()
{
  TColor c = cpStift->Color();
  // The colour changes only if the colour dialog returns true.
  if (ExecuteColorDlg(c))
    cpStift->SetColor(c);
}

void TDlgRTFText::BtnSonderzeichenClick()
{
  ShowCharMap(this, FCharMap, [this](const QString& Font, int Code) { InsertSymbolChar(Font, Code); });
}

void TDlgRTFText::InsertSymbolChar(const QString& FontName, int CharCode)
{
  InsertCharMapChar(FontName, CharCode);
}

void TDlgRTFText::BtnOKClick()
{
  // A text the file could not hold is not taken: the dialog stays for the
  // user to shorten it.
  if (const QString Why = RichTextFigureRefusal(GetRTF()); !Why.isEmpty()) {
    platform::Messages().MessageBox(Why, QString(), platform::MsgType::Warning, platform::mbOK);
    // Back in the text, which is what is to be shortened.
    FocusFormatView();
    return;
  }
  // The format at the caret becomes the figure's stored text properties.
  const QTextCharFormat f = rtf->currentCharFormat();
  FProperty.FontName = RichEdit::FormatFontName(f);
  FProperty.FontSize = RichEdit::FormatSize(f);
  FProperty.FontColor = RichEdit::FormatColor(f);
  FProperty.FontStyle = RichEdit::FormatStyle(f);
  accept();
}

bool ExecuteRTFTextDlg(TRTFTextDlgProperties& P, TRecordSource* DataSet)
{
  TDlgRTFText d(QApplication::activeWindow());
  // The data set is needed only when the dialog is shown, so setting it after the properties is
  // enough.
  d.SetProperties(P);
  d.SetDataSet(DataSet);
  if (d.exec() != QDialog::Accepted)
    return false;
  d.GetProperties(P);
  return true;
}
