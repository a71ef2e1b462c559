#pragma once

// The loaded modules, for the hosting's own use.

#include "vbx/VbxAbi.h"

#include <QString>

// The entry point and absolute path of the module with this load handle; nullptr / empty when
// no module has it.
VbxCreateControlFn VBXModuleEntry(unsigned handle);
QString VBXModulePath(unsigned handle);
