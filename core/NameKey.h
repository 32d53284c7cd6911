#pragma once

#include <QHashFunctions>
#include <QString>

#include <utility>

// A name as the key of a hash (a section or key of an ini text, a number
// format's pattern), whose comparisons are counted on the thread that makes
// them. What finding names costs is then a number a test can bound without
// a clock: a hash compares a name with about one other, a scan with every
// name it passes.
class TNameKey
{
public:
  TNameKey() = default;
  explicit TNameKey(QString Text) : FText(std::move(Text)) {}
  const QString& Text() const { return FText; }

  friend bool operator==(const TNameKey& A, const TNameKey& B) noexcept
  {
    ++Counter();
    return A.FText == B.FText;
  }
  friend size_t qHash(const TNameKey& K, size_t Seed = 0) noexcept { return qHash(K.FText, Seed); }

  // The comparisons of names made so far on this thread.
  static qint64 Comparisons() { return Counter(); }

private:
  static qint64& Counter()
  {
    thread_local qint64 Count = 0;
    return Count;
  }
  QString FText;
};
