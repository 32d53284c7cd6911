#include "pictures/ui/IndexPrint.h"

#include "core/HeldPicture.h"
#include "core/Localizer.h"
#include "core/PictureLoad.h"
#include "core/RegIniFile.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/FormUtils.h"
#include "core/ui/KVSpinEdit.h"
#include "core/ui/VXFolderTree.h"
#include "core/ui/ZRTValidateEdit.h"
#include "pictures/PicFileList.h"
#include "pictures/VXDib.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

const QString kIndexSection = QStringLiteral("IndexPrint");

struct TypeRow
{
  double Breite, Hoehe;
  int Zeilen, Fuellform;
};
// cbTyp 1..4.
const TypeRow kTypes[] = {{122, 122, 12, 1}, {123, 123, 12, 0}, {153, 120, 10, 0}, {210, 15, 1, 0}};

QLabel* MakeLabel(QWidget* Parent, const char* Name, const QString& Caption, const QRect& R)
{
  auto* l = new QLabel(Caption, Parent);
  l->setObjectName(QString::fromLatin1(Name));
  l->setGeometry(R);
  return l;
}

QFrame* MakePanel(QWidget* Parent, const char* Name, const QRect& R)
{
  auto* f = new QFrame(Parent);
  f->setObjectName(QString::fromLatin1(Name));
  f->setGeometry(R);
  return f;
}

// A size in millimetres from 1 to Upper, 100 at first, right of its caption.
TZRTFloatEdit* IndexPrintSizeEdit(QWidget* Parent, const char* Name, int Top, double Upper)
{
  auto* e = new TZRTFloatEdit(Parent);
  e->setObjectName(QString::fromLatin1(Name));
  e->setGeometry(120, Top, 80, 24);
  e->LowerLimit = 1;
  e->UpperLimit = Upper;
  SetFormChecks(*e);
  e->SetValue(100);
  return e;
}

// Asks a worker to stop, waits for it and drops it; false when none ran.
template <class Worker>
bool IndexPrintStopWorker(std::unique_ptr<Worker>& Thread)
{
  if (!Thread)
    return false;
  Thread->StopFlag = true;
  Thread->wait();
  Thread.reset();
  return true;
}

} // namespace

// ---------------------------------------------------------------------------

TSearchAnimation::TSearchAnimation(QWidget* Parent) : QWidget(Parent), FTimer(new QTimer(this))
{
  FTimer->setInterval(100);
  connect(FTimer, &QTimer::timeout, this, [this] {
    FStep = (FStep + 1) % 8;
    update();
  });
}

void TSearchAnimation::SetActive(bool Value)
{
  FActive = Value;
  if (Value)
    FTimer->start();
  else
    FTimer->stop();
  update();
}

void TSearchAnimation::paintEvent(QPaintEvent*)
{
  if (!FActive)
    return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c(width() / 2.0, height() / 2.0);
  const double r = std::min(width(), height()) / 2.0 - 4;
  for (int i = 0; i < 8; ++i) {
    const double a = i * M_PI / 4;
    QColor col = palette().color(QPalette::Highlight);
    col.setAlpha(40 + 215 * ((i - FStep + 8) % 8) / 7);
    p.setBrush(col);
    p.setPen(Qt::NoPen);
    p.drawEllipse(c + QPointF(std::cos(a) * r, std::sin(a) * r), 3, 3);
  }
}

// ---------------------------------------------------------------------------

TFileListThread::TFileListThread(TIndexPrint* Owner, bool SubDirs, const QString& Path)
  : FOwner(Owner), FSubDirs(SubDirs), FPath(Path)
{}

void TFileListThread::run()
{
  TIndexPrint* o = FOwner;
  o->Post([o] {
    o->Animate1->SetActive(true);
    o->Animate2->SetActive(true);
    o->UpdateInfo();
  });
  QStringList local;
  auto publish = [&] {
    QMutexLocker lock(&o->FFilesLock);
    o->FFiles = local;
  };
  CollectCollageFiles(local, FPath, FSubDirs, StopFlag, [&](int) {
    publish();
    o->Post([o] { o->UpdateInfo(); });
  });
  publish();
  o->Post([o] {
    o->UpdateInfo();
    o->Animate1->SetActive(false);
    o->Animate2->SetActive(false);
  });
  Busy = false;
}

void TIndexPrintThread::run() { FOwner->Render(StopFlag); }

// ---------------------------------------------------------------------------

