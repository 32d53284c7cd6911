/*
 * Holds one open document: its label sheet, its designs with the active one, its data connection,
 * and an optional view that receives every user-interface request. Without a view the forwarding
 * methods do nothing or return a fallback, so a session also works headless. Saving measures the
 * document once, asks about texts the code page loses, and settles the target name. It then writes
 * through TEtikettFiler, and only after that takes over the name, the folder and the file stamp.
 * While FLoadingDesigns is set, design changes send no view notifications; EndLoadingDesigns sends
 * them once.
 */
#include "editor/DocumentSession.h"

#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/FileUtils.h"
#include "core/Localizer.h"
#include "core/RegIniFile.h"
#include "document/EinzelEtikett.h"
#include "document/EtikettFiler.h"
#include "document/FigureGroup.h"
#include "editor/SnapGrid.h"
#include "platform/Services.h"
#include "printing/DataSetRecords.h"
#include "printing/EtikettPrinter.h"
#include "printing/RSCatcher.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

// A test can replace the storage check; when this is set, IsReadOnlyMedium returns its answer
// alone.
std::function<bool(const QString&)> TDocumentSession::ReadOnlyMediumTest;

// Every session starts with one design, which is also made active.
TDocumentSession::TDocumentSession() : FData(NewDataConnection()) { AddDesignTab(); }

TDocumentSession::~TDocumentSession()
{
  // FView is cleared first, so the forwarding methods reach no view while the designs are
  // destroyed.
  FView = nullptr;
  ClearDesigns();
}

void TDocumentSession::SetFileName(const QString& Name)
{
  FileName = Name;
  if (FView)
    FView->FileNameChanged();
}

void TDocumentSession::LabelSizeMM(float& W, float& H) const
{
  W = FEtikett.Breite;
  H = FEtikett.Hoehe;
  // Example: an 85 by 55 mm label turned landscape gives W 55 and H 85.
  if (FEtikett.Quer)
    std::swap(W, H);
}

// --- saving ------------------------------------------------------------------------

namespace {

// Two spellings of one path (or two names of one file through links, or
// in other letter cases on a drive that ignores them).
bool SameFilePath(const QString& A, const QString& B)
{
  const QFileInfo a(A), b(B);
  // The cheapest test comes first: cleaned absolute paths, so "a/./b" and "a/b" match here.
  if (QDir::cleanPath(a.absoluteFilePath()) == QDir::cleanPath(b.absoluteFilePath()))
    return true;
  const QString ca = a.canonicalFilePath();
  // Canonical paths resolve links. Both are empty for a missing file, hence the check for empty.
  if (!ca.isEmpty() && ca == b.canonicalFilePath())
    return true;
  const platform::FileStamp sa = platform::FileStamp::Of(A), sb = platform::FileStamp::Of(B);
  // The last test compares the device and inode numbers of two existing files, which also catches
  // hard links and names that differ only in case.
  return sa.Exists && sb.Exists && sa.Device == sb.Device && sa.Inode == sb.Inode;
}

} // namespace

bool TDocumentSession::IsReadOnlyMedium(const QString& Path)
{
  if (ReadOnlyMediumTest)
    return ReadOnlyMediumTest(Path);
  const QStorageInfo info(QFileInfo(Path).absolutePath());
  // Storage that cannot be queried counts as writable.
  if (!info.isValid())
    return false;
  const QByteArray fs = info.fileSystemType().toLower();
  // The optical-disc file systems count as read-only even when the mount itself is writable.
  return info.isReadOnly() || fs == "iso9660" || fs == "udf";
}

QStringList TDocumentSession::LostTexts()
{
  TEtikettFiler filer(*this);
  return filer.LostTexts();
}

qint64 TDocumentSession::DocumentBytes()
{
  TEtikettFiler filer(*this);
  return filer.MeasureDocument().Bytes;
}

qint64 TDocumentSession::DocumentFigures()
{
  qint64 n = 0;
  // Sums FigureCount over every design's figure list.
  for (const auto& d : FDesigns)
    n += FigureCount(d.Design->FigureList);
  return n;
}

bool TDocumentSession::AcceptLostTexts() { return AcceptLostTexts(LostTexts()); }

