#pragma once

#include <juce_core/juce_core.h>

namespace Code
{
/** Where help comes from, in one place: the help site's address, the start page's promotional link
    and contact address, and the program that shows the pages.

    The defaults point into the bundle's own Resources, so that help works offline and no address
    of anyone else's is built in. Message thread only. */
struct HelpSettings
{
    /** The bundle's Resources folder, where the pages and the start page's picture lie. */
    juce::File resources;

    /** The program that draws the pages; it lies in the bundle, beside the Resources. */
    juce::File viewer;

    /** The help site: a page named p is shown from baseAddress + "?url=" + p. */
    juce::String baseAddress;

    /** What the start page's "LEARN" link opens in the system browser. */
    juce::String promotionLink;

    /** The address that the start page's "SUPPORT" tab gives for contact. */
    juce::String contactAddress;

    /** The defaults for a bundle whose Resources folder is given. */
    static HelpSettings forResources (const juce::File& resources);

    /** The settings in use: at first the defaults for the running bundle's Resources. */
    static HelpSettings& current();
};
} // namespace Code
