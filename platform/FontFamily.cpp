#include "platform/FontFamily.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>
#include <utility>

namespace Platform
{
namespace
{
    juce::String askFontconfig (const juce::String& family, bool bold)
    {
        auto* pattern = FcPatternCreate();
        if (pattern == nullptr)
            return family;
        FcPatternAddString (pattern, FC_FAMILY, reinterpret_cast<const FcChar8*> (family.toRawUTF8()));
        FcPatternAddInteger (pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcConfigSubstitute (nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute (pattern);

        auto answer = family;
        FcResult result = FcResultNoMatch;
        if (auto* match = FcFontMatch (nullptr, pattern, &result))
        {
            FcChar8* name = nullptr;
            if (FcPatternGetString (match, FC_FAMILY, 0, &name) == FcResultMatch && name != nullptr)
                answer = juce::String::fromUTF8 (reinterpret_cast<const char*> (name));
            FcPatternDestroy (match);
        }
        FcPatternDestroy (pattern);
        return answer;
    }
} // namespace

juce::String installedFamily (const juce::String& family, bool bold)
{
    static std::mutex lock;
    static std::map<std::pair<juce::String, bool>, juce::String> answers;

    const std::lock_guard<std::mutex> guard (lock);
    auto [entry, isNew] = answers.try_emplace ({ family, bold });
    if (isNew)
        entry->second = askFontconfig (family, bold);
    return entry->second;
}
} // namespace Platform
