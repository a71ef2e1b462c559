/*
 * Finds, loads and counts references to control modules, and keeps the table of event ids and the
 * conversion between twips and pixels. LoadVBXFile turns a name into one canonical path, reuses a
 * module already loaded from it or loads a new one, then registers a template factory under the
 * file's name. That factory creates controls through VbxSite, which calls LoadVBXFile again, so
 * each control holds its own reference. The module list, handle counter and event table are
 * function-local statics shared by the whole process, with no locking.
 */
#include "vbx/Vbx.h"

#include "vbx/VbxModules.h"
#include "vbx/VbxSite.h"

#include "framework/DataExchange.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibrary>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {

// One loaded file. The path is canonical and identifies the module; the entry point belongs to the
// library held here, and the record is erased when references reaches 0.
struct Module {
    unsigned handle;
    QString path;
    std::unique_ptr<QLibrary> library;
    VbxCreateControlFn entry;
    int references;
};

std::vector<Module> &Modules()
{
    static std::vector<Module> modules;
    return modules;
}

unsigned &NextHandle()
{
    // Starts well above 32, so a handle cannot be mistaken for a load failure code. Handles are
    // not reused: a module loaded again after its last unload gets a new one.
    static unsigned next = 0x1000;
    return next;
}

std::map<QByteArray, unsigned> &Events()
{
    static std::map<QByteArray, unsigned> events;
    return events;
}

// A control of a dialog template: class "VBControl" with the text "FILE.VBX;Class", or a class
// naming the module file itself with the control class as text.
QWidget *TemplateControlFactory(const ControlTemplate &control, QWidget *parent)
{
    QString file = control.className;
    QString className = control.text;
    if (file.compare(QLatin1String("VBControl"), Qt::CaseInsensitive) == 0) {
        // "GRID.VBX;Grid" gives the file "GRID.VBX" and the class "Grid". Without a semicolon,
        // value(1) gives an empty class name rather than reading out of range.
        const QStringList parts = control.text.split(QLatin1Char(';'));
        file = parts.value(0).trimmed();
        className = parts.value(1).trimmed();
    }
    VbxSite *site = VbxSite::Create(file, className, parent, control.id, DialogUnitsToPixels(control.rect));
    return site ? site->Widget() : nullptr;
}

void RegisterFactory(const QString &className)
{
    CControlContainer::RegisterControlFactory(className, &TemplateControlFactory);
}

QString ProgramDirectory()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // applicationDirPath needs an application object; before one exists, the link to the running
    // executable gives the directory.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

// Matches a name with a slash by canonical path, and a bare name by file name without regard to
// case, where the first module loaded wins. The pointer goes into the vector, so it is valid only
// until a module is added or erased.
Module *FindLoaded(const QString &fileName)
{
    const bool byPath = fileName.contains(QLatin1Char('/'));
    const QString wanted = byPath ? QFileInfo(fileName).canonicalFilePath() : fileName;
    for (Module &m : Modules()) {
        if (byPath ? m.path == wanted : QFileInfo(m.path).fileName().compare(wanted, Qt::CaseInsensitive) == 0)
            return &m;
    }
    return nullptr;
}

} // namespace

bool EnableVBX()
{
    RegisterFactory(QStringLiteral("VBControl"));
    return true;
}

