#include "CountedEntries.h"

#include "CXml.h"

#include <algorithm>
#include <string>

namespace {

// The decimal index after `head` in `name`, or -1 when the rest is not plain digits.
long long IndexAfter(const std::string& name, const std::string& head) {
  if (name.size() <= head.size() || name.compare(0, head.size(), head) != 0) return -1;
  const size_t digits = name.size() - head.size();
  if (digits > 10) return -1;
  long long value = 0;
  for (size_t i = head.size(); i < name.size(); ++i) {
    const char c = name[i];
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::vector<CountedEntry> FindCountedEntries(const CXml* store, const QString& prefix,
                                             const QString& entry, long long announced) {
  std::vector<CountedEntry> found;
  if (!store || announced <= 0) return found;

  // The store ignores one leading separator; the entries are the children of the node the
  // prefix leads to, named by the rest of the prefix, the entry name and the index.
  QString path = prefix.startsWith("::") ? prefix.mid(2) : prefix;
  const int split = path.lastIndexOf("::");
  const CXml* parent = store;
  QString head = path;
  if (split >= 0) {
    parent = store->FindTag(path.left(split).toUtf8().constData());
    head = path.mid(split + 2);
  }
  if (!parent) return found;

  const std::string headText = (head + entry).toStdString();
  for (const CXml* node = parent->FirstChild(); node; node = node->NextSibling()) {
    if (!node->HasName()) continue;
    const long long index = IndexAfter(node->Name(), headText);
    if (index >= 0 && index < announced) found.push_back({static_cast<int>(index), node});
  }
  const auto byIndex = [](const CountedEntry& a, const CountedEntry& b) {
    return a.index < b.index;
  };
  const auto sameIndex = [](const CountedEntry& a, const CountedEntry& b) {
    return a.index == b.index;
  };
  std::stable_sort(found.begin(), found.end(), byIndex);
  found.erase(std::unique(found.begin(), found.end(), sameIndex), found.end());
  return found;
}
