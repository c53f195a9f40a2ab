#include "Resources.h"

#include "FrameworkStrings.h"

#include <QIcon>
#include <QPixmap>

#include <map>

namespace {

template <class Map>
const typename Map::mapped_type* Find(const Map& map, const typename Map::key_type& key)
{
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

} // namespace

QString AfxLoadString(UINT nID)
{
    if (const char* const* text = Find(AfxGetResources().strings, nID))
        return QString::fromUtf8(*text);
    if (const char* text = AfxFrameworkString(nID))
        return QString::fromUtf8(text);
    return {};
}

QString AfxLoadSubString(UINT nID, int nField)
{
    return AfxLoadString(nID).split(QLatin1Char('\n')).value(nField);
}

QString AfxLoadPrompt(UINT nID)
{
    return AfxLoadSubString(nID, 0);
}

QString AfxFormatString1(UINT nID, const QString& argument)
{
    QString text = AfxLoadString(nID);
    return text.replace(QStringLiteral("%1"), argument);
}

const MenuResource* AfxFindMenu(UINT nID)
{
    return Find(AfxGetResources().menus, nID);
}

const DialogResource* AfxFindDialog(UINT nID)
{
    return Find(AfxGetResources().dialogs, nID);
}

const std::vector<AcceleratorResource>* AfxFindAccelerators(UINT nID)
{
    return Find(AfxGetResources().accelerators, nID);
}

const ToolBarResource* AfxFindToolBar(UINT nID)
{
    return Find(AfxGetResources().toolBars, nID);
}

const DesktopFilesResource* AfxFindDesktopFiles(const QString& fileTypeId)
{
    return Find(AfxGetResources().desktopFiles, fileTypeId.toStdString());
}

QIcon AfxLoadIcon(UINT nID)
{
    // Each icon is made once and then shared: Qt keeps the scaled copies that it paints in its
    // pixmap cache under the icon's identity, so a fresh icon for every window would add new
    // copies with every window opened.
    static std::map<UINT, QIcon> loaded;
    const auto [entry, isNew] = loaded.try_emplace(nID);
    if (isNew)
        if (const IconResource* resource = Find(AfxGetResources().icons, nID)) {
            entry->second.addPixmap(QPixmap(resource->large));
            entry->second.addPixmap(QPixmap(resource->small));
        }
    return entry->second;
}
