#include "studio/help/HelpSettings.h"

#include "platform/PluginBundle.h"

namespace Code
{
HelpSettings HelpSettings::forResources (const juce::File& resources)
{
    HelpSettings settings;
    settings.resources = resources;
    settings.viewer = resources.getSiblingFile ("Helpers").getChildFile ("webview");

    // The local index page shows whichever of its own pages "?url=" names.
    settings.baseAddress = juce::URL (resources.getChildFile ("help").getChildFile ("index.html")).toString (false);
    settings.promotionLink = settings.baseAddress + "?url=welcome.html#vorla";
    settings.contactAddress = "feedback@example.org";
    return settings;
}

HelpSettings& HelpSettings::current()
{
    // The running bundle's own, until a program outside a bundle (a test) names others.
    static HelpSettings settings = forResources (PluginBundle::resources ({}));
    return settings;
}
} // namespace Code
