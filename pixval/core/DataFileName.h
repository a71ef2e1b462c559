#pragma once

#include <string>

// The data file Save As proposes for a picture: the same folder and name with the name's last
// extension replaced by ".txt", or ".txt" appended when it has none; ".TXT" for a name written
// in capitals (PLOT.BMP gives PLOT.TXT, plot.bmp gives plot.txt).
std::string DataFileNameForPicture(const std::string &picturePath);
