/*
 * Registers the clear-all question under its id, which lets the dialog ask it by number.
 */
#include "datatable/DataTableStrings.h"

#include "datatable/DataTableIds.h"

#include "framework/StringTable.h"

void RegisterDataTableStrings()
{
    CStringTable::Register({
        {IDS_CONFIRM_CLEAR_ALL, "Are you sure that you want to delete all digitized points?"},
    });
}
