#include "studio/pane/Component.h"
#include "tests/studio/BuildFixture.h"

#include <gtest/gtest.h>

namespace
{
class StudioTest : public BuildFixture
{
protected:
    /** Ticks the studio as the window's timer does until its build has ended. */
    bool tickUntilIdle (Code::Component& studio)
    {
        for (int tick = 0; tick < 4000; ++tick)
        {
            closeMessageBoxes();
            studio.update();
            if (studio.getBuilder() == nullptr)
                return true;
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        }
        return false;
    }

    static juce::KeyPress command (char c) { return juce::KeyPress (c, juce::ModifierKeys::commandModifier, c); }

    /** The C++ project Fuzz, its source exporting a value, open in a studio 800 × 400. */
    struct Fuzz
    {
        explicit Fuzz (const juce::File& pluginFolder)
            : host (pluginFolder)
        {
            studio.setMode (0);
            studio.setSize (800, 400);
        }
        Code::Template<5> project{ IPlugin::Effect, "Fuzz" };
        TestHost host;
        Code::Component studio{ IPlugin::Effect, project, &host };
    };

    std::unique_ptr<Fuzz> openFuzz (int value)
    {
        write ("Fuzz.cpp", exporting (value));
        write ("Fuzz.h", "");
        return std::make_unique<Fuzz> (plugins.getFile());
    }
};

TEST_F (StudioTest, BuildingReplacesTheSoundAndASyntaxErrorKeepsTheOldOneWithTheErrorInView)
{
    write ("Fuzz.cpp", exporting (41));
    write ("Fuzz.h", "");
    Code::Template<5> project (IPlugin::Effect, "Fuzz");
    TestHost host (plugins.getFile());
    Code::Component studio (IPlugin::Effect, project, &host);
    studio.setSize (800, 400);
    studio.setMode (0);
    EXPECT_EQ (studio.getTabs().getTabNames(), juce::StringArray ({ "Fuzz.cpp", ".h" }));

    host.getProcessor()->suspended = true;
    EXPECT_TRUE (studio.keyPressed (command ('b')));
    EXPECT_FALSE (studio.getButton ("Build").getToggleState()); // only a click lights it
    ASSERT_TRUE (tickUntilIdle (studio));
    EXPECT_EQ (host.value, 41);
    EXPECT_EQ (studio.getStatusBar().getText(), "");
    EXPECT_FALSE (host.getProcessor()->suspended.load());
    EXPECT_FALSE (studio.getButton ("Build").getToggleState());

    project.sources[0].document.replaceAllContent ("extern \"C\" int fixtureValue() { return 1 }\n");
    studio.keyPressed (command ('b'));
    ASSERT_TRUE (tickUntilIdle (studio));
    EXPECT_EQ (studio.getStatusBar().getText(), "Compiling plugin... failed.");
    EXPECT_TRUE (studio.errors());
    EXPECT_TRUE (studio.getConsole().getView().getText().contains ("Fuzz.cpp:1:"));
    EXPECT_TRUE (host.loaded); // the old mini plugin plays on
    EXPECT_EQ (host.value, 41);
    EXPECT_TRUE (studio.getButton ("Build").isEnabled());

    project.sources[0].document.replaceAllContent (exporting (43));
    studio.keyPressed (command ('b'));
    ASSERT_TRUE (tickUntilIdle (studio));
    EXPECT_EQ (host.value, 43);
    EXPECT_FALSE (studio.errors()); // a new build takes the Errors tab away
}

TEST_F (StudioTest, WhileOneStudiosUpdateWaitsInAMessageBoxNoStudiosUpdateRuns)
{
    // The first update of studio a finds a message box in its way. While the box is up, the
    // message loop goes on delivering the window timers' ticks, of a and of b alike.
    struct Boxing : TestHost
    {
        using TestHost::TestHost;
        PluginAudioProcessor* getProcessor() const override
        {
            if (std::exchange (box, false))
                juce::AlertWindow::showMessageBox (juce::MessageBoxIconType::WarningIcon, "Busy", "In an update.");
            return TestHost::getProcessor();
        }
        mutable bool box = false;
    };
    struct Ticks : juce::Timer
    {
        void timerCallback() override
        {
            auto* box = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
            if (box == nullptr)
                return;
            for (auto* s : studios)
                s->update();
            captions.add (studios[1]->getButton ("Unload").getButtonText());
            if (captions.size() == 3)
                box->exitModalState (0);
        }
        std::vector<Code::Component*> studios;
        juce::StringArray captions;
    };

    write ("Fuzz.cpp", exporting (1));
    Code::Template<5> projectA (IPlugin::Effect, "Fuzz"), projectB (IPlugin::Effect, "Fuzz");
    Boxing hostA (plugins.getFile());
    TestHost hostB (plugins.getFile());
    Code::Component a (IPlugin::Effect, projectA, &hostA), b (IPlugin::Effect, projectB, &hostB);
    // As made, before a first update: nothing is loaded in either, yet both read "Unload".
    ASSERT_EQ (b.getButton ("Unload").getButtonText(), "Unload");

    Ticks ticks;
    ticks.studios = { &a, &b };
    ticks.startTimer (20);
    hostA.box = true;
    a.update();
    ticks.stopTimer();
    EXPECT_EQ (ticks.captions, juce::StringArray ({ "Unload", "Unload", "Unload" }))
        << "the other studio updated while a message box held an update";
    EXPECT_EQ (a.getButton ("Load").getButtonText(), "Load"); // a's own update ran on after the box

    b.update();
    EXPECT_EQ (b.getButton ("Load").getButtonText(), "Load"); // and b's next tick runs again
}

TEST_F (StudioTest, AStudioChecksTheDebugRecordFormatWhenItIsMade)
{
    // Each pass of the self-test reads back exactly what it wrote...
    EXPECT_TRUE (Debug::Memory<16384>::Test());

    // ...and the studio runs it as it is made: its records come from the C library's numbers.
    write ("Fuzz.cpp", exporting (1));
    Code::Template<5> project (IPlugin::Effect, "Fuzz");
    TestHost host (plugins.getFile());
    std::srand (5);
    const int untouched = std::rand();
    std::srand (5);
    {
        Code::Component studio (IPlugin::Effect, project, &host);
    }
    EXPECT_NE (std::rand(), untouched);
}

TEST_F (StudioTest, AFailedSaveSaysSoKeepsTheEditsAndStopsTheBuild)
{
    write ("Fuzz.cpp", exporting (1));
    write ("Fuzz.h", "");
    Code::Template<5> project (IPlugin::Effect, "Fuzz");
    TestHost host (plugins.getFile());
    Code::Component studio (IPlugin::Effect, project, &host);
    studio.setMode (0);
    src().getChildFile ("Fuzz.cpp").deleteFile();
    src().getChildFile ("Fuzz.cpp").createDirectory();
    src().getChildFile ("Fuzz.cpp/occupied").replaceWithText ("x");
    project.sources[0].document.replaceAllContent (exporting (2));

    EXPECT_TRUE (studio.keyPressed (command ('s')));
    EXPECT_TRUE (studio.getStatusBar().getText().startsWith ("Could not save Fuzz"));
    EXPECT_TRUE (project.sources[0].hasChanged());

    studio.keyPressed (command ('b'));
    ASSERT_TRUE (tickUntilIdle (studio));
    EXPECT_EQ (studio.getStatusBar().getText(), "Saving project... failed.");
    EXPECT_EQ (host.loads, 0);
    EXPECT_TRUE (studio.getButton ("Save").isEnabled());
}

TEST_F (StudioTest, NewProjectWritesTheChosenLanguageAndRefusesNamesThatLeaveSrc)
{
    Code::Template<5> project (IPlugin::Effect, nullptr);
    TestHost host (plugins.getFile());
    Code::Component studio (IPlugin::Effect, project, &host);

    std::pair<juce::String, int> answer{ "examples/Echo", 2 };
    studio.askForNewProject = [&] { return answer; };
    ASSERT_TRUE (studio.create());
    EXPECT_EQ (project.name, "Echo");
    EXPECT_TRUE (src().getChildFile ("examples/Echo.cpp").existsAsFile());
    EXPECT_TRUE (src().getChildFile ("examples/Echo.h").existsAsFile());
    EXPECT_EQ (studio.mode, 0);

    answer = { "Pad", 1 };
    ASSERT_TRUE (studio.create());
    EXPECT_TRUE (src().getChildFile ("Pad.k").existsAsFile());
    EXPECT_EQ (studio.mode, Code::ModeBit::vorla);

    closeMessageBoxes();
    for (auto bad : { "../Escape", "a/../../Escape", "-O3", "1st" })
    {
        SCOPED_TRACE (bad);
        answer = { bad, 2 };
        EXPECT_FALSE (studio.create());
    }
    EXPECT_FALSE (root().getChildFile ("Escape.cpp").exists());
    EXPECT_FALSE (root().getParentDirectory().getChildFile ("Escape.cpp").exists());
    EXPECT_EQ (src().findChildFiles (juce::File::findFiles, true, "*.cpp").size(), 1);

    answer = { "Pad", 1 };
    EXPECT_FALSE (studio.create()); // exists already
    EXPECT_TRUE (boxes.contains ("New Project"));
    answer = { "", 2 };
    EXPECT_FALSE (studio.create());
}

TEST_F (StudioTest, ADroppedPictureBecomesTheBackgroundTabAndIsSaved)
{
    write ("Fuzz.k", "class Fuzz : public Stereo::Effect {};\n");
    Code::Template<5> project (IPlugin::Effect, "Fuzz");
    TestHost host (plugins.getFile());
    Code::Component studio (IPlugin::Effect, project, &host);
    studio.setSize (600, 300);
    ASSERT_TRUE (studio.load ("Fuzz"));
    EXPECT_EQ (studio.getTabs().getTabNames(), juce::StringArray ({ "Fuzz.k" }));

    juce::Image picture (juce::Image::RGB, 64, 64, true);
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream (picture, png);
    const auto file = plugins.getFile().getChildFile ("back.png");
    file.replaceWithData (png.getData(), png.getDataSize());

    studio.background (file.getFullPathName());
    EXPECT_TRUE (studio.getTabs().getTabNames().contains ("Background"));
    ASSERT_NE (studio.getBackgroundEditor(), nullptr);
    EXPECT_TRUE (studio.save());
    EXPECT_TRUE (src().getChildFile ("Background").loadFileAsString().startsWith ("#define BACKGROUND \\\n\""));

    // Loaded again, the project shows its background in both views.
    ASSERT_TRUE (studio.load ("Fuzz"));
    EXPECT_EQ (studio.getTabs().getTabNames(), juce::StringArray ({ "Fuzz.k", "Background" }));
}

TEST_F (StudioTest, TheConsoleTabStaysLastWhenAPictureIsDroppedAndGoesWithTheConsole)
{
    auto fuzz = openFuzz (3);
    auto& studio = fuzz->studio;
    auto& project = fuzz->project;
    const auto names = [&] { return studio.getTabs().getTabNames(); };
    const auto file = plugins.getFile().getChildFile ("back.png");
    {
        juce::MemoryOutputStream png;
        juce::PNGImageFormat().writeImageToStream (juce::Image (juce::Image::RGB, 8, 8, true), png);
        file.replaceWithData (png.getData(), png.getDataSize());
    }

    // The mini plugin prints: its text shows on the "Output" tab.
    studio.keyPressed (command ('b'));
    ASSERT_TRUE (tickUntilIdle (studio));
    studio.getConsole().post ("hello\n");
    studio.update();
    ASSERT_EQ (names(), juce::StringArray ({ "Fuzz.cpp", ".h", "Output" }));

    // A picture dropped now goes in before the console's tab.
    studio.background (file.getFullPathName());
    EXPECT_EQ (names(), juce::StringArray ({ "Fuzz.cpp", ".h", "Background", "Output" }));

    // A build takes the console's tab away, and only that; its failure shows "Errors", again last.
    project.sources[0].document.replaceAllContent ("extern \"C\" int fixtureValue() { return 1 }\n");
    studio.keyPressed (command ('b'));
    EXPECT_EQ (names(), juce::StringArray ({ "Fuzz.cpp", ".h", "Background" }));
    ASSERT_TRUE (tickUntilIdle (studio));
    EXPECT_EQ (names(), juce::StringArray ({ "Fuzz.cpp", ".h", "Background", "Errors" }));

    project.sources[0].document.replaceAllContent (exporting (4));
    studio.keyPressed (command ('b'));
    ASSERT_TRUE (tickUntilIdle (studio));
    EXPECT_EQ (names(), juce::StringArray ({ "Fuzz.cpp", ".h", "Background" }));
    EXPECT_FALSE (studio.hasConsole());
}
} // namespace

