/*
 * Scans the folder tree below a drive's root into a flat list of outline lines in pre-order, each
 * carrying its level, whether it is the last child, and whether it has subfolders. The scan first
 * builds a tree of ScanNode objects: ReadTopFolders lists the root, then ReadBelow lists each
 * folder's children before descending into any of them. It stops at MaxScanLevel and MaxLines and
 * honours a cancel flag. ReadFolders finally flattens that tree, and GetParent recovers the tree
 * from the levels alone. Folder listings come from a source set by SetOutlineFolderSource, or from
 * the disk when none is set.
 */
#include "specials/VXOutlDataList.h"

#include "core/Exception.h"
#include "core/Localizer.h"
#include "core/Numerics.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

// The part after the last slash or backslash: "a/b\\c" gives "c", a path without either is
// returned whole, and a trailing separator gives an empty name.
QString OutlineFolderName(const QString& Path)
{
  const qsizetype cut = std::max(Path.lastIndexOf(QLatin1Char('/')), Path.lastIndexOf(QLatin1Char('\\')));
  return cut < 0 ? Path : Path.mid(cut + 1);
}

// A folder found by the scan with the subfolders read below it; flattened
// in pre-order at the end.
struct TVXOutlDataList::ScanNode
{
  std::unique_ptr<TVXOutlData> Line;
  bool IsLink = false;
  std::vector<std::unique_ptr<ScanNode>> Children;
};

int TVXOutlDataList::Add(std::unique_ptr<TVXOutlData> Item)
{
  FItems.push_back(std::move(Item));
  return int(FItems.size()) - 1;
}

void TVXOutlDataList::Clear() { FItems.clear(); }

TVXOutlData& TVXOutlDataList::GetItem(int Index) const
{
  if (Index < 0 || Index >= GetCount())
    throw Exception(QStringLiteral("List index out of bounds (%1)").arg(Index));
  return *FItems[size_t(Index)];
}

// The nearest earlier line with a smaller level: with levels 0, 1, 2, 1 the parent of index 3 is
// index 0. Top lines and indexes out of range give -1.
int TVXOutlDataList::GetParent(int Index) const
{
  if (Index < 0 || Index >= GetCount())
    return -1;
  const int level = FItems[size_t(Index)]->Level;
  if (level == 0)
    return -1;
  for (int i = Index - 1; i >= 0; --i)
    if (FItems[size_t(i)]->Level < level)
      return i;
  return -1;
}

void TVXOutlDataList::Assign(const TVXOutlDataList& Source)
{
  // Without this check, Clear would destroy the very items about to be copied.
  if (&Source == this)
    return;
  Clear();
  FItems.reserve(Source.FItems.size());
  for (const auto& it : Source.FItems)
    FItems.push_back(std::make_unique<TVXOutlData>(*it));
}

bool TVXOutlDataList::operator==(const TVXOutlDataList& Other) const
{
  // Compares the items, not the pointers; lists of different lengths are unequal.
  return std::equal(FItems.begin(), FItems.end(), Other.FItems.begin(), Other.FItems.end(),
                    [](const auto& A, const auto& B) { return *A == *B; });
}

// Runs for every folder found, also for those dropped past the line cap, so the count passed to
// OnProgress can exceed the lines kept.
void TVXOutlDataList::CountFolder()
{
  ++FolderCount;
  if (OnProgress)
    OnProgress(this, FolderCount);
}

