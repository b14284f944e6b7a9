/*
 * Asks fontconfig which installed family stands in for a requested one and remembers the answer.
 * installedFamily() holds one lock over both the lookup and the query, so the configuration and
 * the map of answers are shared by all threads without further care.
 */
#include "platform/FontFamily.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace Platform
{
namespace
{
    /** A configuration of our own rather than the process's shared one: that one lives until
        FcFini, which a plug-in may not call while its host and other plug-ins still use fontconfig. */
    struct ConfigDeleter
    {
        void operator() (FcConfig* config) const { FcConfigDestroy (config); }
    };
    using Config = std::unique_ptr<FcConfig, ConfigDeleter>;

    juce::String askFontconfig (FcConfig* config, const juce::String& family, bool bold)
    {
        // Every failure from here on falls back to the name that was asked for.
        if (config == nullptr)
            return family;
        auto* pattern = FcPatternCreate();
        if (pattern == nullptr)
            return family;
        FcPatternAddString (pattern, FC_FAMILY, reinterpret_cast<const FcChar8*> (family.toRawUTF8()));
        FcPatternAddInteger (pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        // FcFontMatch expects both substitutions to have been made: the first applies the
        // configuration's rules, such as aliases, and the second fills in properties still unset.
        FcConfigSubstitute (config, pattern, FcMatchPattern);
        FcDefaultSubstitute (pattern);

        auto answer = family;
        FcResult result = FcResultNoMatch;
        if (auto* match = FcFontMatch (config, pattern, &result))
        {
            FcChar8* name = nullptr;
            // The name belongs to match, so it is copied into answer before match is destroyed.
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
    static Config config;
    static std::map<std::pair<juce::String, bool>, juce::String> answers;

    const std::lock_guard<std::mutex> guard (lock);
    // Bold and regular are separate keys, since their matches may differ. A fallback answer is
    // stored too and not asked for again.
    auto [entry, isNew] = answers.try_emplace ({ family, bold });
    if (isNew)
    {
        // Loaded on the first request, as scanning the installed fonts can be slow.
        if (config == nullptr)
            config.reset (FcInitLoadConfigAndFonts());
        entry->second = askFontconfig (config.get(), family, bold);
    }
    return entry->second;
}
} // namespace Platform
