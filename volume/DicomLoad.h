#pragma once
// The one way our code reads a DICOM file into DCMTK's object tree.  Outside files reach DCMTK
// only after the nesting check, and an exception DCMTK lets escape on damaged input (seen from
// its directory-record reader) becomes a failed load instead of ending the program.

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcfilefo.h>

#include <string>

namespace vl::dicom {

// Loads fileName into file, deferring values longer than maxReadLength.  False with the reason
// in error when the nesting check refuses the file, DCMTK reports a failure, or it throws.
bool LoadDicomFile(DcmFileFormat& file, const char* fileName, Uint32 maxReadLength, std::string& error);

}  // namespace vl::dicom
