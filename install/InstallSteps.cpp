#include "InstallSteps.h"

#include "ProgmanGroup.h"

#include "dos/DosNames.h"
#include "dos/DosRuntime.h"
#include "filewrite/AtomicFile.h"
#include "framework/File.h"
#include "log/IoLog.h"

#include <sys/stat.h>

#include <list>
#include <vector>

namespace {

constexpr UINT kCopyBlock = 1000;

std::string Local(const QString &text) { return text.toStdString(); }

// The target name is the source itself (one inode, however spelled). A link at the target name
// is not: it is replaced by the copy.
bool SameFile(const std::string &source, const std::string &target)
{
    struct stat s {};
    struct stat t {};
    return ::stat(source.c_str(), &s) == 0 && ::lstat(target.c_str(), &t) == 0 && s.st_dev == t.st_dev &&
           s.st_ino == t.st_ino;
}

bool IsExecutable(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & 0111) != 0;
}

bool SourceHas(InstallForm &form, const QString &fileName)
{
    const auto host = dos::Runtime().HostPath(Local(JoinPath(form.m_sourcePath, fileName)));
    struct stat st {};
    return host && ::stat(host->c_str(), &st) == 0;
}

QString Upper(const QString &path) { return QString::fromStdString(dos::AnsiUpper(Local(path))); }

// Logs why a file of the installation was not copied; false, for the caller to return.
bool CopyFailed(const QString &path, const char *reason, int error = 0)
{
    LogIoFailure("copy", path, reason, error);
    return false;
}

bool CopyFailed(const CFileException &error)
{
    return CopyFailed(error.m_strFileName, CFileException::CauseName(error.m_cause), int(error.m_lOsError));
}

} // namespace

const QStringList &InstallFileList()
{
    static const QStringList files = {
        QStringLiteral("pixval.exe"), QStringLiteral("pixval.hlp"),  QStringLiteral("pixval.wri"),
        QStringLiteral("readme.txt"), QStringLiteral("license.wri"), QStringLiteral("register.txt"),
    };
    return files;
}

// An empty name is allowed and just ends the directory in a backslash: "c:\pixval" becomes
// "c:\pixval\". InstallFromForm relies on this.
QString JoinPath(const QString &dir, const QString &name)
{
    if (dir.isEmpty() || !dir.endsWith(QLatin1Char('\\')))
        return dir + QLatin1Char('\\') + name;
    return dir + name;
}

bool IsValidPathComponent(const QString &component)
{
    // The name is split at its first dot. "readme.text" fails for its four-letter extension, and
    // ".." fails because nothing stands before the dot.
    const qsizetype dot = component.indexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? component : component.left(dot);
    const QString extension = dot < 0 ? QString() : component.mid(dot + 1);
    if (base.isEmpty() || base.size() > 8 || extension.size() > 3)
        return false;
    for (const QChar c : QStringLiteral(" &*:+"))
        if (base.contains(c) || extension.contains(c))
            return false;
    return true;
}