bool TDocumentSession::AcceptLostTexts(const QStringList& lost)
{
  if (lost.isEmpty())
    return true;
  // Each text as it is now and as the file will give it back; a long one
  // keeps its start and its end (a path's file name).
  constexpr int MaxShown = 12;
  constexpr int Half = 40;
  const auto cut = [](const QString& Text) {
    QString t = Text;
    t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Example: a 100-character text becomes its first 40 characters, an ellipsis and its last 39,
    // 80 characters in all; a text of up to 80 stays whole.
    return t.size() > 2 * Half ? t.left(Half) + QChar(0x2026) + t.right(Half - 1) : t;
  };
  QString list = QStringLiteral("\r\n");
  for (int i = 0; i < lost.size() && i < MaxShown; ++i) {
    // The round trip through the code page gives the text that reading the file back will produce.
    const QString read = AnsiToUnicode(UnicodeToAnsi(lost[i]));
    list += QStringLiteral("\r\n\"%1\" \u2192 \"%2\"").arg(cut(lost[i]), cut(read));
  }
  // Beyond twelve texts, a single ellipsis line stands for the rest.
  if (lost.size() > MaxShown)
    list += QStringLiteral("\r\n\u2026");
  list += QStringLiteral("\r\n\r\n");
  // The list stands in lines of its own: no blank of the text before the
  // question.
  const QString text = FormatLangText(QStringLiteral("IDS_CHILDSAVE5"), {list})
                         .replace(QStringLiteral("\r\n\r\n "), QStringLiteral("\r\n\r\n"));
  const int answer = platform::Messages().MessageBox(text, QString(), platform::MsgType::Warning,
                                                     platform::mbYes | platform::mbNo);
  // Only Yes lets the save go on.
  return answer == platform::mbYes;
}

bool TDocumentSession::Save(bool AskForName)
{
  // One look at the document as its file would hold it, counted without
  // copying its pictures: a document the program could not open again is
  // refused before any question, and the texts the code page loses are
  // asked about before the path (No leaves everything as it was).
  TEtikettFiler::TMeasure measure;
  {
    platform::WaitCursor wait;
    // The measure also holds the byte count, which is handed to the filer below.
    measure = TEtikettFiler(*this).MeasureForSave(FileName);
  }
  // A refusal sets SaveCancelled and refreshes the commands, like every later cancel.
  if (!AcceptLostTexts(measure.LostTexts)) {
    SaveCancelled = true;
    RefreshCommands();
    return false;
  }
  const bool readOnly = IsReadOnlyMedium(FileName);
  QString target = FileName;
  // Save under the window's own name that cannot be: the user is told why
  // before Save as asks for another. Another window holding the same name
  // would otherwise lose its file to this one without a word.
  QString why;
  // Only a plain Save of an already named document is checked. A file on a read-only medium gives
  // that message; otherwise RefusedNameText gives the reason, if any.
  if (!AskForName && FileNamed)
    why = readOnly ? FormatLangText(QStringLiteral("IDS_SAVEREADONLYMEDIUM"), {FileName})
                   : RefusedNameText(FileName);
  if (!why.isEmpty())
    platform::Messages().MessageBox(why, GetLangText(QStringLiteral("IDS_CHILDSAVE1")),
                                    platform::MsgType::Information, platform::mbOK);
  // The dialog also comes for Save as, for an unnamed document, for a read-only medium and for a
  // refused name.
  const bool asked = AskForName || !FileNamed || readOnly || !why.isEmpty();
  if (asked) {
    platform::FileDialogOptions o;
    o.Title = GetLangText(QStringLiteral("IDS_CHILDSAVE1"));
    o.DefaultExt = DocumentExtension;
    o.Filter = GetDocumentFileFilter();
    o.OverwritePrompt = true;
    const QFileInfo current(FileName);
    // On a read-only medium the dialog starts in a writable folder; otherwise it starts in the
    // current file's folder. Either way the current name is proposed.
    o.Folder = readOnly ? WritableSaveFolder() : current.absolutePath();
    o.FileName = current.fileName();
    // The dialog itself refuses names that are open in another window or that ForeignLinkReason
    // objects to.
    o.RefuseFile = [this](const QString& Path) { return RefusedNameText(Path); };
    if (!platform::FileDialogs().SaveFile(o)) {
      SaveCancelled = true;
      RefreshCommands();
      return false;
    }
    target = o.FileName;
    // The file belongs to the window that shows it: written from here, two
    // windows would carry one name, and the later save would silently
    // replace the other's work.
    if (const QString refused = OpenElsewhereText(target); !refused.isEmpty()) {
      platform::Messages().MessageBox(refused, o.Title, platform::MsgType::Warning, platform::mbOK);
      SaveCancelled = true;
      RefreshCommands();
      return false;
    }
  }
  // The new name and folder are taken only once the file is written: a
  // failed write leaves the window and the settings as they were.
  TEtikettFiler filer(*this);
  filer.MeasuredBytes = measure.Bytes;
  // The last-known stamp is handed over only when writing back to the same file; a new target gets
  // none.
  if (!filer.Save(target, FileNamed && SameFilePath(target, FileName) ? &FileVersion : nullptr)) {
    SaveCancelled = true;
    RefreshCommands();
    return false;
  }
  // The stamp of the file just written becomes the one to compare at the next save.
  FileVersion = filer.Stamp();
  // The name and the folder change only when the dialog gave them; a plain Save keeps them.
  if (asked) {
    SetFileName(target);
    FileNamed = true;
    KeepLastFileFolder(QFileInfo(target).absolutePath());
  }
  // After a successful save every design becomes unmodified and loses its undo history.
  SetModified(false);
  if (FView)
    FView->DocumentSaved();
  for (auto& d : FDesigns)
    d.Design->UndoList.Clear();
  RefreshCommands();
  return true;
}

