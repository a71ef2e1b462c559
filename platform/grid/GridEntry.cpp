// The module's one entry point and the function table of its controls.

#include "grid/GridControl.h"
#include "grid/GridWidget.h"

#include <cstring>

namespace {

// The cast is unchecked, so it holds only for pointers that VBXCreateControl returned.
GridWidget *Grid(VbxControl *control) { return static_cast<GridWidget *>(control); }

// Lower-casing here is what makes names case-blind, since GridWidget compares them with lower-case
// literals. A null name becomes an empty one, which ends in VBX_ERR_NO_PROPERTY.
QByteArray Key(const char *name) { return QByteArray(name ? name : "").toLower(); }

// The step through QWidget matters: GridWidget also derives from VbxControl, so its QWidget part
// may sit at another address, and a void pointer can no longer be adjusted.
void *Widget(VbxControl *control) { return static_cast<QWidget *>(Grid(control)); }

int GetNum(VbxControl *control, const char *name, std::int32_t index, std::int32_t *value)
{
    return Grid(control)->GetNum(Key(name), index, value);
}

int SetNum(VbxControl *control, const char *name, std::int32_t index, std::int32_t value)
{
    return Grid(control)->SetNum(Key(name), index, value);
}

// The index is dropped, because the one string property belongs to the current cell.
int GetStr(VbxControl *control, const char *name, std::int32_t, const char **value)
{
    return Grid(control)->GetStr(Key(name), value);
}

int SetStr(VbxControl *control, const char *name, std::int32_t, const char *value)
{
    return Grid(control)->SetStr(Key(name), value);
}

long DefaultProc(VbxControl *control, unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    return Grid(control)->DefaultProc(message, wParam, lParam);
}

void Destroy(VbxControl *control) { delete Grid(control); }

const VbxControlFunctions kFunctions = {VBX_ABI_VERSION, Widget, GetNum, SetNum, GetStr, SetStr, DefaultProc, Destroy};

} // namespace

extern "C" __attribute__((visibility("default"))) VbxControl *VBXCreateControl(const char *className,
                                                                               void *parentWidget,
                                                                               const VbxHostCallbacks *host,
                                                                               const VbxControlFunctions **functions)
{
    // On refusal the result is null and *functions stays unwritten.
    if (!host || host->abiVersion != VBX_ABI_VERSION || !functions)
        return nullptr;
    // A null or empty class name also gets a grid.
    if (className && *className && QByteArray(className).compare(GRID_CLASS_NAME, Qt::CaseInsensitive) != 0)
        return nullptr;
    auto *grid = new GridWidget(static_cast<QWidget *>(parentWidget), *host);
    *functions = &kFunctions;
    return grid;
}