bool CreateTargetDirectory(InstallForm &form)
{
    QString path = form.m_destPath;
    if (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    if (path.size() >= 2 && path[1] == QLatin1Char(':')) {
        // Drives are numbered from 1 for A, so "c" becomes "C", code 67, and gives 3.
        const int drive = Upper(path.left(1))[0].unicode() - 64;
        path.remove(0, 2);
        dos::_chdrive(drive);
        // Asking for the current drive afterwards shows whether the change took effect.
        if (dos::_getdrive() != drive)
            return false;
    }
    std::list<QString> components;
    // Cuts names off the end and puts each at the front of the list, which leaves them outermost
    // first. "\pixval\data" gives "pixval", "data" and an empty rest; the empty rest marks a path
    // from the root, so the first name gets its backslash back. For "c:\" no names remain and
    // there is nothing to make.
    for (qsizetype slash = path.lastIndexOf(QLatin1Char('\\')); slash >= 0;
         slash = path.lastIndexOf(QLatin1Char('\\'))) {
        const QString component = path.mid(slash + 1);
        if (!IsValidPathComponent(component))
            return false;
        components.push_front(component);
        path.truncate(slash);
    }
    const bool rooted = path.isEmpty();
    if (!rooted)
        components.push_front(path);
    else if (!components.empty())
        components.front().prepend(QLatin1Char('\\'));

    std::list<QString> created;
    for (const QString &component : components) {
        // Entering a directory proves that it exists and makes it the base for the next name. Only
        // directories made here go into created, so existing ones are never removed.
        if (dos::chdir(Local(component)) == 0)
            continue;
        if (dos::mkdir(Local(component)) == 0) {
            created.push_front(component);
            if (dos::chdir(Local(component)) == 0)
                continue;
        }
        // The newest comes first, since a directory must be empty and left before it can be
        // removed. If "\a" and "b" were made and "c" fails, this steps out of b, removes it, then
        // does the same for a.
        for (const QString &made : created) {
            dos::chdir("..");
            dos::rmdir(Local(made));
        }
        return false;
    }
    return true;
}

// Compares the resolved paths as text, ignoring case. A path that cannot be resolved gives false,
// and CopyOneFile's own test still guards each file.
bool SourceIsTarget(InstallForm &form)
{
    const auto dest = dos::_fullpath(Local(form.m_destPath));
    const auto source = dos::_fullpath(Local(form.m_sourcePath));
    return dest && source && dos::AnsiUpper(*dest) == dos::AnsiUpper(*source);
}

bool CopyOneFile(InstallForm &form, const QString &fileName)
{
    form.SetStatusText(QStringLiteral("Copying ") + fileName);
    const auto sourceHost = dos::Runtime().HostPath(Local(JoinPath(form.m_sourcePath, fileName)));
    const auto targetHost = dos::Runtime().HostPath(Local(JoinPath(form.m_destPath, fileName)));
    if (!sourceHost || !targetHost)
        return CopyFailed(JoinPath(sourceHost ? form.m_destPath : form.m_sourcePath, fileName),
                          "the DOS path names no host file");
    CFile source;
    CFileException openError;
    if (!source.Open(QString::fromStdString(*sourceHost), CFile::modeRead | CFile::shareDenyWrite, &openError))
        return CopyFailed(openError);
    // The copy goes to a new file beside the target and replaces it only once it is whole: a
    // failed or killed copy leaves the old installation as it was. A link at the target name is
    // replaced, never written through. A copied program stays runnable: the new file gets the
    // old file's mode (a new one the usual mode) plus execute bits wherever it can be read when
    // the source is executable; nothing else of the source's mode is carried over.
    filewrite::WriteOptions options;
    options.links = filewrite::LinkPolicy::ReplaceLink;
    options.sync = filewrite::SyncPolicy::WhenReplacing;
    options.executable = IsExecutable(*sourceHost);
    // A copy killed between naming its new file and the rename left that file beside the target.
    options.clearStale = filewrite::StaleForms::OursOnly;
    const QString targetName = QString::fromStdString(*targetHost);
    filewrite::AtomicFile target;
    if (SameFile(*sourceHost, *targetHost)) {
        source.Abort();
        return CopyFailed(targetName, "the target is the source");
    }
    if (const int error = target.Begin(*targetHost, options); error != 0) {
        source.Abort();
        return CopyFailed(targetName, nullptr, error);
    }
    try {
        std::vector<char> buffer(kCopyBlock);
        UINT read = 0;
        do {
            read = source.Read(buffer.data(), kCopyBlock);
            if (const int error = target.Write(buffer.data(), read); error != 0)
                CFileException::ThrowErrno(error, targetName);
        } while (read == kCopyBlock);
        source.Close();
    } catch (const CFileException &error) {
        // A read or write error (a full disk) fails this file and with it the installation.
        target.Discard();
        source.Abort();
        return CopyFailed(error);
    }
    const int error = target.Commit();
    return error == 0 || CopyFailed(targetName, nullptr, error);
}

bool CopyInstallFiles(InstallForm &form)
{
    if (SourceIsTarget(form))
        return true;
    for (const QString &file : InstallFileList())
        if (!CopyOneFile(form, file))
            return false;
    // The grid module the program cannot start without, and the help viewer it looks for beside
    // itself before PATH (a menu entry's PATH seldom has it), where the set has them.
    for (const char *extra : {kGridModuleFile, kHelpViewerFile}) {
        const QString name = QString::fromLatin1(extra);
        if (SourceHas(form, name) && !CopyOneFile(form, name))
            return false;
    }
    return true;
}

bool RunInstallation(InstallForm &form) { return CopyInstallFiles(form) && CreateProgramGroup(form); }

InstallOutcome InstallFromForm(InstallForm &form)
{
    if (form.m_destPath.isEmpty())
        return InstallOutcome::TargetNotCreated;
    // Full paths first, so that the copies and the Program Manager items name the directory that
    // is made, whatever CreateTargetDirectory leaves current.
    const auto dest = dos::_fullpath(Local(JoinPath(form.m_destPath, {})));
    const auto source = dos::_fullpath(Local(JoinPath(form.m_sourcePath, {})));
    // The path is checked with its closing backslash, as the commands will use it, and before
    // anything is created, so a refusal leaves no directory behind.
    if (!dest || !CanNameInProgmanCommand(JoinPath(QString::fromStdString(*dest), {})) ||
        form.m_destPath.contains(QLatin1Char('"')))
        return InstallOutcome::TargetNotCreated;
    if (!CreateTargetDirectory(form))
        return InstallOutcome::TargetNotCreated;
    // Replaced only now, so CreateTargetDirectory checks the names as typed and a refused
    // destination stays unchanged in the form.
    form.m_destPath = QString::fromStdString(*dest);
    if (source)
        form.m_sourcePath = QString::fromStdString(*source);
    return RunInstallation(form) ? InstallOutcome::Installed : InstallOutcome::Failed;
}
