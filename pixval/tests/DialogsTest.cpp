/*
 * Drives the plot's value dialogs and axis settings dialog through simulated keys and clicks, and
 * checks what they show, refuse and give back. A test queues an action on ScriptedPrompts before
 * it calls DoModal; the action works the dialog while DoModal runs, and it must end the dialog or
 * leave it closed by OK or Cancel. Results are then read from the dialog's members, and messages
 * from the ScriptedPrompts object. The closing tests go through CPixvalDoc, to see what its axis
 * settings command does with the calibration, the views and the points.
 */
#include "AxisSettingsDlg.h"
#include "OriginDlg.h"
#include "PixvalDoc.h"
#include "Resources.h"
#include "XLimitDlg.h"
#include "YLimitDlg.h"

#include "framework/CmdTarget.h"
#include "framework/View.h"
#include "framework/testing/ScriptedPrompts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// Gives null when the control with this id is not a line edit, because qobject_cast checks the
// class. Type asserts on that; the other callers use the result directly, so the id they pass must
// belong to a line edit.
QLineEdit *Edit(CDialog &d, UINT id) { return qobject_cast<QLineEdit *>(d.GetDlgItem(id)); }

QAbstractButton *Button(CDialog &d, UINT id) { return qobject_cast<QAbstractButton *>(d.GetDlgItem(id)); }

