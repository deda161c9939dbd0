#pragma once
// The decoders of compressed DICOM pixel data: DCMTK's JPEG (baseline, extended, lossless),
// JPEG-LS and RLE codecs.  They are registered once per process and stay registered, so readers
// on several threads can decode at the same time.

namespace vl {

// Registers the decoders on the first call; later calls return at once.  Thread-safe.
void RegisterDicomDecoders();

}  // namespace vl