QString TDocumentSession::WritableSaveFolder()
{
  // The folder of the last file dialog, unless it is the read-only one
  // again (the document was opened from there).
  const QString last = LastFileFolder();
  // "x" is a child name because IsReadOnlyMedium looks at the folder of the path it gets; the
  // check therefore covers last itself.
  if (!last.isEmpty() && QFileInfo(last).isDir() && QFileInfo(last).isWritable() &&
      !IsReadOnlyMedium(JoinPath(last, QStringLiteral("x"))))
    return QDir::cleanPath(QFileInfo(last).absoluteFilePath());
  // Otherwise the personal folder is used, without further checks.
  return QDir::cleanPath(QFileInfo(GetPersonalFolder()).absoluteFilePath());
}

QString TDocumentSession::OpenElsewhereText(const QString& Path)
{
  // Without a view no other window can be asked, so nothing is refused.
  if (!FView || !FView->FileOpenElsewhere(Path))
    return QString();
  return FormatLangText(QStringLiteral("IDS_CHILDSAVE6"), {QFileInfo(Path).fileName()});
}

QString TDocumentSession::RefusedNameText(const QString& Path)
{
  const QString elsewhere = OpenElsewhereText(Path);
  // A name open elsewhere wins over the ForeignLinkReason text. An empty result means the name is
  // accepted.
  return elsewhere.isEmpty() ? ForeignLinkReason(Path) : elsewhere;
}

// --- designs -------------------------------------------------------------------------

TEinzelEtikett& TDocumentSession::Design(int Index)
{
  // Unlike the caption getters, a bad index raises Exception instead of returning a default.
  if (Index < 0 || Index >= DesignCount())
    throw Exception(GetLangText(QStringLiteral("IDS_TABINDEXERROR")));
  return *FDesigns[size_t(Index)].Design;
}

QString TDocumentSession::DesignCaption(int Index)
{
  return Index >= 0 && Index < DesignCount() ? FDesigns[size_t(Index)].Caption : QString();
}

bool TDocumentSession::DesignCaptionMadeByProgram(int Index)
{
  return Index >= 0 && Index < DesignCount() && FDesigns[size_t(Index)].CaptionMadeByProgram;
}

void TDocumentSession::SetDesignCaption(int Index, const QString& Caption)
{
  if (Index < 0 || Index >= DesignCount())
    return;
  TDesignTab& tab = FDesigns[size_t(Index)];
  // Only a real change marks the caption as the user's; setting the same text keeps it marked as
  // made by the program.
  if (tab.Caption != Caption) {
    tab.Caption = Caption;
    tab.CaptionMadeByProgram = false;
  }
  if (FView && !FLoadingDesigns)
    FView->DesignListChanged();
}