namespace
{
TEST_F (StudioTest, AFailedDebugBuildAndADroppedSessionHandTheButtonsBack)
{
    write ("Fuzz.cpp", "extern \"C\" int fixtureValue() { return 1 }\n");
    write ("Fuzz.h", "");
    Code::Template<5> project (IPlugin::Effect, "Fuzz");
    TestHost host (plugins.getFile());
    Code::Component studio (IPlugin::Effect, project, &host);
    studio.setMode (0);

    EXPECT_TRUE (studio.keyPressed (command ('d')));
    ASSERT_NE (studio.getBuilder(), nullptr);
    EXPECT_NE (studio.getBuilder()->getMode() & Code::ModeBit::debug, 0);
    EXPECT_FALSE (studio.getButton ("Build").isEnabled());
    ASSERT_TRUE (tickUntilIdle (studio));
    EXPECT_EQ (studio.getStatusBar().getText(), "Compiling plugin... failed.");
    EXPECT_EQ (studio.getDebugger(), nullptr) << "no debugger without a debug build";
    for (auto name : { "Save", "Load", "Build" })
        EXPECT_TRUE (studio.getButton (name).isEnabled()) << name;

    // Cmd+B while a debug session would run drops it and builds for release, buttons enabled.
    studio.keyPressed (command ('b'));
    EXPECT_EQ (studio.getBuilder()->getMode() & Code::ModeBit::debug, 0);
    ASSERT_TRUE (tickUntilIdle (studio));
    for (auto name : { "Save", "Load", "Build" })
        EXPECT_TRUE (studio.getButton (name).isEnabled()) << name;
    EXPECT_FALSE (studio.getButton ("Debug").isEnabled()); // the debugger starts from Cmd+D only
}

TEST_F (StudioTest, AClickTooQuickToBePaintedActsOnce)
{
    auto fuzz = openFuzz (7);
    auto& studio = fuzz->studio;
    auto& host = fuzz->host;
    studio.keyPressed (command ('b'));
    ASSERT_TRUE (tickUntilIdle (studio));
    ASSERT_TRUE (host.isPluginLoaded());

    // The states the framework gives a press released over the button before its down state was
    // painted: down, over, down again (a flash, so that the press is seen), the click, then normal.
    // (No real mouse press happens here, so every press has the same mouse-down time.)
    const int unloadsBefore = host.unloads, loadsBefore = host.loads;
    auto& button = studio.getButton ("Load");
    for (auto state :
         { juce::Button::buttonOver, juce::Button::buttonDown, juce::Button::buttonOver, juce::Button::buttonDown })
        button.setState (state);
    studio.buttonClicked (&button);
    button.setState (juce::Button::buttonNormal);
    EXPECT_FALSE (host.isPluginLoaded());
    EXPECT_EQ (host.unloads, unloadsBefore + 1);
    EXPECT_EQ (host.loads, loadsBefore);

    // A press released outside the button ends without a click; the next press acts again.
    for (auto state : { juce::Button::buttonOver, juce::Button::buttonDown, juce::Button::buttonNormal })
        button.setState (state);
    EXPECT_TRUE (host.isPluginLoaded());
    for (auto state : { juce::Button::buttonOver, juce::Button::buttonDown, juce::Button::buttonNormal })
        button.setState (state);
    EXPECT_FALSE (host.isPluginLoaded());
    EXPECT_EQ (host.loads, loadsBefore + 1);
    EXPECT_EQ (host.unloads, unloadsBefore + 2);
}
} // namespace