TIndexPrint::TIndexPrint(QWidget* Parent) : TLocalizerForm(Parent)
{
  setObjectName(QStringLiteral("IndexPrint"));
  setWindowTitle(QStringLiteral("IndexPrint"));
  setFixedSize(688, 408);
  Random.Seed = 0;
  Collage = QImage(1, 1, QImage::Format_RGB888);
  Collage.fill(Qt::white);

  panVerzeichnis = MakePanel(this, "panVerzeichnis", QRect(0, 0, 688, 360));
  Label1 =
    MakeLabel(panVerzeichnis, "Label1",
              QStringLiteral("Bitte wählen Sie das Verzeichnis aus, in den sich die Einzelbilder für die "
                             "Collage befinden und geben Sie die gewünschte Größe der Collage an.."),
              QRect(8, 6, 672, 34));
  Label1->setWordWrap(true);
  FolderTree = new TVXFolderTree(panVerzeichnis);
  FolderTree->setObjectName(QStringLiteral("FolderTree"));
  FolderTree->setGeometry(8, 44, 330, 276);
  FolderTree->setIndentation(19);
  FolderTree->OnChange = [this] { RunCommand([this] { FolderTreeChange(); }); };
  cbSubdirs = new QCheckBox(QStringLiteral("Bilder in Unterverzeichnissen einbeziehen"), panVerzeichnis);
  cbSubdirs->setObjectName(QStringLiteral("cbSubdirs"));
  cbSubdirs->setGeometry(8, 328, 330, 22);
  connect(cbSubdirs, &QCheckBox::clicked, this, [this] { RunCommand([this] { cbSubdirsClick(); }); });

  GroupBox1 = new QGroupBox(QStringLiteral("Größen"), panVerzeichnis);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  GroupBox1->setGeometry(350, 44, 330, 176);
  MakeLabel(GroupBox1, "Label2", QStringLiteral("Typ:"), QRect(12, 26, 100, 20));
  cbTyp = new QComboBox(GroupBox1);
  cbTyp->setObjectName(QStringLiteral("cbTyp"));
  cbTyp->setGeometry(120, 24, 196, 24);
  cbTyp->addItems({QString(), QStringLiteral("CD Ringetikett"), QStringLiteral("CD Covercard"),
                   QStringLiteral("CD Inlaycard"), QStringLiteral("Bilderstreifen")});
  MakeLabel(GroupBox1, "Label4", QStringLiteral("Breite in mm:"), QRect(12, 58, 100, 20));
  feBreite = IndexPrintSizeEdit(GroupBox1, "feBreite", 56, 220);
  MakeLabel(GroupBox1, "Label5", QStringLiteral("Höhe in mm:"), QRect(12, 88, 100, 20));
  feHoehe = IndexPrintSizeEdit(GroupBox1, "feHoehe", 86, 310);
  MakeLabel(GroupBox1, "Label6", QStringLiteral("Anzahl Zeilen:"), QRect(12, 118, 100, 20));
  seAnzahlZeilen = new TKVSpinEdit(GroupBox1);
  seAnzahlZeilen->setObjectName(QStringLiteral("seAnzahlZeilen"));
  seAnzahlZeilen->setGeometry(120, 116, 60, 24);
  seAnzahlZeilen->MinValue = 1;
  seAnzahlZeilen->MaxValue = 30;
  seAnzahlZeilen->SetValue(10);
  MakeLabel(GroupBox1, "Label3", QStringLiteral("Füllform:"), QRect(12, 148, 100, 20));
  cbFuellform = new QComboBox(GroupBox1);
  cbFuellform->setObjectName(QStringLiteral("cbFuellform"));
  cbFuellform->setGeometry(120, 146, 120, 24);
  cbFuellform->addItems({QStringLiteral("Rechteck"), QStringLiteral("Kreis")});

  panInfoSeite0 = MakePanel(panVerzeichnis, "panInfoSeite0", QRect(350, 230, 330, 44));
  panInfoSeite0->setFrameStyle(QFrame::Panel | QFrame::Raised);
  FlattenPanelWhenThemed(panInfoSeite0);
  Animate2 = new TSearchAnimation(panInfoSeite0);
  Animate2->setObjectName(QStringLiteral("Animate2"));
  Animate2->setGeometry(6, 6, 32, 32);
  lblInfo2 = MakeLabel(panInfoSeite0, "lblInfo2", QString(), QRect(46, 12, 276, 20));

  panVorschau = MakePanel(this, "panVorschau", QRect(0, 0, 688, 360));
  Panel1 = MakePanel(panVorschau, "Panel1", QRect(8, 8, 672, 344));
  Panel1->setFrameStyle(QFrame::Box | QFrame::Plain);
  pbVorschau = new QWidget(Panel1);
  pbVorschau->setObjectName(QStringLiteral("pbVorschau"));
  pbVorschau->setGeometry(Panel1->contentsRect());
  pbVorschau->installEventFilter(this);

  Panel4 = MakePanel(this, "Panel4", QRect(0, 360, 688, 48));
  panInfoSeite1 = MakePanel(Panel4, "panInfoSeite1", QRect(8, 6, 380, 36));
  FlattenPanelWhenThemed(panInfoSeite1);
  Animate1 = new TSearchAnimation(panInfoSeite1);
  Animate1->setObjectName(QStringLiteral("Animate1"));
  Animate1->setGeometry(2, 2, 32, 32);
  lblInfo = MakeLabel(panInfoSeite1, "lblInfo", QString(), QRect(40, 8, 336, 20));
  panInfoSeite1->hide();
  BtnZurueck = new QPushButton(QStringLiteral("<< Zurück"), Panel4);
  BtnZurueck->setObjectName(QStringLiteral("BtnZurueck"));
  BtnZurueck->setGeometry(410, 12, 85, 25);
  BtnZurueck->setEnabled(false);
  BtnWeiter = new QPushButton(QStringLiteral("Weiter >>"), Panel4);
  BtnWeiter->setObjectName(QStringLiteral("BtnWeiter"));
  BtnWeiter->setGeometry(500, 12, 85, 25);
  BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), Panel4);
  BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
  BtnAbbrechen->setGeometry(595, 12, 85, 25);
  for (QPushButton* b : {BtnZurueck, BtnWeiter, BtnAbbrechen})
    b->setAutoDefault(false);

  connect(BtnWeiter, &QPushButton::clicked, this, [this] { RunCommand([this] { BtnWeiterClick(); }); });
  connect(BtnZurueck, &QPushButton::clicked, this, [this] { RunCommand([this] { BtnZurueckClick(); }); });
  connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  connect(cbTyp, &QComboBox::currentIndexChanged, this, [this] { RunCommand([this] { cbTypChange(); }); });
  connect(cbFuellform, &QComboBox::currentIndexChanged, this,
          [this] { RunCommand([this] { MeasureChanged(); }); });
  for (QLineEdit* e : {static_cast<QLineEdit*>(feBreite), static_cast<QLineEdit*>(feHoehe),
                       static_cast<QLineEdit*>(seAnzahlZeilen)})
    connect(e, &QLineEdit::textChanged, this, [this] { RunCommand([this] { MeasureChanged(); }); });

  Loaded();
  GoToPage(0);
  ReadSettings();
}