namespace {

using OutlineEntry = TOutlFolderEntry;

TOutlFolderSource& OutlineSource()
{
  // An empty source means the disk is read; tests or callers can set a listing function instead.
  static TOutlFolderSource Source;
  return Source;
}

std::vector<OutlineEntry> OutlineDiskFolders(const QString& Path)
{
  std::vector<OutlineEntry> found;
  QDirIterator it(Path, QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  while (it.hasNext()) {
    const QFileInfo fi = it.nextFileInfo();
    found.push_back({fi.fileName(), fi.isSymLink()});
  }
  return found;
}

// The subfolders of Path sorted by name; AllowDot: names beginning with "."
// too.
std::vector<OutlineEntry> OutlineSubfolders(const QString& Path, bool AllowDot,
                                            const std::atomic<bool>* Cancel)
{
  // A cancelled scan lists nothing, so the caller's loop ends without touching the disk.
  if (Cancel && Cancel->load(std::memory_order_relaxed))
    return {};
  std::vector<OutlineEntry> found = OutlineSource() ? OutlineSource()(Path) : OutlineDiskFolders(Path);
  if (!AllowDot)
    std::erase_if(found, [](const OutlineEntry& E) { return E.Name.startsWith(QLatin1Char('.')); });
  // Compares with QString's operator<, which orders by UTF-16 code units and so is case-sensitive.
  std::sort(found.begin(), found.end(),
            [](const OutlineEntry& A, const OutlineEntry& B) { return A.Name < B.Name; });
  return found;
}

// "C", "c" and "C:" map to "/"; other single letters, with or without a colon, give an empty root
// and an empty list. Any other text is taken as a path as it stands.
QString OutlineRootPath(const QString& Drive)
{
  if (Drive.size() == 1 && Drive[0].isLetter())
    return Drive[0].toUpper() == QLatin1Char('C') ? QStringLiteral("/") : QString();
  if (Drive.size() == 2 && Drive[1] == QLatin1Char(':'))
    return OutlineRootPath(Drive.left(1));
  return Drive;
}

QString OutlineJoin(const QString& Parent, const QString& Name)
{
  // Keeps the root "/" from doubling: "/" and "usr" give "/usr", "/usr" and "lib" give "/usr/lib".
  return Parent.endsWith(QLatin1Char('/')) ? Parent + Name : Parent + QLatin1Char('/') + Name;
}

} // namespace

void TVXOutlDataList::ReadTopFolders(const QString& Root, std::vector<std::unique_ptr<ScanNode>>& Top)
{
  // In the root, folders beginning with "." are listed too.
  for (const OutlineEntry& e : OutlineSubfolders(Root, true, nullptr)) {
    CountFolder();
    auto node = std::make_unique<ScanNode>();
    node->Line = std::make_unique<TVXOutlData>();
    node->Line->Path = OutlineJoin(Root, e.Name);
    node->Line->Visible = true;
    node->IsLink = e.IsLink;
    Top.push_back(std::move(node));
  }
  if (!Top.empty())
    Top.back()->Line->IsLast = true;
}

bool TVXOutlDataList::ReadBelow(ScanNode& Node, const std::atomic<bool>* Cancel, int& Lines)
{
  if (Cancel && Cancel->load(std::memory_order_relaxed))
    return false;
  TVXOutlData& line = *Node.Line;
  // Links are listed, never followed: a loop cannot make the scan endless.
  if (line.Level < MaxScanLevel && !Node.IsLink) {
    for (const OutlineEntry& e : OutlineSubfolders(line.Path, false, Cancel)) {
      CountFolder();
      // Past the cap a folder is still counted and flags CapReached, but it gets no line.
      if (Lines >= MaxLines) {
        CapReached = true;
        continue;
      }
      ++Lines;
      auto child = std::make_unique<ScanNode>();
      child->Line = std::make_unique<TVXOutlData>();
      child->Line->Path = OutlineJoin(line.Path, e.Name);
      child->Line->Level = line.Level + 1;
      child->IsLink = e.IsLink;
      Node.Children.push_back(std::move(child));
    }
    if (!Node.Children.empty()) {
      line.HasSubfolders = true;
      Node.Children.back()->Line->IsLast = true;
    }
  }
  // The children were added before any of them is read, as the list walk
  // does it; reading them in order gives the same lines under the cap.
  for (auto& c : Node.Children)
    if (!ReadBelow(*c, Cancel, Lines))
      return false;
  return true;
}

bool TVXOutlDataList::ReadFolders(const QString& Drive, const std::atomic<bool>* Cancel)
{
  Scanned = true;
  CapReached = false;
  FolderCount = 0;
  Clear();
  const QString root = OutlineRootPath(Drive);
  if (root.isEmpty())
    return true;
  std::vector<std::unique_ptr<ScanNode>> top;
  ReadTopFolders(root, top);
  if (top.empty())
    return true;
  if (top.size() > size_t(MaxLines)) {
    CapReached = true;
    top.resize(size_t(MaxLines));
  }
  int lines = int(top.size());
  for (auto& t : top)
    if (!ReadBelow(*t, Cancel, lines)) {
      Clear();
      return false;
    }
  // Flatten in pre-order.
  FItems.reserve(size_t(lines));
  // Siblings are pushed in reverse, so the first is popped first: top A and B, where A holds A1
  // and A2, flatten to A, A1, A2, B.
  std::vector<ScanNode*> stack;
  for (auto it = top.rbegin(); it != top.rend(); ++it)
    stack.push_back(it->get());
  while (!stack.empty()) {
    ScanNode* n = stack.back();
    stack.pop_back();
    FItems.push_back(std::move(n->Line));
    for (auto it = n->Children.rbegin(); it != n->Children.rend(); ++it)
      stack.push_back(it->get());
  }
  return true;
}

void SetOutlineFolderSource(TOutlFolderSource Source) { OutlineSource() = std::move(Source); }

QString OutlineProgressText(uint32_t Count, bool CapReached)
{
  if (!CapReached)
    return FormatLangText(QStringLiteral("IDS_DIROUTLINENUMREAD"), {Count});
  const QString section = QStringLiteral("TVXLayoutOutline");
  const QString key = QStringLiteral("msgLimit");
  RegisterSectionText(section, key,
                      QStringLiteral("%d Verzeichnisse gefunden, nur die ersten %d werden angezeigt"));
  const QString pattern = GetLangSectionText(section, key);
  // A translated pattern that Format rejects is shown unformatted rather than raising.
  try {
    return Format(pattern, {Count, TVXOutlDataList::MaxLines});
  } catch (const std::exception&) {
    return pattern;
  }
}
