#pragma once

// The data table's texts: its entries of the program's string table, and the message for a grid
// control that cannot be loaded (the program's start-up check shows the same one).

inline constexpr const char *kCannotLoadGrid = "Cannot load GRID.VBX.\nPlease place the file on the path.\n";

// Adds the data table's strings (IDS_CONFIRM_CLEAR_ALL) to the program's string table.
void RegisterDataTableStrings();
