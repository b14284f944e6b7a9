#pragma once

#include "studio/build/Builder.h"
#include "tests/studio/ProjectFixture.h"
#include "tests/studio/TestHost.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A project root holding the shared wrapper sources, built with the real clang++. */
class BuildFixture : public ProjectFixture
{
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        auto include = root().getChildFile ("include");
        include.createDirectory();
        include.getChildFile ("include.cpp").replaceWithText ("int includeMarker() { return 1; }\n");
        // The Vorla wrapper compiles the project's .k file, found in the project's folder.
        const char* wrapper = "#define QUOTE2(x) #x\n#define QUOTE(x) QUOTE2 (x)\n#include QUOTE (PLUGIN_NAME.k)\n";
        include.getChildFile ("VEffect.cpp").replaceWithText (wrapper);
        include.getChildFile ("VSynth.cpp").replaceWithText (wrapper);
    }

    static juce::String exporting (int value)
    {
        return "extern \"C\" int fixtureValue() { return " + juce::String (value) + "; }\n";
    }

    /** Runs the builder the way the studio's update does, until it reports the end. Records
        each status it shows and the text of every message box, which it closes. */
    bool runToEnd (Code::Builder& builder)
    {
        juce::StringArray seen;
        for (int tick = 0; tick < 2000; ++tick)
        {
            closeMessageBoxes();
            const bool finished = builder.run();
            statuses.addIfNotAlreadyThere (builder.getStatus());
            if (finished)
                return true;
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        }
        return false;
    }

    /** Message boxes are modal: a timer closes them as they appear and keeps their titles. */
    void closeMessageBoxes()
    {
        closer.boxes = &boxes;
        if (!closer.isTimerRunning())
            closer.startTimer (20);
    }

    struct Closer : juce::Timer
    {
        void timerCallback() override
        {
            if (auto* box = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent()))
            {
                boxes->add (box->getName());
                box->exitModalState (0);
            }
        }
        juce::StringArray* boxes = nullptr;
    };

    juce::StringArray statuses;
    juce::StringArray boxes;
    Closer closer;
};
