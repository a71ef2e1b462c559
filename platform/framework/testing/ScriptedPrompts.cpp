/*
 * Holds one first-in, first-out queue for each kind of prompt: an override records its request,
 * then takes the front entry as its answer. Dialog actions are instead posted to the dialog's own
 * event loop, where skipped actions and dialogs left open are counted. The constructor puts the
 * script in place of the current prompts; the destructor puts those back and passes complaints to
 * a reporter shared by all scripts. Nested scripts must therefore end in reverse order of their
 * making.
 */
#include "framework/testing/ScriptedPrompts.h"

#include "framework/Dialog.h"

#include <QTimer>

namespace {
ScriptedPrompts::FailureReporter g_reporter = nullptr;
}

void ScriptedPrompts::SetFailureReporter(FailureReporter reporter) { g_reporter = reporter; }

ScriptedPrompts::ScriptedPrompts(const char *file, int line)
    : m_previous(UserPrompts::Install(this)), m_file(file), m_line(line)
{
}

ScriptedPrompts::~ScriptedPrompts()
{
    // Done before the reporter is looked at, so the previous prompts return even when nothing is
    // checked.
    UserPrompts::Install(m_previous);
    if (!g_reporter)
        return;
    const auto report = [this](const char *complaint) { g_reporter(complaint, m_file, m_line); };
    if (!m_allowUnused && UnusedAnswers() != 0)
        report("the prompt script has answers or dialog actions that were never used");
    if (!m_allowUnused && m_actionsSkipped != 0)
        report("the prompt script skipped dialog actions: their dialog had already closed");
    if (!m_allowLeftOpen && m_dialogsLeftOpen != 0)
        report("the prompt script ended dialogs still open after their last action");
}

void ScriptedPrompts::QueueMessageBoxAnswer(int answer)
{
    // Wrapped as a handler so that fixed answers and handlers share one queue and keep their
    // order.
    m_boxAnswers.push_back([answer](const MessageBoxRequest &) { return answer; });
}

void ScriptedPrompts::QueueMessageBoxHandler(MessageBoxHandler handler) { m_boxAnswers.push_back(std::move(handler)); }

void ScriptedPrompts::QueueFileDialogAnswer(const QString &path, int filterIndex)
{
    m_fileAnswers.emplace_back(FileDialogAnswer{path, filterIndex});
}

// An empty optional is a scripted cancel. Unlike the cancel an empty queue gives, it counts as
// unused if no dialog asks for it.
void ScriptedPrompts::QueueFileDialogCancel() { m_fileAnswers.emplace_back(std::nullopt); }

void ScriptedPrompts::QueuePageChoice(PageChoice choice) { m_pageAnswers.emplace_back(choice); }

void ScriptedPrompts::QueuePageCancel() { m_pageAnswers.emplace_back(std::nullopt); }

// One queue entry belongs to one dialog: two calls here serve two dialogs, while one
// QueueDialogActions call with two actions serves a single one.
void ScriptedPrompts::QueueDialogAction(DialogAction action) { m_dialogActions.push_back({std::move(action)}); }

void ScriptedPrompts::QueueDialogActions(std::vector<DialogAction> actions)
{
    m_dialogActions.push_back(std::move(actions));
}

QStringList ScriptedPrompts::MessageTexts() const
{
    QStringList texts;
    for (const auto &box : m_boxes)
        texts << box.text;
    return texts;
}

std::size_t ScriptedPrompts::UnusedAnswers() const
{
    // A group of actions for one dialog counts as 1, however many it holds.
    return m_boxAnswers.size() + m_fileAnswers.size() + m_pageAnswers.size() + m_dialogActions.size();
}

// Empties records, queues and counters; the two Allow settings stay, and the script remains
// installed.
void ScriptedPrompts::Clear()
{
    m_boxes.clear();
    m_fileDialogs.clear();
    m_boxAnswers.clear();
    m_fileAnswers.clear();
    m_pageDialogs.clear();
    m_pageAnswers.clear();
    m_dialogActions.clear();
    m_dialogsRun = 0;
    m_dialogsLeftOpen = 0;
    m_actionsSkipped = 0;
}

int ScriptedPrompts::MessageBox(const MessageBoxRequest &request)
{
    m_boxes.push_back(request);
    if (!m_boxAnswers.empty()) {
        // Taken off the queue before it runs, so a box raised from inside the handler gets the
        // next answer.
        MessageBoxHandler handler = std::move(m_boxAnswers.front());
        m_boxAnswers.pop_front();
        return handler(request);
    }
    return request.Buttons() == MB_OK ? IDOK : IDCANCEL;
}

std::optional<FileDialogAnswer> ScriptedPrompts::FileDialog(const FileDialogRequest &request)
{
    m_fileDialogs.push_back(request);
    if (m_fileAnswers.empty())
        return std::nullopt;
    const std::optional<FileDialogAnswer> answer = m_fileAnswers.front();
    m_fileAnswers.pop_front();
    return answer;
}

std::optional<PageChoice> ScriptedPrompts::PageDialog(const PageChoiceRequest &request)
{
    m_pageDialogs.push_back(request);
    if (m_pageAnswers.empty())
        return std::nullopt;
    const std::optional<PageChoice> answer = m_pageAnswers.front();
    m_pageAnswers.pop_front();
    return answer;
}

void ScriptedPrompts::ModalDialogStarted(CDialog &dialog)
{
    ++m_dialogsRun;
    // Stays empty when nothing is queued; the dialog is then ended and counted as left open at
    // once. The timer is tied to the dialog, so it does not fire if the dialog is destroyed first.
    std::vector<DialogAction> actions;
    if (!m_dialogActions.empty()) {
        actions = std::move(m_dialogActions.front());
        m_dialogActions.pop_front();
    }
    // Runs once the dialog's own loop has started, so that EndDialog ends that loop.
    QTimer::singleShot(0, &dialog, [this, &dialog, actions = std::move(actions)] {
        for (std::size_t i = 0; i < actions.size(); ++i) {
            if (!dialog.isVisible()) {
                // If the first of three actions closes the dialog, the loop stops at i = 1 and
                // adds 3 - 1 = 2.
                m_actionsSkipped += int(actions.size() - i);
                break;
            }
            actions[i](dialog);
        }
        if (dialog.isVisible()) {
            ++m_dialogsLeftOpen;
            dialog.EndDialog(IDCANCEL);
        }
    });
}
