#pragma once

// What confirming the point table does to the document's modified flag. The table shows every
// value as its "%g" text and gives that text back, so a value that only lost digits the table
// never showed is no change to save.

#include <vector>

enum class ModifiedFlagChange { Keep, Set, Clear };

// True when the two lists would show the same "%g" texts (the table's and the data file's form).
bool SameNumberTexts(const std::vector<double> &a, const std::vector<double> &b);

// A table left without points has nothing to save; any other change of a text is a change to
// save; the same texts leave the flag as it was.
ModifiedFlagChange ModifiedFlagAfterEdit(const std::vector<double> &oldX, const std::vector<double> &oldY,
                                         const std::vector<double> &newX, const std::vector<double> &newY);
