/*
 * Checks the number parsers behind dialog fields and then whole dialogs, run without a user. A
 * ScriptedPrompts object is set up before DoModal, and its queued actions are called with the open
 * dialog, where they type, click and check. An action that presses OK on a bad field leaves the
 * dialog open, so the next action sees the outcome. ValueDlg supplies the fields for most tests,
 * with one exchange function that fills the controls from its members and reads them back. Other
 * tests cover the script's own failure reports, modeless dialogs and the template helpers.
 */
#include "framework/DataExchange.h"
#include "framework/Dialog.h"
#include "framework/Wnd.h"
#include "framework/testing/ScriptedPrompts.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cmath>

TEST(FrameworkDdx, NumberFieldRules)
{
    // An empty optional means the text must be refused. Blanks and tabs around a number are
    // accepted, but a newline is not. Zero is accepted as "0", "0.0" or "0e5" and refused as ".0",
    // "-0" or "+0". "1e999" is refused because it is too large for a double.
    const std::pair<const char *, std::optional<double>> cases[] = {
        {"1e3", 1000.0}, {" 2.5 ", 2.5}, {"\t2.5\t", 2.5}, {".5", 0.5}, {"0", 0.0},  {"0.0", 0.0},  {"0e5", 0.0},
        {"-3", -3.0},    {"", {}},       {"   ", {}},      {"abc", {}}, {"1,5", {}}, {"0x10", {}},  {"inf", {}},
        {"nan", {}},     {".0", {}},     {"-0", {}},       {"+0", {}},  {"3-", {}},  {"1e999", {}}, {"5\n", {}},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(DdxParseNumber(text), expected) << '"' << text << '"';
}

TEST(FrameworkDdx, IntegerFieldRules)
{
    // Both ends of the 16-bit range are accepted and values past them are refused instead of
    // wrapped: "40000" must give nothing, not -25536. Exponents, fractions and hexadecimal are not
    // integers here.
    const std::pair<const char *, std::optional<short>> shorts[] = {
        {"-5", short(-5)},
        {" 12 ", short(12)},
        {"0", short(0)},
        {"32767", short(32767)},
        {"-32768", short(-32768)},
        {"12.5", {}},
        {"40000", {}},
        {"-32769", {}},
        {"-0", {}},
        {"", {}},
        {"1e3", {}},
        {"0x1", {}},
    };
    for (const auto &[text, expected] : shorts)
        EXPECT_EQ(DdxParseShort(text), expected) << '"' << text << '"';
    // Twenty nines do not fit in a 64-bit long either.
    EXPECT_EQ(DdxParseLong("99999999999999999999"), std::nullopt);
    EXPECT_EQ(DdxParseLong("40000"), 40000L);
    // One more than the largest 32-bit int.
    EXPECT_EQ(DdxParseInt("2147483648"), std::nullopt);
}

namespace {

constexpr UINT IDC_VALUE = 102;
constexpr UINT IDC_PIXEL = 103;
constexpr UINT IDC_LOG = 116;

// Positions are in dialog units, not pixels. The value field is the first control with a tab stop,
// and the tests expect it to have the focus when the dialog opens.
DialogTemplate ValueTemplate()
{
    DialogTemplate t;
    t.caption = "Origin X and Y";
    t.rect = QRect(0, 0, 185, 92);
    t.controls = {
        {ControlKind::Static, 0xFFFF, "&X:", QRect(10, 20, 20, 8)},
        {ControlKind::Edit, IDC_VALUE, {}, QRect(35, 18, 60, 12), WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
        {ControlKind::Edit, IDC_PIXEL, {}, QRect(35, 38, 60, 12), WS_BORDER | WS_TABSTOP},
        {ControlKind::CheckBox, IDC_LOG, "Log Axis", QRect(100, 18, 40, 10), WS_TABSTOP},
        {ControlKind::DefPushButton, UINT(IDOK), "OK", QRect(30, 70, 50, 14), WS_TABSTOP},
        {ControlKind::PushButton, UINT(IDCANCEL), "Cancel", QRect(100, 70, 50, 14), WS_TABSTOP},
    };
    return t;
}

struct ValueDlg : CDialog {
    ValueDlg() : CDialog(ValueTemplate(), 102) {}
    double m_value = 0;
    short m_pixel = 0;
    int m_log = 0;
    CEdit m_edit;
    int changesSeen = 0;
    // The same calls serve both directions, with pDX deciding whether members go to the controls
    // or controls to the members. The value field comes before the pixel field.
    void DoDataExchange(CDataExchange *pDX) override
    {
        DDX_Control(pDX, IDC_VALUE, m_edit);
        DDX_Text(pDX, IDC_VALUE, m_value);
        DDX_Text(pDX, IDC_PIXEL, m_pixel);
        DDX_Check(pDX, IDC_LOG, m_log);
    }
    bool OnInitDialog() override
    {
        // Registered before the base call because that call fills the controls, and filling raises
        // change notifications as well. The IsExchangingData check keeps those out of the count.
        RegisterNotify(IDC_VALUE, EN_CHANGE, [this](void *) {
            if (!IsExchangingData())
                ++changesSeen;
        });
        return CDialog::OnInitDialog();
    }
};

// Gives null if the ID is unknown or belongs to another kind of control. It shares its name with
// the framework's template helper, and the argument types choose between them.
QLineEdit *Edit(CDialog &dlg, UINT id) { return qobject_cast<QLineEdit *>(dlg.GetDlgItem(id)); }

} // namespace

TEST(FrameworkDialog, ModalRunRejectsBadFieldsKeepsFocusThenAccepts)
{
    ScriptedPrompts prompts;
    ValueDlg dlg;
    dlg.m_value = 0.05;
    dlg.m_pixel = -5;
    dlg.m_log = 1;
    // Each action ends with an attempt to accept the dialog, and the following one checks what
    // that attempt led to. The first two attempts fail on one field each, and the third succeeds.
    prompts.QueueDialogActions({
        [](CDialog &d) {
            // A double is shown with a bare decimal point and a three-digit exponent, so 0.05
            // becomes "5.e-002".
            EXPECT_EQ(Edit(d, IDC_VALUE)->text(), "5.e-002");
            EXPECT_EQ(Edit(d, IDC_PIXEL)->text(), "-5");
            EXPECT_TRUE(qobject_cast<QCheckBox *>(d.GetDlgItem(IDC_LOG))->isChecked());
            EXPECT_EQ(d.focusWidget(), Edit(d, IDC_VALUE));
            EXPECT_EQ(d.windowTitle(), "Origin X and Y");
            Edit(d, IDC_VALUE)->setText("1,5");
            // Return in an edit field presses the default button, which is OK in this template.
            QTest::keyClick(Edit(d, IDC_VALUE), Qt::Key_Return);
        },
        [&prompts](CDialog &d) {
            // Still open; the box said why; the field has the focus with its text selected.
            ASSERT_EQ(prompts.MessageTexts(), QStringList({"Please enter a number."}));
            EXPECT_EQ(prompts.MessageBoxes()[0].Buttons(), MB_OK);
            EXPECT_EQ(d.focusWidget(), Edit(d, IDC_VALUE));
            EXPECT_EQ(Edit(d, IDC_VALUE)->selectedText(), "1,5");
            Edit(d, IDC_VALUE)->setText(" 2.5 ");
            // The value field is now valid, blanks included, so the refusal has to come from the
            // pixel field: 40000 is past the largest short, 32767.
            Edit(d, IDC_PIXEL)->setText("40000");
            qobject_cast<QPushButton *>(d.GetDlgItem(IDOK))->click();
        },
        [&prompts](CDialog &d) {
            // The first message is still recorded, so the newest one is taken from the end.
            EXPECT_EQ(prompts.MessageTexts().back(), "Please enter an integer.");
            EXPECT_EQ(d.focusWidget(), Edit(d, IDC_PIXEL));
            Edit(d, IDC_PIXEL)->setText("12");
            qobject_cast<QCheckBox *>(d.GetDlgItem(IDC_LOG))->click();
            // The Enter key of the keypad must accept the dialog just as Return does.
            QTest::keyClick(Edit(d, IDC_PIXEL), Qt::Key_Enter);
        },
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(prompts.DialogsLeftOpen(), 0);
    EXPECT_EQ(prompts.UnusedAnswers(), 0u);
    EXPECT_DOUBLE_EQ(dlg.m_value, 2.5);
    EXPECT_EQ(dlg.m_pixel, 12);
    EXPECT_EQ(dlg.m_log, 0);
    // Setting "1,5" and then " 2.5 " counts as two changes.
    EXPECT_EQ(dlg.changesSeen, 2); // the two texts the user typed, not the dialog's own filling
    EXPECT_TRUE(dlg.m_edit.IsAttached());
}

TEST(FrameworkDialog, EscapeCancelsWithoutReadingTheFields)
{
    ScriptedPrompts prompts;
    ValueDlg dlg;
    prompts.QueueDialogAction([](CDialog &d) {
        // Zero is shown with its point as well, which differs from the plain "0" of an integer
        // field.
        EXPECT_EQ(Edit(d, IDC_VALUE)->text(), "0.");
        Edit(d, IDC_VALUE)->setText("not a number");
        QTest::keyClick(Edit(d, IDC_VALUE), Qt::Key_Escape);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Bad text was in the field, so an attempt to read it would have brought up a message box.
    EXPECT_TRUE(prompts.MessageBoxes().empty());
    EXPECT_EQ(dlg.m_value, 0.0);

    // A dialog the script leaves open is ended and counted, so a test never hangs on it.
    prompts.AllowDialogsLeftOpen();
    prompts.QueueDialogAction([](CDialog &) {});
    // The same dialog object is run a second time here.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(prompts.DialogsLeftOpen(), 1);
}

// A script whose answers or actions go unused would let the checks inside them pass unseen.
TEST(FrameworkDialog, AScriptFailsTheTestOnWhatItNeverUsed)
{
    // The script lives inside the statement, so its destructor runs there and the failure it
    // reports is caught. The macro expects exactly one failure, containing the given text.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompts prompts;
            prompts.QueueMessageBoxAnswer(IDYES);
        },
        "never used");
    // If the action ran after all, its own failure would be added to the report and the macro
    // would no longer see just one.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompts prompts;
            prompts.QueueDialogAction([](CDialog &) { ADD_FAILURE() << "a dialog that never opens"; });
        },
        "never used");
    // The first action closes the dialog while a second is still queued, so the second has no open
    // dialog to work on.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompts prompts;
            ValueDlg dlg;
            prompts.QueueDialogActions({[](CDialog &d) { d.EndDialog(IDOK); }, [](CDialog &) {}});
            dlg.DoModal();
        },
        "already closed");
    // The action returns without closing the dialog, and AllowDialogsLeftOpen was not called.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompts prompts;
            ValueDlg dlg;
            prompts.QueueDialogAction([](CDialog &) {});
            dlg.DoModal();
        },
        "still open");
    {
        // Not wrapped in the macro: with AllowUnused a leftover answer must pass quietly, and a
        // report here would fail this test.
        ScriptedPrompts prompts;
        prompts.AllowUnused();
        prompts.QueueFileDialogCancel();
    }
}

