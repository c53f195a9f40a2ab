#pragma once

#include "MessageMap.h"
#include "RuntimeClass.h"

#include <algorithm>
#include <cstddef>
#include <vector>

// A class name as a template argument.
template <std::size_t N>
struct ClassName {
    constexpr ClassName(const char (&name)[N]) { std::copy_n(name, N, text); }
    char text[N];
};

// Whether the framework may make objects of a class from its run-time class (documents, frames
// and views that a template names), which needs a default constructor.
enum class Creation { Explicit, ByClass };

// The base of every framework and program class that has a run-time class and a message table:
// Self derives from Base through it, so that both link to Base's by construction. Self lists its
// own table entries in a static MessageEntries(); a class without one adds none.
//
//     class CChildFrame : public FrameworkClass<CChildFrame, CMDIChildWnd, "CChildFrame", Creation::ByClass>
template <class Self, class Base, ClassName kName, Creation kCreation = Creation::Explicit>
class FrameworkClass : public Base {
public:
    using Base::Base;

    static const CRuntimeClass* GetThisClass()
    {
        static const CRuntimeClass runtimeClass{kName.text, Creator(), &Base::GetThisClass};
        return &runtimeClass;
    }
    const CRuntimeClass* GetRuntimeClass() const override { return GetThisClass(); }

    static const MessageMap* GetThisMessageMap()
    {
        static const MessageMap map{&Base::GetThisMessageMap, Self::MessageEntries()};
        return &map;
    }
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    static std::vector<MessageMapEntry> MessageEntries() { return {}; }

private:
    static constexpr CObject* (*Creator())()
    {
        if constexpr (kCreation == Creation::ByClass)
            return &CreateObjectOf<Self>;
        else
            return nullptr;
    }
};