TEinzelEtikett& TDocumentSession::AddDesign()
{
  QString caption;
  // Designs added while loading get an empty caption, and CaptionMadeByProgram is false for them.
  if (!FLoadingDesigns) {
    // A design's name is given once, in the language of the moment.
    const QString base = GetLangText(QStringLiteral("IDS_CHILDMSG1"));
    QSet<QString> taken;
    for (const TDesignTab& t : FDesigns)
      taken.insert(t.Caption);
    int n = 1;
    // Takes the lowest free number. Example: with "X 1" and "X 3" taken, the new design is "X 2",
    // where X is the IDS_CHILDMSG1 text.
    while (taken.contains(base + QStringLiteral(" %1").arg(n)))
      ++n;
    caption = base + QStringLiteral(" %1").arg(n);
  }
  FDesigns.push_back({caption, std::make_unique<TEinzelEtikett>(this, this), !FLoadingDesigns});
  TEinzelEtikett& added = *FDesigns.back().Design;
  if (FView && !FLoadingDesigns)
    FView->DesignListChanged();
  return added;
}

void TDocumentSession::AddDesignTab()
{
  AddDesign();
  SetActiveDesign(DesignCount() - 1);
  // The first design, made with the session, leaves the document unmodified; each further tab
  // marks it changed.
  if (DesignCount() > 1)
    SetModified(true);
}

void TDocumentSession::RemoveDesign(int Index)
{
  if (Index < 0 || Index >= DesignCount())
    return;
  const bool wasActive = Index == FActiveIndex;
  // The design goes after the view dropped its tab.
  std::unique_ptr<TEinzelEtikett> gone = std::move(FDesigns[size_t(Index)].Design);
  FDesigns.erase(FDesigns.begin() + Index);
  // Example: with active index 3, removing index 1 makes it 2. Removing the active design clears
  // it until the end of this method.
  if (wasActive) {
    FActiveDesign = nullptr;
    FActiveIndex = -1;
  } else if (FActiveIndex > Index) {
    --FActiveIndex;
  }
  if (FView)
    FView->DesignListChanged();
  gone.reset();
  // A removed active design passes activity to the design now at its index, or to the new last
  // one. Example: removing index 2 of 3 activates index 1.
  if (wasActive && DesignCount() > 0)
    SetActiveDesign(std::min(Index, DesignCount() - 1));
}

bool TDocumentSession::MoveDesign(int Index, int Delta)
{
  const int other = Index + Delta;
  if (Index < 0 || Index >= DesignCount() || other < 0 || other >= DesignCount())
    return false;
  std::swap(FDesigns[size_t(Index)], FDesigns[size_t(other)]);
  // The moved design becomes active, whichever design was active before. The active fields are set
  // before the view hears of the change, so the later SetActiveDesign finds it current and
  // deselects nothing.
  FActiveIndex = other;
  FActiveDesign = FDesigns[size_t(other)].Design.get();
  if (FView)
    FView->DesignListChanged();
  SetActiveDesign(other);
  return true;
}

void TDocumentSession::ClearDesigns()
{
  FActiveDesign = nullptr;
  FActiveIndex = -1;
  // Designs are destroyed from the last to the first.
  while (!FDesigns.empty())
    FDesigns.pop_back();
}

void TDocumentSession::SetActiveDesign(int Index)
{
  if (Index < 0 || Index >= DesignCount())
    return;
  TEinzelEtikett* next = FDesigns[size_t(Index)].Design.get();
  // Switching to another design clears the old one's selection; choosing the active design again
  // keeps it.
  if (FActiveDesign && FActiveDesign != next)
    FActiveDesign->DeselectAll();
  FActiveDesign = next;
  FActiveIndex = Index;
  if (FView && !FLoadingDesigns)
    FView->ActiveDesignChanged();
}

void TDocumentSession::EndLoadingDesigns()
{
  // A second call does nothing. The first call sends the list and active-design notifications held
  // back during loading.
  if (!FLoadingDesigns)
    return;
  FLoadingDesigns = false;
  if (FView) {
    FView->DesignListChanged();
    FView->ActiveDesignChanged();
  }
}

