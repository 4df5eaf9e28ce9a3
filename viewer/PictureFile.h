// The files of the viewer's saved pictures: where they go (the user's
// Pictures folder), what they are called (the model, the sequence and the
// frame: "tris-run-005.png") and how they are written (as new files only, so
// an existing file is never overwritten, and whole or not at all).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// The user's Pictures folder, without a trailing separator; empty when the
// system names none.
std::string PicturesFolder();

// A part of a file name made of the text's letters, digits, '-', '_' and
// '.'; anything else (separators among them) becomes '_', and leading dots
// go, so the part never names another folder. fallback when nothing is left.
std::string SafeNamePart(const std::string& text, const char* fallback);

// "BASE-SEQUENCE-FRAME" for the model file modelPath (empty for the embedded
// model, "md2"), the overlay's sequence label ("[All]" is "all", "-" and
// "" are "none") and the frame
// number, at least three digits.
std::string PictureStem(const std::string& modelPath, const char* sequenceLabel, uint32_t frame);

// The name of the attempt-th try (1 first): "STEM.png", then "STEM-2.png", ...
std::string PictureFileName(const std::string& stem, int attempt);

// Writes png to a new file of folder named after stem, taking the first of
// PictureFileName's names that is free when the file is created. True with
// the path written; false with the Win32 error, leaving no file behind.
bool WriteNewPicture(const std::string& folder, const std::string& stem, const std::vector<unsigned char>& png,
                     std::string& path, DWORD& error);

// A few words on a failure of WriteNewPicture: "the disk is full", ...
std::string DescribeWriteError(DWORD error);
