#include "LibrarySizeOrder.h"

#include <algorithm>
#include <utility>

namespace {

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// One piece of a size text: a number with its value, or the text up to the next digit, folded
// so that pieces compare ignoring case.
struct Piece {
  bool number = false;
  double value = 0.0;
  QString text;
};

// A size text cut into its pieces once, so that sorting compares no characters twice.
std::vector<Piece> PiecesOf(const QString& s) {
  std::vector<Piece> pieces;
  int at = 0;
  while (at < s.size()) {
    const int start = at;
    Piece piece;
    if (IsDigit(s.at(at))) {
      while (at < s.size() && IsDigit(s.at(at))) ++at;
      const bool separator = at + 1 < s.size() && (s.at(at) == QLatin1Char('.') || s.at(at) == QLatin1Char(','));
      if (separator && IsDigit(s.at(at + 1))) {
        ++at;
        while (at < s.size() && IsDigit(s.at(at))) ++at;
      }
      piece.number = true;
      QString digits = s.mid(start, at - start);
      digits.replace(QLatin1Char(','), QLatin1Char('.'));
      piece.value = digits.toDouble();
    } else {
      while (at < s.size() && !IsDigit(s.at(at))) ++at;
      piece.text = s.mid(start, at - start).toCaseFolded();
    }
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

bool PiecesLess(const std::vector<Piece>& a, const std::vector<Piece>& b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t k = 0; k < common; ++k) {
    const Piece& x = a[k];
    const Piece& y = b[k];
    if (x.number != y.number) return x.number;
    if (x.number) {
      if (x.value != y.value) return x.value < y.value;
      continue;
    }
    const int order = x.text.compare(y.text);
    if (order != 0) return order < 0;
  }
  return a.size() < b.size();
}

}  // namespace

bool vl::stlwidget::LibrarySizeLess(const QString& a, const QString& b) { return PiecesLess(PiecesOf(a), PiecesOf(b)); }

void vl::stlwidget::SortLibrarySizes(std::vector<std::string>& texts) {
  std::vector<std::pair<std::vector<Piece>, size_t>> keyed;
  keyed.reserve(texts.size());
  for (size_t i = 0; i < texts.size(); ++i)
    keyed.emplace_back(PiecesOf(QString::fromUtf8(texts[i].data(), int(texts[i].size()))), i);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return PiecesLess(a.first, b.first); });
  std::vector<std::string> sorted;
  sorted.reserve(texts.size());
  for (const auto& entry : keyed) sorted.push_back(std::move(texts[entry.second]));
  texts = std::move(sorted);
}
