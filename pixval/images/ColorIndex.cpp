/*
 * Reserves room for 256 colours up front, so additions never reallocate.
 */
#include "images/ColorIndex.h"

ColorIndex::ColorIndex() { m_colors.reserve(256); }