void TDocumentSession::SetLoadingCaption(const QString& Caption)
{
  if (FView)
    FView->SetLoadingCaption(Caption);
}

// --- data connection ------------------------------------------------------------------

TDataBaseConnector* TDocumentSession::Connector() { return dynamic_cast<TDataBaseConnector*>(FData.get()); }

TRecordSource* TDocumentSession::RecordSource()
{
  TDataBaseConnector* C = Connector();
  TDataSet* D = C ? C->DataSet() : nullptr;
  if (!D)
    return nullptr;
  // One record wrapper is kept and attached again to the current data set on every call; no
  // connector or no data set gives null.
  if (!FRecords)
    FRecords = std::make_unique<TDataSetRecords>();
  FRecords->Attach(D);
  return FRecords.get();
}

void TDocumentSession::RecordRejected(const QString& FieldName, const QString& Value)
{
  // Rejected and cut values are passed on only while a print job is set.
  if (FPrintJob)
    FPrintJob->RecordRejected(FieldName, Value);
}

void TDocumentSession::RecordCut(const QString& FieldName, const QString& Value)
{
  if (FPrintJob)
    FPrintJob->RecordCut(FieldName, Value);
}

// --- document context -------------------------------------------------------------------

TScaleCanvas& TDocumentSession::GetScaler()
{
  // The view's work-area scaler is used when there is one.
  if (FView)
    if (TScaleCanvas* s = FView->WorkAreaScaler())
      return *s;
  // Otherwise a bitmap canvas is made on first use: 600 by 400 pixels at 4 pixels per millimetre,
  // that is 150 by 100 mm.
  if (!FHeadlessScaler) {
    FHeadlessScaler = std::make_unique<TBmpScaleCanvas>();
    FHeadlessScaler->SetSize(600, 400);
    FHeadlessScaler->SetPixelsPerMMX(4);
    FHeadlessScaler->SetPixelsPerMMY(4);
  }
  return *FHeadlessScaler;
}

double TDocumentSession::SnapToGridX(double X) { return ::SnapToGridX(X); }

double TDocumentSession::SnapToGridY(double Y) { return ::SnapToGridY(Y); }

void TDocumentSession::InvalidateDeviceRect(const TRect& R)
{
  if (FView)
    FView->InvalidateDeviceRect(R);
}

void TDocumentSession::SaveUndoProperty(const QString& Caption)
{
  if (FActiveDesign)
    FActiveDesign->SaveUndoProperty(Caption);
}

void TDocumentSession::SetModified(bool Value)
{
  Modified = Value;
  // Marking the document modified touches only the active design; clearing the flag resets every
  // design.
  if (Value) {
    if (FActiveDesign)
      FActiveDesign->SetModified(true);
  } else {
    for (auto& d : FDesigns)
      d.Design->SetModified(false);
  }
}

TRect TDocumentSession::PaintRect()
{
  // Without a view, a default view object supplies the rectangle.
  return FView ? FView->PaintRect() : TDocumentSessionView().PaintRect();
}

bool TDocumentSession::ShowFieldNames() { return FView && FView->ShowFieldNames(); }

bool TDocumentSession::ClipRingVisible()
{
  // An explicit answer from the view wins; with no view or no answer, the sheet's clip regions
  // decide.
  if (FView)
    if (std::optional<bool> shown = FView->ClipRingCommandVisible())
      return *shown;
  return FEtikett.Regionen.HasClipRegions();
}

const std::vector<platform::Region>& TDocumentSession::ClipRegions()
{
  if (FView)
    if (const std::vector<platform::Region>* r = FView->ClipRegions())
      return *r;
  // Otherwise the session's own FNoClipRegions member is returned, so the reference outlives the
  // call.
  return FNoClipRegions;
}

void TDocumentSession::SetDragOverlay(const TDragOverlay& Overlay)
{
  if (FView)
    FView->SetDragOverlay(Overlay);
}

std::unique_ptr<TRectTracker> TDocumentSession::CreateRectTracker()
{
  // Without a view, plain trackers are made.
  return FView ? FView->CreateRectTracker() : std::make_unique<TRectTracker>();
}

std::unique_ptr<TLineTracker> TDocumentSession::CreateLineTracker()
{
  return FView ? FView->CreateLineTracker() : std::make_unique<TLineTracker>();
}

