#include "FrameDump.h"

#include <cstring>

void FrameDump::text (const char* s)
{
    const char* t = s != nullptr ? s : "";
    stream.add (Debug::Variables::Text, t, std::strlen (t));
}

bool FrameDump::full() const
{
    // Room for one more variable's longest records; what does not fit is left out whole.
    return valuesLeft <= 0 || stream.size + 4 * (Debug::Variables::maxText + 2) > sizeof (stream.buffer);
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
    valuesLeft = maxValues;
    auto variables = frame.GetVariables (true, true, true, true);
    for (uint32_t i = 0; i < variables.GetSize() && !full(); ++i)
    {
        auto value = variables.GetValueAtIndex (i);
        const int valueScope = static_cast<int> (value.GetValueType());
        if (valueScope != scope)
        {
            scope = valueScope;
            stream.add (Debug::Variables::Scope, static_cast<unsigned char> (scope));
        }
        writeValue (value, 0);
    }
}

void FrameDump::writeValue (lldb::SBValue value, int depth)
{
    --valuesLeft;
    text (value.GetName());
    text (value.GetDisplayTypeName());

    const uint32_t members = depth < maxDepth && shouldExpand (value, depth) ? value.GetNumChildren (maxMembers) : 0;
    if (members > 0)
    {
        // The count promises members, so a dump that fills up closes its open aggregates with
        // empty values rather than leaving the reader short.
        const int32_t count = static_cast<int32_t> (members < maxMembers ? members : maxMembers);
        stream.add (Debug::Variables::Count, count);
        for (int32_t i = 0; i < count; ++i)
        {
            if (full())
            {
                text ("");
                text ("");
                text ("");
                continue;
            }
            writeValue (value.GetChildAtIndex (static_cast<uint32_t> (i)), depth + 1);
        }
        return;
    }

    const char* shown = value.GetValue();
    if (shown == nullptr)
        shown = value.GetSummary();
    text (shown != nullptr ? shown : "");
}