namespace
{
/** Whether a colour leans to yellow (the debug colour), to blue, or to neither. */
bool yellowish (juce::Colour c) { return c.getRed() > c.getBlue() + 60; }
bool bluish (juce::Colour c) { return c.getBlue() > c.getRed() + 30; }

TEST_F (StudioTest, ADebugBuildShowsTheDebugColoursOnlyOnceItIsLoaded)
{
    auto fuzz = openFuzz (5);
    auto& studio = fuzz->studio;

    // A release build is loaded (none here): until the debug build replaces it, the status bar and
    // the Debug button keep their grey and the progress fills in blue.
    EXPECT_TRUE (studio.keyPressed (command ('d')));
    auto* builder = studio.getBuilder();
    ASSERT_NE (builder, nullptr);
    for (int tick = 0; tick < 4000 && builder->getTask() < 1; ++tick)
    {
        studio.update();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    ASSERT_EQ (studio.getBuilder(), builder);
    ASSERT_GT (studio.progress, 0.0);
    auto& bar = studio.getStatusBar();
    const auto shot = bar.createComponentSnapshot (bar.getLocalBounds());
    EXPECT_TRUE (bluish (shot.getPixelAt (4, bar.getHeight() - 5))) << shot.getPixelAt (4, 15).toString();
    const auto unfilled = shot.getPixelAt (bar.getWidth() - 6, bar.getHeight() / 2);
    EXPECT_FALSE (yellowish (unfilled)) << unfilled.toString();
    EXPECT_FALSE (bluish (unfilled)) << unfilled.toString();
    auto& debugButton = studio.getButton ("Debug");
    const auto face = debugButton.createComponentSnapshot (debugButton.getLocalBounds())
                          .getPixelAt (debugButton.getWidth() / 2, debugButton.getHeight() - 5);
    EXPECT_FALSE (yellowish (face)) << face.toString();

    // Cmd+B takes over before the debugger could start.
    studio.keyPressed (command ('b'));
    ASSERT_TRUE (tickUntilIdle (studio));
    EXPECT_EQ (studio.getDebugger(), nullptr);
}
} // namespace
