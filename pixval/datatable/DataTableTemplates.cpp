#include "datatable/DataTableTemplates.h"

#include "datatable/DataTableIds.h"

#include "framework/Dialog.h"

// Template order is the tab order: OK, Cancel, the grid, Edit Value, Delete Row, Clear All,
// Copy; the focus starts on OK.
const DialogTemplate &EditDataTemplate()
{
    static const DialogTemplate dialog = [] {
        DialogTemplate d;
        d.caption = QStringLiteral("Edit Data");
        d.rect = QRect(0, 0, 215, 269);
        d.controls = {
            Button(IDOK, "OK", QRect(150, 222, 56, 16), ControlKind::DefPushButton),
            Button(IDCANCEL, "Cancel", QRect(150, 244, 56, 16)),
            {ControlKind::Custom, IDC_DATA, QStringLiteral("GRID.VBX;Grid"), QRect(8, 8, 126, 207),
             WS_TABSTOP | WS_BORDER | WS_VISIBLE, QStringLiteral("VBControl")},
            Button(IDC_EDIT_VALUE, "&Edit Value", QRect(150, 8, 56, 16)),
            Button(IDC_DELETE_ROW, "&Delete Row", QRect(150, 30, 56, 16)),
            Button(IDC_CLEAR_ALL, "C&lear All", QRect(150, 74, 56, 16)),
            Button(IDC_COPY, "&Copy", QRect(150, 52, 56, 16)),
        };
        return d;
    }();
    return dialog;
}

// Tab order: the new value, OK, Cancel; the focus starts in the edit field.
const DialogTemplate &ChangeDataTemplate()
{
    static const DialogTemplate dialog = [] {
        DialogTemplate d;
        d.caption = QStringLiteral("Change Data");
        d.rect = QRect(0, 0, 185, 92);
        d.controls = {
            Label("Old Value:", QRect(10, 12, 44, 10)),
            Label("", QRect(58, 12, 110, 10), SS_LEFT, IDC_OLD_VALUE),
            Label("New Value:", QRect(10, 34, 44, 10)),
            Edit(IDC_NEW_VALUE, QRect(58, 32, 110, 13)),
            Button(IDOK, "OK", QRect(32, 64, 50, 16), ControlKind::DefPushButton),
            Button(IDCANCEL, "Cancel", QRect(102, 64, 50, 16)),
        };
        return d;
    }();
    return dialog;
}
