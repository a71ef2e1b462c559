/*
 * Builds the proposed path by string work alone, looking for the dot only after the last slash, so
 * "/a.b/plot" becomes "/a.b/plot.txt".
 */
#include "core/DataFileName.h"

#include <algorithm>

std::string DataFileNameForPicture(const std::string &picturePath)
{
    const std::size_t slash = picturePath.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string_view name = std::string_view(picturePath).substr(nameStart);
    // A leading dot belongs to the name (".plot" has no extension).
    const std::size_t dot = name.find_last_of('.');
    const std::size_t stemEnd = dot == std::string::npos || dot == 0 ? picturePath.size() : nameStart + dot;
    const std::string_view stem = std::string_view(picturePath).substr(nameStart, stemEnd - nameStart);
    // ORing in 0x20 folds ASCII capitals onto small letters. A stem with no letters, such as
    // "123", counts as not capital and gets ".txt".
    const bool hasLetter =
        std::any_of(stem.begin(), stem.end(), [](char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; });
    const bool hasLower = std::any_of(stem.begin(), stem.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    return picturePath.substr(0, stemEnd) + (hasLetter && !hasLower ? ".TXT" : ".txt");
}
