// The structure file: the 3912 bytes of RecordBuffer, nothing before or after them.
#pragma once

#include <string>

#include "model/model.h"

// The first 3912 bytes of the file into RecordBuffer; bytes after them are ignored. A shorter
// file throws FileError, and a failed read leaves RecordBuffer as it was.
void ReadStructureFile(Model& m, const std::string& name);

// A fresh model of 48 taons with the structure file read and applied, as the tools load one.
Model LoadStructure(const std::string& name);

// CaptureRecord, then the whole record replaces the file; a failed write leaves the old file.
void WriteStructureFile(Model& m, const std::string& name);