// Replaces the field's text as a user would: select all, delete, type.
void Type(CDialog &d, UINT id, const QString &text)
{
    // A failed ASSERT returns from this helper and not from the test that called it, so the caller
    // goes on with its next step.
    QLineEdit *edit = Edit(d, id);
    ASSERT_NE(edit, nullptr) << id;
    edit->setFocus();
    edit->selectAll();
    // Delete empties the field before the first new character arrives. Handlers that follow the
    // text therefore see the empty text and each partial one: typing "-2" over "3" gives "", "-"
    // and "-2". With an empty argument the field is just cleared. The log rule tests depend on
    // these steps.
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Types at the end of the field's text, or at its start.
void Append(CDialog &d, UINT id, const QString &text)
{
    // end(false) moves the cursor without selecting, so the existing text stays and the field does
    // not pass through the empty text as it does in Type.
    Edit(d, id)->end(false);
    QTest::keyClicks(Edit(d, id), text);
}

void Prepend(CDialog &d, UINT id, const QString &text)
{
    Edit(d, id)->home(false);
    QTest::keyClicks(Edit(d, id), text);
}

void ClickOK(CDialog &d) { QTest::mouseClick(Button(d, IDOK), Qt::LeftButton); }

// The ids of the controls Tab visits, starting at the one with the focus.
std::vector<UINT> TabOrder(CDialog &d)
{
    std::vector<UINT> ids;
    QWidget *start = d.focusWidget();
    QWidget *w = start;
    do {
        // Skips what Tab would pass over: disabled controls, those without a Tab focus policy, and
        // widgets of another window. An id in the result thus also shows that its control was
        // enabled.
        if (w && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && w->window() == &d)
            ids.push_back(w->objectName().toUInt());
        // The focus chain is a ring, so the walk normally ends when it is back at the start. With
        // no focus widget the body runs once, adds nothing and gives an empty list. The limit of
        // 40 ids stops a walk that keeps collecting controls without meeting the start again.
        w = w ? w->nextInFocusChain() : nullptr;
    } while (w && w != start && ids.size() < 40);
    return ids;
}

QStringList StaticTexts(CDialog &d)
{
    QStringList texts;
    for (QLabel *label : d.findChildren<QLabel *>())
        if (!label->text().isEmpty())
            texts << label->text();
    return texts;
}

// One dialog to open and what it should show. The caller of make owns the new dialog, and edits
// must be in Tab order and not empty, since its front is the expected first focus and OK and
// Cancel are appended to it to form the full order.
struct ValueDialogCase {
    const char *caption;
    const char *prompt;
    std::function<CDialog *()> make;
    std::vector<UINT> edits;
};

TEST(ValueDialogs, OpenWithZeroInEveryFieldAndTheFocusInTheFirst)
{
    const std::vector<ValueDialogCase> cases = {
        {"Origin X and Y",
         "Enter the coordinates for the origin of your plot:",
         [] { return new COriginDlg; },
         {IDC_ORIGIN_X, IDC_ORIGIN_Y}},
        {"X Axis Limit",
         "Enter the coordinate of the limit of the X Axis:",
         [] { return new CXLimitDlg; },
         {IDC_XLIMIT}},
        {"Y Axis Limit",
         "Enter the coordinate of the limit of the Y Axis:",
         [] { return new CYLimitDlg; },
         {IDC_YLIMIT}},
    };
    for (const ValueDialogCase &c : cases) {
        SCOPED_TRACE(c.caption);
        std::unique_ptr<CDialog> dialog(c.make());
        ScriptedPrompts prompts;
        // Set at the end of the queued action, so the test fails if the action did not run, even
        // though the checks inside it would then have reported nothing.
        bool checked = false;
        prompts.QueueDialogAction([&](CDialog &d) {
            EXPECT_EQ(d.windowTitle(), QString::fromLatin1(c.caption));
            EXPECT_TRUE(StaticTexts(d).contains(QString::fromLatin1(c.prompt)));
            for (UINT id : c.edits)
                EXPECT_EQ(Edit(d, id)->text(), QStringLiteral("0.")) << id;
            EXPECT_EQ(d.focusWidget(), Edit(d, c.edits.front()));
            std::vector<UINT> order = c.edits;
            order.push_back(IDOK);
            order.push_back(IDCANCEL);
            EXPECT_EQ(TabOrder(d), order);
            checked = true;
            // Ends the modal loop with the code that DoModal is expected to return below.
            d.EndDialog(IDCANCEL);
        });
        EXPECT_EQ(dialog->DoModal(), IDCANCEL);
        EXPECT_TRUE(checked);
    }
}

// Each dialog gives back what was typed into its fields, whether OK is clicked or Enter pressed.
TEST(ValueDialogs, OkReadsTheTypedValues)
{
    // The make and values functions of a row must name the same dialog class, because values casts
    // the CDialog down with an unchecked static_cast.
    struct Case {
        const char *name;
        std::function<CDialog *()> make;
        std::vector<std::pair<UINT, const char *>> typed;
        bool enter;
        std::function<std::vector<double>(CDialog &)> values;
        std::vector<double> expected;
    };
    const std::vector<Case> cases = {
        {"origin",
         [] { return new COriginDlg; },
         {{IDC_ORIGIN_X, "1e3"}, {IDC_ORIGIN_Y, " 2.5 "}},
         false,
         [](CDialog &d) {
             auto &o = static_cast<COriginDlg &>(d);
             return std::vector<double>{o.m_originX, o.m_originY};
         },
         {1000.0, 2.5}},
        {"X limit",
         [] { return new CXLimitDlg; },
         {{IDC_XLIMIT, "7.25"}},
         true,
         [](CDialog &d) { return std::vector<double>{static_cast<CXLimitDlg &>(d).m_xLimit}; },
         {7.25}},
        {"Y limit",
         [] { return new CYLimitDlg; },
         {{IDC_YLIMIT, "-0.25"}},
         true,
         [](CDialog &d) { return std::vector<double>{static_cast<CYLimitDlg &>(d).m_yLimit}; },
         {-0.25}},
    };
    // The values are compared exactly, which works because 1000, 2.5, 7.25 and -0.25 all have
    // exact binary forms. The origin row also shows that blanks around a number are ignored: " 2.5
    // " gives 2.5.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompts prompts;
        std::unique_ptr<CDialog> dialog(c.make());
        prompts.QueueDialogAction([&c](CDialog &d) {
            for (const auto &[id, text] : c.typed)
                Type(d, id, QString::fromLatin1(text));
            // Enter is pressed in the field typed last, which shows that the key reaches OK from
            // within an edit field.
            if (c.enter)
                QTest::keyClick(Edit(d, c.typed.back().first), Qt::Key_Return);
            else
                ClickOK(d);
        });
        ASSERT_EQ(dialog->DoModal(), IDOK);
        EXPECT_EQ(c.values(*dialog), c.expected);
        EXPECT_TRUE(prompts.MessageBoxes().empty());
    }
}

