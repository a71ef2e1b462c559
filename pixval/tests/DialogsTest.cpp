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
#include <vector>

namespace {

QLineEdit *Edit(CDialog &d, UINT id)
{
    return qobject_cast<QLineEdit *>(d.GetDlgItem(id));
}

QAbstractButton *Button(CDialog &d, UINT id)
{
    return qobject_cast<QAbstractButton *>(d.GetDlgItem(id));
}

// Replaces the field's text as a user would: select all, delete, type.
void Type(CDialog &d, UINT id, const QString &text)
{
    QLineEdit *edit = Edit(d, id);
    ASSERT_NE(edit, nullptr) << id;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Types at the end of the field's text, or at its start.
void Append(CDialog &d, UINT id, const QString &text)
{
    Edit(d, id)->end(false);
    QTest::keyClicks(Edit(d, id), text);
}

void Prepend(CDialog &d, UINT id, const QString &text)
{
    Edit(d, id)->home(false);
    QTest::keyClicks(Edit(d, id), text);
}

void ClickOK(CDialog &d)
{
    QTest::mouseClick(Button(d, IDOK), Qt::LeftButton);
}

// The ids of the controls Tab visits, starting at the one with the focus.
std::vector<UINT> TabOrder(CDialog &d)
{
    std::vector<UINT> ids;
    QWidget *start = d.focusWidget();
    QWidget *w = start;
    do {
        if (w && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && w->window() == &d)
            ids.push_back(w->objectName().toUInt());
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

struct ValueDialogCase {
    const char *caption;
    const char *prompt;
    std::function<CDialog *()> make;
    std::vector<UINT> edits;
};

TEST(ValueDialogs, OpenWithZeroInEveryFieldAndTheFocusInTheFirst)
{
    const std::vector<ValueDialogCase> cases = {
        {"Origin X and Y", "Enter the coordinates for the origin of your plot:", [] { return new COriginDlg; },
         {102, 103}},
        {"X Axis Limit", "Enter the coordinate of the limit of the X Axis:", [] { return new CXLimitDlg; }, {104}},
        {"Y Axis Limit", "Enter the coordinate of the limit of the Y Axis:", [] { return new CYLimitDlg; }, {105}},
    };
    for (const ValueDialogCase &c : cases) {
        SCOPED_TRACE(c.caption);
        std::unique_ptr<CDialog> dialog(c.make());
        ScriptedPrompts prompts;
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
        });
        EXPECT_EQ(dialog->DoModal(), IDCANCEL);
        EXPECT_TRUE(checked);
    }
}

TEST(ValueDialogs, OkReadsTheTypedValues)
{
    ScriptedPrompts prompts;
    COriginDlg origin;
    prompts.QueueDialogAction([](CDialog &d) {
        Type(d, 102, QStringLiteral("1e3"));
        Type(d, 103, QStringLiteral(" 2.5 "));
        ClickOK(d);
    });
    ASSERT_EQ(origin.DoModal(), IDOK);
    EXPECT_EQ(origin.m_originX, 1000.0);
    EXPECT_EQ(origin.m_originY, 2.5);

    CYLimitDlg yLimit;
    prompts.QueueDialogAction([](CDialog &d) {
        Type(d, 105, QStringLiteral("-0.25"));
        QTest::keyClick(Edit(d, 105), Qt::Key_Return); // Enter presses OK
    });
    ASSERT_EQ(yLimit.DoModal(), IDOK);
    EXPECT_EQ(yLimit.m_yLimit, -0.25);
    EXPECT_TRUE(prompts.MessageBoxes().empty());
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
    const Case cases[] = {
        {"1e3", true, 1000},   {" 2.5 ", true, 2.5}, {".5", true, 0.5},  {"0", true, 0},     {"0.0", true, 0},
        {"0e5", true, 0},      {"", false, 0},       {"abc", false, 0},  {"1,5", false, 0},  {"0x10", false, 0},
        {"inf", false, 0},     {"nan", false, 0},    {".0", false, 0},   {"-0", false, 0},   {"+0", false, 0},
        {"2.5x", false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        ScriptedPrompts prompts;
        CXLimitDlg dialog;
        bool stayedOpen = false;
        prompts.QueueDialogAction([&](CDialog &d) {
            Type(d, 104, QString::fromLatin1(c.text));
            ClickOK(d);
            if (!d.isVisible())
                return;
            stayedOpen = true;
            QLineEdit *edit = Edit(d, 104);
            EXPECT_EQ(d.focusWidget(), edit);
            EXPECT_EQ(edit->selectedText(), edit->text());
            EXPECT_EQ(edit->text(), QString::fromLatin1(c.text));
        });
        const int result = dialog.DoModal();
        if (c.accepted) {
            EXPECT_EQ(result, IDOK);
            EXPECT_EQ(dialog.m_xLimit, c.value);
            EXPECT_TRUE(prompts.MessageBoxes().empty());
        } else {
            EXPECT_TRUE(stayedOpen);
            ASSERT_EQ(prompts.MessageBoxes().size(), 1u);
            EXPECT_EQ(prompts.MessageBoxes()[0].text, QStringLiteral("Please enter a number."));
            EXPECT_EQ(prompts.MessageBoxes()[0].Buttons(), MB_OK);
        }
    }
}

TEST(ValueDialogs, OriginFieldsAreReadXFirst)
{
    ScriptedPrompts prompts;
    COriginDlg dialog;
    prompts.QueueDialogAction([](CDialog &d) {
        Type(d, 102, QStringLiteral("x"));
        Type(d, 103, QStringLiteral("y"));
        ClickOK(d);
        EXPECT_EQ(d.focusWidget(), Edit(d, 102));
        Type(d, 102, QStringLiteral("1"));
        ClickOK(d);
        EXPECT_EQ(d.focusWidget(), Edit(d, 103));
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(prompts.MessageBoxes().size(), 2u);
}

void FillSettings(CAxisSettingsDlg &d)
{
    d.m_calibration.originPixel.x = 100;
    d.m_calibration.originPixel.y = 400;
    d.m_calibration.originX = 1;
    d.m_calibration.originY = 0.05;
    d.m_calibration.xLimitPixel.x = 500;
    d.m_calibration.xLimitPixel.y = 400;
    d.m_calibration.xLimitValue = 1000;
    d.m_calibration.yLimitPixel.x = -5;
    d.m_calibration.yLimitPixel.y = 50;
    d.m_calibration.yLimitValue = 2.25;
    d.m_calibration.xLog = 1;
    d.m_calibration.yLog = 0;
}

TEST(AxisSettingsDialog, ShowsTheCalibrationAndGivesItBackUnchanged)
{
    ScriptedPrompts prompts;
    CAxisSettingsDlg dialog;
    FillSettings(dialog);
    prompts.QueueDialogAction([](CDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Plot Axes Settings"));
        const std::pair<UINT, const char *> fields[] = {
            {102, "100"},   {103, "400"}, {108, "1."},  {109, "5.e-002"}, {110, "500"},
            {111, "400"},   {112, "1000."}, {113, "-5"}, {114, "50"},      {115, "2.25"},
        };
        for (const auto &[id, text] : fields)
            EXPECT_EQ(Edit(d, id)->text(), QString::fromLatin1(text)) << id;
        EXPECT_TRUE(Button(d, IDC_XLOG)->isChecked());
        EXPECT_TRUE(Button(d, IDC_XLOG)->isEnabled());
        EXPECT_FALSE(Button(d, IDC_YLOG)->isChecked());
        EXPECT_EQ(Button(d, IDC_XLOG)->text(), QStringLiteral("Log Axis"));
        EXPECT_EQ(d.focusWidget(), Button(d, IDOK));
        EXPECT_EQ(TabOrder(d), (std::vector<UINT>{IDOK, IDCANCEL, 102, 103, 108, 109, 110, 111, 112, 113, 114, 115,
                                                  116, 117}));
        EXPECT_TRUE(StaticTexts(d).contains(QStringLiteral("Origin Position (pixels):")));
        ClickOK(d);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    CAxisSettingsDlg expected;
    FillSettings(expected);
    EXPECT_EQ(dialog.m_calibration.originPixel.x, expected.m_calibration.originPixel.x);
    EXPECT_EQ(dialog.m_calibration.originPixel.y, expected.m_calibration.originPixel.y);
    EXPECT_EQ(dialog.m_calibration.originX, expected.m_calibration.originX);
    EXPECT_EQ(dialog.m_calibration.originY, expected.m_calibration.originY);
    EXPECT_EQ(dialog.m_calibration.xLimitPixel.x, expected.m_calibration.xLimitPixel.x);
    EXPECT_EQ(dialog.m_calibration.xLimitValue, expected.m_calibration.xLimitValue);
    EXPECT_EQ(dialog.m_calibration.yLimitPixel.x, expected.m_calibration.yLimitPixel.x);
    EXPECT_EQ(dialog.m_calibration.yLimitPixel.y, expected.m_calibration.yLimitPixel.y);
    EXPECT_EQ(dialog.m_calibration.yLimitValue, expected.m_calibration.yLimitValue);
    EXPECT_EQ(dialog.m_calibration.xLog, 1);
    EXPECT_EQ(dialog.m_calibration.yLog, 0);
}

// The fields are read 109, 103, 102, 112, 110, 111, 115, 113, 114, 108: breaking every field,
// then mending them one by one, each OK names the next in that order.
TEST(AxisSettingsDialog, FieldsAreValidatedInTheirFixedOrder)
{
    ScriptedPrompts prompts;
    CAxisSettingsDlg dialog;
    const std::vector<UINT> order = {109, 103, 102, 112, 110, 111, 115, 113, 114, 108};
    std::vector<UINT> reported;
    prompts.QueueDialogAction([&](CDialog &d) {
        for (UINT id : order)
            Type(d, id, QStringLiteral("?"));
        for (UINT id : order) {
            ClickOK(d);
            for (UINT candidate : order)
                if (d.focusWidget() == Edit(d, candidate))
                    reported.push_back(candidate);
            Type(d, id, QStringLiteral("1"));
        }
        ClickOK(d);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(reported, order);
    const QStringList texts = prompts.MessageTexts();
    ASSERT_EQ(texts.size(), 10);
    for (int i = 0; i < 10; ++i) {
        const bool integer = order[std::size_t(i)] != 108 && order[std::size_t(i)] != 109 &&
                             order[std::size_t(i)] != 112 && order[std::size_t(i)] != 115;
        EXPECT_EQ(texts[i], integer ? QStringLiteral("Please enter an integer.") : QStringLiteral("Please enter a number."))
            << order[std::size_t(i)];
    }
}

TEST(AxisSettingsDialog, PixelFieldsTakeSixteenBitIntegersOnly)
{
    struct Case {
        const char *text;
        bool accepted;
    };
    for (const Case &c : {Case{"12.5", false}, Case{"40000", false}, Case{"-32769", false}, Case{"-5", true},
                          Case{"32767", true}, Case{" 7 ", true}}) {
        SCOPED_TRACE(c.text);
        ScriptedPrompts prompts;
        CAxisSettingsDlg dialog;
        prompts.QueueDialogAction([&](CDialog &d) {
            Type(d, 113, QString::fromLatin1(c.text));
            ClickOK(d);
        });
        EXPECT_EQ(dialog.DoModal(), c.accepted ? IDOK : IDCANCEL);
        if (c.accepted) {
            EXPECT_EQ(dialog.m_calibration.yLimitPixel.x, QString::fromLatin1(c.text).trimmed().toShort());
        } else {
            EXPECT_EQ(prompts.MessageTexts(), QStringList{QStringLiteral("Please enter an integer.")});
        }
    }
}

TEST(AxisSettingsDialog, LogRuleRunsWhenTheDialogOpens)
{
    ScriptedPrompts prompts;
    CAxisSettingsDlg dialog;
    dialog.m_calibration.originX = 0; // X values not both positive
    dialog.m_calibration.xLimitValue = 10;
    dialog.m_calibration.originY = 1;
    dialog.m_calibration.yLimitValue = 100;
    dialog.m_calibration.xLog = 1;
    dialog.m_calibration.yLog = 1;
    prompts.QueueDialogAction([](CDialog &d) {
        EXPECT_FALSE(Button(d, IDC_XLOG)->isChecked());
        EXPECT_FALSE(Button(d, IDC_XLOG)->isEnabled());
        EXPECT_TRUE(Button(d, IDC_YLOG)->isChecked());
        EXPECT_TRUE(Button(d, IDC_YLOG)->isEnabled());
        ClickOK(d);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_calibration.xLog, 0);
    EXPECT_EQ(dialog.m_calibration.yLog, 1);
}

TEST(AxisSettingsDialog, LogRuleFollowsTheUsersEdits)
{
    ScriptedPrompts prompts;
    CAxisSettingsDlg dialog;
    dialog.m_calibration.originX = 1;
    dialog.m_calibration.xLimitValue = 3;
    dialog.m_calibration.originY = 1;
    dialog.m_calibration.yLimitValue = 100;
    dialog.m_calibration.xLog = 1;
    dialog.m_calibration.yLog = 1;
    prompts.QueueDialogAction([](CDialog &d) {
        QAbstractButton *xBox = Button(d, IDC_XLOG);
        QAbstractButton *yBox = Button(d, IDC_YLOG);
        Type(d, 112, QStringLiteral("-2"));
        EXPECT_FALSE(xBox->isChecked());
        EXPECT_FALSE(xBox->isEnabled());
        EXPECT_TRUE(yBox->isChecked());
        Type(d, 112, QStringLiteral("3"));
        EXPECT_TRUE(xBox->isEnabled());
        EXPECT_FALSE(xBox->isChecked()); // unticked by the rule, stays unticked
        QTest::mouseClick(xBox, Qt::LeftButton);
        EXPECT_TRUE(xBox->isChecked());
        // Incomplete numbers and trailing blanks leave the boxes as they are.
        Append(d, 112, QStringLiteral("-"));
        EXPECT_TRUE(xBox->isChecked());
        Type(d, 112, QStringLiteral("3")); // passes through the empty text, which counts as 0
        EXPECT_FALSE(xBox->isChecked());
        QTest::mouseClick(xBox, Qt::LeftButton);
        Append(d, 112, QStringLiteral(" "));
        Prepend(d, 112, QStringLiteral("-"));
        EXPECT_EQ(Edit(d, 112)->text(), QStringLiteral("-3 "));
        EXPECT_TRUE(xBox->isChecked());
        EXPECT_TRUE(xBox->isEnabled());
        // While 108, 109 and 112 hold positive numbers, clearing 115 unticks Y only.
        Type(d, 112, QStringLiteral("5"));
        QTest::mouseClick(xBox, Qt::LeftButton);
        Type(d, 115, QString());
        EXPECT_FALSE(yBox->isChecked());
        EXPECT_FALSE(yBox->isEnabled());
        EXPECT_TRUE(xBox->isChecked());
        EXPECT_TRUE(xBox->isEnabled());
        Type(d, 115, QStringLiteral("10"));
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
    dialog.m_calibration.originX = 1;
    dialog.m_calibration.xLimitValue = 3;
    dialog.m_calibration.originY = 1;
    dialog.m_calibration.yLimitValue = 10;
    dialog.m_calibration.xLog = 1;
    dialog.m_calibration.yLog = 1;
    prompts.QueueDialogAction([](CDialog &d) {
        // Typed so that no complete number of 0 or less ever stands in the field.
        Append(d, 112, QStringLiteral(" "));
        Prepend(d, 112, QStringLiteral("-"));
        EXPECT_EQ(Edit(d, 112)->text(), QStringLiteral("-3. "));
        EXPECT_TRUE(Button(d, IDC_XLOG)->isChecked());
        ClickOK(d);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_calibration.xLimitValue, -3);
    EXPECT_EQ(dialog.m_calibration.xLog, 0);
    EXPECT_EQ(dialog.m_calibration.yLog, 1);
}

TEST(LogAxisRule, BothValuesOfAnAxisMustBePositive)
{
    EXPECT_EQ(LogAxisRule(1, 10, 1, 10), (LogAxisAllowed{true, true}));
    EXPECT_EQ(LogAxisRule(0, 10, 1, 10), (LogAxisAllowed{false, true}));
    EXPECT_EQ(LogAxisRule(1, -1, 1e-300, 10), (LogAxisAllowed{false, true}));
    EXPECT_EQ(LogAxisRule(1, 10, 5, 0), (LogAxisAllowed{true, false}));
}

// A view that records the hints it hears.
class HintView : public CView {
public:
    void OnDraw(CDC *) override {}
    void OnUpdate(CView *, long hint, void *) override { hints.push_back(hint); }
    std::vector<long> hints;
};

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
    void TearDown() override { m_doc.RemoveView(&m_view); }

    CPixvalDoc m_doc;
    HintView m_view;
};

TEST_F(AxisSettingsCommand, CancelKeepsTheValuesButStillComputesTheDirections)
{
    ScriptedPrompts prompts;
    prompts.QueueDialogAction([](CDialog &d) {
        EXPECT_EQ(d.parentWidget(), nullptr);
        EXPECT_EQ(Edit(d, 110)->text(), QStringLiteral("10"));
        Type(d, 108, QStringLiteral("77"));
        QTest::mouseClick(Button(d, IDCANCEL), Qt::LeftButton);
    });
    m_doc.OnAxisSettings();
    EXPECT_EQ(prompts.DialogsRun(), 1);
    EXPECT_EQ(m_doc.m_calibration.originX, 1);
    EXPECT_EQ(m_doc.m_calibration.xLimitPixel, (PixelPoint{13, 10}));
    EXPECT_DOUBLE_EQ(m_doc.m_calibration.cosX, 1.0);
    EXPECT_DOUBLE_EQ(m_doc.m_calibration.sinY, -1.0);
    EXPECT_TRUE(m_view.hints.empty());
}

TEST_F(AxisSettingsCommand, OkStoresEveryFieldAndTellsTheViews)
{
    m_doc.SetModifiedFlag(false);
    m_doc.m_xValues = {1.5};
    m_doc.m_yValues = {3.5};
    m_doc.m_pixelPoints = {PixelPoint{12, 34}};
    ScriptedPrompts prompts;
    prompts.QueueDialogAction([](CDialog &d) {
        Type(d, 110, QStringLiteral("50"));
        Type(d, 111, QStringLiteral("60"));
        Type(d, 108, QStringLiteral("0.5"));
        QTest::mouseClick(Button(d, IDC_YLOG), Qt::LeftButton);
        ClickOK(d);
    });
    m_doc.OnAxisSettings();
    const AxisCalibration &c = m_doc.m_calibration;
    EXPECT_EQ(c.xLimitPixel, (PixelPoint{50, 60}));
    EXPECT_EQ(c.originX, 0.5);
    EXPECT_EQ(c.yLog, 1);
    EXPECT_EQ(c.xLog, 0);
    EXPECT_EQ(m_view.hints, std::vector<long>{HINT_DATA_CHANGED});
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_NEAR(c.cosX, 40 / std::hypot(40.0, 50.0), 1e-12);
    // Points keep their values and positions until Edit Data rebuilds them.
    EXPECT_EQ(m_doc.m_xValues, std::vector<double>{1.5});
    EXPECT_EQ(m_doc.m_pixelPoints.front(), (PixelPoint{12, 34}));
}

TEST_F(AxisSettingsCommand, EnabledExactlyWhileThereIsAPicture)
{
    CCmdUI ui(ID_EDIT_AXIS_SETTINGS);
    ASSERT_TRUE(m_doc.OnCmdMsg(ID_EDIT_AXIS_SETTINGS, &ui));
    EXPECT_FALSE(ui.m_bEnabled);
    m_doc.m_picture = PackedDib::Allocate(64);
    CCmdUI again(ID_EDIT_AXIS_SETTINGS);
    ASSERT_TRUE(m_doc.OnCmdMsg(ID_EDIT_AXIS_SETTINGS, &again));
    EXPECT_TRUE(again.m_bEnabled);
}

} // namespace
