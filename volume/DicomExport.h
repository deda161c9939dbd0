#pragma once
// The DICOM functions are exported from the executable under their plain names, so outside
// callers can look them up in the running program (dlsym) as they could in the original program.

#if defined(_WIN32)
#define VL_DICOM_EXPORT extern "C" __declspec(dllexport)
#else
#define VL_DICOM_EXPORT extern "C" __attribute__((visibility("default")))
#endif
