#include "LibrarySizeOrder.h"

#include <algorithm>
#include <utility>

namespace {

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// One piece of a size text: a number with its value, or the text up to the next digit.  Pieces
// are read off the text as the comparison goes, without copies, so a sort allocates nothing per
// comparison.
struct Piece {
  bool number = false;
  double value = 0.0;
  QStringRef text;
};

// The piece that starts at `at`, which moves past it.  A number's value is its digits as one
// integer divided once by the power of ten of its decimals, so equal spellings give equal values.
Piece NextPiece(const QString& s, int& at) {
  const int start = at;
  Piece piece;
  if (IsDigit(s.at(at))) {
    double digits = 0.0;
    double scale = 1.0;
    while (at < s.size() && IsDigit(s.at(at))) digits = digits * 10.0 + (s.at(at++).unicode() - '0');
    const bool separator = at + 1 < s.size() && (s.at(at) == QLatin1Char('.') || s.at(at) == QLatin1Char(','));
    if (separator && IsDigit(s.at(at + 1))) {
      ++at;
      while (at < s.size() && IsDigit(s.at(at))) {
        digits = digits * 10.0 + (s.at(at++).unicode() - '0');
        scale *= 10.0;
      }
    }
    piece.number = true;
    piece.value = digits / scale;
  } else {
    while (at < s.size() && !IsDigit(s.at(at))) ++at;
    piece.text = s.midRef(start, at - start);
  }
  return piece;
}

}  // namespace

bool vl::stlwidget::LibrarySizeLess(const QString& a, const QString& b) {
  int i = 0;
  int j = 0;
  while (i < a.size() && j < b.size()) {
    const Piece x = NextPiece(a, i);
    const Piece y = NextPiece(b, j);
    if (x.number != y.number) return x.number;
    if (x.number) {
      if (x.value != y.value) return x.value < y.value;
      continue;
    }
    const int order = x.text.compare(y.text, Qt::CaseInsensitive);
    if (order != 0) return order < 0;
  }
  return i >= a.size() && j < b.size();
}

void vl::stlwidget::SortLibrarySizes(std::vector<std::string>& texts) {
  // Each text is decoded once, not at every comparison.
  std::vector<std::pair<QString, size_t>> keyed;
  keyed.reserve(texts.size());
  for (size_t i = 0; i < texts.size(); ++i)
    keyed.emplace_back(QString::fromUtf8(texts[i].data(), int(texts[i].size())), i);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return LibrarySizeLess(a.first, b.first); });
  std::vector<std::string> sorted;
  sorted.reserve(texts.size());
  for (const auto& entry : keyed) sorted.push_back(std::move(texts[entry.second]));
  texts = std::move(sorted);
}
