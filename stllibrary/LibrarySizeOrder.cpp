#include "LibrarySizeOrder.h"

#include <algorithm>

namespace {

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// One piece of a size text: a number with its value, or the text up to the next digit.
struct Piece {
  bool number = false;
  double value = 0.0;
  QStringRef text;
};

// The piece that starts at `at`, which moves past it.
Piece NextPiece(const QString& s, int& at) {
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
  }
  piece.text = s.midRef(start, at - start);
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
  std::stable_sort(texts.begin(), texts.end(), [](const std::string& a, const std::string& b) {
    return LibrarySizeLess(QString::fromUtf8(a.data(), int(a.size())), QString::fromUtf8(b.data(), int(b.size())));
  });
}
