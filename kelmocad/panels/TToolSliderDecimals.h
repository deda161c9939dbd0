#pragma once
// ToolSliderDecimals: the number of decimals a tool slider shows for a parameter's step.  All
// arithmetic is done in the parameter's own type, so a float step is multiplied in single
// precision: the float nearest 0.01 times 1000 is 10 in float (2 decimals) where double
// precision would give 9.99... (3 decimals).
//
// The finest of 1000, 100 and 10 whose product with the step has a non-zero last whole digit
// sets the count (3, 2 or 1); a whole step has none.  A step below 0.001 would find no digit
// there and leave the slider on whole numbers only, so for such a step the search goes on to
// 10^6, 10^5 and 10^4 (at most 6 decimals).

#include <cmath>

template <class T>
int ToolSliderDecimals(T step) {
  if (!(step - T(std::trunc(step)) > T(0))) return 0;
  const auto lastDigit = [step](T factor) {
    const T product = T(factor * step);
    return static_cast<long long>(std::floor(product)) % 10;
  };
  static constexpr struct {
    double factor;
    int decimals;
  } kCoarse[] = {{1000, 3}, {100, 2}, {10, 1}}, kFine[] = {{1e6, 6}, {1e5, 5}, {1e4, 4}};
  for (const auto& c : kCoarse)
    if (lastDigit(T(c.factor)) != 0) return c.decimals;
  if (step < T(0.001))
    for (const auto& c : kFine)
      if (lastDigit(T(c.factor)) != 0) return c.decimals;
  return 0;
}