TIndexPrint::~TIndexPrint()
{
  StopFileList();
  StopRender();
}

void TIndexPrint::BeforeLocalize()
{
  AddDefaultKey(QStringLiteral("Weiter"));
  AddDefaultKey(QStringLiteral("OK"));
  AddDefaultKey(QStringLiteral("Indexprint wurde erzeugt"));
  AddDefaultText(QStringLiteral("nFilesFound"), QStringLiteral("%d Dateien wurden gefunden"));
}

void TIndexPrint::Post(std::function<void()> Fn)
{
  QMetaObject::invokeMethod(
    this, [Fn = std::move(Fn)] { RunCommand(Fn); }, Qt::QueuedConnection);
}

void TIndexPrint::showEvent(QShowEvent* E)
{
  TLocalizerForm::showEvent(E);
  QMetaObject::invokeMethod(
    this, [this] { RunCommand([this] { Deferred(); }); }, Qt::QueuedConnection);
}

void TIndexPrint::Deferred()
{
  if (FolderTree->Active())
    return;
  repaint();
  FolderTree->SetActive(true);
  const QString last = GetRegIniFile().ReadString(kIndexSection, QStringLiteral("LastDir"), QString());
  if (!last.isEmpty())
    FolderTree->SelectPath(last);
}

void TIndexPrint::GoToPage(int P)
{
  Page = P;
  BtnZurueck->setEnabled(P > 0);
  if (P == 0) {
    StopRender();
    panVerzeichnis->show();
    panVerzeichnis->setEnabled(true);
    panVorschau->hide();
    panVorschau->setEnabled(false);
    panInfoSeite1->hide();
    BtnWeiter->setText(GetFormText(QStringLiteral("Weiter")) + QStringLiteral(" >>"));
    BtnWeiter->setEnabled(true);
    if (!FileListBusy())
      UpdateInfo();
  } else if (P == 1) {
    panVorschau->show();
    panVorschau->setEnabled(true);
    panVerzeichnis->hide();
    panInfoSeite1->show();
    BtnWeiter->setText(GetFormText(QStringLiteral("OK")));
    BtnWeiter->setEnabled(false);
    {
      QMutexLocker lock(&CollageLock);
      Collage.fill(Qt::white);
    }
    StartRender();
  } else if (P == 2) {
    StopRender();
    WriteSettings();
    Page = 1;
    accept();
  }
}

