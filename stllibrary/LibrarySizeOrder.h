#pragma once
// The order the library dialogs list implant sizes in (diameters and lengths): numbers within the
// texts compare by their value, so "3.5 x 8 mm" comes before "3.5 x 11.5 mm" and "4.1" before
// "10"; the text between the numbers compares ignoring case, as the catalogue orders its names.
// A number is a run of digits with at most one "." or "," followed by more digits; a sign is text.
// Numbers come before text at the same place, and a text that is the start of another comes first.
// Texts that differ only in how they spell equal numbers ("08" and "8") are equivalent, so a
// stable sort keeps them in catalogue order.

#include <QString>

#include <string>
#include <vector>

namespace vl::stlwidget {

// Whether `a` is listed before `b`.
bool LibrarySizeLess(const QString& a, const QString& b);

// Sorts the UTF-8 size texts stably by LibrarySizeLess.
void SortLibrarySizes(std::vector<std::string>& texts);

}  // namespace vl::stlwidget