QStringList VBXSearchDirectories()
{
    QStringList dirs;
    const auto add = [&dirs](const QString &dir) {
        if (dir.isEmpty())
            return;
        const QString clean = QDir::cleanPath(QDir(dir).absolutePath());
        // The first occurrence keeps its place, so a PATH entry that repeats an earlier directory
        // does not change the order.
        if (!dirs.contains(clean))
            dirs << clean;
    };
    add(ProgramDirectory());
    add(QStringLiteral(PIXVAL_VBX_LIBDIR));
    const QString arch = QStringLiteral(PIXVAL_LIBRARY_ARCH);
    for (const char *base : {"/usr/local/lib", "/usr/lib", "/lib"}) {
        if (!arch.isEmpty())
            add(QString::fromLatin1(base) + QLatin1Char('/') + arch);
        add(QString::fromLatin1(base));
    }
    for (const QString &dir : qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        add(dir);
    return dirs;
}

QString VBXFindFile(const QString &fileName, const QStringList &directories)
{
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')))
        return {};
    for (const QString &dir : directories) {
        // Within one directory the exact spelling beats a case variant, but a variant in an
        // earlier directory beats an exact match in a later one.
        const QFileInfo exact(QDir(dir).filePath(fileName));
        if (exact.isFile())
            return exact.absoluteFilePath();
        const QDir listing(dir);
        for (const QString &entry : listing.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
                return listing.absoluteFilePath(entry);
        }
    }
    return {};
}

unsigned LoadVBXFile(const QString &fileName)
{
    QString path;
    if (fileName.contains(QLatin1Char('/'))) {
        if (QFileInfo(fileName).isFile())
            path = QFileInfo(fileName).absoluteFilePath();
    } else {
        path = VBXFindFile(fileName, VBXSearchDirectories());
    }
    if (path.isEmpty())
        return VBX_LOAD_FILE_NOT_FOUND;
    // Resolves symbolic links, so two names for one file share a single record and reference
    // count.
    path = QFileInfo(path).canonicalFilePath();
    if (Module *loaded = FindLoaded(path)) {
        ++loaded->references;
        return loaded->handle;
    }
    auto library = std::make_unique<QLibrary>(path);
    // Its widgets' code must stay mapped however the references go.
    library->setLoadHints(QLibrary::PreventUnloadHint);
    if (!library->load())
        return VBX_LOAD_INVALID_FORMAT;
    auto entry = reinterpret_cast<VbxCreateControlFn>(library->resolve(VBX_ENTRY_POINT_NAME));
    if (!entry) {
        library->unload();
        return VBX_LOAD_NO_ENTRY_POINT;
    }
    const unsigned handle = NextHandle()++;
    Modules().push_back({handle, path, std::move(library), entry, 1});
    // Lets a dialog template name the file itself as its control class, for example "GRID.VBX" for
    // a loaded grid.vbx.
    RegisterFactory(QFileInfo(path).fileName().toUpper());
    return handle;
}

bool UnloadVBXFile(const QString &fileName)
{
    Module *module = FindLoaded(fileName);
    if (!module)
        return false;
    if (--module->references == 0) {
        module->library->unload();
        auto &modules = Modules();
        // The pointer's distance from the start of the vector is the module's index; erasing it
        // moves later records, so no Module pointer may be kept across this call.
        modules.erase(modules.begin() + (module - modules.data()));
    }
    return true;
}

VbxCreateControlFn VBXModuleEntry(unsigned handle)
{
    for (const Module &m : Modules()) {
        if (m.handle == handle)
            return m.entry;
    }
    return nullptr;
}

QString VBXModulePath(unsigned handle)
{
    for (const Module &m : Modules()) {
        if (m.handle == handle)
            return m.path;
    }
    return {};
}

unsigned AfxRegisterVBEvent(const char *eventName)
{
    const QByteArray key = QByteArray(eventName ? eventName : "").toUpper();
    auto &events = Events();
    const auto found = events.find(key);
    if (found != events.end())
        return found->second;
    // The table's size before insertion is the offset: the first name gets 0xB000, the second
    // 0xB001. This stays unique because entries are never removed.
    const unsigned id = 0xB000 + static_cast<unsigned>(events.size());
    events.emplace(key, id);
    return id;
}

unsigned VBXRegisteredEventId(const char *eventName)
{
    // Looks up without adding, so asking about an unknown name uses up no id.
    const auto &events = Events();
    const auto found = events.find(QByteArray(eventName ? eventName : "").toUpper());
    return found == events.end() ? 0 : found->second;
}

int VBXLogPixels(bool vertical)
{
    const QScreen *screen = QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen)
        return 96;
    const double dpi = vertical ? screen->logicalDotsPerInchY() : screen->logicalDotsPerInchX();
    const int rounded = static_cast<int>(std::lround(dpi));
    // A result of 0 would make VBXPixelsToTwips divide by zero, so 96 stands in for it.
    return rounded > 0 ? rounded : 96;
}

int VBXPixelsToTwips(int pixels, bool vertical)
{
    // At 96 pixels per inch one pixel is 15 twips, so 100 pixels give 1500. The way back rounds:
    // 10 twips become 1 pixel, which converts to 15 twips.
    return static_cast<int>(std::lround(pixels * 1440.0 / VBXLogPixels(vertical)));
}

int VBXTwipsToPixels(int twips, bool vertical)
{
    return static_cast<int>(std::lround(twips * static_cast<double>(VBXLogPixels(vertical)) / 1440.0));
}
