/*
 * Builds the fixed-size about box from an edition's settings and runs it modally. Widgets sit at
 * absolute coordinates laid out for a client height of 297; the edition's extra height, as shift,
 * is added to the address box height and to the y of everything below it. The product name label
 * and both link labels report to the dialog's event filter. That filter routes a press on the
 * name, or a release on a link, through RunCommand to the handlers. The link handlers hand a URL
 * to the platform desktop service and show a message when it cannot be opened.
 */
#include "editor/ui/DlgInfo.h"

#include "core/ui/CommandWrapper.h"
#include "core/ui/ScreenCursors.h"
#include "editor/FileInfo.h"
#include "editor/ui/EditionArtwork.h"
#include "platform/Services.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>

namespace {

// The label is parented to Parent, so the dialog owns it, and it gets an absolute geometry because
// this dialog uses no layout.
QLabel* Label(QWidget* Parent, const char* Name, const QString& Text, const QRect& Geometry)
{
  auto* l = new QLabel(Text, Parent);
  l->setObjectName(QString::fromLatin1(Name));
  l->setGeometry(Geometry);
  return l;
}

} // namespace

TDlgInfo::TDlgInfo(const TEditionSettings& Edition, QWidget* Parent) : QDialog(Parent)
{
  setObjectName(QStringLiteral("DlgInfo"));
  setWindowTitle(QStringLiteral("Infos"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(378, Edition.AboutClientHeight);
  // For example, an AboutClientHeight of 317 gives a shift of 20: the address box becomes 82 high,
  // the legal text moves to y 248 and OK moves to y 282.
  const int shift = Edition.AboutClientHeight - 297;

  auto* logo2 = Label(this, "Image2", QString(), QRect(10, 10, 358, 60));
  logo2->setPixmap(EditionLogo(Edition, true));
  // Both logos share one rectangle. Image1 is created later, so it is stacked above Image2 and
  // covers it unless FormCreate lowers it.
  auto* logo = Label(this, "Image1", QString(), QRect(10, 10, 358, 60));
  logo->setPixmap(EditionLogo(Edition, false));

  FProductName = Label(this, "lblProductName", Edition.FullCaption(), QRect(10, 76, 358, 22));
  QFont big = font();
  big.setPointSize(12);
  big.setBold(true);
  FProductName->setFont(big);
  // Presses on the name go to eventFilter, which passes the held modifiers on to
  // lblProductNameMouseDown.
  FProductName->installEventFilter(this);

  Label(this, "Label1", QStringLiteral("Version:"), QRect(10, 102, 138, 18));
  Label(this, "lblVersion", QString(), QRect(150, 102, 218, 18));
  Label(this, "Label2", Edition.AboutInternetLabel, QRect(10, 124, 138, 18));
  FInternetLink =
    Label(this, "lblInternetLink", QStringLiteral("www.quira.example.com"), QRect(150, 124, 218, 18));
  Label(this, "Label3", Edition.AboutEMailLabel, QRect(10, 144, 138, 18));
  FEMailLink =
    Label(this, "lblEMailLink", QStringLiteral("info@quira.example.com"), QRect(150, 144, 218, 18));
  // Both links get the same look and cursor, and both are filtered so that a mouse release on
  // either one opens its target.
  for (QLabel* link : {FInternetLink, FEMailLink}) {
    QPalette pal = link->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 0xCC));
    link->setPalette(pal);
    QFont f = link->font();
    f.setUnderline(true);
    link->setFont(f);
    link->setCursor(ScreenCursor(16));
    link->installEventFilter(this);
  }

  // With no frame, margin or scroll bars and a transparent background, the read-only memo reads
  // like a multi-line label. Only its height takes part in the shift.
  auto* address = new QPlainTextEdit(this);
  address->setObjectName(QStringLiteral("Memo1"));
  address->setGeometry(10, 166, 358, 62 + shift);
  address->setReadOnly(true);
  address->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  address->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  address->document()->setDocumentMargin(0);
  address->setFrameStyle(QFrame::NoFrame);
  address->setPlainText(
    QStringLiteral("QUIRA Etiketten GmbH\nAm Musterhafen 12\n20095 Musterstadt\nDeutschland"));
  address->setStyleSheet(QStringLiteral("background: transparent;"));

  auto* legal =
    Label(this, "Label4",
          QStringLiteral("Dieses Programm ist urheberrechtlich geschützt. Unerlaubte Vervielfältigung "
                         "oder Verbreitung wird verfolgt."),
          QRect(10, 228 + shift, 270, 60));
  legal->setWordWrap(true);
  QFont small = legal->font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  legal->setFont(small);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("BtnOK"));
  ok->setGeometry(290, 262 + shift, 78, 25);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  // Centred on the screen.
  if (const QScreen* s = QGuiApplication::primaryScreen())
    move(s->geometry().center() - rect().center());
  // This must run after every child exists, since FormCreate finds lblVersion and Image1 by object
  // name. Renaming either one makes findChild return null here.
  FormCreate(Edition);
}

void TDlgInfo::FormCreate(const TEditionSettings& Edition)
{
  findChild<QLabel*>(QStringLiteral("lblVersion"))->setText(VersionLabel(GetFileInfo().FileVersion));
  if (!Edition.AboutShowsProductName) {
    FProductName->setVisible(false);
    // The edition's own logo in front.
    findChild<QLabel*>(QStringLiteral("Image1"))->lower();
  }
}

void TDlgInfo::lblInternetLinkClick()
{
  QString address = FInternetLink->text().trimmed();
  if (!address.contains(QStringLiteral("://")))
    address.prepend(QStringLiteral("https://"));
  if (!platform::Desktop().OpenUrl(address))
    platform::ShowMessage(QStringLiteral("Der Internet-Browser konnte nicht geöffnet werden"));
}

void TDlgInfo::lblEMailLinkClick()
{
  // The trimmed label text behind "mailto:" lets the desktop pick the mail program; a false answer
  // shows the message.
  if (!platform::Desktop().OpenUrl(QStringLiteral("mailto:") + FEMailLink->text().trimmed()))
    platform::ShowMessage(QStringLiteral("Es wurde kein installiertes EMail Programm gefunden"));
}

void TDlgInfo::lblProductNameMouseDown(Qt::KeyboardModifiers Modifiers)
{
  if (Modifiers & Qt::ShiftModifier)
    platform::ShowMessage(QStringLiteral("Programmierung: das QUIRA-Entwicklerteam"));
}

// A press counts only on the product name, and a release only on a link, so a click opens a link
// once. Every event still goes to the base filter, whose answer is returned.
bool TDlgInfo::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Event->type() == QEvent::MouseButtonPress) {
    auto* e = static_cast<QMouseEvent*>(Event);
    if (Watched == FProductName)
      RunCommand([&] { lblProductNameMouseDown(e->modifiers()); });
  } else if (Event->type() == QEvent::MouseButtonRelease) {
    if (Watched == FInternetLink)
      RunCommand([&] { lblInternetLinkClick(); });
    else if (Watched == FEMailLink)
      RunCommand([&] { lblEMailLinkClick(); });
  }
  return QDialog::eventFilter(Watched, Event);
}

void ShowAboutBox(const TEditionSettings& Edition, QWidget* Parent)
{
  // The dialog lives on the stack, so it is destroyed as soon as exec returns.
  TDlgInfo dlg(Edition, Parent);
  dlg.exec();
}
