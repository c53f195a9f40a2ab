#pragma once

#include "MessageMap.h"
#include "Object.h"

class CCmdTarget;

// Filled in by OnCmdMsg when it is only asked who would handle a command.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
};

// An object that receives messages and commands through its class's message table.
class CCmdTarget : public CObject {
public:
    virtual const MessageMap* GetMessageMap() const;
    static const MessageMap* GetThisMessageMap();

    // The first entry along the table chain, most derived class first, that takes the message.
    const MessageMapEntry* FindMessageEntry(UINT message, UINT code, UINT id) const;

    // Runs this object's handler of a command (nCode CN_COMMAND or a control notification, pExtra
    // null or the command's CommandArgument) or its update rule (CN_UPDATE_COMMAND_UI, pExtra the
    // CCmdUI). With pHandlerInfo it only reports whether it has a handler. Targets that route
    // commands further override it.
    virtual BOOL OnCmdMsg(UINT nID, UINT nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);
};