void TIndexPrint::cbTypChange()
{
  const int i = cbTyp->currentIndex();
  if (i < 1 || i > 4)
    return;
  TypeChanging = true;
  const TypeRow& t = kTypes[i - 1];
  feBreite->SetValue(t.Breite);
  feHoehe->SetValue(t.Hoehe);
  seAnzahlZeilen->SetValue(t.Zeilen);
  cbFuellform->setCurrentIndex(t.Fuellform);
  TypeChanging = false;
}

void TIndexPrint::MeasureChanged()
{
  if (!TypeChanging)
    cbTyp->setCurrentIndex(0);
}

bool TIndexPrint::FileListBusy() const { return FFileListThread && FFileListThread->Busy.load(); }

int TIndexPrint::FileCount()
{
  QMutexLocker lock(&FFilesLock);
  return int(FFiles.size());
}

bool TIndexPrint::Rendering() const { return FRenderThread && FRenderThread->isRunning(); }

void TIndexPrint::StartFileList()
{
  StopFileList();
  {
    QMutexLocker lock(&FFilesLock);
    FFiles.clear();
  }
  QString path;
  FolderTree->GetSelectedPath(path);
  if (path.isEmpty()) {
    UpdateInfo();
    return;
  }
  FFileListThread = std::make_unique<TFileListThread>(this, cbSubdirs->isChecked(), path);
  FFileListThread->start();
}

void TIndexPrint::StopFileList()
{
  if (!IndexPrintStopWorker(FFileListThread))
    return;
  Animate1->SetActive(false);
  Animate2->SetActive(false);
}

void TIndexPrint::StartRender()
{
  StopRender();
  FRenderBreite = feBreite->GetValue();
  FRenderHoehe = feHoehe->GetValue();
  FRenderRows = std::max(1, seAnzahlZeilen->GetValue());
  FRenderCircle = cbFuellform->currentIndex() == 1;
  ++FRenderGen;
  FRenderThread = std::make_unique<TIndexPrintThread>(this);
  FRenderThread->start();
}

void TIndexPrint::StopRender()
{
  if (IndexPrintStopWorker(FRenderThread))
    ++FRenderGen;
}

bool TIndexPrint::WaitForWorkers(int Milliseconds)
{
  QElapsedTimer t;
  t.start();
  auto busy = [&] {
    return (FFileListThread && FFileListThread->isRunning()) || (FRenderThread && FRenderThread->isRunning());
  };
  while (busy() && t.elapsed() < Milliseconds) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  return !busy();
}

void TIndexPrint::UpdateInfo()
{
  if (PendingInfo.isEmpty())
    PendingInfo =
      GetFormText(QStringLiteral("nFilesFound")).replace(QStringLiteral("%d"), QString::number(FileCount()));
  lblInfo->setText(PendingInfo);
  lblInfo2->setText(PendingInfo);
  PendingInfo.clear();
}

