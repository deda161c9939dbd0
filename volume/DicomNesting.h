#pragma once
// A structural pre-check of DICOM files before DCMTK reads them.  DCMTK parses, searches,
// converts and deletes nested sequences recursively, with no limit on the depth, so a file of a
// few hundred kilobytes whose sequences nest some thousand levels deep overflows the stack inside
// DCMTK (dcmdump itself crashes on it).  This check walks the element headers of the file without
// recursion (hopping over values, pixel data included) and refuses such files first.

#include <string>

namespace vl::dicom {

// Sequences nested deeper than this are refused; real files stay far below (structured reports
// reach a few dozen levels), and DCMTK needs about 1.5 KB of stack per level.
constexpr int kMaxSequenceDepth = 128;

// True when DCMTK may read the file: its sequences nest at most kMaxSequenceDepth levels and its
// data set is not deflated (a deflated stream hides its structure from this check).  A file that
// cannot be read here, or whose structure ends early, is left to DCMTK, which reports it.
// False with the reason in `error` otherwise.
bool CheckDicomNesting(const char* fileName, std::string& error);

}  // namespace vl::dicom
