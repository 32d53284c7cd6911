/*
 * Shows the mounted volumes as a single-selection list and keeps the chosen volume's root path as
 * the current drive. BuildList adds one item for each volume of a type that has an icon and stores
 * its root path and drive type in two item roles. The delegate reads these back to paint an icon
 * drawn in code next to the item text, at the height that UpdateItemHeight keeps for every row. A
 * click passes the item's root to SetDrive, which moves the selection and calls OnChange; a double
 * click calls OnDblClick.
 */
#include "editor/ui/VXDriveListBox.h"

#include "core/ui/CommandWrapper.h"

#include <QBitmap>
#include <QDir>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// The roles under which BuildList stores each item's drive type and root path, and from which the
// delegate and the click handler read them back.
constexpr int DriveRoleType = Qt::UserRole + 1;
constexpr int DriveRoleRoot = Qt::UserRole;

// A remote file system's source: "server:/export" or "//server/share".
bool DriveSourceIsRemote(const QString& Source)
{
  // "server:/export" counts because of its colon and "//server/share" because of its two leading
  // slashes; "/dev/sda1" starts with a single slash, so it does not count.
  return Source.startsWith(QLatin1String("//")) ||
         (Source.contains(QLatin1Char(':')) && !Source.startsWith('/'));
}

class TDriveItemDelegate : public QStyledItemDelegate
{
public:
  TDriveItemDelegate(TVXDriveListBox* Box) : QStyledItemDelegate(Box), FBox(Box) {}

  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex&) const override
  {
    return QSize(Option.rect.width(), FBox->ItemHeight());
  }

  void paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
  {
    RunCommand([&] {
      const bool Sel = Option.state & QStyle::State_Selected;
      const QPalette& Pal = Option.palette;
      P->fillRect(Option.rect, Sel ? Pal.highlight() : Pal.base());
      // A type without an icon gives id 0 and so a null pixmap, and the text then starts 2 pixels
      // from the left instead of 4 pixels after the icon.
      const QPixmap Icon = DriveListIcon(DriveListIconId(TDriveType(Index.data(DriveRoleType).toInt())));
      int TextLeft = Option.rect.left() + 2;
      if (!Icon.isNull()) {
        P->drawPixmap(Option.rect.left() + 2, Option.rect.top() + (Option.rect.height() - Icon.height()) / 2,
                      Icon);
        TextLeft = Option.rect.left() + Icon.width() + 6;
      }
      P->setPen(Sel ? Pal.color(QPalette::HighlightedText) : Pal.color(QPalette::Text));
      const QRect R(TextLeft, Option.rect.top(), Option.rect.right() - TextLeft, Option.rect.height());
      // One line, no mnemonic processing.
      P->drawText(R, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                  Index.data(Qt::DisplayRole).toString());
    });
  }

private:
  TVXDriveListBox* FBox;
};

// The icon drawn on a magenta ground, which the bottom-left pixel names as
// transparent.
QImage DriveIconImage(int Id)
{
  QImage Img(16, 16, QImage::Format_RGB32);
  Img.fill(QColor(255, 0, 255));
  QPainter P(&Img);
  P.setRenderHint(QPainter::Antialiasing, false);
  switch (Id) {
  case 9811: // removable: a stick with its plug
    P.fillRect(4, 1, 8, 10, QColor(40, 90, 170));
    P.setPen(Qt::black);
    P.drawRect(4, 1, 7, 9);
    P.fillRect(6, 11, 4, 4, QColor(190, 190, 190));
    P.drawRect(6, 11, 3, 3);
    break;
  case 9812: // fixed disk: a flat box with a green light
    P.fillRect(1, 5, 14, 7, QColor(200, 200, 200));
    P.setPen(Qt::black);
    P.drawRect(1, 5, 13, 6);
    P.setPen(QColor(128, 128, 128));
    P.drawLine(2, 10, 13, 10);
    P.fillRect(11, 7, 2, 2, QColor(0, 180, 0));
    break;
  case 9813: // network: a disk on a cable
    P.fillRect(1, 2, 14, 6, QColor(200, 200, 200));
    P.setPen(Qt::black);
    P.drawRect(1, 2, 13, 5);
    P.fillRect(11, 4, 2, 2, QColor(0, 180, 0));
    P.drawLine(7, 8, 7, 12);
    P.drawLine(2, 13, 13, 13);
    break;
  case 9814: // CD: a disc with its hole
    P.setRenderHint(QPainter::Antialiasing, true);
    P.setPen(QColor(90, 90, 90));
    P.setBrush(QColor(215, 220, 235));
    P.drawEllipse(QRectF(1, 1, 14, 14));
    P.setBrush(QColor(255, 255, 255));
    P.drawEllipse(QRectF(6, 6, 4, 4));
    break;
  default: break;
  }
  P.end();
  // The bottom-left pixel stays the ground.
  Img.setPixel(0, 15, qRgb(255, 0, 255));
  return Img;
}

} // namespace