void TIndexPrint::Render(const std::atomic<bool>& Stop)
{
  const int gen = FRenderGen.load();
  auto post = [this, gen](std::function<void()> Fn) {
    Post([this, gen, Fn = std::move(Fn)] {
      if (FRenderGen.load() == gen)
        Fn();
    });
  };
  const int w = CollageSide(FRenderBreite);
  const int h = CollageSide(FRenderHoehe);
  {
    QMutexLocker lock(&CollageLock);
    Collage = QImage(std::max(1, w), std::max(1, h), QImage::Format_RGB888);
    Collage.fill(Qt::white);
  }
  post([this] { RepaintPreview(); });
  // The file list is still being collected.
  while (FileListBusy()) {
    if (Stop.load())
      return;
    QThread::msleep(10);
  }
  QStringList files;
  {
    QMutexLocker lock(&FFilesLock);
    files = FFiles;
  }
  SortFiles(files);
  if (Stop.load())
    return;
  ShuffleFiles(files, Random);
  post([this] { UpdateInfo(); });
  if (files.isEmpty())
    return;
  TCollageRenderer r;
  r.Collage = &Collage;
  r.Lock = &CollageLock;
  r.Files = files;
  r.Random = &Random;
  r.Rows = FRenderRows;
  r.Circle = FRenderCircle;
  r.Stop = &Stop;
  // Each picture is decoded for the height of a row (rows differ by a pixel
  // at most), not at the size its file claims.
  const int rowHeight = FRenderRows > 0 ? (h + FRenderRows - 1) / FRenderRows + 1 : h;
  r.Load = [rowHeight](const QString& File) {
    try {
      // As the label shows it on white paper.
      return OnWhiteAsLabel(LoadPictureForBox(File, 10000, std::max(rowHeight, 1)), NamedAsPng(File));
    } catch (...) {
      return QImage();
    }
  };
  r.OnPicture = [post, this] { post([this] { RepaintPreview(); }); };
  r.Fill();
  // Nothing could be loaded: the collage stays white and cannot be taken.
  if (Stop.load() || r.Drawn == 0)
    return;
  post([this] {
    BtnWeiter->setEnabled(true);
    PendingInfo = GetFormText(QStringLiteral("Indexprint wurde erzeugt"));
    UpdateInfo();
  });
}

void TIndexPrint::RepaintPreview() { pbVorschau->repaint(); }

bool TIndexPrint::eventFilter(QObject* Watched, QEvent* E)
{
  if (Watched == pbVorschau && E->type() == QEvent::Paint) {
    RunCommand([this] {
      QPainter p(pbVorschau);
      p.fillRect(pbVorschau->rect(), palette().color(QPalette::Window));
      QMutexLocker lock(&CollageLock);
      int w = Collage.width(), h = Collage.height();
      FitIntoBox(w, h, pbVorschau->width(), pbVorschau->height());
      p.setRenderHint(QPainter::SmoothPixmapTransform);
      p.drawImage(QRect((pbVorschau->width() - w) / 2, (pbVorschau->height() - h) / 2, w, h), Collage);
    });
    return true;
  }
  return TLocalizerForm::eventFilter(Watched, E);
}

void TIndexPrint::ReadSettings()
{
  TVXRegIniFile& ini = GetRegIniFile();
  cbSubdirs->setChecked(ini.ReadBool(kIndexSection, QStringLiteral("Subdirs"), false));
  feBreite->SetValue(ini.ReadFloat(kIndexSection, QStringLiteral("Breite"), 100));
  feHoehe->SetValue(ini.ReadFloat(kIndexSection, QStringLiteral("Hoehe"), 100));
  seAnzahlZeilen->SetValue(ini.ReadInteger(kIndexSection, QStringLiteral("Zeilen"), 10));
  cbFuellform->setCurrentIndex(
    std::clamp(ini.ReadInteger(kIndexSection, QStringLiteral("Fuellform"), 0), 0, 1));
  // Last, so the stored type wins over the reset the size fields caused.
  cbTyp->setCurrentIndex(std::clamp(ini.ReadInteger(kIndexSection, QStringLiteral("Typ"), 0), 0, 4));
}

void TIndexPrint::WriteSettings()
{
  TVXRegIniFile& ini = GetRegIniFile();
  QString path;
  FolderTree->GetSelectedPath(path);
  ini.WriteString(kIndexSection, QStringLiteral("LastDir"), path);
  ini.WriteBool(kIndexSection, QStringLiteral("Subdirs"), cbSubdirs->isChecked());
  ini.WriteFloat(kIndexSection, QStringLiteral("Breite"), feBreite->GetValue());
  ini.WriteFloat(kIndexSection, QStringLiteral("Hoehe"), feHoehe->GetValue());
  ini.WriteInteger(kIndexSection, QStringLiteral("Zeilen"), seAnzahlZeilen->GetValue());
  ini.WriteInteger(kIndexSection, QStringLiteral("Fuellform"), cbFuellform->currentIndex());
  ini.WriteInteger(kIndexSection, QStringLiteral("Typ"), cbTyp->currentIndex());
}
