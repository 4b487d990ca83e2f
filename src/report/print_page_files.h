#pragma once
// The page files of a print preview: page i (from 0) is the file
// "PreviewMetafile<i>" in the preview's folder, optionally kept as one zlib
// stream (fastest level) under the same name with ".CPR" appended.
#include <string>

namespace kalorvisto {

// folder (with or without a trailing '/') + "PreviewMetafile" + index.
std::string PreviewPageFileName(const std::string& folder, int index);
// The compressed form's name: the plain name + ".CPR".
std::string CompressedPageFileName(const std::string& plainName);

// File to file, 4096 bytes at a time, one zlib stream (RFC 1950) of the
// plain file: level 1, 32 KiB window, memory level 8, default strategy;
// false when a file cannot be opened, read or written or the stream is
// damaged (the target is then removed).
bool CompressPageFile(const std::string& plainName, const std::string& compressedName);
bool InflatePageFile(const std::string& compressedName, const std::string& plainName);

// Deletes page files 0, 1, 2, ... (the ".CPR" form when `compressed`) while
// they exist, at most 10001; returns how many were deleted.
int DeletePreviewPageFiles(const std::string& folder, bool compressed);

}  // namespace kalorvisto
