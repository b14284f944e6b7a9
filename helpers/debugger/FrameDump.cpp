#include "FrameDump.h"

#include <algorithm>
#include <cstring>

void FrameDump::text (const char* s)
{
    const char* t = s != nullptr ? s : "";
    stream.add (Debug::Variables::Text, t, std::strlen (t));
}

bool FrameDump::full() const
{
    // Room for one more variable's longest records, and for the empty members that close every
    // aggregate still open once the dump stops: no record that a count promised is ever dropped.
    constexpr size_t longest = 4 * (Debug::Variables::maxText + 2);
    constexpr size_t closing = maxDepth * maxMembers * 3 * 2;
    return stream.size + longest + closing > sizeof (stream.buffer) - 1;
}

void FrameDump::emptyMember()
{
    text ("");
    text ("");
    text ("");
}

void FrameDump::shownValue (lldb::SBValue value)
{
    const char* shown = value.GetValue();
    if (shown == nullptr)
        shown = value.GetSummary();
    text (shown != nullptr ? shown : "");
}

namespace
{
/** Pointers are shown as addresses, but for the object a member function runs on; character
    arrays as their text. Both keep a dump from walking half the program's memory. */
bool shouldExpand (lldb::SBValue value, int depth)
{
    auto type = value.GetType();
    if (type.IsPointerType() || type.IsReferenceType())
        return depth == 0 && value.GetName() != nullptr && std::strcmp (value.GetName(), "this") == 0;
    if (type.IsArrayType())
    {
        const auto element = type.GetArrayElementType().GetCanonicalType().GetBasicType();
        return element != lldb::eBasicTypeChar && element != lldb::eBasicTypeSignedChar
               && element != lldb::eBasicTypeUnsignedChar;
    }
    return true;
}
} // namespace

void FrameDump::write (lldb::SBFrame frame)
{
    stream.clear();
    scope = -1;
    auto variables = frame.GetVariables (true, true, true, true);
    const int total = static_cast<int> (variables.GetSize());
    int left = maxValues;
    for (int i = 0; i < total && !full(); ++i)
    {
        auto value = variables.GetValueAtIndex (static_cast<uint32_t> (i));
        const int valueScope = static_cast<int> (value.GetValueType());
        if (valueScope != scope)
        {
            scope = valueScope;
            stream.add (Debug::Variables::Scope, static_cast<unsigned char> (scope));
        }
        left -= writeValue (value, 0, std::max (1, left / (total - i)));
    }
}

int FrameDump::writeValue (lldb::SBValue value, int depth, int budget)
{
    text (value.GetName());
    // An argument passed by reference is shown as what it refers to, as the user wrote it.
    const char* typeName = nullptr;
    if (depth == 0 && value.GetType().IsReferenceType())
    {
        typeName = value.GetType().GetDereferencedType().GetDisplayTypeName();
        value = value.Dereference();
    }
    else
        typeName = value.GetDisplayTypeName();
    text (typeName);

    std::string type (typeName != nullptr ? typeName : "");
    Debug::remove (type, "vorla::");
    if (Debug::isWrapperType (type))
        return writeWrapper (value, depth, budget);

    const uint32_t members = depth < maxDepth && shouldExpand (value, depth) ? value.GetNumChildren (maxMembers) : 0;
    const int count = std::min ({ static_cast<int> (members), static_cast<int> (maxMembers), budget - 1 });
    if (count > 0)
    {
        // The count promises members, so a dump that fills up closes its open aggregates with
        // empty values rather than leaving the reader short.
        stream.add (Debug::Variables::Count, static_cast<int32_t> (count));
        int used = 1;
        for (int i = 0; i < count; ++i)
        {
            if (full())
            {
                emptyMember();
                continue;
            }
            const int share = std::max (1, (budget - used) / (count - i));
            used += writeValue (value.GetChildAtIndex (static_cast<uint32_t> (i)), depth + 1, share);
        }
        return used;
    }

    shownValue (value);
    return 1;
}

int FrameDump::writeWrapper (lldb::SBValue value, int depth, int budget)
{
    stream.add (Debug::Variables::Count, static_cast<int32_t> (1));
    if (full())
    {
        emptyMember();
        return 1;
    }
    if (value.GetNumChildren (1) > 0)
        return 1 + writeValue (value.GetChildAtIndex (0), depth + 1, std::max (1, budget - 1));

    // A type of that name with no member (an alias of a number, say) is its own member.
    text (value.GetName());
    text (value.GetDisplayTypeName());
    shownValue (value);
    return 1;
}
