/*
 * Checks the framework's string lookup, placeholder formatting, message boxes and file filter
 * parsing. The string table is shared by the whole program, so tests that register texts clear it
 * before and after. Message boxes are answered and recorded by a ScriptedPrompts object instead of
 * being shown.
 */
#include "framework/StringTable.h"
#include "framework/UserPrompts.h"
#include "framework/testing/ScriptedPrompts.h"

#include <gtest/gtest.h>

TEST(FrameworkStrings, ProgramTableOverridesStandardTexts)
{
    CStringTable::Clear();
    EXPECT_EQ(AfxLoadString(AFX_IDS_IDLEMESSAGE), "For Help, press F1");
    // Text 2 holds newline-separated parts counted from 0, so part 1 is "Untitled" and part 5,
    // past the end, reads as empty.
    CStringTable::Register({{AFX_IDS_IDLEMESSAGE, "Ready"}, {2, "Pixval\nUntitled\nPIXVAL Document"}});
    EXPECT_EQ(AfxLoadString(AFX_IDS_IDLEMESSAGE), "Ready");
    EXPECT_EQ(CStringTable::Standard(AFX_IDS_IDLEMESSAGE), "For Help, press F1");
    EXPECT_EQ(AfxExtractSubString(AfxLoadString(2), 1), "Untitled");
    EXPECT_EQ(AfxExtractSubString(AfxLoadString(2), 5), "");
    QString missing;
    EXPECT_FALSE(AfxLoadString(12345, missing));
    EXPECT_TRUE(missing.isEmpty());
    CStringTable::Clear();
}

TEST(FrameworkStrings, FormatReplacesEachPlaceholderOnce)
{
    // The argument itself contains %1, which must survive: inserted text is not scanned again for
    // placeholders.
    EXPECT_EQ(AfxFormatString1(AFX_IDP_ASK_TO_SAVE, "C:\\A%1B.TXT"), "Save Changes to C:\\A%1B.TXT?");
    EXPECT_EQ(AfxFormatString1(AFX_IDP_FAILED_INVALID_PATH, "x.bmp"),
              "x.bmp\nCannot find this file.\nPlease verify that the correct path and file name are given.");
}

TEST(FrameworkPrompts, MessageBoxGoesThroughTheSeamWithTitleAndDefaultIcon)
{
    CStringTable::Clear();
    CStringTable::Register({{AFX_IDS_APP_TITLE, "PIXVAL Windows Application"}});
    ScriptedPrompts prompts;
    // Only the first box has a queued answer; the two later ones are expected to return IDOK
    // without one.
    prompts.QueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(AfxMessageBox("Question?", MB_YESNOCANCEL), IDNO);
    EXPECT_EQ(AfxMessageBox(AFX_IDP_FAILED_TO_SAVE_DOC), IDOK);
    EXPECT_EQ(AfxPromptMessageBox(nullptr, "plain", "Caption", MB_OK), IDOK);
    ASSERT_EQ(prompts.MessageBoxes().size(), 3u);
    const auto &boxes = prompts.MessageBoxes();
    EXPECT_EQ(boxes[0].caption, "PIXVAL Windows Application");
    EXPECT_EQ(boxes[0].Buttons(), MB_YESNOCANCEL);
    EXPECT_EQ(boxes[0].Icon(), MB_ICONQUESTION);
    EXPECT_EQ(boxes[1].text, "Failed to save document.");
    EXPECT_EQ(boxes[1].Icon(), MB_ICONEXCLAMATION);
    // With an explicit caption the style passes through unchanged, so no default icon is added.
    EXPECT_EQ(boxes[2].Icon(), 0u);
    EXPECT_EQ(boxes[2].caption, "Caption");
    CStringTable::Clear();
}

TEST(FrameworkPrompts, FilterTextKeepsDescriptionsAndSplitsPatterns)
{
    const auto filters = ParseFileFilter(
        "Bitmap files (*.BMP, *.DIB) | *.bmp;*.dib | PCX files (*.PCX) | *.pcx | All files (*.*) | *.*||");
    ASSERT_EQ(filters.size(), 3u);
    // Descriptions keep the spaces around the bars, while patterns are trimmed.
    EXPECT_EQ(filters[0].description, "Bitmap files (*.BMP, *.DIB) ");
    EXPECT_EQ(filters[0].patterns, QStringList({"*.bmp", "*.dib"}));
    EXPECT_EQ(filters[1].description, " PCX files (*.PCX) ");
    EXPECT_EQ(filters[2].patterns, QStringList({"*.*"}));
    EXPECT_TRUE(ParseFileFilter("").empty());
}
