#pragma once

// For tests: installed for its scope, records every message box and file dialog and answers
// them from queues the test fills. A box with no queued answer gets IDOK when it has only an OK
// button and IDCANCEL otherwise; a file dialog or page question with no queued answer is
// cancelled. Modal dialogs (CDialog::DoModal) run the queued dialog actions once they are filled;
// a dialog still open after its last action is ended with IDCANCEL and counted in
// DialogsLeftOpen().
//
// A script is strict: when it goes out of scope, an answer or dialog action never used, an action
// skipped because its dialog had already closed, or a dialog left open fails the test, since the
// checks inside an action that never ran would pass without looking. A test that means any of
// these says so with AllowUnused() or AllowDialogsLeftOpen().

#include "framework/UserPrompts.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

class ScriptedPrompts : public UserPrompts {
public:
    using DialogAction = std::function<void(CDialog &)>;
    using MessageBoxHandler = std::function<int(const MessageBoxRequest &)>;

    // Where the script was made, for its complaints (clang 14 has no std::source_location).
    explicit ScriptedPrompts(const char *file = __builtin_FILE(), int line = __builtin_LINE());
    ~ScriptedPrompts() override;
    ScriptedPrompts(const ScriptedPrompts &) = delete;
    ScriptedPrompts &operator=(const ScriptedPrompts &) = delete;

    void QueueMessageBoxAnswer(int answer);
    // A handler answers instead of the queue (for acting while the box is "shown").
    void QueueMessageBoxHandler(MessageBoxHandler handler);
    // The path chosen under the filter choice `filterIndex` (counted from 1).
    void QueueFileDialogAnswer(const QString &path, int filterIndex = 1);
    void QueueFileDialogCancel();
    // The answer to the next page question; a choice outside the request's ranges is given as is,
    // for testing what the caller does with it.
    void QueuePageChoice(PageChoice choice);
    void QueuePageCancel();
    // Runs on the next modal dialog, in queue order; several may be queued for one dialog with
    // QueueDialogActions.
    void QueueDialogAction(DialogAction action);
    void QueueDialogActions(std::vector<DialogAction> actions);

    const std::vector<MessageBoxRequest> &MessageBoxes() const { return m_boxes; }
    const std::vector<FileDialogRequest> &FileDialogs() const { return m_fileDialogs; }
    const std::vector<PageChoiceRequest> &PageDialogs() const { return m_pageDialogs; }
    // Texts of the message boxes in order, for short assertions.
    QStringList MessageTexts() const;
    int DialogsRun() const { return m_dialogsRun; }
    int DialogsLeftOpen() const { return m_dialogsLeftOpen; }
    // Answers queued but never used.
    std::size_t UnusedAnswers() const;
    void Clear();
    // The test expects answers or actions to stay unused (a question that must not be asked).
    void AllowUnused() { m_allowUnused = true; }
    // The test relies on a dialog being ended with IDCANCEL after its last action.
    void AllowDialogsLeftOpen() { m_allowLeftOpen = true; }
    // Where a strict script's complaints go: the test runner's failure report. Without one (a
    // benchmark) nothing is checked.
    using FailureReporter = void (*)(const char *complaint, const char *file, int line);
    static void SetFailureReporter(FailureReporter reporter);

    int MessageBox(const MessageBoxRequest &request) override;
    std::optional<FileDialogAnswer> FileDialog(const FileDialogRequest &request) override;
    std::optional<PageChoice> PageDialog(const PageChoiceRequest &request) override;
    void ModalDialogStarted(CDialog &dialog) override;

private:
    UserPrompts *m_previous = nullptr;
    const char *m_file;
    int m_line;
    std::vector<MessageBoxRequest> m_boxes;
    std::vector<FileDialogRequest> m_fileDialogs;
    std::vector<PageChoiceRequest> m_pageDialogs;
    std::deque<MessageBoxHandler> m_boxAnswers;
    std::deque<std::optional<FileDialogAnswer>> m_fileAnswers;
    std::deque<std::optional<PageChoice>> m_pageAnswers;
    std::deque<std::vector<DialogAction>> m_dialogActions;
    int m_dialogsRun = 0;
    int m_dialogsLeftOpen = 0;
    int m_actionsSkipped = 0;
    bool m_allowUnused = false;
    bool m_allowLeftOpen = false;
};
