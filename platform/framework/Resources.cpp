/*
 * Keeps one process-wide set of tables, one map per kind of resource, and converts dialog units to
 * pixels. The register calls fill the maps and the lookups hand out pointers into them, so the
 * tables keep ownership.
 */
#include "framework/Resources.h"

#include <cmath>
#include <map>

namespace {

struct Tables {
    std::map<UINT, MenuDef> menus;
    std::map<UINT, AcceleratorTable> accelerators;
    std::map<UINT, QImage> bitmaps;
    std::map<UINT, QImage> highResolutionBitmaps;
    std::map<UINT, QIcon> icons;
    std::map<UINT, DialogTemplate> dialogs;
};

// Built on first use, so registering works even during static initialisation.
Tables &All()
{
    static Tables tables;
    return tables;
}

// Map nodes do not move, so the pointer stays good while other ids are registered.
template <class Map>
const typename Map::mapped_type *Lookup(const Map &map, UINT id)
{
    auto it = map.find(id);
    return it == map.end() ? nullptr : &it->second;
}

// The template font's base units: 6 x 13 pixels, a dialog unit being a quarter of the width and
// an eighth of the height.
int X(int units) { return int(std::lround(units * 6.0 / 4.0)); }
int Y(int units) { return int(std::lround(units * 13.0 / 8.0)); }

} // namespace

// Width and height are converted by themselves, not from the edges, so controls of equal size stay
// equal wherever they stand: (7, 7, 50, 14) becomes (11, 11, 75, 23).
QRect DialogUnitsToPixels(const QRect &units)
{
    return QRect(X(units.x()), Y(units.y()), X(units.width()), Y(units.height()));
}

QSize DialogUnitsToPixels(const QSize &units) { return QSize(X(units.width()), Y(units.height())); }

// Registering an id again replaces its earlier entry, here and for the other kinds.
void AfxResources::RegisterMenu(UINT id, MenuDef menu) { All().menus[id] = std::move(menu); }
void AfxResources::RegisterAccelerators(UINT id, AcceleratorTable table) { All().accelerators[id] = std::move(table); }
void AfxResources::RegisterBitmap(UINT id, QImage bitmap) { All().bitmaps[id] = std::move(bitmap); }
void AfxResources::RegisterHighResolutionBitmap(UINT id, QImage bitmap)
{
    All().highResolutionBitmaps[id] = std::move(bitmap);
}
void AfxResources::RegisterIcon(UINT id, QIcon icon) { All().icons[id] = std::move(icon); }
void AfxResources::RegisterDialog(UINT id, DialogTemplate dialog) { All().dialogs[id] = std::move(dialog); }

const MenuDef *AfxResources::Menu(UINT id) { return Lookup(All().menus, id); }
const AcceleratorTable *AfxResources::Accelerators(UINT id) { return Lookup(All().accelerators, id); }
const QImage *AfxResources::Bitmap(UINT id) { return Lookup(All().bitmaps, id); }
const QImage *AfxResources::HighResolutionBitmap(UINT id) { return Lookup(All().highResolutionBitmaps, id); }
const QIcon *AfxResources::Icon(UINT id) { return Lookup(All().icons, id); }
const DialogTemplate *AfxResources::Dialog(UINT id) { return Lookup(All().dialogs, id); }

// Destroys every entry, so pointers from earlier lookups must not be used afterwards.
void AfxResources::Clear() { All() = Tables(); }
