/*
 * Checks how a picture's path becomes its data file's path, keeping the directory and base name
 * and replacing or adding the extension.
 */
#include "core/DataFileName.h"

#include <gtest/gtest.h>

TEST(DataFileName, ThePicturesNameWithTheDataFilesExtensionInItsCase)
{
    // The base name decides the case, not the old extension: PLOT.bmp gives TXT but Plot.Bmp gives
    // txt. Digits alone give txt. A dot in a directory or at the start of the name begins no
    // extension.
    const std::pair<const char *, const char *> cases[] = {
        {"/home/u/graphs/plot.bmp", "/home/u/graphs/plot.txt"},
        {"/home/u/graphs/PLOT.BMP", "/home/u/graphs/PLOT.TXT"},
        {"/home/u/graphs/Plot.Bmp", "/home/u/graphs/Plot.txt"},
        {"/home/u/graphs/PLOT.bmp", "/home/u/graphs/PLOT.TXT"},
        {"/home/u/graphs/plot", "/home/u/graphs/plot.txt"},
        {"/home/u/graphs/SCAN", "/home/u/graphs/SCAN.TXT"},
        {"/home/u/scan.tar.pcx", "/home/u/scan.tar.txt"},
        {"/home/u/graphs.v2/plot", "/home/u/graphs.v2/plot.txt"},
        {"/home/u/.plot", "/home/u/.plot.txt"},
        {"/home/u/plot.", "/home/u/plot.txt"},
        {"/home/u/2024.bmp", "/home/u/2024.txt"},
        {"/home/u/FIG 1.PCX", "/home/u/FIG 1.TXT"},
        {"plot.dib", "plot.txt"},
        {"/home/u/plot.txt", "/home/u/plot.txt"},
    };
    for (const auto &[picture, data] : cases)
        EXPECT_EQ(DataFileNameForPicture(picture), data) << picture;
}
