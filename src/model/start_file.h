// The start file: the name of the last structure file, so the next start can load it again.
#pragma once

#include "model/model.h"

// StartFileName := the bytes of StartFilePath up to the first CR (13) or Ctrl-Z (26) or the end;
// a line feed is part of the name. Throws FileError; CannotOpen() tells a missing start file.
void ReadStartFile(Model& m);

// StartFilePath := exactly the bytes of StartFileName, without a line end. The file's folder is
// made where it is missing. Throws FileError, "Cannot create folder" where that fails.
void WriteStartFile(Model& m);

// StartFilePath := no bytes, for a start that found no start file; as WriteStartFile otherwise.
void CreateEmptyStartFile(const Model& m);
