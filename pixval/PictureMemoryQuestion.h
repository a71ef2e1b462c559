#pragma once

#include <cstdint>

// Asks whether to open a picture that needs more than 1 GiB of memory ("This picture needs N MB
// of memory. Open it anyway?", No the default); true without asking when the picture needs less,
// or more than the memory allows (which the caller refuses).
bool ConfirmPictureMemory(std::uint64_t bytes);