QString DriveListItemText(const TVolumeInfo& V)
{
  // A fixed volume at "/home" named "data" shows as "/home[DATA]". A remote one at "/mnt/nas" from
  // "nas:/export" shows as "/mnt/nas NAS:/EXPORT". A removable one shows only its root path.
  const QString Label = QLatin1Char('[') + V.Name.toUpper() + QLatin1Char(']');
  switch (ClassifyVolume(V)) {
  case dtRemovable: return V.RootPath;
  case dtRemote:
    if (DriveSourceIsRemote(V.Device))
      return V.RootPath + QLatin1Char(' ') + V.Device.toUpper();
    return V.RootPath + Label;
  case dtFixed:
  case dtCDROM:
  case dtRamDisk: return V.RootPath + Label;
  default: return QString();
  }
}

int DriveListIconId(TDriveType Type)
{
  // A type that gets 0 has no icon, and BuildList leaves volumes of that type out of the list.
  switch (Type) {
  case dtRemovable: return 9811;
  case dtFixed:
  case dtRemote:
  case dtRamDisk: return 9812;
  case dtCDROM: return 9814;
  default: return 0;
  }
}

QPixmap DriveListIcon(int Id)
{
  if (Id < 9811 || Id > 9814)
    return QPixmap();
  const QImage Img = DriveIconImage(Id);
  QPixmap Pm = QPixmap::fromImage(Img);
  // The mask turns every pixel in the bottom-left pixel's colour, the magenta ground, transparent,
  // so only the drawn device shows.
  Pm.setMask(QBitmap::fromImage(Img.createMaskFromColor(Img.pixel(0, Img.height() - 1), Qt::MaskInColor)));
  return Pm;
}

TVXDriveListBox::TVXDriveListBox(QWidget* Parent) : QListWidget(Parent)
{
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
  setItemDelegate(new TDriveItemDelegate(this));
  // Must run before BuildList, because every new item takes this stored height.
  UpdateItemHeight();
  connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* Item) {
    RunCommand([&] { SetDrive(Item->data(DriveRoleRoot).toString()); });
  });
  connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
    RunCommand([&] {
      if (OnDblClick)
        OnDblClick();
    });
  });
  BuildList();
  // The volume of the current folder: the longest mount point above it.
  const QString Here = QDir::currentPath();
  QString Best;
  for (int I = 0; I < count(); ++I) {
    const QString Root = item(I)->data(DriveRoleRoot).toString();
    // Root plus a slash must be a prefix of Here: with Here at "/home/docs", the root "/ho" does
    // not count, while "/home" does and wins over the shorter "/".
    const bool Above =
      Here == Root || Root == QLatin1String("/") || Here.startsWith(Root.endsWith('/') ? Root : Root + '/');
    if (Above && Root.size() > Best.size())
      Best = Root;
  }
  // Set directly rather than through SetDrive, so building the box never calls OnChange; if no
  // root lies above the current folder, FDrive stays empty and no row is chosen.
  FDrive = Best;
  for (int I = 0; I < count(); ++I)
    if (item(I)->data(DriveRoleRoot).toString() == FDrive)
      setCurrentRow(I);
}

void TVXDriveListBox::BuildList()
{
  clear();
  for (const TVolumeInfo& V : MountedVolumes()) {
    if (IsPseudoVolume(V))
      continue;
    const TDriveType T = ClassifyVolume(V);
    if (DriveListIconId(T) == 0)
      continue;
    auto* Item = new QListWidgetItem(DriveListItemText(V), this);
    Item->setData(DriveRoleRoot, V.RootPath);
    Item->setData(DriveRoleType, int(T));
    Item->setSizeHint(QSize(0, FItemHeight));
  }
}

void TVXDriveListBox::SetDrive(const QString& Value)
{
  // The early return also needs a current row, so setting the same drive again reselects its row
  // after the selection was lost; a root that no item holds leaves FDrive, the row and OnChange
  // untouched.
  if (currentRow() >= 0 && Value == FDrive)
    return;
  for (int I = 0; I < count(); ++I)
    if (item(I)->data(DriveRoleRoot).toString() == Value) {
      FDrive = Value;
      setCurrentRow(I);
      if (OnChange)
        OnChange();
      return;
    }
}

void TVXDriveListBox::UpdateItemHeight()
{
  // At least the icons' 16 pixels, or more when the font's line is taller; items already in the
  // list get the new height at once.
  FItemHeight = std::max(QFontMetrics(font()).height(), DriveListIcon(9811).height());
  for (int I = 0; I < count(); ++I)
    item(I)->setSizeHint(QSize(0, FItemHeight));
}

void TVXDriveListBox::changeEvent(QEvent* Event)
{
  if (Event->type() == QEvent::FontChange)
    UpdateItemHeight();
  QListWidget::changeEvent(Event);
}