TEST(FrameworkDialog, AltWithACharacterTypesNothingIntoAnEdit)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *text;
    };
    // The last row is the control. A plain 5 turns "0." into "0.5", which proves that the edit
    // does receive keys sent this way.
    const Case cases[] = {
        {Qt::Key_Q, Qt::AltModifier, "0."},
        {Qt::Key_7, Qt::AltModifier, "0."},
        {Qt::Key_Q, Qt::AltModifier | Qt::ShiftModifier, "0."},
        {Qt::Key_5, Qt::NoModifier, "0.5"},
    };
    ScriptedPrompts prompts;
    ValueDlg dlg;
    prompts.QueueDialogAction([&cases](CDialog &d) {
        QLineEdit *edit = Edit(d, IDC_VALUE);
        for (const Case &c : cases) {
            // Starting from the same text keeps one row's typing out of the next.
            edit->setText("0.");
            edit->setFocus();
            QTest::keyClick(edit, c.key, c.modifiers);
            EXPECT_EQ(edit->text().toStdString(), c.text) << "key " << c.key << " modifiers " << c.modifiers.toInt();
            EXPECT_TRUE(d.isVisible());
        }
        QTest::keyClick(edit, Qt::Key_Escape);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(prompts.DialogsLeftOpen(), 0);
}

TEST(FrameworkDialog, ADialogEndedWhileBeingFilledDoesNotRun)
{
    ScriptedPrompts prompts;
    // Calls EndDialog while it is still being initialised, so DoModal has to return that result
    // without starting to run.
    struct Quick : CDialog {
        Quick() : CDialog(ValueTemplate(), 102) {}
        bool OnInitDialog() override
        {
            CDialog::OnInitDialog();
            EndDialog(IDOK);
            return true;
        }
    } dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // No action was queued, and the count confirms that the script was not handed a dialog.
    EXPECT_EQ(prompts.DialogsRun(), 0);
    EXPECT_EQ(AfxResources::Dialog(4242), nullptr);
    // Built from an ID alone, so its template has to be found among the registered ones.
    CDialog missing(4242);
    EXPECT_EQ(missing.DoModal(), -1); // no such template
}

TEST(FrameworkDialog, ModelessDialogAndColours)
{
    // The colours belong to the class and not to one dialog, so they are set before the window is
    // created.
    CDialog::SetDialogColors(RGB(192, 192, 192), RGB(0, 0, 0));
    struct Prompt : CDialog {
        Prompt() : CDialog(ValueTemplate(), 101) {}
        bool *destroyed = nullptr;
        // Writes through the pointer without a check, so the test sets it before the window can be
        // destroyed. It does not delete the object, which leaves that to the test.
        void PostNcDestroy() override { *destroyed = true; }
    };
    auto *prompt = new Prompt;
    bool destroyed = false;
    prompt->destroyed = &destroyed;
    ASSERT_TRUE(prompt->Create(nullptr));
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_FALSE(prompt->IsModal());
    EXPECT_EQ(prompt->palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(prompt->GetDlgItem(IDC_PIXEL)->objectName(), "103");
    EXPECT_EQ(prompt->GetDlgItem(IDC_VALUE)->geometry(), DialogUnitsToPixels(QRect(35, 18, 60, 12)));
    EXPECT_EQ(prompt->GetDlgItem(999), nullptr);
    // Destroys the window but not the C++ object, which is still queried and then deleted below.
    prompt->DestroyWindow();
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(prompt->isVisible());
    delete prompt;
}

// The template helpers give the controls the dialogs are made of: labels outside the tab chain
// with their alignment, edits and buttons in it, in template order.
TEST(FrameworkDialog, TemplateHelpersMakeLabelsEditsAndButtons)
{
    // Gives the second label an ID so that it can be looked up and its text changed. The first has
    // none and must be found by its text.
    constexpr UINT IDC_SHOWN = 120;
    DialogTemplate t;
    t.caption = "Helpers";
    t.rect = QRect(0, 0, 185, 92);
    t.controls = {
        Label("Value:", QRect(8, 8, 30, 8), SS_RIGHT),
        Label("", QRect(40, 8, 60, 8), SS_CENTER, IDC_SHOWN),
        Edit(IDC_VALUE, QRect(40, 20, 60, 12)),
        Button(IDC_LOG, "Log Axis", QRect(110, 20, 44, 12), ControlKind::CheckBox),
        Button(UINT(IDOK), "OK", QRect(30, 70, 50, 14), ControlKind::DefPushButton),
        Button(UINT(IDCANCEL), "Cancel", QRect(100, 70, 50, 14)),
    };
    CDialog dlg(t, 200);
    ScriptedPrompts prompts;
    // A failed ASSERT inside the lambda leaves only the lambda, so this flag records that the
    // checks ran to the end.
    bool checked = false;
    prompts.QueueDialogAction([&](CDialog &d) {
        QLabel *value = nullptr;
        for (QLabel *label : d.findChildren<QLabel *>())
            if (label->text() == "Value:")
                value = label;
        ASSERT_NE(value, nullptr);
        EXPECT_TRUE(value->alignment() & Qt::AlignRight);
        EXPECT_EQ(value->focusPolicy(), Qt::NoFocus);
        auto *shown = qobject_cast<QLabel *>(d.GetDlgItem(IDC_SHOWN));
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->alignment() & Qt::AlignHCenter);
        d.SetDlgItemText(IDC_SHOWN, "7");
        EXPECT_EQ(shown->text(), "7");
        QLineEdit *edit = Edit(d, IDC_VALUE);
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->hasFrame());
        auto *log = qobject_cast<QCheckBox *>(d.GetDlgItem(IDC_LOG));
        ASSERT_NE(log, nullptr);
        EXPECT_EQ(log->text(), "Log Axis");
        auto *ok = qobject_cast<QPushButton *>(d.GetDlgItem(IDOK));
        auto *cancel = qobject_cast<QPushButton *>(d.GetDlgItem(IDCANCEL));
        ASSERT_TRUE(ok && cancel);
        EXPECT_TRUE(ok->isDefault());
        EXPECT_FALSE(cancel->isDefault());
        EXPECT_EQ(d.focusWidget(), edit);
        // Qt's focus chain links widgets that do not take Tab as well, so the loop steps over
        // those before comparing. Four controls give three comparisons: edit to check box, check
        // box to OK, OK to Cancel.
        const std::vector<QWidget *> chain = {edit, log, ok, cancel};
        for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
            QWidget *next = chain[i]->nextInFocusChain();
            while (next && !(next->focusPolicy() & Qt::TabFocus))
                next = next->nextInFocusChain();
            EXPECT_EQ(next, chain[i + 1]) << i;
        }
        checked = true;
        // Closes the dialog so that the script does not report it as left open.
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(checked);
}