// --- design host ---------------------------------------------------------------------------

void TDocumentSession::GetLabelSize(double& Breite, double& Hoehe, bool& Quer)
{
  Breite = FEtikett.Breite;
  Hoehe = FEtikett.Hoehe;
  Quer = FEtikett.Quer;
}

QString TDocumentSession::SheetArticleCode() { return FEtikett.GetWasserzeichenCode(); }

void TDocumentSession::RefreshCommands()
{
  if (FView)
    FView->RefreshCommands();
}

void TDocumentSession::SelectArrowTool()
{
  if (FView)
    FView->SelectArrowTool();
}

void TDocumentSession::InvalidateWorkArea()
{
  if (FView)
    FView->InvalidateWorkArea();
}

void TDocumentSession::SetWorkAreaCursor(int Cursor)
{
  if (FView)
    FView->SetWorkAreaCursor(Cursor);
}

// Without a view these return no fill and colour 0.
const TFillData* TDocumentSession::ToolbarFill() { return FView ? FView->ToolbarFill() : nullptr; }

TColor TDocumentSession::PenButtonColor() { return FView ? FView->PenButtonColor() : 0; }

void TDocumentSession::SetToolbarFontName(const QString& Name)
{
  if (FView)
    FView->SetToolbarFontName(Name);
}

void TDocumentSession::SetToolbarFontSize(const QString& Size)
{
  if (FView)
    FView->SetToolbarFontSize(Size);
}

void TDocumentSession::SetToolbarFontStyle(bool Bold, bool Italic, bool Underline)
{
  if (FView)
    FView->SetToolbarFontStyle(Bold, Italic, Underline);
}

void TDocumentSession::SetToolbarAlignment(int H, int V)
{
  if (FView)
    FView->SetToolbarAlignment(H, V);
}

void TDocumentSession::UpdateFieldPanel()
{
  if (FView)
    FView->UpdateFieldPanel();
}

void TDocumentSession::SetFeldtypMenu(const QStringList& Names, std::function<void(int Tag)> OnClick)
{
  if (FView)
    FView->SetFeldtypMenu(Names, std::move(OnClick));
}

// Without a view, coordinates pass through unchanged.
TPoint TDocumentSession::WorkAreaToScreen(TPoint P) { return FView ? FView->WorkAreaToScreen(P) : P; }

TPoint TDocumentSession::ScreenToWorkArea(TPoint P) { return FView ? FView->ScreenToWorkArea(P) : P; }

void TDocumentSession::SetPopupItemVisible(const QString& Name, bool Visible)
{
  if (FView)
    FView->SetPopupItemVisible(Name, Visible);
}

void TDocumentSession::PopupMenuAt(int X, int Y)
{
  if (FView)
    FView->PopupMenuAt(X, Y);
}

bool TDocumentSession::ExecuteTextInputDlg(QString& Text)
{
  // Every dialog reports false without a view, as if it had been cancelled.
  return FView && FView->ExecuteTextInputDlg(Text);
}

bool TDocumentSession::ExecutePenWidthDlg(float& Width) { return FView && FView->ExecutePenWidthDlg(Width); }

bool TDocumentSession::ExecuteColorDlg(TColor& Color) { return FView && FView->ExecuteColorDlg(Color); }

bool TDocumentSession::ExecuteFillDlg(TFillData& Fill, int StartPage)
{
  return FView && FView->ExecuteFillDlg(Fill, StartPage);
}

bool TDocumentSession::ExecuteTextAlignDlg(uint8_t& H, uint8_t& V)
{
  return FView && FView->ExecuteTextAlignDlg(H, V);
}

bool TDocumentSession::ExecuteFontDlg(TFontDlgValues& Font) { return FView && FView->ExecuteFontDlg(Font); }

bool TDocumentSession::ExecuteAlignElementsDlg(TAlignFlags& Flags, int Count)
{
  return FView && FView->ExecuteAlignElementsDlg(Flags, Count);
}

bool TDocumentSession::ExecutePictureFilterDlg(int Kind, platform::Dib& DIB)
{
  // Without a view, the bitmap is left untouched and false is returned.
  return FView && FView->ExecutePictureFilterDlg(Kind, DIB);
}