// What OK makes of a text in a number field: accepted with its value, or refused with the
// message, the focus on the field with its whole text selected, and the dialog still open.
TEST(ValueDialogs, NumberFieldTexts)
{
    struct Case {
        const char *text;
        bool accepted;
        double value;
    };
    // The zero rows mark a fine line: "0", "0.0" and "0e5" are accepted, but ".0", "-0" and "+0"
    // are refused although they also denote zero. A leading point is no obstacle in itself, as
    // ".5" passes. Text left over after the number, as in "1,5" or "2.5x", makes the whole field
    // invalid.
    const Case cases[] = {
        {"1e3", true, 1000}, {" 2.5 ", true, 2.5}, {".5", true, 0.5}, {"0", true, 0},
        {"0.0", true, 0},    {"0e5", true, 0},     {"", false, 0},    {"abc", false, 0},
        {"1,5", false, 0},   {"0x10", false, 0},   {"inf", false, 0}, {"nan", false, 0},
        {".0", false, 0},    {"-0", false, 0},     {"+0", false, 0},  {"2.5x", false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        ScriptedPrompts prompts;
        CXLimitDlg dialog;
        bool stayedOpen = false;
        prompts.QueueDialogAction([&](CDialog &d) {
            Type(d, IDC_XLIMIT, QString::fromLatin1(c.text));
            ClickOK(d);
            // An accepted text has closed the dialog by now, so there is nothing more to do. A
            // refused one leaves it open, and the action must then end it itself or DoModal would
            // not return.
            if (!d.isVisible())
                return;
            stayedOpen = true;
            QLineEdit *edit = Edit(d, IDC_XLIMIT);
            EXPECT_EQ(d.focusWidget(), edit);
            EXPECT_EQ(edit->selectedText(), edit->text());
            EXPECT_EQ(edit->text(), QString::fromLatin1(c.text));
            d.EndDialog(IDCANCEL);
        });
        const int result = dialog.DoModal();
        if (c.accepted) {
            EXPECT_EQ(result, IDOK);
            EXPECT_EQ(dialog.m_xLimit, c.value);
            EXPECT_TRUE(prompts.MessageBoxes().empty());
        } else {
            // Guards the checks made inside the action: had a bad text closed the dialog, the
            // early return would have skipped them without a failure.
            EXPECT_TRUE(stayedOpen);
            ASSERT_EQ(prompts.MessageBoxes().size(), 1u);
            EXPECT_EQ(prompts.MessageBoxes()[0].text, QStringLiteral("Please enter a number."));
            EXPECT_EQ(prompts.MessageBoxes()[0].Buttons(), MB_OK);
        }
    }
}

// Both fields are bad at the first OK, yet just X is reported; once X is mended, the second OK
// gets as far as Y. Two messages for two clicks show that reading stops at the first bad field
// instead of listing them all.
TEST(ValueDialogs, OriginFieldsAreReadXFirst)
{
    ScriptedPrompts prompts;
    COriginDlg dialog;
    prompts.QueueDialogAction([](CDialog &d) {
        Type(d, IDC_ORIGIN_X, QStringLiteral("x"));
        Type(d, IDC_ORIGIN_Y, QStringLiteral("y"));
        ClickOK(d);
        EXPECT_EQ(d.focusWidget(), Edit(d, IDC_ORIGIN_X));
        Type(d, IDC_ORIGIN_X, QStringLiteral("1"));
        ClickOK(d);
        EXPECT_EQ(d.focusWidget(), Edit(d, IDC_ORIGIN_Y));
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(prompts.MessageBoxes().size(), 2u);
}

// The twelve fields of the dialog, in the calibration's order.
auto Fields(const AxisCalibration &c)
{
    // Packs copies into a tuple so that two calibrations can be compared with a single ==. The
    // direction values such as cosX and sinY are left out, since they are computed from the pixel
    // positions and not entered in the dialog. The pixel and flag elements are shorts, which is
    // why expected tuples spell out short(20) and the like.
    return std::make_tuple(c.originPixel.x, c.originPixel.y, c.originX, c.originY, c.xLimitPixel.x, c.xLimitPixel.y,
                           c.xLimitValue, c.yLimitPixel.x, c.yLimitPixel.y, c.yLimitValue, c.xLog, c.yLog);
}

// Sample values that let a mix-up show: the ten position and value fields all differ, and one
// pixel coordinate is negative. Both X values are positive, so the ticked X flag survives the log
// rule, and Y stays unticked though its values would allow it.
AxisCalibration Settings()
{
    AxisCalibration c;
    c.originPixel = {100, 400};
    c.originX = 1;
    c.originY = 0.05;
    c.xLimitPixel = {500, 399};
    c.xLimitValue = 1000;
    c.yLimitPixel = {-5, 50};
    c.yLimitValue = 2.25;
    c.xLog = 1;
    c.yLog = 0;
    return c;
}

TEST(AxisSettingsDialog, ShowsTheCalibrationAndGivesItBackUnchanged)
{
    ScriptedPrompts prompts;
    CAxisSettingsDlg dialog;
    dialog.m_calibration = Settings();
    prompts.QueueDialogAction([](CDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Plot Axes Settings"));
        // These are the texts the dialog makes from Settings(). Whole numbers in value fields end
        // in a point, as in "1000.", and 0.05 appears as "5.e-002"; pixel fields show plain
        // integers. OK parses these texts again, so the unchanged result below also proves that
        // they lose nothing here.
        const std::pair<UINT, const char *> fields[] = {
            {IDC_ORIGIN_PIXEL_X, "100"},     {IDC_ORIGIN_PIXEL_Y, "400"}, {IDC_ORIGIN_VALUE_X, "1."},
            {IDC_ORIGIN_VALUE_Y, "5.e-002"}, {IDC_XLIMIT_PIXEL_X, "500"}, {IDC_XLIMIT_PIXEL_Y, "399"},
            {IDC_XLIMIT_VALUE, "1000."},     {IDC_YLIMIT_PIXEL_X, "-5"},  {IDC_YLIMIT_PIXEL_Y, "50"},
            {IDC_YLIMIT_VALUE, "2.25"},
        };
        for (const auto &[id, text] : fields)
            EXPECT_EQ(Edit(d, id)->text(), QString::fromLatin1(text)) << id;
        EXPECT_TRUE(Button(d, IDC_XLOG)->isChecked());
        EXPECT_TRUE(Button(d, IDC_XLOG)->isEnabled());
        EXPECT_FALSE(Button(d, IDC_YLOG)->isChecked());
        EXPECT_EQ(Button(d, IDC_XLOG)->text(), QStringLiteral("Log Axis"));
        EXPECT_EQ(d.focusWidget(), Button(d, IDOK));
        // TabOrder starts at the focused control, so the list begins with OK and runs on through
        // the fields to the two log boxes. Both boxes appear because they are enabled.
        EXPECT_EQ(TabOrder(d),
                  (std::vector<UINT>{IDOK, IDCANCEL, IDC_ORIGIN_PIXEL_X, IDC_ORIGIN_PIXEL_Y, IDC_ORIGIN_VALUE_X,
                                     IDC_ORIGIN_VALUE_Y, IDC_XLIMIT_PIXEL_X, IDC_XLIMIT_PIXEL_Y, IDC_XLIMIT_VALUE,
                                     IDC_YLIMIT_PIXEL_X, IDC_YLIMIT_PIXEL_Y, IDC_YLIMIT_VALUE, IDC_XLOG, IDC_YLOG}));
        EXPECT_TRUE(StaticTexts(d).contains(QStringLiteral("Origin Position (pixels):")));
        ClickOK(d);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(Fields(dialog.m_calibration), Fields(Settings()));
}

// The order in which OK reads the fields.
const std::vector<UINT> kReadOrder = {IDC_ORIGIN_VALUE_Y, IDC_ORIGIN_PIXEL_Y, IDC_ORIGIN_PIXEL_X, IDC_XLIMIT_VALUE,
                                      IDC_XLIMIT_PIXEL_X, IDC_XLIMIT_PIXEL_Y, IDC_YLIMIT_VALUE,   IDC_YLIMIT_PIXEL_X,
                                      IDC_YLIMIT_PIXEL_Y, IDC_ORIGIN_VALUE_X};

// Separates the four graph values, which take real numbers, from the six pixel coordinates, which
// take integers. The test below uses it to choose the message expected for a field.
bool IsNumberField(UINT id)
{
    return id == IDC_ORIGIN_VALUE_X || id == IDC_ORIGIN_VALUE_Y || id == IDC_XLIMIT_VALUE || id == IDC_YLIMIT_VALUE;
}

// Breaking every field, then mending them one by one, each OK names the next in the read order.
TEST(AxisSettingsDialog, FieldsAreValidatedInTheirFixedOrder)
{
    ScriptedPrompts prompts;
    CAxisSettingsDlg dialog;
    std::vector<UINT> reported;
    prompts.QueueDialogAction([&](CDialog &d) {
        for (UINT id : kReadOrder)
            Type(d, id, QStringLiteral("?"));
        // With n fields mended, OK must stop at entry n of the read order. The field to mend is
        // taken from kReadOrder and not from the focus, so a dialog that reads in another order
        // yields a different reported list. After the tenth is mended, the final OK closes the
        // dialog.
        for (UINT id : kReadOrder) {
            ClickOK(d);
            for (UINT candidate : kReadOrder)
                if (d.focusWidget() == Edit(d, candidate))
                    reported.push_back(candidate);
            Type(d, id, QStringLiteral("1"));
        }
        ClickOK(d);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(reported, kReadOrder);
    const QStringList texts = prompts.MessageTexts();
    // Ten failed clicks must give exactly ten messages. This is an ASSERT because the loop below
    // indexes texts by position and would run past the end of a shorter list.
    ASSERT_EQ(texts.size(), qsizetype(kReadOrder.size()));
    for (std::size_t i = 0; i < kReadOrder.size(); ++i) {
        const bool number = IsNumberField(kReadOrder[i]);
        EXPECT_EQ(texts[qsizetype(i)],
                  number ? QStringLiteral("Please enter a number.") : QStringLiteral("Please enter an integer."))
            << kReadOrder[i];
    }
}

TEST(AxisSettingsDialog, PixelFieldsTakeSixteenBitIntegersOnly)
{
    struct Case {
        const char *text;
        bool accepted;
        short value;
    };
    // The bounds are those of a signed 16-bit integer, -32768 to 32767: 32767 is taken, while
    // 40000 and -32769 are refused and not wrapped round. A fraction is refused and not cut, so
    // "12.5" does not become 12, and blanks around the digits are ignored.
    for (const Case &c : {Case{"12.5", false, 0}, Case{"40000", false, 0}, Case{"-32769", false, 0},
                          Case{"-5", true, -5}, Case{"32767", true, 32767}, Case{" 7 ", true, 7}}) {
        SCOPED_TRACE(c.text);
        ScriptedPrompts prompts;
        CAxisSettingsDlg dialog;
        prompts.QueueDialogAction([&](CDialog &d) {
            Type(d, IDC_YLIMIT_PIXEL_X, QString::fromLatin1(c.text));
            ClickOK(d);
            // A refused field keeps the dialog open.
            if (d.isVisible())
                d.EndDialog(IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), c.accepted ? IDOK : IDCANCEL);
        if (c.accepted) {
            EXPECT_EQ(dialog.m_calibration.yLimitPixel.x, c.value);
        } else {
            EXPECT_EQ(prompts.MessageTexts(), QStringList{QStringLiteral("Please enter an integer.")});
        }
    }
}

// The graph values and log flags of a calibration, the rest left at 0.
AxisCalibration Values(double originX, double xLimitValue, double originY, double yLimitValue, short xLog = 1,
                       short yLog = 1)
{
    // Both log flags default to 1, so a caller that leaves them out starts with both boxes asked
    // for and can watch the rule take one away.
    AxisCalibration c;
    c.originX = originX;
    c.xLimitValue = xLimitValue;
    c.originY = originY;
    c.yLimitValue = yLimitValue;
    c.xLog = xLog;
    c.yLog = yLog;
    return c;
}

// When the dialog opens, a box whose axis has a value of 0 or less is unticked and disabled; the
// other keeps its flag and is enabled. OK gives back the flags as the boxes show them.
TEST(AxisSettingsDialog, LogRuleRunsWhenTheDialogOpens)
{
    struct Case {
        const char *what;
        AxisCalibration given;
        bool xTicked, xEnabled, yTicked, yEnabled;
    };
    // One bad value is enough to rule out its axis: in the last row the Y limit is 5, but the Y
    // origin of 0 still disables the box. The third row shows that the rule does not tick a box by
    // itself; Y is allowed there but stays unticked as given.
    const Case cases[] = {
        {"X origin 0", Values(0, 10, 1, 100), false, false, true, true},
        {"Y limit negative", Values(1, 10, 1, -100), true, true, false, false},
        {"both positive, Y unticked", Values(1, 10, 1, 100, 1, 0), true, true, false, true},
        {"nothing positive", Values(-1, 0, 0, 5), false, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPrompts prompts;
        CAxisSettingsDlg dialog;
        dialog.m_calibration = c.given;
        prompts.QueueDialogAction([&c](CDialog &d) {
            EXPECT_EQ(Button(d, IDC_XLOG)->isChecked(), c.xTicked);
            EXPECT_EQ(Button(d, IDC_XLOG)->isEnabled(), c.xEnabled);
            EXPECT_EQ(Button(d, IDC_YLOG)->isChecked(), c.yTicked);
            EXPECT_EQ(Button(d, IDC_YLOG)->isEnabled(), c.yEnabled);
            ClickOK(d);
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.m_calibration.xLog, c.xTicked ? 1 : 0);
        EXPECT_EQ(dialog.m_calibration.yLog, c.yTicked ? 1 : 0);
    }
}

// A single session in which each step starts from the state left by the one before, so the order
// of the edits and clicks matters.
TEST(AxisSettingsDialog, LogRuleFollowsTheUsersEdits)
{
    ScriptedPrompts prompts;
    CAxisSettingsDlg dialog;
    dialog.m_calibration = Values(1, 3, 1, 100);
    prompts.QueueDialogAction([](CDialog &d) {
        QAbstractButton *xBox = Button(d, IDC_XLOG);
        QAbstractButton *yBox = Button(d, IDC_YLOG);
        // The box is already unticked when Type empties the field, as the empty text counts as 0.
        // The "-" that follows changes nothing, and "-2" keeps the box off.
        Type(d, IDC_XLIMIT_VALUE, QStringLiteral("-2"));
        EXPECT_FALSE(xBox->isChecked());
        EXPECT_FALSE(xBox->isEnabled());
        EXPECT_TRUE(yBox->isChecked());
        Type(d, IDC_XLIMIT_VALUE, QStringLiteral("3"));
        EXPECT_TRUE(xBox->isEnabled());
        EXPECT_FALSE(xBox->isChecked()); // unticked by the rule, stays unticked
        // The box has to be ticked by hand again, since a positive value makes it available but
        // does not restore the old tick.
        QTest::mouseClick(xBox, Qt::LeftButton);
        EXPECT_TRUE(xBox->isChecked());
        // Incomplete numbers and trailing blanks leave the boxes as they are.
        Append(d, IDC_XLIMIT_VALUE, QStringLiteral("-"));
        // The text is now "3-", which is not a complete number, so the rule does not run and the
        // tick made by hand remains.
        EXPECT_TRUE(xBox->isChecked());
        Type(d, IDC_XLIMIT_VALUE, QStringLiteral("3")); // passes through the empty text, which counts as 0
        EXPECT_FALSE(xBox->isChecked());
        QTest::mouseClick(xBox, Qt::LeftButton);
        Append(d, IDC_XLIMIT_VALUE, QStringLiteral(" "));
        // Going from "3 " to "-3 " in one keystroke avoids the empty text, and the trailing blank
        // keeps the rule from running. The box therefore stays ticked beside a negative value
        // until a later edit or OK.
        Prepend(d, IDC_XLIMIT_VALUE, QStringLiteral("-"));
        EXPECT_EQ(Edit(d, IDC_XLIMIT_VALUE)->text(), QStringLiteral("-3 "));
        EXPECT_TRUE(xBox->isChecked());
        EXPECT_TRUE(xBox->isEnabled());
        // While the origin values and the X limit are positive, clearing the Y limit unticks Y only.
        Type(d, IDC_XLIMIT_VALUE, QStringLiteral("5"));
        // Typing "5" has passed through the empty text and unticked X once more, so the click is
        // needed to have X ticked for the check that Y changes alone.
        QTest::mouseClick(xBox, Qt::LeftButton);
        Type(d, IDC_YLIMIT_VALUE, QString());
        EXPECT_FALSE(yBox->isChecked());
        EXPECT_FALSE(yBox->isEnabled());
        EXPECT_TRUE(xBox->isChecked());
        EXPECT_TRUE(xBox->isEnabled());
        // Makes Y available again without ticking it, which is why yLog comes back as 0 below
        // while xLog is 1.
        Type(d, IDC_YLIMIT_VALUE, QStringLiteral("10"));
        ClickOK(d);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_calibration.xLog, 1);
    EXPECT_EQ(dialog.m_calibration.yLog, 0);
    EXPECT_EQ(dialog.m_calibration.xLimitValue, 5);
}

// "-3. " never runs the rule while typed, yet OK accepts it: the flag must not survive.
TEST(AxisSettingsDialog, OkClearsALogFlagWhoseAxisHoldsAValueOfZeroOrLess)
{
    ScriptedPrompts prompts;
    CAxisSettingsDlg dialog;
    dialog.m_calibration = Values(1, 3, 1, 10);
    prompts.QueueDialogAction([](CDialog &d) {
        // Typed so that no complete number of 0 or less ever stands in the field.
        Append(d, IDC_XLIMIT_VALUE, QStringLiteral(" "));
        Prepend(d, IDC_XLIMIT_VALUE, QStringLiteral("-"));
        EXPECT_EQ(Edit(d, IDC_XLIMIT_VALUE)->text(), QStringLiteral("-3. "));
        EXPECT_TRUE(Button(d, IDC_XLOG)->isChecked());
        ClickOK(d);
    });
    // OK reads "-3. " as -3 and applies the rule to the values it has read, whatever the box
    // shows. Y keeps its flag because its values, 1 and 10, are both positive.
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_calibration.xLimitValue, -3);
    EXPECT_EQ(dialog.m_calibration.xLog, 0);
    EXPECT_EQ(dialog.m_calibration.yLog, 1);
}

TEST(LogAxisRule, BothValuesOfAnAxisMustBePositive)
{
    struct Case {
        double originX, xLimitValue, originY, yLimitValue;
        LogAxisAllowed allowed;
    };
    // Positive means strictly above 0 with no tolerance, so 1e-300 passes and 0 does not. Two
    // negative values are refused as well, although their ratio is positive. The columns are
    // origin X, X limit, origin Y and Y limit, the order in which LogAxisRule takes them.
    const Case cases[] = {
        {1, 10, 1, 10, {true, true}}, {0, 10, 1, 10, {false, true}},    {1, -1, 1e-300, 10, {false, true}},
        {1, 10, 5, 0, {true, false}}, {-1, -1, -1, -1, {false, false}}, {1e-300, 1e300, 2, 3, {true, true}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LogAxisRule(c.originX, c.xLimitValue, c.originY, c.yLimitValue), c.allowed)
            << c.originX << " " << c.xLimitValue << " " << c.originY << " " << c.yLimitValue;
}

// A view that records the hints it hears.
class HintView : public CView {
public:
    void OnDraw(CDC *) override {}
    void OnUpdate(CView *, long hint, void *) override { hints.push_back(hint); }
    std::vector<long> hints;
};

// Gives each test a document with one recording view and a calibration whose four graph values are
// positive. The X limit lies on the origin on purpose, so that the X axis has no direction until
// the command mends it.
class AxisSettingsCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_doc.AddView(&m_view);
        AxisCalibration &c = m_doc.m_calibration;
        c.originPixel = {10, 10};
        c.xLimitPixel = {10, 10}; // on the origin: moved 3 pixels right when the directions are made
        c.yLimitPixel = {10, 100};
        c.originX = 1;
        c.xLimitValue = 2;
        c.originY = 3;
        c.yLimitValue = 4;
    }
    // m_view is declared after m_doc and so is destroyed first. Detaching it here keeps the
    // document from holding a pointer to a view that is gone.
    void TearDown() override { m_doc.RemoveView(&m_view); }

    CPixvalDoc m_doc;
    HintView m_view;
};

TEST_F(AxisSettingsCommand, CancelKeepsTheValuesButStillComputesTheDirections)
{
    ScriptedPrompts prompts;
    prompts.QueueDialogAction([](CDialog &d) {
        EXPECT_EQ(d.parentWidget(), nullptr);
        // Still 10 while the dialog is open: the limit is moved to 13 after the dialog has been
        // filled.
        EXPECT_EQ(Edit(d, IDC_XLIMIT_PIXEL_X)->text(), QStringLiteral("10"));
        Type(d, IDC_ORIGIN_VALUE_X, QStringLiteral("77"));
        QTest::mouseClick(Button(d, IDCANCEL), Qt::LeftButton);
    });
    m_doc.OnAxisSettings();
    EXPECT_EQ(prompts.DialogsRun(), 1);
    EXPECT_EQ(m_doc.m_calibration.originX, 1);
    // The calibration changes even on Cancel, though the typed 77 is dropped. From (10, 10) to
    // (13, 10) the X direction is 3/3 = 1. The Y limit is 90 pixels further down, and sinY is -1
    // because pixel rows count downwards while the axis angle counts upwards.
    EXPECT_EQ(m_doc.m_calibration.xLimitPixel, (PixelPoint{13, 10}));
    EXPECT_DOUBLE_EQ(m_doc.m_calibration.cosX, 1.0);
    EXPECT_DOUBLE_EQ(m_doc.m_calibration.sinY, -1.0);
    EXPECT_TRUE(m_view.hints.empty());
}

TEST_F(AxisSettingsCommand, OkStoresEveryFieldAndTellsTheViews)
{
    // Cleared beforehand, so that the check after the command shows that storing a new calibration
    // does not mark the document as modified.
    m_doc.SetModifiedFlag(false);
    m_doc.m_points.Clear();
    m_doc.m_points.Append(1.5, 3.5, PixelPoint{12, 34});
    const std::pair<UINT, const char *> typed[] = {
        {IDC_ORIGIN_PIXEL_X, "20"}, {IDC_ORIGIN_PIXEL_Y, "200"}, {IDC_ORIGIN_VALUE_X, "0.5"},
        {IDC_ORIGIN_VALUE_Y, "2"},  {IDC_XLIMIT_PIXEL_X, "60"},  {IDC_XLIMIT_PIXEL_Y, "230"},
        {IDC_XLIMIT_VALUE, "5"},    {IDC_YLIMIT_PIXEL_X, "25"},  {IDC_YLIMIT_PIXEL_Y, "40"},
        {IDC_YLIMIT_VALUE, "200"},
    };
    ScriptedPrompts prompts;
    prompts.QueueDialogAction([&typed](CDialog &d) {
        for (const auto &[id, text] : typed)
            Type(d, id, QString::fromLatin1(text));
        // Comes after the typing, because replacing a Y value passes through the empty text and
        // would untick the box again. The new Y values, 2 and 200, are positive, so the box can be
        // clicked.
        QTest::mouseClick(Button(d, IDC_YLOG), Qt::LeftButton);
        ClickOK(d);
    });
    m_doc.OnAxisSettings();
    const AxisCalibration &c = m_doc.m_calibration;
    EXPECT_EQ(Fields(c), std::make_tuple(short(20), short(200), 0.5, 2.0, short(60), short(230), 5.0, short(25),
                                         short(40), 200.0, short(0), short(1)));
    EXPECT_EQ(m_view.hints, std::vector<long>{HINT_DATA_CHANGED});
    EXPECT_FALSE(m_doc.IsModified());
    // From (20, 200) to (60, 230) the X axis spans 40 by 30 pixels, a length of 50, so cosX is
    // 0.8. It shows that the directions were computed from the new positions and not from those
    // set up by the fixture.
    EXPECT_NEAR(c.cosX, 40 / std::hypot(40.0, 30.0), 1e-12);
    // Points keep their values and positions until Edit Data rebuilds them.
    EXPECT_EQ(m_doc.m_points.XValues(), std::vector<double>{1.5});
    EXPECT_EQ(m_doc.m_points.PixelPoints().front(), (PixelPoint{12, 34}));
}

TEST_F(AxisSettingsCommand, EnabledExactlyWhileThereIsAPicture)
{
    CCmdUI ui(ID_EDIT_AXIS_SETTINGS);
    // OnCmdMsg must return true even without a picture: the command is still handled, and just its
    // enabled state differs.
    ASSERT_TRUE(m_doc.OnCmdMsg(ID_EDIT_AXIS_SETTINGS, &ui));
    EXPECT_FALSE(ui.m_bEnabled);
    m_doc.m_picture = PackedDib::Allocate(64);
    // A fresh object, so that the state set by the first query cannot carry over into the second.
    CCmdUI again(ID_EDIT_AXIS_SETTINGS);
    ASSERT_TRUE(m_doc.OnCmdMsg(ID_EDIT_AXIS_SETTINGS, &again));
    EXPECT_TRUE(again.m_bEnabled);
}

} // namespace
