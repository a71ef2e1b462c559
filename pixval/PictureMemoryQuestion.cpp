/*
 * Turns the memory verdict into a yes or no for the caller, asking the user only when the verdict
 * is Ask.
 */
#include "PictureMemoryQuestion.h"

#include "Resources.h"

#include "framework/StringTable.h"
#include "framework/UserPrompts.h"
#include "images/PictureMemory.h"

bool ConfirmPictureMemory(std::uint64_t bytes)
{
    if (PictureMemory::Judge(bytes) != PictureMemory::Verdict::Ask)
        return true;
    const QString megabytes = QString::number(PictureMemory::Megabytes(bytes));
    return AfxMessageBox(AfxFormatString1(IDS_PICTURE_MEMORY, megabytes), MB_YESNO | MB_DEFBUTTON2) == IDYES;
}
