/*
 * Finds the handler of a message or command by walking the message tables from the most derived
 * class to the root, then runs it or only reports that it exists.
 */
#include "CmdTarget.h"

const MessageMap* CCmdTarget::GetThisMessageMap()
{
    // The root table is empty and has no base, which ends the walk.
    static const MessageMap map{nullptr, {}};
    return &map;
}

const MessageMap* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const MessageMapEntry* CCmdTarget::FindMessageEntry(UINT message, UINT code, UINT id) const
{
    for (const MessageMap* map = GetMessageMap(); map; map = map->baseMap ? map->baseMap() : nullptr) {
        for (const MessageMapEntry& entry : map->entries) {
            if (entry.message != message)
                continue;
            if (message != WM_COMMAND)
                return &entry;
            if (entry.code == code && id >= entry.firstId && id <= entry.lastId)
                return &entry;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, UINT nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    const MessageMapEntry* entry = FindMessageEntry(WM_COMMAND, nCode, nID);
    if (!entry)
        return FALSE;
    if (pHandlerInfo) {
        pHandlerInfo->pTarget = this;
        return TRUE;
    }
    // The identifier goes into the low word, where range and argument handlers read it back.
    entry->invoke(*this, Message{WM_COMMAND, MAKEWPARAM(WORD(nID), WORD(nCode)), LPARAM(pExtra)});
    return TRUE;
}
